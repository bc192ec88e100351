// Data sources of a report template: CRptDataSource (a main data source,
// placed in one of the report's fixed bands), CSubDataSource (the rows a
// sub-body prints, narrowed to the main row by a link field) and
// CRptParameter (a design-time marker with a title and a data type).
//
// The records hold the designed SQL text with its report-parameter tokens
// ("{kind:prompt:name}"); the connection, the filter, the link's key value
// and the resolved parameter lists live only in memory.
#pragma once

#include "common/db/ADORecordset.h"
#include "report/model/RptCtrlObj.h"

#include <vector>

class CRptDataSource : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptDataSource)
public:
    CRptDataSource() = default;

    // Base record, SQL, kind, number.
    void Serialize(CArchive& ar) override;
    // The base drawing, then on screen the label "MDS"; nothing on paper.
    int Draw(CRptDrawInfo* pInfo) override;
    // The base frame, on screen only.
    void DrawFrame(CRptDrawInfo* pInfo, int nLeft = 0, int nTop = 0, int nRight = 0,
                   int nBottom = 0) override;

    const CString& GetSQL() const { return m_strSQL; }
    void SetSQL(const CString& strSQL) { m_strSQL = strSQL; }
    const CString& GetFilter() const { return m_strFilter; }
    void SetFilter(const CString& strFilter) { m_strFilter = strFilter; }
    // The order the rows are wanted in (an ORDER BY list without the
    // keywords); empty keeps the designed query's own.
    void SetOrder(const CString& strOrder) { m_strOrder = strOrder; }
    const ConnectionPtr& GetConnection() const { return m_pConnection; }
    void SetConnection(const ConnectionPtr& pConnection) { m_pConnection = pConnection; }
    CADORecordset& GetRecordset() { return m_Recordset; }

    // Opens the rows: the SQL text with the filter added as a condition, on
    // the connection, in the order set when the query can take it (it may
    // not know the columns the order names: then in its own order, without
    // a message). 1 when the recordset opened; 0 without a connection,
    // with an empty SQL text, when the filter was refused, when the SQL
    // text is not a SELECT statement (said in a message naming the data
    // source), or when the open failed (the recordset wrapper shows the
    // error and the recordset stays closed).
    int Open();

    // Stored fields.
    CString m_strSQL;  // "SQL", as designed, tokens included
    int m_nKind = 0;   // "Data Src Type": 0 main, 1 sub
    int m_nNumber = 0; // "Data Src": a sub data source's sub-body index

    // Run-time state.
    ConnectionPtr m_pConnection;       // shared with the report's settings
    CADORecordset m_Recordset;         // closed until Open
    CString m_strFilter;               // extra condition added when the source opens
    CString m_strOrder;                // the order asked for when it opens; "" its own
    bool m_bFilterRefused = false;     // the filter could not be built: Open gives 0
    std::vector<CString> m_ParamKinds; // tokens resolved for a sub data source, in order
    std::vector<CString> m_ParamPrompts;
    std::vector<CString> m_ParamNames;
    std::vector<CString> m_ParamValues; // the values given, as entered
};

class CSubDataSource : public CRptDataSource
{
    DECLARE_SERIAL(CSubDataSource)
public:
    CSubDataSource() = default;

    // The data source record, then link field and main key field.
    void Serialize(CArchive& ar) override;

    // Stores the main row's key value and adds the link condition (Requery).
    void SetKeyValue(const CString& strKeyValue);
    // Joins "link field = key value" to the filter already in place, so
    // each call adds one more condition; nothing with an empty link field.
    // The key value goes in through the quoting helper. A link field that is
    // not a plain or table-qualified column name adds no condition: a
    // message says why and the source is marked so that it does not open.
    // The recordset is not opened here.
    void Requery();

    CString m_strLinkField;    // "Field Link to Main": the sub rows' column holding the main key
    CString m_strMainKeyField; // "Main Key Field": the main source's column it must equal
    CString m_strKeyValue;     // run-time: the main key field's value in the current main row
};

class CRptParameter : public CRptCtrlObj
{
    DECLARE_SERIAL(CRptParameter)
public:
    CRptParameter() = default;

    // Base record, title, data type.
    void Serialize(CArchive& ar) override;
    // The base drawing, then on screen the translated label "Para"; nothing on paper.
    int Draw(CRptDrawInfo* pInfo) override;
    // The base frame, on screen only.
    void DrawFrame(CRptDrawInfo* pInfo, int nLeft = 0, int nTop = 0, int nRight = 0,
                   int nBottom = 0) override;

    CString m_strTitle;  // "Title"
    int m_nDataType = 2; // "DataType": 0 Number, 1 BOOL, 2 String, 3 Date, ... 9 CurDate
};
