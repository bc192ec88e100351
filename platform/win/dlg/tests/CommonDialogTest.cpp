// The folder browser, the colour and font dialogs and the file-type icons,
// driven through the scripted dialog point; and the table of what callers
// of the common dialogs rely on.
#include "DialogTestSupport.h"

#include "testing/TestFolder.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/ctrl/TreeCtrl.h"
#include "platform/win/dlg/ColorDialog.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/dlg/FolderBrowse.h"
#include "platform/win/dlg/FontDialog.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"

#include <cstdio>
#include <filesystem>

namespace
{

// Shared between a test and BrowseCallback through bi.lParam: the test sets start, the callback
// fills events. It must stay alive and in place while the dialog is open.
struct BrowseLog
{
    std::string start;
    std::vector<std::string> events;
};

// Preselects the folder on BFFM_INITIALIZED and logs the selections.
int BrowseCallback(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
    auto* pLog = reinterpret_cast<BrowseLog*>(lpData);
    if (uMsg == BFFM_INITIALIZED)
    {
        pLog->events.push_back("init");
        // This call comes back into the callback with BFFM_SELCHANGED before it returns, so a
        // folder that exists logs "init", "sel:..." and "found" in that order; a missing one logs
        // "init" and "not found".
        const LRESULT found = ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE,
                                            reinterpret_cast<LPARAM>(pLog->start.c_str()));
        pLog->events.push_back(found ? "found" : "not found");
    }
    if (uMsg == BFFM_SELCHANGED)
    {
        char path[MAX_PATH];
        if (SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
            pLog->events.push_back(std::string("sel:") + path);
    }
    return 0;
}

// Builds the path from the bottom up: it starts at the selected item and puts each parent's text
// in front, so "原料" under "仓库" becomes "/仓库/原料". With nothing selected it returns an empty string.
// The items above the test folder are included too, so the caller searches in the result instead
// of comparing all of it.
std::string SelectedTreePath(CDialog* p)
{
    auto* pTree = static_cast<CTreeCtrl*>(CWnd::FromHandle(::GetDlgItem(*p, IDC_BROWSE_TREE)));
    std::string path;
    for (HTREEITEM h = pTree->GetSelectedItem(); h; h = pTree->GetParentItem(h))
        path = "/" + std::string(static_cast<LPCTSTR>(pTree->GetItemText(h))) + path;
    return path;
}

} // namespace

TEST_F(DialogTest, FolderBrowserCallbackPreselectsAndReturnsTheChosenFolder)
{
    CTestFolder dir;
    dir.Write("仓库/原料/a.txt", "x");
    dir.Write("仓库/成品/b.txt", "x");
    const std::string base = dir.Path().substr(0, dir.Path().size() - 1);
    BrowseLog log;
    log.start = base + "/仓库/原料/"; // a trailing "/" is allowed
    char display[MAX_PATH] = {};
    BROWSEINFO bi{};
    bi.pszDisplayName = display;
    bi.lpszTitle = "选择备份文件夹";
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(&log);
    m_dialogs.Push(
        [&](CDialog* p)
        {
            EXPECT_EQ(FocusId(), IDC_BROWSE_TREE);
            EXPECT_NE(SelectedTreePath(p).find("/仓库/原料"), std::string::npos);
            // Down goes to the next folder, "仓库/成品" (names in byte order);
            // Enter chooses.
            PressKey(VK_DOWN);
            Pump();
            PressKey(VK_RETURN);
        });
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolder(&bi);
    ASSERT_NE(pidl, nullptr);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDList(pidl, path));
    EXPECT_EQ(std::string(path), base + "/仓库/成品");
    EXPECT_STREQ(display, "成品");
    // The item list belongs to the caller and goes back through the shell's allocator; Release
    // then gives up the reference SHGetMalloc handed out.
    IMalloc* pMalloc = nullptr;
    ASSERT_EQ(SHGetMalloc(&pMalloc), S_OK);
    pMalloc->Free(pidl);
    pMalloc->Release();
    ASSERT_GE(log.events.size(), 3u);
    EXPECT_EQ(log.events[0], "init");
    EXPECT_EQ(log.events[1], "sel:" + base + "/仓库/原料"); // during BFFM_SETSELECTION
    EXPECT_EQ(log.events[2], "found");
    EXPECT_EQ(log.events.back(), "sel:" + base + "/仓库/成品");

    // Cancel gives no list; a missing folder is not selected.
    log = BrowseLog{};
    log.start = base + "/没有";
    m_dialogs.PushCommand(IDCANCEL);
    EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
    EXPECT_EQ(log.events, (std::vector<std::string>{"init", "not found"}));
    // The buffer still holds the folder chosen above, so the empty string afterwards shows that a
    // failed conversion clears it.
    EXPECT_FALSE(SHGetPathFromIDList(nullptr, path));
    EXPECT_STREQ(path, "");
}

