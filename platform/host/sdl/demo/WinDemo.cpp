// A small program on whatever host is available: a frame with a drawing
// pad (clicks, double clicks and the wheel leave marks), a text pane (keys
// and typed characters, a blinking caret) and a button that asks a question
// in a message box. Its texts are in the interface font, as the programs'
// are. Every event it gets is written, one line each, to the
// file named by --log, so that a test can drive it from outside; F5 writes
// an image of the frame to the file named by --shot.
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/base/WinApp.h"
#include "platform/host/sdl/CreateHost.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/WndMsgMap.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WinKeys.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Runs a demo window whose input and answers are logged line by line for a driving test. main
// reads the options, creates the host and runs CDemoApp, which shows a CDemoFrame holding three
// child windows. The children's handlers change their own state, log and invalidate, and the next
// paint draws from that state. The log file and the image path are globals set before any window
// exists. The host must be created before the application runs and outlive it.
std::FILE* g_log = nullptr;
// While this is empty, F5 is logged as a key but writes no image.
std::string g_shotPath;
// With --ask-after: milliseconds after the first paint at which the frame
// asks its question by itself, with no input, so that a measuring tool can
// time how soon the message box is on screen.
int g_askAfterMs = -1;
constexpr UINT_PTR kAskTimer = 7;

void Log(const CString& line)
{
    // Without --log this does nothing, so callers need no check of their own.
    if (!g_log) return;
    std::fprintf(g_log, "%s\n", line.GetString());
    // Flushed per line so that a test following the file sees an event at once, not when the
    // buffer fills.
    std::fflush(g_log);
}

// Encodes one code point as one to four UTF-8 bytes: the lead byte carries the top bits, each
// further byte six more. U+20AC takes the three-byte branch and becomes E2 82 AC.
CString Utf8(UINT cp)
{
    std::string s;
    if (cp < 0x80)
        s += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return CString(s);
}

constexpr UINT kIdPad = 101;
constexpr UINT kIdText = 102;
constexpr UINT kIdAsk = 103;
constexpr UINT_PTR kCaretTimer = 1;

// Draws a grid and a mark where it was clicked.
class CPadWnd : public CWnd
{
public:
    DECLARE_MESSAGE_MAP()

protected:
    // Redraws the whole pad from m_marks, m_colour and m_wheel, so the mouse handlers never draw;
    // they update these and invalidate.
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(230, 240, 255));
        for (int x = 0; x < rc.right; x += 20)
            dc.FillSolidRect(x, 0, 1, rc.bottom, RGB(190, 205, 230));
        for (int y = 0; y < rc.bottom; y += 20)
            dc.FillSolidRect(0, y, rc.right, 1, RGB(190, 205, 230));
        // The square is 11 pixels wide, from 5 before the point to 5 after it, which centres it on
        // the click.
        for (const CPoint& pt : m_marks)
            dc.FillSolidRect(pt.x - 5, pt.y - 5, 11, 11, m_colour);
        CString text;
        text.Format("clicks: %d  wheel: %d", static_cast<int>(m_marks.size()), m_wheel);
        dc.SelectStockObject(DEFAULT_GUI_FONT);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(6, 6, text.GetString(), text.GetLength());
    }

    afx_msg void OnLButtonDown(UINT, CPoint point)
    {
        m_marks.push_back(point);
        // Taking the focus also stops the text pane's caret through its OnKillFocus.
        SetFocus();
        CString line;
        line.Format("click %d %d", point.x, point.y);
        Log(line);
        Invalidate();
    }

    // The second press of a double click arrives here instead of in OnLButtonDown, so a double
    // click adds one mark, not two, and then switches the colour of all marks between red and
    // green.
    afx_msg void OnLButtonDblClk(UINT, CPoint point)
    {
        m_colour = m_colour == RGB(200, 30, 30) ? RGB(30, 140, 30) : RGB(200, 30, 30);
        CString line;
        line.Format("dblclick %d %d", point.x, point.y);
        Log(line);
        Invalidate();
    }

    afx_msg BOOL OnMouseWheel(UINT, short zDelta, CPoint)
    {
        // The pad shows the running sum while the log gets the single step: 120, 120 and -120 are
        // logged as such and leave 120 on display.
        m_wheel += zDelta;
        CString line;
        line.Format("wheel %d", static_cast<int>(zDelta));
        Log(line);
        Invalidate();
        return TRUE;
    }

