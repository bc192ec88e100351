// The set-ups of the business lookup combos: queries, columns, keys,
// trees and the additions to window creation.
#include "grid/LookupCombos.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/SqlText.h"
#include "common/business/OpenAmount.h"
#include "common/business/RecordCopy.h"
#include "common/db/SqlForm.h"
#include "grid/CodeNameDataInputDialog.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLTreeListWnd.h"

// The second argument must be the real base class: CExtProduceOrStoppedCombo and CFixInCombo
// derive from another combo of this list, not from CDLLookupCombo directly.
IMPLEMENT_SERIAL(CCurrencyCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CCustCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CCustTypeCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CDepartmentCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CExtProduceCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CExtProduceOrStoppedCombo, CExtProduceCombo, 1)
IMPLEMENT_SERIAL(CInOutCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CFixInCombo, CInOutCombo, 1)
IMPLEMENT_SERIAL(CLotCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CMateCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CMateTypeCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(COEMProduceCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(COnHandCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CPOCombo, CDLLookupCombo, 1)
IMPLEMENT_SERIAL(CPODtlCombo, CDLLookupCombo, 1)

BEGIN_MESSAGE_MAP(CCustTypeCombo, CDLLookupCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDepartmentCombo, CDLLookupCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CInOutCombo, CDLLookupCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CFixInCombo, CInOutCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CMateCombo, CDLLookupCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CMateTypeCombo, CDLLookupCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(COnHandCombo, CDLLookupCombo)
ON_WM_CREATE()
END_MESSAGE_MAP()

void RegisterLookupComboClasses()
{
    // The same fifteen classes as in the IMPLEMENT_SERIAL list above; a new combo belongs in both.
    AfxRegisterClass(RUNTIME_CLASS(CCurrencyCombo));
    AfxRegisterClass(RUNTIME_CLASS(CCustCombo));
    AfxRegisterClass(RUNTIME_CLASS(CCustTypeCombo));
    AfxRegisterClass(RUNTIME_CLASS(CDepartmentCombo));
    AfxRegisterClass(RUNTIME_CLASS(CExtProduceCombo));
    AfxRegisterClass(RUNTIME_CLASS(CExtProduceOrStoppedCombo));
    AfxRegisterClass(RUNTIME_CLASS(CFixInCombo));
    AfxRegisterClass(RUNTIME_CLASS(CInOutCombo));
    AfxRegisterClass(RUNTIME_CLASS(CLotCombo));
    AfxRegisterClass(RUNTIME_CLASS(CMateCombo));
    AfxRegisterClass(RUNTIME_CLASS(CMateTypeCombo));
    AfxRegisterClass(RUNTIME_CLASS(COEMProduceCombo));
    AfxRegisterClass(RUNTIME_CLASS(COnHandCombo));
    AfxRegisterClass(RUNTIME_CLASS(CPOCombo));
    AfxRegisterClass(RUNTIME_CLASS(CPODtlCombo));
}

namespace
{
// Column kinds of the lists.
enum ColKind
{
    Text,
    Date,
    Quantity,
    Money,
    TotalMoney,
    Notes
};

constexpr int kDefaultWidth = 75;

// Turns a column kind into the grid's field type and alignment and appends the column. The order
// of the calls fixes the column indexes that SetKeyAndName and AddListKeyField use later.
// lpszFullName carries the table-qualified name, or the whole expression, behind a joined or
// computed column.
void AddColumn(CDLDBGrid& grid, LPCTSTR lpszName, LPCTSTR lpszCaptionKey, ColKind kind = Text,
               LPCTSTR lpszFullName = "", int nWidth = kDefaultWidth, int bHidden = 0)
{
    int nType = GridFieldString;
    // Goes into nAlign below, in spite of its name: 0 for text and notes, 1 for figures, 2 for
    // dates.
    int nFormat = 0;
    switch (kind)
    {
    case Date:
        nType = GridFieldDate;
        nFormat = 2;
        break;
    case Quantity:
        nType = GridFieldNumber;
        nFormat = 1;
        break;
    case Money:
        nType = GridFieldMoney;
        nFormat = 1;
        break;
    case TotalMoney:
        nType = GridFieldTotalMoney;
        nFormat = 1;
        break;
    case Notes:
        nType = GridFieldNotes;
        break;
    case Text:
        break;
    }
    grid.AddField({.pszField = lpszName,
                   .pszFullName = lpszFullName,
                   .pszCaption = lpszCaptionKey,
                   .nType = nType,
                   .nWidth = nWidth,
                   .nAlign = nFormat,
                   .nHidden = bHidden});
}

// The editor view by class name: the business modules register theirs;
// none until they do.
CRuntimeClass* EditorClass(const char* pszName)
{
    // The lookup runs while a drop-down is being built and SetupList stores the result in the
    // grid, so an editor has to be registered before that moment to be found.
    return const_cast<CRuntimeClass*>(CRuntimeClass::FromName(pszName));
}

// Sets what a list reads and how it is sorted, but adds no columns. A null pszEditor leaves the
// list without an editor view and skips the lookup by name.
void SetupList(CDLDBGrid& grid, LPCTSTR lpszTitle, LPCTSTR lpszSQL, LPCTSTR lpszTable,
               LPCTSTR lpszOrderBy, const char* pszEditor)
{
    grid.SetTitle(lpszTitle);
    grid.SQLText = lpszSQL;
    grid.TableName = lpszTable;
    grid.OrderBy = lpszOrderBy;
    grid.EditorClass = pszEditor ? EditorClass(pszEditor) : nullptr;
}

// Both numbers are column indexes in the order of the AddColumn calls. A column inserted in front
// of them shifts them, and the callers' numbers must then change too.
void SetKeyAndName(CDLDBGrid& grid, int nKeyCol, int nNameCol)
{
    grid.AddKeyField(nKeyCol);
    grid.NameColumn = nNameCol;
}

// Makes a tree with its code and name edit dialog and puts it into the drop-down. The pointer
// returned is meant for adding levels; nothing here deletes the tree or the dialog, which are
// handed on as raw pointers.
CDLDBTreeCtrl* NewTree(CDLTreeListWnd* pWnd, bool bMultiSelection)
{
    auto* pTree = new CDLDBTreeCtrl;
    pTree->SetEditDialog(new CCodeNameDataInputDialog);
    pTree->SetMultiSelection(bMultiSelection);
    pWnd->SetTree(pTree);
    return pTree;
}

// The base creation, then the visible page of the list again.
int CreateAndFillPage(CDLLookupCombo& combo)
{
    // The caller has already run the base OnCreate, so only the refill is left to do here. A combo
    // without a list grid is passed over, and the 0 lets the window creation go on.
    if (CDLDBGrid* pGrid = combo.GetListGrid()) pGrid->FillPage();
    return 0;
}

// Ends in an open WHERE, so every user must append a condition. The LEFT JOINs give one row per
// order line: an order with three lines appears three times under the same Code, and one without
// lines appears once with its line and material fields null.
const char* const kProduceOrderSql =
    "Select ProduceOrder.Code,ProduceOrder.BeginDate,ProduceOrder.EndDate, "
    "ProduceOrderDtl.MateCode,ProduceOrderDtl.Lot,ProduceOrderDtl.Qty,Mate.Name,Mate.Script,"
    "Mate.Unit FROM (ProduceOrder LEFT JOIN ProduceOrderDtl ON "
    "ProduceOrder.Code=ProduceOrderDtl.ProduceOrderCode) LEFT JOIN Mate ON "
    "ProduceOrderDtl.MateCode=Mate.Code  WHERE ";

// The lines of stock pages. NotPayed is what a money page settles on the
// line: negative on a return, whose amount is owed back.
CString StockPageSql()
{
    // Unlike kProduceOrderSql this text has no WHERE; the conditions are put into the grid's
    // ExtraCondition and TypeCondition. The expressions behind NotPayed and SubTotal appear again
    // as full names in CInOutCombo::CreateDropDown and must stay the same in both places.
    return "Select InOut.*,InOutDtl.Payed," + SignedLineOpenAmountSql() +
           " As NotPayed,InOutDtl.MateCode,InOutDtl.Lot,InOutDtl.Qty,"
           "InOutDtl.Price,(InOutDtl.Qty*InOutDtl.Price) AS SubTotal, Mate.Name,Mate.Script,"
           "Mate.Unit FROM (InOut LEFT JOIN InOutDtl ON InOut.Code=InOutDtl.InOutCode) LEFT JOIN "
           "Mate ON InOutDtl.MateCode=Mate.Code ";
}

// Shared by the two produce order combos. Code has to stay the first column, as both name index 0
// as their key.
void AddProduceOrderColumns(CDLDBGrid& grid)
{
    AddColumn(grid, "Code", "PageCode");
    AddColumn(grid, "BeginDate", "BeginDate", Date);
    AddColumn(grid, "EndDate", "EndDate", Date);
    AddColumn(grid, "MateCode", "MateCode", Text, "ProduceOrderDtl.MateCode");
    AddColumn(grid, "Name", "MateName", Text, "Mate.Name");
    AddColumn(grid, "Script", "Script", Text, "Mate.Script");
    AddColumn(grid, "Unit", "Unit", Text, "Mate.Unit");
    AddColumn(grid, "Lot", "Lot", Text, "ProduceOrderDtl.Lot");
    AddColumn(grid, "Qty", "Qty", Quantity, "ProduceOrderDtl.Qty");
}

// The stock-page columns from MateCode to Qty.
void AddStockLineColumns(CDLDBGrid& grid)
{
    // Six columns in one block: they take the indexes 3 to 8 in CInOutCombo, which puts three
    // columns before them, and 2 to 7 in CFixInCombo, which puts two.
    AddColumn(grid, "MateCode", "MateCode", Text, "InOutDtl.MateCode");
    AddColumn(grid, "Name", "MateName", Text, "Mate.Name");
    AddColumn(grid, "Script", "Script", Text, "Mate.Script");
    AddColumn(grid, "Unit", "Unit", Text, "Mate.Unit");
    AddColumn(grid, "Lot", "Lot", Text, "InOutDtl.Lot");
    AddColumn(grid, "Qty", "Qty", Quantity, "InOutDtl.Qty");
}
} // namespace

// ---------------------------------------------------------------- currency

CDLTreeListWnd* CCurrencyCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->SetAllowmentNo(RightsByte::Material);
    CDLDBGrid& grid = *pWnd->GetListGrid();
    SetupList(grid, "CurrencyStyle", "SELECT * FROM CurrencyStyle ", "CurrencyStyle", "Code",
              nullptr);
    AddColumn(grid, "Code", "Code");
    // Wider than the other columns: 75 + 20 = 95.
    AddColumn(grid, "Name", "Name", Text, "", kDefaultWidth + 20);
    SetKeyAndName(grid, 0, 1);
    return pWnd;
}

// --------------------------------------------------------------- customers

CDLTreeListWnd* CCustCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->SetAllowmentNo(RightsByte::Customer);
    CDLDBGrid& grid = *pWnd->GetListGrid();
    SetupList(grid, "Customer List", "Select * from Cust", "Cust", "", "CCustDlg");
    AddColumn(grid, "Code", "ShortName");
    AddColumn(grid, "Name", "Name");
    AddColumn(grid, "Notes", "Notes", Notes);
    SetKeyAndName(grid, 0, 1);
    CDLDBTreeCtrl* pTree = NewTree(pWnd, false);
    // Asked once and passed to both levels, so customer types and regions fall under the same
    // right.
    const int nRights = HasAllowment(RightsByte::SystemSetup, RightsBit::Read);
    // Cust.TypeCode, and Cust.RegionCode below, are the fields of the customer list that hold the
    // codes of the level's table.
    pTree->AddLevel(TranslateText("CustType"), "CustType", "SELECT * FROM CustType", "Code", 0,
                    "Name", "ParentCode", "Cust.TypeCode", nRights);
    pTree->AddLevel(TranslateText("Region"), "Region", "SELECT * FROM Region", "Code", 0, "Name",
                    "ParentCode", "Cust.RegionCode", nRights);
    return pWnd;
}

// Sets up a tree alone, with no query and no columns for a list.
CDLTreeListWnd* CCustTypeCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(0);
    CDLDBTreeCtrl* pTree = NewTree(pWnd, false);
    pTree->AddLevel(TranslateText("CustType"), "CustType", "SELECT * FROM CustType", "Code", 0,
                    "Name", "ParentCode", "TypeCode",
                    HasAllowment(RightsByte::SystemSetup, RightsBit::Read));
    return pWnd;
}

int CCustTypeCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A -1 from the base means the window was not created; the page must not be filled then, and
    // the -1 is passed on to end the creation.
    if (CDLLookupCombo::OnCreate(lpCreateStruct) == -1) return -1;
    return CreateAndFillPage(*this);
}

// -------------------------------------------------------------- departments

CDLTreeListWnd* CDepartmentCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->SetAllowmentNo(RightsByte::SetupStock);
    CDLDBGrid& grid = *pWnd->GetListGrid();
    // Sorted by type first and by code within a type, so the departments of one type stand
    // together.
    SetupList(grid, "Department List", "Select Department.* from Department ", "Department",
              "Department.TypeCode,Department.Code", "CDepartmentDlg");
    AddColumn(grid, "Code", "ShortName");
    AddColumn(grid, "Name", "Name");
    AddColumn(grid, "Notes", "Notes", Notes);
    SetKeyAndName(grid, 0, 1);
    return pWnd;
}

int CDepartmentCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Narrows the base's result to -1 or 0. Unlike the type combos, this one does not fill the
    // page again.
    return CDLLookupCombo::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

// ----------------------------------------------------------- produce orders

CDLTreeListWnd* CExtProduceCombo::CreateDropDown()
{
    // OfferedStates() supplies the states both for this query and for NotInListReason, so an order
    // is explained by the same rule that kept it out of the list.
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->m_bAddEditEnabled = FALSE;
    pWnd->SetAllowmentNo(RightsByte::ExtProduce);
    // Named with its table because the joined Mate has a TypeCode as well.
    pWnd->m_sTypeField = "ProduceOrder.TypeCode";
    CDLDBGrid& grid = *pWnd->GetListGrid();
    CString strSql;
    // The orders the check of the page accepts.
    strSql.Format("%s(ProduceOrder.Checked IN (%s)) ", kProduceOrderSql, OfferedStates());
    SetupList(grid, "ExtProduct List", strSql, "ProduceOrder", "", "CExtProduceDlg");
    // The same kind as the "1" that NotInListReason passes on; a change to one needs the other.
    pWnd->AddTypeCode(1, FALSE);
    AddProduceOrderColumns(grid);
    // The page code is both key and name, since the query reads no name for the order itself; its
    // Name column is the material's.
    SetKeyAndName(grid, 0, 0);
    return pWnd;
}

