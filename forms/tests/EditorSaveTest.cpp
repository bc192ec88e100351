// A small editor over a table of a fresh account of each provider: new and
// existing saves, numbering, closing, duplicate codes, read-only rules,
// renames, failed saves, moving through the opening list, and pictures of
// the editor.
#include "FormTest.h"

#include "common/DateText.h"
#include "common/business/AccountSettings.h"
#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "platform/data/Connection.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"
#include "ui/UiClasses.h"
#include "ui/controls/DLImgCtrl.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/PrintEdit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// Stands in for the record list that opened the editor: only its grid.
class CStandInList : public CView, public IRecordListParts
{
public:
    CDLDBGrid* m_pGrid = nullptr;
    CWnd* GetListGridWnd() override { return m_pGrid; }
    CWnd* GetListTreeWnd() override { return nullptr; }
    void OnDraw(CDC*) override {}
};

// The colour of a client pixel of a window as it is on the screen.
COLORREF PixelOf(HWND h, int x, int y)
{
    ::UpdateWindow(::GetAncestor(h, GA_ROOT));
    // The root window was updated just before, because GetPixel reads what is already drawn and a
    // pending paint would give an old colour. The coordinates are those of the window's client
    // area.
    HDC hdc = ::GetDC(h);
    const COLORREF c = ::GetPixel(hdc, x, y);
    ::ReleaseDC(h, hdc);
    return c;
}

// Holds one editor at a time over the table FormT. A test calls Editor first, then Open or
// OpenNew, which work on the editor made last. In the editor, field 248 is the code, 101 is Notes
// and 102 is Qty.
class EditorSaveTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        BusinessTest::SetUp();
        if (IsSkipped()) return;
        // Tests lean on these columns: the primary key for duplicate codes, the ten characters of
        // Notes for the length check, Checked for the read-only states and the nullable Pic for
        // the picture save.
        Exec("CREATE TABLE FormT (Code varchar(20) NOT NULL PRIMARY KEY, Notes varchar(10), "
             "Qty float, BillDate datetime, CreateDate datetime, Checked int, Pic image)");
        // Rights byte 5 with every bit.
        App().GetAllowment()[5] = 0xFF;
    }
    void TearDown() override
    {
        // The host goes first. In the navigation test the grid is its child and is destroyed with
        // it, so the grid's handle is looked at only afterwards. Both windows go before the base
        // takes the account down.
        if (m_host.m_hWnd) m_host.DestroyWindow();
        if (m_grid.m_hWnd) m_grid.DestroyWindow();
        BusinessTest::TearDown();
    }

    // Starts afresh: the old host window is destroyed with the editor in it and the recorded close
    // codes are dropped. A reference from an earlier call must not be used after the next one.
    CTestEditor& Editor(int nRightsByte = 5)
    {
        if (m_host.m_hWnd) m_host.DestroyWindow();
        m_host.m_closeCodes.clear();
        m_pView = MakeEditor(m_host, "FormT", nRightsByte);
        return *m_pView;
    }
    // Writes the record directly, past the editor. Qty is 1, and the dates and the picture stay
    // NULL.
    void Row(const char* pszCode, const char* pszNotes = "n", int nChecked = 0)
    {
        Build().Row(
            "INSERT INTO FormT (Code, Notes, Qty, Checked) VALUES (?, ?, 1, ?)",
            {_variant_t(CString(pszCode)), _variant_t(CString(pszNotes)), _variant_t(nChecked)});
    }
    // Mode and code are set before ShowRecord, which loads by them.
    void Open(const char* pszCode)
    {
        m_pView->SetAddNewMode(FALSE);
        m_pView->SetCode(pszCode, FALSE);
        m_pView->ShowRecord();
    }
    // The code is cleared so that none of the record shown before carries over into the new one.
    void OpenNew()
    {
        m_pView->SetAddNewMode(TRUE);
        m_pView->SetCode("", FALSE);
        m_pView->ShowRecord();
    }
    // Reads the text from the field's window, so it gives what the user sees, not what the table
    // holds.
    CString Shown(int nID)
    {
        CString str;
        FieldWnd(*m_pView, nID)->GetWindowText(str);
        return str;
    }
    // Automatic numbering with logo, type code and year-month parts off, the spacer empty and an
    // order length of 4. A code is thus the bare padded number: 5 gives "0005".
    void NumberingLayout()
    {
        Build().Row(
            "INSERT INTO GenNewCodeSetup(sTitle, sTableName, TypeCode, bAutoCode, "
            "bIncludeLogo, sLogoName, sSpacer1, bIncludeTypeCode, bIncludeYearMonth, "
            "nOrderLen, bIsRecruit) VALUES('FormT', 'FormT', '0', 1, 0, '', '', 0, 0, 4, 0)");
    }
    // The last number reserved for the table, as text without padding: "5" once "0005" has been
    // handed out.
    std::string NewKey() { return Text("SELECT NewKey FROM NextNewCode WHERE TableName='FormT'"); }

    CEditorHostWnd m_host;
    CTestEditor* m_pView = nullptr;
    CDLDBGrid m_grid;
};

