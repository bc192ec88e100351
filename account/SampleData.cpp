// The demonstration data: the statements of each step, in the order the
// fill runs them.
#include "account/SampleData.h"

#include "common/LanguageTable.h"
#include "common/business/Numbering.h"
#include "common/business/RecordCopy.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/SqlQuote.h"

#include <set>

namespace
{

// The translated word followed by the number, as "Work Procedure1".
CString Numbered(const char* pszWord, int n)
{
    CString str;
    // No blank goes between word and number. InsertNumberedRows builds its names the same way, so
    // Numbered("WorkProcedure", 4) gives exactly the Name of the fourth work procedure row; change
    // the format in both places or the links break.
    str.Format("%s%d", TranslateText(pszWord).GetString(), n);
    return str;
}

CString T(const char* psz)
{
    return TranslateText(psz);
}

void Run(const CString& strSql)
{
    // The result is not looked at, so a statement that reports failure does not end the fill.
    // InsertNumberedRows calls ExecuteSQL directly because it has to stop and count.
    ExecuteSQL(strSql);
}

// The fill's material codes that the account holds, upper-cased: lots,
// bills and work-procedure lines are written only for those, so no row
// hangs on a material the account lacks (where a material given that code
// later would find rows it was never given).
std::set<CString> HeldMaterials()
{
    std::set<CString> held;
    // Holds gives false for a code missing from this list, even when the account has the material.
    // A code added to the tables of lines, lots or bills below must be added here too, or its rows
    // are skipped.
    RecordsetPtr pSet = OpenSet("SELECT Code FROM Mate WHERE Code IN ('PD0001','PD0002','SPD0001',"
                                "'SPD0002','SPD0003','MA0001','MA0002','MA0003','SE0002','SE0003',"
                                "'SE0004','SE0005')");
    // An empty set makes Holds refuse every code, so no lots, bills or work-procedure lines are
    // written.
    if (!pSet) return held;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        CString strCode = GetFieldString(pSet, "Code");
        // The tables below spell their codes in upper case, so a code is found however the account
        // spells it.
        strCode.MakeUpper();
        held.insert(strCode);
    }
    CloseSet(pSet);
    return held;
}

// True only when every listed code is held; a bill's row passes two, product and part, and needs
// both.
bool Holds(const std::set<CString>& held, std::initializer_list<const char*> codes)
{
    for (const char* psz : codes)
        if (!held.contains(CString(psz))) return false;
    return true;
}

} // namespace

// The steps are tied together by translated texts, not by keys read back, so the language must
// stay the same throughout. Materials are only updated, never inserted, and must be in the account
// beforehand. No insert looks for an existing row, so the fill expects an account that does not
// yet hold this data.
void CSampleData::Fill(int nEmployees)
{
    InsertStocks();
    InsertWorkrooms();
    InsertNumberedRows(T("Employee"), "Empl", nEmployees, "TypeCode", 0);
    InsertNumberedRows(T("WorkProcedure"), "WorkProcedure", kWorkProcedures, CString(), CString());
    InsertWorkProcedureLines();
    UpdateCompany();
    UpdateMaterials();
    InsertLots();
    InsertBoms();
}

void CSampleData::InsertStocks()
{
    for (const char* psz : {"Product Stock", "SemiProdStock", "Material Stock", "Device Stock"})
    {
        // The translated text serves as both Code and Name. UpdateMaterials writes the same
        // translation into Mate.StockCode, so the words must match there.
        const CString strName = SqlQuote(T(psz));
        Run("Insert Into StockWorkroom(Code, Name, TypeCode) Values(" + strName + ", " + strName +
            ", '0') ");
    }
}

void CSampleData::InsertWorkrooms()
{
    for (const char* psz : {"SemiPrdWorkroom", "Prod Workroom"})
    {
        // InsertWorkProcedureLines puts these same translations into WPListDtl.Workroom.
        const CString strName = SqlQuote(T(psz));
        Run("Insert Into Department(Code, Name, TypeCode) Values(" + strName + ", " + strName +
            ", '0') ");
    }
}

int CSampleData::InsertNumberedRows(const CString& strPrefix, const CString& strTable, int nCount,
                                    const CString& strTypeField, int nTypeValue)
{
    CString strValue;
    strValue.Format("%d", nTypeValue);
    // The number travels as text and is quoted like any other value: 0 becomes '0'.
    return InsertNumberedRows(strPrefix, strTable, nCount, strTypeField, strValue);
}

