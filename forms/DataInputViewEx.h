// CDataInputViewEx: the data-entry view whose fields come from a layout kept
// in the account. When its window is created it reads the rows of its
// layout table (LayoutTable.h) in SortID order and turns each row into one
// field object; a form without a table, or with an empty one, shows the
// fields the derived editor builds in code (CreateHeadCtrls). DoSaveLayout
// writes the field objects back as rows, all in one transaction.
//
// The table of a form title: "Form_<code>" of the title's FormList row, or
// "Layout_<title>" when the title is not listed and is itself a plain name.
// Any other title (one with blanks, say) has no table until its first save,
// which gives it a FormList row with the next free numeric code in the same
// transaction. Every text of a saved row goes into SQL through SqlQuote.
//
// Tab groups: fields with a group number 0 to 10 are stacked on the place of
// their group's page 0 and switched by a strip of button tabs (control id
// 5000 + group) standing where the first field's caption stands. Fields of
// a higher group number stay ordinary fields.
#pragma once

#include "forms/DataInputView.h"

class CMenu;

// The runtime class of that exact name (case-sensitive), or null.
const CRuntimeClass* GetRuntimeClassByName(LPCTSTR lpszClassName);

// The highest group number that gets a tab strip: controls 5000 to 5010.
constexpr int kMaxTabGroup = 10;
constexpr UINT kFirstTabGroupCtrlId = 5000;

class CDataInputViewEx : public CDataInputView
{
    DECLARE_DYNAMIC(CDataInputViewEx)
public:
    // Receives the right-button menu outside design mode before the view's
    // own items are appended; nothing here.
    virtual void OnDesignMenu(CMenu* /*pMenu*/) {}
    // Builds the view's built-in fields with AddDbObject; nothing here.
    virtual void CreateHeadCtrls() {}
    // Builds the field objects from the layout table, then the tab groups;
    // 1 on success, 0 when a row's class is unknown or its control cannot be
    // made (the message names the row's caption).
    virtual int DoLoadLayout();
    // A field's control window was replaced; nothing here.
    virtual void OnControlReplaced(CWnd* /*pOldCtrl*/, CWnd* /*pNewCtrl*/) {}

    // Rewrites the layout table of the title from the field objects, in
    // list order; 1 on success. On any failure the table keeps its rows.
    int DoSaveLayout(const CString& strTitle);
    // The object's eight geometry texts from its windows' places, each in
    // the kind (percent or pixels) it already has.
    void UpdateLayoutText(CDbObject* pObj);

    // The layout table of the title: "Form_<code>" or "Layout_<title>";
    // empty when there is none (or the FormList row cannot be read). Looks
    // the title up in FormList on the application's connection.
    static CString FindLayoutTableName(const CString& strTitle);

    // Tab groups.
    void CreateTabGroup();
    void SortTabMembers();
    void ArrangeTabGroups();
    // 1: as in use (strips shown, one page visible); 0: as in design
    // (strips hidden, the captions of a group side by side).
    void ShowTabGroups(int nMode);
    CDbObject* FindTabGroupFirst(int nGroup) const;
    const std::vector<CDbObject*>& GetTabGroupMembers() const { return m_arrTabGroupMembers; }
    const std::vector<CTabCtrl*>& GetTabGroupCtrls() const { return m_arrTabCtrls; }

    void OnInitialUpdate() override;

protected:
    CDataInputViewEx();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    // The client size the tab strips were last placed for.
    CSize m_sizeTabsPlaced{-1, -1};
};
