// The format bar with a test owner: sizes typed and sent, the owner's format
// shown, the enable query, keys in the boxes, the font and size lists, and
// a picture of the bar with its font list open.
#include "BarsTest.h"

#include "common/app/WinAppEx.h"
#include "ui/bars/FormatBar.h"

#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/tests/MenuTestSupport.h"
#include "platform/win/wm/WinKeys.h"
#include "resources/sample/SampleResource.h"
#include "resources/ui/UiResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Records every notification of the bar and answers the two queries.
class TestOwner : public CWnd
{
public:
    // Codes are kept in the order of arrival, so a test can check what came first as well as what
    // came at all.
    std::vector<UINT> m_codes;
    std::vector<CHARFORMAT> m_applied;
    CHARFORMAT m_format{}; // the answer to the format query (mask 0: none)
    // When this is false the enable query still reaches the owner and is recorded, but bEnabled is
    // left as the bar sent it.
    bool m_bAnswerEnabled = true;
    int m_nFormatQueries = 0;

protected:
    // Every WM_NOTIFY is recorded before it is looked at, so m_codes holds the queries too, not
    // just the formats applied. It ends here with 0 and never reaches CWnd; all other messages go
    // to CWnd unchanged.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
        auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
        m_codes.push_back(pHdr->code);
        if (pHdr->code == FN_SETFORMAT)
            m_applied.push_back(reinterpret_cast<CHARHDR*>(pHdr)->cf);
        else if (pHdr->code == FN_GETFORMAT)
        {
            ++m_nFormatQueries;
            // This is a reference into the sender's structure: writing to it is how the query gets
            // its answer.
            CHARFORMAT& cf = reinterpret_cast<CHARHDR*>(pHdr)->cf;
            EXPECT_EQ(cf.cbSize, 60u);
            // m_format is value-initialised, so its own cbSize is 0. The assignment below would
            // copy that 0 over the sender's size, hence the size is saved first and put back
            // afterwards.
            const UINT cb = cf.cbSize;
            cf = m_format;
            cf.cbSize = cb;
        }
        else if (pHdr->code == FN_GETENABLED && m_bAnswerEnabled)
            reinterpret_cast<FBENABLEHDR*>(pHdr)->bEnabled = 1;
        return 0;
    }
};

// Each test gets a new owner with one bar on it. The tests act on the bar by messages or direct
// calls and then read what the owner and the message box script recorded.
class FormatBarTest : public ::testing::Test
{
protected:
    FormatBarTest()
    {
        // Drawing and resources are set up before any window exists, because LoadBitmap below asks
        // for a registered resource by its id.
        InstallWindowDrawing();
        RegisterSampleResources();
        RegisterUiResources();
        m_owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE,
                         CRect(0, 0, 640, 300), nullptr, 0);
        m_pBar = new CFormatBar;
        m_pBar->Create(&m_owner, WS_CHILD | WS_VISIBLE | CBRS_TOP, 59500);
        m_pBar->LoadBitmap(IDR_SAMPLE);
        // The count passed to SetButtons must match this array. PositionCombos runs after it, once
        // the buttons and separators are in place.
        const UINT ids[] = {1, ID_SEPARATOR, 2, ID_SEPARATOR, ID_SAMPLE_SAVE, ID_SAMPLE_CHECK};
        m_pBar->SetButtons(ids, 6);
        m_pBar->PositionCombos();
        // The height comes from the bar's own layout, while the width is simply the owner's 640.
        const CSize size = m_pBar->CalcFixedLayout(TRUE, TRUE);
        m_pBar->MoveWindow(0, 0, 640, size.cy);
        // Anything the bar sent while it was being built is dropped, so a test can compare m_codes
        // with an exact list.
        m_owner.m_codes.clear();
    }
    ~FormatBarTest() override
    {
        // The bar goes before the owner, its parent. One test has already destroyed the bar's
        // window by now, so this call must also work on a bar without a window.
        m_pBar->DestroyWindow();
        delete m_pBar;
        m_owner.DestroyWindow();
    }
    // The size box loses the focus with this text in it.
    void LeaveSize(const char* text)
    {
        // Clearing the selection of a combo box also clears its text, so this has to come before
        // SetWindowText.
        m_pBar->m_comboFontSize.SetCurSel(-1);
        m_pBar->m_comboFontSize.SetWindowText(text);
        // The focus never really moves: the notification is put together by hand, with the control
        // id in the low word, the code in the high word and the box's handle in lParam.
        m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONTSIZE, CBN_KILLFOCUS),
                            reinterpret_cast<LPARAM>(m_pBar->m_comboFontSize.m_hWnd));
    }

    // Members are built in this order and destroyed in reverse, so the host is there before the
    // first window and outlives the last one.
    HeadlessHost m_host{SIZE{1024, 768}};
    CWinAppEx m_app{"Fabrikon"};
    CMessageBoxScript m_boxes;
    TestOwner m_owner;
    CFormatBar* m_pBar = nullptr;
};