TEST_P(EditorSaveTest, NewThenExistingSaveAndNothingToSave)
{
    CTestEditor& v = Editor();
    OpenNew();
    EXPECT_TRUE(v.IsAddNewMode());
    EXPECT_FALSE(v.IsReadOnly());
    TypeInto(v, 248, "A01");
    // The apostrophe would break a statement that did not quote its values.
    TypeInto(v, 101, "it's new");
    // Typed with a thousands separator, it must reach the table as 1234.5 and come back formatted
    // the same way on loading.
    TypeInto(v, 102, "1,234.5");
    ASSERT_EQ(v.Save(), 1);
    // The close code tells what was saved: 0 after a new record, 1 once an existing one has been
    // updated. Closing a new record unsaved reports 3, as the numbering test shows.
    EXPECT_EQ(v.GetCloseCode(), 0);
    // The insert turns the editor to the existing record, so the next Save updates A01 instead of
    // inserting it again.
    EXPECT_FALSE(v.IsAddNewMode());
    EXPECT_FALSE(v.IsRecordModified());
    EXPECT_EQ(Text("SELECT Notes FROM FormT WHERE Code='A01'"), "it's new");
    EXPECT_EQ(Number("SELECT Qty FROM FormT WHERE Code='A01'"), 1234.5);
    EXPECT_EQ(Text("SELECT CreateDate FROM FormT WHERE Code='A01'").substr(0, 10),
              DateTextFromToday(0).GetString());
    EXPECT_EQ(Text("SELECT BillDate FROM FormT WHERE Code='A01'").substr(0, 10),
              ProposedPageDate().GetString())
        << "a new record's date field shows today, or the open period's nearest day";

    TypeInto(v, 101, "changed");
    ASSERT_EQ(v.Save(), 1);
    EXPECT_EQ(v.GetCloseCode(), 1);
    EXPECT_EQ(Text("SELECT Notes FROM FormT WHERE Code='A01'"), "changed");
    // Save returns 0 both when there is nothing to do and when it refuses. The tests tell the two
    // apart by the message boxes and the modified state.
    EXPECT_EQ(v.Save(), 0) << "nothing changed, nothing saved";
    EXPECT_EQ(Count("FormT"), 1);

    // Loading shows the values formatted.
    Open("A01");
    EXPECT_EQ(Shown(102), "1,234.5");
    EXPECT_EQ(Shown(101), "changed");

    // A String value longer than the column stops the save, naming the field.
    TypeInto(v, 101, "far too long for ten");
    // The text has 20 characters and Notes takes 10. The stored value stays and the record remains
    // modified, so the user's typing is not lost.
    EXPECT_EQ(v.Save(), 0);
    EXPECT_EQ(Text("SELECT Notes FROM FormT WHERE Code='A01'"), "changed");
    EXPECT_TRUE(v.IsRecordModified());
    const auto boxes = TakeBoxes();
    // The boxes are first taken here, so a count of one also shows that the saves and the load
    // before were silent.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Notes"), std::string::npos) << boxes[0];
}

