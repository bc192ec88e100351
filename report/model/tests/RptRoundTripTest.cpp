// Every report class written into a template file and read back, with every
// stored field set; the object records of older schemas; and the rules that
// loading applies (margins cleared, decimals clamped, option-group caption
// not stored).
#include "RptTestUtil.h"

#include "platform/base/MessageBox.h"
#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>

namespace fs = std::filesystem;

namespace
{
// A folder of its own for one test, removed afterwards.
class CTempFolder
{
public:
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // folders of one process apart: process 4711 gets rpt-test-4711-0, then rpt-test-4711-1. The
    // folder is made at once, so files can be opened in it straight away.
    CTempFolder()
    {
        m_path = fs::temp_directory_path() /
                 ("rpt-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_nNext++));
        fs::create_directories(m_path);
    }
    ~CTempFolder()
    {
        // With an error code passed in, a failed removal is not thrown; an exception leaving a
        // destructor would end the program. The code is ignored, so a folder that cannot be
        // removed is simply left behind.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // Gives plain text instead of a path, since the helpers below take strings. A trailing slash
    // is kept, so folder / "out/" can be compared with a stored folder name that ends in one.
    std::string operator/(const std::string& strName) const { return (m_path / strName).string(); }

private:
    static inline int s_nNext = 0;
    fs::path m_path;
};

// Storing into a file can change the report itself: picture paths are cut down to bare names. A
// report saved a second time may therefore start from other values than the first time.
void SaveToFile(CReport& report, const std::string& strPath)
{
    CFile file(strPath.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    report.Serialize(ar);
    // The archive buffers what is written, so it is closed first and flushes into a file that is
    // still open. In the other order the end of the template could not be written.
    ar.Close();
    file.Close();
}

std::unique_ptr<CReport> LoadFromFile(const std::string& strPath)
{
    // The report lives on the heap because the caller keeps it after the file and archive are
    // gone. The archive is declared after the file, so it is destroyed first, while the file still
    // exists.
    auto pReport = std::make_unique<CReport>();
    CFile file(strPath.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    pReport->Serialize(ar);
    return pReport;
}

Bytes FileBytes(const std::string& strPath)
{
    // Binary mode keeps the bytes as stored, and the empty braces below make the end-of-stream
    // iterator. A file that cannot be opened gives an empty result and no error, so a comparison
    // of two files also needs a check on the size.
    std::ifstream in(strPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Sets every stored field of the base part to a value that is not its
// default; seed keeps the objects apart.
void FillBase(CRptCtrlObj& obj, int seed)
{
    // Seed 1 gives 对象1 at left 11 and top -21, 701 wide and 301 high. Tops are negative because
    // positions fall going down the page. A new stored field needs a line here, or the byte
    // comparison cannot tell whether it was read back.
    obj.m_strName.Format("对象%d", seed);
    obj.m_nVisible = 0;
    obj.m_nLeft = 10 + seed;
    obj.m_nTop = -20 - seed;
    obj.m_nWidth = 700 + seed;
    obj.m_nHeight = 300 + seed;
    obj.m_nSpecialEffect = 2;
    obj.m_nFrameType = 4;
    obj.m_crFrameColor = 0x00123456;
    obj.m_nFrameWidth = 3;
    obj.m_strAppendMask.Format("mask%d", seed);
}

// Margins are left at 0: loading clears them (checked on its own below).
void FillText(CRptTextObj& obj, int seed)
{
    FillBase(obj, seed);
    // Background and text get different colours, so reading the two in the wrong order would
    // change the second file.
    obj.m_crBgColor = 0x00ABCDEF;
    obj.m_crTextColor = 0x00FEDCBA;
    obj.m_strFontName = "黑体";
    obj.m_nFontSize = 14;
    obj.m_nBold = 1;
    obj.m_nItalic = 1;
    obj.m_nUnderline = 1;
    obj.m_nStrikeOut = 1;
    obj.m_nAlignMode = 8;
    obj.m_nRowSpacing = 55;
    obj.m_nVertical = 1;
    obj.m_nCharSpacing = 12;
    obj.m_nCharBlanks = 2;
}

// The band takes ownership; the returned pointer is good only as long as the band keeps the
// object. The cast relies on AddObject returning the very object it was given, typed as its base
// class.
template <class T> T* Add(CRptSection& band, std::unique_ptr<T> p)
{
    return static_cast<T*>(band.AddObject(std::move(p)));
}

// A template holding an object of every class, every field set, in fixed
// bands, a sub-body's bands and a group's bands.
void FillReport(CReport& report)
{
    report.m_DBSetting.m_strFirst = "first";
    report.m_DBSetting.SetServerName("srv:5432");
    report.m_DBSetting.SetServerAcc("acc");
    report.m_DBSetting.SetDBName("库");
    report.m_DBSetting.SetDBType("SQLSERVER");
    report.m_nRptHeaderVisible = 0;
    report.m_nPageFooterVisible = 0;
    report.m_nMapMode = 7;
    report.SetOrientation(2);
    report.SetPaperSize(11);
    report.m_nPaperLength = 100;
    report.m_nPaperWidth = 200;
    // Four different values, so that two margins swapped on loading would show.
    report.SetMargins(1, 2, 3, 4);
    report.SetFormName("Letter");
    report.SetPaperSource(2);

    CRptSection& header = report.m_RptHeader;
    header.m_strName = "表头";
    header.m_nVisible = 0;
    header.m_nHeight = 5000;
    header.m_crBgColor = 0x00102030;
    header.m_nSpecialEffect = 3;
    header.m_strAppendMask = "band mask";

    // The order of the additions to this band counts: the file test expects the label, the option
    // group and the text object at positions 0, 1 and 2.
    auto pLabel = std::make_unique<CRptLabel>();
    FillText(*pLabel, 1);
    pLabel->m_strCaption = "标签";
    Add(header, std::move(pLabel));

    auto pGroupBox = std::make_unique<CRptOptionGrp>();
    FillText(*pGroupBox, 2);
    Add(header, std::move(pGroupBox));

    auto pText = std::make_unique<CRptTextObj>();
    FillText(*pText, 3);
    Add(header, std::move(pText));

    auto pEdit = std::make_unique<CRptEdit>();
    FillText(*pEdit, 4);
    pEdit->m_nFormat = 9;
    pEdit->m_nDecimals = 3;
    pEdit->m_nVertEnlarge = 1;
    pEdit->m_nShorten = 1;
    pEdit->m_strField = "Qty+Price";
    pEdit->m_strInputMask = "999";
    pEdit->m_nSummary = 5;
    pEdit->m_nDataSrcType = 1;
    pEdit->m_nDataSrc = 2;
    Add(report.m_PageHeader, std::move(pEdit));

    auto pCheck = std::make_unique<CRptCheck>();
    FillBase(*pCheck, 5);
    pCheck->m_strField = "Done";
    pCheck->m_nDataSrcType = 1;
    pCheck->m_nDataSrc = 3;
    Add(report.m_TopMainBody, std::move(pCheck));

    auto pOption = std::make_unique<CRptOption>();
    FillBase(*pOption, 6);
    pOption->m_strField = "Kind";
    pOption->m_nDataSrcType = 1;
    pOption->m_nDataSrc = 4;
    pOption->m_nValue = 3;
    Add(report.m_TopMainBody, std::move(pOption));

    auto pLine = std::make_unique<CRptLine>();
    FillBase(*pLine, 7);
    pLine->m_nType = 2;
    Add(report.m_BottomMainBody, std::move(pLine));

    auto pRect = std::make_unique<CRptRect>();
    FillBase(*pRect, 8);
    Add(report.m_BottomMainBody, std::move(pRect));

    auto pEllipse = std::make_unique<CRptEllipse>();
    FillBase(*pEllipse, 9);
    Add(report.m_RptFooter, std::move(pEllipse));

    auto pImage = std::make_unique<CRptImage>();
    FillBase(*pImage, 10);
    pImage->m_strImageFile = "logo.png"; // a bare name: nothing to copy
    pImage->m_strField = "Photo";
    pImage->m_nDataSrcType = 1;
    pImage->m_nDataSrc = 5;
    Add(report.m_RptFooter, std::move(pImage));

    // Added before the parameter, which the file test looks for at position 1 of this band. The
    // number 6 is how that test recognises this source.
    auto pSource = std::make_unique<CRptDataSource>();
    FillBase(*pSource, 11);
    pSource->m_strSQL = "select * from T where d={date:Start:d1}";
    pSource->m_nKind = 1;
    pSource->m_nNumber = 6;
    Add(report.m_PageFooter, std::move(pSource));

    auto pParameter = std::make_unique<CRptParameter>();
    FillBase(*pParameter, 12);
    pParameter->m_strTitle = "开始日期";
    pParameter->m_nDataType = 3;
    Add(report.m_PageFooter, std::move(pParameter));

    // Two sub-bodies with two groups each make lists longer than one entry, where a wrong count or
    // order shows. The seeds 20, 30 and 40 plus nSub keep the sub-bodies' objects apart; the group
    // lines use 50 and 51 in both.
    for (int nSub = 0; nSub < 2; ++nSub)
    {
        auto pSubBody = report.AppendSubBody(std::make_unique<CRptSubBody>());
        pSubBody->m_strCaption.Format("子体%d", nSub);
        FillBase(pSubBody->m_DataSource, 20 + nSub);
        pSubBody->m_DataSource.m_strSQL = "select * from L";
        pSubBody->m_DataSource.m_nKind = 1;
        pSubBody->m_DataSource.m_nNumber = nSub;
        pSubBody->m_DataSource.m_strLinkField = "MainID";
        pSubBody->m_DataSource.m_strMainKeyField = "ID";
        pSubBody->m_nHeaderVisible = 1;
        pSubBody->m_nFooterVisible = 1;
        pSubBody->m_Header.m_nHeight = 123;
        pSubBody->m_Footer.m_nHeight = 456;
        pSubBody->m_Content.m_nHeight = 789;
        // This source is an object in the content band, apart from the sub-body's own m_DataSource
        // member, so link fields are stored in both places.
        auto pSubSource = std::make_unique<CSubDataSource>();
        FillBase(*pSubSource, 30 + nSub);
        pSubSource->m_strLinkField = "L";
        pSubSource->m_strMainKeyField = "K";
        Add(pSubBody->m_Content, std::move(pSubSource));
        auto pContentLabel = std::make_unique<CRptLabel>();
        FillText(*pContentLabel, 40 + nSub);
        Add(pSubBody->m_Content, std::move(pContentLabel));
        for (int nGroup = 0; nGroup < 2; ++nGroup)
        {
            auto pGroup = pSubBody->AppendGroup(std::make_unique<CRptGroup>());
            pGroup->m_strName.Format("组%d", nGroup);
            pGroup->m_nHeaderVisible = 0;
            // Hidden in the first group and visible in the second: whichever is the default, one
            // of the two differs from it.
            pGroup->m_nFooterVisible = nGroup;
            auto pGroupLine = std::make_unique<CRptLine>();
            FillBase(*pGroupLine, 50 + nGroup);
            Add(pGroup->m_Footer, std::move(pGroupLine));
        }
    }
}
} // namespace

TEST(RptRoundTrip, EveryClassWithEveryFieldSetSurvivesAFile)
{
    CTempFolder folder;
    CReport report;
    FillReport(report);
    SaveToFile(report, folder / "a.rpt");
    auto pLoaded = LoadFromFile(folder / "a.rpt");
    // Written from the loaded copy, not from the first report. If loading missed the decimals
    // value of 3, the default would go out here and the two files would differ.
    SaveToFile(*pLoaded, folder / "b.rpt");

    // Every field differs from its default, so equal bytes mean every field
    // was read back.
    Bytes first = FileBytes(folder / "a.rpt");
    EXPECT_EQ(FileBytes(folder / "b.rpt"), first);
    // Rules out two files that could not be read, whose empty contents would also compare equal.
    EXPECT_GT(first.size(), 1000u);

    // Classes and owners came back as written.
    const auto& objects = pLoaded->m_RptHeader.GetObjects();
    // An assertion, because the lines below index the list and would run past its end if objects
    // were missing.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_STREQ(objects[0]->GetRuntimeClass()->m_lpszClassName, "CRptLabel");
    EXPECT_STREQ(objects[1]->GetRuntimeClass()->m_lpszClassName, "CRptOptionGrp");
    EXPECT_STREQ(objects[2]->GetRuntimeClass()->m_lpszClassName, "CRptTextObj");
    EXPECT_EQ(objects[0]->GetOwner(), &pLoaded->m_RptHeader);
    auto pLabel = DYNAMIC_DOWNCAST(CRptLabel, objects[0].get());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->m_strCaption, "标签");
    EXPECT_EQ(pLabel->m_strName, "对象1");
    EXPECT_EQ(pLabel->m_nCharBlanks, 2);
    auto pParameter =
        DYNAMIC_DOWNCAST(CRptParameter, pLoaded->m_PageFooter.GetObjects().at(1).get());
    ASSERT_NE(pParameter, nullptr);
    EXPECT_EQ(pParameter->m_strTitle, "开始日期");
    // The data source in the Page Footer is the only main data source.
    ASSERT_EQ(pLoaded->GetDataSourceCount(), 1);
    // The sub-bodies' own sources carry the numbers 0 and 1, so a 6 here also shows that none of
    // them was taken for the main one.
    EXPECT_EQ(pLoaded->GetDataSource(0)->m_nNumber, 6);
    EXPECT_EQ(pLoaded->GetSubBodies().at(1)->GetGroups().at(1)->m_Footer.GetObjects().size(), 1u);
}

// One report is changed and stored once per case, and each copy is loaded into a new report, so
// nothing carries over from case to case. The margins and the caption are set once and stay as
// they are in the source report.
TEST(RptRoundTrip, LoadingClearsTextMarginsAndClampsDecimals)
{
    CReport report;
    auto pEdit = Add(report.m_RptHeader, std::make_unique<CRptEdit>());
    pEdit->m_nLeftMargin = 5;
    pEdit->m_nTopMargin = 6;
    pEdit->m_nRightMargin = 7;
    pEdit->m_nBottomMargin = 8;
    auto pGroupBox = Add(report.m_RptHeader, std::make_unique<CRptOptionGrp>());
    pGroupBox->m_strCaption = "Edited";

    struct Case
    {
        int nStored;
        int nLoaded;
    };
    // Both ends of the accepted range and the values just outside it: -1, 0 and 10 come back as
    // stored, while 11 and -2 both turn into -1.
    for (Case c : {Case{-1, -1}, Case{10, 10}, Case{0, 0}, Case{11, -1}, Case{-2, -1}})
    {
        pEdit->m_nDecimals = c.nStored;
        Bytes bytes = StoreBytes([&](CArchive& ar) { report.Serialize(ar); });
        CReport loaded;
        LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        auto pLoaded = DYNAMIC_DOWNCAST(CRptEdit, loaded.m_RptHeader.GetObjects().at(0).get());
        ASSERT_NE(pLoaded, nullptr);
        EXPECT_EQ(pLoaded->m_nDecimals, c.nLoaded) << "stored " << c.nStored;
        // One sum covers the four margins: 5 + 6 + 7 + 8 = 26 in the stored report, 0 once loading
        // has cleared them.
        EXPECT_EQ(pLoaded->m_nLeftMargin + pLoaded->m_nTopMargin + pLoaded->m_nRightMargin +
                      pLoaded->m_nBottomMargin,
                  0);
        auto pLoadedBox =
            DYNAMIC_DOWNCAST(CRptOptionGrp, loaded.m_RptHeader.GetObjects().at(1).get());
        ASSERT_NE(pLoadedBox, nullptr);
        // The edited caption does not travel with the file, so the loaded box shows its standard
        // one.
        EXPECT_EQ(pLoadedBox->m_strCaption, "Option Group");
    }
}

namespace
{
// A band holding one label stored with the given schema: the text fields
// up to vertical display, then spacing and blanks as that schema had them.
Bytes LabelBand(WORD nSchema)
{
    // The bytes are laid down by hand because storing a real label would write just the current
    // schema. The order must match what the band and the label read: band fields, an object count
    // of 1, the class with its schema, the base part, then the text fields.
    CByteBuilder b;
    b.Text("Band").Int(1).Int(720).Int(0).Int(0).Text("").Word(1).NewClass("CRptLabel", nSchema);
    b.ObjectBase("Old", 0, 0, 600, 400);
    b.Int(0xFFFFFF).Int(0).Text("Arial").Int(9).Int(1).Int(0).Int(0).Int(0).Int(4);
    b.Int(1).Int(2).Int(3).Int(4).Int(40).Int(0);
    // Character spacing is present from schema 14 on and blanks from 15 on, in this order and
    // ahead of the caption. Schema 13 has neither, 14 only the 30, and 15 both 30 and 2.
    if (nSchema > 13) b.Int(30);
    if (nSchema >= 15) b.Int(2);
    b.Text("Caption");
    return b.Get();
}
} // namespace

TEST(RptRoundTrip, TextObjectsOfOlderSchemasLackSpacingFields)
{
    struct Case
    {
        WORD nSchema;
        int nCharSpacing;
        int nCharBlanks;
    };
    // The cases sit on each side of the two changes, plus 32 as a later schema that reads like 15.
    // A field the record lacks must load as 0.
    for (Case c : {Case{13, 0, 0}, Case{14, 30, 0}, Case{15, 30, 2}, Case{32, 30, 2}})
    {
        CRptSection band;
        EXPECT_EQ(LoadBytes(LabelBand(c.nSchema), [&](CArchive& ar) { band.Serialize(ar); }), 0u)
            << "schema " << c.nSchema;
        auto pLabel = DYNAMIC_DOWNCAST(CRptLabel, band.GetObjects().at(0).get());
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(pLabel->m_nCharSpacing, c.nCharSpacing) << "schema " << c.nSchema;
        EXPECT_EQ(pLabel->m_nCharBlanks, c.nCharBlanks) << "schema " << c.nSchema;
        // The caption follows the optional numbers, so reading one number too many or too few
        // would spoil it.
        EXPECT_EQ(pLabel->m_strCaption, "Caption");
        EXPECT_EQ(pLabel->m_strFontName, "Arial");
        EXPECT_EQ(pLabel->m_nAlignMode, 4);
    }
}

TEST(RptRoundTrip, PictureOfSchema30HasNoColumnBinding)
{
    for (WORD nSchema : {30, 31})
    {
        CByteBuilder b;
        b.Text("Band").Int(1).Int(720).Int(0).Int(0).Text("").Word(1).NewClass("CRptImage",
                                                                               nSchema);
        b.ObjectBase("Pic", 0, 0, 600, 400).Text("logo.bmp");
        // The column name, source type and source number join the record at schema 31. Without
        // them the name must load empty and the source as 0, not as bytes taken from whatever
        // follows.
        if (nSchema >= 31) b.Text("Photo").Int(1).Int(2);
        CRptSection band;
        EXPECT_EQ(LoadBytes(b.Get(), [&](CArchive& ar) { band.Serialize(ar); }), 0u);
        auto pImage = DYNAMIC_DOWNCAST(CRptImage, band.GetObjects().at(0).get());
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->m_strImageFile, "logo.bmp");
        EXPECT_EQ(pImage->m_strField, nSchema >= 31 ? "Photo" : "");
        EXPECT_EQ(pImage->m_nDataSrc, nSchema >= 31 ? 2 : 0);
        EXPECT_EQ(pImage->m_strTemplateFolder, ""); // read from memory
    }
}

TEST(RptRoundTrip, PictureFromAnotherFolderIsCopiedBesideTheTemplate)
{
    CTempFolder folder;
    fs::create_directories(folder / "pics");
    fs::create_directories(folder / "out");
    {
        // The stream is a temporary, closed at the end of this statement, so the picture is
        // complete on disk before saving copies it.
        std::ofstream(folder / "pics/logo.png") << "picture bytes";
    }
    CReport report;
    auto pImage = Add(report.m_RptHeader, std::make_unique<CRptImage>());
    pImage->m_strImageFile = (folder / "pics/logo.png").c_str();
    auto pMissing = Add(report.m_RptHeader, std::make_unique<CRptImage>());
    // A Windows path with backslashes that does not exist here; the bare name must still be cut
    // out of it.
    pMissing->m_strImageFile = "C:\\Pictures\\gone.bmp";

    // Set up before saving, because the missing picture raises a message box; the script catches
    // it and logs its text for the checks below.
    CMessageBoxScript boxes;
    SaveToFile(report, folder / "out/t.rpt");
    EXPECT_EQ(pImage->m_strImageFile, "logo.png");
    EXPECT_TRUE(fs::exists(folder / "out/logo.png"));
    // The missing picture is reported and still stored by its bare name.
    EXPECT_EQ(pMissing->m_strImageFile, "gone.bmp");
    ASSERT_EQ(boxes.GetCount(), 1);
    // Find gives -1 when the text is absent, so any other result means the message names the
    // picture.
    EXPECT_NE(boxes.GetLog()[0].strText.Find("gone.bmp"), -1);

    auto pLoaded = LoadFromFile(folder / "out/t.rpt");
    auto pLoadedImage = DYNAMIC_DOWNCAST(CRptImage, pLoaded->m_RptHeader.GetObjects().at(0).get());
    ASSERT_NE(pLoadedImage, nullptr);
    EXPECT_EQ(pLoadedImage->m_strImageFile, "logo.png");
    // Loading from a file notes the template's folder, with its closing slash, so that a bare
    // picture name can be found again.
    EXPECT_EQ(pLoadedImage->m_strTemplateFolder, CString((folder / "out/").c_str()));

    // Written into memory (clipboard, undo, the account), the name is kept.
    pImage->m_strImageFile = (folder / "pics/logo.png").c_str();
    StoreBytes([&](CArchive& ar) { report.Serialize(ar); });
    EXPECT_EQ(pImage->m_strImageFile, CString((folder / "pics/logo.png").c_str()));
}
