#!/bin/sh
# Makes the paint tins' pictures (lp39): a shelf, three paint pots, four tins whose bands take the colour
# dropped on them (white here, tinted by the game), the pots' brush icons and the exit:
# make_lp39.sh <content folder>.
set -eu
out=${1:?usage: make_lp39.sh <content folder>}
lp="$out/lp39"
ic="$out/icons"
mkdir -p "$lp" "$ic"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }

# The van's shelf: planks, a shelf board for the tins with the colour each tin wants on a card under it,
# and a lower board for the pots; a band across the screen, the room showing above and below it.
# The shelf with its instruction is lettered in each language (content/lettering).
# A paint pot: its colour in the pot and on the brush.
pot() {
    im -size 120x120 xc:none -fill '#9A9A9A' -stroke '#2A2A2A' -strokewidth 3 \
        -draw "roundrectangle 14,40 106,116 10,10" -fill "$1" -draw "ellipse 60,42 46,12 0,360" \
        -fill '#8C6A3C' -draw "rectangle 74,0 84,40" -fill "$1" -draw "roundrectangle 70,30 88,48 4,4" \
        "PNG32:$lp/pot_$2.png"
    im -size 48x48 xc:none -fill '#8C6A3C' -stroke '#2A2A2A' -strokewidth 2 -draw "rectangle 20,2 28,28" \
        -fill "$1" -draw "roundrectangle 14,24 34,46 6,6" "PNG32:$ic/icon_lp39_pot_$2_sm.png"
}
pot '#D22B2B' red
pot '#2B5BD2' blue
pot '#E8C821' yellow
# A tin: a white body the game tints, a dark rim and lid, so the colour shows on the whole tin.
for n in 1 2 3 4; do
    im -size 130x150 xc:none -fill '#FFFFFF' -stroke '#1E1E1E' -strokewidth 4 \
        -draw "roundrectangle 8,20 122,146 10,10" -fill '#DDDDDD' -draw "ellipse 65,20 57,12 0,360" \
        -fill '#1E1E1E' -stroke none -font "$sans" -pointsize 30 -gravity center -annotate +0+12 "$n" \
        "PNG32:$lp/tin$n.png"
done
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 10,10 90,10 50,52" "PNG32:$lp/exit_down.png"
