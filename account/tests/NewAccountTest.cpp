// A new account made by the creation script on each engine: its tables,
// keys and defaults, its seed rows and default form layouts, and the way the
// script reports and survives a failing statement.
#include "AccountTestSupport.h"
#include "account/AccountSchema.h"
#include "common/db/DatabaseError.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
// The program's log of database errors.
std::string ReadDatabaseLog()
{
    // If the log cannot be opened the result is an empty text. The tests that look for an entry
    // then fail, as the search finds nothing.
    std::ifstream in(DatabaseLogPath().GetString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CAccountSeedValues TestSeed()
{
    // Each call yields the same values, so a test can call this again to learn what the account
    // was made with.
    CAccountSeedValues seed;
    // Ends up as both the code and the name of the first employee.
    seed.strUserName = "Admin";
    // A stored password as the login code writes it (a salted hash).
    seed.strStoredPassword = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo";
    seed.nMonth = 4;
    seed.nYear = 2007;
    seed.strAppName = "__MIROLAN_CLIENT__";
    seed.strVersionStyle = "PRO";
    return seed;
}

// Brings table names to one case. PostgreSQL folds unquoted names to lower case while SQLite keeps
// them as written, so they could not be compared otherwise.
std::string Lower(std::string text)
{
    // The parameter is an unsigned char because tolower() is undefined for negative values, which
    // a plain char can have for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Runs each of its tests once per engine, with GetParam() telling which. A test starts from a
// database without the account's tables and makes them itself, by CreateAccount() or by calling
// the script directly when the failure is the subject.
class NewAccount : public NewAccountTest
{
protected:
    void CreateAccount()
    {
        // The script comes first because it creates the form layout tables that the second call
        // fills. An ASSERT leaves only this helper: the failure is recorded, but the calling test
        // goes on with its next statement.
        ASSERT_TRUE(CAccountSchema::RunCreationScript(m_db, TestSeed()));
        ASSERT_TRUE(CAccountSchema::InsertFormLayoutRows(m_db));
    }

    // The account's tables in creation order (SQLite) or by name (the
    // PostgreSQL catalogue keeps no creation order), in lower case.
    std::vector<std::string> Tables()
    {
        // On SQLite the filter drops the engine's internal tables, and rowid gives the order of
        // creation. On PostgreSQL the query is limited to the current schema, and to base tables
        // so that views do not count.
        std::vector<std::string> names =
            GetParam() == AccountEngine::Sqlite
                ? Column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                         "'sqlite%' ORDER BY rowid",
                         "name")
                : Column("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                         "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name",
                         "table_name");
        for (std::string& name : names)
            name = Lower(name);
        return names;
    }

    // The tables a whole new account holds: the fixed ones with the form
    // layout tables after the settings tables, in FormList order.
    static std::vector<std::string> ExpectedTables(const std::vector<std::string>& formCodes)
    {
        std::vector<std::string> names;
        for (const CString& name : CAccountSchema::GetFixedTableNames())
        {
            names.push_back(Lower(name.str()));
            // The layout tables are not among the fixed names, so they are put in here, directly
            // behind this table. The place matters on SQLite, where the order of creation is
            // compared.
            if (name == "_vqys_QueryList")
                for (const std::string& code : formCodes)
                    names.push_back("form_" + code);
        }
        return names;
    }

    // The error a statement run straight on the connection raises.
    std::string ErrorOf(const char* sql)
    {
        // Goes past the database wrapper, whose Execute() shows a failure in a box and logs it, so
        // that the test gets the error's own words. An exception of another type is not caught
        // here and fails the test.
        try
        {
            m_db.GetConnection()->Execute(sql);
        }
        catch (const DataError& e)
        {
            return e.Description().str();
        }
        // A text of its own for success, so that it cannot be confused with an error whose
        // description is empty.
        return "<no error>";
    }
};

TEST_P(NewAccount, HoldsEveryTableAndNoOther)
{
    CreateAccount();
    // An empty list shows that no statement reported a failure on the way; the script can return
    // true even when one did.
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());

    const std::vector<std::string> codes = Column("SELECT Code FROM FormList ORDER BY ID", "Code");
    ASSERT_EQ(codes.size(), 46u);
    std::vector<std::string> expected = ExpectedTables(codes);
    EXPECT_EQ(expected.size(), 141u); // 94 + the routing templates + 46 form layout tables
    // Tables() sorts by name on PostgreSQL, and comparing vectors depends on the order, so the
    // expected list has to be sorted as well.
    if (GetParam() != AccountEngine::Sqlite) std::sort(expected.begin(), expected.end());
    // Comparing the whole lists finds a missing table, an extra one and, on SQLite, one created at
    // the wrong moment.
    EXPECT_EQ(Tables(), expected);
    // The codes left out of the form list have no layout table.
    for (const char* missing : {"form_12", "form_14", "form_39", "form_47"})
        EXPECT_EQ(std::count(expected.begin(), expected.end(), missing), 0);
}

TEST_P(NewAccount, SeedRowsAreExactlyThoseGiven)
{
    CreateAccount();
    // The keys are in lower case to match what Tables() returns. A table that is not named here
    // and gets no layout rows must be empty.
    std::map<std::string, long> expected = {
        {"formlist", 46}, {"gennewcodesetup", 36}, {"inouttype", 18},
        {"fromtype", 3},  {"producetype", 2},      {"matetype", 5},
        {"custtype", 2},  {"supptype", 3},         {"customlabel", 15},
        {"empl", 1},      {"userinfo", 1},         {"region", 15},
        {"paystyle", 5},  {"currencystyle", 5},    {"workprocedure", 1},
    };
    // Adds one per layout row to its form's entry, which starts at 0 when first touched; form_29
    // ends up at 3.
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        ++expected[Lower(row.strTable.str())];
    // Runs over the tables the account really has, so that rows in an unexpected place are found
    // too. The contains() test keeps the lookup from adding entries to the map.
    for (const std::string& table : Tables())
        EXPECT_EQ(Count(table.c_str()), expected.contains(table) ? expected[table] : 0) << table;
}

TEST_P(NewAccount, HoldsTheDefaultLayoutOfEveryForm)
{
    CreateAccount();
    // Keyed by the table name as the schema spells it, which must equal "Form_" plus the code from
    // FormList.
    std::map<std::string, std::vector<std::string>> expected;
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        expected[row.strTable.str()].push_back(row.strCaption.str());
    ASSERT_EQ(expected.size(), 46u);
    size_t total = 0;
    for (const std::string& code : Column("SELECT Code FROM FormList ORDER BY ID", "Code"))
    {
        const std::string table = "Form_" + code;
        // The rows in the order a form loads them.
        const std::vector<std::string> captions =
            Column(CString("SELECT Caption FROM " + table + " ORDER BY SortID"), "Caption");
        EXPECT_EQ(captions, expected[table]) << table;
        // Summing over the forms in FormList shows that none is left out: a layout whose code is
        // missing there would make the total fall short of 504.
        total += captions.size();
    }
    EXPECT_EQ(total, 504u);
}

TEST_P(NewAccount, SeedValuesAsGiven)
{
    CreateAccount();
    const CAccountSeedValues seed = TestSeed();

    // The first employee: all rights, no stock rights, the stored password.
    Recordset empl;
    // The seed has exactly one employee, so the row the recordset opens on is the one meant.
    empl.Open("SELECT * FROM Empl", m_db.GetConnection());
    EXPECT_EQ(empl.GetCollect("Code"), _variant_t("Admin"));
    EXPECT_EQ(empl.GetCollect("Name"), _variant_t("Admin"));
    EXPECT_EQ(empl.GetCollect("EmplPass"), _variant_t(seed.strStoredPassword));
    EXPECT_EQ(empl.GetCollect("Notes"), _variant_t("初始系统Bank No"));
    EXPECT_EQ(Value("SELECT TypeCode FROM Empl", "TypeCode"), "1");
    // The cast goes through the variant's conversion to bool, so the check asks for the truth
    // value and not for a certain variant type.
    EXPECT_TRUE(static_cast<bool>(empl.GetCollect("Active")));
    // Without stock rights the column is NULL, not a block of zero bytes.
    EXPECT_TRUE(empl.GetCollect("StockAllowment").IsNull());
    const _variant_t allowment = empl.GetCollect("Allowment");
    // Asserted before GetBytes(), which needs an array of bytes to read from. All rights means 64
    // bytes of 0xFF, that is 512 set bits.
    ASSERT_EQ(allowment.vt, VT_ARRAY | VT_UI1);
    const std::vector<BYTE> bytes = allowment.GetBytes();
    EXPECT_EQ(bytes, std::vector<BYTE>(64, 0xFF));

    // The settings row: given values and the defaults of the others.
    Recordset info;
    info.Open("SELECT * FROM UserInfo", m_db.GetConnection());
    EXPECT_EQ(static_cast<long>(info.GetCollect("AccountVer")), 360);
    EXPECT_EQ(static_cast<long>(info.GetCollect("CurAccMonth")), 4);
    EXPECT_EQ(static_cast<long>(info.GetCollect("CurAccYear")), 2007);
    EXPECT_EQ(info.GetCollect("AppName"), _variant_t("__MIROLAN_CLIENT__"));
    EXPECT_EQ(info.GetCollect("VersionStyle"), _variant_t("PRO"));
    EXPECT_EQ(static_cast<long>(info.GetCollect("PriceDot")), 2);
    EXPECT_EQ(static_cast<long>(info.GetCollect("SaleRet_To_Sale")), 1);
    EXPECT_EQ(static_cast<long>(info.GetCollect("CurAccState")), 0);
    EXPECT_EQ(Value("SELECT Code FROM UserInfo", "Code"), "1");

    // Numbering layouts take their table's defaults beside the given columns.
    EXPECT_EQ(Column("SELECT sTableName, TypeCode, sLogoName, nOrderLen FROM GenNewCodeSetup "
                     "WHERE sLogoName = 'SQ' ORDER BY ID",
                     "TypeCode"),
              (std::vector<std::string>{"0", "4096"}));
    Recordset layout;
    layout.Open("SELECT * FROM GenNewCodeSetup WHERE sTableName = 'Empl'", m_db.GetConnection());
    EXPECT_FALSE(static_cast<bool>(layout.GetCollect("bIncludeLogo")));
    EXPECT_TRUE(static_cast<bool>(layout.GetCollect("bAutoCode")));
    EXPECT_TRUE(static_cast<bool>(layout.GetCollect("bIncludeTypeCode")));
    EXPECT_FALSE(static_cast<bool>(layout.GetCollect("bIncludeYearMonth")));
    EXPECT_EQ(static_cast<long>(layout.GetCollect("nOrderLen")), 4);

    EXPECT_EQ(Column("SELECT Code FROM Region WHERE ParentCode = 'gd' ORDER BY ID", "Code"),
              (std::vector<std::string>{"gz", "sz"}));
    // A top region has no parent at all; Value() gives "<null>" for it, which keeps it apart from
    // an empty parent code.
    EXPECT_EQ(Value("SELECT ParentCode FROM Region WHERE Code = 'cn'", "ParentCode"), "<null>");
    EXPECT_EQ(Value("SELECT CustomLabel1 FROM CustomLabel WHERE TableName = 'Mate' AND "
                    "TypeCode = '2'",
                    "CustomLabel1"),
              "Custom 1");
    EXPECT_EQ(Column("SELECT Code FROM InOutType ORDER BY ID", "Code").back(), "131072");
    EXPECT_EQ(Value("SELECT Name FROM FromType WHERE Code = 2", "Name"), "Outsourced");
    EXPECT_EQ(Value("SELECT Name FROM WorkProcedure", "Name"), "AllWP");

    // A default form layout row as a form loads it.
    Recordset form;
    form.Open("SELECT * FROM Form_2 ORDER BY SortID", m_db.GetConnection());
    EXPECT_EQ(static_cast<long>(form.GetCollect("ID")), 248);
    // Positions are stored as text with their percent sign. As a plain number, a share of the
    // client area could no longer be told from a count of pixels.
    EXPECT_EQ(form.GetCollect("X2"), _variant_t("20.1770%"));
    EXPECT_EQ(static_cast<long>(form.GetCollect("LayoutAlign")), 1);
    EXPECT_EQ(static_cast<long>(form.GetCollect("BorderType")), 1);
    EXPECT_EQ(form.GetCollect("Font1"), _variant_t(""));
    EXPECT_TRUE(static_cast<bool>(form.GetCollect("bStatic")));
    EXPECT_EQ(Column("SELECT DefFieldValue FROM Form_16 WHERE ID = 249", "DefFieldValue"),
              (std::vector<std::string>{"2"}));
    // The last row by SortID is the last one of the insert order, although its caption would come
    // early in the alphabet.
    EXPECT_EQ(Column("SELECT Caption FROM Form_13 ORDER BY SortID", "Caption").back(), "Contact");
}

struct LanguageCase
{
    int nCodePage;
    const char* cash;     // PayStyle '0001'
    const char* china;    // Region 'cn'
    const char* receipt;  // InOutType 1
    const char* material; // title of the first numbering layout
};

// A fixture of its own, so that the language tests form a separate suite and the tests of the base
// class are not repeated for it.
class NewAccountInLanguage : public NewAccount
{
protected:
    // Makes the account while the language is active and checks the
    // translated names; names not marked for translation stay as given.
    void CheckNames(const LanguageCase& c)
    {
        // The names are translated while the script runs and are stored in that form, so the
        // language has to be set before the account is made.
        GetLangTable().SetLanguage(c.nCodePage, FALSE);
        CreateAccount();
        // Back to English before anything is read, so what follows shows the stored texts and not
        // a translation made on reading. A failed ASSERT in CreateAccount() returns to this point,
        // so later tests still start in English.
        GetLangTable().SetLanguage(437, FALSE);
        EXPECT_EQ(Value("SELECT Name FROM PayStyle WHERE Code = '0001'", "Name"), c.cash);
        EXPECT_EQ(Value("SELECT Name FROM Region WHERE Code = 'cn'", "Name"), c.china);
        EXPECT_EQ(Value("SELECT Name FROM InOutType WHERE Code = '1'", "Name"), c.receipt);
        EXPECT_EQ(Value("SELECT sTitle FROM GenNewCodeSetup ORDER BY ID", "sTitle"), c.material);
        // This title and the two texts below must be the same in all three languages.
        EXPECT_EQ(Value("SELECT Title FROM FormList WHERE Code = '16'", "Title"), "Material");
        EXPECT_EQ(Value("SELECT Notes FROM Empl", "Notes"), "初始系统Bank No");
        EXPECT_EQ(Value("SELECT Name FROM WorkProcedure", "Name"), "AllWP");
    }
};

// English reads its file too: the Chinese region names come out in English.
TEST_P(NewAccountInLanguage, English)
{
    CheckNames({437, "Cash", "China", "Purchase In", "Material"});
}

TEST_P(NewAccountInLanguage, SimplifiedChinese)
{
    CheckNames({936, "现金", "中国", "采购入库", "物料"});
}

TEST_P(NewAccountInLanguage, TraditionalChinese)
{
    // The word for material is written alike in both Chinese scripts, so the other three names are
    // what tells this language from Simplified Chinese.
    CheckNames({950, "現金", "中國", "採購入庫", "物料"});
}

TEST_P(NewAccount, KeysAndDefaultsOfRepresentativeTables)
{
    CreateAccount();
    // The seed holds 'cn', so the refusal of 'CN' shows that keys ignore case. The constraint is
    // called PK_City although the table is Region, and both engines must report it in these same
    // words.
    EXPECT_NE(ErrorOf("INSERT INTO Region (Code, Name) VALUES ('CN', 'x')")
                  .find("Violation of PRIMARY KEY constraint 'PK_City'"),
              std::string::npos);
    EXPECT_NE(ErrorOf("INSERT INTO Form_2 (ID, Caption) VALUES (248, 'again')")
                  .find("Violation of PRIMARY KEY constraint 'PK_Form_2'"),
              std::string::npos);
    EXPECT_EQ(ErrorOf("INSERT INTO WPList (Code, Name) VALUES ('R1', 'Routing')"), "<no error>");
    // Differs from the row just added only in the case of its code.
    EXPECT_NE(ErrorOf("INSERT INTO WPList (Code, Name) VALUES ('r1', 'Again')")
                  .find("Violation of PRIMARY KEY constraint 'PK_WPList'"),
              std::string::npos);

    // The stored password column holds a whole hash: 128 bytes fit, 129 not.
    const std::string fits = "UPDATE Empl SET EmplPass = '" + std::string(128, 'h') + "'";
    // One byte over the limit, so the pair of updates pins the column's length exactly. SQLite
    // does not enforce declared lengths by itself, yet the same message is expected from both
    // engines.
    const std::string tooLong = "UPDATE Empl SET EmplPass = '" + std::string(129, 'h') + "'";
    EXPECT_EQ(ErrorOf(fits.c_str()), "<no error>");
    EXPECT_NE(ErrorOf(tooLong.c_str()).find("String or binary data would be truncated."),
              std::string::npos);

    // Defaults of a page line, a page header and a stock cell.
    m_db.Execute("INSERT INTO SaleDtl (SaleCode, MateCode) VALUES ('S1', 'M1')");
    // The line above was added before its page header exists, which the tables must accept.
    m_db.Execute("INSERT INTO Sale (Code) VALUES ('S1')");
    m_db.Execute("INSERT INTO Purc (Code) VALUES ('P1')");
    m_db.Execute("INSERT INTO OnHand (StockCode, MateCode) VALUES ('ST', 'M1')");
    // Only the first ten characters, the date, are compared; a time of day may follow them.
    EXPECT_EQ(Value("SELECT ShipDate FROM SaleDtl", "ShipDate").substr(0, 10), "2005-06-01");
    EXPECT_EQ(Value("SELECT CreditDays FROM Sale", "CreditDays"), "30");
    // The two kinds of page header differ here: a sale starts with 30 credit days, a purchase with
    // none given.
    EXPECT_EQ(Value("SELECT CreditDays FROM Purc", "CreditDays"), "<null>");
    // The default matches the name of the single seeded work procedure.
    EXPECT_EQ(Value("SELECT WP FROM OnHand", "WP"), "AllWP");
    // Empty but not NULL, which Value() would give as "<null>".
    EXPECT_EQ(Value("SELECT Lot FROM OnHand", "Lot"), "");
    // The wrapper's Execute() reports a failure in a box, so an empty list also proves that the
    // four inserts above went through.
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(NewAccount, MakingItOverAnExistingAccountStopsAtTheFirstTable)
{
    CreateAccount();
    // Clears away what making the first account may have shown, so that the count below belongs to
    // the second run alone.
    TakeBoxes();
    // The very first statement meets a table that is already there and the script gives up, so no
    // seed row is added twice; the two counts at the end confirm this.
    EXPECT_FALSE(CAccountSchema::RunCreationScript(m_db, TestSeed()));
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box leaves the SQL text out, while the log must hold it for whoever looks into the
    // failure.
    EXPECT_EQ(boxes[0].find("CREATE TABLE"), std::string::npos) << "no statement for the user";
    EXPECT_NE(ReadDatabaseLog().find("CREATE TABLE UserInfo"), std::string::npos);
    EXPECT_EQ(Count("GenNewCodeSetup"), 36);
    EXPECT_EQ(Count("FormList"), 46);
}

TEST_P(NewAccount, AFailingStatementIsShownAndTheNextOneRuns)
{
    // The 13th statement is the first FormList row.
    ::Connection::FailStatementAfter(13);
    // Still true: a seed row that fails is reported and skipped, unlike a table that cannot be
    // created.
    EXPECT_TRUE(CAccountSchema::RunCreationScript(m_db, TestSeed()));
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(ReadDatabaseLog().find("CADODatabase::Execute"), std::string::npos);
    EXPECT_NE(ReadDatabaseLog().find("Values('1','Sale Quote')"), std::string::npos);
    // 46 less the one row that failed. The layout tables are made from the rows of FormList, so
    // its table is missing too, which gives 141 - 1 = 140.
    EXPECT_EQ(Count("FormList"), 45);
    EXPECT_EQ(Tables().size(), 140u); // no Form_1
    // This row is seeded after the failed one, so its presence shows that the script carried on.
    EXPECT_EQ(Count("WorkProcedure"), 1);
}

TEST_P(NewAccount, AFormListThatCannotBeReadEndsTheCreation)
{
    // 12 tables, 46 + 36 seed rows, then the read of FormList.
    ::Connection::FailStatementAfter(95);
    // 12 + 46 + 36 = 94 statements succeed and the 95th fails. Without the form codes the script
    // cannot know which layout tables to make, so this failure ends it.
    EXPECT_FALSE(CAccountSchema::RunCreationScript(m_db, TestSeed()));
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].find("Select * from FormList"), std::string::npos);
    EXPECT_NE(ReadDatabaseLog().find("Select * from FormList"), std::string::npos);
    // Only the tables made before the read exist; what was created stays in place.
    EXPECT_EQ(Tables().size(), 12u);
}

// Tests written with TEST_P run only for the values given here, so a further engine has to be
// added in both lists. The last argument supplies the engine's name for the test names.
INSTANTIATE_TEST_SUITE_P(Engines, NewAccount,
                         ::testing::Values(AccountEngine::Sqlite, AccountEngine::Postgres),
                         AccountEngineName);
// The derived fixture is a suite of its own and does not inherit the values above. Its three
// languages on two engines make six runs.
INSTANTIATE_TEST_SUITE_P(Engines, NewAccountInLanguage,
                         ::testing::Values(AccountEngine::Sqlite, AccountEngine::Postgres),
                         AccountEngineName);

} // namespace
