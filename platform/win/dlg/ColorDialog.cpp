// The colour dialog.
#include "platform/win/dlg/ColorDialog.h"

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// The basic colours, six rows of eight.
const COLORREF kBasic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

// Swatches sit on a 28-pixel pitch (22 + 6), so a row of eight takes 224 pixels. The label
// offsets, window widths and button positions in OnInitDialog build on that pitch.
constexpr int kSwatch = 22;
constexpr int kGap = 6;

// Runs the colour dialog over a caller's CHOOSECOLOR record. Edits go to m_current and m_custom,
// and the record is written in OnOK alone, so a cancel leaves the caller's colour and custom
// colours as they were. Swatch clicks reach SetCurrent, which refreshes the three edits and the
// preview; typing in an edit goes the other way, from the text to m_current. The swatches and the
// preview are owner-drawn buttons that WindowProc paints from the same state, so a changed colour
// needs its button invalidated.
class CColorBox : public CCommonDialog
{
public:
    explicit CColorBox(CHOOSECOLOR& cc)
        : CCommonDialog(cc.hwndOwner ? CWnd::FromHandle(cc.hwndOwner) : nullptr), m_cc(cc)
    {
        // Without CC_RGBINIT the record's rgbResult is ignored and the dialog starts on black.
        m_current = (cc.Flags & CC_RGBINIT) ? cc.rgbResult : RGB(0, 0, 0);
        // A caller that passes an array must provide 16 entries, since 16 are read here and 16
        // written back in OnOK. With a null pointer the dialog works on white slots that vanish
        // with it.
        if (cc.lpCustColors)
            std::copy(cc.lpCustColors, cc.lpCustColors + 16, m_custom);
        else
            std::fill(std::begin(m_custom), std::end(m_custom), RGB(255, 255, 255));
    }

    INT_PTR Run() { return RunBuilt(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 150); }

