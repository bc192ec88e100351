// The handle counter shared by every kind of handle.
#include "platform/win/wm/HandleSpace.h"

namespace
{

std::uintptr_t g_nextHandle = 0x10000;

} // namespace

namespace winsys
{

std::uintptr_t NewHandleValue()
{
    const std::uintptr_t value = g_nextHandle;
    g_nextHandle += 0x10;
    return value;
}

} // namespace winsys
