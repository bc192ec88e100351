// CDataImport: the table copy from one account into another, the order in
// which an account import copies its tables, the fix-ups for accounts of
// older versions, and the copy of every table a backup makes.
#include "forms/DataImport.h"

#include "account/CreateMDB.h"
#include "account/Password.h"
#include "common/app/DBWinApp.h"
#include "common/db/Catalogue.h"
#include "forms/LayoutTable.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"

#include <algorithm>
#include <vector>

namespace
{

// The versions whose accounts need a fix-up on import.
constexpr int kFirstDepartmentVersion = 320;   // before it departments were in StockWorkroom
constexpr int kLastVersionWithoutExtraTables = 280;

constexpr int kStockTypeCode = 0;
constexpr int kDepartmentTypeCode = 1;

// The prefix of the stored form EncodePassword writes.
constexpr const char* kEncodedPrefix = "$argon2";

// The user's own report templates.
constexpr const char* kCustomTemplateTable = "_vqys_CustomReportList";

constexpr const char* kNotPlainName = "The table name is not a plain name.";

CString Format(const char* pszFormat, const CString& a, const CString& b = CString())
{
    CString str;
    str.Format(pszFormat, a.GetString(), b.GetString());
    return str;
}

// TRUE when the table can be read on the connection (a plain name only).
bool TableExists(const ConnectionPtr& pConnection, const CString& strTable)
{
    if (!pConnection || !pConnection->IsOpen() || !SqlIsPlainName(strTable)) return false;
    try
    {
        Recordset rs;
        rs.Open("SELECT * FROM " + strTable + " WHERE 1=0", pConnection);
        return true;
    }
    catch (const _com_error&)
    {
        return false;
    }
}

bool Run(const ConnectionPtr& pConnection, const CString& strSql,
         const std::vector<_variant_t>& params = {}, CString* pReason = nullptr)
{
    try
    {
        pConnection->Execute(strSql, params);
        return true;
    }
    catch (const _com_error& e)
    {
        if (pReason) *pReason = e.Description();
        return false;
    }
}

// TRUE when the column can be read from the table (plain names only).
bool ColumnExists(const ConnectionPtr& pConnection, const CString& strTable,
                  const CString& strColumn)
{
    if (!pConnection || !pConnection->IsOpen() || !SqlIsPlainName(strTable) ||
        !SqlIsPlainName(strColumn))
        return false;
    try
    {
        Recordset rs;
        rs.Open("SELECT " + strColumn + " FROM " + strTable + " WHERE 1=0", pConnection);
        return true;
    }
    catch (const _com_error&)
    {
        return false;
    }
}

// TRUE when the target already holds the record of the source's current
// row: a row with the same values in every key column (the declared key
// and the identity) that the copy writes. A refused row of that kind keeps
// the target's row, as an import merges into what is there.
bool TargetHoldsRecord(const ConnectionPtr& pTarget, const CString& strTarget, Recordset& source,
                       const std::vector<std::pair<long, CString>>& written)
{
    const TableKeys keys = pTarget->DescribeKeys(strTarget);
    std::vector<CString> columns = keys.keyColumns;
    if (!keys.identityColumn.IsEmpty()) columns.push_back(keys.identityColumn);
    CString strWhere;
    std::vector<_variant_t> params;
    for (const CString& strColumn : columns)
    {
        for (const auto& [nSource, strName] : written)
        {
            if (strName.CompareNoCase(strColumn) != 0) continue;
            const _variant_t& value = source.GetFields()[nSource].GetValue();
            if (value.IsNullOrEmpty()) return false;
            strWhere += (params.empty() ? " WHERE " : " AND ") + strName + "=?";
            params.push_back(value);
        }
    }
    if (params.empty()) return false;
    Recordset rs;
    rs.Open("SELECT * FROM " + strTarget + strWhere, pTarget, params);
    return !rs.IsEOF();
}

// The declared type a column of the field's kind gets in a copy of its
// table.
CString ColumnTypeOf(const Field& field)
{
    const long nSize = field.GetDefinedSize();
    switch (field.GetType())
    {
    case adSmallInt:
    case adUnsignedTinyInt:
        return "smallint";
    case adInteger:
        return "int";
    case adBigInt:
        return "bigint";
    case adCurrency:
        return "money";
    case adSingle:
    case adDouble:
    case adDecimal:
    case adNumeric:
        return "float";
    case adBoolean:
        return "bit";
    case adDate:
    case adDBTimeStamp:
        return "datetime";
    case adChar:
    case adWChar:
    case adVarChar:
    case adVarWChar:
        if (nSize > 0 && nSize <= 8000)
        {
            CString str;
            str.Format("VARCHAR(%ld)", nSize);
            return str;
        }
        return "text";
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        return "image";
    default:
        return "text";
    }
}

// Makes the table on the target with the source table's columns (names
// and kinds of value; no keys). FALSE with the reason when it cannot.
bool CreateTableLike(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                     const CString& strTable, CString& strReason)
{
    try
    {
        Recordset rs;
        rs.Open("SELECT * FROM " + strTable + " WHERE 1=0", pSource);
        Fields& fields = rs.GetFields();
        CString strColumns;
        for (long i = 0; i < fields.GetCount(); ++i)
        {
            const CString strName = fields[i].GetName();
            if (!SqlIsPlainName(strName))
            {
                strReason = "A column name is not a plain name: " + strName;
                return false;
            }
            strColumns += (i ? ", " : "") + strName + " " + ColumnTypeOf(fields[i]);
        }
        if (strColumns.IsEmpty())
        {
            strReason = "The table has no columns.";
            return false;
        }
        pTarget->Execute("CREATE TABLE " + strTable + " (" + strColumns + ")");
        return true;
    }
    catch (const _com_error& e)
    {
        strReason = e.Description();
        return false;
    }
}

} // namespace

