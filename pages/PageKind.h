// A page kind described once, as one row: everything a kind's editor and
// list differ in. The stock-page editor and list (pages/BasicInOutDlg.h)
// read the row, so a module describes its InOut kinds as rows and its
// classes add only what is their own (reactions to a picked source page,
// lines copied from it). Kinds with editors and lists of their own (the
// produce and outsourcing orders) are rows too, which those classes read.
#pragma once

#include "lists/ListColumns.h"
#include "platform/base/Types.h"
#include "posting/CheckRoutine.h"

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
    int nTypeCode;            // the pages' TypeCode (InOutTypeCode, ProduceOrderTypeCode)
    const char* pszList;      // the list's class name
    const char* pszListTitle;
    CheckRoutine pfnCheck; // checks and unchecks a page of the kind
    const char* pszGrid;   // the line grid, by class name
    std::span<const PageKindHeadCtrl> head;
    std::span<const ListColumnSpec> columns;
    // The list's query; null for the stock pages' own (with both stocks'
    // names).
    const char* pszListSql = nullptr;
};
