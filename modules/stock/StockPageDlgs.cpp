// The stock page editors and the stock-in journal page.
#include "modules/stock/StockPageDlgs.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/AccountSettings.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "modules/stock/StockLineGrids.h"
#include "modules/stock/StockPageKinds.h"
#include "platform/base/MessageBox.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

namespace
{

// A stock combo, found by its class name (it belongs to the master-data
// module), at the first or the second place of the stock row.
void AddStockCombo(CDataInputView& v, UINT nID, LPCTSTR pszCaption, LPCTSTR pszField,
                   InOutHeadPlace place)
{
    // The combo's class is looked up by name when the header is built, so this code needs no
    // header of the master-data module, but the class has to be registered before a page is
    // opened.
    AddInOutHeadLookup(v, GetRuntimeClassByName("CStkNameCombo"), nID, pszCaption, pszField, place);
}

} // namespace

// ------------------------------------------------------------- exchange

IMPLEMENT_DYNCREATE(CInOutDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CInOutDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
ON_NOTIFY(1, kOutStockCtrlId, OnOutStockNotify)
END_MESSAGE_MAP()

CInOutDlg::CInOutDlg() : CBasicInOutDlg(ExchangeKind()) {}

// ---------------------------------------------------------- stock check

IMPLEMENT_DYNCREATE(CStockCheckDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CStockCheckDlg, CBasicInOutDlg)
ON_WM_CREATE()
END_MESSAGE_MAP()

CStockCheckDlg::CStockCheckDlg() : CBasicInOutDlg(StockCheckKind()) {}

// -------------------------------------------------------- opening stock

IMPLEMENT_DYNCREATE(CStockInitDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CStockInitDlg, CBasicInOutDlg)
ON_WM_CREATE()
END_MESSAGE_MAP()

CStockInitDlg::CStockInitDlg() : CBasicInOutDlg(StockInitKind()) {}

namespace
{

// Every account state other than 0 counts as started. The variable begins at 0, so a read that
// leaves it untouched gives not started.
BOOL IsSystemStarted()
{
    int nAccState = 0;
    GetUserInfoInt("CurAccState", nAccState);
    return nAccState != 0;
}

} // namespace

// The base loads the record first, so the question whether the page is new is asked after that
// work. An existing opening page opens without the message and is only locked, through
// RecordEditable.
void CStockInitDlg::OnRecordLoaded()
{
    CBasicInOutDlg::OnRecordLoaded();
    // Told before anything is typed, not by the check of a page saved.
    if (IsAddNewMode() && IsSystemStarted())
        AfxMessageBox(TranslateText("The system is started: opening stock can no longer be "
                                    "entered or checked."),
                      MB_OK | MB_ICONEXCLAMATION);
}

// Both the base and the account state have to allow the change. The state is asked for at each
// call and not kept in the page. The && also turns the base's answer into 0 or 1.
int CStockInitDlg::RecordEditable() const
{
    return CBasicInOutDlg::RecordEditable() && !IsSystemStarted();
}

// ---------------------------------------------------- good/bad exchange

IMPLEMENT_DYNCREATE(CGoodBadDlg, CBasicInOutDlg)

BEGIN_MESSAGE_MAP(CGoodBadDlg, CBasicInOutDlg)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
END_MESSAGE_MAP()

CGoodBadDlg::CGoodBadDlg() : CBasicInOutDlg(GoodBadKind()) {}

// ------------------------------------------------ stock-in journal page

IMPLEMENT_DYNCREATE(CInOutTransDlg, CMultiMainSubViewEx)

BEGIN_MESSAGE_MAP(CInOutTransDlg, CMultiMainSubViewEx)
ON_WM_CREATE()
ON_NOTIFY(1, kInOutReloadNotifyId, OnReloadNotify)
END_MESSAGE_MAP()

CInOutTransDlg::CInOutTransDlg()
{
    // There is no kind row to take title, rights and table from, so they are set here by hand,
    // before the window exists.
    m_strFormTitle = "Purchase In";
    m_nRightsByte = RightsByte::PurchaseIn;
    m_strTableName = "InOut";
}

// The key field is named before the base creates the page, so it is already known while the
// controls are made. OnCreate only forwards to this virtual method, so a derived page can change
// its creation without a message map entry of its own.
int CInOutTransDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    SetKeyFieldName("Code");
    return CMultiMainSubViewEx::OnCreate(lpCreateStruct);
}

// Builds the header and then the line grid. The first call names CMultiMainSubView and not the
// direct base, so an override of this method in CMultiMainSubViewEx would not run for this page.
void CInOutTransDlg::CreateHeadCtrls()
{
    CMultiMainSubView::CreateHeadCtrls();
    AddDbObject(RUNTIME_CLASS(CPrintEdit), kKeyFieldCtrlId, "编号", "Code", kFieldString, 1,
                "10.1961%", "12.8501%", "40", "16", "17.1569%", "12.5206%", "103", "24", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CDateTimeMC), 252, "Date", "InOutDate", kFieldDate, 1, "52.4510%",
                "12.3558%", "68", "16", "57.7451%", "12.1911%", "106", "24", 1, 1, "");
    // The wider extent is set only when the control was really made, since AddDbObject can give
    // null.
    if (CDbObject* pEmployee =
            AddDbObject(RUNTIME_CLASS(CEmployeeCombo), kInOutEmployeeCtrlId, "Employee", "EmplCode",
                        kFieldString, 1, "68.5294%", "12.5206%", "50", "16", "73.1373%", "12.0264%",
                        "118", "24", 1, 1, ""))
        pEmployee->SetExtSize(650, 300);
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 256, "Notes", "Notes", kFieldString, 1, "10.2941%",
                "63.5914%", "33", "16", "7.2549%", "66.8863%", "85.7843%", "13.1796%", 1, 1, "");
    AddStockCombo(*this, kInStockCtrlId, "入仓仓库", "InStock", InOutHeadPlace::Left);
    // The record's type is carried by a control of its own, with 0, 0 where the other controls
    // pass 1, 1. Field name and value come from m_strTypeFieldName and m_strTypeValue, so both
    // have to be set before this method runs.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), kStyleCodeCtrlId, "类型", m_strTypeFieldName,
                kFieldNumber, 1, "0%", "0%", "142", "16", "0%", "0%", "142", "16", 0, 0,
                m_strTypeValue);
    // The grid is given no caption and no field name: it shows the page's lines, not a column of
    // the header.
    CDbObject* pGrid =
        AddDbObject(RUNTIME_CLASS(CInOutDtlGrid), kInOutDetailGridId, "", "", kFieldString, 1,
                    "43.1373%", "72.8171%", "33", "16", "7.5490%", "25.3707%", "85.7843%",
                    "35.7496%", 1, 1, "");
    // A grid without a window can't be a sub page. It has to be added before index 0 is selected.
    if (pGrid && pGrid->GetCtrlWnd())
    {
        AddSubPage(pGrid->GetCtrlWnd());
        SelectSubPage(0);
    }
}

// Loads nothing itself but runs the same step that follows a loaded record. The notification's
// data is not used, and a null pResult is accepted.
void CInOutTransDlg::OnReloadNotify(NMHDR*, LRESULT* pResult)
{
    OnRecordLoaded();
    if (pResult) *pResult = 0;
}
