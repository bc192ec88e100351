// The employee page and list on both providers: the rights grids against
// hand-computed blocks, the password kept encoded and encoded once, the
// code rename, Copy As Another, and pictures of the page with its rights
// grids in English and Chinese.
#include "shell/EmplDlg.h"
#include "shell/EmplView.h"
#include "shell/RightsLayout.h"

#include "account/AccountSchema.h"
#include "account/Password.h"
#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameIds.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "shell/ShellClasses.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/controls/RelationGridCtrl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Drives the employee page and list as a user would and reads the results back from the Empl
// table. Most tests add an employee, perhaps store rights blocks for it, show it with Open, change
// fields or cells, call Save and compare the stored bytes or text with values worked out by hand.
// The fixture logs in as Admin with every right first, since the rights of the logged-in user
// decide which controls of the page are usable. This document and the blank view after it serve
// only the last test, which needs a whole frame window.
class CEmplTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CEmplTestDoc)
};
IMPLEMENT_DYNCREATE(CEmplTestDoc, CDocument)

class CEmplBackView : public CView
{
    DECLARE_DYNCREATE(CEmplBackView)
public:
    void OnDraw(CDC*) override {}
};
// The frame makes this view from its runtime class in the create context, which needs the dynamic
// creation declared here.
IMPLEMENT_DYNCREATE(CEmplBackView, CView)

using Block64 = std::array<BYTE, RightsLayout::kAllowmentSize>;
using Block256 = std::array<BYTE, RightsLayout::kStockAllowmentSize>;

// Holds one host window for the page or list under test and the helpers that write and read
// employees directly in the database, past the page, so that a fault in the page cannot hide
// itself.
class EmplPageTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterShellClasses();
        BusinessTest::SetUp();
        // Without an account there is no user to log in and no table to count.
        if (IsSkipped()) return;
        // The administrator of the account is logged in, with every right.
        App().SetUserCode("Admin");
        // Tests that need a lesser user change these bytes afterwards and then open the page.
        std::fill_n(App().GetAllowment(), App().GetAllowmentSize(), BYTE(0xFF));
        // The count is taken from the account and not assumed to be zero. A test that adds stocks
        // must raise it by the same number, because the stock grid has one row per stock.
        m_nStocks = static_cast<int>(Number("SELECT COUNT(*) FROM StockWorkRoom"));
    }
    void TearDown() override
    {
        // Tests that build their own frame never create this window.
        if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
        BusinessTest::TearDown();
    }

    // The page in a fresh window, showing the code (empty: a new record).
    CEmplDlg* Open(const CString& strCode)
    {
        // Destroying the window also ends the page shown in it, so a pointer from an earlier Open
        // must not be used after the next one.
        if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 900, 640,
                       nullptr, nullptr);
        auto* pView = new CEmplDlg; // owned by its window
        if (!pView->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 640), &m_wnd,
                           1))
            return nullptr;
        // The fields and grids have to exist before a code is set, and the mode or code has to be
        // set before ShowRecord fills them.
        pView->OnInitialUpdate();
        if (strCode.IsEmpty())
            pView->SetAddNewMode(TRUE);
        else
            pView->SetCode(strCode, FALSE);
        pView->ShowRecord();
        RunUntilIdle();
        return pView;
    }

    // Types into a field as the user does.
    static void Type(CEmplDlg& page, int nID, const CString& strText)
    {
        CDbObject* pObj = page.FindDbObjectByID(nID);
        // A fatal failure in a helper returns only from the helper, so the test itself goes on
        // after it.
        ASSERT_NE(pObj, nullptr);
        // The text is set from code, not by key presses, so the field and the record are both
        // marked as modified here; Save goes by such marks, for instance to tell a typed password
        // from a stored one.
        pObj->SetFieldValueStr(strText);
        pObj->SetModify(1);
        page.SetRecordModified(TRUE);
    }
    static CString Value(CEmplDlg& page, int nID)
    {
        CDbObject* pObj = page.FindDbObjectByID(nID);
        // The marker text makes a comparison fail plainly when the page has no such field.
        return pObj ? pObj->GetFieldValueStr() : CString("<none>");
    }

    // The name is the same as the code, which lets a test find a copy later by its name. The
    // rights blocks are not given, so they start as NULL.
    void AddEmployee(const char* pszCode, const CString& strPass = EncodePassword("pw"))
    {
        Conn()->Execute("INSERT INTO Empl (Code,Name,EmplPass,TypeCode) VALUES (?,?,?,'0')",
                        {_variant_t(pszCode), _variant_t(pszCode), _variant_t(strPass)});
    }
    // An empty vector stands for no row or a NULL column. A stored block of zeros gives 64 or 256
    // bytes instead, so the tests can tell the two apart.
    std::vector<BYTE> Bytes(const char* pszColumn, const char* pszCode)
    {
        RecordsetPtr pSet =
            OpenSet(CString("SELECT ") + pszColumn + " FROM Empl WHERE Code='" + pszCode + "'");
        std::vector<BYTE> bytes;
        if (pSet && !pSet->IsEOF())
        {
            const _variant_t& v = pSet->GetCollect(pszColumn);
            // The bytes are copied out before the set is closed.
            if (!v.IsNullOrEmpty()) bytes = v.GetBytes();
        }
        CloseSet(pSet);
        return bytes;
    }
    // Writes both blocks past the page, so they can hold bits that no cell could produce. Call it
    // before Open, which reads the record.
    void StoreBlocks(const char* pszCode, const Block64& a, const Block256& s)
    {
        ASSERT_TRUE(ExecuteSQL("UPDATE Empl SET Allowment=" + BytesToHexLiteral(a.data(), 64) +
                               ", StockAllowment=" + BytesToHexLiteral(s.data(), 256) +
                               " WHERE Code='" + pszCode + "'"));
    }
    static int OnCells(CRelationGridCtrl* pGrid)
    {
        int n = 0;
        // IsLinked takes the column first and the row second, and so does ToggleCell.
        for (int r = 0; r < pGrid->GetRowCount(); ++r)
            for (int c = 0; c < pGrid->GetColumnCount(); ++c)
                n += pGrid->IsLinked(c, r) ? 1 : 0;
        return n;
    }

    // Declared before the window, so it is destroyed after it.
    HeadlessHost m_host{SIZE{1280, 1024}};
    CWnd m_wnd;
    int m_nStocks = 0;
};

