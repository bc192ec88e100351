#include "modules/masterdata/PartnerPage.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/business/CodeColumns.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/business/DataAdjust.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "modules/masterdata/MasterRecordKinds.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/DateTimeCtrl.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

IMPLEMENT_DYNAMIC(CPartnerPage, CMasterRecordPage)
IMPLEMENT_DYNCREATE(CCustDlg, CPartnerPage)
IMPLEMENT_DYNCREATE(CSuppDlg, CPartnerPage)
IMPLEMENT_DYNAMIC(CPartnerContactGrid, CDLDBGrid)
IMPLEMENT_DYNCREATE(CCustContactGrid, CPartnerContactGrid)
IMPLEMENT_DYNCREATE(CSuppContactGrid, CPartnerContactGrid)

BEGIN_MESSAGE_MAP(CPartnerPage, CMasterRecordPage)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace
{

// Every column that names a customer: its orders, prices, contacts,
// actions, receipts, journal, opening balances and stock pages, found in
// the account's catalogue.
bool HoldsCustCode(const CString&, const CString& strColumn, CString&)
{
    return NameEndsWith(strColumn, "CustCode");
}

// Whether the column names a stock or a workroom, as the stock rename sees
// it: an outsourcer stands in for a stock there.
bool IsStockColumn(const CString& strColumn)
{
    return NameEndsWith(strColumn, "StockCode") || strColumn.CompareNoCase("InStock") == 0 ||
           strColumn.CompareNoCase("OutStock") == 0;
}

// Every column that names a supplier: its pages, prices, contacts, actions,
// payments, journal and opening balances and the materials last bought from
// it (the SuppCode columns), the outside supplier of routing steps and
// completion rows (ExtSupp), the processor of an outsourcing order (its
// workroom column), and where an outsourcer stands in for a stock: the
// stocks of pages, the on-hand cells and the stock journal.
bool HoldsSuppCode(const CString& strTable, const CString& strColumn, CString& strAlso)
{
    if (NameEndsWith(strColumn, "SuppCode") || NameEndsWith(strColumn, "ExtSupp")) return true;
    if (strTable.CompareNoCase("ProduceOrder") == 0 &&
        strColumn.CompareNoCase("WorkRoomCode") == 0)
    {
        strAlso.Format("TypeCode='%d'", ProduceOrderTypeCode::ExtProduce);
        return true;
    }
    return IsStockColumn(strColumn);
}

// Whether a stock or workroom has the code; TRUE also when the question
// could not be asked (shown), so no rename goes past it.
bool StockHasCode(const CString& strCode)
{
    RecordsetPtr pSet = OpenSet("SELECT COUNT(*) AS N FROM StockWorkroom WHERE Code=?",
                                {_variant_t(strCode.GetString())});
    if (!pSet) return true;
    const bool bHas = pSet->IsEOF() || GetFieldDouble(pSet, "N") > 0;
    CloseSet(pSet);
    return bHas;
}

// The grid's default column width.
constexpr int kDefaultWidth = 75;

// The contact columns, all saved; a date is picked from a calendar.
constexpr GridColumnRow kContactColumns[] = {
    {"ContactName", "", "ContactName", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"Title", "", "Title", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"OfficeTel", "", "OfficeTel", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"HandPhone", "", "HandPhone", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"WebSite", "", "WebSite", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"EMail", "", "EMail", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"HomeTel", "", "HomeTel", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"QQICQ", "", "QQ/ICQ", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"QQICQName", "", "QQICQName", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"MSN", "", "MSN", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"Sex", "", "Sex", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"Birthday", "", "Birthday", GridFieldDate, kDefaultWidth, 0, 0, 1},
    {"Intresting", "", "Intresting", GridFieldString, kDefaultWidth, 0, 0, 1},
    {"Notes", "", "Notes", GridFieldNotes, kDefaultWidth, 0, 0, 1}};

} // namespace

const MasterRecordKind kCustPageKind = {
    "Cust",     "",         "Customer List", 14,     nullptr, RUNTIME_CLASS(CCustDlg),
    "Customer", "Customer", {},              nullptr, &HoldsCustCode};

const MasterRecordKind kSuppPageKind = {
    "Supp",     "",         "Supplier List", 16,     nullptr, RUNTIME_CLASS(CSuppDlg),
    "Supplier", "Supplier", {},              nullptr, &HoldsSuppCode};

// ------------------------------------------------------------- the pages

CPartnerPage::CPartnerPage(const MasterRecordKind& kind, int (*pfnSyncContact)(const CString&))
    : CMasterRecordPage(kind), m_pfnSyncContact(pfnSyncContact)
{
}

int CPartnerPage::MasterPageOnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CodePageOnCreate(lpCreateStruct) == -1) return -1;
    if (auto* pCombo = dynamic_cast<CEmployeeCombo*>(GetDlgItem(353)))
    {
        pCombo->SetOptions(0, 0, 0);
        pCombo->Refill();
    }
    return 0;
}

int CPartnerPage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return MasterPageOnCreate(lpCreateStruct);
}

BOOL CPartnerPage::SaveRecord()
{
    // A refused save copies nothing, and an empty code would copy into
    // every partner.
    if (!CMasterRecordPage::SaveRecord()) return FALSE;
    if (!GetCode().IsEmpty()) m_pfnSyncContact(GetCode());
    return TRUE;
}

CCustDlg::CCustDlg() : CPartnerPage(kCustPageKind, &SyncCustContact) {}

CSuppDlg::CSuppDlg() : CPartnerPage(kSuppPageKind, &SyncSuppContact) {}

