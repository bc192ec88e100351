// The frame every check routine runs: the routine signature, the period
// test, the page load and state test with their messages, the header and
// detail openers that refuse an empty page, and the marking of the page.
//
// A routine takes the page's header table, the page code and the direction
// (1 check, -1 uncheck) and returns 1 when the page was posted and marked,
// 0 when it refused or failed (after showing why). Any other direction is
// refused by the first frame step the routine runs, before anything is
// written. Routines begin no transaction: the caller wraps each call in
// one, commits on 1 and rolls back on 0.
//
// Stations sharing an account on the server are kept apart by row locks
// held until the caller's transaction ends: the page's own row when it is
// loaded, then the Mate rows of every line's material in code order at the
// start of the line pass, then the partner's row. Taking them in that one
// order means two pages holding the same materials in any line order never
// wait for each other in a circle. The frame remembers the rows it and the
// helpers it calls have locked (CHeldRowLocks), so a helper that locks a
// material's or partner's row before changing it sends no second read for
// a row the run already holds.
//
// What cannot change while the run holds its locks is read once per run and
// kept by the frame: the options row of the account (Options), the page
// header (HeaderString) and the decimals of the materials (Decimals; those
// of the line materials come with their row locks). Nothing is kept beyond
// the run: another station may change any of it between runs.
//
//     CCheckFrame frame(lpszTable, strCode, nDirection);
//     if (!frame.InPeriod("PurcDate") || !frame.LoadAndTestState(CheckStateForm::Order))
//         return 0;
//     RecordsetPtr pLines = frame.OpenLines(strSql);
//     if (!pLines || !frame.LockLineMaterials(pLines)) return 0;
//     ...
//     return frame.Mark() ? 1 : 0;
#pragma once

#include "common/business/AccountSettings.h"
#include "common/business/MateFields.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "posting/CheckRoutine.h"
#include "platform/base/String.h"
#include "platform/data/Recordset.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

// Plain: check from 0 or 2, uncheck from 1. Order: check from 0, uncheck
// from 1, a finished order (2) refused both ways with its own message.
enum class CheckStateForm
{
    Plain,
    Order
};

