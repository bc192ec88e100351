// CMainToolBar24: the main window's tool bar: 26 buttons (find, filter,
// new, view, refresh, modify, delete, save, restore, check, uncheck, print
// preview, print, edit report, record navigation, close the view) with the
// 24 x 24 images of bitmap 241. The buttons act on the shown view.
#pragma once

#include "ui/bars/ToolBar24.h"

class CMainToolBar24 : public CToolBarEx24
{
    DECLARE_DYNAMIC(CMainToolBar24)
public:
    // Puts the 26 buttons on the bar and takes the images.
    void InitToolBar() override;
};
