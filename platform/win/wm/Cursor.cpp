// Standard cursor handles and the cursor to show.
#include "platform/win/wm/Cursor.h"

#include "platform/base/WaitCursor.h"
#include "platform/win/wm/HandleSpace.h"
#include "platform/win/wm/Input.h"

#include <map>

namespace
{

// Hands out the standard cursor handles and picks the cursor to show. The handles are made
// together on the first request and kept in two maps, so LoadCursor goes from id to handle and
// GetStandardCursorId back again. What is not a standard cursor goes to the installed loader.
constexpr UINT kStandardIds[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                 32644, 32645, 32646, 32648, 32649, 32650, 32651};

// One handle per standard id, taken from the one handle space so that it is
// never also an icon, a bitmap or a context.
struct StandardCursors
{
    std::map<UINT, HCURSOR> byId;
    std::map<HCURSOR, UINT> byHandle;
};

StandardCursors& Standard()
{
    // Built once, on first use, so callers do not depend on the order in which static objects are
    // initialised.
    static StandardCursors table = []
    {
        StandardCursors t;
        for (UINT id : kStandardIds)
        {
            auto h = reinterpret_cast<HCURSOR>(winsys::NewHandleValue());
            t.byId[id] = h;
            t.byHandle[h] = id;
        }
        return t;
    }();
    return table;
}

ProgramCursorLoader g_programCursorLoader = nullptr;

} // namespace

ProgramCursorLoader SetProgramCursorLoader(ProgramCursorLoader pfnLoader)
{
    const ProgramCursorLoader pfnOld = g_programCursorLoader;
    g_programCursorLoader = pfnLoader;
    return pfnOld;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    if (!lpCursorName) return nullptr;
    if (!hInstance && IS_INTRESOURCE(lpCursorName))
    {
        const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpCursorName));
        auto it = Standard().byId.find(id);
        if (it != Standard().byId.end()) return it->second;
    }
    // Also reached by a null instance with an id outside the table, such as 32517.
    return g_programCursorLoader ? g_programCursorLoader(hInstance, lpCursorName) : nullptr;
}

UINT GetStandardCursorId(HCURSOR hCursor)
{
    if (!hCursor) return 0;
    auto it = Standard().byHandle.find(hCursor);
    return it == Standard().byHandle.end() ? 0 : it->second;
}

HCURSOR GetShownCursor()
{
    // The cursor last set is not touched, so it shows again when the count returns to 0.
    if (AfxGetWaitCursorCount() > 0) return LoadCursor(nullptr, IDC_WAIT);
    return GetCursor();
}
