// The work-procedure completion rows of one produce-order item
// (ProduceFinishDtl): reading a procedure's row and the two saves, sending
// the item to produce at a procedure and recording what was finished there.
// The completion dialog calls these; they show their own messages.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"

#include <vector>

// The item: order, sale or stock-up order, top product, parent material,
// material and batch (with the procedure, the completion row's key).
struct CProduceItemKey
{
    CString orderCode;
    CString saleCode;
    CString topProdCode;
    CString parentMateCode;
    CString mateCode;
    CString lot;
};

// The item at one procedure, as the dialog shows and enters it.
struct CProduceFinishValues
{
    COleDateTime begin = COleDateTime::GetCurrentTime();
    COleDateTime finish = begin;
    COleDateTime infactFinish = begin;
    double toProduce = 0;
    double finishedAll = 0; // good plus bad
    double finishedGood = 0;
    double finishedBad = 0;
    double goodThisTime = 0;
    double badThisTime = 0;
};

// The procedure that stands for every procedure of the item.
inline constexpr const char* kAllWorkProcedures = "AllWP";

// The procedures of the material's routing in their order, then "AllWP"
// unless the routing holds it; only "AllWP" without a routing. FALSE (the
// list empty) when the routing cannot be read.
BOOL ReadItemWorkProcedures(const CString& strMateCode, std::vector<CString>& wps);

// The stored values of the item at the procedure; good this time is what
// is still to produce there, bad this time 0. Without a completion row the
// dates are now and the quantity to produce and the finished quantity come
// from the item's produce-order line (Qty, InfactQty), all finished counted
// good. FALSE (values unchanged) when the rows cannot be read.
BOOL ReadProduceFinishRow(const CProduceItemKey& key, const CString& strWP,
                          CProduceFinishValues& values);

// What came into the procedure from the one before it: the quantity the
// order's checked procedure transfers (own and outsourced take pages) took
// of the item's product at the previous procedure. A step the order sends
// out takes its goods on through its outsourcing orders, made only once
// it is sent to produce: it is given what the procedure before it
// finished good. 0 at the first procedure and for "AllWP". FALSE when the
// rows cannot be read.
BOOL ReadWorkProcedureIntake(const CProduceItemKey& key, const CString& strWP, double& dIntake);

// Send to produce: the quantity to produce and the planned dates at the
// procedure, at every procedure of the item for "AllWP". Refused with a
// message above the order line's quantity. 1 when written, else 0.
int SaveSendToProduce(const CProduceItemKey& key, const CString& strWP,
                      const CProduceFinishValues& values);

// Finish check: adds this time's good and bad quantities at the procedure
// (at every procedure for "AllWP", which also takes the quantity to produce
// of the item's first row), then recomputes the completion marks of the
// table. Nothing is written when nothing was entered (0, no message) or
// when the total would pass the quantity to produce (0, message). 1 when
// written, else 0 with nothing changed.
int SaveFinishCheck(const CProduceItemKey& key, const CString& strWP,
                    const CProduceFinishValues& values);
