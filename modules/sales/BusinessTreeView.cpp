/*
 * Builds the business tree by walking from sale orders down to stock pages, one query per parent
 * node and kind of child. FillTree reads the sale orders and passes each code and its new node to
 * the Add methods, which read the pages pointing at that code, insert a line for each and descend
 * further, until AddStockPages ends the branch. The walk is depth first, so the recordsets of the
 * levels above stay open while a lower one is read. FormatLine shapes the lines, and the action
 * registered at the end clears the tree before it calls FillTree.
 */
#include "modules/sales/BusinessTreeView.h"

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/db/ADORecordset.h"
#include "lists/ListViewShared.h"
#include "modules/sales/BusinessTreeLine.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/docview/Document.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"


namespace
{

// The line of a stock page: caption, state, code, employee, date, the
// stock(s), notes.
constexpr const char* kStockPageLine = "%-10s: %-8s %-20s %-10s %-12s %-12s %-20s";
// The first five fields match kStockPageLine, so under one produce order the state starts at byte
// 12, the code at 21, the employee at 42 and the date at 53. Then come the in-stock at 66, the
// out-stock at 87 and the notes at 108.
constexpr const char* kProductionPageLine = "%-10s: %-8s %-20s %-10s %-12s %-20s %-20s %-20s";
// The line of a purchase or produce order: caption, state, code, partner
// or employee, two dates or date and notes.
constexpr const char* kOrderLine = "%-10s: %-8s %-20s %-40s %-12s %-20s";

// The stock page kinds (InOut.TypeCode) the tree follows.
constexpr int kPurchaseIn = 1;
constexpr int kSaleOutKind = 2;
constexpr int kProduceIn = 16;
constexpr int kTakeMate = 128;
constexpr int kReturnMate = 256;
constexpr int kAddMate = 1024;
// These three are compared with the TypeCode of Sale, Purc and ProduceOrder, not of InOut, so
// sharing the value 1 with kPurchaseIn causes no clash.
constexpr int kSaleOrder = 1;
constexpr int kPurchaseOrder = 1;
constexpr int kProduceOrder = 0;

CString FieldText(CADORecordset& rs, LPCTSTR lpszName)
{
    return RsFieldString(rs, lpszName);
}

} // namespace

IMPLEMENT_DYNCREATE(CBusinessTreeView, CTreeView)

BEGIN_MESSAGE_MAP(CBusinessTreeView, CTreeView)
ON_WM_CREATE()
ON_COMMAND(ID_LIST_CLOSE, OnCloseViewCommand)
END_MESSAGE_MAP()

CBusinessTreeView::CBusinessTreeView() = default;

CBusinessTreeView::~CBusinessTreeView() = default;

int CBusinessTreeView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTreeView::OnCreate(lpCreateStruct) == -1) return -1;
    return 0;
}

void CBusinessTreeView::OnInitialUpdate()
{
    CTreeView::OnInitialUpdate();
    const LONG nStyle = ::GetWindowLong(m_hWnd, GWL_STYLE);
    ::SetWindowLong(m_hWnd, GWL_STYLE, nStyle | static_cast<LONG>(kTreeStyles));
    const CString strCaption = TranslateText("BusinessTree");
    SetWindowText(strCaption);
    // Without a document only the window text is set. The temporaries behind the GetString
    // pointers live until the end of the Format statement, so the pointers are valid while it
    // runs.
    if (CDocument* pDoc = GetDocument())
    {
        CDBWinApp* pApp = GetDBApp();
        CString strTitle;
        strTitle.Format("%s - %s - %s", strCaption.GetString(),
                        pApp ? pApp->GetDBName().GetString() : "",
                        pApp ? pApp->GetUserName().GetString() : "");
        pDoc->SetTitle(strTitle);
    }
}

void CBusinessTreeView::OnCloseViewCommand()
{
    ListViewShared::PostCloseRequest(*this);
}

