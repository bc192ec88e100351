// Look-ups in the sample resource set: strings, resources by type and name,
// the bytes of a small dialog template, and the pictures.
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/Cursor.h"
#include "resources/sample/SampleResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<BYTE>;

// Compares what the resource calls give for the sample set with strings, bytes and sizes written
// out by hand. The fixture registers the set before a test body runs; the test then asks through
// Load, which chains finding, loading, locking and sizing, or through the string, picture and menu
// loaders. Expected layouts are built from 16-bit words, so a whole template can be compared at
// once, padding included.
class SampleResources : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the registration is repeated within one
    // process. The host, being a member, already exists here.
    SampleResources() { RegisterSampleResources(); }

    // The bytes of a resource; empty when there is none.
    static Bytes Load(LPCSTR lpName, LPCSTR lpType)
    {
        const HINSTANCE hInst = AfxFindResourceHandle(lpName, lpType);
        HRSRC hRes = FindResource(hInst, lpName, lpType);
        const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(hInst, hRes)));
        // The pointer carries no length, so the end comes from SizeofResource. A resource of zero
        // bytes looks the same as a missing one.
        return p ? Bytes(p, p + SizeofResource(hInst, hRes)) : Bytes{};
    }

    HeadlessHost m_host;
};

// Stores the low byte first and drops what lies above 16 bits: 0x8F93 becomes 0x93, 0x8F. A 32-bit
// field is given as two words, low word first.
Bytes LittleEndianWords(std::initializer_list<unsigned> words)
{
    Bytes b;
    for (unsigned w : words)
    {
        b.push_back(static_cast<BYTE>(w));
        b.push_back(static_cast<BYTE>(w >> 8));
    }
    return b;
}

} // namespace

TEST_F(SampleResources, StringsLoadWholeOrCutOnACharacter)
{
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_SAMPLE_PLAIN));
    EXPECT_EQ(s, "Duplicate Code, Please input code again.");
    EXPECT_TRUE(s.LoadString(ID_SAMPLE_SAVE));
    EXPECT_EQ(s, "Save the record\nSave (Ctrl+S)");
    EXPECT_TRUE(s.LoadString(AFX_IDS_IDLEMESSAGE)) << "the framework's set comes along";
    EXPECT_EQ(s, "Ready");

    char buf[8];
    // The buffer holds 7 bytes and the terminator. Two characters of 3 UTF-8 bytes each make 6; a
    // third would need 9. The count leaves out the terminator.
    EXPECT_EQ(LoadString(AfxGetInstanceHandle(), IDS_SAMPLE_CHINESE, buf, sizeof(buf)), 6);
    EXPECT_STREQ(buf, "输入");
    // Two bytes and a terminator cannot hold a 3-byte character, so the text is emptied rather
    // than split.
    EXPECT_EQ(LoadString(nullptr, IDS_SAMPLE_CHINESE, buf, 3), 0) << "no room for one character";
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(LoadString(nullptr, 4999, buf, sizeof(buf)), 0);
    EXPECT_STREQ(buf, "");
}

TEST_F(SampleResources, FoundByNumberNameAndTypeWithoutRegardToCase)
{
    const Bytes inlineData = {'a', 'b', 2, 1, 6, 5, 4, 3, 0};
    EXPECT_EQ(Load(MAKEINTRESOURCE(IDR_SAMPLE_INLINE), RT_RCDATA), inlineData);
    // A "#" string stands for a number in decimal, and a leading zero does not make it octal:
    // "#0134" is still 134. "#10" is RT_RCDATA.
    EXPECT_EQ(Load("#134", RT_RCDATA), inlineData);
    EXPECT_EQ(Load("#0134", "#10"), inlineData);
    EXPECT_EQ(Load(MAKEINTRESOURCE(IDR_SAMPLE_DATA), RT_RCDATA),
              (Bytes{0, 1, 2, 0xFE, 0xFF, 0xE6, 0x95, 0xB0, 0xE6, 0x8D, 0xAE}));
    EXPECT_EQ(Load("blank", "Template"), (Bytes{0xE6, 0x8A, 0xA5, 0xE8, 0xA1, 0xA8}));
    // Version 1, buttons of 16 x 15, 3 entries, the 0 between the commands being a separator. The
    // menu below shares the id, so the type must take part in the look-up.
    EXPECT_EQ(Load(MAKEINTRESOURCE(IDR_SAMPLE), RT_TOOLBAR),
              LittleEndianWords({1, 16, 15, 3, ID_SAMPLE_SAVE, 0, ID_SAMPLE_CHECK}));
    EXPECT_FALSE(Load(MAKEINTRESOURCE(IDR_SAMPLE), RT_MENU).empty());

    // Missing resources, other types, bad handles.
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(IDR_SAMPLE), RT_DIALOG), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(999), RT_RCDATA), nullptr);
    EXPECT_EQ(FindResource(nullptr, "nothing", "Template"), nullptr);
    EXPECT_EQ(FindResource(nullptr, nullptr, RT_RCDATA), nullptr);
    int notAResource = 0;
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), 0u);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1), RT_MENU), AfxGetInstanceHandle());
    EXPECT_NE(AfxGetInstanceHandle(), nullptr);
}