BOOL CDataImport::ClearTable(const ConnectionPtr& pConnection, const CString& strTable)
{
    if (!pConnection || !SqlIsPlainName(strTable))
    {
        m_strReason = kNotPlainName;
        return FALSE;
    }
    return Run(pConnection, Format(" DELETE FROM %s ", strTable), {}, &m_strReason) ? TRUE : FALSE;
}

BOOL CDataImport::CopyTable(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                            const CString& strTable, const CString& strKey,
                            const CString& strTargetTable, int nTypeCode, BOOL bAppend)
{
    const CString strTarget = strTargetTable.IsEmpty() ? strTable : strTargetTable;
    if (!pTarget || !pTarget->IsOpen() || !SqlIsPlainName(strTarget))
    {
        m_strReason = kNotPlainName;
        return FALSE;
    }
    if (!TableExists(pSource, strTable))
    {
        m_strReason = "The source account has no such table.";
        return FALSE;
    }
    CString strWhere;
    if (nTypeCode != -1) strWhere.Format(" WHERE TypeCode='%d' ", nTypeCode);

    bool bFailed = false;
    int nLevel = 0;
    try
    {
        Recordset source;
        source.Open("Select * from " + strTable + strWhere, pSource);
        // Rows are only added when appending: the target's rows are not
        // needed then, only its fields.
        Recordset target;
        target.Open("Select * from " + strTarget + (bAppend ? " WHERE 1=0" : ""), pTarget);

        // The fields of exactly the same name in both tables, in the
        // source's order, and whether the key orders the source.
        std::vector<std::pair<long, long>> common;
        std::vector<std::pair<long, CString>> written;
        bool bOrder = false;
        Fields& sourceFields = source.GetFields();
        Fields& targetFields = target.GetFields();
        for (long i = 0; i < sourceFields.GetCount(); ++i)
        {
            const CString strName = sourceFields[i].GetName();
            for (long k = 0; k < targetFields.GetCount(); ++k)
            {
                if (targetFields[k].GetName() != strName) continue;
                CString strLower = strName, strUpper = strName;
                strLower.MakeLower();
                strUpper.MakeUpper();
                bOrder = bOrder || strLower == strKey;
                if (strUpper != strKey)
                {
                    common.emplace_back(i, k);
                    written.emplace_back(i, strName);
                }
                break;
            }
        }
        if (bOrder)
        {
            if (!SqlIsPlainName(strKey))
            {
                m_strReason = kNotPlainName;
                return FALSE;
            }
            source.Open("Select * from " + strTable + strWhere + " ORDER BY " + strKey, pSource);
        }

        // One table is written in one transaction: much faster, and a
        // refused row still drops only itself.
        nLevel = pTarget->BeginTrans();
        while (!source.IsEOF())
        {
            if (bAppend)
                target.AddNew();
            else if (target.IsEOF())
                break;
            try
            {
                for (const auto& [nSource, nTarget] : common)
                    targetFields[nTarget].PutValue(sourceFields[nSource].GetValue());
                target.Update();
            }
            catch (const DataError& e)
            {
                if (target.GetEditMode() != adEditNone) target.CancelUpdate();
                bool bHeld = false;
                try
                {
                    bHeld = e.IsDuplicateKey() &&
                            TargetHoldsRecord(pTarget, strTarget, source, written);
                }
                catch (const _com_error&)
                {
                }
                if (!bHeld && !bFailed) m_strReason = "A row was refused: " + e.Description();
                bFailed = bFailed || !bHeld;
            }
            source.MoveNext();
            if (!bAppend) target.MoveNext();
        }
        pTarget->CommitTrans();
        nLevel = 0;
    }
    catch (const _com_error& e)
    {
        m_strReason = e.Description();
        if (nLevel > 0 && pTarget->GetTransactionLevel() >= nLevel)
        {
            try
            {
                pTarget->CommitTrans(); // keep the rows copied so far
            }
            catch (const _com_error&)
            {
            }
        }
        return FALSE;
    }
    return bFailed ? FALSE : TRUE;
}

