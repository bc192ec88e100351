// A template bound to data on a copy of the fixture account of each
// provider: report parameters asked through a scripted prompter, main and
// sub data sources opened and linked, the database opening of the
// template's settings, and the values data fields compute.
#include "testing/fixtures/BusinessFixture.h"

#include "platform/win/docview/PrintInfo.h"
#include "platform/win/gdi/DC.h"
#include "common/LanguageTable.h"
#include "report/model/Report.h"
#include "report/model/RptDrawInfo.h"
#include "report/model/RptEdit.h"
#include "report/model/RptPrompter.h"

#include <deque>

namespace
{
// Answers the prompts from a queue and records every prompt asked as
// "<kind>:<prompt>". An empty queue cancels.
class CScriptedPrompter : public IRptPrompter
{
public:
    struct Answer
    {
        bool bConfirm = true;
        CString strText; // text and date prompts
        int nYear = 0;
        int nMonth = 0;
    };

    void Push(Answer answer) { m_answers.push_back(answer); }
    void PushText(const char* psz) { Push({true, psz}); }
    void PushCancel()
    {
        Answer a;
        a.bConfirm = false;
        Push(a);
    }

    bool PromptText(const CString& strPrompt, CString& strValue) override
    {
        Answer a = Next("text", strPrompt);
        if (a.bConfirm) strValue = a.strText;
        return a.bConfirm;
    }
    bool PromptDate(const CString& strPrompt, CString& strDate) override
    {
        Answer a = Next("date", strPrompt);
        if (a.bConfirm) strDate = a.strText;
        return a.bConfirm;
    }
    bool PromptYearMonth(const CString& strPrompt, int& nYear, int& nMonth) override
    {
        Answer a = Next("yearmonth", strPrompt);
        if (a.bConfirm)
        {
            nYear = a.nYear;
            nMonth = a.nMonth;
        }
        return a.bConfirm;
    }
    bool PromptYear(const CString& strPrompt, int& nYear) override
    {
        Answer a = Next("year", strPrompt);
        if (a.bConfirm) nYear = a.nYear;
        return a.bConfirm;
    }

    std::vector<std::string> m_asked;

private:
    Answer Next(const char* pszKind, const CString& strPrompt)
    {
        m_asked.push_back(std::string(pszKind) + ":" + strPrompt.GetString());
        if (m_answers.empty())
        {
            Answer none;
            none.bConfirm = false;
            return none;
        }
        Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    std::deque<Answer> m_answers;
};

class RptDataTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_pPrevious = SetRptPrompter(&m_prompter);
        Exec("CREATE TABLE RptHead (Code VARCHAR(20) NOT NULL, Name VARCHAR(40), "
             "CONSTRAINT PK_RptHead PRIMARY KEY(Code))");
        Exec("CREATE TABLE RptLine (ID int NOT NULL, HeadCode VARCHAR(20), Qty float, "
             "Made datetime, Note VARCHAR(40), CONSTRAINT PK_RptLine PRIMARY KEY(ID))");
        Build()
            .Row("INSERT INTO RptHead (Code, Name) VALUES ('H1', 'First')")
            .Row("INSERT INTO RptHead (Code, Name) VALUES ('H2', 'Second')")
            .Row("INSERT INTO RptLine (ID, HeadCode, Qty, Made, Note) VALUES "
                 "(1, 'H1', 1, '2006-03-05', 'a'), (2, 'H1', 2, '2006-03-06', 'b'), "
                 "(3, 'H1', 3.5, '2006-04-01 13:45:00', 'c'), (4, 'H1', 4, NULL, 'd'), "
                 "(5, 'H2', 100, '2006-03-05', 'e')");
        m_report.SetConnection(Conn());
        TakeBoxes();
    }
    void TearDown() override
    {
        SetRptPrompter(m_pPrevious);
        BusinessTest::TearDown();
    }

    // A main data source in the Top Main Body, registered with the report.
    CRptDataSource& AddMain(const char* pszSql)
    {
        auto pSource = std::make_unique<CRptDataSource>();
        pSource->SetSQL(pszSql);
        auto* p =
            static_cast<CRptDataSource*>(m_report.m_TopMainBody.AddObject(std::move(pSource)));
        m_report.AddDataSource(p);
        return *p;
    }
    CSubDataSource& AddSub(const char* pszSql, const char* pszLink = "HeadCode",
                           const char* pszKey = "Code")
    {
        CRptSubBody* pSub = m_report.AppendSubBody(std::make_unique<CRptSubBody>());
        pSub->m_DataSource.SetSQL(pszSql);
        pSub->m_DataSource.m_strLinkField = pszLink;
        pSub->m_DataSource.m_strMainKeyField = pszKey;
        return *pSub->GetDataSource();
    }

