// CSortMarkHeaderCtrl: the heading of a sortable list. The sort column is
// drawn by the heading itself with a triangle at its right end: pointing
// up (ascending) or down (descending). Its Serialize reads and writes the
// column widths as a count and one width per column (32-bit little-endian
// integers each).
#pragma once

#include "platform/win/ctrl/Header.h"

class CArchive;

class CSortMarkHeaderCtrl : public CHeaderCtrl
{
public:
    // Marks column nColumn as the sort column: it becomes owner-drawn (and
    // stays so) and the heading repaints.
    void SetSortMark(int nColumn, BOOL bAscending);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Storing writes the count and the widths. Loading applies the stored
    // widths only when the count is the heading's own; a short record
    // throws CArchiveException and changes nothing.
    void Serialize(CArchive& ar) override;

    int m_nSortColumn = -1;
    int m_bSortAscending = 1;
};
