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
#include "platform/win/docview/RectTracker.h"

class CFieldPropertyDlg;
class CMenu;

// The runtime class of that exact name (case-sensitive), or null.
const CRuntimeClass* GetRuntimeClassByName(LPCTSTR lpszClassName);

// Commands of the design menu (the alignment ones are in
// FormDesignGeometry.h) and of the main window's align bar.
enum FormDesignCommand : UINT
{
    kCmdDesignMode = 42773,
    kCmdRestoreDefaultLayout = 42785,
    kCmdDefaultCaptionFont = 42786,
    kCmdDefaultEditFont = 42787,
    kCmdBackgroundColor = 42788,
    kCmdDesignSelectAll = 42789,
    kCmdAddNewField = 42790,
    kCmdDeleteField = 42791,
    kCmdFieldProperties = 42792,
    kCmdSetTopMost = 42793,
    kCmdSetBottomMost = 42794,
    kCmdSaveLayoutAs = 42795,
    kCmdAlignBarFirst = 40039,
    kCmdAlignBarCenterBoth = 40043,
    kCmdAlignBarLast = 40050,
};

// The grid of design mode, in pixels.
constexpr int kDesignGridStep = 6;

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

    // ---- design mode ----
    BOOL IsDesignMode() const { return m_bDesignMode != 0; }
    BOOL ShowsStoredPlaces() const override { return IsDesignMode(); }
    BOOL IsLayoutChanged() const { return m_bLayoutChanged != 0; }
    void SetLayoutChanged(BOOL b) { m_bLayoutChanged = b ? 1 : 0; }
    CDbObject* GetCurrentField() const { return m_pCurObj; }
    CWnd* GetCurrentWnd() const { return m_pCurWnd; }
    const CRectTracker& GetTracker() const { return m_tracker; }

    // Switches design mode on or off (command 42773).
    void ToggleDesignMode();
    // Fills the right-button menu of the current mode.
    void BuildContextMenu(CMenu* pMenu);
    // The caption or control window under the point (view client
    // coordinates): list order, caption before control, visible only.
    BOOL HitTestField(CPoint point, CDbObject*& pObj, CWnd*& pWnd) const;
    void SetCurrentField(CDbObject* pObj, CWnd* pWnd);
    // Forgets the current object and window, the marks and the tracker.
    void ClearDesignSelection();
    void SelectFieldsInRect(const CRect& rc);
    void TrackCurrent(CPoint point);
    void MoveMarked(CSize offset);
    void AlignFields(UINT nCommand);
    // 42778 horizontally, 42779 vertically, anything else both ways.
    void CenterInView(UINT nCommand);
    void SpaceEvenly(BOOL bHorz);
    void AddNewField();
    void DeleteCurrentField();
    void EditFieldProperties();
    // Takes the dialog's values into the current field object (after OK).
    void ApplyFieldProperties(const CFieldPropertyDlg& dlg);
    void SetTopMost();
    void SetBottomMost();
    void RestoreDefaultLayout();
    void SaveLayoutAs();
    // The status text of the current window, as sent to the main window.
    CString DesignStatusText();
    void ShowDesignStatus();
    // The next free field id: above the stored ones and those in the view,
    // never one of the ids the view keeps for itself.
    int NextNewFieldID();

    BOOL SaveRecord() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    CDataInputViewEx();

    void OnDraw(CDC* pDC) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnDesignMode();
    afx_msg void OnUpdateDesignMode(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDesignSave(CCmdUI* pCmdUI);
    afx_msg void OnAlignCommand(UINT nID);
    afx_msg void OnCenterCommand(UINT nID);
    afx_msg void OnSpaceCommand(UINT nID);
    afx_msg void OnAlignBarCommand(UINT nID);
    afx_msg void OnSelectAll();
    afx_msg void OnDefaultFont(UINT nID);
    afx_msg void OnEmptyCommand();
    afx_msg void OnAddNewField() { AddNewField(); }
    afx_msg void OnDeleteField() { DeleteCurrentField(); }
    afx_msg void OnFieldProperties() { EditFieldProperties(); }
    afx_msg void OnSetTopMost() { SetTopMost(); }
    afx_msg void OnSetBottomMost() { SetBottomMost(); }
    afx_msg void OnRestoreDefaultLayout() { RestoreDefaultLayout(); }
    afx_msg void OnSaveLayoutAs() { SaveLayoutAs(); }
    DECLARE_MESSAGE_MAP()

    // Calls the function for every marked window, list order, caption
    // before control.
    template <class F> void ForEachMarked(F f)
    {
        for (CDbObject* pObj : m_arrDbObj)
        {
            if (pObj->m_bCaptionMarked && pObj->GetCaptionWnd()) f(pObj, pObj->GetCaptionWnd());
            if (pObj->m_bCtrlMarked && pObj->GetCtrlWnd()) f(pObj, pObj->GetCtrlWnd());
        }
    }
    CRect WndRectOf(CWnd* pWnd) const;
    // Moves a field's window and keeps the object's geometry texts and its
    // layout anchors in step, so that a later arrangement keeps the place.
    void MoveFieldWnd(CDbObject* pObj, CWnd* pWnd, const CRect& rc);
    void ReanchorField(CDbObject* pObj);
    static BOOL IsMarked(const CDbObject* pObj, const CWnd* pWnd);
    static void SetMark(CDbObject* pObj, const CWnd* pWnd, int bMark);
    void ClearMarks();
    void ShowHiddenFields(BOOL bShow);
    void SendToMainWnd(UINT nMsg, WPARAM wParam);

    // Design state.
    CRectTracker m_tracker;
    int m_nGridX = kDesignGridStep;
    int m_nGridY = kDesignGridStep;
    int m_bLayoutChanged = 0;
    CDbObject* m_pCurObj = nullptr;
    CWnd* m_pCurWnd = nullptr;
    int m_bDesignMode = 0;

    // The client size the tab strips were last placed for.
    CSize m_sizeTabsPlaced{-1, -1};
};