TEST_P(EmplPageTest, GridsHaveTheRowsAndColumnsOfTheLayout)
{
    // An empty code opens a new record, which shows the grids in full as well.
    CEmplDlg* pPage = Open("");
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(pPage->GetSystemGrid(), nullptr);
    ASSERT_NE(pPage->GetStockGrid(), nullptr);
    EXPECT_EQ(pPage->GetSystemGrid()->GetColumnCount(), 1);
    // Each grid row stands for one byte of a block and, outside the System grid, each column for
    // one bit. Nine System rows, five Basic rows and 32 Pages rows use 46 of the 64 bytes.
    EXPECT_EQ(pPage->GetSystemGrid()->GetRowCount(), 9);
    EXPECT_EQ(pPage->GetBasicGrid()->GetColumnCount(), 8);
    EXPECT_EQ(pPage->GetBasicGrid()->GetRowCount(), 5);
    EXPECT_EQ(pPage->GetPagesGrid()->GetRowCount(), 32);
    // Rows and columns count from 0, so 31 is the last of 32 rows and 7 the last of 8 columns.
    EXPECT_STREQ(pPage->GetPagesGrid()->GetRowTitle(31), "Stock-up Order");
    EXPECT_STREQ(pPage->GetBasicGrid()->GetColumnTitle(7), "View All");
    EXPECT_EQ(pPage->GetStockGrid()->GetColumnCount(), 3);
    EXPECT_EQ(pPage->GetStockGrid()->GetRowCount(), m_nStocks);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(EmplPageTest, WithoutTheSystemRightTheRightsControlsAreOff)
{
    // The main window finds both views by class name.
    EXPECT_EQ(CRuntimeClass::FromName("CEmplDlg"), RUNTIME_CLASS(CEmplDlg));
    EXPECT_EQ(CRuntimeClass::FromName("CEmplView"), RUNTIME_CLASS(CEmplView));
    AddEmployee("E5");
    // 0xFE clears bit 0 alone. The seven bits left on must not be enough to count as the System
    // right.
    App().GetAllowment()[0] = 0xFE;
    CEmplDlg* pPage = Open("E5");
    ASSERT_NE(pPage, nullptr);
    EXPECT_FALSE(pPage->GetSystemGrid()->IsWindowEnabled());
    EXPECT_FALSE(pPage->GetStockGrid()->IsWindowEnabled());
    CWnd* pPassword = pPage->FindDbObjectByID(CEmplDlg::kPasswordId)->GetCtrlWnd();
    EXPECT_FALSE(pPassword->IsWindowVisible());
    EXPECT_FALSE(pPassword->IsWindowEnabled());
    EXPECT_FALSE(pPage->FindDbObjectByID(CEmplDlg::kConfirmId)->GetCtrlWnd()->IsWindowVisible());
    EXPECT_FALSE(pPage->GetDlgItem(CEmplDlg::kAllRightsCmd)->IsWindowEnabled());
    // With it they stay on.
    App().GetAllowment()[0] = 0xFF;
    // The page is opened again because the rights are applied while it is being set up.
    pPage = Open("E5");
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->GetSystemGrid()->IsWindowEnabled());
    EXPECT_TRUE(pPage->FindDbObjectByID(CEmplDlg::kPasswordId)->GetCtrlWnd()->IsWindowVisible());
}

