// CID-keyed CFF font programs without subroutines: the font is read into
// its parts (header, name, top dictionary, strings, charset, font-dict
// selection, glyphs, font dictionaries and their private dictionaries),
// each glyph is copied with its subroutine calls expanded, and the parts are
// written back with the offsets the new layout gives.
#include "platform/win/gdi/CffSubroutines.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace
{

using Bytes = std::vector<uint8_t>;

// The deepest subroutine nesting the charstring format allows.
constexpr int kMaxSubrDepth = 10;

// A span of the font program.
struct Span
{
    size_t begin = 0;
    size_t end = 0;
    size_t size() const { return end - begin; }
};

// An INDEX: its items and where it ends.
struct Index
{
    std::vector<Span> items;
    size_t end = 0;
};

// Reads the INDEX at a position: a two-byte count, the offset size, count + 1 offsets, then the
// data. Nothing is copied; the spans are absolute positions in b. A cut-off table, an offset size
// outside 1 to 4 or offsets that go backwards give nullopt, so callers tell failure from an empty
// INDEX.
std::optional<Index> ReadIndex(const Bytes& b, size_t at)
{
    if (at + 2 > b.size()) return std::nullopt;
    const size_t count = static_cast<size_t>(b[at] << 8 | b[at + 1]);
    Index index;
    // An empty INDEX is its count alone, with no offset size or offsets after it, so the next
    // structure starts two bytes on.
    if (count == 0)
    {
        index.end = at + 2;
        return index;
    }
    if (at + 3 > b.size()) return std::nullopt;
    const size_t offSize = b[at + 2];
    if (offSize < 1 || offSize > 4) return std::nullopt;
    const size_t offsets = at + 3;
    if (offsets + (count + 1) * offSize > b.size()) return std::nullopt;
    // Offsets count from the byte before the data, hence the - 1. With at 10, two items and
    // one-byte offsets, the offsets fill bytes 13 to 15 and base is 15, so offset 1 lands on byte
    // 16, the first of the data.
    const size_t base = offsets + (count + 1) * offSize - 1;
    auto offsetAt = [&](size_t i)
    {
        size_t v = 0;
        for (size_t k = 0; k < offSize; ++k)
            v = v << 8 | b[offsets + i * offSize + k];
        return v;
    };
    size_t previous = offsetAt(0);
    if (previous != 1) return std::nullopt;
    for (size_t i = 1; i <= count; ++i)
    {
        const size_t next = offsetAt(i);
        // Equal neighbours are allowed and give an empty item, which is how an emptied subroutine
        // slot reads.
        if (next < previous || base + next > b.size()) return std::nullopt;
        index.items.push_back({base + previous, base + next});
        previous = next;
    }
    index.end = base + previous;
    return index;
}

// Appends the items as an INDEX. The count goes out in two bytes, so there may be at most 65535
// items; the lists written here come from INDEXes already read, which keeps them within that.
void WriteIndex(Bytes& out, const std::vector<Bytes>& items)
{
    const size_t count = items.size();
    out.push_back(static_cast<uint8_t>(count >> 8));
    out.push_back(static_cast<uint8_t>(count));
    if (count == 0) return;
    // Starting at 1 makes total the last offset, the largest that has to fit. 254 bytes of data
    // give 255 and one-byte offsets; 255 bytes give 256 and need two.
    size_t total = 1;
    for (const Bytes& item : items)
        total += item.size();
    uint8_t offSize = 1;
    while (offSize < 4 && total >= (size_t{1} << (8 * offSize)))
        ++offSize;
    out.push_back(offSize);
    size_t offset = 1;
    auto putOffset = [&](size_t v)
    {
        for (int k = offSize - 1; k >= 0; --k)
            out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    putOffset(offset);
    for (const Bytes& item : items)
        putOffset(offset += item.size());
    for (const Bytes& item : items)
        out.insert(out.end(), item.begin(), item.end());
}

// Measures by writing into a scratch buffer, so the layout sums cannot drift from what WriteIndex
// really emits.
size_t IndexSize(const std::vector<Bytes>& items)
{
    Bytes out;
    WriteIndex(out, items);
    return out.size();
}

// A dictionary entry: its operator (escaped ones as 1200 + the second
// byte), its operands' bytes as written and their integer values.
struct DictEntry
{
    int op = 0;
    Bytes operands;
    std::vector<long> values;
};

// The operators the rewriter looks up, moves or drops; others pass through as bytes. Numbers from
// 1200 stand for two-byte operators: 1230 is written as 12, 30.
constexpr int kCharset = 15;
constexpr int kCharStrings = 17;
constexpr int kPrivate = 18;
constexpr int kSubrs = 19;
constexpr int kROS = 1230;
constexpr int kFDArray = 1236;
constexpr int kFDSelect = 1237;

// Splits a dictionary into entries. Operands come before their operator, so they gather in entry
// until an operator byte closes it. Each operand is kept twice, as a value for lookups and as
// bytes for an exact copy. The span must lie within b; a number running past its end, or an
// unassigned lead byte, fails the whole read.
std::optional<std::vector<DictEntry>> ReadDict(const Bytes& b, Span span)
{
    std::vector<DictEntry> entries;
    DictEntry entry;
    size_t i = span.begin;
    while (i < span.end)
    {
        const uint8_t v = b[i];
        const size_t start = i;
        if (v <= 21)
        {
            if (v == 12)
            {
                if (i + 1 >= span.end) return std::nullopt;
                entry.op = 1200 + b[i + 1];
                i += 2;
            }
            else
            {
                entry.op = v;
                i += 1;
            }
            entries.push_back(std::move(entry));
            // The moved-from entry is replaced with a fresh one, so the next operator starts with
            // no operands.
            entry = DictEntry();
            continue;
        }
        if (v == 28)
        {
            if (i + 3 > span.end) return std::nullopt;
            entry.values.push_back(static_cast<int16_t>(b[i + 1] << 8 | b[i + 2]));
            i += 3;
        }
        else if (v == 29)
        {
            if (i + 5 > span.end) return std::nullopt;
            entry.values.push_back(static_cast<int32_t>(static_cast<uint32_t>(b[i + 1]) << 24 |
                                                        b[i + 2] << 16 | b[i + 3] << 8 | b[i + 4]));
            i += 5;
        }
        else if (v == 30)
        {
            // A real number: nibbles up to the end nibble 0xf.
            for (++i;; ++i)
            {
                if (i >= span.end) return std::nullopt;
                if ((b[i] & 0x0f) == 0x0f || (b[i] >> 4) == 0x0f) break;
            }
            ++i;
            // The value is only a placeholder that keeps values in step with the operands; the
            // digits survive in the operand bytes. An offset written as a real therefore reads as
            // 0, which the caller rejects for the top dictionary's offsets.
            entry.values.push_back(0);
        }
        else if (v >= 32 && v <= 246)
        {
            entry.values.push_back(v - 139);
            i += 1;
        }
        else if (v >= 247 && v <= 254)
        {
            if (i + 2 > span.end) return std::nullopt;
            const long w = b[i + 1];
            // Two-byte numbers continue where the one-byte range of -107 to 107 stops: 247
            // followed by 0 is 108, and 251 followed by 0 is -108.
            entry.values.push_back(v <= 250 ? (v - 247) * 256 + w + 108 : -(v - 251) * 256 - w - 108);
            i += 2;
        }
        else
            return std::nullopt;
        entry.operands.insert(entry.operands.end(), b.begin() + static_cast<ptrdiff_t>(start),
                              b.begin() + static_cast<ptrdiff_t>(i));
    }
    // Operands left without an operator mean the dictionary is cut short or misread.
    if (!entry.operands.empty()) return std::nullopt;
    return entries;
}

// The first entry with the operator, or null. The pointer goes into dict, so it holds only while
// that vector is left unchanged.
const DictEntry* Find(const std::vector<DictEntry>& dict, int op)
{
    for (const DictEntry& e : dict)
        if (e.op == op) return &e;
    return nullptr;
}

// Uses the five-byte form even for small numbers. The layout is computed before the offsets are
// known, and a shorter form would change a dictionary's size with its values.
void PutInt32(Bytes& out, long v)
{
    const auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
    out.insert(out.end(), {29, static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
                           static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)});
}

void PutOp(Bytes& out, int op)
{
    if (op >= 1200)
        out.insert(out.end(), {12, static_cast<uint8_t>(op - 1200)});
    else
        out.push_back(static_cast<uint8_t>(op));
}

// The dictionary written back: the entries in replace get the given values
// (as five-byte numbers, so the size does not depend on them), those in
// drop are left out, the rest keep their bytes.
Bytes WriteDict(const std::vector<DictEntry>& dict,
                const std::vector<std::pair<int, std::vector<long>>>& replace,
                std::initializer_list<int> drop = {})
{
    Bytes out;
    // Entries keep their order, and an operator in replace that the dictionary lacks is not added.
    // Callers must have found it there first.
    for (const DictEntry& e : dict)
    {
        bool dropped = false;
        for (int op : drop)
            dropped = dropped || op == e.op;
        if (dropped) continue;
        const std::vector<long>* values = nullptr;
        for (const auto& [op, v] : replace)
            if (op == e.op) values = &v;
        if (values)
            for (long v : *values)
                PutInt32(out, v);
        else
            out.insert(out.end(), e.operands.begin(), e.operands.end());
        PutOp(out, e.op);
    }
    return out;
}

// Charstrings store a subroutine's number less this bias, so that small tables are reached with
// short numbers. In a table of 3, the bias is 107 and the stored number -107 calls subroutine 0.
// The count must be that of the table as read, empty slots included.
int SubrBias(size_t count)
{
    return count < 1240 ? 107 : count < 33900 ? 1131 : 32768;
}

// Copies charstrings with their subroutine calls expanded.
class Inliner
{
public:
    // Keeps references only; the font and the global subroutines must outlive the inliner.
    Inliner(const Bytes& font, const Index& globals) : m_font(font), m_globals(globals) {}

    // The glyph's charstring, its local subroutines those of its font dict.
    std::optional<Bytes> Glyph(Span charstring, const Index* locals)
    {
        // One inliner serves all the glyphs in turn, so everything Copy tracks is reset here. Stem
        // counts above all must not carry over, as they set the length of the hint masks. The
        // clear also makes m_out usable again after the move that returned the previous glyph.
        m_locals = locals;
        m_out.clear();
        m_stack = 0;
        m_stems = 0;
        m_numberAt = m_numberEnd = 0;
        m_haveNumber = false;
        m_ended = false;
        if (!Copy(charstring, 0)) return std::nullopt;
        return std::move(m_out);
    }

private:
    // Copies one charstring or subroutine to m_out, calling itself for each subroutine call.
    // Output, operand count and stem count are shared by all depths, because a subroutine carries
    // on with its caller's operands and hints. False gives up the whole glyph; true means this
    // piece ended, by a return, by endchar or by running out of bytes.
    bool Copy(Span cs, int depth)
    {
        size_t i = cs.begin;
        while (i < cs.end && !m_ended)
        {
            const uint8_t v = m_font[i];
            if (v == 28 || v >= 32)
            {
                // The lead byte gives the number's whole length: 28 takes 3 bytes, 32 to 246 one,
                // 247 to 254 two and 255 five.
                const size_t n = v == 28 ? 3 : v <= 246 ? 1 : v <= 254 ? 2 : 5;
                if (i + n > cs.end) return false;
                long value = 0;
                if (v == 28)
                    value = static_cast<int16_t>(m_font[i + 1] << 8 | m_font[i + 2]);
                else if (v <= 246)
                    value = v - 139;
                else if (v <= 250)
                    value = (v - 247) * 256 + m_font[i + 1] + 108;
                else if (v <= 254)
                    value = -(v - 251) * 256 - m_font[i + 1] - 108;
                // Remembers where the number went in the output, as a following call has to take
                // it out again.
                m_numberAt = m_out.size();
                m_out.insert(m_out.end(), m_font.begin() + static_cast<ptrdiff_t>(i),
                             m_font.begin() + static_cast<ptrdiff_t>(i + n));
                m_numberEnd = m_out.size();
                // A 16.16 fixed number is never a subroutine's number.
                m_haveNumber = v != 255;
                m_number = value;
                ++m_stack;
                i += n;
                continue;
            }
            const bool call = v == 10 || v == 29;
            if (call)
            {
                // The subroutine's number is the number just written: it
                // goes, and the subroutine's code comes in the call's place.
                if (!m_haveNumber || m_numberEnd != m_out.size() || depth >= kMaxSubrDepth)
                    return false;
                // 10 calls a local subroutine and 29 a global one. A local call made from inside a
                // global subroutine still uses the glyph's own font dict, since m_locals stays the
                // same for the whole glyph.
                const Index* subrs = v == 10 ? m_locals : &m_globals;
                if (!subrs) return false;
                // The bias comes from the full table: with 2000 subroutines it is 1131, so a
                // written -1000 means item 131.
                const long n = m_number + SubrBias(subrs->items.size());
                if (n < 0 || static_cast<size_t>(n) >= subrs->items.size()) return false;
                m_out.resize(m_numberAt);
                m_haveNumber = false;
                // The subroutine's number is no operand of what follows. Left in the count, it
                // could make an odd count even and add a stem that is not there, which would
                // misplace the next hint mask.
                --m_stack;
                if (!Copy(subrs->items[static_cast<size_t>(n)], depth + 1)) return false;
                i += 1;
                continue;
            }
            m_haveNumber = false;
            // The return itself is not written, so the caller's code follows directly on the
            // subroutine's.
            if (v == 11) return true; // return: the end of this subroutine
            if (v == 12)
            {
                if (i + 2 > cs.end) return false;
                m_out.insert(m_out.end(), {m_font[i], m_font[i + 1]});
                m_stack = 0;
                i += 2;
                continue;
            }
            // The stem operators take pairs of numbers. The first one may be preceded by the
            // glyph's width, which the halving discards: 5 numbers are a width and 2 stems.
            if (v == 1 || v == 3 || v == 18 || v == 23) m_stems += m_stack / 2;
            m_out.push_back(v);
            ++i;
            if (v == 19 || v == 20)
            {
                // hintmask, cntrmask: numbers before them are vertical
                // stems; a bit per stem follows.
                m_stems += m_stack / 2;
                // One bit per stem, rounded up to whole bytes: 8 stems take 1 byte, 9 take 2. The
                // mask is copied as a block because its bytes can have any value and would
                // otherwise be read as numbers or operators.
                const size_t n = (m_stems + 7) / 8;
                if (i + n > cs.end) return false;
                m_out.insert(m_out.end(), m_font.begin() + static_cast<ptrdiff_t>(i),
                             m_font.begin() + static_cast<ptrdiff_t>(i + n));
                i += n;
            }
            m_stack = 0;
            // The flag stops the loops of the callers too, so nothing after the call that led here
            // is copied.
            if (v == 14) m_ended = true; // endchar ends the glyph, also inside a subroutine
        }
        return true;
    }

    // The numbers from here on describe the output so far, not the input: m_stack counts the
    // operands since the last operator, and m_numberAt and m_numberEnd bound the last number in
    // m_out.
    const Bytes& m_font;
    const Index& m_globals;
    const Index* m_locals = nullptr;
    Bytes m_out;
    size_t m_stack = 0;
    size_t m_stems = 0;
    size_t m_numberAt = 0;
    size_t m_numberEnd = 0;
    long m_number = 0;
    bool m_haveNumber = false;
    bool m_ended = false;
};

// The length of the charset at its offset for nGlyphs glyphs; 0 when it
// does not fit.
size_t CharsetSize(const Bytes& b, size_t at, size_t nGlyphs)
{
    if (at >= b.size()) return 0;
    const uint8_t format = b[at];
    // Format 0 has two bytes for each glyph but the first, which is never listed: 3 glyphs give 1
    // + 4 = 5 bytes. nGlyphs must be at least 1, or the subtraction wraps; the caller refuses a
    // font without glyphs.
    if (format == 0) return at + 1 + 2 * (nGlyphs - 1) <= b.size() ? 1 + 2 * (nGlyphs - 1) : 0;
    if (format != 1 && format != 2) return 0;
    const size_t range = format == 1 ? 3 : 4;
    size_t covered = 0, i = at + 1;
    // Ranges carry no count, so they are walked until the glyphs are covered. Each stands for its
    // first glyph and left more: for 11 glyphs, one format 1 range with left 9 covers the 10
    // listed ones, and the length is 4.
    while (covered < nGlyphs - 1)
    {
        if (i + range > b.size()) return 0;
        const size_t left = format == 1 ? b[i + 2] : static_cast<size_t>(b[i + 2] << 8 | b[i + 3]);
        covered += left + 1;
        i += range;
    }
    return i - at;
}

// The font dict of every glyph from the FDSelect at its offset, and the
// FDSelect's length; empty when it cannot be read.
std::pair<std::vector<size_t>, size_t> ReadFDSelect(const Bytes& b, size_t at, size_t nGlyphs)
{
    std::vector<size_t> fd;
    if (at >= b.size()) return {};
    if (b[at] == 0)
    {
        if (at + 1 + nGlyphs > b.size()) return {};
        for (size_t g = 0; g < nGlyphs; ++g)
            fd.push_back(b[at + 1 + g]);
        return {fd, 1 + nGlyphs};
    }
    if (b[at] != 3 || at + 3 > b.size()) return {};
    const size_t nRanges = static_cast<size_t>(b[at + 1] << 8 | b[at + 2]);
    // Three bytes of header, three a range, and a closing two-byte glyph number: 2 ranges take 11
    // bytes.
    const size_t size = 3 + nRanges * 3 + 2;
    if (at + size > b.size() || nRanges == 0) return {};
    fd.assign(nGlyphs, 0);
    for (size_t r = 0; r < nRanges; ++r)
    {
        const size_t p = at + 3 + r * 3;
        const size_t first = static_cast<size_t>(b[p] << 8 | b[p + 1]);
        // A range ends where the next one begins. For the last range the same two bytes are the
        // closing glyph number, so it needs no special case.
        const size_t next = static_cast<size_t>(b[p + 3] << 8 | b[p + 4]);
        if (first > next || next > nGlyphs) return {};
        for (size_t g = first; g < next; ++g)
            fd[g] = b[p + 2];
    }
    return {fd, size};
}

// The range must lie within b; callers pass only ranges that have been read or measured before.
Bytes Slice(const Bytes& b, size_t at, size_t size)
{
    return Bytes(b.begin() + static_cast<ptrdiff_t>(at),
                 b.begin() + static_cast<ptrdiff_t>(at + size));
}

} // namespace

