/*
 * Decides which due lists to open for an account and raises two timed warnings in message boxes.
 * ShowReminders runs first: it reads the list switches, opens the permitted lists that have rows,
 * shows both warnings and starts their timers. From then on OnTimer drives the warnings. A tick
 * that finds another modal box open only sets a waiting flag, which ShowWaitingWarnings serves
 * later. Message boxes dispatch timer ticks while they are open, so the busy flags, the waiting
 * flags and the stored timer ids together decide what a tick may do.
 */
#include "shell/Reminders.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ModalBoxCount.h"
#include "platform/win/framework/Wnd.h"

#include <algorithm>
#include <climits>

namespace
{

const char kOptionsSection[] = "Options";
// The interval of a warning whose key is missing or empty.
constexpr int kDefaultMinutes = 15;
// UINT_MAX / 60000 rounds down to 71582 minutes, or 4294920000 ms, so the multiplication in
// StartTimer can't overflow a UINT.
constexpr UINT kMillisecondsPerMinute = 60000;
// The longest interval a window timer holds, in minutes.
constexpr int kMaxMinutes = static_cast<int>(UINT_MAX / kMillisecondsPerMinute);

// One group of reminder lists: the right that opens it, then its overdue,
// today and recent lists with their switches in the settings row.
struct CReminderGroup
{
    // Position in the user's function rights block; without its Read bit the whole group is
    // skipped.
    int nRightByte;
    struct
    {
        // Column of the UserInfo row, read as a boolean.
        const char* pszSwitch;
        // Passed to both callbacks, which find the list by it, so it has to stay the view's
        // runtime-class name.
        const char* pszClass;
    } lists[3];
};

const CReminderGroup kGroups[] = {
    {RightsByte::RevAcc,
     {{"Rev_OutDate", "CRevOutdateView"},
      {"Rev_Today", "CRevTodayView"},
      {"Rev_Recent", "CRevRecentView"}}},
    {RightsByte::PayAcc,
     {{"Pay_OutDate", "CPayOutdateView"},
      {"Pay_Today", "CPayTodayView"},
      {"Pay_Recent", "CPayRecentView"}}},
    {RightsByte::PurchaseOrder,
     {{"PurcIn_OutDate", "CPurcDtlOutDateView"},
      {"PurcIn_Today", "CPurcDtlTodayView"},
      {"PurcIn_Recent", "CPurcDtlRecentDayView"}}},
    {RightsByte::SaleOrder,
     {{"SaleOut_OutDate", "CSaleDtlOutDateView"},
      {"SaleOut_Today", "CSaleDtlTodayView"},
      {"SaleOut_Recent", "CSaleDtlRecentDayView"}}},
};

// The kinds of page the unchecked-pages warning lists, in its order.
struct CPageKind
{
    // Goes into the SELECT unquoted, so it must be a plain table name.
    const char* pszTable;
    const char* pszCaption;
    int nTypeCode;
};

// A type code is unique only within its table: 1 is SaleOrder in Sale, PurcOrder in Purc, PurcIn
// in InOut and ExtProduce in ProduceOrder. Each row costs one query per warning.
const CPageKind kPageKinds[] = {
    {"Sale", "SaleQuote", 0},
    {"Sale", "SaleOrder", 1},
    {"Sale", "SaleReturn", 2},
    {"PO", "ProducePlan", 0},
    {"Purc", "PurcQuote", 0},
    {"Purc", "PurcOrder", 1},
    {"Purc", "PurcReturn", 2},
    {"InOut", "PurcIn", 1},
    {"InOut", "SaleOut", 2},
    {"InOut", "InOut", 4},
    {"InOut", "StockCheck", 8},
    {"InOut", "ProduceIn", 16},
    {"InOut", "SaleRetIn", 32},
    {"InOut", "PurcRetOut", 64},
    {"InOut", "TakeMate", 128},
    {"InOut", "ReturnMate", 256},
    {"InOut", "ProduceRet", 512},
    {"InOut", "AddMate", 1024},
    {"InOut", "StockInit", 2048},
    {"InOut", "SaleQuick", 4096},
    {"InOut", "PurcQuick", 8192},
    {"InOut", "GoodBad", 16384},
    {"InOut", "ExtTakeMate", 32768},
    {"InOut", "ExtProduceIn", 65536},
    {"ProduceOrder", "ProduceOrder", 0},
    {"ProduceOrder", "ExtProduce", 1},
};

// Without an application object the caller's default is the answer.
int OptionInt(const char* pszKey, int nDefault)
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? pApp->GetIniFile().GetInt(kOptionsSection, pszKey, nDefault) : nDefault;
}

