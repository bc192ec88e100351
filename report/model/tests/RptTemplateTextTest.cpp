// The built-in templates' text form: the shipped texts build templates the
// designer's reader loads and writes back byte for byte, and the layout
// carries the title, print date, captions, rows, totals and page numbers.
#include "RptTestUtil.h"

#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/model/RptTemplateText.h"
#include "report/model/RptTextObj.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// Passed to Build as the translator. Code becomes <Code>, so a caption that went through
// translation can be told from one copied straight from the text.
CString Marked(const CString& str)
{
    return "<" + str + ">";
}

// Stores the whole report in memory, so that two reports can be compared by their bytes.
Bytes Save(CReport& report)
{
    return StoreBytes([&](CArchive& ar) { report.Serialize(ar); });
}

// Lists labels in the order the band holds them and skips other objects. Labels without a caption
// are kept as empty strings, so frames drawn as empty labels show up in the expected lists.
std::vector<CString> Captions(const CRptSection& band)
{
    std::vector<CString> captions;
    for (const auto& p : band.GetObjects())
        if (const auto* pLabel = dynamic_cast<const CRptLabel*>(p.get()))
            captions.push_back(pLabel->m_strCaption);
    return captions;
}

// The pointers still belong to the band. They outlive the returned list, which lets callers write
// Fields(band)[0]-> on a temporary, but not the report itself.
std::vector<const CRptEdit*> Fields(const CRptSection& band)
{
    std::vector<const CRptEdit*> fields;
    for (const auto& p : band.GetObjects())
        if (const auto* pEdit = dynamic_cast<const CRptEdit*>(p.get())) fields.push_back(pEdit);
    return fields;
}

