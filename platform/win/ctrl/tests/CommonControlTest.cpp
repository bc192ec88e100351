// The common controls' test fixture.
#include "CommonControlTest.h"

#include <cstdio>
#include <map>

namespace
{

// The fixture now running. ParentProc is static and has no object of its own, so it finds the test
// through this; only one fixture can be live at a time.
CommonControlTest* g_common = nullptr;

// A code not in the table comes out as a signed number, since notification codes are negative
// values kept in a UINT: NM_CLICK reads "-2".
std::string CodeName(UINT code)
{
    static const std::map<UINT, std::string> names = {{DTN_DATETIMECHANGE, "DTN_DATETIMECHANGE"},
                                                      {DTN_DROPDOWN, "DTN_DROPDOWN"},
                                                      {DTN_CLOSEUP, "DTN_CLOSEUP"},
                                                      {UDN_DELTAPOS, "UDN_DELTAPOS"},
                                                      {TTN_NEEDTEXT, "TTN_NEEDTEXT"},
                                                      {TTN_SHOW, "TTN_SHOW"},
                                                      {TTN_POP, "TTN_POP"}};
    auto it = names.find(code);
    return it == names.end() ? std::to_string(static_cast<int>(code)) : it->second;
}

std::string ScrollName(UINT code)
{
    switch (code)
    {
    case SB_THUMBPOSITION:
        return "SB_THUMBPOSITION";
    case SB_ENDSCROLL:
        return "SB_ENDSCROLL";
    default:
        return std::to_string(code);
    }
}

} // namespace

std::string IsoOf(const SYSTEMTIME& st)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return text;
}

SYSTEMTIME Date(int year, int month, int day)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    return st;
}

CommonControlTest::CommonControlTest()
{
    // Set before the window procedure is swapped, so that the first message ParentProc gets
    // already finds the fixture.
    g_common = this;
    m_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ParentProc)));
}

CommonControlTest::~CommonControlTest()
{
    // The window may outlive this object's members while the base class is torn down. With the
    // pointer cleared, ParentProc falls back to DefWindowProc and does not touch them.
    g_common = nullptr;
}

LRESULT CALLBACK CommonControlTest::ParentProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CommonControlTest* t = g_common;
    if (msg == WM_NOTIFY && t)
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        std::string note = CodeName(hdr->code) + " " + std::to_string(hdr->idFrom);
        if (hdr->code == DTN_DATETIMECHANGE)
        {
            const auto* nm = reinterpret_cast<const NMDATETIMECHANGE*>(hdr);
            // A date reads like "DTN_DATETIMECHANGE 5 2024-02-03" for control 5, and an emptied
            // one ends in " none".
            note += nm->dwFlags == GDT_VALID ? " " + IsoOf(nm->st) : " none";
        }
        if (hdr->code == UDN_DELTAPOS)
        {
            const auto* nm = reinterpret_cast<const NMUPDOWN*>(hdr);
            // The plus sign is added by hand as to_string writes only a minus: position 5 with a
            // step of 1 gives "5 +1", with -1 "5 -1".
            note += " " + std::to_string(nm->iPos) + (nm->iDelta >= 0 ? " +" : " ") +
                    std::to_string(nm->iDelta);
        }
        t->m_notes.push_back(note);
        // The note is stored before m_answer runs, so it keeps its place even if the answer causes
        // further notifications. Without an answer the result is 0.
        return t->m_answer ? t->m_answer(hdr) : 0;
    }
    // lParam is the control's handle; it is null for a window's own scroll bars, which go on to
    // the previous procedure.
    if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && t && lParam)
    {
        char cls[32] = {};
        GetClassName(reinterpret_cast<HWND>(lParam), cls, sizeof(cls));
        if (std::string(cls) == UPDOWN_CLASS)
        {
            std::string note = std::string(msg == WM_VSCROLL ? "VSCROLL " : "HSCROLL ") +
                               ScrollName(LOWORD(wParam));
            // The position is a signed 16-bit value in the high word, so 0xFFFB must read as -5
            // and not 65531.
            if (LOWORD(wParam) == SB_THUMBPOSITION)
                note += " " + std::to_string(static_cast<short>(HIWORD(wParam)));
            t->m_notes.push_back(note);
            return 0;
        }
    }
    return t ? CallWindowProc(t->m_previous, h, msg, wParam, lParam)
             : DefWindowProc(h, msg, wParam, lParam);
}

Log CommonControlTest::Notes()
{
    RunUntilIdle();
    Log out;
    out.swap(m_notes);
    return out;
}

void CommonControlTest::Wait(DWORD ms)
{
    m_host.AdvanceTime(ms);
}
