/*
 * Builds the editor and the list of the purchase pages. OnCreatePage names the type and key
 * fields, lets the base class create the window, then refills the employees and locks the total. A
 * supplier picked by the user arrives as WM_LOOKUPCHANGED and starts FillPartner, which reads the
 * supplier's rows and writes them into the header controls, not into the stored page. Changes in
 * the line grid lead to UpdateTotal. The two static methods work on stored pages by code instead,
 * and the list passes a fixed description of its query, rights and columns to SetupTradePageList.
 */
#include "pages/BasicPurcDlg.h"
#include "common/Rights.h"
#include "pages/PageEditorSteps.h"
#include "pages/TradePageList.h"

#include <iterator>

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/app/DBWinApp.h"
#include "common/business/PageTotal.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/DataInputViewEx.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "grid/DLLookupCombo.h"
#include "pages/BasicSaleDlg.h"
#include "pages/TradePageList.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/StandardControls.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/controls/PrintEdit.h"

// ------------------------------------------------------------ the editor

IMPLEMENT_DYNCREATE(CBasicPurcDlg, CPageDataInputViewEx)

BEGIN_MESSAGE_MAP(CBasicPurcDlg, CPageDataInputViewEx)
ON_WM_CREATE()
ON_MESSAGE(WM_LOOKUPCHANGED, OnLookupChanged)
END_MESSAGE_MAP()

CBasicPurcDlg::CBasicPurcDlg()
{
    m_strTableName = "Purc";
}

int CBasicPurcDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreatePage(lpCreateStruct);
}

int CBasicPurcDlg::OnCreatePage(LPCREATESTRUCT lpCreateStruct)
{
    m_strTypeFieldName = "TypeCode";
    // Virtual and empty in this class: a derived editor sets its type here, ahead of the header,
    // whose hidden field takes m_strTypeValue.
    InitTypeCode();
    SetKeyFieldName("Code");
    // The steps below look for child controls, so a failed creation ends here and passes MFC's -1
    // on.
    if (CPageDataInputViewEx::OnCreate(lpCreateStruct) == -1) return -1;
    RefillPageEmployees(*this, kPageEmployeeCtrlId);
    // The total comes from the lines, so the user may not type into it. EM_SETREADONLY blocks only
    // typing; the program can still set the text.
    if (auto* pTotal = dynamic_cast<CPrintEdit*>(GetDlgItem(kPurcTotalCtrlId)))
        pTotal->SendMessage(EM_SETREADONLY, 1);
    return 0;
}

LRESULT CBasicPurcDlg::OnLookupChanged(WPARAM wParam, LPARAM lParam)
{
    // Only a supplier the user picked; one set while loading a page keeps
    // the page's own header.
    if (wParam == kPurcSupplierCtrlId && lParam == 0) FillPartner();
    return 0;
}

