// Lists whose columns are set up in code: a table of columns added to the
// list's grid in one call, and the page kind a list of one table's pages
// shows.
#pragma once

#include "platform/base/String.h"

#include <span>

class CDLDBGrid;
class CDLTreeListView;
struct CRuntimeClass;

// One column: the field, the full name it sorts and filters by (empty: the
// field), the caption (translated when the column is added), the grid field
// type, the width and the alignment (0 left, 1 right, 2 centred).
struct ListColumnSpec
{
    const char* pszField;
    const char* pszFullName;
    const char* pszCaption;
    int nType;
    int nWidth;
    int nAlign = 0;
};

// Adds the columns to the grid, in order.
void AddListColumns(CDLDBGrid& g, std::span<const ListColumnSpec> columns);

// Shows the pages of one kind: the grid's title, the TypeCode filter of
// value nTypeCode. Returns pEditor, the editor the list opens, so that a
// list's EditorClass can be set in the same statement.
const CRuntimeClass* FilterPageKind(CDLTreeListView& v, LPCTSTR pszTitle, int nTypeCode,
                                    const CRuntimeClass* pEditor);
