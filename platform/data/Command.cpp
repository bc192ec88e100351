/*
 * Runs a statement with its bound values for a row count or a recordset, after one shared check.
 */
#include "platform/data/Command.h"

void Command::Check() const
{
    if (m_type == adCmdStoredProc)
        throw DataError(DB_E_NOTSUPPORTED, DataErrorKind::Refused,
                        "Stored procedures are not supported by this provider.", m_strText);
    // The pointer is tested first, so IsOpen is never called through an empty one.
    if (!m_pConnection || !m_pConnection->IsOpen())
        throw DataError(ADO_E_OBJECTCLOSED, DataErrorKind::Refused,
                        "Operation is not allowed when the object is closed.", m_strText);
}

long Command::Execute()
{
    Check();
    return m_pConnection->Execute(m_strText, m_params);
}

RecordsetPtr Command::ExecuteQuery()
{
    Check();
    auto rs = std::make_shared<Recordset>();
    rs->Open(m_strText, m_pConnection, m_params);
    return rs;
}
