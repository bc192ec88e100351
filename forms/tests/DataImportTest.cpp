// The data import on a fresh account of each provider: workbook rows into a
// list's table (values by type, bound so no cell is read as SQL, the header
// row, a failing row's question), and another account copied in from an
// SQLite source (the key rules, UserInfo overwritten, the fix-ups of older
// versions, layout tables, refused rows and the source's login), and the
// form layouts and report templates a backup copies on top.
#include "account/Password.h"
#include "common/DateText.h"
#include "common/SqlText.h"
#include "forms/DataImport.h"
#include "forms/LayoutTable.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "grid/tests/ImportScript.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/ui/UiResource.h"
#include "testing/fixtures/AccountTemplate.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// In mixed case, so a test can type it in other letters and see whether the login still accepts
// it.
constexpr const char* kSourcePass = "Src-9";

// The target is the account BusinessTest provides; the source is a second account, an SQLite file
// in m_dir made by MakeSource. An import runs through within one call, so the answers to its
// message boxes (m_boxes) and dialogs (m_dialogs) have to be queued beforehand, in the order they
// will be asked. TakeBoxes then gives the texts that were shown.
class DataImportTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterUiResources();
        BusinessTest::SetUp();
    }

    // A grid over Cust: Code and Name (text), Balance (number), CreateDate
    // (date), a hidden column and one of another table.
    void SetUpGrid()
    {
        // The second argument is the caption a sheet's header cell is matched with, so the field
        // CreateDate is filled from the column headed Since.
        m_grid.AddField("Code", "Code", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "Cust");
        m_grid.AddField("Name", "Name", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "Cust");
        m_grid.AddField("Balance", "Balance", GridFieldNumber, 60, 0, "", 0, 1, 0, nullptr, "Cust");
        m_grid.AddField("CreateDate", "Since", GridFieldDate, 60, 0, "", 0, 1, 0, nullptr, "Cust");
        // The seventh argument, 1 here and 0 for the other fields, makes this the hidden column.
        m_grid.AddField("Notes", "Notes", GridFieldString, 60, 0, "", 1, 1, 0, nullptr, "Cust");
        // Belongs to CustType while the grid's table is Cust, so its cells have no place in the
        // rows the import inserts.
        m_grid.AddField("TypeName", "Type", GridFieldString, 60, 0, "CustType.Name", 0, 1, 0,
                        nullptr, "CustType");
        // The table the rows go to; a grid without it is refused, as a later test checks.
        m_grid.TableName = "Cust";
    }

    // Queues the open dialog and the wizard, then imports.
    BOOL ImportSheet(const std::string& path, int nHeader)
    {
        // nHeader counts the sheet's rows from 1, and the data starts on the row after it. The
        // caution box is not among these answers: each test queues its OK in m_boxes itself.
        QueueImportAnswers(m_dialogs, path, "Sheet1", nHeader);
        return CDataImport().ImportFromExcel(&m_grid);
    }

    // A source account: a copy of the fixture template as of the version,
    // "Admin" and "li" with the password in the form of that version.
    ConnectionPtr MakeSource(int nVersion, const std::string& name = "source.edb")
    {
        // ImportSource passes this path on, so it imports the source made last. The connection
        // returned below is for the test to add rows to the same file.
        m_strSource = m_dir.Path(name);
        CopyTemplateAccount(FixtureAccountSeed(), m_strSource);
        auto pConn = std::make_shared<Connection>();
        pConn->Open(SqliteConnectionString(m_strSource));
        // Up to version 340 a password is stored as typed, from 341 on encoded: 330 gives the
        // plain text, 341 the result of EncodePassword.
        const CString strStored =
            nVersion <= 340 ? CString(kSourcePass) : EncodePassword(kSourcePass);
        // Without a WHERE, so every employee of the template gets the password, Admin included.
        pConn->Execute("UPDATE Empl SET EmplPass=?", {_variant_t(strStored)});
        pConn->Execute("INSERT INTO Empl (Code,Name,EmplPass) VALUES ('li','Li',?)",
                       {_variant_t(strStored)});
        pConn->Execute("UPDATE UserInfo SET AccountVer=?", {_variant_t(nVersion)});
        return pConn;
    }
    // The employee and password are checked against the source account: li is added there by
    // MakeSource and is not in the target beforehand.
    BOOL ImportSource(const char* pszUser = "li", const char* pszPass = kSourcePass)
    {
        return CDataImport().ImportFromAccount("", "", "", m_strSource.c_str(), pszUser, pszPass,
                                               "ACCESS");
    }
    std::string TargetPass(const char* pszCode)
    {
        return Text(CString("SELECT EmplPass FROM Empl WHERE Code='") + pszCode + "'");
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CDialogScript m_dialogs;
    CDLDBGrid m_grid;
    TempFolder m_dir;
    std::string m_strSource;
};

} // namespace

