// The produce order (ProduceOrder, TypeCode 0): its editor and its list.
//
// CProduceOrderDlg edits the header, the product lines (201), the material
// list (202) and, in the stored form, the progress rows (203). After line
// edits a save offers to rebuild the material list: Yes saves again and
// rebuilds in one transaction, so a failed save leaves the list as it was.
// A code change moves the lines, materials and progress rows with it and is
// refused while a stock page names the order.
//
// CProduceOrderView lists the produce orders with their check routine and
// three commands for the selected orders: Stop Execute (4822),
// ->Transmit to Produce In (4804) and Generate 'Take Material' (4805). Each
// needs the Edit right of produce orders (byte 29, bit 1): greyed without
// it, and refused with a message when sent anyway.
#pragma once

#include "common/Rights.h"
#include "forms/PageDataInputView.h"
#include "pages/BasicPageViewEx.h"

class CCmdUI;
class IMadePageOpener;
struct PageKind;

constexpr UINT kProduceOrderDtlGridId = 201;
constexpr UINT kProduceMateGridId = 202;
constexpr UINT kProduceWPGridId = 203;
constexpr UINT kProduceOrderEmplCtrlId = 254;

constexpr UINT ID_PRODUCE_ORDER_TO_PRODUCE_IN = 4804;
constexpr UINT ID_PRODUCE_ORDER_TAKE_MATE = 4805;
constexpr UINT ID_PRODUCE_ORDER_STOP_EXECUTE = 4822;

class CProduceOrderDlg : public CPageDataInputViewEx
{
    DECLARE_DYNCREATE(CProduceOrderDlg)
public:
    CProduceOrderDlg();

    // Saves the page; after line edits asks string 224 and on Yes saves
    // again and rebuilds the material list in one transaction. TRUE when
    // the page was saved.
    virtual BOOL OnSaveRecord();
    // The lines, materials and progress rows follow the new code; refused
    // while a stock page names the old one.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    void CreateHeadCtrls() override;
    virtual void InitTypeCode() { SetTypeCode(ProduceOrderTypeCode::ProduceOrder); }
    virtual int OnCreatePage(LPCREATESTRUCT lpCreateStruct);

    // TRUE when a stock page names the order (shown with a message).
    static BOOL IsNamedByStockPages(const CString& strOrderCode);

protected:
    // A loaded order starts with no line edits.
    void OnRecordLoaded() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSaveCmd() { OnSaveRecord(); }
    afx_msg void OnLeaveLine(NMHDR*, LRESULT*);
    afx_msg void OnLineNotify(NMHDR*, LRESULT* pResult);
    afx_msg void OnLineCommitted(NMHDR*, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // A line cell was committed since the order was loaded or saved: the
    // grid writes committed cells at once, which clears its own mark.
    BOOL m_bLinesEdited = FALSE;
};

// A list of ProduceOrder pages of one kind (ProductionPageKinds.h), set up
// from its row: the query, the editor with the title and type filter
// (v's SetupPageKind), the columns and the key "Code".
void SetupProduceOrderList(CBasicPageViewEx& v, const PageKind& kind);
// The row's title and type filter on v; returns the row's editor.
const CRuntimeClass* FilterProduceOrderKind(CBasicPageViewEx& v, const PageKind& kind);

// A stop cannot be undone, and what an order still holds stays with it
// until its returns and receipts bring it out: the user is told what that
// is and asked first. pszQuestion (translated here) takes the order's code,
// the value (to the cent) and the quantity, in that order. Yes runs
// pfnStop; No leaves the order as it is and returns 0.
int AskAndStopOrder(const CString& strOrderCode, const char* pszQuestion, double dValue,
                    double dQty, int (*pfnStop)(const CString&));

class CProduceOrderView : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CProduceOrderView)
public:
    CProduceOrderView();

    void BuildContextMenu(CMenu* pMenu) override;
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    const CRuntimeClass* SetupPageKind() override;

    afx_msg void OnStopExecute();
    afx_msg void OnTransmitToProduceIn();
    afx_msg void OnGenerateTakeMate();

    // Where a made page is opened; null: the main window.
    IMadePageOpener* m_pMadePageOpener = nullptr;

protected:
    // FALSE, with a message naming the right, without the Edit right.
    BOOL MayChange() const;
    afx_msg void OnUpdateCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
