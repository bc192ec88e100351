#include "shell/SysOptionDlg.h"

#include "common/LanguageTable.h"
#include "common/ProgramDecimals.h"
#include "common/app/DBWinApp.h"
#include "common/business/AccountSettings.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/base/OleDateTime.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/wm/WinApi.h"
#include "resources/shell/SysOptionResource.h"

#include <vector>

namespace
{

// Height of the tab strip and the room the container keeps for it.
constexpr int kTabHeight = 32;
constexpr int kTabArea = 48;
// The width of the tab strip beyond its tabs' own lengths (margins, the
// raised active tab and the room the strip keeps at its end).
constexpr int kTabStripSlack = 32;
constexpr int kIconSize = 32;
constexpr int kPageCount = 7;

const char kOptions[] = "Options";
// A missing interval reads as a quarter of an hour, as the page shows it.
constexpr int kDefaultWarnMinutes = 15;

// What Restore Default puts in besides fixed values.
constexpr int kRestoreCurrentMonth = -1;
constexpr int kRestoreCurrentYear = -2;

// One column of the settings row: where the page keeps it, whether it is
// a flag (read as a boolean), and its Restore Default value. In the order
// of the UPDATE.
struct COptionColumn
{
    const char* pszColumn;
    int* pValue;
    bool bFlag;
    int nRestore;
};

std::vector<COptionColumn> OptionColumns(CSysOptionDlg& dlg)
{
    CSysOptionGeneralPage& g = dlg.m_pageGeneral;
    CSysOptionSalePage& s = dlg.m_pageSale;
    CSysOptionRequestPage& r = dlg.m_pageRequest;
    CSysOptionPurchasePage& p = dlg.m_pagePurchase;
    CSysOptionStockInOutPage& io = dlg.m_pageStockInOut;
    CSysOptionProducePage& pr = dlg.m_pageProduce;
    CSysOptionOtherPage& o = dlg.m_pageOther;
    return {
        {"LastAccDayOfMonth", &g.m_nLastAccDayOfMonth, false, 0},
        {"CurAccMonth", &g.m_nCurAccMonth, false, kRestoreCurrentMonth},
        {"CurAccYear", &g.m_nCurAccYear, false, kRestoreCurrentYear},
        {"Rev_OutDate", &s.m_bRevOutDate, true, 0},
        {"Rev_Recent", &s.m_bRevRecent, true, 0},
        {"Rev_Today", &s.m_bRevToday, true, 0},
        {"Rev_Recent_Days", &s.m_nRevRecentDays, false, 2},
        {"SaleOut_Outdate", &s.m_bSaleOutOutDate, true, 0},
        {"SaleOut_Recent", &s.m_bSaleOutRecent, true, 0},
        {"SaleOut_Today", &s.m_bSaleOutToday, true, 0},
        {"SaleOut_Recent_Days", &s.m_nSaleOutRecentDays, false, 2},
        {"SaleRet_To_Sale", &s.m_bSaleRetToSale, true, 1},
        {"OneProdAtPO", &r.m_bOneProdAtPO, true, 0},
        {"OneSaleOrderAtPO", &r.m_bOneSaleOrderAtPO, true, 0},
        {"OnePOAtPurc", &r.m_bOnePOAtPurc, true, 0},
        {"Pay_OutDate", &p.m_bPayOutDate, true, 0},
        {"Pay_Recent", &p.m_bPayRecent, true, 0},
        {"Pay_Today", &p.m_bPayToday, true, 0},
        {"Pay_Recent_Days", &p.m_nPayRecentDays, false, 2},
        {"PurcIn_OutDate", &p.m_bPurcInOutDate, true, 0},
        {"PurcIn_Recent", &p.m_bPurcInRecent, true, 0},
        {"PurcIn_Today", &p.m_bPurcInToday, true, 0},
        {"PurcIn_Recent_Days", &p.m_nPurcInRecentDays, false, 2},
        {"PurcRet_To_Purc", &p.m_bPurcRetToPurc, true, 1},
        {"ProduceIn_To_Produce", &io.m_bProduceInToProduce, true, 1},
        {"PurcIn_To_Purc", &io.m_bPurcInToPurc, true, 1},
        {"PurcInQtyNotGreat", &io.m_bPurcInQtyNotGreat, true, 1},
        {"PurcRetOut_To_PurcRet", &io.m_bPurcRetOutToPurcRet, true, 1},
        {"SaleOut_To_Sale", &io.m_bSaleOutToSale, true, 1},
        {"SaleOutQtyNotGreat", &io.m_bSaleOutQtyNotGreat, true, 1},
        {"SaleRetIn_To_SaleRet", &io.m_bSaleRetInToSaleRet, true, 1},
        {"TakeMate_To_Produce", &io.m_bTakeMateToProduce, true, 1},
        {"AllowNegativeOnHand", &io.m_bAllowNegativeOnHand, true, 1},
        {"Produce_To_PO", &pr.m_bProduceToPO, true, 1},
        {"OneMateAtTakeMate", &pr.m_bOneMateAtTakeMate, true, 0},
        {"OneMateAtProduce", &pr.m_bOneMateAtProduce, true, 0},
        {"AllowProduceFinishBeforeTakeMate", &pr.m_bAllowProduceFinishBeforeTakeMate, true, 1},
        {"PriceDot", &o.m_nPriceDot, false, 2},
        {"QtyDot", &o.m_nQtyDot, false, 2},
    };
}

// Once the system is started, End Month has rolled the on-hand balances
// into every month before the current one: a period set back before it
// would reopen closed months whose pages could then be unchecked. Shows
// why and returns true when the chosen month lies before the current one
// of a started system.
bool RefusePeriodSetBack(int nMonth, int nYear)
{
    RecordsetPtr pSet = OpenSet("Select CurAccState, CurAccMonth, CurAccYear from UserInfo");
    if (!pSet) return false;
    const bool bStarted = !pSet->IsEOF() && GetFieldBool(pSet, "CurAccState");
    const int nCurMonth = bStarted ? GetFieldInt(pSet, "CurAccMonth") : 0;
    const int nCurYear = bStarted ? GetFieldInt(pSet, "CurAccYear") : 0;
    CloseSet(pSet);
    if (!bStarted || nYear * 12 + nMonth >= nCurYear * 12 + nCurMonth) return false;
    CString strText;
    strText.Format(TranslateText("The system is started, so the period can't be set back to "
                                 "%d-%02d, before the current one (%d-%02d): the on-hand "
                                 "balances of the current month start from there."),
                   nYear, nMonth, nCurYear, nCurMonth);
    AfxMessageBox(strText, MB_OK | MB_ICONSTOP);
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CSysOptionDlg, CDialog)
ON_COMMAND(IDC_SYSOPTION_RESTORE, OnRestoreDefault)
END_MESSAGE_MAP()

CSysOptionDlg::CSysOptionDlg(CWnd* pParent) : CDialog(IDD_SYSOPTION, pParent) {}

void CSysOptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnSave);
    DDX_Control(pDX, IDCANCEL, m_btnClose);
    DDX_Control(pDX, IDC_SYSOPTION_RESTORE, m_btnRestore);
}

