#!/usr/bin/env bash
# The factory road, stage 5_plan (the stages: common.sh).
# The production road's plan after the sale and purchase roads: the plan,
# the purchase order its material request makes, a second one typed for
# five boards more, both received; each page checked. The account is saved
# for the stages after it.
source "$(dirname "$0")/common.sh"
factory_forget 5_plan
factory_start 4_purchase

# Worked by hand: a plan of 25 TABLE needs 25 x 4 = 100 BOARD and 25 x 16
# = 400 SCREW; 92 BOARD are on hand, so the material request asks for 8
# more, bought at 12.70 = 101.60 (BOARD back to 100 at 12.70 = 1,270.00); a
# purchase order of 5 BOARD more typed, for the scrap the cut will make, at
# 12.70 = 63.50 (105 on hand, worth 1,333.50; the supplier is owed 101.60 +
# 63.50 = 165.10).
# The plan of 25 TABLE: saved, Yes to build its material list, checked.
new_page l "$MENU_PLANS" "Produce Plan"
type_cell 619 286 TABLE
road_click 989 641
type_cell 917 286 25
road_tool save
road_answer "to build the plan's material list"
road_wait_query "SELECT MateCode, Total FROM POMate WHERE POCode='PP0001' ORDER BY MateCode" \
  "BOARD|100
SCREW|400"
road_check PO PP0001
road_print_pdf produce-plan

# The material request, and the purchase order generated from it.
road_menu l "$MENU_REQUESTS"
road_wait_title "^Material Request List - "
road_wait_query "SELECT MateCode, NeedToAdd FROM MateRequest ORDER BY MateCode" "BOARD|8
SCREW|0"
road_shot material-request
road_print_pdf material-request-list
road_menu l "$MENU_GEN_PURC"
road_answer "with the count of purchase orders"
road_answer "to open the purchase order"
road_wait_title "^Purchase Order - "
road_wait_query "SELECT p.Code, p.POCode, p.Total, d.MateCode, d.Qty, d.Price FROM Purc p
  JOIN PurcDtl d ON d.PurcCode=p.Code WHERE p.POCode='PP0001'" "PO0002|PP0001|101.6|BOARD|8|12.7"
road_check Purc PO0002
transmit_from_list u "$MENU_PURCHASE_ORDER" "Purchase Order List" "Purchase In" 2
road_wait_query "SELECT Code FROM InOut WHERE TypeCode=1 AND PageCode='PO0002'" "PI0002"
road_check InOut PI0002
road_expect "SELECT Qty FROM OnHand WHERE MateCode='BOARD'" "100"
# Five boards more, on a purchase order typed as the first was, received
# from the list's transmit.
new_page u "$MENU_PURCHASE_ORDER" "Purchase Order"
field 790 188 SU-01
type_cell 75 471 BOARD
type_cell 629 471 5
road_type 12.70
road_keys Return
road_tool save
road_wait_query "SELECT p.Code, p.SuppCode, p.Total, d.MateCode, d.Qty, d.Price
  FROM Purc p JOIN PurcDtl d ON d.PurcCode=p.Code WHERE p.Code='PO0003'" \
  "PO0003|SU-01|63.5|BOARD|5|12.7"
road_check Purc PO0003
transmit_from_list u "$MENU_PURCHASE_ORDER" "Purchase Order List" "Purchase In" 3
road_wait_query "SELECT Code FROM InOut WHERE TypeCode=1 AND PageCode='PO0003'" "PI0003"
road_check InOut PI0003
road_expect "SELECT Qty FROM OnHand WHERE MateCode='BOARD'" "105"
road_expect "SELECT Balance FROM Supp WHERE Code='SU-01'" "165.1"

road_expect "SELECT Price, Total FROM Mate WHERE Code='BOARD'" "12.7|1333.5"
road_reconcile
road_pdf_has produce-plan 1 "PP0001" "TABLE"
road_pdf_has material-request-list 1 "PP0001" "BOARD" "8.00"
factory_save 5_plan
echo "PASS"
