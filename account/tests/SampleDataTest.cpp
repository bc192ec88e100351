// The demonstration data on a fresh account of each provider: the rows of
// every step, the materials it sets up, a stopped set of numbered rows, a
// second run whose refused statements are each reported, and names that
// carry a quote.
#include "account/SampleData.h"
#include "testing/fixtures/BusinessFixture.h"

#include <string>
#include <vector>

namespace
{

class SampleDataTest : public BusinessTest
{
protected:
    // The rows the fill adds to each table.
    struct Counts
    {
        long stocks, workrooms, empl, wp, wpLines, lots, boms;
        bool operator==(const Counts&) const = default;
    };
    Counts Now()
    {
        return {Count("StockWorkroom"), Count("Department"), Count("Empl"), Count("WorkProcedure"),
                Count("WPListDtl"),     Count("MateLot"),    Count("BOM")};
    }
    static Counts Minus(const Counts& a, const Counts& b)
    {
        return {a.stocks - b.stocks, a.workrooms - b.workrooms, a.empl - b.empl, a.wp - b.wp,
                a.wpLines - b.wpLines, a.lots - b.lots, a.boms - b.boms};
    }
    // Every material the fill names, of the types its updates select, and
    // a device.
    void AllMaterials()
    {
        for (const char* psz : {"PD0001", "PD0002"})
            Build().Mate(psz, {.typeCode = "1"});
        for (const char* psz : {"SPD0001", "SPD0002", "SPD0003"})
            Build().Mate(psz, {.typeCode = "16"});
        for (const char* psz :
             {"MA0001", "MA0002", "MA0003", "SE0002", "SE0003", "SE0004", "SE0005"})
            Build().Mate(psz, {.typeCode = "2"});
        Build().Mate("DV0001", {.typeCode = "4"});
    }
    // Rows of lots, bills and work-procedure lines that name a material the
    // account does not hold.
    long RowsOfMissingMaterials()
    {
        return CountWhere("WPListDtl", "MateCode NOT IN (SELECT Code FROM Mate)") +
               CountWhere("MateLot", "MateCode NOT IN (SELECT Code FROM Mate)") +
               CountWhere("BOM", "ProdCode NOT IN (SELECT Code FROM Mate) OR MateCode NOT IN "
                                 "(SELECT Code FROM Mate)");
    }
    long CountWhere(const char* pszTable, const char* pszCondition)
    {
        return static_cast<long>(
            Number(CString("SELECT COUNT(*) FROM ") + pszTable + " WHERE " + pszCondition));
    }
};

// Stops the set after a given number of rows, as Cancel does.
class StopAfter : public CSampleRowHook
{
public:
    explicit StopAfter(int nRows) : m_nRows(nRows) {}
    void BeginSet() override { ++m_nSets; }
    BOOL BeforeRow(int nRow, int) override { return m_nSets != 1 || nRow <= m_nRows; }

private:
    int m_nRows;
    int m_nSets = 0;
};

TEST_P(SampleDataTest, FillWritesEveryStepsRows)
{
    AllMaterials();
    const Counts before = Now();
    CSampleData().Fill(3);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(Minus(Now(), before), (Counts{4, 2, 3, CSampleData::kWorkProcedures, 7, 7, 24}));

    EXPECT_EQ(Text("SELECT Name FROM StockWorkroom WHERE Code='Product Stock'"), "Product Stock");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Empl WHERE Name IN ('Employee1','Employee2','Employee3')"),
              "3");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM WorkProcedure WHERE Name='Work Procedure5'"), "1");
    EXPECT_EQ(Text("SELECT Workroom FROM WPListDtl WHERE MateCode='PD0001' AND WP='Work Procedure5'"),
              "Final Workroom");
    EXPECT_EQ(Number("SELECT Qty FROM BOM WHERE ProdCode='PD0001' AND MateCode='SE0004'"), 10.5);
    EXPECT_EQ(Number("SELECT Price FROM MateLot WHERE MateCode='SPD0003' AND Lot='P01'"), 6.23);
    EXPECT_NE(Text("SELECT Name FROM UserInfo"), "");