TEST_F(FormatBarTest, TypedSizesAreSentInTwipsOrRefused)
{
    struct Case
    {
        const char* text;
        int twips; // -1: nothing sent, no message; 0: refused with the message
    };
    // A point is 20 twips: 10.5 gives 210 and 1638 gives 32760, the largest size accepted here.
    // 1638.5 would be 32770 and is refused, as is 0.5, which would be 10. Blanks around a number
    // are ignored, and a text of blanks alone counts as empty.
    const Case cases[] = {
        {"10.5", 210}, {"9", 180}, {" 1638 \t", 32760}, {"0.5", 0}, {"1638.5", 0}, {"abc", 0},
        {"12x", 0},    {"", -1},   {"  ", -1},          {"-3", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // All three records are emptied for each case, since the counts below are per case.
        m_owner.m_applied.clear();
        m_owner.m_codes.clear();
        m_boxes.Clear();
        LeaveSize(c.text);
        ASSERT_FALSE(m_owner.m_codes.empty());
        // The focus notice comes first for every text, even one that is refused or empty, so the
        // owner hears of it before any format.
        EXPECT_EQ(m_owner.m_codes.front(), static_cast<UINT>(NM_KILLFOCUS));
        if (c.twips > 0)
        {
            ASSERT_EQ(m_owner.m_applied.size(), 1u);
            // Only the size bit may be set; with a face bit as well the owner would be told to
            // change the font too.
            EXPECT_EQ(m_owner.m_applied[0].dwMask, static_cast<DWORD>(CFM_SIZE));
            EXPECT_EQ(m_owner.m_applied[0].yHeight, c.twips);
            EXPECT_EQ(m_boxes.GetCount(), 0);
        }
        else
        {
            EXPECT_TRUE(m_owner.m_applied.empty());
            // 0 and -1 both send nothing and differ only here: a refused text shows one message
            // box, an empty one shows none.
            EXPECT_EQ(m_boxes.GetCount(), c.twips == 0 ? 1 : 0);
            if (c.twips == 0)
            {
                EXPECT_STREQ(m_boxes.GetLast().strText, "Invalid font size");
                EXPECT_EQ(m_boxes.GetLast().GetIcon(), static_cast<UINT>(MB_ICONINFORMATION));
            }
        }
    }
}

TEST_F(FormatBarTest, PointTextsOfTwips)
{
    // The value is divided by 20 and a half is shown only when there is one: 190 gives 9.5, but
    // 200 gives 10 and not 10.0. 0 is still a size, while -1 gives the empty text.
    const std::pair<int, const char*> cases[] = {
        {200, "10"}, {210, "10.5"}, {190, "9.5"}, {300, "15"}, {0, "0"}, {-1, ""}, {32760, "1638"}};
    for (const auto& [twips, text] : cases)
        EXPECT_STREQ(FontSizeCombo::TwipsToPointText(twips), text) << twips;
}

// Covers both directions: the owner's format going into the boxes through SyncFromOwner, then the
// chosen face going out to the owner when the name box loses the focus.
TEST_F(FormatBarTest, OwnersFormatIsShownAndTheFaceIsSentWithItsCharset)
{
    m_owner.m_format.dwMask = CFM_SIZE | CFM_FACE | CFM_CHARSET;
    m_owner.m_format.yHeight = 210;
    std::strcpy(m_owner.m_format.szFaceName, "Arial");
    m_owner.m_format.bCharSet = ANSI_CHARSET;
    m_pBar->SyncFromOwner();
    EXPECT_STREQ(m_pBar->m_comboFontSize.GetComboText(), "10.5");
    EXPECT_STREQ(m_pBar->m_comboFontName.GetComboText(), "Arial");
    m_owner.m_format.yHeight = 300;
    // szFaceName still holds "Arial" here; only the mask has lost the face bit. The name box must
    // go empty all the same, so the mask decides and not the contents of the field.
    m_owner.m_format.dwMask = CFM_SIZE;
    m_pBar->SyncFromOwner();
    EXPECT_STREQ(m_pBar->m_comboFontSize.GetComboText(), "15");
    EXPECT_STREQ(m_pBar->m_comboFontName.GetComboText(), "");
    // A mask of 0 changes nothing.
    m_owner.m_format.dwMask = 0;
    m_pBar->SyncFromOwner();
    EXPECT_STREQ(m_pBar->m_comboFontSize.GetComboText(), "15");

    // Leaving the name box: a listed face goes with its own charset and
    // family, another text with DEFAULT_CHARSET.
    m_pBar->m_comboFontName.SelectFont("宋体", DEFAULT_CHARSET);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONTNAME, CBN_KILLFOCUS),
                        reinterpret_cast<LPARAM>(m_pBar->m_comboFontName.m_hWnd));
    // The syncs above only query the owner, so the one format recorded is that of the name box.
    ASSERT_EQ(m_owner.m_applied.size(), 1u);
    const CHARFORMAT& cf = m_owner.m_applied[0];
    EXPECT_EQ(cf.cbSize, 60u);
    // This is CFM_FACE (0x20000000) with CFM_CHARSET (0x08000000). The size bit is missing, which
    // is why yHeight is expected to be 0 below.
    EXPECT_EQ(cf.dwMask, 0x28000000u);
    EXPECT_STREQ(cf.szFaceName, "宋体");
    // The face was selected with DEFAULT_CHARSET, so GB2312_CHARSET can only have come from the
    // list's entry for it.
    EXPECT_EQ(cf.bCharSet, GB2312_CHARSET);
    EXPECT_EQ(cf.yHeight, 0);

    m_pBar->m_comboFontName.SetComboText("NoSuchFace", TRUE);
    // A text that matches no entry must leave the list without a selection.
    EXPECT_EQ(m_pBar->m_comboFontName.GetCurSel(), CB_ERR);
}

