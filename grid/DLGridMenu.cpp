// CDLGrid: the sort cycle of the header, the totals line, the context menu
// with its commands, copying, and the column state kept in the profile.
#include "grid/DLGrid.h"

#include "common/LanguageTable.h"
#include "common/NumberParse.h"
#include "common/NumberText.h"
#include "common/win/WindowHelpers.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/win/res/Menu.h"

#include <cstdio>
#include <vector>

namespace
{

constexpr const char* kStateSection = "DLDBGrids";
// More saved widths than any grid has columns means a damaged value.
constexpr int kMaxSavedWidths = 1000;

} // namespace

// ------------------------------------------------------------------- sort

void CDLGrid::SetSortState(int nCol, int bAscending)
{
    m_nSortCol = nCol;
    m_bSortAsc = bAscending;
}

void CDLGrid::AdvanceSortState(int nCol)
{
    if (nCol < 0 || nCol >= GetFieldCount()) return;
    if (m_fields[nCol].FieldType == GridFieldNotes)
    {
        AfxMessageBox(TranslateText("Notes field can't be sort!"), MB_OK);
        if (nCol == m_nSortCol) SetSortState(-1, 1);
        return;
    }
    if (nCol != m_nSortCol)
        SetSortState(nCol, 1);
    else if (m_bSortAsc)
        SetSortState(nCol, 0);
    else
        SetSortState(-1, 1);
}

// ----------------------------------------------------------------- totals

void CDLGrid::GetTotalText(CString& strText) const
{
    // Sums in double precision, so amounts of eight and more digits keep
    // their cents.
    std::vector<int> columns;
    for (int i = 0; i < GetFieldCount(); ++i)
        if (IsTotalledColumn(m_fields[i])) columns.push_back(i);
    std::vector<double> sums(columns.size(), 0.0);
    for (const auto& pRow : m_rows)
        for (size_t c = 0; c < columns.size(); ++c)
        {
            if (columns[c] >= pRow->arrCells.GetSize()) continue;
            CString strCell = pRow->arrCells[columns[c]];
            RemoveCommas(strCell);
            sums[c] += ParseLeadingDouble(strCell);
        }

    strText = TranslateText("Total:");
    for (size_t c = 0; c < columns.size(); ++c)
    {
        char szSum[512];
        std::snprintf(szSum, sizeof szSum, "%f", sums[c]);
        CString strSum = szSum;
        FormatMoneyText(strSum);
        strText += " " + m_fields[columns[c]].FieldCaption + ":" + strSum;
    }
}

// ------------------------------------------------------------ context menu

void CDLGrid::OnContextMenu(CWnd*, CPoint pos)
{
    // An owner that shows a menu of its own answers NM_RCLICK with a
    // non-zero value; the grid then shows none.
    if (NotifyParent(NM_RCLICK) != 0) return;

    if (pos.x == -1 && pos.y == -1)
    {
        // From the keyboard: at the current cell, else the grid's corner.
        CRect rc = GetCurCellRect();
        pos = rc.IsRectEmpty() ? CPoint(0, 0) : CPoint(rc.left, rc.bottom);
        ClientToScreen(&pos);
    }

    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    OnBuildContextMenu(&menu);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_GRID_BUILDMENU, reinterpret_cast<WPARAM>(this),
                             reinterpret_cast<LPARAM>(&menu));
    menu.TrackPopupMenu(TPM_LEFTALIGN, pos.x, pos.y, this);
    menu.DestroyMenu();
}

