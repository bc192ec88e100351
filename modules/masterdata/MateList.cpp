/*
 * Shows the materials in a grid beside a level tree and runs the list's commands on the selected
 * rows. SetupList gives the grid its query, columns and key. The recode, copy, batch change and
 * tree commands take their codes from SelectedCodes, which reads that key column, and hand them on
 * one at a time. Recoding and copying stop at the first failure and leave the earlier materials
 * done. A delete runs inside the grid's transaction and keeps a fixed order: lock the material's
 * row, look for uses in the books, then delete it and its related rows.
 */
#include "modules/masterdata/MateList.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/MateRecode.h"
#include "common/business/OnHand.h"
#include "common/business/RowLock.h"
#include "common/business/RecordCopy.h"
#include "common/db/SqlExec.h"
#include "forms/DataImport.h"
#include "grid/CodeNameDataInputDialog.h"
#include "grid/DLDBGrid.h"
#include "grid/DLDBTreeCtrl.h"
#include "lists/ListColumns.h"
#include "lists/ListViewShared.h"
#include "lists/VQTreeView.h"
#include "modules/masterdata/BatchChangeFieldDlg.h"
#include "modules/masterdata/DeleteGuard.h"
#include "modules/masterdata/MateBatchChange.h"
#include "modules/masterdata/MatePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"
#include "ui/frames/ViewHooks.h"

#include <vector>

IMPLEMENT_DYNCREATE(CMateView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CMateView, CBasicListViewEx)
ON_COMMAND(CMateView::kCopyAsAnotherCmd, OnCopyAsAnother)
ON_COMMAND(CMateView::kImportCmd, OnImport)
ON_UPDATE_COMMAND_UI(CMateView::kImportCmd, OnUpdateSetupRight)
ON_COMMAND(CMateView::kBatchChangeFieldCmd, OnBatchChangeField)
ON_UPDATE_COMMAND_UI(CMateView::kBatchChangeFieldCmd, OnUpdateSetupRight)
ON_COMMAND(CMateView::kBomTreeCmd, OnBomTree)
ON_UPDATE_COMMAND_UI(CMateView::kBomTreeCmd, OnUpdateBomTree)
ON_COMMAND(CMateView::kReverseBomTreeCmd, OnReverseBomTree)
ON_UPDATE_COMMAND_UI(CMateView::kReverseBomTreeCmd, OnUpdateBomTree)
ON_COMMAND(CMateView::kReAutoCodeCmd, OnReAutoCode)
ON_UPDATE_COMMAND_UI(CMateView::kReAutoCodeCmd, OnUpdateAddRight)
ON_UPDATE_COMMAND_UI(CMateView::kCopyAsAnotherCmd, OnUpdateAddRight)
END_MESSAGE_MAP()

