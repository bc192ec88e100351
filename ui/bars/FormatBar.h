// CFormatBar: a tool bar with a font-name box and a font-size box in front
// of its buttons. It shows the character format of whatever its owner edits
// and sends the user's choices back, knowing nothing of the edited object:
// everything goes through WM_NOTIFY to the owner.
//
//   4096 apply format   CHARFORMAT (cbSize 60) after the header: apply the
//                       masked fields to the selection
//   4097 query format   CHARFORMAT, all 0 but cbSize: the owner fills it in
//   4098 query enabled  two 32-bit fields: the owner sets the second non-zero
//                       when the boxes are usable
//   NM_RETURN, NM_SETFOCUS, NM_KILLFOCUS: the boxes' Enter/Esc/list closed,
//                       focus in and focus out (out before the value goes)
#pragma once

#include "platform/base/String.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/docview/ToolBar.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/wm/RichEditFormat.h"

#include <vector>

#define FN_SETFORMAT 0x1000
#define FN_GETFORMAT 0x1001
#define FN_GETENABLED 0x1002

// Control ids of the boxes on the bar.
#define IDC_FONTNAME 250
#define IDC_FONTSIZE 251

// One font of the font-name list; owned by the font-name box that lists it.
struct FontEntry
{
    CString m_strName;   // face name
    CString m_strScript; // script the enumeration reported (may be empty)
    BYTE m_nCharSet = 0;
    BYTE m_nPitchAndFamily = 0;
    DWORD m_dwFlags = 0; // kTrueTypeFont for a TrueType font
    static constexpr DWORD kTrueTypeFont = 0x200;
};

// The payloads of the bar's notifications.
struct CHARHDR
{
    NMHDR hdr;
    CHARFORMAT cf;
};
struct FBENABLEHDR
{
    NMHDR hdr;
    DWORD dwReserved;
    DWORD bEnabled; // set non-zero by the owner
};

class CFormatBar;

// The base of both boxes.
class FormatBarCombo : public CComboBox
{
public:
    FormatBarCombo() = default;
    ~FormatBarCombo() override;
    FormatBarCombo(const FormatBarCombo&) = delete;
    FormatBarCombo& operator=(const FormatBarCombo&) = delete;

    // CB_LIMITTEXT; the value is remembered when the box takes it.
    BOOL SetTextLimit(int nLimit);
    int GetTextLimit() const { return m_nLimitText; }
    // The selected item's text, else the edit text.
    CString GetComboText() const;
    // Selects the first item whose text equals (bExact) or begins with the
    // text, ignoring case; none: no selection and the text in the edit.
    void SetComboText(LPCTSTR lpszText, BOOL bExact);
    // Tab: next tab stop of the bar; Esc: the owner's format again, then as
    // Enter; Enter: NM_RETURN; Up/Down (no Alt, Ctrl): drop the list down.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    CFormatBar* Bar() const;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);

    std::vector<FontEntry*> m_arrayFontDesc; // used while the font list is built
    int m_nLimitText = 0;

    DECLARE_MESSAGE_MAP()
};

class FontNameCombo : public FormatBarCombo
{
public:
    FontNameCombo() = default;
    ~FontNameCombo() override;
    // The fonts of the screen for a character set (DEFAULT_CHARSET: all).
    void FillFontList(BYTE nCharSet);
    // Lists the given fonts (taking them over) in place of the current ones:
    // a face that occurs more than once shows its script in parentheses.
    void SetFontEntries(std::vector<FontEntry*> entries);
    // Selects the item of exactly that face with the character set (any for
    // DEFAULT_CHARSET); else shows the face by exact text.
    void SelectFont(LPCTSTR lpszFace, BYTE nCharSet);
    // The entry of the item whose text is exactly the text; null when none.
    FontEntry* FindEntry(LPCTSTR lpszText) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
    // Case-insensitive, byte order: the same on every machine.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override;

protected:
    void DeleteEntries();

    // The entries of the listed items, which the box owns.
    std::vector<FontEntry*> m_listedEntries;
    afx_msg void OnDestroy();

    CBitmap m_bmFontType; // two 16 x 15 cells: device font, TrueType font

    DECLARE_MESSAGE_MAP()
};

class FontSizeCombo : public FormatBarCombo
{
public:
    // The size in twips; -1 for an empty box, -2 for a text that is not a
    // number, 0 for a negative one.
    int GetTwipSize() const;
    // Shows the size unless it is what the box holds; remembers it.
    void SetTwipSize(int nTwips);
    int GetLastTwipSize() const { return m_nTwipsLast; }
    // "10", "10.5"; empty for a negative value.
    static CString TwipsToPointText(int nTwips);
    // Adds a size in order of twips unless its text is listed.
    void InsertSize(int nTwips);
    // The sizes of the face in the context: a scalable face gets the
    // standard sizes, a raster face the sizes it has.
    void FillSizeList(HDC hdc, LPCTSTR lpszFaceName);

    int m_nLogVert = 0;   // pixels per inch of the context last filled for
    int m_nTwipsLast = 0; // the size last set

private:
    static int CALLBACK EnumSizeCallBack(const LOGFONT* lplf, const TEXTMETRIC* lptm,
                                         DWORD nFontType, LPARAM lParam);
};

class CFormatBar : public CToolBar
{
public:
    CFormatBar();
    ~CFormatBar() override;
    CFormatBar(const CFormatBar&) = delete;
    CFormatBar& operator=(const CFormatBar&) = delete;

    // Puts the boxes over the placeholder buttons 0 and 2.
    void PositionCombos();
    // Sends the apply-format notification with a copy of cf.
    void CNotifyOwner(const CHARFORMAT& cf);
    // Shows the owner's current format in the boxes.
    void SyncFromOwner();
    // Asks the owner whether the boxes are usable; clears them when not.
    void UpdateEnabledState();
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    FontNameCombo m_comboFontName;
    FontSizeCombo m_comboFontSize;

    // The character height of the bar font: the font list's item height.
    static int m_nFontHeight;

protected:
    friend class FormatBarCombo;
    // A notification of just a header (NM_RETURN, NM_SETFOCUS, NM_KILLFOCUS).
    void NotifyOwner(UINT nCode);
    // Where the notifications go: the owner, else the parent.
    CWnd* NotifyTarget() const;
    void SendNotify(NMHDR* pHdr, UINT nCode);
    void ApplyFontName();
    void ApplyFontSize();
    void ReportInvalidSize();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnComboSetFocus();
    afx_msg void OnComboCloseUp();
    afx_msg void OnFontNameKillFocus();
    afx_msg void OnFontSizeKillFocus();
    afx_msg void OnFontSizeDropDown();

    CDC m_dcPrinter;     // never attached: the screen lists the fonts
    CSize m_szBaseUnits; // average character width and height of the bar font

    DECLARE_MESSAGE_MAP()
};
