#!/bin/sh
# Makes the parcel balance's pictures (lp25): the van's corner with a pair of scales, six labelled parcels
# and the exit: make_lp25.sh <content folder>.
set -eu
out=${1:?usage: make_lp25.sh <content folder>}
lp="$out/lp25"
mkdir -p "$lp"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }

# The van's corner: planks, and a balance whose beam rests level on its post, a pan under each side; a band
# across the middle of the screen, the room showing above and below it.
# The corner with the pans' names is lettered in each language (content/lettering).
# A parcel: brown paper, string across, the weight on its tag.
for kg in 1 2 3 5 6 7; do
    im -size 110x110 xc:none -fill '#C8A165' -stroke '#5A3E1B' -strokewidth 3 \
        -draw "roundrectangle 4,4 105,105 8,8" -stroke '#F1E9D2' -strokewidth 4 \
        -draw "line 55,6 55,104" -draw "line 6,55 104,55" \
        -fill '#F1E9D2' -stroke '#5A3E1B' -strokewidth 2 -draw "roundrectangle 20,30 90,80 6,6" \
        -fill '#2A1C0C' -stroke none -font "$sans" -pointsize 28 -gravity center -annotate +0+0 "${kg} kg" \
        "PNG32:$lp/parcel_${kg}kg.png"
done
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 10,10 90,10 50,52" "PNG32:$lp/exit_down.png"
