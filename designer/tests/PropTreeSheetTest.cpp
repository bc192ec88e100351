// The property sheet: the rows of each kind of report item, the write-back
// of committed rows by tag, the option lists, the masked password, and a
// picture of the sheet showing a data field with a list open.
#include "PropTreeTestSupport.h"

#include "designer/PropTreeSheet.h"

#include "common/LanguageTable.h"
#include "platform/base/WinApp.h"
#include "platform/win/ctrl/ComboBox.h"
#include "MenuTestSupport.h"
#include "platform/win/wm/WinKeys.h"
#include "report/model/Report.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptEdit.h"
#include "report/model/RptSection.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// A Chinese language file with the sheet's words; a database type's code
// is in it too, to show that the code a row stores is never translated.
const char* const kChineseEntries[] = {
    "Data=数据",
    "Format=格式",
    "Position=位置",
    "Font=字体",
    "Color=颜色",
    "Frame=边框",
    "Space=间距",
    "Event=事件",
    "Other=其它",
    "Name=名称",
    "Visibility=可见",
    "Special Effect=特殊效果",
    "Append Mask=附加掩码",
    "Frame Type=边框类型",
    "Frame Width=边框宽度",
    "Bold=粗体",
    "Yes=是",
    "No=否",
    "Transparent=透明",
    "Real line=实线",
    "Dash=虚线",
    "Dot=点线",
    "Dot Dash line=点划线",
    "Dot Dot Dash line=双点划线",
    "Format=格式",
    "Summary=汇总",
    "Field=字段",
    "ACCESS=访问",
    "Account file=账套文件",
    "Database server=数据库服务器",
};