// A number field takes no letter from the keyboard, and a text in it that
// is no number (pasted) stops the save, naming the field, instead of being
// saved as the number it starts with; an empty code is told once.
TEST_P(EditorSaveTest, ANumberFieldRefusesLettersAndAnEmptyCodeIsToldOnce)
{
    CTestEditor& v = Editor();
    OpenNew();
    TypeInto(v, 248, "A01");
    CWnd* pQty = FieldWnd(v, 102);
    pQty->SetFocus();
    // Real key strokes to the focused field, which drops the "o" and keeps "50". TypeInto sets the
    // text past that filter, and so stands for pasting in the loop below.
    TypeText("5o0");
    RunUntilIdle();
    EXPECT_EQ(Shown(102), "50");
    TypeInto(v, 101, "So"); // a text field takes letters
    EXPECT_TRUE(TakeBoxes().empty());

    // A number with a letter after it, no number at all, and a second decimal point. The same new
    // record is tried each time, so a refusal must leave it open for the next attempt.
    for (const char* pszPasted : {"5o", "SHOP", "1.2.3"})
    {
        SCOPED_TRACE(pszPasted);
        TypeInto(v, 102, pszPasted);
        EXPECT_EQ(v.Save(), 0);
        const auto boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "The value of 'Qty' is not a number!");
        EXPECT_EQ(Count("FormT"), 0);
    }

    // Qty is put right first, so the empty code is the one thing left to refuse.
    TypeInto(v, 102, "50");
    TypeInto(v, 248, "");
    EXPECT_EQ(v.Save(), 0);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Code can't be empty. Enter a code."}))
        << "one message for an empty code, naming the field";
    EXPECT_EQ(Count("FormT"), 0);

    TypeInto(v, 248, "A01");
    // The record that was refused four times is saved once its fields are right; no refusal leaves
    // it stuck.
    ASSERT_EQ(v.Save(), 1);
    EXPECT_EQ(Number("SELECT Qty FROM FormT WHERE Code='A01'"), 50);
}

TEST_P(EditorSaveTest, PictureIsWrittenWhenNoOtherFieldChanged)
{
    Row("A01");
    CTestEditor& v = Editor();
    // The picture field is added before the record is opened, so that loading already covers it.
    CDbObject* pPic = v.AddDbObject(RUNTIME_CLASS(CDLImgCtrl), 150, "Pic", "Pic", kFieldImage, 0,
                                    "320", "120", "90", "22", "420", "120", "200", "100", 1, 1, "");
    ASSERT_NE(pPic, nullptr);
    Open("A01");
    // The user loads a picture file into the field.
    CDialogScript dialogs;
    const std::string path = std::string(TestLangResources()) + "Langs/eng/UI/checked.gif";
    // The file dialog's answer is queued ahead, because the load command below is sent, not
    // posted, and returns after the dialog is done.
    dialogs.Push(
        [path](CDialog*)
        {
            TypeText(path.c_str());
            PressKey(VK_RETURN);
        });
    pPic->GetCtrlWnd()->SendMessage(WM_COMMAND, CDLImgCtrl::ID_LOAD_FROM_FILE);
    ASSERT_TRUE(static_cast<CDLImgCtrl*>(pPic->GetCtrlWnd())->IsModified());
    // The test sends the change notice for field 150 itself; the record counts as modified after
    // it.
    v.SendMessage(WM_FIELDCHANGED, 0, 150);
    ASSERT_TRUE(v.IsRecordModified());
    // A picture is no part of the update statement. The statement is empty here although the
    // record is modified, so a Save that gave up on an empty statement would lose the picture.
    EXPECT_EQ(v.BuildUpdateSQL(), "");
    ASSERT_EQ(v.Save(), 1);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM FormT WHERE Code='A01' AND Pic IS NOT NULL"), 1);
    EXPECT_FALSE(v.IsRecordModified());
    EXPECT_TRUE(TakeBoxes().empty());
}

