// CDataImport: bringing data into the open account, from a workbook sheet
// into the table of a record list, or from another account table by table.
// The commands build one on the stack; it keeps only the reasons of the
// last copy's failures.
//
// The workbook import maps the sheet's header row onto the captions of the
// list's visible own-table columns and inserts each later row with bound
// values, so no cell text is ever read as SQL.
//
// The account import opens the source on a connection of its own, checks
// that the typed employee logs in to it, and copies every business and
// bookkeeping table in a fixed order into the target, with the fix-ups for
// older account versions, as one transaction on the target: when any table
// fails, nothing of the import stays. The same copy brings an upgraded
// account's data back. A backup copies every table the source holds
// instead (CopyEveryTable). A table is reported as failed, with the
// reason, when it cannot be read or written or when the target refused one
// of its rows outright; a row whose record the target already holds (the
// same key) keeps the target's row, as an import merges.
#pragma once

#include "platform/base/Collections.h"
#include "platform/data/Connection.h"

#include <functional>

class CDLDBGrid;

class CDataImport
{
public:
    // The account version the copy writes into the target's UserInfo.
    static constexpr int kImportedAccountVersion = 360;
    // The last account version that kept employees' passwords in the clear.
    static constexpr int kLastClearPasswordVersion = 340;

    virtual ~CDataImport() = default;

    // The sheet's rows after the header row as new records of the grid's
    // table. A row whose key the table holds already is never written: the
    // user skips it, skips every such row, or stops the import; any other
    // failing row asks whether to go on. TRUE when rows were processed;
    // FALSE when the grid or its table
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
    // fix-ups, in one transaction on the target. TRUE when every table was
    // copied; otherwise the transaction is rolled back (the target is as it
    // was), the failing tables are shown by name with their reasons and the
    // result is FALSE.
    BOOL ImportAllTables(const ConnectionPtr& pSource, const ConnectionPtr& pTarget);
    // The same, handing back the failing tables instead of showing them.
    BOOL ImportAllTables(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                         CStringArray& failed);
    // For a backup that must hold all of the account: every table the
    // source holds (the schema's, the form layout tables, the tables users
    // made) overwritten on the target by the source's rows, keys and all; a
    // table the target lacks is made with the source's columns. One
    // transaction on the target: when any table fails (named in failed,
    // with its reason), nothing of the copy stays. "*" stands for a failure
    // of no one table (the catalogue, the transaction).
    BOOL CopyEveryTable(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                        CStringArray& failed);
    // The user's own report templates (_vqys_CustomReportList) overwritten
    // by the source's; the failing table is added to failed. TRUE when
    // copied, or when the source (an account of an older version) has no
    // such table.
    BOOL CopyCustomReportTemplates(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                                   CStringArray& failed);
    // "These tables were not copied completely: ..." with the names.
    static void ShowFailedTables(const CStringArray& failed);
    // The same, each failing table's reason on a line of its own below.
    void ShowFailures(const CStringArray& failed) const;
    // "<table>: <reason>" for each table of the last copy that failed.
    const CStringArray& GetFailureReasons() const { return m_reasons; }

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

private:
    // The account import's tables in order, failures noted.
    void CopyAccountTables(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                           CStringArray& failed);
    // One table of CopyEveryTable.
    void CopyWholeTable(const ConnectionPtr& pSource, const ConnectionPtr& pTarget,
                        const CString& strTable, CStringArray& failed);
    // Runs the copy inside a transaction on the target, committed when no
    // table failed and rolled back otherwise. TRUE when committed.
    BOOL InOneTransaction(const ConnectionPtr& pTarget, CStringArray& failed,
                          const std::function<void()>& copy);
    // Adds the table to failed (once) with the reason of the step that
    // failed.
    void NoteFailure(CStringArray& failed, const CString& strTable);

    CString m_strReason; // why the last step failed
    CStringArray m_reasons;
};
