// CMirolan2007View: the main page's two levels of hot areas, its drawing,
// the mouse and the design mode.
#include "shell/Mirolan2007View.h"
#include "ui/frames/ViewTitle.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "platform/base/MessageBox.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/RectTracker.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/DC.h"
#include "resources/framework/AfxRes.h"
#include "shell/MainCommandTable.h"
#include "ui/graphics/MemoryDC.h"

#include <iterator>

namespace
{

// The transparent colour of the page pictures.
constexpr COLORREF kPictureKey = RGB(255, 0, 0);
// The corner square whose right double-click switches design mode.
constexpr int kDesignCorner = 50;

// Positions are percent of the whole view: in a view 1000 pixels wide the first row runs from
// about x = 137 to x = 273, inside the 28% that the level-1 picture covers. OnCreate passes on
// only position and command, so the right columns do not affect the strip's buttons. A row's
// command has to be one listed in kPages, or choosing it brings up no page.
const MainPageArea kLevel1Areas[] = {
    {"13.6634%", "3.4826%", "13.6634%", "7.9602%", 41115, -1, 0, "Basic"},
    {"14.0594%", "17.4129%", "12.8713%", "7.6285%", 41116, -1, 0, "Sale"},
    {"13.5644%", "32.0066%", "13.1683%", "7.2968%", 41117, -1, 0, "Planning"},
    {"13.3663%", "47.5954%", "13.6634%", "7.2968%", 41118, -1, 0, "Purchase"},
    {"13.9604%", "62.5207%", "13.2673%", "7.9602%", 41119, -1, 0, "Stock"},
    {"14.0594%", "75.9536%", "13.7624%", "7.7944%", 41120, -1, 0, "Produce"},
    {"13.8614%", "91.2106%", "13.4653%", "7.6285%", 41121, -1, 0, "System"},
};

// Some commands stand on several pages: 41040 is here and on the Purchase, Sale and Stock pages,
// each time with right byte 11, bit 0. Each row is checked by its own figures, so a changed right
// must be changed in every copy, or the command is open on one page and barred on another.
const MainPageArea kBasicAreas[] = {
    {"37.8218%", "11.4428%", "8.1188%", "15.4229%", 41132, 1, 0, "Setup Stock"},
    {"48.3168%", "11.2769%", "8.0198%", "15.0912%", 41133, 1, 0, "Setup Department"},
    {"59.5050%", "11.6086%", "8.2178%", "14.5937%", 41701, 0, 0, "Setup Empl Allowment"},
    {"70.4950%", "11.1111%", "7.5248%", "15.0912%", 41933, 18, 0, "Setup WorkProcedure"},
    {"37.7228%", "37.6451%", "7.6238%", "15.7546%", 41039, 16, 0, "Supplier"},
    {"47.8218%", "37.8109%", "9.2079%", "15.2570%", 41040, 11, 0, "Material"},
    {"59.5050%", "37.4793%", "8.1188%", "15.7546%", 41704, 14, 0, "Customer"},
};
// These positions too are percent of the view, not of the level-2 picture, which starts 35% across
// and 10% down. Command 41126, with its top at 8.2919%, therefore begins a little above the
// picture.
const MainPageArea kProduceAreas[] = {
    {"35.3465%", "33.6650%", "8.5149%", "17.2471%", 41070, 28, 0, "Produce Plan List"},
    {"46.4356%", "34.8259%", "9.7030%", "15.2570%", 41071, 29, 0, "Produce Order"},
    {"58.5149%", "34.4942%", "8.3168%", "16.0862%", 41106, 33, 0, "Take Material"},
    {"58.0198%", "8.2919%", "8.9109%", "17.2471%", 41126, 34, 0, "Add Material"},
    {"58.0198%", "61.1940%", "9.0099%", "16.2521%", 41107, 35, 0, "Return Material"},
    {"71.4851%", "35.4892%", "8.1188%", "14.7595%", 44005, 39, 0, "ProduceFinish Detail"},
    {"83.8614%", "35.4892%", "8.2178%", "15.4229%", 41105, 30, 0, "Produce In"},
    {"82.9703%", "61.6915%", "9.1089%", "15.7546%", 44100, 49, 0, "Produce Ret"},
};
const MainPageArea kPurchaseAreas[] = {
    {"35.9406%", "18.5738%", "9.1089%", "16.7496%", 41067, 20, 0, "Purchase Enquire"},
    {"51.5842%", "19.7347%", "8.8119%", "16.2521%", 41041, 21, 0, "Purchase Order"},
    {"35.4455%", "43.7811%", "9.0099%", "16.4179%", 41109, 37, 0, "Purchase Return"},
    {"67.4257%", "7.7944%", "9.4059%", "15.9204%", 44002, 43, 0, "Purchase Quick"},
    {"67.3267%", "29.3532%", "9.7030%", "16.0862%", 41069, 24, 0, "Purchase In"},
    {"83.5644%", "28.0265%", "9.6040%", "17.4129%", 41917, 41, 0, "Payment List"},
    {"50.4950%", "42.2886%", "11.4851%", "18.2421%", 41111, 32, 0, "Purchase Return Out"},
    {"35.4455%", "67.1642%", "8.4158%", "15.7546%", 41039, 16, 0, "Supplier"},
    {"50.9901%", "67.4959%", "9.5050%", "15.7546%", 41040, 11, 0, "Material"},
};
const MainPageArea kSaleAreas[] = {
    {"34.6535%", "18.4080%", "9.4059%", "16.7496%", 41066, 22, 0, "Sale Quote"},
    {"51.3861%", "18.9055%", "9.0099%", "16.5837%", 41705, 23, 0, "Sale Order"},
    {"34.9505%", "44.6103%", "8.5149%", "15.7546%", 41108, 36, 0, "Sale Return"},
    {"68.1188%", "9.2869%", "9.0099%", "15.4229%", 44001, 42, 0, "Sale Quick"},
    {"67.5247%", "29.3532%", "9.3069%", "16.0862%", 41068, 25, 0, "Sale Out"},
    {"83.9604%", "29.0216%", "9.0099%", "16.7496%", 41916, 40, 0, "Gathering List"},
    {"49.8020%", "42.7861%", "11.7822%", "18.4080%", 41110, 31, 0, "Sale Return In"},
    {"35.3465%", "68.9884%", "8.0198%", "15.9204%", 41704, 14, 0, "Customer"},
    {"51.6832%", "68.8226%", "9.0099%", "16.2521%", 41040, 11, 0, "Material"},
};
// Rows can share a right byte and differ in the bit: 140 asks for bit 3 of byte 28, while 164 and
// 41070 ask for bit 0. An employee may thus open the plan list and still find 140 barred.
const MainPageArea kPlanningAreas[] = {
    {"35.3465%", "27.3632%", "8.1188%", "15.2570%", 164, 28, 0, "product-request total"},
    {"45.0495%", "27.3632%", "11.3861%", "15.4229%", 140, 28, 3,
     "produce plans from product requests"},
    {"58.4158%", "28.1924%", "8.1188%", "14.4279%", 41070, 28, 0, "Produce Plan List"},
    {"71.1881%", "27.8607%", "8.1188%", "14.5937%", 143, 21, 0, "Material Request List"},
    {"82.5743%", "28.1924%", "9.6040%", "14.9254%", 141, 21, 3, "Auto Gen Purchase Order"},
};
const MainPageArea kStockAreas[] = {
    {"37.5248%", "10.4478%", "8.2178%", "16.0862%", 41069, 24, 0, "Purchase In"},
    {"46.6337%", "10.7794%", "11.7822%", "15.9204%", 41111, 32, 0, "Purchase Return Out"},
    {"59.2079%", "11.2769%", "8.6139%", "14.9254%", 41068, 25, 0, "Sale Out"},
    {"69.3069%", "10.2819%", "11.4851%", "15.9204%", 41110, 31, 0, "Sale Return In"},
    {"37.4257%", "36.9818%", "8.3168%", "16.2521%", 41046, 26, 0, "Exchange"},
    {"48.2178%", "36.8159%", "8.1188%", "16.0862%", 41104, 27, 0, "Stock Check"},
    {"38.0198%", "59.8673%", "7.3267%", "14.9254%", 41040, 11, 0, "Material"},
};
// Command 157 has byte -1, so changing the password needs only an open account; the other rows
// here ask for byte 1, bit 0.
const MainPageArea kSystemAreas[] = {
    {"38.2178%", "12.9353%", "15.2475%", "16.3862%", 41127, 1, 0, "User Basic Info"},
    {"64.8515%", "13.5987%", "11.9802%", "15.4229%", 166, 1, 0, "Setup System Parameter"},
    {"41.0891%", "32.0066%", "9.2079%", "15.7546%", 157, -1, 0, "Change Password"},
    {"65.8416%", "32.1725%", "8.8119%", "15.9204%", 41944, 1, 0, "Backup Data"},
    {"40.9901%", "51.4096%", "9.4059%", "16.2521%", 41037, 1, 0, "Data Import"},
    {"65.2475%", "51.7413%", "9.7030%", "15.4229%", 41945, 1, 0, "Restore Data"},
};

// By command: Basic, Sale, Planning, Purchase, Stock, Produce, System.
const MainPagePage kPages[] = {
    {41115, "UI/Level2_Basic.gif", "Basic", kBasicAreas, static_cast<int>(std::size(kBasicAreas))},
    {41116, "UI/Level2_Sale.gif", "Sale", kSaleAreas, static_cast<int>(std::size(kSaleAreas))},
    {41117, "UI/Level2_MRP.gif", "Planning", kPlanningAreas,
     static_cast<int>(std::size(kPlanningAreas))},
    {41118, "UI/Level2_Purc.gif", "Purchase", kPurchaseAreas,
     static_cast<int>(std::size(kPurchaseAreas))},
    {41119, "UI/Level2_Stock.gif", "Stock", kStockAreas, static_cast<int>(std::size(kStockAreas))},
    {41120, "UI/Level2_Produce.gif", "Produce", kProduceAreas,
     static_cast<int>(std::size(kProduceAreas))},
    {41121, "UI/Level2_System.gif", "System", kSystemAreas,
     static_cast<int>(std::size(kSystemAreas))},
};

// Whether the employee may use an area: an open account and, unless the
// area needs nothing more, the right.
BOOL AreaAllowed(const MainPageArea& area)
{
    // This comes first so that a row with byte -1 is refused too while no account is open.
    if (!IsDBOpen()) return FALSE;
    // Byte 0 is a real right (command 41701 uses it), so only a negative byte skips the lookup.
    return area.nRightByte < 0 || HasAllowment(area.nRightByte, area.nRightBit) != 0;
}

// Whether the area's command can run in this program: the main window's
// command table has a row for it whose view or action is linked.
BOOL AreaAvailable(const MainPageArea& area)
{
    // A command without a row in the table gives a null pointer, which counts as not available,
    // just like a row that is not linked.
    const MainCommand* pCommand = FindMainCommand(area.nCommand);
    return pCommand && IsMainCommandLinked(*pCommand);
}

} // namespace

