// Check routine of produce plans (table PO): books the quantities of the
// plan's material list (POMate) into the materials' OnNeedQty, added in the
// statement itself and not clamped.
#pragma once

#include "platform/base/String.h"

int CheckPO(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);
