// The drawn message box: layout, painting, keyboard and mouse, and its
// modal loop.
#include "platform/win/framework/WindowMessageBox.h"

#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

// Shows a modal message box that paints its own icon, text and buttons and finds the clicked
// button by its rectangle. Show builds a BoxState on its stack, lets Layout measure and place
// everything, creates the window with a pointer to that state, and pumps messages until an answer
// is stored. BoxProc gets the state back from the window and hands mouse, key and close messages
// to handlers that end in Answer, which ends the loop in Show. Focus and press changes only alter
// the state and invalidate the window; Paint draws from the state.
constexpr const char* kClassName = "FabMessageBox";
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonHeight = 24;
constexpr int kButtonMinWidth = 80;
constexpr int kButtonGap = 8;
constexpr int kTextMinWidth = 160;
constexpr int kTextMaxWidth = 480;

std::atomic<MessageBoxTextTranslator> g_translator{nullptr};

// The pointer is loaded once into a local, so a translator replaced between the test and the call
// cannot turn into a null call.
CString Translate(LPCTSTR psz)
{
    MessageBoxTextTranslator pfn = g_translator.load();
    return pfn ? pfn(psz) : CString(psz);
}

// The '&' marks the access key that AccessKey looks for and DrawText underlines. OK and Cancel
// have none: Enter and Esc serve them. IDOK takes the default branch.
const char* ButtonText(int answer)
{
    switch (answer)
    {
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    case IDNO:
        return "&No";
    case IDTRYAGAIN:
        return "&Try Again";
    case IDCONTINUE:
        return "&Continue";
    default:
        return "OK";
    }
}

// The letter after the '&' of a button text, lower case; 0 without one.
int AccessKey(const CString& label)
{
    // The bound leaves out the last character, so a trailing '&' never reads past the end of the
    // text.
    for (int i = 0; i + 1 < label.GetLength(); ++i)
    {
        if (label[i] != '&') continue;
        const unsigned char c = static_cast<unsigned char>(label[i + 1]);
        // A doubled '&' is a literal ampersand, so both characters are skipped: "Save && &Quit"
        // passes over the pair and gives 'q'.
        if (c == '&')
        {
            ++i;
            continue;
        }
        // A translated label may have a non-ASCII byte after the '&'; it counts as no key,
        // matching OnChar, which drops such characters as well.
        return c < 0x80 ? std::tolower(c) : 0;
    }
    return 0;
}

struct Button
{
    int answer = IDOK;
    CString label;
    RECT rc{};
};

// Everything one box knows. It lives on the stack of CWindowMessageBox::Show while the window
// holds a bare pointer to it, so the window must be destroyed before Show returns.
struct BoxState
{
    CMessageBoxRequest request;
    std::vector<Button> buttons;
    RECT textRect{};
    RECT iconRect{};
    int focus = 0;    // index of the focused button
    int pressed = -1; // button held down with the mouse
    bool hot = false; // the pointer is over the pressed button
    int answer = 0;   // 0 while the box waits
};

// Creates a new font on each call. The caller owns it and must delete it, after selecting it out
// of its device context. Layout and Paint both use it, so the text is measured and drawn in the
// same face.
HFONT MessageFont()
{
    NONCLIENTMETRICS ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    return CreateFontIndirect(&ncm.lfMessageFont);
}

// The answer Esc and the close box give; 0 when the box has no way out
// but its buttons.
int CancelAnswer(const BoxState& s)
{
    for (const Button& b : s.buttons)
        if (b.answer == IDCANCEL) return IDCANCEL;
    // For Yes and No there is no Cancel and more than one button, so the result is 0; Answer
    // ignores that and the box stays open.
    return s.buttons.size() == 1 && s.buttons[0].answer == IDOK ? IDOK : 0;
}

