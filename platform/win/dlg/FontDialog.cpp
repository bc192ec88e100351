// The font dialog.
#include "platform/win/dlg/FontDialog.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{

const int kSizes[] = {80,  90,  100, 105, 110, 120, 140, 160, 180,
                      200, 220, 240, 260, 280, 360, 480, 720};

struct NamedColour
{
    const char* name;
    COLORREF colour;
};
// The colour box is filled in this order and does not sort, so OnCommand can use a row number as
// an index into this table.
const NamedColour kColours[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};
// The row number encodes the style as 2 for bold plus 1 for italic, which makes Bold Italic row 3.
// OnInitDialog builds that sum and Chosen takes it apart, so the order must not change.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};

// Enumeration callback; lParam is the set that FillFaces passes in. Names starting with '@' are
// the variants for vertical text and are left out.
int CollectFace(const LOGFONT* plf, const TEXTMETRIC*, DWORD, LPARAM lParam)
{
    if (plf->lfFaceName[0] && plf->lfFaceName[0] != '@')
        reinterpret_cast<std::set<std::string>*>(lParam)->insert(plf->lfFaceName);
    // A nonzero result keeps the enumeration going; 0 would end it at this face.
    return 1;
}

// Writes a decimal just when there is one: 105 gives "10.5" and 110 gives "11". The size list and
// the edit field both use this text, so that LB_SELECTSTRING can match them.
std::string SizeText(int tenths)
{
    char buf[16];
    if (tenths % 10)
        std::snprintf(buf, sizeof(buf), "%d.%d", tenths / 10, tenths % 10);
    else
        std::snprintf(buf, sizeof(buf), "%d", tenths / 10);
    return buf;
}

class CFontBox : public CCommonDialog
{
public:
    // The reference is kept and OnOK writes through it, so the CHOOSEFONT must outlive the box.
    explicit CFontBox(CHOOSEFONT& cf)
        : CCommonDialog(cf.hwndOwner ? CWnd::FromHandle(cf.hwndOwner) : nullptr), m_cf(cf)
    {
    }

    INT_PTR Run() { return RunBuilt(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 150); }

