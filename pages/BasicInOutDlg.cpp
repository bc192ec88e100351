/*
 * Builds the editor and the list of the stock pages from one PageKind row, so that kinds can
 * differ by data rather than by code. Creation of the editor runs through OnCreatePage: type code
 * and key field first, then the base class's window creation, then the refill of the employees.
 * After that, changes in the line grid lead to UpdateTotal. The grid, lookups and editor that a
 * kind names are found by class name at run time. Both classes keep only a pointer to the kind, so
 * a PageKind must outlive every editor and list made with it.
 */
#include "pages/BasicInOutDlg.h"
#include "pages/PageEditorSteps.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/db/SqlExec.h"
#include "forms/DataInputViewEx.h"
#include "forms/MultiMainSubView.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

// ------------------------------------------------------------ the editor

IMPLEMENT_DYNCREATE(CBasicInOutDlg, CPageDataInputViewEx)

BEGIN_MESSAGE_MAP(CBasicInOutDlg, CPageDataInputViewEx)
ON_WM_CREATE()
ON_NOTIFY(1, kInOutReloadNotifyId, OnReloadNotify)
END_MESSAGE_MAP()

CBasicInOutDlg::CBasicInOutDlg()
{
    m_strTableName = "InOut";
}

// Delegates to the default constructor, so the table name is set for an editor with a kind as
// well.
CBasicInOutDlg::CBasicInOutDlg(const PageKind& kind) : CBasicInOutDlg()
{
    m_pKind = &kind;
    m_strFormTitle = kind.pszFormTitle;
    m_nRightsByte = kind.nModuleID;
    m_pfnCheck = KindCheckRoutine(kind);
}

void CBasicInOutDlg::InitTypeCode()
{
    if (m_pKind) SetTypeCode(m_pKind->nTypeCode);
}

void CBasicInOutDlg::OnPageKind(const CString& strTitle)
{
    CPageDataInputViewEx::OnPageKind(strTitle);
    // The base call has to come first, because KeepCheckRoutine fills only a null pointer: a
    // routine that is present after the base call stays, and the kind's own is used just when
    // there is none.
    if (m_pKind) KeepCheckRoutine(m_pfnCheck, KindCheckRoutine(*m_pKind));
}

int CBasicInOutDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreatePage(lpCreateStruct);
}

int CBasicInOutDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    // CreateHeadCtrls binds the hidden type field to this name, so it has to be set before the
    // header is built.
    m_strTypeFieldName = "TypeCode";
    InitTypeCode();
    SetKeyFieldName("Code");
    // -1 is MFC's sign that the window could not be created; the refill below needs the employee
    // control and so runs only after success.
    if (CPageDataInputViewEx::OnCreate(lpCreateStruct) == -1) return -1;
    RefillPageEmployees(*this, kInOutEmployeeCtrlId);
    return 0;
}

