// The production page kinds, one row each: the InOut pages that hand
// materials to a workroom (take material), take them back (return
// material), bring finished goods back from a stock (produce return) and
// bring them in (produce in), and add material to a produce order. A row says everything the kind's
// editor and list differ in: titles, rights and page-kind number, type code, check routine, the
// default header's controls and the list's columns.
#pragma once

#include "posting/CheckFrame.h"

#include <span>

// One control of a default header after the base fields and the grid.
struct CProductionHeadCtrl
{
    unsigned nID;
    const char* pszCaption;
    const char* pszField;
    const char* pszClass; // found by its class name
};

// One column of a kind's list.
struct CProductionListColumn
{
    const char* pszField;
    const char* pszCaption;
    int nType;
    int nWidth;
    int nAlign;
};

struct CProductionPageKind
{
    const char* pszEditor;    // the editor's class name
    const char* pszFormTitle; // selects the stored layout and the page-kind row
    int nFormCode;            // the stored layout a new account carries (Form_<n>)
    int nModuleID;            // page-kind number and rights byte
    int nTypeCode;            // InOut.TypeCode
    const char* pszList;      // the list's class name
    const char* pszListTitle;
    CheckRoutine pfnCheck;
    const char* pszGrid; // the default header's line grid, by class name
    std::span<const CProductionHeadCtrl> head;
    std::span<const CProductionListColumn> columns;
};

const CProductionPageKind& TakeMateKind();
const CProductionPageKind& ReturnMateKind();
const CProductionPageKind& ProduceRetKind();
const CProductionPageKind& ProduceInKind();
const CProductionPageKind& AddMateKind();
// The outsourcing pages: material issued to the outside firm, goods received
// from it and goods returned to it.
const CProductionPageKind& ExtTakeMateKind();
const CProductionPageKind& ExtProduceInKind();
const CProductionPageKind& ExtProduceRetKind();
