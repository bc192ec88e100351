// PgPipeline: commands sent to the server together and answered together,
// in one round trip (libpq's pipeline mode). The server runs the commands
// up to each sync as one unit: after a failed command it skips the rest of
// that unit, and their results say so.
#pragma once

#include "platform/data/postgres/PgResult.h"
#include "platform/data/postgres/PgValues.h"

#include <string>
#include <vector>

// What the server said about a failed statement.
struct PgFailure
{
    std::string state; // SQLSTATE
    std::string message;
    std::string schema, table, column, constraint;
    bool bLost = false; // the connection is gone
};

// A message of the client library (PQerrorMessage) without the line break
// and blanks it ends with; empty for nullptr.
std::string PgMessageText(const char* psz);

// True when the result (nullptr: none came) is not a success; failure then
// holds what the server or the client library said.
bool PgResultFailed(PGconn* conn, const PGresult* res, PgFailure& failure);

class PgPipeline
{
public:
    // Enters pipeline mode; the connection must have no command running.
    explicit PgPipeline(PGconn* conn);
    // Leaves pipeline mode, reading any answer still due.
    ~PgPipeline();
    PgPipeline(const PgPipeline&) = delete;
    PgPipeline& operator=(const PgPipeline&) = delete;

    // Queue one command and return its index; -1 when it cannot be queued
    // (the connection is gone, or an earlier command could not be queued:
    // nothing after that one is sent).
    int Send(const std::string& sql, const PgParams* params = nullptr);
    int SendPrepare(const std::string& name, const std::string& sql, const PgParams* params);
    int SendPrepared(const std::string& name, const PgParams* params);
    // Ends a unit of commands.
    void Sync();

    // Sends what is queued (with a final sync), waits for the answers and
    // leaves pipeline mode: one round trip.
    void Finish();

    // After Finish: whether command k succeeded, and its result.
    bool Succeeded(int k) const;
    PgResultPtr Take(int k);
    // False when every command from the first one on was queued and
    // succeeded; else failure tells the first problem.
    bool Failed(int first, PgFailure& failure) const;

private:
    int Queued(int ok);
    void Leave();

    PGconn* m_conn;
    bool m_bInPipeline = false;
    bool m_bBroken = false;   // a command could not be queued
    std::string m_sendError;  // why
    std::vector<int> m_units; // per queued item: a command (0) or a sync (1)
    std::vector<PgResultPtr> m_results;
    std::vector<int> m_commandItems; // command index -> index in m_units
};
