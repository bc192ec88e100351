// Run-time menu lists: the placeholder turned into a run of items and back,
// separators taking an id, ampersands shown as written, and the skin list
// over a Skins folder.
#include "testing/TestFolder.h"
#include "common/LanguageTable.h"
#include "platform/base/Places.h"
#include "platform/win/res/MenuCmdUI.h"
#include "ui/menus/MenuItemList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr UINT kPlaceholder = 33000;

// Updates the list from the placeholder's update handler, as the shell's
// Skins menu does (placeholder deletion on, no menu of its own).
class CListOwner : public CCmdTarget
{
public:
    CMenuItemList m_list;
    BOOL m_bDeletePlaceholder = TRUE;

    void OnUpdateList(CCmdUI* pCmdUI) { m_list.UpdateMenu(pCmdUI, m_bDeletePlaceholder, nullptr); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListOwner, CCmdTarget)
ON_UPDATE_COMMAND_UI(kPlaceholder, OnUpdateList)
END_MESSAGE_MAP()

struct Item
{
    UINT nID;
    std::string text; // "-" for a separator
    bool bGrayed;
    bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Item& item)
{
    return os << "{" << item.nID << " " << item.text << (item.bGrayed ? " grayed}" : "}");
}

std::vector<Item> Items(const CMenu& menu)
{
    std::vector<Item> items;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
    {
        const UINT nState = menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        CString str;
        menu.GetMenuString(static_cast<UINT>(i), str, MF_BYPOSITION);
        items.push_back({menu.GetMenuItemID(i), (nState & MF_SEPARATOR) ? "-" : str.str(),
                         (nState & MF_GRAYED) != 0});
    }
    return items;
}

class MenuListTest : public ::testing::Test
{
protected:
    MenuListTest()
    {
        m_menu.CreatePopupMenu();
        m_menu.AppendMenu(MF_STRING, 100, "&Open");
        m_menu.AppendMenu(MF_STRING, kPlaceholder, "(no skins)");
        m_menu.AppendMenu(MF_STRING, 101, "E&xit");
    }
    void Update() { AfxUpdateMenuCmdUI(&m_menu, &m_owner, FALSE); }

    CMenu m_menu;
    CListOwner m_owner;
};

} // namespace

TEST_F(MenuListTest, PlaceholderBecomesOneItemPerEntryAndComesBackWhenEmpty)
{
    m_owner.m_list.Add("Blue", MF_ENABLED);
    m_owner.m_list.Add("-", MF_ENABLED);
    m_owner.m_list.Add("R&D 研发", MF_GRAYED);
    Update();
    EXPECT_EQ(Items(m_menu), (std::vector<Item>{{100, "&Open", false},
                                                {kPlaceholder, "Blue", false},
                                                {kPlaceholder + 1, "-", false},
                                                {kPlaceholder + 2, "R&&D 研发", true},
                                                {101, "E&xit", false}}))
        << "the separator takes an id; one '&' is shown doubled";

    // A second update with several entries replaces the run.
    m_owner.m_list.RemoveAt(1);
    m_owner.m_list.Add("Green", MF_ENABLED);
    m_owner.m_list.Add("Grey", MF_ENABLED);
    Update();
    EXPECT_EQ(Items(m_menu), (std::vector<Item>{{100, "&Open", false},
                                                {kPlaceholder, "Blue", false},
                                                {kPlaceholder + 1, "R&&D 研发", true},
                                                {kPlaceholder + 2, "Green", false},
                                                {kPlaceholder + 3, "Grey", false},
                                                {101, "E&xit", false}}));

    // Emptied: one disabled item with the placeholder's own text.
    m_owner.m_list.RemoveAll();
    Update();
    EXPECT_EQ(Items(m_menu), (std::vector<Item>{{100, "&Open", false},
                                                {kPlaceholder, "(no skins)", true},
                                                {101, "E&xit", false}}));
    Update();
    EXPECT_EQ(m_menu.GetMenuItemCount(), 3u) << "a repeated update changes nothing";
}

TEST_F(MenuListTest, EmptyListFromTheStartDisablesThePlaceholder)
{
    Update();
    EXPECT_EQ(Items(m_menu), (std::vector<Item>{{100, "&Open", false},
                                                {kPlaceholder, "(no skins)", true},
                                                {101, "E&xit", false}}));
}

TEST(SkinMenuListTest, ListsNoneDefaultAndTheSkinFilesInNameOrder)
{
    CTestFolder folder;
    folder.Write("Skins/Ocean.smf", "skin");
    folder.Write("Skins/Autumn.esf", "skin");
    AfxSetProgramFolder(folder.Path().c_str());
    auto fill = [](int nCurrent)
    {
        SkinMenuList list;
        list.Fill(nCurrent);
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            texts.push_back(list.GetText(i).str());
            EXPECT_EQ(list.GetEnableFlags(i), static_cast<UINT>(MF_ENABLED));
        }
        EXPECT_EQ(list.m_nCurrent, nCurrent);
        return texts;
    };
    // The first two in the language loaded, if any.
    const std::string strNone = TranslateText("<none>").str();
    const std::string strDefault = TranslateText("<default>").str();
    EXPECT_EQ(fill(3), (std::vector<std::string>{strNone, strDefault, "Autumn", "Ocean.smf"}));

    // Subfolders are searched too; other files are not listed.
    folder.Write("Skins/more/Zinc.ESF", "skin");
    folder.Write("Skins/notes.txt", "text");
    EXPECT_EQ(fill(0),
              (std::vector<std::string>{strNone, strDefault, "Autumn", "Ocean.smf", "Zinc"}));
    AfxSetProgramFolder(nullptr);
}

// The two entries before the skin files are shown in the user's language,
// not by the names the list keeps them under.
TEST(SkinMenuListTest, NoneAndDefaultAreShownInTheUsersLanguage)
{
    CTestFolder folder;
    folder.Write("Langs/chs/vq_chs.ini",
                 "[String]\r\n<none>=\xe6\x97\xa0\xe7\x9a\xae\xe8\x82\xa4\r\n"
                 "<default>=\xe5\x86\x85\xe7\xbd\xae\xe7\x9a\xae\xe8\x82\xa4\r\n");
    folder.Write("Langs/none.ini", "[String]\r\n");
    const int nCodePage = GetLangTable().GetCurCodePage();
    const BOOL bLoaded = GetLangTable().IsLoaded();
    AfxSetProgramFolder(folder.Path().c_str());
    GetLangTable().SetLanguage(936, FALSE);
    SkinMenuList list;
    list.Fill(1);
    // The language as it was: the program folder's file, or none.
    AfxSetProgramFolder(nullptr);
    GetLangTable().SetLanguage(437, FALSE, folder.Path("Langs/none.ini").c_str());
    if (bLoaded) GetLangTable().SetLanguage(nCodePage, FALSE);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetText(0).str(), "\xe6\x97\xa0\xe7\x9a\xae\xe8\x82\xa4");
    EXPECT_EQ(list.GetText(1).str(), "\xe5\x86\x85\xe7\xbd\xae\xe7\x9a\xae\xe8\x82\xa4");
}
