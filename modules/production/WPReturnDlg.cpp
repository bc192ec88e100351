// The work-procedure return and its dialog.
#include "modules/production/WPReturnDlg.h"

#include "common/LanguageTable.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/production/ProductionResource.h"

#include <algorithm>

namespace
{

// The item's key on ProduceFinishDtl: all six codes, so that a second item
// of the same product (another parent, say) is never touched.
CString WPReturnItemCondition(const CProduceItemKey& key)
{
    // The text has no WHERE and no trailing space; callers add those and may append a further
    // condition. Reading and updating share it, so the rows checked are the rows changed.
    return "ProduceOrderCode=" + SqlQuote(key.orderCode) +
           " AND SaleCode=" + SqlQuote(key.saleCode) +
           " AND TopProdCode=" + SqlQuote(key.topProdCode) +
           " AND ParentMateCode=" + SqlQuote(key.parentMateCode) +
           " AND MateCode=" + SqlQuote(key.mateCode) + " AND Lot=" + SqlQuote(key.lot);
}

void RefuseWPReturn(const CString& strText)
{
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

// One statement of the return; a failure shows "Fail".
BOOL RunWPReturnSql(const CString& strSql)
{
    if (ExecuteSQL(strSql)) return TRUE;
    RefuseWPReturn(TranslateText("Fail"));
    return FALSE;
}

// A snapshot of one progress row. Its position in the vector is its place in the item's sequence
// of work procedures.
struct WPReturnStep
{
    CString strWP;
    double dFinishedGood = 0;
    double dFinishedBad = 0;
};

// FALSE means the query failed; an item without rows gives TRUE and an empty list.
BOOL ReadWPReturnSteps(const CProduceItemKey& key, std::vector<WPReturnStep>& steps)
{
    steps.clear();
    RecordsetPtr pSet =
        OpenSet("SELECT WP, FinishedGood, FinishedBad FROM ProduceFinishDtl WHERE " +
                WPReturnItemCondition(key) + " ORDER BY ID");
    if (!pSet) return FALSE;
    // The ID order matters: ReturnWorkProcedures decides which step comes first by comparing
    // indexes in this list.
    for (; !pSet->IsEOF(); pSet->MoveNext())
        steps.push_back({GetFieldString(pSet, "WP"), GetFieldDouble(pSet, "FinishedGood"),
                         GetFieldDouble(pSet, "FinishedBad")});
    CloseSet(pSet);
    return TRUE;
}

// The comparison is exact and the first match wins; -1 when the item has no such step.
int WPReturnIndexOf(const std::vector<WPReturnStep>& steps, const CString& strWP)
{
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].strWP == strWP) return static_cast<int>(i);
    return -1;
}

// The quantities a return may not pass: a quantity entered is compared at
// six decimals, as the columns are written.
constexpr double kWPReturnTolerance = 0.0000005;

} // namespace

BOOL ReadItemProgressWPs(const CProduceItemKey& key, std::vector<CString>& wps)
{
    std::vector<WPReturnStep> steps;
    wps.clear();
    if (!ReadWPReturnSteps(key, steps)) return FALSE;
    for (const WPReturnStep& step : steps)
        wps.push_back(step.strWP);
    return TRUE;
}

// Reads the bad quantity on hand in the workroom of the order, found by joining the stock code to
// the order's WorkroomCode. No stock row counts as 0, which is not a failure.
BOOL ReadWPReturnBad(const CProduceItemKey& key, const CString& strWP, double& dBad)
{
    RecordsetPtr pSet =
        OpenSet("SELECT OnHand.* FROM OnHand LEFT JOIN ProduceOrder ON "
                "OnHand.StockCode=ProduceOrder.WorkroomCode WHERE ProduceOrder.Code=" +
                SqlQuote(key.orderCode) + " AND OnHand.MateCode=" + SqlQuote(key.mateCode) +
                " AND OnHand.Lot=" + SqlQuote(key.lot) + " AND OnHand.WP=" + SqlQuote(strWP));
    if (!pSet) return FALSE;
    dBad = pSet->IsEOF() ? 0 : GetFieldDouble(pSet, "OnHandBad");
    CloseSet(pSet);
    return TRUE;
}