// The answer of a box ended with nobody to answer it (the program's end,
// a box that could not be shown): the one that does nothing, Cancel, else
// No, else Abort; a box with OK alone is only told.
int NothingAnswer(const BoxState& s, int defaultAnswer)
{
    // The outer loop runs over the answers, so their order decides and not the order of the
    // buttons: Retry and Cancel give Cancel, and Abort, Retry and Ignore give Abort.
    for (int answer : {IDCANCEL, IDNO, IDABORT, IDOK})
        for (const Button& b : s.buttons)
            if (b.answer == answer) return answer;
    return defaultAnswer;
}

// Places the icon, the text and the buttons; returns the client size.
SIZE Layout(BoxState& s)
{
    // The window does not exist yet, since its size depends on this result, so the text is
    // measured in a memory device context.
    HDC hdc = CreateCompatibleDC(nullptr);
    HFONT font = MessageFont();
    HGDIOBJ old = SelectObject(hdc, font);

    // DT_NOPREFIX shows an '&' in the message as it is. Paint must use the same flags apart from
    // DT_CALCRECT, or its lines would break differently from the ones measured here.
    const UINT textFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_CALCRECT;
    RECT text{0, 0, kTextMaxWidth, 0};
    const CString& body = s.request.strText;
    DrawText(hdc, body.GetString(), body.GetLength(), &text, textFormat);
    // DT_CALCRECT shrinks the rectangle to the widest line, so a short text is brought back up to
    // the minimum width.
    text.right = std::max<LONG>(text.right, kTextMinWidth);

    int buttonsWidth = 0;
    for (Button& b : s.buttons)
    {
        RECT rc{0, 0, 0, 0};
        DrawText(hdc, b.label.GetString(), b.label.GetLength(), &rc, DT_SINGLELINE | DT_CALCRECT);
        const int w = std::max<int>(kButtonMinWidth, rc.right - rc.left + 24);
        // Only the width matters here; the last loop moves the rectangle to its place once the
        // total width is known.
        b.rc = RECT{0, 0, w, kButtonHeight};
        buttonsWidth += w;
    }
    // Gaps lie only between buttons, so there must be at least one button. Two buttons of 80 make
    // 80 + 80 + 8 = 168.
    buttonsWidth += kButtonGap * static_cast<int>(s.buttons.size() - 1);
    SelectObject(hdc, old);
    DeleteObject(font);
    DeleteDC(hdc);

    const bool icon = s.request.GetIcon() != 0;
    const int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    const int textHeight = text.bottom - text.top;
    const int contentHeight = std::max(textHeight, icon ? kIconSize : 0);
    // The wider of the two rows decides. With an icon and a text 160 wide the text row needs 56 +
    // 160 + 12 = 228, and two buttons of 80 need 168 + 24 = 192, so the box is 228 wide.
    const int width =
        std::max<int>(textLeft + (text.right - text.left) + kMargin, buttonsWidth + 2 * kMargin);
    s.iconRect = RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    // Centres a text lower than the icon beside it: 16 high next to an icon of 32, it starts at 12
    // + (32 - 16) / 2 = 20. A taller text starts at the margin.
    const int textTop = kMargin + (contentHeight - textHeight) / 2;
    s.textRect = RECT{textLeft, textTop, width - kMargin, textTop + textHeight};

    const int buttonsTop = kMargin + contentHeight + kMargin + 4;
    // The row of buttons is centred: in a width of 228, a row of 168 starts at 30 and its second
    // button at 30 + 80 + 8 = 118.
    int x = (width - buttonsWidth) / 2;
    for (Button& b : s.buttons)
    {
        const int w = b.rc.right - b.rc.left;
        b.rc = RECT{x, buttonsTop, x + w, buttonsTop + kButtonHeight};
        x += w + kButtonGap;
    }
    return SIZE{width, buttonsTop + kButtonHeight + kMargin};
}

