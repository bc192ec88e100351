// What a dialog and its owner are told, as one table: the trigger and the
// messages that arrive, in order. WM_INITDIALOG, WM_COMMAND from IDOK and
// IDCANCEL, WM_NEXTDLGCTL, DM_GETDEFID, WM_GETDLGCODE, WM_CTLCOLORDLG, and
// the Find dialog's FINDMSGSTRING.
#include "DialogTestSupport.h"

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/FindReplaceDialog.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// Two edits come first in the tab order: 51 takes the initial focus and 52 is where WM_NEXTDLGCTL
// must arrive. Style 1 makes OK the default button that Enter presses.
const char* const kTemplate = R"(
DIALOG 310 0, 0, 160, 80
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT
FONT 9, "宋体"
{
    CONTROL "", 51, "Edit", WS_TABSTOP | WS_BORDER, 4, 4, 80, 12
    CONTROL "", 52, "Edit", WS_TABSTOP | WS_BORDER, 4, 20, 80, 12
    CONTROL "OK", 1, "Button", 1 | WS_TABSTOP, 100, 4, 50, 14
    CONTROL "Cancel", 2, "Button", WS_TABSTOP, 100, 22, 50, 14
}
)";

// Logs the messages of the table, and ends on neither IDOK nor IDCANCEL so
// that a row can go on.
class CLoggedDialog : public CDialog
{
public:
    Log m_log;
    // Off by default, because the number of background paints is not fixed and would disturb the
    // exact logs of the other rows.
    bool m_logColors = false;

    void OnOK() override {}
    void OnCancel() override {}

protected:
    // Each entry is written before the base class handles the message, so the log keeps the order
    // of arrival even when handling one message sends another. Every message is then passed on, so
    // logging changes no behaviour.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The number behind FINDMSGSTRING is assigned at run time, so it has to be looked up and
        // compared in the if chain.
        static const UINT find = RegisterWindowMessage(FINDMSGSTRING);
        const auto idOf = [](WPARAM h)
        { return std::to_string(::GetDlgCtrlID(reinterpret_cast<HWND>(h))); };
        // wParam holds the handle of the control about to get the default focus; idOf turns it
        // into "51".
        if (message == WM_INITDIALOG)
            m_log.push_back("INITDIALOG focus " + idOf(wParam));
        else if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
            m_log.push_back("COMMAND " + std::to_string(LOWORD(wParam)) + " code " +
                            std::to_string(HIWORD(wParam)) + (lParam ? " ctl" : ""));
        else if (message == WM_NEXTDLGCTL)
            m_log.push_back("NEXTDLGCTL");
        else if (message == WM_CTLCOLORDLG && m_logColors)
            m_log.push_back("CTLCOLORDLG");
        else if (message == find)
        {
            // Termination is tested before FindNext, so a closing dialog is logged as "term"
            // whatever its other flags say.
            const auto* p = CFindReplaceDialog::GetNotifier(lParam);
            m_log.push_back(std::string("FIND ") +
                            (!p                   ? "?"
                             : p->IsTerminating() ? "term"
                             : p->FindNext() ? "next:" + std::string(p->GetFindString().GetString())
                                             : "other"));
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST_F(DialogTest, EachTriggerTellsTheDialogInOrder)
{
    const std::vector<BYTE> bytes = CompileTemplate(kTemplate);
    struct Row
    {
        const char* what;
        std::function<void(CLoggedDialog&)> act;
        Log want;
    };
    const Row rows[] = {
        {"making it: WM_INITDIALOG with the first tab stop",
         [](CLoggedDialog&) {},
         {"INITDIALOG focus 51"}},
        {"Enter: IDOK from the default button",
         [](CLoggedDialog&) { PressKey(VK_RETURN); },
         {"COMMAND 1 code 0 ctl"}},
        {"Esc: IDCANCEL from the Cancel button",
         [](CLoggedDialog&) { PressKey(VK_ESCAPE); },
         {"COMMAND 2 code 0 ctl"}},
        {"WM_NEXTDLGCTL moves to the next tab stop",
         [](CLoggedDialog& d)
         {
             // The focus is checked straight after the call, before any pumping, so the move has
             // to happen within it.
             d.NextDlgCtrl();
             EXPECT_EQ(FocusId(), 52);
         },
         {"NEXTDLGCTL"}},
        {"DM_GETDEFID answers the default button, WM_GETDLGCODE marks it",
         [](CLoggedDialog& d)
         {
             // The low word of the answer is the button's id and the high word the DC_HASDEFID
             // mark. None of these queries is a logged message, so the row expects an empty log.
             EXPECT_EQ(d.SendMessage(DM_GETDEFID), MAKELONG(IDOK, DC_HASDEFID));
             EXPECT_TRUE(d.SendDlgItemMessage(IDOK, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
             EXPECT_TRUE(d.SendDlgItemMessage(IDCANCEL, WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
             EXPECT_TRUE(d.SendDlgItemMessage(51, WM_GETDLGCODE) & DLGC_HASSETSEL);
         },
         {}},
        {"painting: WM_CTLCOLORDLG",
         [](CLoggedDialog& d)
         {
             // RDW_UPDATENOW paints before RedrawWindow returns, so the flag covers exactly this
             // repaint and later paints in Pump add nothing.
             d.m_logColors = true;
             ::RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
             d.m_logColors = false;
         },
         {"CTLCOLORDLG"}},
        {"Find dialog owned by it: FINDMSGSTRING with FR_FINDNEXT, then FR_DIALOGTERM",
         [](CLoggedDialog& d)
         {
             // Made with new and not deleted here, because a CFindReplaceDialog deletes itself
             // once its window is destroyed.
             auto* find = new CFindReplaceDialog;
             ASSERT_TRUE(find->Create(TRUE, "M6", nullptr, FR_DOWN | FR_NOUPDOWN, &d));
             find->ShowWindow(SW_SHOW);
             // IDOK is the Find Next button, and both sends finish before they return, which fixes
             // the order of the two entries. After IDCANCEL the pointer must not be used again.
             find->SendMessage(WM_COMMAND, IDOK);
             find->SendMessage(WM_COMMAND, IDCANCEL);
         },
         {"FIND next:M6", "FIND term"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CLoggedDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
        Pump();
        // rfind at position 0 is a prefix test. Only the row whose text begins with "making" keeps
        // the messages of creation, so rewording that text changes what the row compares. The Pump
        // before it lets late creation messages arrive first.
        if (std::string(row.what).rfind("making", 0) != 0) dlg.m_log.clear();
        row.act(dlg);
        Pump();
        EXPECT_EQ(dlg.m_log, row.want);
        dlg.DestroyWindow();
    }
}
