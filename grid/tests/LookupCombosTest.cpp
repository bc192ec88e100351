// The business lookup combos as configuration (query, table, order,
// columns, key and name columns, conditions, tree levels, type codes) once
// their windows exist, and the behaviour their set-ups give them.
#include "LookupTest.h"

#include "grid/DLDBTreeCtrl.h"
#include "grid/DLTreeListWnd.h"
#include "grid/LookupCombos.h"

#include <memory>
#include <string>

namespace
{

constexpr UINT kCombosId = 500;

// What one combo class must look like once its window exists. A null title marks a combo with a
// tree and no list, and the list fields of such a row are not compared.
struct SetupCase
{
    // Run-time class name, which Make turns into an object through CRuntimeClass::FromName.
    const char* cls;
    int style;
    int rights;
    int addEdit;
    const char* title;
    // Only the start is compared, case included, so the rest of a long query can change without
    // touching the table.
    const char* sqlStart; // the query begins with this
    const char* table;
    const char* orderBy;
    // Null leaves the columns unchecked, as in the CFixInCombo and CInOutCombo rows.
    const char* columns; // FieldName=FullFieldName:type:format:width:hidden, "|" between
    const char* keyField;
    int nameCol;
    const char* typeCondition;
    const char* extraCondition;
    const char* links;
    const char* levels; // table>listField per level, "," between; "-" no tree
    // Compared only where the combo has a tree, so the value has no effect in rows whose levels
    // are "-".
    bool multiSelection;
};

// The columns of a list as one text.
std::string Columns(const CDLDBGrid& grid)
{
    // Flattening the columns lets one string comparison cover their number, order and settings,
    // and a failure prints both lists in full.
    std::string s;
    for (int c = 0; c < grid.GetFieldCount(); ++c)
    {
        const CDLGridField f = grid.GetFieldInfo(c);
        // Four 32-bit ints with their colons take at most 48 characters, so 64 bytes hold them and
        // the terminator.
        char sz[64];
        std::snprintf(sz, sizeof sz, ":%d:%d:%d:%d", f.FieldType, f.FieldFormat, f.FieldWidth,
                      f.IsHidden);
        if (c) s += "|";
        s += f.FieldName.str();
        // The full name appears only when it is set: a plain column gives "Code:2:0:75:0", a
        // joined one "Name=Mate.Name:2:0:75:0".
        if (!f.FullFieldName.IsEmpty()) s += "=" + f.FullFieldName.str();
        s += sz;
    }
    return s;
}

// Joins the two parallel level arrays by index, for example
// "CustType>Cust.TypeCode,Region>Cust.RegionCode". No tree gives "-", while a tree without levels
// gives an empty text, so the two cases stay distinct.
std::string Levels(const CDLDBTreeCtrl* pTree)
{
    if (!pTree) return "-";
    std::string s;
    for (size_t i = 0; i < pTree->m_LevelTables.size(); ++i)
    {
        if (i) s += ",";
        s += pTree->m_LevelTables[i].str() + ">" + pTree->m_LevelListFields[i].str();
    }
    return s;
}

// The list as it stands with the price right: ten columns, of which LastPurcPrice, SalePrice and
// Price at indexes 4 to 6 drop out without it.
const char* const kMateCols = "Code:2:0:75:0|Name=Mate.Name:2:0:75:0|Script=Mate.Script:2:0:75:0|"
                              "Unit=Mate.Unit:2:0:75:0|LastPurcPrice:5:1:75:0|SalePrice:5:1:75:0|"
                              "Price:5:1:75:0|Custom1=Mate.Custom1:2:0:1:0|"
                              "Custom2=Mate.Custom2:2:0:1:0|Custom3=Mate.Custom3:2:0:1:0";
// Shared by CExtProduceCombo and COEMProduceCombo, whose rows differ in title and in the typecode
// condition.
const char* const kProduceCols =
    "Code:2:0:75:0|BeginDate:3:2:75:0|EndDate:3:2:75:0|MateCode=ProduceOrderDtl.MateCode:2:0:75:0|"
    "Name=Mate.Name:2:0:75:0|Script=Mate.Script:2:0:75:0|Unit=Mate.Unit:2:0:75:0|"
    "Lot=ProduceOrderDtl.Lot:2:0:75:0|Qty=ProduceOrderDtl.Qty:0:1:75:0";
const char* const kStockLineCols =
    "MateCode=InOutDtl.MateCode:2:0:75:0|Name=Mate.Name:2:0:75:0|Script=Mate.Script:2:0:75:0|"
    "Unit=Mate.Unit:2:0:75:0|Lot=InOutDtl.Lot:2:0:75:0|Qty=InOutDtl.Qty:0:1:75:0";

// Conditions are compared exactly, so the blanks at the start and end of texts such as " POCode=''
// " are part of the expected value.
const SetupCase kCases[] = {
    {"CCurrencyCombo", 1, 11, 1, "CurrencyStyle", "SELECT * FROM CurrencyStyle ", "CurrencyStyle",
     "Code", "Code:2:0:75:0|Name:2:0:95:0", "Code", 1, "", "", "", "-", true},
    {"CCustCombo", 1, 14, 1, "Customer List", "Select * from Cust", "Cust", "",
     "Code:2:0:75:0|Name:2:0:75:0|Notes:10:0:75:0", "Code", 1, "", "", "",
     "CustType>Cust.TypeCode,Region>Cust.RegionCode", false},
    {"CCustTypeCombo", 0, -1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -1, nullptr,
     nullptr, nullptr, "CustType>TypeCode", false},
    {"CDepartmentCombo", 1, 2, 1, "Department List", "Select Department.* from Department ",
     "Department", "Department.TypeCode,Department.Code",
     "Code:2:0:75:0|Name:2:0:75:0|Notes:10:0:75:0", "Code", 1, "", "", "", "-", true},
    {"CExtProduceCombo", 1, 46, 0, "ExtProduct List", "Select ProduceOrder.Code,", "ProduceOrder",
     "", kProduceCols, "Code", 0, " produceorder.typecode='1' ", "", "", "-", true},
    {"CFixInCombo", 1, -1, 0, "InOut List", "Select InOut.*,InOutDtl.Payed,", "InOut",
     "InOut.TypeCode,InOut.Code", nullptr, "Code", 0, "inout.typecode='7'", "InOut.Checked=1", "",
     "-", true},
    {"CInOutCombo", 1, -1, 0, "InOut List", "Select InOut.*,InOutDtl.Payed,", "InOut",
     "InOut.TypeCode,InOut.Code", nullptr, "Code", 0, "", "InOut.Checked=1", "", "-", true},
    {"CLotCombo", 1, 11, 0, "Lot List", "Select * from MateLot", "MateLot", "",
     "MateCode:2:0:75:1|Lot:2:0:75:0|Notes:10:0:75:0", "Lot", 1, "", "", "MateCode", "-", true},
    {"CMateCombo", 1, 11, 1, "Material List", "SELECT * FROM Mate ", "Mate", "Code", kMateCols,
     "Code", 0, "", "", "", "MateType>TypeCode,FromType>FromType,StockWorkroom>StockCode", true},
    {"CMateTypeCombo", 0, -1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -1, nullptr,
     nullptr, nullptr, "MateType>TypeCode", false},
    {"COEMProduceCombo", 1, 46, 0, "OEMProduct List", "Select ProduceOrder.Code,", "ProduceOrder",
     "", kProduceCols, "Code", 0, " produceorder.typecode='2' ", "", "", "-", true},
    {"COnHandCombo", 3, -1, 0, "OnHand List", "Select OnHand.*, Mate.Name,", "OnHand", "",
     "MateCode:2:0:75:0|Name=Mate.Name:2:0:75:0|Script=Mate.Script:2:0:75:0|"
     "Unit=Mate.Unit:2:0:75:0|Lot:2:0:75:0|Qty:0:0:75:0|OnHandBad:0:0:75:0|"
     "Custom1=Mate.Custom1:2:0:1:0|Custom2=Mate.Custom2:2:0:1:0|Custom3=Mate.Custom3:2:0:1:0",
     "MateCode", 0, " OnHand.StockCode='STK0003' ", "", "", "-", true},
    {"CPOCombo", 28, -1, 0, "Produce Plan List", "Select PO.Code,PO.BeginDate,", "PO", "",
     "Code:2:0:75:0|BeginDate:3:2:75:0|EndDate:3:2:75:0|MateCode=PODtl.MateCode:2:0:75:0|"
     "Name=Mate.Name:2:0:75:0|Script=Mate.Script:2:0:75:0|Unit=Mate.Unit:2:0:75:0|"
     "Qty=PODtl.Qty:0:1:75:0",
     "Code", 0, "", "", "", "-", true},
    {"CPODtlCombo", 28, -1, 0, "Produce Paln Dtl", "Select PODtl.*, Sale.CustCode,", "PODtl", "",
     "MateCode:2:0:75:0|Name=Mate.Name:2:0:75:0|Script=Mate.Script:2:0:75:0|"
     "Unit=Mate.Unit:2:0:75:0|Qty:0:1:75:0|SaleCode:2:0:75:0|CustCode:2:0:75:0",
     "MateCode", 0, " POCode='' ", "", "", "-", true},
};

class LookupCombosTest : public LookupTest
{
protected:
    void TearDown() override
    {
        // The combo is a child window of m_parent, so it goes before the base fixture takes its
        // own state down.
        m_pCombo.reset();
        LookupTest::TearDown();
    }

