// The demonstration data of an account: stocks, workrooms, employees, work
// procedures with their workrooms, the own company's details, material
// settings, lots and bills of materials. The "Add Test Data" command runs it
// on the open account, and the build runs it into the shipped sample
// account SampleDB.edb.
//
// Every statement runs on its own through ExecuteSQL with its error shown;
// there is no transaction. A refused statement is reported and the fill goes
// on with the next one, except inside a set of numbered rows, where the
// first refused row ends that set. Names pass through TranslateText, so the
// rows carry the names of the current language, and every text goes into
// the statements through SqlQuote.
#pragma once

#include "platform/base/String.h"

// What the numbered rows ask of their caller: the dialog shows the progress
// and lets Cancel stop a set; the build tool needs neither.
class CSampleRowHook
{
public:
    virtual ~CSampleRowHook() = default;
    // A set of numbered rows begins.
    virtual void BeginSet() {}
    // Before row nRow (1-based) of nCount: FALSE stops the set.
    virtual BOOL BeforeRow(int /*nRow*/, int /*nCount*/) { return TRUE; }
};

class CSampleData
{
public:
    // The number of work procedures the fill numbers.
    static constexpr int kWorkProcedures = 5;
    // The employees of the shipped sample account (the dialog's count).
    static constexpr int kSampleEmployees = 10;

    // pHook may be null (no progress, nothing stops a set).
    explicit CSampleData(CSampleRowHook* pHook = nullptr) : m_pHook(pHook) {}

    // Steps 2 to 10 of the fill, in order, with nEmployees numbered
    // employees.
    void Fill(int nEmployees);

    // The single steps, for callers that run them one by one.
    void InsertStocks();
    void InsertWorkrooms();
    // Inserts nCount rows named strPrefix followed by 1, 2, ...: each code
    // comes from the numbering service (a code beginning with "0" is
    // replaced by the name), the type field, when given, gets strTypeValue.
    // The set stops at the first refused row or when the hook says so. The
    // number of rows written.
    int InsertNumberedRows(const CString& strPrefix, const CString& strTable, int nCount,
                           const CString& strTypeField, const CString& strTypeValue);
    int InsertNumberedRows(const CString& strPrefix, const CString& strTable, int nCount,
                           const CString& strTypeField, int nTypeValue);
    void InsertWorkProcedureLines();
    void UpdateCompany();
    void UpdateMaterials();
    void InsertLots();
    void InsertBoms();

private:
    CSampleRowHook* m_pHook;
};
