// Dialogs: templates read from both layouts, dialog units from the real
// font, the modal point with its script, nesting, and the keyboard
// interface of a modeless dialog.
#include "DialogTestSupport.h"

#include "platform/base/CodePage.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/res/Resource.h"
#include "resources/sample/SampleResource.h"

#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"

#include <cstdio>
#include <cstring>

namespace
{

// WS_GROUP on 11, 21 and 30 splits the controls, so 21 to 24 form one radio group in which 21
// alone is a tab stop. The disabled 23 and the hidden 30 are there to be skipped. Several tests
// share this template and rely on its ids and order.
const char* const kNavigation = R"(
DIALOGEX 100 0, 0, 200, 140
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT
CAPTION "Navigation"
FONT 9, "宋体"
{
    CONTROL "&Name:", 10, "Static", 0, 4, 4, 40, 10
    CONTROL "abc", 11, "Edit", WS_TABSTOP | WS_GROUP, 50, 4, 100, 12
    CONTROL "&Apple", 21, "Button", 9 | WS_TABSTOP | WS_GROUP, 4, 20, 60, 10
    CONTROL "&Berry", 22, "Button", 9, 4, 32, 60, 10
    CONTROL "Cherry", 23, "Button", 9 | WS_DISABLED, 4, 44, 60, 10
    CONTROL "Date", 24, "Button", 9, 4, 56, 60, 10
    CONTROL "Hidden", 30, "Button", WS_TABSTOP | WS_GROUP | NOT WS_VISIBLE, 4, 70, 50, 14
    CONTROL "&Go", 31, "Button", WS_TABSTOP, 60, 70, 50, 14
    CONTROL "OK", 1, "Button", 1 | WS_TABSTOP, 90, 110, 50, 14
    CONTROL "Cancel", 2, "Button", WS_TABSTOP, 145, 110, 50, 14
}
)";

// The in-memory template of the resource-less dialog base: a DLGTEMPLATE
// with the face in a fixed 512-byte field.
std::vector<BYTE> BaseDialogTemplate(short x, short y, short cx, short cy, const char* face)
{
    // 538 is 26 bytes of header plus the 512-byte face field. The header is the 18-byte
    // DLGTEMPLATE, three WORDs for menu, class and caption, and the point size at offset 24. The
    // zero fill leaves those three empty and also ends the face name.
    std::vector<BYTE> block(538, 0);
    DLGTEMPLATE header{WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                       0,
                       0,
                       x,
                       y,
                       cx,
                       cy};
    std::memcpy(block.data(), &header, sizeof(header));
    const WORD points = 9;
    std::memcpy(block.data() + 24, &points, 2);
    // The face is stored as UTF-16, two bytes a unit: "system" fills 12 of the 512 bytes. It must
    // stay below 256 units to leave room for the terminating zero.
    const std::u16string units = Utf8ToUtf16(face, std::strlen(face));
    std::memcpy(block.data() + 26, units.data(), units.size() * 2);
    return block;
}

// Works out the expected dialog units straight from the theme's message font, apart from the
// dialog code, so that the two can be compared.
SIZE ThemeUnits()
{
    NONCLIENTMETRICS ncm{};
    // SystemParametersInfo needs the structure's size filled in before the call.
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    HFONT font = CreateFontIndirect(&ncm.lfMessageFont);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    SIZE letters{};
    GetTextExtentPoint32(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // The old font goes back first, since a font must not be deleted while it is selected into a
    // device context.
    SelectObject(hdc, old);
    DeleteDC(hdc);
    DeleteObject(font);
    // The average letter width, rounded to the nearest pixel. If the 52 letters measure 364
    // pixels, 364 / 26 is 14, and (14 + 1) / 2 gives 7.
    return SIZE{(letters.cx / 26 + 1) / 2, tm.tmHeight};
}

class TitledDialog : public CDialog
{
public:
    CString m_title = "标题";
    // Starts as "unset" so that an empty caption read at initialisation can be told from
    // OnInitDialog not having run at all.
    CString m_captionAtInit = "unset";
    BOOL OnInitDialog() override
    {
        // The caption has to be read before SetWindowText replaces it, or the test would see the
        // new title.
        GetWindowText(m_captionAtInit);
        CDialog::OnInitDialog();
        SetWindowText(m_title);
        return TRUE;
    }
};

} // namespace

