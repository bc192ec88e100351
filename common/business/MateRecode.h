// Changing a material's code everywhere it is a key: a new code from the
// material table's numbering layout (RecodeMate), or a given one
// (RenameMateCode). Both run in one transaction (nested in the caller's
// when there is one) and stop at the first failure, so either every table
// carries the new code or none does.
//
// Every stored table is reached: each column of the account's catalogue
// whose name ends in "MateCode" or "ProdCode" (MateCode, a bill's ProdCode,
// the TopProdCode and ParentMateCode of lines, plans and requests). Only
// the work tables rebuilt whenever they are shown keep the old code.
#pragma once

#include "platform/base/String.h"

// Gives the material a new code from the first GenNewCodeSetup row of
// "Mate" (the material's TypeCode as the style code) and renames it.
// Returns the new code; the empty text when there is no layout row, when
// the layout has no automatic codes ("The items is not set to AUTOCODE!",
// translated), when no code could be had, or when the renaming failed (and
// then nothing is changed, the counter included).
CString RecodeMate(const CString& strMateCode);

// Renames the material and every material code column that refers to it.
// Returns 1 when all of it was committed; 0 (shown) at the first failure,
// and then nothing is changed: a new code that is another material's makes
// the first update fail.
int RenameMateCode(const CString& strOldCode, const CString& strNewCode);
