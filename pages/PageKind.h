// A page kind described once, as one row: everything a kind's editor and
// list differ in. The stock-page editor and list (pages/BasicInOutDlg.h)
// read the row, so a module describes its InOut kinds as rows and its
// classes add only what is their own (reactions to a picked source page,
// lines copied from it). Kinds with editors and lists of their own (the
// produce and outsourcing orders) are rows too, which those classes read.
#pragma once

#include "common/Allowment.h"
#include "common/Rights.h"
#include "lists/ListColumns.h"
#include "platform/base/Types.h"
#include "posting/CheckDispatch.h"

#include <span>

// Where a lookup of a stock page's second header row stands.
enum class InOutHeadPlace
{
    Left,
    Right
};

// One lookup of a kind's default header, after the base fields and the line
// grid. Its class is found by name, so a lookup of another module needs no
// link to it; one that is not linked is left out.
struct PageKindHeadCtrl
{
    UINT nID;
    const char* pszCaption;
    const char* pszField;
    const char* pszClass;
    InOutHeadPlace place = InOutHeadPlace::Left;
};

struct PageKind
{
    const char* pszEditor;    // the editor's class name
    const char* pszFormTitle; // selects the stored layout and the page-kind row
    int nFormCode;            // the stored layout a new account carries (Form_<n>)
    int nModuleID;            // page-kind number and rights byte (RightsByte)
    // The bit of the rights byte that lets the user change the kind's pages
    // and run its list's commands on them (stop, transmit).
    int nEditBit = RightsBit::Edit;
    int nTypeCode;            // the pages' TypeCode (InOutTypeCode, ProduceOrderTypeCode)
    const char* pszList;      // the list's class name
    const char* pszListTitle;
    // Only for a kind that the check dispatch (posting/CheckDispatch.h) does
    // not hold, as the opening stock, which only its own list and editor
    // check: its routine. Every other kind is checked by the routine of its
    // module id, named in the dispatch alone (KindCheckRoutine).
    CheckRoutine pfnOwnCheck = nullptr;
    const char* pszGrid;   // the line grid, by class name
    std::span<const PageKindHeadCtrl> head;
    std::span<const ListColumnSpec> columns;
    // The list's query; null for the stock pages' own (with both stocks'
    // names).
    const char* pszListSql = nullptr;
};

// The routine that checks and unchecks a page of the kind: the kind's own,
// or else the module id's in the dispatch; null when it has neither.
inline CheckRoutine KindCheckRoutine(const PageKind& kind)
{
    return kind.pfnOwnCheck ? kind.pfnOwnCheck : GetCheckRoutine(kind.nModuleID);
}

// Whether the logged-in user holds the kind's edit bit.
inline bool MayEditKind(const PageKind& kind)
{
    return HasAllowment(kind.nModuleID, kind.nEditBit) != 0;
}