// Takes the quantities back from every step between strToWP and strFromWP, both included. With
// steps A, B, C and a return from C to A of 3 good and 1 bad, all three lose 4 from ToProduceQty
// and FinishedQty; C loses 3 good and 1 bad, A and B lose 4 good each.
BOOL ReturnWorkProcedures(const CProduceItemKey& key, const CString& strFromWP,
                          const CString& strToWP, double dGood, double dBad)
{
    // SelectedCode gives an empty code when nothing is selected, so that case ends here, before a
    // transaction is opened.
    if (strFromWP.IsEmpty() || strToWP.IsEmpty()) return FALSE;
    // The updates subtract, so a negative quantity would raise the totals, and it would pass the
    // upper limits below.
    if (dGood < 0 || dBad < 0)
    {
        RefuseWPReturn(TranslateText("The return quantities can't be below 0!"));
        return FALSE;
    }
    CWriteTransaction transaction(CWriteTransaction::Begin::Always);
    // The order's row is locked before the steps are read, so that two returns on one order cannot
    // both be checked against the same finished quantities.
    if (!transaction.IsOK() || !LockRowForUpdate("ProduceOrder", "Code", key.orderCode))
        return FALSE;
    // The item's steps as its rows stand under the lock: the material's
    // routing may have changed since the order was checked.
    std::vector<WPReturnStep> steps;
    if (!ReadWPReturnSteps(key, steps)) return transaction.End(FALSE);
    const int nFrom = WPReturnIndexOf(steps, strFromWP);
    const int nTo = WPReturnIndexOf(steps, strToWP);
    if (nFrom < 0 || nTo < 0) return transaction.End(FALSE);
    // Equal indexes are allowed: the return then changes that one step only.
    if (nFrom < nTo)
    {
        RefuseWPReturn(TranslateText("'From WP(After)' can't come before 'To WP(Before)'!"));
        return transaction.End(FALSE);
    }
    // With 5 finished, an entry of 5.0000001 passes as rounding noise, while 5.000001 is refused.
    if (dGood > steps[nFrom].dFinishedGood + kWPReturnTolerance)
    {
        RefuseWPReturn(
            TranslateText("Good Return can't be larger than the From WP's FinishedGood!"));
        return transaction.End(FALSE);
    }
    if (dBad > steps[nFrom].dFinishedBad + kWPReturnTolerance)
    {
        RefuseWPReturn(TranslateText("Bad Return can't be larger than the From WP's FinishedBad!"));
        return transaction.End(FALSE);
    }
    const CString strTotal = SqlNumber(dGood + dBad);
    BOOL bOK = TRUE;
    // The loop stops at the first failed update, and bOK carries that failure to the end of the
    // transaction.
    for (int i = nTo; bOK && i <= nFrom; ++i)
    {
        CString strSet = "UPDATE ProduceFinishDtl SET ToProduceQty=ToProduceQty-" + strTotal +
                         ",FinishedQty=FinishedQty-" + strTotal;
        // Only the From step splits good from bad. What reached it had left the earlier steps as
        // good, so there the bad pieces come out of FinishedGood too.
        if (i == nFrom)
            strSet += ",FinishedGood=FinishedGood-" + SqlNumber(dGood) +
                      ",FinishedBad=FinishedBad-" + SqlNumber(dBad);
        else
            strSet += ",FinishedGood=FinishedGood-" + strTotal;
        bOK = RunWPReturnSql(strSet + " WHERE " + WPReturnItemCondition(key) +
                             " AND WP=" + SqlQuote(steps[i].strWP));
    }
    // Steps marked finished that no longer are go back to unfinished.
    bOK = bOK &&
          RunWPReturnSql("UPDATE ProduceFinishDtl SET Checked=1 WHERE Checked=2 AND ToProduceQty>0 "
                         "AND FinishedQty<ToProduceQty");
    return transaction.End(bOK);
}

// ------------------------------------------------------------ the dialog

BEGIN_MESSAGE_MAP(CWPReturnDlg, CDialog)
ON_CONTROL(CBN_SELENDOK, IDC_WPR_FROM_WP, OnSelectFromWP)
END_MESSAGE_MAP()

CWPReturnDlg::CWPReturnDlg(CWnd* pParent) : CDialog(IDD_WP_RETURN, pParent) {}

CWPReturnDlg::~CWPReturnDlg() = default;

void CWPReturnDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WPR_FROM_WP, m_cbFromWP);
    DDX_Control(pDX, IDC_WPR_TO_WP, m_cbToWP);
    static constexpr int kLabels[] = {IDC_WPR_FROM_WP_LABEL, IDC_WPR_TO_WP_LABEL,
                                      IDC_WPR_GOOD_LABEL, IDC_WPR_BAD_LABEL};
    // The size of m_labels bounds the loop, so kLabels needs an entry for each of its elements.
    for (size_t i = 0; i < m_labels.size(); ++i)
        DDX_Control(pDX, kLabels[i], m_labels[i]);
    DDX_Control(pDX, IDOK, m_btnSave);
    DDX_Control(pDX, IDCANCEL, m_btnClose);
    DDX_Text(pDX, IDC_WPR_GOOD, m_dGoodReturn);
    DDX_Text(pDX, IDC_WPR_BAD, m_dBadReturn);
}

// The braces fill the key by position. All the values are strings, so two swapped codes would
// compile and select the wrong item.
CProduceItemKey CWPReturnDlg::Key() const
{
    return {m_strProduceOrderCode, m_strSaleCode, m_strTopProdCode,
            m_strParentMateCode,   m_strMateCode, m_strLot};
}

// The lists show names, so the code is looked up by position in m_wpCodes. Empty when nothing is
// selected or the control has no window yet.
CString CWPReturnDlg::SelectedCode(const CComboBox& combo) const
{
    const int nSel = combo.m_hWnd ? combo.GetCurSel() : CB_ERR;
    if (nSel < 0 || nSel >= static_cast<int>(m_wpCodes.size())) return CString();
    return m_wpCodes[nSel];
}

BOOL CWPReturnDlg::OnInitDialog()
{
    // The base call runs the data exchange that attaches the controls; the lists cannot be filled
    // before it. The item's codes must be set before the dialog opens.
    CDialog::OnInitDialog();
    TranslateDialog(this);
    FillWPLists();
    // A preset work procedure is matched without regard to case. One that is not in the list
    // leaves From unselected; an empty one selects the first entry.
    const auto it = std::find_if(m_wpCodes.begin(), m_wpCodes.end(),
                                 [&](const CString& str) { return str.CompareNoCase(m_strWP) == 0; });
    if (!m_strWP.IsEmpty() && it != m_wpCodes.end())
        m_cbFromWP.SetCurSel(static_cast<int>(it - m_wpCodes.begin()));
    else
        m_cbFromWP.SetCurSel(m_strWP.IsEmpty() ? 0 : -1);
    // SetCurSel sends no notification, so the handler is called by hand to fill the quantities.
    OnSelectFromWP();
    const int nCount = m_cbFromWP.GetCount();
    m_cbToWP.SetCurSel(nCount > 1 ? nCount - 1 : 0);
    return TRUE;
}

void CWPReturnDlg::FillWPLists()
{
    m_wpCodes.clear();
    std::vector<CString> wps;
    if (!ReadItemProgressWPs(Key(), wps)) return;
    m_wpCodes = wps;
    // Both lists must keep the order of m_wpCodes, since SelectedCode relies on equal positions; a
    // sorting combo box would break that. The lists are not emptied here, so a second call would
    // double their entries.
    for (const CString& str : wps)
    {
        m_cbFromWP.AddString(WorkProcedureName(str));
        m_cbToWP.AddString(WorkProcedureName(str));
    }
}

// Proposes the bad stock on hand and a good quantity of 0, overwriting what was typed. If the read
// fails, the boxes stay as they are. The proposal is only a start: the return itself is limited by
// the step's FinishedBad.
void CWPReturnDlg::OnSelectFromWP()
{
    double dBad = 0;
    if (!ReadWPReturnBad(Key(), SelectedCode(m_cbFromWP), dBad)) return;
    m_dBadReturn = dBad;
    m_dGoodReturn = 0;
    UpdateData(FALSE);
}

int CWPReturnDlg::ReturnWP()
{
    return ReturnWorkProcedures(Key(), SelectedCode(m_cbFromWP), SelectedCode(m_cbToWP),
                                m_dGoodReturn, m_dBadReturn)
               ? 1
               : 0;
}

void CWPReturnDlg::OnOK()
{
    // Text that is not a number fails the exchange, which shows its own message, and nothing is
    // returned.
    if (!UpdateData(TRUE)) return;
    AfxMessageBox(ReturnWP() ? TranslateText("Success to WPReturn!")
                             : TranslateText("FAIL to WPReturn!"),
                  MB_OK);
    // The base OnOK is not called, so the dialog stays open for another return, with the
    // quantities read again after success and failure alike.
    OnSelectFromWP();
}
