// The start-up registration of the runtime classes of the shell and of the
// libraries below it. A static library only links the object files somebody
// references, so the program calls RegisterShellClasses once at start-up to
// make every class known to the lookups by name.
#pragma once

// Registers ui/'s classes (RegisterUiClasses), grid/'s (RegisterGridClasses:
// the grids and combos stored form layouts name) and the shell's own; calling
// it again does nothing more.
void RegisterShellClasses();
