// A page editor's line grid sizes its columns as a list does: a column
// still at the width its code gave takes the width of its caption (a new
// page) or of its widest line (a page with lines), and a width the user
// set is kept.
#include "MainSubTest.h"

#include "common/LanguageTable.h"
#include "forms/LayoutTable.h"
#include "forms/PageDataInputView.h"
#include "grid/GridClasses.h"
#include "grid/GridColumnRow.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

// Lines of a stock page as the business grids give them: captions by key,
// translated when the column is added, every column 75 pixels wide.
class CWidthLineGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CWidthLineGrid)
public:
    void SetupColumns() override
    {
        const GridColumnRow columns[] = {
            {"MateCode", "", "MateCode", GridFieldString, 75, 0, 0, 1},
            {"Lot", "", "Lot", GridFieldString, 75, 0, 0, 1},
            {"ID", "", "ID", GridFieldNumber, 40, 1, 1},
            {"InOutCode", "", "InOutCode", GridFieldString, 60, 0, 1},
        };
        for (const GridColumnRow& c : columns)
            AddField(c);
        AddKeyField(0);
        UniqueField = 2;
        ParentFieldList.Add("InOutCode");
        ParentFieldValues.Add("");
        SQLText = "SELECT * FROM InOutDtl";
        TableName = "InOutDtl";
        OrderBy = "MateCode";
        SetReadOnly(FALSE);
    }
};
IMPLEMENT_DYNCREATE(CWidthLineGrid, CDLDBGrid)

namespace
{

class CStockPageEditor : public CPageDataInputView
{
public:
    CStockPageEditor()
    {
        m_strTableName = "InOut";
        m_strKeyFieldName = "Code";
        m_nRightsByte = 5;
    }
};

constexpr const char* kLongLot = "NW-2026-01";

class PageLineWidthTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        AfxRegisterClass(RUNTIME_CLASS(CWidthLineGrid));
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        GetLangTable().SetLanguage(437, FALSE);
        App().GetAllowment()[5] = 0xFF;
        Build().Mate("A1").StockPage("P1").StockLine("P1", "A1", kLongLot, 1);
        ASSERT_EQ(CreateLayoutTable("Layout_Lines"), 1);
        const std::vector<CLayoutRowSpec> rows = {
            {.nID = 248, .pszCaption = "Code", .pszField = "Code"},
            {.nID = 201,
             .pszCaption = "Lines",
             .pszClass = "CWidthLineGrid",
             .y1 = "60",
             .y2 = "60",
             .w2 = "600",
             .h2 = "200"},
        };
        for (const CLayoutRowSpec& row : rows)
            Build().Row(LayoutRowInsertSql("Layout_Lines"), LayoutRowValues(row));
    }
    void TearDown() override
    {
        if (m_host.m_hWnd) m_host.DestroyWindow();
        GetLangTable().SetLanguage(437, FALSE);
        BusinessTest::TearDown();
    }

    // The editor in a new host, on page strCode or, without one, on a new
    // page; its line grid.
    CDLDBGrid& Open(const char* pszCode)
    {
        if (m_host.m_hWnd) m_host.DestroyWindow();
        m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400,
                        nullptr, nullptr);
        auto* pView = new CStockPageEditor; // owned by its window
        pView->m_strFormTitle = "Lines";
        EXPECT_TRUE(pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400),
                                  &m_host, 1));
        pView->OnInitialUpdate();
        pView->SetAddNewMode(*pszCode ? FALSE : TRUE);
        pView->SetCode(pszCode, FALSE);
        pView->ShowRecord();
        RunUntilIdle();
        auto* pGrid = dynamic_cast<CDLDBGrid*>(pView->GetDlgItem(201));
        EXPECT_NE(pGrid, nullptr);
        return *pGrid;
    }

    // The width a grid fits a column of this caption and, optionally, this
    // one line to.
    int FitWidth(const CString& strCaption, const char* pszCell = nullptr)
    {
        CDLGrid ref;
        EXPECT_TRUE(ref.Create(CRect(0, 0, 400, 200), &m_host, 99));
        ref.AddField("Ref", strCaption, GridFieldString, 75, 0, "", 0, 0, 0, nullptr, "");
        if (pszCell)
        {
            CDLGridRow* pRow = ref.AddRow();
            pRow->nState = GridRowLoaded;
            pRow->arrCells[0] = pszCell;
        }
        ref.FitColumnsToContent();
        const int nWidth = ref.GetColumnWidth(0);
        ref.DestroyWindow();
        return nWidth;
    }

    CEditorHostWnd m_host;
};

TEST_P(PageLineWidthTest, LineColumnsFitCaptionOrLinesAndKeepTheUsersWidth)
{
    // A new page: the English caption, wider than the 75 pixels given, is
    // whole; a short one leaves its room.
    {
        CDLDBGrid& g = Open("");
        ASSERT_EQ(g.GetFieldCaption(0), "Material Code");
        const int nCaption = FitWidth("Material Code");
        EXPECT_GT(nCaption, 75);
        EXPECT_EQ(g.GetColumnWidth(0), nCaption);
        EXPECT_LT(g.GetColumnWidth(1), 75);
        EXPECT_EQ(g.GetColumnWidthSource(0), ColumnWidthSource::Default);
    }

    // A page with a line: the widest line counts too.
    {
        CDLDBGrid& g = Open("P1");
        ASSERT_EQ(g.GetCellText(0, 1), kLongLot);
        EXPECT_EQ(g.GetColumnWidth(1), FitWidth(g.GetFieldCaption(1), kLongLot));
        EXPECT_GT(g.GetColumnWidth(1), FitWidth(g.GetFieldCaption(1)));
        // The user widens Material Code; the width is saved with the grid.
        g.SetColumnWidth(0, 150, ColumnWidthSource::Set);
    }

    // The saved width wins on a new page and on a page with lines.
    for (const char* pszCode : {"", "P1"})
    {
        CDLDBGrid& g = Open(pszCode);
        EXPECT_EQ(g.GetColumnWidth(0), 150) << pszCode;
        EXPECT_EQ(g.GetColumnWidthSource(0), ColumnWidthSource::Set) << pszCode;
    }
}

} // namespace

FAB_BUSINESS_PROVIDERS(PageLineWidthTest);
