// Binary values in chunks, and a 0-byte value apart from NULL.
#include "DataTestSupport.h"

namespace
{
// Checks that a binary column survives being written and read in pieces, and that a 0-byte value
// stays distinct from NULL. Each test runs per data provider against the table that SetUp creates,
// writes rows through a Recordset or plain SQL, then opens a query again to see what was stored.
class BlobTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so this one
        // must stop by itself.
        if (IsSkipped() || HasFatalFailure()) return;
        m_pConn->Execute(
            "CREATE TABLE Tpl (ID int IDENTITY(1,1), Title VARCHAR(255), LayOut IMAGE, "
            "CONSTRAINT PK_Tpl PRIMARY KEY(Title) )");
    }
};

FAB_DATA_PROVIDERS(BlobTest);

TEST_P(BlobTest, OneMegabyteRoundTripInChunks)
{
    std::vector<BYTE> data(1 << 20);
    // The pattern repeats every 2048 bytes, which divides neither chunk size, so a swapped or
    // repeated chunk shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>((i * 7919) >> 3);
    {
        Recordset rs;
        rs.Open("SELECT * FROM Tpl", m_pConn);
        rs.AddNew();
        rs.GetFields()["Title"].PutValue("Sale order");
        Field& f = rs.GetFields()["LayOut"];
        // Ten chunks of 100000 bytes, then the remaining 48576.
        for (size_t at = 0; at < data.size(); at += 100000)
            f.AppendChunk(data.data() + at, std::min<size_t>(100000, data.size() - at));
        rs.Update();
    }
    Recordset rs;
    // The title was stored as "Sale order"; finding it this way needs a comparison that ignores
    // case.
    rs.Open("SELECT t.LayOut AS L, LENGTH(t.LayOut) AS n FROM Tpl t WHERE Title = 'sale ORDER'",
            m_pConn);
    Field& f = rs.GetFields()["L"];
    EXPECT_EQ(f.GetType(), adLongVarBinary);
    EXPECT_EQ(f.GetActualSize(), 1 << 20);
    EXPECT_EQ(rs.GetCollect("n"), _variant_t(1 << 20));
    std::vector<BYTE> back;
    // Reads 300000 three times, then 148576; the NULL after that ends the loop.
    for (;;)
    {
        const _variant_t chunk = f.GetChunk(300000);
        if (chunk.IsNull()) break;
        back.insert(back.end(), chunk.GetBytes().begin(), chunk.GetBytes().end());
    }
    EXPECT_EQ(back, data);
    // Any move starts the reading again, also back to the same row.
    rs.MoveFirst();
    EXPECT_EQ(f.GetChunk(4).GetBytes(), std::vector<BYTE>(data.begin(), data.begin() + 4));
    // Steps past the only row; position 1 is the first row again.
    rs.MoveNext();
    rs.SetAbsolutePosition(1);
    EXPECT_EQ(f.GetChunk(4).GetBytes(), std::vector<BYTE>(data.begin(), data.begin() + 4));
}

TEST_P(BlobTest, ZeroBytesAreNotNull)
{
    Recordset rs;
    rs.Open("SELECT * FROM Tpl", m_pConn);
    rs.AddNew();
    rs.GetFields()["Title"].PutValue("empty");
    // The chunk has no bytes but still sets the value, while the second row never touches LayOut
    // and stays NULL.
    rs.GetFields()["LayOut"].AppendChunk(nullptr, 0);
    rs.Update();
    rs.AddNew();
    rs.GetFields()["Title"].PutValue("none");
    rs.Update();
    rs.Open("SELECT Title, LayOut FROM Tpl ORDER BY Title", m_pConn);
    const _variant_t& empty = rs.GetCollect("LayOut");
    EXPECT_EQ(empty.vt, VT_ARRAY | VT_UI1);
    EXPECT_TRUE(empty.GetBytes().empty());
    EXPECT_EQ(rs.GetFields()["LayOut"].GetActualSize(), 0);
    rs.MoveNext();
    EXPECT_TRUE(rs.GetCollect("LayOut").IsNull());
    EXPECT_TRUE(rs.GetFields()["LayOut"].GetChunk(10).IsNull());
    EXPECT_EQ(Column("SELECT Title FROM Tpl WHERE LayOut IS NULL", "Title"),
              (std::vector<std::string>{"none"}));
}

TEST_P(BlobTest, AppendChunkReplacesFirstThenAppends)
{
    m_pConn->Execute("INSERT INTO Tpl (Title, LayOut) VALUES ('t', 0x0102)");
    Recordset rs;
    rs.Open("SELECT Title, LayOut FROM Tpl", m_pConn);
    // The first chunk drops the stored 01 02 and the second extends it, giving 07 08.
    rs.GetFields()["LayOut"].AppendChunk("\x07", 1);
    rs.GetFields()["LayOut"].AppendChunk("\x08", 1);
    rs.Update();
    EXPECT_EQ(rs.GetCollect("LayOut"), _variant_t::FromBytes("\x07\x08", 2));
    rs.Open("SELECT LayOut FROM Tpl", m_pConn);
    EXPECT_EQ(rs.GetCollect("LayOut"), _variant_t::FromBytes("\x07\x08", 2));
}
} // namespace
