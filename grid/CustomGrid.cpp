// The designable database grid.
#include "grid/CustomGrid.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "common/db/SqlExec.h"
#include "grid/DLLookupCombo.h"
#include "grid/DataSheetSetupDlg.h"
#include "grid/GridColumnDesign.h"
#include "grid/LookupCombos.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "ui/controls/DateTimeMC.h"

#include <algorithm>
#include <cstdlib>

// Builds a grid from design rows kept in the database and lets the user change that design from
// the context menu. SetupColumns reads the sheet row found by title and parent title, then
// LoadDesign lets the layout store create the columns, which calls back into MakeEditor for the
// in-cell windows. The column commands go through CGridColumnDesign, which gets ReloadDesign as
// its callback to bring back columns, saved state and rows. m_madeEditors records the windows made
// here; they are matched against the columns, so DestroyMadeEditors has to run while m_fields
// still holds their pointers.
IMPLEMENT_SERIAL(CCustomGrid, CDLDBGrid, 1)

BEGIN_MESSAGE_MAP(CCustomGrid, CDLDBGrid)
ON_WM_DESTROY()
ON_COMMAND(ID_GRID_ADD_FIELD_BEFORE, OnAddFieldBefore)
ON_COMMAND(ID_GRID_ADD_FIELD_AFTER, OnAddFieldAfter)
ON_COMMAND(ID_GRID_DELETE_FIELD, OnDeleteField)
ON_COMMAND(ID_GRID_EDIT_FIELD, OnEditField)
ON_COMMAND(ID_GRID_SAVE_FIELDS, OnSetupSave2DB)
ON_COMMAND(ID_GRID_MOVE_FIELD_LEFT, OnMoveLeft)
ON_COMMAND(ID_GRID_MOVE_FIELD_RIGHT, OnMoveRight)
ON_COMMAND(ID_GRID_PROPERTIES, OnGridProperties)
ON_UPDATE_COMMAND_UI(ID_GRID_PROPERTIES, OnUpdateGridProperties)
END_MESSAGE_MAP()

namespace
{

// The lookup combos a column may name besides the material combo, made as
// it is with a smaller drop-down.
constexpr const char* kSmallLookupCombos[] = {"CLotCombo", "CWorkProcedureCombo", "CProdWPCombo"};

// The sheet query of (parent title, title).
CString SheetQuery(const CString& strTitle, const CString& strParentTitle)
{
    CString strSql;
    // Format takes variable arguments, so the quoted texts are passed as raw pointers; the
    // temporaries behind them live until the statement ends.
    strSql.Format("SELECT * FROM %s WHERE Title=%s AND ParentTitle=%s ", kDataSheetTable,
                  SqlQuote(strTitle).GetString(), SqlQuote(strParentTitle).GetString());
    return strSql;
}

CString FieldText(CADORecordset& rs, LPCTSTR lpszField)
{
    CString str;
    // A field that cannot be read counts as empty, which SetupColumns takes as "not set".
    if (!rs.GetFieldValue(lpszField, str, "", FALSE)) str.Empty();
    return str;
}

} // namespace

CDLLookupCombo* CreateLookupEditor(LPCTSTR pszClassName, CWnd* pParent, UINT nID, int cx, int cy)
{
    const CRuntimeClass* pClass = pszClassName ? CRuntimeClass::FromName(pszClassName) : nullptr;
    // The derivation check is what makes the static_cast below valid; an unknown name and a class
    // of another kind both end here.
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CDLLookupCombo))) return nullptr;
    auto* pCombo = static_cast<CDLLookupCombo*>(pClass->CreateObject());
    if (!pCombo) return nullptr;
    // The qualified name picks the CRegisterWnd version of Create even where a class further down
    // declares its own. Without WS_VISIBLE and with an empty rectangle the combo stays hidden at
    // first.
    if (!pCombo->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), pParent, nID))
    {
        // No caller has seen the object yet, so it has to be freed here.
        delete pCombo;
        return nullptr;
    }
    pCombo->SetDropDownSize(cx, cy);
    return pCombo;
}

CCustomGrid::CCustomGrid() = default;

CCustomGrid::~CCustomGrid()
{
    // Serves a grid whose OnDestroy did not run. After OnDestroy the list of made editors is
    // empty, so a second call deletes nothing.
    DestroyMadeEditors();
}

void CCustomGrid::OnDestroy()
{
    // Before the grid's own clean-up forgets the columns.
    DestroyMadeEditors();
    CDLDBGrid::OnDestroy();
}

CGridLayoutStore CCustomGrid::GetLayoutStore() const
{
    // Made anew on each call, so a parent title set later is used by the next load or command.
    return CGridLayoutStore(kGridLayoutTable, m_strParentTitle, GetTitle());
}

// ---------------------------------------------------------------- design