BOOL CSuppDlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    // The on-hand cells, pages and journal rows of a stock with the old or
    // the new code could not be told from the supplier's own.
    for (const CString& strCode : {strOldCode, strNewCode})
        if (StockHasCode(strCode))
        {
            CString strText;
            strText.Format(TranslateText("A stock or workroom has the code %s: its stock cells "
                                         "could not be told from the supplier's, so the code "
                                         "can't be changed!"),
                           strCode.GetString());
            AfxMessageBox(strText);
            return FALSE;
        }
    return CPartnerPage::OnRenameCode(strNewCode, strOldCode);
}

void CSuppDlg::CreateHeadCtrls()
{
    CPartnerPage::CreateHeadCtrls();
    struct Row
    {
        int nID;
        const char* pszCaption;
        const char* pszField;
        int x1, y1, w1, h1, x2, y2, w2, h2;
    };
    static const Row rows[] = {{248, "编号", "Code", 171, 54, 40, 18, 207, 54, 138, 18},
                               {251, "Name", "Name", 197, 82, 68, 15, 197, 104, 205, 16},
                               {252, "Tel1", "Tel1", 197, 128, 50, 15, 197, 147, 205, 16},
                               {253, "Tel2", "Tel2", 197, 166, 50, 15, 197, 186, 205, 16},
                               {254, "Fax", "Fax", 197, 206, 33, 15, 197, 223, 205, 16},
                               {255, "Address", "Address", 425, 82, 33, 15, 425, 104, 205, 16},
                               {256, "Post", "Post", 425, 128, 33, 15, 425, 147, 205, 16},
                               {257, "Reg No", "CompNo", 425, 206, 85, 15, 425, 223, 205, 16},
                               {258, "Bank", "Bank", 425, 247, 68, 15, 425, 266, 205, 16},
                               {259, "Bank No", "BankNo", 425, 285, 33, 15, 425, 302, 205, 16},
                               {260, "Tax No", "TaxNo", 425, 321, 33, 15, 425, 339, 205, 16}};
    const auto num = [](int n)
    {
        CString s;
        s.Format("%d", n);
        return s;
    };
    for (const Row& r : rows)
        AddDbObject(RUNTIME_CLASS(CPrintEdit), r.nID, r.pszCaption, r.pszField, kFieldString, 1,
                    PixelToPercentX(r.x1), PixelToPercentY(r.y1), num(r.w1), num(r.h1),
                    PixelToPercentX(r.x2), PixelToPercentY(r.y2), num(r.w2), num(r.h2), 1, 1, "",
                    "", "", 0, 0, -1, -1);
    if (CDbObject* pEmployee = AddDbObject(
            RUNTIME_CLASS(CEmployeeCombo), 353, "Employee", "EmplCode", kFieldString, 1,
            PixelToPercentX(425), PixelToPercentY(166), "68", "15", PixelToPercentX(425),
            PixelToPercentY(186), "205", "16", 1, 1, "", "", "", 0, 0, -1, -1))
        pEmployee->SetExtSize(650, 300);
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 266, "Notes", "Notes", kFieldString, 1,
                PixelToPercentX(171), PixelToPercentY(379), "33", "15", PixelToPercentX(171),
                PixelToPercentY(397), PixelToPercentX(490), PixelToPercentY(91), 1, 1, "", "", "",
                0, 0, -1, -1);
    // The type code a new supplier starts with; hidden, and bound to
    // nothing while the page has no type field.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 249, "Type", GetTypeFieldName(), kFieldNumber, 1,
                "17.5%", "25.2%", "142", "22", "31%", "25.2%", "142", "22", 0, 0,
                GetTypeCodeValue(), "", "", 0, 0, -1, -1);
    AddDbObject(RUNTIME_CLASS(CSuppContactGrid), 201, "", "", kFieldString, 1, "43.0905%",
                "72.8310%", "33", "16", "3.6432%", "30.1370%", "32.1608%", "54.7945%", 1, 1, "", "",
                "", 0, 0, -1, -1);
    AddSubPage(GetDlgItem(201));
    SelectSubPage(0);
}

// ------------------------------------------------------ the contact grids

CPartnerContactGrid::CPartnerContactGrid(const char* pszTable, const char* pszOrderBy,
                                         const char* pszLinkField)
    : m_pszTable(pszTable), m_pszOrderBy(pszOrderBy), m_pszLinkField(pszLinkField)
{
}

CCustContactGrid::CCustContactGrid()
    : CPartnerContactGrid("CustContact", "CustContact.ID", "CustCode")
{
}

CSuppContactGrid::CSuppContactGrid() : CPartnerContactGrid("SuppContact", "ID", "SuppCode") {}

void CPartnerContactGrid::SetupColumns()
{
    SQLText.Format("Select %s.* From %s", m_pszTable, m_pszTable);
    TableName = m_pszTable;
    OrderBy = m_pszOrderBy;
    UniqueField = 0;
    ParentFieldList.Add(m_pszLinkField);
    ParentFieldValues.Add(CString());

    AddField({.pszField = "ID",
              .pszCaption = "ID",
              .nType = GridFieldNumber,
              .nWidth = 30,
              .nAlign = 1,
              .nHidden = 1});
    AddField({.pszField = m_pszLinkField,
              .pszCaption = m_pszLinkField,
              .nType = GridFieldString,
              .nWidth = 30,
              .nHidden = 1});
    for (GridColumnRow c : kContactColumns)
    {
        if (c.nType == GridFieldDate)
        {
            auto* pDate = new CDateTimeMC;
            if (pDate->Create(WS_CHILD | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 0, 0),
                              this, kBirthdayEditorId))
            {
                c.pEditor = pDate;
                c.nEditType = GridEditDate;
            }
            else
                delete pDate;
        }
        AddField(c);
    }
    AddKeyField(GetFieldIndex("ContactName"));
}