void CBasicInOutDlg::CreateHeadCtrls()
{
    CPageDataInputViewEx::CreateHeadCtrls();
    // The eight strings are two boxes, each as left, top, width and height: the caption's first,
    // then the field's. Here the caption is 40 by 16 and starts at 10.1961%, the field is 103 by
    // 24 and starts at 17.1569%.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), kKeyFieldCtrlId, "编号", "Code", kFieldString, 1,
                "10.1961%", "12.8501%", "40", "16", "17.1569%", "12.5206%", "103", "24", 1, 1, "",
                "", "", 0, 0);
    AddDbObject(RUNTIME_CLASS(CDateTimeMC), 252, "Date", "InOutDate", kFieldDate, 1, "52.4510%",
                "12.3558%", "68", "16", "57.7451%", "12.1911%", "106", "24", 1, 1, "", "", "", 0,
                0);
    if (CDbObject* pEmployee =
            AddDbObject(RUNTIME_CLASS(CEmployeeCombo), kInOutEmployeeCtrlId, "Employee", "EmplCode",
                        kFieldString, 1, "68.5294%", "12.5206%", "50", "16", "73.1373%", "12.0264%",
                        "118", "24", 1, 1, "", "", "", 0, 0))
        pEmployee->SetExtSize(650, 300);
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 256, "Notes", "Notes", kFieldString, 1, "10.2941%",
                "63.5914%", "33", "16", "7.2549%", "66.8863%", "85.7843%", "13.1796%", 1, 1, "", "",
                "", 0, 0);
    // Hidden: carries the page type into the row.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), kStyleCodeCtrlId, "类型", m_strTypeFieldName,
                kFieldNumber, 1, "0%", "0%", "142", "16", "0%", "0%", "142", "16", 0, 0,
                m_strTypeValue, "", "", 0, 0);
    // Without a kind the base fields above are the whole header. AddHeadLookups relies on this
    // return, as it uses m_pKind without a test.
    if (!m_pKind) return;
    // The line grid and the lookups may belong to other modules; each is
    // made by its class name, and one that is not linked is left out: the
    // page still saves its header and the rest.
    if (const CRuntimeClass* pGrid = GetRuntimeClassByName(m_pKind->pszGrid))
        AddInOutLineGrid(*this, pGrid);
    AddHeadLookups();
}

void CBasicInOutDlg::AddHeadLookups()
{
    // The kind's row lists the lookups in the order they are added. A class name that is not found
    // gives null, which AddInOutHeadLookup skips, so the remaining lookups are still made.
    for (const PageKindHeadCtrl& c : m_pKind->head)
        AddInOutHeadLookup(*this, GetRuntimeClassByName(c.pszClass), c.nID, c.pszCaption,
                           c.pszField, c.place);
}

BOOL CBasicInOutDlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    // Both tables refer to the page through a column of the same name, InOutCode, so one call
    // covers them.
    return RenamePageLinks({"InOutDtl", "StockInOutTrans"}, "InOutCode", strNewCode, strOldCode);
}

BOOL CBasicInOutDlg::CheckLinesBeforeSave()
{
    // A kind whose line grid is not linked still saves its header.
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kInOutDetailGridId));
    if (!pGrid) return TRUE;
    for (int n = 0; n < pGrid->GetRowCount(); ++n)
    {
        // Blank and deleted rows do not count as lines: a grid holding one deleted and one blank
        // row is refused, while a single row in another state is enough and ends the search.
        const int nState = pGrid->GetRowState(n);
        if (nState != GridRowBlank && nState != GridRowDeleted) return TRUE;
    }
    CString strText;
    // The text is translated before the code is put in, so each translation has to keep exactly
    // one %s.
    strText.Format(TranslateText("Page(%s)'s Dtl can't be null."), m_sCode.GetString());
    AfxMessageBox(strText);
    return FALSE;
}

void CBasicInOutDlg::UpdateTotal()
{
    ShowPageLinesTotal(*this, "InOut", kInOutTotalCtrlId, kInOutDetailGridId);
}

CDLDBGrid* CBasicInOutDlg::CreateDetailGrid()
{
    const CRuntimeClass* pClass = GetRuntimeClassByName("CInOutDtlGrid");
    CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
    // An object of some other class casts to null; pObject still holds it, so the branch below can
    // delete it. Deleting a null pObject does nothing.
    auto* pGrid = dynamic_cast<CDLDBGrid*>(pObject);
    if (!pGrid)
    {
        delete pObject;
        AfxMessageBox(TranslateText("Can't Create the Grid"));
        return nullptr;
    }
    if (!pGrid->Create(CRect(0, 0, 0, 0), this, 200, nullptr,
                       WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP))
        AfxMessageBox(TranslateText("Can't Create the Grid"));
    return pGrid;
}

void CBasicInOutDlg::OnReloadNotify(NMHDR*, LRESULT* pResult)
{
    // A reload notification runs the same step as a loaded record, so the page is brought up to
    // date in one place.
    OnRecordLoaded();
    if (pResult) *pResult = 0;
}