namespace
{

// The custom columns start 1 pixel wide and take the captions the user
// gave them. The money columns are shown only with the price right of
// materials. The source is a code, the lead time a count of days and the
// minimum, maximum and least purchase quantities are limits of each
// material: the totals line leaves them out.
constexpr ColumnSum kCodeSum = ColumnSum::Never;
// The second text is filled only for the two columns that come from joined tables; their field
// names match the aliases in SetupList's query. SetupList picks the price columns out by their
// type, so a new money column here is hidden with them.
constexpr ListColumnSpec kColumns[] = {
    {"Code", "", "Code", GridFieldString, 30},
    {"Name", "", "Name", GridFieldString, 75},
    {"Script", "", "Script", GridFieldString, 75},
    {"Unit", "", "Unit", GridFieldString, 75},
    {"TypeCode", "", "MateTypeCode", GridFieldString, 75},
    {"MateType", "MateType.Name", "MateType", GridFieldString, 75},
    {"FromType", "", "FromTypeCode", GridFieldNumber, 75, 0, 0, 0, 0, nullptr, "", kCodeSum},
    {"FromTypeName", "FromType.Name", "FromTypeName", GridFieldString, 75},
    {"LeastQty", "", "LeastQty", GridFieldNumber, 75, 1, 0, 0, 0, nullptr, "", kCodeSum},
    {"StockCode", "", "MainStock", GridFieldString, 75},
    {"LastSuppCode", "", "MainSupp", GridFieldString, 75},
    {"Price", "", "Avg Price", GridFieldMoney, 75, 1},
    {"Total", "", "Stock Total", GridFieldTotalMoney, 75, 1},
    {"LargestQty", "", "LargestQty", GridFieldNumber, 75, 1, 0, 0, 0, nullptr, "", kCodeSum},
    {"PurcMinBatch", "", "PurcMinBatch", GridFieldNumber, 75, 1, 0, 0, 0, nullptr, "", kCodeSum},
    {"PurcAheadDay", "", "PurcAheadDay", GridFieldNumber, 75, 1, 0, 0, 0, nullptr, "", kCodeSum},
    {"Custom1", "", nullptr, GridFieldString, 1},
    {"Custom2", "", nullptr, GridFieldString, 1},
    {"Custom3", "", nullptr, GridFieldString, 1},
    {"CreateDate", "", "CreateDate", GridFieldDate, 75}};

// The statements that delete a material's related rows, in order.
constexpr const char* kRelatedDeletes[] = {
    "Delete from MateLot where MateCode=%s", "Delete from BOM where ProdCode=%s",
    "Delete from WPListDtl where MateCode=%s", "Delete from OnHand WHERE MateCode=%s",
    "Delete from PurcPrice WHERE MateCode=%s", "Delete from SalePrice WHERE MateCode=%s"};

// What the books still hold of a material: a table whose MateCode names
// it, the column that names the row found, a further condition, and the
// refusal that names the material and that row.
struct MateUse
{
    const char* pszTable;
    // Read under the alias Found; its value fills the second %s of the refusal.
    const char* pszFound;
    const char* pszAlso; // "" or " AND ..."; %s stands for the material
    // Takes the material first and the found row second, so a new text must keep that order.
    const char* pszRefusal;
};

constexpr const char* kOnPage = "Material %s is on page %s, can't delete it!";
constexpr const char* kInJournal = "Material %s has journal rows of page %s, can't delete it!";

// Stock on hand, page lines, journal rows and other products' bills of
// materials; the first one found refuses the delete.
constexpr MateUse kMateUses[] = {
    {"OnHand", "StockCode", "", "Material %s still has stock on hand in %s, can't delete it!"},
    {"SaleDtl", "SaleCode", "", kOnPage},
    {"PurcDtl", "PurcCode", "", kOnPage},
    {"InOutDtl", "InOutCode", "", kOnPage},
    {"ProduceOrderDtl", "ProduceOrderCode", "", kOnPage},
    {"ProduceMate", "ProduceOrderCode", "", kOnPage},
    {"ProduceFinishDtl", "ProduceOrderCode", "", kOnPage},
    {"PODtl", "POCode", "", kOnPage},
    {"POMate", "POCode", "", kOnPage},
    {"GatheringDtl", "GatheringCode", "", kOnPage},
    {"PaymentDtl", "PaymentCode", "", kOnPage},
    {"StockInOutTrans", "InOutCode", "", kInJournal},
    {"RevAccTrans", "PageCode", "", kInJournal},
    {"PayAccTrans", "PageCode", "", kInJournal},
    {"BOM", "ProdCode", " AND ProdCode<>%s",
     "Material %s is in the bill of materials of %s, can't delete it!"},
};

// FALSE after the refusal (or a failed read, shown) when the books still
// hold the material; the caller holds its row locked.
BOOL MayDeleteMate(const CString& strCode)
{
    const CString strQuoted = SqlQuote(strCode);
    std::vector<CRecordUse> uses;
    for (const MateUse& use : kMateUses)
    {
        CString strAlso;
        // OnHand rows may remain with no stock in them, so only those meeting the shared stock
        // condition refuse the delete; the others go with kRelatedDeletes. The table's own pszAlso
        // is not used. CString makes this a comparison of texts, not of pointers.
        if (CString(use.pszTable) == "OnHand")
            strAlso = CString(" AND ") + kOnHandHoldsStockSql;
        else
            strAlso.Format(use.pszAlso, strQuoted.GetString());
        CString strSql;
        // For material M1 the BOM entry asks for ProdCode AS Found in the rows where MateCode is
        // M1 and ProdCode is not M1. M1's own bill therefore never blocks its delete, while a
        // product P7 that uses M1 does, and P7 is named in the refusal.
        strSql.Format("SELECT %s AS Found FROM %s WHERE MateCode=%s%s", use.pszFound,
                      use.pszTable, strQuoted.GetString(), strAlso.GetString());
        uses.push_back({strSql, use.pszRefusal});
    }
    return MayDeleteRecord(strCode, uses);
}

// Null when the main window is missing or is another kind of frame; callers must test it.
CMultiViewFrame* MateMainFrame()
{
    return DYNAMIC_DOWNCAST(CMultiViewFrame, AfxGetMainWnd());
}

void ShowSelectAMaterial()
{
    AfxMessageBox(ListViewShared::StringText(IDS_SELECT_A_ROW, "You must select a row!"));
}

} // namespace