void CCustomGrid::SetupColumns()
{
    // Without a window the parent title keeps the value given by SetParentTitle.
    if (m_hWnd)
        if (CWnd* pParent = GetParent()) pParent->GetWindowText(m_strParentTitle);

    CString strDataInputDlg, strKeys, strUnique, strParents, strTotals, strTotalIds;
    CADORecordset rs;
    CDBWinApp* pApp = GetDBApp();
    const BOOL bOpen =
        pApp && rs.Open(pApp->GetConnection(), SheetQuery(GetTitle(), m_strParentTitle),
                        CADORecordset::openQuery, FALSE);
    // When no row is found, SQLText, TableName and OrderBy keep what they had, while the local
    // lists stay empty.
    if (bOpen && !rs.IsEOF())
    {
        // The field is looked up exactly as spelled here. If it cannot be read, SQLText becomes
        // empty and BuildQueryText then returns no query.
        SQLText = FieldText(rs, "SQLStament");
        TableName = FieldText(rs, "TableName");
        OrderBy = FieldText(rs, "OrderBy");
        strDataInputDlg = FieldText(rs, "DataInputDlg");
        strKeys = FieldText(rs, "KeyFieldList");
        strUnique = FieldText(rs, "UniqueField");
        strParents = FieldText(rs, "ParentFieldList");
        strTotals = FieldText(rs, "TotalFieldList");
        strTotalIds = FieldText(rs, "TotalFieldList_RelateID");
    }
    EditorClass = nullptr;
    DataInputDlg = strDataInputDlg;
    // Has to come before the lists below: removing the old columns empties the key list, and
    // GetFieldIndex needs the new columns to find the unique field.
    LoadDesign();

    CStringArray parts;
    parts.RemoveAll();
    SplitString(strKeys, ';', parts);
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        if (!parts[i].IsEmpty()) KeyFieldList.Add(parts[i]);
    // Kept as a column index, not a name. A name that is no column gives a negative index, which
    // UniqueCriterion treats as no unique field.
    if (!strUnique.IsEmpty()) UniqueField = GetFieldIndex(strUnique);
    parts.RemoveAll();
    SplitString(strParents, ';', parts);
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        if (!parts[i].IsEmpty())
        {
            ParentFieldList.Add(parts[i]);
            // Adds an empty value at the same index as the field name, because BuildQueryText
            // pairs the two lists by position.
            ParentFieldValues.Add(CString());
        }
    parts.RemoveAll();
    SplitString(strTotals, ';', parts);
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        if (!parts[i].IsEmpty()) TotalFieldList.Add(parts[i]);
    parts.RemoveAll();
    SplitString(strTotalIds, ';', parts);
    // Empty parts are skipped, so "1001;;1002" gives two ids, which UpdateAllTotal pairs with the
    // first two totals.
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        if (!parts[i].IsEmpty()) TotalFieldList_RelateID.push_back(std::atoi(parts[i]));
    if (bOpen) rs.Close();
}

CWnd* CCustomGrid::MakeEditor(const CString& strClass, UINT nID)
{
    // The caller owns the returned window; LoadDesign records it in m_madeEditors for that reason.
    if (strClass == "CMateCombo")
        // Named through its record, so the material combo is always linked.
        return CreateLookupEditor(RUNTIME_CLASS(CMateCombo)->m_lpszClassName, this, nID, 500, 250);
    if (strClass == "CDateTimeMC")
    {
        auto* pDate = new CDateTimeMC;
        // DTS_SHOWNONE lets the control hold no date, so an empty cell can be edited as empty.
        if (!pDate->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 0, 0),
                           this, nID))
        {
            delete pDate;
            return nullptr;
        }
        return pDate;
    }
    for (const char* pszName : kSmallLookupCombos)
        if (strClass == pszName)
            return CreateLookupEditor(pszName, this, nID, 400, 200);
    return nullptr;
}

void CCustomGrid::DestroyMadeEditors()
{
    // The grid's column removal destroys the editors of edit kinds 1, 2 and
    // 4; the others made here go now.
    for (CDLGridField& field : m_fields)
    {
        if (!field.pEditWnd || field.EditType == 1 || field.EditType == 2 || field.EditType == 4)
            continue;
        // An editor that was not made by LoadDesign belongs to someone else and is left in its
        // column.
        if (std::find(m_madeEditors.begin(), m_madeEditors.end(), field.pEditWnd) ==
            m_madeEditors.end())
            continue;
        CWnd* pEditor = field.pEditWnd;
        // Cleared before the window goes, so that code run during DestroyWindow finds no editor in
        // the column.
        field.pEditWnd = nullptr;
        if (pEditor->m_hWnd) pEditor->DestroyWindow();
        delete pEditor;
    }
    // Also forgets the editors of kinds 1, 2 and 4 without deleting them; the grid's column
    // removal does that, and deleting them here too would free them twice.
    m_madeEditors.clear();
}