private:
    std::vector<CPoint> m_marks;
    COLORREF m_colour = RGB(200, 30, 30);
    int m_wheel = 0;
};

BEGIN_MESSAGE_MAP(CPadWnd, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

// Shows what was typed, with a blinking caret while it has the focus.
class CTextWnd : public CWnd
{
public:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        dc.SelectStockObject(DEFAULT_GUI_FONT);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(6, 6, m_text.GetString(), m_text.GetLength());
        // Needs both flags: the focus decides whether there is a caret, the timer whether it is in
        // its visible phase.
        if (m_focused && m_caretOn)
        {
            const CSize size = dc.GetTextExtent(m_text);
            dc.FillSolidRect(6 + size.cx, 6, 2, 16, RGB(0, 0, 0));
        }
    }

    afx_msg void OnLButtonDown(UINT, CPoint) { SetFocus(); }

    // Logs the virtual key in decimal, so F5 gives "key 116", followed by "shot" or "shot failed"
    // when an image path is set. This pane handles F5, so it must have the focus.
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT)
    {
        CString line;
        line.Format("key %u", nChar);
        Log(line);
        if (nChar == VK_F5 && !g_shotPath.empty())
        {
            // The image is of the parent frame, not of this pane alone.
            CWnd* pFrame = GetParent();
            Log(WriteWindowImage(pFrame->GetSafeHwnd(), g_shotPath.c_str()) ? "shot"
                                                                            : "shot failed");
        }
    }

    // Takes nChar as a whole code point. Control characters other than backspace leave the text
    // alone, yet the "text" line and the frame's title are still written.
    afx_msg void OnChar(UINT nChar, UINT, UINT)
    {
        CString line;
        line.Format("char U+%04X", nChar);
        Log(line);
        if (nChar == '\b')
        {
            // Removes the last character, not the last byte.
            int n = m_text.GetLength();
            // Steps back over continuation bytes (10xxxxxx) to the lead byte, which Left then
            // drops too. For 61 E2 82 AC, n goes from 4 to 2 and Left(1) keeps 61. Empty text
            // stays empty.
            while (n > 0 && (static_cast<unsigned char>(m_text[n - 1]) & 0xC0) == 0x80)
                --n;
            m_text = m_text.Left(n > 0 ? n - 1 : 0);
        }
        else if (nChar >= 0x20)
        {
            m_text += Utf8(nChar);
        }
        Log("text " + m_text);
        GetParent()->SetWindowText("windemo: " + m_text);
        Invalidate();
    }

    afx_msg void OnSetFocus(CWnd*)
    {
        m_focused = true;
        // The timer runs only while the pane has the focus; each tick flips the caret, so a full
        // blink takes a second.
        SetTimer(kCaretTimer, 500, nullptr);
        Invalidate();
    }

    afx_msg void OnKillFocus(CWnd*)
    {
        m_focused = false;
        KillTimer(kCaretTimer);
        // Repaints without the caret, which OnPaint leaves out once m_focused is false.
        Invalidate();
    }

    afx_msg void OnTimer(UINT_PTR)
    {
        m_caretOn = !m_caretOn;
        Invalidate();
    }

private:
    CString m_text;
    bool m_focused = false;
    bool m_caretOn = true;
};

