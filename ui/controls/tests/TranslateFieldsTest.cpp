// The dialog translation of common/win finds the form field labels, group
// boxes and buttons through their runtime-class records, and translates
// their captions like those of plain buttons and statics.
#include "FieldTest.h"

#include "common/LanguageTable.h"
#include "common/win/LanguageWin.h"
#include "ui/controls/GroupBoxMC.h"
#include "ui/controls/PrintButton.h"
#include "ui/controls/PrintEdit.h"
#include "ui/controls/PrintStatic.h"

#include <fstream>
#include <string>

namespace
{

std::string WriteLanguageFile(const char* pszName, const char* pszEntry)
{
    const std::string path = ::testing::TempDir() + pszName;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[String]\n" << pszEntry << "\n";
    return path;
}

} // namespace

class TranslateFields : public FieldTest
{
protected:
    TranslateFields()
    {
        GetLangTable().SetLanguage(
            936, FALSE, WriteLanguageFile("fields_chs.ini", "Field caption=字段说明").c_str());
    }
    ~TranslateFields() override
    {
        // Back to English, with the entry read as itself.
        GetLangTable().SetLanguage(
            437, FALSE, WriteLanguageFile("fields_eng.ini", "Field caption=Field caption").c_str());
    }
};

TEST_F(TranslateFields, LabelsGroupBoxesAndFormButtonsAreTranslatedEditsAreNot)
{
    CPrintStatic label;
    CGroupBoxMC group;
    CPrintButton button;
    CPrintEdit edit;
    const DWORD style = WS_CHILD | WS_VISIBLE;
    ASSERT_TRUE(label.Create("Field caption", style, CRect(10, 10, 150, 30), &m_form, 1));
    ASSERT_TRUE(group.Create("Field caption", style, CRect(10, 40, 300, 200), &m_form, 2));
    ASSERT_TRUE(button.Create("Field caption", style, CRect(10, 210, 150, 240), &m_form, 3));
    ASSERT_TRUE(edit.Create(style, CRect(10, 250, 150, 274), &m_form, 4));
    edit.SetWindowText("Field caption");

    TranslateDialog(&m_form);

    EXPECT_STREQ(TextOf(label), "字段说明");
    EXPECT_STREQ(TextOf(group), "字段说明");
    EXPECT_STREQ(TextOf(button), "字段说明");
    EXPECT_STREQ(TextOf(edit), "Field caption");
}