void CBasicPurcDlg::CreateHeadCtrls()
{
    CPageDataInputViewEx::CreateHeadCtrls();
    AddDbObject(RUNTIME_CLASS(CPrintEdit), kKeyFieldCtrlId, "编号", "Code", kFieldString, 1,
                "17.7451%", "8.8962%", "33", "16", "22.2549%", "8.8962%", "105", "16", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CDateTimeMC), 252, "Order Date", "PurcDate", kFieldDate, 1,
                "49.5098%", "8.8962%", "33", "16", "56.1765%", "8.5667%", "85", "22", 1, 1, "");
    // The supplier lookup belongs to purchasing and is found by its name.
    if (const CRuntimeClass* pSupp = GetRuntimeClassByName("CSuppCombo"))
        if (CDbObject* p = AddDbObject(pSupp, kPurcSupplierCtrlId, "Supplier", "SuppCode",
                                       kFieldString, 1, "17.7451%", "13.6738%", "33", "16",
                                       "17.7451%", "17.2982%", "238", "16", 1, 1, ""))
            p->SetExtSize(650, 300);
    // FillPartner writes to the address, contact, telephone and fax fields by their literal
    // numbers, 254 to 257 and 259 to 261. A field renumbered here has to be renumbered there too.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 255, "Address", "Address", kFieldString, 1, "49.4118%",
                "13.6738%", "33", "16", "49.6078%", "17.2982%", "268", "16", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 254, "Contact", "Contact", kFieldString, 1, "17.7451%",
                "22.2405%", "50", "16", "17.7451%", "25.7002%", "105", "16", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 256, "Tel", "Tel", kFieldString, 1, "32.7451%",
                "22.2405%", "33", "16", "32.7451%", "25.7002%", "122", "16", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 257, "Fax", "Fax", kFieldString, 1, "49.6078%",
                "22.2405%", "33", "16", "49.6078%", "25.7002%", "105", "16", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 267, "Produce Plan", "POCode", kFieldString, 1,
                "65.9804%", "22.2405%", "99", "16", "65.9804%", "25.7002%", "137", "16", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CDateTimeMC), 258, "Ship Date", "ShipDate", kFieldDate, 1, "17.7451%",
                "31.7957%", "68", "16", "17.7451%", "35.0906%", "105", "22", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 259, "Ship Address", "ShipAddress", kFieldString, 1,
                "32.7451%", "31.7957%", "68", "16", "32.7451%", "35.2554%", "122", "16", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 260, "Ship Contact", "ShipContact", kFieldString, 1,
                "49.6078%", "31.7957%", "86", "16", "49.6078%", "35.2554%", "105", "16", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CPrintEdit), 261, "Ship Tel", "ShipTel", kFieldString, 1, "65.9804%",
                "31.7957%", "68", "16", "65.9804%", "35.2554%", "137", "16", 1, 1, "");
    if (CDbObject* pPay = AddDbObject(RUNTIME_CLASS(CPayStyleCombo), 263, "Pay Style",
                                      "PayStyleCode", kFieldString, 1, "17.8431%", "64.5799%", "68",
                                      "16", "17.8431%", "67.8748%", "90", "16", 1, 1, ""))
        pPay->SetExtSize(650, 300);
    AddDbObject(RUNTIME_CLASS(CDateTimeMC), 264, "Pay Date", "PayDate", kFieldDate, 1, "30.8824%",
                "64.5799%", "68", "16", "30.8824%", "67.8748%", "90", "22", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CReadOnlyEdit), kPurcTotalCtrlId, "All Total", "Total",
                kFieldTotalMoney, 1, "67.9412%", "64.9094%", "50", "16", "74.2157%", "65.0741%",
                "120", "16", 1, 1, "");
    AddDbObject(RUNTIME_CLASS(CNotesEdit), 266, "Notes", "Notes", kFieldString, 1, "16.3725%",
                "72.8171%", "33", "16", "16.2745%", "76.2768%", "70.0000%", "10.2175%", 1, 1, "");
    // Hidden: carries the page type into every new page.
    AddDbObject(RUNTIME_CLASS(CPrintEdit), kStyleCodeCtrlId, "类型", m_strTypeFieldName,
                kFieldNumber, 1, "17.5%", "25.2%", "142", "16", "31%", "25.2%", "142", "16", 0, 0,
                m_strTypeValue);
    // The purchase module's line grid, found by its class name; the view
    // collects it as the first sub page once the layout is loaded.
    if (const CRuntimeClass* pGrid = GetRuntimeClassByName("CPurcDetailGrid"))
        AddDbObject(pGrid, kPurcDetailGridId, "", "", kFieldString, 1, "43.1373%", "72.8171%", "33",
                    "15", "16.3725%", "39.2092%", "70.0000%", "24.2175%", 1, 1, "");
}

BOOL CBasicPurcDlg::OnRenameCode(const CString& strNewCode, const CString& strOldCode)
{
    // Both tables hold the page's code in PurcCode. Another table that refers to a page this way
    // has to join the list, or its rows keep the old code after a rename.
    return RenamePageLinks({"SuppRev", "PurcDtl"}, "PurcCode", strNewCode, strOldCode);
}

void CBasicPurcDlg::UpdateTotal()
{
    ShowPageLinesTotal(*this, "Purc", kPurcTotalCtrlId, kPurcDetailGridId);
}

