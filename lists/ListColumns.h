// Lists whose columns are set up in code: a table of columns added to the
// list's grid in one call, and the page kind a list of one table's pages
// shows.
#pragma once

#include "grid/GridColumnRow.h"
#include "platform/base/String.h"

#include <span>

class CDLDBGrid;
class CDLTreeListView;
struct CRuntimeClass;

// One column of a list: the grid's column row (grid/GridColumnRow.h),
// whose first fields are the field, the full name it sorts and filters by,
// the caption key, the type, the width and the alignment; and the custom
// columns of the material beside it (MateCustomColumn).
using ListColumnSpec = GridColumnRow;

// Adds the columns to the grid, in order. A column whose caption key is
// null is the material's next custom column (Custom1, then Custom2...),
// shown under the account's label for it (MateCustomCaption).
void AddListColumns(CDLDBGrid& g, std::span<const ListColumnSpec> columns);

// Shows the pages of one kind: the grid's title, the TypeCode filter of
// value nTypeCode. Returns pEditor, the editor the list opens, so that a
// list's EditorClass can be set in the same statement.
const CRuntimeClass* FilterPageKind(CDLTreeListView& v, LPCTSTR pszTitle, int nTypeCode,
                                    const CRuntimeClass* pEditor);
