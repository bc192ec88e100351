// Ids of the designer's resource set: the property sheet's dialog, the
// texts of the property tree's description pane and its two cursors.
#pragma once

#include "resources/common/CommonResource.h"

// The property sheet: a child dialog without controls.
#define IDD_PROPTREE_SHEET 131
// The description pane's texts when no row has the focus.
#define IDS_PROPTREE_NO_ITEM 102
#define IDS_PROPTREE_SELECT_ITEM 103
// The property tree's cursors: over the column split, and a hand over
// expand boxes and colour swatches.
#define IDC_PROPTREE_SPLIT 1000
#define IDC_PROPTREE_HAND 1001

void RegisterDesignerResources();
