// The netting row the product request calculation (ProdRequest) and the
// material request (MateRequest) share, and the bill-of-materials reading
// of their explosions.
//
// A row nets the gross need of one material against what already covers
// it: open produce plans and produce orders of the order, purchases,
// stock in the material's main stock less what checked produce orders are
// still to take, and the free stock earlier rows of the material hold
// (LocateSrc). NeedToAdd is what is left to make or to buy. The two tables
// differ where RequestTable says, and in how their rows share purchases
// (CRequestNetting, CMateNetting).
#pragma once

#include "platform/base/OleDateTime.h"

#include <vector>

enum class RequestTable
{
    // Made items of sale and stock-up orders: unchecked plan lines of the
    // order and every checked purchase count; on-hand and free stock are cut
    // at 0 unless the account allows negative stock.
    ProdRequest,
    // Bought components of produce plan lines: the purchases of the plan
    // count first, then those made beyond other plans' needs; on-hand is
    // never cut, free stock always.
    MateRequest,
};

// The key of a row. POCode belongs to MateRequest rows only.
struct CRequestKey
{
    CString strSaleCode;
    CString strPOCode;
    CString strTopProdCode;
    CString strParentMateCode;
    CString strMateCode;
};

// One request of a material.
struct CRequestNeed
{
    CString strRequestDate; // "YYYY-MM-DD"; empty: no date (stored NULL)
    double dOnSaleNotPost = 0;
    double dBomQty = 0;
};

// The request date text of a date read from a row: empty for the zero date
// that stands for a missing one.
CString RequestDateText(const COleDateTime& date);

// The rows of one product request calculation, with the settings it reads
// once.
class CRequestNetting
{
public:
    // Reads the settings the rows need (AllowNegativeOnHand). FALSE when the
    // settings row cannot be read (shown).
    BOOL ReadSettings();

    // Nets the request and stores it: a new key is inserted; a key stored
    // before adds its quantities to that row, which is netted again (its own
    // LocateSrc not counted as another row's, its minimum stock and date
    // kept). dNeedBefore and dNeedAfter are the row's NeedToAdd before (0
    // for a new row) and after. FALSE when a query cannot be read or the
    // write failed (shown); nothing is stored then.
    BOOL AddRow(const CRequestKey& key, const CRequestNeed& need, double& dNeedBefore,
                double& dNeedAfter);

private:
    bool m_bAllowNegativeOnHand = false;
};

// The rows of one material request run. The needs are gathered first, in
// the order of the plan lines, and netted once all are known, so that a
// plan's purchases go to its own rows first: each row is covered by what is
// left of its plan's purchases (unchecked ones lower its PureNeed, checked
// ones stand in its OnPurc), then by the supply every row shares: stock in
// the main stock less what checked produce orders are still to take, the
// open purchases of plans that have no row of the material (a done plan's
// purchase counts whole until it is received), and what a plan bought
// beyond the needs of its own rows. A later row's OtherItemLocateSrc holds
// what earlier rows took of that shared supply, and what earlier rows of
// its own plan took of the plan's purchases; never another plan's own
// purchase. Purchases of no plan (typed by hand) stay outside.
class CMateNetting
{
public:
    // Adds the need to the row of the key: a key met before adds to its row,
    // which keeps its place and its date; a new key makes a row after the
    // others.
    void AddNeed(const CRequestKey& key, const CRequestNeed& need);

    // Nets every row and inserts it. FALSE when a query cannot be read or an
    // insert failed (shown); the rows stored so far stay for the caller's
    // transaction to roll back.
    BOOL StoreRows();

private:
    struct CRow
    {
        CRequestKey key;
        CRequestNeed need;
    };
    std::vector<CRow> m_rows;
};

// The material's QtyDot: 0 for NULL, 4 for a material that is not in Mate.
// FALSE when it cannot be read (shown).
BOOL ReadQtyDot(const CString& strMateCode, int& nQtyDot);

// Quantity of a component per unit of product: Qty raised by WasteRate
// percent; a rate strictly between -0.0001 and 0.0001 counts as none.
double BomUnitQty(double dQty, double dWasteRate);

// A component of a product, with its need for a quantity of the product.
struct CBomNeed
{
    CString strMateCode;
    int nQtyDot = 0;
    int nFromType = 0; // 0 bought, 1 made in house, 2 made outside
    double dNeed = 0;  // rounded up (mode 2) to nQtyDot decimals
};

// The components of dQty of the product that are in Mate and not virtual,
// in component code order (one entry per bill-of-materials row). FALSE when
// the bill of materials cannot be read (shown).
BOOL ReadBomNeeds(const CString& strProdCode, double dQty, std::vector<CBomNeed>& needs);
