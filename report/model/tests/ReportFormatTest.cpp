// The ".rpt" format at the root: the bytes of a new template, older version
// fields, the order of the bands, the numbering of the main data sources,
// the sub-body's older schema, the password rule and the text conversion
// while loading.
#include "RptTestUtil.h"

#include "report/model/Report.h"
#include "report/model/RptServices.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
Bytes StoreReport(CReport& report)
{
    return StoreBytes([&](CArchive& ar) { report.Serialize(ar); });
}

// Loads the bytes into a fresh report; expects the record to use them all.
std::unique_ptr<CReport> LoadReport(const Bytes& bytes)
{
    auto pReport = std::make_unique<CReport>();
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { pReport->Serialize(ar); }), 0u);
    return pReport;
}

// The root record of a new template up to the database settings.
CByteBuilder NewTemplateHead()
{
    // Ends before the form name and paper source, so that a caller can append them, as version 32
    // has them, or go straight on to the database texts, as version 31 does.
    CByteBuilder b;
    b.Int(32);
    for (int i = 0; i < 6; ++i)
        b.Int(1);
    b.Int(6).Word(1).Word(9).Word(0).Word(0).Int(0).Int(0).Int(0).Int(0);
    return b;
}

// Appends to the caller's builder and returns the same one: six database texts, the six bands in
// storage order, and a sub-body count of 0.
CByteBuilder& NewTemplateTail(CByteBuilder& b)
{
    b.Text("").Text("c:\\").Text("").Text("").Text("Mirolan01.edb").Text("ACCESS");
    for (const char* psz : {"Report Header", "Report Footer", "Page Header", "Page Footer",
                            "Top Main Body", "Bottom Main Body"})
        b.EmptyBand(psz);
    return b.Word(0);
}

// The band takes ownership, so the returned pointer is good only while the band keeps the object.
// The cast relies on AddObject handing back the object it was given.
template <class T> T* AddTo(CRptSection& band, int nTop = 0)
{
    auto p = std::make_unique<T>();
    p->m_nTop = nTop;
    return static_cast<T*>(band.AddObject(std::move(p)));
}
} // namespace

TEST(ReportFormat, NewTemplateWritesTheDocumentedBytes)
{
    // The expected bytes are put together by hand. A round trip would still pass if storing and
    // loading changed in the same way, whereas this comparison fails on any change to what a new
    // report writes.
    CReport report;
    CByteBuilder expected = NewTemplateHead();
    expected.Text("A4").Word(7);
    NewTemplateTail(expected);
    EXPECT_EQ(StoreReport(report), expected.Get());
}

TEST(ReportFormat, VersionFieldBelow32HasNoFormNameOrPaperSource)
{
    CByteBuilder file = NewTemplateHead();
    // Version 31 instead of 32: the database texts follow the margins.
    Bytes bytes = file.Get();
    // The version is the first integer of the record and its low byte comes first, so this one
    // byte turns 32 into 31 and leaves the rest of the head as it was.
    bytes[0] = 31;
    CByteBuilder rest;
    rest.Raw(bytes);
    NewTemplateTail(rest);
    auto pReport = LoadReport(rest.Get());
    // Neither value is in these bytes, so both are the defaults of a new report. The database and
    // band checks below show that the reader did not take following bytes for the two absent
    // fields.
    EXPECT_EQ(pReport->m_strFormName, "A4");
    EXPECT_EQ(pReport->m_nPaperSource, 7);
    EXPECT_EQ(pReport->m_DBSetting.m_strServerName, "c:\\");
    EXPECT_EQ(pReport->m_DBSetting.m_strDBType, "ACCESS");
    EXPECT_EQ(pReport->m_PageFooter.m_strName, "Page Footer");
}

