/*
 * Drives the customer and supplier lists from one view class, with everything that differs between
 * them held in a constant row of values that the view keeps by reference. SetupList turns that row
 * into the grid's query, columns and key and into the type and region tree, leaving out what the
 * employee's rights don't cover. The statement command fills a work table for the current partner,
 * then finds its view and calculation by name and runs them in that order. Deleting goes through
 * DeletePartner, which locks the partner's row, gathers one query per place that may name the
 * partner, and deletes only when none of them objects.
 */
#include "modules/masterdata/PartnerList.h"

#include "common/Allowment.h"
#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "common/business/OnHand.h"
#include "common/business/Statement.h"
#include "forms/DataImport.h"
#include "grid/CodeNameDataInputDialog.h"
#include "grid/DLDBGrid.h"
#include "grid/DLDBTreeCtrl.h"
#include "common/business/RowLock.h"
#include "common/db/SqlExec.h"
#include "modules/masterdata/DeleteGuard.h"
#include "modules/masterdata/PartnerPage.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/res/Menu.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

// CPartnerView is only DYNAMIC because its constructor needs a kind; the two derived views have
// default constructors and can be created at run time. Their maps name the statement command as a
// literal, 4811 or 4812, which must equal nStatementCmd of their kind: the context menu sends the
// kind's number, and a differing one would find no handler. The import command reaches both views
// through the chain to CPartnerView's map.
IMPLEMENT_DYNAMIC(CPartnerView, CBasicListViewEx)
IMPLEMENT_DYNCREATE(CCustView, CPartnerView)
IMPLEMENT_DYNCREATE(CSuppView, CPartnerView)

BEGIN_MESSAGE_MAP(CPartnerView, CBasicListViewEx)
ON_COMMAND(CPartnerView::kImportCmd, OnImport)
ON_UPDATE_COMMAND_UI(CPartnerView::kImportCmd, OnUpdateSetupRight)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCustView, CPartnerView)
ON_COMMAND(4811, OnCustRevTrans)
ON_UPDATE_COMMAND_UI(4811, OnUpdateStatement)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSuppView, CPartnerView)
ON_COMMAND(4812, OnSuppPayTrans)
ON_UPDATE_COMMAND_UI(4812, OnUpdateStatement)
END_MESSAGE_MAP()