// Opening a new record reserves a number. The saved code then settles it: with 5 reserved, saving
// "0004" takes the counter back to 4, "0005" leaves it at 5, and "0006", a number beyond the
// reserved one, leaves it at 5 too.
TEST_P(EditorSaveTest, ReservedNumberIsSettledByTheSavedCodeOrGivenBackOnClose)
{
    NumberingLayout();
    struct Case
    {
        const char* saved;
        const char* newKey;
    };
    for (const Case& c : {Case{"0004", "4"}, Case{"0005", "5"}, Case{"0006", "5"}})
    {
        // Records and counter are both cleared, so a case does not inherit the number reserved by
        // the one before.
        Exec("DELETE FROM FormT");
        Exec("DELETE FROM NextNewCode");
        for (const char* code : {"0001", "0002", "0003", "0004"})
            Row(code);
        CTestEditor& v = Editor();
        OpenNew();
        ASSERT_EQ(Shown(248), "0005");
        EXPECT_EQ(NewKey(), "5");
        // Frees 0004 after 0005 was reserved, so that the first case can save a code below the
        // reserved number.
        Exec("DELETE FROM FormT WHERE Code='0004'");
        TypeInto(v, 248, c.saved);
        ASSERT_EQ(v.Save(), 1) << c.saved;
        EXPECT_EQ(NewKey(), c.newKey) << c.saved;
        // 0001 to 0003 and the code just saved.
        EXPECT_EQ(Count("FormT"), 4);
    }

    // Closing a new record unsaved gives its number back.
    Exec("DELETE FROM NextNewCode");
    CTestEditor& v = Editor();
    OpenNew();
    // The last case left 0001, 0002, 0003 and 0006. With the counter emptied, the proposal is the
    // first free number, 4, and not 7.
    ASSERT_EQ(Shown(248), "0004") << "the gap left by the last case";
    EXPECT_EQ(NewKey(), "4");
    v.CloseView();
    RunUntilIdle();
    // The counter steps back from 4 to 3, so the next new record can get 0004 again.
    EXPECT_EQ(NewKey(), "3");
    ASSERT_EQ(m_host.m_closeCodes.size(), 1u);
    EXPECT_EQ(m_host.m_closeCodes[0], 3u);
    // The proposed code in the field does not count as an edit, so closing asks nothing.
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(EditorSaveTest, DuplicateCodeIsShownWhenTheKeyEditLosesTheFocus)
{
    Row("A01");
    Row("A02");
    CTestEditor& v = Editor();
    Open("A01");
    // A code another record holds is refused and the field gets back the
    // last code typed that no record held, or the record's own.
    struct Case
    {
        bool addNew;
        const char* typed;
        bool shown;
        const char* after; // the field once the focus has left it
    };
    // The order matters, as the cases share one editor. A03 is free and is remembered; A02 is
    // taken, so A03 comes back; A01 is the record's own code and is accepted; A02 then falls back
    // to A01. A new record has no code to fall back to, so the taken A01 leaves the field empty.
    for (const Case& c :
         {Case{false, "A03", false, "A03"}, Case{false, "A02", true, "A03"},
          Case{false, "A01", false, "A01"}, Case{false, "A02", true, "A01"},
          Case{true, "A01", true, ""}, Case{true, "A09", false, "A09"}})
    {
        if (c.addNew) OpenNew();
        TypeInto(v, 248, c.typed);
        // Asks for the check directly instead of moving the focus, so the outcome is there when
        // SendMessage returns.
        v.SendMessage(WM_CHECKCODEUNIQUE, 0, 248);
        const auto boxes = TakeBoxes();
        EXPECT_EQ(boxes.size(), c.shown ? 1u : 0u) << c.typed;
        if (c.shown && !boxes.empty())
        {
            EXPECT_NE(boxes[0].find(std::string("'") + c.typed + "' exists already"),
                      std::string::npos)
                << boxes[0];
        }
        if (c.shown)
        {
            // A refusal puts the user back in the code field, ready to correct it.
            EXPECT_EQ(CWnd::GetFocus(), FieldWnd(v, 248));
        }
        EXPECT_EQ(Shown(248), c.after) << c.typed;
    }
}

TEST_P(EditorSaveTest, ADuplicateCodeIsToldOnceAndRefusedBeforeAnythingIsWritten)
{
    Row("A01");
    CTestEditor& v = Editor();
    OpenNew();
    TypeInto(v, 248, "A01");
    CWnd* pKey = FieldWnd(v, 248);
    pKey->SetFocus();
    // The focus leaves the code: one message, then the focus is back in the
    // code, which holds the free code it had (A08) with its whole text
    // selected.
    TypeInto(v, 248, "A08");
    // Leaving the field with the free A08 makes it the code to fall back to. RunUntilIdle lets the
    // check triggered by the focus change finish before the next step.
    FieldWnd(v, 101)->SetFocus();
    RunUntilIdle();
    pKey->SetFocus();
    TypeInto(v, 248, "A01");
    FieldWnd(v, 101)->SetFocus();
    RunUntilIdle();
    auto boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("'A01' exists already"), std::string::npos) << boxes[0];
    EXPECT_EQ(CWnd::GetFocus(), pKey);
    EXPECT_EQ(Shown(248), "A08");
    // Neither 0 nor 3, the expected ends of the selection in "A08", so the values below must come
    // from the field.
    DWORD nStart = 9, nEnd = 9;
    pKey->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&nStart),
                      reinterpret_cast<LPARAM>(&nEnd));
    EXPECT_EQ(nStart, 0u);
    EXPECT_EQ(nEnd, 3u);
    // Leaving it again tells nothing more.
    FieldWnd(v, 101)->SetFocus();
    RunUntilIdle();
    EXPECT_TRUE(TakeBoxes().empty()) << "the same code is reported once";

    // Saving it typed again is refused before the insert: the same short
    // message, no database error, no statement text; the record stays new,
    // with its free code.
    TypeInto(v, 248, "A01");
    // The focus is not moved here, so Save itself has to find the duplicate.
    EXPECT_EQ(v.Save(), 0);
    boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("'A01' exists already"), std::string::npos) << boxes[0];
    // If the insert had been tried and failed on the primary key, the message could carry the
    // statement.
    EXPECT_EQ(boxes[0].find("INSERT"), std::string::npos) << boxes[0];
    EXPECT_EQ(Count("FormT"), 1);
    EXPECT_TRUE(v.IsAddNewMode());
    EXPECT_TRUE(v.IsRecordModified());
    // Save falls back to the free code just as leaving the field does.
    EXPECT_EQ(Shown(248), "A08");

    // Corrected (blanks around a code are not kept), the save goes through.
    TypeInto(v, 248, "  A02 ");
    ASSERT_EQ(v.Save(), 1);
    EXPECT_EQ(Count("FormT"), 2);
    // LIKE would also find the code stored with its blanks; comparing the text then shows that
    // they were cut off.
    EXPECT_EQ(Text("SELECT Code FROM FormT WHERE Code LIKE '%A02%'"), "A02");
    EXPECT_EQ(Shown(248), "A02");
    EXPECT_TRUE(TakeBoxes().empty());

    // An existing record renamed to a taken code is refused the same way.
    TypeInto(v, 248, "A01");
    // The record is now the existing A02, and the field returns to that, its own code.
    EXPECT_EQ(v.Save(), 0);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM FormT WHERE Code='A02'"), 1);
    EXPECT_EQ(Shown(248), "A02");

    // A code of blanks only is an empty code: refused, nothing written.
    OpenNew();
    TypeInto(v, 248, "   ");
    // Blanks are cut before the check for an empty code, so three blanks must not become a key.
    EXPECT_EQ(v.Save(), 0);
    EXPECT_FALSE(TakeBoxes().empty());
    EXPECT_EQ(Count("FormT"), 2);
}

