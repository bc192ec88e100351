// The PostgreSQL provider: "SQLSERVER" accounts live on a PostgreSQL server.
// Connection string "Provider=PostgreSQL;Data Source=host[:port];
// Initial Catalog=<database>;" (no catalog: the server's maintenance
// database, which "USE Master" also reaches); the server account and its
// password are given beside the string, never in it.
#pragma once

#include "platform/data/Provider.h"

inline constexpr const char* kPostgresProviderName = "PostgreSQL";

std::unique_ptr<ProviderSession> OpenPostgresSession(const ConnectionParams& params, bool bCreate);