TEST(DialogTemplate, ReadsBothLayoutsAndRefusesATruncatedOne)
{
    const std::vector<BYTE> ex = CompileTemplate(R"(
DIALOGEX 5 10, 20, 100, 50, 77
STYLE WS_POPUP | WS_CAPTION
EXSTYLE WS_EX_CONTROLPARENT
CAPTION "标题"
FONT 9, "宋体", 700, 1, 134
{
    CONTROL "年份:", -1, "SysDateTimePick32", WS_TABSTOP, 1, 2, 3, 4, WS_EX_CLIENTEDGE, 99
    CONTROL "&OK", 1, "Button", 1, 5, 6, 7, 8
}
)");
    AfxDialogTemplate t;
    // The size is passed along so that the reader knows where the block ends; the truncated read
    // below depends on it.
    ASSERT_TRUE(AfxReadDialogTemplate(ex.data(), t, ex.size()));
    EXPECT_TRUE(t.extended);
    EXPECT_EQ(t.exStyle, static_cast<DWORD>(WS_EX_CONTROLPARENT));
    EXPECT_EQ(t.helpId, 77u);
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.cy, 50);
    EXPECT_EQ(t.caption, "标题");
    EXPECT_EQ(t.points, 9);
    EXPECT_EQ(t.weight, 700);
    EXPECT_EQ(t.italic, 1);
    EXPECT_EQ(t.charset, 134);
    EXPECT_EQ(t.face, "宋体");
    ASSERT_EQ(t.items.size(), 2u);
    EXPECT_EQ(t.items[0].cls, "SysDateTimePick32");
    EXPECT_EQ(t.items[0].text, "年份:");
    // The extended layout has 32-bit ids, so -1 comes back as -1 and not as 65535.
    EXPECT_EQ(t.items[0].id, -1);
    EXPECT_EQ(t.items[0].helpId, 99u);
    EXPECT_EQ(t.items[0].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    // The rectangle holds edges, not sizes: x 1 plus width 3 gives a right edge of 4.
    EXPECT_EQ(t.items[0].rc.right, 4);
    EXPECT_EQ(t.items[1].cls, "Button"); // stored as the ordinal 0x80
    EXPECT_EQ(t.items[1].id, 1);

    const std::vector<BYTE> plain = BaseDialogTemplate(167, 96, 210, 130, "system");
    // Read into the same t on purpose. The cleared extended flag and the empty item list show that
    // nothing of the first template is left behind.
    ASSERT_TRUE(AfxReadDialogTemplate(plain.data(), t, plain.size()));
    EXPECT_FALSE(t.extended);
    EXPECT_EQ(t.style & DS_MODALFRAME, static_cast<DWORD>(DS_MODALFRAME));
    EXPECT_EQ(t.cx, 210);
    EXPECT_EQ(t.face, "system");
    EXPECT_TRUE(t.items.empty());

    // The same block cut six bytes short of its end must be refused.
    EXPECT_FALSE(AfxReadDialogTemplate(ex.data(), t, ex.size() - 6));
    EXPECT_FALSE(AfxReadDialogTemplate(nullptr, t));
}