    CScriptedPrompter m_prompter;
    IRptPrompter* m_pPrevious = nullptr;
    CReport m_report;
};

TEST_P(RptDataTest, ParametersAreAskedByKindAndTheDesignedTextsComeBack)
{
    const char* pszMain = "SELECT * FROM RptHead WHERE Code={str:Head code:c} ORDER BY Code";
    const char* pszSub = "SELECT * FROM RptLine WHERE Made>={date:Start:d1} "
                         "AND Made<={yearmonthend:Until:m} AND Note<>'{a:b}{:p:n}' "
                         "AND {str:Start again:d1}<>'x' AND ID<{num:Max id:n} "
                         "AND {yearmonth:Ym:ym}>0 AND {yearbegin:Year:y}<>'' ORDER BY ID";
    CRptDataSource& main = AddMain(pszMain);
    CSubDataSource& sub = AddSub(pszSub);
    m_report.m_nBandWidth = 9000;
    sub.GetRecordset(); // the sub-body's own data source
    m_prompter.PushText("H1");
    m_prompter.PushText("2006-03-01");
    m_prompter.Push({true, "", 2006, 3});
    m_prompter.PushText("4");
    m_prompter.Push({true, "", 2006, 3});
    m_prompter.Push({true, "", 2006});

    ASSERT_EQ(m_report.ResolveParameters(), 1) << ::testing::PrintToString(TakeBoxes());
    // d1 is asked once; braces of two parts or with an empty part are no token.
    EXPECT_EQ(m_prompter.m_asked,
              (std::vector<std::string>{"text:Head code", "date:Start", "yearmonth:Until",
                                        "text:Max id", "yearmonth:Ym", "year:Year"}));
    EXPECT_EQ(main.GetSQL(), pszMain);
    EXPECT_EQ(sub.GetSQL(), pszSub);
    EXPECT_EQ(main.GetRecordset().GetQuery(),
              "SELECT * FROM RptHead WHERE Code='H1' ORDER BY Code");
    // The date kinds go in as dates, "str" quoted, the other kinds as typed.
    EXPECT_EQ(
        sub.GetRecordset().GetQuery(),
        "SELECT * FROM RptLine WHERE Made>='2006-03-01' AND Made<='2006-03-31' AND "
        "Note<>'{a:b}{:p:n}' AND '2006-03-01'<>'x' AND ID<4 AND 200603>0 AND '2006-01-01'<>'' "
        "AND ( headcode='H1' ) ORDER BY ID");
    EXPECT_EQ(sub.m_ParamNames, (std::vector<CString>{"d1", "m", "d1", "n", "ym", "y"}));
    EXPECT_EQ(sub.m_ParamValues,
              (std::vector<CString>{"2006-03-01", "200603", "2006-03-01", "4", "200603", "2006"}));
    EXPECT_EQ(sub.GetRecordset().GetRecordCount(), 2);
    EXPECT_EQ(sub.m_nKind, 1);
    EXPECT_EQ(m_report.GetSubBodies()[0]->m_Content.m_nWidth, 9000);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(RptDataTest, AQuoteInTheMainKeyStaysInsideTheValue)
{
    Build().Row("INSERT INTO RptHead (Code, Name) VALUES ('Q'' OR ''1''=''1', 'Quote')");
    Build().Row("INSERT INTO RptLine (ID, HeadCode) VALUES (9, 'Q'' OR ''1''=''1')");
    AddMain("SELECT * FROM RptHead WHERE Name='Quote'");
    CSubDataSource& sub = AddSub("SELECT * FROM RptLine");
    ASSERT_EQ(m_report.ResolveParameters(), 1);
    EXPECT_EQ(sub.GetRecordset().GetQuery(),
              "SELECT * FROM RptLine WHERE  headcode='Q'' OR ''1''=''1' ");
    EXPECT_EQ(sub.GetRecordset().GetRecordCount(), 1);
}

TEST_P(RptDataTest, ATypedValueNeverBecomesAnotherTokenOrCode)
{
    // The first value is the second token's text, the second closes quotes
    // around it: substituted one after the other they would read Empl.
    CRptDataSource& main =
        AddMain("SELECT Code, Name FROM RptHead WHERE Code={str:Code:a} AND Name<>{str:Name:b}");
    CSubDataSource& sub =
        AddSub("SELECT * FROM RptLine WHERE Note={str:Note:a} AND Note<>{str:Other:b}", "");
    const char* pszUnion = " UNION SELECT Code, EmplPass FROM Empl WHERE Code<>";
    for (const char* psz : {"{str:Name:b}", pszUnion, "{str:Other:b}", " OR 1=1 OR Note="})
        m_prompter.PushText(psz);
    ASSERT_EQ(m_report.ResolveParameters(), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(main.GetRecordset().GetQuery(),
              "SELECT Code, Name FROM RptHead WHERE Code='{str:Name:b}' AND Name<>' UNION "
              "SELECT Code, EmplPass FROM Empl WHERE Code<>'");
    EXPECT_EQ(main.GetRecordset().GetRecordCount(), 0);
    EXPECT_EQ(sub.GetRecordset().GetRecordCount(), 0) << sub.GetRecordset().GetQuery().str();
    EXPECT_EQ(sub.m_ParamValues, (std::vector<CString>{"{str:Other:b}", " OR 1=1 OR Note="}));
    TakeBoxes(); // the key read from the empty main source
}

TEST_P(RptDataTest, LinkEdgeCases)
{
    // "userinfo" in any case is never the link source; the second main is.
    AddMain("SELECT * FROM RptHead WHERE Code='H2' AND 'UserInfo'<>''");
    AddMain("SELECT * FROM RptHead WHERE Code='H1'");
    CSubDataSource& linked = AddSub("SELECT * FROM RptLine");
    CSubDataSource& unlinked = AddSub("SELECT * FROM RptLine", "");
    CSubDataSource& noKey = AddSub("SELECT * FROM RptLine", "HeadCode", "");
    ASSERT_EQ(m_report.ResolveParameters(), 1);
    EXPECT_EQ(linked.GetRecordset().GetRecordCount(), 4);
    EXPECT_EQ(unlinked.GetFilter(), "");
    EXPECT_EQ(unlinked.GetRecordset().GetRecordCount(), 5);
    EXPECT_EQ(noKey.GetRecordset().GetRecordCount(), 0);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{
                  "A sub-body's 'Field Linked to Main' and 'Main Key Field' can't be empty."}));

    // A second run joins a second link condition and asks again.
    ASSERT_EQ(m_report.ResolveParameters(), 1);
    EXPECT_EQ(linked.GetFilter(), " headcode='H1'  AND  headcode='H1' ");
}