CMateView::CMateView()
{
    m_nAllowmentNo = RightsByte::Material;
}

// SetupList calls this for the grid's EditorClass, so m_pGrid must exist by then.
const CRuntimeClass* CMateView::SetupPageKind()
{
    m_pGrid->SetTitle("Material List");
    return RUNTIME_CLASS(CMateDlg);
}

void CMateView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    // Left joins keep a material in the list when its type or source is empty or names no row; the
    // joined name is then null. An inner join would hide such materials.
    g.SQLText = "Select Mate.*,MateType.Name AS MateType,FromType.Name AS FromTypeName FROM ((Mate "
                "LEFT JOIN FromType ON Mate.FromType=FromType.Code) LEFT JOIN MateType ON "
                "Mate.TypeCode=MateType.Code)";
    g.TableName = "Mate";
    g.EditorClass = SetupPageKind();

    const bool bPrices = HasAllowment(RightsByte::Material, RightsBit::APrice) != 0;
    std::vector<ListColumnSpec> shown;
    for (const ListColumnSpec& c : kColumns)
    {
        const bool bMoney = c.nType == GridFieldMoney || c.nType == GridFieldTotalMoney;
        if (bMoney && !bPrices) continue;
        shown.push_back(c);
    }
    AddListColumns(g, shown);
    // The key is looked up by field name, so the columns must be added first. SelectedCodes
    // returns nothing without it.
    g.AddKeyField(g.GetFieldIndex("Code"));

    auto pTree = std::make_unique<CDLDBTreeCtrl>();
    // The material types must stay the first level: CMateDlg::SelectedMateType takes the tree's
    // first root to be theirs when it presets the type of a new material. ParentCode lets types
    // nest; the other two levels are flat. TypeCode, FromType and StockCode are the Mate columns
    // the levels stand for.
    pTree->AddLevel(TranslateText("MateType"), "MateType", "SELECT * FROM MateType", "Code", 0,
                    "Name", "ParentCode", "TypeCode",
                    HasAllowment(RightsByte::Material, RightsBit::Add) ? 1 : 0);
    pTree->AddLevel(TranslateText("FromType"), "FromType", "SELECT * FROM FromType", "Code", 1,
                    "Name", "", "FromType", 0);
    pTree->AddLevel(TranslateText("MainStock"), "StockWorkroom", "SELECT * FROM StockWorkroom",
                    "Code", 0, "", "", "StockCode", 0);
    pTree->SetEditDialog(new CCodeNameDataInputDialog);
    pTree->SetMultiSelection(false);
    m_pTree = std::move(pTree);
}

