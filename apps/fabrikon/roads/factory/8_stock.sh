#!/usr/bin/env bash
# The factory road, stage 8_stock (the stages: common.sh).
# A transfer and a count after the outsourcing road, each checked and
# printed. The account is saved for the last stage.
source "$(dirname "$0")/common.sh"
factory_forget 8_stock
factory_start 7_outsourcing

# A transfer and a count. Worked by hand: 100 SCREW moved from
# ST-RAW to ST-FG keep their value (900 + 100 on hand, still 370.00);
# the count of ST-FG finds 24 TABLE, one short: its line corrects the book
# stock by -1, at the lot's 59.26 (24 TABLE worth 1,422.24).
new_page i "$MENU_EXCHANGE" "Stock Transfer"
type_cell 80 325 SCREW
type_cell 374 325 L1
type_cell 577 325 100
pick 770 190 ST-RAW
pick 290 228 ST-FG
road_tool save
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, d.MateCode, d.Lot, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=4" "EHG0001|ST-RAW|ST-FG|SCREW|L1|100"
road_check InOut EHG0001
road_print_pdf exchange
new_page i "$MENU_STOCK_CHECK" "Stock Check"
pick 815 190 ST-FG
type_cell 80 288 TABLE
type_cell 374 288 P01
# The minus sign is pressed as a key (xdotool type takes "-1" for an option).
road_click 577 288
road_keys minus 1 Return
road_tool save
road_wait_query "SELECT i.Code, i.InStock, d.MateCode, d.Lot, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=8" "CHK0001|ST-FG|TABLE|P01|-1"
road_check InOut CHK0001
road_print_pdf stock-check
road_expect "SELECT MateCode, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode, StockCode" \
  "BRASS|ST-RAW|100
SCREW|ST-FG|100
SCREW|ST-RAW|900
TABLE|ST-FG|24"
road_expect "SELECT Code, Price, Total FROM Mate ORDER BY Code" "BOARD|12.7|0
BRASS|0.52|52
SCREW|0.37|370
TABLE|59.26|1422.24"
road_reconcile
road_pdf_has exchange 1 "EHG0001" "SCREW"
road_pdf_has stock-check 1 "CHK0001" "TABLE"
factory_save 8_stock
echo "PASS"