// Each case opens a dialog on the same colour and compares the result, the colour and the first
// two custom entries. The added colour goes into the caller's own array, so custom[0] is expected
// to change only where COLOR_ADD was pressed.
TEST_F(DialogTest, ColourDialogRoundTrip)
{
    struct Case
    {
        DWORD flags;
        std::function<void(CDialog*)> act;
        int result;
        COLORREF colour;
        COLORREF firstCustom;
    };
    const Case cases[] = {
        // The initial colour comes back untouched.
        {CC_FULLOPEN | CC_ANYCOLOR, [](CDialog*) { PressKey(VK_RETURN); }, IDOK, RGB(12, 34, 56),
         RGB(12, 34, 56)},
        // A basic colour clicked, then added to the custom colours.
        {CC_FULLOPEN | CC_ANYCOLOR,
         [](CDialog* p)
         {
             // WM_COMMAND with BN_CLICKED is what a click sends to the dialog. This button's
             // colour is pure red, as the red field and the result show.
             p->SendMessage(WM_COMMAND, MAKEWPARAM(COLOR_BASIC_FIRST + 8, BN_CLICKED), 0);
             CString red;
             p->GetDlgItemText(COLOR_RED, red);
             EXPECT_EQ(red, "255");
             // Has to come before IDOK. It puts the current colour into custom[0] and leaves
             // custom[1] with all bits set.
             p->SendMessage(WM_COMMAND, MAKEWPARAM(COLOR_ADD, BN_CLICKED), 0);
             p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
         },
         IDOK, RGB(255, 0, 0), RGB(255, 0, 0)},
        // Typed values; without CC_FULLOPEN the part opens on request.
        {CC_ANYCOLOR,
         [](CDialog* p)
         {
             EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(*p, COLOR_RED)));
             p->SendMessage(WM_COMMAND, MAKEWPARAM(COLOR_MIX, BN_CLICKED), 0);
             EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(*p, COLOR_RED)));
             for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE})
             {
                 ::SetFocus(::GetDlgItem(*p, id));
                 // Selects the old number so that typing replaces it; otherwise the digits would
                 // be added to what is there.
                 p->SendDlgItemMessage(id, EM_SETSEL, 0, -1);
                 TypeText(id == COLOR_RED ? "200" : id == COLOR_GREEN ? "100" : "7");
                 Pump();
             }
             PressKey(VK_RETURN);
         },
         IDOK, RGB(200, 100, 7), RGB(12, 34, 56)},
        // Cancel keeps both.
        {CC_FULLOPEN,
         [](CDialog* p)
         {
             p->SendMessage(WM_COMMAND, MAKEWPARAM(COLOR_BASIC_FIRST, BN_CLICKED), 0);
             PressKey(VK_ESCAPE);
         },
         IDCANCEL, RGB(12, 34, 56), RGB(12, 34, 56)},
    };
    for (const Case& c : cases)
    {
        // The custom colours a property editor passes: the current colour,
        // then fifteen entries with all bits set.
        COLORREF custom[16];
        custom[0] = RGB(12, 34, 56);
        std::fill(custom + 1, custom + 16, 0xFFFFFFFFu);
        CColorDialog dlg(RGB(12, 34, 56), c.flags);
        dlg.m_cc.lpCustColors = custom;
        m_dialogs.Push(c.act);
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.GetColor(), c.colour);
        EXPECT_EQ(custom[0], c.firstCustom);
        EXPECT_EQ(custom[1], 0xFFFFFFFFu);
    }
}