void DrawBoxIcon(HDC hdc, const RECT& rc, UINT icon)
{
    // The null pen leaves the filled shape without an outline; the marks below select pens of
    // their own.
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    HBRUSH fill = nullptr;
    COLORREF markColor = RGB(255, 255, 255);
    switch (icon)
    {
    case MB_ICONHAND:
        fill = CreateSolidBrush(RGB(204, 32, 32));
        break;
    case MB_ICONQUESTION:
        fill = CreateSolidBrush(RGB(32, 96, 192));
        break;
    case MB_ICONEXCLAMATION:
        fill = CreateSolidBrush(RGB(240, 192, 0));
        markColor = RGB(0, 0, 0);
        break;
    default:
        fill = CreateSolidBrush(RGB(32, 96, 192));
        break;
    }
    HGDIOBJ oldBrush = SelectObject(hdc, fill);
    if (icon == MB_ICONEXCLAMATION)
    {
        const POINT tri[3] = {{(rc.left + rc.right) / 2, rc.top + 1},
                              {rc.right - 1, rc.bottom - 2},
                              {rc.left + 1, rc.bottom - 2}};
        Polygon(hdc, tri, 3);
    }
    else
    {
        Ellipse(hdc, rc.left, rc.top, rc.right, rc.bottom);
    }
    // The old brush goes back first, because a brush must not be deleted while it is selected into
    // a device context.
    SelectObject(hdc, oldBrush);
    DeleteObject(fill);
    SelectObject(hdc, oldPen);

    if (icon == MB_ICONHAND)
    {
        HPEN pen = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
        oldPen = SelectObject(hdc, pen);
        // The arms of the cross end this far inside the disc: 10 pixels for an icon of 32.
        const int d = (rc.right - rc.left) / 4 + 2;
        MoveToEx(hdc, rc.left + d, rc.top + d, nullptr);
        LineTo(hdc, rc.right - d, rc.bottom - d);
        MoveToEx(hdc, rc.right - d, rc.top + d, nullptr);
        LineTo(hdc, rc.left + d, rc.bottom - d);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
        return;
    }
    // The mark is drawn with a round pen rather than written in a face: a
    // face or size the program has not used yet is looked up and loaded
    // first, and the box would reach the screen that much later.
    const int size = rc.right - rc.left;
    const int cx = (rc.left + rc.right) / 2;
    // All measures follow from the icon's size. At 32 the stroke is 4, a dot has the radius 4 * 2
    // / 3 + 1 = 3, and the mark keeps 6 pixels away from top and bottom.
    const int stroke = std::max(3, size / 8);
    HPEN pen = CreatePen(PS_SOLID, stroke, markColor);
    HBRUSH dotBrush = CreateSolidBrush(markColor);
    HGDIOBJ oldMarkPen = SelectObject(hdc, pen);
    auto dot = [&](int y)
    {
        const int r = stroke * 2 / 3 + 1;
        HGDIOBJ oldDotPen = SelectObject(hdc, GetStockObject(NULL_PEN));
        HGDIOBJ oldDotBrush = SelectObject(hdc, dotBrush);
        Ellipse(hdc, cx - r, y - r, cx + r + 1, y + r + 1);
        SelectObject(hdc, oldDotBrush);
        SelectObject(hdc, oldDotPen);
    };
    auto line = [&](int x0, int y0, int x1, int y1)
    {
        MoveToEx(hdc, x0, y0, nullptr);
        LineTo(hdc, x1, y1);
    };
    const int top = rc.top + size / 5;
    const int bottom = rc.bottom - size / 5;
    if (icon == MB_ICONQUESTION)
    {
        // A hook over the top, its tail down to the middle, and the dot.
        const double r = size / 6.0;
        const double hx = cx, hy = top + r;
        std::vector<POINT> hook;
        // Goes clockwise in steps of 20 degrees from the left side over the top to the lower
        // right, 14 points in all. The sine is subtracted because y grows downwards.
        for (int deg = 200; deg >= -60; deg -= 20)
        {
            const double a = deg * 3.14159265358979 / 180.0;
            hook.push_back(POINT{static_cast<LONG>(hx + r * std::cos(a) + 0.5),
                                 static_cast<LONG>(hy - r * std::sin(a) + 0.5)});
        }
        Polyline(hdc, hook.data(), static_cast<int>(hook.size()));
        line(hook.back().x, hook.back().y, cx, bottom - size / 4);
        dot(bottom);
    }
    else if (icon == MB_ICONEXCLAMATION)
    {
        line(cx, top, cx, bottom - size / 4);
        dot(bottom);
    }
    else
    {
        dot(top);
        line(cx, top + size / 4, cx, bottom);
    }
    SelectObject(hdc, oldMarkPen);
    DeleteObject(pen);
    DeleteObject(dotBrush);
}