TEST_F(DialogTest, AnEmptyTemplateResourceIsNoTemplate)
{
    static const BYTE kNothing[1] = {0};
    // The resource can be found by its name but has no bytes. DoModal then answers -1, the value
    // for a dialog that could not be made, which differs from IDCANCEL.
    const AFX_RESOURCE_ENTRY entry{5, nullptr, 0, "IDD_TEST_EMPTY", kNothing, 0};
    AfxRegisterResources(&entry, 1, nullptr, 0);
    CDialog dlg("IDD_TEST_EMPTY");
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(DialogTest, InMemoryTemplateGetsExactPixelsOfTheThemeFont)
{
    // A 9-point classic face becomes the theme's face at its size: the
    // dialog units are that font's, and the caption is empty until the
    // dialog sets it.
    const std::vector<BYTE> block = BaseDialogTemplate(167, 96, 210, 130, "system");
    TitledDialog dlg;
    // No window exists until DoModal runs, which is why the measurements are taken in the queued
    // callback.
    ASSERT_TRUE(dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(block.data())));
    const SIZE u = ThemeUnits();
    ASSERT_GE(u.cy, 13);
    RECT client{};
    // Given in dialog units and turned into pixels in place by MapDialogRect inside the callback.
    RECT mapped{7, 4, 152, 23};
    LRESULT font = 0;
    // Must be queued before DoModal, which does not return until the dialog ends. The callback
    // gathers its values while the window still exists, then ends the dialog itself.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->GetClientRect(&client);
            p->MapDialogRect(&mapped);
            font = p->SendMessage(WM_GETFONT);
            p->EndDialog(IDOK);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Horizontal units are quarters of the average width and vertical ones eighths of the height.
    // With units of 7 by 16, 210 becomes 367.5, which MulDiv rounds to 368, and 130 becomes 260.
    // The client area is compared, so the frame and caption do not count.
    EXPECT_EQ(client.right, MulDiv(210, u.cx, 4));
    EXPECT_EQ(client.bottom, MulDiv(130, u.cy, 8));
    EXPECT_EQ(mapped.left, MulDiv(7, u.cx, 4));
    EXPECT_EQ(mapped.top, MulDiv(4, u.cy, 8));
    EXPECT_EQ(mapped.right, MulDiv(152, u.cx, 4));
    EXPECT_EQ(mapped.bottom, MulDiv(23, u.cy, 8));
    EXPECT_NE(font, 0);
    EXPECT_EQ(dlg.m_captionAtInit, "");
    // The record holds the title set in OnInitDialog, although the caption was still empty when
    // initialisation began.
    EXPECT_EQ(m_dialogs.GetLast().strCaption, "标题");
    EXPECT_EQ(LOWORD(GetDialogBaseUnits()), u.cx);
    EXPECT_EQ(HIWORD(GetDialogBaseUnits()), u.cy);

    // A larger face is kept: its units are larger than the theme's.
    const std::vector<BYTE> big = CompileTemplate(R"(
DIALOG 7 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION
FONT 16, "Arial"
{
    CONTROL "x", 3, "Static", 0, 10, 10, 40, 8
}
)");
    CDialog large;
    ASSERT_TRUE(large.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(big.data())));
    RECT child{};
    ::GetWindowRect(::GetDlgItem(large.GetSafeHwnd(), 3), &child);
    large.ScreenToClient(&child);
    // The control's place in dialog units as edges: 10 + 40 gives 50 and 10 + 8 gives 18. Mapped
    // by the same dialog, it must match the control's real rectangle exactly.
    RECT expect{10, 10, 50, 18};
    large.MapDialogRect(&expect);
    EXPECT_TRUE(EqualRect(&child, &expect));
    // Eight vertical units are the full height of the dialog's font, so this compares the two font
    // heights.
    EXPECT_GT(expect.bottom - expect.top, MulDiv(8, u.cy, 8));
}

TEST_F(DialogTest, ModalPointRecordsAndAnswers)
{
    const std::vector<BYTE> bytes = CompileTemplate(kNavigation);
    HWND owner = CreateWindowEx(0, "Static", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                300, nullptr, nullptr, nullptr, nullptr);
    // Creating the owner fails if no "Static" class is registered at this point. A class made here
    // with DefWindowProc then takes its place.
    if (!owner)
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "OwnerProbe";
        RegisterClass(&wc);
        owner = CreateWindowEx(0, "OwnerProbe", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    ASSERT_TRUE(owner);
    CWnd* pOwner = CWnd::FromHandle(owner);

    struct Case
    {
        const char* name;
        int script; // 0 none, 1 OK command, 2 EndDialog(7), 3 Esc key, 4 Enter key
        int result;
        bool scripted;
    };
    // With nothing queued, DoModal still returns: the answer is IDCANCEL and the record is marked
    // as not scripted.
    const Case cases[] = {{"nothing queued", 0, IDCANCEL, false},
                          {"OK command", 1, IDOK, true},
                          {"EndDialog", 2, 7, true},
                          {"Esc", 3, IDCANCEL, true},
                          {"Enter on the default button", 4, IDOK, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the records and scripts of the case before, so that GetLast speaks of this one.
        m_dialogs.Clear();
        CLogDialog dlg;
        dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), pOwner);
        // Starts as TRUE, so the later check fails if the callback never ran.
        BOOL ownerEnabledInside = TRUE;
        HWND hDlg = nullptr;
        if (c.script == 1) m_dialogs.PushCommand(IDOK);
        // Cases 0 and 1 run no callback, which is why the owner and window checks at the end are
        // limited to scripts from 2 up.
        if (c.script >= 2)
            m_dialogs.Push(
                [&](CDialog* p)
                {
                    ownerEnabledInside = IsWindowEnabled(owner);
                    hDlg = p->GetSafeHwnd();
                    if (c.script == 2) p->EndDialog(7);
                    if (c.script == 3) PressKey(VK_ESCAPE);
                    if (c.script == 4) PressKey(VK_RETURN);
                });
        EXPECT_EQ(dlg.DoModal(), c.result);
        const CDialogRecord r = m_dialogs.GetLast();
        EXPECT_EQ(r.nResult, c.result);
        EXPECT_EQ(r.bScripted, c.scripted);
        EXPECT_EQ(r.strCaption, "Navigation");
        // The record says "CDialog" although the object is a CLogDialog.
        EXPECT_EQ(r.strClass, "CDialog");
        // The owner is disabled while the dialog is open and has to be usable again once DoModal
        // returns.
        EXPECT_TRUE(IsWindowEnabled(owner));
        if (c.script >= 2)
        {
            EXPECT_FALSE(ownerEnabledInside);
            EXPECT_FALSE(IsWindow(hDlg));
        }
    }
}