TEST_P(EmplPageTest, AllThenSaveStoresEveryByteWithACellAndNothingElse)
{
    Build().Stock("S1", "First").Stock("S2", "Second");
    // Keeps the expected row count in step with the two stocks just added.
    ++m_nStocks, ++m_nStocks;
    AddEmployee("E1");
    CEmplDlg* pPage = Open("E1");
    ASSERT_NE(pPage, nullptr);
    // NULL blocks show every cell off.
    EXPECT_EQ(OnCells(pPage->GetSystemGrid()) + OnCells(pPage->GetBasicGrid()) +
                  OnCells(pPage->GetPagesGrid()) + OnCells(pPage->GetStockGrid()),
              0);
    pPage->OnAllRights();
    EXPECT_TRUE(pPage->IsRecordModified());
    ASSERT_TRUE(pPage->Save());

    // Bytes 0 to 8 belong to System, the five in the next list to Basic and 20 to 51 to Pages. The
    // bytes between them and those from 52 on have no row and must stay zero even when everything
    // is granted.
    std::vector<BYTE> expected(64, 0);
    for (int b = 0; b <= 8; ++b)
        expected[b] = 0xFF;
    for (int b : {11, 14, 16, 18, 19})
        expected[b] = 0xFF;
    for (int b = 20; b <= 51; ++b)
        expected[b] = 0xFF;
    EXPECT_EQ(Bytes("Allowment", "E1"), expected);
    std::vector<BYTE> expectedStock(256, 0);
    // Three columns fill bits 0 to 2, and 1 + 2 + 4 = 7.
    for (int i = 0; i < m_nStocks; ++i)
        expectedStock[i] = 0x07;
    EXPECT_EQ(Bytes("StockAllowment", "E1"), expectedStock);
    // The literals the hidden fields carried.
    EXPECT_EQ(Value(*pPage, CEmplDlg::kAllowmentId).GetLength(), 130);
    EXPECT_EQ(Value(*pPage, CEmplDlg::kStockAllowmentId).GetLength(), 514);

    // Clear then save stores zeros.
    pPage->OnClearRights();
    ASSERT_TRUE(pPage->Save());
    // Cleared rights are stored as full blocks of zeros, not as NULL.
    EXPECT_EQ(Bytes("Allowment", "E1"), std::vector<BYTE>(64, 0));
    EXPECT_EQ(Bytes("StockAllowment", "E1"), std::vector<BYTE>(256, 0));
}

