// Field objects and the statement builders on an editor without an
// account: values by field type and class, creation and re-creation, and
// the INSERT and UPDATE texts.
#include "FormTest.h"

#include "common/DateText.h"
#include "grid/GridClasses.h"
#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "ui/UiClasses.h"
#include "ui/controls/DLImgCtrl.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"
#include "ui/controls/RegisterWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Checks how field objects turn window text into field values and back, and how the editor turns
// changed fields into SQL text. Each test gets a fresh editor window, so control IDs, modified
// flags and recorded message boxes start anew. Tests add fields through one helper, put text into
// the control windows, then compare the value, the built statement, the window list or the focus
// order. Within a test the steps share that one editor, so later expectations often depend on what
// earlier steps left modified.
class FieldObjectTest : public ::testing::Test
{
protected:
    // Drawing and the control classes are set up before the editor, because MakeEditor creates
    // windows.
    FieldObjectTest()
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        m_pView = MakeEditor(m_host, "T");
    }
    ~FieldObjectTest() override
    {
        // The destructor body runs before the members are destroyed, so the window goes while the
        // screen host and the message box script still exist.
        if (m_host.m_hWnd) m_host.DestroyWindow();
    }

    // All fields added here share one position, which does not matter for values and statements.
    // The field name matters once a statement is built, since it becomes the column name. The
    // result is null for a class that field objects cannot create.
    CDbObject* Add(const CRuntimeClass* pClass, int nID, int nType, int bObjWnd = 1,
                   int bStatic = 1, LPCTSTR pszField = "F")
    {
        return m_pView->AddDbObject(pClass, nID, "Field", pszField, nType, 0, "20", "300", "60",
                                    "22", "90", "300", "120", "22", bStatic, bObjWnd, "");
    }

    // Declaration order counts: the headless screen and the message box script are built before
    // the editor's host window and outlive it.
    HeadlessHost m_hostScreen;
    CMessageBoxScript m_boxes;
    CEditorHostWnd m_host;
    CTestEditor* m_pView = nullptr;
};

TEST_F(FieldObjectTest, ValuesByFieldTypeAsReadAndShown)
{
    struct Case
    {
        int type;
        const char* shown; // set as window text
        const char* read;  // GetFieldValueStr
    };
    // Thousands separators are dropped on reading, an empty money or bool field reads as 0, and an
    // empty string stays empty. The quote in O'Neil comes back single; doubling it is left to the
    // statement builders.
    const Case reads[] = {
        {kFieldNumber, "1,234.5", "1234.5"},
        {kFieldMoney, "", "0"},
        {kFieldString, "", ""},
        {kFieldString, "O'Neil", "O'Neil"},
        {kFieldBool, "", "0"},
        {kFieldDouble, "12,345,678.25", "12345678.25"},
        {kFieldDate, "2026-01-02", "2026-01-02"},
    };
    // The counter runs on through both loops, giving 110 to 116 for the reads and 117 to 122 for
    // the shows, so no ID is used twice.
    int nID = 110;
    for (const Case& c : reads)
    {
        CDbObject* pObj = Add(RUNTIME_CLASS(CPrintEdit), nID++, c.type);
        ASSERT_NE(pObj, nullptr);
        // The text goes straight into the window, so only the reading direction is tested here.
        pObj->GetCtrlWnd()->SetWindowText(c.shown);
        EXPECT_EQ(pObj->GetFieldValueStr(), c.read) << c.type << " " << c.shown;
    }

    struct Shown
    {
        int type;
        const char* value;
        const char* text;
    };
    // Plain money keeps its decimals as given, while total money is filled up to two. A number
    // loses trailing zeros (1234.5000 becomes 1,234.5), and a double is rounded to four decimals
    // (0.123456 becomes 0.1235).
    const Shown shows[] = {
        {kFieldMoney, "1234.5", "1,234.5"},     {kFieldTotalMoney, "1234567", "1,234,567.00"},
        {kFieldNumber, "1234.5000", "1,234.5"}, {kFieldDouble, "0.123456", "0.1235"},
        {kFieldString, "O'Neil", "O'Neil"},     {kFieldNumber, "7", "7"},
    };
    for (const Shown& s : shows)
    {
        CDbObject* pObj = Add(RUNTIME_CLASS(CPrintEdit), nID++, s.type);
        pObj->SetFieldValueStr(s.value);
        CString str;
        pObj->GetCtrlWnd()->GetWindowText(str);
        EXPECT_EQ(str, s.text) << s.type << " " << s.value;
    }
}