// TVI_LAST keeps siblings in the order they are inserted, which is the ORDER BY of the queries. A
// failed insert returns null, and the level methods then skip that whole branch.
HTREEITEM CBusinessTreeView::AddNode(const CString& strText, HTREEITEM hParent)
{
    return GetTreeCtrl().InsertItem(strText, hParent, TVI_LAST);
}

// Measures with the font the tree draws in, since a new DC starts with the system font and would
// give other widths. The old font goes back before the DC is released, and the lambda may hold the
// DC by reference because it is used only during the call.
CString CBusinessTreeView::FormatLine(const char* pszFormat,
                                      std::initializer_list<TreeLineField> fields)
{
    if (!m_hWnd) return FormatTreeLine(pszFormat, fields);
    CClientDC dc(this);
    auto hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ hOldFont =
        ::SelectObject(dc.m_hDC, hFont ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    const CString strLine = FormatTreeLine(pszFormat, fields, [&dc](const CString& str)
                                           { return static_cast<int>(dc.GetTextExtent(str).cx); });
    ::SelectObject(dc.m_hDC, hOldFont);
    return strLine;
}

// Does not clear the tree: a caller that wants each page once must empty it first. A failed read
// of the sale orders returns before the plans without an order are added.
void CBusinessTreeView::FillTree(const CString& strSaleCode)
{
    CString strSql;
    if (strSaleCode.IsEmpty())
        strSql.Format("SELECT Sale.*,Cust.Name FROM Sale LEFT JOIN Cust ON Sale.CustCode=Cust.Code "
                      "WHERE Sale.TypeCode='%d' ORDER BY Sale.Code",
                      kSaleOrder);
    else
        strSql.Format("SELECT Sale.*,Cust.Name FROM Sale LEFT JOIN Cust ON Sale.CustCode=Cust.Code "
                      "WHERE Sale.TypeCode='%d' AND Sale.Code=%s ORDER BY Sale.Code",
                      kSaleOrder, SqlQuote(strSaleCode).GetString());
    CADORecordset rs;
    if (!rs.Open(strSql)) return;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const CString strCode = FieldText(rs, "Code");
        // The fields must follow the format's order, and the total must stay a double to get its
        // grouped digits. It fills bytes 101 to 121, so 12345.5 becomes "12,345.50", nine
        // characters with eleven spaces before them.
        const CString strLine =
            FormatLine("%-16s %-8s %-20s %-12s %-40s %20.2f %-40s",
                           {TranslateText("Sale Order"), CheckStateText(rs, "Checked"), strCode,
                            FieldText(rs, "SaleDate"), FieldText(rs, "Name"),
                            RsFieldDouble(rs, "Total"), FieldText(rs, "Notes")});
        HTREEITEM hOrder = AddNode(strLine, TVI_ROOT);
        AddProducePlans(strCode, hOrder);
        AddSaleOuts(strCode, hOrder);
    }
    // The empty code selects the plan lines without a sale order. This runs even when a single
    // sale order was asked for.
    AddProducePlans("", TVI_ROOT);
    CTreeCtrl& tree = GetTreeCtrl();
    // Expanding waits until the children exist, because a node without children has nothing to
    // expand. GetRootItem is null when no node was added to an empty tree.
    if (HTREEITEM hFirst = tree.GetRootItem()) tree.Expand(hFirst, TVE_EXPAND);
    rs.Close();
}

