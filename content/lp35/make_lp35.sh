#!/bin/sh
# Makes the physics puzzle's pictures (lp35): a desk with the dial's ring, the two plates' slots, the
# bead's groove and the lock; the dial with its pointer, the two plates, the bead and the key:
# make_lp35.sh <content folder>.
set -eu
out=${1:?usage: make_lp35.sh <content folder>}
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
im() { convert "$@"; }
d="$out/lp35"
mkdir -p "$d"
# Places in room pixels: dial at 205,269; slots 461-563 and 614-717 by 192-315; groove 123-532 at 461;
# lock 717-881 by 400-522, clear of the bottom bar.
im -size 1024x768 gradient:'#5A4A3A'-'#2E241A' \
    -fill none -stroke '#C9B98A' -strokewidth 3 -draw "circle 205,269 205,190" \
    -fill '#8E2B22' -stroke none -draw "polygon 205,176 197,190 213,190" \
    -fill '#2A1C10' -stroke '#C9B98A' -strokewidth 2 -draw "rectangle 461,192 563,315" \
    -draw "rectangle 614,192 717,315" \
    -fill '#C9B98A' -stroke none -font "$serif" -pointsize 28 -annotate +504+350 '1' -annotate +656+350 '2' \
    -fill '#2A1C10' -stroke '#C9B98A' -strokewidth 2 -draw "roundrectangle 110,448 545,474 12,12" \
    -fill '#8E2B22' -stroke none -draw "circle 532,461 532,467" \
    "PNG32:$d/desk.png"
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 10,10 90,10 50,52" "PNG32:$d/exit_down.png"
# The dial points up at 0 degrees; it is right when it points down to the red mark's opposite.
im -size 120x120 xc:none -fill '#D9C99A' -stroke '#3A2A14' -strokewidth 4 -draw "circle 60,60 60,6" \
    -fill '#1F3A6E' -stroke none -draw "polygon 60,12 50,60 70,60" -fill '#3A2A14' -draw "circle 60,60 60,52" \
    "PNG32:$d/dial.png"
im -size 80x100 xc:'#B8A57A' -stroke '#3A2A14' -strokewidth 3 -fill none -draw "rectangle 2,2 77,97" \
    -fill '#3A2A14' -stroke none -font "$serif" -pointsize 44 -gravity center -annotate +0+0 '1' \
    "PNG32:$d/plate_a.png"
im -size 80x100 xc:'#B8A57A' -stroke '#3A2A14' -strokewidth 3 -fill none -draw "rectangle 2,2 77,97" \
    -fill '#3A2A14' -stroke none -font "$serif" -pointsize 44 -gravity center -annotate +0+0 '2' \
    "PNG32:$d/plate_b.png"
im -size 40x40 xc:none -fill '#E0C060' -stroke '#6E4E10' -strokewidth 3 -draw "circle 20,20 20,3" \
    "PNG32:$d/bead.png"
im -size 80x40 xc:none -fill '#C8A040' -stroke '#5A4010' -strokewidth 3 -draw "circle 18,20 18,4" \
    -draw "rectangle 32,16 76,24" -draw "rectangle 60,24 66,34" -draw "rectangle 70,24 76,32" \
    "PNG32:$d/key.png"
im -size 164x122 xc:'#3A3A40' -stroke '#9A9AA8' -strokewidth 4 -fill none -draw "rectangle 2,2 161,119" \
    -fill '#101014' -stroke none -draw "circle 82,50 82,40" -draw "polygon 76,54 88,54 92,90 72,90" \
    "PNG32:$d/lock.png"