TEST_F(SampleResources, SmallDialogTemplateByteForByte)
{
    // DIALOG 3046: popup with a caption and a font, three controls.
    Bytes expected =
        LittleEndianWords({0x00C0, 0x80C8, 0,      0,   3,   0,   0,   159, 63, // header
                           0,      0,                 // no menu, dialog class
                           0x8F93, 0x5165, 0x6846, 0, // "输入框"
                           10,     'S',    'y',    's', 't', 'e', 'm', 0});
    auto item = [&](std::initializer_list<unsigned> words)
    {
        // Padding goes in front of an item, so none follows the last one. The header part is 23
        // words, 46 bytes, and grows to 48; the first item's 26 bytes end at 74 and grow to 76;
        // the second ends at 108, which needs none.
        expected.resize((expected.size() + 3) / 4 * 4, 0);
        const Bytes b = LittleEndianWords(words);
        expected.insert(expected.end(), b.begin(), b.end());
    };
    // Style and extended style take two words each, then come position, size and id. 0xFFFF
    // announces a class ordinal (0x81 is Edit), and the last 0 says that no creation data follows.
    item({0x0080, 0x5081, 0, 0, 30, 24, 106, 13, 3046, 0xFFFF, 0x81, 0, 0});
    item({0x0001, 0x5001, 0, 0, 36, 42, 34, 14, 1, 0xFFFF, 0x80, '&', 'O', 'K', 0, 0});
    // The high style word is 0x4000, not 0x5000: WS_CHILD without WS_VISIBLE, a hidden control.
    item({0x0000, 0x4000, 0, 0, 7, 4, 145, 19, 3047, 0xFFFF, 0x82, 'P', 'r', 'o', 'm', 'p', 't', 0,
          0});
    EXPECT_EQ(Load(MAKEINTRESOURCE(IDD_SAMPLE_INPUT), RT_DIALOG), expected);

    const Bytes ex = Load(MAKEINTRESOURCE(IDD_SAMPLE_EX), RT_DIALOG);
    ASSERT_GE(ex.size(), 4u);
    // A plain template has its style in these four bytes; version 1 and 0xFFFF tell the extended
    // form apart.
    EXPECT_EQ(Bytes(ex.begin(), ex.begin() + 4), LittleEndianWords({1, 0xFFFF}))
        << "the extended form";
}

TEST_F(SampleResources, PicturesLoadThroughTheImageLoaders)
{
    HBITMAP hbm = LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDB_SAMPLE_PICTURE));
    ASSERT_NE(hbm, nullptr);
    BITMAP bm{};
    ASSERT_NE(GetObject(hbm, sizeof(bm), &bm), 0);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);
    DeleteObject(hbm);
    hbm = LoadBitmap(nullptr, "SamplePicture");
    EXPECT_NE(hbm, nullptr);
    DeleteObject(hbm);
    hbm = LoadBitmap(nullptr, MAKEINTRESOURCE(IDR_SAMPLE));
    ASSERT_NE(hbm, nullptr) << "the tool bar's bitmap";
    ASSERT_NE(GetObject(hbm, sizeof(bm), &bm), 0);
    // Two pictures of 16 pixels, one for each command button; the separator has none.
    EXPECT_EQ(bm.bmWidth, 32);
    DeleteObject(hbm);

    EXPECT_NE(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_SAMPLE)), nullptr);

    // The cursor keeps its hot spot (5, 7 in its 16 x 16 picture), scaled
    // with the picture to the system cursor size.
    const HCURSOR hCursor = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_SAMPLE_POINTER));
    ASSERT_NE(hCursor, nullptr);
    ImagePixels image;
    ASSERT_TRUE(GetIconPixels(reinterpret_cast<HICON>(hCursor), image));
    POINT hot{};
    ASSERT_TRUE(GetCursorHotSpot(hCursor, hot));
    // Worked out from the size actually loaded, so the check holds for other system cursor sizes:
    // at 32 x 32 the spot is 10, 14.
    EXPECT_EQ(hot.x, 5 * image.width / 16);
    EXPECT_EQ(hot.y, 7 * image.height / 16);
    // Asking for the picture's own size leaves the spot unscaled. Without LR_SHARED the cursor
    // belongs to the caller, hence the DestroyCursor, which the LoadCursor handle does not get.
    const auto hAtSize = static_cast<HCURSOR>(
        LoadImage(nullptr, MAKEINTRESOURCE(IDC_SAMPLE_POINTER), IMAGE_CURSOR, 16, 16, 0));
    ASSERT_TRUE(GetCursorHotSpot(hAtSize, hot));
    EXPECT_EQ(hot.x, 5);
    EXPECT_EQ(hot.y, 7);
    DestroyCursor(hAtSize);
}

TEST_F(SampleResources, CompiledMenuLoadsWithItsPopupsStatesAndTexts)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_SAMPLE));
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    CString strText;
    menu.GetMenuString(1, strText, MF_BYPOSITION);
    EXPECT_EQ(strText, "审核(&K)");

    CMenu* pFile = menu.GetSubMenu(0);
    ASSERT_NE(pFile, nullptr);
    ASSERT_EQ(pFile->GetMenuItemCount(), 4);
    EXPECT_EQ(pFile->GetMenuItemID(0), UINT(ID_SAMPLE_SAVE));
    pFile->GetMenuString(0, strText, MF_BYPOSITION);
    EXPECT_EQ(strText, "&Save\tCtrl+S");
    EXPECT_TRUE(pFile->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
    CMenu* pRecent = pFile->GetSubMenu(2);
    ASSERT_NE(pRecent, nullptr);
    EXPECT_TRUE(pRecent->GetMenuState(ID_SAMPLE_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetSubMenu(1)->GetMenuState(ID_SAMPLE_CHECK, MF_BYCOMMAND) & MF_CHECKED);

    // Translated in place by position, as the language manager does: the
    // popup keeps its submenu.
    menu.ModifyMenu(0, MF_BYPOSITION | MF_STRING, 0, "文件(&F)");
    menu.GetMenuString(0, strText, MF_BYPOSITION);
    EXPECT_EQ(strText, "文件(&F)");
    ASSERT_NE(menu.GetSubMenu(0), nullptr);
    // The same count as before the change, so the popup still has its items.
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemCount(), 4);
}