// A sheet shown under a Chinese language table, with two hooks that record what it reports. A test
// passes a report object to ShowObject, finds rows by page and label, edits them through Pick or
// Type, and then looks at the object's members, the trace lines and the repaint count. Labels are
// looked up in translated form, so the helpers take the untranslated names and translate them
// first.
class PropSheetTest : public PropTreeTest
{
protected:
    void SetUp() override
    {
        const std::string path = ::testing::TempDir() + "propsheet_chs.ini";
        {
            // The inner block ends the stream's life, so the file is complete before SetLanguage
            // is given its path. Binary mode keeps the line ends as written.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "[String]\n";
            for (const char* psz : kChineseEntries)
                out << psz << "\n";
        }
        // The language is set before the sheet is created, so that pages and rows get their labels
        // from this table.
        GetLangTable().SetLanguage(936, FALSE, path.c_str());
        PropTreeTest::SetUp();
        ASSERT_TRUE(m_sheet.Create(&m_parent));
        m_sheet.SetWindowPos(nullptr, 0, 0, 240, 460, SWP_NOZORDER | SWP_SHOWWINDOW);
        // Both hooks are static members of the sheet class and capture this fixture. They would
        // outlive it unless the teardown took them out.
        CPropTreeSheet::SetDebugTrace([this](const CString& s) { m_trace.push_back(s); });
        CPropTreeSheet::SetRepaintActiveView(
            [this]()
            {
                ++m_nRepaints;
                return true;
            });
        RunUntilIdle();
    }
    void TearDown() override
    {
        CPropTreeSheet::SetDebugTrace(nullptr);
        CPropTreeSheet::SetRepaintActiveView(nullptr);
        // Objects shown are mostly locals of the test body and no longer exist here, so the sheet
        // is emptied before its window goes.
        m_sheet.ShowObject(nullptr);
        m_sheet.DestroyWindow();
        PropTreeTest::TearDown();
        const std::string path = ::testing::TempDir() + "propsheet_eng.ini";
        // The language table is shared by the whole process. An empty table is loaded so that
        // tests run later see untranslated texts. The temporary stream closes at the end of the
        // statement, before the file is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "[String]\n";
        GetLangTable().SetLanguage(437, FALSE, path.c_str());
    }
    // The labels under a page, in order.
    std::vector<std::string> Labels(int nPage) const
    {
        // The walk takes the page's direct children, nested pages included: under Format the list
        // begins with Position, Font, Color, Frame and Space.
        std::vector<std::string> out;
        for (CPropTreeItem* p = m_sheet.GetPage(nPage)->GetChild(); p; p = p->GetSibling())
            out.emplace_back(p->GetLabel());
        return out;
    }
    static std::vector<std::string> Translated(std::initializer_list<const char*> names)
    {
        // A name that is missing from the table causes no mismatch, because expected and actual
        // labels go through the same translation.
        std::vector<std::string> out;
        for (const char* psz : names)
            out.emplace_back(TranslateText(psz));
        return out;
    }
    // The row with the (untranslated) label under a page.
    CPropTreeItem* Row(int nPage, const char* pszLabel) const
    {
        // The page is part of the search because a label can occur on more than one page: "Name"
        // is under Data for a data field but under Format for a section. The result is null when
        // no label matches.
        const CString strLabel = TranslateText(pszLabel);
        for (CPropTreeItem* p = m_sheet.GetPage(nPage)->GetChild(); p; p = p->GetSibling())
            if (p->GetLabel() == strLabel) return p;
        return nullptr;
    }
    // Picks the drop-down entry with the text and lets the list report it.
    void Pick(CPropTreeItem* pItem, const CString& strText)
    {
        auto* pCombo = dynamic_cast<CPropTreeItemCombo*>(pItem);
        ASSERT_NE(pCombo, nullptr);
        pItem->BeginEdit();
        // The whole text has to match. A search by prefix could stop at "Dot Dash line" when "Dot"
        // is wanted.
        const int nIndex = pCombo->FindStringExact(-1, strText);
        ASSERT_GE(nIndex, 0) << strText.GetString();
        // Setting the selection from code sends no notification, so CBN_SELCHANGE follows by hand;
        // without it the choice would not be committed.
        pCombo->SetCurSel(nIndex);
        m_sheet.GetTree().GetRowsWnd().SendMessage(WM_COMMAND,
                                                   MAKEWPARAM(pItem->GetCtrlID(), CBN_SELCHANGE),
                                                   reinterpret_cast<LPARAM>(pCombo->m_hWnd));
    }
    // The text a list row shows for its choice; empty without one.
    static std::string ShownChoice(CPropTreeItemCombo* pCombo)
    {
        CString strText;
        // A selection of -1 means no choice, and the text then stays empty.
        if (const int nSel = pCombo->GetCurSel(); nSel >= 0) pCombo->GetLBText(nSel, strText);
        return strText.GetString();
    }
    // Types into an edit row and presses Enter.
    void Type(CPropTreeItem* pItem, const char* pszText)
    {
        auto* pEdit = dynamic_cast<CPropTreeItemEdit*>(pItem);
        ASSERT_NE(pEdit, nullptr);
        pItem->BeginEdit();
        // The text is replaced as a whole, so nothing needs to be selected first; the Enter key
        // then commits it.
        pEdit->SetWindowText(pszText);
        pEdit->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    }

    CWinApp m_app;
    CPropTreeSheet m_sheet;
    std::vector<CString> m_trace;
    int m_nRepaints = 0;
};

TEST_F(PropSheetTest, DataFieldRowsUnderDataAndFormat)
{
    CRptEdit edit;
    m_sheet.ShowObject(&edit);
    // The comparison covers the order of the rows as well as their names.
    EXPECT_EQ(Labels(CPropTreeSheet::kPageData),
              Translated({"Name", "Data Src Type", "Data Src", "Field", "Input Mask", "Summary"}));
    EXPECT_EQ(Labels(CPropTreeSheet::kPageFormat),
              Translated({"Position", "Font", "Color", "Frame", "Space", "Visibility",
                          "Special Effect", "Append Mask", "Vertical Display", "Format", "Decimal",
                          "Vertical Enlarge", "Shorten"}));
    // The state after filling is part of the check: Data and Format are open, while the nested
    // Font page is closed.
    EXPECT_TRUE(m_sheet.GetPage(CPropTreeSheet::kPageData)->IsExpanded());
    EXPECT_TRUE(m_sheet.GetPage(CPropTreeSheet::kPageFormat)->IsExpanded());
    EXPECT_FALSE(m_sheet.GetPage(CPropTreeSheet::kPageFont)->IsExpanded());
    EXPECT_STREQ(m_sheet.GetPage(CPropTreeSheet::kPageData)->GetLabel(), "数据");
    // Control ids restart with every filling.
    EXPECT_EQ(m_sheet.GetPage(CPropTreeSheet::kPageData)->GetCtrlID(), 1u);
    m_sheet.ShowObject(&edit);
    EXPECT_EQ(m_sheet.GetPage(CPropTreeSheet::kPageData)->GetCtrlID(), 1u);
}

