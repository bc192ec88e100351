// The work-procedure completion dialog.
#include "modules/production/ProduceFinishCheckDlg.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/production/ProductionResource.h"

#include <algorithm>

namespace
{

// The completion rows: the Edit bit sends to produce, the Check bit
// records what was finished.
constexpr int kSendToProduceBit = RightsBit::Edit;
constexpr int kFinishCheckBit = RightsBit::Check;

} // namespace

// The combo reports CBN_SELENDOK only when the user accepts a choice. A selection set by code
// raises no such notice, so OnInitDialog has to call LoadRow itself after choosing the first
// entry.
BEGIN_MESSAGE_MAP(CProduceFinishCheckDlg, CDialog)
ON_CONTROL(CBN_SELENDOK, IDC_PF_WP, OnSelectWP)
END_MESSAGE_MAP()

CProduceFinishCheckDlg::CProduceFinishCheckDlg(CWnd* pParent)
    : CDialog(IDD_PRODUCE_FINISH_CHECK, pParent), m_BeginDate(COleDateTime::GetCurrentTime()),
      m_FinishDate(m_BeginDate), m_InFactFinishDate(m_BeginDate)
{
}

CProduceFinishCheckDlg::~CProduceFinishCheckDlg() = default;

// Runs in both directions: UpdateData(TRUE) moves the controls into the members, UpdateData(FALSE)
// the members into the controls. The DDX_Control lines attach the member windows on the first
// pass, and m_cbWP cannot be filled before that.
void CProduceFinishCheckDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PF_WP, m_cbWP);
    // Paired with m_labels by index. The loop runs over the array's size, so this table must hold
    // at least as many ids as the array has elements, ten now; a new label needs both changed
    // together.
    static constexpr int kLabels[] = {
        IDC_PF_WP_LABEL,           IDC_PF_BEGIN_DATE_LABEL,         IDC_PF_FINISH_DATE_LABEL,
        IDC_PF_TO_PRODUCE_LABEL,   IDC_PF_FINISHED_ALL_LABEL,       IDC_PF_FINISHED_GOOD_LABEL,
        IDC_PF_FINISHED_BAD_LABEL, IDC_PF_INFACT_FINISH_DATE_LABEL, IDC_PF_GOOD_THIS_TIME_LABEL,
        IDC_PF_BAD_THIS_TIME_LABEL};
    for (size_t i = 0; i < m_labels.size(); ++i)
        DDX_Control(pDX, kLabels[i], m_labels[i]);
    DDX_Control(pDX, IDOK, m_btnSave);
    DDX_Control(pDX, IDCANCEL, m_btnClose);
    DDX_DateTimeCtrl(pDX, IDC_PF_BEGIN_DATE, m_BeginDate);
    DDX_DateTimeCtrl(pDX, IDC_PF_FINISH_DATE, m_FinishDate);
    DDX_DateTimeCtrl(pDX, IDC_PF_INFACT_FINISH_DATE, m_InFactFinishDate);
    DDX_Text(pDX, IDC_PF_TO_PRODUCE, m_dToProduceQty);
    DDX_Text(pDX, IDC_PF_FINISHED_ALL, m_dFinishedQty);
    DDX_Text(pDX, IDC_PF_FINISHED_GOOD, m_dFinishedGood);
    DDX_Text(pDX, IDC_PF_FINISHED_BAD, m_dFinishedBad);
    DDX_Text(pDX, IDC_PF_GOOD_THIS_TIME, m_dGoodThisTime);
    DDX_Text(pDX, IDC_PF_BAD_THIS_TIME, m_dBadThisTime);
}

