// The default form layouts a new account receives: per form its rows'
// captions in insert order, its page kind and unique control ids, and the
// placement of its controls in the smallest and a large client area.
#include "account/AccountSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// Column positions of CFormLayoutRow::values.
enum
{
    // The enumerators are positions in a row's list of values, so their order must be the order in
    // which the schema fills that list; one moved or added in the middle shifts every later
    // column. The enum is unscoped so that a position converts to the int Value() takes.
    kID,
    kCaption,
    kClass,
    kFieldType,
    kFieldName,
    // The caption's rectangle. RectOf() is given only this position and reads the next three as
    // top, width and height, so the four must stay side by side in this order.
    kX1,
    kY1,
    kW1,
    kH1,
    // The control's rectangle, in the same left, top, width, height order as the caption's, which
    // lets RectOf() serve both.
    kX2,
    kY2,
    kW2,
    kH2,
    kDefFieldValue,
    kExtWidth,
    kExtHeight,
    // "0" here means the row has no caption window, and "0" in the next column that it has no
    // control window; "-1" means it has one.
    kStatic,
    kObjWnd,
    // "-1" stands for a row outside tab groups. Rows of one form with another value here share a
    // group, and the next column orders them within it.
    kTabGroup,
    kTabGroupIndex,
    // One past the last position, so it equals the number of columns, 20, and must stay last. The
    // first test holds each row's list to this length.
    kColumnCount
};

// What one form is expected to hold. The first test compares its captions position by position, so
// moving a row in the schema's data means moving its caption here too.
struct FormCase
{
    // Looked up as it stands among the rows' table names, so the "Form_" prefix and the case of
    // the letters count.
    const char* table;
    // The DefFieldValue of the Type row: the kind a new page starts with;
    // empty for forms without page kinds.
    const char* pageKind;
    // The captions in insert order; "=Class" names a row without caption by
    // its control class.
    std::vector<const char*> captions;
};

