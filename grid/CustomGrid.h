// CCustomGrid: a database grid whose query, keys, links, totals and columns
// are rows of the account: one row of _vqys_DataSheetList (the sheet) and
// one row of _vqys_DataSheetList_Fields per column, both found by the pair
// (parent title, title): the caption of the window holding the grid and the
// grid's title. The design is read when the window is made; from the "Setup
// Grid" submenu of the context menu the user changes it column by column,
// stores the grid's columns as a design, or edits the sheet row.
//
// The column commands are those of the record lists (CGridColumnDesign on a
// CGridLayoutStore of this pair); after a change the grid reloads its
// columns, their saved state and its rows. Detail grids that set up their
// columns in code keep these commands; their parent title stays empty.
#pragma once

#include "grid/DLDBGrid.h"
#include "grid/GridLayoutStore.h"

#include <vector>

class CCmdUI;
class CDLLookupCombo;

// Makes the lookup combo of that runtime-class name as the in-cell editor of
// a grid column: a hidden child of pParent with control id nID and a
// drop-down of cx x cy. Null when no lookup combo of that name is linked or
// its window cannot be made, so the column is then typed into.
CDLLookupCombo* CreateLookupEditor(LPCTSTR pszClassName, CWnd* pParent, UINT nID, int cx, int cy);

class CCustomGrid : public CDLDBGrid
{
    DECLARE_SERIAL(CCustomGrid)
public:
    CCustomGrid();
    ~CCustomGrid() override;

    // Reads the sheet row into the grid's query, table, order, editor title,
    // keys, unique column, links and totals, and its columns (LoadDesign).
    void SetupColumns() override;
    // The database grid's menu, a separator, the "Setup Grid" submenu and a
    // separator.
    void OnBuildContextMenu(CMenu* pMenu) override;

    // Replaces the columns by the stored rows of (parent title, title),
    // each with the editor window its ExtPopupWnd names.
    void LoadDesign();
    // Makes the editor window a column's ExtPopupWnd names, with control id
    // nID: a material combo (drop-down 500 x 250), a date field, or the lot
    // and work-procedure combos (400 x 200); null for any other name.
    CWnd* MakeEditor(const CString& strClass, UINT nID);

    const CString& GetParentTitle() const { return m_strParentTitle; }
    void SetParentTitle(const CString& str) { m_strParentTitle = str; }
    // The store of this grid's column rows.
    CGridLayoutStore GetLayoutStore() const;

    // The first id of the editor windows made by LoadDesign.
    static constexpr UINT kFirstEditorId = 211;

    afx_msg void OnAddFieldBefore();
    afx_msg void OnAddFieldAfter();
    afx_msg void OnDeleteField();
    afx_msg void OnEditField();
    afx_msg void OnSetupSave2DB();
    afx_msg void OnMoveLeft();
    afx_msg void OnMoveRight();
    afx_msg void OnGridProperties();

protected:
    afx_msg void OnUpdateGridProperties(CCmdUI* pCmdUI);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Adds a column before or after the current one.
    void InsertFieldRow(BOOL bAfter);
    // Runs one of the seven column commands.
    void RunColumnCommand(UINT nID);
    // After a changed row: the columns, their saved state and the rows.
    void ReloadDesign();
    // Called by ReloadDesign once the stored columns are in place, before
    // their saved state and the rows are loaded; nothing here.
    virtual void OnDesignReloaded() {}
    // Inserts the sheet row of (parent title, title); FALSE when it failed
    // (after the message).
    BOOL InsertSheetRow();
    // Destroys the editor windows LoadDesign made that the grid's own
    // column removal leaves alone.
    void DestroyMadeEditors();

    CString m_strParentTitle;
    UINT m_nNextEditorId = kFirstEditorId;
    std::vector<CWnd*> m_madeEditors;
};
