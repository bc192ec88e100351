// fab_road_account: the account tool of the roads, the scripts that drive
// the real program under a virtual display. It works on an account copy
// through the data layer, which knows the account's GBK length function and
// date collation:
//
//   fab_road_account <account> <row set>     writes the named starting rows
//   fab_road_account <account> --query <sql> prints the rows of a query,
//                                            one line each, columns by "|"
//   fab_road_account <account> --reconcile   checks the account's books
//                                            against each other; prints each
//                                            disagreement and exits 1 if any
//   fab_road_account <account> --serve       answers queries and reconciles
//                                            one after another (below)
//
// A road asks the account hundreds of times, mostly while it waits for a
// save to arrive; with --serve one process answers them all instead of a
// process (and a sanitizer start-up) each. Each request on standard input
// ends with a NUL byte: "Q" and the SQL for a query, "R" to reconcile. The
// answer is the same lines the one-off call prints on standard output, the
// lines it would print on standard error each after a 0x1F byte, and a last
// line of a 0x1E byte and the exit code the one-off call would have. The
// account is opened afresh for the first request and whenever another file
// has taken its path, and each request reads it in a transaction of its own,
// so an answer sees everything saved before the request.
//
// Row sets are named after the module road that needs them; each fills in
// what the sample account lacks.
#include "platform/base/ComError.h"
#include "platform/base/Time.h"
#include "platform/base/Variant.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/Field.h"
#include "platform/data/Recordset.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace
{

// The first stock the account was given; empty without one.
CString FirstStock(const ConnectionPtr& pConnection)
{
    Recordset rs;
    rs.Open("SELECT Code FROM StockWorkroom ORDER BY ID", pConnection);
    return rs.IsEOF() ? CString() : static_cast<CString>(rs.GetFields()[0L].GetValue());
}

// The master data road: a material whose main stock is a sample stock, so
// renaming that stock has a reference to carry.
void MasterDataRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    CAccountBuilder(pConnection).Mate("RM-001", {.name = "Road material", .stockCode = strStock});
}

// The stock pages road: two materials with a lot each, the account not
// started and its period the current month, so pages entered today are in
// it.
void StockPagesRows(const ConnectionPtr& pConnection)
{
    if (FirstStock(pConnection).IsEmpty()) throw std::runtime_error("the account holds no stock");
    CAccountBuilder(pConnection)
        .Mate("RS-001", {.name = "Road steel"})
        .Mate("RS-002", {.name = "Road bolt"})
        .Lot("RS-001", "LOT-A")
        .Lot("RS-002", "LOT-B");
    const CTime now = CTime::GetCurrentTime();
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=0, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder(pConnection).Row(strSql);
}

// The on-hand road: a material with a lot, its main stock the first sample
// stock, the account not started and
// its period the current month, so its on-hand rows can still be entered on
// the material page and the pages of today fall in the period.
void StockOnHandRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    CAccountBuilder(pConnection)
        .Mate("RO-001", {.name = "Road nut", .stockCode = strStock})
        .Lot("RO-001", "LOT-R");
    const CTime now = CTime::GetCurrentTime();
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=0, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder(pConnection).Row(strSql);
}

// The system started, so the main window shows every menu (the Sale menu
// with the customer actions among them).
void CustomerRows(const ConnectionPtr& pConnection)
{
    CAccountBuilder(pConnection).Row("UPDATE UserInfo SET CurAccState=1");
}

// The purchase order road: the account started (the purchase lists are
// greyed before), a supplier with a contact person, and two bought
// materials with their last purchase prices.
void PurchaseOrderRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    CAccountBuilder build(pConnection);
    build.Row("UPDATE UserInfo SET CurAccState=1");
    build.Supp("SP-001")
        .Row("UPDATE Supp SET Name='Road Supplier', ContactName='Ms Li', Tel1='555-0101', "
             "Address='1 Harbour Road' WHERE Code='SP-001'")
        .Row("INSERT INTO SuppContact(SuppCode, ContactName) VALUES('SP-001', 'Mr Wang')");
    build.Mate("RM-101", {.name = "Road bolt", .stockCode = strStock})
        .Mate("RM-102", {.name = "Road nut", .stockCode = strStock})
        .Row("UPDATE Mate SET LastPurcPrice=2.5, Unit='pcs' WHERE Code='RM-101'")
        .Row("UPDATE Mate SET LastPurcPrice=4, Unit='pcs' WHERE Code='RM-102'");
}

// The production routings road: a material on hand in a sample stock, a
// checked produce order whose material list holds it, and the account not
// started with its period the current month, so the road starts it and the
// pages entered today are in it.
void ProductionRoutingsRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    const CTime now = CTime::GetCurrentTime();
    CAccountBuilder build(pConnection);
    build.Mate("RP-001", {.name = "Road plate", .stockCode = strStock})
        .OnHand(strStock, "RP-001", "P01", 50)
        .ProduceOrder("PO-ROAD", {.date = now.Format("%Y-%m-%d"), .checked = 1})
        .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('PO-ROAD', "
             "'RP-001', 20)");
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=0, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0, TakeMate_To_Produce=1",
                  now.GetMonth(), now.GetYear());
    build.Row(strSql);
}

