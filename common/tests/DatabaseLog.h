// The program's database log as tests read it: the details that a short
// database message leaves out (provider text, statement) are written there.
#pragma once

#include "common/db/DatabaseError.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string DatabaseLogText()
{
    std::ifstream in(DatabaseLogPath().GetString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void ClearDatabaseLog()
{
    std::error_code ec;
    std::filesystem::remove(DatabaseLogPath().GetString(), ec);
}
