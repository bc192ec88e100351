// The column-design commands of a grid with a stored layout.
#include "grid/GridColumnDesign.h"

#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "grid/DLGrid.h"
#include "grid/FieldInfoDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/data/DataTypeKinds.h"
#include "platform/win/res/Menu.h"
#include "ui/dialogs/PromptDialogs.h"

namespace
{

// A command and the key of its menu text; the key is translated when a menu is built, not here.
struct ColumnItem
{
    UINT nID;
    const char* pszText;
};

// The order here is the order in the menu. RunCommand has a case for each of these IDs; an item
// added to this table alone would show in the menu, but RunCommand would return FALSE for it.
constexpr ColumnItem kColumnItems[] = {
    {ID_GRID_ADD_FIELD_BEFORE, "AddFieldBeforeFocused"},
    {ID_GRID_ADD_FIELD_AFTER, "AddFieldAfterFocused"},
    {ID_GRID_DELETE_FIELD, "DeleteField"},
    {ID_GRID_EDIT_FIELD, "EditField"},
    {ID_GRID_SAVE_FIELDS, "SetupSave2DB"},
    {ID_GRID_MOVE_FIELD_LEFT, "MoveLeft"},
    {ID_GRID_MOVE_FIELD_RIGHT, "MoveRight"},
};

} // namespace

CGridColumnDesign::CGridColumnDesign(CDLGrid& grid, const CGridLayoutStore& store, CWnd* pParent,
                                     std::function<void()> reload, BuiltInColumns builtIn)
    : m_grid(grid), m_store(store), m_pParent(pParent), m_reload(std::move(reload)),
      m_builtIn(builtIn)
{
}

// TRUE tells the caller that nID is a column-design command, not that something changed: a
// cancelled prompt or a failed store returns TRUE as well.
BOOL CGridColumnDesign::RunCommand(UINT nID)
{
    switch (nID)
    {
    case ID_GRID_ADD_FIELD_BEFORE:
        AddField(FALSE);
        return TRUE;
    case ID_GRID_ADD_FIELD_AFTER:
        AddField(TRUE);
        return TRUE;
    case ID_GRID_DELETE_FIELD:
        DeleteField();
        return TRUE;
    case ID_GRID_EDIT_FIELD:
        EditField();
        return TRUE;
    case ID_GRID_SAVE_FIELDS:
        SaveFields();
        return TRUE;
    case ID_GRID_MOVE_FIELD_LEFT:
        MoveField(FALSE);
        return TRUE;
    case ID_GRID_MOVE_FIELD_RIGHT:
        MoveField(TRUE);
        return TRUE;
    // ID_GRID_PROPERTIES ends here too, although AppendSetupGridPopup offers it, so the grid's
    // owner has to handle that item itself.
    default:
        return FALSE;
    }
}

int CGridColumnDesign::CurrentColumn(LPCTSTR lpszNoColumnText) const
{
    const int nCol = m_grid.GetCurCol();
    // A grid without columns has the count 0, so no position passes and the message appears.
    if (nCol >= 0 && nCol < m_grid.GetFieldCount()) return nCol;
    AfxMessageBox(TranslateText(lpszNoColumnText));
    return -1;
}

// strText goes in as the default answer and comes back as the typed one; on Cancel it keeps its
// value.
BOOL CGridColumnDesign::AskText(LPCTSTR lpszPrompt, CString& strText) const
{
    CTextInputDialog dlg(m_pParent);
    dlg.SetPrompt(TranslateText(lpszPrompt));
    dlg.SetText(strText);
    if (dlg.DoModal() != IDOK) return FALSE;
    strText = dlg.GetText();
    return TRUE;
}

void CGridColumnDesign::Reload() const
{
    // Calling an empty std::function would throw std::bad_function_call, so an owner may pass
    // none.
    if (m_reload) m_reload();
}

// Wraps a change to the stored rows so that it also works on a grid whose columns came from code.
// With 0 stored rows and 6 columns on show, the 6 are stored, the change runs on them, and a FALSE
// from it removes them again.
BOOL CGridColumnDesign::ChangeStored(const std::function<BOOL()>& change) const
{
    if (m_builtIn == BuiltInColumns::LeftAlone) return change();
    const int nRows = m_store.CountRows();
    // A failed count is not taken for "no rows": SaveGrid would then replace a layout that does
    // exist.
    if (nRows < 0) return FALSE;
    const bool bBuiltIn = nRows == 0 && m_grid.GetFieldCount() > 0;
    // The rows go under the store's own titles, because the change looks its rows up by those.
    if (bBuiltIn && !m_store.SaveGrid(m_store.GetParentTitle(), m_store.GetSheetTitle(), m_grid))
        return FALSE;
    if (change()) return TRUE;
    // SaveGrid has committed its own transaction by now, so a rollback inside the change cannot
    // undo it. DeleteAll runs only when there was no row before, so it cannot remove a layout
    // stored earlier.
    if (bBuiltIn) m_store.DeleteAll();
    return FALSE;
}