// The production receipts road: the account started in the current month,
// a product made in house in two work procedures of the first department
// whose main stock is the first sample stock, and a checked produce order
// of today for 10 of it.
void ProduceInRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    Recordset rs;
    rs.Open("SELECT Code FROM Department ORDER BY ID", pConnection);
    if (rs.IsEOF()) throw std::runtime_error("the account holds no department");
    const _variant_t depart(static_cast<CString>(rs.GetFields()[0L].GetValue()).GetString());
    rs.Close();
    const CTime now = CTime::GetCurrentTime();
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder build(pConnection);
    build.Row(strSql)
        .Mate("PI-001",
              {.name = "Road frame", .typeCode = "1", .stockCode = strStock, .fromType = 1})
        .WorkProcedure("CUT")
        .WorkProcedure("WELD")
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom) VALUES('PI-001', "
             "'CUT', 0, ?)",
             {depart})
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom) VALUES('PI-001', "
             "'WELD', 0, ?)",
             {depart})
        .ProduceOrder("PO-PI", {.date = now.Format("%Y-%m-%d"), .checked = 1})
        .ProduceOrderLine("PO-PI", "PI-001", 10);
}

// The production orders road: the account started in the current month, a
// product made in house with a routing of two work procedures done in the
// first department, a bill of materials of two materials used at the first
// procedure, and those materials on hand in the first sample stock.
void ProductionOrderRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    Recordset rs;
    rs.Open("SELECT Code FROM Department ORDER BY ID", pConnection);
    if (rs.IsEOF()) throw std::runtime_error("the account holds no department");
    const CString strDepart = static_cast<CString>(rs.GetFields()[0L].GetValue());
    rs.Close();
    const CTime now = CTime::GetCurrentTime();
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0, Produce_To_PO=0",
                  now.GetMonth(), now.GetYear());
    const _variant_t depart(strDepart.GetString());
    CAccountBuilder build(pConnection);
    build.Row(strSql)
        .Mate("PO-P1",
              {.name = "Road frame", .typeCode = "1", .stockCode = strStock, .fromType = 1})
        .Mate("PO-M1", {.name = "Road tube", .stockCode = strStock})
        .Mate("PO-M2", {.name = "Road bolt", .stockCode = strStock})
        .OnHand(strStock, "PO-M1", "P01", 500)
        .OnHand(strStock, "PO-M2", "P01", 500)
        .WorkProcedure("CUT")
        .WorkProcedure("WELD")
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom) VALUES('PO-P1', "
             "'CUT', 0, ?)",
             {depart})
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom) VALUES('PO-P1', "
             "'WELD', 0, ?)",
             {depart})
        .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('PO-P1', 'PO-M1', "
             "2, 0, 'CUT')")
        .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('PO-P1', 'PO-M2', "
             "4, 0, 'CUT')");
}

// The outsourcing road: the account started in the current month, a
// semi-product made by an outside firm in two work procedures (formed,
// then coated) with a bill of materials of two bought components on hand in
// the first sample stock at 2.00 and 4.00 (where the semi-product is kept
// too), an outside supplier (type 2) and an ordinary one (type 1), and a
// checked produce plan of ten of the semi-product. Every order of the
// factory names its plan (Produce_To_PO).
void OutsourcingRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    const CTime now = CTime::GetCurrentTime();
    const CString strToday = now.Format("%Y-%m-%d");
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0, Produce_To_PO=1",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder build(pConnection);
    build.Row(strSql)
        .Mate("EX-S1",
              {.name = "Coated frame", .typeCode = "1", .stockCode = strStock, .fromType = 2})
        .Mate("EX-C1", {.name = "Raw frame", .stockCode = strStock, .price = 2, .total = 1000})
        .Mate("EX-C2",
              {.name = "Coating powder", .stockCode = strStock, .price = 4, .total = 2000})
        .Lot("EX-C1", "P01", 1000, 2)
        .Lot("EX-C2", "P01", 2000, 4)
        .OnHand(strStock, "EX-C1", "P01", 500)
        .OnHand(strStock, "EX-C2", "P01", 500)
        .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('EX-S1', 'EX-C1', "
             "1, 0, 'AllWP')")
        .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('EX-S1', 'EX-C2', "
             "0.5, 0, 'AllWP')")
        .Supp("EX-X2")
        .Supp("EX-X1")
        .Row("UPDATE Supp SET TypeCode='2', Name='Harbour Coating' WHERE Code='EX-X2'")
        .Row("UPDATE Supp SET TypeCode='1', Name='Bolt Trading' WHERE Code='EX-X1'")
        .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('FORM', 'Forming')")
        .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('COAT', 'Coating')")
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, ExtSupp) VALUES('EX-S1', 'FORM', "
             "1, 'EX-X2')")
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, ExtSupp) VALUES('EX-S1', 'COAT', "
             "1, 'EX-X2')")
        .ProducePlan("EX-PP", {.date = strToday, .checked = 1})
        .ProducePlanLine("EX-PP", "EX-S1", 10)
        .Row("UPDATE PODtl SET EndDate='" + strToday + "' WHERE POCode='EX-PP'");
}

