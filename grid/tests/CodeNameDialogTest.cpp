// The code/name dialogs: the statements they write, adding with the next
// number of the table (given back by Cancel, kept by a save), editing a
// loaded row, a failed save keeping the dialog open, the layout of the
// captions and edits, and the dialogs drawn.
#include "LookupTest.h"

#include "grid/CodeNameDataInputDialog.h"
#include "platform/base/CodePage.h"
#include "platform/win/dlg/DialogRun.h"

#include <cstdio>
#include <string>

namespace
{

// ------------------------------------------------------------ statements

struct SqlCase
{
    // An empty parent code drops the parent column from the insert. Otherwise the value follows
    // nCodeType like the code itself: '01' in quotes for text, a bare 1 for numbers.
    const char* parentCode;
    // 0 writes codes as quoted text, 1 as bare numbers that must parse as such.
    int nCodeType;
    // FALSE leaves the name column out of both the insert and the update.
    BOOL bHasName;
    const char* code;
    const char* name;
    const char* insert; // nullptr: refused
    const char* update; // nullptr: refused
};

// Each row fills one record and compares the whole statement, so column order and spacing count as
// part of the result. For the row with parent "1", type 1 and code "8", the insert must end in
// VALUES(8,'Bolts',1): only the name is quoted.
TEST(CodeNameSqlTest, InsertAndUpdateFormsQuoteTextsAndWriteNumericCodesAsNumbers)
{
    const SqlCase cases[] = {
        {"01", 0, TRUE, "0101", "Bolts",
         "INSERT INTO T(Code, Name, ParentCode) VALUES('0101','Bolts','01')",
         "UPDATE T SET Code='0101',Name='Bolts' WHERE Code = '0100'"},
        {"01", 0, FALSE, "0101", "", "INSERT INTO T(Code, ParentCode) VALUES('0101','01')",
         "UPDATE T SET Code='0101' WHERE Code = '0100'"},
        {"1", 1, TRUE, "8", "Bolts", "INSERT INTO T(Code, Name, ParentCode) VALUES(8,'Bolts',1)",
         "UPDATE T SET Code=8,Name='Bolts' WHERE Code = 7"},
        {"1", 1, FALSE, "8", "", "INSERT INTO T(Code, ParentCode) VALUES(8,1)",
         "UPDATE T SET Code=8 WHERE Code = 7"},
        {"", 0, TRUE, "A1", "Nuts", "INSERT INTO T(Code, Name) VALUES('A1','Nuts')", nullptr},
        {"", 0, FALSE, "A1", "", "INSERT INTO T(Code) VALUES('A1')", nullptr},
        {"", 1, TRUE, " 12 ", "Nuts", "INSERT INTO T(Code, Name) VALUES(12,'Nuts')", nullptr},
        {"", 1, FALSE, "-3.5", "", "INSERT INTO T(Code) VALUES(-3.5)", nullptr},
        // Quotes are values, never SQL.
        {"0'1", 0, TRUE, "X'1", "O'Brien's",
         "INSERT INTO T(Code, Name, ParentCode) VALUES('X''1','O''Brien''s','0''1')", nullptr},
        // A numeric code that is no number is refused, as is such a parent.
        {"", 1, FALSE, "8; DROP TABLE T", "", nullptr, nullptr},
        {"1 OR 1=1", 1, FALSE, "8", "", nullptr, nullptr},
    };
    for (const SqlCase& c : cases)
    {
        CCodeNameRecord rec;
        rec.strTable = "T";
        rec.strCodeField = "Code";
        rec.strNameField = "Name";
        // Set for every row, even those with an empty parent code, so a missing ParentCode column
        // in the expected insert is due to the empty value and not to a missing field name.
        rec.strParentField = "ParentCode";
        rec.nCodeType = c.nCodeType;
        rec.bHasName = c.bHasName;
        rec.strCode = c.code;
        rec.strName = c.name;
        rec.strParentCode = c.parentCode;
        // The old code appears only in the WHERE of the update and follows the same quoting rule:
        // Code = 7 for numbers, Code = '0100' for text.
        rec.strOldCode = c.nCodeType == 1 ? "7" : "0100";
        CString strSql, strError;
        const BOOL bInsert = BuildCodeNameInsert(rec, strSql, strError);
        EXPECT_EQ(bInsert != FALSE, c.insert != nullptr) << c.code << " / " << c.parentCode;
        // A refused insert must leave the statement empty, so a caller can't run a half-built one
        // by mistake.
        EXPECT_STREQ(strSql, c.insert ? c.insert : "") << c.code;
        if (!c.insert)
        {
            EXPECT_STRNE(strError, "") << c.code;
        }
        // Rows without an update text skip the update call, so they say nothing about how the
        // update treats their values.
        if (!c.update) continue;
        // strSql still holds the insert here; the exact match below shows that the update replaces
        // the text and doesn't append to it.
        EXPECT_TRUE(BuildCodeNameUpdate(rec, strSql, strError)) << c.code;
        EXPECT_STREQ(strSql, c.update);
    }

    // Names must be plain; an old code that is no number is refused too.
    CCodeNameRecord rec;
    rec.strTable = "T;DELETE FROM Mate";
    rec.strCodeField = "Code";
    rec.strCode = "1";
    CString strSql, strError;
    EXPECT_FALSE(BuildCodeNameInsert(rec, strSql, strError));
    EXPECT_STREQ(strError, "The table name or the key field name is not valid!");
    rec.strTable = "T";
    rec.nCodeType = 1;
    // The new code "1" is a valid number and the table name is plain again, so the refusal can
    // only come from the old code, which the message names.
    rec.strOldCode = "x";
    EXPECT_FALSE(BuildCodeNameUpdate(rec, strSql, strError));
    EXPECT_STREQ(strError, "Invalid number: x");
    EXPECT_STREQ(strSql, "");
}

// ------------------------------------------------------------ the dialog

class CodeNameDialogTest : public LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function. Without
        // this check the CREATE statements would run with no usable database.
        if (IsSkipped() || HasFatalFailure()) return;
        // The primary keys matter: the tests rely on the database rejecting a duplicate code to
        // see how the dialog handles a failed save.
        Exec("CREATE TABLE CNText (Code VARCHAR(25), Name VARCHAR(50), ParentCode VARCHAR(25), "
             "CONSTRAINT PK_CNText PRIMARY KEY(Code))");
        Exec("CREATE TABLE CNNum (Code int, Name VARCHAR(50), CONSTRAINT PK_CNNum PRIMARY "
             "KEY(Code))");
    }

    // A missing control reads as an empty string, the same as an empty edit. To check that a
    // control doesn't exist, test GetDlgItem for nullptr.
    static std::string Item(CDialog* pDlg, int nID)
    {
        CString str;
        if (CWnd* p = pDlg->GetDlgItem(nID)) p->GetWindowText(str);
        return str.str();
    }
    // Returns client coordinates, so results compare directly with GetClientRect. The check is an
    // EXPECT because an ASSERT can't be used in a function that returns a value; a missing control
    // yields an empty rectangle.
    static CRect ItemRect(CDialog* pDlg, int nID)
    {
        CRect rc;
        CWnd* p = pDlg->GetDlgItem(nID);
        EXPECT_NE(p, nullptr) << nID;
        if (!p) return rc;
        p->GetWindowRect(&rc);
        pDlg->ScreenToClient(&rc);
        return rc;
    }
    // SendMessage returns after the command has been handled, so a script can check on its next
    // line whether the dialog is still running or a message was shown.
    static void Click(CDialog* pDlg, int nID) { pDlg->SendMessage(WM_COMMAND, nID, 0); }

    // DoModal blocks until the dialog ends, so each script is pushed before the call, and its last
    // click must be one that closes the dialog.
    CDialogScript m_dialogs;
};

