// A picture of list views drawn headless and written to a PNG file
// (FAB_LISTVIEW_PNG names it; else the test's temporary folder): a report
// list sorted by a column whose owner-drawn heading carries the sort mark,
// with a selected row in the focused list and one in a list without the
// focus, and an icon list; texts in Chinese and English. A few pixels are
// checked: the selection colours and the mark's edge.
#include "ListViewFixture.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"

#include <algorithm>
#include <cstdlib>

namespace
{

class ListViewPicture : public ListViewFixture
{
};

// A strip of count square images of side size: coloured tiles with a dark
// border and a light fold, transparent around.
ImagePixels Tiles(int size, int count)
{
    static const std::uint32_t colors[] = {0xFF2F80EDU, 0xFF27AE60U, 0xFFF2994AU, 0xFF9B51E0U,
                                           0xFFEB5757U};
    ImagePixels strip;
    strip.Allocate(size * count, size, 0);
    const int m = size / 8;
    for (int i = 0; i < count; ++i)
        for (int y = m; y < size - m; ++y)
            for (int x = m; x < size - m; ++x)
            {
                const bool edge = x == m || y == m || x == size - m - 1 || y == size - m - 1;
                const bool fold = x - m + (size - m - 1 - y) < size / 4;
                strip.At(i * size + x, y) = edge ? 0xFF33414EU : fold ? 0xFFFFFFFFU : colors[i % 5];
            }
    return strip;
}

// The heading's sort mark: a triangle drawn with a highlight and a shadow
// line, pointing up for an ascending sort.
void DrawSortMark(const DRAWITEMSTRUCT& dis, bool ascending)
{
    HDC hdc = dis.hDC;
    const RECT& rc = dis.rcItem;
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    char text[64] = {};
    HDITEM hdi{};
    hdi.mask = HDI_TEXT;
    hdi.pszText = text;
    hdi.cchTextMax = sizeof(text);
    SendMessage(dis.hwndItem, HDM_GETITEM, dis.itemID, reinterpret_cast<LPARAM>(&hdi));
    const int o = (rc.bottom - rc.top) / 4;
    RECT textRect{rc.left + o, rc.top, rc.right - 3 * o - o, rc.bottom};
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    const int r = rc.right, b = rc.bottom;
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(hdc, light);
    if (ascending)
    {
        MoveToEx(hdc, r - 2 * o, o, nullptr);
        LineTo(hdc, r - o, b - o - 1);
        LineTo(hdc, r - 3 * o - 2, b - o - 1);
        SelectObject(hdc, dark);
        MoveToEx(hdc, r - 3 * o - 1, b - o - 1, nullptr);
        LineTo(hdc, r - 2 * o, o - 1);
    }
    else
    {
        MoveToEx(hdc, r - o - 1, o, nullptr);
        LineTo(hdc, r - 2 * o - 1, b - o);
        SelectObject(hdc, dark);
        MoveToEx(hdc, r - 2 * o - 2, b - o, nullptr);
        LineTo(hdc, r - 3 * o - 1, o);
        LineTo(hdc, r - o - 1, o);
    }
    SelectObject(hdc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

struct Material
{
    const char* code;
    const char* name;
    const char* qty;
    const char* unit;
    const char* notes;
};

const Material kMaterials[] = {
    {"M-1001", "钢板 Steel plate", "1,200", "公斤 kg", "库存充足 In stock"},
    {"M-1002", "螺栓 Bolt M8", "35,000", "件 pcs", "待检验 Awaiting QC"},
    {"M-1003", "铝型材 Aluminium", "860", "米 m", ""},
    {"M-1004", "油漆 Paint, grey", "42", "桶 drum", "低于安全库存 Below safety stock"},
    {"M-1005", "包装箱 Carton", "5,400", "个 pcs", ""},
    {"M-1006", "电机 Motor 1.5kW", "18", "台 unit", "供应商延迟 Supplier late"},
    {"M-1007", "轴承 Bearing 6204", "2,750", "件 pcs", ""},
};

int CALLBACK ByQuantityDown(LPARAM a, LPARAM b, LPARAM)
{
    auto value = [](LPARAM i)
    {
        std::string q = kMaterials[i].qty;
        q.erase(std::remove(q.begin(), q.end(), ','), q.end());
        return std::atoi(q.c_str());
    };
    return value(b) - value(a);
}

HWND FillReport(HWND h, HIMAGELIST small)
{
    SendMessage(h, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    SendMessage(h, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
    const struct
    {
        const char* text;
        int width;
        int fmt;
    } columns[] = {{"物料编码 Code", 110, LVCFMT_LEFT},
                   {"名称 Name", 150, LVCFMT_LEFT},
                   {"数量 Qty", 90, LVCFMT_RIGHT},
                   {"单位 Unit", 80, LVCFMT_CENTER},
                   {"备注 Notes", 170, LVCFMT_LEFT}};
    int c = 0;
    for (const auto& col : columns)
    {
        LVCOLUMN lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        lvc.pszText = const_cast<char*>(col.text);
        lvc.cx = col.width;
        lvc.fmt = col.fmt;
        SendMessage(h, LVM_INSERTCOLUMN, static_cast<WPARAM>(c++), reinterpret_cast<LPARAM>(&lvc));
    }
    for (int i = 0; i < 7; ++i)
    {
        const Material& m = kMaterials[i];
        const int item = ListViewFixture::Add(h, m.code, i, i % 5);
        ListViewFixture::SetText(h, item, 1, m.name);
        ListViewFixture::SetText(h, item, 2, m.qty);
        ListViewFixture::SetText(h, item, 3, m.unit);
        ListViewFixture::SetText(h, item, 4, m.notes);
    }
    // Sorted by quantity, the heading owner-drawn with its mark.
    SendMessage(h, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&ByQuantityDown));
    HDITEM hdi{};
    hdi.mask = HDI_FORMAT;
    SendMessage(ListViewFixture::Header(h), HDM_GETITEM, 2, reinterpret_cast<LPARAM>(&hdi));
    hdi.fmt |= HDF_OWNERDRAW;
    SendMessage(ListViewFixture::Header(h), HDM_SETITEM, 2, reinterpret_cast<LPARAM>(&hdi));
    return h;
}

} // namespace

TEST_F(ListViewPicture, ReportAndIconListsInChineseAndEnglish)
{
    SetWindowPos(m_parent, nullptr, 0, 0, 760, 620, SWP_NOZORDER | SWP_NOMOVE);
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1);
    HIMAGELIST large = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 5, 1);
    ImageList_AddPixels(small, Tiles(16, 5));
    ImageList_AddPixels(large, Tiles(32, 5));
    m_onDraw = [](DRAWITEMSTRUCT& dis)
    {
        if (dis.CtlType == ODT_HEADER) DrawSortMark(dis, false);
    };

    // The focused report list, a row selected by a click.
    HWND report = FillReport(List(LVS_REPORT | LVS_SHOWSELALWAYS, 730, 200, 7, 10, 10), small);
    // The same list without the focus: its selection in the lighter colour.
    HWND other = FillReport(List(LVS_REPORT | LVS_SHOWSELALWAYS, 730, 150, 8, 10, 220), small);
    // An icon list sorted by its labels, descending.
    HWND icons =
        List(LVS_ICON | LVS_AUTOARRANGE | LVS_SORTDESCENDING | LVS_SHOWSELALWAYS | WS_BORDER, 730,
             230, 9, 10, 380);
    SendMessage(icons, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
    SendMessage(icons, LVM_SETICONSPACING, 0, MAKELPARAM(100, 100));
    const char* reports[] = {"01销售日报 Daily sales",     "02采购订单 Purchase order",
                             "03库存盘点 Stock count",     "04生产计划 Production plan",
                             "05财务月报 Monthly finance", "06发货单 Delivery note",
                             "07质检报告 QC report"};
    int image = 0;
    for (const char* r : reports)
        Add(icons, r, 0, image++ % 5);
    RunUntilIdle();

    LVITEM lvi{};
    lvi.state = lvi.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(other, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&lvi));
    SendMessage(icons, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&lvi));
    ClickAt(ItemPoint(report, 2));
    RunUntilIdle();
    ASSERT_EQ(GetFocus(), report);