CString CExtProduceCombo::NotInListReason(const CString& strTyped) const
{
    return OrderNotOfferedReason(strTyped, "1", OfferedStates());
}

// Tells why a typed order code is not on offer, by reading the state of an order of the given
// kinds that lies outside the offered states. The result is empty when nothing was typed, the read
// fails, no such order exists, its state is offered, or its state has no text here. Otherwise it
// is a translated form that still holds two %s, the second in the place of the order's code; the
// caller fills them in.
CString OrderNotOfferedReason(const CString& strTyped, const char* pszTypes, const char* pszOffered,
                              bool bReopenAdvice)
{
    if (strTyped.IsEmpty()) return CString();
    // The kinds and states are the code's own lists of numbers: one form
    // text per list.
    // TypeCode is a text column: each kind goes in as a quoted text, which
    // a server compares without a cast ('0', not 0).
    CString strTypes;
    // Each comma becomes ',' and the form below supplies the outer quotes: "1,2" turns into 1','2
    // and ends up as IN ('1','2'). The list must have no spaces, because "1, 2" would search for '
    // 2'.
    for (const char* p = pszTypes; *p; ++p)
    {
        if (*p == ',') strTypes += "','";
        else strTypes += *p;
    }
    CString strForm;
    // The doubled %%s comes out of Format as %s and is left for Open to fill with the typed code.
    // The states go in without quotes, since Checked is compared as a number.
    strForm.Format("SELECT Checked FROM ProduceOrder WHERE Code=%%s AND TypeCode IN ('%s') AND "
                   "Checked NOT IN (%s)",
                   strTypes.GetString(), pszOffered);
    CFormRow order;
    if (!order.Open(strForm.GetString(), {strTyped}, FALSE) || order.IsEOF()) return CString();
    const int nState = static_cast<int>(order.GetDouble("Checked", FALSE));
    // The test with bReopenAdvice has to come first, because the next branch takes every remaining
    // order in state 2. A state other than 2, -1 and 0 gives null and so an empty reason.
    const char* pszText = nState == 2 && bReopenAdvice
                              ? "%s: the order \"%s\" is finished, all its goods have come in. "
                                "Unchecking its last receipt reopens it."
                          : nState == 2 ? "%s: the order \"%s\" is finished, all its goods have "
                                          "come in. Pick an order still in production."
                          : nState == -1 ? "%s: the order \"%s\" is stopped. Only its returns "
                                           "and receipts may name it."
                          : nState == 0  ? "%s: the order \"%s\" is not checked yet. Check it "
                                           "first."
                                         : nullptr;
    return pszText ? TranslateText(pszText) : CString();
}

