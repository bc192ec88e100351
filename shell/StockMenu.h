// CStockMenu: the stock items of the main window's per-stock menus
// ("OnHandD&tl", "&OnHand", "T&ransTotal" and the journal range without a
// menu). It lists the account's stocks and workrooms in ID order, one item
// per StockWorkroom row, the stock's code as the text, greyed when the
// user lacks the stock right of that row position and kind. The four menus
// share one object, refilled each time one of them opens.
//
// Item k gets the command id placeholder + k. Only the first 257 ids of a
// range belong to it (the ranges start 300 apart); the items from the
// 257th stock on are greyed, since the stock rights cover 256 positions,
// so the ids that run into the next range never act.
#pragma once

#include "ui/menus/MenuItemList.h"

#include <map>

class CStockMenu : public CMenuItemList
{
public:
    // The most stocks a menu lists.
    static constexpr int kMaxItems = 1000;

    // Rebuilds the items for stock right bit nBit (0 on-hand, 1 journal, 2
    // totals); an account that cannot be read gives no items.
    virtual void FillItems(int nBit);

    // Also removes a run this menu kept from an earlier, longer fill (the
    // shared object counts only the run it inserted last, maybe into
    // another menu), so no stale stock item stays behind; and each menu
    // keeps its own placeholder text ("First Stock", "TransTotal First").
    void UpdateMenu(CCmdUI* pCmdUI, BOOL bDeletePlaceholder, CMenu* pMenu) override;

private:
    std::map<UINT, CString> m_placeholders;
};
