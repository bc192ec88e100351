// The receipt and payment editors.
#include "modules/finance/MoneyPageDlgs.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/Rights.h"
#include "common/SqlText.h"
#include "common/business/DataAdjust.h"
#include "common/business/OpenAmount.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "grid/LookupCombos.h"
#include "modules/finance/FinanceDetailGrids.h"
#include "platform/base/MessageBox.h"
#include "posting/CheckDispatch.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

const CMoneyPageKind kGatheringPage = {"Gathering",
                                       RightsByte::RevAcc, // selects CheckGathering
                                       "CustCode",
                                       "Cust",
                                       "CCustCombo",
                                       "GatheringDate",
                                       "Gathering Date",
                                       "Customer",
                                       "Rev Style",
                                       "GatheringDtl",
                                       "GatheringCode",
                                       RUNTIME_CLASS(CGatheringDtlGrid),
                                       MoneySide::Receivable,
                                       "SaleOutCode"};

const CMoneyPageKind kPaymentPage = {"Payment",
                                     RightsByte::PayAcc, // selects CheckPayment
                                     "SuppCode",
                                     "Supp",
                                     "CSuppCombo",
                                     "PaymentDate",
                                     "Payment Date",
                                     "Supplier",
                                     "Pay Style",
                                     "PaymentDtl",
                                     "PaymentCode",
                                     RUNTIME_CLASS(CPaymentDtlGrid),
                                     MoneySide::Payable,
                                     "PurcInCode"};

// The number at the start of a text; 0 when it does not start with one.
double LeadingNumber(const CString& str)
{
    return std::strtod(str.GetString(), nullptr);
}

CString MoneyText(double d)
{
    CString str;
    str.Format("%.2f", d);
    return str;
}

} // namespace

const CMoneyPageKind& GatheringPageKind()
{
    return kGatheringPage;
}

const CMoneyPageKind& PaymentPageKind()
{
    return kPaymentPage;
}

IMPLEMENT_DYNAMIC(CMoneyPageDlg, CPageDataInputViewEx)
IMPLEMENT_DYNCREATE(CGatheringDlg, CMoneyPageDlg)
IMPLEMENT_DYNCREATE(CPaymentDlg, CMoneyPageDlg)

BEGIN_MESSAGE_MAP(CMoneyPageDlg, CPageDataInputViewEx)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnComboChanged)
ON_MESSAGE(WM_FIELDCHANGED, OnFieldChanged)
ON_COMMAND(kMoneyAutoFillCtrl, OnAutoFillCommand)
END_MESSAGE_MAP()

CMoneyPageDlg::CMoneyPageDlg(const CMoneyPageKind& kind) : m_pKind(&kind)
{
    m_strTableName = kind.pszTable;
    m_strFormTitle = kind.pszTable;
    m_nRightsByte = kind.nModuleId;
    m_pfnCheck = GetCheckRoutine(kind.nModuleId);
}

CGatheringDlg::CGatheringDlg() : CMoneyPageDlg(kGatheringPage) {}

CPaymentDlg::CPaymentDlg() : CMoneyPageDlg(kPaymentPage) {}

void CMoneyPageDlg::OnPageKind(const CString& strTitle)
{
    CPageDataInputViewEx::OnPageKind(strTitle);
    // A page-kind row gives its module id; the kind's routine stays the
    // one Check runs without a list when that id names none.
    if (!m_pfnCheck) m_pfnCheck = GetCheckRoutine(m_pKind->nModuleId);
}

int CMoneyPageDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    SetKeyFieldName("Code");
    return CPageDataInputViewEx::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CMoneyPageDlg::CreateHeadCtrls()
{
    CMultiMainSubView::CreateHeadCtrls();
    const CMoneyPageKind& k = *m_pKind;
    // Every row: layout align 1, no fonts, background colours 0, no tab
    // group.
    auto add = [this](const CRuntimeClass* pClass, int nID, LPCTSTR pszCaption, LPCTSTR pszField,
                      int nType, LPCTSTR x1, LPCTSTR y1, LPCTSTR w1, LPCTSTR h1, LPCTSTR x2,
                      LPCTSTR y2, LPCTSTR w2, LPCTSTR h2, int bStatic, int bObjWnd,
                      LPCTSTR pszDefault)
    {
        return AddDbObject(pClass, nID, pszCaption, pszField, nType, 1, x1, y1, w1, h1, x2, y2, w2,
                           h2, bStatic, bObjWnd, pszDefault, "", "", 0, 0, -1, -1);
    };
    add(RUNTIME_CLASS(CPrintEdit), kKeyFieldCtrlId, "编号", "Code", kFieldString, "62.1569%",
        "23.3937%", "68", "16", "71.0784%", "22.0758%", "104", "24", 1, 1, "");
    add(RUNTIME_CLASS(CDateTimeMC), kMoneyDateCtrl, k.pszDateCaption, k.pszDateField, kFieldDate,
        "62.1569%", "17.7924%", "68", "16", "71.0784%", "16.9687%", "104", "24", 1, 1, "");
    if (const CRuntimeClass* pPartner = GetRuntimeClassByName(k.pszPartnerCombo))
        if (CDbObject* pObj = add(pPartner, kMoneyPartnerCtrl, k.pszPartnerCaption,
                                  k.pszPartnerField, kFieldString, "18.7255%", "10.8731%", "33",
                                  "16", "24.8039%", "10.8731%", "257", "24", 1, 1, ""))
            pObj->SetExtSize(650, 300);
    if (CDbObject* pObj = add(RUNTIME_CLASS(CPayStyleCombo), kMoneyStyleCtrl, k.pszStyleCaption,
                              "PayStyleCode", kFieldString, "62.1569%", "33.1137%", "68", "16",
                              "71.0784%", "32.6194%", "104", "24", 1, 1, ""))
        pObj->SetExtSize(650, 300);
    add(RUNTIME_CLASS(CNotesEdit), kMoneyNotesCtrl, "Notes", "Notes", kFieldString, "9.8039%",
        "72.9819%", "33", "16", "9.8039%", "77.2652%", "80.2941%", "10.8649%", 1, 1, "");
    add(RUNTIME_CLASS(CReadOnlyEdit), kMoneyAmountCtrl, "Amount", "Amount", kFieldTotalMoney,
        "72.3529%", "73.1466%", "33", "16", "78.5294%", "73.1466%", "104", "24", 1, 1, "");
    add(RUNTIME_CLASS(CPrintEdit), kStyleCodeCtrlId, "类型", m_strTypeFieldName, kFieldNumber,
        "24.8039%", "10.8731%", "142", "16", "24.8039%", "10.8731%", "142", "24", 0, 0,
        m_strTypeValue);
    // The button's boxes are pixel positions made percentages of the view
    // as it is now.
    add(RUNTIME_CLASS(CPrintButton), kMoneyAutoFillCtrl, "AutoFill", "", kFieldString,
        PixelToPercentX(700), PixelToPercentY(500), "142", "22", PixelToPercentX(582),
        PixelToPercentY(87), "68", "25", 0, 1, "AutoFill");
    CDbObject* pGrid = add(k.pGridClass, kMoneyDetailGridCtrl, "", "", kFieldString, "9.8039%",
                           "75%", "33", "16", "9.2157%", "45.4695%", "80.2941%", "25.8649%", 1, 1,
                           "");
    if (pGrid && pGrid->GetCtrlWnd()) AddSubPage(pGrid->GetCtrlWnd());
    SelectSubPage(0);
}

// ----------------------------------------------------------- the controls

CWnd* CMoneyPageDlg::HeaderCtrl(UINT nID) const
{
    CDbObject* pObj = FindDbObjectByID(static_cast<int>(nID));
    CWnd* pWnd = pObj ? pObj->GetCtrlWnd() : nullptr;
    return pWnd && pWnd->m_hWnd ? pWnd : nullptr;
}

CDLLookupCombo* CMoneyPageDlg::PartnerCombo() const
{
    return dynamic_cast<CDLLookupCombo*>(HeaderCtrl(kMoneyPartnerCtrl));
}

CMoneyDtlGrid* CMoneyPageDlg::DetailGrid() const
{
    return dynamic_cast<CMoneyDtlGrid*>(HeaderCtrl(kMoneyDetailGridCtrl));
}

int CMoneyPageDlg::CheckState(UINT nID) const
{
    CWnd* pWnd = HeaderCtrl(nID);
    return pWnd ? static_cast<int>(pWnd->SendMessage(BM_GETCHECK)) : 0;
}

// ------------------------------------------------ showing and changing

