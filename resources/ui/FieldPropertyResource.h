// Ids of the field property dialog of the form designer.
#pragma once

#define IDD_FIELD_PROPERTY 4018

// Control ids need to be unique only within one dialog. The Field Info dialog in UiResource.h also
// uses 4108 to 4115, so look a control up through its own dialog.
#define IDC_FP_ID 4104
#define IDC_FP_CAPTION 4105
#define IDC_FP_CLASS 4106
#define IDC_FP_FIELDNAME 4108
#define IDC_FP_ALIGN 4109
#define IDC_FP_DEFVALUE 4110
#define IDC_FP_FONT1 4111
#define IDC_FP_FONT2 4112
#define IDC_FP_BG1 4113
#define IDC_FP_BG2 4114
#define IDC_FP_EXTWIDTH 4115
#define IDC_FP_EXTHEIGHT 4116
#define IDC_FP_STATIC 4117
#define IDC_FP_OBJWND 4118
#define IDC_FP_TABGROUP 4119
#define IDC_FP_BORDER 4120
#define IDC_FP_X1 4121
#define IDC_FP_Y1 4122
#define IDC_FP_W1 4123
#define IDC_FP_H1 4124
// The second set lies four above the first: 4121 pairs with 4125.
#define IDC_FP_X2 4125
#define IDC_FP_Y2 4126
#define IDC_FP_W2 4127
#define IDC_FP_H2 4128
#define IDC_FP_GROUPINDEX 4129
#define IDC_FP_FUNCTION 4130
#define IDC_FP_FIELDTYPE 4131
