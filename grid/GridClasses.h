// The start-up registration of the grid's runtime class, so forms can make
// a grid from its stored class name (a static library links only the
// object files somebody references).
#pragma once

// Adds the grids and lookup combos to the class library's list of runtime
// classes; calling it again does nothing more.
void RegisterGridClasses();
