// Resource ids of the production module's resource set.
#pragma once

// Registers the set (generated from Production.rc); the production module
// calls it.
void RegisterProductionResources();

// The work-procedure completion dialog.
#define IDD_PRODUCE_FINISH_CHECK 3
#define IDC_PF_WP 445
#define IDC_PF_BEGIN_DATE 315
#define IDC_PF_FINISH_DATE 443
#define IDC_PF_TO_PRODUCE 447
#define IDC_PF_FINISHED_ALL 448
#define IDC_PF_FINISHED_GOOD 451
#define IDC_PF_FINISHED_BAD 452
#define IDC_PF_INFACT_FINISH_DATE 444
#define IDC_PF_GOOD_THIS_TIME 449
#define IDC_PF_BAD_THIS_TIME 450
#define IDC_PF_WP_LABEL 413
#define IDC_PF_BEGIN_DATE_LABEL 414
#define IDC_PF_FINISH_DATE_LABEL 415
#define IDC_PF_TO_PRODUCE_LABEL 369
#define IDC_PF_FINISHED_ALL_LABEL 370
#define IDC_PF_FINISHED_GOOD_LABEL 373
#define IDC_PF_FINISHED_BAD_LABEL 374
#define IDC_PF_INFACT_FINISH_DATE_LABEL 416
#define IDC_PF_GOOD_THIS_TIME_LABEL 371
#define IDC_PF_BAD_THIS_TIME_LABEL 372

// The work-procedure return dialog.
#define IDD_WP_RETURN 241
#define IDC_WPR_FROM_WP_LABEL 413
#define IDC_WPR_FROM_WP 452
#define IDC_WPR_TO_WP_LABEL 414
#define IDC_WPR_TO_WP 446
#define IDC_WPR_GOOD_LABEL 415
#define IDC_WPR_GOOD 453
#define IDC_WPR_BAD_LABEL 369
#define IDC_WPR_BAD 454