void CMoneyPageDlg::OnRecordShown()
{
    ShowAmountAsMoney();
    UpdateAdvanceControls();
    OnPartnerChanged();
}

void CMoneyPageDlg::ShowAmountAsMoney()
{
    // The stored layouts give the amount a number field, which shows a
    // loaded 147.60 as 147.6; the page shows it with two decimals, as
    // AutoFill sets it.
    CDbObject* pObj = FindDbObjectByID(static_cast<int>(kMoneyAmountCtrl));
    CWnd* pAmount = pObj ? pObj->GetCtrlWnd() : nullptr;
    if (!pAmount || !pAmount->m_hWnd || pObj->FieldType == kFieldTotalMoney) return;
    CString str;
    pAmount->GetWindowText(str);
    RemoveCommas(str);
    if (str.IsEmpty()) return;
    pAmount->SetWindowText(MoneyText(LeadingNumber(str)));
}

void CMoneyPageDlg::UpdateAdvanceControls()
{
    // An advance page spends no usable balance. A page shown read-only
    // keeps both controls off.
    const BOOL bEnable = CheckState(kMoneyAdvanceCtrl) == 0 && !IsReadOnly();
    for (UINT nID : {kMoneyUsableCtrl, kMoneyUseBalanceCtrl})
        if (CWnd* pWnd = HeaderCtrl(nID)) pWnd->EnableWindow(bEnable);
}

LRESULT CMoneyPageDlg::OnFieldChanged(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<UINT>(lParam) == kMoneyAdvanceCtrl) UpdateAdvanceControls();
    return CDataInputView::OnFieldChanged(wParam, lParam);
}

BOOL CMoneyPageDlg::SaveRecord()
{
    // CurBal is the balance the page shows when it is saved: checking
    // spends it when IsUseCurBal is set.
    if (CWnd* pUsable = HeaderCtrl(kMoneyUsableCtrl)) pUsable->SendMessage(EM_SETMODIFY, TRUE);
    return CPageDataInputViewEx::SaveRecord();
}

LRESULT CMoneyPageDlg::OnComboChanged(WPARAM wParam, LPARAM lParam)
{
    // Only a partner the user picked or typed; a code set while a page
    // loads is handled when the page is shown.
    if (static_cast<UINT>(wParam) == kMoneyPartnerCtrl && lParam == 0)
    {
        OnPartnerChanged();
        DropLinesOfOtherPartners();
    }
    return 0;
}

void CMoneyPageDlg::DropLinesOfOtherPartners()
{
    CDLLookupCombo* pCombo = PartnerCombo();
    CMoneyDtlGrid* pGrid = DetailGrid();
    if (!pCombo || !pGrid || IsReadOnly()) return;
    const int nDocCol = pGrid->GetFieldIndex(m_pKind->pszGoodsField);
    if (nDocCol < 0) return;
    const CString strPartner = pCombo->GetCode();
    bool bDropped = false;
    for (int r = 0; r < pGrid->GetRowCount(); ++r)
    {
        const int nState = pGrid->GetRowState(r);
        if (nState == GridRowDeleted || nState == GridRowBlank) continue;
        const CString strDoc = pGrid->GetCellText(r, nDocCol);
        if (strDoc.IsEmpty()) continue;
        CScopedSet doc(OpenSet("SELECT " + CString(m_pKind->pszPartnerField) +
                               " AS Partner FROM InOut WHERE Code=" + SqlQuote(strDoc)));
        if (!doc) return; // the failed read has been shown; nothing more is dropped
        if (doc.Get()->IsEOF() ||
            GetFieldString(doc.Get(), "Partner").CompareNoCase(strPartner) == 0)
            continue;
        // A row never saved goes at once; a stored one with the save.
        if (nState == GridRowAdded) pGrid->SetRowState(r, GridRowBlank);
        pGrid->DeleteRow(r);
        bDropped = true;
    }
    if (!bDropped) return;
    m_bRecordModified = TRUE;
    pGrid->UpdateAllTotal();
}