TEST_F(PropSheetTest, RectangleHasOnlyTheCommonRowsAndEmptyPages)
{
    CRptRect rect;
    m_sheet.ShowObject(&rect);
    EXPECT_EQ(Labels(CPropTreeSheet::kPageData), Translated({"Name"}));
    EXPECT_EQ(Labels(CPropTreeSheet::kPagePosition),
              Translated({"Left", "Top", "Width", "Height"}));
    EXPECT_EQ(Labels(CPropTreeSheet::kPageFrame),
              Translated({"Frame Type", "Frame Color", "Frame Width"}));
    for (int nPage :
         {CPropTreeSheet::kPageColor, CPropTreeSheet::kPageFont, CPropTreeSheet::kPageSpace,
          CPropTreeSheet::kPageEvent, CPropTreeSheet::kPageOther})
    {
        // A page without rows must still be there, since Labels reads through the pointer that
        // GetPage returns.
        ASSERT_NE(m_sheet.GetPage(nPage), nullptr);
        EXPECT_TRUE(Labels(nPage).empty()) << nPage;
    }
    CRptEllipse ellipse;
    m_sheet.ShowObject(&ellipse);
    EXPECT_TRUE(Labels(CPropTreeSheet::kPageFont).empty());
}

TEST_F(PropSheetTest, ReportShowsBandFlagsAndConnectionRows)
{
    CReportEx report;
    report.m_DBSetting.m_strDBType = "ACCESS";
    report.m_DBSetting.m_strServerPwd = "s3cret";
    m_sheet.ShowObject(&report);
    int nPages = 0;
    // Nested pages are not siblings of the top ones, so this walk leaves them out.
    for (CPropTreeItem* p = m_sheet.GetTree().GetRootItem()->GetChild(); p; p = p->GetSibling())
        ++nPages;
    EXPECT_EQ(nPages, 4); // Data, Format, Event, Other; the rest under Format
    EXPECT_EQ(Labels(CPropTreeSheet::kPageFormat),
              Translated({"Position", "Font", "Color", "Frame", "Space", "Report Header Visible",
                          "Report Footer Visible", "Page Header Visible", "Page Footer Visible",
                          "Top Main Body Visible", "Bottom Main Body Visible"}));
    EXPECT_EQ(
        Labels(CPropTreeSheet::kPageData),
        Translated({"DB Type", "Server Name", "Server Account", "Server Password", "Database"}));

    // The type list names what each code opens, in the user's language;
    // the row shows the stored code by its name and stores the code of the
    // name picked, whatever order the list shows.
    auto* pType = static_cast<CPropTreeItemStrCombo*>(Row(CPropTreeSheet::kPageData, "DB Type"));
    ASSERT_NE(pType, nullptr);
    ASSERT_EQ(CPropTreeSheet::s_DBType.GetSize(), 2);
    EXPECT_STREQ(CPropTreeSheet::s_DBType[0], "数据库服务器");
    EXPECT_STREQ(CPropTreeSheet::s_DBType[1], "账套文件");
    // A text row returns its value as a string pointer inside an LPARAM, hence the cast. The
    // language file has an entry for "ACCESS", so a code that was translated by mistake would read
    // differently here.
    EXPECT_STREQ(reinterpret_cast<LPCTSTR>(pType->GetValue()), "ACCESS");
    EXPECT_EQ(ShownChoice(pType), "账套文件");
    Pick(pType, "数据库服务器");
    EXPECT_STREQ(report.m_DBSetting.m_strDBType, "SQLSERVER");
    Pick(pType, "账套文件");
    EXPECT_STREQ(report.m_DBSetting.m_strDBType, "ACCESS");
    // A code kept in another case is named too; the template keeps it as it
    // is until another type is picked.
    report.m_DBSetting.m_strDBType = "sqlserver";
    // The member was changed behind the sheet's back, so the sheet is filled again to show it.
    // Filling makes new rows, and the row pointer has to be fetched anew.
    m_sheet.ShowObject(&report);
    pType = static_cast<CPropTreeItemStrCombo*>(Row(CPropTreeSheet::kPageData, "DB Type"));
    EXPECT_EQ(ShownChoice(pType), "数据库服务器");
    EXPECT_STREQ(report.m_DBSetting.m_strDBType, "sqlserver");

    // The password is masked: bullets drawn, the typed text hidden.
    auto* pPwd = static_cast<CPropTreeItemEdit*>(Row(CPropTreeSheet::kPageData, "Server Password"));
    ASSERT_NE(pPwd, nullptr);
    pPwd->BeginEdit();
    // Both the mask character and the style are read while the editor is open. The mask affects
    // the display alone: the text committed below reaches the member in plain form.
    EXPECT_NE(pPwd->GetPasswordChar(), 0u);
    EXPECT_TRUE(pPwd->GetStyle() & ES_PASSWORD);
    pPwd->SetWindowText("n3w");
    pPwd->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_STREQ(report.m_DBSetting.m_strServerPwd, "n3w");

    // A stored type that begins neither entry, or none at all, shows no
    // choice.
    for (const char* pszType : {"ORACLE", ""})
    {
        report.m_DBSetting.m_strDBType = pszType;
        m_sheet.ShowObject(&report);
        pType = static_cast<CPropTreeItemStrCombo*>(Row(CPropTreeSheet::kPageData, "DB Type"));
        // With no matching entry the selection is -1, and the value is an empty string and not a
        // null pointer, which the string comparison would reject.
        EXPECT_EQ(pType->GetCurSel(), -1) << pszType;
        EXPECT_STREQ(reinterpret_cast<LPCTSTR>(pType->GetValue()), "") << pszType;
    }
}