int CSampleData::InsertNumberedRows(const CString& strPrefix, const CString& strTable, int nCount,
                                    const CString& strTypeField, const CString& strTypeValue)
{
    // The table and the type field are names of ours; a name that is not
    // plain never reaches a statement.
    if (!SqlIsPlainName(strTable) || (!strTypeField.IsEmpty() && !SqlIsPlainName(strTypeField)))
        return 0;
    CWaitCursor wait;
    if (m_pHook) m_pHook->BeginSet();
    int nWritten = 0;
    for (int i = 1; i <= nCount; ++i)
    {
        // The hook is asked before a code is requested, so a refusal ends the set with no code
        // taken for the row that is not written.
        if (m_pHook && !m_pHook->BeforeRow(i, nCount)) break;
        CString strCode = GetNewCodeForTable(strTable, strTypeField, strTypeValue, CString());
        CString strName;
        strName.Format("%s%d", strPrefix.GetString(), i);
        // A generated code that starts with 0 gives way to the row's name: for the third row,
        // "0003" would become the prefix followed by 3. Any other code, an empty one included, is
        // kept.
        if (strCode.Left(1) == "0") strCode = strName;
        CString strSql;
        // Without a type field the row gets only Code and Name, and strTypeValue matters only to
        // the request for the code.
        if (!strTypeField.IsEmpty())
            strSql = "Insert Into " + strTable + "(Code,Name," + strTypeField + ") Values(" +
                     SqlQuote(strCode) + "," + SqlQuote(strName) + "," + SqlQuote(strTypeValue) +
                     ")";
        else
            strSql = "Insert Into " + strTable + "(Code,Name) Values(" + SqlQuote(strCode) + "," +
                     SqlQuote(strName) + ")";
        // The first failed insert ends the set, and the rows before it stay: if the third of ten
        // fails, the result is 2.
        if (!ExecuteSQL(strSql)) break;
        ReleaseNewCode(strTable);
        ++nWritten;
    }
    return nWritten;
}

void CSampleData::InsertWorkProcedureLines()
{
    struct Line
    {
        const char* pszMate;
        int nWP;
        const char* pszWorkroom;
    };
    // The procedure numbers go up to 5, so kWorkProcedures must be at least 5 for every line to
    // name a row Fill has made.
    static const Line kLines[] = {
        {"SPD0001", 1, "SemiPrdWorkroom"}, {"SPD0001", 2, "SemiPrdWorkroom"},
        {"SPD0001", 3, "SemiPrdWorkroom"}, {"SPD0002", 1, "SemiPrdWorkroom"},
        {"SPD0003", 1, "SemiPrdWorkroom"}, {"PD0001", 4, "Prod Workroom"},
        {"PD0001", 5, "Prod Workroom"},
    };
    const std::set<CString> held = HeldMaterials();
    for (const Line& l : kLines)
        if (Holds(held, {l.pszMate}))
            Run("INSERT INTO WPListDtl(MateCode, WP, Workroom) Values(" + SqlQuote(l.pszMate) +
                ", " + SqlQuote(Numbered("WorkProcedure", l.nWP)) + ", " +
                SqlQuote(T(l.pszWorkroom)) + ")");
}

// The statement has no Where, so it changes whatever UserInfo holds and adds no row when the table
// is empty.
void CSampleData::UpdateCompany()
{
    // The sample company's details are made up; the other five fields are
    // left empty.
    Run("Update UserInfo Set Name=" + SqlQuote(T("Sample Manufacturing Co., Ltd.")) +
        ",Tel1='0755-8800 1001',Tel2='0755-8800 1002',Fax='0755-8800 1003',Address=" +
        SqlQuote(T("No. 1 Industrial Road, Sample City")) +
        ",Post='518000',CompOwner='',CompNo='',Bank='',BankNo='',TaxNo='';");
}

