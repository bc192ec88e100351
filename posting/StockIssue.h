// Line steps shared by the pages that send goods out of a stock to
// production or to an outside supplier: the issue from the on-hand cell
// under the negative-stock rule, the count on an order's material list
// (ProduceMate) and the line price at the lot's unit cost.
#pragma once

#include "platform/base/String.h"
#include "platform/data/Recordset.h"

class CCheckFrame;

// Takes direction x qty and direction x bad out of the cell and adds
// direction x qty to its lpszMoveColumn (OutQty, or InQty for a return),
// as TakeFromStockCell does, testing the stock while AllowNegativeOnHand
// is clear. Returns 0 after a refusal or a failed statement (shown).
int IssueFromCell(const CCheckFrame& frame, const CString& strStock, const CString& strMateCode,
                  const CString& strLot, const CString& strWP, double dQty, double dBad,
                  LPCTSTR lpszMoveColumn);

// How a material list that cannot be read is refused: the issue pages name
// the cell's text, the take-material and return-material pages show the
// failure head alone.
enum class MateListOpenFailure
{
    OnHandText, // the failure head and "Open onhand OnHand failure!"
    FailHeadAlone
};

// Adds the amount to the column (TakeMateQty, AddMateQty) of the order's
// material row, creating the row when it is missing. Returns 0 after a
// failed read (refused as asked) or statement (shown).
int AddProduceMateQty(const CCheckFrame& frame, const CString& strOrderCode,
                      const CString& strMateCode, LPCTSTR lpszColumn, double dAmount,
                      MateListOpenFailure openFailure);

// Writes the lot's unit cost of the goods at the work procedure (a step's
// goods' or the finished goods', 0 without a lot row) as the price of the
// page's lines of the material, lot and work procedure. Returns 0 when the
// lot cannot be read (shown) or the update failed ("Fail").
int PriceLineAtLotCost(const CCheckFrame& frame, const CString& strMateCode, const CString& strLot,
                       const CString& strWP);

// Writes dPrice as the price of the page's lines of the material, lot and
// work procedure. Returns 0 when the update failed ("Fail").
int PriceLineAt(const CCheckFrame& frame, const CString& strMateCode, const CString& strLot,
                const CString& strWP, double dPrice);

// Whether a page kind may name a stopped order: the returns (material and
// goods back from production) and the receipt of goods already finished
// at the last work procedure give back what the stopped order still holds.
enum class StoppedOrder
{
    Refused,
    Accepted
};

// A page that names its order may be posted (either way) only while the
// order is checked or finished, or stopped where the kind accepts that;
// otherwise shows "Correspending <word>(<order>)'s state is NOT CHECKED!
// ..." (not checked) or that the order is stopped, and returns false.
bool TestSourceOrderState(const CCheckFrame& frame, const CString& strOrderCode,
                          const char* pszOrderWord,
                          StoppedOrder stopped = StoppedOrder::Refused);

// One goods line of a production stock page (InOutDtl) with the order line
// it belongs to.
struct CGoodsLine
{
    CString mateCode;
    CString lot;
    CString wp;
    CString saleCode;
    CString topProdCode;
    CString parentMateCode;
    double qty = 0;
    double bad = 0;
    double price = 0; // as the page stores it: the unit price or cost the line was posted at
    double mateValue = 0; // an outsourced receipt's: the material value its check brought in
};

// Which code the empty-lot refusal names: the page kinds differ.
enum class EmptyLotNames
{
    Page,
    Material
};

// Reads the current line; an empty lot refuses the page (returns false).
bool ReadGoodsLine(const CCheckFrame& frame, const RecordsetPtr& pLines, EmptyLotNames names,
                   CGoodsLine& line);