void CMoneyPageDlg::OnPartnerChanged()
{
    CDLLookupCombo* pCombo = PartnerCombo();
    if (!pCombo) return;
    CMoneyDtlGrid* pGrid = DetailGrid();
    // The partner's checked documents that create what the partner owes
    // (and the returns that lower it, whose lines are negative) replace
    // the document types the line editor started with. Other documents of
    // the partner (transfers, pages paid in cash) owe nothing.
    const CString strCondition = " Checked=1 AND " + CString(m_pKind->pszPartnerField) + "=" +
                                 SqlQuote(pCombo->GetCode()) + " AND " +
                                 OwedPagesCondition(m_pKind->side) + " ";
    if (CInOutCombo* pLines = pGrid ? pGrid->GetLineEditor() : nullptr)
    {
        pLines->SetListCondition(strCondition);
        CDLDBGrid* pList = pLines->GetListGrid();
        if (pList && !pList->SQLText.IsEmpty()) pLines->RequeryList();
    }
    ShowUsableBalance();
}

void CMoneyPageDlg::ShowUsableBalance()
{
    CWnd* pUsable = HeaderCtrl(kMoneyUsableCtrl);
    if (!pUsable) return;
    if (!IsReadOnly())
    {
        double dValue = 0;
        CDLLookupCombo* pCombo = PartnerCombo();
        const CString strCode = pCombo ? pCombo->GetCode() : CString();
        const CString strSql = "SELECT * FROM " + CString(m_pKind->pszPartnerTable) +
                               " WHERE Code=" + SqlQuote(strCode) + " ";
        RecordsetPtr pSet = OpenSet(strSql);
        if (pSet && !pSet->IsEOF())
        {
            // A negative balance is money paid in excess: it adds to the
            // advance money.
            const double dPre = GetFieldDouble(pSet, "PreBalance");
            const double dBalance = GetFieldDouble(pSet, "Balance");
            dValue = dBalance >= 0 ? dPre : dPre - dBalance;
        }
        CloseSet(pSet);
        pUsable->SetWindowText(MoneyText(dValue));
    }
    pUsable->SendMessage(EM_SETREADONLY, TRUE);
}

// --------------------------------------------------------------- AutoFill

void CMoneyPageDlg::OnAutoFill()
{
    if (IsReadOnly()) return;
    CDLLookupCombo* pCombo = PartnerCombo();
    if (!pCombo || pCombo->GetCode().IsEmpty()) return;
    CMoneyDtlGrid* pGrid = DetailGrid();
    if (!pGrid || !pGrid->GetLineEditor()) return;
    pGrid->CommitCurCell();
    UpdateCodeFromKeyField();

    // What the editor shows now, given back when the writes fail.
    CWnd* pAmount = HeaderCtrl(kMoneyAmountCtrl);
    CString strAmount;
    if (pAmount) pAmount->GetWindowText(strAmount);
    const BOOL bWasNew = m_bAddNew;
    const BOOL bWasModified = m_bRecordModified;
    const CString strOldCode = m_strOldCode;
    const CString strLink = pGrid->GetLinkValue(0);

    const BOOL bAdvance = CheckState(kMoneyAdvanceCtrl) == 1;
    // An amount the user typed is kept and the lines are filled up to it;
    // an empty field, or one that reads as no number above 0, asks for
    // every open line.
    double dTyped = 0;
    if (!ReadNumberText(strAmount, dTyped) || !(dTyped > 0)) dTyped = 0;
    // The lines a later No puts back, kept through a fill that fails.
    const auto savedLines = m_savedLines;
    const CString strSavedLinesCode = m_strSavedLinesCode;
    const BOOL bSavedLinesNew = m_bSavedLinesNew;
    const long nLevel = BeginTrans();
    if (nLevel == 0) return;
    // The page is held before its lines go: one another station checked,
    // stopped or finished meanwhile is refused with the save's message, and
    // so is a code another record holds. The lines written under the codes
    // the page had before go with it, so the fill replaces every one.
    if (!LockRecordForLineWrite(m_sCode) || !CarryLinesToCode())
    {
        RollbackTransTo(nLevel);
        return;
    }
    CAutoFill fill;
    BOOL bDone = WriteAutoFill(*pGrid, bAdvance, dTyped, fill);
    if (bDone)
    {
        // The header goes with its rows; a new page gets its row here. The
        // rows are written already: the save leaves the grid alone.
        const BOOL bLinked = pGrid->GetSubPageLink();
        pGrid->SetSubPageLink(FALSE);
        m_bRecordModified = TRUE;
        bDone = Save() != 0;
        pGrid->SetSubPageLink(bLinked);
    }
    if (bDone && !bAdvance)
    {
        // The amount as shown, also where the header's amount field is one
        // the form does not write (the default header's total field).
        const CString strUpdate = "UPDATE " + CString(m_pKind->pszTable) +
                                  " SET Amount=" + SqlNumber(fill.dAmount) +
                                  " WHERE Code=" + SqlQuote(m_sCode);
        bDone = ExecuteSQL(strUpdate);
    }
    if (bDone) bDone = SUCCEEDED(CommitTrans());
    if (!bDone)
    {
        RollbackTransTo(nLevel);
        m_bAddNew = bWasNew;
        m_strOldCode = strOldCode;
        m_bRecordModified = bWasModified;
        m_savedLines = savedLines;
        m_strSavedLinesCode = strSavedLinesCode;
        m_bSavedLinesNew = bSavedLinesNew;
        if (pAmount) pAmount->SetWindowText(strAmount);
    }
    pGrid->SetLinkValue(0, bDone ? m_sCode : strLink);
    pGrid->Requery();
    pGrid->UpdateAllTotal();
    // The filled lines are what a later No puts back.
    if (bDone) TakeSavedLines();
    if (bDone && !bAdvance && IsOpenAmount(fill.dLeftOver))
    {
        // The money the open lines cannot take is named, with where it goes.
        CString strText;
        strText.Format(TranslateText(m_pKind->side == MoneySide::Receivable
                                         ? "The open lines take %s; %s of the amount received is "
                                           "left over. Enter it on an advance receipt."
                                         : "The open lines take %s; %s of the amount paid is left "
                                           "over. Enter it on a prepayment."),
                       MoneyText(fill.dLines).GetString(), MoneyText(fill.dLeftOver).GetString());
        AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
    }
}

