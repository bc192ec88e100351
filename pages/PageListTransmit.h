// The window side of a page list's follow-on commands: the list's own
// tests before the windowless command of transmit runs (a table and
// a key column, a selected row), the selected pages' codes in grid order,
// and the opener through which a made page is shown when the user says so:
// the target kind's list, then its editor on the made code, the editor
// refreshing that list when it saves.
//
//     void CSaleView::OnTransmitToSaleOut()
//     {
//         RunPageListTransmit(*this, SaleToSaleOutCommand());
//     }
//
// The target views are named by their runtime-class names; a class that is
// not in the program opens nothing.
#pragma once

#include "transmit/TransmitCommand.h"

#include <vector>

class CDLTreeListView;

// Opens a made page in the program's main window.
class CFrameMadePageOpener : public IMadePageOpener
{
public:
    // The list view of lpszListClass (no title, no code), then the editor of
    // lpszEditorClass with an empty title on the code, which is given the
    // list as its list view.
    void OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                      const CString& strCode) override;
};

// The codes of the list's selected rows (the current row counts as
// selected), first to last, from its key column. Empty when the grid has
// no key column.
std::vector<CString> GetSelectedPageCodes(CDLTreeListView& list);

// Runs the follow-on command over the list's selected pages. Without a
// table name or a key column shows string 4008 and stops; without a
// selected row shows string 4010 and gives the focus back to the list.
// When nothing was made the focus goes back to the list too. pOpener null:
// the main window's opener. TRUE when pages were made.
BOOL RunPageListTransmit(CDLTreeListView& list, const CTransmitCommand& command,
                         IMadePageOpener* pOpener = nullptr);
