// The layout tables of the stored forms.
#include "forms/LayoutTable.h"

#include "common/app/DBWinApp.h"
#include "common/db/SqlExec.h"
#include "platform/data/SqlQuote.h"

namespace
{
// PostgreSQL's identifier limit less the "PK_" of the key constraint.
constexpr int kMaxLayoutTableName = 63 - 3;
} // namespace

// The limit is 60 characters, since "PK_" and the name together must fit in 63. The plain-name
// test matters as much: the name is put into the statement unquoted.
bool IsLayoutTableName(const CString& strTableName)
{
    return strTableName.GetLength() <= kMaxLayoutTableName && SqlIsPlainName(strTableName);
}

// An empty result is the refusal, and CreateLayoutTable relies on it to stop.
CString LayoutTableSql(LPCTSTR lpszTableName)
{
    if (!lpszTableName || !IsLayoutTableName(lpszTableName)) return CString();
    CString strSql;
    // The name goes in twice: Layout_Orders gets the key constraint PK_Layout_Orders. With ID as
    // the key, two fields of one form cannot share a control id.
    strSql.Format("CREATE TABLE %s( "
                  "SortID int IDENTITY(1,1),\t\tID int default 0,\t\t"
                  "Caption VARCHAR(255),\t\tRuntimeClass varchar(255),\t\t"
                  "FieldType int default 0,\t\tFieldName VARCHAR(255),\t\t"
                  "LayoutAlign int default 0,\t\t"
                  "X1 varchar(255),\t\tY1 varchar(255),\t\tW1 varchar(255),\t\tH1 varchar(255),\t\t"
                  "X2 varchar(255),\t\tY2 varchar(255),\t\tW2 varchar(255),\t\tH2 varchar(255),\t\t"
                  "DefFieldValue varchar(255),\t\tFont1 varchar(255),\t\tFont2 varchar(255),\t\t"
                  "bg1 int default 0,\t\tbg2 int default 0,\t\t"
                  "ExtWidth int default 0,\t\tExtHeight int default 0,\t\t"
                  "bStatic bit default 0,\t\tbObjWnd bit default 0,\t\t"
                  "BorderType int default 0,\t\t"
                  "nTabGroup int default -1,\t\tnTabGroupIndex int default -1,\t\t"
                  "CONSTRAINT PK_%s PRIMARY KEY(ID) )",
                  lpszTableName, lpszTableName);
    return strSql;
}

int CreateLayoutTable(LPCTSTR lpszTableName)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return 0;
    const CString strSql = LayoutTableSql(lpszTableName);
    // Tested before the table is looked up, so a refused name never reaches the database.
    if (strSql.IsEmpty()) return 0;
    // An existing table counts as success as it stands; its columns are not compared with the
    // statement.
    if (IsTableExist(pApp->GetDatabase(), lpszTableName)) return 1;
    return ExecuteSQL(strSql) ? 1 : 0;
}
