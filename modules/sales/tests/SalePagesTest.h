// The fixture of the sale page tests: the sales fixture with the stored
// layouts of the quote, order, return and stock-up order, a main stock and
// a customer, and the helpers the list commands need (selecting codes, a
// recording opener, the bill-of-materials view standing in under its name).
#pragma once

#include "SalesTest.h"

#include "common/LanguageTable.h"
#include "lists/VQTreeView.h"
#include "platform/win/res/Menu.h"
#include "transmit/PageTransmit.h"
#include "platform/data/Connection.h"

#include <string>
#include <vector>

// Stands in for the planning module's bill-of-materials view.
class CBOMView : public VQTreeView
{
    DECLARE_DYNCREATE(CBOMView)
};

// Records the made pages a command offers to open.
class CRecordingOpener : public IMadePageOpener
{
public:
    void OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                      const CString& strCode) override
    {
        m_opened.push_back(std::string(lpszListClass) + " " + lpszEditorClass + " " +
                           strCode.GetString());
    }
    std::vector<std::string> m_opened;
};

class SalePagesTest : public SalesTest
{
protected:
    void SetUpAccount() override
    {
        SalesTest::SetUpAccount();
        AfxRegisterClass(RUNTIME_CLASS(CBOMView));
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_1" || row.strTable == "Form_2" || row.strTable == "Form_20" ||
                row.strTable == "Form_53")
                Exec(row.strInsert);
    }
    void SetUp() override
    {
        SalesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Build()
            .Stock("A")
            .Stock("B")
            .Cust("C1")
            .Mate("M1", {.name = "Bolt", .stockCode = "A", .qtyDot = 0})
            .Mate("M2", {.name = "Nut", .stockCode = "B", .qtyDot = 0})
            .Mate("V1", {.stockCode = "A", .qtyDot = 0, .isVirtual = true});
        Exec("UPDATE Mate SET SalePrice=12.5, Unit='pcs' WHERE Code='M1'");
        Exec("UPDATE Mate SET SalePrice=3, Unit='kg' WHERE Code='M2'");
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        SalesTest::TearDown();
    }

    // A page of the kind (TypeCode) with lines "material qty price posted".
    struct Line
    {
        const char* pszMate;
        double dQty;
        double dPrice = 0;
        double dPosted = 0;
    };
    void Page(const char* pszCode, const char* pszType, int nChecked, std::vector<Line> lines)
    {
        Build().SaleOrder(pszCode, {.checked = nChecked, .typeCode = pszType, .custCode = "C1"});
        for (const Line& l : lines)
            Build().SaleLine(pszCode, l.pszMate, l.dQty, l.dPrice, l.dPosted);
    }
    double Field(const char* pszSql) { return Number(pszSql); }
    double OnSaleOrder(const char* pszMate)
    {
        return Number(CString("SELECT OnSaleOrder FROM Mate WHERE Code='") + pszMate + "'");
    }
    double State(const char* pszCode)
    {
        return Number(CString("SELECT Checked FROM Sale WHERE Code='") + pszCode + "'");
    }

    static std::vector<int> RowsOf(CDLDBGrid& g, std::initializer_list<const char*> codes)
    {
        std::vector<int> rows;
        for (const char* pszCode : codes)
            for (int n = 0; n < g.GetRowCount(); ++n)
                if (g.GetCellText(n, g.GetKeyColumn()) == pszCode) rows.push_back(n);
        return rows;
    }
    static void SelectCodes(CDLDBGrid& g, std::initializer_list<const char*> codes)
    {
        g.Requery();
        const std::vector<int> rows = RowsOf(g, codes);
        ASSERT_EQ(rows.size(), codes.size());
        g.ClearSelection();
        g.SetCurCell(rows[0], 0);
        for (int nRow : rows)
            g.SelectRow(nRow, TRUE);
    }
    // Whether the item of the popup is greyed.
    template <class T> static bool Greyed(T& view, UINT nID)
    {
        CMenu menu;
        if (!menu.CreatePopupMenu()) return false;
        view.BuildContextMenu(&menu);
        return (menu.GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
};

// A translated message with the page code in it.
inline std::string Formatted(const char* pszKey, const char* pszCode)
{
    CString str;
    str.Format(TranslateText(pszKey).GetString(), pszCode);
    return str.str();
}
