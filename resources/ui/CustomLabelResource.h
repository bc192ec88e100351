// Ids of the dialog that names the custom fields of the tables.
#pragma once

#define IDD_CUSTOM_LABEL 240

#define IDC_CL_CUSTOM2_LABEL 438
#define IDC_CL_CUSTOM2 439
#define IDC_CL_CUSTOM3_LABEL 440
#define IDC_CL_CUSTOM3 441
#define IDC_CL_ITEMS 442
#define IDC_CL_ITEMS_LABEL 444
#define IDC_CL_CUSTOM1 446
#define IDC_CL_CUSTOM1_LABEL 451
