// Command: a statement with bound values for its '?' parameters, the form
// new code uses instead of pasting values into SQL text.
#pragma once

#include "platform/data/Recordset.h"

class Command
{
public:
    void SetActiveConnection(const ConnectionPtr& pConnection) { m_pConnection = pConnection; }
    void SetCommandText(const CString& strText) { m_strText = strText; }
    // adCmdText runs; adCmdStoredProc fails with DataError (not supported).
    void SetCommandType(CommandTypeEnum type) { m_type = type; }
    std::vector<_variant_t>& Parameters() { return m_params; }

    // Runs the statement; returns the number of rows it changed.
    long Execute();
    // Runs a SELECT and returns its rows in an open recordset.
    RecordsetPtr ExecuteQuery();

private:
    void Check() const;

    ConnectionPtr m_pConnection;
    CString m_strText;
    CommandTypeEnum m_type = adCmdText;
    std::vector<_variant_t> m_params;
};