// The data are sheet rows 4 to 9, each trying one thing: a quote with a grouped number, numbers in
// text columns, SQL as a name, a number that cannot be read, a code already used, and a row after
// the stop.
TEST_P(DataImportTest, SheetRowsAreInsertedWithValuesByTypeFromAfterTheHeaderRow)
{
    SetUpGrid();
    const std::string path = m_dir.Path("cust.xlsx");
    // The header is row 3; rows 1 and 2 are a title and a blank.
    WriteTestSheet(path, "Sheet1",
                   {{"Customers", "of", "the", "north", "region", "."},
                    {"1", "2", "3", "4", "5", "6"},
                    {"Name", "Code", "Balance", "Since", "Notes", "Type"},
                    {"O'Neil", "C1", "1,234", "", "hidden", "other"},
                    {"10.5", "1001.0", "", "2004-02-03", "", ""},
                    {"0); DELETE FROM Cust; --", "C3", "7", "2004-02-04", "", ""},
                    {"Bad number", "C4", "12a", "", "", ""},
                    {"Twice", "C1", "1", "", "", ""},
                    {"After stop", "C6", "1", "", "", ""}});
    // The answers are used up in the order the boxes come. Five boxes appear and four answers are
    // queued; the closing message gets none.
    m_boxes.PushAnswer(IDOK);     // the caution
    m_boxes.PushAnswer(IDOK);     // invalid number
    m_boxes.PushAnswer(IDYES);    // go on after C4
    m_boxes.PushAnswer(IDCANCEL); // stop at the second C1
    // Stopping at a question still counts as a finished run: the result is TRUE, the closing box
    // comes and the rows inserted before the stop stay.
    ASSERT_TRUE(ImportSheet(path, 3));

    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0], "Caution: Select the correct sheet name and header line.");
    EXPECT_EQ(boxes[1], "Invalid number: 12a");
    EXPECT_EQ(boxes[2], "To be continue?");
    // The row number counts from the top of the sheet, title rows included: the second C1 is the
    // fifth data row under header row 3, so 3 + 5 = 8.
    EXPECT_EQ(boxes[3].rfind("Row 8 of the sheet is already in the list", 0), 0u) << boxes[3];
    EXPECT_EQ(boxes[4], "Finish import from Excel!");

    // C4 failed on its number and C6 lies after the stop. The cell 1001.0 became the code 1001: a
    // whole number loses its decimals in a text column, while the name 10.5 keeps them.
    EXPECT_EQ(Column("SELECT Code FROM Cust ORDER BY Code"),
              (std::vector<std::string>{"1001", "C1", "C3"}));
    EXPECT_EQ(Text("SELECT Name FROM Cust WHERE Code='C1'"), "O'Neil");
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 1234);
    // The sheet has the text "hidden" in this column, so a NULL shows that the column was left out
    // of the insert.
    EXPECT_EQ(Text("SELECT Notes FROM Cust WHERE Code='C1'"), "<null>") << "hidden: not imported";
    EXPECT_EQ(Text("SELECT Name FROM Cust WHERE Code='1001'"), "10.5");
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='1001'"), 0);
    EXPECT_EQ(Text("SELECT Name FROM Cust WHERE Code='C3'"), "0); DELETE FROM Cust; --");
    // An empty date is today.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Cust WHERE Code='C1' AND CreateDate>='" +
                     DateTextFromToday(0) + "' AND CreateDate<'" + DateTextFromToday(1) + "'"),
              1);
    // The half-open span matches the day whatever time is stored with it; the check for today
    // above works the same way, from day 0 up to day 1.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Cust WHERE Code='1001' AND CreateDate>='2004-02-03' "
                     "AND CreateDate<'2004-02-04'"),
              1);
}

