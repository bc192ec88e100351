// CDLGrid: taking over the rows picked in a lookup combo's drop-down list.
#include "grid/DLGrid.h"

#include "grid/DLDBGrid.h"
#include "grid/DLLookupCombo.h"

void CDLGrid::AppendSelectedRowsFrom(CDLLookupCombo* pCombo)
{
    CDLDBGrid* pList = pCombo ? pCombo->GetListGrid() : nullptr;
    const int nKeyCol = GetKeyColumn();
    if (!pList || nKeyCol < 0) return;
    const int nListKey =
        pList->KeyFieldList.GetSize() > 0 ? pList->GetFieldIndex(pList->KeyFieldList[0]) : -1;

    int nTaken = 0;
    for (int r = pList->GetFirstSelectedRow(); r >= 0; r = pList->GetNextSelectedRow(r))
    {
        const CString strKey = pList->GetCellText(r, nListKey);
        int nTarget = -1;
        const int nLast = GetRowCount() - 1;
        if (nTaken == 0 && nLast >= 0 && GetRowState(nLast) == GridRowBlank)
            nTarget = nLast;
        else
        {
            if (!AddRow()) break;
            nTarget = GetRowCount() - 1;
        }
        SetRowState(nTarget, GridRowAdded);
        SetCellText(nTarget, nKeyCol, strKey);
        SetModified(TRUE);
        OnCellCommitted(nTarget);
        ++nTaken;
    }

    // The rows taken are the commit: what the combo holds must not be
    // written over the first of them when the current cell moves on.
    pCombo->SetModified(0);
    SetCurCell(GetRowCount() - 1, GetFirstVisibleField());
    if (nTaken > 0 && m_hWnd) SetScrollPos(SB_VERT, nTaken, TRUE);
    ShowEditor(m_nCurRow, m_nCurCol, FALSE);
}