namespace
{

constexpr int kPartnerColumnWidth = 75;

// The second value is the SQL expression behind a column whose name is only an alias in the kind's
// query, and it must agree with that query. InFactBalance is the balance less the advance: Balance
// 500 and PreBalance 120 show 380. The type GridFieldTotalMoney also marks a column as an amount,
// so changing the type of a column changes who sees it.
constexpr ListColumnSpec kCustColumns[] = {
    {"Code", "", "ShortName", GridFieldString, kPartnerColumnWidth},
    {"Name", "", "Name", GridFieldString, kPartnerColumnWidth},
    {"TypeCode", "", "TypeCode", GridFieldString, kPartnerColumnWidth},
    {"CustType", "CustType.Name", "CustType", GridFieldString, kPartnerColumnWidth},
    {"RegionCode", "", "RegionCode", GridFieldString, kPartnerColumnWidth},
    {"Region", "Region.Name", "Region", GridFieldString, kPartnerColumnWidth},
    {"AreaCode", "", "AreaCode", GridFieldString, kPartnerColumnWidth},
    {"Tel1", "", "Tel", GridFieldString, kPartnerColumnWidth},
    {"Fax", "", "Fax", GridFieldString, kPartnerColumnWidth},
    {"Website", "", "Website", GridFieldString, kPartnerColumnWidth},
    {"ContactName", "", "Contact", GridFieldString, kPartnerColumnWidth},
    {"HandPhone", "", "HandPhone", GridFieldString, kPartnerColumnWidth},
    {"EMail", "", "EMail", GridFieldString, kPartnerColumnWidth},
    {"PreBalance", "", "Cust PreBalance", GridFieldTotalMoney, kPartnerColumnWidth, 1},
    {"Balance", "", "Rev Balance", GridFieldTotalMoney, kPartnerColumnWidth, 1},
    {"InFactBalance", "(Cust.Balance-Cust.PreBalance)", "InFact Balance", GridFieldTotalMoney,
     kPartnerColumnWidth, 1},
    {"EmplName", "Empl.Name", "Sales", GridFieldString, kPartnerColumnWidth},
    {"CreateDate", "", "CreateDate", GridFieldDate, kPartnerColumnWidth}};

// No web-site or e-mail column.
constexpr ListColumnSpec kSuppColumns[] = {
    {"Code", "", "ShortName", GridFieldString, kPartnerColumnWidth},
    {"Name", "", "Name", GridFieldString, kPartnerColumnWidth},
    {"TypeCode", "", "TypeCode", GridFieldString, kPartnerColumnWidth},
    {"SuppType", "SuppType.Name", "SuppType", GridFieldString, kPartnerColumnWidth},
    {"RegionCode", "", "RegionCode", GridFieldString, kPartnerColumnWidth},
    {"Region", "Region.Name", "Region", GridFieldString, kPartnerColumnWidth},
    {"AreaCode", "", "AreaCode", GridFieldString, kPartnerColumnWidth},
    {"Tel1", "", "Tel", GridFieldString, kPartnerColumnWidth},
    {"Fax", "", "Fax", GridFieldString, kPartnerColumnWidth},
    {"ContactName", "", "Contact", GridFieldString, kPartnerColumnWidth},
    {"HandPhone", "", "HandPhone", GridFieldString, kPartnerColumnWidth},
    {"PreBalance", "", "Supp PreBalance", GridFieldTotalMoney, kPartnerColumnWidth, 1},
    {"Balance", "", "Pay Balance", GridFieldTotalMoney, kPartnerColumnWidth, 1},
    {"InFactBalance", "(Supp.Balance-Supp.PreBalance)", "InFact Balance", GridFieldTotalMoney,
     kPartnerColumnWidth, 1},
    {"EmplName", "Empl.Name", "Purcs", GridFieldString, kPartnerColumnWidth},
    {"CreateDate", "", "CreateDate", GridFieldDate, kPartnerColumnWidth}};

// Where the books still name a partner: a query (%s the quoted code) whose
// Found column names the row found, and the refusal naming the partner and
// that row. Orders, stock pages, money pages, opening lines, journal rows,
// and a balance or advance not yet at zero.
struct PartnerUse
{
    // Holds exactly one %s, since DeletePartner formats it with the quoted code alone; a second
    // one would read an argument that isn't passed. The column must be aliased Found.
    const char* pszQuery;
    // Takes the partner first and the Found value second, so the two %s can't change places.
    const char* pszRefusal;
};

constexpr PartnerUse kCustUses[] = {
    {"SELECT Code AS Found FROM Sale WHERE CustCode=%s", "Customer %s is on page %s, can't delete it!"},
    {"SELECT Code AS Found FROM InOut WHERE CustCode=%s", "Customer %s is on page %s, can't delete it!"},
    {"SELECT Code AS Found FROM Gathering WHERE CustCode=%s",
     "Customer %s is on page %s, can't delete it!"},
    {"SELECT RevInitCode AS Found FROM RevInitDtl WHERE CustCode=%s",
     "Customer %s is on page %s, can't delete it!"},
    {"SELECT PageCode AS Found FROM RevAccTrans WHERE CustCode=%s",
     "Customer %s has journal rows of page %s, can't delete it!"},
    {"SELECT Balance AS Found FROM Cust WHERE Code=%s AND ABS(Balance)>=0.005",
     "Customer %s still has a balance of %s, can't delete it!"},
    {"SELECT PreBalance AS Found FROM Cust WHERE Code=%s AND ABS(PreBalance)>=0.005",
     "Customer %s still has an advance of %s, can't delete it!"},
};

// The OnHand query deliberately ends in " AND ", trailing blank included: DeletePartner recognises
// that ending and appends the shared condition for a cell that still holds stock. Without the
// blank the ending isn't recognised and the statement stays incomplete.
constexpr PartnerUse kSuppUses[] = {
    {"SELECT Code AS Found FROM Purc WHERE SuppCode=%s", "Supplier %s is on page %s, can't delete it!"},
    {"SELECT Code AS Found FROM InOut WHERE SuppCode=%s", "Supplier %s is on page %s, can't delete it!"},
    {"SELECT Code AS Found FROM Payment WHERE SuppCode=%s",
     "Supplier %s is on page %s, can't delete it!"},
    {"SELECT PayInitCode AS Found FROM PayInitDtl WHERE SuppCode=%s",
     "Supplier %s is on page %s, can't delete it!"},
    {"SELECT PageCode AS Found FROM PayAccTrans WHERE SuppCode=%s",
     "Supplier %s has journal rows of page %s, can't delete it!"},
    {"SELECT Balance AS Found FROM Supp WHERE Code=%s AND ABS(Balance)>=0.005",
     "Supplier %s still has a balance of %s, can't delete it!"},
    {"SELECT PreBalance AS Found FROM Supp WHERE Code=%s AND ABS(PreBalance)>=0.005",
     "Supplier %s still has an advance of %s, can't delete it!"},
    // An outsourcer: its outsourcing orders, the pages that issue material to
    // it or receive goods from it (it stands in for their stock), and the
    // material lying in its stock cells.
    {"SELECT Code AS Found FROM ProduceOrder WHERE WorkRoomCode=%s AND TypeCode='1'",
     "Supplier %s is on page %s, can't delete it!"},
    {"SELECT Code AS Found FROM InOut WHERE InStock=%s", "Supplier %s is on page %s, can't delete it!"},
    {"SELECT Code AS Found FROM InOut WHERE OutStock=%s", "Supplier %s is on page %s, can't delete it!"},
    {"SELECT MateCode AS Found FROM OnHand WHERE StockCode=%s AND ",
     "Supplier %s still holds %s, can't delete it!"},
    // The outsourcer of a routing step, or of a step of an order not yet
    // finished or stopped: those steps would name nobody.
    {"SELECT MateCode AS Found FROM WPListDtl WHERE ExtSupp=%s",
     "Supplier %s does a step of the routing of %s, can't delete it!"},
    {"SELECT ProduceFinishDtl.ProduceOrderCode AS Found FROM ProduceFinishDtl INNER JOIN "
     "ProduceOrder ON ProduceFinishDtl.ProduceOrderCode=ProduceOrder.Code WHERE "
     "ProduceFinishDtl.ExtSupp=%s AND ProduceOrder.Checked IN (0,1)",
     "Supplier %s is on page %s, can't delete it!"},
};

} // namespace