// The production progress road: the account started in the current month
// (materials taken in the first department's name need no negative stock),
// a product made in house in two work procedures of the first department
// (cut, then weld), its bill of materials at the first, the materials on
// hand in the first sample stock, and a checked produce order of today for
// 5 of it with its material list and a progress row for each procedure.
void ProductionProgressRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    Recordset rs;
    rs.Open("SELECT Code FROM Department ORDER BY ID", pConnection);
    if (rs.IsEOF()) throw std::runtime_error("the account holds no department");
    const _variant_t depart(static_cast<CString>(rs.GetFields()[0L].GetValue()).GetString());
    rs.Close();
    const CTime now = CTime::GetCurrentTime();
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0, AllowProduceFinishBeforeTakeMate=0",
                  now.GetMonth(), now.GetYear());
    const _variant_t today(now.Format("%Y-%m-%d").GetString());
    CAccountBuilder build(pConnection);
    build.Row(strSql)
        .Mate("PG-P1",
              {.name = "Road cabinet", .typeCode = "1", .stockCode = strStock, .fromType = 1})
        // The materials on hand are worth their price: what a take issues
        // to the order carries that value into the cabinets it makes.
        .Mate("PG-M1", {.name = "Road panel", .stockCode = strStock, .total = 100})
        .Mate("PG-M2", {.name = "Road hinge", .stockCode = strStock, .total = 100})
        .Lot("PG-M1", "P01", 100, 1)
        .Lot("PG-M2", "P01", 100, 1)
        .OnHand(strStock, "PG-M1", "P01", 100)
        .OnHand(strStock, "PG-M2", "P01", 100)
        .WorkProcedure("CUT")
        .WorkProcedure("WELD")
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom) VALUES('PG-P1', "
             "'CUT', 0, ?)",
             {depart})
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom) VALUES('PG-P1', "
             "'WELD', 0, ?)",
             {depart})
        .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('PG-P1', 'PG-M1', "
             "2, 0, 'CUT')")
        .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('PG-P1', 'PG-M2', "
             "4, 0, 'CUT')")
        .ProduceOrder("PO-PG", {.date = now.Format("%Y-%m-%d"), .checked = 1})
        .Row("UPDATE ProduceOrder SET WorkroomCode=? WHERE Code='PO-PG'", {depart})
        .ProduceOrderLine("PO-PG", "PG-P1", 5)
        .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('PO-PG', "
             "'PG-M1', 10)")
        .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('PO-PG', "
             "'PG-M2', 20)")
        .Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, Lot, WP, ProduceType, "
             "Workroom, BeginDate, FinishDate, InFactFinishDate, ToProduceQty, Checked) "
             "VALUES('PO-PG', 'PG-P1', 'P01', 'CUT', 0, ?, ?, ?, ?, 5, 1)",
             {depart, today, today, today})
        .Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, Lot, WP, ProduceType, "
             "Workroom, BeginDate, FinishDate, InFactFinishDate, ToProduceQty, Checked) "
             "VALUES('PO-PG', 'PG-P1', 'P01', 'WELD', 0, ?, ?, ?, ?, 5, 1)",
             {depart, today, today, today});
}

// The stock totals road: the account started in the current month, two
// materials (a product and a material) with on-hand in the first two sample
// stocks, journal rows of today in the first, and an unchecked exchange
// page from the first stock to the second.
void StockTotalsRows(const ConnectionPtr& pConnection)
{
    Recordset rs;
    rs.Open("SELECT Code FROM StockWorkroom ORDER BY ID", pConnection);
    std::vector<CString> stocks;
    for (; !rs.IsEOF() && stocks.size() < 2; rs.MoveNext())
        stocks.push_back(static_cast<CString>(rs.GetFields()[0L].GetValue()));
    if (stocks.size() < 2) throw std::runtime_error("the account holds no two stocks");
    const CString& a = stocks[0];
    const CString& b = stocks[1];
    const CTime now = CTime::GetCurrentTime();
    const CString strToday = now.Format("%Y-%m-%d");
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder build(pConnection);
    build.Row(strSql)
        .Mate("RT-001", {.name = "Road gear", .typeCode = "1", .stockCode = a})
        .Mate("RT-002", {.name = "Road plate", .typeCode = "2", .stockCode = a})
        .Lot("RT-001", "P01")
        .Lot("RT-002", "P01")
        .OnHand(a, "RT-001", "P01", 30)
        .OnHand(b, "RT-001", "P01", 10)
        .OnHand(a, "RT-002", "P01", 50)
        .Row("UPDATE OnHand SET BalQty=0, InQty=Qty WHERE MateCode LIKE 'RT-%'");
    const char* const journal[][2] = {{"RT-001", "30"}, {"RT-002", "50"}};
    for (const auto& row : journal)
        build.Row("INSERT INTO StockInOutTrans(StockCode, MateCode, Lot, WP, InOutDate, InOutCode, "
                  "Notes, InportQty, OutportQty, Balance) VALUES(?, ?, 'P01', 'AllWP', ?, "
                  "'RT-IN1', 'Road receipt', ?, 0, ?)",
                  {a, row[0], strToday, std::atof(row[1]), std::atof(row[1])});
    build.StockPage("RT-X1", {.date = strToday, .typeCode = "4", .inStock = b, .outStock = a})
        .StockLine("RT-X1", "RT-001", "P01", 4)
        .Row("UPDATE InOutDtl SET WP='AllWP', BadQty=0 WHERE InOutCode='RT-X1'");
}

