// CTransAloneView: a record list made only by its class name (no command of
// the program opens it); it adds nothing to CBasicListViewEx.
#pragma once

#include "lists/BasicListViewEx.h"

class CTransAloneView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CTransAloneView)
};