// The values are matched to PartnerListKind by position, and many neighbours are plain strings, so
// two swapped entries still compile. The LEFT JOINs keep a customer listed when its type, region
// or employee is missing or unknown; inner joins would drop it.
const PartnerListKind kCustListKind = {
    RightsByte::Customer,
    "Select Cust.*,CustType.Name AS CustType,Region.Name AS Region,"
    "(Cust.Balance-Cust.PreBalance) AS InFactBalance, Empl.Name AS EmplName FROM (((Cust LEFT "
    "JOIN Empl ON Cust.EmplCode=Empl.Code) LEFT JOIN CustType ON Cust.TypeCode=CustType.Code) "
    "LEFT JOIN Region ON Cust.RegionCode=Region.Code) ",
    "Cust",
    "Customer List",
    RUNTIME_CLASS(CCustDlg),
    kCustColumns,
    "CustType",
    "CustType",
    "SELECT * FROM CustType",
    "Cust.TypeCode",
    "Cust.RegionCode",
    4811,
    "Cust Rev Trans",
    "RevAccTrans",
    "RevDate",
    "CustCode",
    "RevAccList",
    "CRevAccList",
    kCalcRevAccList};

// Follows the same order as the customer kind, so a member added to PartnerListKind needs its
// value at the same place in both. The column span only points at kSuppColumns, which lives as
// long as the program.
const PartnerListKind kSuppListKind = {
    RightsByte::Supplier,
    "Select Supp.*,SuppType.Name AS SuppType,Region.Name AS Region,"
    "(Supp.Balance-Supp.PreBalance) AS InFactBalance, Empl.Name AS EmplName FROM (((Supp LEFT "
    "JOIN Empl ON Supp.EmplCode=Empl.Code) LEFT JOIN SuppType ON Supp.TypeCode=SuppType.Code) "
    "LEFT JOIN Region ON Supp.RegionCode=Region.Code) ",
    "Supp",
    "Supplier List",
    RUNTIME_CLASS(CSuppDlg),
    kSuppColumns,
    "SuppType",
    "SuppType",
    "SELECT * FROM SuppType",
    "Supp.TypeCode",
    "Supp.RegionCode",
    4812,
    "Supp Pay Trans",
    "PayAccTrans",
    "PayDate",
    "SuppCode",
    "PayAccList",
    "CPayAccList",
    kCalcPayAccList};

// Keeps a reference, not a copy, so the kind must outlive the view; both kinds passed here are
// namespace constants.
CPartnerView::CPartnerView(const PartnerListKind& kind) : m_kind(kind)
{
    m_nAllowmentNo = kind.nAllowmentNo;
}