// The receipts road: the account started in the current month (so pages
// entered today can be checked), a customer owed 130 on a checked delivery
// of today from a checked sale order and a supplier owing 120 on a checked purchase receipt, and for each an
// unchecked return page of today taking in its checked return order.
void FinanceReceiptRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    const CTime now = CTime::GetCurrentTime();
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder build(pConnection);
    build.Row(strSql);
    build.Mate("RM-201", {.name = "Road pipe", .stockCode = strStock})
        .Mate("RM-202", {.name = "Road valve", .stockCode = strStock});
    build.Cust("CU-FIN", 130).Row("UPDATE Cust SET Name='Road Buyer Ltd' WHERE Code='CU-FIN'");
    build.Supp("SP-FIN", 120).Row("UPDATE Supp SET Name='Road Seller Ltd' WHERE Code='SP-FIN'");
    // The delivery is of today and made from a checked sale order, so that
    // the road can try to uncheck it.
    const CString strToday = now.Format("%Y-%m-%d");
    build.SaleOrder("SA-FIN-1", {.date = strToday, .checked = 1, .custCode = "CU-FIN"})
        .SaleLine("SA-FIN-1", "RM-201", 4, 25, 4)
        .SaleLine("SA-FIN-1", "RM-202", 2, 15, 2);
    build.StockPage("SO-FIN-1", {.date = strToday, .checked = 1, .typeCode = "2",
                                 .custCode = "CU-FIN", .outStock = strStock})
        .StockLine("SO-FIN-1", "RM-201", "P01", 4, 25)
        .StockLine("SO-FIN-1", "RM-202", "P01", 2, 15)
        .Row("UPDATE InOut SET PageCode='SA-FIN-1' WHERE Code='SO-FIN-1'");
    build.StockPage("PI-FIN-1", {.checked = 1, .typeCode = "1", .suppCode = "SP-FIN",
                                 .inStock = strStock})
        .StockLine("PI-FIN-1", "RM-201", "P01", 10, 12);
    // Each partner's journal holds the checked page that made its balance,
    // so that the books agree before the road starts.
    const _variant_t day(now.Format("%Y-%m-%d").GetString());
    build.Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, Notes, InportQty, OutportQty, "
              "Balance) VALUES(?, 'CU-FIN', 'SO-FIN-1', 'Delivery', 130, 0, 130)",
              {day});
    build.Row("INSERT INTO PayAccTrans(PayDate, SuppCode, PageCode, Notes, InportQty, OutportQty, "
              "Balance) VALUES(?, 'SP-FIN', 'PI-FIN-1', 'Purchase', 120, 0, 120)",
              {day});
    // The returns the road checks before the money moves, each taking in
    // its checked return order: a valve back from the customer (15), two
    // pipes back to the supplier (24).
    build.SaleOrder("SR-FIN-1", {.date = strToday, .checked = 1, .typeCode = "2",
                                 .custCode = "CU-FIN"})
        .SaleLine("SR-FIN-1", "RM-202", 1, 15);
    build.PurcOrder("PR-FIN-1", {.date = strToday, .checked = 1, .typeCode = "2",
                                 .suppCode = "SP-FIN"})
        .PurcLine("PR-FIN-1", "RM-201", 2, 12);
    build.StockPage("RI-FIN-1", {.date = strToday, .typeCode = "32", .custCode = "CU-FIN",
                                 .inStock = strStock})
        .StockLine("RI-FIN-1", "RM-202", "P01", 1, 15);
    build.StockPage("RO-FIN-1", {.date = strToday, .typeCode = "64", .suppCode = "SP-FIN",
                                 .outStock = strStock})
        .StockLine("RO-FIN-1", "RM-201", "P01", 2, 12);
    build.Row("UPDATE InOut SET PageCode='SR-FIN-1' WHERE Code='RI-FIN-1'");
    build.Row("UPDATE InOut SET PageCode='PR-FIN-1' WHERE Code='RO-FIN-1'");
    // A second customer whose advance receipt of 100 a later receipt of 40
    // has used up, paying a delivery of 140: both receipts checked, the
    // customer owing nothing and holding no advance.
    build.Cust("CU-ADV").Row("UPDATE Cust SET Name='Road Advance Ltd' WHERE Code='CU-ADV'");
    build.StockPage("SO-ADV-1", {.date = strToday, .checked = 1, .typeCode = "2",
                                 .custCode = "CU-ADV", .outStock = strStock})
        .StockLine("SO-ADV-1", "RM-201", "P01", 1, 140)
        .Row("UPDATE InOutDtl SET Payed=140 WHERE InOutCode='SO-ADV-1'");
    build.Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, IsPreRev, Amount, Checked) "
              "VALUES('GA-ADV-1', ?, 'CU-ADV', 1, 100, 1)",
              {day});
    build.Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, CurBal, IsUseCurBal, Amount, "
              "Checked) VALUES('GA-ADV-2', ?, 'CU-ADV', 100, 1, 40, 1)",
              {day});
    build.Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
              "VALUES('GA-ADV-2', 'SO-ADV-1', 'RM-201', 'P01', 140)");
    build.Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, Notes, InportQty, OutportQty, "
              "Balance) VALUES(?, 'CU-ADV', 'SO-ADV-1', 'Delivery', 140, 0, 140)",
              {day});
    build.Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, Notes, InportQty, OutportQty, "
              "Balance) VALUES(?, 'CU-ADV', 'GA-ADV-2', 'Receipt', 0, 140, 0)",
              {day});
    // The goods the checked pages moved, as their checks journalled them,
    // and the value they left in the pipes' lot: 10 bought at 12, 5
    // delivered at that cost.
    build.StockMove("PI-FIN-1", strStock, "RM-201", "P01", 10)
        .StockMove("SO-FIN-1", strStock, "RM-201", "P01", -4)
        .StockMove("SO-FIN-1", strStock, "RM-202", "P01", -2)
        .StockMove("SO-ADV-1", strStock, "RM-201", "P01", -1)
        .Lot("RM-201", "P01", 60, 12)
        .Row("UPDATE Mate SET Total=60 WHERE Code='RM-201'");
}

