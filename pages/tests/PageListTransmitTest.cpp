// A page list's follow-on command in a stand-in main window, on a fresh
// account of each provider: the list's tests, the codes handed to the
// command, and the made page opened in its list and editor on Yes.
#include "PageFrameTest.h"

#include "grid/DLDBGrid.h"
#include "pages/BasicPageViewEx.h"
#include "pages/PageListTransmit.h"
#include "ui/frames/ViewHooks.h"

#include <string>
#include <vector>

namespace
{

// Sale orders with their codes as the key.
class CSourcePageList : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CSourcePageList)
public:
    // Code is added first, so it has column index 0, which AddKeyField(0) makes the key. The codes
    // that reach the command's routine are values of this column.
    void SetupList() override
    {
        CDLDBGrid& g = *m_pGrid;
        g.SQLText = "SELECT * FROM Sale";
        g.TableName = "Sale";
        g.OrderBy = "Code";
        g.SetTitle("Sale Orders");
        g.AddField("Code", "Code", GridFieldString, 80, 0, "Sale.Code", 0, 0, 0, nullptr, "Sale");
        g.AddField("CustCode", "Customer", GridFieldString, 90, 0, "Sale.CustCode", 0, 0, 0,
                   nullptr, "Sale");
        g.AddKeyField(0);
        g.SetReadOnly(TRUE);
        // The same number as the rights byte that SetUp fills with 0xFF; change both together.
        m_nAllowmentNo = 23;
    }
};
IMPLEMENT_DYNCREATE(CSourcePageList, CBasicPageViewEx)

// The made kind's list and editor, standing in.
class CTargetList : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CTargetList)
};
IMPLEMENT_DYNCREATE(CTargetList, CBasicPageViewEx)

class CTargetEditor : public CView, public IDataEntryView
{
    DECLARE_DYNCREATE(CTargetEditor)
public:
    void OnDraw(CDC*) override {}
    void OnOpenTitle(const CString&) override {}
    // A null code is stored as an empty string, because a std::string must not be assigned from a
    // null pointer.
    void SetCode(LPCTSTR pszCode, BOOL) override { m_strCode = pszCode ? pszCode : ""; }
    // The marker keeps an editor put into add-new mode from passing for one opened on a made code
    // such as "M-S1".
    void SetAddNewMode(BOOL) override { m_strCode = "<new>"; }
    void ShowRecord() override {}
    void SetListView(CView* pListView) override { m_pListView = pListView; }
    void SetLinkCombo(CWnd*) override {}
    std::string m_strCode;
    CView* m_pListView = nullptr;
};
IMPLEMENT_DYNCREATE(CTargetEditor, CView)

constexpr int kTargetModule = 25;

class PageListTransmitTest : public PageFrameTest
{
protected:
    void SetUp() override
    {
        PageFrameTest::SetUp();
        // A skip or a fatal failure in the base leaves just the base's SetUp, so it is tested
        // again here before the account is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Command() gives the target list and editor as strings, so both classes must be
        // registered before a command can find them by name.
        AfxRegisterClass(RUNTIME_CLASS(CTargetList));
        AfxRegisterClass(RUNTIME_CLASS(CTargetEditor));
        m_app.GetAllowment()[23] = 0xFF;
        // Bit 0 is enough for the target to be offered and opened; the last test clears it and
        // then expects no question.
        m_app.GetAllowment()[kTargetModule] = 0x01;
        Build().Cust("C1");
        // With OrderBy on Code these become rows 0, 1 and 2, the row numbers the tests select by.
        for (const char* pszCode : {"S1", "S2", "S3"})
            Build().SaleOrder(pszCode, {.custCode = "C1"});
    }

    CSourcePageList& OpenSource()
    {
        auto* pList =
            static_cast<CSourcePageList*>(m_pFrame->ActiveView(RUNTIME_CLASS(CSourcePageList)));
        PumpWaitingMessages();
        return *pList;
    }
    // A command whose routine records the codes and makes "M-<code>",
    // failing for the codes in m_failing.
    CTransmitCommand Command()
    {
        CTransmitCommand command;
        // The lambda holds the fixture's this pointer, so the command must not outlive the test. A
        // code is recorded before its result is decided, so failing codes appear in m_sources too.
        command.member =
            [this](CPageTransmit&, const CString& strSource, CString& strMade, int& nKind)
        {
            m_sources.push_back(strSource.str());
            nKind = 7;
            strMade = "M-" + strSource;
            return m_failing != strSource.str();
        };
        command.onFailure = TransmitOnFailure::GoOn;
        // The key 7 must equal the kind the routine reports above; it leads from a made page to
        // its module, list and editor.
        command.views = {{7, {kTargetModule, "CTargetList", "CTargetEditor"}}};
        return command;
    }