// A dialog its template does not place (no DS_CENTER, DS_ABSALIGN) opens
// centred on its owner; one its initialisation moves stays where it went.
TEST_F(DialogTest, UnplacedModalDialogOpensCentredOnItsOwner)
{
    const std::vector<BYTE> bytes = CompileTemplate(kNavigation);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "CentreOwnerProbe";
    RegisterClass(&wc);
    // Placed away from the screen's corner, with its centre near 450, 330, so that a centred
    // dialog cannot be mistaken for one left at the origin or moved to 5, 6.
    HWND owner = CreateWindowEx(0, "CentreOwnerProbe", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                100, 80, 700, 500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    CRect rcOwner;
    ::GetWindowRect(owner, &rcOwner);

    class MovingDialog : public CDialog
    {
    public:
        bool m_bMove = false;
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            // SWP_NOSIZE makes the two zeros for the size meaningless; the position alone changes.
            if (m_bMove) SetWindowPos(nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return TRUE;
        }
    };
    for (bool bMove : {false, true})
    {
        SCOPED_TRACE(bMove ? "moved at init" : "unplaced");
        MovingDialog dlg;
        dlg.m_bMove = bMove;
        dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                              CWnd::FromHandle(owner));
        CRect rcDlg;
        // The rectangle is taken inside the callback, because the window is gone when DoModal
        // returns.
        m_dialogs.Push(
            [&](CDialog* p)
            {
                p->GetWindowRect(&rcDlg);
                p->EndDialog(IDOK);
            });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        if (bMove)
        {
            EXPECT_EQ(rcDlg.TopLeft(), CPoint(5, 6));
        }
        else
        {
            // One pixel of tolerance, as halving an odd width or height rounds.
            EXPECT_NEAR(rcDlg.CenterPoint().x, rcOwner.CenterPoint().x, 1);
            EXPECT_NEAR(rcDlg.CenterPoint().y, rcOwner.CenterPoint().y, 1);
        }
    }
    DestroyWindow(owner);
}

TEST_F(DialogTest, NestedModalDialogsEndInOrder)
{
    const std::vector<BYTE> bytes = CompileTemplate(kNavigation);
    std::vector<std::string> order;
    CDialog outer;
    outer.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()));
    // The outer callback queues the inner one only when it is itself running, so the inner DoModal
    // is the one that takes it.
    m_dialogs.Push(
        [&](CDialog* pOuter)
        {
            CDialog inner;
            inner.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), pOuter);
            m_dialogs.Push(
                [&](CDialog* pInner)
                {
                    // The inner dialog was given pOuter as its parent, so the outer one is its
                    // owner and stays disabled until the inner one ends.
                    EXPECT_FALSE(pOuter->IsWindowEnabled());
                    EXPECT_EQ(::GetWindow(pInner->GetSafeHwnd(), GW_OWNER), pOuter->GetSafeHwnd());
                    pInner->EndDialog(5);
                });
            // The inner loop returns its own result, 5, while the outer dialog is still running.
            EXPECT_EQ(inner.DoModal(), 5);
            order.push_back("inner");
            EXPECT_TRUE(pOuter->IsWindowEnabled());
            EXPECT_TRUE(pOuter->IsModalRunning());
            // EndDialog does not leave the callback: the next line still runs, and the outer
            // DoModal returns afterwards.
            pOuter->EndDialog(IDOK);
            order.push_back("outer");
        });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
    const std::vector<CDialogRecord> log = m_dialogs.GetLog();
    ASSERT_EQ(log.size(), 2u);
    // Records stand in the order the dialogs were opened, not the order they ended, so the outer
    // one is first although the inner one finished before it.
    EXPECT_EQ(log[0].nResult, IDOK);
    EXPECT_EQ(log[1].nResult, 5);
}