BOOL CDataImport::ReencodeEmplPasswords(const ConnectionPtr& pConnection)
{
    if (!pConnection) return FALSE;
    try
    {
        Recordset rs;
        // Only the clear texts the import brought in are encoded: a row the
        // target held keeps its stored form ("admin" of the target among
        // them), and encoding it again would lock its employee out. An
        // "admin" that came from the source is encoded like the others, or
        // it could never log in again.
        rs.Open("SELECT * FROM Empl", pConnection);
        BOOL bAll = TRUE;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const _variant_t& stored = rs.GetCollect("EmplPass");
            const CString strClear = stored.IsNullOrEmpty() ? CString() : CString(stored);
            if (strClear.Find(kEncodedPrefix) == 0) continue;
            if (!Run(pConnection, "UPDATE Empl SET EmplPass=? WHERE Code=?",
                     {_variant_t(EncodePassword(strClear)), rs.GetCollect("Code")}))
                bAll = FALSE;
        }
        return bAll;
    }
    catch (const _com_error&)
    {
        return FALSE;
    }
}

int CDataImport::ReadAccountVersion(const ConnectionPtr& pConnection)
{
    if (!pConnection) return 0;
    try
    {
        Recordset rs;
        rs.Open("SELECT * FROM UserInfo", pConnection);
        if (rs.IsEOF()) return 0;
        const _variant_t& value = rs.GetCollect("AccountVer");
        return value.IsNullOrEmpty() ? 0 : static_cast<int>(static_cast<long>(value));
    }
    catch (const _com_error&)
    {
        return 0;
    }
}

BOOL CDataImport::EnsureLayoutTable(const ConnectionPtr& pTarget, const CString& strTable)
{
    // On the program's connection the form engine's own creation; a backup
    // writes into a new file on a connection of its own and gets the same
    // table there.
    CDBWinApp* pApp = GetDBApp();
    if (pApp && pApp->GetConnection() == pTarget) return CreateLayoutTable(strTable) ? TRUE : FALSE;
    if (TableExists(pTarget, strTable)) return TRUE;
    const CString strSql = LayoutTableSql(strTable);
    return !strSql.IsEmpty() && Run(pTarget, strSql) ? TRUE : FALSE;
}

void CDataImport::NoteFailure(CStringArray& failed, const CString& strTable)
{
    for (INT_PTR i = 0; i < failed.GetSize(); ++i)
        if (failed[i] == strTable) return;
    failed.Add(strTable);
    m_reasons.Add(strTable + ": " + (m_strReason.IsEmpty() ? CString("?") : m_strReason));
    m_strReason.Empty();
}