TEST(ReportFormat, PageSettingsAndBandsKeepTheirStorageOrder)
{
    CReport report;
    report.m_nRptFooterVisible = 0;
    report.m_nPageHeaderVisible = 0;
    report.SetOrientation(2);
    report.SetPaperSize(8);
    report.m_nPaperLength = 2970;
    report.m_nPaperWidth = 4200;
    report.SetMargins(10, 20, 30, 40);
    report.SetFormName("A3");
    report.SetPaperSource(4);
    report.m_RptFooter.m_nHeight = 1111;
    report.m_BottomMainBody.m_nHeight = 2222;
    auto pReport = LoadReport(StoreReport(report));
    EXPECT_EQ(pReport->m_nRptHeaderVisible, 1);
    EXPECT_EQ(pReport->m_nRptFooterVisible, 0);
    EXPECT_EQ(pReport->m_nPageHeaderVisible, 0);
    EXPECT_EQ(pReport->m_nOrientation, 2);
    EXPECT_EQ(pReport->m_nPaperSize, 8);
    EXPECT_EQ(pReport->m_nPaperLength, 2970);
    EXPECT_EQ(pReport->m_nPaperWidth, 4200);
    EXPECT_EQ(pReport->m_nLeftMargin, 10);
    EXPECT_EQ(pReport->m_nBottomMargin, 40);
    EXPECT_EQ(pReport->m_strFormName, "A3");
    EXPECT_EQ(pReport->m_nPaperSource, 4);
    EXPECT_EQ(pReport->m_RptFooter.m_nHeight, 1111);
    EXPECT_EQ(pReport->m_BottomMainBody.m_nHeight, 2222);
    // Bands are members of the report, so after loading their owner has to be the new report and
    // not the one that was stored.
    EXPECT_EQ(pReport->m_RptFooter.GetOwner(), pReport.get());

    // The Report Footer is the second band in the file, though printed sixth.
    std::string text;
    for (BYTE b : StoreReport(report))
        text += static_cast<char>(b);
    size_t nHeader = text.find("Report Header");
    size_t nFooter = text.find("Report Footer");
    size_t nPageHeader = text.find("Page Header");
    EXPECT_LT(nHeader, nFooter);
    EXPECT_LT(nFooter, nPageHeader);
    // npos is the largest size_t, so a missing "Page Header" would still pass the comparison
    // above. A missing "Report Header" or "Report Footer" already fails one of the two.
    EXPECT_NE(nPageHeader, std::string::npos);
}

TEST(ReportFormat, MainDataSourcesAreNumberedInBandStorageOrder)
{
    CReport report;
    // Inserted in the other order: numbering follows where they lie.
    AddTo<CRptDataSource>(report.m_BottomMainBody)->m_strSQL = "select 2";
    AddTo<CRptDataSource>(report.m_RptHeader)->m_strSQL = "select 1";
    auto pSubBody = report.AppendSubBody(std::make_unique<CRptSubBody>());
    // The sources in the sub-body and in its group must survive loading but stay out of the main
    // numbering, which is why the count below is 2 and not 4.
    AddTo<CRptDataSource>(pSubBody->m_Content)->m_strSQL = "select in sub-body";
    auto pGroup = pSubBody->AppendGroup(std::make_unique<CRptGroup>());
    AddTo<CRptDataSource>(pGroup->m_Header)->m_strSQL = "select in group";

    auto pReport = LoadReport(StoreReport(report));
    ASSERT_EQ(pReport->GetDataSourceCount(), 2);
    EXPECT_EQ(pReport->GetDataSource(0)->m_strSQL, "select 1");
    EXPECT_EQ(pReport->GetDataSource(1)->m_strSQL, "select 2");
    // An index outside the range, on either side, gives null, so a caller can test the pointer
    // instead of the index.
    EXPECT_EQ(pReport->GetDataSource(2), nullptr);
    EXPECT_EQ(pReport->GetDataSource(-1), nullptr);
    const CRptSubBody& subBody = *pReport->GetSubBodies().at(0);
    EXPECT_EQ(subBody.GetOwner(), pReport.get());
    EXPECT_EQ(subBody.m_Content.GetObjects().size(), 1u);
    // Ownership is a chain: the group belongs to the sub-body, and the sub-body to the report.
    EXPECT_EQ(subBody.GetGroups().at(0)->GetOwner(), &subBody);
    EXPECT_EQ(subBody.GetGroups().at(0)->m_Header.GetObjects().size(), 1u);
}

TEST(ReportFormat, LoadingReplacesWhatTheReportHeld)
{
    CReport source;
    AddTo<CRptDataSource>(source.m_RptHeader);
    source.AppendSubBody(std::make_unique<CRptSubBody>());
    Bytes bytes = StoreReport(source);

    CReport report;
    // The second pass loads into a report that is already filled. If loading added to the old
    // content, the counts below would be 2 instead of 1.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { report.Serialize(ar); }), 0u);
    EXPECT_EQ(report.GetDataSourceCount(), 1);
    EXPECT_EQ(report.m_RptHeader.GetObjects().size(), 1u);
    EXPECT_EQ(report.GetSubBodyCount(), 1);
}

