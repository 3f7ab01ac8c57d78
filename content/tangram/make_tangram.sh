#!/bin/sh
# Makes the tangram's pictures (lp32): the grid's square cell, white so that each piece tints it in its own
# colour, and the desk with a frame round the board and the way out: make_tangram.sh <content folder>.
set -eu
out=${1:?usage: make_tangram.sh <content folder>}
im() { convert "$@"; }
mkdir -p "$out/tangram" "$out/lp32"
im -size 64x64 xc:white -fill none -stroke '#C8C8C8' -strokewidth 2 -draw "rectangle 1,1 62,62" \
    "PNG32:$out/tangram/cell.png"
im -size 1024x768 gradient:'#4E5B3A'-'#2C3420' -fill '#1E2414' -draw "rectangle 372,276 652,492" \
    -fill '#3A4428' -draw "rectangle 378,282 646,486" "PNG32:$out/lp32/desk.png"
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 10,10 90,10 50,52" "PNG32:$out/lp32/exit_down.png"