BOOL CDataImport::InOneTransaction(const ConnectionPtr& pTarget, CStringArray& failed,
                                   const std::function<void()>& copy)
{
    failed.RemoveAll();
    m_reasons.RemoveAll();
    m_strReason.Empty();
    if (!pTarget || !pTarget->IsOpen())
    {
        m_strReason = "The account is not open.";
        NoteFailure(failed, "*");
        return FALSE;
    }
    int nLevel = 0;
    try
    {
        nLevel = pTarget->BeginTrans();
    }
    catch (const _com_error& e)
    {
        m_strReason = e.Description();
        NoteFailure(failed, "*");
        return FALSE;
    }
    copy();
    try
    {
        if (failed.IsEmpty())
        {
            pTarget->CommitTrans();
            return TRUE;
        }
        pTarget->RollbackTrans();
    }
    catch (const _com_error& e)
    {
        // The engine ended the transaction by itself (a lost connection):
        // nothing of the copy stays either way.
        m_strReason = e.Description();
        NoteFailure(failed, "*");
        if (pTarget->GetTransactionLevel() >= nLevel)
        {
            try
            {
                pTarget->RollbackTrans();
            }
            catch (const _com_error&)
            {
            }
        }
    }
    return FALSE;
}

BOOL CDataImport::ImportAllTables(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                                  CStringArray& failed)
{
    return InOneTransaction(pTarget, failed, [&] { CopyAccountTables(pSource, pTarget, failed); });
}

BOOL CDataImport::CopyEveryTable(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                                 CStringArray& failed)
{
    return InOneTransaction(pTarget, failed,
                            [&]
                            {
                                std::vector<CString> tables;
                                try
                                {
                                    tables = ListTables(pSource);
                                }
                                catch (const _com_error& e)
                                {
                                    m_strReason = e.Description();
                                    NoteFailure(failed, "*");
                                    return;
                                }
                                for (const CString& strTable : tables)
                                    CopyWholeTable(pSource, pTarget, strTable, failed);
                            });
}

void CDataImport::CopyWholeTable(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                                 const CString& strTable, CStringArray& failed)
{
    if (!SqlIsPlainName(strTable))
    {
        m_strReason = kNotPlainName;
        NoteFailure(failed, strTable);
        return;
    }
    // A table the target lacks (one a user made) is made like the source's.
    if (!TableExists(pTarget, strTable) &&
        !CreateTableLike(pSource, pTarget, strTable, m_strReason))
    {
        NoteFailure(failed, strTable);
        return;
    }
    // The target's rows give way to the source's, keys and all.
    if (!ClearTable(pTarget, strTable) ||
        !CopyTable(pSource, pTarget, strTable, "id", strTable, -1, TRUE))
        NoteFailure(failed, strTable);
}

