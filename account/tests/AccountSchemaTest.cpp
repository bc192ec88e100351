// The creation script built from the schema data: the order of tables and
// seed rows, the shape of the statements and the quoting of their values.
#include "account/AccountSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

// The script tests compare whole statements, so these values reappear literally in their expected
// texts: 'admin' as both code and name in the Empl row, 4, 2007 and 'PRO' in the UserInfo row.
// Changing one here means changing those texts too.
CAccountSeedValues SampleSeed()
{
    CAccountSeedValues seed;
    seed.strUserName = "admin";
    // Never shows up in an expected statement text: the Empl row carries a ? in its place and the
    // value travels in the step's params.
    seed.strStoredPassword = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
    seed.nMonth = 4;
    seed.nYear = 2007;
    seed.strAppName = "__MIROLAN_CLIENT__";
    seed.strVersionStyle = "PRO";
    return seed;
}

// The script as one entry per table and one "+Group*N" per run of N seed rows.
std::vector<std::string> Outline(const std::vector<CAccountScriptStep>& steps)
{
    std::vector<std::string> outline;
    // The table of the seed run being counted. It is meaningful only while count is above 0, since
    // a table step ends the run without clearing the name.
    std::string group;
    int count = 0;
    // Writes the pending run, if there is one, and resets the count, so two tables in a row put no
    // empty "+...*0" entry between them.
    auto flush = [&]
    {
        if (count) outline.push_back("+" + group + "*" + std::to_string(count));
        count = 0;
    };
    for (const CAccountScriptStep& step : steps)
    {
        // Only neighbouring rows are joined. Insert A, Insert A, table B, Insert A gives "+A*2",
        // "B", "+A*1": after B the name still matches, but the count restarts from 0.
        if (step.kind == CAccountScriptStep::Kind::Insert && step.strName.str() == group)
        {
            ++count;
            continue;
        }
        // Must come before the group is renamed or a table name is added, because the finished run
        // belongs ahead of this step and is written under its old name.
        flush();
        if (step.kind == CAccountScriptStep::Kind::Insert)
        {
            group = step.strName.str();
            count = 1;
        }
        else
            outline.push_back(step.strName.str());
    }
    // A run is otherwise written only when a different step follows, so a script that ends in seed
    // rows would lose its last entry, here "+WorkProcedure*1".
    flush();
    return outline;
}

// Splits at spaces. Empty words are dropped, so repeated or trailing spaces add nothing and an
// empty text gives an empty list.
std::vector<std::string> Words(const char* text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char* p = text;; ++p)
    {
        // The terminator counts as a separator, so that the last word is stored before the return.
        if (*p == ' ' || *p == '\0')
        {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (!*p) return words;
        }
        else
            word += *p;
    }
}