// The materials the open lines carry into the grid's MateCode column, as
// the field map copies them; none when no editor's field goes there.
namespace
{
std::vector<CString> AutoFillMaterials(CMoneyDtlGrid& grid, CDLDBGrid& list)
{
    std::vector<CString> codes;
    const int nMateCol = grid.GetFieldIndex("MateCode");
    if (nMateCol < 0) return codes;
    CString strSource;
    for (int n = 0; n < grid.GetFieldMapCount(); ++n)
    {
        int nCtrlId = 0, nSource = 0, nTarget = 0;
        grid.GetFieldMap(n, &nCtrlId, &nSource, &nTarget);
        if (nCtrlId == static_cast<int>(kFinanceGridEditorId) && nTarget == nMateCol)
            strSource = list.GetFieldName(nSource); // the last one written wins
    }
    if (strSource.IsEmpty()) return codes;
    CADORecordset& rs = list.GetRecordset();
    codes.reserve(static_cast<size_t>(std::max<long>(0, rs.GetRecordCount())));
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    {
        CString strCode;
        rs.GetFieldValue(strSource, strCode);
        if (!strCode.IsEmpty()) codes.push_back(strCode);
    }
    return codes;
}
} // namespace

BOOL CMoneyPageDlg::WriteAutoFill(CMoneyDtlGrid& grid, BOOL bAdvance, double dTyped,
                                  CAutoFill& fill)
{
    const CMoneyPageKind& k = *m_pKind;
    // Open amounts are never computed from a NULL.
    SetNullFieldZero("InOutDtl", "Payed");

    // Every detail row of the page goes, not only those the grid shows.
    CString strDelete = "DELETE FROM " + CString(k.pszDetailTable) + " WHERE " + k.pszLinkField +
                        "=" + SqlQuote(m_sCode);
    if (!m_bAddNew && !m_strOldCode.IsEmpty() && m_strOldCode != m_sCode)
        strDelete += " OR " + CString(k.pszLinkField) + "=" + SqlQuote(m_strOldCode);
    if (!ExecuteSQL(strDelete)) return FALSE;
    grid.SetLinkValue(0, m_sCode);
    grid.Requery();
    if (bAdvance) return TRUE; // an advance page has no rows and keeps its amount

    // The lines as they stand now, after the NULL fix.
    CInOutCombo* pLines = grid.GetLineEditor();
    pLines->RequeryList();
    CDLDBGrid* pList = pLines->GetListGrid();
    if (!pList) return FALSE;
    const int nKeyCol = pList->GetKeyColumn();
    const int nDocCol = grid.GetFieldOfVisibleColumn(0);
    if (nKeyCol < 0 || nDocCol < 0) return FALSE;
    const CString strKeyField = pList->GetFieldName(nKeyCol);
    const int nAmountCol = grid.GetFieldIndex("Amount");
    CADORecordset& rs = pList->GetRecordset();
    // The lines' materials are found in one read before any line is
    // written; each line's check then finds its material held.
    CHeldRowLocks heldMates;
    if (rs.IsOpen() && !(rs.IsBOF() && rs.IsEOF()) &&
        !HoldMateRows(AutoFillMaterials(grid, *pList)))
        return FALSE;

    // Each open line as the field maps carry it into a row: its document,
    // its cells and its open amount to the cent, as every test of an open
    // amount judges it.
    struct COpenLine
    {
        CString strDoc;
        std::vector<std::pair<int, CString>> cells;
        double dOpen = 0;
        double dPaid = 0;
    };
    std::vector<COpenLine> lines;
    if (rs.IsOpen() && !(rs.IsBOF() && rs.IsEOF()))
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        {
            COpenLine line;
            rs.GetFieldValue(strKeyField, line.strDoc);
            for (int n = 0; n < grid.GetFieldMapCount(); ++n)
            {
                int nCtrlId = 0, nSource = 0, nTarget = 0;
                grid.GetFieldMap(n, &nCtrlId, &nSource, &nTarget);
                if (nCtrlId != static_cast<int>(kFinanceGridEditorId)) continue;
                CString strValue;
                rs.GetFieldValue(pList->GetFieldName(nSource), strValue);
                if (nTarget == nAmountCol)
                    line.dOpen = CentAmount(std::strtod(strValue.GetString(), nullptr));
                line.cells.emplace_back(nTarget, strValue);
            }
            lines.push_back(std::move(line));
        }

    double dUsed = 0;
    if (CheckState(kMoneyUseBalanceCtrl) == 1)
        if (CWnd* pUsable = HeaderCtrl(kMoneyUsableCtrl))
        {
            CString strUsable;
            pUsable->GetWindowText(strUsable);
            dUsed = LeadingNumber(strUsable);
        }

    const bool bTyped = dTyped > 0;
    if (bTyped)
    {
        // The money to spread: the amount typed and the advance spent.
        // Set-offs (returns, negative) are taken whole first, as they free
        // money for the rest; then each line in turn up to what is left.
        double dLeft = CentAmount(dTyped + dUsed);
        for (COpenLine& line : lines)
            if (line.dOpen < 0)
            {
                line.dPaid = line.dOpen;
                dLeft = CentAmount(dLeft - line.dOpen);
            }
        for (COpenLine& line : lines)
            if (line.dOpen > 0 && dLeft > 0)
            {
                line.dPaid = std::min(line.dOpen, dLeft);
                dLeft = CentAmount(dLeft - line.dPaid);
            }
        fill.dLeftOver = std::max(dLeft, 0.0);
    }
    else
        for (COpenLine& line : lines)
            line.dPaid = line.dOpen;

    // One row of the grid carries each line into the detail table; with an
    // amount typed, a line that gets nothing is left out.
    double dTotal = 0;
    for (const COpenLine& line : lines)
    {
        if (bTyped && line.dPaid == 0) continue;
        if (grid.GetRowCount() == 0 && !grid.AddRow()) return FALSE;
        grid.SetRowState(0, GridRowAdded);
        grid.SetCellTextRaw(0, nDocCol, line.strDoc);
        for (const auto& [nTarget, strValue] : line.cells)
            grid.SetCellTextRaw(0, nTarget,
                                nTarget == nAmountCol ? MoneyText(line.dPaid) : strValue);
        if (!grid.AddRecord(0, 0)) return FALSE;
        dTotal += line.dPaid;
    }
    // The rows are written; the editor reads them back once, after the
    // page is saved.
    grid.SetModified(FALSE);
    fill.dLines = CentAmount(dTotal);

    double dAmount = bTyped ? dTyped : dTotal - dUsed;
    if (!(dAmount >= 0)) dAmount = 0;
    fill.dAmount = std::strtod(MoneyText(dAmount).GetString(), nullptr);
    if (CWnd* pAmount = HeaderCtrl(kMoneyAmountCtrl))
    {
        pAmount->SetWindowText(MoneyText(dAmount));
        pAmount->SendMessage(EM_SETMODIFY, TRUE);
    }
    return TRUE;
}