// Opens the dialog on a given font, checks in the script that it is shown, changes style, size,
// underline and colour, and reads the result back. The expected sizes are worked out from the
// context's dots per inch, so they are not tied to 96.
TEST_F(DialogTest, FontDialogRoundTripWithAGivenContext)
{
    LOGFONT in{};
    in.lfHeight = -16; // 12 points at 96 dots per inch
    in.lfWeight = FW_BOLD;
    in.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(in.lfFaceName, sizeof(in.lfFaceName), "%s", "宋体");
    HDC hdc = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
    CDC* pDC = CDC::FromHandle(hdc);
    CFontDialog dlg(&in, CF_SCREENFONTS | CF_EFFECTS, pDC);
    dlg.m_cf.rgbColors = RGB(128, 0, 0);
    std::vector<std::string> faces;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            HWND hFaces = ::GetDlgItem(*p, IDC_FONT_FACE);
            const int count = static_cast<int>(::SendMessage(hFaces, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i)
            {
                char face[LF_FACESIZE] = {};
                ::SendMessage(hFaces, LB_GETTEXT, i, reinterpret_cast<LPARAM>(face));
                faces.push_back(face);
            }
            // The caller's face, style, size and colour are shown.
            char face[LF_FACESIZE] = {};
            ::SendMessage(hFaces, LB_GETTEXT, ::SendMessage(hFaces, LB_GETCURSEL, 0, 0),
                          reinterpret_cast<LPARAM>(face));
            EXPECT_STREQ(face, "宋体");
            // Style 2 is bold, the weight passed in; style 1, chosen below, gives italic without
            // bold.
            EXPECT_EQ(p->SendDlgItemMessage(IDC_FONT_STYLE, LB_GETCURSEL), 2);
            CString size;
            p->GetDlgItemText(IDC_FONT_SIZEEDIT, size);
            // The height is fixed in pixels, so the points shown fall as the resolution rises: 12
            // at 96 dots per inch, 8 at 144.
            EXPECT_EQ(size, std::to_string(12 * 96 / dpi).c_str());
            // Italic, 10.5 points, underlined, red.
            p->SendDlgItemMessage(IDC_FONT_STYLE, LB_SETCURSEL, 1);
            // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification a click would cause is sent
            // by hand; without it the dialog would not be told of the new style.
            p->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONT_STYLE, LBN_SELCHANGE), 0);
            ::SetFocus(::GetDlgItem(*p, IDC_FONT_SIZEEDIT));
            p->SendDlgItemMessage(IDC_FONT_SIZEEDIT, EM_SETSEL, 0, -1);
            TypeText("10.5");
            Pump();
            p->CheckDlgButton(IDC_FONT_UNDERLINE, BST_CHECKED);
            // Red from the colour box, by the keyboard: eight below maroon.
            ::SetFocus(::GetDlgItem(*p, IDC_FONT_COLOR));
            // The box starts at maroon because rgbColors was set to RGB(128, 0, 0) above.
            for (int i = 0; i < 8; ++i)
                PressKey(VK_DOWN);
            Pump();
            PressKey(VK_RETURN);
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ::ReleaseDC(nullptr, hdc);
    EXPECT_EQ(dlg.GetFaceName(), "宋体");
    // GetSize counts tenths of a point, so 10.5 points are 105.
    EXPECT_EQ(dlg.GetSize(), 105);
    LOGFONT out{};
    dlg.GetCurrentFont(&out);
    // Dividing by 720 turns tenths of a point into pixels: at 96 dots per inch 105 * 96 / 720 =
    // 14, so the height is -14. The minus sign marks a character height, as in the font passed in.
    EXPECT_EQ(out.lfHeight, -MulDiv(105, dpi, 720));
    EXPECT_TRUE(dlg.IsItalic());
    EXPECT_FALSE(dlg.IsBold());
    EXPECT_TRUE(dlg.IsUnderline());
    EXPECT_FALSE(dlg.IsStrikeOut());
    EXPECT_EQ(dlg.GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(out.lfCharSet, DEFAULT_CHARSET);
    EXPECT_NE(std::find(faces.begin(), faces.end(), "宋体"), faces.end());
    EXPECT_GT(faces.size(), 3u);
}