// ------------------------------------------------------------- the list

IMPLEMENT_DYNCREATE(CBasicInOutView, CBasicPageViewEx)

CBasicInOutView::CBasicInOutView(const PageKind& kind) : m_pKind(&kind)
{
    SetAllowmentNo(kind.nModuleID);
}

int CBasicInOutView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    // The routine is looked up again at each call. Without a kind, or with a kind that has no
    // routine, the base class gives the answer.
    if (const CheckRoutine pfnCheck = m_pKind ? KindCheckRoutine(*m_pKind) : nullptr)
        return pfnCheck(lpszTable, strCode, nFlag);
    return CBasicPageViewEx::CheckPage(lpszTable, strCode, nFlag);
}

void CBasicInOutView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    // StockWorkroom is joined twice, the second time under an alias, because a page can name two
    // stocks: OutStock gives SourceStockName and InStock gives DesStockName. The left joins keep a
    // page whose stock is empty or unknown; its name is then null.
    g.SQLText = "Select InOut.*, StockWorkroom.Name As SourceStockName, StockWorkroom1.Name As "
                "DesStockName  from (InOut Left Join StockWorkroom On "
                "InOut.OutStock=StockWorkroom.Code) Left Join StockWorkroom As StockWorkroom1 On "
                "InOut.InStock=StockWorkroom1.Code";
    g.TableName = "InOut";
    // Called before the test for a kind, because SetupPageKind also clears the title of a list
    // without one.
    g.EditorClass = SetupPageKind();
    if (!m_pKind) return;
    // A kind without its own query keeps the default one above.
    if (m_pKind->pszListSql) g.SQLText = m_pKind->pszListSql;
    AddListColumns(g, m_pKind->columns);
    g.AddKeyField(g.GetFieldIndex("Code"));
}

const CRuntimeClass* CBasicInOutView::SetupPageKind()
{
    if (m_pKind)
        return FilterPageKind(*this, m_pKind->pszListTitle, m_pKind->nTypeCode,
                              GetRuntimeClassByName(m_pKind->pszEditor));
    m_pGrid->SetTitle("");
    return nullptr;
}

void AddInOutLineGrid(CMultiMainSubView& v, const CRuntimeClass* pGrid)
{
    CDbObject* pObj = v.AddDbObject(pGrid, kInOutDetailGridId, "", "", kFieldString, 1, "7.5490%",
                                    "25.3707%", "0", "0", "7.5490%", "25.3707%", "85.7843%",
                                    "35.7496%", 1, 1, "");
    // Without a control window there is nothing to show as a sub page, and the current selection
    // is left alone.
    if (pObj && pObj->GetCtrlWnd())
    {
        v.AddSubPage(pObj->GetCtrlWnd());
        v.SelectSubPage(0);
    }
}

void AddInOutHeadLookup(CDataInputView& v, const CRuntimeClass* pClass, UINT nID,
                        LPCTSTR pszCaption, LPCTSTR pszField, InOutHeadPlace place)
{
    if (!pClass) return;
    // The two places differ only in position: the field starts at 16.6667% across on the left and
    // at 58.1373% on the right, 195 by 24 in both cases. A place other than Left gets the
    // right-hand position.
    CDbObject* pObj =
        place == InOutHeadPlace::Left
            ? v.AddDbObject(pClass, nID, pszCaption, pszField, kFieldString, 1, "10.1961%",
                            "19.1104%", "68", "16", "16.6667%", "18.6161%", "195", "24", 1, 1, "")
            : v.AddDbObject(pClass, nID, pszCaption, pszField, kFieldString, 1, "52.3529%",
                            "19.2751%", "68", "16", "58.1373%", "18.9456%", "195", "24", 1, 1, "");
    if (pObj) pObj->SetExtSize(650, 300);
}
