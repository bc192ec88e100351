// VQTreeView: the view of trees whose items show several columns under a
// header, which the main window creates by its runtime class. Its tree gets
// expand buttons, lines (also at the top level) and full-row selection at
// every initial update. The bill-of-materials view derives from it; the
// lists that fill such a view empty it first with DeleteAllItems. Close
// (command 2, Alt+X) asks the frame to close the view, as the record lists
// do.
#pragma once

#include "ui/controls/ColumnTreeView.h"

class VQTreeView : public CColumnTreeView
{
    DECLARE_DYNCREATE(VQTreeView)
public:
    VQTreeView();
    ~VQTreeView() override;

    // The tree's four styles added to what it has.
    static constexpr DWORD kTreeStyles = 0x1007;

    void OnInitialUpdate() override;
    // Removes every item of the tree; the header stays as it is.
    BOOL DeleteAllItems();

protected:
    void OnDraw(CDC*) override {}

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnCloseViewCommand();
    DECLARE_MESSAGE_MAP()
};
