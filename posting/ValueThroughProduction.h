// What the checked stock pages of a produce order carried into production
// and brought out of it, read from their lines as they were posted (each
// line's Qty x Price): the readers that value a receipt at what went into
// it, and that tell when an uncheck would take back value a receipt has
// already carried on.
#pragma once

#include "platform/base/String.h"

#include <memory>
#include <utility>
#include <vector>

class CCheckFrame;
struct CGoodsLine;
class CPageMoves;

// Two page kinds, own and outsourced, by their type codes: the values of
// the sums that read their lines.
struct CPageKindPair
{
    const char* pszOwn;
    const char* pszOutsourced;
};

// The page kinds that take goods into production (material issues and
// procedure transfers, own and outsourced), that receive its goods
// (finished-goods receipts, own and outsourced) and that give them back.
inline constexpr CPageKindPair kTakeKinds{"128", "32768"};
inline constexpr CPageKindPair kReceiptKinds{"16", "65536"};
inline constexpr CPageKindPair kReturnKinds{"512", "131072"};

// The quantity and value (Qty x Price) of the order item's lines at the
// work procedure on the order's checked pages of the kinds. False when the
// sum cannot be read.
bool SumItemLines(const CString& strOrderCode, const CGoodsLine& line, const CString& strWP,
                  CPageKindPair kinds, double& dQty, double& dValue);

// What the order's checked receipts of the item at its work procedure hold,
// less what its produce returns gave back to production. False when the
// sum cannot be read.
bool ReadItemReceivedQty(const CString& strOrderCode, const CGoodsLine& line, double& dQty);

// The work procedures the order item passes, in routing order: its order's
// progress rows, else the product's routing; "AllWP" is none of them.
// False when a row cannot be read.
bool ReadItemSteps(const CString& strOrderCode, const CGoodsLine& line,
                   std::vector<CString>& steps);

// What the order's goods of the item at the work procedure still hold in
// stock: what its checked receipts brought in (an outsourced receipt its
// charge and the material value it stored), less what its checked
// transfers took on and its produce returns gave back, as their lines were
// posted. A step's goods keep their own value this way, apart from other
// goods of the same lot. False when the sum cannot be read.
bool ReadItemGoodsHeld(const CString& strOrderCode, const CGoodsLine& item, const CString& strWP,
                       double& dQty, double& dValue);

// The step whose outsourcing makes the order item's goods at strWP goods
// that outsourcing orders and produce orders share. A produce order's step
// is done outside when its routing sends it out or an outsourcing order
// (made from the order or by hand) has a line of the item and lot at it:
// at such a step, that step; before such a step, the step (its goods go
// out to it). For an outsourcing order, the step after strWP in the item's
// routing, which it does (the goods of strWP are what it is sent). Empty
// when the goods are the order's own. False when a row cannot be read.
bool ReadStepSentOut(const CString& strOrderCode, const CGoodsLine& item, const CString& strWP,
                     CString& strSentOutWP);

// What the order's goods of the item at the work procedure still hold, as
// ReadItemGoodsHeld; where ReadStepSentOut names a step done outside, what
// the pages of every outsourcing order and of every produce order whose
// step is done outside there (whoever's routing names it) moved of the
// goods at the work procedure: the outsourcing orders' receipts bring the
// step's goods in, their issues take the goods of the step before it on,
// and they name no produce order. False when a sum cannot be read.
bool ReadStepGoodsHeld(const CString& strOrderCode, const CGoodsLine& item, const CString& strWP,
                       double& dQty, double& dValue);

// What a line that takes an order's step goods on (a procedure transfer,
// an outsourcing issue) takes out of stock: the value the step's receipts
// brought them in at, a unit of what the goods still hold
// (ReadStepGoodsHeld, less what the page's earlier lines took), never the
// lot's cost (the lot may hold finished goods, or an earlier batch, at
// another). Goods the receipts have not brought in cannot be taken on.
// Returns 0 after a refusal or a failed read; dValue is what the line
// takes out.
int ReadStepGoodsValue(const CCheckFrame& frame, const CGoodsLine& line,
                       const CString& strOrderCode, CPageMoves& pageMoves, double& dValue);

