#!/usr/bin/env bash
# The factory road, stage lists_goods (the stages: common.sh).
# The lists of the suppliers and materials and of the purchase,
# production and outsourcing roads, opened from their menus in the account
# the outsourcing stage saved, refreshed and printed: each shows the codes
# of the records or pages made in it. (The material request list was
# printed when it was opened: once its plan is done it is empty.)
source "$(dirname "$0")/common.sh"
factory_start 7_outsourcing

# take_material_list: the item tells first where issues are made; OK.
take_material_list() {
  road_menu_at d $TAKE_MATERIAL_ITEM
  road_answer "with the hint on issues"
}
print_list supplier-list "Supplier List" road_menu b "$MENU_SUPPLIER"
print_list material-list "Material List" road_menu b "$MENU_MATERIAL"
print_list purchase-order-list "Purchase Order List" road_menu u "$MENU_PURCHASE_ORDER"
print_list purchase-in-list "Purchase In List" road_menu i "$MENU_PURCHASE_IN"
print_list payment-list "Payment List" click_item "${MENU_PAYMENT[@]}"
print_list produce-plan-list "Produce Plan List" road_menu l "$MENU_PLANS"
print_list produce-order-list "Produce Order List" road_menu_at d $PRODUCE_ORDER_ITEM
print_list take-material-list "Take Material List" take_material_list
print_list produce-in-list "Produce In List" road_menu_at d $PRODUCE_IN_ITEM
print_list add-material-list "Add Material List" road_menu_at d $ADD_MATERIAL_ITEM
print_list outsourcing-order-list "Outsourcing Order List" road_menu_at d $EXT_ORDER_ITEM
print_list outsourcing-issue-list "Outsourcing Material Issue List" road_menu_at d $EXT_ISSUE_ITEM
print_list outsourced-in-list "Outsourced In List" road_menu_at d $EXT_IN_ITEM
road_quit
road_pdf_has supplier-list 1 "SU-01" "SU-02" "Bright Plating Co"
road_pdf_has material-list 1 "BOARD" "BRASS" "SCREW" "TABLE" "Outsourced"
road_pdf_has purchase-order-list 1 "PO0001" "PO0002" "PO0003" "545.10"
road_pdf_has purchase-in-list 1 "PI0001" "PI0002" "PI0003"
road_pdf_has payment-list 1 "PA0001" "380.00"
road_pdf_has produce-plan-list 1 "PP0001" "PP0002"
road_pdf_has produce-order-list 1 "PT0001" "PP0001"
road_pdf_has take-material-list 1 "TM0001" "TM0002"
road_pdf_has produce-in-list 1 "PRI0001" "PRI0002"
road_pdf_has add-material-list 1 "AM0001" "PT0001"
road_pdf_has outsourcing-order-list 1 "EP0001" "PP0002" "15.00"
road_pdf_has outsourcing-issue-list 1 "ETM0001" "EP0001"
road_pdf_has outsourced-in-list 1 "EPI0001" "EP0001"
echo "PASS"