// The statements road: the account started with its period the current
// month and the overdue-receivables reminder on; a customer owing 130 on a
// checked delivery due yesterday, posted to the receivable journal
// yesterday.
void FinanceStatementRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    const CTime now = CTime::GetCurrentTime();
    const CTime yesterday = now - CTimeSpan(1, 0, 0, 0);
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0, Rev_OutDate=1, Rev_Today=0, Rev_Recent=0, "
                  "Pay_OutDate=0, Pay_Today=0, Pay_Recent=0",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder build(pConnection);
    build.Row(strSql);
    build.Mate("RM-301", {.name = "Road hinge", .stockCode = strStock})
        .Mate("RM-302", {.name = "Road bracket", .stockCode = strStock});
    build.Cust("CU-STM", 130).Row("UPDATE Cust SET Name='Road Statement Ltd' WHERE Code='CU-STM'");
    build.StockPage("SO-STM-1", {.date = yesterday.Format("%Y-%m-%d"), .checked = 1,
                                 .typeCode = "2", .custCode = "CU-STM", .outStock = strStock})
        .StockLine("SO-STM-1", "RM-301", "P01", 4, 25)
        .StockLine("SO-STM-1", "RM-302", "P01", 2, 15);
    const _variant_t day(yesterday.Format("%Y-%m-%d").GetString());
    build.Row("UPDATE InOut SET LastPayDate=? WHERE Code='SO-STM-1'", {day});
    build.Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, Notes, InportQty, OutportQty, "
              "Balance) VALUES(?, 'CU-STM', 'SO-STM-1', 'Delivery', 130, 0, 130)",
              {day});
    // A second customer owing 130: a delivery of 50 of today and one of 80
    // dated last year, so that a statement of this year brings forward 80.
    // Last year's month has ended, so its row was written before any row of
    // the open period: it takes the journal's first place.
    const CString strToday = now.Format("%Y-%m-%d");
    CString strLastYear;
    strLastYear.Format("%d-12-20", now.GetYear() - 1);
    build.Cust("CU-TBK", 130).Row("UPDATE Cust SET Name='Road Back-dated Ltd' WHERE Code='CU-TBK'");
    build.StockPage("SO-TBK-1", {.date = strToday, .checked = 1, .typeCode = "2",
                                 .custCode = "CU-TBK", .outStock = strStock})
        .StockLine("SO-TBK-1", "RM-301", "P01", 2, 25);
    build.StockPage("SO-TBK-2", {.date = strLastYear, .checked = 1, .typeCode = "2",
                                 .custCode = "CU-TBK", .outStock = strStock})
        .StockLine("SO-TBK-2", "RM-302", "P01", 4, 20);
    build.Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, Notes, InportQty, OutportQty, "
              "Balance) VALUES(?, 'CU-TBK', 'SO-TBK-1', 'Delivery', 50, 0, 130)",
              {_variant_t(strToday.GetString())});
    build.Row("INSERT INTO RevAccTrans(ID, RevDate, CustCode, PageCode, Notes, InportQty, "
              "OutportQty, Balance) VALUES(0, ?, 'CU-TBK', 'SO-TBK-2', 'Delivery', 80, 0, 80)",
              {_variant_t(strLastYear.GetString())});
    // The goods the checked deliveries took, as their checks journalled
    // them: last year's first.
    build.StockMove("SO-TBK-2", strStock, "RM-302", "P01", -4)
        .StockMove("SO-STM-1", strStock, "RM-301", "P01", -4)
        .StockMove("SO-STM-1", strStock, "RM-302", "P01", -2)
        .StockMove("SO-TBK-1", strStock, "RM-301", "P01", -2);
}

