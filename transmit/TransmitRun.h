// The steps every follow-on routine shares, kept in one place: the run's
// transaction, the lot of a new line, the quantity earlier follow-on pages
// already took from the source, the remaining quantity, one page per group
// of lines (a stock, a workroom), the numbering and writing of a page and
// its lines, and the end of the run.
//
//     CTransmitRun run(strOutCode, "Sale", strOrderCode);
//     if (!run.IsOpen()) return FALSE;
//     for (each source line)
//     {
//         if (!run.NewestLot(strMate, strLot) || !run.SentQty(...) || ...)
//             return run.Fail();
//         if (dRemaining <= 0) continue;
//         if (run.StartsNewPage(strStock) && !run.WritePage("InOut", 2, buildHeader))
//             return run.Fail();
//         if (!run.WriteLine(strLineSql)) return run.Fail();
//     }
//     return run.Finish("Not Need to gernate pages or had been gernted before!");
//
// The run is one transaction on the application's connection, nested in the
// caller's when there is one (its commit then releases a savepoint and the
// caller's rollback still removes the pages and the numbering changes).
// Its first step locks the source page's row, so every read that follows
// (what earlier pages took, the source's state) sees what another station
// committed, and two stations sending one source take turns: the second
// finds what the first made and sends only the rest.
// Every step that runs a statement reports its failure (the data layer has
// shown the provider's error), and the routine then fails the whole run.
#pragma once

#include "platform/base/ComError.h"
#include "platform/base/String.h"

#include <functional>
#include <map>
#include <vector>

// The lot a line gets when its material has no lot row.
constexpr const char* kDefaultLot = "P01";

// The statements of NewestLot and SentQty. The sent quantity is summed per
// material, source page and kind; its conditions are in WHERE, so both
// engines find the source's pages through IX_InOut_PageCode and their
// lines of the material through IX_InOutDtl_InOutCode, instead of summing
// every stock-page line first.
CString NewestLotSql(const CString& strMateCode);
// The lots that hold good goods of the material in the stock at the work
// procedure, newest lot row first, with what each holds (HeldQty).
CString HeldLotsSql(const CString& strMateCode, const CString& strStock, const CString& strWP);
CString SentQtySql(const CString& strMateCode, const CString& strSourceCode, int nTypeCode);

// The boxes of a routine that catches what its steps throw: a provider
// error as its source, message text and description, each followed by ";"
// and a line break but the last; any other failure as "*** 不可知的错误!
// ***" (translated).
void ShowCaughtError(const _com_error& e);
void ShowUnknownError();

class CTransmitRun
{
public:
    // Begins the run's transaction and locks the source page's row: the row
    // of lpszSourceTable whose Code is strSourceCode. A run over no one
    // page (lpszSourceTable null) locks nothing. strOutCode receives the
    // code of every page as soon as its header is written; it is emptied
    // when the run fails.
    CTransmitRun(CString& strOutCode, LPCTSTR lpszSourceTable, const CString& strSourceCode);
    // Rolls back a run that was neither finished nor failed (an exception
    // went through it).
    ~CTransmitRun();
    CTransmitRun(const CTransmitRun&) = delete;
    CTransmitRun& operator=(const CTransmitRun&) = delete;

    // FALSE when the transaction could not begin or the source's row could
    // not be locked (shown; the transaction is then rolled back).
    bool IsOpen() const { return m_bOpen; }
    // Keeps other stations out of a run over no one page (every open
    // request, the whole requirement) until this run ends: they wait at the
    // same name and then read what this run made. false when the lock
    // could not be had (shown).
    bool HoldName(LPCTSTR lpszName) const;