TEST_P(EditorSaveTest, ReadOnlyByStateAndRights)
{
    Row("OK", "n", 0);
    Row("CHK", "n", 1);
    Row("FIN", "n", 2);
    Row("STOP", "n", -1);
    struct Case
    {
        const char* code; // empty: a new record
        BYTE rights;
        int rightsByte;
        bool readOnly;
    };
    // Checked must be 0 for editing; 1, 2 and -1 all lock the record. 0xFD lacks bit 1, which an
    // existing record needs, and 0xF7 lacks bit 3, which a new one needs; 0x08 alone is enough for
    // a new one. A rights byte of -1 locks the record even with every bit set, and so does a
    // record that is not found.
    const Case cases[] = {
        {"OK", 0xFF, 5, false},  {"CHK", 0xFF, 5, true}, {"FIN", 0xFF, 5, true},
        {"STOP", 0xFF, 5, true}, {"OK", 0xFD, 5, true},  {"OK", 0xFF, -1, true},
        {"", 0xF7, 5, true},     {"", 0x08, 5, false},   {"MISSING", 0xFF, 5, true},
    };
    for (const Case& c : cases)
    {
        // Set before the editor is made, so that it opens under the rights of its case.
        App().GetAllowment()[5] = c.rights;
        CTestEditor& v = Editor(c.rightsByte);
        if (*c.code)
            Open(c.code);
        else
            OpenNew();
        EXPECT_EQ(v.IsReadOnly() != FALSE, c.readOnly) << c.code << " " << int(c.rights);
        // The rule must reach the fields as well: the edit control carries the read-only style
        // exactly when the editor is read-only.
        EXPECT_EQ((FieldWnd(v, 101)->GetStyle() & ES_READONLY) != 0, c.readOnly) << c.code;
    }
    const auto boxes = TakeBoxes();
    // Nine cases, one message: locked records open silently, and just the missing one is reported.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't find the record(MISSING) in Test Editor!");
}