void DrawButton(HDC hdc, const Button& b, bool focused, bool down)
{
    RECT rc = b.rc;
    if (focused)
    {
        // The button Enter presses has a dark outline.
        FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The button face moves in by a pixel so that it does not paint over the outline.
        InflateRect(&rc, -1, -1);
    }
    DrawFrameControl(hdc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
    RECT text = rc;
    // The label moves with the face, which makes the button look pressed.
    if (down) OffsetRect(&text, 1, 1);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    // Without DT_NOPREFIX the '&' is not shown but underlines the letter after it, the one OnChar
    // accepts.
    DrawText(hdc, b.label.GetString(), b.label.GetLength(), &text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused)
    {
        RECT ring = rc;
        InflateRect(&ring, -4, -4);
        DrawFocusRect(hdc, &ring);
    }
}

void Paint(HWND hWnd, BoxState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (!hdc) return;
    if (const UINT icon = s.request.GetIcon()) DrawBoxIcon(hdc, s.iconRect, icon);
    HFONT font = MessageFont();
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = s.textRect;
    DrawText(hdc, s.request.strText.GetString(), s.request.strText.GetLength(), &text,
             DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    for (size_t i = 0; i < s.buttons.size(); ++i)
    {
        const int index = static_cast<int>(i);
        // A held button looks pressed only while the pointer is over it, which shows whether
        // letting go now would count.
        DrawButton(hdc, s.buttons[i], index == s.focus, index == s.pressed && s.hot);
    }
    SelectObject(hdc, old);
    DeleteObject(font);
    EndPaint(hWnd, &ps);
}

// Gives the index of the button at a client position, or -1 in the gaps and margins. The
// rectangles do not overlap, so the first hit is the only one.
int ButtonAt(const BoxState& s, POINT pt)
{
    for (size_t i = 0; i < s.buttons.size(); ++i)
        if (PtInRect(&s.buttons[i].rc, pt)) return static_cast<int>(i);
    return -1;
}

void SetFocusButton(HWND hWnd, BoxState& s, int index)
{
    const int n = static_cast<int>(s.buttons.size());
    // Wraps at both ends. In C++ the remainder of a negative number is not positive, hence the
    // added n: with three buttons -1 becomes 2, and 3 becomes 0. There must be at least one
    // button.
    index = ((index % n) + n) % n;
    if (index == s.focus) return;
    s.focus = index;
    InvalidateRect(hWnd, nullptr, TRUE);
}

void Answer(BoxState& s, int answer)
{
    // The first answer stays, so a later message cannot change it, and 0, which CancelAnswer gives
    // for a box without a way out, leaves the box waiting.
    if (answer && !s.answer) s.answer = answer;
}

BoxState* StateOf(HWND hWnd)
{
    return reinterpret_cast<BoxState*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
}

void OnKeyDown(HWND hWnd, BoxState& s, UINT vk)
{
    switch (vk)
    {
    case VK_RETURN:
    case VK_SPACE:
        // Takes the focused button, which need not be the default one after Tab, an arrow key or a
        // mouse press has moved the focus.
        Answer(s, s.buttons[static_cast<size_t>(s.focus)].answer);
        break;
    case VK_ESCAPE:
        Answer(s, CancelAnswer(s));
        break;
    case VK_TAB:
        // GetKeyState is negative while the key is down, so Shift+Tab goes backwards.
        SetFocusButton(hWnd, s, s.focus + (GetKeyState(VK_SHIFT) < 0 ? -1 : 1));
        break;
    case VK_LEFT:
    case VK_UP:
        SetFocusButton(hWnd, s, s.focus - 1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        SetFocusButton(hWnd, s, s.focus + 1);
        break;
    default:
        break;
    }
}

void OnChar(BoxState& s, UINT ch)
{
    if (ch >= 0x80) return;
    const int key = std::tolower(static_cast<int>(ch));
    // When two labels share a letter the first button wins, because Answer keeps the first answer
    // it gets.
    for (const Button& b : s.buttons)
        if (AccessKey(b.label) == key) Answer(s, b.answer);
}

void OnMouse(HWND hWnd, BoxState& s, UINT msg, POINT pt)
{
    const int at = ButtonAt(s, pt);
    // The class has CS_DBLCLKS, so the second of two quick presses comes as a double click; it has
    // to count as a press too.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)
    {
        if (at < 0) return;
        s.pressed = at;
        s.hot = true;
        s.focus = at;
        // With the capture the box still gets the moves and the release when the pointer leaves it
        // during the press.
        SetCapture(hWnd);
        InvalidateRect(hWnd, nullptr, TRUE);
        return;
    }
    if (s.pressed < 0) return;
    const bool hot = at == s.pressed;
    if (msg == WM_MOUSEMOVE)
    {
        // Repaints only when the pointer crosses the edge of the pressed button, not on every
        // move.
        if (hot == s.hot) return;
        s.hot = hot;
        InvalidateRect(hWnd, nullptr, TRUE);
        return;
    }
    // Button up: the press counts only where it began.
    const int pressed = s.pressed;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: BoxProc then sees no press
    // left to cancel. The local copy keeps the index for the answer.
    s.pressed = -1;
    s.hot = false;
    ReleaseCapture();
    InvalidateRect(hWnd, nullptr, TRUE);
    if (hot) Answer(s, s.buttons[static_cast<size_t>(pressed)].answer);
}

LRESULT CALLBACK BoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
    {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // Stores the BoxState that Show passed to CreateWindowEx. DefWindowProc must still see the
        // message, since its result decides whether creation goes on.
        SetWindowLongPtr(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
    BoxState* s = StateOf(hWnd);
    // Messages that come before WM_NCCREATE find no state yet and get the default handling.
    if (!s) return DefWindowProc(hWnd, msg, wParam, lParam);
    switch (msg)
    {
    case WM_PAINT:
        Paint(hWnd, *s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        OnMouse(hWnd, *s, msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture in the middle of a press, so the release will not come
        // here; the press is dropped without an answer.
        if (s->pressed >= 0 && reinterpret_cast<HWND>(lParam) != hWnd)
        {
            s->pressed = -1;
            s->hot = false;
            InvalidateRect(hWnd, nullptr, TRUE);
        }
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hWnd, *s, static_cast<UINT>(wParam));
        return 0;
    // Alt with a letter comes as WM_SYSCHAR, so a letter answers with or without Alt. Both
    // messages are made by TranslateMessage in the loop of Show.
    case WM_CHAR:
    case WM_SYSCHAR:
        OnChar(*s, static_cast<UINT>(wParam));
        return 0;
    case WM_CLOSE:
        // The default handling would destroy the window. Here only the answer is set, and Show
        // destroys the window once the owner is enabled again.
        Answer(*s, CancelAnswer(*s));
        return 0;
    default:
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

void RegisterBoxClass()
{
    WNDCLASS existing{};
    // The class stays registered after a box closes, so later boxes find it and reuse it.
    if (GetClassInfo(nullptr, kClassName, &existing)) return;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &BoxProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour used as a class brush is given as its index plus one, so that colour 0
    // differs from no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_3DFACE + 1));
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
}

HWND OwnerOf(const CMessageBoxRequest& request)
{
    HWND owner = request.pOwner ? request.pOwner->GetSafeHwnd() : nullptr;
    if (!owner || !IsWindow(owner))
        if (CWnd* pMain = AfxGetMainWnd()) owner = pMain->GetSafeHwnd();
    if (!owner || !IsWindow(owner)) owner = GetActiveWindow();
    // The root window is taken because Show disables the owner: disabling just a child would leave
    // the rest of its window open to input.
    return owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
}

// Centred over the owner when it is shown, else on the screen; always
// wholly on the screen.
POINT Place(HWND owner, SIZE size)
{
    const SIZE screen = GetScreenSize();
    RECT area{0, 0, screen.cx, screen.cy};
    // A hidden or minimised owner has no useful place on the screen, so the box is centred on the
    // screen instead.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    LONG x = (area.left + area.right - size.cx) / 2;
    LONG y = (area.top + area.bottom - size.cy) / 2;
    // On a screen 1000 wide, a box of 300 over an owner from 900 to 1000 would start at 800 and is
    // moved back to 700. The inner maximum keeps the upper limit from falling below 0, which
    // std::clamp does not allow; a box wider than the screen starts at 0.
    x = std::clamp<LONG>(x, 0, std::max<LONG>(0, screen.cx - size.cx));
    y = std::clamp<LONG>(y, 0, std::max<LONG>(0, screen.cy - size.cy));
    return POINT{x, y};
}

} // namespace

MessageBoxTextTranslator SetMessageBoxTextTranslator(MessageBoxTextTranslator pfn)
{
    return g_translator.exchange(pfn);
}

CString AfxTranslateFrameworkText(LPCTSTR pszText)
{
    return Translate(pszText);
}

int CWindowMessageBox::Show(const CMessageBoxRequest& request)
{
    BoxState s;
    s.request = request;
    // Compares the primary language alone, so every regional form of English keeps the texts
    // untranslated.
    const bool english = PRIMARYLANGID(request.wLanguageId) == LANG_ENGLISH;
    for (int answer : request.GetButtonAnswers())
    {
        const char* pszText = ButtonText(answer);
        s.buttons.push_back(Button{answer, english ? CString(pszText) : Translate(pszText), RECT{}});
    }
    const int defaultAnswer = request.GetDefaultAnswer();
    // If no button has the default answer, the focus stays on the first one.
    for (size_t i = 0; i < s.buttons.size(); ++i)
        if (s.buttons[i].answer == defaultAnswer) s.focus = static_cast<int>(i);

    RegisterBoxClass();
    const SIZE client = Layout(s);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | ((request.nType & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
    RECT rc{0, 0, client.cx, client.cy};
    // Grows the client size by caption and borders, so it needs the same styles as CreateWindowEx
    // below. The left and top edges may become negative, which is why the size is taken from
    // differences.
    AdjustWindowRectEx(&rc, style, FALSE, exStyle);
    const SIZE size{rc.right - rc.left, rc.bottom - rc.top};
    HWND owner = OwnerOf(request);
    const POINT at = Place(owner, size);

    HWND hWnd = CreateWindowEx(exStyle, kClassName, request.strCaption.GetString(), style, at.x,
                               at.y, size.cx, size.cy, owner, nullptr, nullptr, &s);
    // Leaves before the owner is disabled, so there is nothing to undo.
    if (!hWnd) return NothingAnswer(s, defaultAnswer);

    HWND previousFocus = GetFocus();
    // An owner that is already disabled, by an outer modal box for instance, is left alone and so
    // is not enabled too early when this box ends.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    ShowWindow(hWnd, SW_SHOW);
    SetFocus(hWnd);

    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    // Dispatches the messages of all the thread's windows, so the rest of the program keeps
    // painting while the box waits. The window is tested too, because it may be destroyed without
    // an answer, for example together with its owner.
    while (!s.answer && IsWindow(hWnd))
    {
        // GetMessage returns 0 for WM_QUIT and takes it off the queue, so its exit code is kept to
        // post it again at the end.
        if (!GetMessage(&msg, nullptr, 0, 0))
        {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (!s.answer) s.answer = NothingAnswer(s, defaultAnswer);

    // The owner takes activation back before the box goes.
    if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(hWnd))
    {
        // Activation moves only if the box still has it, so a window the user has switched to
        // meanwhile is not disturbed.
        if (owner && IsWindow(owner) && GetActiveWindow() == hWnd) SetActiveWindow(owner);
        DestroyWindow(hWnd);
    }
    // Comes after the owner is enabled and the box is gone, since a disabled window cannot take
    // the focus.
    if (previousFocus && IsWindow(previousFocus)) SetFocus(previousFocus);
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return s.answer;
}
