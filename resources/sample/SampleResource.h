// Ids of the sample resource set, one resource of every kind, which the
// tests of the resource layer load.
#pragma once

#include "resources/framework/AfxRes.h"

#define IDR_SAMPLE 128
#define IDD_SAMPLE_INPUT 3046
#define IDD_SAMPLE_EX 3047
#define IDB_SAMPLE_PICTURE 130
#define IDI_SAMPLE 131
#define IDC_SAMPLE_POINTER 132
#define IDR_SAMPLE_DATA 133
#define IDR_SAMPLE_INLINE 134
#define IDR_SAMPLE_BAR24 135
#define IDB_SAMPLE_BAR16 136

#define IDS_SAMPLE_PLAIN 4005
#define IDS_SAMPLE_CHINESE 4006
#define ID_SAMPLE_SAVE 41001
#define ID_SAMPLE_CHECK 41019
#define ID_SAMPLE_CLOSE 41002
#define ID_SAMPLE_CHAR 41003
#define ID_SAMPLE_CTRL_D 41004

#define IDC_SAMPLE_EDIT 3046
#define IDC_SAMPLE_PROMPT 3047

// Registers the sample set (after the framework's own resources).
void RegisterSampleResources();