const std::vector<FormCase>& Forms()
{
    // Built on the first call and kept for the whole run, so the reference handed out stays valid.
    // The captions of all entries add up to the 504 rows the first test asks for.
    static const std::vector<FormCase> forms = {
        {"Form_1",
         "0",
         {"PageCode", "Sales", "Credit Days", "Type", "Customer", "Contract Code", "Address",
          "Order Date", "Post", "Customer Page Code", "Contact", "Rev Style", "Tel", "Ship Address",
          "Fax", "Notes", "Detail:", "Total"}},
        {"Form_2",
         "1",
         {"PageCode", "Sales", "Credit Days", "Customer", "Type", "Contract Code", "Address",
          "Order Date", "Post", "Customer Page Code", "Contact", "Rev Style", "Tel", "Ship Address",
          "Fax", "Total", "Notes", "Detail:", "AlarmedUserList"}},
        {"Form_3",
         "0",
         {"Purcs", "PageCode", "Credit Days", "Supplier", "Order Date", "Contact", "Address",
          "Ship Contact", "Tel", "Ship Address", "Type", "Ship Tel", "Fax", "Produce Plan",
          "Detail:", "Pay Style", "Pay Date", "Total", "Notes"}},
        {"Form_4",
         "1",
         {"Purcs", "PageCode", "Credit Days", "Supplier", "Order Date", "Contact", "Address",
          "Type", "Ship Contact", "Tel", "Ship Address", "Ship Tel", "Fax", "Produce Plan",
          "Detail:", "Pay Style", "Pay Date", "Total", "Notes"}},
        {"Form_5",
         "8",
         {"Type", "PageCode", "Date", "Employee", "Stock to Check", "Detail:", "Notes"}},
        {"Form_6",
         "2",
         {"Type", "PageCode", "Employee", "Date", "Out Stock", "Sale Order", "Detail:", "Notes"}},
        {"Form_7",
         "1",
         {"Type", "PageCode", "Employee", "Date", "In Stock", "Purchase Order", "Notes",
          "Detail:"}},
        {"Form_8",
         "4",
         {"Type", "PageCode", "Employee", "Date", "Out Stock", "In Stock", "Notes", "Detail:"}},
        {"Form_9",
         "0",
         {"Type", "PageCode", "Employee", "Begin Date", "End Date", "ExtPurc Material",
          "Product to produce", "Notes"}},
        {"Form_10",
         "0",
         {"Type", "PageCode", "Employee", "Produce Plan", "Begin Date", "End Date",
          "Product to produce", "Material to use", "ProduceWP", "Notes", "ProduceDepart"}},
        {"Form_11", "", {"ShortName",     "WebSite",   "Name",     "Sales",    "CustType",
                         "Address",       "AreaCode",  "Tel1",     "Post",     "Tel2",
                         "Reg No",        "Fax",       "Bank",     "AtRegion", "Bank No",
                         "CurrencyStyle", "Tax No",    "PayStyle", "Contact",  "SaleHist",
                         "Notes",         "CustAction"}},
        {"Form_13", "", {"ShortName", "SuppType", "WebSite", "Name",   "Purcs",    "AreaCode",
                         "Address",   "Tel1",     "Post",    "Tel2",   "Reg No",   "Fax",
                         "Bank",      "AtRegion", "Bank No", "Tax No", "PayStyle", "CurrencyStyle",
                         "PurcHist",  "Notes",    "Contact"}},
        {"Form_16", "", {"MateType",      "Code",
                         "Material Name", "Script",
                         "Unit",          "Where to get this?(Main Stock)",
                         "FromType",      "Main Supplier",
                         "LeastQty",      "LargestQty",
                         "ExtSupp",       "QtyDot",
                         "PriceDot",      "SalePrice",
                         "Custom1",       "Custom2",
                         "Custom3",       "CostPrice",
                         "BomTotal",      "PurcAheadDay",
                         "PurcMinBatch",  "PurcQtyMultipleMinBatch",
                         "Lot List",      "PurcHist",
                         "SaleHist",      "OnHand",
                         "WPList",        "BOM",
                         "Notes",         "Photo"}},
        {"Form_19",
         "0",
         {"All", "Type", "Clear", "Active", "EmplCode", "EmplName", "Password", "Confirm", "Notes",
          "System", "Pages", "Basic", "Stock", "Allowment", "Stock Allowment"}},
        {"Form_20",
         "2",
         {"PageCode", "Sales", "Type", "Contract Code", "Address", "Order Date", "Post",
          "Customer Page Code", "Contact", "Rev Style", "Tel", "Ship Address", "Fax",
          "Detail:", "Total", "Notes", "Customer"}},
        {"Form_21",
         "32",
         {"Type", "PageCode", "Employee", "Date", "In Stock", "Sale Return", "Notes", "Detail:"}},
        {"Form_22",
         "2",
         {"Purcs", "PageCode", "Order Date", "Supplier", "Contact", "Ship Contact", "Address",
          "Type", "Ship Address", "Tel", "Ship Tel", "Fax", "Detail:", "Pay Style", "Pay Date",
          "Total", "Notes"}},
        {"Form_23",
         "64",
         {"Type", "PageCode", "Employee", "Date", "Out Stock", "Purchase Return", "Notes",
          "Detail:"}},
        {"Form_24",
         "16",
         {"Type", "PageCode", "Employee", "Produce Order", "Date", "ProduceDepart", "In Stock",
          "Detail:", "Notes"}},
        {"Form_25",
         "128",
         {"Type", "PageCode", "Employee", "Produce Order", "Date", "Workroom", "Out Stock",
          "Detail:", "Notes"}},
        {"Form_26",
         "256",
         {"Type", "PageCode", "Employee", "Produce Order", "Date", "Workroom", "In Stock",
          "Detail:", "Notes"}},
        {"Form_27",
         "1024",
         {"Type", "PageCode", "Date", "Employee", "Out Stock", "Workroom", "Produce Order",
          "Detail:", "Notes"}},
        {"Form_28",
         "",
         {"Code", "Name", "Address", "Tel1", "Post", "Tel2", "Owner", "Fax", "Reg No", "AtRegion",
          "Bank", "Bank No", "Tax No", "CompLogo"}},
        {"Form_29", "", {"ShortName", "Name", "Notes"}},
        {"Form_30", "", {"ShortName", "Name", "Notes"}},
        {"Form_31", "2048", {"Type", "PageCode", "Date", "Employee", "Stock", "Detail", "Notes"}},
        {"Form_32",
         "",
         {"Stock", "Begin Date", "Balance Before", "End Date", "Balance", "In Total", "Query",
          "Out Total", "Cur Month", "Cur Year", "Material Code", "Lot", "=CStkAccGrid", "WP"}},
        {"Form_33", "11", {"Type", "PageCode", "Date", "Employee", "Notes", "Detail:"}},
        {"Form_34",
         "",
         {"Customer", "Begin Date", "End Date", "Cur Month", "Cur Year", "Query", "Balance Before",
          "=CRevAccGrid", "Add Total", "Subtract Total", "Balance"}},
        {"Form_35", "11", {"Type", "PageCode", "Date", "Employee", "Notes", "Detail:"}},
        {"Form_36",
         "",
         {"Supplier", "Begin Date", "End Date", "Cur Month", "Cur Year", "Query", "Balance Before",
          "=CPayAccGrid", "Add Total", "Subtract Total", "Balance"}},
        {"Form_37",
         "1",
         {"PageCode", "Gathering Date", "Type", "Invoice Num", "IsPreRev", "Rev Style",
          "Rev Amount", "CurBal", "IsUseCurBal", "=CPrintButton", "Detail:", "Notes", "Customer"}},
        {"Form_38",
         "1",
         {"PageCode", "Payment Date", "Invoice Num", "IsPrePay", "Type", "Pay Style", "Pay Amount",
          "CurBal", "IsUseCurBal", "=CPrintButton", "Detail:", "Notes", "Supplier"}},
        {"Form_40",
         "0",
         {"Type", "PageCode", "Employee", "Produce Order", "Finish Date", "Product Finished",
          "Notes"}},
        {"Form_41", "", {"ShortName", "Name", "Notes"}},
        {"Form_42", "", {"ShortName", "Name", "Notes", "=CWPListDtlGrid", "TotalHour"}},
        {"Form_43",
         "512",
         {"Type", "PageCode", "Employee", "Produce Order", "Date", "Workroom", "Detail:", "Notes"}},
        {"Form_44",
         "4096",
         {"Type", "PageCode", "Employee", "Date", "Out Stock", "Cust", "IsCashPay", "Total",
          "Notes", "Detail:"}},
        {"Form_45",
         "8192",
         {"Type", "PageCode", "Employee", "Date", "In Stock", "Supp", "IsCashPay", "Notes",
          "Detail:", "Total"}},
        {"Form_46",
         "16384",
         {"Type", "PageCode", "Employee", "Date", "Stock/Workroom", "Detail:", "Notes"}},
        {"Form_48",
         "1",
         {"Type", "PageCode", "Employee", "Produce Plan", "ExtSupp", "Begin Date", "End Date",
          "Product to produce", "Material to use", "Notes"}},
        {"Form_49",
         "32768",
         {"Type", "PageCode", "Employee", "ExtProduce", "Date", "ExtSupp", "Out Stock",
          "Detail:", "Notes"}},
        {"Form_50",
         "65536",
         {"Type", "PageCode", "Employee", "ExtProduce", "Date", "ExtSupp", "In Stock",
          "Detail:", "Notes"}},
        {"Form_51",
         "512",
         {"Type", "PageCode", "Employee", "Produce Order", "Date", "OutStock", "ProduceDepart",
          "Detail:", "Notes"}},
        {"Form_52",
         "131072",
         {"Type", "PageCode", "Employee", "Produce Order", "Date", "OutStock", "ExtSupp",
          "Detail:", "Notes"}},
        {"Form_53",
         "4",
         {"Type", "PageCode", "Empl", "Date", "Detail:", "Notes", "TotalQty", "AlarmedUserList"}},
    };
    return forms;
}

