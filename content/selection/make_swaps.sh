#!/bin/sh
# Makes the pictures of the booking hall's poster (mg004a: its wall) and parcel scale (mg005a: the beam
# and four weights), and the signal box's track diagram (mg006a: its track), the pictures with words
# being lettered in each language (content/lettering): make_swaps.sh <content folder>.
set -eu
out=${1:?usage: make_swaps.sh <content folder>}
ps="$out/mg004a"
sc="$out/mg005a"
mkdir -p "$ps" "$sc"
im() { convert "$@"; }
font=DejaVu-Sans-Bold

exit_down() {
    im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
        -draw "polygon 50,56 94,20 66,20 66,4 34,4 34,20 6,20" "PNG32:$1"
}

# --- mg004a: the hall's panelled wall (the poster's nine pieces are lettered in each language,
# content/lettering).
im -size 1024x768 gradient:'#6A4A2C'-'#3A2816' "PNG32:$ps/wall.png"
exit_down "$ps/exit_down.png"

# --- mg005a: the parcel scale's needle ("beam.png"), which turns about its picture's middle (the scale itself,
# with its dial, and its four weights are lettered in each language, content/lettering).
im -size 40x200 xc:none -fill '#1A1A1A' -stroke '#1A1A1A' -strokewidth 2 -draw "polygon 20,14 26,100 14,100" \
    -fill '#B08A3A' -stroke '#3A2A10' -strokewidth 2 -draw "circle 20,100 20,88" "PNG32:$sc/beam.png"
exit_down "$sc/exit_down.png"

# --- mg006a: the signal box's track diagram: a piece of track the game repeats along each link (the
# board with its places' names and the three trucks are lettered in each language, content/lettering).
dg="$out/mg006a"
mkdir -p "$dg"
im -size 64x16 xc:none -fill '#5A3A22' -draw "rectangle 4,0 12,15" -draw "rectangle 28,0 36,15" \
    -draw "rectangle 52,0 60,15" -fill '#2A2A2A' -draw "rectangle 0,3 63,5" -draw "rectangle 0,10 63,12" \
    "PNG32:$dg/track.png"
exit_down "$dg/exit_down.png"

# The diagram board on the signal box's wall, a thing to click: the lines as the close-up shows them, with
# the trucks where the close-up starts them (engine, mail van, goods wagon on places 1, 2 and 3), and once
# the points are set, where it leaves them (the engine at the mail platform, the van on the upper line,
# the wagon in the yard).
mkdir -p "$out/rm003"
board() { # file, then the engine's, the van's and the wagon's rectangles
    im -size 784x240 xc:'#C9D6CF' -fill none -stroke '#14201A' -strokewidth 4 -draw "rectangle 2,2 781,237" \
        -stroke '#3A4A42' -strokewidth 6 -draw "line 40,150 744,150" -draw "line 220,150 330,70" \
        -draw "line 330,70 454,70" -draw "line 454,70 564,150" -fill '#2A2A2A' -stroke none \
        -draw "rectangle $2" -fill '#B0301E' -draw "rectangle $3" -fill '#7A5A32' -draw "rectangle $4" "PNG32:$1"
}
board "$out/rm003/diagram.png" 80,136,120,164 240,136,280,164 380,136,420,164
board "$out/rm003/diagram_set.png" 380,136,420,164 372,56,412,84 680,136,720,164

# The oil can that was under the parcel on the booking hall's scale.
mkdir -p "$out/rm002"
im -size 56x50 xc:none -fill '#5A6A4A' -stroke '#1E2418' -strokewidth 3 -draw "roundrectangle 6,18 40,47 5,5" \
    -draw "line 38,24 54,6" -fill '#8A7A3A' -draw "rectangle 16,10 30,18" "PNG32:$out/rm002/oilcan.png"
