// The routing grid, the routing-template editor, list and pick list.
#include "modules/production/Routings.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/Rights.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/DataImport.h"
#include "grid/CodeNameDataInputDialog.h"
#include "grid/DLLookupCombo.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "ui/controls/PrintEdit.h"
#include "lists/ListColumns.h"

namespace
{

// Edits and lists routing templates and their steps. The editor places the step grid in its header
// as a sub-page, refuses a code that a material already has, and shows the summed hours when a
// control for them exists. The list opens that editor, names the column that links steps to a
// template, and imports templates. The steps' MateCode holds the owner's code, so a rename or a
// delete of a template has to reach WPListDtl as well as WPList.
constexpr int kStepWidth = 75; // the grid's default column width
constexpr int kStepLeft = 0;
constexpr int kStepRight = 1;
constexpr int kStepCentred = 2;

// A lookup cell editor made by its class name (the combos of the
// work procedures and suppliers belong to the master-data module): a
// hidden child of the grid until a cell is edited; null when the class is
// not linked, and the column is then typed into.
CWnd* MakeLookup(CWnd* pGrid, const char* pszClass, UINT nID)
{
    const CRuntimeClass* pClass = CRuntimeClass::FromName(pszClass);
    // The check on the base class is what makes the static_cast below valid for a class known only
    // by its name.
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CDLLookupCombo))) return nullptr;
    auto* pCombo = static_cast<CDLLookupCombo*>(pClass->CreateObject());
    if (!pCombo) return nullptr;
    // The empty rectangle and the missing WS_VISIBLE keep the combo out of sight. A child window
    // needs an existing parent window, so the grid must have been created by now.
    if (!pCombo->CRegisterWnd::Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), pGrid, nID))
    {
        // No window means no usable editor: the object is freed here, and the null result turns
        // the column into a typed one.
        delete pCombo;
        return nullptr;
    }
    return pCombo;
}

} // namespace

// ----------------------------------------------------------- routing grid

IMPLEMENT_DYNCREATE(CWPListDtlGrid, CCustomGrid)

BEGIN_MESSAGE_MAP(CWPListDtlGrid, CCustomGrid)
END_MESSAGE_MAP()

CWPListDtlGrid::CWPListDtlGrid()
{
    SetTitle(TranslateText("Detail"));
}

// Reads through a join, to get the procedure's name, but names WPListDtl alone as the table. It
// must run once the grid has its window, because the lookups are created as its children.
void CWPListDtlGrid::SetupColumns()
{
    SQLText = "Select WPListDtl.*, WorkProcedure.Name FROM (WPListDtl LEFT JOIN WorkProcedure ON "
              "WPListDtl.WP = WorkProcedure.Code) ";
    TableName = "WPListDtl";
    OrderBy = "ID";
    // Position of ID, which kKeys adds as the very first field; a field added before it would
    // shift this number.
    UniqueField = 0;
    ParentFieldList.Add("MateCode");
    // One value for the one parent field: the two lists run in parallel and have to grow together.
    ParentFieldValues.Add("");
    KeyFieldList.Add("WP");

    static const GridColumnRow kKeys[] = {
        {"ID", "", "ID", GridFieldNumber, 30, kStepRight, 1},
        {"MateCode", "", "MateCode", GridFieldString, 30, kStepLeft, 1}};
    for (const GridColumnRow& c : kKeys)
        AddField(c);
    // A column of the step, captioned by its field; edited through
    // pLookup when there is one.
    const auto stepColumn = [this](const char* pszField, int nType, CWnd* pLookup = nullptr)
    {
        // Edit type 4 and the lookup go together. When MakeLookup gives null, the type is 0 and
        // the cell takes plain text.
        AddField({.pszField = pszField,
                  .pszCaption = pszField,
                  .nType = nType,
                  .nWidth = kStepWidth,
                  .nAlign = kStepLeft,
                  .nEditable = 1,
                  .nEditType = pLookup ? 4 : 0,
                  .pEditor = pLookup});
    };
    // The ids 211 to 213 differ because the three lookups are children of the same grid.
    stepColumn("WP", GridFieldString, MakeLookup(this, "CWorkProcedureCombo", 211));
    stepColumn("ProduceType", GridFieldNumber);
    stepColumn("Workroom", GridFieldString, MakeLookup(this, "CDepartmentCombo", 212));
    stepColumn("ExtSupp", GridFieldString, MakeLookup(this, "CSuppCombo", 213));
    stepColumn("UnitHour", GridFieldNumber);
    stepColumn("Notes", GridFieldNotes);
    // The hours of the steps are the template's total hours.
    TotalFieldList.Add("UnitHour");
    SetReadOnly(FALSE);
}

