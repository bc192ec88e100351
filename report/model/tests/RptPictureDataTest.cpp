// Pictures read from a column of the current row, on a copy of the fixture
// account of each provider: a picture, an empty value and bytes that are no
// picture.
#include "testing/fixtures/BusinessFixture.h"

#include "platform/win/gdi/tests/GdiTestSupport.h"
#include "report/model/Report.h"
#include "report/model/RptDataSource.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptShapes.h"
#include "RptTestUtil.h"

#include <cstdio>

namespace
{
// The red-over-blue picture as a binary literal.
std::string PictureLiteral()
{
    std::string literal = "0x";
    for (BYTE b : RedOverBlueBmp())
    {
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02X", b);
        literal += hex;
    }
    return literal;
}

class RptPictureDataTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("CREATE TABLE RptPic (ID int NOT NULL, Pic image, "
             "CONSTRAINT PK_RptPic PRIMARY KEY(ID))");
        Build()
            .Row(CString(
                ("INSERT INTO RptPic (ID, Pic) VALUES (1, " + PictureLiteral() + ")").c_str()))
            .Row("INSERT INTO RptPic (ID, Pic) VALUES (2, NULL)")
            .Row("INSERT INTO RptPic (ID, Pic) VALUES (3, 0x01020304)");
        m_report.SetConnection(Conn());
        auto pSource = std::make_unique<CRptDataSource>();
        pSource->SetSQL("SELECT * FROM RptPic ORDER BY ID");
        m_pSource =
            static_cast<CRptDataSource*>(m_report.m_TopMainBody.AddObject(std::move(pSource)));
        m_report.AddDataSource(m_pSource);
        ASSERT_EQ(m_report.ResolveParameters(), 1);
        TakeBoxes();

        m_dc.Attach(m_canvas.hdc);
        m_dc.SetMapMode(MM_TWIPS);
        m_dc.m_bPrinting = TRUE;
        m_info.m_pDC = &m_dc;
        m_info.m_pReport = &m_report;
        m_image.m_strField = "Pic";
        m_image.m_nLeft = 1500;
        m_image.m_nTop = -300;
        m_image.m_nWidth = 1500;
        m_image.m_nHeight = 1200;
    }
    void TearDown() override
    {
        m_dc.Detach();
        BusinessTest::TearDown();
    }
    // Draws the picture at the row: "picture", "placeholder" or "nothing".
    std::string DrawAt(int nRow)
    {
        m_pSource->GetRecordset().SetAbsolutePosition(nRow);
        m_dc.SaveDC();
        m_dc.SetMapMode(MM_TEXT);
        m_dc.FillSolidRect(0, 0, m_canvas.cx, m_canvas.cy, RGB(255, 255, 255));
        m_dc.RestoreDC(-1);
        m_image.Draw(&m_info);
        if (m_canvas.At(150, 30) == RGB(255, 0, 0) && m_canvas.At(150, 90) == RGB(0, 0, 255))
            return "picture";
        if (m_canvas.At(150, 60) != RGB(255, 255, 255)) return "placeholder";
        return "nothing";
    }

    gditest::Canvas m_canvas{300, 200};
    CDC m_dc;
    CReport m_report;
    CRptDataSource* m_pSource = nullptr;
    CRptDrawInfo m_info;
    CRptImage m_image;
};

TEST_P(RptPictureDataTest, PicturesComeFromTheColumnOfTheCurrentRow)
{
    EXPECT_EQ(DrawAt(1), "picture");
    EXPECT_EQ(DrawAt(1), "picture"); // drawn again on the same row
    EXPECT_EQ(DrawAt(2), "placeholder");
    EXPECT_EQ(DrawAt(1), "picture");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    // Bytes that are no picture are reported and leave the placeholder.
    EXPECT_EQ(DrawAt(3), "placeholder");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Load 4 byte picture!"});

    // No binding, or no column name: nothing is read.
    EXPECT_FALSE(m_image.LoadFromField(nullptr));
    m_image.m_nDataSrc = 1;
    EXPECT_FALSE(m_image.LoadFromField(&m_info));
    m_image.m_nDataSrc = 0;
    m_image.m_strField.Empty();
    EXPECT_FALSE(m_image.LoadFromField(&m_info));
    // A picture named by file is not read from the column.
    m_image.m_strField = "Pic";
    m_image.m_strImageFile = "missing.bmp";
    EXPECT_EQ(DrawAt(1), "placeholder");
}

FAB_BUSINESS_PROVIDERS(RptPictureDataTest);
} // namespace