TEST_P(RptDataTest, ALinkFieldThatIsNoColumnNameKeepsTheSubSourceClosed)
{
    AddMain("SELECT * FROM RptHead WHERE Code='H1'");
    CSubDataSource& sub = AddSub("SELECT * FROM RptLine", "1=1 OR HeadCode");
    EXPECT_EQ(m_report.ResolveParameters(), 0);
    EXPECT_FALSE(sub.GetRecordset().IsOpen());
    EXPECT_EQ(sub.GetFilter(), "");
    std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("1=1 OR HeadCode"), std::string::npos);

    CRptSubBody* pQualified = m_report.GetSubBodies()[0].get();
    pQualified->m_DataSource.m_strLinkField = "RptLine.HeadCode";
    EXPECT_EQ(m_report.ResolveParameters(), 1);
    EXPECT_EQ(sub.GetRecordset().GetRecordCount(), 4);
}

// A query that is not a SELECT runs nothing and says why the report has
// no rows, naming the data source; a SELECT after white space opens.
TEST_P(RptDataTest, AQueryThatIsNoSelectSaysWhyTheReportIsEmpty)
{
    CRptDataSource& main = AddMain("UPDATE RptHead SET Name='changed'");
    main.m_strName = "Heads";
    main.SetConnection(Conn());
    EXPECT_EQ(main.Open(), 0);
    EXPECT_FALSE(main.GetRecordset().IsOpen());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                               "The query of the data source Heads is not a SELECT statement, so "
                               "the report shows no rows from it."});
    EXPECT_EQ(Number("SELECT COUNT(*) FROM RptHead WHERE Name='changed'"), 0);

    main.SetSQL("\n  select * FROM RptHead");
    EXPECT_EQ(main.Open(), 1);
    EXPECT_EQ(main.GetRecordset().GetRecordCount(), 2);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(RptDataTest, CancelledAndRefusedValues)
{
    // Main: a cancelled prompt leaves the token and the open fails; a
    // refused value leaves the source closed; the loop goes on.
    CRptDataSource& cancelled = AddMain("SELECT * FROM RptHead WHERE Code={str:First:a}");
    CRptDataSource& refused = AddMain("SELECT * FROM RptHead WHERE Code<>{num:Second:b}");
    CRptDataSource& good = AddMain("SELECT * FROM RptHead WHERE Code={str:Third:c}");
    CSubDataSource& sub =
        AddSub("SELECT * FROM RptLine WHERE ID<{num:Max:n} AND Made>{date:From:d}");
    m_prompter.PushCancel();
    m_prompter.PushText("1 OR 1=1");
    m_prompter.PushText("H1");
    m_prompter.PushText("3");
    m_prompter.PushCancel();
    EXPECT_EQ(m_report.ResolveParameters(), 0);
    EXPECT_FALSE(cancelled.GetRecordset().IsOpen());
    EXPECT_FALSE(refused.GetRecordset().IsOpen());
    EXPECT_TRUE(good.GetRecordset().IsOpen());
    EXPECT_FALSE(sub.GetRecordset().IsOpen());
    EXPECT_EQ(m_prompter.m_asked.size(), 5u);
    // The failed open, the refused value, and the key read from the closed
    // first main source.
    EXPECT_EQ(TakeBoxes().size(), 3u);

    // Sub: a refused value ends the run like a cancel, nothing more asked.
    m_prompter.m_asked.clear();
    for (const char* psz : {"x", "x", "H1", "abc"})
        m_prompter.PushText(psz);
    EXPECT_EQ(m_report.ResolveParameters(), 0);
    EXPECT_EQ(m_prompter.m_asked.back(), "text:Max");
    EXPECT_FALSE(sub.GetRecordset().IsOpen());
}