TEST(RptTemplateText, EveryShippedTextBuildsATemplateTheDesignerSavesUnchanged)
{
    int nTexts = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(TestSourcePath("resources/reports")))
    {
        // Other files in the folder are passed over and do not count towards nTexts.
        if (entry.path().extension() != ".txt") continue;
        ++nTexts;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        CRptTemplateText text;
        // An assertion ends the whole test at the first text that does not parse, since nothing
        // could be built from it; the trace above names the file.
        ASSERT_TRUE(text.Parse(content.str().c_str())) << text.GetError().GetString();

        CReport built;
        text.Build(built, Marked);
        const Bytes bytes = Save(built);

        // Built as a CReport but read as a CReportEx. Saving that one must give the same bytes, so
        // opening and saving a built template changes nothing.
        CReportEx loaded;
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
        EXPECT_EQ(Save(loaded), bytes);

        // Title and print date, the captions translated, one field a column
        // bound to the rows, and the page numbers.
        EXPECT_EQ(Captions(loaded.m_RptHeader).front(), Marked(text.m_strTitle));
        ASSERT_EQ(Fields(loaded.m_RptHeader).size(), 1u);
        EXPECT_EQ(Fields(loaded.m_RptHeader)[0]->m_strField, "={date}");
        ASSERT_EQ(Fields(loaded.m_PageFooter).size(), 1u);
        EXPECT_EQ(Fields(loaded.m_PageFooter)[0]->m_strField, "={curtotalpage}");
        EXPECT_EQ(loaded.m_nPaperSize, 9);
        // Records leave the loop early at the continue below. What follows holds for lists and
        // pages, which both have one sub-body for their rows.
        if (text.IsRecord())
        {
            // A record form: its row and its fields, no rows under them.
            EXPECT_EQ(loaded.GetSubBodyCount(), 0);
            ASSERT_EQ(loaded.GetDataSourceCount(), 1);
            EXPECT_EQ(loaded.GetDataSource(0)->GetSQL(), text.m_strSql);
            EXPECT_EQ(Fields(loaded.m_TopMainBody).size(), text.m_Fields.size());
            continue;
        }
        ASSERT_EQ(loaded.GetSubBodyCount(), 1);
        const CRptSubBody& sub = *loaded.GetSubBodies()[0];
        // A page prints its column captions in the sub-body's header, a list in the page header.
        // The rows differ in the same way: a page takes them from the detail SQL, a list from the
        // main one.
        const std::vector<CString> captions =
            Captions(text.IsPage() ? sub.m_Header : loaded.m_PageHeader);
        ASSERT_EQ(captions.size(), text.m_Columns.size());
        EXPECT_EQ(sub.m_DataSource.GetSQL(), text.IsPage() ? text.m_strDetailSql : text.m_strSql);
        const std::vector<const CRptEdit*> row = Fields(sub.m_Content);
        // This size and those of captions and cells are asserted because the loop below uses one
        // index for all of them and for the columns.
        ASSERT_EQ(row.size(), text.m_Columns.size());
        // The framed cells touch and fill the printable width; each field
        // lies inside its cell.
        std::vector<const CRptCtrlObj*> cells;
        for (const auto& p : sub.m_Content.GetObjects())
            if (dynamic_cast<const CRptLabel*>(p.get())) cells.push_back(p.get());
        ASSERT_EQ(cells.size(), row.size());
        // Holds the right edge of the cell before. With cells 3000 and 2000 wide the expected left
        // edges are 0 and 3000, and the loop ends with 5000, which must be the printable width.
        int nRight = 0;
        for (size_t i = 0; i < row.size(); ++i)
        {
            EXPECT_EQ(captions[i], Marked(text.m_Columns[i].strCaption));
            EXPECT_EQ(row[i]->m_strField, text.m_Columns[i].strField);
            EXPECT_EQ(row[i]->m_nDataSrcType, 1);
            EXPECT_EQ(cells[i]->m_nLeft, nRight) << "cells touch";
            EXPECT_GT(row[i]->m_nLeft, cells[i]->m_nLeft);
            EXPECT_LT(row[i]->m_nLeft + row[i]->m_nWidth, cells[i]->m_nLeft + cells[i]->m_nWidth);
            nRight = cells[i]->m_nLeft + cells[i]->m_nWidth;
        }
        // The width of A4 in twips; with orientation 2 the sheet lies on its side and the long
        // edge becomes the width.
        const int nPaper = loaded.m_nOrientation == 2 ? 16838 : 11906;
        EXPECT_EQ(nRight, nPaper - loaded.m_nLeftMargin - loaded.m_nRightMargin);
        // Runs zero times for a text in which no column asks for a total.
        for (const CRptEdit* pTotal : Fields(sub.m_Footer))
            EXPECT_EQ(pTotal->m_nSummary, 3);
    }
    // Without this the test would pass on an empty folder, having checked nothing.
    EXPECT_GT(nTexts, 0);
}

TEST(RptTemplateText, TotalsGoUnderTheirColumnsWithTheWordTotalFirst)
{
    CRptTemplateText text;
    ASSERT_TRUE(
        text.Parse("Title: T\nSql: SELECT * FROM Mate\n"
                   "Column: Code | Code | 1 | Text\nColumn: Price | Price | 1 | Money | Total\n"));
    CReport report;
    // The translator returns its input, so captions can be compared with the plain words of the
    // text.
    text.Build(report, [](const CString& s) { return s; });
    const CRptSubBody& sub = *report.GetSubBodies()[0];
    EXPECT_EQ(sub.m_nFooterVisible, 1);
    // Three labels for two columns: the word Total stands second, between two labels with no
    // caption.
    EXPECT_EQ(Captions(sub.m_Footer), (std::vector<CString>{"", "Total", ""}));
    ASSERT_EQ(Fields(sub.m_Footer).size(), 1u);
    EXPECT_EQ(Fields(sub.m_Footer)[0]->m_strField, "Price");
    // The total must start exactly where the Price field of the row starts, which is the second
    // field of the content band.
    EXPECT_EQ(Fields(sub.m_Footer)[0]->m_nLeft, Fields(sub.m_Content)[1]->m_nLeft);
    EXPECT_EQ(report.m_nOrientation, 1);
}