CCustView::CCustView() : CPartnerView(kCustListKind) {}
CSuppView::CSuppView() : CPartnerView(kSuppListKind) {}

// Needs the grid to exist already, as it sets the title on it. SetupList calls it for the editor
// class.
const CRuntimeClass* CPartnerView::SetupPageKind()
{
    m_pGrid->SetTitle(m_kind.pszTitle);
    return m_kind.pEditorClass;
}

void CPartnerView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = m_kind.pszSql;
    g.TableName = m_kind.pszTable;
    g.EditorClass = SetupPageKind();

    // Without ReadAll an employee lists (and prints) only the partners in
    // their own charge: the grid's fixed condition, which the printout's
    // filter carries too.
    if (!HasAllowment(m_kind.nAllowmentNo, RightsBit::ReadAll))
    {
        CDBWinApp* pApp = GetDBApp();
        // The column carries the table name because the query joins further tables. For customers
        // and the user code E01 the condition compares Cust.EmplCode with the quoted E01.
        g.TypeCondition.Format("%s.EmplCode=%s", m_kind.pszTable,
                               SqlQuote(pApp ? pApp->GetUserCode() : CString()).GetString());
    }

    const bool bAmounts = HasAllowment(m_kind.nAllowmentNo, RightsBit::APrice) != 0;
    for (const ListColumnSpec& c : m_kind.columns)
    {
        // Without the amount right the three balance columns are skipped, so the customer grid
        // gets 15 of its 18 columns and the supplier grid 13 of 16. Column positions therefore
        // depend on the rights, and columns have to be found by name.
        if (c.nType == GridFieldTotalMoney && !bAmounts) continue;
        g.AddField(c);
    }
    // Comes after the loop because the index exists only once the field is added. Code is a string
    // column, so the amount check never skips it. DeletePartner and the statement rely on this key
    // being the partner's code.
    g.AddKeyField(g.GetFieldIndex("Code"));

    auto pTree = std::make_unique<CDLDBTreeCtrl>();
    pTree->AddLevel(TranslateText(m_kind.pszTypeCaption), m_kind.pszTypeTable, m_kind.pszTypeSql,
                    "Code", 0, "Name", "ParentCode", m_kind.pszTypeListField,
                    HasAllowment(m_kind.nAllowmentNo, RightsBit::Add) ? 1 : 0);
    // Both lists share the Region table, so the Add right for either customers or suppliers is
    // enough here, while the type level above asks only for the right of its own kind.
    pTree->AddLevel(TranslateText("Region"), "Region", "SELECT * FROM Region", "Code", 0, "Name",
                    "ParentCode", m_kind.pszRegionListField,
                    HasAllowment(RightsByte::Customer, RightsBit::Add) ||
                            HasAllowment(RightsByte::Supplier, RightsBit::Add)
                        ? 1
                        : 0);
    pTree->SetEditDialog(new CCodeNameDataInputDialog);
    pTree->SetMultiSelection(false);
    m_pTree = std::move(pTree);
}

void CPartnerView::OnInitialUpdate()
{
    CBasicListViewEx::OnInitialUpdate();
    // The tree may be absent or have no window yet, and an empty tree has no root; in these cases
    // nothing is selected. The type level was added first, so its root is the first one.
    if (CDLDBTreeCtrl* pTree = GetTree(); pTree && pTree->m_hWnd)
        if (const HTREEITEM hRoot = pTree->GetRootItem()) pTree->SelectItem(hRoot);
}

// Looks both names up afresh on each call and caches nothing. The menu item and the command's
// update handler both ask here, so they can't disagree.
BOOL CPartnerView::IsStatementLinked() const
{
    return CRuntimeClass::FromName(m_kind.pszStatementView) != nullptr &&
           CNamedActions::IsRegistered(m_kind.pszStatementAction);
}

void CPartnerView::BuildContextMenu(CMenu* pMenu)
{
    CBasicListViewEx::BuildContextMenu(pMenu);
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING | (IsStatementLinked() ? MF_ENABLED : MF_GRAYED),
                      m_kind.nStatementCmd, TranslateText(m_kind.pszStatementCaption));
    pMenu->AppendMenu(MF_SEPARATOR);
}

void CPartnerView::OnUpdateStatement(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsStatementLinked());
}