namespace
{

// Whether the grid's open query has a number column of that name.
bool IsNumberQueryField(CDLGrid& grid, const CString& strName)
{
    auto* pDBGrid = dynamic_cast<CDLDBGrid*>(&grid);
    if (!pDBGrid) return false;
    CADORecordset& rs = pDBGrid->GetRecordset();
    if (!rs.IsOpen()) return false;
    for (int i = 0; i < rs.GetFieldCount(); ++i)
    {
        CADORecordset::CADOFieldInfo info{};
        // A field whose information cannot be read is passed over; the first one with the name, in
        // any letter case, decides.
        if (!rs.GetFieldInfo(i, &info) || strName.CompareNoCase(info.m_strName) != 0) continue;
        return IsNumberDataType(info.m_nType);
    }
    return false;
}

} // namespace

void CGridColumnDesign::AddField(BOOL bAfter)
{
    const int nCount = m_grid.GetFieldCount();
    const int nCur = m_grid.GetCurCol();
    // With 5 columns and column 2 current, "before" gives 2 and "after" gives 3; without a current
    // column they give 0 and 5.
    int nPos;
    if (nCur >= 0 && nCur < nCount)
        nPos = bAfter ? nCur + 1 : nCur;
    else
        nPos = bAfter ? nCount : 0;
    // The name is asked first, so that Cancel leaves every row where it was.
    CString strName;
    if (!AskText("Please input field name", strName)) return;
    // A number of the list's query is shown as a number, to the right.
    int nType = GridFieldString, nFormat = 0;
    if (IsNumberQueryField(m_grid, strName))
    {
        nType = GridFieldDouble;
        nFormat = 1;
    }
    if (ChangeStored([&] { return m_store.InsertField(nPos, nCount, strName, nType, nFormat); }))
        Reload();
}

void CGridColumnDesign::DeleteField()
{
    const int nPos = CurrentColumn("You must select one column to DELETE!");
    if (nPos < 0) return;
    if (ChangeStored([&] { return m_store.DeleteField(nPos); })) Reload();
}

void CGridColumnDesign::EditField()
{
    const int nPos = CurrentColumn("You must select one column to EDIT!");
    if (nPos < 0) return;
    int nOldWidth = 0, nWidth = 0;
    const BOOL bChanged = ChangeStored(
        [&]
        {
            // The dialog is built inside the change, when built-in columns already have their
            // rows, since it works on the row at nPos. Cancel returns FALSE, which makes
            // ChangeStored take such rows back.
            CFieldInfoDlg dlg(m_store, nPos, m_pParent);
            nOldWidth = dlg.GetRow().FieldWidth;
            if (dlg.DoModal() != IDOK) return FALSE;
            nWidth = dlg.GetRow().FieldWidth;
            return TRUE;
        });
    if (!bChanged) return;
    // The reload rebuilds the columns from the stored rows, so the typed width is set after it,
    // and nPos is checked against the new column count.
    Reload();
    // A width typed here is the user's: the list's content does not take
    // its place, as it would for the width a column is merely given.
    if (nWidth != nOldWidth && nPos < m_grid.GetFieldCount() && nWidth > 0)
    {
        m_grid.SetColumnWidth(nPos, nWidth, ColumnWidthSource::Set);
        if (m_grid.m_hWnd) m_grid.Invalidate();
    }
}

// Works apart from ChangeStored, as the titles typed here may differ from the store's own. Cancel
// at either prompt stores nothing; a column set already under the two titles is replaced.
void CGridColumnDesign::SaveFields()
{
    CString strParent;
    if (!AskText("Please input the PARENT title(对列表来说,此为空)", strParent)) return;
    CString strTitle = m_grid.GetTitle();
    if (!AskText("Please input the title", strTitle)) return;
    m_store.SaveGrid(strParent, strTitle, m_grid);
}

void CGridColumnDesign::MoveField(BOOL bRight)
{
    const int nPos = CurrentColumn("You must select one column to EDIT!");
    if (nPos < 0) return;
    const int nCount = m_grid.GetFieldCount();
    // The new place may be -1 or nCount when the column is at an edge; the store's MoveField
    // clamps it, so the column stays where it is.
    if (ChangeStored([&] { return m_store.MoveField(nPos, bRight ? nPos + 1 : nPos - 1, nCount); }))
        Reload();
}

void CGridColumnDesign::AppendSetupGridPopup(CMenu* pMenu)
{
    CMenu popup;
    if (!popup.CreatePopupMenu()) return;
    popup.AppendMenu(MF_STRING, ID_GRID_PROPERTIES, TranslateText("Grid Properties"));
    AppendColumnItems(&popup);
    // Detach hands the menu handle over to pMenu; otherwise the destructor of popup would destroy
    // the submenu just appended.
    pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()),
                      TranslateText("Setup Grid"));
}

void CGridColumnDesign::AppendColumnItems(CMenu* pMenu)
{
    for (const ColumnItem& item : kColumnItems)
        pMenu->AppendMenu(MF_STRING, item.nID, TranslateText(item.pszText));
}