// Moves dValue (signed, into the lot) with the line's goods, and on check
// keeps its unit value on the line for the uncheck. Returns 0 after a
// failure (shown).
int MoveLineValue(const CCheckFrame& frame, const CGoodsLine& line, double dValue);

// What the order's checked takes (material, additional and outsourcing
// issues, procedure transfers) carried of the material's lot at the work
// procedure into production, less what its checked material returns
// brought back: the quantity and the value as the lines were posted.
// False when the sum cannot be read.
bool ReadLotTakenIntoProduction(const CString& strOrderCode, const CString& strMateCode,
                                const CString& strLot, const CString& strWP, double& dQty,
                                double& dValue);

// What the lines of the page being checked have already moved of each
// holding (an item's goods, a lot in production): the page is not checked
// yet, so the sums above do not count its earlier lines.
class CPageMoves
{
public:
    // Takes dQty off the holding strKey, whose sums (dHeldQty, dHeldValue)
    // the caller read: dValue becomes its share of what the holding is
    // worth after the page's earlier lines. False, with dHeldQty what the
    // holding has left for it, when the holding has less than dQty.
    bool Take(const CString& strKey, double dQty, double& dHeldQty, double dHeldValue,
              double& dValue);

private:
    struct CMove
    {
        CString key;
        double dQty = 0;
        double dValue = 0;
    };
    std::vector<CMove> m_moves;
};

// The key of an order item's goods at a work procedure, for CPageMoves.
CString HoldingKey(const CGoodsLine& item, const CString& strWP);

// What the order's checked takes carried of the finished material (its
// "AllWP" cells) into production (material issues, additional issues and
// outsourcing issues), less what its checked material returns brought
// back: the quantity and the value as the lines were posted. False when
// the sum cannot be read.
bool SumIssuedMaterial(const CString& strOrderCode, const CString& strMateCode, double& dQty,
                       double& dValue);

// What a unit of the material (its "AllWP" goods) still in production for
// the order is worth: what the order's checked takes carried of it, less
// what its checked material returns brought back and what its checked
// receipts took of it, over the quantity still there. Each receipt took
// what it needed of the material beyond the receipts before it, at what a
// unit of it was worth in the order when it was checked (the takes less
// the returns before it, in the order the stock journal holds their
// checks). With the material issued in one round before any receipt this
// is what the takes carried of it less returns over their quantity; with a
// later round at another cost, the receipts keep what they took at the
// earlier one. Never below 0. strPageCode (the page being checked) is
// left out. False when a row cannot be read.
bool ReadMaterialUnitInProduction(const CString& strOrderCode, const CString& strPageCode,
                                  const CString& strMateCode, double& dUnit);

// The value still in production for the order: what its checked takes
// carried in (material, additional and outsourcing issues, procedure
// transfers, and the goods produce returns gave back), less what its
// material returns brought back, less what its checked receipts brought
// in (a finished-goods receipt its lines' value, an outsourced receipt the
// material value its lines stored). strLeavingPage (a page being
// unchecked or checked) is left out. False when the sum cannot be read.
bool ReadOrderValueLeft(const CString& strOrderCode, const CString& strLeavingPage,
                        double& dLeft);

// What a produce order still has in production: the value its takes
// carried in that no receipt brought out (ReadOrderValueLeft), and the
// goods its items' last work procedures finished that no finished-goods
// receipt brought in yet. False when a row cannot be read.
bool ReadOrderStillInProduction(const CString& strOrderCode, double& dValue,
                                double& dFinishedNotIn);

// What an outsourcing order still has out: the material value its takes
// sent the outsourcer that no receipt brought back (ReadOrderValueLeft),
// and the goods its lines ordered that have not come in. False when a row
// cannot be read.
bool ReadOutsourcedStillOut(const CString& strOrderCode, double& dValue, double& dNotIn);

// The code of the order's latest checked receipt (own or outsourced), of the
// item at the work procedure when pItem is given (empty when there is
// none). False when it cannot be read.
bool ReadLatestReceipt(const CString& strOrderCode, const CGoodsLine* pItem, const CString& strWP,
                       CString& strCode);

