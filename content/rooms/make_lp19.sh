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
# The postcard, cut into nine tiles, carries the town's name: it is lettered in each language
# (content/lettering).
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
