// The follow-on commands of the produce-plan and production lists, without
// their windows: each list hands over the codes of its selected rows (the
// work-procedure grid its current row) and the opener of the made page.
//
//     RunTransmitCommand(ProduceOrderTakeMateCommand(), selectedCodes, &opener);
//
// The lists themselves test their grid's table and key and the selection.
#pragma once

#include "transmit/TransmitCommand.h"

// The produce-plan list's "->Transmit to produce order": each checked or
// finished plan in turn (a failing plan does not stop the others), then
// the produce or outsourcing order made last is offered.
CTransmitCommand POToProduceOrderCommand();

// The produce-order list's take-material command: for each order, its plan
// is read and the order's material is issued by work procedure (each order
// reports and offers its own pages).
CTransmitCommand ProduceOrderTakeMateCommand();
// The outsourcing-order list's "Generate ExtTakeMate": for each order, its
// plan is read, the work-procedure products are issued to the outsourcer in
// a transaction of their own and reported ("Caculate result:Generate %d
// 'ExtTakeWPProd'!" or "Caculate result:No need to generate any
// 'ExtTakeWPProd'!"), then the order's material is issued and reported. A
// refusal of the first run (shown) ends the order's turn there.
CTransmitCommand ExtProduceTakeMateCommand();

// The receipt commands of the produce-order list (finished work into
// produce-in pages) and of the outsourcing-order list ("->Transmit to
// ExtProduceIn"): the first failing order ends the loop; the page made
// last is offered.
CTransmitCommand FinishToProduceInCommand();
CTransmitCommand OrderDtlToProduceInCommand();

// The current row of the work-procedure progress grid, as its cells read.
struct CProduceWPRow
{
    CString strOrderCode, strSaleCode, strTopProdCode, strParentMateCode;
    CString strMateCode, strLot, strWP;
    int nProduceType = 0;
    CString strToProduceQty; // may hold thousands separators; empty reads as 0
};

// The grid's "Generate 'Take Material'": an outsourced work procedure
// (ProduceType 1) only shows "For ExtProduce, NOT here to generate
// TakeMate! You should generate them at ExtProduce list."; any other row
// issues the bill of materials of its product and work procedure for its
// quantity to produce. TRUE when pages were made.
BOOL RunWPTakeMateCommand(const CProduceWPRow& row, IMadePageOpener* pOpener);