// A run stopped half-way and started again: the rows the list holds are
// left as they are, once for all of them (Yes), one at a time (No), or up
// to a stop (Cancel); the rows it lacks come in.
TEST_P(DataImportTest, ARunStartedAgainSkipsTheRowsTheListHolds)
{
    struct Case
    {
        const char* pszName;
        std::vector<int> answers;      // to the questions about rows in the list
        std::vector<std::string> rows; // code:name after the second run
    };
    SetUpGrid();
    const std::vector<std::string> all{"C1:One",  "C2:Edited", "C3:Three",
                                       "C4:Four", "C5:Kept",   "C6:Six"};
    // The second run finds C1, C2 and C5 in the list. Yes at C1 settles all three with one
    // question; No is asked three times; No and then Cancel stops at C2, so C3 and C4 do not come
    // in, and C5 is there because the test inserted it.
    for (const Case& c :
         {Case{"skip all", {IDYES}, all}, Case{"skip each", {IDNO, IDNO, IDNO}, all},
          Case{"stop", {IDNO, IDCANCEL}, {"C1:One", "C2:Edited", "C5:Kept"}}})
    {
        SCOPED_TRACE(c.pszName);
        // The table outlives a case, so each one starts by emptying it.
        Exec("DELETE FROM Cust");
        const std::string path = m_dir.Path(std::string(c.pszName) + ".xlsx");
        const std::string mended = m_dir.Path(std::string(c.pszName) + " mended.xlsx");
        WriteTestSheet(path, "Sheet1",
                       {{"Code", "Name", "Balance"},
                        {"C1", "One", "1"},
                        {"C2", "Two", "2"},
                        {"C3", "Three", "x3"},
                        {"C4", "Four", "4"},
                        {"C5", "Five", "5"},
                        {"C6", "Six", "6"}});
        // The first run stops at the faulty number of C3.
        m_boxes.PushAnswer(IDOK); // the caution
        m_boxes.PushAnswer(IDOK); // invalid number
        m_boxes.PushAnswer(IDNO); // stop
        ASSERT_TRUE(ImportSheet(path, 1));
        // Takes the first run's boxes away, so that those of the second are counted alone.
        TakeBoxes();
        // A stopped run keeps the rows before the stop: the sheet is not imported as one
        // transaction, which is why a second run has to cope with rows it meets again.
        ASSERT_EQ(Column("SELECT Code FROM Cust ORDER BY Code"),
                  (std::vector<std::string>{"C1", "C2"}));
        // Meanwhile C2 was edited, and the sheet mended and run again with
        // another row the list holds after the missing ones.
        Exec("UPDATE Cust SET Name='Edited', Balance=20 WHERE Code='C2'");
        Exec("INSERT INTO Cust (Code,Name) VALUES ('C5','Kept')");
        WriteTestSheet(mended, "Sheet1",
                       {{"Code", "Name", "Balance"},
                        {"C1", "One", "1"},
                        {"C2", "Two", "2"},
                        {"C3", "Three", "3"},
                        {"C4", "Four", "4"},
                        {"C5", "Five", "5"},
                        {"C6", "Six", "6"}});
        // The caution comes before the questions about rows, so its OK is queued first.
        m_boxes.PushAnswer(IDOK);
        for (int nAnswer : c.answers)
            m_boxes.PushAnswer(nAnswer);
        ASSERT_TRUE(ImportSheet(mended, 1));

        const std::vector<std::string> boxes = TakeBoxes();
        // Two boxes stand around the questions, the caution in front and the closing message at
        // the end: three answers make five boxes.
        ASSERT_EQ(boxes.size(), c.answers.size() + 2) << ::testing::PrintToString(boxes);
        // The header is row 1, so C1 is row 2 and C2 is row 3. The third question is about C5 on
        // row 6, because C3 and C4 went in without one.
        for (size_t i = 0; i < c.answers.size(); ++i)
            EXPECT_EQ(boxes[i + 1],
                      "Row " + std::to_string(i == 2 ? 6 : i + 2) +
                          " of the sheet is already in the list and stays as it is. Yes skips "
                          "every row already in the list, No skips this row only, Cancel stops "
                          "the import.");
        EXPECT_EQ(boxes.back(), "Finish import from Excel!");
        EXPECT_EQ(Column("SELECT Code || ':' || Name FROM Cust ORDER BY Code"), c.rows);
        // 20 is the edit made between the runs; the sheet says 2, so the row was left alone and
        // not updated.
        EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C2'"), 20);
    }
}