// -------------------------------------------------------- template editor

IMPLEMENT_DYNCREATE(CWPListDlg, CMultiMainSubViewEx)

BEGIN_MESSAGE_MAP(CWPListDlg, CMultiMainSubViewEx)
ON_WM_CREATE()
END_MESSAGE_MAP()

CWPListDlg::CWPListDlg()
{
    m_strTableName = "WPList";
    m_strTitle = "WPList";
    m_strFormTitle = "WPList";
    m_nRightsByte = RightsByte::WPList;
}

int CWPListDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The type field, the type code and the key field are settled before the base's OnCreate, so
    // that whatever it sets up already finds them.
    m_strTypeFieldName.Empty();
    InitTypeCode();
    SetKeyFieldName("Code");
    return CMultiMainSubViewEx::OnCreate(lpCreateStruct);
}

void CWPListDlg::CreateHeadCtrls()
{
    CMultiMainSubViewEx::CreateHeadCtrls();
    AddDbObject(RUNTIME_CLASS(CPrintEdit), kKeyFieldCtrlId, "编号", "Code", kFieldString, 1,
                "17.5879%", "10.7306%", "40", "18", "25.7538%", "10.7306%", "189", "18", 1, 1, "");
    // The name beside the code, placed in pixels of the view as made.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 251, "Name", "Name", kFieldString, 1,
                PixelToPercentX(520), "10.7306%", "50", "18", PixelToPercentX(580), "10.7306%",
                "189", "18", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 261, "Notes", "Notes", kFieldString, 1, "17.5879%",
                "17.8082%", "40", "18", "25.7538%", "17.8082%", "48.2412%", "12.7854%", 1, 1, "");
    CDbObject* pGrid = AddDbObject(RUNTIME_CLASS(CWPListDtlGrid), kRoutingGridId, "", "",
                                   kFieldString, 1, "7.5490%", "34.0000%", "0", "0", "7.5490%",
                                   "34.0000%", "85.7843%", "55.0000%", 1, 1, "");
    // The grid becomes sub-page 0 only if it was made and has a window; otherwise the editor opens
    // without a step page.
    if (pGrid && pGrid->GetCtrlWnd())
    {
        AddSubPage(pGrid->GetCtrlWnd());
        SelectSubPage(0);
    }
}

