#!/bin/sh
# Makes the van's link puzzles' pictures: the knots and string of the tangled parcel (lp34) and the pegs
# and brass rods (lp36), each on a board with the way out: make_links.sh <content folder>.
set -eu
out=${1:?usage: make_links.sh <content folder>}
im() { convert "$@"; }
board() { # folder, then drawing arguments over the board
    dir=$1
    shift
    im -size 1024x768 gradient:'#5A4632'-'#2E2418' "$@" "PNG32:$dir/board.png"
    im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
        -draw "polygon 10,10 90,10 50,52" "PNG32:$dir/exit_down.png"
}
mkdir -p "$out/lp34" "$out/lp36"

# --- lp34: a parcel board; the knots are wooden beads, the string a pale cord.
d="$out/lp34"
board "$d" -fill '#6E5A40' -stroke '#2A1C10' -strokewidth 4 -draw "roundrectangle 160,90 864,660 18,18"
im -size 48x48 xc:none -fill '#C98A3C' -stroke '#4A2A10' -strokewidth 3 -draw "circle 24,24 24,4" \
    -fill '#F0C27A' -stroke none -draw "circle 18,17 18,11" "PNG32:$d/knot.png"
im -size 64x12 xc:none -fill '#EDE1BE' -draw "rectangle 0,3 63,8" -fill '#B8A57A' -draw "line 0,6 63,6" \
    "PNG32:$d/string.png"

# --- lp36: four pegs in a row (the outer two red: start and end), the rods brass; a linked rod shines.
d="$out/lp36"
board "$d" -fill '#6E5A40' -stroke '#2A1C10' -strokewidth 4 -draw "roundrectangle 160,90 864,660 18,18" \
    -stroke '#2A1C10' -strokewidth 3 -fill '#B03A2E' -draw "circle 300,384 300,370" -draw "circle 720,384 720,370" \
    -fill '#8A8A8A' -draw "circle 440,384 440,372" -draw "circle 580,384 580,372"
im -size 160x32 xc:none -fill '#B08D3A' -stroke '#5A4010' -strokewidth 3 -draw "roundrectangle 2,8 157,23 7,7" \
    -fill none -draw "circle 10,16 10,6" -draw "circle 150,16 150,6" "PNG32:$d/rod.png"
im -size 160x32 xc:none -fill '#E2C25A' -stroke '#7A5A10' -strokewidth 3 -draw "roundrectangle 2,8 157,23 7,7" \
    -fill none -draw "circle 10,16 10,6" -draw "circle 150,16 150,6" "PNG32:$d/rod_linked.png"