TEST_F(FormatBarTest, UnansweredEnableQueryClearsAndDisablesBothBoxes)
{
    // The size list may still be empty at this point, and then there is no item 0 to select.
    m_pBar->m_comboFontSize.SetCurSel(m_pBar->m_comboFontSize.GetCount() > 0 ? 0 : -1);
    m_pBar->m_comboFontName.SetCurSel(0);
    // The owner now leaves the enable query unanswered, and the bar must take that as a no.
    m_owner.m_bAnswerEnabled = false;
    m_pBar->UpdateEnabledState();
    EXPECT_EQ(m_pBar->m_comboFontName.GetCurSel(), CB_ERR);
    EXPECT_FALSE(m_pBar->m_comboFontName.IsWindowEnabled());
    EXPECT_FALSE(m_pBar->m_comboFontSize.IsWindowEnabled());
    m_owner.m_bAnswerEnabled = true;
    m_pBar->UpdateEnabledState();
    EXPECT_TRUE(m_pBar->m_comboFontName.IsWindowEnabled());
    EXPECT_TRUE(m_pBar->m_comboFontSize.IsWindowEnabled());
}

// Esc gives two notifications in a fixed order, the format query and then NM_RETURN, so the box
// already shows the owner's size (240 twips, 12 points) when the owner hears of the return.
TEST_F(FormatBarTest, EscReadsTheOwnerAgainThenActsAsEnter)
{
    m_owner.m_format.dwMask = CFM_SIZE;
    m_owner.m_format.yHeight = 240;
    // The message is handed straight to PreTranslateMessage without passing through a queue. A
    // result of TRUE means that the box has used up the key.
    MSG msg{};
    msg.hwnd = m_pBar->m_comboFontSize.m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(m_pBar->m_comboFontSize.PreTranslateMessage(&msg));
    EXPECT_EQ(m_owner.m_codes, (std::vector<UINT>{FN_GETFORMAT, static_cast<UINT>(NM_RETURN)}));
    EXPECT_STREQ(m_pBar->m_comboFontSize.GetComboText(), "12");
    m_owner.m_codes.clear();
    msg.wParam = VK_RETURN;
    EXPECT_TRUE(m_pBar->m_comboFontSize.PreTranslateMessage(&msg));
    // Enter sends NM_RETURN alone. A format query here would replace the typed text with the
    // owner's value before it could be used.
    EXPECT_EQ(m_owner.m_codes, std::vector<UINT>{static_cast<UINT>(NM_RETURN)});
    // Down drops the closed list and is consumed.
    msg.wParam = VK_DOWN;
    EXPECT_TRUE(m_pBar->m_comboFontSize.PreTranslateMessage(&msg));
    EXPECT_TRUE(m_pBar->m_comboFontSize.GetDroppedState());
    m_pBar->m_comboFontSize.ShowDropDown(FALSE);
}

