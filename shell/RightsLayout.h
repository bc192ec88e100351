// The layout of an employee's two rights blocks, as the employee page edits
// them: which byte of the 64-byte function block each labelled row of the
// rights grids stands for, what the bits of a byte mean, and what the bits
// of a stock byte mean. A stock byte belongs to the stock or workroom at
// that position in ID order, not to a stock code.
//
// The rows come in the order of the grids: the System grid (one cell per
// row: the whole byte), the Basic grid and the Pages grid (one cell per bit).
// Bytes without a row are always stored as 0 by the employee page.
#pragma once

#include "platform/base/String.h"

namespace RightsLayout
{

// One labelled row: the untranslated label and its byte of the block.
struct Row
{
    const char* pszLabel;
    int nByte;
};

// The sizes of the function block and of the stock block.
constexpr int kAllowmentSize = 64;
constexpr int kStockAllowmentSize = 256;

// The 46 rows: System rows 0 to 8, Basic rows 9 to 13, Pages rows 14 to 45.
constexpr int kRowCount = 46;
constexpr int kFirstBasicRow = 9;
constexpr int kFirstPagesRow = 14;
extern const Row kRows[kRowCount];

// The column title of the System grid.
constexpr const char* kSystemColumn = "Allowment";
// The column titles of the Basic and Pages grids, in bit order.
constexpr int kBitCount = 8;
extern const char* const kBitColumns[kBitCount];
// The column titles of the Stock grid, in bit order; bits 3 to 7 of a stock
// byte carry no right.
constexpr int kStockBitCount = 3;
extern const char* const kStockColumns[kStockBitCount];
// The bits a stock byte may hold.
constexpr unsigned char kStockBitsMask = 0x07;

// The query of the Stock grid's rows, in the order of the stock bytes.
constexpr const char* kStockRowsQuery = "Select Name from StockWorkRoom ORDER BY ID";

} // namespace RightsLayout
