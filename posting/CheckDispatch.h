// The check routine of a page kind, found by the kind's module id (ModuleID
// of _vqys_FormTemplateList). The page editors and the data-sheet list
// check through it; the opening-balance and opening-stock pages are not in
// it (only their own lists check them).
#pragma once

#include "posting/CheckFrame.h"

// The routine of the module id, or null when pages of that kind cannot be
// checked.
CheckRoutine GetCheckRoutine(int nModuleID);