// TVI_ROOT is not null, so top-level plans pass the parent check. A plan whose lines name several
// sale orders appears under each of them, with all its purchase and produce orders each time.
void CBusinessTreeView::AddProducePlans(const CString& strSaleCode, HTREEITEM hParent)
{
    if (!hParent) return;
    CString strSql;
    if (strSaleCode.IsEmpty())
        strSql = "SELECT PODtl.*,PO.Checked FROM (PODtl INNER JOIN PO ON PODtl.POCode=PO.Code) "
                 "WHERE ((PODtl.SaleCode IS NULL) OR PODtl.SaleCode='') ORDER BY PODtl.POCode ";
    else
        strSql.Format("SELECT PODtl.*,PO.Checked FROM (PODtl INNER JOIN PO ON "
                      "PODtl.POCode=PO.Code) WHERE PODtl.SaleCode=%s ORDER BY PODtl.POCode ",
                      SqlQuote(strSaleCode).GetString());
    CADORecordset rs;
    if (!rs.Open(strSql)) return;
    // The rows are plan lines: each plan gets the node of its first line.
    CString strLast;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const CString strPlan = FieldText(rs, "POCode");
        // Works only because the query sorts by POCode: rows P1, P1, P2 give two nodes. The dates
        // and notes shown are those of the first row read, and a row with an empty plan code is
        // skipped, as strLast starts empty.
        if (strPlan == strLast) continue;
        strLast = strPlan;
        const CString strLine = FormatLine(
            kStockPageLine,
            {TranslateText("Produce Plan"), CheckStateText(rs, "Checked"), strPlan, "",
             FieldText(rs, "BeginDate"), FieldText(rs, "EndDate"), FieldText(rs, "DtlNotes")});
        HTREEITEM hPlan = AddNode(strLine, hParent);
        AddPurchaseOrders(strPlan, hPlan);
        AddProduceOrders(strPlan, hPlan);
    }
    rs.Close();
}

void CBusinessTreeView::AddSaleOuts(const CString& strSaleCode, HTREEITEM hParent)
{
    AddStockPages(strSaleCode, hParent, kSaleOutKind, "Sale Out", StockColumns::Out);
}

void CBusinessTreeView::AddPurchaseOrders(const CString& strPlanCode, HTREEITEM hParent)
{
    if (!hParent || strPlanCode.IsEmpty()) return;
    CString strSql;
    // The LEFT JOIN keeps a purchase order whose supplier has no row in Supp; an inner join would
    // drop it together with its receipts.
    strSql.Format("SELECT Purc.*,Supp.Name FROM Purc LEFT JOIN Supp ON Purc.SuppCode=Supp.Code "
                  "WHERE Purc.POCode=%s AND Purc.TypeCode='%d' ORDER BY Purc.Code ",
                  SqlQuote(strPlanCode).GetString(), kPurchaseOrder);
    CADORecordset rs;
    if (!rs.Open(strSql)) return;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const CString strCode = FieldText(rs, "Code");
        const CString strLine = FormatLine(
            kOrderLine, {TranslateText("Purchase Order"), CheckStateText(rs, "Checked"), strCode,
                         FieldText(rs, "Name"), FieldText(rs, "PurcDate"), FieldText(rs, "Notes")});
        // The new node is passed straight on as the parent; if the insert failed, AddPurchaseIns
        // returns at once.
        AddPurchaseIns(strCode, AddNode(strLine, hParent));
    }
    rs.Close();
}

void CBusinessTreeView::AddProduceOrders(const CString& strPlanCode, HTREEITEM hParent)
{
    if (!hParent || strPlanCode.IsEmpty()) return;
    CString strSql;
    strSql.Format("SELECT ProduceOrder.*,Empl.Name FROM ProduceOrder LEFT JOIN Empl ON "
                  "ProduceOrder.EmplCode=Empl.Code WHERE ProduceOrder.POCode=%s AND "
                  "ProduceOrder.TypeCode='%d' ORDER BY ProduceOrder.Code ",
                  SqlQuote(strPlanCode).GetString(), kProduceOrder);
    CADORecordset rs;
    if (!rs.Open(strSql)) return;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const CString strCode = FieldText(rs, "Code");
        // Shares kOrderLine with the purchase orders: the employee's name takes the partner's
        // place, and the end date goes into the last field, where a purchase order has its notes.
        const CString strLine = FormatLine(
            kOrderLine,
            {TranslateText("Produce Order"), CheckStateText(rs, "Checked"), strCode,
             FieldText(rs, "Name"), FieldText(rs, "BeginDate"), FieldText(rs, "EndDate")});
        HTREEITEM hOrder = AddNode(strLine, hParent);
        // The call order is the order of the groups below the node: issues, additional issues,
        // receipts, returns. Each call runs its own query, so one produce order costs four.
        AddTakeMates(strCode, hOrder);
        AddAddMates(strCode, hOrder);
        AddProduceIns(strCode, hOrder);
        AddReturnMates(strCode, hOrder);
    }
    rs.Close();
}