    // Lays the controls out from top to bottom with y as the running position, then the
    // custom-colour part at fixed heights on the right. The sizes stored here feed ShowFull, so
    // they must be set before it is called.
    BOOL OnInitDialog() override
    {
        CCommonDialog::OnInitDialog();
        SetWindowText(AfxCommDlgText("Color"));
        const int left = 8;
        int y = 8;
        AddControl(WC_STATIC, AfxCommDlgText("&Basic colors:"), 0, CRect(left, y, 240, y + 18), -1);
        y += 22;
        for (int i = 0; i < 48; ++i)
        {
            // The index gives column i % 8 and row i / 8. Swatch 10 lands in column 2, row 1: x =
            // 8 + 2 * 28 = 64 and yy = 30 + 28 = 58. The control id is the base plus i, which
            // OnCommand and WindowProc subtract again to index the colours.
            const int x = left + (i % 8) * (kSwatch + kGap);
            const int yy = y + (i / 8) * (kSwatch + kGap);
            AddControl(WC_BUTTON, "", BS_OWNERDRAW | (i == 0 ? WS_TABSTOP | WS_GROUP : 0),
                       CRect(x, yy, x + kSwatch, yy + kSwatch), COLOR_BASIC_FIRST + i);
        }
        y += 6 * (kSwatch + kGap) + 6;
        AddControl(WC_STATIC, AfxCommDlgText("&Custom colors:"), 0, CRect(left, y, 240, y + 18),
                   -1);
        y += 22;
        for (int i = 0; i < 16; ++i)
        {
            const int x = left + (i % 8) * (kSwatch + kGap);
            const int yy = y + (i / 8) * (kSwatch + kGap);
            AddControl(WC_BUTTON, "", BS_OWNERDRAW | (i == 0 ? WS_TABSTOP | WS_GROUP : 0),
                       CRect(x, yy, x + kSwatch, yy + kSwatch), COLOR_CUSTOM_FIRST + i);
        }
        y += 2 * (kSwatch + kGap) + 8;
        const int leftWidth = 8 * (kSwatch + kGap);
        // The button that opens the right part is left out when CC_FULLOPEN alone is given, as
        // that part is already showing, and is made disabled under CC_PREVENTFULLOPEN.
        if (!(m_cc.Flags & (CC_FULLOPEN | CC_PREVENTFULLOPEN)))
            AddControl(WC_BUTTON, AfxCommDlgText("&Define Custom Colors >>"), WS_TABSTOP,
                       CRect(left, y, left + leftWidth, y + 26), COLOR_MIX);
        else if (m_cc.Flags & CC_PREVENTFULLOPEN)
            AddControl(WC_BUTTON, AfxCommDlgText("&Define Custom Colors >>"),
                       WS_TABSTOP | WS_DISABLED, CRect(left, y, left + leftWidth, y + 26),
                       COLOR_MIX);
        // Leaves a row for the button above. With the present sizes y is 290 here, so OK and
        // Cancel go to 324, or stay at 290 with CC_FULLOPEN.
        if (!(m_cc.Flags & CC_FULLOPEN)) y += 34;
        // The floor of 276 keeps OK and Cancel clear of the Add button, which ends at 266, should
        // the left side ever become shorter.
        m_buttonsTop = std::max(y, 276); // below the custom-colour part

        // The custom-colour part, on the right.
        const int x0 = left + leftWidth + 16;
        // With leftWidth 224 the right part starts at x0 = 248; the window is 448 pixels wide when
        // open and 240 when closed. x0 has to stay at or beyond m_shortWidth, because ShowFull
        // recognises the right-hand labels by that limit.
        m_fullWidth = x0 + 200;
        m_shortWidth = left + leftWidth + 8;
        AddControl(WC_BUTTON, "", BS_OWNERDRAW, CRect(x0, 30, x0 + 184, 130), COLOR_CURRENT);
        const char* labels[3] = {"&Red:", "&Green:", "Bl&ue:"};
        for (int i = 0; i < 3; ++i)
        {
            const int yy = 144 + i * 30;
            AddControl(WC_STATIC, AfxCommDlgText(labels[i]), 0, CRect(x0, yy + 3, x0 + 70, yy + 21),
                       -1);
            // The ids run COLOR_RED, COLOR_GREEN, COLOR_BLUE without a gap; OnCommand relies on
            // that order when it reads the edits back in a loop.
            AddControl(WC_EDIT, "", WS_TABSTOP | WS_BORDER | ES_NUMBER,
                       CRect(x0 + 76, yy, x0 + 140, yy + 24), COLOR_RED + i);
        }
        AddControl(WC_BUTTON, AfxCommDlgText("&Add to Custom Colors"), WS_TABSTOP,
                   CRect(x0, 240, x0 + 184, 266), COLOR_ADD);
        // The rectangles of Cancel and OK are placeholders: ShowFull moves both to the bottom
        // right for the current width.
        AddControl(WC_BUTTON, AfxCommDlgText("Cancel"), WS_TABSTOP, CRect(0, 0, 10, 10), IDCANCEL);
        AddControl(WC_BUTTON, AfxCommDlgText("OK"), WS_TABSTOP | BS_DEFPUSHBUTTON,
                   CRect(0, 0, 10, 10), IDOK);
        SetDefID(IDOK);
        ShowFull((m_cc.Flags & CC_FULLOPEN) != 0);
        // Runs once the edits exist, to fill them with the starting colour.
        ShowCurrent();
        CenterWindow();
        GotoDlgCtrl(GetDlgItem(COLOR_BASIC_FIRST));
        // FALSE tells the dialog manager that the focus has been set here, so it does not move it
        // to its own default control.
        return FALSE;
    }

    void OnOK() override
    {
        m_cc.rgbResult = m_current;
        if (m_cc.lpCustColors) std::copy(m_custom, m_custom + 16, m_cc.lpCustColors);
        EndDialog(IDOK);
    }