TEST_P(DataImportTest, HeadersMatchingNothingAskToGoOnAndCancelStops)
{
    SetUpGrid();
    const std::string path = m_dir.Path("other.xlsx");
    // These headers differ from the captions Name and Code in letter case alone and still match
    // nothing, so the comparison minds the case.
    WriteTestSheet(path, "Sheet1", {{"name", "CODE"}, {"A", "B"}, {"C", "D"}});
    m_boxes.PushAnswer(IDOK);  // the caution
    m_boxes.PushAnswer(IDOK);  // the statement's error
    m_boxes.PushAnswer(IDYES); // go on
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDNO);
    ASSERT_TRUE(ImportSheet(path, 1));
    // Both data rows fail, so error and question come twice: box 0 is the caution, 1 and 3 are the
    // errors, 2 and 4 the questions, 5 the closing message.
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[2], "To be continue?");
    EXPECT_EQ(boxes[4], "To be continue?");
    EXPECT_EQ(Count("Cust"), 0);

    // Cancel in the open dialog ends without a row.
    m_boxes.PushAnswer(IDOK);
    // The queued step runs on the open dialog when it comes up and presses its Cancel button.
    m_dialogs.Push([](CDialog* p) { p->SendMessage(WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(CDataImport().ImportFromExcel(&m_grid));
    // Two more calls that give FALSE: a grid whose TableName was never set, and no grid at all.
    CDLDBGrid noTable;
    EXPECT_FALSE(CDataImport().ImportFromExcel(&noTable));
    EXPECT_FALSE(CDataImport().ImportFromExcel(nullptr));
}

// The letter case of the key text decides what happens to the identity column: "id" copies the
// source's ID values, "ID" lets the target number the rows anew. With another column, here SortID,
// the ID values are copied as well.
TEST_P(DataImportTest, KeyTextsOrderCopyOrRenumberTheKey)
{
    ConnectionPtr pSource = MakeSource(360);
    // Made alike in both accounts. The primary key is Code and ID merely an identity column, so
    // rows can be renumbered without a change of key.
    for (const ConnectionPtr& p : {pSource, Conn()})
        p->Execute("CREATE TABLE KeyT (ID int IDENTITY(1,1), Code VARCHAR(10), SortID int "
                   "default 0, CONSTRAINT PK_KeyT PRIMARY KEY(Code) )");
    pSource->Execute("INSERT INTO KeyT (ID,Code,SortID) VALUES (9,'b',2)");
    pSource->Execute("INSERT INTO KeyT (ID,Code,SortID) VALUES (7,'a',5)");
    CDataImport import;

    ASSERT_TRUE(import.CopyTable(pSource, Conn(), "KeyT", "id", "", -1, TRUE));
    EXPECT_EQ(Column("SELECT Code || ':' || ID FROM KeyT ORDER BY Code"),
              (std::vector<std::string>{"a:7", "b:9"}));
    // The target's identity goes on after the copied values.
    Exec("INSERT INTO KeyT (Code) VALUES ('n')");
    // After 7 and 9 were copied the next number is 10. A counter that had stayed behind could
    // later give out a number already in use.
    EXPECT_EQ(Number("SELECT ID FROM KeyT WHERE Code='n'"), 10);

    Exec("DELETE FROM KeyT");
    ASSERT_TRUE(import.CopyTable(pSource, Conn(), "KeyT", "ID", "", -1, TRUE));
    // The check is that neither source number was carried over; which numbers the target gives
    // instead is left open.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM KeyT WHERE ID IN (7,9)"), 0) << "renumbered";
    // In Code order, a has 5 and b has 2: the other columns come over unchanged while ID is
    // renumbered.
    EXPECT_EQ(Column("SELECT SortID FROM KeyT ORDER BY Code"),
              (std::vector<std::string>{"5", "2"}));

    Exec("DELETE FROM KeyT");
    ASSERT_TRUE(import.CopyTable(pSource, Conn(), "KeyT", "SortID", "", -1, TRUE));
    EXPECT_EQ(Column("SELECT Code || ':' || ID || ':' || SortID FROM KeyT ORDER BY Code"),
              (std::vector<std::string>{"a:7:5", "b:9:2"}));

    // A missing table, and a clear of the target.
    EXPECT_FALSE(import.CopyTable(pSource, Conn(), "NoSuchTable", "id", "", -1, TRUE));
    EXPECT_TRUE(import.ClearTable(Conn(), "KeyT"));
    EXPECT_EQ(Count("KeyT"), 0);
    // A text that is more than a table name is answered with FALSE, where the plain name above was
    // cleared.
    EXPECT_FALSE(import.ClearTable(Conn(), "KeyT; DROP TABLE Cust"));
}

TEST_P(DataImportTest, WholeImportOverwritesUserInfoAndCopiesLayoutTables)
{
    ConnectionPtr pSource = MakeSource(360);
    CAccountBuilder(pSource).Cust("C1").Cust("C2").Mate("M1");
    pSource->Execute("UPDATE UserInfo SET Name='Source Ltd'");
    // The target's UserInfo row is overwritten from the source's first row; this second one must
    // not be added or win over it.
    pSource->Execute("INSERT INTO UserInfo (Code,Name) VALUES ('X','Second')");
    // A form's layout table is named Layout_ plus its title. MyForm gets such a table below;
    // NoLayout stays a list entry without one.
    pSource->Execute("INSERT INTO _vqys_FormTemplateList (Title) VALUES ('MyForm')");
    pSource->Execute("INSERT INTO _vqys_FormTemplateList (Title) VALUES ('NoLayout')");
    pSource->Execute(LayoutTableSql("Layout_MyForm"));
    pSource->Execute("INSERT INTO Layout_MyForm (SortID,ID,Caption) VALUES (4,201,'First')");
    pSource->Execute("INSERT INTO Layout_MyForm (SortID,ID,Caption) VALUES (2,202,'Second')");
    // Taken before the import, which must leave the number of rows as it is.
    const long nUserInfo = Count("UserInfo");

    ASSERT_TRUE(ImportSource());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Success Import Data!"});
    EXPECT_EQ(Count("UserInfo"), nUserInfo) << "no row added";
    EXPECT_EQ(Text("SELECT Name FROM UserInfo"), "Source Ltd");
    EXPECT_EQ(Number("SELECT AccountVer FROM UserInfo"), 360);
    EXPECT_EQ(Count("Cust"), 2);
    EXPECT_EQ(Count("Mate"), 1);
    // The SortID values 4 and 2 come over as they are, neither renumbered nor closed up.
    EXPECT_EQ(Column("SELECT Caption || ':' || SortID FROM Layout_MyForm ORDER BY SortID"),
              (std::vector<std::string>{"Second:2", "First:4"}));
    EXPECT_EQ(Count("Layout_NoLayout"), 0) << "created, nothing to copy";
    // Seed rows both accounts hold stay as they are.
    EXPECT_EQ(Text("SELECT EmplPass FROM Empl WHERE Code='li'").rfind("$argon2", 0), 0u);
}

// An account from before an outsourced receipt's lines kept the material
// value their check brought in: each checked receipt's line gets the value
// that check reckoned, its quantity's share of the order's checked
// outsourcing issues over the order's quantity; an unchecked one none.
TEST_P(DataImportTest, OutsourcedReceiptsOfAnOlderAccountGetTheMaterialValueTheyBroughtIn)
{
    ConnectionPtr pSource = MakeSource(350);
    // Gives the source the shape of an older account: without the column there is nothing to copy,
    // so the import has to reckon the value from the pages.
    pSource->Execute("ALTER TABLE InOutDtl DROP COLUMN MateValue");
    pSource->Execute("INSERT INTO ProduceOrder (Code,TypeCode,Checked) VALUES ('E1','1',1)");
    pSource->Execute("INSERT INTO ProduceOrderDtl (ProduceOrderCode,MateCode,Lot,WP,Qty) VALUES "
                     "('E1','P','L','AllWP',10)");
    // I1 and I2 issue the material A to order E1, G1 and G2 receive its product P. One page of
    // each pair is unchecked, so a sum that ignores the check mark would show.
    for (const char* pszPage : {"('I1','32768','E1',1)", "('I2','32768','E1',0)",
                                "('G1','65536','E1',1)", "('G2','65536','E1',0)"})
        pSource->Execute(CString("INSERT INTO InOut (Code,TypeCode,PageCode,Checked) VALUES ") +
                         pszPage);
    for (const char* pszLine : {"('I1','A',20,3)", "('I2','A',20,3)", "('G1','P',5,2)",
                                "('G2','P',5,2)"})
        pSource->Execute(CString("INSERT INTO InOutDtl (InOutCode,MateCode,Qty,Price) VALUES ") +
                         pszLine);

    ASSERT_TRUE(ImportSource()) << ::testing::PrintToString(TakeBoxes());
    // G1: the checked issue I1 is worth 20 * 3 = 60, which is 6 for each of the 10 ordered, and 5
    // received make 30. Counting the unchecked I2 too would give 60. The receipt's own price of 2
    // plays no part. G2 is unchecked and I1 is an issue, so both have 0.
    for (const auto& [pszPage, dValue] :
         {std::pair{"G1", 30.0}, std::pair{"G2", 0.0}, std::pair{"I1", 0.0}})
        EXPECT_NEAR(Number(CString("SELECT MateValue FROM InOutDtl WHERE InOutCode='") + pszPage +
                           "'"),
                    dValue, 1e-9)
            << pszPage;
    // The boxes streamed into the ASSERT above are read only when it fails, so after a success
    // they are still to be taken.
    TakeBoxes();
}

TEST_P(DataImportTest, OlderVersionsMoveDepartmentsReencodePasswordsAndSkipExtraTables)
{
    struct Case
    {
        int nVersion;
        bool bDepartmentsMoved;
        bool bReencoded;
        bool bExtraTables;
    };
    // The versions lie on both sides of each border: departments are moved at 300 but not at 330,
    // passwords encoded at 330 but not at 341, and SalePrice is left out at 280 but copied at 300.
    for (const Case c : {Case{280, true, true, false}, Case{300, true, true, true},
                         Case{330, false, true, true}, Case{341, false, false, true}})
    {
        SCOPED_TRACE(c.nVersion);
        for (const char* pszTable : {"Cust", "StockWorkroom", "Department", "SalePrice"})
            Exec(CString("DELETE FROM ") + pszTable);
        // The cases share one target. Without this the li of the case before would count as a row
        // the target already holds and keep its old password.
        Exec("DELETE FROM Empl WHERE Code<>'Admin'");
        // An employee of the target alone, whose password is encoded already. Encoding is meant
        // for the copied rows; a second pass over this one would lock the employee out.
        Conn()->Execute("INSERT INTO Empl (ID,Code,Name,EmplPass) VALUES (50,'wang','Wang',?)",
                        {_variant_t(EncodePassword("w"))});
        const std::string strWang = TargetPass("wang");
        // One file for each version, so a case does not copy its account over that of the case
        // before.
        ConnectionPtr pSource = MakeSource(c.nVersion, "v" + std::to_string(c.nVersion) + ".edb");
        pSource->Execute(
            "INSERT INTO StockWorkroom (Code,Name,TypeCode) VALUES ('S1','Store','0')");
        // Older accounts keep departments in StockWorkroom under TypeCode 1. For those versions D1
        // moves to Department and S1 stays, so each table ends with one row; otherwise both rows
        // stay here.
        pSource->Execute("INSERT INTO StockWorkroom (Code,Name,TypeCode) VALUES ('D1','Dept','1')");
        pSource->Execute("INSERT INTO SalePrice (MateCode,Price) VALUES ('M1',3)");
        const std::string strAdmin = TargetPass("Admin");

        // The typed password of an older account is compared as text,
        // letters in any case.
        ASSERT_TRUE(ImportSource("li", "SRC-9")) << ::testing::PrintToString(TakeBoxes());
        EXPECT_EQ(Count("Department"), c.bDepartmentsMoved ? 1 : 0);
        EXPECT_EQ(Count("StockWorkroom"), c.bDepartmentsMoved ? 1 : 2);
        if (c.bDepartmentsMoved)
        {
            EXPECT_EQ(Text("SELECT Code FROM Department"), "D1");
        }
        EXPECT_EQ(Count("SalePrice"), c.bExtraTables ? 1 : 0);
        const CString strLi(TargetPass("li").c_str());
        EXPECT_TRUE(VerifyPassword(strLi, kSourcePass)) << "re-encoded, or copied as stored";
        // Comparing the stored texts, not just the password, shows that an encoding which is
        // already current is copied and not made again.
        if (!c.bReencoded)
        {
            Recordset rs;
            rs.Open("SELECT EmplPass FROM Empl WHERE Code='li'", pSource);
            EXPECT_EQ(CString(rs.GetCollect("EmplPass")), strLi) << "copied as it stands";
        }
        // Admin is in both accounts, and MakeSource gave the source's another password; the
        // target's row wins.
        EXPECT_EQ(TargetPass("Admin"), strAdmin) << "admin untouched";
        EXPECT_EQ(TargetPass("wang"), strWang) << "the target's own row is not encoded again";
        TakeBoxes();
    }
}

TEST_P(DataImportTest, RefusedRowsNameTheirTableAndAWrongLoginCopiesNothing)
{
    ConnectionPtr pSource = MakeSource(360);
    CAccountBuilder(pSource).Cust("C1").Cust("C2").Supp("P1");
    // The target holds another record under the code C1.
    Exec("INSERT INTO Cust (ID,Code,Name) VALUES (100,'X0','x')");
    // The same code under another ID is a clash, unlike the seed rows both accounts share, which a
    // whole import passes over without complaint.
    Exec("INSERT INTO Cust (ID,Code,Name) VALUES (101,'C1','y')");

    // A wrong password, or an unknown employee, copies nothing.
    for (const auto& [pszUser, pszPass] :
         {std::pair{"li", "wrong"}, std::pair{"nobody", kSourcePass}, std::pair{"", ""}})
    {
        EXPECT_FALSE(ImportSource(pszUser, pszPass));
        // A wrong password, an unknown employee and empty fields get the same words, so the box
        // does not tell which part was wrong.
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                                   "The user name or password is wrong. Please try again."});
        EXPECT_EQ(Count("Supp"), 0);
    }

    // A refused row fails the whole import: nothing of it stays.
    EXPECT_FALSE(ImportSource());
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 tests how the text begins. What follows is the reason for the refusal,
    // which may be worded differently by each provider, so it is not compared.
    EXPECT_EQ(boxes[0].rfind("These tables were not copied completely: Cust\nCust: A row was "
                             "refused: ",
                             0),
              0u)
        << boxes[0];
    EXPECT_NE(boxes[0].find("\nNothing was copied: the account is as it was."), std::string::npos);
    EXPECT_EQ(Count("Cust"), 2) << "the target's rows only";
    EXPECT_EQ(Count("Supp"), 0) << "the tables after it were rolled back too";
}

