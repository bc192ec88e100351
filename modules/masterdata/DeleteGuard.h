// The test the master-record deletes share: a record the books still name
// (stock on hand, page lines, journal rows, ...) is refused with a message
// naming the record and the first row found.
#pragma once

#include "platform/base/String.h"

#include <vector>

// One place the books may name a record: a query whose Found column names
// the row found, and the refusal (untranslated; %s the record, %s that row).
struct CRecordUse
{
    CString strQuery;
    const char* pszRefusal;
};

// FALSE after the refusal of the first query that finds a row, or after a
// read that failed (shown); TRUE when none finds one.
BOOL MayDeleteRecord(const CString& strCode, const std::vector<CRecordUse>& uses);
