#!/bin/sh
# Makes the parcel balance's pictures (lp25): the van's corner with a pair of scales, six labelled parcels
# and the exit: make_lp25.sh <content folder>.
set -eu
out=${1:?usage: make_lp25.sh <content folder>}
lp="$out/lp25"
mkdir -p "$lp"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }

# The van's corner: planks, and a balance whose beam (a picture of its own) rests on its post, a pan under
# each side; a band across the middle of the screen, the room showing above and below it.
# The corner with the pans' names is lettered in each language (content/lettering).
# (The parcels, with their weights on their tags, are lettered in each language, content/lettering.)
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 10,10 90,10 50,52" "PNG32:$lp/exit_down.png"
# The beam on its own, with its pivot in the middle: the game tips it toward the heavier pan.
im -size 664x30 xc:none -fill '#B8A06A' -stroke '#3A2A14' -strokewidth 4 -draw "rectangle 2,6 661,24" \
    -fill '#D8C8A0' -draw "circle 332,15 332,2" "PNG32:$lp/beam.png"
