// The page editors: data-input views over one business page (a header row
// with its detail grids as sub pages).
//
// CPageDataInputView adds Check, Uncheck, Finish and Unfinish, carried out
// by the page list the editor was opened from. CPageDataInputViewEx binds
// the editor to a page kind of _vqys_FormTemplateList (its table, caption,
// key field, report and module id, and so its rights and check routine),
// checks and unchecks without an open list through the page kind's own
// routine, and prints, previews and edits the page's report template.
//
// Every command runs its one routine call inside one transaction on the
// program's connection: a routine that fails or throws is rolled back and
// the page stays as it was. Unsaved edits are offered for saving first; a
// save that fails stops the command, so a routine never works on a page
// other than the one shown.
#pragma once

#include "forms/MultiMainSubView.h"

#include <functional>

// The commands of the page editors besides those of the data-input view.
constexpr UINT kCmdFinishPage = 41031;
constexpr UINT kCmdUnfinishPage = 41032;
// The template tables of the editors.
constexpr const char* kPageKindTable = "_vqys_FormTemplateList";

class CPageDataInputView : public CMultiMainSubView
{
    DECLARE_DYNAMIC(CPageDataInputView)
public:
    // The line grids refilled; then each column still at the width its
    // code gave takes the width of its caption and widest line (a new
    // page: of its caption), as a list's columns do. Widths the user set
    // are kept.
    void OnRecordLoaded() override;

protected:
    CPageDataInputView();

    // The list's routine on this page in one transaction, asked first;
    // nFlag 1 or -1, bFinish for Finish and Unfinish.
    void RunListCommand(BOOL bFinish, int nFlag);
    // The confirmation of a command, asked (for a check or finish) with
    // the lines as stored now; TRUE on Yes.
    BOOL ConfirmPageCommand(BOOL bFinish, int nFlag);
    // Runs the routine in a transaction and, when it succeeded, shows the
    // page again and rereads the list's row.
    void RunInPageTransaction(BOOL bFinish, const std::function<int()>& routine);
    // Whether the shown page's row is still there before a command runs on
    // it. A page deleted meanwhile (from its list, or by another station)
    // is said to be gone and its tab is closed: FALSE. FALSE too, shown,
    // when the row cannot be read. A new page that was never saved is
    // always there.
    BOOL PageStillExists();

    afx_msg void OnCheckPage();
    afx_msg void OnUncheckPage();
    afx_msg void OnFinishPage();
    afx_msg void OnUnfinishPage();
    afx_msg void OnUpdateCheckPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUncheckPage(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CPageDataInputViewEx : public CPageDataInputView
{
    DECLARE_DYNCREATE(CPageDataInputViewEx)
public:
    CPageDataInputViewEx();

    // The title the shell opens the editor with names its page kind.
    void OnOpenTitle(const CString& strTitle) override;
    void OnPageKind(const CString& strTitle) override { LoadPageKind(strTitle); }
    // Reads the page kind of the title into the editor: the form title
    // always; with a row its table, caption, module id, key field (the
    // first part of KeyFieldList; an empty list keeps the key field),
    // report and routines. Without a row the rest stays as it was.
    void LoadPageKind(const CString& strTitle);

    // The custom report title when there is one, else the form title, with
    // a leading run of digits replaced by one "X".
    virtual CString GetReportName();

    // The page's type number as the decimal type value.
    void SetTypeCode(int nTypeCode);

    void PrintPage(BOOL bPreview);
    void OnEditReportTemplate();

    const CString& GetCustomReportTitle() const { return m_strCustomReport; }
    int GetModuleId() const { return m_nRightsByte; }
    BOOL HasCheckRoutine() const { return m_pfnCheck != nullptr; }
    BOOL HasFollowOnRoutine() const { return m_pfnFollowOn != nullptr; }

protected:
    void RunCheck(int nFlag);

    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnEditReport();
    afx_msg BOOL OnFieldCommand(UINT nID);
    afx_msg void OnCheckPageEx();
    afx_msg void OnUncheckPageEx();
    DECLARE_MESSAGE_MAP()

    CString m_strCustomReport;
};