    BOOL OnInitDialog() override
    {
        CCommonDialog::OnInitDialog();
        SetWindowText(AfxCommDlgText("Font"));
        const int w = 560;
        const bool effects = (m_cf.Flags & CF_EFFECTS) != 0;
        const int h = effects ? 380 : 300;
        // Replaces the size given in Run, since the height depends on whether the effects are
        // shown.
        SetClientSize(w, h);
        AddControl(WC_STATIC, AfxCommDlgText("&Font:"), 0, CRect(8, 8, 260, 26), -1);
        AddControl("ListBox", "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                   CRect(8, 28, 268, 200), IDC_FONT_FACE);
        AddControl(WC_STATIC, AfxCommDlgText("Font st&yle:"), 0, CRect(276, 8, 420, 26), -1);
        AddControl("ListBox", "", WS_TABSTOP | WS_BORDER | LBS_NOTIFY, CRect(276, 28, 420, 200),
                   IDC_FONT_STYLE);
        AddControl(WC_STATIC, AfxCommDlgText("&Size:"), 0, CRect(428, 8, 552, 26), -1);
        AddControl(WC_EDIT, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(428, 28, 552, 52),
                   IDC_FONT_SIZEEDIT);
        AddControl("ListBox", "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                   CRect(428, 56, 552, 200), IDC_FONT_SIZE);
        int y = 210;
        if (effects)
        {
            AddControl(WC_BUTTON, AfxCommDlgText("Effects"), BS_GROUPBOX, CRect(8, y, 268, y + 110),
                       -1);
            AddControl(WC_BUTTON, AfxCommDlgText("Stri&keout"), WS_TABSTOP | BS_AUTOCHECKBOX,
                       CRect(18, y + 22, 258, y + 42), IDC_FONT_STRIKEOUT);
            AddControl(WC_BUTTON, AfxCommDlgText("&Underline"), WS_TABSTOP | BS_AUTOCHECKBOX,
                       CRect(18, y + 46, 258, y + 66), IDC_FONT_UNDERLINE);
            AddControl(WC_STATIC, AfxCommDlgText("&Color:"), 0, CRect(18, y + 76, 80, y + 94), -1);
            // The height of a combo box rectangle includes its dropped list, hence the 228 units
            // for a one-line field.
            AddControl(WC_COMBOBOX, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                       CRect(84, y + 72, 258, y + 300), IDC_FONT_COLOR);
            y += 120;
        }
        AddControl(WC_BUTTON, AfxCommDlgText("Sample"), BS_GROUPBOX, CRect(276, 210, 552, y - 10),
                   -1);
        AddControl(WC_STATIC, "AaBbYyZz\n中文字体示例", SS_CENTER, CRect(286, 232, 542, y - 20),
                   IDC_FONT_SAMPLE);
        AddOkCancel(w, h);

        // The faces come first because the default face below is taken from m_faces.
        FillFaces();
        for (const char* style : kStyles)
            Send(IDC_FONT_STYLE, LB_ADDSTRING, 0, AfxCommDlgText(style));
        // Sizes outside the caller's limits are not offered, though the user can still type one;
        // ReadSize checks that case.
        for (int size : kSizes)
            if (Allowed(size)) Send(IDC_FONT_SIZE, LB_ADDSTRING, 0, SizeText(size).c_str());
        if (effects)
            for (const NamedColour& c : kColours)
                Send(IDC_FONT_COLOR, CB_ADDSTRING, 0, AfxCommDlgText(c.name));

        // The starting choice: the caller's LOGFONT, else the user-interface
        // font at 10 points.
        LOGFONT lf{};
        if ((m_cf.Flags & CF_INITTOLOGFONTSTRUCT) && m_cf.lpLogFont)
            lf = *m_cf.lpLogFont;
        else
            std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s",
                          m_faces.empty() ? "" : m_faces[0].c_str());
        // Kept as the base for Chosen, so members without a control here, such as the character
        // set, come back as the caller gave them.
        m_lfIn = lf;
        int tenths = 100;
        // The sign of lfHeight is dropped. At 96 dpi a height of -16 gives 16 * 720 / 96 = 120
        // tenths, shown as "12". A height of 0 means no size was given and leaves 10 points.
        if (lf.lfHeight != 0)
            tenths = static_cast<int>(std::lround(std::abs(lf.lfHeight) * 720.0 / Dpi()));
        SelectFace(lf.lfFaceName);
        // Any weight from 600 up is shown as bold. Weight 700 with italic selects row 2 + 1 = 3.
        Send(IDC_FONT_STYLE, LB_SETCURSEL, (lf.lfWeight >= 600 ? 2 : 0) + (lf.lfItalic ? 1 : 0),
             nullptr);
        SetDlgItemText(IDC_FONT_SIZEEDIT, SizeText(tenths).c_str());
        Send(IDC_FONT_SIZE, LB_SELECTSTRING, static_cast<WPARAM>(-1), SizeText(tenths).c_str());
        if (effects)
        {
            CheckDlgButton(IDC_FONT_STRIKEOUT, lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(IDC_FONT_UNDERLINE, lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
            int colour = 0;
            for (int i = 0; i < static_cast<int>(std::size(kColours)); ++i)
                if (kColours[i].colour == (m_cf.rgbColors & 0xFFFFFF)) colour = i;
            Send(IDC_FONT_COLOR, CB_SETCURSEL, colour, nullptr);
            m_colour = kColours[colour].colour;
            // A colour outside the table leaves the first row selected, but m_colour keeps the
            // caller's value, so it is returned unless the user picks another row.
            if ((m_cf.rgbColors & 0xFFFFFF) != m_colour) m_colour = m_cf.rgbColors & 0xFFFFFF;
        }
        UpdateSample();
        CenterWindow();
        GotoDlgCtrl(GetDlgItem(IDC_FONT_FACE));
        // FALSE tells the dialog manager that the focus has been set here and must not be moved.
        return FALSE;
    }

    void OnOK() override
    {
        int tenths = 0;
        // Nothing is written to the caller's structure until the size is accepted; a refused size
        // leaves the dialog open with the focus on the field.
        if (!ReadSize(tenths))
        {
            CString text;
            if (m_cf.Flags & CF_LIMITSIZE)
                text.Format(
                    static_cast<LPCTSTR>(AfxCommDlgText("Size must be between %d and %d points.")),
                    m_cf.nSizeMin, m_cf.nSizeMax);
            else
                text = AfxCommDlgText("Size must be a number.");
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
            GotoDlgCtrl(GetDlgItem(IDC_FONT_SIZEEDIT));
            return;
        }
        // The height is computed for the caller's context: 120 tenths at 600 dpi give lfHeight
        // -100.
        const LOGFONT lf = Chosen(tenths, m_cf.hDC);
        if (m_cf.lpLogFont) *m_cf.lpLogFont = lf;
        m_cf.iPointSize = tenths;
        if (m_cf.Flags & CF_EFFECTS) m_cf.rgbColors = m_colour;
        // REGULAR_FONTTYPE is set just when the face is neither bold nor italic; bold and italic
        // can be set together.
        m_cf.nFontType = static_cast<WORD>(
            ((m_cf.Flags & CF_PRINTERFONTS) && m_cf.hDC ? PRINTER_FONTTYPE : SCREEN_FONTTYPE) |
            (lf.lfWeight >= 600 ? BOLD_FONTTYPE : 0) | (lf.lfItalic ? ITALIC_FONTTYPE : 0) |
            (lf.lfWeight < 600 && !lf.lfItalic ? REGULAR_FONTTYPE : 0));
        EndDialog(IDOK);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // The edit field and m_colour are brought up to date before UpdateSample runs below,
        // because the sample is made from them.
        if (id == IDC_FONT_SIZE && code == LBN_SELCHANGE)
        {
            // Sixteen characters are enough, since the rows were written by SizeText, whose buffer
            // has the same size.
            char text[16] = {};
            const int sel = static_cast<int>(Send(IDC_FONT_SIZE, LB_GETCURSEL, 0, nullptr));
            if (sel >= 0) Send(IDC_FONT_SIZE, LB_GETTEXT, sel, text);
            SetDlgItemText(IDC_FONT_SIZEEDIT, text);
        }
        if (id == IDC_FONT_COLOR && code == CBN_SELCHANGE)
        {
            const int sel = static_cast<int>(Send(IDC_FONT_COLOR, CB_GETCURSEL, 0, nullptr));
            if (sel >= 0) m_colour = kColours[sel].colour;
        }
        // One test serves the list boxes and the colour box because LBN_SELCHANGE and
        // CBN_SELCHANGE have the same value, 1.
        if (((id == IDC_FONT_FACE || id == IDC_FONT_STYLE || id == IDC_FONT_SIZE ||
              id == IDC_FONT_COLOR) &&
             code == LBN_SELCHANGE) ||
            (id == IDC_FONT_SIZEEDIT && code == EN_CHANGE) ||
            ((id == IDC_FONT_STRIKEOUT || id == IDC_FONT_UNDERLINE) && code == BN_CLICKED))
        {
            UpdateSample();
            // Notifications from the edit field and the check boxes go on to the base class as
            // well.
            if (id != IDC_FONT_SIZEEDIT && id != IDC_FONT_STRIKEOUT && id != IDC_FONT_UNDERLINE)
                return TRUE;
        }
        return CCommonDialog::OnCommand(wParam, lParam);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CTLCOLORSTATIC &&
            reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, IDC_FONT_SAMPLE))
        {
            // The base class goes first, so a text colour it may set is replaced by the chosen
            // one; its brush is still used for the background.
            const LRESULT brush = CCommonDialog::WindowProc(message, wParam, lParam);
            ::SetTextColor(reinterpret_cast<HDC>(wParam), m_colour);
            return brush;
        }
        return CCommonDialog::WindowProc(message, wParam, lParam);
    }

private:
    // The C-style cast lets one template take numbers, pointers and nullptr as the last argument.
    template <typename T> LRESULT Send(int id, UINT msg, WPARAM wParam, T lParam)
    {
        return ::SendMessage(::GetDlgItem(m_hWnd, id), msg, wParam, (LPARAM)(lParam));
    }
    // Chosen over the template for a CString, which has to be passed as a pointer to its
    // characters. SendMessage returns after the control has handled the message, so a temporary
    // string lives long enough.
    LRESULT Send(int id, UINT msg, WPARAM wParam, const CString& text)
    {
        return ::SendMessage(::GetDlgItem(m_hWnd, id), msg, wParam,
                             reinterpret_cast<LPARAM>(text.GetString()));
    }

    // Vertical dots per inch of the caller's context, else of the screen, used to turn lfHeight
    // into points.
    int Dpi() const
    {
        if (m_cf.hDC) return ::GetDeviceCaps(m_cf.hDC, LOGPIXELSY);
        HDC hdc = ::GetDC(nullptr);
        const int dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
        ::ReleaseDC(nullptr, hdc);
        return dpi > 0 ? dpi : 96;
    }

    // The limits are whole points and the argument is in tenths: limits of 8 and 12 accept 80 to
    // 120, both ends included.
    bool Allowed(int tenths) const
    {
        if (!(m_cf.Flags & CF_LIMITSIZE)) return tenths > 0;
        return tenths >= m_cf.nSizeMin * 10 && tenths <= m_cf.nSizeMax * 10;
    }

    // The set drops the repeats that come from a family being reported once for each character
    // set, and it sorts the names by byte value.
    void FillFaces()
    {
        // Only the names are listed: the families are not measured, which
        // would load every installed font.
        std::set<std::string> faces;
        LOGFONT lf{};
        // DEFAULT_CHARSET with an empty face name asks for the families of all character sets.
        lf.lfCharSet = DEFAULT_CHARSET;
        ::EnumFontFamiliesExUnmeasured(&lf, CollectFace, reinterpret_cast<LPARAM>(&faces));
        m_faces.assign(faces.begin(), faces.end());
        for (const std::string& face : m_faces)
            Send(IDC_FONT_FACE, LB_ADDSTRING, 0, face.c_str());
    }

    // A face that is not installed is inserted at the top, so the caller's choice is not lost.
    // From then on the rows no longer match m_faces, which is why Chosen reads the name from the
    // list box.
    void SelectFace(const char* pszFace)
    {
        int index = static_cast<int>(
            Send(IDC_FONT_FACE, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), pszFace));
        if (index < 0 && pszFace && *pszFace)
            index = static_cast<int>(Send(IDC_FONT_FACE, LB_INSERTSTRING, 0, pszFace));
        Send(IDC_FONT_FACE, LB_SETCURSEL, std::max(index, 0), nullptr);
    }