// The pointer leads into a constant table that lives as long as the program; the caller must not
// free it and reads at most nCount rows.
const MainPageArea* GetLevel1Areas(int& nCount)
{
    nCount = static_cast<int>(std::size(kLevel1Areas));
    return kLevel1Areas;
}

const MainPagePage* GetLevel2Pages(int& nCount)
{
    nCount = static_cast<int>(std::size(kPages));
    return kPages;
}

// Returns null for a command that has no page; ShowLevel2Page relies on this to leave the present
// page alone.
const MainPagePage* FindLevel2Page(UINT nCommand)
{
    for (const MainPagePage& page : kPages)
    {
        if (page.nCommand == nCommand) return &page;
    }
    return nullptr;
}

// The map sends the whole range 41115 to 41121 to OnLevel2Page. A page added to kPages with a
// number outside it would not be reached this way unless the range constants are widened too.
IMPLEMENT_DYNCREATE(CMirolan2007View, CDBAppView)

BEGIN_MESSAGE_MAP(CMirolan2007View, CDBAppView)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_RBUTTONDBLCLK()
ON_WM_ERASEBKGND()
ON_COMMAND_RANGE(kFirstLevel2Page, kLastLevel2Page, OnLevel2Page)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateFilePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateFilePrint)
END_MESSAGE_MAP()