TEST(RptTemplateText, RefusesMalformedTexts)
{
    // Each text breaks one rule, noted beside it, so a refusal can be put down to that rule. The
    // shortest list that would pass has a title, an SQL and one column.
    const char* const texts[] = {
        "Sql: S\nColumn: A | A | 1 | Text\n",                      // no title
        "Title: T\nColumn: A | A | 1 | Text\n",                    // no SQL
        "Title: T\nSql: S\n",                                      // no column
        "Title: T\nSql: S\nColumn: A | A | 0 | Text\n",            // no width
        "Title: T\nSql: S\nColumn: A | A | 1 | Picture\n",         // unknown kind
        "Title: T\nSql: S\nColumn: A | A | 1 | Text | Sum\n",      // not "Total"
        "Title: T\nSql: S\nColumn: A | A | 1 | Text\nPaper: A3\n", // unknown entry
        "Title: T\nField: A | A | Text\n",                         // record without SQL
        "Sql: S\nField: A | A | Text\n",                           // record without title
        "Title: T\nSql: S\nSign: Maker\n",                         // neither column nor field
    };
    for (const char* psz : texts)
    {
        // A new object for each text, so an error left by the one before cannot satisfy the check
        // on the message.
        CRptTemplateText text;
        EXPECT_FALSE(text.Parse(psz)) << psz;
        EXPECT_FALSE(text.GetError().IsEmpty()) << psz;
    }
}

} // namespace

namespace
{

// A full page: the fields come from the main SQL's row and the columns from the detail SQL. In the
// link the left name is the detail's field and the right one the main row's key. The order of
// fields, columns and signs is the order the test expects in the bands.
constexpr const char* kPageText = "Title: Sale Order\n"
                                  "Sql: SELECT * FROM SaleOrder\n"
                                  "Field: Code | Code | Text\n"
                                  "Field: OrderDate | Date | Date\n"
                                  "Field: ClientName | Client | Text\n"
                                  "Detail: SELECT * FROM SaleOrderDtl\n"
                                  "Link: SaleOrderCode | Code\n"
                                  "Column: MateCode | Goods Code | 2 | Text\n"
                                  "Column: Amount | Amount | 1 | Money | Total\n"
                                  "Capital: Total | Amount In Words\n"
                                  "Sign: Maker\n"
                                  "Sign: Checker\n";

TEST(RptTemplateText, APageHasItsRowAsMainSourceAndItsLinesLinkedUnderIt)
{
    CRptTemplateText text;
    ASSERT_TRUE(text.Parse(kPageText)) << text.GetError().GetString();
    CReport built;
    text.Build(built, [](const CString& s) { return s; });
    const Bytes bytes = Save(built);
    CReportEx page;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { page.Serialize(ar); }), 0u);
    EXPECT_EQ(Save(page), bytes);

    // The detail is not counted as a main source; it sits in the sub-body, tied to the main row by
    // the link.
    ASSERT_EQ(page.GetDataSourceCount(), 1);
    EXPECT_EQ(page.GetDataSource(0)->GetSQL(), "SELECT * FROM SaleOrder");
    EXPECT_EQ(Captions(page.m_TopMainBody), (std::vector<CString>{"Code", "Date", "Client"}));
    const std::vector<const CRptEdit*> header = Fields(page.m_TopMainBody);
    ASSERT_EQ(header.size(), 3u);
    EXPECT_EQ(header[1]->m_strField, "OrderDate");
    // Source type 0 binds a field to the main row, while the columns of the lines have type 1.
    // Format 12 comes from the kind Date.
    EXPECT_EQ(header[1]->m_nDataSrcType, 0);
    EXPECT_EQ(header[1]->m_nFormat, 12);
    // The third field opens the second line, 340 below the first; lower means a smaller top.
    EXPECT_EQ(header[2]->m_nTop, header[0]->m_nTop - 340) << "two fields a line";

    EXPECT_EQ(page.m_nPageHeaderVisible, 0);
    const CRptSubBody& lines = *page.GetSubBodies()[0];
    EXPECT_EQ(lines.m_DataSource.GetSQL(), "SELECT * FROM SaleOrderDtl");
    EXPECT_EQ(lines.m_DataSource.m_strLinkField, "SaleOrderCode");
    EXPECT_EQ(lines.m_DataSource.m_strMainKeyField, "Code");
    EXPECT_EQ(lines.m_nHeaderVisible, 1);
    EXPECT_EQ(Captions(lines.m_Header), (std::vector<CString>{"Goods Code", "Amount"}));
    // Of the two columns only Amount asks for a total, so the footer holds a single field.
    ASSERT_EQ(Fields(lines.m_Footer).size(), 1u);
    EXPECT_EQ(Fields(lines.m_Footer)[0]->m_nSummary, 3);

    EXPECT_EQ(page.m_nBottomMainBodyVisible, 1);
    const std::vector<const CRptEdit*> bottom = Fields(page.m_BottomMainBody);
    ASSERT_EQ(bottom.size(), 1u);
    // The capital entry reads the field Total from the main row, hence source type 0; it does not
    // add up the lines itself.
    EXPECT_EQ(bottom[0]->m_strField, "Total");
    EXPECT_EQ(bottom[0]->m_nFormat, 9) << "capital numerals";
    EXPECT_EQ(bottom[0]->m_nDataSrcType, 0);
    // The capital's caption comes first, then the signs in the order of the text, each with a
    // colon and a line to sign on.
    EXPECT_EQ(
        Captions(page.m_BottomMainBody),
        (std::vector<CString>{"Amount In Words", "Maker: ____________", "Checker: ____________"}));
}