CDLTreeListWnd* COEMProduceCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->m_bAddEditEnabled = FALSE;
    pWnd->SetAllowmentNo(RightsByte::ExtProduce);
    pWnd->m_sTypeField = "ProduceOrder.TypeCode";
    CDLDBGrid& grid = *pWnd->GetListGrid();
    CString strSql;
    // The states are fixed here instead of coming from OfferedStates(), and 2, which the texts
    // above call finished, is offered too. The brackets hold the OR together: with a further AND
    // behind it, an unbracketed condition would apply that AND to state 2 alone.
    strSql.Format("%s(ProduceOrder.Checked=%d OR ProduceOrder.Checked=%d) ", kProduceOrderSql, 1,
                  2);
    SetupList(grid, "OEMProduct List", strSql, "ProduceOrder", "", nullptr);
    // Kind 2 separates this list from that of CExtProduceCombo, which reads the same tables with
    // kind 1.
    pWnd->AddTypeCode(2, FALSE);
    AddProduceOrderColumns(grid);
    SetKeyAndName(grid, 0, 0);
    return pWnd;
}

// ------------------------------------------------------------- stock pages

CDLTreeListWnd* CInOutCombo::CreateStockPageDropDown()
{
    // The part that CInOutCombo and CFixInCombo have in common: query, order and the limit to
    // checked pages. It adds no columns; each CreateDropDown appends its own and sets the key
    // afterwards.
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->m_bAddEditEnabled = FALSE;
    CDLDBGrid& grid = *pWnd->GetListGrid();
    SetupList(grid, "InOut List", StockPageSql(), "InOut", "InOut.TypeCode,InOut.Code", nullptr);
    CString strExtra;
    strExtra.Format("InOut.Checked=%d", 1);
    // Kept apart from TypeCondition, which OnCreate sets later, so choosing the page types does
    // not overwrite the limit to checked pages.
    grid.ExtraCondition = strExtra;
    return pWnd;
}