TEST_F(PropSheetTest, SectionGroupSubBodyParameterAndDataSourceRows)
{
    CRptSection section;
    section.m_strName = "Page Header";
    m_sheet.ShowObject(&section);
    EXPECT_EQ(Labels(CPropTreeSheet::kPageFormat),
              Translated({"Position", "Font", "Color", "Frame", "Space", "Name", "Visibility",
                          "Height", "BgColor", "Special Effect", "Append Mask"}));
    CPropTreeItem* pName = Row(CPropTreeSheet::kPageFormat, "Name");
    EXPECT_STREQ(reinterpret_cast<LPCTSTR>(pName->GetValue()), "Page Header");
    Type(pName, "页眉");
    EXPECT_STREQ(section.m_strName, "页眉");
    // A typed height is held to what a band may be; the row shows what was
    // taken.
    for (const auto& [pszTyped, nHeight] :
         {std::pair{"2147483647", kRptMaxBandHeight}, std::pair{"-5", 0}, std::pair{"900", 900}})
    {
        CPropTreeItem* pHeight = Row(CPropTreeSheet::kPageFormat, "Height");
        Type(pHeight, pszTyped);
        // 2147483647 comes back as kRptMaxBandHeight, -5 as 0, and 900 passes unchanged. The row's
        // own value is compared too, because the limit is applied after the commit and the row has
        // to be brought into line.
        EXPECT_EQ(section.m_nHeight, nHeight) << pszTyped;
        EXPECT_EQ(static_cast<int>(pHeight->GetValue()), nHeight) << pszTyped;
    }

    CRptSubBody sub;
    m_sheet.ShowObject(&sub);
    EXPECT_EQ(Labels(CPropTreeSheet::kPageData),
              Translated({"Name", "SQL", "Data Src Type", "Data Src Index", "Field Link to Main",
                          "Main Key Field", "SubBody Header Visible", "SubBody Footer Visible"}));
    // This row writes into the data source inside the sub-body and not into a member of the
    // sub-body itself; the index row below does the same with a number.
    Type(Row(CPropTreeSheet::kPageData, "Field Link to Main"), "OrderID");
    EXPECT_STREQ(sub.m_DataSource.m_strLinkField, "OrderID");
    Type(Row(CPropTreeSheet::kPageData, "Data Src Index"), "3");
    EXPECT_EQ(sub.m_DataSource.m_nNumber, 3);

    CRptGroup group;
    m_sheet.ShowObject(&group);
    EXPECT_EQ(Labels(CPropTreeSheet::kPageData), Translated({"Name"}));

    CRptParameter param;
    m_sheet.ShowObject(&param);
    EXPECT_EQ(Labels(CPropTreeSheet::kPageData),
              Translated({"Name", "Title", "DataType"})); // a report object as well

    CRptDataSource source;
    m_sheet.ShowObject(&source);
    EXPECT_EQ(Labels(CPropTreeSheet::kPageData),
              Translated({"Name", "SQL", "Data Src Type", "Data Src"}));

    // Null is a valid argument and empties the tree: the root is left without children.
    m_sheet.ShowObject(nullptr);
    EXPECT_EQ(m_sheet.GetTree().GetRootItem()->GetChild(), nullptr);
}