TEST(RptTemplateText, PagePartsNeedALinkedDetailAndAListHasNone)
{
    // Detail, link and columns go together on a page. A list has columns but no detail, link or
    // sign, and a record has fields but no link or capital.
    const char* const texts[] = {
        "Title: T\nSql: S\nDetail: D\nColumn: A | A | 1 | Text\n",          // no link
        "Title: T\nSql: S\nLink: A | B\nColumn: A | A | 1 | Text\n",        // no detail
        "Title: T\nSql: S\nSign: Maker\nColumn: A | A | 1 | Text\n",        // list with a sign
        "Title: T\nSql: S\nField: A | A\nColumn: A | A | 1 | Text\n",       // field without kind
        "Title: T\nSql: S\nDetail: D\nLink: A\nColumn: A | A | 1 | Text\n", // half a link
        "Title: T\nSql: S\nField: A | A | Text\nDetail: D\nLink: A | B\n",  // page without columns
        "Title: T\nSql: S\nField: A | A | Text\nLink: A | B\n",             // record with a link
        "Title: T\nSql: S\nField: A | A | Text\nCapital: A | A\n",          // record with a capital
    };
    for (const char* psz : texts)
    {
        CRptTemplateText text;
        EXPECT_FALSE(text.Parse(psz)) << psz;
    }
}

} // namespace