void CPartnerView::OnStatement()
{
    CWaitCursor wait;
    const StatementTables tables = {m_kind.pszJournal, m_kind.pszJournalDate, m_kind.pszWorkTable};
    CDLDBGrid& g = *m_pGrid;
    const int nRow = g.GetCurRow();
    if (!g.IsValidRow(nRow) || g.GetRowState(nRow) == GridRowDeleted)
    {
        // No key and no dates: the work table is emptied so that rows of a partner chosen earlier
        // don't stay behind, and no view is opened.
        BuildStatement(tables, {}, COleDateTime(), COleDateTime());
        return;
    }
    const int nKeyCol = g.GetKeyColumn();
    const CString strCode = nKeyCol >= 0 ? g.GetCellText(nRow, nKeyCol) : CString();

    CTime first, last;
    GetThisMonthRange(first, last);
    // Takes over only year, month and day, so both bounds lie at midnight whatever time of day the
    // CTime values carry.
    const COleDateTime firstDay(first.GetYear(), first.GetMonth(), first.GetDay(), 0, 0, 0);
    const COleDateTime lastDay(last.GetYear(), last.GetMonth(), last.GetDay(), 0, 0, 0);
    const StatementKey key[] = {{m_kind.pszJournalPartner, "Code", strCode}};
    // A failed build ends the command before a view opens on an incomplete work table.
    if (!BuildStatement(tables, key, firstDay, lastDay)) return;

    const CRuntimeClass* pViewClass = CRuntimeClass::FromName(m_kind.pszStatementView);
    const NamedAction calc = CNamedActions::Find(m_kind.pszStatementAction);
    // By now the work table is filled; if the view class or the action isn't linked, the command
    // ends here without showing it.
    if (!pViewClass || !calc) return;
    CView* pView = ActiveView(pViewClass, nullptr, strCode);
    if (!pView) return;
    // The action receives the view just opened, so it can only run after ActiveView has returned
    // one.
    NamedActionArgs args;
    args.pParent = AfxGetMainWnd();
    args.pView = pView;
    args.strCode = strCode;
    args.bHasCode = TRUE;
    calc(args);
}

// Must run inside the caller's transaction: the order lock, check, delete holds only while the
// lock lasts until the delete is committed.
BOOL DeletePartner(PartnerListSide side, const CString& strCode)
{
    const bool bCustomer = side == PartnerListSide::Customer;
    const CString strTable = bCustomer ? "Cust" : "Supp";
    // The partner's row is held while the books are read, so no page can
    // post to it meanwhile.
    if (!LockPartnerRow(strTable, strCode)) return FALSE;
    std::vector<CRecordUse> uses;
    for (const PartnerUse& use : bCustomer ? std::span<const PartnerUse>(kCustUses)
                                            : std::span<const PartnerUse>(kSuppUses))
    {
        CString strSql;
        strSql.Format(use.pszQuery, SqlQuote(strCode).GetString());
        // A cell that holds nothing any more does not keep the partner.
        if (strSql.Right(5) == " AND ") strSql += kOnHandHoldsStockSql;
        // Every query is collected before any is judged; MayDeleteRecord gets the whole list in
        // the order of the table, together with the refusal for each.
        uses.push_back({strSql, use.pszRefusal});
    }
    if (!MayDeleteRecord(strCode, uses)) return FALSE;
    return ExecuteSQL("DELETE FROM " + strTable + " WHERE Code=" + SqlQuote(strCode), FALSE);
}

// Picks the side from the table name passed in, ignoring case, and not from the view's kind. Any
// other table, or a key field other than Code, goes to the base class, because DeletePartner's
// queries make sense only for a partner's code.
BOOL CPartnerView::DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                                const CString& strKey)
{
    const bool bCustomer = strTable.CompareNoCase("Cust") == 0;
    if ((!bCustomer && strTable.CompareNoCase("Supp") != 0) ||
        strKeyField.CompareNoCase("Code") != 0)
        return CBasicListViewEx::DeleteRecord(nRow, strTable, strKeyField, strKey);
    // The grid holds the delete's transaction.
    return DeletePartner(bCustomer ? PartnerListSide::Customer : PartnerListSide::Supplier,
                         strKey);
}

void CPartnerView::OnImport()
{
    CDataImport import;
    import.ImportFromExcel(m_pGrid.get());
    // Runs whatever the import returned, so rows already written show up even if the import
    // stopped early.
    OnRefresh();
}
