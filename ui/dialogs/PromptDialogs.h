// Small modal dialogs that ask for one value under a prompt: a line of text
// (resource 3046), a year and month (3048), a year (3049) and a date
// (3047). The caller sets the prompt, runs DoModal and takes the value on
// IDOK. The captions and labels of the templates are keys of the language
// files; TranslateDialog turns them into the chosen language at start.
// Each start puts the focus on the value's control itself and returns
// FALSE, so the dialog does not move it on to its first tab stop (the OK
// button in the year and date templates). The statics and buttons are
// members so that the dialog translation finds them by their class.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

class CTextInputDialog : public CDialog
{
public:
    explicit CTextInputDialog(CWnd* pParent = nullptr);

    void SetPrompt(const CString& strPrompt) { m_strPrompt = strPrompt; }
    void SetText(const CString& strText) { m_strText = strText; }
    // The text typed, once the dialog ended with OK; the initial text
    // otherwise.
    CString GetText() const { return m_strText; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CStatic m_stPrompt;
    CString m_strText;
    CButton m_btnOK;
    CButton m_btnCancel;
    CString m_strPrompt;
};

class CYearMonthInputDialog : public CDialog
{
public:
    explicit CYearMonthInputDialog(CWnd* pParent = nullptr);

    void SetPrompt(const CString& strPrompt) { m_strPrompt = strPrompt; }
    // "%04d%02d" of the year and month.
    CString GetValue() const;

    BOOL OnInitDialog() override;

    int m_nYear = 2007;
    int m_nMonth = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CStatic m_stPrompt;
    CButton m_btnOK;
    CButton m_btnCancel;
    CStatic m_stYear;
    CStatic m_stMonth;
    CComboBox m_cbYear;
    CComboBox m_cbMonth;
    CString m_strPrompt;
};

class CYearInputDialog : public CDialog
{
public:
    explicit CYearInputDialog(CWnd* pParent = nullptr);

    void SetPrompt(const CString& strPrompt) { m_strPrompt = strPrompt; }
    // "%04d" of the year.
    CString GetValue() const;

    BOOL OnInitDialog() override;

    int m_nYear = 2007;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CStatic m_stPrompt;
    CStatic m_stYear;
    CButton m_btnOK;
    CButton m_btnCancel;
    CString m_strPrompt;
};

class CDateInputDialog : public CDialog
{
public:
    explicit CDateInputDialog(CWnd* pParent = nullptr);

    void SetPrompt(const CString& strPrompt) { m_strPrompt = strPrompt; }
    // The date alone, as an ISO text ("YYYY-MM-DD").
    CString GetValue() const;

    // The date a quick-date button (4001 to 4005) sets when today is the
    // given day: today itself, the first or last day of its month, 1 January
    // or 31 December of its year (midnight for all but today). An unknown
    // button gives today.
    static COleDateTime QuickDate(UINT nID, const COleDateTime& today);

    BOOL OnInitDialog() override;

    COleDateTime m_date;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnQuickDate(UINT nID);
    DECLARE_MESSAGE_MAP()

    CStatic m_stPrompt;
    CButton m_btnOK;
    CButton m_btnCancel;
    CButton m_btnQuick[5];
    CDateTimeCtrl m_dtPicker;
    CString m_strPrompt;
};
