/*
 * Holds the tables that tie the labels of the rights grids to bytes and bits of an employee's
 * rights blocks. A row's index gives its grid and its nByte the byte to edit, while a title's
 * index gives the bit. The extern declarations in the header make these constants visible to other
 * sources; without them they would be local here.
 */
#include "shell/RightsLayout.h"
#include "common/Rights.h"

namespace RightsLayout
{

// The order is fixed by the header's limits: "Material" is row 9 (kFirstBasicRow) and "Purchase
// Enquire" row 14 (kFirstPagesRow). A row added to an earlier grid shifts the later ones, so those
// limits and kRowCount must change with it. Too few rows would still compile and leave null labels
// at the end.
const Row kRows[kRowCount] = {
    // System
    {"System Allowment", RightsByte::System},
    {"System Setup", RightsByte::SystemSetup},
    {"Setup Stock", RightsByte::SetupStock},
    {"OnHand Total", RightsByte::OnHandTotal},
    {"Score List", RightsByte::ScoreList},
    {"Profit", RightsByte::Profit},
    {"Customer Score", RightsByte::CustomerScore},
    {"Product Score", RightsByte::ProductScore},
    {"Goods Price", RightsByte::GoodsPrice},
    // Basic
    {"Material", RightsByte::Material},
    {"Customer", RightsByte::Customer},
    {"Supplier", RightsByte::Supplier},
    {"WorkProcedure", RightsByte::WorkProcedure},
    {"WPList", RightsByte::WPList},
    // Pages: one byte per page kind, the byte being the kind's ModuleID
    {"Purchase Enquire", RightsByte::PurchaseEnquire},
    {"Purchase Order", RightsByte::PurchaseOrder},
    {"Sale Quote", RightsByte::SaleQuote},
    {"Sale Order", RightsByte::SaleOrder},
    {"Purchase In", RightsByte::PurchaseIn},
    {"Sale Out", RightsByte::SaleOut},
    {"Exchange", RightsByte::Exchange},
    {"Stock Check", RightsByte::StockCheck},
    {"Produce Plan", RightsByte::ProducePlan},
    {"Produce Order", RightsByte::ProduceOrder},
    {"Produce In", RightsByte::ProduceIn},
    {"Sale Return In", RightsByte::SaleReturnIn},
    {"Purchase Return Out", RightsByte::PurchaseReturnOut},
    {"Take Material", RightsByte::TakeMaterial},
    {"Add Material", RightsByte::AddMaterial},
    {"Return Material", RightsByte::ReturnMaterial},
    {"Sale Return", RightsByte::SaleReturn},
    {"Purc Return", RightsByte::PurcReturn},
    {"UseMate", RightsByte::UseMate},
    {"Produce Finish", RightsByte::ProduceFinish},
    {"RevAcc", RightsByte::RevAcc},
    {"PayAcc", RightsByte::PayAcc},
    {"Sale Quick", RightsByte::SaleQuick},
    {"Purc Quick", RightsByte::PurcQuick},
    {"GoodBad Exchange", RightsByte::GoodBadExchange},
    {"ExtSupp", RightsByte::ExtSupp},
    {"ExtProduce", RightsByte::ExtProduce},
    {"ExtTakeMate", RightsByte::ExtTakeMate},
    {"ExtProduceIn", RightsByte::ExtProduceIn},
    {"ProduceRet", RightsByte::ProduceRet},
    {"ExtProduceRet", RightsByte::ExtProduceRet},
    {"StockUp Order", RightsByte::StockUpOrder},
};

// The index is the bit number: "Read" is bit 0 (0x01) and "ReadAll" bit 7 (0x80), so a byte of
// 0x03 grants Read and Edit.
const char* const kBitColumns[kBitCount] = {"Read", "Edit",  "APrice",  "Add",
                                            "Del",  "Check", "Uncheck", "ReadAll"};

// Indexed the same way, so 0x05 means OnHand and Total; all three together make kStockBitsMask,
// 0x07.
const char* const kStockColumns[kStockBitCount] = {"OnHand", "Trans", "Total"};

} // namespace RightsLayout