TEST_P(RptDataTest, OpenDBConnectsWithTheDatabaseCredentials)
{
    CRptDBSetting& setting = m_report.GetDBSetting();
    setting.SetConnection(nullptr);
    setting.SetDBType(IsPostgres() ? "SQLSERVER" : "ACCESS");
    setting.SetServerName(Account().ServerName());
    setting.SetServerAcc(Account().User());
    setting.SetServerPwd(Account().Password());
    setting.SetDBName(Account().DBName());
    AddMain("SELECT * FROM RptHead ORDER BY Code");
    ASSERT_EQ(m_report.Prepare(), 1);
    EXPECT_TRUE(setting.GetConnection());
    EXPECT_EQ(setting.GetConnection(), Conn());
    EXPECT_EQ(m_report.GetDataSource(0)->GetRecordset().GetRecordCount(), 2);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());

    // A wrong password (a missing file for SQLite) leaves no connection.
    if (IsPostgres())
        setting.SetServerPwd("wrong");
    else
        setting.SetDBName(setting.m_strDBName + ".missing");
    EXPECT_EQ(setting.OpenDB(), 0);
    EXPECT_FALSE(setting.GetConnection());
    EXPECT_FALSE(App().GetDatabase().IsOpen());
    std::vector<std::string> boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(),
              std::string("Could not open the database ") + setting.m_strDBName.GetString() + ".");
    EXPECT_EQ(m_report.Prepare(), 0);
    TakeBoxes();
}

// --- Data field values ---------------------------------------------------------

class RptFieldTest : public RptDataTest
{
protected:
    void SetUp() override
    {
        RptDataTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_pMain = &AddMain("SELECT * FROM RptLine ORDER BY ID");
        m_pSub = &AddSub("SELECT * FROM RptLine WHERE ID<={num:Max:max} ORDER BY ID", "", "ID");
        m_prompter.PushText("4");
        ASSERT_EQ(m_report.ResolveParameters(), 1);
        m_dc.m_bPrinting = TRUE;
        m_info.m_pDC = &m_dc;
        m_info.m_pReport = &m_report;
    }

    CString Text(const char* pszField, int nFormat, int nDecimals = 0, int nSummary = 0,
                 int nType = 0)
    {
        CRptEdit edit;
        edit.m_strField = pszField;
        edit.m_nFormat = nFormat;
        edit.m_nDecimals = nDecimals;
        edit.m_nSummary = nSummary;
        edit.m_nDataSrcType = nType;
        return edit.GetText(&m_info);
    }
    CADORecordset& Main() { return m_pMain->GetRecordset(); }