// The purchase receipt road: the account started with its period the
// current month, a supplier, two bought materials with the first stock as
// their main stock, and a checked purchase order of 10 and 5 due
// yesterday; overdue receipts are reminded at login and the receipt's line
// lookup lists the chosen order's lines. A third material, bought on a
// second order due tomorrow and sold on a checked sale order to a
// customer, for a receipt into two lots and a delivery out of both.
void PurchaseReceiptRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    const CTime now = CTime::GetCurrentTime();
    const CTime yesterday = now - CTimeSpan(1, 0, 0, 0);
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0, PurcIn_OutDate=1, PurcIn_To_Purc=1",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder build(pConnection);
    build.Row(strSql);
    build.Supp("SP-201").Row("UPDATE Supp SET Name='Road Supplier' WHERE Code='SP-201'");
    build.Mate("RM-201", {.name = "Road washer", .stockCode = strStock})
        .Mate("RM-202", {.name = "Road spring", .stockCode = strStock});
    build.PurcOrder("PO-R1", {.date = now.Format("%Y-%m-%d"), .checked = 1, .suppCode = "SP-201"})
        .PurcLine("PO-R1", "RM-201", 10, 2)
        .PurcLine("PO-R1", "RM-202", 5, 3);
    build.Row("UPDATE PurcDtl SET ShipDate=? WHERE PurcCode='PO-R1'",
              {_variant_t(yesterday.Format("%Y-%m-%d").GetString())});
    // Boards bought on a second order, due tomorrow, and sold on a checked
    // sale order.
    const CTime tomorrow = now + CTimeSpan(1, 0, 0, 0);
    build.Mate("RM-203", {.name = "Road board", .stockCode = strStock, .qtyDot = 0});
    build.PurcOrder("PO-R2", {.date = now.Format("%Y-%m-%d"), .checked = 1, .suppCode = "SP-201"})
        .PurcLine("PO-R2", "RM-203", 15, 2)
        .Row("UPDATE PurcDtl SET ShipDate=? WHERE PurcCode='PO-R2'",
             {_variant_t(tomorrow.Format("%Y-%m-%d").GetString())});
    build.Cust("CU-201")
        .SaleOrder("SO-R1", {.date = now.Format("%Y-%m-%d"), .checked = 1, .custCode = "CU-201"})
        .SaleLine("SO-R1", "RM-203", 7, 5)
        .Row("UPDATE SaleDtl SET ShipDate=? WHERE SaleCode='SO-R1'",
             {_variant_t(tomorrow.Format("%Y-%m-%d").GetString())})
        // Its check already told to the admin.
        .Row("UPDATE Sale SET AlarmedUserList='admin,' || COALESCE((SELECT Name FROM Empl WHERE "
             "Code='admin'), '') WHERE Code='SO-R1'");
}

// The sale order road: the account started with its period the current
// month, a customer, and two materials with sale prices whose main stocks
// are the first two sample stocks.
void SalesRows(const ConnectionPtr& pConnection)
{
    Recordset rs;
    rs.Open("SELECT Code FROM StockWorkroom ORDER BY ID", pConnection);
    std::vector<CString> stocks;
    for (; !rs.IsEOF() && stocks.size() < 2; rs.MoveNext())
        stocks.push_back(static_cast<CString>(rs.GetFields()[0L].GetValue()));
    if (stocks.size() < 2) throw std::runtime_error("the account holds no two stocks");
    const CTime now = CTime::GetCurrentTime();
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder build(pConnection);
    build.Row(strSql);
    build.Cust("CU-101").Row("UPDATE Cust SET Name='Road Customer', ContactName='Mr Chen', "
                             "Tel1='555-0202', Address='8 Market Street' WHERE Code='CU-101'");
    build.Mate("RS-101", {.name = "Road gear", .stockCode = stocks[0], .qtyDot = 0})
        .Mate("RS-102", {.name = "Road shaft", .stockCode = stocks[1], .qtyDot = 0})
        .Row("UPDATE Mate SET SalePrice=12.5, Unit='pcs' WHERE Code='RS-101'")
        .Row("UPDATE Mate SET SalePrice=30, Unit='pcs' WHERE Code='RS-102'");
}

