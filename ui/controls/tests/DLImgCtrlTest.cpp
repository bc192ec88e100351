// The picture field on a form: painting (centred picture, zoom, the crossed
// empty field, written to PNG files to be looked at), the zoom steps,
// moving the picture, its context menu, Clear when read-only, loading a
// file and saving it, and the separate view windows.
#include "FieldTest.h"
#include "PictureFieldFiles.h"

#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/image/tests/ImageTestSupport.h"
#include "platform/win/res/Menu.h"
#include "ui/controls/DLImgCtrl.h"
#include "ui/controls/FieldLook.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr UINT kFieldId = 500;

// A picture field that writes down the menu it is about to show: each item
// as its text, "(grayed)" after a grayed one, "-" for a separator.
class CMenuProbeImgCtrl : public CDLImgCtrl
{
public:
    std::vector<std::string> m_menu;

protected:
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT, BOOL)
    {
        m_menu.clear();
        for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
        {
            const UINT state = pMenu->GetMenuState(i, MF_BYPOSITION);
            if (state & MF_SEPARATOR)
            {
                m_menu.emplace_back("-");
                continue;
            }
            CString text;
            pMenu->GetMenuString(i, text, MF_BYPOSITION);
            m_menu.emplace_back(std::string(text) + (state & MF_GRAYED ? " (grayed)" : ""));
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuProbeImgCtrl, CDLImgCtrl)
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

class DLImgCtrlTest : public FieldTest
{
protected:
    DLImgCtrlTest()
    {
        m_field.Create(CRect(20, 20, 222, 122), &m_form, kFieldId,
                       WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
        m_field.GetClientRect(&m_rcClient);
        // 40 x 20: red on the left, blue on the right.
        m_strPng = m_folder.Path("split.png");
        WriteBytes(m_strPng, kSplitPng);
        RunUntilIdle();
    }

    BOOL Load(const std::string& path)
    {
        ChooseFile(m_dialogs, path);
        return m_field.LoadFromFile();
    }
    void Command(CWnd& wnd, UINT nID)
    {
        wnd.SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
    }
    // The menu the field shows on a right click (closed again with Escape).
    std::vector<std::string> MenuOf(CMenuProbeImgCtrl& wnd)
    {
        wnd.m_menu.clear();
        m_host.Clock().Advance(1000);
        ClickClient(wnd.m_hWnd, POINT{30, 30}, MouseButton::Right);
        PressKey(VK_ESCAPE);
        RunUntilIdle();
        return wnd.m_menu;
    }
    std::string SavePng(CWnd& wnd, const char* pszName)
    {
        const std::string path = ::testing::TempDir() + pszName;
        RunUntilIdle();
        EXPECT_TRUE(SaveWindowImage(wnd.m_hWnd, path.c_str()));
        std::printf("picture field: %s\n", path.c_str());
        return path;
    }

    TempFolder m_folder;
    CDialogScript m_dialogs;
    CMenuProbeImgCtrl m_field;
    CRect m_rcClient;
    std::string m_strPng;
};

TEST_F(DLImgCtrlTest, EmptyFieldShowsItsDiagonals)
{
    const int cx = m_rcClient.Width(), cy = m_rcClient.Height();
    EXPECT_EQ(kBlack, PixelAt(m_field, cx / 4, cy / 4));
    EXPECT_EQ(kBlack, PixelAt(m_field, cx * 3 / 4, cy / 4));
    EXPECT_EQ(kWhite, PixelAt(m_field, cx / 2, cy / 8));
    EXPECT_EQ(kWhite, PixelAt(m_field, cx / 8, cy / 2));
    SavePng(m_form, "picture-field-empty.png");
}

TEST_F(DLImgCtrlTest, PictureIsCentredAndZoomed)
{
    ASSERT_TRUE(Load(m_strPng));
    EXPECT_EQ(m_field.GetFilePath(), m_strPng.c_str());
    const CPoint centre = m_rcClient.CenterPoint();
    EXPECT_EQ(m_field.GetPictureRect(),
              CRect(centre.x - 20, centre.y - 10, centre.x + 20, centre.y + 10));
    EXPECT_EQ(kRed, PixelAt(m_field, centre.x - 15, centre.y));
    EXPECT_EQ(kBlue, PixelAt(m_field, centre.x + 15, centre.y));
    EXPECT_EQ(kWhite, PixelAt(m_field, centre.x - 25, centre.y));
    EXPECT_EQ(kWhite, PixelAt(m_field, centre.x, centre.y + 12));
    SavePng(m_form, "picture-field-100.png");

    // 1.3 and 1.7: 68 x 34, still centred.
    Command(m_field, CDLImgCtrl::ID_ZOOM_IN);
    Command(m_field, CDLImgCtrl::ID_ZOOM_IN);
    const CRect rc = m_field.GetPictureRect();
    EXPECT_EQ(rc.Size(), CSize(68, 34));
    EXPECT_EQ(rc.TopLeft(), CPoint((m_rcClient.Width() - 68) / 2, (m_rcClient.Height() - 34) / 2));
    EXPECT_EQ(kRed, PixelAt(m_field, rc.left + 2, rc.top + 30));
    EXPECT_EQ(kBlue, PixelAt(m_field, rc.right - 2, rc.top + 30));
    SavePng(m_form, "picture-field-170.png");

    // Best fit fills the height (100 / 20 before 200 / 40 ties: both 5).
    Command(m_field, CDLImgCtrl::ID_BEST_FIT);
    EXPECT_DOUBLE_EQ(m_field.GetZoom(),
                     std::min(m_rcClient.Height() / 20.0, m_rcClient.Width() / 40.0));
    Command(m_field, CDLImgCtrl::ID_ACTUAL_SIZE);
    EXPECT_EQ(m_field.GetZoom(), 1.0);
}

TEST_F(DLImgCtrlTest, ZoomStepsRoundToOneDecimalWithinLimits)
{
    struct Case
    {
        const char* name;
        UINT nStart; // 0: from 1.0; else ZoomOut steps down to 0.1 first
        UINT nCommand;
        std::vector<double> steps;
    };
    const Case cases[] = {
        {"out to 0.1 and staying", 0, CDLImgCtrl::ID_ZOOM_OUT, {0.7, 0.5, 0.3, 0.2, 0.1, 0.1, 0.1}},
        {"in from 0.1 stays 0.1", 1, CDLImgCtrl::ID_ZOOM_IN, {0.1, 0.1}},
        {"in to 50 and staying",
         0,
         CDLImgCtrl::ID_ZOOM_IN,
         {1.3, 1.7, 2.2, 2.9, 3.8, 4.9, 6.4, 8.3, 10.8, 14, 18.2, 23.7, 30.8, 40, 50, 50}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Command(m_field, CDLImgCtrl::ID_ACTUAL_SIZE);
        if (c.nStart)
            for (int i = 0; i < 6; ++i)
                Command(m_field, CDLImgCtrl::ID_ZOOM_OUT);
        for (double expected : c.steps)
        {
            Command(m_field, c.nCommand);
            EXPECT_NEAR(m_field.GetZoom(), expected, 1e-9);
        }
    }
}

TEST_F(DLImgCtrlTest, MovedPictureKeepsItsPlaceForTheNextPicture)
{
    ASSERT_TRUE(Load(m_strPng));
    const CRect centred = m_field.GetPictureRect();
    // A drag of (+30, +10) moves it when the button goes up.
    m_host.Clock().Advance(1000);
    MouseDown(ClientToScreenPoint(m_field.m_hWnd, POINT{50, 50}));
    MouseMove(ClientToScreenPoint(m_field.m_hWnd, POINT{70, 55}));
    MouseUp(ClientToScreenPoint(m_field.m_hWnd, POINT{80, 60}));
    RunUntilIdle();
    EXPECT_TRUE(m_field.IsMoved());
    CRect expected = centred;
    expected.OffsetRect(30, 10);
    EXPECT_EQ(m_field.GetPictureRect(), expected);
    EXPECT_EQ(kRed, PixelAt(m_field, expected.left + 2, expected.top + 2));

    // The arrow keys move it by 10.
    m_field.SetFocus();
    Press(VK_LEFT);
    Press(VK_UP);
    Press(VK_UP);
    expected.OffsetRect(-10, -20);
    EXPECT_EQ(m_field.GetPictureRect(), expected);

    // A press without moving does not move it; a new picture (20 x 40)
    // starts where the moved one is.
    m_host.Clock().Advance(1000);
    ClickClient(m_field.m_hWnd, POINT{10, 10});
    RunUntilIdle();
    EXPECT_EQ(m_field.GetPictureRect(), expected);
    const std::string tall = m_folder.Path("tall.bmp");
    WriteBytes(tall, SplitPictureBmp(20, 40));
    ASSERT_TRUE(Load(tall));
    EXPECT_EQ(m_field.GetPictureRect(), CRect(expected.TopLeft(), CSize(20, 40)));
}

TEST_F(DLImgCtrlTest, ContextMenuFollowsParentAndReadOnly)
{
    const std::vector<std::string> child = {
        "Load From File...", "Floating View", "Full Screen", "Best Fit",       "Actual Size",
        "Zoom Out",          "Zoom In",       "Clear",       "Save To File..."};
    EXPECT_EQ(MenuOf(m_field), child);
    m_field.SetReadOnly(TRUE);
    std::vector<std::string> readOnly = child;
    readOnly[0] += " (grayed)";
    EXPECT_EQ(MenuOf(m_field), readOnly);
    m_field.SetReadOnly(FALSE);

    // A window of its own: no loading, no further view, but Close.
    CMenuProbeImgCtrl top;
    ASSERT_TRUE(top.Create(CRect(300, 300, 500, 450), nullptr, 0, WS_VISIBLE | WS_CAPTION));
    RunUntilIdle();
    const std::vector<std::string> own = {"Full Screen",     "Best Fit", "Actual Size",
                                          "Zoom Out",        "Zoom In",  "Clear",
                                          "Save To File...", "-",        "Close"};
    EXPECT_EQ(MenuOf(top), own);

    // Choosing from the menu runs the command: the seventh item zooms in.
    m_host.Clock().Advance(1000);
    ClickClient(m_field.m_hWnd, POINT{30, 30}, MouseButton::Right);
    for (int i = 0; i < 7; ++i)
        PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    RunUntilIdle();
    EXPECT_NEAR(m_field.GetZoom(), 1.3, 1e-9);
    // Close ends a window of its own only.
    Command(m_field, CDLImgCtrl::ID_CLOSE);
    EXPECT_TRUE(::IsWindow(m_field.m_hWnd));
    Command(top, CDLImgCtrl::ID_CLOSE);
    EXPECT_FALSE(::IsWindow(top.m_hWnd));
}

TEST_F(DLImgCtrlTest, ClearWorksWhenReadOnlyAndTellsTheForm)
{
    ASSERT_TRUE(Load(m_strPng));
    RunUntilIdle();
    m_form.m_posts.clear();
    m_dialogs.Clear();
    m_field.SetReadOnly(TRUE);
    EXPECT_TRUE(m_field.IsReadOnly());
    // Read-only: loading is not offered, so its command does nothing.
    Command(m_field, CDLImgCtrl::ID_LOAD_FROM_FILE);
    EXPECT_TRUE(m_dialogs.GetLog().empty());

    Command(m_field, CDLImgCtrl::ID_CLEAR);
    EXPECT_FALSE(m_field.GetPicture()->IsLoaded());
    EXPECT_TRUE(m_field.IsModified());
    EXPECT_TRUE(m_field.GetFilePath().IsEmpty());
    ASSERT_EQ(m_form.m_posts.size(), 1u);
    EXPECT_EQ(m_form.m_posts[0].message, static_cast<UINT>(WM_FIELDCHANGED));
    EXPECT_EQ(m_form.m_posts[0].id, static_cast<int>(kFieldId));
    EXPECT_EQ(kBlack, PixelAt(m_field, m_rcClient.Width() / 4, m_rcClient.Height() / 4));
}

TEST_F(DLImgCtrlTest, FileThatDoesNotLoadKeepsThePicture)
{
    // The menu command loads and marks the field modified.
    ChooseFile(m_dialogs, m_strPng);
    Command(m_field, CDLImgCtrl::ID_LOAD_FROM_FILE);
    ASSERT_TRUE(m_field.GetPicture()->IsLoaded());
    EXPECT_TRUE(m_field.IsModified());
    EXPECT_EQ(m_form.m_posts.size(), 1u);
    const std::string text = m_folder.Path("notes.bmp");
    WriteBytes(text, Bytes{'h', 'e', 'l', 'l', 'o'});
    const std::string empty = m_folder.Path("empty.jpg");
    WriteBytes(empty, Bytes{});
    // No metafile decoder: EMF (and WMF) files are refused the same way.
    const std::string emf = m_folder.Path("drawing.emf");
    WriteBytes(emf, Bytes{1, 0, 0, 0, 108, 0, 0, 0, 0, 0, 0, 0, ' ', 'E', 'M', 'F'});
    struct Case
    {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {text, "The file is not a picture that can be shown:"},
        {empty, "The file is not a picture that can be shown:"},
        {emf, "The file is not a picture that can be shown:"},
        {m_folder.Path("missing.png"), "Cannot open "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        m_boxes.Clear();
        m_form.m_posts.clear();
        EXPECT_FALSE(Load(c.path));
        ASSERT_EQ(m_boxes.GetCount(), 1);
        const CString shown = m_boxes.GetLast().strText;
        EXPECT_EQ(shown.Find("Can not load the picture."), 0) << shown;
        EXPECT_NE(shown.Find(c.reason), -1) << shown;
        EXPECT_NE(shown.Find(c.path.c_str()), -1) << shown;
        EXPECT_TRUE(m_field.GetPicture()->IsLoaded());
        EXPECT_EQ(m_field.GetFilePath(), m_strPng.c_str());
        EXPECT_TRUE(m_field.IsModified());
        RunUntilIdle();
        EXPECT_TRUE(m_form.m_posts.empty());
    }
    // Cancel: nothing asked, nothing changed.
    m_boxes.Clear();
    EXPECT_FALSE(m_field.LoadFromFile());
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_EQ(m_field.GetFilePath(), m_strPng.c_str());
}

TEST_F(DLImgCtrlTest, SaveToFileWritesTheBytesAsLoaded)
{
    const std::string jpeg = m_folder.Path("photo.jpg");
    const Bytes bytes = SplitPictureJpeg(40, 20, jpeg);
    ASSERT_FALSE(bytes.empty());
    // Without a picture nothing is asked.
    Command(m_field, CDLImgCtrl::ID_SAVE_TO_FILE);
    EXPECT_TRUE(m_dialogs.GetLog().empty());

    ASSERT_TRUE(Load(jpeg));
    const std::string copy = m_folder.Path("copy.bmp");
    ChooseFile(m_dialogs, copy);
    Command(m_field, CDLImgCtrl::ID_SAVE_TO_FILE);
    EXPECT_EQ(ReadBytes(copy), bytes);
}

TEST_F(DLImgCtrlTest, ViewWindowsShowACopyInMemory)
{
    ASSERT_TRUE(Load(m_strPng));
    Command(m_field, CDLImgCtrl::ID_FLOAT_VIEW);
    CDLImgCtrl* pFloat = m_field.GetViewWindow();
    ASSERT_TRUE(pFloat && ::IsWindow(pFloat->m_hWnd));
    EXPECT_EQ(pFloat->GetParent(), nullptr);
    EXPECT_EQ(pFloat->GetPicture()->GetEncodedBytes(), m_field.GetPicture()->GetEncodedBytes());
    CRect rcWindow;
    pFloat->GetWindowRect(&rcWindow);
    EXPECT_EQ(rcWindow.Size(), CSize(40 + 6, 20 + 26));
    // Centred on the screen.
    const SIZE screen = m_host.GetScreenSize();
    EXPECT_EQ(rcWindow.left, (screen.cx - rcWindow.Width()) / 2);
    EXPECT_EQ(rcWindow.top, (screen.cy - rcWindow.Height()) / 2);
    // No copy went through a file in the current folder.
    EXPECT_FALSE(FileExists("q___q___.bmp"));

    // Full screen replaces it: maximised, zoomed to fit.
    const HWND hFloat = pFloat->m_hWnd;
    Command(m_field, CDLImgCtrl::ID_FULL_SCREEN);
    EXPECT_FALSE(::IsWindow(hFloat));
    CDLImgCtrl* pFull = m_field.GetViewWindow();
    ASSERT_TRUE(pFull && ::IsWindow(pFull->m_hWnd));
    EXPECT_TRUE(pFull->IsZoomed());
    CRect rcFull;
    pFull->GetClientRect(&rcFull);
    EXPECT_DOUBLE_EQ(pFull->GetZoom(), std::min(rcFull.Height() / 20.0, rcFull.Width() / 40.0));

    // In a window of its own FullScreen maximises that window; Close ends
    // it, and the field deletes the object later.
    Command(m_field, CDLImgCtrl::ID_FLOAT_VIEW);
    CDLImgCtrl* pView = m_field.GetViewWindow();
    ASSERT_TRUE(pView && !pView->IsZoomed());
    Command(*pView, CDLImgCtrl::ID_FULL_SCREEN);
    EXPECT_TRUE(pView->IsZoomed());
    EXPECT_EQ(pView->GetViewWindow(), nullptr);
    Command(*pView, CDLImgCtrl::ID_CLOSE);
    EXPECT_FALSE(::IsWindow(pView->m_hWnd));
    EXPECT_EQ(m_field.GetViewWindow(), pView);

    // An empty field opens an empty view.
    Command(m_field, CDLImgCtrl::ID_CLEAR);
    Command(m_field, CDLImgCtrl::ID_FLOAT_VIEW);
    ASSERT_TRUE(m_field.GetViewWindow());
    EXPECT_FALSE(m_field.GetViewWindow()->GetPicture()->IsLoaded());
}

TEST_F(DLImgCtrlTest, CreatableByName)
{
    std::unique_ptr<CDLImgCtrl> p = MakeByName<CDLImgCtrl>("CDLImgCtrl");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetZoom(), 1.0);
    EXPECT_FALSE(p->IsModified());
    EXPECT_FALSE(p->GetPicture()->IsLoaded());
}

} // namespace
