// Resource ids of the stock module's resource set.
#pragma once

// Registers the set (generated from Stock.rc); the stock module calls it.
void RegisterStockResources();

// The "Select Date" dialog of the stock journal.
#define IDD_SELECT_DATE 107
#define IDC_SELECT_DATE_BEGIN 315
#define IDC_SELECT_DATE_END 324
#define IDC_SELECT_DATE_CURMONTH 300
#define IDC_SELECT_DATE_CURYEAR 301
#define IDC_SELECT_DATE_BEGIN_LABEL 404
#define IDC_SELECT_DATE_END_LABEL 405
