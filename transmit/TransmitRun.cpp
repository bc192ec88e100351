// The shared steps of the follow-on routines.
#include "transmit/TransmitRun.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/business/MateFields.h"
#include "common/business/Numbering.h"
#include "common/business/PageState.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/data/NamedLock.h"

#include <algorithm>

namespace
{
// The application connection's transaction level; 0 without a connection.
int TransactionLevel()
{
    CDBWinApp* pApp = GetDBApp();
    const ConnectionPtr pConnection = pApp ? pApp->GetConnection() : nullptr;
    // Level 0 lies below the level of every open run, so without a connection the loop in Rollback
    // ends at once.
    return pConnection ? pConnection->GetTransactionLevel() : 0;
}

} // namespace

void ShowCaughtError(const _com_error& e)
{
    AfxMessageBox(e.Source() + ";\n" + e.ErrorMessage() + ";\n" + e.Description(), MB_OK);
}

void ShowUnknownError()
{
    AfxMessageBox(TranslateText("*** 不可知的错误! ***"), MB_OK);
}

CString NewestLotSql(const CString& strMateCode)
{
    // The statement gives all lots of the material; the order matters because ReadText takes the
    // first row only.
    return "SELECT Lot FROM MateLot WHERE MateCode=" + SqlQuote(strMateCode) + " ORDER BY id DESC";
}

CString HeldLotsSql(const CString& strMateCode, const CString& strStock, const CString& strWP)
{
    CString strSql;
    // The LEFT JOIN keeps goods whose lot has no MateLot row: they get LotRow 0 and sort behind
    // the known lots, by lot text among themselves. HAVING drops lots whose rows add up to zero or
    // less.
    strSql.Format("SELECT OnHand.Lot, SUM(OnHand.Qty) AS HeldQty, MAX(COALESCE(MateLot.ID, 0)) AS "
                  "LotRow FROM OnHand LEFT JOIN MateLot ON MateLot.MateCode=OnHand.MateCode AND "
                  "MateLot.Lot=OnHand.Lot WHERE OnHand.MateCode=%s AND OnHand.StockCode=%s AND "
                  "OnHand.WP=%s AND OnHand.Lot<>'' GROUP BY OnHand.Lot HAVING SUM(OnHand.Qty)>0 "
                  "ORDER BY LotRow DESC, OnHand.Lot DESC",
                  SqlQuote(strMateCode).GetString(), SqlQuote(strStock).GetString(),
                  SqlQuote(strWP).GetString());
    return strSql;
}

CString SentQtySql(const CString& strMateCode, const CString& strSourceCode, int nTypeCode)
{
    CString strSql;
    // WHERE fixes all three grouping columns, so at most one row comes back, and none at all when
    // nothing was sent.
    strSql.Format(" SELECT InOutDtl.MateCode, Sum(InOutDtl.Qty) AS SumOfQty FROM InOutDtl INNER "
                  "JOIN InOut ON InOutDtl.InOutCode = InOut.Code  WHERE InOutDtl.MateCode=%s AND "
                  "InOut.PageCode=%s AND InOut.TypeCode='%d'  GROUP BY InOutDtl.MateCode, "
                  "InOut.PageCode, InOut.TypeCode ",
                  SqlQuote(strMateCode), SqlQuote(strSourceCode), nTypeCode);
    return strSql;
}

CTransmitRun::CTransmitRun(CString& strOutCode, LPCTSTR lpszSourceTable,
                           const CString& strSourceCode)
    : m_strOutCode(strOutCode)
{
    m_nLevel = static_cast<int>(BeginTrans());
    m_bOpen = m_nLevel > 0;
    // Fail rolls the new level back and clears m_bOpen, which is how a failed lock shows up in
    // IsOpen.
    if (m_bOpen && lpszSourceTable && !LockRowForUpdate(lpszSourceTable, "Code", strSourceCode))
        Fail();
}

bool CTransmitRun::HoldName(LPCTSTR lpszName) const
{
    if (!m_bOpen) return false;
    try
    {
        LockNameForTransaction(*GetDBApp()->GetConnection(), lpszName);
        return true;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "LockNameForTransaction", lpszName);
        return false;
    }
}

CTransmitRun::~CTransmitRun()
{
    if (m_bOpen) Rollback();
}