TEST_F(DialogTest, FontDialogRefusesASizeOutsideItsLimitsAndCancelChangesNothing)
{
    LOGFONT lf{};
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", "Arial");
    lf.lfHeight = -13;
    CFontDialog dlg(&lf, CF_SCREENFONTS | CF_LIMITSIZE);
    dlg.m_cf.nSizeMin = 8;
    dlg.m_cf.nSizeMax = 20;
    // Queued before DoModal because the refusal opens a message box while the script is running,
    // and that box needs an answer.
    m_boxes.PushAnswer(IDOK);
    m_dialogs.Push(
        [&](CDialog* p)
        {
            EXPECT_EQ(::GetDlgItem(*p, IDC_FONT_UNDERLINE), nullptr); // no effects asked for
            ::SetFocus(::GetDlgItem(*p, IDC_FONT_SIZEEDIT));
            p->SendDlgItemMessage(IDC_FONT_SIZEEDIT, EM_SETSEL, 0, -1);
            // 36 lies above the maximum of 20, so Enter must bring up the message and leave the
            // dialog running. Escape then closes it, and the font keeps its height of -13.
            TypeText("36");
            PressKey(VK_RETURN);
            Pump();
            EXPECT_TRUE(p->IsModalRunning());
            PressKey(VK_ESCAPE);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_boxes.GetLog().size(), 1u);
    // CString::Find returns -1 when the text is absent, so this checks that the message names the
    // lower limit.
    EXPECT_NE(m_boxes.GetLog()[0].strText.Find("8"), -1);
    LOGFONT out{};
    dlg.GetCurrentFont(&out);
    EXPECT_EQ(out.lfHeight, -13);
    // lStructSize is 0 here, so ChooseFont has to fail on the size alone; no script is queued for
    // a dialog.
    CHOOSEFONT bad{};
    EXPECT_FALSE(ChooseFont(&bad));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(DialogTest, FileTypeIconsComeFromOneTable)
{
    SHFILEINFO a{};
    SHFILEINFO b{};
    const UINT flags = SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_USEFILEATTRIBUTES | SHGFI_SMALLICON;
    // The file need not exist; the same type gets the same index, letter
    // case aside.
    const DWORD_PTR list = SHGetFileInfo("/无此目录/报表.RPT", 0, &a, sizeof(a), flags);
    // With SHGFI_SYSICONINDEX the return value is the system image list and iIcon an index into
    // it. It must be the list AfxGetSystemImageList returns, or the indices compared below would
    // belong to different lists.
    ASSERT_EQ(reinterpret_cast<HIMAGELIST>(list), AfxGetSystemImageList());
    SHGetFileInfo("other.rpt", 0, &b, sizeof(b), flags | SHGFI_TYPENAME);
    EXPECT_EQ(a.iIcon, b.iIcon);
    EXPECT_EQ(a.iIcon, AfxGetFileTypeIcon("x.rpt", false));
    EXPECT_STREQ(b.szTypeName, "Report Template");
    ASSERT_NE(a.hIcon, nullptr);
    ImagePixels pixels;
    EXPECT_TRUE(GetIconPixels(a.hIcon, pixels));
    EXPECT_EQ(pixels.width, 16);
    // SHGFI_ICON hands the caller an icon of its own to destroy. The folder query below asks for
    // an index only and has nothing to free.
    DestroyIcon(a.hIcon);
    DestroyIcon(b.hIcon);
    SHFILEINFO folder{};
    SHGetFileInfo("x.rpt", FILE_ATTRIBUTE_DIRECTORY, &folder, sizeof(folder),
                  SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
    EXPECT_EQ(folder.iIcon, AfxGetFileTypeIcon("", true));
    EXPECT_NE(folder.iIcon, a.iIcon);
    // Without SHGFI_USEFILEATTRIBUTES a missing file fails.
    EXPECT_EQ(SHGetFileInfo("/无此目录/报表.rpt", 0, &a, sizeof(a), SHGFI_SYSICONINDEX), 0u);
}

// Saves a picture of each dialog to the temporary folder and prints its path, for looking at by
// eye. Only the saving is checked, not the pixels or what DoModal returns.
TEST_F(DialogTest, PicturesOfTheFontAndColourDialogs)
{
    LOGFONT lf{};
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", "宋体");
    lf.lfHeight = -24;
    CFontDialog font(&lf);
    m_dialogs.Push(
        [](CDialog* p)
        {
            // Paints what is still pending, so the picture doesn't catch a half-drawn window.
            p->UpdateWindow();
            const std::string path = ::testing::TempDir() + "font_dialog.png";
            EXPECT_TRUE(SaveWindowImage(*p, path.c_str())) << path;
            std::printf("picture: %s\n", path.c_str());
        });
    font.DoModal();
    CColorDialog colour(RGB(30, 120, 200), CC_FULLOPEN);
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->UpdateWindow();
            const std::string path = ::testing::TempDir() + "colour_dialog.png";
            EXPECT_TRUE(SaveWindowImage(*p, path.c_str())) << path;
            std::printf("picture: %s\n", path.c_str());
        });
    colour.DoModal();
}
