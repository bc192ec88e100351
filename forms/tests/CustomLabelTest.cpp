// The custom fields dialog on a fresh account of each provider: loading an
// item's captions, saving them to CustomLabel and the material form's
// layout rows in one transaction, and the dialog as the user sees it.
#include "common/LanguageTable.h"
#include "forms/CustomLabelDlg.h"
#include "platform/data/Connection.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/ui/CustomLabelResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

#include <cstdio>
#include <cstdlib>

// Declared outside the unnamed namespace: inside it the name would have internal linkage and would
// not reach the function defined elsewhere.
void RegisterUiResources();

namespace
{

// SetUp leaves one label row, Mate with M1 to M3, and three material form rows captioned Custom1
// to Custom3. The texts differ, so a test can tell which of the two places a caption came from.
class CustomLabelTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterUiResources();
        BusinessTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to leave by
        // itself before it touches the account.
        if (IsSkipped()) return;
        // The account comes with its label rows; the BOM's is taken away
        // until a test needs it.
        Exec("DELETE FROM CustomLabel WHERE TableName IN ('Mate', 'Bom')");
        // The material form's three custom rows.
        Exec("DELETE FROM Form_16 WHERE ID IN (1000, 1001, 1002)");
        // IDs, captions and field names run together: i = 2 gives ID 1002 and '1' + 2 = '3', so
        // Custom3.
        for (int i = 0; i < 3; ++i)
            Build().Row("INSERT INTO Form_16(ID, Caption, RuntimeClass, FieldName) VALUES(?, ?, "
                        "'CPrintEdit', ?)",
                        {_variant_t(1000 + i), _variant_t(CString("Custom") + char('1' + i)),
                         _variant_t(CString("Custom") + char('1' + i))});
        Build().Row("INSERT INTO CustomLabel(TableName, TypeCode, CustomLabel1, CustomLabel2, "
                    "CustomLabel3) VALUES('Mate', '2', 'M1', 'M2', 'M3')");
    }
    void TearDown() override
    {
        // An ASSERT may have ended the test with the failure still armed; it is disarmed before
        // the base class finishes.
        Connection::FailStatementAfter(0);
        if (m_dlg.m_hWnd) m_dlg.DestroyWindow();
        BusinessTest::TearDown();
    }
    // Created modeless, so the test keeps control and sends the dialog its messages one by one.
    void Open()
    {
        ASSERT_TRUE(m_dlg.Create(IDD_CUSTOM_LABEL, nullptr));
        m_dlg.ShowWindow(SW_SHOW);
        RunUntilIdle();
    }
    CString Shown(int nID)
    {
        CString str;
        m_dlg.GetDlgItemText(nID, str);
        return str;
    }
    // CB_SETCURSEL sends no notification, so the CBN_SELENDOK that a user's choice would cause is
    // sent by hand. Item 0 is the material, item 1 the BOM.
    void Pick(int nItem)
    {
        CWnd* pCombo = m_dlg.GetDlgItem(IDC_CL_ITEMS);
        pCombo->SendMessage(CB_SETCURSEL, nItem);
        m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CL_ITEMS, CBN_SELENDOK),
                          reinterpret_cast<LPARAM>(pCombo->m_hWnd));
    }
    void Captions(const char* p1, const char* p2, const char* p3)
    {
        m_dlg.SetDlgItemText(IDC_CL_CUSTOM1, p1);
        m_dlg.SetDlgItemText(IDC_CL_CUSTOM2, p2);
        m_dlg.SetDlgItemText(IDC_CL_CUSTOM3, p3);
    }
    std::vector<std::string> FormCaptions()
    {
        return Column("SELECT Caption FROM Form_16 WHERE ID IN (1000, 1001, 1002) ORDER BY ID");
    }
    // FAB_FORMS_PNG_DIR and the file name are joined as they stand, so the variable has to end in
    // a path separator.
    void Picture(const std::string& name)
    {
        m_dlg.Invalidate();
        RunUntilIdle();
        ::UpdateWindow(m_dlg.m_hWnd);
        RunUntilIdle();
        const char* env = std::getenv("FAB_FORMS_PNG_DIR");
        const std::string dir = env && *env ? env : ::testing::TempDir();
        ASSERT_TRUE(SaveWindowImage(m_dlg.m_hWnd, (dir + name).c_str()));
        std::printf("custom fields picture %s%s\n", dir.c_str(), name.c_str());
    }

    // Declared before the dialog: members are destroyed in reverse order, so the host outlives it.
    HeadlessHost m_host{SIZE{1024, 768}};
    CCustomLabelDlg m_dlg;
};