BOOL CProduceFinishCheckDlg::OnInitDialog()
{
    // Must come first: the base class runs the data exchange that attaches m_cbWP, which is filled
    // further down.
    CDialog::OnInitDialog();
    TranslateDialog(this);
    const bool bSend = m_nMode == kModeSendToProduce;
    if (bSend) SetWindowText(TranslateText("Send To Produce"));
    // The plan is entered only when sending to produce. In a finish check these controls are
    // greyed but still exchanged, so Values() carries the stored plan along.
    for (int nID : {IDC_PF_BEGIN_DATE, IDC_PF_FINISH_DATE, IDC_PF_TO_PRODUCE})
        if (CWnd* p = GetDlgItem(nID)) p->EnableWindow(bSend);
    // The labels of the three entries stay in both modes.
    for (int nID : {IDC_PF_INFACT_FINISH_DATE, IDC_PF_GOOD_THIS_TIME, IDC_PF_BAD_THIS_TIME})
        if (CWnd* p = GetDlgItem(nID)) p->ShowWindow(bSend ? SW_HIDE : SW_SHOW);
    // The finished totals are shown only; they grow through the "this time" entries that a finish
    // check adds.
    for (int nID : {IDC_PF_FINISHED_ALL, IDC_PF_FINISHED_GOOD, IDC_PF_FINISHED_BAD})
        if (CWnd* p = GetDlgItem(nID)) p->EnableWindow(FALSE);

    // Entry n of the combo must stand for m_wpCodes[n]: the combo shows translated names, and the
    // code is found again by position. Names therefore go in by the vector's order.
    m_wpCodes.clear();
    if (ReadItemWorkProcedures(m_strMateCode, m_wpCodes))
        for (const CString& str : m_wpCodes)
            m_cbWP.AddString(WorkProcedureName(str));
    else
        m_wpCodes.clear();
    // Case is ignored here. With the codes {"Cut", "Sew", "AllWP"} and m_strWP "SEW", the search
    // stops at position 1 and the combo selects entry 1.
    const auto it = std::find_if(m_wpCodes.begin(), m_wpCodes.end(),
                                 [&](const CString& str) { return str.CompareNoCase(m_strWP) == 0; });
    // An empty, unknown or "AllWP" start procedure opens on the first entry. With an empty list
    // nothing gets selected, and GetSelectedWP then answers "AllWP".
    if (m_strWP.IsEmpty() || m_strWP == kAllWorkProcedures || it == m_wpCodes.end())
        m_cbWP.SetCurSel(0);
    else
        m_cbWP.SetCurSel(static_cast<int>(it - m_wpCodes.begin()));
    LoadRow();

    // Both modes use the same rights byte and differ in the bit, so a user may be able to send to
    // produce without being able to record finished goods, or the reverse.
    const int nBit = bSend ? kSendToProduceBit : kFinishCheckBit;
    if (CWnd* pSave = GetDlgItem(IDOK))
        pSave->EnableWindow(IsDBOpen() && HasAllowment(RightsByte::ProduceFinish, nBit));
    return TRUE;
}

CString CProduceFinishCheckDlg::GetSelectedWP() const
{
    const int nSel = m_cbWP.m_hWnd ? m_cbWP.GetCurSel() : CB_ERR;
    if (nSel < 0 || nSel >= static_cast<int>(m_wpCodes.size())) return kAllWorkProcedures;
    return m_wpCodes[nSel];
}

CProduceItemKey CProduceFinishCheckDlg::Key() const
{
    return {m_strProduceOrderCode, m_strSaleCode, m_strTopProdCode,
            m_strParentMateCode,   m_strMateCode, m_strLot};
}

// Copies the members, not the controls. A caller that wants what the user typed must run
// UpdateData(TRUE) first, as OnOK does.
CProduceFinishValues CProduceFinishCheckDlg::Values() const
{
    CProduceFinishValues v;
    v.begin = m_BeginDate;
    v.finish = m_FinishDate;
    v.infactFinish = m_InFactFinishDate;
    v.toProduce = m_dToProduceQty;
    v.finishedAll = m_dFinishedQty;
    v.finishedGood = m_dFinishedGood;
    v.finishedBad = m_dFinishedBad;
    v.goodThisTime = m_dGoodThisTime;
    v.badThisTime = m_dBadThisTime;
    return v;
}

// When the row cannot be read it returns before touching members or controls, so the dialog keeps
// what it showed.
void CProduceFinishCheckDlg::LoadRow()
{
    CProduceFinishValues v = Values();
    if (!ReadProduceFinishRow(Key(), GetSelectedWP(), v)) return;
    // A procedure after the first is sent what its transfers brought in
    // from the one before, when that is more than it was sent so far.
    double dIntake = 0;
    // The mode is tested first, so a finish check never reads the intake. With 40 sent so far and
    // an intake of 60 the dialog proposes 60; with an intake of 30 it stays at 40.
    if (m_nMode == kModeSendToProduce && ReadWorkProcedureIntake(Key(), GetSelectedWP(), dIntake) &&
        dIntake > v.toProduce)
        v.toProduce = dIntake;
    m_BeginDate = v.begin;
    m_FinishDate = v.finish;
    m_dToProduceQty = v.toProduce;
    m_dFinishedQty = v.finishedAll;
    m_dFinishedGood = v.finishedGood;
    m_dFinishedBad = v.finishedBad;
    m_dGoodThisTime = v.goodThisTime;
    m_dBadThisTime = v.badThisTime;
    UpdateData(FALSE);
}

// Quantities typed but not saved are replaced by those of the newly selected procedure.
void CProduceFinishCheckDlg::OnSelectWP()
{
    LoadRow();
}

// Does not call the base OnOK, which would end the dialog. An entry that cannot be converted stops
// the save before anything is written.
void CProduceFinishCheckDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // The procedure's code; empty when none is selected.
    CString strWP;
    if (const int nSel = m_cbWP.GetCurSel();
        nSel >= 0 && nSel < static_cast<int>(m_wpCodes.size()))
        strWP = m_wpCodes[nSel];
    if (m_nMode == kModeSendToProduce)
        SaveSendToProduce(Key(), strWP, Values());
    else if (SaveFinishCheck(Key(), strWP, Values()))
        AfxMessageBox(TranslateText("Finish Check Success!"), MB_OK | MB_ICONINFORMATION);
    // Runs after a refused save too, so the quantities go back to the stored row's.
    LoadRow();
}
