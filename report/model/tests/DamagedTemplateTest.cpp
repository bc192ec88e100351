// Damaged and hostile templates: every read ends in a CException or a
// loaded report, never reads past the bytes and never owns an object twice.
// The saved fuzzing corpus is replayed here as well.
#include "RptTestUtil.h"

#include "report/model/Report.h"
#include "report/model/RptShapes.h"
#include "report/model/RptTextObj.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
// A template with objects of several classes in fixed bands and a sub-body.
Bytes SampleTemplate()
{
    CReport report;
    report.m_RptHeader.AddObject(std::make_unique<CRptLabel>());
    report.m_RptHeader.AddObject(std::make_unique<CRptLabel>());
    report.m_PageHeader.AddObject(std::make_unique<CRptDataSource>());
    report.m_TopMainBody.AddObject(std::make_unique<CRptImage>());
    auto pSubBody = report.AppendSubBody(std::make_unique<CRptSubBody>());
    pSubBody->AppendGroup(std::make_unique<CRptGroup>())
        ->m_Header.AddObject(std::make_unique<CRptLine>());
    pSubBody->m_Content.AddObject(std::make_unique<CRptLabel>());
    return StoreBytes([&](CArchive& ar) { report.Serialize(ar); });
}

// Loads the bytes; true when they loaded, false on a CException.
bool TryLoad(const Bytes& bytes)
{
    CReport report;
    try
    {
        LoadBytes(bytes, [&](CArchive& ar) { report.Serialize(ar); });
        return true;
    }
    catch (const CException& e)
    {
        EXPECT_STRNE(e.what(), "");
        return false;
    }
}

// The template head with its six empty bands and the sub-body count to come.
Bytes HeadWithoutSubBodies()
{
    CReport report;
    Bytes bytes = StoreBytes([&](CArchive& ar) { report.Serialize(ar); });
    bytes.resize(bytes.size() - 2);
    return bytes;
}

// A sub-body record with no header, footer or groups, and an empty content band.
CByteBuilder& SubBodyRecord(CByteBuilder& b)
{
    CSubDataSource source;
    b.Text("SB").Raw(StoreBytes([&](CArchive& ar) { source.Serialize(ar); }));
    b.Int(0).Int(0).EmptyBand("H").EmptyBand("F").Word(0).EmptyBand("C");
    return b;
}
} // namespace

TEST(DamagedTemplate, EveryTruncationEndsInAnException)
{
    Bytes bytes = SampleTemplate();
    ASSERT_TRUE(TryLoad(bytes));
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(TryLoad(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)))) << n;
}

TEST(DamagedTemplate, EveryByteFlipLoadsOrFailsCleanly)
{
    Bytes bytes = SampleTemplate();
    for (size_t i = 0; i < bytes.size(); ++i)
        for (BYTE value : {BYTE(0x00), BYTE(0xFF), BYTE(bytes[i] ^ 0x80)})
        {
            Bytes damaged = bytes;
            damaged[i] = value;
            TryLoad(damaged);
        }
}

TEST(DamagedTemplate, ASecondReferenceToAnObjectIsRefused)
{
    // The second sub-body entry refers back to the first sub-body (object 2:
    // class 1 is CRptSubBody, object 2 the sub-body itself).
    CByteBuilder b;
    b.Raw(HeadWithoutSubBodies()).Word(2).NewClass("CRptSubBody");
    SubBodyRecord(b).Word(2);
    EXPECT_FALSE(TryLoad(b.Get()));
}

TEST(DamagedTemplate, EmptyEntriesAndObjectsOfTheWrongClassAreRefused)
{
    CByteBuilder empty;
    empty.Raw(HeadWithoutSubBodies()).Word(1).Word(0);
    EXPECT_FALSE(TryLoad(empty.Get()));

    // A band where a sub-body is expected.
    CByteBuilder wrong;
    wrong.Raw(HeadWithoutSubBodies()).Word(1).NewClass("CRptSection").EmptyBand("X");
    EXPECT_FALSE(TryLoad(wrong.Get()));

    // A class nobody has.
    CByteBuilder unknown;
    unknown.Raw(HeadWithoutSubBodies()).Word(1).NewClass("CRptWidget");
    EXPECT_FALSE(TryLoad(unknown.Get()));
}

TEST(DamagedTemplate, HugeCountsAreRefusedWithoutReadingOn)
{
    CByteBuilder b;
    b.Raw(HeadWithoutSubBodies()).Word(0xFFFF).Int(0x7FFFFFFF);
    EXPECT_FALSE(TryLoad(b.Get()));
}

// A band height read from a file is held to what a band may be: the
// designer's surface, scroll bars and rulers measure the bands in ints.
TEST(DamagedTemplate, BandHeightsAreHeldToTheLimitWhenRead)
{
    const struct
    {
        int nStored, nRead;
    } cases[] = {{0x7FFFFFFF, kRptMaxBandHeight},
                 {kRptMaxBandHeight + 1, kRptMaxBandHeight},
                 {kRptMaxBandHeight, kRptMaxBandHeight},
                 {720, 720},
                 {-1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nStored);
        CByteBuilder b;
        b.EmptyBand("Content", c.nStored);
        CRptSection band;
        EXPECT_EQ(LoadBytes(b.Get(), [&](CArchive& ar) { band.Serialize(ar); }), 0u);
        EXPECT_EQ(band.m_nHeight, c.nRead);
    }
}

TEST(DamagedTemplate, SavedCorpusReplaysWithoutFault)
{
    namespace fs = std::filesystem;
    int nFiles = 0;
    for (const auto& entry : fs::directory_iterator(TestSourcePath("report/model/tests/corpus")))
    {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        TryLoad(bytes);
        ++nFiles;
    }
    EXPECT_GT(nFiles, 0);
}