    // Also reached from outside through CColorDialog::SetCurrentColor. The mask drops the top byte
    // of the COLORREF and keeps the three colour components.
    void SetCurrent(COLORREF clr)
    {
        m_current = clr & 0xFFFFFF;
        ShowCurrent();
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id >= COLOR_BASIC_FIRST && id < COLOR_BASIC_FIRST + 48 && code == BN_CLICKED)
        {
            SetCurrent(kBasic[id - COLOR_BASIC_FIRST]);
            return TRUE;
        }
        if (id >= COLOR_CUSTOM_FIRST && id < COLOR_CUSTOM_FIRST + 16 && code == BN_CLICKED)
        {
            // A click on a custom swatch both chooses its colour and makes it the slot that the
            // next "Add to Custom Colors" overwrites.
            m_nextCustom = id - COLOR_CUSTOM_FIRST;
            SetCurrent(m_custom[m_nextCustom]);
            return TRUE;
        }
        if (id == COLOR_MIX && code == BN_CLICKED)
        {
            ShowFull(true);
            return TRUE;
        }
        if (id == COLOR_ADD && code == BN_CLICKED)
        {
            // Stores into the dialog's own copy; the caller's array gets it on OK. The slot then
            // advances and wraps, so after slot 15 comes slot 0 and the oldest entries are
            // replaced in turn.
            m_custom[m_nextCustom] = m_current;
            ::InvalidateRect(::GetDlgItem(m_hWnd, COLOR_CUSTOM_FIRST + m_nextCustom), nullptr,
                             TRUE);
            m_nextCustom = (m_nextCustom + 1) % 16;
            return TRUE;
        }
        // Typing updates m_current and the preview but does not call ShowCurrent, which would
        // rewrite the text under the user's caret. An entry of 300 therefore counts as 255 while
        // the edit still shows 300, and an empty edit counts as 0.
        if (id >= COLOR_RED && id <= COLOR_BLUE && code == EN_CHANGE && !m_bShowing)
        {
            int v[3];
            for (int i = 0; i < 3; ++i)
                v[i] = std::clamp(static_cast<int>(GetDlgItemInt(COLOR_RED + i, nullptr, FALSE)), 0,
                                  255);
            m_current = RGB(v[0], v[1], v[2]);
            ::InvalidateRect(::GetDlgItem(m_hWnd, COLOR_CURRENT), nullptr, TRUE);
            return TRUE;
        }
        return CCommonDialog::OnCommand(wParam, lParam);
    }

    // Paints the owner-drawn buttons; other messages go on to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DRAWITEM)
        {
            const auto* pDraw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const int id = static_cast<int>(pDraw->CtlID);
            // The preview button matches neither swatch range and so keeps this default, the
            // current colour.
            COLORREF clr = m_current;
            if (id >= COLOR_BASIC_FIRST && id < COLOR_BASIC_FIRST + 48)
                clr = kBasic[id - COLOR_BASIC_FIRST];
            if (id >= COLOR_CUSTOM_FIRST && id < COLOR_CUSTOM_FIRST + 16)
                clr = m_custom[id - COLOR_CUSTOM_FIRST];
            CDC* pDC = CDC::FromHandle(pDraw->hDC);
            CRect rc(pDraw->rcItem);
            const bool focus = (pDraw->itemState & ODS_FOCUS) != 0;
            // The frame is made by filling the whole button and then filling a smaller rectangle
            // over it: one pixel of shadow colour normally, two pixels of highlight colour with
            // the focus.
            pDC->FillSolidRect(rc,
                               focus ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_3DSHADOW));
            rc.DeflateRect(focus ? 2 : 1, focus ? 2 : 1);
            pDC->FillSolidRect(rc, clr);
            return TRUE;
        }
        return CCommonDialog::WindowProc(message, wParam, lParam);
    }

