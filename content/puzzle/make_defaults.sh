#!/bin/sh
# Makes the pictures a new physics-puzzle object shows at once: the sprite default (a plain tile marked
# as a piece), the item default (a tied parcel) and the parts of the default biped, a sitting dog, each
# part drawn from its bone's start (the bottom edge) upward: make_defaults.sh <content folder>.
set -eu
out=${1:?usage: make_defaults.sh <content folder>}
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }
mkdir -p "$out/puzzle" "$out/anim/img"
im -size 96x96 xc:none -fill '#D9C99A' -stroke '#3A2A14' -strokewidth 3 \
    -draw "roundrectangle 3,3 92,92 10,10" -fill none -stroke '#8E2B22' -strokewidth 2 \
    -draw "stroke-dasharray 6 4 roundrectangle 11,11 84,84 6,6" \
    -fill '#3A2A14' -stroke none -font "$sans" -pointsize 40 -gravity center -annotate +0+0 '?' \
    "PNG32:$out/puzzle/default_puzzle_image.png"
im -size 80x64 xc:none -fill '#B98A52' -stroke '#4A2E12' -strokewidth 3 -draw "rectangle 4,10 75,59" \
    -stroke '#E8D9A8' -strokewidth 4 -draw "line 40,10 40,59" -draw "line 4,34 75,34" \
    -fill none -draw "ellipse 32,8 8,5 0,360" -draw "ellipse 48,8 8,5 0,360" \
    "PNG32:$out/puzzle/default_item.png"
part() { # file, width, height, fill
    im -size "$2x$3" xc:none -fill "$4" -stroke '#2A1A0E' -strokewidth 2 \
        -draw "roundrectangle 1,1 $(($2 - 2)),$(($3 - 2)) 6,6" "PNG32:$out/anim/img/$1"
}
part dog_body.png 36 56 '#A0703C'
part dog_leg.png 10 34 '#8A5E30'
part dog_leg_back.png 14 16 '#8A5E30'
part dog_tail.png 8 26 '#8A5E30'
# The head faces right: a muzzle, an ear and an eye.
im -size 40x30 xc:none -fill '#A0703C' -stroke '#2A1A0E' -strokewidth 2 -draw "roundrectangle 1,4 28,28 8,8" \
    -draw "roundrectangle 20,12 38,26 5,5" -fill '#6E4A24' -draw "polygon 4,2 14,6 8,22" \
    -fill '#1A1A1A' -stroke none -draw "circle 20,12 20,9" -draw "circle 37,16 37,14" \
    "PNG32:$out/anim/img/dog_head.png"