TEST_P(EmplPageTest, SystemRowsAreWholeBytesAndBytesWithoutRowsEndAsZero)
{
    Build().Stock("S1", "First");
    ++m_nStocks;
    AddEmployee("E2");
    // The blocks mix bits that have cells with bits that have none. Opening must show only the
    // former, and saving must write back only what the cells show.
    Block64 a{};
    a[1] = 0xFE;  // System Setup without bit 0: shown off, stored 0
    a[9] = 0xFF;  // no row
    a[11] = 0x05; // Material: Read and APrice
    a[51] = 0x80; // StockUp Order: ReadAll
    a[60] = 0x01; // no row
    Block256 s{};
    s[m_nStocks - 1] = 0xFA; // Trans, plus bits without cells
    StoreBlocks("E2", a, s);

    CEmplDlg* pPage = Open("E2");
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(OnCells(pPage->GetSystemGrid()), 0);
    // 0x05 has bits 0 and 2 set, hence columns 0 and 2 of the first Basic row, which is byte 11.
    EXPECT_TRUE(pPage->GetBasicGrid()->IsLinked(0, 0));
    EXPECT_TRUE(pPage->GetBasicGrid()->IsLinked(2, 0));
    EXPECT_EQ(OnCells(pPage->GetBasicGrid()), 2);
    // Byte 51 is Pages row 51 - 20 = 31, and 0x80 is bit 7.
    EXPECT_TRUE(pPage->GetPagesGrid()->IsLinked(7, 31));
    // 0xFA is 11111010 in binary. Of the three bits with cells only bit 1 is set, so one cell is
    // on and the save writes 0x02.
    EXPECT_TRUE(pPage->GetStockGrid()->IsLinked(1, m_nStocks - 1));
    EXPECT_EQ(OnCells(pPage->GetStockGrid()), 1);

    // A click on System row 2 (Setup Stock) gives the whole byte.
    pPage->GetSystemGrid()->ToggleCell(0, 2);
    // ToggleCell is called directly here, so the record is marked as modified by hand.
    pPage->SetRecordModified(TRUE);
    ASSERT_TRUE(pPage->Save());
    // Bytes 1, 9 and 60 held bits before and are expected as zero now, because the save builds the
    // block from the cells and does not merge it with the old one.
    std::vector<BYTE> expected(64, 0);
    expected[2] = 0xFF;
    expected[11] = 0x05;
    expected[51] = 0x80;
    EXPECT_EQ(Bytes("Allowment", "E2"), expected);
    std::vector<BYTE> expectedStock(256, 0);
    expectedStock[m_nStocks - 1] = 0x02;
    EXPECT_EQ(Bytes("StockAllowment", "E2"), expectedStock);
}

TEST_P(EmplPageTest, AdminsPageShowsEveryCellOn)
{
    // Only the exact code "admin": the account's "Admin" shows what it holds.
    Exec("UPDATE Empl SET Allowment=NULL, StockAllowment=NULL, TypeCode='0' WHERE Code='Admin'");
    CEmplDlg* pPage = Open("Admin");
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(OnCells(pPage->GetSystemGrid()), 0);
    // Only the case of the first letter changes and the blocks stay NULL, so any cell shown on
    // comes from the code and not from stored rights.
    Exec("UPDATE Empl SET Code='admin' WHERE Code='Admin'");
    pPage = Open("admin");
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(OnCells(pPage->GetSystemGrid()), 9);
    // Five rows by eight columns make 40 cells, and 32 by eight make 256.
    EXPECT_EQ(OnCells(pPage->GetBasicGrid()), 40);
    EXPECT_EQ(OnCells(pPage->GetPagesGrid()), 256);
    EXPECT_EQ(OnCells(pPage->GetStockGrid()), 3 * m_nStocks);
    // Its save stores only the bits that have cells.
    pPage->SetRecordModified(TRUE);
    ASSERT_TRUE(pPage->Save());
    // Byte 9 has no row and is stored as zero even for this user, while byte 8 is the last System
    // row.
    EXPECT_EQ(Bytes("Allowment", "admin")[9], 0);
    EXPECT_EQ(Bytes("Allowment", "admin")[8], 0xFF);
}