class CCheckFrame
{
public:
    CCheckFrame(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
    // Closes every recordset the frame opened.
    ~CCheckFrame();
    CCheckFrame(const CCheckFrame&) = delete;
    CCheckFrame& operator=(const CCheckFrame&) = delete;

    // The page's date column lies in the current accounting period; the
    // test shows its own messages (none for a missing page). A direction
    // other than 1 and -1 is refused first. The settings row, which holds
    // the period, is held shared first (ShareSettingsRow) until the
    // caller's transaction ends, so a month end waits for the run and the
    // run sees the period a month end it waited for has left.
    bool InPeriod(LPCTSTR lpszDateField) const;
    // Locks and loads the header row (refusing a missing page with the
    // failure head and "找不到Code为%s的单!") and tests its state in the
    // given form. A direction other than 1 and -1 is refused first. An
    // uncheck of a stock page that a checked receipt or payment pays is
    // refused, naming the money page: the page would owe nothing while its
    // lines stay paid.
    bool LoadAndTestState(CheckStateForm form);
    // On uncheck, refuses (naming the page) while a checked stock page of
    // one of the kinds (a list of quoted InOut.TypeCode values) names this
    // page as its source: that page was posted at this page's prices and
    // quantities, and its own uncheck takes back what it posted. True on
    // check, and when no such page exists; false after a refusal or a
    // failed read (shown).
    bool TestNoCheckedFollowOn(LPCTSTR lpszFollowOnTypes) const;
    // A column of the loaded header row as text ("" for NULL).
    CString HeaderString(LPCTSTR lpszField) const;
    // Refuses with the failure head and the text (formatted with the page
    // code) when the header column is empty.
    bool RequireHeader(LPCTSTR lpszField, LPCTSTR lpszEmptyText);

    // Opens the detail lines. No recordset, or no row when bRequireRows is
    // set, refuses with the failure head and "Page(%s)'s Dtl can't be
    // null." (a failed open has shown the provider's error first).
    RecordsetPtr OpenLines(const CString& strSql, bool bRequireRows = true);
    // On check, refuses the first line whose quantity columns (those named)
    // are all 0, or one of which is below 0, naming the page and the line's
    // material (and lot, when bNameLot): a line that moves nothing is a line
    // whose quantity was not typed, and the page's kind says which way its
    // goods go, so a quantity below 0 would move them the other way past
    // every test of that way. An uncheck is never refused for it. Leaves
    // the lines at the first row; true when every line moves something.
    bool RefuseLineWithoutQuantity(const RecordsetPtr& pLines,
                                   std::initializer_list<LPCTSTR> quantityColumns,
                                   bool bNameLot) const;
    // On check, refuses the first line one of whose quantity columns is
    // below 0, as RefuseLineWithoutQuantity does, for the kinds that keep a
    // line of 0 (an opening stock's counted 0, a fixing page's line).
    bool RefuseLineBelowZero(const RecordsetPtr& pLines,
                             std::initializer_list<LPCTSTR> quantityColumns, bool bNameLot) const;
    // Any other recordset, closed with the frame; empty after a failure
    // (shown by the opener).
    RecordsetPtr Open(const CString& strSql);
    // Locks the Mate rows of the materials in the lpszMateField column of
    // every line, in code order, and moves back to the first line. Called
    // before the line pass reads any stock, cost, counter or order line of
    // those materials. The decimals the locks read are kept (Decimals).
    // On check, whatever wrote the lines, it then refuses the first line
    // (by its place on the page) whose material is empty or names no
    // material, or whose work procedure (a WP column) names no work
    // procedure ("AllWP" is all of them), naming the page, the line and
    // the code; nothing is posted. An uncheck takes back what its check
    // posted and is never refused for it. False when a lock or a read
    // failed (shown) or a line was refused.
    bool LockLineMaterials(const RecordsetPtr& pLines, LPCTSTR lpszMateField = "MateCode") const;

    // The options row of the account, read at the first question of the run.
    CAccountOptions& Options() const { return m_options; }
    // The decimals of the materials the run rounds by, each read once.
    CMateDecimals& Decimals() const { return m_decimals; }

    // Shows the text alone and returns 0.
    int Refuse(const CString& strText) const;
    // Shows the failure head followed by the text and returns 0.
    int RefusePrefixed(const CString& strText) const;
    // Shows the failure head alone (after a failed write) and returns 0.
    int FailAlone() const;

    // Writes the new state (1 on check, 0 on uncheck) and, for a stock page,
    // its total (WriteStockPageTotal); a failure shows the failure head
    // alone. The last write of every routine.
    bool Mark() const;
    // For a stock page (table InOut), writes Total as the sum of its lines'
    // amounts, each Qty*Price rounded to the cent, as the routine has priced
    // them; other tables are left alone. The routines that mark the page
    // with their own statement call it after that statement. False after a
    // failure (shown by the data layer).
    bool WriteStockPageTotal() const;

    int Direction() const { return m_nDirection; }
    LPCTSTR Table() const { return m_strTable; }
    const CString& Code() const { return m_strCode; }
    const CString& FailHead() const { return m_strFailHead; }

private:
    // The codes of one line as LockLineMaterials reads them.
    struct CLineCodes
    {
        int nId = 0; // the line's ID: its place on the page
        CString strMate;
        bool bHasWP = false;
        CString strWP;
    };
    // The refusal of LockLineMaterials; the materials are held already.
    bool RefuseLineWithUnknownCode(std::vector<CLineCodes> lines) const;
    // The work procedures the lines name that the account holds (codes
    // lowered as the account compares them), read in one statement. False
    // after a failed read (shown).
    bool ReadLineWorkProcedures(const std::vector<CLineCodes>& lines,
                                std::set<std::string>& found) const;

    // Refuses a direction other than 1 and -1 (shown); true when it is one
    // of them.
    bool TestDirection() const;
    // Refuses (naming the money page) when a checked receipt or payment
    // pays a line of the page; false also after a failed read (shown).
    bool TestNotPaid() const;
    // The line test of RefuseLineWithoutQuantity (bRefuseZero) and
    // RefuseLineBelowZero.
    bool RefuseLineQuantity(const RecordsetPtr& pLines,
                            std::initializer_list<LPCTSTR> quantityColumns, bool bNameLot,
                            bool bRefuseZero) const;

    // First, so the rows the run locks are remembered from the start.
    CHeldRowLocks m_heldLocks;
    CString m_strTable;
    CString m_strCode;
    int m_nDirection;
    CString m_strFailHead;
    CString m_strCheckWord;
    CString m_strUncheckWord;
    RecordsetPtr m_pPage;
    std::vector<RecordsetPtr> m_openSets;
    // What the run has read once; filled as the run goes on.
    mutable CAccountOptions m_options;
    mutable CMateDecimals m_decimals;
};

// A recordset of one line step, closed when the step is left.
class CScopedSet
{
public:
    explicit CScopedSet(RecordsetPtr pSet) : m_pSet(std::move(pSet)) {}
    ~CScopedSet() { CloseSet(m_pSet); }
    CScopedSet(const CScopedSet&) = delete;
    CScopedSet& operator=(const CScopedSet&) = delete;
    const RecordsetPtr& Get() const { return m_pSet; }
    explicit operator bool() const { return m_pSet != nullptr; }

private:
    RecordsetPtr m_pSet;
};

// A material's row as the line steps see it.
enum class MateState
{
    Real,
    Virtual,
    Missing, // no Mate row: the line takes no part
    Failed   // the query failed (shown): the routine fails
};

// Reads the material's IsVirtualMate. A failed query is not taken for a
// missing material, so a read failure can never pass a line over silently.
MateState LookupMate(const CString& strMateCode);

// A quantity as messages name it: rounded to the program's quantity
// decimals, digits grouped, trailing zeros cut ("1,250", "2.5").
CString QtyText(double dQty);

// The translated string-table texts of the frame.
CString PostingText(UINT nID);

// String-table ids of the frame's texts.
enum : UINT
{
    IDS_PAGE_STATE_AGAIN = 174,  // "Page(%s) had be %s, can't to %s it again!"
    IDS_PAGE_NO_LINES = 175,     // "Page(%s)'s Dtl can't be null."
    IDS_PAGE_NO_OUTSTOCK = 176,  // "Page(%s)'s OutStock can't be null!"
    IDS_PAGE_NO_DATE = 177,      // "Page(%s)'s date can't be null!"
    IDS_PAGE_NOT_FOUND = 202,    // "找不到Code为%s的单!"
    IDS_PAGE_NOT_STATE = 203,    // "Page %s has not be %s, can't be %s."
    IDS_OPEN_TABLE_FAILED = 218, // "打开批次表%s时出错!"
};

// Quantities are stored through "%f" with six decimals and summed in double
// arithmetic, so two quantities within a millionth of each other are the
// same quantity. Every test where an equal quantity passes ("no more than
// on hand", "no more than the ration") asks this instead of comparing the
// doubles.
constexpr double kQtyTolerance = 1e-6;
inline bool QtyExceeds(double dQty, double dLimit)
{
    return dQty > dLimit + kQtyTolerance;
}
