// CCaptionEdit: the edit window the design view lays over a label so its
// caption can be typed in place. It takes the label's font from a character
// format record, grows (never shrinks) to fit its text as it is typed, and
// tells the view when it loses the focus (NM_KILLFOCUS from its id).
#pragma once

#include "platform/win/gdi/Font.h"
#include "platform/win/wm/RichEditFormat.h"
#include "ui/controls/PrintEdit.h"

class CCaptionEdit : public CPrintEdit
{
public:
    CCaptionEdit() : CPrintEdit(FieldBorderBox, 0, RGB(255, 255, 255)) {}

    // The font of the record's face, size, weight and effects. The size is
    // nPixelHeight pixels when given (the label's text height at the view's
    // zoom), else the record's points used as pixels.
    void SetCharFormat(const CHARFORMAT& cf, int nPixelHeight = 0);
    // The editor keeps the edit control's left alignment.
    void SetParaFormat(const PARAFORMAT&) {}
    // Widens and heightens the window to its text and one blank.
    void FitToText();

    static constexpr UINT kControlId = 100;

    // Enter is left to the view, which closes the editor with it.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnUpdateFit();
    afx_msg void OnChangeFit();
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
};
