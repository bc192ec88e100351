// CTablovexView: the editing surface of one report template, its bands and
// objects drawn on the paper view. A press picks the object, band or report
// under the mouse for the property sheet; the current object sits in a
// tracker that drags and resizes it; the arrow keys move the selection and,
// with Shift, resize the current object.
#pragma once

#include "designer/CaptionEdit.h"
#include "designer/MainFrame.h"
#include "designer/ObjClipboard.h"
#include "designer/TablovexDoc.h"
#include "designer/UndoStore.h"

#include "platform/win/docview/RectTracker.h"
#include "platform/win/wm/RichEditFormat.h"
#include "report/model/RptDrawInfo.h"
#include "report/print/ExtScrollView.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

// The design view's tracker: with the mask 255 it shows the middle handles
// only where the rectangle has room for them.
class CDesignTracker : public CRectTracker
{
public:
    void SetHandleMask(UINT nMask) { m_nMask = nMask; }
    UINT GetHandleMask() const override;

private:
    UINT m_nMask = 255;
};

class CTablovexView : public CExtScrollView
{
    DECLARE_DYNCREATE(CTablovexView)
public:
    CTablovexView();
    ~CTablovexView() override;

    CTablovexDoc* GetDocument() const;
    CReportEx* GetReportEx() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    // Every screen paint and printed page: the zoom mapping, then the draw
    // context takes the device context, the print information and the
    // current item.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    // The report lays its pages out before printing and drops its paging
    // state after.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void DrawPage(CDC* pDC, const CRect& rcPage, const CRect& rcPrintable, const CRect& rcContent,
                  CPrintInfo* pInfo) override;
    int GetContentHeight() override;

    CObject* HitObject(int x, int y);
    BOOL SetCurObject(CRptCtrlObj* pObject);
    void ShowItem(CObject* pItem);
    void ClearMarks();
    void SyncTracker();
    void UpdateTrackerStyle();
    void InvalidateItem(CObject* pItem);
    int TrackSelection(int x, int y);
    void ClickObject(CRptCtrlObj* pObject, UINT nFlags, int x, int y);
    void SelectInRect(const CRect& rcDevice);
    void ResizeBand(CRptSection* pBand, int x, int y);
    void NudgeCurObject(int dx, int dy);
    void MoveMarked(int dx, int dy);
    void ResizeCurObject(int dx, int dy);
    // Stores the tool and has the tool box show it at once.
    void SetTool(int nTool);
    // Draws this template from now on (the document replaced its own): no
    // current object, the report is the current item.
    void AttachReport(CReportEx* pReport);
    CPropTreeSheet* GetPropertySheet() const;

    CRptCtrlObj* GetCurObject() const { return m_pCurObject; }
    CObject* GetCurItem() const { return m_pCurItem; }
    const CDesignTracker& GetTracker() const { return m_tracker; }
    int GetTool() const { return m_nTool; }
    CUndoStore* GetUndoStore() const { return m_pUndoStore.get(); }
    const FieldListNotify& GetPickedField() const { return m_pickedField; }

    // Creates what the tool makes at the device point, in the band under
    // it: the new object (current, the document marked), the new sub-body or
    // group, or none.
    CObject* InsertObject(int x, int y);
    // Deletes the current object and the marked ones, or the current band,
    // sub-body or group through its owner. 0 for a band without an owner.
    int DeleteSelection();
    // Creates an object of the class the format names, reads the clipboard
    // record into it and adds it to the current band (or the current
    // object's band), 5 device units right of where its record says.
    int PasteObject(const CString& strFormat);
    CObjClipboard& GetClipboard() { return m_clipboard; }

    // The current text object's style as rich-edit records (all zero but
    // the size and character set when no text object is current).
    CHARFORMAT GetCharFormat() const;
    PARAFORMAT GetParaFormat() const;
    // Applies the masked fields to the current text object and refits it.
    void SetCharFormat(const CHARFORMAT& cf);
    // Flips (or sets, when mixed) one effect bit of the current text object.
    void ToggleEffect(DWORD dwEffect);
    // PFA_LEFT, PFA_CENTER or PFA_RIGHT for the current text object.
    void SetAlignment(WORD wAlignment);
    // Opens the caption editor over the current label; closes it, storing
    // its text as the caption and its size as the label's.
    void BeginEdit();
    void EndEdit();
    // Closes the caption editor and keeps the label's caption as it was; a
    // label the label tool has just made is taken away again.
    void CancelEdit();
    bool IsEditing() const;
    CCaptionEdit& GetCaptionEdit() { return m_captionEdit; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The identity undo entries name the object by (handed out once).
    std::uint64_t ObjectId(const CRptCtrlObj* pObject);

    // Design-surface coordinates (twips, band rectangles as the last design
    // drawing recorded them) to client pixels and back.
    CPoint ClientToDesign(CPoint pt);
    CRect DesignToClient(const CRect& rc);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnCaptionKillFocus(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnZoomCommand(UINT nID);
    afx_msg void OnPreview();
    afx_msg void OnFieldListNotify(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTool(UINT nID);
    afx_msg void OnTextEffect(UINT nID);
    afx_msg void OnUpdateTextEffect(CCmdUI* pCmdUI);
    afx_msg void OnTextAlign(UINT nID);
    afx_msg void OnUpdateTextAlign(CCmdUI* pCmdUI);
    afx_msg void OnFormatBarNotify(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateTool(CCmdUI* pCmdUI);
    afx_msg void OnBringToTop();
    afx_msg void OnBringToBottom();
    afx_msg void OnUpdateNeedsObject(CCmdUI* pCmdUI);
    afx_msg void OnAlign(UINT nID);
    afx_msg void OnUpdateAlwaysOn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNotBuilt(CCmdUI* pCmdUI);
    // The paper view's page setup; margins that grew leave no object
    // wholly right of its band's right edge, where it could neither be seen
    // nor clicked: such an object moves back to the band's right edge.
    afx_msg void OnPageSetupKeepingObjects();
    afx_msg void OnConnect();
    // Connects the template's data sources and fills the field lists
    // (CReportEx::Prepare); the result of Prepare. A failure has been told
    // to the user once and leaves the template as it was.
    int ConnectReport();
    // True when every data source that has an SQL text is open (a template
    // without data sources is always connected).
    bool IsConnected() const;
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CSize DeviceToDesignSize(int dx, int dy);
    // Applies the latest (bUndo) or next entry of the history.
    void ApplyHistory(bool bUndo);
    // After objects were deleted: forgets their identities and history
    // entries, and drops deleted data sources from the report's list.
    void ForgetDeletedObjects();
    CRptCtrlObj* LiveObject(std::uint64_t nId);
    void MarkModified();

    CDesignTracker m_tracker;
    CRptCtrlObj* m_pCurObject = nullptr;
    CObject* m_pCurItem = nullptr;
    CRect m_rcPrintable;
    int m_nTool = 0;
    CRptDrawInfo m_drawInfo;
    FieldListNotify m_pickedField{};
    std::unique_ptr<CUndoStore> m_pUndoStore;
    CObjClipboard m_clipboard;
    CCaptionEdit m_captionEdit;
    bool m_bEndingEdit = false;
    // The editor is open on a label the label tool has just made, and
    // whether the template was modified before that press.
    bool m_bEditingNewLabel = false;
    BOOL m_bModifiedBeforeNewLabel = FALSE;
    std::unordered_map<const CRptCtrlObj*, std::uint64_t> m_objectIds;
    std::uint64_t m_nNextObjectId = 1;
};
