// The picture field's bytes in a record, on a fresh account of each
// provider: pictures stored exactly as their files, what an unchanged,
// cleared or emptied field writes, the messages of a save that cannot be
// done, and no picture or change carried from one record to the next.
#include "FieldTest.h"
#include "PictureFieldFiles.h"

#include "platform/data/Recordset.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/controls/DLImgCtrl.h"

#include <cstdio>
#include <optional>

namespace
{

class DLImgCtrlDBTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("CREATE TABLE ImgRec (ID int NOT NULL, Pic image, "
             "CONSTRAINT PK_ImgRec PRIMARY KEY(ID))");
        m_png = kSplitPng;
        m_strPng = m_folder.Path("split.png");
        ASSERT_TRUE(WriteBytes(m_strPng, m_png));
        m_strJpeg = m_folder.Path("photo.jpg");
        m_jpeg = SplitPictureJpeg(30, 30, m_strJpeg);
        ASSERT_FALSE(m_jpeg.empty());
        Build()
            .Row("INSERT INTO ImgRec (ID, Pic) VALUES (1, ?)",
                 {_variant_t::FromBytes(m_png.data(), m_png.size())})
            .Row("INSERT INTO ImgRec (ID, Pic) VALUES (2, NULL)")
            .Row("INSERT INTO ImgRec (ID, Pic) VALUES (3, ?)",
                 {_variant_t::FromBytes(m_jpeg.data(), m_jpeg.size())});

        InstallWindowDrawing();
        RegisterUiClasses();
        m_form.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "form", WS_POPUP | WS_VISIBLE, 0, 0,
                        400, 300, nullptr, nullptr);
        m_field.Create(CRect(10, 10, 210, 110), &m_form, 7, WS_CHILD | WS_VISIBLE | WS_BORDER);
        RunUntilIdle();
        TakeBoxes();
    }
    void TearDown() override
    {
        if (m_field.m_hWnd) m_field.DestroyWindow();
        if (m_form.m_hWnd) m_form.DestroyWindow();
        BusinessTest::TearDown();
    }

    static CString Record(int nID)
    {
        CString strSql;
        strSql.Format("SELECT * FROM ImgRec WHERE ID=%d", nID);
        return strSql;
    }
    // The stored bytes of the record; none for NULL.
    std::optional<PictureBytes> Stored(int nID)
    {
        Recordset rs;
        rs.Open(Record(nID), Conn());
        if (rs.IsEOF()) return std::nullopt;
        const _variant_t& value = rs.GetFields()["Pic"].GetValue();
        if (value.IsNull()) return std::nullopt;
        return value.GetBytes();
    }
    BOOL LoadFile(const std::string& path)
    {
        ChooseFile(m_dialogs, path);
        return m_field.LoadFromFile();
    }
    // Loads the file as the menu command does, which marks the field.
    void ChooseFromMenu(const std::string& path)
    {
        ChooseFile(m_dialogs, path);
        m_field.SendMessage(WM_COMMAND, CDLImgCtrl::ID_LOAD_FROM_FILE);
    }
    void Clear() { m_field.SendMessage(WM_COMMAND, CDLImgCtrl::ID_CLEAR); }
    bool Shows(const PictureBytes& bytes)
    {
        return m_field.GetPicture()->IsLoaded() && m_field.GetPicture()->GetEncodedBytes() == bytes;
    }

    HeadlessHost m_host;
    CDialogScript m_dialogs;
    TempFolder m_folder;
    CFormWnd m_form;
    CDLImgCtrl m_field;
    PictureBytes m_png, m_jpeg;
    std::string m_strPng, m_strJpeg;
};

TEST_P(DLImgCtrlDBTest, PicturesGoInAndComeBackByteForByte)
{
    // NULL shows no picture; the stored picture shows as it was stored.
    EXPECT_TRUE(m_field.LoadFromDB(Record(2), "Pic"));
    EXPECT_FALSE(m_field.GetPicture()->IsLoaded());
    EXPECT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    EXPECT_TRUE(Shows(m_png));

    struct Case
    {
        const char* name;
        std::string path;
        PictureBytes bytes;
    };
    const Case cases[] = {{"jpeg", m_strJpeg, m_jpeg}, {"png", m_strPng, m_png}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_field.LoadFromDB(Record(2), "Pic"));
        ChooseFromMenu(c.path);
        ASSERT_TRUE(m_field.IsModified());
        EXPECT_TRUE(m_field.Save2DB(Record(2), "Pic"));
        EXPECT_FALSE(m_field.IsModified());
        EXPECT_TRUE(m_field.GetFilePath().IsEmpty());
        EXPECT_EQ(Stored(2), c.bytes);
        EXPECT_TRUE(m_field.LoadFromDB(Record(2), "Pic"));
        EXPECT_TRUE(Shows(c.bytes));
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(DLImgCtrlDBTest, UnchangedFieldOpensNothing)
{
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    // Neither the query nor the empty arguments are looked at.
    EXPECT_TRUE(m_field.Save2DB("SELECT * FROM NoSuchTable", "Pic"));
    EXPECT_TRUE(m_field.Save2DB("", ""));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Stored(1), m_png);
}

