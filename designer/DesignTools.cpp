/*
 * Holds the button tables of the designer's three bars and answers lookups on them. Each accessor
 * hands out a view of a constant table, so the rows and the pointers into them stay valid for the
 * whole run. FindBarButton searches the three tables through those accessors, and ToolClass builds
 * on it by turning a tool number into its command first.
 */
#include "designer/DesignTools.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// Rows in picture order; the command is 40014 + the tool.
constexpr DesignBarButton kToolBox[] = {
    {ToolCommand(kToolSelect), nullptr, "选择对象"},
    {0, nullptr, nullptr},
    {ToolCommand(kToolLabel), "CRptLabel", "标签"},
    {ToolCommand(kToolEdit), "CRptEdit", "文字框"},
    {ToolCommand(kToolLine), "CRptLine", "线条"},
    {ToolCommand(kToolRect), "CRptRect", "矩形"},
    {ToolCommand(kToolEllipse), "CRptEllipse", "圆/椭圆"},
    {ToolCommand(kToolPicture), "CRptImage", "图片"},
    {ToolCommand(kToolCheck), "CRptCheck", "勾选项"},
    {ToolCommand(kToolOption), "CRptOption", "选项"},
    {ToolCommand(kToolOptionGroup), "CRptOptionGrp", "选项组框"},
    {ToolCommand(kToolSubBody), nullptr, "报表子体"},
    {ToolCommand(kToolGroup), nullptr, "子体分组"},
    {ToolCommand(kToolParameter), "CRptParameter", "报表参数"},
    {ToolCommand(kToolDataSource), "CRptDataSource", "主数据源"},
};

constexpr DesignBarButton kFormatBar[] = {
    {0, nullptr, nullptr},         {0, nullptr, nullptr},
    {0, nullptr, nullptr},         {0, nullptr, nullptr},
    {40007, nullptr, "黑体"},      {40008, nullptr, "斜体"},
    {40010, nullptr, "下划线"},    {0, nullptr, nullptr},
    {40011, nullptr, "左中对齐"},  {40012, nullptr, "中对齐"},
    {40013, nullptr, "右中对齐"},  {0, nullptr, nullptr},
    {40035, nullptr, "文字颜色"},  {40009, nullptr, "背景颜色"},
    {40034, nullptr, "边框颜色"},  {0, nullptr, nullptr},
    {40037, nullptr, "设置为最顶层"}, {40038, nullptr, "设置为最底层"},
};

constexpr DesignBarButton kAlignBar[] = {
    {40039, nullptr, "左对齐"},           {40040, nullptr, "右对齐"},
    {40041, nullptr, "顶端对齐"},         {40042, nullptr, "底端对齐"},
    {0, nullptr, nullptr},                {40044, nullptr, "垂直中心对齐"},
    {40045, nullptr, "水平中心对齐"},     {0, nullptr, nullptr},
    {40051, nullptr, "移到区域水平中心"}, {40052, nullptr, "移到区域垂直中心"},
    {0, nullptr, nullptr},                {40049, nullptr, "同样水平间隔"},
    {40050, nullptr, "同样垂直间隔"},     {0, nullptr, nullptr},
    {40046, nullptr, "同样宽度"},         {40047, nullptr, "同样高度"},
    {40048, nullptr, "同样大小"},
};
} // namespace

std::span<const DesignBarButton> ToolBoxButtons()
{
    return kToolBox;
}

std::span<const DesignBarButton> FormatBarButtons()
{
    return kFormatBar;
}

std::span<const DesignBarButton> AlignBarButtons()
{
    return kAlignBar;
}

const DesignBarButton* FindBarButton(UINT nID)
{
    // Separators carry command 0 as well, so without this test a lookup of 0 would return the
    // separator in the tool box's second row.
    if (nID == 0) return nullptr;
    for (std::span<const DesignBarButton> bar : {ToolBoxButtons(), FormatBarButtons(), AlignBarButtons()})
    {
        auto it = std::find_if(bar.begin(), bar.end(),
                               [nID](const DesignBarButton& b) { return b.nID == nID; });
        if (it != bar.end()) return &*it;
    }
    return nullptr;
}

const char* ToolClass(int nTool)
{
    const DesignBarButton* pButton = FindBarButton(ToolCommand(nTool));
    // The select tool and negative numbers give null before the row is used. The format and
    // alignment rows have no class, so a number past the tool box gives null too: tool 21 becomes
    // command 40035, a format button whose class is null. The field tool, 14, becomes 40028, which
    // is in no table.
    return nTool > kToolSelect && pButton ? pButton->pszClass : nullptr;
}