void CBusinessTreeView::AddPurchaseIns(const CString& strPurcCode, HTREEITEM hParent)
{
    AddStockPages(strPurcCode, hParent, kPurchaseIn, "Purchase In", StockColumns::In);
}

void CBusinessTreeView::AddTakeMates(const CString& strOrderCode, HTREEITEM hParent)
{
    AddStockPages(strOrderCode, hParent, kTakeMate, "TakeMate", StockColumns::Both);
}

void CBusinessTreeView::AddAddMates(const CString& strOrderCode, HTREEITEM hParent)
{
    AddStockPages(strOrderCode, hParent, kAddMate, "AddMate", StockColumns::Both);
}

void CBusinessTreeView::AddReturnMates(const CString& strOrderCode, HTREEITEM hParent)
{
    AddStockPages(strOrderCode, hParent, kReturnMate, "ReturnMate", StockColumns::Both);
}

void CBusinessTreeView::AddProduceIns(const CString& strOrderCode, HTREEITEM hParent)
{
    AddStockPages(strOrderCode, hParent, kProduceIn, "Produce In", StockColumns::Both);
}

// The one reader of InOut, shared by the five kinds of stock page. PageCode holds the parent's
// code, and TypeCode tells apart pages whose parents of different kinds have the same code.
// Nothing is added below these nodes.
void CBusinessTreeView::AddStockPages(const CString& strPageCode, HTREEITEM hParent, int nTypeCode,
                                      const char* pszCaption, StockColumns columns)
{
    if (!hParent || strPageCode.IsEmpty()) return;
    CString strSql;
    strSql.Format("SELECT InOut.*,Empl.Name FROM InOut LEFT JOIN Empl ON InOut.EmplCode=Empl.Code "
                  "WHERE InOut.PageCode=%s AND InOut.TypeCode='%d' ORDER BY InOut.Code ",
                  SqlQuote(strPageCode).GetString(), nTypeCode);
    CADORecordset rs;
    if (!rs.Open(strSql)) return;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const CString strCaption = TranslateText(pszCaption);
        const CString strState = CheckStateText(rs, "Checked");
        CString strLine;
        // Both needs the eight-field format, with the in-stock before the out-stock. The other two
        // cases fill seven fields and differ only in which stock column is read.
        if (columns == StockColumns::Both)
            strLine =
                FormatLine(kProductionPageLine,
                               {strCaption, strState, FieldText(rs, "Code"), FieldText(rs, "Name"),
                                FieldText(rs, "InOutDate"), FieldText(rs, "InStock"),
                                FieldText(rs, "OutStock"), FieldText(rs, "Notes")});
        else
            strLine =
                FormatLine(kStockPageLine,
                               {strCaption, strState, FieldText(rs, "Code"), FieldText(rs, "Name"),
                                FieldText(rs, "InOutDate"),
                                FieldText(rs, columns == StockColumns::In ? "InStock" : "OutStock"),
                                FieldText(rs, "Notes")});
        AddNode(strLine, hParent);
    }
    rs.Close();
}

void RegisterBusinessTreeActions()
{
    // The view arrives as a general pointer, so dynamic_cast turns away null and other views with
    // 0 before anything is deleted. A result of 1 means the fill was run, not that its queries
    // succeeded, since FillTree reports nothing back.
    CNamedActions::Register(kFillBusinessTree,
                            [](const NamedActionArgs& args)
                            {
                                auto* pTree = dynamic_cast<CBusinessTreeView*>(args.pView);
                                if (!pTree) return 0;
                                // A second fill shows each page once.
                                pTree->GetTreeCtrl().DeleteAllItems();
                                pTree->FillTree(args.strCode);
                                return 1;
                            });
}
