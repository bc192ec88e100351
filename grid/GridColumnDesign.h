// CGridColumnDesign: the column-design commands of a grid whose columns are
// stored in a layout table (CGridLayoutStore): add a column before or after
// the current one, delete, edit in the Field Info dialog, save the whole
// column set under a parent title and a title, and move the current column
// left or right. The record lists, the page lists and the designable detail
// grids offer them all the same way and run this code.
//
// The commands take the position from the grid's current column (-1 when
// none) and, after a successful change, have the owner reload the layout
// (the owner's reload also restores the saved column state and refills the
// rows). Save does not reload: the grid already shows what it stored.
//
// A list whose columns its code built has no stored row: before a change
// the columns it shows are stored (BuiltInColumns::StoredFirst), so that
// the change adds, edits, moves or deletes one column and keeps the
// others. A change that fails or is declined takes those rows back.
#pragma once

#include "grid/GridLayoutStore.h"
#include "platform/base/String.h"

#include <functional>

class CDLGrid;
class CMenu;
class CWnd;

// The commands and the one item only detail grids act on.
constexpr UINT ID_GRID_PROPERTIES = 101;
constexpr UINT ID_GRID_ADD_FIELD_BEFORE = 4837;
constexpr UINT ID_GRID_ADD_FIELD_AFTER = 4838;
constexpr UINT ID_GRID_DELETE_FIELD = 4839;
constexpr UINT ID_GRID_EDIT_FIELD = 4840;
constexpr UINT ID_GRID_SAVE_FIELDS = 4841;
constexpr UINT ID_GRID_MOVE_FIELD_LEFT = 4842;
constexpr UINT ID_GRID_MOVE_FIELD_RIGHT = 4843;

// What a change does when the grid has no stored row.
enum class BuiltInColumns
{
    LeftAlone,   // the change works on the stored rows alone
    StoredFirst, // the grid's columns are stored first
};

class CGridColumnDesign
{
public:
    // The grid, the store of its rows, the parent of the dialogs and the
    // owner's reload; all are borrowed for the command's run.
    CGridColumnDesign(CDLGrid& grid, const CGridLayoutStore& store, CWnd* pParent,
                      std::function<void()> reload,
                      BuiltInColumns builtIn = BuiltInColumns::LeftAlone);

    // Runs command nID (4837 to 4843); FALSE when it is none of them.
    BOOL RunCommand(UINT nID);

    // 4837 / 4838: asks for the field name ("Please input field name"); on
    // OK makes room at the position and inserts the column there. Without a
    // current column, 4837 puts it first and 4838 last. Cancel changes
    // nothing.
    void AddField(BOOL bAfter);
    // 4839: deletes the current column's row.
    void DeleteField();
    // 4840: the Field Info dialog on the current column's row.
    void EditField();
    // 4841: asks for the parent title (empty default) and the title (the
    // grid's title) and stores the grid's columns under them.
    void SaveFields();
    // 4842 / 4843: moves the current column's row one place.
    void MoveField(BOOL bRight);

    // Appends the popup "Setup Grid" with "Grid Properties" (101) and the
    // seven commands, as the record lists and detail grids show it.
    static void AppendSetupGridPopup(CMenu* pMenu);
    // Appends the seven commands directly, as the page lists show them.
    static void AppendColumnItems(CMenu* pMenu);

private:
    // The current column, or -1 after the message when there is none.
    int CurrentColumn(LPCTSTR lpszNoColumnText) const;
    // Asks with the one-line text dialog; FALSE on Cancel.
    BOOL AskText(LPCTSTR lpszPrompt, CString& strText) const;
    void Reload() const;
    // Runs change on the stored rows, the grid's built-in columns stored
    // first when none is and the owner asked for it; FALSE when storing
    // them or the change failed, or the change was declined, and then
    // nothing stored for it stays.
    BOOL ChangeStored(const std::function<BOOL()>& change) const;

    CDLGrid& m_grid;
    const CGridLayoutStore& m_store;
    CWnd* m_pParent;
    std::function<void()> m_reload;
    BuiltInColumns m_builtIn;
};
