/*
 * Fills the shared stock menu from the database and swaps it into whichever menu is opening.
 * FillItems has to run before UpdateMenu, which inserts the current items.
 */
#include "shell/StockMenu.h"

#include "common/Allowment.h"
#include "common/db/OpenSet.h"

void CStockMenu::FillItems(int nBit)
{
    RemoveAll();
    RecordsetPtr pSet = OpenSet("Select * from StockWorkroom Order By ID");
    if (!pSet) return;
    for (int k = 0; !pSet->IsEOF() && k < kMaxItems; ++k)
    {
        // The right goes by row position k, so this query's order must stay the order of the stock
        // bytes.
        const BOOL bGrayed = !HasStockAllowment(k, nBit);
        Add(GetFieldString(pSet, "Code"), bGrayed ? MF_GRAYED : MF_ENABLED);
        pSet->MoveNext();
    }
    CloseSet(pSet);
}

void CStockMenu::UpdateMenu(CCmdUI* pCmdUI, BOOL bDeletePlaceholder, CMenu* pMenu)
{
    if (!pMenu) pMenu = pCmdUI->m_pMenu;
    if (pMenu)
    {
        // Starts at 1 to leave the placeholder item itself in place.
        for (UINT i = 1; i < static_cast<UINT>(kMaxItems); ++i)
            pMenu->DeleteMenu(pCmdUI->m_nID + i, MF_BYCOMMAND);
        // The items it deleted stood after the placeholder.
        pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    }
    // Key for both the load and the store of this menu's text around the base call.
    const UINT nPlaceholder = pCmdUI->m_nID;
    auto it = m_placeholders.find(nPlaceholder);
    m_strPlaceholder = it == m_placeholders.end() ? CString() : it->second;
    CMenuItemList::UpdateMenu(pCmdUI, bDeletePlaceholder, pMenu);
    if (!m_strPlaceholder.IsEmpty()) m_placeholders[nPlaceholder] = m_strPlaceholder;
}
