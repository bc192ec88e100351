#include "modules/masterdata/PartnerPage.h"

#include "common/LanguageTable.h"
#include "common/business/DataAdjust.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "modules/masterdata/MasterRecordKinds.h"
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

// Every table that names a customer: orders, sale prices, contacts,
// actions, receipts, the receivable journal, opening balances, material
// prices, receivable rows and stock pages.
constexpr MasterCodeColumn kCustRenames[] = {
    {"Sale", "CustCode"},       {"SalePrice", "CustCode"}, {"CustContact", "CustCode"},
    {"CustAction", "CustCode"}, {"Gathering", "CustCode"}, {"RevAccTrans", "CustCode"},
    {"RevInitDtl", "CustCode"}, {"MatePrice", "CustCode"}, {"ReceivableAccount", "CustCode"},
    {"InOut", "CustCode"}};

// The same for a supplier, and the materials it was last bought from.
constexpr MasterCodeColumn kSuppRenames[] = {
    {"Purc", "SuppCode"},       {"PurcPrice", "SuppCode"}, {"SuppContact", "SuppCode"},
    {"SuppAction", "SuppCode"}, {"Payment", "SuppCode"},   {"PayAccTrans", "SuppCode"},
    {"PayInitDtl", "SuppCode"}, {"SuppRev", "SuppCode"},   {"InOut", "SuppCode"},
    {"Mate", "LastSuppCode"}};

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
    "Customer", "Customer", kCustRenames,    nullptr, nullptr};

const MasterRecordKind kSuppPageKind = {
    "Supp",     "",         "Supplier List", 16,     nullptr, RUNTIME_CLASS(CSuppDlg),
    "Supplier", "Supplier", kSuppRenames,    nullptr, nullptr};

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