    // On false the value in tenths must not be used; it may be unset or outside the limits.
    bool ReadSize(int& tenths) const
    {
        CString text;
        GetDlgItemText(IDC_FONT_SIZEEDIT, text);
        char* end = nullptr;
        const double points = std::strtod(text, &end);
        // Text after the number is refused, so "12pt" fails. Writing !(points > 0) also refuses a
        // NaN.
        if (text.IsEmpty() || !end || *end != '\0' || !(points > 0) || points > 1638) return false;
        // 10.3 points become lround(20.6) * 5 = 105. A size such as 0.2 rounds to 0, which Allowed
        // refuses when there are no limits.
        tenths = static_cast<int>(std::lround(points * 2) * 5); // halves of a point
        return Allowed(tenths);
    }

    // Sends its messages directly because it is const and Send is not. With a null context the
    // height is for the screen.
    LOGFONT Chosen(int tenths, HDC hdc) const
    {
        LOGFONT lf = m_lfIn;
        char face[LF_FACESIZE] = {};
        const int sel = static_cast<int>(
            ::SendMessage(::GetDlgItem(m_hWnd, IDC_FONT_FACE), LB_GETCURSEL, 0, 0));
        if (sel >= 0)
            ::SendMessage(::GetDlgItem(m_hWnd, IDC_FONT_FACE), LB_GETTEXT, sel,
                          reinterpret_cast<LPARAM>(face));
        std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", face);
        const int style = static_cast<int>(
            ::SendMessage(::GetDlgItem(m_hWnd, IDC_FONT_STYLE), LB_GETCURSEL, 0, 0));
        // No selection is -1 and gives a normal, upright face.
        lf.lfWeight = style >= 2 ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style == 1 || style == 3) ? 1 : 0;
        // Without the effects there are no check boxes to read, so both members keep the caller's
        // values.
        if (m_cf.Flags & CF_EFFECTS)
        {
            lf.lfStrikeOut = IsDlgButtonChecked(IDC_FONT_STRIKEOUT) ? 1 : 0;
            lf.lfUnderline = IsDlgButtonChecked(IDC_FONT_UNDERLINE) ? 1 : 0;
        }
        int dpi = 96;
        if (hdc)
            dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
        else
        {
            HDC hScreen = ::GetDC(nullptr);
            dpi = ::GetDeviceCaps(hScreen, LOGPIXELSY);
            ::ReleaseDC(nullptr, hScreen);
        }
        // A negative height asks for the character height without internal leading, which is what
        // a point size means.
        lf.lfHeight = -::MulDiv(tenths, dpi > 0 ? dpi : 96, 720);
        // A width of 0 lets the font mapper choose the width that suits the height.
        lf.lfWidth = 0;
        return lf;
    }

    void UpdateSample()
    {
        int tenths = 0;
        // While the field holds no valid size, as during typing, the sample is drawn at 10 points.
        if (!ReadSize(tenths)) tenths = 100;
        // Capped at 36 points to suit the sample box; the size returned by OnOK is not capped.
        const LOGFONT lf = Chosen(std::min(tenths, 360), nullptr);
        CFont font;
        font.CreateFontIndirect(&lf);
        ::SendMessage(::GetDlgItem(m_hWnd, IDC_FONT_SAMPLE), WM_SETFONT,
                      reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
        // The old font is deleted after the control has received the new one, because a control
        // does not own its font and would otherwise hold a deleted handle.
        m_sampleFont.DeleteObject();
        m_sampleFont.Attach(font.Detach());
    }

    CHOOSEFONT& m_cf;
    LOGFONT m_lfIn{};
    std::vector<std::string> m_faces;
    COLORREF m_colour = 0;
    // Must stay alive while the sample control draws with it.
    CFont m_sampleFont;
};

} // namespace

BOOL ChooseFont(LPCHOOSEFONT lpcf)
{
    // lStructSize is read just when the pointer is not null.
    if (!AfxCheckCommDlgStruct(lpcf, lpcf ? lpcf->lStructSize : 0, sizeof(CHOOSEFONT)))
        return FALSE;
    CFontBox box(*lpcf);
    return box.Run() == IDOK;
}

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    m_cf.lStructSize = sizeof(m_cf);
    // The result lands in m_lf, where the getters read it.
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial)
    {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (pdcPrinter)
    {
        // The attribute context is preferred because it is the one that answers questions about
        // the device, such as its resolution.
        m_cf.hDC = pdcPrinter->m_hAttribDC ? pdcPrinter->m_hAttribDC : pdcPrinter->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal()
{
    // An owner the caller has already put in m_cf takes precedence over the parent window.
    if (m_pParentWnd && !m_cf.hwndOwner) m_cf.hwndOwner = m_pParentWnd->GetSafeHwnd();
    return ChooseFont(&m_cf) ? IDOK : IDCANCEL;
}