void CCustomGrid::LoadDesign()
{
    DestroyMadeEditors();
    // Numbering starts again at 211 for each load and moves on only when an editor was made: of
    // three columns where the second has none, the editors get 211 and 212.
    m_nNextEditorId = kFirstEditorId;
    GetLayoutStore().LoadInto(*this,
                              [this](const CString& strClass) -> CWnd*
                              {
                                  CWnd* pEditor = MakeEditor(strClass, m_nNextEditorId);
                                  if (pEditor)
                                  {
                                      ++m_nNextEditorId;
                                      m_madeEditors.push_back(pEditor);
                                  }
                                  return pEditor;
                              });
}

void CCustomGrid::ReloadDesign()
{
    // Removing the columns empties the key list, which the stored columns
    // do not carry: the grid keeps its keys through a reload.
    CStringArray keys;
    keys.Copy(KeyFieldList);
    LoadDesign();
    // Put back before OnDesignReloaded, so an override of it already sees the keys.
    KeyFieldList.Copy(keys);
    OnDesignReloaded();
    LoadColumnState();
    // Reads the page again from the recordset that is already open; the query is not run again.
    FillPage();
}

// ---------------------------------------------------------------- menu

void CCustomGrid::OnBuildContextMenu(CMenu* pMenu)
{
    CDLDBGrid::OnBuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    CGridColumnDesign::AppendSetupGridPopup(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CCustomGrid::OnUpdateGridProperties(CCmdUI* pCmdUI)
{
    // Without the read right on the system setup the menu item is greyed.
    pCmdUI->Enable(HasAllowment(RightsByte::SystemSetup, RightsBit::Read));
}

// ---------------------------------------------------------------- column commands

void CCustomGrid::RunColumnCommand(UINT nID)
{
    const CGridLayoutStore store = GetLayoutStore();
    // The store is declared first and so outlives the design object that works with it.
    CGridColumnDesign design(*this, store, this, [this]() { ReloadDesign(); });
    design.RunCommand(nID);
}

void CCustomGrid::InsertFieldRow(BOOL bAfter)
{
    RunColumnCommand(bAfter ? ID_GRID_ADD_FIELD_AFTER : ID_GRID_ADD_FIELD_BEFORE);
}

void CCustomGrid::OnAddFieldBefore()
{
    InsertFieldRow(FALSE);
}

void CCustomGrid::OnAddFieldAfter()
{
    InsertFieldRow(TRUE);
}

void CCustomGrid::OnDeleteField()
{
    RunColumnCommand(ID_GRID_DELETE_FIELD);
}

void CCustomGrid::OnEditField()
{
    RunColumnCommand(ID_GRID_EDIT_FIELD);
}

void CCustomGrid::OnSetupSave2DB()
{
    RunColumnCommand(ID_GRID_SAVE_FIELDS);
}

void CCustomGrid::OnMoveLeft()
{
    RunColumnCommand(ID_GRID_MOVE_FIELD_LEFT);
}

void CCustomGrid::OnMoveRight()
{
    RunColumnCommand(ID_GRID_MOVE_FIELD_RIGHT);
}

// ---------------------------------------------------------------- properties

BOOL CCustomGrid::InsertSheetRow()
{
    CString strSql;
    // Writes just the pair that finds the row; the remaining columns take the table's defaults
    // until the dialog's OK stores values.
    strSql.Format("INSERT INTO %s(Title,ParentTitle) VALUES(%s,%s) ", kDataSheetTable,
                  SqlQuote(GetTitle()).GetString(), SqlQuote(m_strParentTitle).GetString());
    return ExecuteSQL(strSql);
}

void CCustomGrid::OnGridProperties()
{
    CDataSheetSetupDlg dlg(this);
    dlg.m_values.Title = GetTitle();
    CDBWinApp* pApp = GetDBApp();
    const CString strSql = SheetQuery(GetTitle(), m_strParentTitle);
    CADORecordset rs;
    // Shared by both attempts, so the row inserted below is looked up with the same query that
    // missed it.
    auto open = [&]()
    { return pApp && rs.Open(pApp->GetConnection(), strSql, CADORecordset::openQuery, FALSE); };
    BOOL bOpen = open();
    if (bOpen && rs.IsEOF())
    {
        // A grid without a sheet row gets one, so that OK has a row to write.
        rs.Close();
        // A failed insert has already been reported, so the dialog is not opened.
        if (!InsertSheetRow()) return;
        bOpen = open();
    }
    if (bOpen && !rs.IsEOF()) dlg.LoadFromRecord(rs);
    // Without the row the dialog still opens, without values; what OK then
    // writes is refused by the recordset, which says so.
    if (dlg.DoModal() == IDOK) dlg.SaveToRecord(rs);
    // Closed after the dialog because SaveToRecord writes through the same recordset.
    if (bOpen) rs.Close();
}