BEGIN_MESSAGE_MAP(CTextWnd, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
END_MESSAGE_MAP()

// A push area that asks a question.
class CAskWnd : public CWnd
{
public:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.DrawFrameControl(&rc, DFC_BUTTON, DFCS_BUTTONPUSH);
        dc.SelectStockObject(DEFAULT_GUI_FONT);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText("Ask a question", &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // AfxMessageBox returns only when the question is answered, so a test sees "ask", can then
    // drive the box, and finds the button's id in "answer".
    afx_msg void OnLButtonUp(UINT, CPoint)
    {
        Log("ask");
        const int answer = AfxMessageBox("Save the changes to the demo document?\n\n"
                                         "The document has changed since it was opened.",
                                         MB_YESNOCANCEL | MB_ICONQUESTION);
        CString line;
        line.Format("answer %d", answer);
        Log(line);
    }

    afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT)
    {
        ::SetCursor(LoadCursor(nullptr, IDC_HAND));
        // TRUE ends the handling of the message; otherwise default processing could put another
        // cursor in place of the hand.
        return TRUE;
    }
};

BEGIN_MESSAGE_MAP(CAskWnd, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

class CDemoFrame : public CFrameWnd
{
public:
    DECLARE_MESSAGE_MAP()

protected:
    // Returning -1 makes the creation of the frame fail. The children's 10 by 10 rectangles are
    // placeholders until OnSize lays them out.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER;
        // CS_DBLCLKS is what makes a window receive double-click messages; without it the pad
        // would get a second plain press.
        LPCTSTR textClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_IBEAM));
        LPCTSTR padClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_CROSS));
        if (!m_pad.Create(padClass, "pad", style, CRect(0, 0, 10, 10), this, kIdPad) ||
            !m_text.Create(textClass, "text", style, CRect(0, 0, 10, 10), this, kIdText) ||
            !m_ask.Create(nullptr, "ask", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, kIdAsk))
            return -1;
        return 0;
    }

    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CFrameWnd::OnSize(nType, cx, cy);
        // A size message can come before OnCreate has made the children; there is nothing to lay
        // out then.
        if (!m_pad.GetSafeHwnd()) return;
        // For a client area of 640 by 400, half is 320: the pad spans 8 to 316 and the text pane
        // 324 to 632, both 344 high, with the button below at y 360.
        const int half = cx / 2;
        m_pad.MoveWindow(8, 8, half - 12, cy - 56);
        m_text.MoveWindow(half + 4, 8, cx - half - 12, cy - 56);
        m_ask.MoveWindow(8, cy - 40, 160, 30);
        CString line;
        line.Format("size %d %d", cx, cy);
        Log(line);
    }

    afx_msg void OnPaint()
    {
        // Constructed even though nothing is drawn: it validates the update region, without which
        // paint messages would keep coming.
        CPaintDC dc(this);
        if (!m_painted)
        {
            m_painted = true;
            Log("ready");
            // Counting starts at the first paint, not at program start. The default of -1 means no
            // question; 0 is a valid delay.
            if (g_askAfterMs >= 0) SetTimer(kAskTimer, static_cast<UINT>(g_askAfterMs), nullptr);
        }
    }

    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != kAskTimer) return;
        // Stopped before the box opens, because the box's own message loop would go on delivering
        // this timer and ask again.
        KillTimer(kAskTimer);
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        CString line;
        // Realtime milliseconds since the epoch, taken just before the box is requested, so they
        // compare directly with the "shown" time boxwatch prints.
        line.Format("asked %lld", static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
        Log(line);
        const int answer = AfxMessageBox("Save the changes to the demo document?",
                                         MB_YESNO | MB_ICONQUESTION);
        line.Format("answer %d", answer);
        Log(line);
    }

    afx_msg void OnClose()
    {
        // Logged before the base class acts, since that may destroy the frame.
        Log("close");
        CFrameWnd::OnClose();
    }

private:
    CPadWnd m_pad;
    CTextWnd m_text;
    CAskWnd m_ask;
    bool m_painted = false;
};

BEGIN_MESSAGE_MAP(CDemoFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_CLOSE()
END_MESSAGE_MAP()

class CDemoApp : public CWinApp
{
public:
    CDemoApp() : CWinApp("windemo") {}

    BOOL InitInstance() override
    {
        auto* pFrame = new CDemoFrame;
        if (!pFrame->Create(nullptr, "windemo", WS_OVERLAPPEDWINDOW, CRect(40, 40, 680, 460)))
            return FALSE;
        m_pMainWnd = pFrame;
        pFrame->ShowWindow(SW_SHOW);
        // Paints at once instead of waiting for the message loop.
        pFrame->UpdateWindow();
        return TRUE;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The bound i + 1 < argc guarantees a value after the option, so a trailing option without one
    // is ignored. ++i consumes the value, which is then not read as an option itself.
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp(argv[i], "--log") == 0)
            g_log = std::fopen(argv[++i], "w");
        else if (std::strcmp(argv[i], "--shot") == 0)
            g_shotPath = argv[++i];
        else if (std::strcmp(argv[i], "--ask-after") == 0)
            g_askAfterMs = std::atoi(argv[++i]);
    }
    AfxSetProgramTitle("windemo");
    std::unique_ptr<IWindowHost> host = AfxCreateHost();
    if (!host)
    {
        AfxReportNoDisplay("windemo");
        return 1;
    }
    int code;
    {
        // The inner scope destroys the application before the host it ran on is released.
        CDemoApp app;
        code = AfxWinMain();
    }
    host.reset();
    // Written after the host is gone, so this line tells a test that shutdown got through the
    // teardown.
    Log("exit");
    if (g_log) std::fclose(g_log);
    return code;
}