TEST_P(EmplPageTest, PasswordsAreEncodedOnceAndOnlyWhenTyped)
{
    // A new employee saved without a password logs in with the empty one.
    CEmplDlg* pPage = Open("");
    ASSERT_NE(pPage, nullptr);
    Type(*pPage, CEmplDlg::kCodeId, "N1");
    Type(*pPage, CEmplDlg::kNameId, "New One");
    ASSERT_TRUE(pPage->Save());
    // Kept as text, so the later check can compare the stored hash itself. Encoding it once more
    // would change it.
    const CString strStored = Text("SELECT EmplPass FROM Empl WHERE Code='N1'").c_str();
    EXPECT_TRUE(VerifyPassword(strStored, ""));
    EXPECT_EQ(Text("SELECT TypeCode FROM Empl WHERE Code='N1'"), "0");
    EXPECT_NE(Number("SELECT Active FROM Empl WHERE Code='N1'"), 0);

    // A later save of other fields leaves the stored hash alone.
    Type(*pPage, CEmplDlg::kNotesId, "notes");
    ASSERT_TRUE(pPage->Save());
    EXPECT_EQ(Text("SELECT EmplPass FROM Empl WHERE Code='N1'"), strStored.str());

    // Editing only Confirm: message 199, nothing saved.
    AddEmployee("E3", EncodePassword("old"));
    pPage = Open("E3");
    ASSERT_NE(pPage, nullptr);
    TakeBoxes();
    Type(*pPage, CEmplDlg::kConfirmId, "other");
    EXPECT_FALSE(pPage->Save());
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"New password is different to the password confirm!"});
    EXPECT_TRUE(VerifyPassword(Text("SELECT EmplPass FROM Empl WHERE Code='E3'").c_str(), "old"));
    // Both typed: the new one is stored, encoded.
    Type(*pPage, CEmplDlg::kPasswordId, "other");
    ASSERT_TRUE(pPage->Save());
    EXPECT_TRUE(VerifyPassword(Text("SELECT EmplPass FROM Empl WHERE Code='E3'").c_str(), "other"));

    // A save refused after the encoding (no code), then repeated: the
    // typed password is stored, not its hash's hash.
    pPage = Open("");
    ASSERT_NE(pPage, nullptr);
    // Clears any code a new page may show, so that the save has to be refused.
    Type(*pPage, CEmplDlg::kCodeId, "");
    Type(*pPage, CEmplDlg::kPasswordId, "typed");
    Type(*pPage, CEmplDlg::kConfirmId, "typed");
    TakeBoxes();
    EXPECT_FALSE(pPage->Save());
    EXPECT_EQ(TakeBoxes().size(), 1u); // the empty code, told once
    // After the refusal the field holds the typed text again. Were the hash left in it, the next
    // save would encode the hash.
    EXPECT_STREQ(Value(*pPage, CEmplDlg::kPasswordId), "typed");
    Type(*pPage, CEmplDlg::kCodeId, "N2");
    ASSERT_TRUE(pPage->Save());
    EXPECT_TRUE(VerifyPassword(Text("SELECT EmplPass FROM Empl WHERE Code='N2'").c_str(), "typed"));
}

TEST_P(EmplPageTest, SavingOnesOwnRecordReloadsOnesRights)
{
    AddEmployee("me");
    App().SetUserCode("me");
    CEmplDlg* pPage = Open("me");
    ASSERT_NE(pPage, nullptr);
    // All rights are cleared and System row 1 is switched on, so the stored block has 0 in byte 0
    // and 0xFF in byte 1. The running program still holds 0xFF in both until the save reloads
    // them.
    pPage->OnClearRights();
    pPage->GetSystemGrid()->ToggleCell(0, 1);
    ASSERT_TRUE(pPage->Save());
    EXPECT_EQ(App().GetAllowment()[0], 0);
    EXPECT_EQ(App().GetAllowment()[1], 0xFF);
    // Another's record leaves one's own rights alone.
    AddEmployee("other");
    pPage = Open("other");
    // The other record gets every right, so byte 0 would turn to 0xFF if its block were taken for
    // the logged-in user's.
    pPage->OnAllRights();
    ASSERT_TRUE(pPage->Save());
    EXPECT_EQ(App().GetAllowment()[0], 0);
}

