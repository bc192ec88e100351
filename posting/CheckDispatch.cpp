// Module id -> check routine.
#include "posting/CheckDispatch.h"

#include "posting/ExtProduceGoodsCheck.h"
#include "posting/FixCheck.h"
#include "posting/GatheringCheck.h"
#include "posting/GoodBadCheck.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/OEMProduceCheck.h"
#include "posting/ProduceGoodsCheck.h"
#include "posting/ProduceOrderCheck.h"
#include "posting/ProducePlanCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/PurcOrderCheck.h"
#include "posting/PurcRetOutCheck.h"
#include "posting/QuickCheck.h"
#include "posting/QuoteCheck.h"
#include "posting/SaleOrderCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/SaleRetInCheck.h"
#include "posting/StockCountCheck.h"
#include "posting/StockTransferCheck.h"
#include "posting/TakeMateCheck.h"

namespace
{
struct CDispatchEntry
{
    int nModuleID;
    CheckRoutine pfnRoutine;
};

// Every module id that has a page kind which can be checked. An entry whose
// routine is null names a kind whose routine is not part of this library
// yet; it is filled in as those routines are added. Ids 38, 39 and 45 and
// every id outside 20..63 have no routine at all.
constexpr CDispatchEntry kDispatch[] = {
    {20, CheckPurcQuote},
    {21, CheckPurc},
    {22, CheckSaleQuote},
    {23, CheckSale},
    {24, CheckPurcIn},
    {25, CheckSaleOut},
    {26, CheckInOut},
    {27, CheckStockCheck},
    {28, CheckPO},
    {29, CheckProduceOrder},
    {30, CheckProduceIn},
    {31, CheckSaleRetIn},
    {32, CheckPurcRetOut},
    {33, CheckTakeMate},
    {34, CheckAddMate},
    {35, CheckReturnMate},
    {36, CheckSaleReturn},
    {37, CheckPurcReturn},
    {40, CheckGathering}, // receipt from a customer
    {41, CheckPayment},   // payment to a supplier
    {42, CheckSaleQuick}, // quick sale
    {43, CheckPurcQuick}, // quick purchase
    {44, CheckGoodBad},
    {46, CheckExtProduce},
    {47, CheckExtTakeMate},
    {48, CheckExtProduceIn},
    {49, CheckProduceRet},
    {50, CheckExtProduceRet},
    {51, CheckStockUpOrder},
    {52, CheckSaleReturn},
    {53, CheckSampleReturnIn},
    {54, CheckSale},
    {55, CheckSaleOut},
    {56, CheckGathering}, // receipt from a customer, as 40
    {57, CheckFixIn},
    {58, CheckFixOut},
    {59, CheckOEMProduceTakemate},
    {60, CheckGathering}, // receipt from a customer, as 40
    {61, CheckOEMProduce},
    {62, CheckOEMProduceIn},
    {63, CheckOEMProduceOut},
};
} // namespace

CheckRoutine GetCheckRoutine(int nModuleID)
{
    for (const CDispatchEntry& entry : kDispatch)
        if (entry.nModuleID == nModuleID) return entry.pfnRoutine;
    return nullptr;
}