CMirolan2007View::CMirolan2007View() = default;

// The level-1 areas are added here, once, and not in LoadMainPagePictures, so that loading the
// pictures again for another language does not add the seven areas a second time. The command is
// passed twice, as click and as hover command, which is why pointing at an area is enough to open
// its page. Returning -1 makes the window's creation fail.
int CMirolan2007View::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDBAppView::OnCreate(lpCreateStruct) == -1) return -1;
    LoadMainPagePictures();
    for (const MainPageArea& area : kLevel1Areas)
        m_level1.Add(area.pszLeft, area.pszTop, area.pszWidth, area.pszHeight, area.nCommand,
                     area.nCommand);
    m_level2.SetPictureRect("35%", "10%", "59%", "79%");
    return 0;
}

// Can be called again after a change of language, since it replaces pictures and adds no areas. It
// leaves the level-2 picture hidden, but does not remove that page's areas; HideLevel2Page does
// both.
void CMirolan2007View::LoadMainPagePictures()
{
    const CString strLang = GetLangPath();
    SetPicture(strLang + "UI/Background.jpg");
    m_level1.SetPictureRect("0%", "0%", "28%", "100%");
    m_level1.LoadPicture(strLang + "UI/Level1_Main.gif", kPictureKey);
    m_level1.ShowPicture(TRUE);
    m_level2.ShowPicture(FALSE);
}