// Makes one term per code and ties the terms with JoinOr. With the codes 1 and 7 and the format
// "InOut.TypeCode='%d'" the terms are InOut.TypeCode='1' and InOut.TypeCode='7'. The format must
// hold exactly one %d; without codes the result is empty.
CString CInOutCombo::TypeCodeCondition(const char* pszTermFormat) const
{
    CString strCondition;
    for (int nCode : m_typeCodes)
    {
        CString strTerm;
        strTerm.Format(pszTermFormat, nCode);
        strCondition = JoinOr(strCondition, strTerm, "");
    }
    return strCondition;
}

CDLTreeListWnd* CInOutCombo::CreateDropDown()
{
    CDLTreeListWnd* pWnd = CreateStockPageDropDown();
    CDLDBGrid& grid = *pWnd->GetListGrid();
    AddColumn(grid, "Code", "PageCode");
    AddColumn(grid, "InOutDate", "InOutDate", Date);
    AddColumn(grid, "LastPayDate", "LastPayDate", Date);
    AddStockLineColumns(grid);
    AddColumn(grid, "Price", "Unit Price", Money, "InOutDtl.Price");
    // The full name repeats the expression because standard SQL does not let a WHERE clause use a
    // select alias such as SubTotal.
    AddColumn(grid, "SubTotal", "SubTotal", TotalMoney, "(InOutDtl.Qty*InOutDtl.Price)");
    AddColumn(grid, "Payed", "Payed", TotalMoney, "InOutDtl.Payed");
    AddColumn(grid, "NotPayed", "NotPayed", TotalMoney, SignedLineOpenAmountSql());
    SetKeyAndName(grid, 0, 0);
    return pWnd;
}