    // Creates a combo by class name and replaces the one held before, so references from an
    // earlier Make, to the combo or its list, are dead after this call. pszClass must name a
    // dynamically creatable class derived from CDLLookupCombo. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    CDLLookupCombo& Make(const char* pszClass, void (*before)(CDLLookupCombo&) = nullptr)
    {
        const CRuntimeClass* pClass = CRuntimeClass::FromName(pszClass);
        EXPECT_NE(pClass, nullptr) << pszClass;
        m_pCombo.reset(static_cast<CDLLookupCombo*>(pClass->CreateObject()));
        // Runs between construction and Create, the last moment at which a setting can count for
        // the list built and queried during creation.
        if (before) before(*m_pCombo);
        EXPECT_TRUE(m_pCombo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 20, 220, 40),
                                     &m_parent, kCombosId));
        Pump();
        return *m_pCombo;
    }

    std::unique_ptr<CDLLookupCombo> m_pCombo;
};

TEST_P(LookupCombosTest, EachSetUpGivesItsDropDownAndList)
{
    // With the third argument left at its default the price columns are present, which the
    // CMateCombo row relies on.
    Allow(8, 0);
    for (const SetupCase& c : kCases)
    {
        SCOPED_TRACE(c.cls);
        CDLLookupCombo& combo = Make(c.cls);
        // The static_cast in Make checks nothing, so the class is verified here before the combo
        // is used further.
        ASSERT_TRUE(combo.IsKindOf(RUNTIME_CLASS(CDLLookupCombo)));
        CDLTreeListWnd* pWnd = combo.GetDropDown();
        ASSERT_NE(pWnd, nullptr);
        EXPECT_EQ(pWnd->m_bCreateGrid, c.style);
        EXPECT_EQ(pWnd->GetAllowmentNo(), c.rights);
        EXPECT_EQ(pWnd->m_bAddEditEnabled, c.addEdit);
        EXPECT_EQ(pWnd->m_bRequeryOnCreate, 1);
        // The drop-down points back at the combo that owns it.
        EXPECT_EQ(pWnd->m_pLookupCombo, &combo);
        EXPECT_EQ(Levels(pWnd->GetTree()), c.levels);
        if (CDLDBTreeCtrl* pTree = pWnd->GetTree())
        {
            EXPECT_EQ(pTree->GetMultiSelection(), c.multiSelection);
            EXPECT_NE(pTree->GetEditDialog(), nullptr);
        }
        CDLDBGrid* pGrid = combo.GetListGrid();
        // Rows for tree-only combos end here: there must be no list, and the fields below are null
        // for them.
        if (!c.title)
        {
            EXPECT_EQ(pGrid, nullptr);
            continue;
        }
        ASSERT_NE(pGrid, nullptr);
        EXPECT_STREQ(pGrid->GetTitle(), c.title);
        // Find gives 0 only for a match at the very start; a text that is missing gives -1 and
        // fails as well.
        EXPECT_EQ(pGrid->SQLText.Find(c.sqlStart), 0) << pGrid->SQLText.str();
        EXPECT_STREQ(pGrid->TableName, c.table);
        EXPECT_STREQ(pGrid->OrderBy, c.orderBy);
        if (c.columns)
        {
            EXPECT_EQ(Columns(*pGrid), c.columns);
        }
        ASSERT_EQ(pGrid->KeyFieldList.GetSize(), 1);
        EXPECT_STREQ(pGrid->KeyFieldList[0], c.keyField);
        EXPECT_EQ(pGrid->NameColumn, c.nameCol);
        EXPECT_STREQ(pGrid->TypeCondition, c.typeCondition);
        EXPECT_STREQ(pGrid->ExtraCondition, c.extraCondition);
        // Only the CLotCombo row expects a link, MateCode; the other lists have an empty one.
        EXPECT_STREQ(pGrid->GetParentFieldList(), c.links);
    }
}