void CDataImport::CopyAccountTables(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                                    CStringArray& failed)
{
    auto note = [&](const CString& strTable) { NoteFailure(failed, strTable); };
    auto copy = [&](const char* pszTable)
    {
        if (!CopyTable(pSource, pTarget, pszTable, "id", pszTable, -1, TRUE)) note(pszTable);
    };
    auto clear = [&](const char* pszTable)
    {
        if (!ClearTable(pTarget, pszTable)) note(pszTable);
    };
    auto run = [&](const CString& strSql, const char* pszTable)
    {
        if (!Run(pTarget, strSql, {}, &m_strReason)) note(pszTable);
    };

    const int nVersion = ReadAccountVersion(pSource);

    if (!CopyTable(pSource, pTarget, "UserInfo", "ID", "UserInfo", -1, FALSE)) note("UserInfo");
    CString strSql;
    strSql.Format("UPDATE UserInfo SET AccountVer=%d", kImportedAccountVersion);
    run(strSql, "UserInfo");

    for (const char* pszTable :
         {"_vqys_DataSheetList", "_vqys_DataSheetList_Fields", "_vqys_FormTemplateList"})
        copy(pszTable);

    // The layout tables of the user-defined dialogs.
    try
    {
        Recordset templates;
        templates.Open("SELECT * FROM _vqys_FormTemplateList", pSource);
        for (; !templates.IsEOF(); templates.MoveNext())
        {
            const _variant_t& title = templates.GetCollect("Title");
            if (title.IsNullOrEmpty() || CString(title).IsEmpty()) continue;
            const CString strTable = "Layout_" + CString(title);
            if (!EnsureLayoutTable(pTarget, strTable))
            {
                m_strReason = "The layout table could not be made.";
                note(strTable);
            }
            else if (TableExists(pSource, strTable) &&
                     !CopyTable(pSource, pTarget, strTable, "SortID", strTable, -1, TRUE))
                note(strTable);
        }
    }
    catch (const _com_error& e)
    {
        m_strReason = e.Description();
        note("_vqys_FormTemplateList");
    }

    clear("GenNewCodeSetup");
    copy("GenNewCodeSetup");
    strSql.Format("UPDATE GenNewCodeSetup SET bIncludeLogo=%d", 1);
    run(strSql, "GenNewCodeSetup");
    strSql.Format("DELETE FROM GenNewCodeSetup WHERE sTableName=%s AND TypeCode<>'%d' AND "
                  "TypeCode<>'%d'",
                  SqlQuote("Mate").GetString(), 0, 2);
    run(strSql, "GenNewCodeSetup");
    strSql.Format("UPDATE GenNewCodeSetup SET TypeCode='%d' WHERE sTableName=%s", 0,
                  SqlQuote("Mate").GetString());
    run(strSql, "GenNewCodeSetup");

    clear("CustomLabel");
    copy("CustomLabel");

    for (const char* pszTable : {"CustType", "SuppType", "MateType", "CurrencyStyle", "PayStyle"})
        clear(pszTable);

    for (const char* pszTable : {"Cust", "CustContact", "CustAction", "ActionTitle", "ActionStyle",
                                 "ActionLevel", "BusinessChance", "Region", "Supp", "SuppContact",
                                 "BOM", "Purc", "PurcDtl", "Empl", "StockAllowment"})
        copy(pszTable);

    if (nVersion <= CDataImport::kLastClearPasswordVersion && !ReencodeEmplPasswords(pTarget))
    {
        m_strReason = "The passwords could not be stored in their encoded form.";
        note("Empl");
    }

    for (const char* pszTable : {"Sale", "SaleDtl", "PO", "PODtl", "POMate", "ProduceOrder",
                                 "ProduceOrderDtl", "ProduceMate"})
        copy(pszTable);

    if (nVersion < kFirstDepartmentVersion)
    {
        if (!CopyTable(pSource, pTarget, "StockWorkroom", "ID", "StockWorkroom", kStockTypeCode,
                       TRUE))
            note("StockWorkroom");
        if (!CopyTable(pSource, pTarget, "StockWorkroom", "ID", "Department", kDepartmentTypeCode,
                       TRUE))
            note("Department");
    }
    else
        copy("StockWorkroom");

    for (const char* pszTable : {"Department", "OnHand", "StockInOutTrans", "InOut", "InOutDtl",
                                 "WorkProcedure", "WPListDtl", "ProduceFinish", "ProduceFinishDtl"})
        copy(pszTable);
    if (!ColumnExists(pSource, "InOutDtl", "MateValue")) run(kFillOutsourcedMateValue, "InOutDtl");

    run("Delete from NextNewCode", "NextNewCode");
    copy("NextNewCode");

    for (const char* pszTable :
         {"RevInit", "RevInitDtl", "Gathering", "GatheringDtl", "RevAccTrans", "PayInit",
          "PayInitDtl", "Payment", "PaymentDtl", "PayAccTrans", "Mate", "MateLot"})
        copy(pszTable);
    // Lots from an account that did not keep their step goods apart get
    // the value the pages naming those goods brought in.
    if (!ColumnExists(pSource, "MateLot", "StepTotal"))
        for (const char* pszFill : kFillLotStepValues)
            run(pszFill, "MateLot");

    if (nVersion > kLastVersionWithoutExtraTables)
        for (const char* pszTable :
             {"SalePrice", "PurcPrice", "PayStyle", "CustomLabel", "MateUnit", "MultiUnit",
              "CurrencyStyle", "FromType", "MateType", "CustType", "SuppType"})
            copy(pszTable);
}

BOOL CDataImport::CopyCustomReportTemplates(const ConnectionPtr& pSource,
                                            const ConnectionPtr& pTarget, CStringArray& failed)
{
    // An account from before the user's own templates were kept has none
    // to bring.
    if (!TableExists(pSource, kCustomTemplateTable)) return TRUE;
    if (ClearTable(pTarget, kCustomTemplateTable) &&
        CopyTable(pSource, pTarget, kCustomTemplateTable, "id", kCustomTemplateTable, -1, TRUE))
        return TRUE;
    NoteFailure(failed, kCustomTemplateTable);
    return FALSE;
}