TEST_F(DialogTest, ModelessKeyboardInterface)
{
    const std::vector<BYTE> bytes = CompileTemplate(kNavigation);
    CLogDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
    ASSERT_TRUE(dlg.IsWindowVisible());
    Pump();
    // WM_INITDIALOG answered TRUE: the first tab stop, its text selected.
    EXPECT_EQ(FocusId(), 11);
    // The answer packs start and end of the selection: 0 and 3 cover all of "abc".
    EXPECT_EQ(dlg.SendDlgItemMessage(11, EM_GETSEL, 0, 0), MAKELONG(0, 3));
    dlg.m_log.clear();

    struct Step
    {
        UINT vk;
        UINT mods;
        int focus;
    };
    // Tab skips the hidden button and stops once per group; Shift+Tab goes
    // back; the arrows stay inside the radio group and skip the disabled one.
    const Step steps[] = {{VK_TAB, ModNone, 21},  {VK_TAB, ModNone, 31},  {VK_TAB, ModNone, 1},
                          {VK_TAB, ModNone, 2},   {VK_TAB, ModNone, 11},  {VK_TAB, ModShift, 2},
                          {VK_TAB, ModShift, 1},  {VK_TAB, ModShift, 31}, {VK_TAB, ModShift, 21},
                          {VK_DOWN, ModNone, 22}, {VK_DOWN, ModNone, 24}, {VK_DOWN, ModNone, 21},
                          {VK_UP, ModNone, 24}};
    // Each step starts from the focus the one before it left, so the order matters. Tab goes 11,
    // 21, 31, 1, 2 and wraps to 11. In the group, Down goes from 22 to 24, then wraps to 21, and
    // Up from 21 wraps back to 24.
    for (const Step& s : steps)
    {
        PressKey(s.vk, s.mods);
        Pump();
        EXPECT_EQ(FocusId(), s.focus) << "after key " << s.vk;
    }
    // The auto radio buttons were clicked as the arrows reached them.
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"cmd:22", "cmd:24", "cmd:21", "cmd:24"}));
    // The last arrow ended on 24, and checking it cleared 21, as a group has one checked button.
    EXPECT_EQ(dlg.IsDlgButtonChecked(24), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(21), 0u);

    // Enter on a radio button presses the default button; the default mark
    // follows the focus to a push button and comes back.
    dlg.m_log.clear();
    PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"cmd:1"}));
    EXPECT_FALSE(dlg.IsWindowVisible()); // OnOK ended the modeless dialog
    // Ending a modeless dialog hides its window but does not destroy it, so the same dialog can be
    // shown again and used further.
    dlg.ShowWindow(SW_SHOW);
    dlg.GotoDlgCtrl(dlg.GetDlgItem(31));
    // The low four bits of the style hold the button type: 1 is a default push button, 0 a plain
    // one. The mark has moved from OK to 31.
    EXPECT_EQ(GetWindowLong(::GetDlgItem(dlg, 31), GWL_STYLE) & 0x0F, 1);
    EXPECT_EQ(GetWindowLong(::GetDlgItem(dlg, 1), GWL_STYLE) & 0x0F, 0);
    dlg.m_log.clear();
    PressKey(VK_RETURN);
    Pump();
    // Enter presses the focused button 31, not OK, and the dialog stays open.
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"cmd:31"}));
    dlg.GotoDlgCtrl(dlg.GetDlgItem(11));
    EXPECT_EQ(GetWindowLong(::GetDlgItem(dlg, 31), GWL_STYLE) & 0x0F, 0);
    EXPECT_EQ(GetWindowLong(::GetDlgItem(dlg, 1), GWL_STYLE) & 0x0F, 1);

    // DM_SETDEFID moves the default; Enter in the edit presses it.
    dlg.SetDefID(2);
    // The low word is the new default id, 2, and the high word the mark that there is one.
    EXPECT_EQ(dlg.GetDefID(), static_cast<DWORD>(MAKELONG(2, DC_HASDEFID)));
    dlg.m_log.clear();
    PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"cmd:2"}));
    // Command 2 is IDCANCEL, which hid the dialog, so it is shown again. The default then returns
    // to button 1 for the steps that follow.
    dlg.ShowWindow(SW_SHOW);
    dlg.SetDefID(1);

    // Mnemonics: the static's goes to the edit after it; a push button's
    // clicks it; a radio button's focuses and clicks it. Typed letters in
    // the edit stay there.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(21));
    PressKey('N', ModAlt);
    Pump();
    EXPECT_EQ(FocusId(), 11);
    // Without Alt, "g" is plain text for the edit, even though it is also the mnemonic of button
    // 31.
    TypeText("g");
    Pump();
    EXPECT_EQ(FocusId(), 11);
    dlg.m_log.clear();
    PressKey('G', ModAlt);
    Pump();
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"cmd:31"}));
    PressKey('B', ModAlt);
    Pump();
    EXPECT_EQ(FocusId(), 22);
    EXPECT_EQ(dlg.IsDlgButtonChecked(22), 1u);

    // WM_NEXTDLGCTL, and the focus comes back when the dialog is activated
    // again.
    dlg.NextDlgCtrl();
    EXPECT_EQ(FocusId(), 31);
    dlg.PrevDlgCtrl();
    EXPECT_EQ(FocusId(), 21);
    CDialog other;
    ASSERT_TRUE(other.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
    other.SetActiveWindow();
    EXPECT_EQ(FocusId(), 11);
    // Both dialogs come from one template and share their ids, so the focused id alone cannot tell
    // which dialog has the focus; its parent can.
    EXPECT_EQ(GetParent(GetFocus()), other.GetSafeHwnd());
    dlg.SetActiveWindow();
    // The first dialog gets back the control it had when it lost the activation, not its first tab
    // stop.
    EXPECT_EQ(FocusId(), 21);
    EXPECT_EQ(GetParent(GetFocus()), dlg.GetSafeHwnd());
    other.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(DialogTest, ChildDialogJoinsTheTabOrderOfItsParent)
{
    const std::vector<BYTE> page = CompileTemplate(R"(
DIALOGEX 200 0, 0, 100, 40
STYLE WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT
FONT 9, "宋体"
{
    CONTROL "", 41, "Edit", WS_TABSTOP, 4, 4, 60, 12
    CONTROL "P&ush", 42, "Button", WS_TABSTOP, 4, 20, 60, 12
}
)");
    const std::vector<BYTE> host = CompileTemplate(R"(
DIALOGEX 201 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT
FONT 9, "宋体"
{
    CONTROL "", 11, "Edit", WS_TABSTOP, 4, 4, 60, 12
    CONTROL "OK", 1, "Button", 1 | WS_TABSTOP, 140, 80, 50, 14
}
)");
    CLogDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(host.data())));
    CLogDialog child;
    // Passing &dlg makes the page a child window of the dialog, since its template asks for
    // WS_CHILD.
    ASSERT_TRUE(child.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(page.data()), &dlg));
    // The template gives no extended style, so this one was added on creation. It lets the
    // keyboard navigation go into the page's controls.
    EXPECT_TRUE(child.GetExStyle() & WS_EX_CONTROLPARENT);
    EXPECT_FALSE(child.GetStyle() & WS_CAPTION);
    // The page was made last, on top of the dialog's controls: it comes
    // first in the tab order.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(11));
    // One full round: from 11 to OK, then into the page through 41 and 42, and out again to 11.
    const int expected[] = {1, 41, 42, 11};
    for (int id : expected)
    {
        PressKey(VK_TAB);
        Pump();
        EXPECT_EQ(FocusId(), id);
    }
    // A mnemonic inside the page clicks its button; Esc from inside the
    // page reaches the outer dialog.
    child.m_log.clear();
    PressKey('U', ModAlt);
    Pump();
    // A button sends its command to its parent, so the click shows in the page's log and not in
    // the dialog's.
    EXPECT_EQ(child.m_log, (std::vector<std::string>{"cmd:42"}));
    dlg.m_log.clear();
    // The page has no Cancel button of its own, so the command 2 is expected from the outer
    // dialog.
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"cmd:2"}));
    dlg.DestroyWindow();
}