// The Chinese first-start road: two sale orders of a Chinese customer, not
// yet checked, each total its lines', for the order list it prints and
// exports.
void ChineseOrderRows(const ConnectionPtr& pConnection)
{
    CAccountBuilder(pConnection)
        .Cust("KH-01")
        .Row("UPDATE Cust SET Name='华东机械' WHERE Code='KH-01'")
        .Mate("WL-01", {.name = "齿轮"})
        .Mate("WL-02", {.name = "传动轴"})
        .SaleOrder("XS-01", {.custCode = "KH-01"})
        .SaleLine("XS-01", "WL-01", 176, 10)
        .SaleOrder("XS-02", {.custCode = "KH-01"})
        .SaleLine("XS-02", "WL-02", 3, 123.75)
        .Row("UPDATE Sale SET Total=(SELECT SUM(Qty*Price) FROM SaleDtl WHERE "
             "SaleDtl.SaleCode=Sale.Code) WHERE Code IN ('XS-01', 'XS-02')");
}

// The sale due-lists road, after "sales": a third material, kept in the
// first one's stock, for the order's third line.
void SalesDueRows(const ConnectionPtr& pConnection)
{
    CAccountBuilder(pConnection)
        .Mate("RS-103", {.name = "Road bearing", .qtyDot = 0})
        .Row("UPDATE Mate SET SalePrice=8, Unit='pcs', StockCode=(SELECT m.StockCode FROM Mate m "
             "WHERE m.Code='RS-101') WHERE Code='RS-103'");
}

// The planning road: the account started in the current month; a product
// made in house whose bill of materials holds two bought components, each
// with the first stock as its main stock and a last supplier; that
// supplier; a checked sale order of 5 of the product with its product
// request (the root row the calculation stores for the line), and a
// checked sale order of 3 more, not yet calculated.
void PlanningRows(const ConnectionPtr& pConnection)
{
    const CString strStock = FirstStock(pConnection);
    if (strStock.IsEmpty()) throw std::runtime_error("the account holds no stock");
    const CTime now = CTime::GetCurrentTime();
    CString strSql;
    strSql.Format("UPDATE UserInfo SET CurAccState=1, CurAccMonth=%d, CurAccYear=%d, "
                  "LastAccDayOfMonth=0",
                  now.GetMonth(), now.GetYear());
    CAccountBuilder build(pConnection);
    build.Row(strSql)
        .Supp("PL-SU1")
        .Row("UPDATE Supp SET Name='Road Supplier' WHERE Code='PL-SU1'")
        .Mate("PL-P1", {.name = "Road pump", .typeCode = "1", .stockCode = strStock, .fromType = 1})
        .Mate("PL-M1", {.name = "Road casing", .typeCode = "2", .stockCode = strStock})
        .Mate("PL-M2", {.name = "Road seal", .typeCode = "2", .stockCode = strStock})
        .Row("UPDATE Mate SET LastSuppCode='PL-SU1', LastPurcPrice=2 WHERE Code IN ('PL-M1', "
             "'PL-M2')")
        .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('PL-P1', 'PL-M1', "
             "1, 0, 'AllWP')")
        .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('PL-P1', 'PL-M2', "
             "3, 0, 'AllWP')")
        .Cust("PL-CU1")
        .SaleOrder("PL-S1", {.checked = 1, .custCode = "PL-CU1"})
        .SaleLine("PL-S1", "PL-P1", 5)
        .SaleOrder("PL-S2", {.checked = 1, .custCode = "PL-CU1"})
        .SaleLine("PL-S2", "PL-P1", 3)
        // Their checks already told to the admin; the first calculated.
        .Row("UPDATE Sale SET AlarmedUserList='admin,' || COALESCE((SELECT Name FROM Empl WHERE "
             "Code='admin'), '') WHERE Code IN ('PL-S1', 'PL-S2')")
        .Row("UPDATE Sale SET CaclMRP=1 WHERE Code='PL-S1'")
        .Row("INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, "
             "OnSaleNotPost, TotalNeed, PureNeed, NeedToAdd) VALUES('PL-S1', 'PL-P1', '', "
             "'PL-P1', 5, 5, 5, 5)");
}