void CMirolan2007View::OnDraw(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Background and both panels are painted into the memory DC, not straight on the screen, so
    // the steps of the drawing do not flicker.
    CMemoryDC dc(pDC->GetSafeHdc(), rcClient);
    DrawBackground(&dc);
    // The mouse handlers test m_bEnabled and do not ask for the account themselves. It is
    // refreshed only here, so after an account is opened or closed the view has to be repainted
    // before the mouse follows the new state.
    m_bEnabled = IsDBOpen();
    if (m_bEnabled)
    {
        m_level1.Draw(this, &dc);
        m_level2.Draw(this, &dc);
    }
}

void CMirolan2007View::OnInitialUpdate()
{
    CDBAppView::OnInitialUpdate();
    m_level1.ClearHot();
    m_level2.ClearHot();
    const CString strTitle = TranslateText("Main Page");
    SetWindowText(strTitle);
    // The window's own text is the plain title, while the document gets the form made by
    // ViewDocumentTitle. A view without a document skips the second step.
    if (CDocument* pDoc = GetDocument()) pDoc->SetTitle(ViewDocumentTitle(strTitle));
}

void CMirolan2007View::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CDBAppView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // bActivate is not tested: the hot areas are forgotten on leaving the page as well as on
    // coming back, because the mouse may have moved elsewhere in the meantime.
    m_level1.ClearHot();
    m_level2.ClearHot();
}

// Rebuilds the level-2 panel from the table row of the command. Rights and availability are worked
// out once, while the buttons are added, so a right changed later shows only when the page is
// opened again.
void CMirolan2007View::ShowLevel2Page(UINT nCommand)
{
    const MainPagePage* pPage = FindLevel2Page(nCommand);
    if (!pPage) return;
    // This follows the null test, so an unknown command keeps the present page. It must precede
    // the Add calls, or the areas of the old page would stay active under the new picture.
    HideLevel2Page();
    m_level2.LoadPicture(GetLangPath() + pPage->pszPicture, kPictureKey);
    m_level2.ShowPicture(TRUE);
    for (int i = 0; i < pPage->nAreas; ++i)
    {
        const MainPageArea& area = pPage->pAreas[i];
        // The two answers are kept apart: a button is enabled only when both hold, but
        // m_bAvailable records the first alone. OnLButtonDown can then show a message for a
        // command that cannot run and stay silent for a missing right. The 0 passed below means no
        // hover command, so pointing at a level-2 area starts nothing.
        const BOOL bAvailable = AreaAvailable(area);
        CVirtualButton* pButton = m_level2.Add(area.pszLeft, area.pszTop, area.pszWidth,
                                               area.pszHeight, area.nCommand, 0,
                                               bAvailable && AreaAllowed(area));
        pButton->m_bAvailable = bAvailable;
    }
    // Without a window there is nothing to measure or repaint, but the panel has been filled all
    // the same. FALSE leaves the background unerased, as OnDraw paints it anew.
    if (m_hWnd)
    {
        const CRect rc = m_level2.GetPictureRect(this);
        InvalidateRect(&rc, FALSE);
    }
}