TEST_F(DialogTest, BackgroundComesFromCtlColorDlg)
{
    class Tinted : public CDialog
    {
    public:
        // The object owns the brush and frees it in its destructor. Returning it from
        // WM_CTLCOLORDLG does not pass it on, so it has to last as long as the window may paint.
        HBRUSH m_brush = CreateSolidBrush(RGB(10, 200, 30));
        ~Tinted() override { DeleteObject(m_brush); }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // Returns before the base class, whose answer would put the default background back.
            if (message == WM_CTLCOLORDLG) return reinterpret_cast<LRESULT>(m_brush);
            return CDialog::WindowProc(message, wParam, lParam);
        }
    };
    const std::vector<BYTE> bytes = CompileTemplate(R"(
DIALOG 9 0, 0, 60, 30
STYLE WS_POPUP | WS_VISIBLE
{
}
)");
    for (bool tinted : {false, true})
    {
        Tinted t;
        CDialog plain;
        // Both branches are CDialog lvalues, so d refers to the real object and the override in
        // Tinted is still called.
        CDialog& d = tinted ? static_cast<CDialog&>(t) : plain;
        ASSERT_TRUE(d.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
        // Paints at once, so the pixel read next holds the background. The template has no
        // controls, so nothing covers the point 5, 5.
        d.UpdateWindow();
        CClientDC dc(&d);
        EXPECT_EQ(dc.GetPixel(5, 5), tinted ? RGB(10, 200, 30) : GetSysColor(COLOR_3DFACE));
        d.DestroyWindow();
    }
}

