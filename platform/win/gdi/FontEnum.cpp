// Font enumeration: the classic face names the program offers, then the
// families installed on the machine.
#include "platform/win/gdi/FontInternal.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

using namespace gdi;

namespace
{

// Builds one list of font families and reports the matching ones to a caller's procedure. The list
// starts with a fixed table, in table order, and continues with the families Pango finds
// installed, sorted by name. The public entry points differ in whether they supply a memory
// context for measuring, and they all end in the same loop. That loop filters by face name and
// character set, fills fresh records for each match and stops as soon as the procedure returns 0.
struct Family
{
    std::string face;
    BYTE charset;
    BYTE pitchAndFamily;
};

// The list is rebuilt on each call, so it follows whatever the default Pango font map reports at
// that moment.
std::vector<Family> AllFamilies()
{
    std::vector<Family> out = {
        {"宋体", GB2312_CHARSET, FF_DONTCARE | FIXED_PITCH},
        {"新宋体", GB2312_CHARSET, FF_MODERN | FIXED_PITCH},
        {"黑体", GB2312_CHARSET, FF_DONTCARE | FIXED_PITCH},
        {"楷体_GB2312", GB2312_CHARSET, FF_MODERN | FIXED_PITCH},
        {"仿宋_GB2312", GB2312_CHARSET, FF_MODERN | FIXED_PITCH},
        {"新細明體", CHINESEBIG5_CHARSET, FF_ROMAN | FIXED_PITCH},
        {"細明體", CHINESEBIG5_CHARSET, FF_MODERN | FIXED_PITCH},
        {"Arial", ANSI_CHARSET, FF_SWISS | VARIABLE_PITCH},
        {"Arial Narrow", ANSI_CHARSET, FF_SWISS | VARIABLE_PITCH},
        {"Times New Roman", ANSI_CHARSET, FF_ROMAN | VARIABLE_PITCH},
        {"Courier New", ANSI_CHARSET, FF_MODERN | FIXED_PITCH},
        {"Tahoma", ANSI_CHARSET, FF_SWISS | VARIABLE_PITCH},
    };
    // Seeded with the table's names, so an installed family of the same name is not listed twice
    // and the table's character set and pitch win.
    std::set<std::string> seen;
    for (const Family& f : out)
        seen.insert(f.face);
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &n);
    std::vector<std::string> installed;
    for (int i = 0; i < n; ++i)
        installed.emplace_back(pango_font_family_get_name(families[i]));
    // Frees only the array; the families belong to the font map. The names were copied into
    // strings above, so nothing below needs the array.
    g_free(families);
    std::sort(installed.begin(), installed.end());
    for (const std::string& name : installed)
    {
        // A name must leave room for the terminating zero in lfFaceName; a cut one would no longer
        // name the family. The insert both tests for and records the name, so a repeated name is
        // dropped too.
        if (name.size() >= LF_FACESIZE || !seen.insert(name).second) continue;
        // Character set and pitch are judged from the name alone, with case mattering: "Noto Sans
        // Mono CJK SC" becomes GB2312 and fixed pitch, "DejaVu Sans" ANSI and variable pitch.
        const bool cjk = name.find("CJK") != std::string::npos;
        const bool mono = name.find("Mono") != std::string::npos;
        out.push_back({name, static_cast<BYTE>(cjk ? GB2312_CHARSET : ANSI_CHARSET),
                       static_cast<BYTE>(mono ? (FF_MODERN | FIXED_PITCH) : VARIABLE_PITCH)});
    }
    return out;
}

