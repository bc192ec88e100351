#!/usr/bin/env bash
# The factory road, stage lists_sale (the stages: common.sh).
# The lists of the master data and of the sale road, opened from their
# menus in the account the sale stage saved, refreshed and printed: each
# shows the codes of the records or pages made in it.
source "$(dirname "$0")/common.sh"
factory_start 3_sale

print_list employee-list "Employee List" road_menu b "$MENU_EMPLOYEE"
print_list stock-list "Stock List" road_menu b "$MENU_STOCK"
print_list department-list "Department List" road_menu b "$MENU_DEPARTMENT"
print_list work-procedure-list "Work Procedure List" road_menu b "$MENU_WORK_PROCEDURE"
print_list customer-list "Customer List" road_menu b "$MENU_CUSTOMER"
print_list onhand-initial-list "Opening Stock List" road_menu b "$MENU_ONHAND_INITIAL"
print_list sale-quote-list "Sale Quote List" road_menu s "$MENU_QUOTE"
print_list sale-order-list "Sale Order List" road_menu s "$MENU_ORDER"
print_list sale-out-list "Sale Out List" road_menu i "$MENU_SALE_OUT"
print_list sale-return-list "Sale Return List" road_menu s "$MENU_RETURN"
print_list sale-return-in-list "Sale Return In List" road_menu i "$MENU_SALE_RETURN_IN"
print_list receipt-list "Receipt List" click_item "${MENU_GATHERING[@]}"
road_quit
road_pdf_has employee-list 1 "EM-02" "Lin Mei"
road_pdf_has stock-list 1 "ST-RAW" "Raw Store" "ST-FG" "Goods Store"
road_pdf_has department-list 1 "DP-MK" "Workshop"
road_pdf_has work-procedure-list 1 "WP-CUT" "WP-ASM"
road_pdf_has customer-list 1 "CU-01" "Oak Cafe Ltd"
road_pdf_has onhand-initial-list 1 "SI0001"
road_pdf_has sale-quote-list 1 "SQ0001" "184.50"
road_pdf_has sale-order-list 1 "SO0001" "184.50"
road_pdf_has sale-out-list 1 "SOUT0001"
road_pdf_has sale-return-list 1 "SR0001" "36.90"
road_pdf_has sale-return-in-list 1 "SRI0001"
road_pdf_has receipt-list 1 "GA0001" "147.60"
echo "PASS"
