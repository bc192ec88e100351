// The wait cursor, counted: each begin raises the count and each end lowers
// it, so nested long operations show the wait cursor until the outermost one
// ends. Tests read the count; the window layer installs a hook that changes
// the shown cursor whenever the count changes or must be shown again.
#pragma once

#include "platform/base/Types.h"

// nCode 1 begins a wait, -1 ends one, 0 shows the current state again (after
// a dialog changed the cursor). An end without a begin leaves the count at 0.
void AfxDoWaitCursor(int nCode);

// The number of waits begun and not yet ended.
int AfxGetWaitCursorCount();

// Called with the new count after every AfxDoWaitCursor; null removes it.
// Returns the previous hook.
using AFX_WAITCURSORHOOK = void (*)(int nCount);
AFX_WAITCURSORHOOK AfxSetWaitCursorHook(AFX_WAITCURSORHOOK pfnHook);

// Shows the wait cursor for its lifetime, through the current application's
// BeginWaitCursor/EndWaitCursor when there is one.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the wait cursor again after something changed the cursor.
    void Restore();
};
