// Small modal dialogs that ask for one value under a prompt: a line of text
// (resource 3046), a year and month (3048), a year (3049) and a date
// (3047). The caller sets the prompt, runs DoModal and takes the value on
// IDOK. The captions and labels of the templates are keys of the language
// files; TranslateDialog turns them into the chosen language at start.
#pragma once

#include "platform/base/OleDateTime.h"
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

    CString m_strText;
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

    CString m_strPrompt;
};