// Whether the order's goods have all come in (its state is finished).
// False when the order cannot be read.
bool ReadOrderFinished(const CString& strOrderCode, bool& bFinished);

// The value the page's lines hold (their Qty x Price). False when the
// lines cannot be read.
bool ReadPageValue(const CString& strPageCode, double& dValue);


// A page that gives value back to stock from an order (a material return,
// the uncheck of an issue or of a produce return) may not leave the
// order's checked receipts holding more than its takes carried in.
// dPageBefore and dPageAfter: what the page adds to the order's value in
// production before and after the step (an uncheck of a take: its value,
// then 0; a return's check: 0, then less its value). Returns 1 when the
// step may go on; 0 after a refusal that names the order's latest receipt,
// or a failed read.
int TestProductionKeepsValue(const CCheckFrame& frame, const CString& strOrderCode,
                             double dPageBefore, double dPageAfter);

// A page that would put value into a finished order's production (the
// check of an issue or a transfer, a material return or a work
// procedure's receipt either way) is refused: no receipt is left to carry that value. Returns 1
// when the order is not finished; 0 after a refusal or a failed read.
int TestOrderStillOpen(const CCheckFrame& frame, const CString& strOrderCode);

// What a receipt's line of goods needs from its order and is worth a unit.
struct CReceiptNeed
{
    double dUnitCost = 0; // the bill's materials at what the takes carried, and the step before
    CString strShortGoods; // a material the order has not had enough of; empty when none
    double dTaken = 0;     // how much of them the order's takes carried in
    double dNeeded = 0;    // how much its receipts, this one with them, need
};

// What one unit of the line's goods is worth when it comes in: the
// materials of the bill that the line's work procedure uses (waste
// included, each at what the order's takes carried of it), plus, for the
// units the order's transfers took into that step, what those goods were
// worth when the transfers took them. Units no transfer brought in (a
// receipt typed by hand, goods an outsourcer made through all the steps)
// carry the earlier steps' materials instead, so a finished product without
// transfers behind it carries its whole bill, own or outsourced alike. The
// finished product ("AllWP") is the last step's goods with the bill's lines
// that name no step; without a routing it is worth its whole bill. A
// receipt without an order is valued at the materials' current unit costs.
// dReceivedQty is what the order's receipts of the item at the work
// procedure hold with this line. The first material the line uses that the
// order's takes have not carried in enough of, for the receipts of all the
// order's items with this line and all of strPageCode's lines (the page
// being checked; each item needs its own part), is named in
// need.strShortGoods. False when a row cannot be read, so that a receipt is
// never valued without its materials.
bool ReadReceiptNeed(const CString& strOrderCode, const CString& strPageCode,
                     const CGoodsLine& line, double dReceivedQty, CReceiptNeed& need);

// The same for every line of one check: what the order's receipts need of
// each material, each item's bill and what the order's takes carried of
// each material are read once, at the first line that asks, and kept for
// the lines after it; a check's statements grow with its lines, never with
// their square. Every reader returns false when a row cannot be read.
class COrderNeed
{
public:
    COrderNeed(const CString& strOrderCode, const CString& strPageCode);
    ~COrderNeed();
    COrderNeed(const COrderNeed&) = delete;
    COrderNeed& operator=(const COrderNeed&) = delete;

    // Counts only the receipts (and produce returns) whose latest check
    // the stock journal holds before the row dJournalRow (a page without
    // journal rows counts as the first): what the receipts checked before
    // a move of the order's material needed.
    void CountPagesBefore(double dJournalRow) { m_dJournalCutoff = dJournalRow; }
    // ReadReceiptNeed of the line.
    bool ReadReceiptNeed(const CGoodsLine& line, double dReceivedQty, CReceiptNeed& need);
    // What the order's checked receipts, with the page's lines, need of
    // each material.
    bool ReadMaterialNeeds(std::vector<std::pair<CString, double>>& needs);
    // ReadOrderValueLeft of the order, less the page: no other page's lines
    // move while the page is checked.
    bool ReadValueLeft(double& dLeft);
    const CString& OrderCode() const { return m_strOrderCode; }

private:
    struct CReadRows;
    // The index of the item's bill in the rows read.
    bool ReadBill(const CGoodsLine& line, size_t& nBill);
    bool ReadIssued(const CString& strMateCode, double dMatePrice, double& dCost, double& dIssued);
    bool ReadNeeds(const CGoodsLine& added, double dAddedQty);