TEST_F(FormatBarTest, SizeListOfAScalableFaceAndInsertedSizesInOrder)
{
    FontSizeCombo& sizes = m_pBar->m_comboFontSize;
    // The face is chosen first because the size list is filled for the current face, and only when
    // the CBN_DROPDOWN below arrives.
    m_pBar->m_comboFontName.SelectFont("Arial", DEFAULT_CHARSET);
    sizes.SetWindowText("10");
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONTSIZE, CBN_DROPDOWN),
                        reinterpret_cast<LPARAM>(sizes.m_hWnd));
    std::vector<std::string> texts;
    for (int i = 0; i < sizes.GetCount(); ++i)
    {
        CString t;
        sizes.GetLBText(i, t);
        texts.emplace_back(t.GetString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"8", "9", "10", "11", "12", "14", "16", "18", "20",
                                               "22", "24", "26", "28", "36", "48", "72"}));
    // The text "10" set before the list was filled is found again in it: index 2 after 8 and 9,
    // and 200 twips.
    EXPECT_EQ(sizes.GetCurSel(), 2);
    EXPECT_EQ(sizes.GetLastTwipSize(), 200);

    // Raster sizes arrive in any order and are kept ascending, once each.
    sizes.ResetContent();
    // 240 gives 12, 160 goes before it as 8, 200 between them as 10, the second 160 is dropped and
    // 180 lands between 8 and 10 as 9. The order is by number; sorted as text, "10" would come
    // before "8".
    for (int twips : {240, 160, 200, 160, 180})
        sizes.InsertSize(twips);
    texts.clear();
    for (int i = 0; i < sizes.GetCount(); ++i)
    {
        CString t;
        sizes.GetLBText(i, t);
        texts.emplace_back(t.GetString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"8", "9", "10", "12"}));
}

// A face name that occurs more than once gets its script in brackets, which keeps the entries
// apart in the list.
TEST_F(FormatBarTest, FaceSharedByTwoScriptsIsListedWithBoth)
{
    // The entries are made with new and passed on to SetFontEntries; the test itself deletes none
    // of them.
    auto entry = [](const char* name, const char* script, BYTE charset)
    {
        auto* p = new FontEntry;
        p->m_strName = name;
        p->m_strScript = script;
        p->m_nCharSet = charset;
        p->m_dwFlags = FontEntry::kTrueTypeFont;
        return p;
    };
    FontNameCombo& names = m_pBar->m_comboFontName;
    names.SetFontEntries({entry("SimSun", "CHINESE_GB2312", GB2312_CHARSET),
                          entry("SimSun", "Western", ANSI_CHARSET), entry("Arial", "Western", 0)});
    ASSERT_EQ(names.GetCount(), 3);
    ASSERT_NE(names.FindEntry("SimSun (CHINESE_GB2312)"), nullptr);
    ASSERT_NE(names.FindEntry("SimSun (Western)"), nullptr);
    // Arial occurs once, so it is listed by its bare name.
    EXPECT_NE(names.FindEntry("Arial"), nullptr);
    // The face with the charset picks the right one of the two.
    names.SelectFont("SimSun", ANSI_CHARSET);
    EXPECT_STREQ(names.GetComboText(), "SimSun (Western)");
    names.SelectFont("SimSun", GB2312_CHARSET);
    EXPECT_STREQ(names.GetComboText(), "SimSun (CHINESE_GB2312)");
}

// A bar's window is in the application's list from Create to DestroyWindow, whether it is visible
// or not: the second bar here is created without WS_VISIBLE.
TEST_F(FormatBarTest, BarWantsPrinterNoticesWhileItLives)
{
    EXPECT_EQ(m_app.GetPrinterNotifyWindows(), std::list<HWND>{m_pBar->m_hWnd});
    CFormatBar second;
    second.Create(&m_owner, WS_CHILD | CBRS_TOP, 59501);
    EXPECT_EQ(m_app.GetPrinterNotifyWindows().size(), 2u);
    // This bar is a local object, so its window is destroyed before the object goes out of scope.
    second.DestroyWindow();
    m_pBar->DestroyWindow();
    EXPECT_TRUE(m_app.GetPrinterNotifyWindows().empty());
}

TEST_F(FormatBarTest, PictureWithTheFontListOpen)
{
    m_owner.m_format.dwMask = CFM_SIZE | CFM_FACE | CFM_CHARSET;
    m_owner.m_format.yHeight = 210;
    std::strcpy(m_owner.m_format.szFaceName, "宋体");
    m_owner.m_format.bCharSet = GB2312_CHARSET;
    m_pBar->SyncFromOwner();
    m_pBar->m_comboFontName.ShowDropDown(TRUE);
    // The open list is painted only when its messages have run, so the picture has to wait for
    // that.
    RunUntilIdle();
    const std::string path = ::testing::TempDir() + "format-bar-font-list.png";
    // An earlier picture is removed, so that a file found afterwards comes from this run.
    std::filesystem::remove(path);
    EXPECT_TRUE(SaveScreenImage(CRect(0, 0, 640, 300), path.c_str()));
    std::printf("format bar picture: %s\n", path.c_str());
    m_pBar->m_comboFontName.ShowDropDown(FALSE);
}

} // namespace