// ----------------------------------------------------------------- menu

void CMateView::BuildContextMenu(CMenu* pMenu)
{
    CBasicListViewEx::BuildContextMenu(pMenu);
    const UINT nAdd = HasAllowment(RightsByte::Material, RightsBit::Add) ? MF_ENABLED : MF_GRAYED;
    const UINT nSetup =
        HasAllowment(RightsByte::SystemSetup, RightsBit::Read) ? MF_ENABLED : MF_GRAYED;
    const UINT nBom = IsBomTreeLinked() ? MF_ENABLED : MF_GRAYED;
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | nAdd, kReAutoCodeCmd, TranslateText("ReAutoCode"));
    pMenu->AppendMenu(MF_STRING | nAdd, kCopyAsAnotherCmd, TranslateText("->Copy As Another"));
    pMenu->AppendMenu(MF_STRING | nSetup, kBatchChangeFieldCmd, TranslateText("BatchChangeField"));
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | nBom, kBomTreeCmd, TranslateText("->BomTree"));
    pMenu->AppendMenu(MF_STRING | nBom, kReverseBomTreeCmd, TranslateText("->ReverseBomTree"));
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CMateView::OnUpdateAddRight(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasAllowment(RightsByte::Material, RightsBit::Add));
}

// Both halves are needed: ShowBomTrees opens the view by its class name and fills it through the
// action. Looking both up by name spares this module an include of the planning module.
BOOL CMateView::IsBomTreeLinked()
{
    return CRuntimeClass::FromName("CBOMView") != nullptr &&
           CNamedActions::IsRegistered(kShowBomTree);
}

void CMateView::OnUpdateBomTree(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsBomTreeLinked());
}

// The codes are copied out of the grid before a command starts, so requerying or changing rows
// later can't disturb the caller's loop. A grid without a key column gives the same empty result,
// and the same message, as no selection.
std::vector<CString> CMateView::SelectedCodes(BOOL bMessage)
{
    std::vector<CString> codes;
    CDLDBGrid& g = *m_pGrid;
    const int nKeyCol = g.GetKeyColumn();
    if (nKeyCol >= 0)
        for (int nRow = g.GetFirstSelectedRow(); nRow >= 0; nRow = g.GetNextSelectedRow(nRow))
            codes.push_back(g.GetCellText(nRow, nKeyCol));
    if (codes.empty() && bMessage) ShowSelectAMaterial();
    return codes;
}

// ----------------------------------------------------------- new codes

void CMateView::OnReAutoCode()
{
    // An empty result means the recode failed, and the rest are left alone. The requery follows in
    // either case, because materials before the failing one already have new codes.
    for (const CString& strCode : SelectedCodes(TRUE))
        if (RecodeMate(strCode).IsEmpty()) break;
    m_pGrid->Requery();
}

// ----------------------------------------------------------------- copy

CString CMateView::CopyMaterial(const CString& strCode)
{
    const long nLevel = BeginTrans();
    if (nLevel == 0) return CString();
    // The code of the copy comes from the material numbering (the table's
    // layout row, as new materials and new codes take it) when no copy name
    // is free; the numbering has no row per material kind.
    CString strNewCode;
    // Stock and order quantities belong to the old material; a copy starts with no stock and no
    // orders, so these fields are named as the ones to leave empty.
    CStringArray mateEmpty;
    for (const char* pszField : {"Total", "TotalNotEnough", "OnNeedQty", "AllocQty", "OnSaleOrder",
                                 "OnPurcOrder", "OnPOQty", "OnProduceQty"})
        mateEmpty.Add(pszField);
    CStringArray lotEmpty;
    lotEmpty.Add("Total");
    // The Mate row must be copied first: strNewCode goes in empty and comes back with the code
    // under which the lots, bill of materials and routing lines are then stored. The && chain
    // stops at the first failure, so no later table is copied for a material that will be rolled
    // back.
    const bool bCopied =
        CopyRecordAsNew("Mate", strCode, "2", "Code", "", &mateEmpty, strNewCode, "") &&
        CopyRecordAsNew("MateLot", strCode, "2", "MateCode", "TypeCode", &lotEmpty, strNewCode,
                        "") &&
        CopyRecordAsNew("BOM", strCode, "2", "ProdCode", "TypeCode", nullptr, strNewCode, "") &&
        CopyRecordAsNew("WPListDtl", strCode, "2", "MateCode", "TypeCode", nullptr, strNewCode,
                        "ID");
    if (!bCopied)
    {
        RollbackTransTo(nLevel);
        return CString();
    }
    if (FAILED(CommitTrans())) return CString(); // shown and rolled back
    return strNewCode;
}

