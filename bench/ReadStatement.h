// Whether a recorded statement is a read: its first word, after blanks and
// opening brackets, is SELECT (in any case). The replays run reads outside
// the transactions they give the writes.
#pragma once

#include <cstddef>
#include <strings.h>
#include <string_view>

namespace benchsql
{
inline bool IsReadStatement(std::string_view sql)
{
    const size_t start = sql.find_first_not_of(" \t\r\n(");
    return start != std::string_view::npos && sql.size() - start >= 6 &&
           strncasecmp(sql.data() + start, "SELECT", 6) == 0;
}
} // namespace benchsql
