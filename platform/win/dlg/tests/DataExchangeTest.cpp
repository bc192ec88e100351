// Data exchange: each type loads and saves through the control's text, a
// text that does not read fails with the framework's message, the focus
// on the field and the earlier members kept; OnOK ends only after a good
// exchange.
#include "DialogTestSupport.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/framework/WindowMessageBox.h"

#include <cstring>

namespace
{

// Ids 51 to 56 pair with the DDX_Text calls of CFormDialog in the same order, and 57 with its
// DDX_Check. The button with id 1 is the one Enter presses in the modal test.
const char* const kExchangeForm = R"(
DIALOG 300 0, 0, 200, 120
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT
FONT 9, "宋体"
{
    CONTROL "", 51, "Edit", WS_TABSTOP, 4, 4, 80, 12
    CONTROL "", 52, "Edit", WS_TABSTOP, 4, 20, 80, 12
    CONTROL "", 53, "Edit", WS_TABSTOP, 4, 36, 80, 12
    CONTROL "", 54, "Edit", WS_TABSTOP, 4, 52, 80, 12
    CONTROL "", 55, "Edit", WS_TABSTOP, 4, 68, 80, 12
    CONTROL "", 56, "Edit", WS_TABSTOP, 4, 84, 80, 12
    CONTROL "Check", 57, "Button", 3 | WS_TABSTOP, 100, 4, 80, 12
    CONTROL "OK", 1, "Button", 1 | WS_TABSTOP, 140, 100, 50, 14
}
)";

// One member for each exchanged type, with starting values that differ from zero, so a load that
// did nothing would show. 4000000000 is above the int range and checks that m_uint is not written
// as a signed number.
class CFormDialog : public CDialog
{
public:
    CString m_text = "名称";
    int m_int = -42;
    UINT m_uint = 4000000000u;
    long m_long = -7;
    double m_double = 1.25;
    float m_float = 0.5f;
    int m_check = 1;

    void DoDataExchange(CDataExchange* pDX) override
    {
        // The order matters: m_text comes first, so a later field that fails finds it already
        // saved.
        DDX_Text(pDX, 51, m_text);
        DDX_Text(pDX, 52, m_int);
        DDX_Text(pDX, 53, m_uint);
        DDX_Text(pDX, 54, m_long);
        DDX_Text(pDX, 55, m_double);
        DDX_Text(pDX, 56, m_float);
        DDX_Check(pDX, 57, m_check);
    }
};

CString Text(CWnd& w, int id)
{
    CString s;
    w.GetDlgItem(id)->GetWindowText(s);
    return s;
}

// Marks the text, so a test can tell that the message went through the translator before it was
// shown.
CString Translated(LPCTSTR psz)
{
    return CString("译:") + psz;
}

} // namespace

TEST_F(DialogTest, ExchangeLoadsAndSavesEveryType)
{
    const std::vector<BYTE> bytes = CompileTemplate(kExchangeForm);
    CFormDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
    // OnInitDialog loaded the members.
    EXPECT_EQ(Text(dlg, 51), "名称");
    EXPECT_EQ(Text(dlg, 52), "-42");
    EXPECT_EQ(Text(dlg, 53), "4000000000");
    EXPECT_EQ(Text(dlg, 54), "-7");
    EXPECT_EQ(Text(dlg, 55), "1.25");
    EXPECT_EQ(Text(dlg, 56), "0.5");
    EXPECT_EQ(dlg.IsDlgButtonChecked(57), 1u);

    dlg.SetDlgItemText(51, "新");
    // Blanks around a number are accepted. This value and the -2147483648 below are the two ends
    // of the 32-bit range and must still read.
    dlg.SetDlgItemText(52, " 2147483647 ");
    dlg.SetDlgItemText(53, "0");
    dlg.SetDlgItemText(54, "-2147483648");
    // This is -350. It and the 2.75 below have exact binary forms, so the checks can use plain
    // equality.
    dlg.SetDlgItemText(55, "-3.5e2");
    dlg.SetDlgItemText(56, "2.75");
    dlg.CheckDlgButton(57, 0);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_text, "新");
    EXPECT_EQ(dlg.m_int, 2147483647);
    EXPECT_EQ(dlg.m_uint, 0u);
    EXPECT_EQ(dlg.m_long, -2147483648L);
    EXPECT_EQ(dlg.m_double, -350.0);
    EXPECT_EQ(dlg.m_float, 2.75f);
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
    dlg.DestroyWindow();
}

