/*
 * Measures a lot against kMaxLotBytes, words the refusal, and looks up a lot to propose from
 * MateLot and OnHand.
 */
#include "common/business/LotRule.h"

#include "common/LanguageTable.h"
#include "common/db/OpenSet.h"
#include "platform/base/CodePage.h"

BOOL LotFits(const CString& strLot)
{
    // Bytes count, not characters: four Chinese characters and four digits make 4*2+4=12 and fit,
    // one more digit makes 13.
    return GbkByteLength(strLot) <= kMaxLotBytes;
}

CString LotTooLongText(const CString& strLot)
{
    CString str;
    str.Format(TranslateText("The lot %s is longer than %d bytes!"), strLot.GetString(),
               kMaxLotBytes);
    return str;
}

BOOL ProposedLineLot(const CString& strMate, const CString& strStock, const CString& strWP,
                     CString& strLot)
{
    // Emptied first, so neither an early TRUE nor a failed read leaves the caller's earlier lot in
    // place.
    strLot.Empty();
    if (strMate.IsEmpty() || strStock.IsEmpty()) return TRUE;
    RecordsetPtr pSet = OpenSet(
        "SELECT MateLot.Lot FROM MateLot WHERE MateLot.MateCode=? AND EXISTS (SELECT 1 FROM "
        "OnHand WHERE OnHand.StockCode=? AND OnHand.MateCode=MateLot.MateCode AND "
        "OnHand.Lot=MateLot.Lot AND OnHand.WP=? AND OnHand.Qty>0) ORDER BY MateLot.ID DESC",
        {_variant_t(strMate), _variant_t(strStock),
         _variant_t(strWP.IsEmpty() ? CString("AllWP") : strWP)});
    if (!pSet) return FALSE;
    if (!pSet->IsEOF()) strLot = GetFieldString(pSet, "Lot");
    CloseSet(pSet);
    return TRUE;
}