void CSampleData::UpdateMaterials()
{
    const CString strScript = SqlQuote(T("Script1 Style1"));
    const CString strSupp1 = SqlQuote(Numbered("Supplier", 1));
    const CString strSupp2 = SqlQuote(Numbered("Supplier", 2));
    Run("Update Mate Set FromType=1,LeastQty=2,Script=" + strScript +
        ", Unit='pcs', StockCode=" + SqlQuote(T("SemiProdStock")) + ", Price=" + SqlNumber(8.5) +
        " Where TypeCode='16' ");
    // Must follow the statement for the whole type 16, which sets FromType to 1 and would
    // otherwise undo the 2 given here to SPD0002.
    Run("Update Mate Set FromType=2, LastSuppCode=" + SqlQuote(Numbered("ExtSupp", 1)) +
        " Where TypeCode='16' AND Code='SPD0002' ");
    Run("Update Mate Set FromType=1,LeastQty=1,Script=" + strScript +
        ", Unit='pcs', StockCode=" + SqlQuote(T("Product Stock")) + ", Price=" + SqlNumber(100.0) +
        " Where TypeCode='1' ");
    Run("Update Mate Set LeastQty=3,Script=" + strScript + ", Unit='pcs', StockCode=" +
        SqlQuote(T("Material Stock")) + ", LastSuppCode=" + strSupp1 + ", Price=" +
        SqlNumber(8.5) + " Where TypeCode='2' ");
    // Refines the type 2 statement above and so must come after it. MA0002 goes from LeastQty 3
    // and the first supplier to 5 and the second, and keeps the Material Stock code, which is not
    // set again here.
    Run("Update Mate Set LeastQty=5,Script=" + strScript + ", Unit='pcs', LastSuppCode=" +
        strSupp2 + ", Price=" + SqlNumber(8.5) + " Where Code='MA0002' And TypeCode='2' ");
    Run("Update Mate Set LeastQty=5,Script=" + strScript + ", Unit='pcs', LastSuppCode=" +
        strSupp1 + ", Price=" + SqlNumber(8.5) + " Where Code='MA0003' And TypeCode='2' ");
    Run("Update Mate Set Script=" + strScript + ", Unit='pcs', StockCode=" +
        SqlQuote(T("Device Stock")) + ", LastSuppCode=" + strSupp1 + ", Price=" +
        SqlNumber(90.0) + " Where TypeCode='4' ");
}

void CSampleData::InsertLots()
{
    struct Lot
    {
        const char* pszMate;
        double dPrice;
    };
    // Each material gets one lot, P01. Only code, lot and price are given, so the other columns
    // take the table's defaults.
    static const Lot kLots[] = {{"PD0001", 100.0}, {"MA0001", 8.5},  {"SPD0001", 100.0},
                                {"MA0002", 8.5},   {"MA0003", 8.5},  {"SPD0002", 8.0},
                                {"SPD0003", 6.23}};
    const std::set<CString> held = HeldMaterials();
    for (const Lot& l : kLots)
        if (Holds(held, {l.pszMate}))
            Run("Insert Into MateLot(MateCode, Lot, Price) Values(" + SqlQuote(l.pszMate) +
                ", 'P01', " + SqlNumber(l.dPrice) + ") ");
}

void CSampleData::InsertBoms()
{
    struct Part
    {
        const char* pszMate;
        double dQty;
    };
    struct Bill
    {
        const char* pszProd;
        int nWP;
        // The list only refers to its elements. They live as long as kBills because the braces
        // there initialise this member directly; a list copied from a shorter-lived one would be
        // left dangling.
        std::initializer_list<Part> parts;
    };
    // Bills nest: PD0001 uses SPD parts that have bills of their own, and those use only MA and SE
    // codes, so no bill leads back to itself. Taking Qty as per piece, one PD0001 needs 5 of
    // MA0001 directly, 2 x 2.5 through SPD0001 and 3 x 1.5 through SPD0002, 14.5 in all.
    static const Bill kBills[] = {
        {"PD0001",
         4,
         {{"SPD0001", 2},
          {"SPD0002", 3},
          {"SPD0003", 3},
          {"MA0001", 5},
          {"MA0002", 10},
          {"SE0002", 1.3},
          {"SE0003", 1.8},
          {"SE0004", 10.5}}},
        {"PD0002",
         1,
         {{"SPD0001", 1}, {"SPD0002", 1.5}, {"SPD0003", 3}, {"MA0001", 5}, {"MA0002", 10}}},
        {"SPD0001",
         1,
         {{"MA0001", 2.5}, {"MA0002", 3.2}, {"SE0002", 1.3}, {"SE0003", 1.8}, {"SE0004", 10.5}}},
        {"SPD0002", 1, {{"MA0001", 1.5}, {"MA0002", 2.2}, {"SE0005", 9.1}}},
        {"SPD0003", 1, {{"MA0002", 1.5}, {"MA0003", 2.2}, {"SE0005", 9.1}}},
    };
    const std::set<CString> held = HeldMaterials();
    for (const Bill& b : kBills)
    {
        const CString strWP = SqlQuote(Numbered("WorkProcedure", b.nWP));
        // A missing product drops its whole bill, a missing part only its own row: without SE0005,
        // SPD0002 still gets MA0001 and MA0002.
        for (const Part& p : b.parts)
            if (Holds(held, {b.pszProd, p.pszMate}))
                Run("Insert Into BOM(ProdCode, WP, MateCode, Qty) Values(" + SqlQuote(b.pszProd) +
                    ", " + strWP + ", " + SqlQuote(p.pszMate) + ", " + SqlNumber(p.dQty) + ") ");
    }
}
