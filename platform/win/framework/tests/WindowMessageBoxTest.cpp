// The drawn message box on the headless host: answers from the keyboard
// and the mouse, the owner disabled meanwhile, a quit request, translated
// button texts, and what it draws.
#include "WinTestSupport.h"

#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"

#include <functional>
#include <utility>

namespace
{

// Runs a step from inside the box's modal loop, once the box is up.
std::function<void(HWND)> g_inside;

// SetTimer was given no window, so this runs from whichever loop is dispatching messages at the
// time: during Show that is the box's own modal loop, and the active window is then the box.
void CALLBACK RunInside(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer keeps firing until it is killed, so this comes first: a step that pumps messages or
    // outlives one interval would otherwise be run again.
    KillTimer(nullptr, id);
    if (g_inside) g_inside(GetActiveWindow());
}

class WindowMessageBoxTest : public WinTest
{
protected:
    WindowMessageBoxTest()
    {
        InstallWindowDrawing();
        m_owner = Make("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400);
    }
    ~WindowMessageBoxTest() override
    {
        // The step can hold references to locals of the finished test, and the translator would
        // carry over into the next one, so both are reset here.
        g_inside = nullptr;
        SetMessageBoxTextTranslator(nullptr);
    }

    // Blocks until the box is answered and returns the chosen button's id. Without a step, the
    // answering keys must already be queued by Key, or nothing ends the box.
    int Show(const char* text, UINT type, std::function<void(HWND)> inside = nullptr)
    {
        g_inside = std::move(inside);
        // The timer has to be set before the box opens, because the Show call below returns only
        // after the answer.
        if (g_inside) SetTimer(nullptr, 0, 10, &RunInside);
        CMessageBoxRequest request;
        request.strText = text;
        request.strCaption = "Question";
        request.nType = type;
        return CWindowMessageBox().Show(request);
    }

    static void Key(UINT vk)
    {
        InjectKey(vk, KeyAction::Down);
        InjectKey(vk, KeyAction::Up);
    }

    HWND m_owner = nullptr;
};

struct KeyCase
{
    UINT type;
    std::vector<UINT> keys; // virtual keys, pressed in turn
    int answer;
};

TEST_F(WindowMessageBoxTest, KeyboardAnswers)
{
    // Expected answers follow the button order. In MB_OKCANCEL one Tab moves from OK to Cancel; in
    // MB_ABORTRETRYIGNORE two Rights move from Abort past Retry to Ignore, which Space then
    // presses.
    const KeyCase cases[] = {
        {MB_YESNO, {'N'}, IDNO},
        {MB_YESNO, {'Y'}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        // Without a Cancel button Esc does nothing...
        {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},
        // ...except in a box with OK alone.
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {VK_RIGHT, VK_RIGHT, VK_SPACE}, IDIGNORE},
        {MB_RETRYCANCEL, {'R'}, IDRETRY},
        {MB_CANCELTRYCONTINUE, {'C'}, IDCONTINUE},
    };
    for (const KeyCase& c : cases)
    {
        // The keys are queued before the box exists and are read by its loop once it is up.
        for (UINT vk : c.keys)
            Key(vk);
        EXPECT_EQ(Show("Go on?", c.type), c.answer)
            << "type " << c.type << ", first key " << c.keys[0];
        // Activation has to return to the owner after each box, whichever key closed it.
        EXPECT_EQ(GetActiveWindow(), m_owner);
    }
}

TEST_F(WindowMessageBoxTest, OwnerIsDisabledWhileTheBoxIsUp)
{
    // Starts as true so that the check below fails if the step never ran.
    bool ownerEnabled = true;
    HWND box = nullptr;
    const int answer = Show("Wait", MB_OK,
                            [&](HWND hBox)
                            {
                                box = hBox;
                                ownerEnabled = IsWindowEnabled(m_owner) != FALSE;
                                Key(VK_RETURN);
                            });
    EXPECT_EQ(answer, IDOK);
    EXPECT_NE(box, m_owner);
    // The box's window must be gone by the time Show returns.
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
}

TEST_F(WindowMessageBoxTest, AClickCountsOnlyWhereItBegan)
{
    // One OK button, centred at the bottom of the client area.
    auto buttonCentre = [](HWND hBox)
    {
        RECT rc{};
        GetClientRect(hBox, &rc);
        return ClientToScreenPoint(hBox, POINT{rc.right / 2, rc.bottom - 24});
    };
    int answer = Show("Click", MB_OK, [&](HWND hBox) { Click(buttonCentre(hBox)); });
    EXPECT_EQ(answer, IDOK);

    // Pressed on the button, let go beside it: no answer; then Esc.
    answer =
        Show("Click", MB_OKCANCEL,
             [&](HWND hBox)
             {
                 RECT rc{};
                 GetClientRect(hBox, &rc);
                 // Two buttons share the row here, and 40 pixels left of the centre falls on the
                 // first, OK. Had the press alone counted, the answer would be IDOK instead of the
                 // IDCANCEL that Esc gives.
                 MouseDown(ClientToScreenPoint(hBox, POINT{rc.right / 2 - 40, rc.bottom - 24}));
                 MouseUp(ClientToScreenPoint(hBox, POINT{4, 4}));
                 Key(VK_ESCAPE);
             });
    EXPECT_EQ(answer, IDCANCEL);
}

TEST_F(WindowMessageBoxTest, CloseBoxAnswersCancel)
{
    // The close command is posted, not sent, so the step returns to the modal loop before the box
    // handles it.
    const int answer = Show("Close", MB_YESNOCANCEL,
                            [](HWND hBox) { PostMessage(hBox, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(answer, IDCANCEL);
}

// The program's end answers with the button that does nothing, whichever
// button is the default.
TEST_F(WindowMessageBoxTest, QuitRequestEndsTheBoxAndReachesTheOuterLoop)
{
    // Where there is a Cancel button it is the answer; without one it is No, Abort or the lone OK.
    // The DEFBUTTON rows show the default has no say: Ignore is the default in the Abort row, yet
    // Abort is expected.
    const std::pair<UINT, int> cases[] = {
        {MB_YESNO, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_OKCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDABORT},
        {MB_OK, IDOK},
    };
    for (const auto& [type, want] : cases)
    {
        const int answer = Show("Quit", type, [](HWND) { PostQuitMessage(3); });
        EXPECT_EQ(answer, want) << "type " << type;
        MSG msg{};
        // The box's loop has to leave the quit message for the outer loop, exit code included.
        // Removing it here also keeps it from ending the next case's box at once.
        ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 3u);
    }
}

TEST_F(WindowMessageBoxTest, AccessKeysFollowTheTranslatedTexts)
{
    // The letter after the ampersand is the access key, so this text moves No from N to X. Other
    // texts pass through unchanged.
    SetMessageBoxTextTranslator([](LPCTSTR psz) -> CString
                                { return CString(psz) == "&No" ? "Non (&X)" : psz; });
    Key('N'); // no longer a button's key
    Key('X');
    EXPECT_EQ(Show("Translated", MB_YESNO), IDNO);
}

TEST_F(WindowMessageBoxTest, DrawsIconTextAndButtons)
{
    // Filled in by the step, since the box and its pixels no longer exist once Show returns.
    COLORREF icon = 0, face = 0;
    LONG width = 0;
    std::string path = ::testing::TempDir() + "message-box.png";
    bool written = false;
    Show("A long question that the box wraps over more than one line, because it is wider "
         "than the box lets a line be.",
         MB_YESNO | MB_ICONQUESTION,
         [&](HWND hBox)
         {
             RECT rc{};
             GetClientRect(hBox, &rc);
             width = rc.right;
             // Forces the pending paint now; otherwise the pixels could be read before the box has
             // drawn itself.
             UpdateWindow(hBox);
             HDC hdc = GetDC(hBox);
             icon = GetPixel(hdc, 12 + 3, 12 + 16); // the left of the round icon
             face = GetPixel(hdc, rc.right - 3, 3);
             ReleaseDC(hBox, hdc);
             written = WriteWindowImage(hBox, path.c_str()) != FALSE;
             Key('Y');
         });
    EXPECT_EQ(icon, RGB(32, 96, 192));
    EXPECT_EQ(face, GetSysColor(COLOR_3DFACE));
    // The bound is 548: 480 for the text, a margin of 12 on either side, 32 for the icon and 12
    // between icon and text.
    EXPECT_LE(width, 480 + 2 * 12 + 32 + 12) << "long text wraps instead of widening the box";
    EXPECT_TRUE(written);
}

} // namespace

namespace
{

// The same translator is installed, but the request names English, so the button texts must bypass
// it and N must still answer No. The request is built by hand because the fixture's Show sets no
// language.
TEST_F(WindowMessageBoxTest, ABoxAskedInEnglishKeepsTheEnglishButtons)
{
    SetMessageBoxTextTranslator([](LPCTSTR psz) -> CString
                                { return CString(psz) == "&No" ? "Non (&X)" : psz; });
    InjectKey('N', KeyAction::Down);
    InjectKey('N', KeyAction::Up);
    CMessageBoxRequest request;
    request.strText = "English";
    request.nType = MB_YESNO;
    request.wLanguageId = LANG_ENGLISH;
    EXPECT_EQ(CWindowMessageBox().Show(request), IDNO) << "N is still the No button's key";
}

} // namespace