TEST_P(CodeNameDialogTest, AddingProposesTheNextNumberCancelGivesItBackAndSaveKeepsIt)
{
    Exec("INSERT INTO CNText(Code, Name) VALUES('0001', 'First')");
    // Empty captions fall back: the dialog title becomes "Card" and the labels take the field
    // names "Code" and "Name". The one dialog object is run three times, so each run must ask for
    // its number afresh.
    CCodeNameDataInputDialog dlg("CNText", "", 0, "", "Code", TRUE, "", "Name", 4);
    dlg.SetAddMode(1);

    // The next free number, the name edit focused; Cancel gives it back.
    m_dialogs.Push(
        [](CDialog* p)
        {
            EXPECT_EQ(Item(p, CDataInputDialog::kCodeEditId), "0002");
            EXPECT_EQ(Item(p, CCodeNameDataInputDialog::kNameEditId), "");
            EXPECT_EQ(CWnd::GetFocus(), p->GetDlgItem(CCodeNameDataInputDialog::kNameEditId));
            EXPECT_EQ(Item(p, CDataInputDialog::kCodeCaptionId), "Code");
            EXPECT_EQ(Item(p, CCodeNameDataInputDialog::kNameCaptionId), "Name");
            EXPECT_EQ(Item(p, IDOK), "&Save");
            Click(p, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(m_dialogs.GetLast().strCaption, CString("Card"));

    // The same number again; an empty code is refused and the dialog stays;
    // a save with a name holding a quote writes it and keeps the number.
    m_dialogs.Push(
        [](CDialog* p)
        {
            EXPECT_EQ(Item(p, CDataInputDialog::kCodeEditId), "0002");
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "");
            Click(p, IDOK);
            EXPECT_TRUE(p->IsModalRunning());
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "0002");
            p->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "O'Brien's bolts");
            Click(p, IDOK);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Exactly one message over the whole run: the empty code gave it and the save that followed
    // gave none. Taking the messages also empties the log, so the count in the next script starts
    // from zero.
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"KEY field(as code) can't be empty!"}));
    EXPECT_STREQ(dlg.GetKeyValue(), "0002");
    EXPECT_EQ(Text("SELECT Name FROM CNText WHERE Code='0002'"), "O'Brien's bolts");

    // The next run proposes the following number; a code already in the
    // table fails the insert: the message, the dialog open, the number
    // still held (another station gets the one after it).
    m_dialogs.Push(
        [this](CDialog* p)
        {
            EXPECT_EQ(Item(p, CDataInputDialog::kCodeEditId), "0003");
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "0001");
            Click(p, IDOK);
            EXPECT_TRUE(p->IsModalRunning());
            EXPECT_EQ(TakeBoxes().size(), 1u) << "the database error is shown";
            // A row with a non-empty Station is a number in use by an open dialog. It has to be
            // counted inside the script, since the Cancel below releases it and the same query
            // then gives 0.
            EXPECT_EQ(Number("SELECT COUNT(*) FROM NextNewCode WHERE TableName='CNText' AND "
                             "Station<>''"),
                      1);
            Click(p, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM NextNewCode WHERE TableName='CNText' AND Station<>''"),
              0);
    EXPECT_EQ(Count("CNText"), 2);
}