TEST_P(DataImportTest, AnImportWhoseSourceLacksATableLeavesTheTargetUnchanged)
{
    ConnectionPtr pSource = MakeSource(360);
    CAccountBuilder(pSource).Cust("C1").Supp("P1").Mate("M1");
    pSource->Execute("UPDATE UserInfo SET Name='Source Ltd'");
    // Copied late, after the type tables were emptied and most tables copied.
    pSource->Execute("DROP TABLE PaymentDtl");
    // A row in a type table, which the import empties before it copies. It has to come back with
    // the rollback, not just be spared.
    Exec("INSERT INTO CustType (Code,Name) VALUES ('T1','Mine')");
    Exec("INSERT INTO Cust (ID,Code,Name) VALUES (100,'X0','x')");
    // The name and the counts are taken before the import, since being unchanged is measured
    // against them.
    const std::string strName = Text("SELECT Name FROM UserInfo");
    const long nCustType = Count("CustType");
    const long nGenNewCode = Count("GenNewCodeSetup");

    EXPECT_FALSE(ImportSource());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                               "These tables were not copied completely: PaymentDtl\n"
                               "PaymentDtl: The source account has no such table.\n"
                               "Nothing was copied: the account is as it was."});
    EXPECT_EQ(Text("SELECT Name FROM UserInfo"), strName);
    EXPECT_EQ(Count("CustType"), nCustType);
    EXPECT_EQ(Count("GenNewCodeSetup"), nGenNewCode);
    EXPECT_EQ(Column("SELECT Code FROM Cust"), std::vector<std::string>{"X0"});
    EXPECT_EQ(Count("Supp"), 0);
    EXPECT_EQ(Count("Mate"), 0);
    // Level 0 means the import closed its transaction. One left open would take in whatever the
    // program writes next on this connection.
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);
}

