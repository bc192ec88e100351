// The date field: its statuses, the ISO date texts, and every way of
// clearing the date.
#include "FieldTest.h"

#include "ui/controls/DateTimeMC.h"

namespace
{

// A picker whose window gives an answer of neither kind.
class CBrokenDate : public CDateTimeMC
{
protected:
    // Swallows only the query for the current date. Creation, painting and everything else still
    // reach the base class, so the control is a working window in all other respects.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // GDT_ERROR is neither GDT_VALID nor GDT_NONE, so GetTime has to take its third path, the
        // one that ends in the status invalid.
        if (message == DTM_GETSYSTEMTIME) return GDT_ERROR;
        return CDateTimeMC::WindowProc(message, wParam, lParam);
    }
};

// A leap day that exists, 2024 being divisible by 4. The tests set it as a known valid date before
// each attempt to clear, so that a clear which did nothing would show.
const COleDateTime kDay(2024, 2, 29, 0, 0, 0);

} // namespace

class DateField : public FieldTest
{
protected:
    DateField()
    {
        m_pDate = MakeByName<CDateTimeMC>("CDateTimeMC");
        // DTS_SHOWNONE is what lets the picker hold no date at all. Without it the null status
        // could not be reached.
        EXPECT_TRUE(m_pDate &&
                    m_pDate->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | DTS_SHOWNONE,
                                    CRect(10, 10, 170, 34), &m_form, 5));
    }

    COleDateTime::DateTimeStatus Status() const
    {
        // Starts out valid, so a null status must have been written by GetTime and cannot be a
        // leftover. GetTime returns TRUE for an empty field too; only the status tells the two
        // apart.
        COleDateTime date(kDay);
        EXPECT_TRUE(m_pDate->GetTime(date));
        return date.GetStatus();
    }

    std::unique_ptr<CDateTimeMC> m_pDate;
};

TEST_F(DateField, GetTimeTellsADateNoDateAndAnythingElse)
{
    ASSERT_TRUE(m_pDate->SetTimeOle(COleDateTime(2024, 2, 29, 15, 45, 0)));
    COleDateTime got;
    ASSERT_TRUE(m_pDate->GetTime(got));
    EXPECT_EQ(got.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(got.GetDay(), 29);
    EXPECT_STREQ(m_pDate->GetDateText(), "2024-02-29");
    EXPECT_STREQ(m_pDate->GetDateTextCopy(), "2024-02-29");

    // The cast chooses the overload: SetTime also takes a CTime pointer, so a bare nullptr would
    // be ambiguous.
    m_pDate->SetTime(static_cast<const SYSTEMTIME*>(nullptr));
    EXPECT_EQ(Status(), COleDateTime::null);
    EXPECT_STREQ(m_pDate->GetDateText(), "");

    CBrokenDate broken;
    ASSERT_TRUE(broken.Create(WS_CHILD | DTS_SHOWNONE, CRect(10, 50, 170, 74), &m_form, 6));
    COleDateTime odd(kDay);
    EXPECT_TRUE(broken.GetTime(odd));
    EXPECT_EQ(odd.GetStatus(), COleDateTime::invalid);
    EXPECT_STREQ(broken.GetDateText(), "");
}

TEST_F(DateField, NullOrInvalidValuesClearTheDate)
{
    COleDateTime null;
    null.SetStatus(COleDateTime::null);
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    for (const COleDateTime& value : {null, invalid})
    {
        // Set again in each round; otherwise the field emptied by the null value would let the
        // invalid value pass without doing anything.
        ASSERT_TRUE(m_pDate->SetTimeOle(kDay));
        ASSERT_EQ(Status(), COleDateTime::valid);
        m_pDate->SetTimeOle(value);
        EXPECT_EQ(Status(), COleDateTime::null);
    }

    ASSERT_TRUE(m_pDate->SetTimeOle(kDay));
    m_pDate->SetTime(static_cast<const CTime*>(nullptr));
    EXPECT_EQ(Status(), COleDateTime::null);
    const CTime noon(2023, 7, 15, 12, 0, 0);
    ASSERT_TRUE(m_pDate->SetTime(&noon));
    EXPECT_STREQ(m_pDate->GetDateText(), "2023-07-15");
}

TEST_F(DateField, DateTextsAreIsoAndAnythingUnreadableClearsTheDate)
{
    struct Case
    {
        const char* text;
        const char* shown; // "" when the date is cleared
    };
    const Case cases[] = {
        {"2023-07-15", "2023-07-15"},
        {"2023-07-15 10:30:00", "2023-07-15"},
        {"  2023-07-15  ", "2023-07-15"},
        {"", ""},
        {"2023-13-40", ""},
        {"2023-02-29", ""},
        {"next Tuesday", ""},
        {"10:30:00", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // With kDay in place, an ignored text would leave "2024-02-29" showing. "2023-02-29" names
        // a day that does not exist and must therefore give "", not the old date.
        ASSERT_TRUE(m_pDate->SetTimeOle(kDay));
        m_pDate->SetDateText(c.text);
        EXPECT_STREQ(m_pDate->GetDateText(), c.shown);
        // An empty shown text has '\0' as its first character, which selects the null status.
        EXPECT_EQ(Status(), *c.shown ? COleDateTime::valid : COleDateTime::null);

        // The second setter gets the same text from the same starting date, so both are held to
        // one table.
        ASSERT_TRUE(m_pDate->SetTimeOle(kDay));
        m_pDate->SetDateTextParse(c.text);
        EXPECT_STREQ(m_pDate->GetDateText(), c.shown);
    }
    ASSERT_TRUE(m_pDate->SetTimeOle(kDay));
    m_pDate->SetDateTextParse(nullptr);
    EXPECT_EQ(Status(), COleDateTime::null);
}

TEST_F(DateField, TheModifiedFlagIsTheOwners)
{
    CDateTimeMC fresh;
    // Set before the window exists, so that FALSE after Create proves a reset and not just an
    // initial value.
    fresh.SetModify(TRUE);
    ASSERT_TRUE(fresh.Create(WS_CHILD | DTS_SHOWNONE, CRect(10, 50, 170, 74), &m_form, 8));
    EXPECT_FALSE(fresh.GetModify()); // creation clears it
    fresh.SetDateText("2023-07-15");
    fresh.SetTimeOle(kDay);
    EXPECT_FALSE(fresh.GetModify()); // the control never sets it
    fresh.SetModify(TRUE);
    EXPECT_TRUE(fresh.GetModify());
}
