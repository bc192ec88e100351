// Module id -> check routine.
#include "posting/CheckDispatch.h"

#include "common/Rights.h"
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
    {RightsByte::PurchaseEnquire, CheckPurcQuote},
    {RightsByte::PurchaseOrder, CheckPurc},
    {RightsByte::SaleQuote, CheckSaleQuote},
    {RightsByte::SaleOrder, CheckSale},
    {RightsByte::PurchaseIn, CheckPurcIn},
    {RightsByte::SaleOut, CheckSaleOut},
    {RightsByte::Exchange, CheckInOut},
    {RightsByte::StockCheck, CheckStockCheck},
    {RightsByte::ProducePlan, CheckPO},
    {RightsByte::ProduceOrder, CheckProduceOrder},
    {RightsByte::ProduceIn, CheckProduceIn},
    {RightsByte::SaleReturnIn, CheckSaleRetIn},
    {RightsByte::PurchaseReturnOut, CheckPurcRetOut},
    {RightsByte::TakeMaterial, CheckTakeMate},
    {RightsByte::AddMaterial, CheckAddMate},
    {RightsByte::ReturnMaterial, CheckReturnMate},
    {RightsByte::SaleReturn, CheckSaleReturn},
    {RightsByte::PurcReturn, CheckPurcReturn},
    {RightsByte::RevAcc, CheckGathering},    // receipt from a customer
    {RightsByte::PayAcc, CheckPayment},      // payment to a supplier
    {RightsByte::SaleQuick, CheckSaleQuick}, // quick sale
    {RightsByte::PurcQuick, CheckPurcQuick}, // quick purchase
    {RightsByte::GoodBadExchange, CheckGoodBad},
    {RightsByte::ExtProduce, CheckExtProduce},
    {RightsByte::ExtTakeMate, CheckExtTakeMate},
    {RightsByte::ExtProduceIn, CheckExtProduceIn},
    {RightsByte::ProduceRet, CheckProduceRet},
    {RightsByte::ExtProduceRet, CheckExtProduceRet},
    {RightsByte::StockUpOrder, CheckStockUpOrder},
    {RightsByte::FormSaleIn, CheckSaleReturn},
    {RightsByte::SampleReturnIn, CheckSampleReturnIn},
    {RightsByte::FormSaleOrder, CheckSale},
    {RightsByte::FormSaleOut, CheckSaleOut},
    {RightsByte::FormReceipt, CheckGathering},
    {RightsByte::FixIn, CheckFixIn},
    {RightsByte::FixOut, CheckFixOut},
    {RightsByte::OEMProduceTakemate, CheckOEMProduceTakemate},
    {RightsByte::FormReceiptAlt, CheckGathering},
    {RightsByte::OEMProduce, CheckOEMProduce},
    {RightsByte::OEMProduceIn, CheckOEMProduceIn},
    {RightsByte::OEMProduceOut, CheckOEMProduceOut},
};
} // namespace

CheckRoutine GetCheckRoutine(int nModuleID)
{
    for (const CDispatchEntry& entry : kDispatch)
        if (entry.nModuleID == nModuleID) return entry.pfnRoutine;
    return nullptr;
}
