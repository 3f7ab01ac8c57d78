#!/bin/sh
# Makes the lost-property gallery's pictures: the office (rm048) and the parcels van (rm049), their
# exits, the ledger, and one labelled parcel box for every puzzle (lp01-lp18 on the office's shelves,
# lp19-lp39 in the van): make_gallery.sh <content folder>.
set -eu
out=${1:?usage: make_gallery.sh <content folder>}
o="$out/rm048"
v="$out/rm049"
mkdir -p "$o" "$v"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }

# --- rm048, the lost property office (1024 x 768): grey-green walls, three shelves, the clerk's counter.
# The shelves start below the journal's corner panel and the sign stands clear of the menu's. The walls
# with the office's sign, and the claim slip stamped as returned, are lettered in each language
# (content/lettering).
im -size 250x230 xc:none -fill '#7A5233' -stroke '#3A2414' -strokewidth 4 -draw "rectangle 2,30 247,227" \
    -fill '#9A6A43' -draw "rectangle 2,12 247,36" "PNG32:$o/counter.png"
# The ledger lies open on the counter; the count is written over its right page.
im -size 180x100 xc:none -fill '#5A2A1A' -stroke '#2A140A' -strokewidth 3 -draw "roundrectangle 2,4 177,97 6,6" \
    -stroke none -fill '#F1E9D2' -draw "rectangle 10,10 88,90" -draw "rectangle 92,10 170,90" \
    -stroke '#A89A7A' -strokewidth 1 -draw "line 18,26 80,26" -draw "line 18,40 80,40" -draw "line 18,54 80,54" \
    -draw "line 18,68 80,68" "PNG32:$o/ledger.png"
im -size 90x200 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 82,100 32,50 32,80 6,80 6,120 32,120 32,150" "PNG32:$o/exit_right.png"

# --- rm049, the parcels van (1024 x 768): the van's grey-green boards and three racks, and in the aisle
# the socket of the floor's physics puzzle (puzzle/rm049_floor.lua), where its bead goes.
im -size 1024x768 gradient:'#4E5C4A'-'#2C3429' \
    -stroke '#3E4A3B' -strokewidth 3 -draw "line 0,100 1024,100" -draw "line 0,250 1024,250" \
    -draw "line 0,420 1024,420" -draw "line 0,600 1024,600" -stroke none \
    -fill '#6B4A2E' -draw "rectangle 110,210 960,222" -draw "rectangle 110,390 960,402" -draw "rectangle 110,570 960,582" \
    -fill '#4A321E' -draw "rectangle 110,110 122,640" -draw "rectangle 948,110 960,640" \
    -fill '#22291F' -draw "rectangle 0,640 1024,768" \
    -fill '#1A1F17' -stroke '#6B4A2E' -strokewidth 3 -draw "circle 430,445 430,466" \
    "PNG32:$v/van.png"
im -size 90x200 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 8,100 58,50 58,80 84,80 84,120 58,120 58,150" "PNG32:$v/exit_left.png"

# --- The parcels: brown-paper boxes tied with string, each with its number on a paper label.
parcel() { # folder, number, paper colour
    im -size 90x70 xc:none -fill "$3" -stroke '#3A2A14' -strokewidth 2 -draw "rectangle 2,6 87,67" \
        -stroke '#D8CFA8' -strokewidth 3 -draw "line 44,6 44,67" -draw "line 2,36 87,36" \
        -stroke '#3A2A14' -strokewidth 1 -fill '#F3ECD4' -draw "rectangle 54,12 84,30" \
        -stroke none -fill '#2A1A0A' -font "$sans" -pointsize 12 -annotate +56+26 "$2" \
        "PNG32:$1/parcel_lp$2.png"
}
colours="#B08A5A #9A7A4E #C29A66 #8E6E44"
n=1
while [ "$n" -le 39 ]; do
    id=$((n / 10))$((n % 10))
    colour=$(echo "$colours" | cut -d' ' -f$(( (n - 1) % 4 + 1 )))
    if [ "$n" -le 18 ]; then parcel "$o" "$id" "$colour"; else parcel "$v" "$id" "$colour"; fi
    n=$((n + 1))
done
