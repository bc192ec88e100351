#include "shell/RightsLayout.h"

namespace RightsLayout
{

const Row kRows[kRowCount] = {
    // System
    {"System Allowment", 0},
    {"System Setup", 1},
    {"Setup Stock", 2},
    {"OnHand Total", 3},
    {"Score List", 4},
    {"Profit", 5},
    {"Customer Score", 6},
    {"Product Score", 7},
    {"Goods Price", 8},
    // Basic
    {"Material", 11},
    {"Customer", 14},
    {"Supplier", 16},
    {"WorkProcedure", 18},
    {"WPList", 19},
    // Pages: one byte per page kind, the byte being the kind's ModuleID
    {"Purchase Enquire", 20},
    {"Purchase Order", 21},
    {"Sale Quote", 22},
    {"Sale Order", 23},
    {"Purchase In", 24},
    {"Sale Out", 25},
    {"Exchange", 26},
    {"Stock Check", 27},
    {"Produce Plan", 28},
    {"Produce Order", 29},
    {"Produce In", 30},
    {"Sale Return In", 31},
    {"Purchase Return Out", 32},
    {"Take Material", 33},
    {"Add Material", 34},
    {"Return Material", 35},
    {"Sale Return", 36},
    {"Purc Return", 37},
    {"UseMate", 38},
    {"Produce Finish", 39},
    {"RevAcc", 40},
    {"PayAcc", 41},
    {"Sale Quick", 42},
    {"Purc Quick", 43},
    {"GoodBad Exchange", 44},
    {"ExtSupp", 45},
    {"ExtProduce", 46},
    {"ExtTakeMate", 47},
    {"ExtProduceIn", 48},
    {"ProduceRet", 49},
    {"ExtProduceRet", 50},
    {"StockUp Order", 51},
};

const char* const kBitColumns[kBitCount] = {"Read", "Edit",  "APrice",  "Add",
                                            "Del",  "Check", "Uncheck", "ReadAll"};

const char* const kStockColumns[kStockBitCount] = {"OnHand", "Trans", "Total"};

} // namespace RightsLayout
