#!/bin/sh
# Makes the collection puzzles' pictures (lp10-lp14): the numbered pieces (buttons, gloves, cards), their
# found icons, the memory cards' backs and picture faces, and the exits (the backdrops with their titles and
# the memory cards' words are lettered in each language, content/lettering): make_collect.sh <content folder>.
set -eu
out=${1:?usage: make_collect.sh <content folder>}
ic="$out/icons"
mkdir -p "$out/lp10" "$out/lp11" "$out/lp12" "$ic"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }

# Each puzzle's backdrop, a cloth with its title, is lettered in each language (content/lettering), and so
# are the memory cards' words.
exit_item() {
    im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
        -draw "polygon 10,10 90,10 50,52" "PNG32:$1"
}
# The found icon: the piece at a third of its size.
icon() {
    im "$1" -resize 40x40 "PNG32:$ic/icon_$2_sm.png"
}

# lp10: four buttons, each of its own colour with its number between the holes.
set -- '#D8C8A0' '#4F7FB8' '#B84F4F' '#5E8C3A'
n=1
for colour in "$@"; do
    im -size 100x100 xc:none -fill "$colour" -stroke '#2A1C0C' -strokewidth 4 -draw "circle 50,50 50,6" \
        -fill none -strokewidth 2 -draw "circle 50,50 50,18" -fill '#2A1C0C' -stroke none \
        -draw "circle 36,36 36,30" -draw "circle 64,36 64,30" -draw "circle 36,64 36,58" \
        -draw "circle 64,64 64,58" -fill '#FFFFFF' -stroke '#2A1C0C' -strokewidth 1 -font "$sans" \
        -pointsize 26 -gravity center -annotate +0+0 "$n" "PNG32:$out/lp10/button$n.png"
    icon "$out/lp10/button$n.png" "lp10_button$n"
    n=$((n + 1))
done
exit_item "$out/lp10/exit_down.png"

# lp11: four gloves, a colour and a number each.
set -- '#C8A165' '#8E2B22' '#3F6A26' '#6A4A8C'
n=1
for colour in "$@"; do
    im -size 90x110 xc:none -fill "$colour" -stroke '#1E1912' -strokewidth 3 \
        -draw "roundrectangle 20,48 76,104 10,10" -draw "roundrectangle 20,10 32,60 6,6" \
        -draw "roundrectangle 34,4 46,56 6,6" -draw "roundrectangle 48,6 60,56 6,6" \
        -draw "roundrectangle 62,14 74,60 6,6" -draw "roundrectangle 4,50 24,80 8,8" \
        -fill '#F1E9D2' -stroke none -font "$sans" -pointsize 28 -gravity center -annotate +2+22 "$n" \
        "PNG32:$out/lp11/glove$n.png"
    icon "$out/lp11/glove$n.png" "lp11_glove$n"
    n=$((n + 1))
done
exit_item "$out/lp11/exit_down.png"

# lp12: six playing cards, numbered 1 to 6, each with a suit's colour.
set -- '#B02020' '#202020' '#B02020' '#202020' '#B02020' '#202020'
n=1
for colour in "$@"; do
    im -size 80x112 xc:none -fill '#FAF6EA' -stroke '#1E1912' -strokewidth 3 \
        -draw "roundrectangle 2,2 77,109 8,8" -fill "$colour" -stroke none -font "$sans" \
        -pointsize 44 -gravity center -annotate +0+0 "$n" -pointsize 16 -gravity northwest \
        -annotate +8+6 "$n" -gravity southeast -annotate +8+6 "$n" "PNG32:$out/lp12/card$n.png"
    icon "$out/lp12/card$n.png" "lp12_card$n"
    n=$((n + 1))
done
exit_item "$out/lp12/exit_down.png"

# lp13: memory cards; each picture card (a sun, a hill, a house) has a word card for its partner, and
# every card shares one back.
mkdir -p "$out/lp13"
im -size 90x120 xc:none -fill '#8E2B22' -stroke '#F1E9D2' -strokewidth 4 -draw "roundrectangle 3,3 86,116 8,8" \
    -fill none -stroke '#D8B45A' -strokewidth 2 -draw "roundrectangle 12,12 77,107 6,6" \
    -draw "line 12,12 77,107" -draw "line 77,12 12,107" "PNG32:$out/lp13/back.png"
face() {
    im -size 90x120 xc:none -fill '#FAF6EA' -stroke '#1E1912' -strokewidth 3 \
        -draw "roundrectangle 3,3 86,116 8,8" "$@"
}
face -fill '#F4C542' -stroke '#C9961A' -draw "circle 45,60 45,30" "PNG32:$out/lp13/card1.png"
face -fill '#5E8C3A' -stroke '#2A4A14' -draw "polygon 12,95 45,30 78,95" "PNG32:$out/lp13/card2.png"
face -fill '#B84F4F' -stroke '#3A110D' -draw "polygon 20,60 45,32 70,60" -fill '#D8C8A0' \
    -draw "rectangle 26,60 64,96" "PNG32:$out/lp13/card3.png"
for n in 1 2 3; do
    cp "$out/lp13/back.png" "$out/lp13/card${n}_back.png"
done
exit_item "$out/lp13/exit_down.png"

# lp14: gloves and buttons to collect by kind; the last pair of the game comes in a gold frame.
mkdir -p "$out/lp14"
im "$out/lp11/glove1.png" "PNG32:$out/lp14/glove1.png"
im "$out/lp11/glove3.png" "PNG32:$out/lp14/glove2.png"
im "$out/lp10/button2.png" -resize 90x90 "PNG32:$out/lp14/button1.png"
im "$out/lp10/button4.png" -resize 90x90 "PNG32:$out/lp14/button2.png"
# The frame is a gold line round the piece: what lies inside it stays see-through, as the piece's own
# corners are (a plain border would fill them).
for piece in glove1 glove2 button1 button2; do
    size=$(im "$out/lp14/$piece.png" -format '%w %h' info:)
    w=$((${size% *} + 9))
    h=$((${size#* } + 9))
    for half in a b; do
        im "$out/lp14/$piece.png" -compose Copy -bordercolor none -border 5 -compose Over \
            -fill none -stroke '#F4C542' -strokewidth 4 -draw "roundrectangle 2,2 $((w - 2)),$((h - 2)) 8,8" \
            "PNG32:$out/lp14/$piece$half.png"
    done
done
exit_item "$out/lp14/exit_down.png"
