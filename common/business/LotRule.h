// The length of a lot. Lots are stored in MateLot, InOutDtl and OnHand in
// columns of kMaxLotBytes GBK bytes; every grid that writes a lot refuses a
// longer one before the row is written, with one message that names the lot
// and the limit (the database's own length error names neither).
#pragma once

#include "platform/base/String.h"

// The width of the lot columns, in GBK bytes (6 Chinese characters).
constexpr int kMaxLotBytes = 12;

// TRUE when the lot fits the lot columns.
BOOL LotFits(const CString& strLot);

// The message refusing a lot that is too long, translated.
CString LotTooLongText(const CString& strLot);

// The lot proposed for a line typed on a stock page: the newest of the
// material's lots (the lot row made last, as the generated pages take it)
// that holds goods of the work procedure in the stock; empty when none does
// (the line is then written with the default lot). FALSE when the lots
// could not be read (shown).
BOOL ProposedLineLot(const CString& strMate, const CString& strStock, const CString& strWP,
                     CString& strLot);