bool CTransmitRun::NewestLot(const CString& strMateCode, CString& strLot) const
{
    if (!ReadText(NewestLotSql(strMateCode), "Lot", strLot)) return false;
    if (strLot.IsEmpty()) strLot = kDefaultLot;
    return true;
}

// Example: 10 are needed, the newest lot L3 holds 4 and L2 holds 5. L3 cannot cover 10, so the
// loop takes 4 from L3 and 5 from L2, and the missing 1 is added to L3's share: L3 5, L2 5. Had L3
// held 12, it alone would give 10.
bool CTransmitRun::IssueLots(const CString& strMateCode, const CString& strStock,
                             const CString& strWP, double dQty, std::vector<CLotShare>& shares)
{
    shares.clear();
    CString strNewest;
    if (!NewestLot(strMateCode, strNewest)) return false;
    struct CHeld
    {
        CString strLot;
        double dQty;
    };
    std::vector<CHeld> held;
    RecordsetPtr pSet = OpenSet(HeldLotsSql(strMateCode, strStock, strWP));
    if (!pSet) return false;
    for (; !pSet->IsEOF(); pSet->MoveNext())
        held.push_back({GetFieldString(pSet, "Lot"), GetFieldDouble(pSet, "HeldQty")});
    CloseSet(pSet);
    // The separator keeps cells apart whose joined texts would otherwise be equal, such as
    // material A with stock BC and material AB with stock C.
    const CString strCell = strMateCode + "\x1f" + strStock + "\x1f" + strWP + "\x1f";
    // A cell not drawn on yet is created with 0 by the map. The result can be negative, since a
    // rest no lot holds is booked on the newest lot too.
    auto available = [&](const CHeld& lot) { return lot.dQty - m_drawn[strCell + lot.strLot]; };
    // What is left below this is the binary rest of a subtraction: it
    // makes no line.
    constexpr double kNothing = 1e-9;
    const auto newest = std::find_if(held.begin(), held.end(),
                                     [&](const CHeld& lot) { return lot.strLot == strNewest; });
    // The tolerance lets binary remainders pass: 0.3 held less 0.1 drawn is slightly under 0.2,
    // yet must cover an issue of 0.2.
    if (newest != held.end() && available(*newest) + kNothing >= dQty)
        shares.push_back({strNewest, dQty});
    else
    {
        double dRest = dQty;
        for (const CHeld& lot : held)
        {
            const double dGive = std::min(dRest, available(lot));
            // Passes over a lot that earlier issues emptied or overdrew; a negative share would
            // raise the rest instead of lowering it.
            if (dGive <= kNothing) continue;
            shares.push_back({lot.strLot, dGive});
            dRest -= dGive;
            if (dRest <= kNothing) break;
        }
        if (dRest > kNothing)
        {
            // The newest lot may already have given its part above; adding to that share keeps it
            // to one line per lot.
            const auto it =
                std::find_if(shares.begin(), shares.end(),
                             [&](const CLotShare& share) { return share.strLot == strNewest; });
            if (it != shares.end())
                it->dQty += dRest;
            else
                shares.push_back({strNewest, dRest});
        }
    }
    // Booked only after all shares are settled, so a failed query leaves m_drawn untouched. In the
    // example above, L3 then stands at 4 - 5 = -1 and the next issue skips it.
    for (const CLotShare& share : shares)
        m_drawn[strCell + share.strLot] += share.dQty;
    return true;
}

bool CTransmitRun::SentQty(const CString& strMateCode, const CString& strSourceCode, int nTypeCode,
                           double& dSent) const
{
    RecordsetPtr pSet = OpenSet(SentQtySql(strMateCode, strSourceCode, nTypeCode));
    if (!pSet) return false;
    dSent = pSet->IsEOF() ? 0 : GetFieldDouble(pSet, "SumOfQty");
    CloseSet(pSet);
    return true;
}

bool CTransmitRun::RemainingQty(const CString& strMateCode, double dOrdered, double dSent,
                                double& dRemaining) const
{
    dRemaining = dOrdered - dSent;
    // Rounds in place. The result is negative when more was sent than ordered, 10 - 12 = -2, so
    // callers must test for zero or less.
    return RoundByQtyDot(strMateCode, &dRemaining, 1) != 0;
}