TEST_F(FieldObjectTest, CheckBoxKeepsThreeStatesAndDateClearsToNow)
{
    CDbObject* pCheck = Add(RUNTIME_CLASS(CPrintCheck), 120, kFieldBool);
    ASSERT_NE(pCheck, nullptr);
    for (const char* s : {"1", "2", "0"})
    {
        pCheck->SetFieldValueStr(s);
        EXPECT_EQ(pCheck->GetFieldValueStr(), s);
    }
    // The loop ended on 0, so the box is checked first; otherwise the 0 expected below could be a
    // leftover.
    pCheck->SetFieldValueStr("1");
    pCheck->SetFieldValueStr("yes");
    EXPECT_EQ(pCheck->GetFieldValueStr(), "0") << "a text without a number unchecks";

    CDbObject* pDate = Add(RUNTIME_CLASS(CDateTimeMC), 121, kFieldDate);
    // Setting an empty text and clearing differ for a date: the first leaves it empty, the second
    // puts in today.
    pDate->SetFieldValueStr("");
    EXPECT_EQ(pDate->GetFieldValueStr(), "");
    pDate->ClearValue();
    EXPECT_EQ(pDate->GetFieldValueStr(), DateTextFromToday(0));

    // No control window: empty value, nothing else happens.
    CDbObject loose(RUNTIME_CLASS(CPrintEdit), 1, "", "", 0, 0, "", "", "", "", "", "", "", "", 1,
                    1, "", "", -1, -1, -1, -1);
    EXPECT_EQ(loose.GetFieldValueStr(), "");
    EXPECT_EQ(loose.GetModify(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(FieldObjectTest, HiddenCreationExceptPictureAndGridAndRecreationLeavesTheLayoutFirst)
{
    CDbObject* pEdit = Add(RUNTIME_CLASS(CPrintEdit), 130, kFieldString, 0, 0);
    CDbObject* pImg = Add(RUNTIME_CLASS(CDLImgCtrl), 131, kFieldImage, 0);
    ASSERT_NE(pEdit, nullptr);
    ASSERT_NE(pImg, nullptr);
    EXPECT_FALSE(pEdit->GetCtrlWnd()->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(pEdit->GetCaptionWnd()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(pImg->GetCtrlWnd()->GetStyle() & WS_VISIBLE);

    // An unchanged count alone would also fit a list that kept the old window and missed the new
    // one, so the loop below looks for both handles.
    const int nAnchors = static_cast<int>(m_pView->Anchors().GetSize());
    // Saved before the re-creation, after which GetCtrlWnd gives the new window.
    const HWND hOld = pEdit->GetCtrlWnd()->m_hWnd;
    ASSERT_EQ(pEdit->CreateFieldCtrl(), 1);
    EXPECT_EQ(m_pView->Anchors().GetSize(), nAnchors);
    bool bOld = false, bNew = false;
    for (int i = 0; i < m_pView->Anchors().GetSize(); ++i)
    {
        bOld |= m_pView->Anchors()[i].hWnd == hOld;
        bNew |= m_pView->Anchors()[i].hWnd == pEdit->GetCtrlWnd()->m_hWnd;
    }
    EXPECT_FALSE(bOld);
    EXPECT_TRUE(bNew);

    // A class the field objects do not know: the message, no object.
    EXPECT_EQ(Add(RUNTIME_CLASS(CRegisterWnd), 132, kFieldString), nullptr);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetLast().strText,
              "CDbObject din't support style(CRegisterWnd) auto-created!");
}

TEST_F(FieldObjectTest, StatementBuilders)
{
    m_pView->m_strTableName = "T";
    const CString strToday = DateTextFromToday(0);

    // Existing record C001, only Notes changed.
    m_pView->SetCode("C001", FALSE);
    TypeInto(*m_pView, 101, "new text");
    EXPECT_EQ(m_pView->BuildUpdateSQL(), "Update T Set Notes='new text'  WHERE T.Code='C001' ");
    // A quote in the value and in the code.
    m_pView->SetCode("O'C1", FALSE);
    TypeInto(*m_pView, 101, "it's");
    EXPECT_EQ(m_pView->BuildUpdateSQL(), "Update T Set Notes='it''s'  WHERE T.Code='O''C1' ");
    // The type field form.
    m_pView->m_strTypeFieldName = "TypeCode";
    m_pView->m_strTypeValue = "4";
    EXPECT_EQ(m_pView->BuildUpdateSQL(),
              "Update T Set Notes='it''s'  WHERE T.Code='O''C1' And TypeCode='4' ");
    // Reset so that the statements below carry no type condition.
    m_pView->m_strTypeFieldName = "";
    // Nothing changed: no statement.
    for (int i = 0; i < m_pView->GetDbObjectCount(); ++i)
        m_pView->GetDbObject(i)->SetModify(0);
    // An empty statement can mean nothing to write or a refusal; IsBuildRefused tells the two
    // apart.
    EXPECT_EQ(m_pView->BuildUpdateSQL(), "");
    EXPECT_FALSE(m_pView->IsBuildRefused());

    // New record: Code C009, Qty and BillDate empty.
    FieldWnd(*m_pView, 101)->SetWindowText("");
    FieldWnd(*m_pView, 248)->SetWindowText("C009");
    m_pView->FindDbObjectByID(103)->SetFieldValueStr("");
    m_pView->m_strTableName = "T";
    const CString strInsert = m_pView->BuildInsertSQL();
    EXPECT_EQ(strInsert, "INSERT INTO T (CreateDate,Code,Notes,Qty,BillDate) Values ('" + strToday +
                             "','C009','',0,NULL)");

    // A number field holding SQL is refused, naming the field.
    FieldWnd(*m_pView, 102)->SetWindowText("1);DELETE FROM Mate;--");
    EXPECT_EQ(m_pView->BuildInsertSQL(), "");
    EXPECT_TRUE(m_pView->IsBuildRefused());
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(m_boxes.GetLast().strText.Find("Qty"), -1) << m_boxes.GetLast().strText.GetString();
    FieldWnd(*m_pView, 102)->SetWindowText("2.5");
    // SetWindowText leaves an edit control's modify flag off, so it is set by hand. That is also
    // why Notes and Code, changed the same way above, are missing from the update. The WHERE
    // clause still uses the code given to SetCode, not the C009 in the window.
    FieldWnd(*m_pView, 102)->SendMessage(EM_SETMODIFY, 1);
    EXPECT_EQ(m_pView->BuildUpdateSQL(), "Update T Set Qty=2.5  WHERE T.Code='O''C1' ");
    // Binary values: a 0x literal or a number, nothing else.
    CDbObject* pBin = Add(RUNTIME_CLASS(CPrintEdit), 140, kFieldBinary, 1, 1, "Bin");
    struct BinCase
    {
        const char* text;
        const char* sql; // empty: refused
    };
    for (const BinCase& c : {BinCase{"0x0aFF", "0x0aFF"}, BinCase{"12", "12"},
                             BinCase{"0x12;--", ""}, BinCase{"'x'", ""}})
    {
        pBin->GetCtrlWnd()->SetWindowText(c.text);
        // Needed on every pass, since setting the text clears the flag. Qty stays modified
        // throughout, because building a statement does not reset the flags, so it precedes Bin in
        // each result.
        pBin->SetModify(1);
        const CString strSql = m_pView->BuildUpdateSQL();
        if (*c.sql)
            EXPECT_EQ(strSql,
                      CString("Update T Set Qty=2.5,Bin=") + c.sql + "  WHERE T.Code='O''C1' ")
                << c.text;
        else
            EXPECT_TRUE(strSql.IsEmpty() && m_pView->IsBuildRefused()) << c.text;
    }
    // Bin still holds the refused 'x'. With its flag cleared and Qty still modified, the refusal
    // below can only come from the table name.
    pBin->SetModify(0);

    // A table that is not a plain name writes nothing.
    m_pView->m_strTableName = "T;DROP TABLE T";
    EXPECT_EQ(m_pView->BuildUpdateSQL(), "");
    EXPECT_TRUE(m_pView->IsBuildRefused());
}

TEST_F(FieldObjectTest, TabOrderByPositionSkipsWhatCannotTakeTheFocusAndWraps)
{
    // 76 pixels being 10% puts the width at 760, and 115 being 25% puts the height at 460.
    EXPECT_EQ(m_pView->PixelToPercentX(76), "10.0000%");
    EXPECT_EQ(m_pView->PixelToPercentY(115), "25.0000%");

    // Two more fields on one line below the others, added right to left.
    // The fields stand in two columns, each visited from top to bottom.
    CDbObject* pRight =
        m_pView->AddDbObject(RUNTIME_CLASS(CPrintEdit), 201, "Right", "R", kFieldString, 0, "320",
                             "200", "90", "22", "420", "200", "200", "22", 1, 1, "");
    CDbObject* pLeft =
        m_pView->AddDbObject(RUNTIME_CLASS(CPrintEdit), 202, "Left", "L", kFieldString, 0, "20",
                             "200", "90", "22", "120", "200", "160", "22", 1, 1, "");
    m_pView->ArrangeAndSort();
    std::vector<int> order;
    for (int i = 0; i < m_pView->GetDbObjectCount(); ++i)
        order.push_back(m_pView->GetDbObject(i)->ID);
    // The left column is 248, 102, 103, 202 and the right one 101, 201. Field 201 was added before
    // 202, so the order follows from position, not from insertion.
    EXPECT_EQ(order, (std::vector<int>{248, 102, 103, 202, 101, 201}));

    CWnd* pCode = FieldWnd(*m_pView, 248);
    EXPECT_EQ(m_pView->NextFocusField(pCode, FALSE), FieldWnd(*m_pView, 102));
    // One field for each reason to be skipped: 102 is read-only, 202 hidden, 201 disabled. That
    // leaves the ring 248, 103, 101.
    FieldWnd(*m_pView, 102)->SendMessage(EM_SETREADONLY, 1);
    pLeft->GetCtrlWnd()->ShowWindow(SW_HIDE);
    pRight->GetCtrlWnd()->EnableWindow(FALSE);
    EXPECT_EQ(m_pView->NextFocusField(pCode, FALSE), FieldWnd(*m_pView, 103));
    EXPECT_EQ(m_pView->NextFocusField(FieldWnd(*m_pView, 103), FALSE), FieldWnd(*m_pView, 101));
    // Forward from 101 the disabled 201 is passed over and the search restarts at the front of the
    // list; backward from 248 it goes round the other way and passes 201 again.
    EXPECT_EQ(m_pView->NextFocusField(FieldWnd(*m_pView, 101), FALSE), pCode) << "wraps";
    EXPECT_EQ(m_pView->NextFocusField(pCode, TRUE), FieldWnd(*m_pView, 101)) << "Shift+Tab";
    EXPECT_EQ(m_pView->NextFocusField(FieldWnd(*m_pView, 101), TRUE), FieldWnd(*m_pView, 103));

    // Tab and Esc through the view's key handling.
    pCode->SetFocus();
    // The message is built by hand and given directly to the view, so no message loop is needed.
    // The focus has to be on the Code field first, and TRUE means the key was used up.
    MSG msg{};
    msg.hwnd = pCode->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    EXPECT_TRUE(m_pView->PreTranslateMessage(&msg));
    EXPECT_EQ(CWnd::GetFocus(), FieldWnd(*m_pView, 103));
    FieldWnd(*m_pView, 101)->SetWindowText("kept");
    msg.hwnd = FieldWnd(*m_pView, 101)->m_hWnd;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(m_pView->PreTranslateMessage(&msg)) << "Esc is swallowed";
    CString str;
    FieldWnd(*m_pView, 101)->GetWindowText(str);
    EXPECT_EQ(str, "kept");

    // Nothing can take the focus: Tab leaves it where it is.
    m_pView->SetReadOnly(TRUE);
    FieldWnd(*m_pView, 101)->SetFocus();
    // The result is not null even on a read-only view, and asking for the next field does not
    // itself move the focus.
    EXPECT_NE(m_pView->NextFocusField(FieldWnd(*m_pView, 101), FALSE), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), FieldWnd(*m_pView, 101));
}

TEST(FormsHelpers, BytesToHexLiteralAndPercentTexts)
{
    // Each byte gives two lowercase digits with leading zeros kept, so 0x00 and 0x0F become 000f.
    // A length of zero leaves the bare prefix.
    const BYTE bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
    EXPECT_EQ(BytesToHexLiteral(bytes, 4), "0x000fa5ff");
    EXPECT_EQ(BytesToHexLiteral(bytes, 0), "0x");
}

} // namespace
