// The .xlsx reader: the workbook is a zip archive of XML parts, read with
// minizip and parsed as a stream with expat, so no part is held whole.
//   xl/workbook.xml            the sheets' names and relationship ids
//   xl/_rels/workbook.xml.rels the part each relationship id names
//   xl/sharedStrings.xml       the strings cells refer to by index
//   xl/styles.xml              which cell styles show a number as a date
//   the sheet's own part       rows of cells by reference ("B7")
#include "grid/WorkbookReader.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace workbook
{
namespace
{

// No part of a real workbook comes near this once unpacked; a zip bomb
// stops here instead of keeping the reader busy for hours.
constexpr uint64_t kMaxPartBytes = 1024ull * 1024 * 1024;

// The parsers are made without namespace handling, so a name arrives with its prefix as written:
// "x:row" and "row" both give "row".
std::string LocalName(const XML_Char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

const char* Attribute(const XML_Char** attrs, const char* localName)
{
    // expat passes names and values in turn, ended by a null pointer. Prefixes are ignored, so
    // "id" finds "r:id"; case counts, so it does not find "Id". The returned text belongs to expat
    // and is valid only during the callback.
    for (int i = 0; attrs[i]; i += 2)
        if (LocalName(attrs[i]) == localName) return attrs[i + 1];
    return nullptr;
}

// Text in cells and shared strings escapes characters XML cannot carry as
// "_xHHHH_" (and a literal "_x" as "_x005F_x").
std::string Unescape(const std::string& s)
{
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
    {
        unsigned code = 0;
        // The length is tested before s[i + 6] is read, and the parse must end exactly at the
        // closing underscore, so all four characters have to be hex digits. "_x0041_" gives "A";
        // anything else is copied as it stands.
        if (s.compare(i, 2, "_x") == 0 && i + 7 <= s.size() && s[i + 6] == '_' &&
            std::from_chars(s.data() + i + 2, s.data() + i + 6, code, 16).ptr == s.data() + i + 6)
        {
            // The code is written as UTF-8 in one to three bytes: 0xE9 becomes C3 A9 and 0x20AC
            // becomes E2 82 AC. Seven characters shrink to at most three, so the result never
            // outgrows the input charged to the budget.
            if (code < 0x80)
                out += static_cast<char>(code);
            else if (code < 0x800)
            {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            else
            {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            // Going past the whole escape keeps its result from being read again: "_x005F_x0041_"
            // yields "_" and then the plain "x0041_", so the text is "_x0041_".
            i += 7;
        }
        else
            out += s[i++];
    }
    return out;
}

// One XML part's handler: element starts and ends by local name, and text.
class PartHandler
{
public:
    virtual ~PartHandler() = default;
    virtual void Start(const std::string& name, const XML_Char** attrs) = 0;
    virtual void End(const std::string& name) = 0;
    virtual void Text(const char* /*data*/, int /*len*/) {}
    // Set by a handler that must give up (too much text).
    bool m_bTooLarge = false;
};

class Archive
{
public:
    explicit Archive(const std::string& path) : m_zip(unzOpen64(path.c_str())) {}
    ~Archive()
    {
        if (m_zip) unzClose(m_zip);
    }
    bool IsOpen() const { return m_zip != nullptr; }
    bool Has(const std::string& name) { return unzLocateFile(m_zip, name.c_str(), 2) == UNZ_OK; }

    // Streams the part through expat into the handler.
    ReadResult Parse(const std::string& name, PartHandler& handler)
    {
        if (unzLocateFile(m_zip, name.c_str(), 2) != UNZ_OK) return ReadResult::Unreadable;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) return ReadResult::Unreadable;
        std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
            XML_ParserCreate("UTF-8"), &XML_ParserFree);
        ReadResult result = parser ? Run(parser.get(), handler) : ReadResult::Unreadable;
        // minizip checks the CRC when a part that was read to its end is closed, so damaged data
        // that still parsed as XML is caught here. An earlier failure keeps its own result.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK && result == ReadResult::Ok)
            result = ReadResult::Unreadable;
        return result;
    }

private:
    struct Context
    {
        XML_Parser parser;
        PartHandler* handler;
    };

    static void OnStart(void* p, const XML_Char* name, const XML_Char** attrs)
    {
        auto* ctx = static_cast<Context*>(p);
        ctx->handler->Start(LocalName(name), attrs);
        // Stopping makes XML_Parse return an error; Run tells this stop from malformed XML by the
        // handler's flag.
        if (ctx->handler->m_bTooLarge) XML_StopParser(ctx->parser, XML_FALSE);
    }
    static void OnEnd(void* p, const XML_Char* name)
    {
        static_cast<Context*>(p)->handler->End(LocalName(name));
    }
    static void OnText(void* p, const XML_Char* s, int len)
    {
        auto* ctx = static_cast<Context*>(p);
        ctx->handler->Text(s, len);
        if (ctx->handler->m_bTooLarge) XML_StopParser(ctx->parser, XML_FALSE);
    }
    // Workbook parts never declare entities; a part that does is refused.
    static void OnEntity(void* p, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*)
    {
        XML_StopParser(static_cast<Context*>(p)->parser, XML_FALSE);
    }

    ReadResult Run(XML_Parser parser, PartHandler& handler)
    {
        Context ctx{parser, &handler};
        XML_SetUserData(parser, &ctx);
        XML_SetElementHandler(parser, &OnStart, &OnEnd);
        XML_SetCharacterDataHandler(parser, &OnText);
        XML_SetEntityDeclHandler(parser, &OnEntity);
        char buf[65536];
        uint64_t nTotal = 0;
        for (;;)
        {
            const int n = unzReadCurrentFile(m_zip, buf, sizeof buf);
            if (n < 0) return ReadResult::Unreadable;
            nTotal += static_cast<uint64_t>(n);
            // Counts the bytes really unpacked, whatever size the archive declares, and stops
            // before the excess is parsed.
            if (nTotal > kMaxPartBytes) return ReadResult::TooLarge;
            // The empty last read is passed on with the final flag set, so that expat reports a
            // document cut off in the middle instead of Run returning Ok.
            if (XML_Parse(parser, buf, n, n == 0) != XML_STATUS_OK)
                return handler.m_bTooLarge ? ReadResult::TooLarge : ReadResult::Unreadable;
            if (n == 0) return ReadResult::Ok;
        }
    }

    unzFile m_zip;
};

// Counts the text bytes held by all the handlers of one sheet read.
struct TextBudget
{
    size_t nBytes = 0;
    bool Take(size_t n)
    {
        // Nothing is ever given back. One budget serves both the shared strings and the sheet, so
        // large strings leave less room for the cells. A total of exactly kMaxTextBytes still
        // passes.
        nBytes += n;
        return nBytes <= kMaxTextBytes;
    }
};

struct SheetEntry
{
    std::string name;
    std::string relId;
};

class WorkbookHandler : public PartHandler
{
public:
    void Start(const std::string& name, const XML_Char** attrs) override
    {
        if (name == "sheet")
        {
            const char* pszName = Attribute(attrs, "name");
            const char* pszId = Attribute(attrs, "id");
            m_sheets.push_back({pszName ? pszName : "", pszId ? pszId : ""});
        }
        else if (name == "workbookPr")
        {
            const char* psz = Attribute(attrs, "date1904");
            m_bDate1904 = psz && (std::strcmp(psz, "1") == 0 || std::strcmp(psz, "true") == 0);
        }
    }
    void End(const std::string&) override {}

    std::vector<SheetEntry> m_sheets;
    bool m_bDate1904 = false;
};

class RelsHandler : public PartHandler
{
public:
    void Start(const std::string& name, const XML_Char** attrs) override
    {
        if (name != "Relationship") return;
        const char* pszId = Attribute(attrs, "Id");
        const char* pszTarget = Attribute(attrs, "Target");
        const char* pszType = Attribute(attrs, "Type");
        if (!pszId || !pszTarget) return;
        m_targets[pszId] = pszTarget;
        if (pszType)
        {
            std::string type = pszType;
            // Only the end of the type is compared, because the URI before it differs between the
            // transitional and strict forms of the format.
            auto endsWith = [&](const char* s)
            {
                size_t n = std::strlen(s);
                return type.size() >= n && type.compare(type.size() - n, n, s) == 0;
            };
            if (endsWith("/sharedStrings")) m_sharedStrings = pszTarget;
            if (endsWith("/styles")) m_styles = pszTarget;
        }
    }
    void End(const std::string&) override {}

    std::map<std::string, std::string> m_targets;
    std::string m_sharedStrings;
    std::string m_styles;
};

// A relationship target is relative to xl/ or, starting with '/', to the
// archive's root.
std::string PartPath(const std::string& target)
{
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

// Collects one string per si element, at the position by which cells refer to it. The t elements
// of one item, several in rich text, are joined; those inside rPh, which hold phonetic hints, are
// left out by counting the open rPh elements.
class SharedStringsHandler : public PartHandler
{
public:
    explicit SharedStringsHandler(TextBudget& budget) : m_budget(budget) {}

    void Start(const std::string& name, const XML_Char**) override
    {
        if (name == "si")
        {
            m_bInItem = true;
            m_current.clear();
        }
        else if (name == "rPh")
            ++m_nPhonetic;
        else if (name == "t" && m_bInItem && m_nPhonetic == 0)
            m_bInText = true;
    }
    void End(const std::string& name) override
    {
        if (name == "t")
            m_bInText = false;
        else if (name == "rPh")
            --m_nPhonetic;
        else if (name == "si")
        {
            m_bInItem = false;
            // Unescaped only when the item is complete, since expat may split an escape between
            // two Text calls. An empty item is stored too; leaving it out would shift the index of
            // the strings after it.
            m_strings.push_back(Unescape(m_current));
            // Each held string also costs its bookkeeping.
            if (!m_budget.Take(sizeof(std::string))) m_bTooLarge = true;
        }
    }
    void Text(const char* data, int len) override
    {
        if (!m_bInText) return;
        if (!m_budget.Take(static_cast<size_t>(len))) m_bTooLarge = true;
        m_current.append(data, static_cast<size_t>(len));
    }

    std::vector<std::string> m_strings;

private:
    TextBudget& m_budget;
    std::string m_current;
    bool m_bInItem = false;
    bool m_bInText = false;
    int m_nPhonetic = 0;
};

// True when a number format shows a date or a time.
bool IsDateFormatCode(const std::string& code)
{
    // Letters count only outside quotes, brackets and escapes: "[Red]0.00" has its d inside the
    // brackets and is no date, while "dd/mm/yy" is found at its first letter.
    bool bQuoted = false, bBracket = false;
    for (size_t i = 0; i < code.size(); ++i)
    {
        const char ch = code[i];
        if (bQuoted)
        {
            if (ch == '"') bQuoted = false;
            continue;
        }
        if (bBracket)
        {
            if (ch == ']') bBracket = false;
            continue;
        }
        switch (ch)
        {
        case '"':
            bQuoted = true;
            break;
        case '[':
            bBracket = true;
            break;
        case '\\':
        case '_':
        case '*':
            // The character after any of these three is a literal, a width or a fill and not a
            // format letter, so it is skipped: in "0\d" the d is plain text.
            ++i;
            break;
        case 'd':
        case 'D':
        case 'm':
        case 'M':
        case 'y':
        case 'Y':
        case 'h':
        case 'H':
        case 's':
        case 'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

bool IsBuiltInDateFormat(int id)
{
    // A workbook can use these ids without a numFmt element, so their format codes need not be in
    // the file and the ids have to be known here.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

class StylesHandler : public PartHandler
{
public:
    void Start(const std::string& name, const XML_Char** attrs) override
    {
        if (name == "numFmt")
        {
            const char* pszId = Attribute(attrs, "numFmtId");
            const char* pszCode = Attribute(attrs, "formatCode");
            int id = 0;
            if (pszId && pszCode &&
                std::from_chars(pszId, pszId + std::strlen(pszId), id).ec == std::errc() &&
                IsDateFormatCode(pszCode))
                m_customDates.insert(id);
        }
        else if (name == "cellXfs")
            m_bInCellXfs = true;
        else if (name == "xf" && m_bInCellXfs)
        {
            const char* pszId = Attribute(attrs, "numFmtId");
            int id = 0;
            if (pszId) std::from_chars(pszId, pszId + std::strlen(pszId), id);
            // Cells refer to a style by its position in cellXfs, so an xf without a format id is
            // still added, as 0. The xf elements of other lists, such as cellStyleXfs, would shift
            // the positions and are kept out by m_bInCellXfs. Styles past the cap are dropped, and
            // their cells show plain numbers.
            if (m_dateStyles.size() < 65536) m_dateStyles.push_back(id);
        }
    }
    void End(const std::string& name) override
    {
        if (name == "cellXfs") m_bInCellXfs = false;
    }

    // The styles' format ids become date flags once the formats are known.
    std::vector<bool> DateStyles() const
    {
        std::vector<bool> flags;
        for (int id : m_dateStyles)
            flags.push_back(IsBuiltInDateFormat(id) || m_customDates.count(id) != 0);
        return flags;
    }

private:
    std::set<int> m_customDates;
    std::vector<int> m_dateStyles;
    bool m_bInCellXfs = false;
};

// A serial day number (days since 1899-12-30, with the fraction the time
// of day) as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS", the forms
// the .xls reader gives.
std::string DateText(double serial, bool bDate1904)
{
    // In the 1900 system 2958465 is 9999-12-31. Serials outside the range are not treated as dates
    // and come back as plain numbers: -5 gives "-5".
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.0) return NumberText(serial);
    // Taken before the shifts below add whole days, which would lift 0.5 above 1 and lose the
    // "12:00:00" it stands for.
    const bool bTimeOnly = serial < 1;
    // 1462 days lie between 1899-12-30 and 1904-01-01, so day 0 of the 1904 system lands on that
    // date. In the other branch serial 1 becomes day 2, which is 1900-01-01, and 61 and later need
    // no shift.
    if (bDate1904) serial += 1462;
    // The 1900 system counts a 29 February 1900 that never was.
    else if (serial < 61)
        serial += 1;
    // Rounding the whole serial to seconds lets a fraction just before midnight carry into the
    // next day: 45291.999999 becomes day 45292 with no time left, instead of showing 24:00:00.
    long long nSeconds = std::llround(serial * 86400.0);
    long long nDays = nSeconds / 86400;
    long long nTime = nSeconds % 86400;
    char buf[160];
    if (bTimeOnly)
    {
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", nTime / 3600, nTime / 60 % 60,
                      nTime % 60);
        return buf;
    }
    // Days since 1970-01-01, then the civil date.
    long long z = nDays - 25569 + 719468;
    // Years are counted from 1 March so that a leap day comes last, in eras of 400 years or 146097
    // days. For serial 45292, z is 739191, era 5, doe 8706, yoe 23, doy 306, mp 10 and d 1; mp 10
    // is January, which belongs to the next civil year, so the date is 2024-01-01.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2);
    if (nTime == 0)
        std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", y, m, d);
    else
        std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d,
                      nTime / 3600, nTime / 60 % 60, nTime % 60);
    return buf;
}

// "AB12" -> column 27, row 11 (both from 0); FALSE when it is no reference.
bool ParseReference(const char* psz, uint32_t& nColumn, uint32_t& nRow)
{
    uint64_t col = 0, row = 0;
    size_t i = 0;
    for (; std::isalpha(static_cast<unsigned char>(psz[i])); ++i)
    {
        // Letters are digits of base 26 that run from 1 to 26: "AB" is 1 * 26 + 2 = 28, stored as
        // 27. Checking the bound after each letter keeps a long run from overflowing.
        col = col * 26 +
              static_cast<uint64_t>(std::toupper(static_cast<unsigned char>(psz[i])) - 'A' + 1);
        if (col > 0xFFFFFF) return false;
    }
    if (i == 0) return false;
    size_t j = i;
    for (; std::isdigit(static_cast<unsigned char>(psz[j])); ++j)
    {
        row = row * 10 + static_cast<uint64_t>(psz[j] - '0');
        if (row > 0xFFFFFFF) return false;
    }
    // At least one digit must follow the letters and nothing may follow the digits. Rows start at
    // 1, so "A", "A0" and "A1:B2" are all refused.
    if (j == i || psz[j] != 0 || row == 0) return false;
    nColumn = static_cast<uint32_t>(col - 1);
    nRow = static_cast<uint32_t>(row - 1);
    return true;
}

// Turns the c elements of a sheet into cells: Start sets the position, type and style, Text
// gathers the value, and End makes the text and appends the cell in file order. The strings and
// date flags are held by reference, so they must be complete before parsing starts and outlive
// this object.
class SheetHandler : public PartHandler
{
public:
    SheetHandler(const std::vector<std::string>& strings, const std::vector<bool>& dateStyles,
                 bool bDate1904, TextBudget& budget, std::vector<Cell>& cells)
        : m_strings(strings), m_dateStyles(dateStyles), m_bDate1904(bDate1904), m_budget(budget),
          m_cells(cells)
    {
    }

    void Start(const std::string& name, const XML_Char** attrs) override
    {
        if (name == "row")
        {
            const char* pszRow = Attribute(attrs, "r");
            uint32_t r = 0;
            // A missing, unreadable or zero row number means the row after the last one; m_bAnyRow
            // makes the first such row 0 rather than 1.
            if (pszRow &&
                std::from_chars(pszRow, pszRow + std::strlen(pszRow), r).ec == std::errc() && r > 0)
                m_nRow = r - 1;
            else
                m_nRow = m_bAnyRow ? m_nRow + 1 : 0;
            m_bAnyRow = true;
            m_nNextColumn = 0;
        }
        else if (name == "c")
        {
            m_bInCell = true;
            m_value.clear();
            m_inline.clear();
            const char* pszRef = Attribute(attrs, "r");
            uint32_t col = 0, row = 0;
            // The cell's own reference wins: "B7" gives column 1, row 6, and a following cell
            // without one takes column 2 in the row of its row element.
            if (pszRef && ParseReference(pszRef, col, row))
            {
                m_nColumn = col;
                m_nCellRow = row;
            }
            else
            {
                m_nColumn = m_nNextColumn;
                m_nCellRow = m_nRow;
            }
            const char* pszType = Attribute(attrs, "t");
            m_type = pszType ? pszType : "n";
            const char* pszStyle = Attribute(attrs, "s");
            m_nStyle = 0;
            if (pszStyle) std::from_chars(pszStyle, pszStyle + std::strlen(pszStyle), m_nStyle);
        }
        else if (!m_bInCell)
            return;
        else if (name == "v")
            m_bInValue = true;
        else if (name == "is")
            m_bInInline = true;
        else if (name == "rPh")
            ++m_nPhonetic;
        else if (name == "t" && m_bInInline && m_nPhonetic == 0)
            m_bInText = true;
    }

    void End(const std::string& name) override
    {
        if (name == "v")
            m_bInValue = false;
        else if (name == "t")
            m_bInText = false;
        else if (name == "rPh")
            --m_nPhonetic;
        else if (name == "is")
            m_bInInline = false;
        else if (name == "c" && m_bInCell)
        {
            m_bInCell = false;
            // Set before the returns below, so that empty cells and those past column IV still
            // move the position for a next cell without a reference.
            m_nNextColumn = m_nColumn + 1;
            if (m_nCellRow >= kMaxRows || m_nColumn >= kMaxColumns) return;
            std::string text = CellText();
            if (text.empty()) return;
            // A copied shared string is charged again for each cell, because many cells can repeat
            // one long string: a string of 1 MiB passes the budget by its 255th copy.
            if (!m_budget.Take(text.size() + sizeof(Cell))) m_bTooLarge = true;
            m_cells.push_back({m_nCellRow, m_nColumn, std::move(text)});
        }
    }

    void Text(const char* data, int len) override
    {
        // Text elsewhere in a cell, such as a formula in f, arrives with both flags off and is
        // dropped.
        if (!m_bInValue && !m_bInText) return;
        std::string& target = m_bInValue ? m_value : m_inline;
        // A cell's own text is bounded by the budget too, before it is kept.
        if (!m_budget.Take(static_cast<size_t>(len))) m_bTooLarge = true;
        target.append(data, static_cast<size_t>(len));
    }

private:
    std::string CellText() const
    {
        if (m_type == "s")
        {
            size_t index = 0;
            auto res = std::from_chars(m_value.data(), m_value.data() + m_value.size(), index);
            // A bad or too large index gives an empty text, and End then leaves the cell out.
            if (res.ec != std::errc() || index >= m_strings.size()) return std::string();
            return m_strings[index];
        }
        if (m_type == "inlineStr") return Unescape(m_inline);
        if (m_type == "str" || m_type == "e" || m_type == "b" || m_type == "d")
            return Unescape(m_value);
        double value = 0;
        auto res = std::from_chars(m_value.data(), m_value.data() + m_value.size(), value);
        // The whole value must be a number; otherwise it is passed on as written. An empty value
        // also ends here, so a cell with only a style gives no text.
        if (res.ec != std::errc() || res.ptr != m_value.data() + m_value.size()) return m_value;
        if (m_nStyle >= 0 && static_cast<size_t>(m_nStyle) < m_dateStyles.size() &&
            m_dateStyles[m_nStyle])
            return DateText(value, m_bDate1904);
        return NumberText(value);
    }

    const std::vector<std::string>& m_strings;
    const std::vector<bool>& m_dateStyles;
    bool m_bDate1904;
    TextBudget& m_budget;
    std::vector<Cell>& m_cells;

    uint32_t m_nRow = 0;
    bool m_bAnyRow = false;
    uint32_t m_nNextColumn = 0;
    uint32_t m_nColumn = 0;
    uint32_t m_nCellRow = 0;
    std::string m_type;
    int m_nStyle = 0;
    std::string m_value;
    std::string m_inline;
    bool m_bInCell = false;
    bool m_bInValue = false;
    bool m_bInInline = false;
    bool m_bInText = false;
    int m_nPhonetic = 0;
};

} // namespace

ReadResult ReadXlsxSheet(const std::string& path, const std::string& sheetName,
                         std::vector<Cell>& cells)
{
    cells.clear();
    Archive zip(path);
    if (!zip.IsOpen()) return ReadResult::Unreadable;

    WorkbookHandler book;
    ReadResult result = zip.Parse("xl/workbook.xml", book);
    if (result != ReadResult::Ok) return result;
    RelsHandler rels;
    result = zip.Parse("xl/_rels/workbook.xml.rels", rels);
    if (result != ReadResult::Ok) return result;

    std::vector<std::string> names;
    for (const SheetEntry& sheet : book.m_sheets)
        names.push_back(sheet.name);
    const int nSheet = FindSheet(names, sheetName);
    if (nSheet < 0) return ReadResult::NoSuchSheet;
    auto target = rels.m_targets.find(book.m_sheets[static_cast<size_t>(nSheet)].relId);
    if (target == rels.m_targets.end()) return ReadResult::Unreadable;

    TextBudget budget;
    // Without a relationship of that type the usual part name is tried. The part may be absent, as
    // a workbook with no shared strings needs none.
    const std::string stringsPart =
        PartPath(rels.m_sharedStrings.empty() ? "sharedStrings.xml" : rels.m_sharedStrings);
    SharedStringsHandler strings(budget);
    if (zip.Has(stringsPart))
    {
        result = zip.Parse(stringsPart, strings);
        if (result != ReadResult::Ok) return result;
    }
    const std::string stylesPart = PartPath(rels.m_styles.empty() ? "styles.xml" : rels.m_styles);
    StylesHandler styles;
    if (zip.Has(stylesPart))
    {
        result = zip.Parse(stylesPart, styles);
        if (result != ReadResult::Ok) return result;
    }
    // Strings and styles are read before the sheet, since its cells are turned into text as they
    // arrive and look both up at once.
    const std::vector<bool> dateStyles = styles.DateStyles();

    SheetHandler sheet(strings.m_strings, dateStyles, book.m_bDate1904, budget, cells);
    result = zip.Parse(PartPath(target->second), sheet);
    if (result != ReadResult::Ok)
    {
        // Cells read before the failure are dropped, so a caller never gets part of a sheet.
        cells.clear();
        return result;
    }
    SortCells(cells);
    return ReadResult::Ok;
}

} // namespace workbook