    CString m_strOrderCode;
    CString m_strPageCode;
    double m_dJournalCutoff = 0; // 0: every checked page
    bool m_bNeedsRead = false;
    bool m_bValueLeftRead = false;
    double m_dValueLeft = 0;
    std::unique_ptr<CReadRows> m_pRows;
};

// The value of what a receipt's line brings out of the order's production
// (orderNeed's order, for its page): dUnitCost x its quantity, never more
// than is still in production for the order (read once for the page, less
// dPageValue, what the page's lines before it brought out); the finished
// goods of a receipt that finishes the order bring out all of it, so that
// an order whose goods have all come in holds no value. False when the
// order cannot be read.
bool ReadReceivedValue(COrderNeed& orderNeed, const CGoodsLine& line, double dUnitCost,
                       double dPageValue, double& dValue);

// Refuses a receipt whose goods need more than the order's takes carried
// in (need.strShortGoods given), naming the goods and both quantities.
// Returns 0.
int RefuseIssueFirst(const CCheckFrame& frame, const CReceiptNeed& need);

// The uncheck of a page that issued material to its order (a take, an
// additional issue, an issue to outsourcing) is refused while a material
// return naming the order, checked after the page, brought material back
// against it: in a lot this page issued, or at what a unit was worth in
// the order then, an average this page was part of. Taking the page back
// would leave the return without the issue behind it. Returns 1 on check
// and when the uncheck may go on; 0 after a refusal naming the latest such
// return, or a failed read.
int TestReturnsValuedWithTake(const CCheckFrame& frame, const CString& strOrderCode);

// A produce return's line (own or outsourced goods back to production):
// the check sends the goods' value out at the lot's unit cost of the goods
// of strStockedWP (the cell the goods leave, which for an outsourced last
// step is the finished goods' and not the line's step) and keeps that cost
// on the line, the uncheck takes back exactly that value; the bad quantity
// carries none. Returns 0 after a failure (shown).
int MoveReturnedGoodsValue(const CCheckFrame& frame, const CGoodsLine& line,
                           const CString& strStockedWP);

// A produce return's line that names its order: the check sends out what
// the order's goods of the item at the line's work procedure hold a unit
// (ReadItemGoodsHeld, less what the page's earlier lines sent), and the
// lot's cost moves by the difference; goods beyond what the order's
// receipts hold never came from it and are refused. A page without an
// order, and a line of bad goods alone, leave at the lot's unit cost
// (MoveReturnedGoodsValue). The uncheck takes back exactly the value the
// line stored. Returns 0 after a refusal or a failure (shown).
int MoveOrderGoodsBack(const CCheckFrame& frame, const CString& strOrderCode,
                       const CGoodsLine& line, CPageMoves& pageMoves);

// The uncheck of a produce return takes the goods' value out of
// production: refused (TestProductionKeepsValue) while the receipts that
// brought them in again hold it. Returns 1 on check and when the uncheck
// may go on.
int TestReturnStillNeeded(const CCheckFrame& frame, const CString& strOrderCode);

// The uncheck of a receipt (own or outsourced) would take goods back out of
// stock that a checked produce return has already given back to production:
// their value would come into production twice. Refused, naming the
// latest such return, while the order's other checked receipts of the item
// at its work procedure no longer cover what its produce returns gave back.
// Returns 1 on check and when the uncheck may go on; 0 after a refusal or
// a failed read.
int TestReceiptNotReturned(const CCheckFrame& frame, const CString& strOrderCode,
                           const CGoodsLine& line);

// A page that takes material out of an order's production (the uncheck of
// an issue, additional issue or outsourcing issue, the check of a material
// return) may not leave the order's issues short of what its checked
// receipts' goods need of that material (each item's own share): the goods
// would hold material no page gave them. Refused naming the quantities and
// the order's latest receipt. Returns 1 when the step may go on; 0 after a
// refusal or a failed read.
int TestMaterialStillNeeded(const CCheckFrame& frame, const CString& strOrderCode);