bool CTransmitRun::ReadText(const CString& strSql, LPCTSTR lpszColumn, CString& strValue) const
{
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return false;
    strValue = pSet->IsEOF() ? CString() : GetFieldString(pSet, lpszColumn);
    CloseSet(pSet);
    return true;
}

bool CTransmitRun::StartsNewPage(const CString& strGroup)
{
    // Compares with the previous line only: groups A, A, B, A start pages at the first, third and
    // fourth line. Source lines must therefore come sorted by group to get one page each.
    if (m_strGroup.IsEmpty() || m_strGroup != strGroup)
    {
        m_strPageCode.Empty();
        m_strGroup = strGroup;
    }
    return m_strPageCode.IsEmpty();
}

bool CTransmitRun::WritePage(LPCTSTR lpszTable, int nTypeCode,
                             const std::function<CString(const CString& strCode)>& buildHeader)
{
    CString strType;
    strType.Format("%d", nTypeCode);
    // The code must be taken first, because the header is built from m_strPageCode; an empty code
    // stops before any insert.
    return TakePageCode(lpszTable, GetNewCodeBySetup(lpszTable, "TypeCode", strType)) &&
           WriteHeader([&] { return WriteLine(buildHeader(m_strPageCode)); });
}

bool CTransmitRun::TakePageCode(LPCTSTR lpszTable, const CString& strCode)
{
    if (strCode.IsEmpty()) return false;
    m_strOutCode = strCode;
    m_strPageCode = strCode;
    // A table name here marks the number as reserved but unused, which GiveBackPendingCode relies
    // on.
    m_strCodeTable = lpszTable;
    return true;
}

bool CTransmitRun::WriteHeader(const std::function<bool()>& writeHeader)
{
    if (!writeHeader())
    {
        GiveBackPendingCode();
        return false;
    }
    // The name is cleared once the header row exists, so a later failure does not cancel the
    // number as unused; the copy serves the two calls below. If either fails, the page is not
    // counted and the caller must end the run with Fail.
    const CString strTable = m_strCodeTable;
    m_strCodeTable.Empty();
    if (!StampPageCreated(strTable, m_strPageCode) || !ReleaseNewCode(strTable)) return false;
    ++m_nPages;
    return true;
}

bool CTransmitRun::WriteLine(const CString& strSql) const
{
    return ExecuteSQL(strSql) != FALSE;
}

BOOL CTransmitRun::Finish(LPCTSTR lpszNothingMadeText)
{
    if (!m_bOpen) return FALSE;
    if (m_nPages == 0)
    {
        GiveBackPendingCode();
        Rollback();
        // Shown after the rollback, so the source row is not kept locked while the box waits for
        // the user.
        AfxMessageBox(TranslateText(lpszNothingMadeText), MB_OK);
        return FALSE;
    }
    return Commit();
}

BOOL CTransmitRun::Commit()
{
    // m_bOpen is still set when the commit fails, so Fail can roll the run back.
    if (!m_bOpen || FAILED(CommitTrans())) return Fail();
    m_bOpen = false;
    return TRUE;
}

BOOL CTransmitRun::Complete()
{
    if (!m_bOpen) return FALSE;
    if (m_nPages == 0)
    {
        GiveBackPendingCode();
        Rollback();
        return TRUE;
    }
    return Commit();
}

BOOL CTransmitRun::Fail()
{
    // Emptied even when the run is already closed, so a repeated call is harmless: it rolls
    // nothing back again.
    m_strOutCode.Empty();
    if (m_bOpen)
    {
        GiveBackPendingCode();
        Rollback();
    }
    return FALSE;
}

void CTransmitRun::GiveBackPendingCode()
{
    // The reserving station gives its number back; the run's rollback
    // restores the counter in any case.
    if (!m_strCodeTable.IsEmpty()) CancelNewCode(m_strCodeTable);
    // Cleared so that a second call, as when Fail follows a refused header, does not cancel the
    // number twice.
    m_strCodeTable.Empty();
}

void CTransmitRun::Rollback()
{
    m_bOpen = false;
    // Levels a failed step left open inside the run go with it.
    for (int nLevel = TransactionLevel(); nLevel >= m_nLevel; nLevel = TransactionLevel())
    {
        RollbackTrans();
        if (TransactionLevel() >= nLevel) break; // the rollback failed (shown)
    }
}