// Clears the flag when the warning's boxes are done.
class CBusyFlag
{
public:
    // The flag is no counter: the end of an inner guard would clear it for the outer one too.
    // OnTimer therefore tests it before it starts a warning.
    explicit CBusyFlag(BOOL& bFlag) : m_bFlag(bFlag) { m_bFlag = TRUE; }
    ~CBusyFlag() { m_bFlag = FALSE; }
    // A copy would clear the flag at its own end, while the boxes may still be open.
    CBusyFlag(const CBusyFlag&) = delete;
    CBusyFlag& operator=(const CBusyFlag&) = delete;

private:
    BOOL& m_bFlag;
};

} // namespace

CReminders::CReminders(CWnd& wnd, OpenList openList, PendingRows pendingRows)
    : m_wnd(wnd), m_openList(std::move(openList)), m_pendingRows(std::move(pendingRows))
{
}

// Overdue, today and recent lists open in the order of kGroups, before the warnings.
void CReminders::ShowReminders()
{
    BOOL switches[std::size(kGroups)][3] = {};
    // All switches are copied out first, so the recordset is closed before the callbacks run and
    // open views.
    RecordsetPtr pSet = OpenSet("Select * from UserInfo");
    for (size_t g = 0; g < std::size(kGroups); ++g)
        for (int i = 0; i < 3; ++i)
            switches[g][i] = GetFieldBool(pSet, kGroups[g].lists[i].pszSwitch);
    CloseSet(pSet);

    for (size_t g = 0; g < std::size(kGroups); ++g)
    {
        if (!HasAllowment(kGroups[g].nRightByte, RightsBit::Read)) continue;
        for (int i = 0; i < 3; ++i)
        {
            const char* pszClass = kGroups[g].lists[i].pszClass;
            // The cheap switch test comes first, so rows are looked up only for lists that are
            // switched on. Without a PendingRows callback no list opens.
            if (!switches[g][i] || !m_pendingRows || !m_pendingRows(pszClass)) continue;
            if (m_openList) m_openList(pszClass);
        }
    }

    // Each timer starts after its warning's boxes are closed, so the first interval doesn't run
    // while the user is still reading.
    WarnNotCheckedPages();
    StartNotCheckedTimer();
    WarnNewCheckedOrders();
    StartCheckedTimer();
}

// The lines of all kinds are gathered before anything shows; if no kind has an unchecked page, no
// box appears.
void CReminders::WarnNotCheckedPages()
{
    if (OptionInt("WarnNotCheck", 0) == 0) return;
    CBusyFlag busy(m_bInNotChecked);
    CString strText;
    for (const CPageKind& kind : kPageKinds)
        strText +=
            ListNotCheckedPages(TranslateText(kind.pszCaption), kind.pszTable, kind.nTypeCode);
    if (!strText.IsEmpty())
        m_wnd.MessageBox(strText, TranslateText("Warn: NotChecked Pages"), MB_OK);
}

void CReminders::WarnNewCheckedOrders()
{
    // The default of 1 must match the one StartCheckedTimer passes, or the timer would run for a
    // warning that is off, or the reverse.
    if (OptionInt("WarnChecked", 1) == 0) return;
    CBusyFlag busy(m_bInChecked);
    WarnNewCheckedPages(TranslateText("SaleOrder"), "Sale", 1);
    WarnNewCheckedPages(TranslateText("StockUpOrder"), "Sale", 4);
}

