// CDataImport: bringing data into the open account, from a workbook sheet
// into the table of a record list, or from another account table by table.
// The commands build one on the stack; it holds no state.
//
// The workbook import maps the sheet's header row onto the captions of the
// list's visible own-table columns and inserts each later row with bound
// values, so no cell text is ever read as SQL.
//
// The account import opens the source on a connection of its own, checks
// that the typed employee logs in to it, and copies every business and
// bookkeeping table in a fixed order into the target, with the fix-ups for
// older account versions. The same copy backs up a server account into a
// new file account and copies an upgraded account's data back. A table is
// reported as failed when it cannot be read or written or when the target
// refused one of its rows outright; a row whose record the target already
// holds (the same key) keeps the target's row, as an import merges.
#pragma once

#include "platform/base/Collections.h"
#include "platform/data/Connection.h"

class CDLDBGrid;

class CDataImport
{
public:
    // The account version the copy writes into the target's UserInfo.
    static constexpr int kImportedAccountVersion = 360;

    virtual ~CDataImport() = default;

    // The sheet's rows after the header row as new records of the grid's
    // table. TRUE when rows were processed; FALSE when the grid or its table
    // is missing, a dialog was cancelled or the sheet is empty.
    BOOL ImportFromExcel(CDLDBGrid* pGrid);

    // The account dialog in mode 4 ("Select Source Account"), then the
    // import; TRUE when the import ran and every table was copied.
    BOOL ImportOtherAccount();
    // Opens the source on a second connection, checks the login on it and
    // copies every table into the program's connection. TRUE when the
    // source was opened, the login held and every table was copied; the
    // outcome is shown ("Success Import Data!", or the failing tables).
    BOOL ImportFromAccount(const CString& strServerName, const CString& strServerAcc,
                           const CString& strServerPass, const CString& strDBName,
                           const CString& strUserName, const CString& strUserPass,
                           const CString& strDBType);
    // Every table of the source into the target, in order, with the version
    // fix-ups. TRUE when every table was copied; otherwise the failing
    // tables are shown by name and the result is FALSE.
    BOOL ImportAllTables(const ConnectionPtr& pSource, const ConnectionPtr& pTarget);
    // The same, handing back the failing tables instead of showing them.
    BOOL ImportAllTables(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                         CStringArray& failed);
    // What the account import leaves to the target, for a backup that must
    // hold all of the account: FormList and the "Form_<code>" layout table
    // of each of its rows, and both report-template tables, overwritten by
    // the source's rows. A code whose table the source lacks leaves that
    // table empty on the target, as the form then has no stored layout.
    // The failing tables are added to failed; TRUE when none failed.
    BOOL CopyLayoutsAndTemplates(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                                 CStringArray& failed);
    // The user's own report templates (_vqys_CustomReportList) overwritten
    // by the source's; the failing table is added to failed. TRUE when
    // copied, or when the source (an account of an older version) has no
    // such table.
    BOOL CopyCustomReportTemplates(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                                   CStringArray& failed);
    // "These tables were not copied completely: ..." with the names.
    static void ShowFailedTables(const CStringArray& failed);

    // Copies the rows of table strTable (only those of nTypeCode unless it
    // is -1) into strTargetTable (strTable when empty). The fields copied
    // are those of exactly the same name in both tables; strKey rules the
    // key field: "id" orders by it and copies it, "ID" leaves it to the
    // target, "SortID" copies it without ordering. bAppend adds every row;
    // otherwise the target's rows are overwritten in step and no row is
    // added. FALSE when a table cannot be read or written or a row was
    // refused (nothing is shown).
    BOOL CopyTable(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                   const CString& strTable, const CString& strKey, const CString& strTargetTable,
                   int nTypeCode, BOOL bAppend);
    // " DELETE FROM <table> " on the connection; TRUE when it ran.
    BOOL ClearTable(const ConnectionPtr& pConnection, const CString& strTable);
    // Every employee whose password is still the clear text an account of
    // version 340 or lower held gets its stored form; the rows the target
    // held before ("admin" among them) are already in that form and keep
    // it. TRUE when all were written.
    BOOL ReencodeEmplPasswords(const ConnectionPtr& pConnection);

    // The source's AccountVer of UserInfo; 0 when it cannot be read.
    static int ReadAccountVersion(const ConnectionPtr& pConnection);
    // TRUE when the employee (by code or name) logs in to the account on
    // the connection with the typed password: against the stored hash, or,
    // for an account of version 340 or lower, against the clear text it
    // held, ASCII letters compared without regard to case.
    static BOOL CheckSourceLogin(const ConnectionPtr& pConnection, const CString& strUserName,
                                 const CString& strUserPass);

protected:
    // Creates the form layout table on the target when it is missing; TRUE
    // when it is there now.
    virtual BOOL EnsureLayoutTable(const ConnectionPtr& pTarget, const CString& strTable);
};