// Splits the flat list of rows by table name and keeps the insert order inside each form. The
// result holds pointers into the list it was given, so that list must outlive it and must not grow
// meanwhile; callers therefore keep the rows in a named variable. The map itself runs in text
// order, with Form_10 before Form_2.
std::map<std::string, std::vector<const CFormLayoutRow*>>
RowsByForm(const std::vector<CFormLayoutRow>& rows)
{
    std::map<std::string, std::vector<const CFormLayoutRow*>> forms;
    // The loop variable has to be a reference: the address stored is then that of the list's own
    // element, not of a copy that is gone after each turn.
    for (const CFormLayoutRow& row : rows)
        forms[row.strTable.str()].push_back(&row);
    return forms;
}

std::string Value(const CFormLayoutRow& row, int column)
{
    // at() throws for a position the row does not have, so a row that is too short ends the test
    // with an error instead of reading past its values.
    return row.values.at(column).str();
}

TEST(DefaultFormLayouts, EveryFormHasItsRowsInOrderWithItsPageKind)
{
    const std::vector<CFormLayoutRow> rows = CAccountSchema::BuildFormLayoutRows();
    // The total and the number of forms close the gap the loop below leaves. The loop only looks
    // up the forms listed in Forms(); since it finds 46 different tables and there are 46 in all,
    // no unlisted form can slip in.
    EXPECT_EQ(rows.size(), 504u);
    const auto forms = RowsByForm(rows);
    EXPECT_EQ(forms.size(), 46u);
    for (const FormCase& form : Forms())
    {
        SCOPED_TRACE(form.table);
        // An ASSERT, because at() on the next line would throw for an unknown table. It leaves the
        // whole test, so the forms after a missing one are not examined in that run.
        ASSERT_TRUE(forms.contains(form.table));
        const std::vector<const CFormLayoutRow*>& formRows = forms.at(form.table);
        // Checked before the loop, which uses one index for both lists and would run past the
        // captions if the form had more rows.
        ASSERT_EQ(formRows.size(), form.captions.size());
        // A list rather than a single text, so that a second Type row shows up as a difference
        // instead of replacing the first one's value.
        std::vector<std::string> pageKinds;
        std::set<std::string> ids;
        for (size_t i = 0; i < formRows.size(); ++i)
        {
            const CFormLayoutRow& row = *formRows[i];
            ASSERT_EQ(row.values.size(), static_cast<size_t>(kColumnCount));
            const std::string expected = form.captions[i];
            // For "=CStkAccGrid" the caption must be empty and the class "CStkAccGrid", the text
            // after the sign. This keeps rows without caption distinguishable in the expected
            // list.
            if (expected.starts_with("="))
            {
                EXPECT_EQ(Value(row, kCaption), "") << i;
                EXPECT_EQ(Value(row, kClass), expected.substr(1)) << i;
            }
            else
                EXPECT_EQ(Value(row, kCaption), expected) << i;
            // insert() reports false in its second member when the ID is already there. The set
            // starts empty for each form, so the same ID may occur in two different forms.
            EXPECT_TRUE(ids.insert(Value(row, kID)).second) << "ID " << Value(row, kID);
            // Both the caption and the field name must match, so a row that is merely captioned
            // "Type" but bound to another field does not count as the page kind.
            if (Value(row, kCaption) == "Type" && Value(row, kFieldName) == "TypeCode")
                pageKinds.push_back(Value(row, kDefFieldValue));
        }
        // Tests the first character, which is the terminator for an empty text. Form_5 must thus
        // give exactly one kind, "8", while Form_11 with "" must have no such row at all.
        if (*form.pageKind)
            EXPECT_EQ(pageKinds, std::vector<std::string>{form.pageKind});
        else
            EXPECT_TRUE(pageKinds.empty());
    }
}