TEST_P(DLImgCtrlDBTest, SavesThatCannotBeDoneSayWhyAndKeepTheChange)
{
    ChooseFromMenu(m_strJpeg);
    ASSERT_TRUE(m_field.IsModified());
    const std::string source = m_strJpeg;
    EXPECT_FALSE(m_field.Save2DB(Record(1), ""));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"ERROR: Src:" + source +
                                                    " sSQL:" + Record(1).str() + " sFieldName:"});
    EXPECT_FALSE(m_field.Save2DB("", "Pic"));
    EXPECT_EQ(TakeBoxes().size(), 1u);

    // A query that does not open: the recordset's error, then ours.
    EXPECT_FALSE(m_field.Save2DB("SELECT * FROM NoSuchTable", "Pic"));
    std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Open Set fail!");

    // No row to write into; a file gone since it was loaded.
    EXPECT_FALSE(m_field.Save2DB(Record(99), "Pic"));
    EXPECT_EQ(TakeBoxes().size(), 1u);
    ASSERT_EQ(std::remove(m_strJpeg.c_str()), 0);
    EXPECT_FALSE(m_field.Save2DB(Record(1), "Pic"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The file could not be opened."});

    EXPECT_TRUE(m_field.IsModified());
    EXPECT_EQ(m_field.GetFilePath(), source.c_str());
    EXPECT_EQ(Stored(1), m_png);
}

TEST_P(DLImgCtrlDBTest, FileEmptiedBeforeTheSaveLeavesTheColumn)
{
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    ChooseFromMenu(m_strJpeg);
    ASSERT_TRUE(WriteBytes(m_strJpeg, PictureBytes{}));
    EXPECT_TRUE(m_field.Save2DB(Record(1), "Pic"));
    EXPECT_EQ(Stored(1), m_png);
    EXPECT_FALSE(m_field.IsModified());
    EXPECT_TRUE(m_field.GetFilePath().IsEmpty());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(DLImgCtrlDBTest, ClearedFieldSavesAnEmptyValueOnce)
{
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    Clear();
    EXPECT_TRUE(m_field.Save2DB(Record(1), "Pic"));
    EXPECT_EQ(Stored(1), PictureBytes{});
    EXPECT_FALSE(m_field.IsModified());
    // Saved: a second save writes nothing (a picture put there meanwhile
    // stays).
    Exec("UPDATE ImgRec SET Pic=NULL WHERE ID=1");
    EXPECT_TRUE(m_field.Save2DB(Record(1), "Pic"));
    EXPECT_FALSE(Stored(1).has_value());
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    EXPECT_FALSE(m_field.GetPicture()->IsLoaded());

    // Clearing a field whose row is gone: the provider's refusal is shown,
    // and the change waits.
    Clear();
    EXPECT_FALSE(m_field.Save2DB(Record(99), "Pic"));
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_TRUE(m_field.IsModified());
}

TEST_P(DLImgCtrlDBTest, NothingCarriesOverToTheNextRecord)
{
    // Cleared on record 1, moved to record 3 without saving, saved there:
    // record 3 keeps its picture.
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    Clear();
    ASSERT_TRUE(m_field.LoadFromDB(Record(3), "Pic"));
    EXPECT_TRUE(Shows(m_jpeg));
    EXPECT_FALSE(m_field.IsModified());
    EXPECT_TRUE(m_field.Save2DB(Record(3), "Pic"));
    EXPECT_EQ(Stored(3), m_jpeg);
    EXPECT_EQ(Stored(1), m_png);

    // A file loaded on record 1 and not saved is not written into record 2.
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    ChooseFromMenu(m_strJpeg);
    ASSERT_TRUE(m_field.LoadFromDB(Record(2), "Pic"));
    EXPECT_TRUE(m_field.GetFilePath().IsEmpty());
    EXPECT_TRUE(m_field.Save2DB(Record(2), "Pic"));
    EXPECT_FALSE(Stored(2).has_value());

    // A query without a row, or a column that is not there, shows no
    // picture rather than the last record's, without a message.
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    EXPECT_TRUE(m_field.LoadFromDB(Record(99), "Pic"));
    EXPECT_FALSE(m_field.GetPicture()->IsLoaded());
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    EXPECT_TRUE(m_field.LoadFromDB(Record(1), "NoSuchColumn"));
    EXPECT_FALSE(m_field.GetPicture()->IsLoaded());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());

    // Empty arguments change nothing; a query that does not open shows the
    // recordset's error and no picture.
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    EXPECT_FALSE(m_field.LoadFromDB("", "Pic"));
    EXPECT_FALSE(m_field.LoadFromDB(Record(1), ""));
    EXPECT_TRUE(Shows(m_png));
    EXPECT_FALSE(m_field.LoadFromDB("SELECT * FROM NoSuchTable", "Pic"));
    EXPECT_FALSE(m_field.GetPicture()->IsLoaded());
    EXPECT_EQ(TakeBoxes().size(), 1u);
}

TEST_P(DLImgCtrlDBTest, FailedFileLoadChangesNothingStored)
{
    const std::string text = m_folder.Path("notes.jpg");
    ASSERT_TRUE(WriteBytes(text, PictureBytes{'n', 'o', 't', 'e', 's'}));
    // On an unchanged record.
    ASSERT_TRUE(m_field.LoadFromDB(Record(1), "Pic"));
    ChooseFromMenu(text);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_TRUE(Shows(m_png));
    EXPECT_FALSE(m_field.IsModified());
    EXPECT_TRUE(m_field.Save2DB(Record(1), "Pic"));
    EXPECT_EQ(Stored(1), m_png);

    // After a picture was chosen: that picture is still the one saved.
    ChooseFromMenu(m_strJpeg);
    ChooseFromMenu(text);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_TRUE(m_field.Save2DB(Record(1), "Pic"));
    EXPECT_EQ(Stored(1), m_jpeg);
}

FAB_BUSINESS_PROVIDERS(DLImgCtrlDBTest);

} // namespace