TEST(ReportFormat, ServerPasswordIsNeitherWrittenNorRead)
{
    CReport report;
    report.m_DBSetting.SetServerPwd("s3cret-pw");
    report.m_DBSetting.SetServerAcc("sa");
    Bytes bytes = StoreReport(report);
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("s3cret-pw"), std::string::npos);
    // The account is stored as plain text, so finding it shows that the search above would also
    // have found a password.
    EXPECT_NE(text.find("sa"), std::string::npos);

    // A template written elsewhere with a password: it is skipped.
    CByteBuilder file = NewTemplateHead();
    // The password is the fourth of the six database texts. The reader must consume it and drop
    // the value, or the database name and type after it would shift by one text.
    file.Text("A4").Word(7).Text("").Text("srv").Text("sa").Text("old-pw").Text("db").Text(
        "SQLSERVER");
    // Arbitrary band names are enough here, because the bands are told apart by their position in
    // the file.
    for (const char* psz : {"a", "b", "c", "d", "e", "f"})
        file.EmptyBand(psz);
    file.Word(0);
    auto pReport = LoadReport(file.Get());
    EXPECT_EQ(pReport->m_DBSetting.m_strServerPwd, "");
    EXPECT_EQ(pReport->m_DBSetting.m_strServerName, "srv");
    EXPECT_EQ(pReport->m_DBSetting.m_strDBName, "db");
    EXPECT_EQ(pReport->m_DBSetting.m_strDBType, "SQLSERVER");
}

TEST(ReportFormat, SubBodyOfSchema19HasNoHeaderOrFooter)
{
    CReport report;
    Bytes head = StoreReport(report);
    // The count is a 16-bit word at the very end, so cutting two bytes leaves room for a count of
    // 1 and a handmade sub-body.
    head.resize(head.size() - 2); // without the empty sub-body count

    CSubDataSource source;
    source.m_strSQL = "select * from t";
    source.m_strLinkField = "ID";
    Bytes sourceRecord = StoreBytes([&](CArchive& ar) { source.Serialize(ar); });

    CByteBuilder file;
    // The schema goes in with the class name, and by it the reader knows that the two visibility
    // flags and the header and footer bands are absent.
    file.Raw(head).Word(1).NewClass("CRptSubBody", 19).Text("Lines").Raw(sourceRecord);
    // The groups follow the data source directly.
    file.Word(1)
        .NewClass("CRptGroup")
        .Text("G")
        .Int(1)
        .Int(0)
        .EmptyBand("GH", 200)
        .EmptyBand("GF", 100);
    file.EmptyBand("Content", 300);

    auto pReport = LoadReport(file.Get());
    ASSERT_EQ(pReport->GetSubBodyCount(), 1);
    const CRptSubBody& subBody = *pReport->GetSubBodies()[0];
    EXPECT_EQ(subBody.m_strCaption, "Lines");
    EXPECT_EQ(subBody.m_DataSource.m_strSQL, "select * from t");
    EXPECT_EQ(subBody.m_DataSource.m_strLinkField, "ID");
    EXPECT_EQ(subBody.m_nHeaderVisible, 0);
    EXPECT_EQ(subBody.m_nFooterVisible, 0);
    // Both bands keep the names given at construction, since the record holds nothing that could
    // replace them.
    EXPECT_EQ(subBody.m_Header.m_strName, "SubBody Header");
    EXPECT_EQ(subBody.m_Footer.m_strName, "SubBody Footer");
    ASSERT_EQ(subBody.GetGroups().size(), 1u);
    EXPECT_EQ(subBody.GetGroups()[0]->m_strName, "G");
    // The group record holds the two flags 1 and 0 after its name; the footer flag is the second.
    EXPECT_EQ(subBody.GetGroups()[0]->m_nFooterVisible, 0);
    EXPECT_EQ(subBody.m_Content.m_strName, "Content");
    EXPECT_EQ(subBody.m_Content.m_nHeight, 300);
    EXPECT_EQ(subBody.m_Content.GetOwner(), &subBody);
}

