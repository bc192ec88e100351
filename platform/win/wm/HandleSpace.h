// The one space of handle values that every kind of handle is taken from:
// windows, device contexts, drawing objects, icons and cursors, image lists.
// A value is never given twice, so a handle never names an object of
// another kind, and a stale handle never names a newer object.
#pragma once

#include <cstdint>

namespace winsys
{

// A fresh handle value: not null, a multiple of 16, and at least 0x10000,
// above the small numbers that stand for resource ids and system colours.
std::uintptr_t NewHandleValue();

} // namespace winsys