const std::map<std::string, std::function<void(const ConnectionPtr&)>>& RowSets()
{
    static const std::map<std::string, std::function<void(const ConnectionPtr&)>> sets = {
        {"masterdata", MasterDataRows},
        {"stock_pages", StockPagesRows},
        {"customers", CustomerRows},
        {"purchase-orders", PurchaseOrderRows},
        {"production_routings", ProductionRoutingsRows},
        {"produce-in", ProduceInRows},
        {"production_orders", ProductionOrderRows},
        {"outsourcing", OutsourcingRows},
        {"production_progress", ProductionProgressRows},
        {"stock_totals", StockTotalsRows},
        {"stock_onhand", StockOnHandRows},
        {"finance_receipts", FinanceReceiptRows},
        {"finance_statements", FinanceStatementRows},
        {"purchase-receipts", PurchaseReceiptRows},
        {"sales", SalesRows},
        {"sales-due", SalesDueRows},
        {"chinese-orders", ChineseOrderRows},
        {"planning", PlanningRows}};
    return sets;
}

void PrintRows(const ConnectionPtr& pConnection, const char* pszSql)
{
    Recordset rs;
    rs.Open(pszSql, pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        Fields& fields = rs.GetFields();
        std::string line;
        for (long i = 0; i < fields.GetCount(); ++i)
        {
            const _variant_t& value = fields.GetItem(i).GetValue();
            if (i) line += "|";
            if (!value.IsNull()) line += static_cast<CString>(value).str();
        }
        std::printf("%s\n", line.c_str());
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: fab_road_account <account> <row set>\n"
                         "       fab_road_account <account> --query <sql>\n"
                         "       fab_road_account <account> --reconcile\n"
                         "       fab_road_account <account> --serve\n");
    return 2;
}

ConnectionPtr OpenAccount(const char* pszPath)
{
    auto pConnection = std::make_shared<Connection>();
    pConnection->Open(CString("Provider=SQLite;Data Source=") + pszPath + ";");
    return pConnection;
}

// The account's problems, a line each; exit code 1 if any.
int PrintReconciliation(const ConnectionPtr& pConnection)
{
    const std::vector<std::string> problems = ReconciliationProblems(pConnection);
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}

// The account of --serve: open on the file that has the path now.
class CServedAccount
{
public:
    explicit CServedAccount(const char* pszPath) : m_pszPath(pszPath) {}

    const ConnectionPtr& Current()
    {
        struct stat file = {};
        const bool bExists = ::stat(m_pszPath, &file) == 0;
        if (m_pConnection && (!bExists || file.st_dev != m_file.st_dev || file.st_ino != m_file.st_ino))
            m_pConnection.reset();
        if (!m_pConnection)
        {
            m_pConnection = OpenAccount(m_pszPath);
            m_file = file;
        }
        return m_pConnection;
    }

private:
    const char* m_pszPath;
    ConnectionPtr m_pConnection;
    struct stat m_file = {};
};

// A message of --serve for standard error, each of its lines marked.
void PrintError(const std::string& strMessage)
{
    std::string strLine;
    for (const char c : "fab_road_account: " + strMessage + "\n")
    {
        if (c != '\n')
        {
            strLine += c;
            continue;
        }
        std::printf("\x1f%s\n", strLine.c_str());
        strLine.clear();
    }
}

// One request of --serve answered; the exit code the one-off call gives.
int Answer(CServedAccount& account, const std::string& strRequest)
{
    try
    {
        if (strRequest.size() > 1 && strRequest[0] == 'Q')
        {
            PrintRows(account.Current(), strRequest.c_str() + 1);
            return 0;
        }
        if (strRequest == "R") return PrintReconciliation(account.Current());
        PrintError("no request \"" + strRequest.substr(0, 40) + "\"");
        return 2;
    }
    catch (const _com_error& e)
    {
        PrintError(e.Description().GetString());
    }
    catch (const std::exception& e)
    {
        PrintError(e.what());
    }
    return 1;
}

int Serve(const char* pszPath)
{
    CServedAccount account(pszPath);
    std::string strRequest;
    while (std::getline(std::cin, strRequest, '\0'))
    {
        const int nCode = Answer(account, strRequest);
        std::printf("\x1e%d\n", nCode);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    const bool bQuery = std::strcmp(argv[2], "--query") == 0;
    const bool bReconcile = std::strcmp(argv[2], "--reconcile") == 0;
    if (bQuery && argc != 4) return Usage();
    if (!bQuery && argc != 3) return Usage();
    if (std::strcmp(argv[2], "--serve") == 0) return Serve(argv[1]);
    try
    {
        const ConnectionPtr pConnection = OpenAccount(argv[1]);
        if (bQuery)
        {
            PrintRows(pConnection, argv[3]);
            return 0;
        }
        if (bReconcile) return PrintReconciliation(pConnection);
        const auto it = RowSets().find(argv[2]);
        if (it == RowSets().end())
        {
            std::fprintf(stderr, "fab_road_account: no row set \"%s\"\n", argv[2]);
            return 2;
        }
        it->second(pConnection);
        return 0;
    }
    catch (const _com_error& e)
    {
        std::fprintf(stderr, "fab_road_account: %s\n", e.Description().GetString());
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "fab_road_account: %s\n", e.what());
    }
    return 1;
}