TEST_P(EditorSaveTest, RenameRunsTheHookAndUpdatesByTheOldCodeOrRollsBack)
{
    Row("A01", "old");
    CTestEditor& v = Editor();
    Open("A01");
    TypeInto(v, 248, "A02");
    TypeInto(v, 101, "renamed");
    ASSERT_EQ(v.Save(), 1);
    // The hook runs once and gets the new code first, then the old one.
    ASSERT_EQ(v.m_renames.size(), 1u);
    EXPECT_EQ(v.m_renames[0].first, "A02");
    EXPECT_EQ(v.m_renames[0].second, "A01");
    EXPECT_EQ(Text("SELECT Notes FROM FormT WHERE Code='A02'"), "renamed");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM FormT WHERE Code='A01'"), 0);
    // The old code moves on with the save. The next rename therefore looks for A02 and not for
    // A01, which is gone.
    EXPECT_EQ(v.GetOldCode(), "A02");

    // A failing hook after Yes on Close: rolled back, still open and modified.
    v.m_bFailRename = TRUE;
    TypeInto(v, 248, "A03");
    TypeInto(v, 101, "lost?");
    // The answer to the question CloseView asks has to wait in the queue before the call. Yes
    // means save, then close.
    m_boxes.PushAnswer(IDYES);
    v.CloseView();
    RunUntilIdle();
    // No close code means the host was not told to close: a failed save cancels the closing and
    // keeps the typed text.
    EXPECT_TRUE(m_host.m_closeCodes.empty());
    EXPECT_TRUE(v.IsRecordModified());
    EXPECT_EQ(Shown(101), "lost?");
    EXPECT_EQ(Text("SELECT Notes FROM FormT WHERE Code='A02'"), "renamed");
    EXPECT_EQ(Number("SELECT COUNT(*) FROM FormT WHERE Code='A03'"), 0);

    // A failing statement likewise; Cancel keeps it open; No restores and closes.
    v.m_bFailRename = FALSE;
    // Back to the record's own code, so this save is no rename. The unsaved Notes text is what
    // still has to be written when the statement fails.
    TypeInto(v, 248, "A02");
    Connection::FailStatementAfter(1);
    m_boxes.PushAnswer(IDYES);
    v.CloseView();
    RunUntilIdle();
    EXPECT_TRUE(m_host.m_closeCodes.empty());
    EXPECT_TRUE(v.IsRecordModified());
    m_boxes.PushAnswer(IDCANCEL);
    v.CloseView();
    RunUntilIdle();
    EXPECT_TRUE(m_host.m_closeCodes.empty());
    m_boxes.PushAnswer(IDNO);
    v.CloseView();
    RunUntilIdle();
    ASSERT_EQ(m_host.m_closeCodes.size(), 1u);
    EXPECT_EQ(m_host.m_closeCodes[0], 1u) << "the earlier save of an existing record";
    EXPECT_EQ(Shown(101), "renamed") << "No reloads the record";
    EXPECT_EQ(Text("SELECT Notes FROM FormT WHERE Code='A02'"), "renamed");
}