TEST_F(PropSheetTest, ListChoicesWriteTheirListPositions)
{
    CRptLabel label;
    label.m_strCaption = "合计";
    m_sheet.ShowObject(&label);
    EXPECT_STREQ(reinterpret_cast<LPCTSTR>(Row(CPropTreeSheet::kPageFormat, "Caption")->GetValue()),
                 "合计");

    Pick(Row(CPropTreeSheet::kPageFont, "Bold"), TranslateText("Yes"));
    // The stored number is the position in the option list, so "No" is 0 and "Yes" is 1.
    EXPECT_EQ(label.m_nBold, 1);
    Pick(Row(CPropTreeSheet::kPageFont, "Bold"), TranslateText("No"));
    EXPECT_EQ(label.m_nBold, 0);

    // The sixth entry, wherever the sorted drop-down shows it.
    auto* pFrame = static_cast<CPropTreeItemCombo*>(Row(CPropTreeSheet::kPageFrame, "Frame Type"));
    const CString strSixth = TranslateText("Dot Dot Dash line");
    // This guards the test itself. If sorting happened to leave the entry at index 5, storing the
    // drop-down index would look the same as storing the list position.
    EXPECT_NE(pFrame->FindStringExact(-1, strSixth), 5);
    Pick(pFrame, strSixth);
    EXPECT_EQ(label.m_nFrameType, 5);

    // Each commit is traced and repaints the object in the design view.
    EXPECT_EQ(m_nRepaints, 3);
    ASSERT_EQ(m_trace.size(), 3u);
    // The trace line names the row by its translated label.
    EXPECT_STREQ(m_trace.back(), "Item '" + TranslateText("Frame Type") + "' has been changed\n");

    // A flag other than 0 and 1 shows nothing.
    label.m_nItalic = 7;
    m_sheet.ShowObject(&label);
    EXPECT_EQ(
        static_cast<CPropTreeItemCombo*>(Row(CPropTreeSheet::kPageFont, "Italic"))->GetCurSel(),
        -1);
}

TEST_F(PropSheetTest, IntegerRowsStoreTheLeadingInteger)
{
    CRptLine line;
    m_sheet.ShowObject(&line);
    CPropTreeItem* pWidth = Row(CPropTreeSheet::kPageFrame, "Frame Width");
    struct Case
    {
        const char* text;
        int value;
    };
    for (const Case& c : {Case{"12abc", 12}, Case{"-5", -5}, Case{"x", 0}})
    {
        // The member gets the number while the row keeps the text as typed: "x" stores 0 and is
        // still shown as "x".
        Type(pWidth, c.text);
        EXPECT_EQ(line.m_nFrameWidth, c.value) << c.text;
        EXPECT_STREQ(static_cast<CPropTreeItemEdit*>(pWidth)->GetText(), c.text);
    }
    Type(Row(CPropTreeSheet::kPagePosition, "Left"), "1440");
    EXPECT_EQ(line.m_nLeft, 1440);
    EXPECT_EQ(Labels(CPropTreeSheet::kPageFormat).back(), std::string(TranslateText("Type")));

    // A 16-bit row shows the low half of its member, sign-extended.
    line.m_nFrameWidth = 0x10005;
    m_sheet.ShowObject(&line);
    // 0x10005 is 65541; its low 16 bits are 0x0005, so the row shows 5.
    EXPECT_STREQ(
        static_cast<CPropTreeItemEdit*>(Row(CPropTreeSheet::kPageFrame, "Frame Width"))->GetText(),
        "5");
}