// Works in three stages: read and check the parts, expand the glyphs, then compute the new layout
// and write it. out must not be the same vector as cff, because parts of cff are still copied
// after out has been cleared.
bool InlineCffSubroutines(const Bytes& cff, Bytes& out)
{
    if (cff.size() < 4 || cff[0] != 1 || cff[2] < 4 || cff[2] > cff.size()) return false;
    const size_t headerSize = cff[2];
    // The name, top dictionary, string and global subroutine INDEXes have no offsets pointing at
    // them; each is found only where the one before it ends, so they must be read in this order.
    const auto names = ReadIndex(cff, headerSize);
    if (!names || names->items.size() != 1) return false;
    const auto tops = ReadIndex(cff, names->end);
    if (!tops || tops->items.size() != 1) return false;
    const auto strings = ReadIndex(cff, tops->end);
    if (!strings) return false;
    const auto globals = ReadIndex(cff, strings->end);
    if (!globals) return false;
    const auto top = ReadDict(cff, tops->items[0]);
    // The ROS operator is what marks a CID-keyed font.
    if (!top || !Find(*top, kROS)) return false;
    const DictEntry* charsetEntry = Find(*top, kCharset);
    const DictEntry* glyphsEntry = Find(*top, kCharStrings);
    const DictEntry* fdArrayEntry = Find(*top, kFDArray);
    const DictEntry* fdSelectEntry = Find(*top, kFDSelect);
    if (!charsetEntry || !glyphsEntry || !fdArrayEntry || !fdSelectEntry) return false;
    for (const DictEntry* e : {charsetEntry, glyphsEntry, fdArrayEntry, fdSelectEntry})
        if (e->values.size() != 1 || e->values[0] <= 0) return false;
    // The charset's predefined numbers are not offsets.
    if (charsetEntry->values[0] <= 2) return false;

    const auto glyphs = ReadIndex(cff, static_cast<size_t>(glyphsEntry->values[0]));
    if (!glyphs || glyphs->items.empty()) return false;
    const size_t nGlyphs = glyphs->items.size();
    const size_t charsetAt = static_cast<size_t>(charsetEntry->values[0]);
    const size_t charsetSize = CharsetSize(cff, charsetAt, nGlyphs);
    const auto [glyphFD, fdSelectSize] =
        ReadFDSelect(cff, static_cast<size_t>(fdSelectEntry->values[0]), nGlyphs);
    if (charsetSize == 0 || glyphFD.empty()) return false;
    const auto fdArray = ReadIndex(cff, static_cast<size_t>(fdArrayEntry->values[0]));
    if (!fdArray || fdArray->items.empty()) return false;

    // Each font dict, its private dict and its local subroutines.
    struct FontDict
    {
        std::vector<DictEntry> dict;
        std::vector<DictEntry> priv;
        std::optional<Index> locals;
    };
    std::vector<FontDict> fds;
    for (const Span& item : fdArray->items)
    {
        FontDict fd;
        auto dict = ReadDict(cff, item);
        if (!dict) return false;
        fd.dict = std::move(*dict);
        const DictEntry* privEntry = Find(fd.dict, kPrivate);
        if (!privEntry || privEntry->values.size() != 2) return false;
        const long size = privEntry->values[0], at = privEntry->values[1];
        // The private dictionary's entry holds its size first and then its offset from the start
        // of the font.
        if (size < 0 || at < 0 || static_cast<size_t>(at + size) > cff.size()) return false;
        auto priv = ReadDict(cff, {static_cast<size_t>(at), static_cast<size_t>(at + size)});
        if (!priv) return false;
        fd.priv = std::move(*priv);
        if (const DictEntry* subrs = Find(fd.priv, kSubrs))
        {
            if (subrs->values.size() != 1) return false;
            // Unlike the other offsets, this one counts from the start of the private dictionary,
            // not of the font.
            fd.locals = ReadIndex(cff, static_cast<size_t>(at + subrs->values[0]));
            if (!fd.locals) return false;
        }
        fds.push_back(std::move(fd));
    }

    std::vector<Bytes> newGlyphs;
    Inliner inliner(cff, *globals);
    for (size_t g = 0; g < nGlyphs; ++g)
    {
        // The font dict numbers come straight from the FDSelect, so each is checked before it is
        // used as an index.
        if (glyphFD[g] >= fds.size()) return false;
        const FontDict& fd = fds[glyphFD[g]];
        auto glyph = inliner.Glyph(glyphs->items[g], fd.locals ? &*fd.locals : nullptr);
        if (!glyph) return false;
        newGlyphs.push_back(std::move(*glyph));
    }

    // The layout: header, names, top dict, strings, no global subroutines,
    // charset, FDSelect, glyphs, font dicts, private dicts.
    std::vector<Bytes> privs;
    for (const FontDict& fd : fds)
        privs.push_back(WriteDict(fd.priv, {}, {kSubrs}));
    const Bytes header = Slice(cff, 0, headerSize);
    const Bytes nameIndex = Slice(cff, headerSize, names->end - headerSize);
    const Bytes stringIndex = Slice(cff, tops->end, strings->end - tops->end);
    auto topDict = [&](long charset, long fdSelect, long glyphsAt, long fdArrayAt)
    {
        return WriteDict(*top, {{kCharset, {charset}},
                                {kFDSelect, {fdSelect}},
                                {kCharStrings, {glyphsAt}},
                                {kFDArray, {fdArrayAt}}});
    };
    // Zeros serve for measuring, since the offsets take five bytes whatever their value. The + 2
    // below is the empty global subroutine INDEX.
    const size_t topIndexSize = IndexSize({topDict(0, 0, 0, 0)});
    const size_t charsetNew = header.size() + nameIndex.size() + topIndexSize +
                              stringIndex.size() + 2;
    const size_t fdSelectNew = charsetNew + charsetSize;
    const size_t glyphsNew = fdSelectNew + fdSelectSize;
    const size_t fdArrayNew = glyphsNew + IndexSize(newGlyphs);
    std::vector<Bytes> fdDicts;
    auto makeFdDicts = [&](size_t privateAt)
    {
        fdDicts.clear();
        for (size_t i = 0; i < fds.size(); ++i)
        {
            // The private dictionaries lie one after another in the order of privs: with sizes 40
            // and 30 and a start of 5000, the second is at 5040. The writing at the end must keep
            // that order.
            fdDicts.push_back(WriteDict(
                fds[i].dict, {{kPrivate, {static_cast<long>(privs[i].size()),
                                          static_cast<long>(privateAt)}}}));
            privateAt += privs[i].size();
        }
    };
    // The first pass only finds out how large the font dicts are. The second puts in the real
    // positions, which start behind their INDEX; its argument is worked out before the lambda
    // clears fdDicts, and the size stays the same.
    makeFdDicts(0);
    makeFdDicts(fdArrayNew + IndexSize(fdDicts));

    out.clear();
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), nameIndex.begin(), nameIndex.end());
    WriteIndex(out, {topDict(static_cast<long>(charsetNew), static_cast<long>(fdSelectNew),
                             static_cast<long>(glyphsNew), static_cast<long>(fdArrayNew))});
    out.insert(out.end(), stringIndex.begin(), stringIndex.end());
    WriteIndex(out, {});
    // Checks the computed layout against the bytes written, before anything is placed by the
    // offsets.
    if (out.size() != charsetNew) return false;
    // The charset and FDSelect are copied unchanged, which is right only because glyphs and font
    // dicts keep their number and order.
    const Bytes charset = Slice(cff, charsetAt, charsetSize);
    out.insert(out.end(), charset.begin(), charset.end());
    const Bytes fdSelect =
        Slice(cff, static_cast<size_t>(fdSelectEntry->values[0]), fdSelectSize);
    out.insert(out.end(), fdSelect.begin(), fdSelect.end());
    WriteIndex(out, newGlyphs);
    WriteIndex(out, fdDicts);
    for (const Bytes& priv : privs)
        out.insert(out.end(), priv.begin(), priv.end());
    return true;
}
