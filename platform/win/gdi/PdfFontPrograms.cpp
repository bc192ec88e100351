// The font programs of a finished PDF document made smaller. The document
// is Cairo's: objects one after another, a classic cross-reference table
// and trailer, the font programs as Flate streams whose length is an object
// of its own. The objects are taken in file order from the table; a CID
// font program is replaced by its rewrite, its length object by the new
// length, and the table is written anew with the objects' new places.
#include "platform/win/gdi/PdfFontPrograms.h"

#include "platform/win/gdi/CffSubroutines.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

std::optional<Bytes> Inflate(const char* data, size_t size)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    Bytes out(size * 4 + 1024);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    while (rc == Z_OK)
    {
        if (z.total_out == out.size()) out.resize(out.size() * 2);
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && z.avail_out == 0) rc = Z_OK;
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::string> Deflate(const Bytes& data)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, data.data(), data.size(),
                  Z_BEST_COMPRESSION) != Z_OK)
        return std::nullopt;
    out.resize(size);
    return out;
}

struct XrefEntry
{
    int object = 0;
    int generation = 0;
    size_t offset = 0;
};

// The in-use entries of the cross-reference table at xref, and where its
// trailer starts; nullopt when it is not a classic table.
std::optional<std::pair<std::vector<XrefEntry>, size_t>> ReadXref(const std::string& pdf,
                                                                  size_t xref)
{
    if (pdf.compare(xref, 4, "xref") != 0) return std::nullopt;
    std::vector<XrefEntry> entries;
    size_t at = xref + 4;
    for (;;)
    {
        while (at < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[at])))
            ++at;
        if (pdf.compare(at, 7, "trailer") == 0) return std::make_pair(entries, at);
        char* end = nullptr;
        const long first = std::strtol(pdf.c_str() + at, &end, 10);
        const long count = std::strtol(end, &end, 10);
        if (first < 0 || count < 0) return std::nullopt;
        at = static_cast<size_t>(end - pdf.c_str());
        while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\r' || pdf[at] == '\n'))
            ++at;
        for (long i = 0; i < count; ++i, at += 20)
        {
            if (at + 20 > pdf.size()) return std::nullopt;
            if (pdf[at + 17] == 'n')
                entries.push_back({static_cast<int>(first + i),
                                   std::atoi(pdf.c_str() + at + 11),
                                   static_cast<size_t>(std::strtoull(pdf.c_str() + at, nullptr, 10))});
        }
    }
}

// The integer after "key " in the dictionary text, when it is an indirect
// reference ("key n 0 R").
std::optional<int> IndirectValue(const std::string& dict, const char* key)
{
    const size_t at = dict.find(key);
    if (at == std::string::npos) return std::nullopt;
    char* end = nullptr;
    const long v = std::strtol(dict.c_str() + at + std::strlen(key), &end, 10);
    long generation = std::strtol(end, &end, 10);
    while (*end == ' ')
        ++end;
    if (*end != 'R' || generation != 0) return std::nullopt;
    return static_cast<int>(v);
}

// A CID font program object: its dictionary names the CFF font type and
// the Flate filter, its length an object of its own.
struct FontStream
{
    size_t dataAt = 0; // in the object's text
    int lengthObject = 0;
};

std::optional<FontStream> FontStreamOf(const std::string& object)
{
    const size_t stream = object.find("stream");
    if (stream == std::string::npos) return std::nullopt;
    const std::string dict = object.substr(0, stream);
    if (dict.find("/CIDFontType0C") == std::string::npos ||
        dict.find("/FlateDecode") == std::string::npos)
        return std::nullopt;
    const auto length = IndirectValue(dict, "/Length ");
    if (!length) return std::nullopt;
    size_t data = stream + 6;
    if (object.compare(data, 2, "\r\n") == 0)
        data += 2;
    else if (object.compare(data, 1, "\n") == 0)
        data += 1;
    else
        return std::nullopt;
    return FontStream{data, *length};
}

} // namespace

bool CompactPdfFontPrograms(const std::string& path)
{
    std::string pdf;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::ostringstream content;
        content << in.rdbuf();
        if (!in.good() && !in.eof()) return false;
        pdf = std::move(content).str();
    }
    const size_t startxref = pdf.rfind("startxref");
    if (startxref == std::string::npos) return true;
    const size_t xref = std::strtoull(pdf.c_str() + startxref + 9, nullptr, 10);
    if (xref >= pdf.size()) return true;
    const auto table = ReadXref(pdf, xref);
    if (!table || table->first.empty()) return true;
    std::vector<XrefEntry> objects = table->first;
    std::sort(objects.begin(), objects.end(),
              [](const XrefEntry& a, const XrefEntry& b) { return a.offset < b.offset; });
    if (objects.back().offset >= xref) return true;

    // Each object's text runs to the next object, the last to the table.
    auto textOf = [&](size_t i)
    {
        const size_t end = i + 1 < objects.size() ? objects[i + 1].offset : xref;
        return std::string_view(pdf).substr(objects[i].offset, end - objects[i].offset);
    };
    std::map<int, std::string> replaced;
    std::map<int, size_t> lengths; // length object, the new length
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const std::string object(textOf(i));
        const auto font = FontStreamOf(object);
        if (!font) continue;
        // The length as written, from its object.
        auto length = std::find_if(objects.begin(), objects.end(), [&](const XrefEntry& e)
                                   { return e.object == font->lengthObject; });
        if (length == objects.end()) continue;
        const std::string lengthText(textOf(static_cast<size_t>(length - objects.begin())));
        const size_t objAt = lengthText.find("obj");
        if (objAt == std::string::npos) continue;
        const size_t size = std::strtoull(lengthText.c_str() + objAt + 3, nullptr, 10);
        if (font->dataAt + size > object.size()) continue;
        const auto cff = Inflate(object.data() + font->dataAt, size);
        if (!cff) continue;
        Bytes compact;
        if (!InlineCffSubroutines(*cff, compact)) continue;
        const auto data = Deflate(compact);
        if (!data || data->size() >= size) continue;
        replaced[objects[i].object] =
            object.substr(0, font->dataAt) + *data + object.substr(font->dataAt + size);
        lengths[font->lengthObject] = data->size();
    }
    if (replaced.empty()) return true;

    std::string out = pdf.substr(0, objects.front().offset);
    std::map<int, std::pair<size_t, int>> places; // object, its offset and generation
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const XrefEntry& e = objects[i];
        places[e.object] = {out.size(), e.generation};
        if (auto r = replaced.find(e.object); r != replaced.end())
            out += r->second;
        else if (auto l = lengths.find(e.object); l != lengths.end())
            out += std::to_string(e.object) + " " + std::to_string(e.generation) + " obj\n   " +
                   std::to_string(l->second) + "\nendobj\n";
        else
            out += textOf(i);
    }
    // The table anew, one section from object 0.
    const size_t newXref = out.size();
    const int size = places.rbegin()->first + 1;
    out += "xref\n0 " + std::to_string(size) + "\n";
    char line[32];
    for (int n = 0; n < size; ++n)
    {
        const auto p = places.find(n);
        if (p == places.end())
            std::snprintf(line, sizeof line, "%010d %05d f \n", 0, n == 0 ? 65535 : 0);
        else
            std::snprintf(line, sizeof line, "%010zu %05d n \n", p->second.first,
                          p->second.second);
        out += line;
    }
    out += pdf.substr(table->second, startxref - table->second);
    out += "startxref\n" + std::to_string(newXref) + "\n%%EOF\n";

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    return file.good();
}