void CMateView::OnCopyAsAnother()
{
    CDLDBGrid& g = *m_pGrid;
    const int nKeyCol = g.GetKeyColumn();
    if (g.TableName.IsEmpty() || nKeyCol < 0 || g.GetFieldName(nKeyCol).IsEmpty())
    {
        AfxMessageBox(ListViewShared::StringText(IDS_NO_TABLE_OR_KEY,
                                                 "Table Name or Key field name can't be null!"));
        return;
    }
    const auto refreshAndFocus = [this]()
    {
        OnRefresh();
        if (m_hWnd) SetFocus();
    };
    const std::vector<CString> codes = SelectedCodes(TRUE);
    if (codes.empty())
    {
        refreshAndFocus();
        return;
    }
    CString strLastCode;
    // Each copy has its own transaction. If the third of five fails, the first two stay and
    // strLastCode holds the second one's new code, which is the page offered below.
    for (const CString& strCode : codes)
    {
        const CString strNewCode = CopyMaterial(strCode);
        if (strNewCode.IsEmpty()) break;
        strLastCode = strNewCode;
    }
    if (strLastCode.IsEmpty())
    {
        refreshAndFocus();
        return;
    }
    if (!HasAllowment(RightsByte::Material, RightsBit::Read)) return;
    if (AfxMessageBox(TranslateText("CopyRecords Success! Turn to the new page now?"), MB_YESNO) !=
        IDYES)
        return;
    CMultiViewFrame* pFrame = MateMainFrame();
    if (!pFrame) return;
    CView* pList = pFrame->ActiveView(RUNTIME_CLASS(CMateView));
    CView* pPage = pFrame->ActiveView(RUNTIME_CLASS(CMateDlg), "", strLastCode, 0, pList);
    // Ties the page to the list it was opened from. A page that could not be opened is null, and
    // the cast then yields null too.
    if (auto* pEntry = dynamic_cast<IDataEntryView*>(pPage)) pEntry->SetListView(pList);
}

// --------------------------------------------------------- batch change