void CMirolan2007View::HideLevel2Page()
{
    m_level2.ShowPicture(FALSE);
    m_level2.RemoveAll();
    if (m_hWnd)
    {
        const CRect rc = m_level2.GetPictureRect(this);
        InvalidateRect(&rc, FALSE);
    }
}

void CMirolan2007View::OnLevel2Page(UINT nID)
{
    ShowLevel2Page(nID);
}

// In design mode a drag measures a new area and no command is started. Otherwise the tests run in
// a fixed order: a command of either level, then the message for an unavailable area, then hiding
// the page. The first two return early, so the base class does not see those clicks.
void CMirolan2007View::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bEnabled)
    {
        if (m_bDesignMode)
        {
            CRectTracker tracker;
            // TRUE lets the drag go left or up from its start, which can leave the rectangle with
            // its sides swapped. NormalizeRect puts them in order: left 300, right 200 becomes 200
            // and 300.
            if (tracker.TrackRubberBand(this, point, TRUE))
            {
                CRect rc = tracker.m_rect;
                rc.NormalizeRect();
                // The level-2 panel measures only what the level-1 panel did not take.
                if (!m_level1.MeasureArea(this, rc)) m_level2.MeasureArea(this, rc);
            }
        }
        else
        {
            if (m_level1.OnClick(this) || m_level2.OnClick(this)) return;
            if (m_level2.IsOverUnavailableArea(this))
            {
                AfxMessageBox(TranslateText("This part of the program is not built yet."),
                              MB_OK | MB_ICONINFORMATION);
                return;
            }
            // A click on an area the employee may not use does nothing;
            // only a click beside every area hides the page.
            if (!m_level1.IsOverArea(this) && !m_level2.IsOverArea(this)) HideLevel2Page();
        }
    }
    CDBAppView::OnLButtonDown(nFlags, point);
}

void CMirolan2007View::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDBAppView::OnLButtonUp(nFlags, point);
}

void CMirolan2007View::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bEnabled)
    {
        // Both panels are called before either result is tested. Joining the calls with || would
        // skip level 2 whenever level 1 reports TRUE, and level 2 would not learn that the mouse
        // has left its areas.
        const BOOL bOnLevel1 = m_level1.OnMouseMove(this);
        const BOOL bOnLevel2 = m_level2.OnMouseMove(this);
        if (bOnLevel1 || bOnLevel2) return;
    }
    CDBAppView::OnMouseMove(nFlags, point);
}

BOOL CMirolan2007View::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Here the short cut is wanted: one panel sets the cursor, and TRUE keeps the base class from
    // replacing it.
    if (m_bEnabled &&
        (m_level1.OnSetCursor(this, nHitTest) || m_level2.OnSetCursor(this, nHitTest)))
        return TRUE;
    return CDBAppView::OnSetCursor(pWnd, nHitTest, message);
}

void CMirolan2007View::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    // The corner covers 0 to 49 both ways: (49, 49) switches the mode, (50, 10) does not. Without
    // an open account the mode cannot be switched.
    if (m_bEnabled && point.x >= 0 && point.y >= 0 && point.x < kDesignCorner &&
        point.y < kDesignCorner)
        m_bDesignMode = !m_bDesignMode;
    CDBAppView::OnRButtonDblClk(nFlags, point);
}

BOOL CMirolan2007View::OnEraseBkgnd(CDC*)
{
    // Nothing is erased because OnDraw covers the whole client area; erasing first would make the
    // page flicker.
    return FALSE;
}

// Empty on purpose: print and preview both end here and are not passed on to another handler.
void CMirolan2007View::OnFilePrint() {}

void CMirolan2007View::OnUpdateFilePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
