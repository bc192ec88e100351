// A dialog with a date picker and an up-down: DDX_DateTimeCtrl loads and
// saves the date (none as a null date), and an up-down made after an edit
// in the template takes that edit as its buddy.
#include "DialogTestSupport.h"

#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/SpinButtonCtrl.h"
#include "platform/win/dlg/DataExchange.h"

namespace
{

// The up-down 4114 stands directly after the edit 4105 because the automatic buddy is the window
// made just before it. A control put between the two would become the buddy instead.
const char* const kDateForm = R"(
DIALOG 301 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT
FONT 9, "宋体"
{
    CONTROL "", 4000, "SysDateTimePick32", 0x22 | WS_TABSTOP, 15, 21, 100, 15
    CONTROL "", 4105, "Edit", WS_TABSTOP | 0x2000, 15, 44, 60, 12
    CONTROL "", 4114, "msctls_updown32", 0x16 | WS_TABSTOP, 0, 0, 8, 12
    CONTROL "", 4200, "SysDateTimePick32", WS_TABSTOP, 15, 64, 100, 15
}
)";

class CDateDialog : public CDialog
{
public:
    // A leap day: a conversion that mishandled February 29 would show as a wrong date in the first
    // check.
    COleDateTime m_date = COleDateTime(2024, 2, 29, 0, 0, 0);
    CTime m_time = CTime(2023, 4, 30, 0, 0, 0);

    void DoDataExchange(CDataExchange* pDX) override
    {
        // The same two calls serve both directions. Creating the dialog loads the members into the
        // pickers, and UpdateData(TRUE) copies the pickers back into the members.
        DDX_DateTimeCtrl(pDX, 4000, m_date);
        DDX_DateTimeCtrl(pDX, 4200, m_time);
    }
};

// Asks the control itself rather than the bound member, so a load can be checked apart from a
// save. Any answer but GDT_VALID becomes "none". The id must exist in the dialog, since the result
// of GetDlgItem is used at once.
std::string DateOf(CWnd& dlg, int id)
{
    SYSTEMTIME st{};
    if (dlg.GetDlgItem(id)->SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) !=
        GDT_VALID)
        return "none";
    return COleDateTime(st).Format(VAR_DATEVALUEONLY).GetString();
}

} // namespace

TEST_F(DialogTest, DatePickersAndUpDownsInATemplate)
{
    // The template names both window classes, so they have to be registered before CreateIndirect
    // makes the controls.
    AfxRegisterDateTimeClasses();
    AfxRegisterUpDownClass();
    const std::vector<BYTE> bytes = CompileTemplate(kDateForm);
    CDateDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
    EXPECT_EQ(DateOf(dlg, 4000), "2024-02-29");
    EXPECT_EQ(DateOf(dlg, 4200), "2023-04-30");

    SYSTEMTIME st{};
    st.wYear = 2025;
    st.wMonth = 6;
    st.wDay = 1;
    // The controls change here while m_date and m_time keep their old values until
    // UpdateData(TRUE) fetches the new ones.
    dlg.GetDlgItem(4000)->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    dlg.GetDlgItem(4200)->SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_date.Format(VAR_DATEVALUEONLY), "2025-06-01");
    EXPECT_EQ(dlg.m_time.Format("%Y-%m-%d"), "2025-06-01");

    // No date: a null COleDateTime; loading a null date shows none.
    dlg.GetDlgItem(4000)->SendMessage(DTM_SETSYSTEMTIME, GDT_NONE, 0);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_date.GetStatus(), COleDateTime::null);
    // A real date goes in first, so that the "none" read further down must come from the load that
    // follows it.
    dlg.m_date = COleDateTime(2024, 1, 2, 0, 0, 0);
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(DateOf(dlg, 4000), "2024-01-02");
    // The status set here is invalid rather than null; loading it clears the picker too.
    dlg.m_date.SetStatus(COleDateTime::invalid);
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(DateOf(dlg, 4000), "none");

    // UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT: the edit before it.
    CWnd* edit = dlg.GetDlgItem(4105);
    CWnd* spin = dlg.GetDlgItem(4114);
    EXPECT_EQ(reinterpret_cast<HWND>(spin->SendMessage(UDM_GETBUDDY)), edit->GetSafeHwnd());
    // The range comes first because a position is limited to it. The position 1 then appears as
    // the text "1" in the buddy edit.
    spin->SendMessage(UDM_SETRANGE32, 1, 10000);
    spin->SendMessage(UDM_SETPOS32, 0, 1);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "1");
    dlg.DestroyWindow();
}

TEST_F(DialogTest, EnterAndEscapeBelongToAnOpenCalendar)
{
    AfxRegisterDateTimeClasses();
    const std::vector<BYTE> bytes = CompileTemplate(R"(
DIALOG 302 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT
FONT 9, "宋体"
{
    CONTROL "", 4000, "SysDateTimePick32", WS_TABSTOP, 15, 21, 100, 15
    CONTROL "OK", 1, "Button", 1 | WS_TABSTOP, 140, 80, 50, 14
    CONTROL "Cancel", 2, "Button", WS_TABSTOP, 80, 80, 50, 14
}
)");
    CLogDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
    CWnd* picker = dlg.GetDlgItem(4000);
    picker->SetFocus();
    // Each round opens the calendar with F4 and closes it with the key under test, so the second
    // round also shows that it can be opened again.
    for (const UINT key : {VK_ESCAPE, VK_RETURN})
    {
        PressKey(VK_F4);
        Pump();
        // The answer is the calendar's window handle, which is zero while no calendar is open.
        ASSERT_TRUE(picker->SendMessage(DTM_GETMONTHCAL));
        PressKey(key);
        Pump();
        EXPECT_EQ(picker->SendMessage(DTM_GETMONTHCAL), 0);
    }
    EXPECT_TRUE(dlg.m_log.empty()); // neither IDOK nor IDCANCEL
    // With the calendar closed, the same key now reaches the dialog and arrives as command 2,
    // IDCANCEL.
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(dlg.m_log, std::vector<std::string>{"cmd:2"});
}