TEST_P(CustomLabelTest, MaterialCaptionsGoToTheLabelRowAndTheForm)
{
    ASSERT_EQ(FormCaptions().size(), 3u) << "the material form's custom rows";
    Open();
    EXPECT_EQ(Shown(IDC_CL_CUSTOM1), "M1");
    EXPECT_EQ(Shown(IDC_CL_CUSTOM3), "M3");

    // A quote in a caption is written as typed.
    Captions("Colour", "Size", "Grade's");
    // No item was picked, so Save works on the one the dialog opened with, the material.
    m_dlg.SendMessage(WM_COMMAND, IDOK);
    RunUntilIdle();
    EXPECT_TRUE(::IsWindow(m_dlg.m_hWnd)) << "Save keeps the dialog open";
    EXPECT_EQ(Column("SELECT CustomLabel1 || '/' || CustomLabel2 || '/' || CustomLabel3 FROM "
                     "CustomLabel WHERE TableName='Mate'"),
              (std::vector<std::string>{"Colour/Size/Grade's"}));
    EXPECT_EQ(FormCaptions(), (std::vector<std::string>{"Colour", "Size", "Grade's"}));

    // A failing form update leaves the label row as it was too.
    Captions("A", "B", "C");
    Connection::FailStatementAfter(3);
    EXPECT_FALSE(m_dlg.SaveCustomLabels(0));
    // Disarmed before the checks, whose own queries are statements too.
    Connection::FailStatementAfter(0);
    EXPECT_FALSE(TakeBoxes().empty());
    // The save wanted A here; Colour shows that the label row was rolled back together with the
    // form rows.
    EXPECT_EQ(Text("SELECT CustomLabel1 FROM CustomLabel WHERE TableName='Mate'"), "Colour");
    EXPECT_EQ(FormCaptions(), (std::vector<std::string>{"Colour", "Size", "Grade's"}));
}

TEST_P(CustomLabelTest, TheBomItemWritesOnlyItsLabelRow)
{
    Open();
    // No BOM row yet: the material's texts stay in the edits.
    Pick(1);
    EXPECT_EQ(Shown(IDC_CL_CUSTOM1), "M1");
    Build().Row("INSERT INTO CustomLabel(TableName, TypeCode, CustomLabel1, CustomLabel2, "
                "CustomLabel3) VALUES('Bom', '0', 'B1', 'B2', 'B3')");
    // Picking the same item again reads the table anew, so the row added since the first pick is
    // found.
    Pick(1);
    EXPECT_EQ(Shown(IDC_CL_CUSTOM2), "B2");
    const std::vector<std::string> before = FormCaptions();
    Captions("Width", "Depth", "Height");
    EXPECT_TRUE(m_dlg.SaveCustomLabels(1));
    EXPECT_EQ(Text("SELECT CustomLabel3 FROM CustomLabel WHERE TableName='Bom'"), "Height");
    EXPECT_EQ(Text("SELECT CustomLabel3 FROM CustomLabel WHERE TableName='Mate'"), "M3");
    // The form still has Custom1 to Custom3: its captions follow the material item, not the BOM.
    EXPECT_EQ(FormCaptions(), before);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(CustomLabelTest, PicturesOfTheDialog)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        Open();
        Picture(nCodePage == 936 ? "custom-fields-chs.png" : "custom-fields-eng.png");
        // Destroyed so that Open can create the same dialog object again under the next language.
        m_dlg.DestroyWindow();
    }
    // The language table is reached through a global function, so a language left at 936 would
    // carry over into later tests.
    GetLangTable().SetLanguage(437, FALSE);
}

} // namespace

FAB_BUSINESS_PROVIDERS(CustomLabelTest);