void CMateView::OnBatchChangeField()
{
    CBatchChangeFieldDlg dlg;
    if (dlg.DoModal() != IDOK) return;
    const std::vector<CString> codes = SelectedCodes(TRUE);
    if (codes.empty()) return;
    // The value is checked once, before any material is changed.
    CString strRefusal;
    if (!MateBatchValueAllowed(dlg.GetFieldName(), dlg.GetFieldValue(), strRefusal))
    {
        // An empty refusal means a failed read has already shown its error.
        if (!strRefusal.IsEmpty()) AfxMessageBox(strRefusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Built with an empty code and never run: it only tells whether the field and value are
    // acceptable. ApplyMateBatchChange would answer a refused value with a bare 0, which could not
    // be told from a failed first statement, so the refusal is shown from here.
    CString strProbe;
    if (!BuildMateBatchSql(dlg.GetFieldName(), dlg.GetFieldType(), dlg.GetFieldValue(), CString(),
                           strProbe))
    {
        AfxMessageBox(MateBatchRefusedText(dlg.GetFieldName(), dlg.GetFieldValue()),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The count may be below the number selected, since the change stops at the first failure:
    // with five codes and a failing third it is 2. The requery shows those two, and the message
    // reports them.
    const int nChanged =
        ApplyMateBatchChange(dlg.GetFieldName(), dlg.GetFieldType(), dlg.GetFieldValue(), codes);
    m_pGrid->Requery();
    CString strText;
    // The translation serves as the format, so it must keep exactly one %d.
    strText.Format(TranslateText("Change %d items.").GetString(), nChanged);
    AfxMessageBox(strText);
}

// ------------------------------------------------------ bill of materials

void CMateView::ShowBomTrees(int nFlag)
{
    CWaitCursor wait;
    const std::vector<CString> codes = SelectedCodes(TRUE);
    if (codes.empty()) return;
    const CRuntimeClass* pViewClass = CRuntimeClass::FromName("CBOMView");
    const NamedAction show = CNamedActions::Find(kShowBomTree);
    CMultiViewFrame* pFrame = MateMainFrame();
    if (!pViewClass || !show || !pFrame) return;
    CView* pView = pFrame->ActiveView(pViewClass);
    auto* pTree = dynamic_cast<VQTreeView*>(pView);
    if (!pTree) return;
    // Cleared once, before the loop, so that the trees of all selected materials end up together
    // in the view. Clearing inside the loop would leave only the last.
    pTree->DeleteAllItems();
    for (const CString& strCode : codes)
    {
        NamedActionArgs args;
        args.pParent = AfxGetMainWnd();
        args.pView = pView;
        args.strCode = strCode;
        args.bHasCode = TRUE;
        args.dQty = 1.0;
        args.nFlag = nFlag;
        show(args);
    }
}

void CMateView::OnBomTree()
{
    ShowBomTrees(0);
}

void CMateView::OnReverseBomTree()
{
    ShowBomTrees(1);
}

// ---------------------------------------------------------------- import

void CMateView::OnImport()
{
    if (!HasAllowment(RightsByte::SystemSetup, RightsBit::Read))
    {
        AfxMessageBox(TranslateText("You have no SETUP allowment to import material data!"));
        return;
    }
    CDataImport import;
    import.ImportFromExcel(m_pGrid.get());
    // Runs whatever the import did, as its result is not looked at.
    OnRefresh();
}

// ---------------------------------------------------------------- delete

BOOL CMateView::DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                             const CString& strKey)
{
    // Only a delete of Mate by Code gets the checks and related deletes below; another table or
    // key field takes the plain path. Case is ignored in both names.
    if (strTable.CompareNoCase("Mate") != 0 || strKeyField.CompareNoCase("Code") != 0)
        return CBasicListViewEx::DeleteRecord(nRow, strTable, strKeyField, strKey);
    // The grid holds the delete's transaction: a failure here rolls back
    // the material with everything deleted before it. The material's row is
    // held while the books are read, so no page can post it meanwhile.
    if (!LockMateRow(strKey) || !MayDeleteMate(strKey)) return FALSE;
    // The check has to stay ahead of the deletes: they remove the OnHand rows that MayDeleteMate
    // reads, so a later check would find no stock and let the material go.
    if (!ExecuteSQL("DELETE FROM Mate WHERE Code=" + SqlQuote(strKey))) return FALSE;
    // Each format takes the quoted code once. BOM goes by ProdCode, which removes the material's
    // own bill only; a material used in another product's bill was already refused above.
    for (const char* pszFormat : kRelatedDeletes)
    {
        CString strSql;
        strSql.Format(pszFormat, SqlQuote(strKey).GetString());
        if (!ExecuteSQL(strSql)) return FALSE;
    }
    return TRUE;
}

BOOL CMateView::DeleteRelated(int, const CString&, const CString&, const CString&)
{
    return TRUE;
}