CSysOptionPage* CSysOptionDlg::Page(int nIndex)
{
    CSysOptionPage* const pages[kPageCount] = {&m_pageGeneral,  &m_pageSale,       &m_pageRequest,
                                               &m_pagePurchase, &m_pageStockInOut, &m_pageProduce,
                                               &m_pageOther};
    return nIndex >= 0 && nIndex < kPageCount ? pages[nIndex] : nullptr;
}

BOOL CSysOptionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The container takes the place of the frame, which only marks it.
    CRect rcPages(0, 0, 0, 0);
    if (CWnd* pFrame = GetDlgItem(IDC_SYSOPTION_FRAME))
    {
        pFrame->GetWindowRect(&rcPages);
        ScreenToClient(&rcPages);
        pFrame->ShowWindow(SW_HIDE);
    }
    if (!m_tabs.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ULTS_TOP, IDC_SYSOPTION_TABS))
    {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    ::SetWindowPos(m_tabs.m_hWnd, HWND_TOP, rcPages.left, rcPages.top, rcPages.Width(),
                   rcPages.Height(), SWP_SHOWWINDOW);
    static const struct
    {
        const char* pszTitle;
        UINT nIcon;
    } kTabs[kPageCount] = {
        {"General", IDI_SYSOPTION_GENERAL},       {"Sale", IDI_SYSOPTION_SALE},
        {"Request", IDI_SYSOPTION_REQUEST},       {"Purchase", IDI_SYSOPTION_PURCHASE},
        {"StockInOut", IDI_SYSOPTION_STOCKINOUT}, {"Produce", IDI_SYSOPTION_PRODUCE},
        {"Other", IDI_SYSOPTION_OTHER},
    };
    for (int i = 0; i < kPageCount; ++i)
    {
        Page(i)->Create(&m_tabs);
        m_tabs.AddTab(Page(i), TranslateText(kTabs[i].pszTitle));
        m_tabs.SetTabIcon(i, kTabs[i].nIcon, kIconSize, kIconSize);
    }
    TranslateDialog(this);
    TranslateDialog(&m_tabs);
    m_tabs.SetActiveTab(0);
    m_tabs.GetBuddy()->SetTabHeight(kTabHeight);
    m_tabs.SetTabAreaSize(kTabArea, TRUE);
    FitTabCaptions();
    // The tabs take the focus first, so Save stays the default button.
    m_tabs.SetFocus();
    return FALSE;
}

