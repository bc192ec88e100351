// The own company's page on a fresh account of each provider: the settings
// row "1" from the stored layout with its region combo and logo, the
// default header without a layout, New never offered, a save that writes
// only the form's fields, and the missing row.
#include "MasterDataTest.h"

#include "common/LanguageTable.h"
#include "forms/DbObject.h"
#include "modules/masterdata/MasterLookupCombos.h"
#include "modules/masterdata/UserInfoDlg.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/image/ImageCodec.h"
#include "ui/controls/DLImgCtrl.h"

namespace
{

// Each test first puts the database into the state it needs, then opens the page on the settings
// row "1" and compares its controls, its message boxes or the saved columns with that state. The
// order matters, since the layout and the row are read as the page opens. OpenPage is the common
// way in, and LogoBmp supplies picture bytes for the logo column. The checks use ASSERT where
// later lines would dereference the pointer or index the list.
class UserInfoTest : public MasterDataTest
{
protected:
    CUserInfoDlg* OpenPage()
    {
        return Open<CUserInfoDlg>(RUNTIME_CLASS(CUserInfoDlg), "User Basic Info", "1");
    }

    // A 60 x 40 logo, a blue square on orange.
    static std::vector<BYTE> LogoBmp()
    {
        ImagePixels image;
        image.width = 60;
        image.height = 40;
        // At writes into this vector, so it needs its 2400 pixels before the loops start.
        image.pixels.resize(60 * 40);
        // The bounds are strict: blue covers x 16 to 44 and y 6 to 34, a square of 29 by 29
        // pixels, and orange is left on all four sides.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                image.At(x, y) = (x > 15 && x < 45 && y > 5 && y < 35) ? 0xFF2050C0u : 0xFFF0A020u;
        return EncodeBmp(image);
    }
};

TEST_P(UserInfoTest, TheStoredLayoutShowsTheRowWithRegionAndLogo)
{
    Build().Row("INSERT INTO Region(Code, ParentCode, Name) VALUES('R1', '', 'East')");
    const std::vector<BYTE> logo = LogoBmp();
    // The picture goes in as a parameter because its raw bytes cannot stand in the SQL text.
    Build().Row("UPDATE UserInfo SET Name='Brimot Works', RegionCode='R1', Logo=? WHERE Code='1'",
                {_variant_t::FromBytes(logo.data(), logo.size())});
    CUserInfoDlg* v = OpenPage();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetDbObjectCount(), 14);
    EXPECT_EQ(v->GetCode(), "1");
    EXPECT_EQ(v->m_strTableName, "UserInfo");
    EXPECT_EQ(v->m_nRightsByte, 1);
    CString strText;
    v->GetWindowText(strText);
    EXPECT_EQ(strText, TranslateText("User Basic Info"));
    auto* pRegion = dynamic_cast<CRegionCombo*>(v->FindDbObjectByID(350)->GetCtrlWnd());
    ASSERT_NE(pRegion, nullptr);
    EXPECT_EQ(pRegion->GetCode(), "R1");
    auto* pLogo = dynamic_cast<CDLImgCtrl*>(v->FindDbObjectByID(261)->GetCtrlWnd());
    ASSERT_NE(pLogo, nullptr);
    EXPECT_FALSE(pLogo->GetPictureRect().IsRectEmpty());
    v->GetDlgItem(251)->GetWindowText(strText);
    EXPECT_EQ(strText, "Brimot Works");
    EXPECT_FALSE(v->FindDbObjectByID(248)->bObjWnd);
    if (!IsPostgres()) Picture("own-company.png");

    // One page per main window: the command opens the same one again.
    EXPECT_EQ(OpenPage(), v);
    // The equal pointer shows that the page was reused; the count shows that the second call left
    // no extra entry in the frame.
    EXPECT_EQ(m_pFrame->GetEntryCount(), 1);
}

TEST_P(UserInfoTest, WithoutALayoutTheTwelveFieldsOfTheDefaultHeader)
{
    // Must run before OpenPage, or the page would be built from the stored layout with its 14
    // objects.
    Exec("DELETE FROM Form_28");
    CUserInfoDlg* v = OpenPage();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetDbObjectCount(), 12);
    const struct
    {
        int nID;
        const char* pszField;
    } fields[] = {{248, "Code"},    {251, "Name"},   {252, "Tel1"},  {253, "Tel2"},
                  {254, "Fax"},     {255, "Address"}, {256, "Post"},  {257, "CompNo"},
                  {258, "Bank"},    {259, "BankNo"},  {260, "TaxNo"}, {353, "CompOwner"}};
    for (const auto& f : fields)
    {
        CDbObject* pObj = v->FindDbObjectByID(f.nID);
        ASSERT_NE(pObj, nullptr) << f.pszField;
        EXPECT_EQ(pObj->FieldName, f.pszField);
        EXPECT_EQ(pObj->GetClassName(), "CPrintEdit");
        // The code field 248 is expected without a window, the other eleven with one.
        EXPECT_EQ(pObj->bObjWnd != 0, f.nID != 248) << f.pszField;
    }
    EXPECT_EQ(v->FindDbObjectByID(248)->DefFieldValue, "1");
    // Region and logo come from the stored layout alone, so the default header has neither object.
    EXPECT_EQ(v->FindDbObjectByID(350), nullptr);
    EXPECT_EQ(v->FindDbObjectByID(261), nullptr);
}

TEST_P(UserInfoTest, NewIsNeverOfferedAndSaveWritesOnlyTheFormsFields)
{
    // These four columns are not among the form's fields. They get known values here, so that a
    // save touching them would show in the checks below.
    Exec("UPDATE UserInfo SET AccountVer=360, CurAccState=1, PriceDot=4, OneProdAtPO=1");
    CUserInfoDlg* v = OpenPage();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(AfxIsCommandEnabled(v, kCmdNewRecord, TRUE));
    AllowNothing();
    EXPECT_FALSE(AfxIsCommandEnabled(v, kCmdNewRecord, TRUE));
    // Sets all rights bits again after AllowNothing, so that the save below does not run without
    // rights.
    std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());

    // The apostrophe would end an SQL string literal early if the save did not handle it.
    Type(*v, 251, "O'Brien Tools");
    Type(*v, 260, "TX-42");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Text("SELECT Name FROM UserInfo WHERE Code='1'"), "O'Brien Tools");
    EXPECT_EQ(Text("SELECT TaxNo FROM UserInfo WHERE Code='1'"), "TX-42");
    EXPECT_EQ(Number("SELECT AccountVer FROM UserInfo"), 360);
    EXPECT_EQ(Number("SELECT CurAccState FROM UserInfo"), 1);
    EXPECT_EQ(Number("SELECT PriceDot FROM UserInfo"), 4);
    EXPECT_EQ(Number("SELECT OneProdAtPO FROM UserInfo"), 1);
    // Still one row: the save updated the existing one and inserted none.
    EXPECT_EQ(Count("UserInfo"), 1);
}

TEST_P(UserInfoTest, WithoutTheSettingsRowTheFormEngineSaysSo)
{
    Exec("DELETE FROM UserInfo");
    CUserInfoDlg* v = OpenPage();
    ASSERT_NE(v, nullptr);
    const std::vector<std::string> boxes = TakeBoxes();
    // Stops the test here when no box was shown, since the next line reads the first entry.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "Can't find the record(1) in User Basic Info!");
    EXPECT_TRUE(v->IsReadOnly());
}

} // namespace

FAB_BUSINESS_PROVIDERS(UserInfoTest);
