// Customer actions: the contact log of each customer, one CustAction row
// per contact. CCustActionGrid shows and edits the actions of the customer
// on the customer page (linked by CustCode); the Sale menu's "CustAction"
// command lists the actions of every customer (CustActionList.h).
#pragma once

#include "grid/DLDBGrid.h"

class CCustActionGrid : public CDLDBGrid
{
    DECLARE_SERIAL(CCustActionGrid)
public:
    CCustActionGrid() = default;

    // The query, the link and key field CustCode, and the eleven columns
    // with their date pickers (211, 215) and pick lists (212 to 214).
    void SetupColumns() override;

    // The controls ids of the column editors.
    static constexpr UINT kActionDateId = 211;
    static constexpr UINT kActionStyleId = 212;
    static constexpr UINT kBusinessChanceId = 213;
    static constexpr UINT kActionLevelId = 214;
    static constexpr UINT kNextActionDateId = 215;
};