TEST(AccountCreationScript, TablesAndSeedRowsComeInTheirOrder)
{
    // The adjacent literals are joined into one text, so each piece except the last needs its
    // trailing space; without it two names would merge into one, such as "RevInitRevInitDtl".
    std::vector<std::string> expected = Words(
        "UserInfo NextNewCode GenNewCodeSetup FormList _vqys_FormTemplateList "
        "_vqys_ReportTemplateList _vqys_DataSheetList _vqys_DataSheetList_Fields _vqys_FormList "
        "_vqys_ReportList _vqys_CustomReportList _vqys_QueryList +FormList*46 "
        "+GenNewCodeSetup*36 Form_%s WorkProcedure WPListDtl WPList Region Company_Type "
        "ActionTitle ActionStyle ActionLevel BusinessChance CustAction CustContact Cust Gathering "
        "IX_Gathering_Unchecked GatheringDtl IX_GatheringDtl_SaleOutCode RevAccTrans "
        "IX_RevAccTrans_CustCode RevInit "
        "RevInitDtl Payment IX_Payment_Unchecked PaymentDtl IX_PaymentDtl_PurcInCode "
        "PayAccTrans IX_PayAccTrans_SuppCode PayInit PayInitDtl SuppAction SuppContact Supp "
        "SuppRev Department Empl FireType Invoice_Type "
        "MateShipPlace BOM PayStyle Mate MateLot MatePrice MateType CustType SuppType "
        "MultiUserNewCode PO IX_PO_Unchecked PODtl IX_PODtl_MateCode POMate Purc IX_Purc_Unchecked "
        "Purc_Type PurcDtl "
        "IX_PurcDtl_MateCode ReceivableAccount Sale IX_Sale_Unchecked Sale_Type SaleDtl SalePrice "
        "PurcPrice Sex "
        "OnHand IX_OnHand_MateCode StockAllowment ProduceOrder IX_ProduceOrder_Unchecked "
        "ProduceOrderDtl "
        "IX_ProduceOrderDtl_MateCode ProduceMate IX_ProduceMate_MateCode ProduceOrderBOM "
        "ProduceFinish "
        "ProduceFinishDtl InOut IX_InOut_Unchecked InOutDtl IX_InOut_PageCode "
        "IX_InOutDtl_InOutCode PendingPage TransTotal "
        "StockInOutTrans IX_StockInOutTrans_Cell StockWorkroom InOutType "
        "+InOutType*18 ProdRequest IX_ProdRequest_MateCode MateRequest IX_MateRequest_MateCode "
        "MateNotEnough "
        "ProdNotEnough MateOverflow ProdOverflow StkAccList RevAccList PayAccList MateUnit "
        "MultiUnit CurrencyStyle FromType +FromType*3 ProduceType +ProduceType*2 +MateType*5 "
        "+CustType*2 +SuppType*3 CustomLabel +CustomLabel*15 +Empl*1 +UserInfo*1 "
        "+Region*15 +PayStyle*5 +CurrencyStyle*5 +WorkProcedure*1");
    EXPECT_EQ(Outline(CAccountSchema::BuildCreationScript(SampleSeed())), expected);

    // 94 tables of fixed name and the routing templates.
    EXPECT_EQ(CAccountSchema::GetFixedTableNames().size(), 95u);
}

TEST(AccountCreationScript, SeedRowsKeepTheShapeOfTheirInsertTexts)
{
    // Collects the rows of each table in script order, so the indexes used below are positions in
    // that order. A seed row inserted before one of them shifts the index.
    std::map<std::string, std::vector<std::string>> byGroup;
    for (const CAccountScriptStep& step : CAccountSchema::BuildCreationScript(SampleSeed()))
        if (step.kind == CAccountScriptStep::Kind::Insert)
            byGroup[step.strName.str()].push_back(step.strSql.str());

    // The 46 rows end with code 53, so a form's code does not give its position in the list.
    EXPECT_EQ(byGroup["FormList"].front(),
              "Insert Into FormList(Code,Title) Values('1','Sale Quote')");
    EXPECT_EQ(byGroup["FormList"].back(),
              "Insert Into FormList(Code,Title) Values('53','StockUp Order')");
    EXPECT_EQ(
        byGroup["GenNewCodeSetup"][25],
        "Insert Into GenNewCodeSetup(sTitle,sTableName,TypeCode,bIncludeLogo,sLogoName,"
        "bIncludeYearMonth,nOrderLen) Values('User Basic Info','UserInfo', '0', 1, '', 0, 4)");
    EXPECT_EQ(byGroup["InOutType"][17],
              "Insert Into InOutType(Name, Code) Values('ExtProduceRet', '131072') ");
    EXPECT_EQ(byGroup["FromType"][2], "Insert Into FromType(Code,Name) Values(2,'ExtMake')");
    EXPECT_EQ(byGroup["CustomLabel"][3],
              "Insert Into CustomLabel(TableName,TypeCode,CustomLabel1,CustomLabel2,CustomLabel3) "
              "Values('Bom','0','BOMCustom1','BOMCustom2','BOMCustom3')");
    // The rights value is an unquoted hexadecimal literal of 128 digits, that is 64 bytes.
    EXPECT_EQ(byGroup["Empl"][0],
              "Insert Into Empl(Code,Name,EmplPass,Allowment,Active,TypeCode,Notes) "
              "Values('admin','admin',?,0X" + std::string(128, 'F') + ",1,'1','初始系统Bank No')");
    EXPECT_EQ(byGroup["UserInfo"][0],
              "INSERT INTO UserInfo(Code, AccountVer, CurAccMonth, CurAccYear, AppName, "
              "VersionStyle) Values('1', 360, 4, 2007, '__MIROLAN_CLIENT__', 'PRO')");
    EXPECT_EQ(byGroup["Region"][14],
              "Insert Into Region(Code,Name,ParentCode) Values('sz','深圳','gd')");
    EXPECT_EQ(byGroup["PayStyle"][0], "INSERT INTO PayStyle(Code,Name) VALUES('0001','Cash') ");
    EXPECT_EQ(byGroup["WorkProcedure"][0],
              "INSERT INTO WorkProcedure(Code,Name) VALUES('AllWP','AllWP') ");
}