TEST_P(CodeNameDialogTest, EditingLoadsTheRowAndSavesUnderTheOldCode)
{
    // The doubled quote is SQL escaping: the stored code is A'1, which is also how SetKeyValue
    // takes it. Loading and saving must therefore escape the key themselves.
    Exec("INSERT INTO CNText(Code, Name) VALUES('A''1', 'Old')");
    CCodeNameDataInputDialog dlg;
    // The settings go in the same order as in the constructor, here with explicit captions that
    // replace the field names.
    dlg.SetSettings("CNText", "Types", 0, "Type", "Code", TRUE, "Type name", "Name", 4);
    dlg.SetAddMode(0);
    dlg.SetKeyValue("A'1");
    m_dialogs.Push(
        [](CDialog* p)
        {
            EXPECT_EQ(Item(p, CDataInputDialog::kCodeEditId), "A'1");
            EXPECT_EQ(Item(p, CCodeNameDataInputDialog::kNameEditId), "Old");
            EXPECT_EQ(Item(p, CDataInputDialog::kCodeCaptionId), "Type");
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "B'2");
            p->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "New");
            Click(p, IDOK);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetKeyValue(), "B'2");
    EXPECT_STREQ(dlg.GetNameValue(), "New");
    // One row in the whole table proves that the update found the row by its old code A'1 and
    // renamed it, and that no second row was inserted.
    EXPECT_EQ(Column("SELECT Code FROM CNText"), (std::vector<std::string>{"B'2"}));
    EXPECT_EQ(Text("SELECT Name FROM CNText"), "New");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(CodeNameDialogTest, NumericCodesAddAsNumbersRenumberAndRefuseText)
{
    Exec("INSERT INTO CNNum(Code, Name) VALUES(7, 'Seven')");
    CCodeNameDataInputDialog dlg("CNNum", "Numbers", 1, "", "Code", TRUE, "", "Name", 3);
    dlg.SetAddMode(1);
    m_dialogs.Push(
        [](CDialog* p)
        {
            const std::string strCode = Item(p, CDataInputDialog::kCodeEditId);
            EXPECT_FALSE(strCode.empty());
            // The exact proposal is left open, as the script overwrites it; it only must not be 7,
            // padded to three digits, which the table already holds.
            EXPECT_NE(strCode, "007") << "a number held by a row is skipped";
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "9x");
            Click(p, IDOK);
            EXPECT_TRUE(p->IsModalRunning());
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "9");
            p->SetDlgItemText(CCodeNameDataInputDialog::kNameEditId, "Nine");
            Click(p, IDOK);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Invalid number: 9x"}));
    EXPECT_EQ(Text("SELECT Name FROM CNNum WHERE Code=9"), "Nine");

    // Renumbering 7 to 8.
    dlg.SetAddMode(0);
    // The dialog was last used to add code 9, so the key has to be set again to choose the row to
    // edit.
    dlg.SetKeyValue("7");
    m_dialogs.Push(
        [](CDialog* p)
        {
            EXPECT_EQ(Item(p, CCodeNameDataInputDialog::kNameEditId), "Seven");
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "8");
            Click(p, IDOK);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Column("SELECT Code FROM CNNum ORDER BY Code"), (std::vector<std::string>{"8", "9"}));

    // A renumbering onto a code in use fails and stays open; Cancel then
    // gives back the row's own code.
    dlg.SetKeyValue("8");
    m_dialogs.Push(
        [this](CDialog* p)
        {
            p->SetDlgItemText(CDataInputDialog::kCodeEditId, "9");
            Click(p, IDOK);
            EXPECT_TRUE(p->IsModalRunning());
            // The message is only counted, because its wording comes from the database.
            EXPECT_EQ(TakeBoxes().size(), 1u);
            Click(p, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The rejected 9 typed into the edit must not become the key value, or the caller would go on
    // with another row's code.
    EXPECT_STREQ(dlg.GetKeyValue(), "8");
    EXPECT_EQ(Column("SELECT Code FROM CNNum ORDER BY Code"), (std::vector<std::string>{"8", "9"}));
}

TEST_P(CodeNameDialogTest, WithoutANameTheCodeStartsEmptyAndTheBlockIsCentred)
{
    // Without a name: caption and edit side by side, centred above the
    // buttons; the caption is 6 pixels per GBK byte.
    CCodeNameDataInputDialog dlg("CNText", "", 0, "物料 code", "Code", FALSE, "", "", 4);
    dlg.SetAddMode(1);
    m_dialogs.Push(
        [](CDialog* p)
        {
            EXPECT_EQ(Item(p, CDataInputDialog::kCodeEditId), "");
            EXPECT_EQ(p->GetDlgItem(CCodeNameDataInputDialog::kNameEditId), nullptr);
            CRect rcClient;
            p->GetClientRect(&rcClient);
            const CRect rcCaption = ItemRect(p, CDataInputDialog::kCodeCaptionId);
            const CRect rcEdit = ItemRect(p, CDataInputDialog::kCodeEditId);
            const CRect rcSave = ItemRect(p, IDOK);
            const CRect rcCancel = ItemRect(p, IDCANCEL);
            // "物料 code" is 9 GBK bytes: two for each Chinese character, one for the blank and four
            // for "code". That makes at least 54 pixels.
            EXPECT_GE(rcCaption.Width(), 6 * 9);
            EXPECT_EQ(rcEdit.Size(), CSize(120, 24));
            EXPECT_EQ(rcEdit.left - rcCaption.right, 6);
            // Equal left and right margins mean centred; the 1 pixel allows for an odd remainder
            // when halving.
            EXPECT_LE(std::abs(rcCaption.left - (rcClient.right - rcEdit.right)), 1);
            // The two 80-pixel buttons with a 40-pixel gap make a 200-pixel group centred in the
            // client area, so Cancel starts 120 pixels after Save. Both numbers change together.
            EXPECT_EQ(rcSave, CRect((rcClient.Width() - 200) / 2, rcClient.bottom - 34,
                                    (rcClient.Width() - 200) / 2 + 80, rcClient.bottom - 10));
            EXPECT_EQ(rcCancel.left - rcSave.left, 120);
            // The space above the edit equals the space between it and the buttons, again within a
            // pixel of rounding.
            EXPECT_LE(std::abs(rcEdit.top - (rcSave.top - rcEdit.bottom)), 1);
            Click(p, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Counts every row for the table, held or not, so it must run before the named dialog below,
    // which takes a number for the same table.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM NextNewCode WHERE TableName='CNText'"), 0)
        << "no number is taken without a name";

    // With a name: two rows 34 apart, edits aligned, captions right-aligned
    // 6 pixels left of them, the block centred.
    CCodeNameDataInputDialog named("CNText", "", 0, "Code", "Code", TRUE, "物料类别名称", "Name",
                                   4);
    named.SetAddMode(1);
    m_dialogs.Push(
        [](CDialog* p)
        {
            CRect rcClient;
            p->GetClientRect(&rcClient);
            const CRect rcCode = ItemRect(p, CDataInputDialog::kCodeEditId);
            const CRect rcName = ItemRect(p, CCodeNameDataInputDialog::kNameEditId);
            const CRect rcCodeCaption = ItemRect(p, CDataInputDialog::kCodeCaptionId);
            const CRect rcNameCaption = ItemRect(p, CCodeNameDataInputDialog::kNameCaptionId);
            EXPECT_EQ(rcName.top - rcCode.top, 34);
            EXPECT_EQ(rcName.left, rcCode.left);
            EXPECT_GE(rcCodeCaption.Width(), 6 * 4);
            // Six Chinese characters are 12 GBK bytes, so at least 72 pixels, against 24 for
            // "Code".
            EXPECT_GE(rcNameCaption.Width(), 6 * 12);
            EXPECT_GT(rcNameCaption.Width(), rcCodeCaption.Width());
            EXPECT_EQ(rcCode.left - rcCodeCaption.right, 6);
            EXPECT_EQ(rcName.left - rcNameCaption.right, 6);
            // The name caption is the wider one, so its left edge is the left edge of the block
            // and the one to measure centring from.
            EXPECT_LE(std::abs(rcNameCaption.left - (rcClient.right - rcName.right)), 1);
            Click(p, IDCANCEL);
        });
    EXPECT_EQ(named.DoModal(), IDCANCEL);
}

// The two layouts drawn: captions, edits and buttons inside the dialog,
// Chinese and English legible.
TEST_P(CodeNameDialogTest, DialogsAsPictures)
{
    std::string strSaved;
    const auto picture = [&strSaved](const char* pszName)
    {
        // The returned script runs later, inside DoModal. It refers to strSaved in the test body,
        // which must outlive both dialogs, and keeps a bare pointer to the file name, so pass
        // string literals.
        return [&strSaved, pszName](CDialog* p)
        {
            // Lets pending painting finish first; otherwise the image could be taken before the
            // controls are drawn.
            RunUntilIdle();
            const std::string path = ::testing::TempDir() + pszName;
            EXPECT_TRUE(SaveWindowImage(p->m_hWnd, path.c_str()));
            CRect rcClient;
            p->GetClientRect(&rcClient);
            EXPECT_LE(ItemRect(p, IDCANCEL).right, rcClient.right);
            EXPECT_GE(ItemRect(p, CDataInputDialog::kCodeCaptionId).left, 0);
            strSaved += path + " ";
            Click(p, IDCANCEL);
        };
    };
    Exec("INSERT INTO CNText(Code, Name) VALUES('0001', '螺栓 Bolts')");
    CCodeNameDataInputDialog named("CNText", "物料类别 Material types", 0, "", "Code", TRUE, "",
                                   "Name", 4);
    named.SetKeyValue("0001");
    m_dialogs.Push(picture("codename-dialog-loaded.png"));
    EXPECT_EQ(named.DoModal(), IDCANCEL);
    CCodeNameDataInputDialog codeOnly("CNText", "单位 Units", 0, "单位 Unit", "Code", FALSE, "", "",
                                      4);
    codeOnly.SetAddMode(1);
    m_dialogs.Push(picture("codename-dialog-code-only.png"));
    EXPECT_EQ(codeOnly.DoModal(), IDCANCEL);
    std::printf("dialog pictures: %s\n", strSaved.c_str());
}

// GoogleTest runs TEST_P bodies only for a suite that has been instantiated with parameters, so
// the fixture has to be named here.
FAB_BUSINESS_PROVIDERS(CodeNameDialogTest);

} // namespace
