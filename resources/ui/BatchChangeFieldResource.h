// Ids of the dialog that changes one field of the selected materials, of
// the question the material page asks about a modified bill of materials,
// and of the question the plan and order editors ask before they rebuild a
// material list.
#pragma once

#define IDD_BATCH_CHANGE_FIELD 8

#define IDC_BC_FIELD_LABEL 413
#define IDC_BC_VALUE_LABEL 414
#define IDC_BC_FIELD 461
#define IDC_BC_VALUE 462

#define IDS_SAVE_MODIFIED_ITEM 216
#define IDS_REBUILD_MATERIAL_LIST 224
