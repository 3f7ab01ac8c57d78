#!/bin/sh
# Makes the tea room's pictures and the platform lamps' heads: make_rm004.sh <content folder>.
set -eu
out=${1:?usage: make_rm004.sh <content folder>}
r1="$out/rm001"
r2="$out/rm002"
r4="$out/rm004"
mkdir -p "$r1" "$r2" "$r4"
im() { convert "$@"; }

# --- rm004, the tea room (1024 x 768): cream and red.
im -size 1024x768 gradient:'#EFE3C8'-'#CDB894' \
    -fill '#8E2F25' -draw "rectangle 0,560 1024,768" \
    -stroke '#6A2219' -strokewidth 4 -draw "line 0,560 1024,560" \
    -fill '#B7A27C' -stroke none -draw "rectangle 420,0 604,204" \
    "PNG32:$r4/wall.png"
im -size 260x420 xc:none -fill '#6B4328' -stroke '#3A2414' -strokewidth 4 -draw "rectangle 2,2 257,417" \
    -fill '#E9DDB8' -stroke '#8A7A5A' -strokewidth 2 -draw "rectangle 20,30 240,130" -draw "rectangle 20,150 240,250" \
    -fill '#7A5233' -draw "rectangle 20,280 125,400" -draw "rectangle 135,280 240,400" \
    "PNG32:$r4/dresser.png"
im -size 300x200 xc:none -fill '#A0522D' -stroke '#5A2E18' -strokewidth 4 -draw "rectangle 2,20 297,197" \
    -fill '#C07040' -draw "rectangle 2,2 297,26" "PNG32:$r4/counter.png"
im -size 220x300 xc:none -fill '#2E2E34' -stroke '#151518' -strokewidth 5 -draw "rectangle 4,20 215,295" \
    -fill '#44444C' -draw "rectangle 0,4 219,28" \
    -fill '#FF9A3A' -stroke '#151518' -strokewidth 3 -draw "roundrectangle 50,150 170,240 10,10" \
    -fill '#FFD36A' -stroke none -draw "ellipse 110,205 40,22 0,360" "PNG32:$r4/stove.png"
im -size 90x70 xc:none -fill '#B9BEC6' -stroke '#4A4F5A' -strokewidth 3 -draw "ellipse 45,44 36,24 0,360" \
    -draw "line 80,38 88,20" -fill none -draw "arc 25,4 65,34 180,360" "PNG32:$r4/kettle.png"
im -size 100x110 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 50,4 94,50 66,50 66,104 34,104 34,50 6,50" "PNG32:$r4/exit_up.png"
# The booking hall's way down to the tea room.
im -size 100x110 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 50,106 94,60 66,60 66,6 34,6 34,60 6,60" "PNG32:$r2/exit_down.png"
# The platform lamps' glass heads, dark until their lights show.
im -size 48x40 xc:none -fill '#3A3320' -stroke '#1E242C' -strokewidth 3 -draw "polygon 6,4 42,4 36,36 12,36" \
    "PNG32:$r1/lamp_head.png"
