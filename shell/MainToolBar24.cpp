/*
 * Fills the main tool bar from one constant table. InitToolBar turns the rows, in order, into
 * button records, passes them to SetButtons and then names the bitmap with their images. The
 * record array takes its size from the table, so adding a row needs no second count.
 */
#include "shell/MainToolBar24.h"

#include "resources/framework/AfxRes.h"
#include "resources/shell/ShellResource.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CMainToolBar24, CToolBarEx24)

namespace
{

// Image and command of each position; command 0 is a separator.
struct MainButton
{
    int nImage;
    int nCommand;
};

constexpr MainButton kMainButtons[] = {
    {0, 41011},
    {1, 41014},
    {2, 41015},
    {0, 0},
    {3, 41007},
    {4, 41009},
    {5, 41021},
    {6, 41010},
    {7, 41008},
    {0, 0},
    {8, 1},
    {9, 41025},
    {0, 0},
    {10, 41019},
    {11, 41020},
    {0, 0},
    {12, ID_FILE_PRINT_PREVIEW},
    {13, ID_FILE_PRINT},
    {14, 41030},
    {0, 0},
    {15, 41026},
    {16, 41027},
    {17, 41028},
    {18, 41029},
    {0, 0},
    {19, 2},
};

} // namespace

void CMainToolBar24::InitToolBar()
{
    TBBUTTONEX records[std::size(kMainButtons)] = {};
    for (size_t i = 0; i < std::size(kMainButtons); ++i)
    {
        const MainButton& button = kMainButtons[i];
        TBBUTTONEX& r = records[i];
        // Command 0 decides that a position is a separator, and its image is then forced to 0. The
        // 20 real buttons use images 0 to 19 in sequence.
        r.tbinfo.iBitmap = button.nCommand ? button.nImage : 0;
        r.tbinfo.idCommand = button.nCommand;
        r.tbinfo.fsState = TBSTATE_ENABLED;
        r.tbinfo.fsStyle = button.nCommand ? TBSTYLE_BUTTON : TBSTYLE_SEP;
        r.tbinfo.iString = -1;
        r.bInitiallyVisible = TRUE;
    }
    SetButtons(static_cast<int>(std::size(records)), records);
    SetImages24(IDB_MAINTOOLBAR24, RGB(255, 0, 255));
}
