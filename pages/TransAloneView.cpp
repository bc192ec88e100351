/*
 * Makes CTransAloneView creatable at run time by its class name.
 */
#include "pages/TransAloneView.h"

IMPLEMENT_DYNCREATE(CTransAloneView, CBasicListViewEx)