    // The lot of the material's lot row made last (highest id); kDefaultLot
    // when it has none or its lot is empty. false when the query fails.
    bool NewestLot(const CString& strMateCode, CString& strLot) const;
    // A lot a generated issue line draws on, and how much.
    struct CLotShare
    {
        CString strLot;
        double dQty = 0;
    };
    // The lots an issue of dQty of the material out of the stock at the
    // work procedure draws on, so that a line never proposes goods the
    // stock does not hold: the newest lot alone when it holds enough there;
    // else the lots that hold the goods there, newest first, each giving
    // what it holds less what earlier issues of this run drew on it, and
    // the newest lot the rest no lot holds. The shares come in that order
    // (the newest lot once). false when a query fails.
    bool IssueLots(const CString& strMateCode, const CString& strStock, const CString& strWP,
                   double dQty, std::vector<CLotShare>& shares);
    // What the pages of kind nTypeCode made from the source page already
    // hold of the material, checked or not; 0 without such pages. false
    // when the query fails.
    bool SentQty(const CString& strMateCode, const CString& strSourceCode, int nTypeCode,
                 double& dSent) const;
    // The ordered quantity less the quantity sent, rounded half up to the
    // material's quantity decimals. false when the decimals cannot be read.
    bool RemainingQty(const CString& strMateCode, double dOrdered, double dSent,
                      double& dRemaining) const;
    // The column of the query's first row as text; empty without a row or
    // for NULL. false when the query fails.
    bool ReadText(const CString& strSql, LPCTSTR lpszColumn, CString& strValue) const;

    // Whether a line of this group starts a new page: when the previous
    // line's group is empty or differs. An empty group never equals, so
    // lines without one each start a page.
    bool StartsNewPage(const CString& strGroup);
    // The code of the page being filled (empty before the first).
    const CString& PageCode() const { return m_strPageCode; }
    int PageCount() const { return m_nPages; }

    // Numbers a new page of the table and kind (numbering kind column
    // "TypeCode", the kind as decimal text) and inserts its header, the
    // statement built from the new code: TakePageCode, then WriteHeader.
    bool WritePage(LPCTSTR lpszTable, int nTypeCode,
                   const std::function<CString(const CString& strCode)>& buildHeader);
    // Takes strCode, numbered for the table, as the code of the next page:
    // the out code holds it from now on and lines go onto it. An empty code
    // (the numbering failed, or its layout makes no codes) gives false.
    bool TakePageCode(LPCTSTR lpszTable, const CString& strCode);
    // Writes the header of the page whose code was taken: writeHeader adds
    // the row and tells whether it did. Then the page gets today's
    // CreateDate, as a page saved in its editor, the table's reserved
    // number is kept and the page counts; a refused header gives the number
    // back. false when the header is refused, or the date or the number
    // cannot be written.
    bool WriteHeader(const std::function<bool()>& writeHeader);
    // Inserts one line; false when it is refused.
    bool WriteLine(const CString& strSql) const;

    // Ends the run: with at least one page made, commits and returns TRUE;
    // with none, gives back a code taken for no page, rolls back, shows the
    // text (translated) and returns FALSE. A commit that fails gives FALSE,
    // as a failed run.
    BOOL Finish(LPCTSTR lpszNothingMadeText);
    // Commits the run; a commit that fails gives FALSE, as a failed run.
    BOOL Commit();
    // Ends a run that went through whether or not it made pages (a
    // generator that adds its pages to its caller's count): commits the
    // pages made, or rolls back when there are none, and returns TRUE. A
    // commit that fails gives FALSE, as a failed run.
    BOOL Complete();
    // Ends a failed run: gives back a code taken for no page, rolls back,
    // empties the out code, returns FALSE.
    BOOL Fail();

private:
    void GiveBackPendingCode();
    void Rollback();

    CString& m_strOutCode;
    CString m_strPageCode;
    CString m_strGroup;
    CString m_strCodeTable; // the table of a code taken whose header is not written
    // What the run's issues drew on each cell (material, stock, work
    // procedure, lot): its pages are not checked, so the cells still hold it.
    std::map<CString, double> m_drawn;
    int m_nPages = 0;
    int m_nLevel = 0; // the run's transaction level
    bool m_bOpen = false;
};