TEST_P(EmplPageTest, RenameRewritesEmplCodeInTheThirteenTables)
{
    AddEmployee("OLD");
    const std::vector<const char*> tables = {
        "Cust", "Gathering", "RevInit", "Payment",      "PayInit", "Supp",         "SuppRev",
        "PO",   "Purc",      "Sale",    "ProduceOrder", "InOut",   "ProduceFinish"};
    // One row in each table refers to the old code, and a table left out of the rename would still
    // show OLD below.
    for (const char* pszTable : tables)
        Exec(CString("INSERT INTO ") + pszTable + "(Code, EmplCode) VALUES('R1', 'OLD')");
    CEmplDlg* pPage = Open("OLD");
    ASSERT_NE(pPage, nullptr);
    Type(*pPage, CEmplDlg::kCodeId, "NEW");
    ASSERT_TRUE(pPage->Save());
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Empl WHERE Code='NEW'"), 1);
    for (const char* pszTable : tables)
        EXPECT_EQ(Text(CString("SELECT EmplCode FROM ") + pszTable), "NEW") << pszTable;
}

TEST_P(EmplPageTest, CopyAsAnotherMakesNewEmployeesFromTheSelectedRows)
{
    AddEmployee("C1");
    AddEmployee("C2");
    // The list stands in a plain window without a frame, which is enough as long as the question
    // about opening the new page is answered No.
    m_wnd.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 500,
                   nullptr, nullptr);
    auto* pList = new CEmplView; // owned by its window
    ASSERT_TRUE(
        pList->Create(nullptr, "list", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &m_wnd, 1));
    pList->OnInitialUpdate();
    RunUntilIdle();
    CDLDBGrid* pGrid = pList->GetGrid();
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->EditorClass, RUNTIME_CLASS(CEmplDlg));
    TakeBoxes();

    // No selection: message 4010.
    pGrid->ClearSelection();
    pList->OnCopyAsAnother();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"You must select a row!"});

    const long nBefore = Count("Empl");
    for (int r = 0; r < pGrid->GetRowCount(); ++r)
    {
        // Column 0 holds the code. Only the two added employees are selected, so the account's own
        // employees are not copied.
        const CString strCode = pGrid->GetCellText(r, 0);
        if (strCode == "C1" || strCode == "C2") pGrid->SelectRow(r, TRUE);
    }
    // The answer has to be queued before the command, which shows its box and reads the answer
    // while it runs. Two copied rows ask the question once.
    m_boxes.PushAnswer(IDNO);
    pList->OnCopyAsAnother();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Copied. Open the new page now?"});
    EXPECT_EQ(Count("Empl"), nBefore + 2);

    // Without a table: message 4008.
    pGrid->TableName.Empty();
    pList->OnCopyAsAnother();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The table name and the key field name can't be empty."});
}

