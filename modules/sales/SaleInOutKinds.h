// The sale stock pages, one row each (pages/PageKind.h): the delivery
// (Sale Out), the return into stock (Sale Return In) and the quick sale
// (Sale Quick). A row holds everything their editors and lists differ in.
#pragma once

#include "pages/PageKind.h"

const PageKind& SaleOutKind();
const PageKind& SaleRetInKind();
const PageKind& SaleQuickKind();