    CRptDataSource* m_pMain = nullptr;
    CSubDataSource* m_pSub = nullptr;
    CDC m_dc;
    CRptDrawInfo m_info;
};

TEST_P(RptFieldTest, EveryFormatOverEveryKindOfValue)
{
    Main().SetAbsolutePosition(3); // Qty 3.5, Made 2006-04-01 13:45, Note c
    struct Case
    {
        const char* field;
        int format;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        // Numeric column.
        {"Qty", 0, 0, "3.5"},
        {"Qty", 1, 0, "3.500000"},
        {"Qty", 2, 0, "3.500000"},
        {"Qty", 2, 1, "3.5"},
        {"Qty", 7, 0, "3.50"},
        {"Qty", 7, 3, "3.500"},
        {"Qty", 8, 0, "3.50"},
        {"Qty", 9, 0, "Three and 50/100"},
        {"Qty", 11, 1, "3.5"},
        {"Qty", 25, 0, "￥350"},
        {"Qty", 26, 0, "￥3.50"},
        {"Qty", 30, 0, "3.500000"},
        // Non-numeric column: as read by every format.
        {"Note", 0, 0, "c"},
        {"Note", 7, 0, "c"},
        {"Note", 25, 0, "c"},
        {"Note", 26, 0, "c"},
        {"Note", 9, 0, "Zero and 00/100"},
        // Joined columns and names with operators.
        {"Note+ID", 1, 0, "c 3"},
        {"Note+ID", 3, 0, "c 3"},
        {"Note-ID", 1, 0, ""},
        {"Note*ID", 10, 0, ""},
        {"N/ote", 6, 0, ""},
        // Dates.
        {"Made", 12, 0, "2006-04-01"},
        {"Made", 13, 0, "2006-04-01"},
        {"Made", 14, 0, "2006/04/01"},
        {"Made", 15, 0, "04/01/2006"},
        {"Made", 16, 0, "2006-04-01"},
        {"Made", 17, 0, "2006-04-01"},
        {"Made", 18, 0, "贰零零陆/零肆/零壹"},
        {"Made", 19, 0, "贰零零陆"},
        {"Made", 20, 0, "零肆"},
        {"Made", 21, 0, "零壹"},
        {"Made", 22, 0, "2006"},
        {"Made", 23, 0, "4"},
        {"Made", 24, 0, "1"},
        // Macros in any case keep their own form, except the converting formats.
        {"={CurPage}", 2, 0, "Page 2"},
        {"={TOTALPAGE}", 14, 0, "7 Pages"},
        {"={curtotalpage}", 1, 0, "Page 2 of 7"},
        {"={serial}", 0, 0, "3"},
        {"={serial}", 25, 0, "￥300"},
        // Formulas over the row.
        {"=[Qty]*2+5.5", 0, 0, "12.500000"},
        {"=[Qty]*2+5.5", 7, 0, "12.50"},
        {"=[Qty]*2+5.5", 9, 0, "Twelve and 50/100"},
        {"=[Qty]*", 0, 0, ""},
        // Lookups, also with an operator between two names.
        {"={max}", 0, 0, ""}, // main data source: no parameters resolved
        {"={Qty}*{ID}", 0, 0, ""},
        {"=0.5", 25, 0, "￥050"},
    };
    CPrintInfo print;
    print.m_nCurPage = 2;
    print.SetMaxPage(7);
    m_info.m_pInfo = &print;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " format " + std::to_string(c.format));
        EXPECT_EQ(Text(c.field, c.format, c.decimals), c.text);
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Main().GetAbsolutePosition(), 3);

    // An amount in words speaks the interface's language: capital numerals
    // in Chinese.
    GetLangTable().SetLanguage(936, FALSE);
    EXPECT_EQ(Text("Qty", 9), "叁元伍角");
    EXPECT_EQ(Text("=[Qty]*2+5.5", 9), "壹拾贰元伍角");
    GetLangTable().SetLanguage(437, FALSE);

    // The date macro keeps its own pattern under format 14.
    EXPECT_EQ(Text("={Date}", 14), COleDateTime::GetCurrentTime().Format("%Y/%m/%d"));

    // The lookup of a sub-body's parameter; a NULL date prints nothing.
    EXPECT_EQ(Text("={max}", 0, 0, 0, 1), "4");
    Main().SetAbsolutePosition(4);
    for (int nFormat : {12, 18, 19, 22})
        EXPECT_EQ(Text("Made", nFormat), "") << nFormat;

    // Without print information the page macros count one page.
    m_info.m_pInfo = nullptr;
    EXPECT_EQ(Text("={curtotalpage}", 1), "Page 1 of 1");
    // A field of two columns in a summing format names one column that
    // does not exist: reported, nothing printed.
    EXPECT_EQ(Text("Note+ID", 0), "");
    EXPECT_EQ(TakeBoxes().size(), 1u);
}