private:
    // Shows or hides the right part and resizes the window to match. It needs m_buttonsTop and
    // both widths from OnInitDialog and can be called again at any time after that.
    void ShowFull(bool full)
    {
        for (int id : {COLOR_CURRENT, COLOR_RED, COLOR_GREEN, COLOR_BLUE, COLOR_ADD})
            ::ShowWindow(::GetDlgItem(m_hWnd, id), full ? SW_SHOWNA : SW_HIDE);
        // The button may not exist, hence the test. Once the part is open the button is disabled,
        // and no path here closes the part again.
        if (HWND hMix = ::GetDlgItem(m_hWnd, COLOR_MIX))
            ::EnableWindow(hMix, !full && !(m_cc.Flags & CC_PREVENTFULLOPEN));
        // The labels of the edits follow them.
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        {
            CRect rc;
            ::GetWindowRect(h, &rc);
            ScreenToClient(&rc);
            // Static labels share the id -1 and cannot be fetched by id, so position tells them
            // apart: those on the left start at 8, those on the right at 248, against a limit of
            // 240.
            if (::GetDlgCtrlID(h) == -1 && rc.left >= m_shortWidth)
                ::ShowWindow(h, full ? SW_SHOWNA : SW_HIDE);
        }
        const int width = full ? m_fullWidth : m_shortWidth;
        // The buttons are 26 pixels high, which leaves a margin of 8 below them. At the closed
        // width of 240, OK starts at 142 and Cancel at 44.
        const int height = m_buttonsTop + 34;
        ::SetWindowPos(::GetDlgItem(m_hWnd, IDOK), nullptr, width - 8 - 90, m_buttonsTop, 90, 26,
                       SWP_NOZORDER);
        ::SetWindowPos(::GetDlgItem(m_hWnd, IDCANCEL), nullptr, width - 16 - 180, m_buttonsTop, 90,
                       26, SWP_NOZORDER);
        SetClientSize(width, height);
    }

    // Copies m_current into the edits and repaints the preview.
    void ShowCurrent()
    {
        // Setting an edit's text raises EN_CHANGE, and the flag makes OnCommand ignore it.
        // Otherwise, going from black to (255, 128, 0), the new red would be read together with
        // the old green and blue, and m_current would become (255, 0, 0) before green was shown.
        m_bShowing = true;
        SetDlgItemInt(COLOR_RED, GetRValue(m_current), FALSE);
        SetDlgItemInt(COLOR_GREEN, GetGValue(m_current), FALSE);
        SetDlgItemInt(COLOR_BLUE, GetBValue(m_current), FALSE);
        m_bShowing = false;
        ::InvalidateRect(::GetDlgItem(m_hWnd, COLOR_CURRENT), nullptr, TRUE);
    }

    // Refers to the caller's record, which must outlive the dialog.
    CHOOSECOLOR& m_cc;
    COLORREF m_current;
    COLORREF m_custom[16];
    // The slot the next added colour goes to, from 0 to 15.
    int m_nextCustom = 0;
    int m_buttonsTop = 0;
    int m_fullWidth = 0;
    int m_shortWidth = 0;
    bool m_bShowing = false;
};

// The innermost running colour dialog, or null. It lets SetCurrentColor reach a box that lives on
// ChooseColor's stack.
CColorBox* g_pRunningBox = nullptr;

} // namespace

BOOL ChooseColor(LPCHOOSECOLOR lpcc)
{
    // The size is read from the record only when there is one; a null record passes 0 and is
    // refused by the check.
    if (!AfxCheckCommDlgStruct(lpcc, lpcc ? lpcc->lStructSize : 0, sizeof(CHOOSECOLOR)))
        return FALSE;
    CColorBox box(*lpcc);
    // The previous pointer is kept and put back, so a colour dialog opened while another runs
    // hands control back to the outer one when it ends.
    CColorBox* pOuter = g_pRunningBox;
    g_pRunningBox = &box;
    const INT_PTR result = box.Run();
    g_pRunningBox = pOuter;
    return result == IDOK;
}

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    m_cc.rgbResult = clrInit;
    // Black needs no flag, since the dialog starts on black without it.
    if (clrInit != 0) m_cc.Flags |= CC_RGBINIT;
}

// One array for all CColorDialog objects. As the constructor hands it to the record, colours
// confirmed with OK in one dialog appear in the next.
COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF saved[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    return saved;
}

INT_PTR CColorDialog::DoModal()
{
    // An owner the caller has put into m_cc takes precedence over the parent window.
    if (m_pParentWnd && !m_cc.hwndOwner) m_cc.hwndOwner = m_pParentWnd->GetSafeHwnd();
    return ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}

// Acts on the innermost running dialog and does nothing when none runs; m_cc is not changed.
void CColorDialog::SetCurrentColor(COLORREF clr)
{
    if (g_pRunningBox) g_pRunningBox->SetCurrent(clr);
}
