#!/usr/bin/env bash
# The materials road: on a fresh copy of the sample account, a user makes a
# supplier on the supplier page, then a material on the material page (the
# tabs of the later modules shown empty): its type picked so that its code
# follows, its main stock and supplier picked, a lot typed, a lot of 13
# bytes refused with its message, a photo loaded; saved; its Source then
# chosen with the keys and saved. In the material
# list the material is copied and Yes opens the copy, both are changed to
# another main stock at once, the original is given a new automatic code
# and the copy is deleted; the list and the page are printed to PDF files.
# Afterwards the account holds the renumbered material with its lots and
# the new main stock, and nothing of the copy.
#
# Usage: materials.sh <fabrikon> <fab_road_account> <work folder>
# Exit code 77 (skipped) when the virtual display or its tools are missing.
set -uo pipefail

PROGRAM="$1"
TOOL="$2"
OUT="$3"
HERE="$(dirname "$0")"
source "$HERE/../../../scripts/xvfb-test.sh"
source "$HERE/../../../scripts/fabrikon-road.sh"
road_require
road_start "$PROGRAM" "$TOOL" "$OUT"

# Menu Basic, counted from its first item: 9 Supplier, 10 Material.
MENU_SUPPLIER=9
MENU_MATERIAL=10

# answer_box: the program's message box ("Fabrikon") answered with its
# default button; a box shown again at once is answered too.
answer_box() {
  xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no message box"
  local i
  for ((i = 0; i < 5; i++)); do
    xdotool search --onlyvisible --name '^Fabrikon$' > /dev/null 2>&1 || return 0
    xvfb_settle
    xdotool key Return
    xvfb_settle
  done
  fail "the message box stays open"
}

# list_menu <row> <item>: the material list's context menu on a row (0 the
# first), one of its own items (0 Renumber Automatically, 1 Copy, 2 Batch
# Change Field), below Setup Grid and its separator; the menu opens at the
# click.
LIST_ROW=(109 133)
list_menu() {
  road_click 240 "${LIST_ROW[$1]}"
  road_click 240 "${LIST_ROW[$1]}" 3
  road_click 320 $((LIST_ROW[$1] + 56 + 28 * $2))
}

# The supplier, made on its page.
road_menu b "$MENU_SUPPLIER"
road_wait_title "^Supplier List - "
road_tool new
road_wait_title "^Supplier - "
road_type "SU-MAT"
road_click 245 174
road_type "Bolt Supplier Ltd"
road_tool save
road_wait_query "SELECT Name FROM Supp WHERE Code='SU-MAT'" "Bolt Supplier Ltd"

# A new material from the material list: the type SemiProd picked in its
# tree (the code follows the type), the name typed, the main stock and the
# supplier picked in their lists.
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
road_tool new
road_wait_title "^Material - "
road_shot material-new
road_click 493 139
road_click 466 238 1 2
road_click 620 138
road_type "Road Bolt"
road_click 675 176
road_click 236 278 1 2
road_click 989 176
road_click 700 254 1 2
# One lot; a second of 13 bytes is refused with the lot rule's message and
# then typed again within the limit.
road_click 89 372
road_type "LOT-OK"
road_keys Return
road_click 89 396
road_type "LOT-123456789"
road_keys Return
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "the long lot was not refused"
road_shot lot-refused
answer_box
road_click 89 396
road_keys Home shift+End
road_type "LOT-B"
road_keys Return
road_shot material-lots
# A photo on the Photo tab, from its menu's Load From File.
convert -size 120x80 xc:orange -fill navy -draw "rectangle 30,15 90,65" "$OUT/photo.jpg" ||
  fail "no photo"
road_click 629 326
road_open_popup 500 500 3
road_keys Down Return
xvfb_wait_window 30 --onlyvisible '^Open$' > /dev/null || fail "no file dialog for the photo"
xvfb_settle
road_type "$OUT/photo.jpg"
xdotool key Return
road_wait_gone '^Open$'
road_shot material-photo
road_tool save
road_wait_query "SELECT Code, Name, TypeCode, StockCode, LastSuppCode FROM Mate" \
  "MA30001|Road Bolt|3|Material Stock|SU-MAT"
