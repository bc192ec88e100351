#!/usr/bin/env bash
# The factory road, stage 7_outsourcing (the stages: common.sh).
# The outsourcing road after the production road: an outside firm and the
# semi-product it makes typed in, a plan turned into an outsourcing order,
# the material issued to the firm, the semi-product received with the
# firm's charge; each page checked and printed. The account is saved for
# the stages after it.
source "$(dirname "$0")/common.sh"
factory_forget 7_outsourcing
factory_start 6_production

# The outsourcing road: the wood screws are brass-plated by an outside
# firm. Worked by hand: a plan of 100 BRASS (1 SCREW each, plated at 0.15
# a piece) turns into an outsourcing order of 100 BRASS worth 100 x 0.15
# = 15.00 to SU-02; its issue sends 100 SCREW out of ST-RAW at their cost
# of 0.37 = 37.00 (1,000 SCREW left, worth 370.00); its receipt takes in
# 100 BRASS into ST-RAW worth the screws issued and the charge, 37.00 +
# 15.00 = 52.00 (0.52 a piece), and SU-02 is owed the charge, 15.00.

# The outside firm: a supplier of type 2, picked by its code in the type
# field (outsourcing orders offer suppliers of that type only).
road_menu b "$MENU_SUPPLIER"
road_wait_title "^Supplier List - "
road_tool new
road_wait_title "^Supplier - "
road_type "SU-02"
road_click 245 174
road_type "Bright Plating Co"
pick 235 343 2
road_shot supplier-outside
road_tool save
road_wait_query "SELECT Name, TypeCode FROM Supp WHERE Code='SU-02'" "Bright Plating Co|2"
# The plated screw: type 3 SemiProd picked in the type tree first, its
# firm SU-02 as main supplier and processor, its source ExtMake (the third
# item of the Source list), its bill of materials 1 SCREW (at AllWP, the
# procedure a new line starts with).
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_tool new
xvfb_settle
road_open_popup 493 139
road_click 451 240 1 2
field 160 138 BRASS
field 620 138 "Brass screw"
field 150 175 "pcs"
pick 612 178 ST-RAW
pick 885 178 SU-02
pick 175 276 SU-02
road_open_popup 448 278
road_keys Down Down Return
road_click 511 327
pick 165 374 SCREW
pick 690 374 1
road_click 314 398
road_shot material-brass
road_tool save
road_wait_query "SELECT Name, TypeCode, FromType, StockCode, LastSuppCode, ExtSupp FROM Mate
  WHERE Code='BRASS'" "Brass screw|3|2|ST-RAW|SU-02|SU-02"
road_expect "SELECT WP, MateCode, Qty FROM BOM WHERE ProdCode='BRASS'" "AllWP|SCREW|1"

# The plan of 100 BRASS, checked; its transmit makes the outsourcing
# order (the source ExtMake), opened.
new_page l "$MENU_PLANS" "Produce Plan"
type_cell 619 286 BRASS
road_click 989 641
type_cell 917 286 100
road_tool save
road_answer "to build the plan's material list"
road_wait_query "SELECT MateCode, Total FROM POMate WHERE POCode='PP0002'" "SCREW|100"
road_check PO PP0002
transmit_from_list l "$MENU_PLANS" "Produce Plan List" "Outsourcing Order" 2 2
road_wait_query "SELECT p.Code, p.TypeCode, d.MateCode, d.WP, d.Qty FROM ProduceOrder p
  JOIN ProduceOrderDtl d ON d.ProduceOrderCode=p.Code WHERE p.POCode='PP0002'" \
  "EP0001|1|BRASS|AllWP|100"
# The firm by its code, the processing price typed in its cell; Yes to
# rebuild the material list; checked.
pick 760 190 SU-02
# The processing price stands right of the visible columns: two clicks
# on the grid's scroll bar arrow move them two columns left.
road_click 989 641
xvfb_settle
road_click 989 641
road_click 836 327
road_type 0.15
road_keys Return
road_wait_query "SELECT Price FROM ProduceOrderDtl WHERE ProduceOrderCode='EP0001'" "0.15"
road_tool save
road_answer "to rebuild the material list"
road_wait_query "SELECT WorkRoomCode, Total FROM ProduceOrder WHERE Code='EP0001'" "SU-02|15"
road_expect "SELECT MateCode, Total FROM ProduceMate WHERE ProduceOrderCode='EP0001'" "SCREW|100"
road_check ProduceOrder EP0001
road_shot outsourcing-order
road_print_pdf outsourcing-order

# The issue: generated from the list (the count of half-made pages, then
# of issue pages), Yes to open the page made; checked.
ext_order_command $ITEM_EXT_ISSUE
road_answer "with the count of half-made pages"
road_answer "with the count of issue pages"
road_answer "to open the issue page"
road_wait_title "^Outsourcing Material Issue - "
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, i.PageCode, d.MateCode, d.Lot, d.Qty
  FROM InOut i JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=32768" \
  "ETM0001|ST-RAW|SU-02|EP0001|SCREW|L1|100"
road_check InOut ETM0001
road_print_pdf outsourcing-issue
road_expect "SELECT TakeMateQty FROM ProduceMate WHERE ProduceOrderCode='EP0001'" "100"
road_expect "SELECT Qty FROM OnHand WHERE MateCode='SCREW'" "1000"
road_expect "SELECT Price, Total FROM Mate WHERE Code='SCREW'" "0.37|370"

# The receipt from the list's transmit, Yes to open it; checked: the
# order is finished.
ext_order_command $ITEM_EXT_IN
road_answer "after the transmit to the receipt"
road_wait_title "^Outsourced In - "
road_wait_query "SELECT i.Code, i.OutStock, i.InStock, i.PageCode, d.MateCode, d.Qty FROM InOut i
  JOIN InOutDtl d ON d.InOutCode=i.Code WHERE i.TypeCode=65536" \
  "EPI0001|SU-02|ST-RAW|EP0001|BRASS|100"
road_check InOut EPI0001
road_shot outsourced-in
road_print_pdf outsourced-in
road_wait_query "SELECT Checked, InfactQty FROM ProduceOrder JOIN ProduceOrderDtl
  ON ProduceOrderCode=Code WHERE Code='EP0001'" "2|100"

# After the outsourcing road, as worked by hand.
road_expect "SELECT Code, Balance FROM Supp ORDER BY Code" "SU-01|165.1
SU-02|15"
road_expect "SELECT MateCode, StockCode, Qty FROM OnHand WHERE Qty<>0 ORDER BY MateCode" \
  "BRASS|ST-RAW|100
SCREW|ST-RAW|1000
TABLE|ST-FG|25"
road_expect "SELECT Code, Price, Total FROM Mate ORDER BY Code" "BOARD|12.7|0
BRASS|0.52|52
SCREW|0.37|370
TABLE|59.26|1481.5"
road_reconcile
road_pdf_has outsourcing-order 1 "EP0001" "PP0002" "Bright Plating Co" "BRASS" "15.00"
road_pdf_has outsourcing-issue 1 "ETM0001" "EP0001" "SCREW"
road_pdf_has outsourced-in 1 "EPI0001" "EP0001" "BRASS"
factory_save 7_outsourcing
echo "PASS"