TEST(ReportFormat, HiddenContentBandIsVisibleAgainAfterLoading)
{
    CReport report;
    auto pSubBody = report.AppendSubBody(std::make_unique<CRptSubBody>());
    pSubBody->m_nContentVisible = 0;
    // The header flag serves as a contrast: it comes back as it was set, while the content flag
    // returns to 1 whatever it was before storing.
    pSubBody->m_nHeaderVisible = 1;
    auto pReport = LoadReport(StoreReport(report));
    EXPECT_EQ(pReport->GetSubBodies()[0]->m_nContentVisible, 1);
    EXPECT_EQ(pReport->GetSubBodies()[0]->m_nHeaderVisible, 1);
}

namespace
{
// Edits the string in place, while TranslateForTest returns a new one. The different prefixes show
// which of the two services handled a text.
void MarkBig5(CString& str)
{
    str = CString("B5:") + str;
}

CString TranslateForTest(const CString& str)
{
    return CString("T:") + str;
}

// Installs the test conversion and sets the flag for one scope.
class CBig5Loading
{
public:
    // The initializer installs the test services and keeps the former ones for the destructor. The
    // flag goes back to FALSE and not to an earlier value, so these scopes must not be nested.
    CBig5Loading() : m_previous(SetRptTextServices({TranslateForTest, MarkBig5}))
    {
        g_bLoadAsBig5 = TRUE;
    }
    ~CBig5Loading()
    {
        g_bLoadAsBig5 = FALSE;
        SetRptTextServices(m_previous);
    }

private:
    RptTextServices m_previous;
};
} // namespace

TEST(ReportFormat, Big5LoadingConvertsNamesAndCaptionsButNotGroupNames)
{
    CReport report;
    auto pLabel = AddTo<CRptLabel>(report.m_RptHeader);
    pLabel->m_strName = "L1";
    pLabel->m_strCaption = "Cap";
    pLabel->m_strFontName = "Font";
    auto pSubBody = report.AppendSubBody(std::make_unique<CRptSubBody>());
    pSubBody->m_strCaption = "SB";
    pSubBody->AppendGroup(std::make_unique<CRptGroup>())->m_strName = "Grp";
    Bytes bytes = StoreReport(report);

    // Installed only after the bytes are stored, so a prefix seen below can come only from
    // loading. It must stay alive across LoadReport.
    CBig5Loading big5;
    auto pReport = LoadReport(bytes);
    // The fresh report is built under the test services too, so its default band name starts with
    // "T:". The stored name replaces that default and is then converted, which leaves "B5:" alone.
    EXPECT_EQ(pReport->m_RptHeader.m_strName, "B5:Report Header");
    auto pLoaded = DYNAMIC_DOWNCAST(CRptLabel, pReport->m_RptHeader.GetObjects().at(0).get());
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_strName, "B5:L1");
    EXPECT_EQ(pLoaded->m_strCaption, "B5:Cap");
    // The font name passes through the translation service and not through the in-place conversion
    // used for the caption, hence the other prefix.
    EXPECT_EQ(pLoaded->m_strFontName, "T:Font");
    const CRptSubBody& subBody = *pReport->GetSubBodies().at(0);
    EXPECT_EQ(subBody.m_strCaption, "B5:SB");
    // The group's own name stays as stored, although the name of its header band is converted.
    EXPECT_EQ(subBody.GetGroups().at(0)->m_strName, "Grp");
    EXPECT_EQ(subBody.GetGroups().at(0)->m_Header.m_strName, "B5:Group Header");
}

TEST(ReportFormat, BandNamesComeFromTheTranslationService)
{
    RptTextServices previous = SetRptTextServices({TranslateForTest, nullptr});
    CReport report;
    CRptSubBody subBody;
    CRptLabel label;
    // The names are fetched during construction, so the former services can return before the
    // checks, and the objects keep their "T:" texts.
    SetRptTextServices(previous);
    EXPECT_EQ(report.m_TopMainBody.m_strName, "T:Top Main Body");
    EXPECT_EQ(subBody.m_strCaption, "T:SubBody Caption");
    EXPECT_EQ(label.m_strCaption, "T:Label");
    EXPECT_EQ(label.m_strName, "T:Control");
}