void CSysOptionDlg::FitTabCaptions()
{
    CULTabWndBuddy* pBuddy = m_tabs.GetBuddy();
    if (!pBuddy || !::IsWindow(pBuddy->m_hWnd)) return;
    int nFull = 0;
    pBuddy->MeasureTabs(&nFull, nullptr, TRUE);
    CRect rcStrip;
    pBuddy->GetClientRect(&rcStrip);
    // The strip's margin before the first tab, the gaps between tabs, the
    // raised active tab and the room the strip keeps at its end.
    const int nNeeded = nFull + kTabStripSlack + pBuddy->GetTabCount();
    const int nGrow = nNeeded - rcStrip.Width();
    if (nGrow <= 0) return;

    CRect rcDlg;
    GetWindowRect(&rcDlg);
    SetWindowPos(nullptr, 0, 0, rcDlg.Width() + nGrow, rcDlg.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcTabs;
    m_tabs.GetWindowRect(&rcTabs);
    m_tabs.SetWindowPos(nullptr, 0, 0, rcTabs.Width() + nGrow, rcTabs.Height(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Save and Close stay at the right edge.
    for (CWnd* pButton : {static_cast<CWnd*>(&m_btnSave), static_cast<CWnd*>(&m_btnClose)})
    {
        CRect rc;
        pButton->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pButton->SetWindowPos(nullptr, rc.left + nGrow, rc.top, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_tabs.SetTabAreaSize(kTabArea, TRUE);
    CenterWindow();
}

void CSysOptionDlg::OnOK()
{
    for (int i = 0; i < kPageCount; ++i)
    {
        if (Page(i)->UpdateData(TRUE)) continue;
        // The exchange put the focus on the field that refused; show its
        // page and keep the focus there.
        const HWND hField = ::GetFocus();
        m_tabs.SetActiveTab(i);
        if (hField && ::IsChild(Page(i)->m_hWnd, hField)) ::SetFocus(hField);
        return;
    }
    if (RefusePeriodSetBack(m_pageGeneral.m_nCurAccMonth, m_pageGeneral.m_nCurAccYear))
    {
        m_tabs.SetActiveTab(0);
        if (CWnd* pMonth = m_pageGeneral.GetDlgItem(IDC_CUR_ACC_MONTH)) pMonth->SetFocus();
        return;
    }
    EndDialog(IDOK);
}

void CSysOptionDlg::OnRestoreDefault()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    for (const COptionColumn& column : OptionColumns(*this))
    {
        if (column.nRestore == kRestoreCurrentMonth)
            *column.pValue = now.GetMonth();
        else if (column.nRestore == kRestoreCurrentYear)
            *column.pValue = now.GetYear();
        else
            *column.pValue = column.nRestore;
    }
    m_pageGeneral.m_bCheckNewVersion = 0;
    m_pageGeneral.m_bWarnNotCheck = 0;
    // The warning interval keeps what the page shows.
    CString strMinutes;
    const BOOL bShown = ::IsWindow(m_pageGeneral.GetSafeHwnd());
    if (bShown) m_pageGeneral.GetDlgItemText(IDC_WARN_NOT_CHECK_TIME, strMinutes);
    for (int i = 0; i < kPageCount; ++i)
        if (::IsWindow(Page(i)->GetSafeHwnd())) Page(i)->UpdateData(FALSE);
    if (bShown) m_pageGeneral.SetDlgItemText(IDC_WARN_NOT_CHECK_TIME, strMinutes);
}

void CSysOptionDlg::LoadSettings()
{
    RecordsetPtr pSet = OpenSet("Select * from UserInfo");
    for (const COptionColumn& column : OptionColumns(*this))
        *column.pValue = column.bFlag ? (GetFieldBool(pSet, column.pszColumn) ? 1 : 0)
                                      : GetFieldInt(pSet, column.pszColumn);
    CloseSet(pSet);
    CIniFile& ini = GetDBApp()->GetIniFile();
    m_pageGeneral.m_bCheckNewVersion = ini.GetInt(kOptions, "CheckNewVersion", 0) ? 1 : 0;
    m_pageGeneral.m_bWarnNotCheck = ini.GetInt(kOptions, "WarnNotCheck", 0) ? 1 : 0;
    m_pageGeneral.m_nWarnNotCheckTime =
        ini.GetInt(kOptions, "WarnNotCheckTime", kDefaultWarnMinutes);
}

CString CSysOptionDlg::BuildUpdateStatement() const
{
    CString strSql = "Update UserInfo Set ";
    const std::vector<COptionColumn> columns = OptionColumns(const_cast<CSysOptionDlg&>(*this));
    for (size_t i = 0; i < columns.size(); ++i)
    {
        // The period's three columns are separated by a blank as well.
        if (i > 0) strSql += i < 3 ? ", " : ",";
        CString strPart;
        strPart.Format("%s=%d", columns[i].pszColumn, *columns[i].pValue);
        strSql += strPart;
    }
    return strSql;
}

BOOL CSysOptionDlg::SaveSettings()
{
    CIniFile& ini = GetDBApp()->GetIniFile();
    ini.SetInt(kOptions, "CheckNewVersion", m_pageGeneral.m_bCheckNewVersion);
    ini.SetInt(kOptions, "WarnNotCheck", m_pageGeneral.m_bWarnNotCheck);
    ini.SetInt(kOptions, "WarnNotCheckTime", m_pageGeneral.m_nWarnNotCheckTime);
    // The period is tested again under the lock of the settings row: a
    // month end of another station may have moved it since the test on Save.
    CWriteTransaction transaction;
    const BOOL bOK = transaction.End(
        transaction.IsOK() && LockSettingsRow() &&
        !RefusePeriodSetBack(m_pageGeneral.m_nCurAccMonth, m_pageGeneral.m_nCurAccYear) &&
        ExecuteSQL(BuildUpdateStatement()));
    int nPriceDot = 2;
    int nQtyDot = 2;
    GetUserInfoInt("PriceDot", nPriceDot);
    GetUserInfoInt("QtyDot", nQtyDot);
    SetProgramDecimals(nPriceDot, nQtyDot);
    return bOK;
}

BOOL RunSysOptionDlg(CWnd* pParent, CReminders& reminders)
{
    CSysOptionDlg dlg(pParent);
    dlg.LoadSettings();
    if (dlg.DoModal() != IDOK) return FALSE;
    // The timers restart whatever became of the row's update.
    dlg.SaveSettings();
    reminders.StartNotCheckedTimer();
    reminders.StartCheckedTimer();
    return TRUE;
}
