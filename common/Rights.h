// The numbers the program knows rights and page kinds by: the bytes of an
// employee's 64-byte Allowment block, the bits of a byte, and the TypeCode
// values that tell the page kinds of one table apart. HasAllowment
// (common/Allowment.h) tests a byte and a bit; every list and editor carries
// the byte of its area as its rights number.
//
// The byte of a page kind is also its module id (ModuleID of the page-kind
// list): the number that selects its check and follow-on routines.
#pragma once

// The bytes of Allowment. The labels of the employee page's rights grids
// name them (shell/RightsLayout.cpp); the names here follow those labels.
namespace RightsByte
{
// The System grid: each row sets its whole byte.
inline constexpr int System = 0;        // "System Allowment": employees and their rights
inline constexpr int SystemSetup = 1;   // "System Setup": options, accounts, design mode
inline constexpr int SetupStock = 2;    // "Setup Stock": stocks, departments, opening balances
inline constexpr int OnHandTotal = 3;   // "OnHand Total": the on-hand total lists
inline constexpr int ScoreList = 4;     // "Score List"
inline constexpr int Profit = 5;        // "Profit": the cost price of sale lines
inline constexpr int CustomerScore = 6; // "Customer Score"
inline constexpr int ProductScore = 7;  // "Product Score"
inline constexpr int GoodsPrice = 8;    // "Goods Price": the price columns of materials
// The Basic grid: one cell per bit.
inline constexpr int Material = 11;
inline constexpr int Customer = 14;
inline constexpr int Supplier = 16;
inline constexpr int WorkProcedure = 18;
inline constexpr int WPList = 19;
// The Pages grid: one byte per page kind, the byte being the kind's module id.
inline constexpr int PurchaseEnquire = 20;
inline constexpr int PurchaseOrder = 21;
inline constexpr int SaleQuote = 22;
inline constexpr int SaleOrder = 23;
inline constexpr int PurchaseIn = 24;
inline constexpr int SaleOut = 25;
inline constexpr int Exchange = 26;
inline constexpr int StockCheck = 27;
inline constexpr int ProducePlan = 28;
inline constexpr int ProduceOrder = 29;
inline constexpr int ProduceIn = 30;
inline constexpr int SaleReturnIn = 31;
inline constexpr int PurchaseReturnOut = 32;
inline constexpr int TakeMaterial = 33;
inline constexpr int AddMaterial = 34;
inline constexpr int ReturnMaterial = 35;
inline constexpr int SaleReturn = 36;
inline constexpr int PurcReturn = 37;
inline constexpr int UseMate = 38;
inline constexpr int ProduceFinish = 39;
inline constexpr int RevAcc = 40; // receipts from customers
inline constexpr int PayAcc = 41; // payments to suppliers
inline constexpr int SaleQuick = 42;
inline constexpr int PurcQuick = 43;
inline constexpr int GoodBadExchange = 44;
inline constexpr int ExtSupp = 45;
inline constexpr int ExtProduce = 46;
inline constexpr int ExtTakeMate = 47;
inline constexpr int ExtProduceIn = 48;
inline constexpr int ProduceRet = 49;
inline constexpr int ExtProduceRet = 50;
inline constexpr int StockUpOrder = 51;
// Module ids of page kinds that only the form engine shows; no rights-grid
// row sets them, so only the "admin" rule of the login gives them. Bytes 9,
// 10, 12, 13, 15 and 17 are not used.
// Kinds that reuse the check routines of other kinds:
inline constexpr int FormSaleIn = 52;     // Sale pages checked as sale returns; their
                                          // follow-on takes the open quantities into stock
inline constexpr int FormSaleOrder = 54;  // Sale pages checked as sale orders; their
                                          // follow-on issues the open quantities
inline constexpr int FormSaleOut = 55;    // stock pages checked as deliveries
inline constexpr int FormReceipt = 56;    // receipts from customers, checked as RevAcc
inline constexpr int FormReceiptAlt = 60; // a second such receipt kind
// Kinds with routines of their own:
inline constexpr int SampleReturnIn = 53;
inline constexpr int FixIn = 57;
inline constexpr int FixOut = 58;
inline constexpr int OEMProduceTakemate = 59;
inline constexpr int OEMProduce = 61;
inline constexpr int OEMProduceIn = 62;
inline constexpr int OEMProduceOut = 63;
} // namespace RightsByte

// The bits of a byte (the column titles of the Basic and Pages grids).
namespace RightsBit
{
inline constexpr int Read = 0;    // open, find, filter, print
inline constexpr int Edit = 1;    // change an existing record or page
inline constexpr int APrice = 2;  // see and write prices and amounts
inline constexpr int Add = 3;     // new records and pages
inline constexpr int Del = 4;     // delete
inline constexpr int Check = 5;   // check and finish pages
inline constexpr int Uncheck = 6; // uncheck and unfinish pages
inline constexpr int ReadAll = 7; // see every employee's pages, not only one's own
} // namespace RightsBit

// TypeCode of the InOut pages: one bit per kind.
namespace InOutTypeCode
{
inline constexpr int PurcIn = 1;
inline constexpr int SaleOut = 2;
inline constexpr int InOut = 4; // transfer between stocks
inline constexpr int StockCheck = 8;
inline constexpr int ProduceIn = 16;
inline constexpr int SaleRetIn = 32;
inline constexpr int PurcRetOut = 64;
inline constexpr int TakeMate = 128;
inline constexpr int ReturnMate = 256;
inline constexpr int ProduceRet = 512;
inline constexpr int AddMate = 1024;
inline constexpr int StockInit = 2048;
inline constexpr int SaleQuick = 4096;
inline constexpr int PurcQuick = 8192;
inline constexpr int GoodBad = 16384;
inline constexpr int ExtTakeMate = 32768;
inline constexpr int ExtProduceIn = 65536;
inline constexpr int ExtProduceRet = 131072;
} // namespace InOutTypeCode

// TypeCode of the Sale pages.
namespace SaleTypeCode
{
inline constexpr int SaleQuote = 0;
inline constexpr int SaleOrder = 1;
inline constexpr int SaleReturn = 2;
inline constexpr int StockUpOrder = 4;
} // namespace SaleTypeCode

// TypeCode of the Purc pages.
namespace PurcTypeCode
{
inline constexpr int PurcQuote = 0; // purchase enquiry
inline constexpr int PurcOrder = 1;
inline constexpr int PurcReturn = 2;
} // namespace PurcTypeCode

// TypeCode of the ProduceOrder pages.
namespace ProduceOrderTypeCode
{
inline constexpr int ProduceOrder = 0;
inline constexpr int ExtProduce = 1; // an order to an outside firm
} // namespace ProduceOrderTypeCode
