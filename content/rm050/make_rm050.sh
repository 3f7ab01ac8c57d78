#!/bin/sh
# Makes the lamp store's pictures (the room rm050, its fuse board mg050a, its shelf ho050a) and its key's
# bar and cursor icons: make_rm050.sh <content folder>. Every thing has a real alpha channel, so that a click
# takes it only where it is drawn.
set -eu
out=${1:?usage: make_rm050.sh <content folder>}
d="$out/rm050"
mkdir -p "$d"
im() { convert "$@"; }

# The room: a whitewashed store room, a dark lamp overhead; the lamp's light once the fuses are in.
im -size 1024x768 gradient:'#5A5448'-'#2E2A24' -fill '#3A332A' -draw "rectangle 0,560 1024,768" \
    -fill '#22201C' -draw "rectangle 500,0 524,40" "PNG32:$d/wall.png"
im -size 160x160 xc:none -fill 'rgba(255,214,120,0.45)' -draw "circle 80,80 80,4" \
    -fill '#FFE9A8' -draw "circle 80,60 80,40" "PNG32:$d/lamp_lit.png"
im -size 300x220 xc:none -fill '#6B4A2B' -stroke '#3A2816' -strokewidth 4 -draw "rectangle 4,4 295,215" \
    -fill '#4A3320' -draw "rectangle 12,100 288,112" "PNG32:$d/shelf.png"
im -size 200x260 xc:none -fill '#4F5B4A' -stroke '#232A20' -strokewidth 5 -draw "rectangle 4,4 195,255" \
    -fill '#C9A13A' -stroke '#6A5220' -strokewidth 2 -draw "circle 170,130 170,140" "PNG32:$d/cabinet.png"
im -size 60x40 xc:none -fill none -stroke '#C9A13A' -strokewidth 6 -draw "circle 14,20 14,8" \
    -draw "line 26,20 56,20" -draw "line 48,20 48,32" "PNG32:$d/key.png"
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 50,56 10,16 36,16 36,4 64,4 64,16 90,16" "PNG32:$d/exit_down.png"
# The key in the bar and in hand.
im "$d/key.png" -background none -gravity center -extent 64x64 -resize 56x56 "PNG32:$d/icon_key_sm.png"
im "$d/key.png" -background none -gravity center -extent 64x64 -resize 96x96 "PNG32:$d/icon_key_lg.png"

# The fuse board: a slate panel, three knife switches, a lamp over each.
im -size 1024x768 gradient:'#3C4048'-'#1E2026' -fill '#2A2D33' -stroke '#101114' -strokewidth 6 \
    -draw "rectangle 200,100 824,560" "PNG32:$d/board.png"
im -size 100x100 xc:none -fill '#FFD86A' -stroke '#8A6A1A' -strokewidth 4 -draw "circle 50,50 50,10" \
    "PNG32:$d/light.png"
im -size 120x200 xc:none -fill '#1A1A1A' -stroke '#555' -strokewidth 3 -draw "rectangle 40,20 80,190" \
    -fill '#B8BEC6' -draw "rectangle 50,30 70,150" -fill '#8B1E1E' -draw "roundrectangle 35,10 85,40 6,6" \
    "PNG32:$d/switch.png"

# The shelf up close and its four things.
im -size 1024x768 gradient:'#6B4A2B'-'#3A2816' -fill '#4A3320' -draw "rectangle 0,290 1024,310" \
    -draw "rectangle 0,500 1024,520" "PNG32:$d/shelf_close.png"
im -size 80x80 xc:none -fill '#E8E4DA' -stroke '#6A665C' -strokewidth 3 -draw "roundrectangle 12,16 56,72 8,8" \
    -fill none -strokewidth 6 -draw "arc 46,28 74,58 270,90" "PNG32:$d/cup.png"
im -size 60x110 xc:none -fill '#F2EBD3' -stroke '#8C846C' -strokewidth 3 -draw "rectangle 18,30 42,106" \
    -fill '#FFB030' -stroke none -draw "ellipse 30,16 8,14 0,360" "PNG32:$d/candle.png"
im -size 120x60 xc:none -fill none -stroke '#7C848E' -strokewidth 10 -draw "line 20,30 100,30" \
    -strokewidth 8 -draw "arc 92,12 118,48 30,330" -draw "arc 2,12 28,48 210,150" "PNG32:$d/spanner.png"
im -size 80x50 xc:none -fill '#B03A2E' -stroke '#5A1A14' -strokewidth 3 -draw "rectangle 4,8 76,44" \
    -fill '#F2D16B' -stroke none -draw "rectangle 14,18 66,34" "PNG32:$d/matchbox.png"