TEST_P(DataImportTest, CopyEveryTableGivesTheTargetTheSourcesRowsOrNothing)
{
    ConnectionPtr pSource = MakeSource(360);
    // There is a zero byte in the middle, so a copy that handled the value as a C string would end
    // after three bytes.
    const BYTE template1[] = {0x52, 0x50, 0x54, 0x00, 0xff, 0x27};
    const auto blob = [](const BYTE* p, size_t n) { return _variant_t::FromBytes(p, n); };
    CAccountBuilder(pSource).Cust("C1").Cust("C2").Mate("M1");
    // Sale Order as designed, a form registered under a code of its own, a
    // template, and a table a user made.
    pSource->Execute("INSERT INTO Form_2 (ID,Caption,X1) VALUES (248,'Order no.','37%')");
    // A form's table is named Form_ plus its code in FormList, so code 54 goes with the table
    // Form_54 made next.
    pSource->Execute("INSERT INTO FormList (Code,Title) VALUES ('54','Visit Page')");
    pSource->Execute(LayoutTableSql("Form_54"));
    pSource->Execute("INSERT INTO Form_54 (SortID,ID,Caption) VALUES (7,9,'Visitor')");
    pSource->Execute("INSERT INTO _vqys_ReportTemplateList (Title,LayOut) VALUES ('Order',?)",
                     {blob(template1, sizeof template1)});
    // One column for each kind of value: whole number, text, money, date and bytes. The target has
    // no such table, so the copy has to create it as well as fill it.
    pSource->Execute("CREATE TABLE UserMade (ID int, Note VARCHAR(20), Amount money, "
                     "Made datetime, Pic image)");
    pSource->Execute("INSERT INTO UserMade (ID,Note,Amount,Made,Pic) VALUES (?,?,?,?,?)",
                     {_variant_t(1L), _variant_t("It's"), _variant_t(2.5),
                      _variant_t("2007-04-16"), blob(template1, 3)});
    // The target's own rows in some of them.
    Exec("INSERT INTO Form_2 (ID,Caption) VALUES (1,'Default')");
    // The source has no form 77. CopyEveryTable replaces the target's rows instead of adding to
    // them, so this one must be gone afterwards.
    Exec("INSERT INTO FormList (Code,Title) VALUES ('77','Target only')");
    Exec("INSERT INTO _vqys_ReportTemplateList (Title) VALUES ('Old')");

    // Gives one string for each row, its values joined by colons and byte values taken raw. A NULL
    // and an empty text come out alike, so the comparisons cannot tell these two apart.
    const auto text = [](const ConnectionPtr& pConn, const CString& strSql)
    {
        Recordset rs;
        rs.Open(strSql, pConn);
        std::vector<std::string> out;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            std::string row;
            for (long i = 0; i < rs.GetFields().GetCount(); ++i)
            {
                const _variant_t& value = rs.GetFields()[i].GetValue();
                row += i ? ":" : "";
                if (value.vt == (VT_ARRAY | VT_UI1))
                    row += std::string(value.GetBytes().begin(), value.GetBytes().end());
                else if (!value.IsNullOrEmpty())
                    row += CString(value).str();
            }
            out.push_back(row);
        }
        return out;
    };
    // In the SQLite query the ! makes the underscore a plain character; LIKE would otherwise let
    // it stand for any one. This leaves out SQLite's own tables, which are not copied as user
    // tables.
    const auto tables = [&text](const ConnectionPtr& pConn)
    {
        return text(pConn, pConn->GetEngine() == SqlEngine::Sqlite
                               ? "SELECT name FROM sqlite_master WHERE type='table' AND name "
                                 "NOT LIKE 'sqlite!_%' ESCAPE '!'"
                               : "SELECT table_name FROM information_schema.tables WHERE "
                                 "table_schema=current_schema() AND table_type='BASE TABLE'");
    };

    CDataImport import;
    CStringArray failed;
    ASSERT_TRUE(import.CopyEveryTable(pSource, Conn(), failed))
        << ::testing::PrintToString(import.GetFailureReasons());
    EXPECT_TRUE(TakeBoxes().empty());
    // Goes through the source's tables, so a table the target alone has is not looked at.
    for (const std::string& table : tables(pSource))
    {
        SCOPED_TRACE(table);
        const CString strCount = ("SELECT COUNT(*) AS n FROM " + table).c_str();
        EXPECT_EQ(text(Conn(), strCount), text(pSource, strCount));
    }
    // The ID columns are part of the comparison, so identity values have to come over as they are.
    // Where a query can return several rows it is ordered, so that the row order of a database
    // cannot make it fail.
    for (const char* pszSql : {"SELECT ID,Code,Title FROM FormList ORDER BY ID",
                               "SELECT ID,Caption,X1 FROM Form_2 ORDER BY ID",
                               "SELECT SortID,ID,Caption FROM Form_54",
                               "SELECT Title,LayOut FROM _vqys_ReportTemplateList",
                               "SELECT ID,Note,Amount,Pic FROM UserMade"})
        EXPECT_EQ(text(Conn(), pszSql), text(pSource, pszSql)) << pszSql;
    // Made is kept out of the comparison above and checked by its first ten characters, so the way
    // a provider writes the time of day does not matter.
    EXPECT_EQ(text(Conn(), "SELECT Made FROM UserMade")[0].rfind("2007-04-16", 0), 0u);

    // A table that refuses the source's rows is named with the reason, and
    // nothing of the copy stays.
    Exec("DELETE FROM UserMade");
    Exec("DROP TABLE Form_54");
    // The source's row in Form_54 has ID 9, which the check ID < 0 refuses.
    Exec("CREATE TABLE Form_54 (SortID int, ID int NOT NULL CHECK (ID < 0), Caption varchar(20))");
    // Makes the target's FormList differ from the source's again. If the copied list stayed after
    // the failure, 54 would be back and the comparison below would fail.
    Exec("DELETE FROM FormList WHERE Code='54'");
    const std::vector<std::string> formList = text(Conn(), "SELECT Code FROM FormList ORDER BY ID");
    EXPECT_FALSE(import.CopyEveryTable(pSource, Conn(), failed));
    CString strFailed;
    JoinStrings(strFailed, ',', failed);
    EXPECT_EQ(strFailed, "Form_54");
    // One failed table gives one reason; the reasons of the successful run before are not carried
    // along.
    ASSERT_EQ(import.GetFailureReasons().GetSize(), 1);
    EXPECT_EQ(import.GetFailureReasons()[0].Find("Form_54: A row was refused: "), 0);
    EXPECT_EQ(text(Conn(), "SELECT Code FROM FormList ORDER BY ID"), formList);
    // UserMade was emptied before this run, so a row here could only have come from the copy that
    // failed.
    EXPECT_EQ(Count("UserMade"), 0);
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);
}

FAB_BUSINESS_PROVIDERS(DataImportTest);
