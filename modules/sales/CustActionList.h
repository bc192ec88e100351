// The customer action list of the Sale menu's "CustAction" command: every
// customer's actions, read-only, built in code on a fresh record list each
// time the command runs. New, Edit and View open the customer page (by the
// row's customer code); Delete removes the selected actions themselves, by
// their ID, never every action of their customer.
#pragma once

#include "lists/BasicListViewEx.h"
#include "ui/frames/NamedActions.h"

// The main window's command that opens the list.
constexpr UINT ID_CUST_ACTION = 44112;

class CCustActionListView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CCustActionListView)
public:
    // Deletes the one action of row nRow: the ID of the record the row was
    // loaded from, as long as that record still belongs to the customer
    // strKey. FALSE (shown) when the statement fails.
    BOOL DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                      const CString& strKey) override;
};

// The action of command 44112: closes an open action list and opens it
// anew with its query, editor page and ten columns. 1 when the list was
// opened, 0 without a main window to open it in.
int OnCustAction(const NamedActionArgs& args);
