// The per-thread state of the class library.
#include "platform/win/framework/ThreadState.h"

AFX_THREAD_STATE* AfxGetThreadState()
{
    thread_local AFX_THREAD_STATE state;
    return &state;
}
