// The SQLite provider: "ACCESS" accounts are SQLite files. Connection string
// "Provider=SQLite;Data Source=<path of the .edb file>;".
#pragma once

#include "platform/data/Provider.h"

inline constexpr const char* kSqliteProviderName = "SQLite";

std::unique_ptr<ProviderSession> OpenSqliteSession(const ConnectionParams& params, bool bCreate);