// The type condition is built here once, from the codes m_typeCodes holds at this moment. Codes
// added after the window exists do not reach the list unless TypeCondition is set again.
int CInOutCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDLLookupCombo::OnCreate(lpCreateStruct) == -1) return -1;
    // The list shows the pages of the types from its next query. The
    // field is named with its table: the list's query also reads Mate,
    // which has a TypeCode too, and a bare name fails there as ambiguous.
    if (CDLDBGrid* pGrid = GetListGrid())
    {
        pGrid->TypeCondition = TypeCodeCondition("InOut.TypeCode='%d'");
        pGrid->FillPage();
    }
    return 0;
}

// The stock page list without LastPayDate and the money columns; the query still reads them.
CDLTreeListWnd* CFixInCombo::CreateDropDown()
{
    CDLTreeListWnd* pWnd = CreateStockPageDropDown();
    CDLDBGrid& grid = *pWnd->GetListGrid();
    AddColumn(grid, "Code", "PageCode");
    AddColumn(grid, "InOutDate", "InOutDate", Date);
    AddStockLineColumns(grid);
    SetKeyAndName(grid, 0, 0);
    return pWnd;
}

int CFixInCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Calls CDLLookupCombo directly and passes over CInOutCombo::OnCreate, which would build the
    // condition and fill the list before code 7 is added.
    if (CDLLookupCombo::OnCreate(lpCreateStruct) == -1) return -1;
    // Must come before TypeCodeCondition, which reads the list. Codes already in it stay, so their
    // pages are offered beside those of type 7.
    m_typeCodes.push_back(7);
    if (CDLDBGrid* pGrid = GetListGrid())
    {
        pGrid->TypeCondition = TypeCodeCondition("InOut.TypeCode='%d'");
        pGrid->Requery();
    }
    return 0;
}

// -------------------------------------------------------------------- lots

CDLTreeListWnd* CLotCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->m_bAddEditEnabled = FALSE;
    pWnd->SetAllowmentNo(RightsByte::Material);
    CDLDBGrid& grid = *pWnd->GetListGrid();
    SetupList(grid, "Lot List", "Select * from MateLot", "MateLot", "", nullptr);
    // The two lists are filled in step: index 0 of both belongs to MateCode, so the lots are
    // narrowed to a material through the value at that index.
    grid.ParentFieldList.Add("MateCode");
    grid.ParentFieldValues.Add("");
    // The last argument hides the column, but it still takes index 0.
    AddColumn(grid, "MateCode", "MateCode", Text, "", kDefaultWidth, 1);
    AddColumn(grid, "Lot", "Lot");
    AddColumn(grid, "Notes", "Notes", Notes);
    // Index 1 is Lot, because the hidden MateCode comes first.
    SetKeyAndName(grid, 1, 1);
    return pWnd;
}

// --------------------------------------------------------------- materials

CDLTreeListWnd* CMateCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(1);
    pWnd->SetAllowmentNo(RightsByte::Material);
    CDLDBGrid& grid = *pWnd->GetListGrid();
    SetupList(grid, "Material List", "SELECT * FROM Mate ", "Mate", "Code", "CMateDlg");
    AddColumn(grid, "Code", "Code");
    // Named with its table, as are Script and Unit, although this query reads Mate alone.
    AddColumn(grid, "Name", "MateName", Text, "Mate.Name");
    AddColumn(grid, "Script", "Script", Text, "Mate.Script");
    AddColumn(grid, "Unit", "Unit", Text, "Mate.Unit");
    // The prices only for those who may see them; the later columns move
    // left by three without them.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        AddColumn(grid, "LastPurcPrice", "LastPurcPrice", Money);
        AddColumn(grid, "SalePrice", "SalePrice", Money);
        AddColumn(grid, "Price", "Price", Money);
    }
    // Comes after the optional prices, so the custom columns start at index 7 with the price right
    // and at 4 without it.
    AddMateCustomColumns(grid);
    // Code stands before the optional columns, so its index holds with or without the price right.
    SetKeyAndName(grid, 0, 0);

    // The only tree in these combos with multiple selection; the others pass false.
    CDLDBTreeCtrl* pTree = NewTree(pWnd, true);
    pTree->AddLevel(TranslateText("MateType"), "MateType", "SELECT * FROM MateType", "Code", 0,
                    "Name", "ParentCode", "TypeCode",
                    HasAllowment(RightsByte::SystemSetup, RightsBit::Read));
    // This level and the next pass 0 where the material type level passes the result of a rights
    // check, so the user's rights do not change them.
    pTree->AddLevel(TranslateText("FromType"), "FromType", "SELECT * FROM FromType", "Code", 1,
                    "Name", "", "FromType", 0);
    pTree->AddLevel(TranslateText("MainStock"), "StockWorkroom", "SELECT * FROM StockWorkroom",
                    "Code", 0, "", "", "StockCode", 0);
    return pWnd;
}

int CMateCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDLLookupCombo::OnCreate(lpCreateStruct) == -1) return -1;
    // Runs after the base creation, because the list grid is reached through the combo and may be
    // missing until then.
    return CreateAndFillPage(*this);
}

CDLTreeListWnd* CMateTypeCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(0);
    CDLDBTreeCtrl* pTree = NewTree(pWnd, false);
    // The same level as the first one in CMateCombo, but its last argument comes from the right to
    // add materials, not from the right to read the system set-up.
    pTree->AddLevel(TranslateText("MateType"), "MateType", "SELECT * FROM MateType", "Code", 0,
                    "Name", "ParentCode", "TypeCode",
                    HasAllowment(RightsByte::Material, RightsBit::Add));
    return pWnd;
}

int CMateTypeCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDLLookupCombo::OnCreate(lpCreateStruct) == -1) return -1;
    return CreateAndFillPage(*this);
}

// ------------------------------------------------------------------ on hand

CDLTreeListWnd* COnHandCombo::CreateDropDown()
{
    // Makes just the window. The query and the columns follow in SetupDropDown, through the
    // combo's own SetList calls.
    auto* pWnd = new CDLTreeListWnd(3);
    pWnd->m_bAddEditEnabled = FALSE;
    return pWnd;
}

// Needs the drop-down to exist already: without a list grid it returns and sets nothing. The
// title, table, query and condition go through the combo, while the columns go straight to the
// grid.
void COnHandCombo::SetupDropDown()
{
    CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid) return;
    SetListTitle("OnHand List");
    SetListTable("OnHand");
    // The join to MateLot adds no column to the result; it lets a condition name the fields of the
    // lot's record. As a LEFT JOIN it keeps stock whose lot has no record there.
    SetListSQL("Select OnHand.*, Mate.Name, Mate.Script, Mate.Unit,Mate.Custom1,Mate.Custom2,"
               "Mate.Custom3  From (OnHand Left Join Mate On OnHand.MateCode=Mate.Code)  Left Join "
               "MateLot On OnHand.MateCode=MateLot.MateCode And OnHand.Lot=MateLot.Lot");
    // Limits the list to one stock code; without it the rows of different stocks would stand side
    // by side with no column to tell them apart.
    SetListCondition(" OnHand.StockCode='STK0003' ");
    SetEditViewClass(EditorClass("CSaleDlg"));
    AddColumn(*pGrid, "MateCode", "Code");
    AddColumn(*pGrid, "Name", "MateName", Text, "Mate.Name");
    AddColumn(*pGrid, "Script", "Script", Text, "Mate.Script");
    AddColumn(*pGrid, "Unit", "Unit", Text, "Mate.Unit");
    AddColumn(*pGrid, "Lot", "Lot");
    // Added directly, so nAlign keeps the default of the field structure, where AddColumn with
    // Quantity would set it to 1. The caption differs from the field: Qty is shown as OnHand.
    pGrid->AddField({.pszField = "Qty",
                     .pszCaption = "OnHand",
                     .nType = GridFieldNumber,
                     .nWidth = kDefaultWidth});
    pGrid->AddField({.pszField = "OnHandBad",
                     .pszCaption = "OnHandBad",
                     .nType = GridFieldNumber,
                     .nWidth = kDefaultWidth});
    AddMateCustomColumns(*pGrid);
    // Column 0 is MateCode. No name column is set here, unlike in the lists that use
    // SetKeyAndName.
    AddListKeyField(0);
    SetListGridOption(0);
}

int COnHandCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDLLookupCombo::OnCreate(lpCreateStruct) == -1) return -1;
    if (CDLDBGrid* pGrid = GetListGrid())
    {
        pGrid->FillPage();
        // Marks the grid for repainting once the page has been filled, so the new rows get drawn.
        pGrid->Invalidate();
    }
    return 0;
}

// ----------------------------------------------------------- produce plans

// The plans an order's check accepts: checked, or finished (already made
// into its orders).
CDLTreeListWnd* CPOCombo::CreateDropDown()
{
    auto* pWnd = new CDLTreeListWnd(28);
    pWnd->m_bAddEditEnabled = FALSE;
    CDLDBGrid& grid = *pWnd->GetListGrid();
    CString strSql;
    // One row per plan line: a plan with two lines appears twice under the same Code, and the LEFT
    // JOINs keep a plan without lines or a line whose material is missing. The brackets keep both
    // states together when a further condition follows.
    strSql.Format("Select PO.Code,PO.BeginDate,PO.EndDate,PODtl.MateCode,PODtl.Qty,Mate.Name,"
                  "Mate.Script,Mate.Unit FROM (PO LEFT JOIN PODtl ON PO.Code=PODtl.POCode) LEFT "
                  "JOIN Mate ON PODtl.MateCode=Mate.Code WHERE (PO.Checked=%d OR PO.Checked=%d) ",
                  1, 2);
    SetupList(grid, "Produce Plan List", strSql, "PO", "", "CPODlg");
    AddColumn(grid, "Code", "PageCode");
    AddColumn(grid, "BeginDate", "BeginDate", Date);
    AddColumn(grid, "EndDate", "EndDate", Date);
    AddColumn(grid, "MateCode", "MateCode", Text, "PODtl.MateCode");
    AddColumn(grid, "Name", "MateName", Text, "Mate.Name");
    AddColumn(grid, "Script", "Script", Text, "Mate.Script");
    AddColumn(grid, "Unit", "Unit", Text, "Mate.Unit");
    AddColumn(grid, "Qty", "Qty", Quantity, "PODtl.Qty");
    // Key and name are both the plan's code, so rows of the same plan give the same value
    // whichever line is picked.
    SetKeyAndName(grid, 0, 0);
    return pWnd;
}

CDLTreeListWnd* CPODtlCombo::CreateDropDown()
{
    // As in COnHandCombo, just the window is made here and SetupDropDown does the rest.
    auto* pWnd = new CDLTreeListWnd(28);
    pWnd->m_bAddEditEnabled = FALSE;
    return pWnd;
}

// Returns without setting anything when there is no list grid yet, so it has to run after
// CreateDropDown has supplied the window.
void CPODtlCombo::SetupDropDown()
{
    CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid) return;
    SetListTitle("Produce Paln Dtl");
    SetListTable("PODtl");
    // The customer comes from the sales order the line names. A SaleCode with no row in Sale keeps
    // its line, with CustCode null.
    SetListSQL("Select PODtl.*, Sale.CustCode, Mate.IsVirtualMate, Mate.Name, Mate.Script, "
               "Mate.Unit  FROM (PODtl LEFT JOIN Mate On PODtl.MateCode=Mate.Code)  LEFT JOIN Sale "
               "ON PODtl.SaleCode=Sale.Code ");
    // Ties the list to the lines of a single plan by its code; showing another plan's lines means
    // replacing this condition.
    SetListCondition(" POCode='' ");
    SetEditViewClass(EditorClass("CPODlg"));
    AddColumn(*pGrid, "MateCode", "MateCode");
    AddColumn(*pGrid, "Name", "MateName", Text, "Mate.Name");
    AddColumn(*pGrid, "Script", "Script", Text, "Mate.Script");
    AddColumn(*pGrid, "Unit", "Unit", Text, "Mate.Unit");
    AddColumn(*pGrid, "Qty", "Qty", Quantity);
    AddColumn(*pGrid, "SaleCode", "SaleOrder Or StockupOrder");
    AddColumn(*pGrid, "CustCode", "Cust");
    // Column 0 is MateCode, so a pick gives the material of the line and not the plan's code.
    AddListKeyField(0);
    SetListGridOption(0);
}
