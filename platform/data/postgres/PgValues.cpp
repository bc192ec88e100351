/*
 * Converts values between variants and the text the server exchanges. PgParams lays a statement's
 * values out as the parallel arrays libpq takes, with binary form for byte arrays only. In the
 * other direction PgTypeOfOid chooses a reading for an engine type, and PgReadValue parses one
 * field by its kind into the RowStore. A field that does not parse as its kind is kept as text, so
 * its content is not lost.
 */
#include "platform/data/postgres/PgValues.h"

#include "platform/data/DataError.h"

#include <charconv>
#include <cstdint>

namespace
{
std::string FormatDouble(double d)
{
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale: 0.1 becomes "0.1". It adds no terminator, hence the explicit end.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof(buf), d);
    return std::string(buf, res.ptr);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The engine's hex form of a binary value: "\x0001ff".
bool DecodeHex(const char* p, size_t n, std::vector<BYTE>& out)
{
    // The prefix counts towards the even length: "\x0001ff" has 8 characters and gives (8 - 2) / 2
    // = 3 bytes. "\x" alone is a valid empty value.
    if (n < 2 || p[0] != '\\' || p[1] != 'x' || n % 2) return false;
    out.resize((n - 2) / 2);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const int hi = HexValue(p[2 + 2 * i]), lo = HexValue(p[3 + 2 * i]);
        // out may be partly filled here, so callers must ignore it on false.
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<BYTE>(hi << 4 | lo);
    }
    return true;
}
} // namespace

PgParams::PgParams(const std::vector<_variant_t>& values, const std::string& sql)
{
    const size_t n = values.size();
    // Sized once, before pointers are taken: m_values points into these strings, and growing the
    // vector later could move them.
    m_storage.resize(n);
    m_values.assign(n, nullptr);
    m_lengths.assign(n, 0);
    m_formats.assign(n, 0);
    m_types.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
    {
        const _variant_t& v = values[i];
        std::string& text = m_storage[i];
        switch (v.vt)
        {
        case VT_EMPTY:
        case VT_NULL:
            // Skips the assignments below the switch, so the pointer stays null, which libpq sends
            // as NULL. An empty string does get a pointer and stays apart from NULL.
            continue;
        case VT_I2:
            text = std::to_string(v.iVal);
            break;
        case VT_I4:
            text = std::to_string(v.lVal);
            break;
        case VT_UI1:
            text = std::to_string(v.bVal);
            break;
        case VT_I8:
            text = std::to_string(v.llVal);
            break;
        // A bit column holds 1 for true, as on the original server.
        case VT_BOOL:
            text = v.boolVal ? "1" : "0";
            break;
        case VT_R4:
            text = FormatDouble(v.fltVal);
            break;
        case VT_R8:
            text = FormatDouble(v.dblVal);
            break;
        case VT_CY:
        case VT_DECIMAL:
            text = FormatDouble(static_cast<double>(v));
            break;
        case VT_DATE:
            text = FormatIsoDateText(v.date).str();
            // An empty text is how the formatter's refusal shows; the statement is then not sent.
            if (text.empty())
                throw DataError(DB_E_DATAOVERFLOW, DataErrorKind::Refused,
                                "A date value is out of range.", CString(sql));
            break;
        case VT_BSTR:
            text = v.bstrVal.str();
            break;
        case VT_ARRAY | VT_UI1:
        {
            // A 0-byte value stays apart from NULL.
            const std::vector<BYTE>& bytes = v.GetBytes();
            text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            // Binary form makes libpq use the length, so zero bytes inside the value survive.
            m_formats[i] = 1;
            m_types[i] = PgType::Bytea;
            break;
        }
        default:
            throw DataError(DB_E_CANTCONVERTVALUE, DataErrorKind::Refused,
                            "A value of this type cannot be stored.", CString(sql));
        }
        // Taken only now, because assigning to text may move its buffer.
        m_values[i] = text.c_str();
        m_lengths[i] = static_cast<int>(text.size());
    }
}

DeclaredType PgTypeOfOid(Oid type)
{
    DeclaredType t;
    switch (type)
    {
    case PgType::Int2:
        t = {ValueKind::I2, adSmallInt, 2, adFldFixed};
        break;
    case PgType::Int4:
    case PgType::Int8:
        // Both widths are read as 64-bit values, though the column is described as a 4-byte
        // adInteger.
        t = {ValueKind::I8, adInteger, 4, adFldFixed};
        break;
    case PgType::Float4:
    case PgType::Float8:
    case PgType::Numeric:
        t = {ValueKind::R8, adDouble, 8, adFldFixed};
        break;
    case PgType::Bool:
        t = {ValueKind::Bool, adBoolean, 2, adFldFixed};
        break;
    case PgType::Date:
    case PgType::Timestamp:
        t = {ValueKind::Date, adDBTimeStamp, 16, adFldFixed};
        break;
    case PgType::Bytea:
        t = {ValueKind::Bytes, adLongVarBinary, kLongFieldSize, adFldLong};
        break;
    default:
        // citext, text, varchar and anything else read as text
        t = {ValueKind::Text, adVarChar, 255, 0};
        break;
    }
    return t;
}

void PgReadValue(RowStore& store, ValueKind kind, Oid type, const char* p, size_t n)
{
    const char* end = p + n;
    // A case that stores its value returns; a break leads to AddText at the end. Either way one
    // value is added, which keeps the row's columns aligned.
    switch (kind)
    {
    case ValueKind::Bool:
        // The engine's own bool arrives as "t" or "f". A bit kept in an integer column arrives as
        // a number and falls through, where anything but 0 is true.
        if (type == PgType::Bool)
        {
            store.AddBool(n > 0 && p[0] == 't');
            return;
        }
        [[fallthrough]];
    case ValueKind::I4:
    case ValueKind::I8:
    case ValueKind::I2:
    case ValueKind::UI1:
    {
        std::int64_t v = 0;
        const auto res = std::from_chars(p, end, v);
        // The whole field must be used up: "12.5" stops at the point and is kept as text, as is a
        // number beyond 64 bits.
        if (res.ec != std::errc() || res.ptr != end) break;
        // A value too large for its small kind keeps its size: 40000 under I2 goes to AddInt.
        if (kind == ValueKind::Bool)
            store.AddBool(v != 0);
        else if (kind == ValueKind::I2 && v >= -32768 && v <= 32767)
            store.AddI2(static_cast<SHORT>(v));
        else if (kind == ValueKind::UI1 && v >= 0 && v <= 255)
            store.AddUI1(static_cast<BYTE>(v));
        else
            store.AddInt(v);
        return;
    }
    case ValueKind::R8:
    {
        double d = 0;
        const auto res = std::from_chars(p, end, d);
        if (res.ec != std::errc() || res.ptr != end) break;
        store.AddDouble(d);
        return;
    }
    case ValueKind::Date:
    {
        DATE dt = 0;
        if (!ParseIsoDateText(std::string(p, n).c_str(), dt)) break;
        store.AddDate(dt);
        return;
    }
    case ValueKind::Bytes:
    {
        std::vector<BYTE> bytes;
        // Fails when the server writes bytea in its escape form instead of hex.
        if (!DecodeHex(p, n, bytes)) break;
        store.AddBytes(bytes.data(), bytes.size());
        return;
    }
    default:
        break;
    }
    // Text, and any value its type's form did not fit (an infinite date).
    store.AddText(p, n);
}