void CDLGrid::OnBuildContextMenu(CMenu* pMenu)
{
    const UINT nEditOnly = m_bEditable ? MF_ENABLED : MF_GRAYED;
    pMenu->AppendMenu(MF_STRING | nEditOnly, ID_GRID_ADD_ROW, TranslateText("Add Row"));
    pMenu->AppendMenu(MF_STRING | nEditOnly, ID_GRID_DELETE_SEL_ROWS,
                      TranslateText("Delete Sel Row"));
    pMenu->AppendMenu(MF_STRING, ID_GRID_COPY, TranslateText("Copy"));
    pMenu->AppendMenu(MF_STRING, ID_GRID_FIND, TranslateText("Find"));
    pMenu->AppendMenu(MF_STRING, ID_GRID_FIND_NEXT, TranslateText("FindNext"));
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, ID_GRID_EXPORT_EXCEL, TranslateText("Export to Excel..."));
    const bool bListParent = dynamic_cast<IGridListOwner*>(GetParent()) != nullptr;
    pMenu->AppendMenu(MF_STRING | (m_bEditable || bListParent ? MF_ENABLED : MF_GRAYED),
                      ID_GRID_IMPORT_EXCEL, TranslateText("Import from Excel..."));
}

void CDLGrid::OnAddRow()
{
    SetCurCell(GetRowCount() - 1, m_nCurCol);
    MoveDown();
}

void CDLGrid::OnDeleteSelRows()
{
    DeleteSelectedRows();
}

void CDLGrid::OnEditCopy()
{
    CopyTextToClipboard(GetCurCellText());
}

// ------------------------------------------------------------ column state

// The sort column and direction, then, only when the user set any, the
// widths the user set: their count, and for each the column's name, the
// width the column was given and the user's width. A value without the
// widths (as every grid wrote before it kept them) restores the sort alone.
void CDLGrid::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_nSortCol << m_bSortAsc;
        int nSet = 0;
        for (const CDLGridField& field : m_fields)
            if (field.WidthSource == ColumnWidthSource::Set) ++nSet;
        if (nSet == 0) return;
        ar << nSet;
        for (const CDLGridField& field : m_fields)
            if (field.WidthSource == ColumnWidthSource::Set)
                ar << field.FieldName << field.GivenWidth << field.FieldWidth;
        return;
    }
    ar >> m_nSortCol >> m_bSortAsc;
    int nSet = 0;
    if (ar.Read(&nSet, sizeof nSet) != sizeof nSet || nSet < 0 || nSet > kMaxSavedWidths) return;
    for (int i = 0; i < nSet; ++i)
    {
        CString strName;
        int nGiven = 0;
        int nWidth = 0;
        ar >> strName >> nGiven >> nWidth;
        // A column the code now gives another width than the user changed
        // keeps the new one: the saved width was made for the old.
        const int nCol = GetFieldIndex(strName);
        if (nCol >= 0 && nWidth > 0 && m_fields[nCol].GivenWidth == nGiven)
            SetColumnWidth(nCol, nWidth, ColumnWidthSource::Set);
    }
}

CString CDLGrid::GetStateName() const
{
    CString strParent;
    if (m_hWnd)
        if (CWnd* pParent = GetParent()) strParent = pParent->GetRuntimeClass()->m_lpszClassName;
    return m_strTitle + GetRuntimeClass()->m_lpszClassName + strParent;
}

void CDLGrid::LoadColumnState()
{
    if (GetFieldCount() > 0) LoadState();
}

void CDLGrid::LoadState()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return;
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    if (!pApp->GetProfileBinary(kStateSection, GetStateName(), &pData, &nBytes) || !pData) return;
    std::unique_ptr<BYTE[]> owned(pData);
    if (nBytes == 0) return;
    try
    {
        CMemFile file(pData, nBytes);
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
    }
    catch (const std::exception&)
    {
        // A value too short for the state leaves what was read so far; a
        // damaged value is not worth a message.
    }
    if (m_hWnd) Invalidate();
}

void CDLGrid::SaveState()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        ar.Close();
    }
    const UINT nBytes = static_cast<UINT>(file.GetLength());
    BYTE* pData = file.Detach();
    pApp->WriteProfileBinary(kStateSection, GetStateName(), pData, nBytes);
    std::free(pData);
}
