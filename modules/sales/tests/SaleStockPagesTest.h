// The fixture of the sale stock-page tests: the sales fixture with the
// stored layouts of the delivery, the return-in and the quick sale, the
// master data's stock lookup standing in under its name (testing/
// stand_ins), two stocks, a customer, three materials and the helpers that
// pick in lookups.
#pragma once

#include "SalesTest.h"

#include "grid/DLLookupCombo.h"
#include "platform/data/Connection.h"
#include "testing/stand_ins/MasterDataStandIns.h"

#include <string>
#include <vector>

class SaleStockPagesTest : public SalesTest
{
protected:
    using Strings = std::vector<std::string>;

    void SetUpAccount() override
    {
        SalesTest::SetUpAccount();
        AfxRegisterClass(RUNTIME_CLASS(CStockFieldStandIn));
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_6" || row.strTable == "Form_21" || row.strTable == "Form_44")
                Exec(row.strInsert);
    }
    void SetUp() override
    {
        SalesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The account is not started, so every page date is in its period.
        Exec("UPDATE UserInfo SET CurAccState=0, SaleOut_To_Sale=1, SaleRetIn_To_SaleRet=1");
        Build()
            .Stock("A", "Main")
            .Stock("B", "Returns")
            .Cust("C1")
            .Mate("M1", {.name = "Bolt", .stockCode = "A", .qtyDot = 0})
            .Mate("M2", {.name = "Nut", .stockCode = "A", .qtyDot = 0})
            .Mate("M3", {.name = "Washer", .stockCode = "A", .qtyDot = 0});
        Exec("UPDATE Mate SET Unit='pcs' WHERE Code='M1'");
        Exec("UPDATE Mate SET Unit='kg' WHERE Code='M2'");
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        SalesTest::TearDown();
    }

    // A sale page of the kind with lines "material qty posted".
    struct Line
    {
        const char* pszMate;
        double dQty;
        double dPosted = 0;
        double dPrice = 2;
    };
    void SalePage(const char* pszCode, const char* pszType, int nChecked, std::vector<Line> lines)
    {
        Build().SaleOrder(pszCode, {.checked = nChecked, .typeCode = pszType, .custCode = "C1"});
        for (const Line& l : lines)
            Build().SaleLine(pszCode, l.pszMate, l.dQty, l.dPrice, l.dPosted);
    }

    static CDLDBGrid* Lines(CWnd& v)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(kInOutDetailGridId));
    }
    // The user picks the code in the header lookup.
    static void Choose(CWnd& v, UINT nID, const char* pszCode)
    {
        auto* pCombo = dynamic_cast<CDLLookupCombo*>(v.GetDlgItem(nID));
        ASSERT_NE(pCombo, nullptr);
        pCombo->SetCode(pszCode);
        pCombo->SetModified(TRUE);
        pCombo->NotifyParentChanged();
        RunUntilIdle();
    }
    // The first cells of the lookup's list (requeried when asked).
    static Strings ListCodes(CDLLookupCombo& combo, int nCol = 0)
    {
        Strings codes;
        CDLDBGrid& list = *combo.GetListGrid();
        for (int n = 0; n < list.GetRowCount(); ++n)
            if (list.GetRowState(n) == GridRowLoaded) codes.push_back(list.GetCellText(n, nCol).str());
        return codes;
    }
    // Picks the row of the lookup's list whose first cell is the code into
    // the grid's row, as the user does in the cell's drop-down.
    void PickInCell(CDLDBGrid& g, int nRow, CDLLookupCombo& combo, const char* pszCode)
    {
        g.SetFocus();
        g.SetCurCell(nRow, g.GetFieldIndex("MateCode"));
        RunUntilIdle();
        CDLDBGrid& list = *combo.GetListGrid();
        int nListRow = -1;
        for (int n = 0; n < list.GetRowCount(); ++n)
            if (list.GetCellText(n, 0) == pszCode) nListRow = n;
        ASSERT_GE(nListRow, 0) << pszCode;
        list.SetCurCell(nListRow, 0);
        combo.OnListSelect();
        RunUntilIdle();
        // Leaving the cell takes the editor's code into it.
        g.SetCurCell(nRow, g.GetFieldIndex("Name"));
        RunUntilIdle();
    }
    // The grid's rows that hold data: "material/qty/state".
    static Strings RowTexts(CDLDBGrid& g)
    {
        Strings rows;
        for (int n = 0; n < g.GetRowCount(); ++n)
            if (g.GetRowState(n) != GridRowBlank)
                rows.push_back(g.GetCellTextByName(n, "MateCode").str() + "/" +
                               std::to_string(atoi(g.GetCellTextByName(n, "Qty"))) + "/" +
                               std::to_string(g.GetRowState(n)));
        return rows;
    }
    // Each column's field name, "|"-joined.
    static std::string Names(const CDLDBGrid& g)
    {
        std::string s;
        for (int c = 0; c < g.GetFieldCount(); ++c)
            s += (c ? "|" : "") + g.GetFieldName(c).str();
        return s;
    }
};
