#!/bin/sh
# Makes the postcard puzzle's pictures (lp19): the van's wall, the postcard cut into nine tiles, the exit
# and the rotate button's icons (off, mouse over, pressed): make_lp19.sh <content folder>.
set -eu
out=${1:?usage: make_lp19.sh <content folder>}
lp="$out/lp19"
ic="$out/icons"
mkdir -p "$lp" "$ic"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }

# The van's wall: planks under a dim lamp.
im -size 1024x768 gradient:'#3B3226'-'#1E1912' \
    -fill '#2A231A' -draw "rectangle 0,0 1024,20" -fill '#4A3F30' -draw "line 0,240 1024,240" \
    -draw "line 0,480 1024,480" -fill 'rgba(255,220,160,0.08)' -draw "circle 512,360 512,60" \
    "PNG32:$lp/van.png"
# The postcard: sky, sun, hills, a train on a line and the town's name, so every tile has a way up.
im -size 450x450 gradient:'#7FB2E0'-'#EAF2F8' \
    -fill '#F4C542' -stroke '#C9961A' -strokewidth 3 -draw "circle 350,90 350,50" \
    -fill '#FFFFFF' -stroke none -draw "ellipse 60,60 40,16 0,360" -draw "ellipse 90,48 28,18 0,360" \
    -draw "ellipse 210,95 46,15 0,360" -draw "ellipse 240,82 26,16 0,360" \
    -fill none -stroke '#2A2A2A' -strokewidth 3 -draw "arc 150,30 170,50 200,340" -draw "arc 168,30 188,50 200,340" \
    -fill '#5E8C3A' -stroke none -draw "ellipse 110,330 190,90 180,360" -draw "ellipse 360,350 170,80 180,360" \
    -fill '#3F6A26' -draw "rectangle 0,330 450,450" \
    -fill '#4A4A4A' -draw "rectangle 0,372 450,380" \
    -fill '#8E2B22' -stroke '#3A110D' -strokewidth 3 -draw "rectangle 90,300 230,366" -draw "rectangle 240,312 360,366" \
    -fill '#222222' -draw "circle 120,370 120,382" -draw "circle 200,370 200,382" -draw "circle 280,370 280,382" \
    -draw "circle 330,370 330,382" -fill '#555555' -stroke none -draw "rectangle 100,270 124,300" \
    -fill '#FFFFFF' -stroke '#1E2A38' -strokewidth 2 -font "$sans" -pointsize 40 -gravity north \
    -annotate +0+150 'BRINDLE CROSS' "$lp/postcard.png"
im "$lp/postcard.png" -crop 3x3@ +repage +adjoin -bordercolor '#F1E9D2' -shave 3x3 -border 3x3 \
    -scene 1 "PNG32:$lp/tile%03d.png"
rm -f "$lp/postcard.png"
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 10,10 90,10 50,52" "PNG32:$lp/exit_down.png"
# The rotate button: a ring arrow on a round plate.
icon() {
    im -size 48x48 xc:none -fill "$1" -stroke '#1E1912' -strokewidth 2 -draw "circle 24,24 24,3" \
        -fill none -stroke "$2" -strokewidth 4 -draw "arc 12,12 36,36 30,300" \
        -fill "$2" -stroke none -draw "polygon 34,8 40,22 26,20" "PNG32:$ic/$3.png"
}
icon '#D8C8A0' '#3A2A14' icon_rotate_off
icon '#F4D67A' '#3A2A14' icon_rotate_over
icon '#B08D57' '#FFFFFF' icon_rotate_click