// Goes over the rows of all forms without grouping them, as each rule here concerns one row by
// itself.
TEST(DefaultFormLayouts, FlagsAndDropDownSizesTakeOnlyTheirValues)
{
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
    {
        SCOPED_TRACE(row.strTable.str() + " " + Value(row, kID));
        // The message prints the column's number: 16 for the caption flag, 17 for the control flag
        // and 18 for the tab group.
        for (int column : {kStatic, kObjWnd, kTabGroup})
            EXPECT_TRUE(Value(row, column) == "-1" || Value(row, column) == "0") << column;
        const int index = std::atoi(Value(row, kTabGroupIndex).c_str());
        EXPECT_TRUE(index >= 0 && index <= 7);
        // The two sizes are joined so that they are judged as a pair: "650x0" fails although each
        // half is an accepted value by itself.
        const std::string ext = Value(row, kExtWidth) + "x" + Value(row, kExtHeight);
        EXPECT_TRUE(ext == "0x0" || ext == "650x300") << ext;
        // A row without caption window or control window only carries a value.
        if (Value(row, kStatic) == "0" && Value(row, kObjWnd) == "0")
        {
            // Show() puts a grouped row into its group without looking at the two window flags. A
            // row that only carries a value would then count towards the tab strip or even lend
            // the group its place, so it has to stay outside.
            EXPECT_EQ(Value(row, kTabGroup), "-1");
        }
    }
}

