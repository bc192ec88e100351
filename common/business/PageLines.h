// The lines users type under pages: each line table, the page table its
// link column names, and the lines no page holds.
//
// A page's lines are written one by one as the user types them, before the
// page itself is saved. Lines under a code that no page holds and no window
// holds (CodeHold.h) were left by a program that ended before it saved
// their page (a crash, a kill, a power cut): they belong to no page, are
// shown and counted nowhere, and are removed at the next login, or when a
// window takes their code for a new page.
//
// The table PendingPage names each code under which a window writes lines
// while no page holds it, until the window lets the code go: the login
// looks only there. Lines an earlier version left (an account from before
// the table) are looked for under every code once, at the login that makes
// the table; lines a program of such a version leaves later are shown
// nowhere and go when a window takes their code.
#pragma once

#include "platform/base/String.h"
#include "platform/data/Connection.h"

#include <vector>

struct CPageLineTable
{
    const char* pszPage;  // the page table, keyed by Code
    const char* pszLines; // the line table
    const char* pszLink;  // its column that holds the page's code
};

// Every page table whose lines the user types.
const std::vector<CPageLineTable>& PageLineTables();
// Whether the table is one of their line tables, or one of the page
// tables (any case).
BOOL IsPageLineTable(const CString& strTable);
BOOL IsLinedPageTable(const CString& strTable);
// Whether lines stand under the code in the line tables of the page table
// (any case) on the connection. Throws DataError.
BOOL HasPageLines(const ConnectionPtr& pConnection, const CString& strPageTable,
                  const CString& strCode);

// Inside the caller's transaction: notes the code of the page table in
// PendingPage (once). Throws DataError.
void NotePendingPage(const ConnectionPtr& pConnection, const CString& strPageTable,
                     const CString& strCode);
// Forgets the note of the code when its page is stored or no line stands
// under it. Throws DataError.
void ForgetPendingPage(const ConnectionPtr& pConnection, const CString& strPageTable,
                       const CString& strCode);

// Where RemoveLinesWithoutPage looks.
enum class LeftLines
{
    Noted,     // the codes PendingPage names
    EveryCode, // every code of the line tables (an account from before PendingPage)
};
// Removes the lines under each code looked at that no page and no window
// holds, one code at a time, holding the code and its page row meanwhile so
// that no window takes it then, and forgets the code's note. What was
// removed is logged; a failed statement is logged and FALSE returned, the
// other codes still tried. When the holds cannot be asked about, nothing
// more is removed: that is logged and FALSE returned.
BOOL RemoveLinesWithoutPage(LeftLines where = LeftLines::Noted);