    // The materials of each type get their stock, supplier and price.
    EXPECT_EQ(Text("SELECT StockCode || '|' || Unit || '|' || FromType || '|' || LastSuppCode "
                   "FROM Mate WHERE Code='SPD0002'"),
              "WIP Stock|pcs|2|Processor1");
    EXPECT_EQ(Number("SELECT Price FROM Mate WHERE Code='PD0001'"), 100);
    EXPECT_EQ(Text("SELECT LastSuppCode FROM Mate WHERE Code='MA0002'"), "Supplier2");
    EXPECT_EQ(Text("SELECT LastSuppCode FROM Mate WHERE Code='MA0003'"), "Supplier1");
    EXPECT_EQ(Number("SELECT LeastQty FROM Mate WHERE Code='MA0003'"), 5);
    EXPECT_EQ(Text("SELECT StockCode FROM Mate WHERE Code='DV0001'"), "Device Stock");
    EXPECT_EQ(Number("SELECT Price FROM Mate WHERE Code='DV0001'"), 90);
}

// Lots, bills and work-procedure lines are written for the materials the
// account holds only: none hangs on a code the account lacks, where a
// material given that code later would find rows it was never given.
TEST_P(SampleDataTest, RowsOfMaterialsTheAccountLacksAreNotWritten)
{
    Build()
        .Mate("PD0001", {.typeCode = "1"})
        .Mate("SPD0002", {.typeCode = "16"})
        .Mate("MA0002", {.typeCode = "2"});
    CSampleData().Fill(1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(RowsOfMissingMaterials(), 0);
    EXPECT_EQ(Number("SELECT Qty FROM BOM WHERE ProdCode='PD0001' AND MateCode='SPD0002'"), 3);
    EXPECT_EQ(Number("SELECT Qty FROM BOM WHERE ProdCode='SPD0002' AND MateCode='MA0002'"), 2.2);
    EXPECT_EQ(Number("SELECT Price FROM MateLot WHERE MateCode='SPD0002' AND Lot='P01'"), 8);
    EXPECT_EQ(CountWhere("WPListDtl", "MateCode='PD0001'"), 2);
}

TEST_P(SampleDataTest, NoEmployeesWithACountOfZero)
{
    const long nEmpl = Count("Empl");
    CSampleData().Fill(0);
    EXPECT_EQ(Count("Empl"), nEmpl);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(SampleDataTest, AStoppedSetEndsItAndTheRestIsStillWritten)
{
    const Counts before = Now();
    StopAfter hook(2);
    CSampleData(&hook).Fill(10);
    EXPECT_EQ(Minus(Now(), before), (Counts{4, 2, 2, CSampleData::kWorkProcedures, 0, 0, 0}));
}

TEST_P(SampleDataTest, ASecondRunReportsEachRefusalAndGoesOn)
{
    AllMaterials();
    CSampleData().Fill(2);
    ASSERT_EQ(TakeBoxes(), std::vector<std::string>{});
    const Counts before = Now();
    CSampleData().Fill(2);
    // Stocks, workrooms, work-procedure lines, lots and bills are refused
    // one by one. The numbering gives plain numbers here, so each numbered
    // row takes its name as code: the first row of each set is refused
    // again and ends that set.
    EXPECT_EQ(TakeBoxes().size(), 4u + 2u + 1u + 1u + 7u + 7u + 24u);
    EXPECT_EQ(Minus(Now(), before), (Counts{0, 0, 0, 0, 0, 0, 0}));
}

TEST_P(SampleDataTest, NamesWithAQuoteAreStoredAsTheyAre)
{
    EXPECT_EQ(CSampleData().InsertNumberedRows("O'Brien ", "Empl", 2, "TypeCode", 0), 2);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Empl WHERE Name='O''Brien 2' AND TypeCode='0'"), "1");
    // A table name that is not plain reaches no statement.
    EXPECT_EQ(CSampleData().InsertNumberedRows("X", "Empl; DROP TABLE Mate", 1, "", ""), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

FAB_BUSINESS_PROVIDERS(SampleDataTest);

} // namespace