// Fills the header in two passes: the supplier's own row in Supp gives the address, telephone, fax
// and a first contact, then SuppContact gives the contact person. A missing combo or an unknown
// supplier ends it before a field is touched.
void CBasicPurcDlg::FillPartner()
{
    auto* pCombo = dynamic_cast<CDLLookupCombo*>(GetDlgItem(kPurcSupplierCtrlId));
    if (!pCombo) return;
    // SqlQuote supplies the quotes, which is why %s stands without them in both queries below.
    const CString strCode = SqlQuote(pCombo->GetCode());
    CString strSql;
    strSql.Format("Select * from Supp Where Code=%s ", strCode.GetString());
    RecordsetPtr pSet = OpenSet(strSql);
    if (!pSet) return;
    // No such supplier: the header stays as it is, and the set is closed here because this return
    // skips the CloseSet further down.
    if (pSet->IsEOF())
    {
        CloseSet(pSet);
        return;
    }
    // A layout need not contain all of these fields; one that is missing is skipped and the others
    // are still filled.
    auto setText = [this](UINT nID, const CString& strText)
    {
        if (CWnd* pWnd = GetDlgItem(nID)) pWnd->SetWindowText(strText);
    };
    // These three values are held in strings because each goes to two fields: the contact to 254
    // and 260, the telephone to 256 and 261, the address to 255 and 259. The fax has only field
    // 257, as the ship-to block has none.
    const CString strContact = GetFieldString(pSet, "ContactName");
    const CString strTel = GetFieldString(pSet, "Tel1");
    const CString strAddress = GetFieldString(pSet, "Address");
    setText(254, strContact);
    setText(260, strContact);
    setText(256, strTel);
    setText(261, strTel);
    setText(257, GetFieldString(pSet, "Fax"));
    setText(255, strAddress);
    setText(259, strAddress);
    // Closed before pSet is used again for the second query.
    CloseSet(pSet);

    strSql.Format("Select SuppContact.* from SuppContact Left Join Supp On "
                  "SuppContact.SuppCode=Supp.Code Where SuppCode=%s ",
                  strCode.GetString());
    pSet = OpenSet(strSql);
    if (!pSet) return;
    // Replaces only the contact written to 254 above; the ship contact in 260 stays. With "A" as
    // ContactName in Supp and "B" in SuppContact, the page ends with contact B and ship contact A.
    setText(254, GetFieldString(pSet, "ContactName"));
    CloseSet(pSet);
    // Comes last, when the header controls already hold the new supplier's data.
    RequerySubPages();
}

void CBasicPurcDlg::RequerySubPages()
{
    RequeryGridSubPages(*this);
}

int CBasicPurcDlg::RecomputePurcTotal(const CString& strPageCode)
{
    // The leading :: picks the free function of the same name. Without it the method would call
    // itself without end.
    return ::RecomputePurcTotal(strPageCode);
}

int CBasicPurcDlg::CopySuppContactToPurc(const CString& strPageCode, const CString& strSuppCode)
{
    // Only a result of exactly 1 is reported as success; another value, such as 0 or 2, becomes 0.
    // The :: is needed here too, to reach the free function.
    return ::CopySuppContactToPurc(strPageCode, strSuppCode) == 1 ? 1 : 0;
}

// ------------------------------------------------------------- the list

IMPLEMENT_DYNCREATE(CBasicPurcView, CBasicPageViewEx)

void CBasicPurcView::SetupList()
{
    // The second entry names the real column where the first is just an alias in the query:
    // SuppName stands for Supp.Name and EmplName for Empl.Name. Fields taken straight from Purc
    // leave it empty. Rows that stop after the width take the default for the last member.
    static const ListColumnSpec columns[] = {
        {"Checked", "", "CurState", GridField3State, kTradeListColumnWidth, 2},
        {"Code", "", "PageCode", GridFieldString, kTradeListColumnWidth},
        {"PurcDate", "", "Order Date", GridFieldDate, kTradeListColumnWidth, 2},
        {"SuppCode", "", "Supplier Code", GridFieldString, kTradeListColumnWidth},
        {"SuppName", "Supp.Name", "Supplier Name", GridFieldString, kTradeListColumnWidth},
        {"PayDate", "", "Pay Date", GridFieldDate, kTradeListColumnWidth, 2},
        {"Total", "", "SubTotal", GridFieldTotalMoney, kTradeListColumnWidth, 1},
        {"Notes", "", "Notes", GridFieldNotes, kTradeListColumnWidth},
        {"EmplName", "Empl.Name", "Purcs", GridFieldString, kTradeListColumnWidth},
        {"CreateDate", "", "CreateDate", GridFieldDate, kTradeListColumnWidth},
    };
    // Static like the columns, so both are built once and remain valid after SetupList returns.
    // The aliases SuppName and EmplName in the query have to match the field names above. The left
    // joins keep pages without a supplier or employee.
    static const TradePageList list = {
        "Select Purc.*, Supp.Name As SuppName, Empl.Name AS EmplName from (Purc Left "
        "Join Supp On Purc.SuppCode=Supp.Code) LEFT JOIN Empl ON Purc.EmplCode=Empl.Code",
        "Purc",
        {RightsByte::PurchaseEnquire, RightsByte::PurchaseOrder, RightsByte::PurcReturn},
        columns};
    // SetupPageKind is passed as a lambda, so it runs when SetupTradePageList calls it and not
    // before. The lambda captures this and so must not be used after the view is gone.
    SetupTradePageList(*m_pGrid, list, m_sTypeValue, [this] { return SetupPageKind(); });
}