TEST_P(LookupCombosTest, WithoutThePriceRightTheMaterialListHasNoPrices)
{
    Allow(8, 0, false);
    CDLDBGrid& grid = *Make("CMateCombo").GetListGrid();
    // Ten columns less the three prices leave seven, and Custom1 moves from index 7 to 4.
    EXPECT_EQ(grid.GetFieldCount(), 7);
    EXPECT_EQ(grid.GetFieldIndex("Custom1"), 4);
    EXPECT_EQ(grid.GetFieldIndex("Price"), -1);
}

TEST_P(LookupCombosTest, StockPageTypeCodesNarrowTheListsAndTheLookupsWork)
{
    // One page for each way of being admitted or refused: IN1 is checked and of type 2, OUT1 is
    // checked but of type 3, and OPEN has type 2 but is not checked.
    Build()
        .StockPage("IN1", {.checked = 1, .typeCode = "2"})
        .StockPage("OUT1", {.checked = 1, .typeCode = "3"})
        .StockPage("OPEN", {.checked = 0, .typeCode = "2"});
    // Serves both combos below, so CFixInCombo must stay derived from CInOutCombo for the cast to
    // hold. Having no captures, the lambda converts to the plain function pointer Make takes.
    auto addTwo = [](CDLLookupCombo& c) { static_cast<CInOutCombo&>(c).AddTypeCode(2); };

    // CInOutCombo: the list was queried before its codes apply, so it
    // shows every checked page until it is queried again.
    CDLLookupCombo& inOut = Make("CInOutCombo", addTwo);
    CDLDBGrid& inOutList = *inOut.GetListGrid();
    EXPECT_STREQ(inOutList.TypeCondition, "inout.typecode='2'");
    // IN1 and OUT1; the extra condition InOut.Checked=1 keeps OPEN out even before the type code
    // applies.
    EXPECT_EQ(inOutList.GetRowCount(), 2) << "checked pages only";
    inOut.RequeryList();
    ASSERT_EQ(inOutList.GetRowCount(), 1);
    EXPECT_STREQ(inOutList.GetCellText(0, 0), "IN1");
    // Codes added after creation change nothing.
    static_cast<CInOutCombo&>(inOut).AddTypeCode(3);
    // OUT1 has type 3 and would appear as a second row if the late code had reached the condition.
    inOut.RequeryList();
    EXPECT_EQ(inOutList.GetRowCount(), 1);
    // The lookup runs without an error and finds a page of any type.
    inOut.SetCode("OUT1");
    // A failing query would show a message box, so an empty box list means the lookup's SQL was
    // valid.
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_STREQ(inOut.GetEditText(), "OUT1");

    // CFixInCombo: the list is narrowed at once and always admits type 7.
    Build().StockPage("FIX7", {.checked = 1, .typeCode = "7"});
    // Make destroys the CInOutCombo here, so inOut and inOutList must not be used from this point
    // on.
    CDLLookupCombo& fixIn = Make("CFixInCombo", addTwo);
    CDLDBGrid& fixInList = *fixIn.GetListGrid();
    // The set-up adds 7 after the caller's 2, so it is found at the end of the list.
    EXPECT_EQ(static_cast<CInOutCombo&>(fixIn).GetTypeCodeList().back(), 7);
    // IN1 matches type 2 and FIX7 type 7, without a second query; OUT1 is left out. The order is
    // by type code and then code, which fixes the row numbers below.
    ASSERT_EQ(fixInList.GetRowCount(), 2);
    EXPECT_STREQ(fixInList.GetCellText(0, 0), "IN1");
    EXPECT_STREQ(fixInList.GetCellText(1, 0), "FIX7");
    // OUT1 is not in the narrowed list, and looking it up must still raise no error.
    fixIn.SetCode("OUT1");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(LookupCombosTest, OnHandAndPlanLinesListOnlyWhatTheirDefaultConditionsAdmit)
{
    // One material on hand in two stocks with different lots, so the lot in a row tells which
    // stock the condition let through.
    Build()
        .Stock("STK0003")
        .Stock("STK0004")
        .Mate("M1", {.name = "Bolt"})
        .OnHand("STK0003", "M1", "L1", 3)
        .OnHand("STK0004", "M1", "L2", 5);
    CDLLookupCombo& onHand = Make("COnHandCombo");
    ASSERT_EQ(onHand.GetListGrid()->GetRowCount(), 1);
    // Column 4 is Lot, after MateCode, Name, Script and Unit.
    EXPECT_STREQ(onHand.GetListGrid()->GetCellText(0, 4), "L1");
    // The new condition replaces the default one. Were the two combined, no row could match both
    // stock codes and the list would be empty.
    onHand.SetListCondition(" OnHand.StockCode='STK0004' ");
    onHand.RequeryList();
    ASSERT_EQ(onHand.GetListGrid()->GetRowCount(), 1);
    EXPECT_STREQ(onHand.GetListGrid()->GetCellText(0, 4), "L2");

    // The lot combo shows the lot alone.
    Build().Lot("M1", "LOT-9");
    CDLLookupCombo& lot = Make("CLotCombo");
    // Key and name column are both Lot here, as column 0 is the hidden MateCode, so the text must
    // not repeat the lot.
    lot.SetCode("LOT-9");
    EXPECT_STREQ(lot.GetEditText(), "LOT-9");
}

// TEST_P cases run only once their suite is instantiated, here for the business providers.
FAB_BUSINESS_PROVIDERS(LookupCombosTest);

} // namespace