// Looks the code in m_sCode up among the materials. A query that fails counts as "not free", so a
// save never goes ahead on an unanswered question.
BOOL CWPListDlg::IsFreeOfMaterials()
{
    RecordsetPtr pSet = OpenSet("SELECT Code FROM Mate WHERE Code=" + SqlQuote(m_sCode) + " ");
    if (!pSet) return FALSE; // shown
    if (pSet->IsEOF()) return TRUE;
    CString str;
    str.Format(TranslateText("%s is a material's code; a routing template can't have it!"),
               m_sCode.GetString());
    AfxMessageBox(str, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

int CWPListDlg::InsertRecord()
{
    if (!IsFreeOfMaterials()) return 0;
    return CMultiMainSubViewEx::InsertRecord();
}

int CWPListDlg::UpdateRecord()
{
    // Only a changed code is looked up, so an edit of the notes alone costs no query. The
    // comparison respects case: "a1" changed to "A1" is checked.
    if (m_sCode != m_strOldCode && !IsFreeOfMaterials()) return 0;
    return CMultiMainSubViewEx::UpdateRecord();
}

BOOL CWPListDlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    // The helper takes the old code first, the reverse of this method's own parameters.
    return RenameCodeColumn("WPListDtl", "MateCode", strOldCode, strNewCode);
}

void CWPListDlg::OnRecordLoaded()
{
    // The base goes first, so that the total is taken after its loading work.
    CMultiMainSubViewEx::OnRecordLoaded();
    UpdateHeadTotal();
}

void CWPListDlg::UpdateHeadTotal()
{
    auto* pTotal = dynamic_cast<CPrintEdit*>(GetDlgItem(kRoutingTotalId));
    auto* pGrid = dynamic_cast<CDLDBGrid*>(GetDlgItem(kRoutingGridId));
    // CreateHeadCtrls above adds no total control, so without one from elsewhere this returns
    // quietly.
    if (!pTotal || !pGrid) return;
    CString str;
    // Index 0 is UnitHour, the first total field the grid registers: steps of 1.5 and 2.25 hours
    // give "3.75" before the money formatting.
    str.Format("%.2f", pGrid->GetColumnTotal(0));
    FormatMoneyText(str);
    pTotal->SetWindowText(str);
}

// ---------------------------------------------------------- template list

IMPLEMENT_DYNCREATE(CWPListView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CWPListView, CBasicListViewEx)
ON_COMMAND(CWPListView::kImportCmd, OnImport)
ON_UPDATE_COMMAND_UI(CWPListView::kImportCmd, OnUpdateImport)
END_MESSAGE_MAP()

CWPListView::CWPListView()
{
    SetAllowmentNo(RightsByte::WPList);
}

void CWPListView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = "Select * from WPList";
    g.TableName = "WPList";
    // SetupPageKind also sets the grid's title, so this one call does both.
    g.EditorClass = SetupPageKind();
    static const ListColumnSpec kColumns[] = {
        {"Code", "", "ShortName", GridFieldString, kStepWidth, kStepLeft},
        {"Name", "", "Name", GridFieldString, kStepWidth, kStepLeft},
        {"TotalHour", "", "TotalHour", GridFieldNumber, kStepWidth, kStepRight},
        {"Notes", "", "Notes", GridFieldNotes, kStepWidth, kStepLeft},
        {"CreateDate", "", "CreateDate", GridFieldDate, kStepWidth, kStepLeft}};
    AddListColumns(g, kColumns);
    // The index exists only after AddListColumns has added the Code column.
    g.AddKeyField(g.GetFieldIndex("Code"));
}

const CRuntimeClass* CWPListView::SetupPageKind()
{
    m_pGrid->SetTitle("WPList List");
    return RUNTIME_CLASS(CWPListDlg);
}

CString CWPListView::GetDetailLinkField(const CString&, const CString&)
{
    // Both arguments are ignored, so the answer is MateCode whatever table is asked about.
    return "MateCode";
}

void CWPListView::OnImport()
{
    CDataImport import;
    import.ImportFromExcel(m_pGrid.get());
    // Runs whatever the import's outcome, so rows it did write appear.
    OnRefresh();
}

void CWPListView::OnUpdateImport(CCmdUI* pCmdUI)
{
    // Importing adds templates: the Add right of the templates' byte.
    pCmdUI->Enable(HasAllowment(RightsByte::WPList, RightsBit::Add));
}

// ------------------------------------------------------ template pick list

IMPLEMENT_SERIAL(CWPListCombo, CComboBoxMC, 1)

CWPListCombo::CWPListCombo(int bAll, int bAddEditDelete, int bFind)
{
    SetOptions(bAll, bAddEditDelete, bFind);
    // The combo is handed ownership of the input dialog. The columns below are reached by index, 0
    // for Name and 1 for Code, and so are set after this call.
    SetupTable("Select * from WPList", "Name", "Code", 1,
               std::make_unique<CCodeNameDataInputDialog>("WPList", TranslateText("WPList"), 0, "",
                                                          "Code", TRUE, "", "Name", 4));
    m_columns[0].FieldCaption = TranslateText("Name");
    m_columns[0].FieldType = GridFieldString;
    m_columns[0].FieldWidth = 220;
    m_columns[0].FieldFormat = kStepCentred;
    m_columns[1].FieldCaption = TranslateText("Code");
    m_columns[1].FieldType = GridFieldString;
    m_columns[1].FieldWidth = 20;
    m_columns[1].FieldFormat = kStepCentred;
    // The user picks by name; the code stays in the row as a hidden column.
    m_columns[1].IsHidden = 1;
}
