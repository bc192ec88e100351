// The follow-on command of a page list, without its window: for each
// selected source page in grid order, the state test of the order kinds and
// the call of the routine, then the offer to open the page made last.
//
//     CMadePageOpenerOfMyFrame opener;
//     if (!RunTransmitCommand(SaleToSaleOutCommand(), selectedCodes, &opener))
//         GetListCtrl().SetFocus();
//
// The list itself tests its grid's table and key and the selection, and
// gives the focus back when nothing was made.
#pragma once

#include "transmit/PageTransmit.h"

#include <functional>
#include <vector>

// What a list does when a row's routine fails.
enum class TransmitOnFailure
{
    Stop, // the purchase and sale lists: the rows after it are not tried
    GoOn, // the produce-plan list
};

// Where the pages of a made kind open, by the kind the routine reports.
struct CMadeKindView
{
    int nKind;
    CMadePageView view;
};

// A routine as a command calls it: the source page code in; the code and
// the kind of the page made last out; TRUE when it made pages.
using TransmitMember = std::function<BOOL(CPageTransmit& transmit, const CString& strSourceCode,
                                          CString& strMadeCode, int& nMadeKind)>;

struct CTransmitCommand
{
    TransmitMember member;
    // The source's header table whose Checked is tested before the call
    // (the order kinds); empty: no test (the return orders).
    CString strStateTable;
    // The command's own test of that Checked in place of CanSendPage: true
    // lets the source through; a refusal shows its own message. Empty: the
    // CanSendPage test.
    std::function<bool(int nState, const CString& strSourceCode)> stateTest;
    TransmitOnFailure onFailure = TransmitOnFailure::Stop;
    // The views of every kind the routine can make.
    std::vector<CMadeKindView> views;
};

// The commands of the purchase-order, purchase-return, sale-order and
// sale-return lists.
CTransmitCommand PurcToPurcInCommand();
CTransmitCommand PurcReturnToRetOutCommand();
CTransmitCommand SaleToSaleOutCommand();
CTransmitCommand SaleReturnToRetInCommand();
// The sale quote list's: each selected quote copied into a new sale order
// by TransmitQuoteToOrder (which tests the quote's state itself), stopping
// at the first failure; the order opens in the sale order list and editor.
CTransmitCommand QuoteToOrderCommand();

// Runs the command over the selected source codes, first to last. With a
// state table, each source's row is locked and its Checked read ("Select *
// from <table> Where Code=<code> ") and passed to the command's state test
// or CanSendPage, and the routine runs in that same transaction; a refused
// source (its message shown) or one whose state cannot be read (shown) is
// passed over. A
// failing routine stops the run or not as the command says. After at least
// one success the made page is offered through the CPageTransmit object
// (nothing is asked without an opener). Returns TRUE when a routine
// succeeded.
BOOL RunTransmitCommand(const CTransmitCommand& command, const std::vector<CString>& sourceCodes,
                        IMadePageOpener* pOpener);