    std::vector<std::string> m_sources;
    std::string m_failing;
};

TEST_P(PageListTransmitTest, TheListTestsItsTableKeyAndSelectionFirst)
{
    CSourcePageList& list = OpenSource();
    CDLDBGrid& g = *list.GetGrid();
    g.TableName.Empty();
    EXPECT_FALSE(RunPageListTransmit(list, Command()));
    g.TableName = "Sale";
    g.KeyFieldList.RemoveAll();
    // A key name that matches no column is refused with the same message as an empty table name.
    g.KeyFieldList.Add("NoSuchColumn");
    EXPECT_FALSE(RunPageListTransmit(list, Command()));
    g.KeyFieldList.RemoveAll();
    // Table and key are valid again here, so the third run gets as far as the selection test.
    g.AddKeyField(0);
    // Both are cleared because the row of the current cell counts as chosen even without a
    // selection, as the next test shows.
    g.ResetCurCell();
    g.ClearSelection();
    EXPECT_FALSE(RunPageListTransmit(list, Command()));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"The table name and the key field name can't be empty.",
                                                     "The table name and the key field name can't be empty.",
                                                     "You must select a row!"}));
    EXPECT_TRUE(m_sources.empty());
    EXPECT_EQ(::GetFocus(), g.m_hWnd);
}

TEST_P(PageListTransmitTest, YesOpensTheTargetListThenItsEditorOnTheMadeCode)
{
    CSourcePageList& list = OpenSource();
    CDLDBGrid& g = *list.GetGrid();
    g.SetCurCell(0, 0);
    // Row 0 is taken through the current cell and row 2 through the selection, so S1 and S3 are
    // handed over and S2 is left out.
    g.SelectRow(2, TRUE);
    // S3 comes last and fails, so the last page really made is M-S1, and that is the one the
    // editor must show.
    m_failing = "S3";
    // The question is asked inside the run, so its answer has to be queued beforehand.
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(RunPageListTransmit(list, Command()));
    EXPECT_EQ(m_sources, (std::vector<std::string>{"S1", "S3"}));
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"The new pages are made. Open the last one now?"}));
    auto* pEditor = dynamic_cast<CTargetEditor*>(m_pFrame->GetActiveView());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->m_strCode, "M-S1");
    ASSERT_NE(pEditor->m_pListView, nullptr);
    EXPECT_TRUE(pEditor->m_pListView->IsKindOf(RUNTIME_CLASS(CTargetList)));
    EXPECT_GE(m_pFrame->FindView(RUNTIME_CLASS(CTargetList), nullptr, nullptr), 0);
}

TEST_P(PageListTransmitTest, NoOpensNothingAndNothingMadeGivesTheFocusBack)
{
    CSourcePageList& list = OpenSource();
    CDLDBGrid& g = *list.GetGrid();
    g.SetCurCell(1, 0);
    m_boxes.PushAnswer(IDNO);
    EXPECT_TRUE(RunPageListTransmit(list, Command()));
    EXPECT_EQ(m_sources, (std::vector<std::string>{"S2"}));
    // FindView gives -1 when no such view is open; the test above expects an index of 0 or more.
    EXPECT_EQ(m_pFrame->FindView(RUNTIME_CLASS(CTargetList), nullptr, nullptr), -1);
    EXPECT_EQ(m_pFrame->GetActiveView(), &list);

    // The one chosen row now fails, so nothing is made: the run returns FALSE and the focus goes
    // back to the grid.
    m_failing = "S2";
    EXPECT_FALSE(RunPageListTransmit(list, Command()));
    EXPECT_EQ(::GetFocus(), g.m_hWnd);

    // Without the read right of the made kind nobody is asked.
    m_failing.clear();
    m_app.GetAllowment()[kTargetModule] = 0;
    // Drops the boxes of the runs above, so the emptiness check below covers the last run alone.
    TakeBoxes();
    EXPECT_TRUE(RunPageListTransmit(list, Command()));
    EXPECT_TRUE(TakeBoxes().empty());
}

} // namespace

FAB_BUSINESS_PROVIDERS(PageListTransmitTest);
