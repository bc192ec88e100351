// The purchase stock pages, one row each (pages/PageKind.h): the receipt
// (Purchase In), the return out (Purchase Return Out) and the quick
// purchase (Purc Quick). A row holds everything their editors and lists
// differ in.
#pragma once

#include "pages/PageKind.h"

const PageKind& PurcInKind();
const PageKind& PurcRetOutKind();
const PageKind& PurcQuickKind();