TEST_P(EmplPageTest, PicturesOfThePageWithItsRightsGrids)
{
    Build().Stock("S1", "原料仓").Stock("S2", "Finished goods");
    AddEmployee("E9");
    Block64 a{};
    a[0] = 0xFF;
    // 0x0B is 1 + 2 + 8, so columns 0, 1 and 3 of the first Basic row are on. Block256{0x05} sets
    // only its first byte, columns 0 and 2 of the first stock, and leaves the rest zero.
    a[11] = 0x0B;
    StoreBlocks("E9", a, Block256{0x05});
    // The page's own layout, then the stored layout of a new account.
    for (const char* pszLayout : {"default", "stored"})
    {
        if (std::string(pszLayout) == "stored")
            for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
                if (row.strTable == "Form_19") Build().Row(row.strInsert);
        for (const int nCodePage : {437, 936})
        {
            GetLangTable().SetLanguage(nCodePage, FALSE);
            CEmplDlg* pPage = Open("E9");
            ASSERT_NE(pPage, nullptr);
            EXPECT_EQ(Value(*pPage, CEmplDlg::kCodeId), "E9");
            // The page is drawn again and pending messages are run before the picture is taken, so
            // the image shows the finished window.
            pPage->Invalidate();
            RunUntilIdle();
            ::UpdateWindow(m_wnd.m_hWnd);
            RunUntilIdle();
            const char* env = std::getenv("FAB_SHELL_PNG_DIR");
            // The file name is appended directly, so a folder given in the variable must end with
            // a separator.
            const std::string dir = env && *env ? env : ::testing::TempDir();
            const std::string name = std::string("employee-page-") + pszLayout +
                                     (nCodePage == 936 ? "-chs.png" : "-eng.png");
            ASSERT_TRUE(SaveWindowImage(m_wnd.m_hWnd, (dir + name).c_str()));
            std::printf("employee page picture %s%s\n", dir.c_str(), name.c_str());
            // The Pages grid, through its tab.
            ASSERT_FALSE(pPage->GetTabGroupCtrls().empty());
            CTabCtrl* pTab = pPage->GetTabGroupCtrls()[0];
            pTab->SendMessage(TCM_SETCURSEL, 2);
            // TCM_SETCURSEL moves the tab without sending TCN_SELCHANGE, so the page is told by
            // hand. Otherwise it would go on showing the grid of the former tab.
            NMHDR nm{pTab->m_hWnd, static_cast<UINT_PTR>(pTab->GetDlgCtrlID()), TCN_SELCHANGE};
            pPage->SendMessage(WM_NOTIFY, pTab->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&nm));
            RunUntilIdle();
            ::UpdateWindow(m_wnd.m_hWnd);
            RunUntilIdle();
            const std::string pages = std::string("employee-page-") + pszLayout +
                                      (nCodePage == 936 ? "-pages-chs.png" : "-pages-eng.png");
            ASSERT_TRUE(SaveWindowImage(m_wnd.m_hWnd, (dir + pages).c_str()));
        }
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(EmplPageTest, CopyAsAnotherTurnsToTheNewPageOnYes)
{
    AddEmployee("J1");
    auto* pFrame = new CMultiViewFrame; // owned by its window
    ASSERT_TRUE(pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(0, 0, 900, 600)));
    // The program's main window is set to this frame, in which the new page is expected to open
    // after Yes.
    App().m_pMainWnd = pFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CEmplBackView);
    context.m_pCurrentDoc = new CEmplTestDoc;
    auto* pBack = static_cast<CView*>(pFrame->CreateView(&context, AFX_IDW_PANE_FIRST));
    pFrame->SetActiveView(pBack);
    // The blank view stands behind the pages and must be in place before the list is opened over
    // it.
    pFrame->SetBackView(pBack);
    auto* pList = dynamic_cast<CEmplView*>(pFrame->ActiveView(RUNTIME_CLASS(CEmplView)));
    ASSERT_NE(pList, nullptr);
    RunUntilIdle();
    CDLDBGrid* pGrid = pList->GetGrid();
    for (int r = 0; r < pGrid->GetRowCount(); ++r)
        if (pGrid->GetCellText(r, 0) == "J1") pGrid->SelectRow(r, TRUE);
    TakeBoxes();
    m_boxes.PushAnswer(IDYES);
    pList->OnCopyAsAnother();
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Copied. Open the new page now?"});
    // The new code is not known beforehand. The copy keeps the name J1, so it is the row with that
    // name and another code.
    const std::string strNew = Text("SELECT Code FROM Empl WHERE Code<>'J1' AND Name='J1'");
    ASSERT_NE(strNew, "<no row>");
    auto* pPage = dynamic_cast<CEmplDlg*>(pFrame->GetActiveView());
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetCode().str(), strNew);
    // The page opened after the copy is tied to the list's grid, as the editor of that list.
    EXPECT_EQ(pPage->GetListGrid(), pGrid);
    // The frame deletes itself with its window, so the program's pointer is cleared first and does
    // not outlive it.
    App().m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
    RunUntilIdle();
}

} // namespace

// Runs the whole suite once for each provider, so the bytes, hashes and renames are checked
// against both databases.
FAB_BUSINESS_PROVIDERS(EmplPageTest);