namespace
{

TEST(RptTemplateText, ARecordFormFramesItsFieldsTwoToALineAndHasNoRows)
{
    CRptTemplateText text;
    // Fields without a detail or columns make a record. Three fields are used so that one is left
    // alone on the second line, and a sign is allowed here although a list refuses it.
    ASSERT_TRUE(text.Parse("Title: Customer\n"
                           "Sql: SELECT * FROM Cust\n"
                           "Field: Code | ShortName | Text\n"
                           "Field: CreateDate | CreateDate | Date\n"
                           "Field: Notes | Notes | Text\n"
                           "Sign: Checker\n"))
        << text.GetError().GetString();
    EXPECT_TRUE(text.IsRecord());
    EXPECT_FALSE(text.IsPage());
    CReport built;
    text.Build(built, [](const CString& s) { return s; });
    const Bytes bytes = Save(built);
    CReportEx record;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { record.Serialize(ar); }), 0u);
    EXPECT_EQ(Save(record), bytes);

    EXPECT_EQ(Captions(record.m_RptHeader).front(), "Customer");
    ASSERT_EQ(record.GetDataSourceCount(), 1);
    EXPECT_EQ(record.GetDataSource(0)->GetSQL(), "SELECT * FROM Cust");
    EXPECT_EQ(record.GetSubBodyCount(), 0);
    EXPECT_EQ(record.m_nPageHeaderVisible, 0);

    // Each caption followed by the empty frame its value prints in.
    EXPECT_EQ(Captions(record.m_TopMainBody),
              (std::vector<CString>{"ShortName", "", "CreateDate", "", "Notes", ""}));
    // The frames are the labels with an empty caption. Captions and frames alternate in the band,
    // so frame i belongs to field i.
    std::vector<const CRptCtrlObj*> frames;
    for (const auto& p : record.m_TopMainBody.GetObjects())
        if (const auto* pLabel = dynamic_cast<const CRptLabel*>(p.get()))
            if (pLabel->m_strCaption.IsEmpty()) frames.push_back(pLabel);
    const std::vector<const CRptEdit*> fields = Fields(record.m_TopMainBody);
    ASSERT_EQ(fields.size(), 3u);
    ASSERT_EQ(frames.size(), 3u);
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_EQ(frames[i]->m_nFrameType, 1);
        EXPECT_EQ(fields[i]->m_nDataSrcType, 0) << "the record's own row";
        // The field shares its frame's top but must lie strictly inside it at the left and right,
        // so the value does not touch the border.
        EXPECT_EQ(fields[i]->m_nTop, frames[i]->m_nTop);
        EXPECT_GT(fields[i]->m_nLeft, frames[i]->m_nLeft);
        EXPECT_LT(fields[i]->m_nLeft + fields[i]->m_nWidth,
                  frames[i]->m_nLeft + frames[i]->m_nWidth);
    }
    EXPECT_EQ(fields[1]->m_strField, "CreateDate");
    EXPECT_EQ(fields[1]->m_nFormat, 12);
    EXPECT_EQ(fields[1]->m_nTop, fields[0]->m_nTop) << "two fields a line";
    // Tops fall going down, so less than means lower: the second line must be more than 340 below
    // the first.
    EXPECT_LT(fields[2]->m_nTop, fields[0]->m_nTop - 340) << "lines spaced apart";
    // The left frame must end before the right one starts, or the two columns would overlap.
    EXPECT_LT(frames[0]->m_nLeft + frames[0]->m_nWidth, frames[1]->m_nLeft);
    // The lone last field runs under both columns, its frame ending with the
    // right column's.
    EXPECT_EQ(frames[2]->m_nLeft, frames[0]->m_nLeft);
    EXPECT_EQ(frames[2]->m_nLeft + frames[2]->m_nWidth, frames[1]->m_nLeft + frames[1]->m_nWidth);
    // The right column must end less than 240 twips short of the printable edge, or beyond it.
    // With margins of 600 on both sides that edge is 10706, and the frame has to reach past 10466.
    EXPECT_GT(frames[1]->m_nLeft + frames[1]->m_nWidth,
              11906 - record.m_nLeftMargin - record.m_nRightMargin - 240);

    // The sign alone is enough to make this band visible; it holds nothing else.
    EXPECT_EQ(record.m_nBottomMainBodyVisible, 1);
    EXPECT_EQ(Captions(record.m_BottomMainBody), (std::vector<CString>{"Checker: ____________"}));
    ASSERT_EQ(Fields(record.m_PageFooter).size(), 1u);
    EXPECT_EQ(Fields(record.m_PageFooter)[0]->m_strField, "={curtotalpage}");
}

} // namespace
