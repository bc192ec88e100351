/*
 * Sends a batch of commands in libpq's pipeline mode and hands back their results by index. The
 * constructor enters the mode, the Send methods and Sync queue work, Finish reads the answers into
 * m_results, and only then do Succeeded, Failed and Take have something to tell. m_units remembers
 * the order of commands and syncs, which is how Finish matches answers to commands. Once m_bBroken
 * is set no further command is sent, and m_sendError keeps the reason for Failed.
 */
#include "platform/data/postgres/PgPipeline.h"

#include "platform/data/Provider.h"

std::string PgMessageText(const char* psz)
{
    std::string s(psz ? psz : "");
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

bool PgResultFailed(PGconn* conn, const PGresult* r, PgFailure& failure)
{
    // A missing result counts as a fatal error, while an empty statement counts as success. On
    // success failure is left untouched.
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return false;
    auto field = [r](int code)
    {
        const char* p = r ? PQresultErrorField(r, code) : nullptr;
        return std::string(p ? p : "");
    };
    failure = PgFailure();
    failure.state = field(PG_DIAG_SQLSTATE);
    failure.message = field(PG_DIAG_MESSAGE_PRIMARY);
    // Without a result there are no fields to read, so the connection's own message stands in.
    if (failure.message.empty()) failure.message = PgMessageText(PQerrorMessage(conn));
    failure.schema = field(PG_DIAG_SCHEMA_NAME);
    failure.table = field(PG_DIAG_TABLE_NAME);
    failure.column = field(PG_DIAG_COLUMN_NAME);
    failure.constraint = field(PG_DIAG_CONSTRAINT_NAME);
    failure.bLost = PQstatus(conn) == CONNECTION_BAD;
    return true;
}

PgPipeline::PgPipeline(PGconn* conn) : m_conn(conn)
{
    m_bInPipeline = PQenterPipelineMode(m_conn) == 1;
    // The object stays usable: the Send methods return -1 and Failed reports this message.
    if (!m_bInPipeline)
    {
        m_bBroken = true;
        m_sendError = PgMessageText(PQerrorMessage(m_conn));
    }
}

PgPipeline::~PgPipeline()
{
    Leave();
}

int PgPipeline::Queued(int ok)
{
    if (!ok)
    {
        m_bBroken = true;
        m_sendError = PgMessageText(PQerrorMessage(m_conn));
        return -1;
    }
    // Syncs take no index. After a command, a sync and a command, m_units holds 0, 1, 0 and the
    // second command has index 1.
    m_commandItems.push_back(static_cast<int>(m_units.size()));
    m_units.push_back(0);
    return static_cast<int>(m_commandItems.size()) - 1;
}

int PgPipeline::Send(const std::string& sql, const PgParams* params)
{
    if (m_bBroken) return -1;
    // The final 0 asks for results as text, the form PgReadValue parses.
    return Queued(
        params ? PQsendQueryParams(m_conn, sql.c_str(), params->Count(), params->Types(),
                                   params->Values(), params->Lengths(), params->Formats(), 0)
               : PQsendQueryParams(m_conn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
}

int PgPipeline::SendPrepare(const std::string& name, const std::string& sql, const PgParams* params)
{
    if (m_bBroken) return -1;
    return Queued(PQsendPrepare(m_conn, name.c_str(), sql.c_str(), params ? params->Count() : 0,
                                params ? params->Types() : nullptr));
}

int PgPipeline::SendPrepared(const std::string& name, const PgParams* params)
{
    if (m_bBroken) return -1;
    return Queued(params
                      ? PQsendQueryPrepared(m_conn, name.c_str(), params->Count(), params->Values(),
                                            params->Lengths(), params->Formats(), 0)
                      : PQsendQueryPrepared(m_conn, name.c_str(), 0, nullptr, nullptr, nullptr, 0));
}

void PgPipeline::Sync()
{
    // A second sync in a row is dropped, so Finish may call this after the caller did. A broken
    // pipeline still syncs, so that commands queued before the failure get answers.
    if (!m_bInPipeline || m_units.empty() || m_units.back() == 1) return;
    if (PQpipelineSync(m_conn) != 1)
    {
        m_bBroken = true;
        m_sendError = PgMessageText(PQerrorMessage(m_conn));
        return;
    }
    m_units.push_back(1);
}

void PgPipeline::Finish()
{
    Sync();
    // Slots that no answer reaches stay null, and Failed reports those as failures.
    m_results.resize(m_commandItems.size());
    if (!m_bInPipeline || m_units.empty())
    {
        Leave();
        return;
    }
    CountRoundTrip();
    size_t nCommand = 0;
    for (size_t item = 0; item < m_units.size(); ++item)
    {
        // A command gives a result and then a null, a sync gives a single result. Units 0, 0, 1
        // are thus read as result, null, result, null, sync.
        PGresult* r = PQgetResult(m_conn);
        if (!r) break; // the connection failed: no more answers come
        if (m_units[item] == 1)
        {
            // The sync's answer; anything else here is out of step.
            const bool bSync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (!bSync) break;
            continue;
        }
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC)
        {
            PQclear(r);
            break;
        }
        // Commands the server skipped also answer, as PGRES_PIPELINE_ABORTED, so the indexes stay
        // in step.
        m_results[nCommand++].reset(r);
        // A command's answer ends with a null result.
        while (PGresult* extra = PQgetResult(m_conn))
            PQclear(extra);
    }
    Leave();
}

void PgPipeline::Leave()
{
    if (!m_bInPipeline) return;
    // libpq refuses to leave the mode while answers are unread.
    if (PQexitPipelineMode(m_conn) != 1 && PQstatus(m_conn) != CONNECTION_BAD)
    {
        // Answers still due (after a failure read out of step): read them.
        for (int i = 0; i < 64 && PQexitPipelineMode(m_conn) != 1; ++i)
            while (PGresult* r = PQgetResult(m_conn))
                PQclear(r);
    }
    m_bInPipeline = false;
}

bool PgPipeline::Succeeded(int k) const
{
    if (k < 0 || static_cast<size_t>(k) >= m_results.size() || !m_results[k]) return false;
    const ExecStatusType status = PQresultStatus(m_results[k].get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

PgResultPtr PgPipeline::Take(int k)
{
    if (k < 0 || static_cast<size_t>(k) >= m_results.size()) return nullptr;
    // The slot is null afterwards, so ask Failed and Succeeded before taking a result.
    return std::move(m_results[k]);
}

bool PgPipeline::Failed(int first, PgFailure& failure) const
{
    for (size_t k = static_cast<size_t>(first < 0 ? 0 : first); k < m_results.size(); ++k)
    {
        const PGresult* r = m_results[k].get();
        // A skipped command only follows from an earlier failure. If SAVEPOINT succeeds, INSERT
        // fails and RELEASE is skipped, the INSERT's error is the one reported.
        if (r && PQresultStatus(r) == PGRES_PIPELINE_ABORTED) continue;
        if (PgResultFailed(m_conn, r, failure)) return true;
    }
    // What was sent may have succeeded although a later command never left.
    if (m_bBroken || first < 0)
    {
        failure = PgFailure();
        failure.message = m_sendError.empty() ? "The statement could not be sent." : m_sendError;
        failure.bLost = PQstatus(m_conn) == CONNECTION_BAD;
        return true;
    }
    return false;
}