// Restarts one timer and keeps its id in nStored, which OnTimer compares with. nStored stays 0
// when the switch is off or SetTimer fails. Minutes are clamped: 0 becomes 1 and gives 60000 ms,
// 15 gives 900000 ms.
UINT_PTR CReminders::StartTimer(UINT_PTR& nStored, UINT_PTR nID, const char* pszSwitch,
                                const char* pszMinutes, int nDefaultSwitch)
{
    // The old timer goes before the switch is read, so switching a warning off also ends its
    // running timer.
    if (nStored != 0)
    {
        m_wnd.KillTimer(nStored);
        nStored = 0;
    }
    if (OptionInt(pszSwitch, nDefaultSwitch) == 0) return 0;
    // A timer of no interval would fire without pause.
    const int nMinutes = std::clamp(OptionInt(pszMinutes, kDefaultMinutes), 1, kMaxMinutes);
    if (m_wnd.SetTimer(nID, static_cast<UINT>(nMinutes) * kMillisecondsPerMinute) != 0)
        nStored = nID;
    return nStored;
}

UINT_PTR CReminders::StartNotCheckedTimer()
{
    return StartTimer(m_nNotCheckedTimer, kNotCheckedTimerId, "WarnNotCheck", "WarnNotCheckTime",
                      0);
}

UINT_PTR CReminders::StartCheckedTimer()
{
    return StartTimer(m_nCheckedTimer, kCheckedTimerId, "WarnChecked", "WarnCheckedTime", 1);
}

void CReminders::StopTimers()
{
    for (UINT_PTR* pTimer : {&m_nNotCheckedTimer, &m_nCheckedTimer, &m_nWaitTimer})
    {
        // The window may already be destroyed, and its timers with it; the ids are cleared either
        // way.
        if (*pTimer != 0 && ::IsWindow(m_wnd.GetSafeHwnd())) m_wnd.KillTimer(*pTimer);
        *pTimer = 0;
    }
    // A flag left set would bring up this account's held warning after a later wait.
    m_bNotCheckedWaits = FALSE;
    m_bCheckedWaits = FALSE;
}

BOOL CReminders::OnTimer(UINT_PTR nIDEvent)
{
    // A stored id of 0 means not running. A tick still queued after KillTimer thus matches nothing
    // and returns FALSE.
    if (nIDEvent != 0 && nIDEvent == m_nNotCheckedTimer)
    {
        // Tested before WarnOrWait, so a tick during the warning's own boxes is dropped, not kept
        // for later.
        if (!m_bInNotChecked) WarnOrWait(m_bNotCheckedWaits, &CReminders::WarnNotCheckedPages);
        return TRUE;
    }
    if (nIDEvent != 0 && nIDEvent == m_nCheckedTimer)
    {
        if (!m_bInChecked) WarnOrWait(m_bCheckedWaits, &CReminders::WarnNewCheckedOrders);
        return TRUE;
    }
    if (nIDEvent != 0 && nIDEvent == m_nWaitTimer)
    {
        ShowWaitingWarnings();
        return TRUE;
    }
    return FALSE;
}

void CReminders::WarnOrWait(BOOL& bWaits, void (CReminders::*pfnWarn)())
{
    if (AfxGetOpenModalBoxCount() == 0)
    {
        (this->*pfnWarn)();
        return;
    }
    // Several ticks during one long dialog collapse into this one flag, and one wait timer serves
    // both warnings.
    bWaits = TRUE;
    if (m_nWaitTimer == 0 && m_wnd.SetTimer(kModalWaitTimerId, kModalWaitMilliseconds) != 0)
        m_nWaitTimer = kModalWaitTimerId;
}