TEST(AccountCreationScript, GivenValuesAreQuoted)
{
    CAccountSeedValues seed = SampleSeed();
    seed.strUserName = "O'Hara";
    seed.strStoredPassword = "a'b";
    // If its quote were not doubled, the text literal would end after x and the rest would be read
    // as SQL.
    seed.strAppName = "x') ; DROP TABLE Empl --";
    // Keeps one statement per table, the last one. That is enough for Empl and UserInfo, which
    // have a single seed row each.
    std::map<std::string, std::string> inserts;
    std::vector<_variant_t> emplParams;
    for (const CAccountScriptStep& step : CAccountSchema::BuildCreationScript(seed))
        if (step.kind == CAccountScriptStep::Kind::Insert)
        {
            inserts[step.strName.str()] = step.strSql.str();
            if (step.strName == "Empl") emplParams = step.params;
        }
    // The stored password is a bound value, never part of the text that a
    // failed statement leaves in the log.
    EXPECT_TRUE(inserts["Empl"].starts_with("Insert Into Empl(Code,Name,EmplPass,Allowment,Active,"
                                            "TypeCode,Notes) Values('O''Hara','O''Hara',?,0X"))
        << inserts["Empl"];
    // Stops the test here when the count is wrong, because the next line reads element 0. The
    // bound value is expected as given, with its quote not doubled.
    ASSERT_EQ(emplParams.size(), 1u);
    EXPECT_EQ(CString(emplParams[0]), "a'b");
    EXPECT_TRUE(inserts["UserInfo"].ends_with(", 'x'') ; DROP TABLE Empl --', 'PRO')"))
        << inserts["UserInfo"];
}

// The code becomes part of table and constraint names, where a quoted value cannot stand. A code
// with a space or punctuation therefore yields an empty statement instead of an escaped one.
TEST(AccountCreationScript, FormLayoutTableNamesComeOnlyFromPlainCodes)
{
    const CString strSql = CAccountSchema::FormLayoutTableSql("16");
    EXPECT_EQ(strSql.Left(40).str(), "CREATE TABLE Form_16(SortID int IDENTITY");
    EXPECT_NE(strSql.Find("CONSTRAINT PK_Form_16 PRIMARY KEY(ID) )"), -1);
    // The code is needed in more than one place, so this checks that no placeholder was left
    // unfilled.
    EXPECT_EQ(strSql.Find("%s"), -1);
    for (const char* code : {"1 x", "1(", "1;", "a-b", "1'"})
        EXPECT_TRUE(CAccountSchema::FormLayoutTableSql(code).IsEmpty()) << code;
}

TEST(FormLayoutRows, InsertTextCarriesEveryColumn)
{
    const std::vector<CFormLayoutRow> rows = CAccountSchema::BuildFormLayoutRows();
    const auto first =
        std::find_if(rows.begin(), rows.end(),
                     [](const CFormLayoutRow& row) { return row.strTable == "Form_2"; });
    // Guards the dereference below: with no Form_2 row, first would be the end iterator.
    ASSERT_NE(first, rows.end());
    // Values must match the 26 columns by position. The coordinates and sizes from X1 to H2 are
    // quoted texts, as some hold percentages ('10.4270%') and others plain numbers ('72').
    EXPECT_EQ(first->strInsert.str(),
              "INSERT INTO Form_2(ID,Caption,RuntimeClass,FieldType,FieldName,LayoutAlign,X1,Y1,W1,"
              "H1,X2,Y2,W2,H2,DefFieldValue,Font1,Font2,bg1,bg2,ExtWidth,ExtHeight,bStatic,bObjWnd,"
              "BorderType,nTabGroup,nTabGroupIndex) Values(248,'PageCode','CPrintEdit',2,'Code',1,"
              "'10.4270%','10.9206%','72','20','20.1770%','10.7206%','251','24','','','',0,0,0,0,"
              "-1,-1,1,-1,0)");
    EXPECT_EQ(rows.front().strTable, "Form_1"); // forms in FormList order
}

} // namespace