TEST_F(PropSheetTest, PictureOfTheSheetShowingADataFieldWithAListOpen)
{
    CRptEdit edit;
    edit.m_strName = "Edit3";
    edit.m_strField = "客户名称";
    edit.m_nSummary = 3;
    edit.m_crFrameColor = RGB(0, 0, 255);
    m_sheet.ShowObject(&edit);
    // Frame open to show its colour row.
    m_sheet.GetPage(CPropTreeSheet::kPageFrame)->Expand();
    m_sheet.GetTree().UpdateResize();
    RunUntilIdle();
    CPropTree& tree = m_sheet.GetTree();
    CPropTreeItem* pField = Row(CPropTreeSheet::kPageData, "Field");
    // The selected row, Field, is a different one from the row whose list is opened, so the
    // picture shows both states.
    tree.DeselectAll();
    pField->Select();
    tree.SetFocusedItem(pField);
    RunUntilIdle();
    auto* pSummary = static_cast<CPropTreeItemCombo*>(Row(CPropTreeSheet::kPageData, "Summary"));
    pSummary->BeginEdit();
    RunUntilIdle();
    ASSERT_TRUE(pSummary->GetDroppedState());

    const char* env = std::getenv("FAB_PROP_SHEET_PNG");
    // The variable chooses where the picture goes; unset or empty, it falls back to the test's
    // temporary directory.
    const std::string path = env && *env ? env : ::testing::TempDir() + "prop-sheet.png";
    // A picture from an earlier run is removed first so that it cannot pass for the new one. It is
    // no error when there is none.
    std::filesystem::remove(path);
    CRect rc;
    m_sheet.GetWindowRect(&rc);
    rc.InflateRect(4, 4);
    // The picture is taken from the screen and not from the sheet, because the dropped list is a
    // window of its own. The rectangle was widened by 4 pixels on each side to leave a margin.
    ASSERT_TRUE(SaveScreenImage(rc, path.c_str()));
    std::printf("property sheet picture: %s\n", path.c_str());
    // The list is closed and its edit ended before the colour row is opened, so the second picture
    // shows a single open editor.
    pSummary->ShowDropDown(FALSE);
    pSummary->EndEdit();

    // The colour popup of "Frame Color", the pointer over "More Colors".
    auto* pColor = static_cast<CPropTreeItemColor*>(Row(CPropTreeSheet::kPageFrame, "Frame Color"));
    pColor->BeginEdit();
    RunUntilIdle();
    ASSERT_TRUE(pColor->IsWindowVisible());
    const CPoint pt = pColor->GetButtonRect().CenterPoint();
    // The pointer is moved onto the button without a press, which highlights it but does not start
    // the modal dialog.
    pColor->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    RunUntilIdle();
    // The last four characters are taken to be the file ending, so "prop-sheet.png" becomes
    // "prop-sheet-colour.png". A path set from outside has to end in the same way.
    const std::string colourPath = path.substr(0, path.size() - 4) + "-colour.png";
    std::filesystem::remove(colourPath);
    CRect rcPopup;
    pColor->GetWindowRect(&rcPopup);
    // The popup may reach beyond the sheet, so the captured area is grown to hold both.
    rc.UnionRect(rc, rcPopup);
    ASSERT_TRUE(SaveScreenImage(rc, colourPath.c_str()));
    std::printf("colour popup picture: %s\n", colourPath.c_str());
}

} // namespace
