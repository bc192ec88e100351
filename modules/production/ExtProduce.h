// The outsourcing order (ProduceOrder, TypeCode 1): goods sent to an outside
// firm (a supplier of type 2, in WorkroomCode) to be made or processed at a
// price per unit. Its editor and its list.
//
// CExtProduceDlg edits the header, the goods with their work procedures and
// processing prices (201) and the material list the firm needs (202). Every
// save writes the order's Total, the sum of its rounded line amounts, in the
// save's transaction. After line edits a save offers to rebuild the
// material list from the bills of materials: Yes saves again and, when that
// save went through, rebuilds the list in a transaction of its own. A code
// change moves the lines, materials and progress rows with it and is
// refused while a stock page names the order. Finish and UnFinish (258,
// 259) are the produce order's: the outsourcing list finishes nothing, so
// both roll back.
//
// CExtProduceView lists the outsourcing orders with their suppliers and
// three commands for the selected orders: Generate ExtTakeMate (4805),
// ->Transmit to ExtProduceIn (4804) and Stop Execute (4822). Each needs the
// Edit right of outsourcing orders (byte 46, bit 1): greyed without it, and
// refused with a message when sent anyway.
#pragma once

#include "common/Rights.h"
#include "forms/PageDataInputView.h"
#include "pages/BasicPageViewEx.h"

class CCmdUI;
class CDLLookupCombo;
class IMadePageOpener;

constexpr UINT kExtProduceDtlGridId = 201;
constexpr UINT kExtProduceMateGridId = 202;
constexpr UINT kExtProducePlanCtrlId = 251;
constexpr UINT kExtProduceEmplCtrlId = 254;
constexpr UINT kExtProduceSuppCtrlId = 256;

constexpr UINT ID_EXT_PRODUCE_TO_PRODUCE_IN = 4804;
constexpr UINT ID_EXT_PRODUCE_TAKE_MATE = 4805;
constexpr UINT ID_EXT_PRODUCE_STOP_EXECUTE = 4822;

class CExtProduceDlg : public CPageDataInputViewEx
{
    DECLARE_DYNCREATE(CExtProduceDlg)
public:
    CExtProduceDlg();

    void OnInitialUpdate() override;
    // Saves the page with its Total; after line edits asks string 224 and
    // on Yes saves again and rebuilds the material list. TRUE when the page
    // was saved.
    virtual BOOL OnSaveRecord();
    // The lines, materials and progress rows follow the new code, and the
    // Total is written under it; refused while a stock page names the old
    // one.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    void CreateHeadCtrls() override;
    virtual void InitTypeCode() { SetTypeCode(ProduceOrderTypeCode::ExtProduce); }
    virtual int OnCreatePage(LPCREATESTRUCT lpCreateStruct);
    // The produce-plan lookup (control 251); null when it is missing or not
    // a lookup.
    CDLLookupCombo* GetPOCombo();

protected:
    // The header and lines, then the order's Total, in the save's
    // transaction.
    int InsertRecord() override;
    int UpdateRecord() override;
    // A loaded order starts with no line edits.
    void OnRecordLoaded() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSaveCmd() { OnSaveRecord(); }
    afx_msg LRESULT OnLookupChanged(WPARAM wParam, LPARAM);
    afx_msg void OnLeaveLine(NMHDR*, LRESULT*);
    afx_msg void OnLineNotify(NMHDR*, LRESULT* pResult);
    afx_msg void OnLineCommitted(NMHDR*, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // A line cell was committed since the order was loaded or saved: the
    // grid writes committed cells at once, which clears its own mark.
    BOOL m_bLinesEdited = FALSE;
};

class CExtProduceView : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CExtProduceView)
public:
    CExtProduceView();

    void BuildContextMenu(CMenu* pMenu) override;
    // CheckExtProduce on the order, whatever table the list passes.
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    // The grid's title, the type filter (1) and the editor class.
    const CRuntimeClass* SetupPageKind() override;

    afx_msg void OnGenerateTakeMate();
    afx_msg void OnTransmitToProduceIn();
    afx_msg void OnStopExecute();

    // Where a made page is opened; null: the main window.
    IMadePageOpener* m_pMadePageOpener = nullptr;

protected:
    // FALSE, with a message naming the right, without the Edit right.
    BOOL MayChange() const;
    afx_msg void OnUpdateCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
