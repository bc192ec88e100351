// Build tool: writes the empty account template, an SQLite database without
// tables, that a new file account starts from.
//
//     fab_make_empty_account <output file>
//
// An existing output file is replaced.
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"

#include <cstdio>
#include <filesystem>

namespace
{
// Program files are readable by every user of the machine.
constexpr auto kProgramFilePerms = static_cast<std::filesystem::perms>(0644);
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    std::filesystem::remove(argv[1], ec);
    try
    {
        Connection conn;
        conn.Create(CString("Provider=SQLite;Data Source=\"") + argv[1] + "\";");
        // The engine writes a database file's header with its first change;
        // a table made and dropped again leaves the header and no table.
        conn.Execute("CREATE TABLE AccessSrcHeader (ID int)");
        conn.Execute("DROP TABLE AccessSrcHeader");
        conn.Close();
    }
    catch (const DataError& e)
    {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.Description().GetString());
        std::filesystem::remove(argv[1], ec);
        return 1;
    }
    // A program file, readable by every user of the machine (it holds no
    // data); the accounts copied from it are their users' alone.
    std::filesystem::permissions(argv[1], kProgramFilePerms, ec);
    if (ec)
    {
        std::fprintf(stderr, "%s: %s\n", argv[1], ec.message().c_str());
        std::filesystem::remove(argv[1], ec);
        return 1;
    }
    return 0;
}