// Compares whole names without regard to case: "arial" matches "Arial", but "Arial" does not match
// "Arial Narrow". The length test comes first and keeps the index inside b; the casts are needed
// because tolower is undefined for negative char values.
bool SameFace(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Calls the procedure for the families the LOGFONT asks for. With a measuring
// context every family is loaded to give its metrics; without one the
// procedure gets no metrics and no font is loaded.
int Enumerate(HDC measure, const LOGFONT* lpLogfont, FONTENUMPROC lpProc, LPARAM lParam)
{
    if (!lpProc) return 0;
    const BYTE wanted = lpLogfont ? lpLogfont->lfCharSet : DEFAULT_CHARSET;
    const char* face = lpLogfont ? lpLogfont->lfFaceName : "";
    // Also the answer when no family matches and the procedure is never called.
    int result = 1;
    for (const Family& f : AllFamilies())
    {
        if (face[0] && !SameFace(f.face, face)) continue;
        // ANSI families pass for any requested set. Asking for GB2312 gives the GB2312 faces and
        // Arial but not the BIG5 ones; asking for ANSI leaves out both Chinese groups.
        if (wanted != DEFAULT_CHARSET && wanted != f.charset && f.charset != ANSI_CHARSET) continue;
        ENUMLOGFONTEX elf{};
        LOGFONT& lf = elf.elfLogFont;
        // Copies at most LF_FACESIZE - 1 bytes; the zeroed record supplies the terminator.
        std::strncpy(lf.lfFaceName, f.face.c_str(), LF_FACESIZE - 1);
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        // A family is reported in the set that was asked for, so Arial listed under GB2312 carries
        // GB2312 here and the matching script name below.
        lf.lfCharSet = wanted == DEFAULT_CHARSET ? f.charset : wanted;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfQuality = PROOF_QUALITY;
        lf.lfPitchAndFamily = f.pitchAndFamily;
        std::strncpy(reinterpret_cast<char*>(elf.elfFullName), f.face.c_str(), LF_FULLFACESIZE - 1);
        std::strcpy(reinterpret_cast<char*>(elf.elfStyle), "Regular");
        std::strcpy(reinterpret_cast<char*>(elf.elfScript),
                    lf.lfCharSet == GB2312_CHARSET        ? "CHINESE_GB2312"
                    : lf.lfCharSet == CHINESEBIG5_CHARSET ? "CHINESE_BIG5"
                                                          : "Western");
        NEWTEXTMETRICEX ntm{};
        if (measure)
        {
            HFONT font = CreateFontIndirect(&lf);
            HGDIOBJ old = SelectObject(measure, font);
            GetTextMetrics(measure, &ntm.ntmTm);
            // The old font goes back before the delete, so the context does not keep the deleted
            // font alive.
            SelectObject(measure, old);
            DeleteObject(font);
            ntm.ntmTm.ntmSizeEM = 2048;
            // Must follow GetTextMetrics, whose results these two copy.
            ntm.ntmTm.ntmCellHeight = static_cast<UINT>(ntm.ntmTm.tmHeight);
            ntm.ntmTm.ntmAvgWidth = static_cast<UINT>(ntm.ntmTm.tmAveCharWidth);
        }
        // Both records are locals of this pass, so the procedure must copy what it wants to keep.
        result = lpProc(&elf.elfLogFont, measure ? &ntm.ntmTm : nullptr, TRUETYPE_FONTTYPE, lParam);
        if (!result) break;
    }
    return result;
}

} // namespace

// Measures in a memory context of its own, so the font selected in hdc is not disturbed. The
// procedure is checked first to avoid making a context for nothing. The last argument is ignored.
int EnumFontFamiliesEx(HDC hdc, LOGFONT* lpLogfont, FONTENUMPROC lpProc, LPARAM lParam, DWORD)
{
    if (!lpProc) return 0;
    HDC measure = CreateCompatibleDC(hdc);
    const int result = Enumerate(measure, lpLogfont, lpProc, lParam);
    DeleteDC(measure);
    return result;
}

// A null lpLogfont sets no filter, so the whole list is visited.
int EnumFontFamiliesExUnmeasured(const LOGFONT* lpLogfont, FONTENUMPROC lpProc, LPARAM lParam)
{
    return Enumerate(nullptr, lpLogfont, lpProc, lParam);
}

// Filters by name only: the default character set lets all sets through, and a null name leaves
// the face empty, which matches any family.
int EnumFontFamilies(HDC hdc, LPCSTR lpLogfont, FONTENUMPROC lpProc, LPARAM lParam)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    if (lpLogfont) std::strncpy(lf.lfFaceName, lpLogfont, LF_FACESIZE - 1);
    return EnumFontFamiliesEx(hdc, &lf, lpProc, lParam, 0);
}
