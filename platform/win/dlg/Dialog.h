// CDialog: modal and modeless dialogs from dialog resources or from
// templates in memory, with the controls' keyboard interface, the default
// button, data exchange on OK, and the dialog-item helpers.
//
// Modal (DoModal): the owner (the parent's top-level window, else the
// active or main window) is disabled while the dialog runs, the dialog is
// made, gets OnInitDialog (which runs UpdateData(FALSE)) and is shown, then
// it runs through the one modal-dialog point (DialogRun.h) until EndDialog;
// the owner is enabled again before the dialog is destroyed, so it gets the
// activation back. Modal dialogs nest: each ends only its own loop.
//
// Modeless (Create, CreateIndirect): the dialog is made and initialised and
// shown when its template has WS_VISIBLE; EndDialog hides it and the caller
// destroys it. A template with WS_CHILD or DS_CONTROL makes a child dialog
// inside the parent (a tab page, a form view).
#pragma once

#include "platform/base/GlobalMemory.h"
#include "platform/win/dlg/DialogManager.h"
#include "platform/win/dlg/DialogTemplate.h"
#include "platform/win/framework/Wnd.h"

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    using CWnd::Create;
    // Modeless dialogs.
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                        void* lpDialogInit = nullptr);
    BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);

    // Modal dialogs from a template in memory; the caller keeps it alive
    // until DoModal returns.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                           void* lpDialogInit = nullptr);
    BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);
    // IDOK, IDCANCEL or what EndDialog gave; -1 when the template is missing
    // or the dialog cannot be made.
    virtual INT_PTR DoModal();
    // Ends a modal dialog with nResult; hides a modeless one.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    // Ends the dialog with IDOK once the data exchange succeeded.
    virtual void OnOK();
    virtual void OnCancel();

    // Focus and default button.
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT nID);
    // MAKELONG(id, DC_HASDEFID), or 0 without a default button.
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

    // Dialog items.
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Where the template comes from (one of the three) and the data handed
    // to WM_INITDIALOG.
    LPCTSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    HGLOBAL m_hDialogTemplate = nullptr;
    void* m_lpDialogInit = nullptr;
    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

    // The template's resource number (0 for a named or in-memory template).
    UINT GetTemplateID() const;
    // Whether the modal loop of DoModal is still running.
    BOOL IsModalRunning() const { return (m_nFlags & WF_CONTINUEMODAL) != 0; }
    // The result EndDialog gave.
    int GetModalResult() const { return m_nModalResult; }

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Makes a modeless dialog from a template already read.
    BOOL CreateFromTemplate(const AfxDialogTemplate& tmpl, CWnd* pParentWnd);

private:
    // Reads the template named by the members; FALSE when there is none.
    BOOL LoadTemplate(AfxDialogTemplate& tmpl) const;

    bool m_bModal = false;
};
