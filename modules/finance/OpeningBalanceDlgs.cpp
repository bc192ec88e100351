// The opening-balance editors.
#include "modules/finance/OpeningBalanceDlgs.h"

#include "common/Rights.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "modules/finance/FinanceDetailGrids.h"
#include "posting/OpeningBalanceCheck.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

// Builds the two opening-balance editors from one shared body. Each derived constructor only hands
// the base its table, form title, detail grid class and check routine, which the base keeps until
// the window and its controls are made. CreateHeadCtrls places the header fields and a detail grid
// of the kept class, OnCreate prepares the employee list once the base has made the view, and
// OnPageKind falls back on the kept routine when the base has set none.
IMPLEMENT_DYNAMIC(COpeningBalanceDlg, CPageDataInputViewEx)
IMPLEMENT_DYNCREATE(CRevInitDlg, COpeningBalanceDlg)
IMPLEMENT_DYNCREATE(CPayInitDlg, COpeningBalanceDlg)

BEGIN_MESSAGE_MAP(COpeningBalanceDlg, CPageDataInputViewEx)
ON_WM_CREATE()
END_MESSAGE_MAP()

COpeningBalanceDlg::COpeningBalanceDlg(LPCTSTR pszTable, LPCTSTR pszFormTitle,
                                       const CRuntimeClass* pGrid, CheckRoutine pfnCheck)
    : m_pGridClass(pGrid), m_pfnKindCheck(pfnCheck)
{
    m_strTableName = pszTable;
    m_strFormTitle = pszFormTitle;
    m_nRightsByte = RightsByte::SetupStock;
    m_pfnCheck = pfnCheck;
}

CRevInitDlg::CRevInitDlg()
    : COpeningBalanceDlg("RevInit", "Rev Initial", RUNTIME_CLASS(CRevInitDtlGrid), &CheckRevInit)
{
}

CPayInitDlg::CPayInitDlg()
    : COpeningBalanceDlg("PayInit", "Pay Initial", RUNTIME_CLASS(CPayInitDtlGrid), &CheckPayInit)
{
}

void COpeningBalanceDlg::OnPageKind(const CString& strTitle)
{
    // The base goes first because it may set a check routine or leave none. One that it sets wins;
    // the kind's own only fills a null.
    CPageDataInputViewEx::OnPageKind(strTitle);
    if (!m_pfnCheck) m_pfnCheck = m_pfnKindCheck;
}

int COpeningBalanceDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    SetKeyFieldName("Code");
    if (CPageDataInputViewEx::OnCreate(lpCreateStruct) == -1) return -1;
    CDbObject* pObj = FindDbObjectByID(static_cast<int>(kInitEmployeeCtrl));
    // The cast also gives null when the field has no window or one of another class; the list is
    // then left alone and creation still succeeds.
    if (auto* pEmployee = pObj ? dynamic_cast<CEmployeeCombo*>(pObj->GetCtrlWnd()) : nullptr)
    {
        pEmployee->SetOptions(0, 0, 0);
        pEmployee->Refill();
    }
    return 0;
}

void COpeningBalanceDlg::CreateHeadCtrls()
{
    // This names a more distant ancestor, so a CreateHeadCtrls of the direct base does not run and
    // adds no fields of its own.
    CMultiMainSubView::CreateHeadCtrls();
    auto add = [this](const CRuntimeClass* pClass, int nID, LPCTSTR pszCaption, LPCTSTR pszField,
                      int nType, LPCTSTR x1, LPCTSTR y1, LPCTSTR w1, LPCTSTR h1, LPCTSTR x2,
                      LPCTSTR y2, LPCTSTR w2, LPCTSTR h2, int bStatic, int bObjWnd,
                      LPCTSTR pszDefault = "")
    {
        return AddDbObject(pClass, nID, pszCaption, pszField, nType, 1, x1, y1, w1, h1, x2, y2, w2,
                           h2, bStatic, bObjWnd, pszDefault, "", "", 0, 0, -1, -1);
    };
    add(RUNTIME_CLASS(CPrintEdit), kKeyFieldCtrlId, "编号", "Code", kFieldString, "10.1961%",
        "12.8501%", "40", "16", "17.1569%", "12.5206%", "103", "24", 1, 1);
    add(RUNTIME_CLASS(CDateTimeMC), 252, "Date", "InitDate", kFieldDate, "52.4510%", "12.3558%",
        "68", "16", "57.7451%", "12.1911%", "106", "24", 1, 1);
    if (CDbObject* pEmployee = add(RUNTIME_CLASS(CEmployeeCombo), kInitEmployeeCtrl, "Employee",
                                   "EmplCode", kFieldString, "68.5294%", "12.5206%", "50", "16",
                                   "73.1373%", "12.0264%", "118", "24", 1, 1))
        pEmployee->SetExtSize(650, 300);
    add(RUNTIME_CLASS(CNotesEdit), 256, "Notes", "Notes", kFieldString, "10.2941%", "63.5914%",
        "33", "16", "7.2549%", "66.8863%", "85.7843%", "13.1796%", 1, 1);
    add(RUNTIME_CLASS(CPrintEdit), kStyleCodeCtrlId, "类型", m_strTypeFieldName, kFieldNumber,
        "0%", "0%", "142", "16", "0%", "0%", "142", "16", 0, 0, m_strTypeValue);
    // The grid has no caption and no field name because it stands for detail rows, not for a
    // column of the header. Its class is the only part of this layout chosen by the derived
    // constructor.
    CDbObject* pGrid = add(m_pGridClass, kInitDetailGridCtrl, "", "", kFieldString, "43.1373%",
                           "72.8171%", "33", "16", "7.5490%", "25.3707%", "85.7843%", "35.7496%",
                           1, 1);
    // The grid is added as a sub page before index 0 is selected, and only if its window was made.
    if (pGrid && pGrid->GetCtrlWnd()) AddSubPage(pGrid->GetCtrlWnd());
    SelectSubPage(0);
}
