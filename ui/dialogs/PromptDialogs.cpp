/*
 * Four modal prompts share one pattern: the base OnInitDialog loads the members into the controls,
 * the override then sets the prompt, translates the labels and places the focus, and OK saves the
 * controls back through DoDataExchange. GetValue reads the members and not the controls, so it
 * gives the user's entry once that save has run. The quick-date buttons take a shorter path: they
 * change the picker alone and leave the member to the later save.
 */
#include "ui/dialogs/PromptDialogs.h"

#include "common/DateText.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/ui/UiResource.h"

namespace
{

// Puts the prompt into the prompt static and translates the dialog.
void ShowPromptAndTranslate(CDialog& dlg, const CString& strPrompt)
{
    // The prompt goes in before the translation, so the translation pass meets the caller's text
    // in the static and not the template's.
    dlg.SetDlgItemText(IDC_INPUT_PROMPT, strPrompt);
    TranslateDialog(&dlg);
}

void FocusOn(CDialog& dlg, int nID)
{
    // A control that is missing leaves the focus where it was. GotoDlgCtrl goes through the
    // dialog, which also keeps its default button in step, unlike a bare SetFocus.
    if (CWnd* pCtrl = dlg.GetDlgItem(nID)) dlg.GotoDlgCtrl(pCtrl);
}

} // namespace

// The text dialog.

CTextInputDialog::CTextInputDialog(CWnd* pParent) : CDialog(IDD_TEXTINPUT, pParent) {}

void CTextInputDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INPUT_PROMPT, m_stPrompt);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    // One line serves both directions: it fills the edit on a loading pass and reads it back on a
    // saving pass. Cancel makes no saving pass, so the initial text survives it.
    DDX_Text(pDX, IDC_INPUT_EDIT, m_strText);
}

BOOL CTextInputDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The desktop is named as the reference; without an argument the dialog would be centred on
    // its owner.
    CenterWindow(CWnd::GetDesktopWindow());
    SetDlgItemText(IDC_INPUT_EDIT, m_strText);
    ShowPromptAndTranslate(*this, m_strPrompt);
    FocusOn(*this, IDC_INPUT_EDIT);
    return FALSE; // the focus was set above: keep it there
}

// The year-month dialog.

CYearMonthInputDialog::CYearMonthInputDialog(CWnd* pParent) : CDialog(IDD_YEARMONTHINPUT, pParent)
{
}

void CYearMonthInputDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INPUT_PROMPT, m_stPrompt);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_INPUT_YEAR_LABEL, m_stYear);
    DDX_Control(pDX, IDC_INPUT_MONTH_LABEL, m_stMonth);
    DDX_Control(pDX, IDC_INPUT_YEAR, m_cbYear);
    DDX_Control(pDX, IDC_INPUT_MONTH, m_cbMonth);
    // The number is exchanged with the combo's text and not with a list index, so a year that is
    // not in the list works too. Text that is no number fails the exchange, which keeps the dialog
    // open.
    DDX_Text(pDX, IDC_INPUT_YEAR, m_nYear);
    DDX_Text(pDX, IDC_INPUT_MONTH, m_nMonth);
}

BOOL CYearMonthInputDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowPromptAndTranslate(*this, m_strPrompt);
    // The list is filled after the base call has loaded m_nMonth; adding strings does not disturb
    // the text shown. The padding to two places gives " 1" to "12", so " 9" comes before "10" in
    // text order as well.
    for (int nMonth = 1; nMonth <= 12; ++nMonth)
    {
        CString str;
        str.Format("%2d", nMonth);
        m_cbMonth.AddString(str);
    }
    FocusOn(*this, IDC_INPUT_YEAR);
    return FALSE; // the focus was set above: keep it there
}

CString CYearMonthInputDialog::GetValue() const
{
    CString str;
    // 2007 and 1 give "200701": the zero padding fixes the width, so values with four-digit years
    // sort as text in date order.
    str.Format("%04d%02d", m_nYear, m_nMonth);
    return str;
}

// The year dialog.

CYearInputDialog::CYearInputDialog(CWnd* pParent) : CDialog(IDD_YEARINPUT, pParent) {}

void CYearInputDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INPUT_PROMPT, m_stPrompt);
    DDX_Control(pDX, IDC_INPUT_YEAR_LABEL, m_stYear);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Text(pDX, IDC_INPUT_YEAR, m_nYear);
}

BOOL CYearInputDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowPromptAndTranslate(*this, m_strPrompt);
    FocusOn(*this, IDC_INPUT_YEAR);
    return FALSE; // the focus was set above: keep it there
}

CString CYearInputDialog::GetValue() const
{
    CString str;
    str.Format("%04d", m_nYear);
    return str;
}

// The date dialog.

BEGIN_MESSAGE_MAP(CDateInputDialog, CDialog)
ON_COMMAND_RANGE(IDC_INPUT_TODAY, IDC_INPUT_YEARLAST, OnQuickDate)
END_MESSAGE_MAP()

CDateInputDialog::CDateInputDialog(CWnd* pParent)
    : CDialog(IDD_DATEINPUT, pParent), m_date(COleDateTime::GetCurrentTime())
{
}

void CDateInputDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INPUT_PROMPT, m_stPrompt);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    // The five buttons are reached by counting up from IDC_INPUT_TODAY, so their ids must stay
    // consecutive, as the message map's range also needs.
    for (int i = 0; i < 5; ++i)
        DDX_Control(pDX, IDC_INPUT_TODAY + i, m_btnQuick[i]);
    DDX_Control(pDX, IDC_INPUT_DATE, m_dtPicker);
    DDX_DateTimeCtrl(pDX, IDC_INPUT_DATE, m_date);
}

BOOL CDateInputDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowPromptAndTranslate(*this, m_strPrompt);
    FocusOn(*this, IDC_INPUT_DATE);
    return FALSE; // the focus was set above: keep it there
}

CString CDateInputDialog::GetValue() const
{
    return m_date.Format("%Y-%m-%d");
}

COleDateTime CDateInputDialog::QuickDate(UINT nID, const COleDateTime& today)
{
    // The range helpers work on CTime, so the day is rebuilt as one at midnight, without the time
    // of day.
    const CTime day(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
    CTime first, last;
    switch (nID)
    {
    case IDC_INPUT_MONTHFIRST:
    case IDC_INPUT_MONTHLAST:
        GetThisMonthRange(day, first, last);
        break;
    case IDC_INPUT_YEARFIRST:
    case IDC_INPUT_YEARLAST:
        GetThisYearRange(day, first, last);
        break;
    default:
        // Today goes back unchanged, time of day included.
        return today;
    }
    const CTime& chosen =
        (nID == IDC_INPUT_MONTHFIRST || nID == IDC_INPUT_YEARFIRST) ? first : last;
    // Year, month and day alone are copied, so a time of day in the range's end does not reach the
    // result. For 15 February 2024, IDC_INPUT_MONTHLAST gives 29 February at midnight.
    return COleDateTime(chosen.GetYear(), chosen.GetMonth(), chosen.GetDay(), 0, 0, 0);
}

void CDateInputDialog::OnQuickDate(UINT nID)
{
    // m_date keeps its old value until OK saves the picker, so a cancel after a quick date changes
    // nothing for the caller.
    m_dtPicker.SetTime(QuickDate(nID, COleDateTime::GetCurrentTime()));
}