    const char* env = std::getenv("FAB_LISTVIEW_PNG");
    const std::string path = env && *env ? env : ::testing::TempDir() + "listview.png";
    ASSERT_TRUE(SaveWindowImage(m_parent, path.c_str()));
    std::printf("list view picture: %s\n", path.c_str());

    // The selected rows: the accent with the focus, lighter without.
    const COLORREF accent = GetSysColor(COLOR_HIGHLIGHT);
    const RECT row = ItemRect(report, 2, LVIR_BOUNDS);
    EXPECT_EQ(PixelOf(report, 300, row.top + 2), accent);
    const RECT otherRow = ItemRect(other, 3, LVIR_BOUNDS);
    const COLORREF light = PixelOf(other, 300, otherRow.top + 2);
    EXPECT_NE(light, accent);
    EXPECT_NE(light, GetSysColor(COLOR_WINDOW));
    const RECT unselected = ItemRect(report, 4, LVIR_BOUNDS);
    EXPECT_EQ(PixelOf(report, 300, unselected.top + 2), GetSysColor(COLOR_WINDOW));
    // The mark's top edge (shadow) in the owner-drawn heading.
    RECT heading{};
    SendMessage(Header(report), HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&heading));
    const int o = (heading.bottom - heading.top) / 4;
    EXPECT_EQ(PixelOf(Header(report), heading.right - 2 * o, o), GetSysColor(COLOR_BTNSHADOW));
    DestroyWindow(report);
    DestroyWindow(other);
    DestroyWindow(icons);
    ImageList_Destroy(small);
    ImageList_Destroy(large);
}
