// Registered here:
// - gbk_length(text): the GBK byte count behind the declared-length checks;
// - GETDATE(): the local date and time as ISO text;
// - LEN(text): characters without the trailing blanks, as SQL Server counts;
// - left_chars / right_chars: LEFT and RIGHT, which SQLite cannot parse as
//   function names;
// - the ISODATE collation of date columns ("YYYY-MM-DD" equals
//   "YYYY-MM-DD 00:00:00", letters compare without regard to case).
#include "platform/data/sqlite/SqliteFunctions.h"

#include "platform/base/CodePage.h"
#include "platform/base/String.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace
{
// A stray continuation byte or an invalid lead counts as one byte, so a scan adding this length
// moves forward even through malformed text.
int Utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

void GbkLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    {
        sqlite3_result_null(ctx);
        return;
    }
    const char* psz = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int(ctx, psz ? GbkByteLength(psz) : 0);
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    // The text takes 19 characters and its terminator, which fits the 32 bytes. SQLITE_TRANSIENT
    // below makes SQLite copy it before this stack buffer goes.
    std::strftime(buf, sizeof(buf), "%Y-%m-%d %H:%M:%S", &local);
    sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

// Byte offsets of the character starts of a UTF-8 text.
std::vector<int> CharStarts(const char* p, int n)
{
    std::vector<int> starts;
    // "a中b" is 1 + 3 + 1 bytes and gives 0, 1, 4. A character cut off at the end still counts,
    // since only its start must lie before n.
    for (int i = 0; i < n; i += Utf8Length(static_cast<unsigned char>(p[i])))
        starts.push_back(i);
    return starts;
}

void Len(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    {
        sqlite3_result_null(ctx);
        return;
    }
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // Read after sqlite3_value_text, which may convert the value and so change its byte count.
    int n = sqlite3_value_bytes(argv[0]);
    // Only the space byte is trimmed, so "ab  " gives 2 and a text of blanks gives 0.
    while (n > 0 && p[n - 1] == ' ')
        --n;
    sqlite3_result_int(ctx, static_cast<int>(CharStarts(p, n).size()));
}

void LeftRight(sqlite3_context* ctx, int, sqlite3_value** argv, bool bLeft)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    {
        sqlite3_result_null(ctx);
        return;
    }
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    const long long count = sqlite3_value_int64(argv[1]);
    if (count < 0)
    {
        sqlite3_result_error(ctx, "Invalid length parameter passed to the LEFT or RIGHT function.",
                             -1);
        return;
    }
    const std::vector<int> starts = CharStarts(p, n);
    // The minimum is taken in 64 bits, so a huge count is cut to the number of characters before
    // it is narrowed.
    const size_t take =
        static_cast<size_t>(std::min<long long>(count, static_cast<long long>(starts.size())));
    // The result is the byte range [from, to), cut at character starts. For "a中b" (starts 0, 1, 4;
    // n = 5) and a count of 2, the left part is bytes 0 to 4, "a中", and the right part is bytes 1
    // to 5, "中b". A count of 3 or more gives the whole text.
    int from = 0, to = n;
    if (bLeft)
        to = take < starts.size() ? starts[take] : n;
    else
        from = take < starts.size() ? starts[starts.size() - take] : 0;
    sqlite3_result_text(ctx, p + from, to - from, SQLITE_TRANSIENT);
}

void Left(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    LeftRight(ctx, argc, argv, true);
}

void Right(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    LeftRight(ctx, argc, argv, false);
}

// Folds ASCII letters only, whatever the locale; the bytes of multi-byte UTF-8 characters pass
// unchanged.
char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int CompareNoCase(void*, int na, const void* pa, int nb, const void* pb)
{
    const char* a = static_cast<const char*>(pa);
    const char* b = static_cast<const char*>(pb);
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i)
    {
        // Compared unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        const unsigned char ca = static_cast<unsigned char>(Fold(a[i]));
        const unsigned char cb = static_cast<unsigned char>(Fold(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With equal common bytes the shorter text sorts first.
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

// SQLite passes lengths with texts that need not end in NUL. Indexes that use the collation are
// stored in this order, so changing it would require rebuilding them.
int CompareDates(void*, int na, const void* pa, int nb, const void* pb)
{
    return CompareDateTexts(static_cast<const char*>(pa), na, static_cast<const char*>(pb), nb);
}
} // namespace

// Without the expansion "2024-01-05" would sort before "2024-01-05 00:00:00" as its prefix; with
// it they compare equal, and both precede "2024-01-05 08:30:00".
int CompareDateTexts(const char* a, int na, const char* b, int nb)
{
    // A date alone stands for its midnight.
    char bufA[19], bufB[19];
    // Length alone decides: a 10-byte text is extended without checking that it is a date. The
    // buffers live outside the lambda because p points into them afterwards; 10 + 9 bytes fill
    // them with no terminator.
    auto expand = [](const char*& p, int& n, char* buf)
    {
        if (n != 10) return;
        std::memcpy(buf, p, 10);
        std::memcpy(buf + 10, " 00:00:00", 9);
        p = buf;
        n = 19;
    };
    expand(a, na, bufA);
    expand(b, nb, bufB);
    return CompareNoCase(nullptr, na, a, nb, b);
}

// Stops at the first failure, leaving the later names unregistered; OpenSqliteSession then closes
// the connection.
int RegisterSqliteFunctions(sqlite3* db)
{
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which SQLite requires
    // of functions in index expressions. GETDATE goes without it because its result follows the
    // clock.
    const int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc =
        sqlite3_create_function(db, "gbk_length", 1, kPure, nullptr, GbkLength, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "GETDATE", 0, SQLITE_UTF8, nullptr, GetDate, nullptr,
                                     nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "LEN", 1, kPure, nullptr, Len, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "left_chars", 2, kPure, nullptr, Left, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "right_chars", 2, kPure, nullptr, Right, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation(db, "ISODATE", SQLITE_UTF8, nullptr, CompareDates);
    return rc;
}