TEST_P(EditorSaveTest, NavigationThroughTheOpeningListStopsAtBothEnds)
{
    Row("A01", "first");
    Row("A02", "second");
    Row("A03", "third");
    CTestEditor& v = Editor();
    // The grid is made a child of the editor's host and filled by hand, with no query behind it.
    ASSERT_TRUE(m_grid.Create(CRect(0, 0, 300, 200), &m_host, 900, "List"));
    m_grid.AddField("Code", "Code", GridFieldString, 80, 0, "FormT.Code", 0, 0, 0, nullptr,
                    "FormT");
    // Column 0 holds the code and is the key by which the editor knows which record a row stands
    // for.
    m_grid.AddKeyField(0);
    for (const char* code : {"A01", "A02", "A03"})
    {
        CDLGridRow* pRow = m_grid.AddRow();
        pRow->nState = GridRowLoaded;
        pRow->arrCells[0] = code;
    }
    CStandInList list;
    list.m_pGrid = &m_grid;
    v.SetListView(&list);
    // The selected row and the opened record have to agree, since moving starts from the
    // selection: row 1 is A02.
    m_grid.SelectRow(1, TRUE);
    Open("A02");

    v.OnPrevious();
    EXPECT_EQ(Shown(101), "first");
    // The list's selection follows the editor, so both show the same record.
    EXPECT_EQ(m_grid.GetFirstSelectedRow(), 0);
    // Already at the first row: the record stays and a message says so. OnNext after OnLast does
    // the same at the other end.
    v.OnPrevious();
    EXPECT_EQ(Shown(101), "first");
    v.OnLast();
    EXPECT_EQ(Shown(101), "third");
    v.OnNext();
    EXPECT_EQ(Shown(101), "third");
    EXPECT_EQ(m_grid.GetFirstSelectedRow(), 2);
    // Row 2 is the last one, yet the moves forward stay enabled: the ends are told by a message,
    // not by greyed commands.
    for (UINT id : {41026u, 41027u, 41028u, 41029u})
        EXPECT_TRUE(AfxIsCommandEnabled(&v, id, FALSE)) << id;
    v.OnFirst();
    EXPECT_EQ(v.GetCode(), "A01");
    v.OnNext();
    EXPECT_EQ(v.GetCode(), "A02");
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"The first record!", "The last record!"}));
    // Detached before the local list goes out of scope, as the editor would otherwise keep a
    // pointer to it. It also shows that moving needs a list.
    v.SetListView(nullptr);
    for (UINT id : {41026u, 41027u, 41028u, 41029u})
        EXPECT_FALSE(AfxIsCommandEnabled(&v, id, FALSE)) << "no list: " << id;
}

TEST_P(EditorSaveTest, CommandEnablingNewRecordAndFontTexts)
{
    Row("A01");
    Row("CHK", "n", 1);
    CTestEditor& v = Editor();
    // The interface's font name in every language (the font system maps it).
    EXPECT_EQ(v.m_strEditFontText, "9,0,0,0,400,0,0,0,0,0,0,2,18,SystemFont,0");
    EXPECT_EQ(v.m_strCaptionFontText, "9,0,0,0,700,0,0,0,0,0,0,2,18,SystemFont,0");
    EXPECT_EQ(v.m_strHeadingFontText, "18,0,0,0,700,0,0,0,0,0,0,2,18,SystemFont,0");
    Open("A01");
    // Command 1 is Save and follows the modified state; 41007 is New and depends on the rights.
    EXPECT_FALSE(AfxIsCommandEnabled(&v, 1, FALSE)) << "nothing to save";
    EXPECT_TRUE(AfxIsCommandEnabled(&v, 41007, FALSE));
    EXPECT_FALSE(AfxIsCommandEnabled(&v, 41019, FALSE));
    EXPECT_FALSE(AfxIsCommandEnabled(&v, 41008, FALSE));
    TypeInto(v, 101, "edited");
    EXPECT_TRUE(AfxIsCommandEnabled(&v, 1, FALSE));
    EXPECT_TRUE(AfxIsCommandEnabled(&v, 41025, FALSE));

    // New with unsaved edits: No drops them and starts a new record.
    m_boxes.PushAnswer(IDNO);
    v.OnNewRecord();
    EXPECT_TRUE(v.IsAddNewMode());
    EXPECT_FALSE(v.IsRecordModified());
    EXPECT_EQ(Shown(101), "");
    // The edit answered with No never reached the table.
    EXPECT_EQ(Text("SELECT Notes FROM FormT WHERE Code='A01'"), "n");
    const auto boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The data is not saved. Save it before going on?");

    // A checked record cannot be saved; without bit 3 there is no New.
    Open("CHK");
    // The text is set past the read-only field, so what keeps Save off is the record's checked
    // state and not a lack of changes.
    TypeInto(v, 101, "x");
    EXPECT_FALSE(AfxIsCommandEnabled(&v, 1, FALSE));
    // 0xFF without bit 3. The editor is not reopened, so the command's state follows the byte as
    // it is now.
    App().GetAllowment()[5] = 0xF7;
    EXPECT_FALSE(AfxIsCommandEnabled(&v, 41007, FALSE));
}