void CReminders::ShowWaitingWarnings()
{
    if (AfxGetOpenModalBoxCount() != 0) return;
    // Stopped before any warning shows, since its ticks would go on arriving inside the warning's
    // box.
    m_wnd.KillTimer(m_nWaitTimer);
    m_nWaitTimer = 0;
    // Each warning shows once for its waiting ticks, in the order they
    // show at account open.
    if (m_bNotCheckedWaits)
    {
        // Cleared before the call, so a wait requested while the box is open isn't wiped out
        // afterwards.
        m_bNotCheckedWaits = FALSE;
        WarnNotCheckedPages();
    }
    // Read only after the first warning has closed, so an order warning that began to wait
    // meanwhile is shown here as well.
    if (m_bCheckedWaits)
    {
        m_bCheckedWaits = FALSE;
        WarnNewCheckedOrders();
    }
}

CString CReminders::ListNotCheckedPages(const CString& strCaption, LPCTSTR lpszTable, int nTypeCode)
{
    CString strSql;
    // For Sale and type 1 the condition reads Checked=0 AND TypeCode='1'.
    strSql.Format("SELECT Code,TypeCode FROM %s WHERE Checked=%d AND TypeCode='%d' ", lpszTable, 0,
                  nTypeCode);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return CString();
    CString strCodes;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        strCodes += GetFieldString(pSet, "Code") + " ";
    CloseSet(pSet);
    if (strCodes.IsEmpty()) return CString();
    CString strLine;
    strLine.Format("%s : %s", strCaption.GetString(), strCodes.GetString());
    return strLine + "\n\r";
}

// The three forms look for the user in the middle, at the start and at the end of a comma list: in
// "ann,bob,cy", ",bob," finds bob, "ann," finds ann and ",cy" finds cy. A list without a comma,
// such as "ann", is handled by the last line.
BOOL CReminders::IsUserAlreadyTold(const CString& strListLower, const CString& strUserLower)
{
    for (const char* pszForm : {",%s,", "%s,", ",%s"})
    {
        CString strNeedle;
        strNeedle.Format(pszForm, strUserLower.GetString());
        if (strListLower.Find(strNeedle) >= 0) return TRUE;
    }
    return strListLower.Find(',') < 0 && strListLower.Find(strUserLower) >= 0;
}

BOOL CReminders::WarnNewCheckedPages(const CString& strCaption, LPCTSTR lpszTable, int nTypeCode)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    CString strUser = pApp->GetUserName();
    // The same text is searched for in the list and appended to it, so a user without a name is
    // recorded by code.
    if (strUser.IsEmpty()) strUser = pApp->GetUserCode();
    CString strUserLower = strUser;
    strUserLower.MakeLower();

    CString strSql;
    strSql.Format(
        "SELECT Code,TypeCode,AlarmedUserList FROM %s WHERE Checked=%d AND TypeCode='%d' ",
        lpszTable, 1, nTypeCode);
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return FALSE;
    BOOL bOK = TRUE;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strList = GetFieldString(pSet, "AlarmedUserList");
        CString strListLower = strList;
        strListLower.MakeLower();
        if (IsUserAlreadyTold(strListLower, strUserLower)) continue;

        const CString strCode = GetFieldString(pSet, "Code");
        CString strText;
        strText.Format("%s%s : %s\n\n %s", TranslateText("NewChecked").GetString(),
                       strCaption.GetString(), strCode.GetString(),
                       TranslateText("Next time warn you again?").GetString());
        // Yes writes nothing, so the page is asked about again next time. No is the default
        // button.
        if (AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) continue;

        // No: this user is not asked about the page again.
        const CString strNewList = strList.IsEmpty() ? strUser : strList + "," + strUser;
        CString strUpdate;
        // Checked=1 is repeated here, so a page unchecked while the question was open is not
        // marked.
        strUpdate.Format("UPDATE %s SET AlarmedUserList=%s WHERE Code=%s AND Checked=%d AND "
                         "TypeCode='%d' ",
                         lpszTable, SqlQuote(strNewList).GetString(), SqlQuote(strCode).GetString(),
                         1, nTypeCode);
        if (!ExecuteSQL(strUpdate))
        {
            bOK = FALSE;
            // Leaves only the loop, so the recordset is still closed below.
            break;
        }
    }
    CloseSet(pSet);
    return bOK;
}
