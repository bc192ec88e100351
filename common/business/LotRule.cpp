#include "common/business/LotRule.h"

#include "common/LanguageTable.h"
#include "platform/base/CodePage.h"

BOOL LotFits(const CString& strLot)
{
    return GbkByteLength(strLot) <= kMaxLotBytes;
}

CString LotTooLongText(const CString& strLot)
{
    CString str;
    str.Format(TranslateText("The lot %s is longer than %d bytes!"), strLot.GetString(),
               kMaxLotBytes);
    return str;
}