TEST_P(EditorSaveTest, PicturesOfACheckedRecordAndOfANewOne)
{
    Build().Row("INSERT INTO FormT (Code, Notes, Qty, BillDate, Checked) VALUES "
                "('C001', 'checked', 12.5, '2026-03-04', 1)");
    CTestEditor& v = Editor();
    Open("C001");
    // The window is marked for painting and the queue run empty around a forced update, so that
    // the picture and the pixel show the present record.
    v.Invalidate();
    RunUntilIdle();
    ::UpdateWindow(v.m_hWnd);
    RunUntilIdle();
    const char* env = std::getenv("FAB_FORMS_PNG_DIR");
    // File names are appended directly, so a folder given in the environment has to end with a
    // slash.
    const std::string dir = env && *env ? env : ::testing::TempDir();
    // Keeps the pictures of the two providers apart in the same folder.
    const std::string tag = IsPostgres() ? "pg" : "sqlite";
    ASSERT_TRUE(SaveWindowImage(m_host.m_hWnd, (dir + "editor-checked-" + tag + ".png").c_str()));
    // This point lies on the frame of the stamp when the record is checked and on plain background
    // otherwise. Much red with little green means the stamp; high green means none.
    const COLORREF crStamp = PixelOf(v.m_hWnd, 4, 30);
    EXPECT_NE(crStamp, RGB(255, 255, 255));
    EXPECT_GT(GetRValue(crStamp), 150) << "the red frame of the stamp";
    EXPECT_LT(GetGValue(crStamp), 100);

    OpenNew();
    v.Invalidate();
    RunUntilIdle();
    ::UpdateWindow(v.m_hWnd);
    RunUntilIdle();
    ASSERT_TRUE(SaveWindowImage(m_host.m_hWnd, (dir + "editor-new-" + tag + ".png").c_str()));
    const COLORREF crNoStamp = PixelOf(v.m_hWnd, 4, 30);
    EXPECT_GT(GetGValue(crNoStamp), 200) << "the background, no stamp";

    // The same checked record in Chinese: the Chinese stamp and captions.
    GetLangTable().SetLanguage(936, FALSE);
    // This call destroys the host that held the first editor, so from here on zh is used instead
    // of v.
    CTestEditor& zh = Editor();
    zh.m_strFormTitle = "物料";
    Open("C001");
    zh.Invalidate();
    RunUntilIdle();
    ::UpdateWindow(zh.m_hWnd);
    RunUntilIdle();
    ASSERT_TRUE(
        SaveWindowImage(m_host.m_hWnd, (dir + "editor-checked-chs-" + tag + ".png").c_str()));
    EXPECT_LT(GetGValue(PixelOf(zh.m_hWnd, 4, 30)), 100) << "the Chinese stamp";
    std::printf("editor pictures in %s\n", dir.c_str());
}

FAB_BUSINESS_PROVIDERS(EditorSaveTest);

} // namespace