// Each case puts one bad text into one field of a new dialog and checks the whole outcome: one
// message, the focus and selection on the field, and m_text saved. The translator stays set until
// it is cleared at the end; left in place, it would mark the messages of later tests.
TEST_F(DialogTest, FailedExchangeShowsTheMessageAndKeepsEarlierMembers)
{
    SetMessageBoxTextTranslator(&Translated);
    const std::vector<BYTE> bytes = CompileTemplate(kExchangeForm);
    struct Case
    {
        int id;
        const char* text;
        const char* message;
    };
    // Several texts lie just past a limit: 2147483648 is one above the int range and 4294967296
    // one above the unsigned range. 1e999 is too large for a double; 1e39 would fit one, but not a
    // float, whose largest value is about 3.4e38.
    const Case cases[] = {{52, "12a", "Please enter an integer."},
                          {52, "", "Please enter an integer."},
                          {52, "2147483648", "Please enter an integer."},
                          {53, "-1", "Please enter a positive integer."},
                          {53, "4294967296", "Please enter a positive integer."},
                          {54, "1.5", "Please enter an integer."},
                          {55, "abc", "Please enter a number."},
                          {55, "1e999", "Please enter a number."},
                          {56, "1e39", "Please enter a number."}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " '" + c.text + "'");
        m_boxes.Clear();
        CFormDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
        dlg.SetDlgItemText(51, "先");
        dlg.SetDlgItemText(c.id, c.text);
        // Moves the focus to the button; the next line empties the selection. The focus and
        // selection found after UpdateData can then only come from the failure.
        dlg.GotoDlgCtrl(dlg.GetDlgItem(1));
        dlg.SendDlgItemMessage(c.id, EM_SETSEL, 0, 0);
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        ASSERT_EQ(m_boxes.GetCount(), 1);
        EXPECT_EQ(m_boxes.GetLast().strText, CString("译:") + c.message);
        EXPECT_EQ(m_boxes.GetLast().GetIcon(), static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(FocusId(), c.id);
        // The failing field's whole text is selected.
        const DWORD sel = static_cast<DWORD>(dlg.SendDlgItemMessage(c.id, EM_GETSEL, 0, 0));
        EXPECT_EQ(LOWORD(sel), 0);
        EXPECT_EQ(HIWORD(sel), std::strlen(c.text));
        EXPECT_EQ(dlg.m_text, "先"); // exchanged before the failing field
        dlg.DestroyWindow();
    }
    SetMessageBoxTextTranslator(nullptr);
}

TEST_F(DialogTest, OkEndsOnlyAfterAGoodExchange)
{
    const std::vector<BYTE> bytes = CompileTemplate(kExchangeForm);
    CFormDialog dlg;
    // The window is created from the template in DoModal, so bytes must live until then.
    dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    bool stillOpen = false;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->SetDlgItemText(52, "x");
            PressKey(VK_RETURN);
            Pump();
            // Taken inside the script, since the window is gone after DoModal. The Pump before it
            // lets the Enter and the failed exchange run their course.
            stillOpen = p->IsModalRunning() && p->IsWindowVisible();
            p->SetDlgItemText(52, "8");
            PressKey(VK_RETURN);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dlg.m_int, 8);
    // The one box comes from the "x"; the good exchange adds none.
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

TEST_F(DialogTest, ComboExchangeByIndexStringAndText)
{
    const std::vector<BYTE> bytes = CompileTemplate(R"(
DIALOG 301 0, 0, 200, 120
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT
FONT 9, "宋体"
{
    CONTROL "", 61, "ComboBox", 0x0003 | 0x0100 | WS_VSCROLL | WS_TABSTOP, 4, 4, 80, 60
    CONTROL "", 62, "ComboBox", 0x0002 | WS_VSCROLL | WS_TABSTOP, 4, 20, 80, 60
    CONTROL "", 63, "ComboBox", 0x0002 | WS_VSCROLL | WS_TABSTOP, 4, 36, 80, 60
    CONTROL "OK", 1, "Button", 1 | WS_TABSTOP, 140, 100, 50, 14
}
)");
    class CComboForm : public CDialog
    {
    public:
        int m_index = 2;
        // Only "成品仓" starts with this; "半成品仓" contains it further on and must not match.
        CString m_string = "成";
        int m_count = 12;

        // The items go in before the base call, because that call loads the members: with empty
        // lists neither index 2 nor the string would find an item. Combo 63 gets none, as only its
        // edit text is exchanged.
        BOOL OnInitDialog() override
        {
            for (int id : {61, 62})
                for (const char* t : {"原料仓", "成品仓", "半成品仓"})
                    SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
            return CDialog::OnInitDialog();
        }
        void DoDataExchange(CDataExchange* pDX) override
        {
            DDX_CBIndex(pDX, 61, m_index);
            DDX_CBString(pDX, 62, m_string);
            DDX_Text(pDX, 63, m_count);
        }
    };
    CComboForm dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
    // Sorted by pinyin: 半成品仓, 成品仓, 原料仓.
    EXPECT_EQ(Text(dlg, 61), "原料仓");
    // The index counts in sorted order: "原料仓" was added first but stands last.
    EXPECT_EQ(dlg.SendDlgItemMessage(61, CB_GETCURSEL), 2);
    EXPECT_EQ(Text(dlg, 62), "成品仓") << "a string selects the first item it starts";
    EXPECT_EQ(Text(dlg, 63), "12");

    dlg.SendDlgItemMessage(61, CB_SETCURSEL, 0);
    dlg.SetDlgItemText(62, "别处"); // typed, in no item
    dlg.SetDlgItemText(63, " 7 ");
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_index, 0);
    EXPECT_EQ(dlg.m_string, "别处");
    EXPECT_EQ(dlg.m_count, 7);

    // Loading a string no item starts puts it into the edit part as it is;
    // index -1 selects nothing.
    dlg.m_string = "别处";
    dlg.m_index = -1;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(Text(dlg, 62), "别处");
    EXPECT_EQ(dlg.SendDlgItemMessage(61, CB_GETCURSEL), -1);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_index, -1);

    // A number typed wrong in a combo's edit fails like an edit.
    dlg.SetDlgItemText(63, "七");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    // No translator is set here, so the framework's own text arrives unmarked.
    EXPECT_EQ(m_boxes.GetLast().strText, "Please enter an integer.");
    EXPECT_EQ(::GetParent(::GetFocus()), dlg.GetDlgItem(63)->GetSafeHwnd())
        << "the focus is in the combo box's edit";
    dlg.DestroyWindow();
}