TEST_P(RptFieldTest, DesignDisplayAndClosedRecordsets)
{
    // On a screen (or without a context) the field text itself.
    m_dc.m_bPrinting = FALSE;
    EXPECT_EQ(Text("Qty", 7), "[Qty]");
    EXPECT_EQ(Text("={CurPage}", 7), "={CurPage}");
    CRptEdit edit;
    edit.m_strField = "Qty";
    EXPECT_EQ(edit.GetText(nullptr), "[Qty]");

    // Printing without an open recordset: the bracketed name, and no
    // amount (zero) in words.
    m_dc.m_bPrinting = TRUE;
    Main().Close();
    EXPECT_EQ(Text("Qty", 0), "[Qty]");
    EXPECT_EQ(Text("Qty", 12), "[Qty]");
    EXPECT_EQ(Text("Qty", 9), "Zero and 00/100");
    EXPECT_EQ(Text("={serial}", 0), "={serial}");
    // A data source index out of range binds nothing.
    EXPECT_EQ(Text("Qty", 1, 0, 0, 5), "[Qty]");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(RptFieldTest, SummariesSumUpToTheCurrentRowAndPutItBack)
{
    // Rows Qty 1, 2, 3.5, 4; the current row is the fourth.
    m_info.m_nGroupFirstRow = 2;
    m_info.m_nPageFirstRow = 3;
    m_info.m_nReportFirstRow = 1;
    struct Case
    {
        int summary;
        const char* text;
    };
    const Case cases[] = {
        {0, "4"}, {1, "5.5"}, {2, "3.5"}, {3, "6.5"}, {4, "2.75"}, {5, "3.5"}, {6, "2.166667"},
    };
    Main().SetAbsolutePosition(4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(Text("Qty", 0, 0, c.summary), c.text);
        EXPECT_EQ(Main().GetAbsolutePosition(), 4);
    }

    // From EOF and BOF every row from the start is summed, and the
    // recordset goes back to EOF or BOF.
    Main().MoveLast();
    Main().MoveNext();
    EXPECT_EQ(Text("Qty", 0, 0, 3), "110.5");
    EXPECT_TRUE(Main().IsEOF());
    Main().MoveFirst();
    Main().MovePrevious();
    EXPECT_EQ(Text("Qty", 0, 0, 6), "22.1");
    EXPECT_TRUE(Main().IsBOF());

    // A first row of 0 falls back to the row's own value.
    Main().SetAbsolutePosition(2);
    m_info.m_nReportFirstRow = 0;
    EXPECT_EQ(Text("Qty", 0, 0, 3), "2");
    // The sub data source sums its own rows.
    m_pSub->GetRecordset().SetAbsolutePosition(3);
    EXPECT_EQ(Text("Qty", 7, 0, 1, 1), "2.00"); // group first row 2: the second row alone
    EXPECT_EQ(Text("Qty", 7, 0, 2, 1), "0.00"); // page first row 3: nothing before it
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(RptFieldTest, HasNoDataOnlyWithoutSourcesAndSubBodies)
{
    CRptDrawInfo info;
    EXPECT_TRUE(info.HasNoData());
    CReport empty;
    info.m_pReport = &empty;
    EXPECT_TRUE(info.HasNoData());
    info.m_pReport = &m_report;
    EXPECT_FALSE(info.HasNoData());
    CReport subOnly;
    subOnly.AppendSubBody(std::make_unique<CRptSubBody>());
    info.m_pReport = &subOnly;
    EXPECT_FALSE(info.HasNoData());
}

FAB_BUSINESS_PROVIDERS(RptDataTest);
FAB_BUSINESS_PROVIDERS(RptFieldTest);
} // namespace
