// The common frame of the check routines.
#include "posting/CheckFrame.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/ProgramDecimals.h"
#include "common/business/AccountSettings.h"
#include "common/business/OpenAmount.h"
#include "common/business/PageTotal.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace
{
// Runs the steps that posting and unposting a page have in common, from the direction and period
// tests to writing the new state. Each step that refuses shows a message and returns false or
// null, so a routine only has to stop. LoadAndTestState locks and loads the header that
// HeaderString and RequireHeader read, so it comes before them. The line tests walk a recordset
// the routine opened through the frame and set it back to its first row after the walk. Recordsets
// opened through Open stay open until the frame is destroyed, and Mark comes last.
struct PostingString
{
    UINT nID;
    const char* pszText;
};

// The English (or original) texts are the translation keys.
constexpr PostingString kPostingStrings[] = {
    {IDS_PAGE_STATE_AGAIN, "Page(%s) had be %s, can't to %s it again!"},
    {IDS_PAGE_NO_LINES, "Page(%s)'s Dtl can't be null."},
    {IDS_PAGE_NO_OUTSTOCK, "Page(%s)'s OutStock can't be null!"},
    {IDS_PAGE_NO_DATE, "Page(%s)'s date can't be null!"},
    {IDS_PAGE_NOT_FOUND, "找不到Code为%s的单!"},
    {IDS_PAGE_NOT_STATE, "Page %s has not be %s, can't be %s."},
    {IDS_OPEN_TABLE_FAILED, "打开批次表%s时出错!"},
};

void ShowBox(const CString& strText)
{
    AfxMessageBox(strText, MB_OK);
}

// The work procedure of a line of finished goods: all procedures.
constexpr const char* kLineAllProcedures = "AllWP";

// A code as the account compares codes: ASCII letters without regard to
// case.
std::string CodeKey(const CString& strCode)
{
    std::string key = strCode.str();
    // Only the bytes A to Z change, so the bytes of a multi-byte character pass untouched. "AllWP"
    // becomes "allwp". Both sides of a comparison must go through this function.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}
} // namespace

CString QtyText(double dQty)
{
    CString str;
    // The star takes the number of decimals from GetProgramQtyDot: with 2, the quantity 1250.456
    // becomes 1250.46 before the text is grouped.
    str.Format("%.*f", GetProgramQtyDot(), dQty);
    FormatNumberText(str, -1, FALSE);
    return str;
}

// Returns the translated text with its %s places still open; the caller fills them, so a
// translation must keep their number and order. An id that is not in the table gives an empty
// text.
CString PostingText(UINT nID)
{
    for (const PostingString& s : kPostingStrings)
        if (s.nID == nID) return TranslateText(s.pszText);
    return CString();
}

// Prepares the translated head and words for the messages. The direction is not tested here but by
// InPeriod or LoadAndTestState, whichever runs first; until then a value such as 0 gets the
// uncheck head.
CCheckFrame::CCheckFrame(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
    : m_strTable(lpszTable), m_strCode(strPageCode), m_nDirection(nDirection)
{
    const char* pszHead = nDirection == 1 ? "<<CHECK>> FAIL!" : "<<UNCHECK>> FAIL!";
    m_strFailHead = TranslateText(pszHead) + "\n";
    m_strCheckWord = TranslateText("<<CHECK>>");
    m_strUncheckWord = TranslateText("<<UNCHECK>>");
}

// The header row is among these sets, since it is opened through Open too. A recordset taken from
// Open or OpenLines must not be used once the frame is gone.
CCheckFrame::~CCheckFrame()
{
    for (RecordsetPtr& pSet : m_openSets)
        CloseSet(pSet);
}

bool CCheckFrame::TestDirection() const
{
    if (m_nDirection == 1 || m_nDirection == -1) return true;
    // Any other value would take the uncheck branch and scale every
    // quantity by itself: a 0 would mark the page unchecked and move
    // nothing back.
    CString strText;
    strText.Format(TranslateText("Page(%s) can only be checked (1) or unchecked (-1), not %d!"),
                   m_strCode.GetString(), m_nDirection);
    // Shown without the failure head, which for a direction such as 0 would speak of an uncheck.
    Refuse(strText);
    return false;
}

bool CCheckFrame::InPeriod(LPCTSTR lpszDateField) const
{
    // The settings row is held before the period is read from it. The other way round, a month end
    // could move the period between the test and the posting.
    if (!TestDirection() || !ShareSettingsRow()) return false;
    return IsPageInAccPeriod(m_options, m_strTable, lpszDateField, m_strCode) != 0;
}

// Loads the header row, then decides from its Checked value and the direction whether the run may
// go on. The values told apart are -1 stopped, 0 unchecked, 1 checked and 2 finished.
bool CCheckFrame::LoadAndTestState(CheckStateForm form)
{
    if (!TestDirection()) return false;
    CString strText;
    // The table comes from the caller's page kind; a name that is not a
    // plain table name cannot hold the page.
    if (SqlIsPlainName(m_strTable))
    {
        // A second station posting the same page waits here and then sees
        // the state the first one left.
        if (!LockRowForUpdate(m_strTable, "Code", m_strCode)) return false;
        CString strSql;
        // The table name goes into the statement bare, which is why it had to pass SqlIsPlainName;
        // the page code is quoted instead.
        strSql.Format(" Select * from %s Where Code=%s ", m_strTable.GetString(),
                      SqlQuote(m_strCode).GetString());
        m_pPage = Open(strSql);
    }
    // Three cases meet here: a table name that was not plain, which leaves m_pPage null, an open
    // that failed, and a code without a row. All of them show the same text.
    if (!m_pPage || m_pPage->IsEOF() || m_pPage->IsBOF())
    {
        strText.Format(PostingText(IDS_PAGE_NOT_FOUND), m_strCode.GetString());
        RefusePrefixed(strText);
        return false;
    }

    const int nState = GetFieldInt(m_pPage, "Checked");
    const CString& strCode = m_strCode;
    // A stopped order is neither checked nor unchecked: the message says
    // it is stopped.
    if (nState == -1)
    {
        strText.Format(TranslateText("Page %s is stopped: it can be neither checked nor "
                                     "unchecked.")
                           .GetString(),
                       strCode.GetString());
        Refuse(strText);
        return false;
    }
    if (m_nDirection == 1)
    {
        if (nState == 1)
        {
            strText.Format(PostingText(IDS_PAGE_STATE_AGAIN), strCode.GetString(),
                           m_strCheckWord.GetString(), m_strCheckWord.GetString());
            Refuse(strText);
            return false;
        }
        // In the Plain form a finished page is let through, so a check takes it from 2 to 1.
        if (nState == 2 && form == CheckStateForm::Order)
        {
            strText.Format(TranslateText("Page %s had been finished, can't CHECK it again!"),
                           strCode.GetString());
            Refuse(strText);
            return false;
        }
        return true;
    }

    // This has to come before the general test below, which would otherwise tell the user that a
    // finished order was never checked.
    if (nState == 2 && form == CheckStateForm::Order)
    {
        strText.Format(TranslateText("Page %s had been finished, can't UNCHECK it again!"),
                       strCode.GetString());
        Refuse(strText);
        return false;
    }
    // Catches 0 in both forms, and 2 in the Plain form, where only a page in state 1 can be
    // unchecked.
    if (nState != 1)
    {
        strText.Format(PostingText(IDS_PAGE_NOT_STATE), strCode.GetString(),
                       m_strCheckWord.GetString(), m_strUncheckWord.GetString());
        Refuse(strText);
        return false;
    }
    // Reached on uncheck only. Pages of other tables pass at once; a stock page must also have no
    // receipt or payment against it.
    return m_strTable.CompareNoCase("InOut") != 0 || TestNotPaid();
}

bool CCheckFrame::TestNotPaid() const
{
    CString strMoneyPage;
    // The result has three meanings: 0 lets the uncheck go on, above 0 means strMoneyPage names
    // the paying page, and below 0 stops the run without a message from here.
    const int nFound = FindPayingMoneyPage(m_strCode, strMoneyPage);
    if (nFound == 0) return true;
    if (nFound > 0)
    {
        CString strText;
        strText.Format(TranslateText("Page %s is paid by %s, can't UNCHECK it!"),
                       m_strCode.GetString(), strMoneyPage.GetString());
        Refuse(strText);
    }
    return false;
}

bool CCheckFrame::TestNoCheckedFollowOn(LPCTSTR lpszFollowOnTypes) const
{
    if (m_nDirection != -1) return true;
    CString strSql;
    // The list of types is put in as it stands, so it must hold quoted literals and not be empty.
    // Follow-on pages in state 0 do not block. Because of the ordering, the page named in the
    // message is the one with the lowest code.
    strSql.Format("SELECT Code FROM InOut WHERE PageCode=%s AND TypeCode IN (%s) AND "
                  "Checked IN (1, 2) ORDER BY Code",
                  SqlQuote(m_strCode).GetString(), lpszFollowOnTypes);
    CScopedSet pages(OpenSet(strSql));
    // A failed read stops the uncheck; taking it for "no such page" would let the uncheck through
    // untested.
    if (!pages) return false;
    if (pages.Get()->IsEOF()) return true;
    CString strText;
    strText.Format(TranslateText("Page %s has checked page %s made from it, can't UNCHECK it!"),
                   m_strCode.GetString(), GetFieldString(pages.Get(), "Code").GetString());
    Refuse(strText);
    return false;
}

CString CCheckFrame::HeaderString(LPCTSTR lpszField) const
{
    // Before LoadAndTestState has loaded the row every column reads as empty, so RequireHeader
    // would refuse too.
    return m_pPage ? GetFieldString(m_pPage, lpszField) : CString();
}

bool CCheckFrame::RequireHeader(LPCTSTR lpszField, LPCTSTR lpszEmptyText)
{
    if (!HeaderString(lpszField).IsEmpty()) return true;
    CString strText;
    // The text is used as a format and needs exactly one %s, for the page code.
    strText.Format(lpszEmptyText, m_strCode.GetString());
    RefusePrefixed(strText);
    return false;
}

RecordsetPtr CCheckFrame::OpenLines(const CString& strSql, bool bRequireRows)
{
    RecordsetPtr pLines = Open(strSql);
    // With bRequireRows off an empty set is returned as it is, so the caller must test for the end
    // before reading. A set refused here stays in m_openSets and is closed with the frame.
    if (pLines && (!bRequireRows || (!pLines->IsEOF() && !pLines->IsBOF()))) return pLines;
    CString strText;
    strText.Format(PostingText(IDS_PAGE_NO_LINES), m_strCode.GetString());
    RefusePrefixed(strText);
    return nullptr;
}

RecordsetPtr CCheckFrame::Open(const CString& strSql)
{
    RecordsetPtr pSet = OpenSet(strSql);
    if (pSet) m_openSets.push_back(pSet);
    return pSet;
}

// True means the lines passed and false means one was refused, although the name reads the other
// way round. The same holds for RefuseLineBelowZero.
bool CCheckFrame::RefuseLineWithoutQuantity(const RecordsetPtr& pLines,
                                            std::initializer_list<LPCTSTR> quantityColumns,
                                            bool bNameLot) const
{
    return RefuseLineQuantity(pLines, quantityColumns, bNameLot, true);
}

bool CCheckFrame::RefuseLineBelowZero(const RecordsetPtr& pLines,
                                      std::initializer_list<LPCTSTR> quantityColumns,
                                      bool bNameLot) const
{
    return RefuseLineQuantity(pLines, quantityColumns, bNameLot, false);
}

// Walks the lines and stops at the first bad one. With two quantity columns, 0 and 5 pass, 5 and
// -1 are refused as below 0, and 0 and 0 are refused only when bRefuseZero is set.
bool CCheckFrame::RefuseLineQuantity(const RecordsetPtr& pLines,
                                     std::initializer_list<LPCTSTR> quantityColumns,
                                     bool bNameLot, bool bRefuseZero) const
{
    if (m_nDirection != 1) return true;
    MoveFirstSet(pLines);
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        bool bMoves = false;
        bool bBelowZero = false;
        for (LPCTSTR lpszColumn : quantityColumns)
        {
            const double dQty = GetFieldDouble(pLines, lpszColumn);
            // Amounts within kQtyTolerance of 0 count as 0 on both sides, so a rounding rest of
            // -0.0000005 neither moves anything nor counts as below 0.
            bMoves = bMoves || std::fabs(dQty) > kQtyTolerance;
            bBelowZero = bBelowZero || dQty < -kQtyTolerance;
        }
        if (!bBelowZero && (bMoves || !bRefuseZero)) continue;
        CString strLine = GetFieldString(pLines, "MateCode");
        if (bNameLot) strLine += " / " + GetFieldString(pLines, "Lot");
        CString strText;
        strText.Format(bBelowZero ? TranslateText("Page(%s): the line of %s has a quantity below "
                                                  "0. Enter the quantity it moves, or delete the "
                                                  "line.")
                                  : TranslateText("Page(%s): the line of %s has quantity 0. Enter "
                                                  "its quantity, or delete the line."),
                       m_strCode.GetString(), strLine.GetString());
        Refuse(strText);
        MoveFirstSet(pLines);
        return false;
    }
    MoveFirstSet(pLines);
    return true;
}

// Reads every line first and locks afterwards, because the locks are taken in code order over the
// whole page and not in line order.
bool CCheckFrame::LockLineMaterials(const RecordsetPtr& pLines, LPCTSTR lpszMateField) const
{
    std::vector<CLineCodes> lines;
    std::vector<CString> mateCodes;
    if (MoveFirstSet(pLines))
    {
        const bool bHasId = pLines->GetFields().Find("ID") >= 0;
        const bool bHasWP = pLines->GetFields().Find("WP") >= 0;
        for (; !pLines->IsEOF(); pLines->MoveNext())
        {
            CLineCodes line;
            // Without an ID column the lines are numbered 0, 1, 2 as they are read, so the later
            // sort leaves them in that order.
            line.nId = bHasId ? GetFieldInt(pLines, "ID") : static_cast<int>(lines.size());
            line.strMate = GetFieldString(pLines, lpszMateField);
            line.bHasWP = bHasWP;
            if (bHasWP) line.strWP = GetFieldString(pLines, "WP");
            mateCodes.push_back(line.strMate);
            lines.push_back(std::move(line));
        }
    }
    const bool bLocked = LockMateRows(std::move(mateCodes), m_decimals) != FALSE;
    // The codes are tested only after the locks are held, so the answer still stands when the
    // lines are posted. On uncheck the locks alone decide.
    const bool bFound = bLocked && (m_nDirection != 1 || RefuseLineWithUnknownCode(lines));
    MoveFirstSet(pLines);
    return bFound;
}

bool CCheckFrame::RefuseLineWithUnknownCode(std::vector<CLineCodes> lines) const
{
    // Lines are named by their place on the page, as its grid shows them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CLineCodes& a, const CLineCodes& b) { return a.nId < b.nId; });
    std::set<std::string> workProcedures;
    if (!ReadLineWorkProcedures(lines, workProcedures)) return false;
    for (size_t n = 0; n < lines.size(); ++n)
    {
        const CLineCodes& line = lines[n];
        // The number shown is the place after sorting and not the ID itself: lines with the IDs
        // 12, 15 and 19 are named 1, 2 and 3.
        const int nLine = static_cast<int>(n) + 1;
        CString strText;
        // Trim works on a copy, so the line keeps its code as typed for the messages. A code made
        // of blanks counts as empty.
        if (CString(line.strMate).Trim().IsEmpty())
        {
            strText.Format(TranslateText("Page(%s): line %d has no material. Enter its material "
                                         "code, or delete the line."),
                           m_strCode.GetString(), nLine);
            Refuse(strText);
            return false;
        }
        BOOL bFound = FALSE;
        // The return value tells whether the read worked and bFound whether the row exists; only
        // the second case gets a message here.
        if (!FindMateRow(line.strMate, bFound)) return false;
        if (!bFound)
        {
            strText.Format(TranslateText("Page(%s): the material '%s' of line %d is not found. "
                                         "Enter a material of the account, or delete the line."),
                           m_strCode.GetString(), line.strMate.GetString(), nLine);
            Refuse(strText);
            return false;
        }
        // A line passes when the page has no WP column, when it names all procedures, or when its
        // code was read from the account. An empty code in an existing WP column gets no
        // exception.
        if (!line.bHasWP || CodeKey(line.strWP) == CodeKey(kLineAllProcedures) ||
            workProcedures.contains(CodeKey(line.strWP)))
            continue;
        strText.Format(TranslateText("Page(%s): the work procedure '%s' of line %d is not found. "
                                     "Enter a work procedure of the account, or delete the line."),
                       m_strCode.GetString(), line.strWP.GetString(), nLine);
        Refuse(strText);
        return false;
    }
    return true;
}

// The fixed 0 lets a routine refuse and leave in one statement, since 0 is also what it returns
// for a refused page.
int CCheckFrame::Refuse(const CString& strText) const
{
    ShowBox(strText);
    return 0;
}

int CCheckFrame::RefusePrefixed(const CString& strText) const
{
    ShowBox(m_strFailHead + strText);
    return 0;
}

int CCheckFrame::FailAlone() const
{
    ShowBox(m_strFailHead);
    return 0;
}

bool CCheckFrame::Mark() const
{
    CString strSql;
    strSql.Format(" Update %s Set Checked=%d Where Code=%s ", m_strTable.GetString(),
                  m_nDirection == 1 ? 1 : 0, SqlQuote(m_strCode).GetString());
    // The total is written only after the state. If either write fails the result is false, and
    // the caller's rollback takes back the state as well.
    if (ExecuteSQL(strSql) && WriteStockPageTotal()) return true;
    FailAlone();
    return false;
}

bool CCheckFrame::WriteStockPageTotal() const
{
    if (m_strTable.CompareNoCase("InOut") != 0) return true;
    double dTotal = 0;
    // The amounts are summed again from the stored lines on both check and uncheck, so prices must
    // be written to the lines before this runs.
    if (!SumLineAmounts("InOutDtl", "InOutCode", m_strCode, dTotal)) return false;
    CString strSql;
    strSql.Format("UPDATE InOut SET Total=%f WHERE Code=%s ", dTotal,
                  SqlQuote(m_strCode).GetString());
    return ExecuteSQL(strSql) != FALSE;
}

bool CCheckFrame::ReadLineWorkProcedures(const std::vector<CLineCodes>& lines,
                                         std::set<std::string>& found) const
{
    CString strCodes;
    // Holds the folded codes already put in the list, so "WP1" and "wp1" are asked for once. The
    // insert stands last in the condition, so lines without a procedure to look up never get in.
    std::set<std::string> asked;
    for (const CLineCodes& line : lines)
        if (line.bHasWP && CodeKey(line.strWP) != CodeKey(kLineAllProcedures) &&
            asked.insert(CodeKey(line.strWP)).second)
            strCodes += (strCodes.IsEmpty() ? "" : ",") + SqlQuote(line.strWP);
    // Nothing to look up is a success; an empty IN list would not be valid SQL.
    if (strCodes.IsEmpty()) return true;
    CScopedSet codes(OpenSet("SELECT Code FROM WorkProcedure WHERE Code IN (" + strCodes + ")"));
    if (!codes) return false;
    // The codes are folded again on the way in, because the account may store them in another case
    // than the line does.
    for (; !codes.Get()->IsEOF(); codes.Get()->MoveNext())
        found.insert(CodeKey(GetFieldString(codes.Get(), "Code")));
    return true;
}

MateState LookupMate(const CString& strMateCode)
{
    CString strSql;
    strSql.Format("Select IsVirtualMate From Mate Where Code=%s ",
                  SqlQuote(strMateCode).GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return MateState::Failed;
    // Stays Missing when the query worked but found no row; a query that failed has already
    // returned Failed.
    MateState state = MateState::Missing;
    if (!pSet->IsEOF())
        state = GetFieldBool(pSet, "IsVirtualMate") ? MateState::Virtual : MateState::Real;
    CloseSet(pSet);
    return state;
}
