// The set-up shared by the sale and the purchase page lists: their query,
// the own-pages rule by the page kind's rights byte, their columns and key.
#pragma once

#include "lists/ListColumns.h"
#include "platform/base/String.h"

#include <functional>
#include <span>

class CDLDBGrid;
struct CRuntimeClass;

// The width of every column of the lists.
constexpr int kTradeListColumnWidth = 75;

struct TradePageList
{
    const char* pszSql;
    const char* pszTable;
    // The rights byte of the kinds 0, 1 and 2; bit 7 shows the pages of
    // every employee. Other kinds are not filtered.
    int nRightsBytes[3];
    std::span<const ListColumnSpec> columns;
};

// Sets the grid up as the list of one page kind, keyed by "Code". The page
// kind is set up after the query and before the rights rule: it names the
// editor and may set the title and the type value the rule reads.
void SetupTradePageList(CDLDBGrid& grid, const TradePageList& list, const CString& strTypeValue,
                        const std::function<const CRuntimeClass*()>& setupPageKind);