// Geometry of one client size, with the layout's texts taken the simple way:
// "n%" is n hundredths of the extent, a bare number pixels.
struct Rect
{
    // The right and bottom members are edges, not sizes. Doubles keep the fractions that
    // percentages yield, so nothing is rounded before the comparisons.
    double left, top, right, bottom;
};

// "20.1770%" of an 800 pixel extent gives 161.416, and of 1280 pixels 258.2656, while "20" gives
// 20 in both. atof() stops at the percent sign, so the number can be read before the ending is
// looked at.
double Pixels(const std::string& text, double extent)
{
    const double value = std::atof(text.c_str());
    return text.ends_with("%") ? value * extent / 100.0 : value;
}

// The parameter first is kX1 for the caption or kX2 for the control. Left and width are shares of
// the client width, top and height shares of its height; mixing the extents would go unnoticed
// only in a square area.
Rect RectOf(const CFormLayoutRow& row, int first, double width, double height)
{
    const double left = Pixels(Value(row, first), width);
    const double top = Pixels(Value(row, first + 1), height);
    return {left, top, left + Pixels(Value(row, first + 2), width),
            top + Pixels(Value(row, first + 3), height)};
}

bool Inside(const Rect& r, double width, double height)
{
    // Touching the border is allowed: a control whose right edge lies at exactly 800 is still
    // inside an 800 pixel area.
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

bool Overlap(const Rect& a, const Rect& b)
{
    // The strict comparisons let neighbours share an edge. Spans from 0 to 100 and from 100 to 200
    // do not overlap, because 100 < 100 is false; the rectangles must cross in both directions to
    // count.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A rectangle with the text that identifies it in a failure message.
struct Placed
{
    std::string name;
    Rect rect;
};

// What a form shows in one client size: the captions outside tab groups,
// the controls (one per tab group: its members stand on the first page's
// place) and each tab group's strip, which stands on the first member's
// caption grown 10 pixels right and down and widened by each further
// caption's width and 18.
struct Shown
{
    // The three kinds are kept apart because the rules differ: controls are compared with each
    // other in every form, captions and strips only in the forms placed by the rule.
    std::vector<Placed> captions;
    std::vector<Placed> controls;
    std::vector<Placed> strips;
};

// Works in two passes. The first places the rows outside tab groups and collects the others by
// group; the second reduces each group to one control and one strip, which is possible only when
// all its members are known.
Shown Show(const std::vector<const CFormLayoutRow*>& rows, double width, double height)
{
    Shown shown;
    std::map<std::string, std::vector<const CFormLayoutRow*>> groups;
    for (const CFormLayoutRow* row : rows)
    {
        const std::string name = Value(*row, kID) + " " + Value(*row, kCaption);
        const std::string group = Value(*row, kTabGroup);
        if (group != "-1")
        {
            groups[group].push_back(row);
            continue;
        }
        // The two flags are independent, so a row may add a caption, a control, both or neither.
        if (Value(*row, kStatic) != "0")
            shown.captions.push_back({name, RectOf(*row, kX1, width, height)});
        if (Value(*row, kObjWnd) != "0")
            shown.controls.push_back({name, RectOf(*row, kX2, width, height)});
    }
    // A group exists only because a row was put into it, so its first member can be used without
    // checking for an empty list.
    for (auto& [group, members] : groups)
    {
        // After sorting, the first member is the one with the lowest index, which gives the group
        // its place. The stable sort leaves members with equal indexes in insert order, so the
        // result does not depend on the library.
        std::stable_sort(members.begin(), members.end(),
                         [](const auto* a, const auto* b)
                         {
                             return std::atoi(Value(*a, kTabGroupIndex).c_str()) <
                                    std::atoi(Value(*b, kTabGroupIndex).c_str());
                         });
        // Only the first page's rectangle enters the comparison. The other members are meant to
        // share that place, and adding them would report each of them as overlapping the first.
        shown.controls.push_back({"tab group " + group, RectOf(*members[0], kX2, width, height)});
        Rect strip = RectOf(*members[0], kX1, width, height);
        // With captions 60, 50 and 40 pixels wide and the first starting at 20, the right edge
        // goes from 80 to 90 here, then to 158 and to 216 in the loop. The loop starts at the
        // second member because the first one's width is already in the rectangle.
        strip.right += 10;
        strip.bottom += 10;
        for (size_t i = 1; i < members.size(); ++i)
            strip.right += Pixels(Value(*members[i], kW1), width) + 18;
        shown.strips.push_back({"strip of tab group " + group, strip});
    }
    return shown;
}

// Forms whose rows are kept as the account has always had them, with their
// own positions; the others are placed by the rule at the head of the data.
const std::set<std::string> kOwnPositions = {"Form_2",  "Form_7",  "Form_11", "Form_13", "Form_16",
                                             "Form_22", "Form_23", "Form_24", "Form_27", "Form_28",
                                             "Form_29", "Form_30", "Form_41", "Form_45", "Form_49",
                                             "Form_50", "Form_52"};

// Two of those reach past 800 pixels on the right with fields of their own
// (the material's script and main supplier, the company address).
const std::set<std::string> kWiderThan800 = {"Form_16", "Form_28"};

// Checks each form in both client sizes, since a mix of percentages and fixed pixels can fit one
// size and collide in the other.
TEST(DefaultFormLayouts, ControlsStayInsideTheClientAreaAndApart)
{
    const std::vector<CFormLayoutRow> rows = CAccountSchema::BuildFormLayoutRows();
    for (const auto& [table, formRows] : RowsByForm(rows))
        for (const auto& [width, height] : {std::pair{800.0, 560.0}, std::pair{1280.0, 800.0}})
        {
            SCOPED_TRACE(table + " at " + std::to_string(static_cast<int>(width)));
            const Shown shown = Show(formRows, width, height);
            // The exemption covers the small size only: at 1280 pixels the two wide forms must fit
            // as well. They are also not exempt from the overlap check that follows.
            if (width > 800 || !kWiderThan800.contains(table))
            {
                for (const auto* list : {&shown.captions, &shown.controls, &shown.strips})
                    for (const Placed& item : *list)
                        EXPECT_TRUE(Inside(item.rect, width, height)) << item.name;
            }
            // Starting the inner loop behind the outer index visits each pair once and never
            // compares a control with itself.
            for (size_t i = 0; i < shown.controls.size(); ++i)
                for (size_t j = i + 1; j < shown.controls.size(); ++j)
                    EXPECT_FALSE(Overlap(shown.controls[i].rect, shown.controls[j].rect))
                        << shown.controls[i].name << " / " << shown.controls[j].name;
            // Leaves only this client size of this form; the control checks above have already run
            // for it.
            if (kOwnPositions.contains(table)) continue;
            // Placed by the rule: no caption or tab strip covers anything.
            std::vector<Placed> all = shown.captions;
            // The order matters: captions and strips come first and controls last, so the first
            // entries up to the count taken below are exactly the labels.
            all.insert(all.end(), shown.strips.begin(), shown.strips.end());
            all.insert(all.end(), shown.controls.begin(), shown.controls.end());
            const size_t labels = shown.captions.size() + shown.strips.size();
            // The outer loop stops after the labels, because pairs of two controls were compared
            // above. With 4 labels and 4 controls it makes 7 + 6 + 5 + 4 = 22 comparisons, and the
            // 6 left out are the pairs of controls.
            for (size_t i = 0; i < labels; ++i)
                for (size_t j = i + 1; j < all.size(); ++j)
                    EXPECT_FALSE(Overlap(all[i].rect, all[j].rect))
                        << all[i].name << " / " << all[j].name;
        }
}

} // namespace