road_expect "SELECT Lot FROM MateLot WHERE MateCode='MA30001' ORDER BY Lot" "LOT-B
LOT-OK"
road_expect "SELECT COUNT(*) FROM Mate WHERE Photo IS NOT NULL" "1"
# The Source chosen with the keys (Down, the field left with Tab) is
# saved as shown: made in-house, no longer purchased.
road_wait_query "SELECT FromType FROM Mate WHERE Code='MA30001'" "0"
road_click 350 274
road_keys Down Tab
road_tool save
road_wait_query "SELECT FromType FROM Mate WHERE Code='MA30001'" "1"
road_click 64 326
road_shot material-page
road_print_pdf material-page

# The material copied in its list; Yes opens the copy's page.
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
list_menu 0 1
answer_box
road_wait_title "^Material - "
road_shot material-copy
road_wait_query "SELECT Code FROM Mate ORDER BY Code" "MA30001
MA30001copy"
road_expect "SELECT Lot FROM MateLot WHERE MateCode='MA30001copy' ORDER BY Lot" "LOT-B
LOT-OK"

# Both materials changed to another main stock at once: the list read again,
# both rows selected (the current row and one more with Ctrl), the batch change with the field it starts on (the
# main stock) and the stock typed.
road_menu b "$MENU_MATERIAL"
road_wait_title "^Material List - "
xdotool mousemove --window "$ROAD_WIN" 321 46 click 1
xvfb_settle
road_click 240 "${LIST_ROW[0]}"
xdotool keydown ctrl
road_click 240 "${LIST_ROW[1]}"
xdotool keyup ctrl
road_click 240 "${LIST_ROW[0]}" 3
road_click 320 $((LIST_ROW[0] + 56 + 28 * 2))
xvfb_wait_window 30 --onlyvisible '^Batch Change Field$' > /dev/null || fail "no batch change dialog"
xvfb_settle
road_keys Tab
road_type "Product Stock"
road_shot batch-change
xdotool key Return
xvfb_wait_window 30 --onlyvisible '^Fabrikon$' > /dev/null || fail "no count of the changed items"
road_shot batch-change-count
answer_box
road_wait_query "SELECT DISTINCT StockCode FROM Mate" "Product Stock"
road_shot list-changed

# The original (the first row, by its identity) given the next automatic
# code of its type.
list_menu 0 0
road_wait_query "SELECT COUNT(*) FROM Mate WHERE Code='MA30001'" "0"
NEW_CODE=$(road_query "SELECT Code FROM Mate WHERE Code<>'MA30001copy'")
[ -n "$NEW_CODE" ] || fail "the original material is gone"
echo "the original is now $NEW_CODE"
road_shot list-recoded

# The copy (the second row) deleted, with Yes to the question (its default
# button is No).
road_click 240 "${LIST_ROW[1]}"
xdotool mousemove --window "$ROAD_WIN" 384 46 click 1
road_answer "the Delete question" y
road_wait_query "SELECT COUNT(*) FROM Mate WHERE Code='MA30001copy'" "0"
road_shot list-deleted
road_print_pdf material-list

road_quit

road_expect "SELECT Code, Name, TypeCode, StockCode, LastSuppCode FROM Mate" \
  "$NEW_CODE|Road Bolt|3|Product Stock|SU-MAT"
road_expect "SELECT Lot FROM MateLot WHERE MateCode='$NEW_CODE' ORDER BY Lot" "LOT-B
LOT-OK"
road_expect "SELECT COUNT(*) FROM MateLot WHERE MateCode IN ('MA30001', 'MA30001copy')" "0"
road_expect "SELECT COUNT(*) FROM Mate WHERE Photo IS NOT NULL" "1"
road_pdf_has material-page 1 "Road Bolt" "MA30001" "Material Stock" "Bolt Supplier Ltd"
road_pdf_has material-list 1 "Road Bolt" "$NEW_CODE" "Product Stock" "SU-MAT"
echo "PASS"