TEST_F(DialogTest, PictureOfADialogWithAListBox)
{
    const std::vector<BYTE> bytes = CompileTemplate(R"(
DIALOGEX 400 0, 0, 180, 110
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT
CAPTION "选择仓库"
FONT 9, "宋体"
{
    CONTROL "", 61, "ListBox", WS_BORDER | WS_TABSTOP | 0x0003, 7, 7, 110, 90
}
)");
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data())));
    HWND list = ::GetDlgItem(dlg, 61);
    for (const char* t : {"原料仓", "成品仓", "半成品仓", "Spare parts", "废品仓"})
        ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    ::SetFocus(list);
    // The list starts with no selection: the first Down takes item 0 and the second item 1, the
    // index expected below.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    dlg.UpdateWindow();
    // The picture goes to the temporary directory and its path is printed for a person to look at.
    // The test checks that saving works, not what the picture shows.
    const std::string path = ::testing::TempDir() + "dialog_listbox.png";
    EXPECT_TRUE(SaveWindowImage(dlg, path.c_str())) << path;
    std::printf("picture: %s\n", path.c_str());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, SampleInputDialogRunsFromItsCompiledTemplate)
{
    // The template is looked up by its id, so the resources must be registered before DoModal.
    RegisterSampleResources();
    class CInputDialog : public CDialog
    {
    public:
        CInputDialog() : CDialog(IDD_SAMPLE_INPUT) {}
        CString m_text = "初值";
        // Puts "初值" into the edit when the dialog opens and brings the edited text back when OK
        // ends it.
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_SAMPLE_EDIT, m_text); }
    };
    CInputDialog dlg;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            char cls[16] = {};
            GetClassName(::GetDlgItem(*p, IDC_SAMPLE_EDIT), cls, sizeof(cls));
            EXPECT_STREQ(cls, WC_EDIT);
            GetClassName(::GetDlgItem(*p, IDOK), cls, sizeof(cls));
            EXPECT_STREQ(cls, WC_BUTTON);
            EXPECT_FALSE(p->GetDlgItem(IDC_SAMPLE_PROMPT)->IsWindowVisible());
            // The edit has the focus with its loaded text selected, so
            // typing replaces it; Enter presses the default OK button.
            EXPECT_EQ(FocusId(), IDC_SAMPLE_EDIT);
            CString text;
            p->GetDlgItemText(IDC_SAMPLE_EDIT, text);
            EXPECT_EQ(text, "初值");
            // strlen counts bytes, so the selection is measured in bytes too: two characters of
            // three UTF-8 bytes each give an end of 6.
            EXPECT_EQ(p->SendDlgItemMessage(IDC_SAMPLE_EDIT, EM_GETSEL, 0, 0),
                      MAKELONG(0, std::strlen("初值")));
            TypeText("数量 12");
            PressKey(VK_RETURN);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_text, "数量 12");
    // One record means that no other dialog opened while this one ran.
    EXPECT_EQ(m_dialogs.GetLog().size(), 1u);
}
