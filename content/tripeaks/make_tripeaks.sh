#!/bin/sh
# Makes the card table's pictures (lp33): 52 card faces (rank and suit glyphs), the card back, its
# shadow, the frame round the chosen pile card, the green felt and the exit:
# make_tripeaks.sh <content folder>.
set -eu
out=${1:?usage: make_tripeaks.sh <content folder>}
tp="$out/tripeaks"
lp="$out/lp33"
mkdir -p "$tp" "$lp"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }

# Cards are 72 x 96 pixels.
im -size 72x96 xc:none -fill '#F7F3E8' -stroke '#2A2A2A' -strokewidth 2 -draw "roundrectangle 1,1 70,94 6,6" \
    -fill '#2B4C8C' -stroke none -draw "roundrectangle 6,6 65,89 4,4" \
    -fill none -stroke '#C9D4EA' -strokewidth 2 -draw "roundrectangle 12,12 59,83 3,3" \
    -draw "line 12,12 59,83" -draw "line 59,12 12,83" "PNG32:$tp/card_back.png"
im -size 72x96 xc:none -fill 'rgba(0,0,0,0.35)' -draw "roundrectangle 1,1 70,94 6,6" "PNG32:$tp/card_shadow.png"
im -size 80x104 xc:none -fill none -stroke '#FFD23A' -strokewidth 5 -draw "roundrectangle 3,3 76,100 8,8" \
    "PNG32:$tp/card_select.png"

# Suits 1-4: spades, hearts, diamonds, clubs; ranks 2-10 (the ace, jack, queen and king, whose ranks are
# letters, are lettered in each language, content/lettering).
suit=1
for glyph in '♠' '♥' '♦' '♣'; do
    case $suit in 2 | 3) ink='#C0202A' ;; *) ink='#1A1A1A' ;; esac
    for rank in 2 3 4 5 6 7 8 9 10; do
        name=$(printf 'face_%03d_%03d' "$suit" "$rank")
        im -size 72x96 xc:none -fill '#FBFAF4' -stroke '#2A2A2A' -strokewidth 2 \
            -draw "roundrectangle 1,1 70,94 6,6" -stroke none -fill "$ink" -font "$sans" \
            -pointsize 20 -annotate +6+24 "$rank" -pointsize 40 -gravity center -annotate +0+10 "$glyph" \
            "PNG32:$tp/$name.png"
    done
    suit=$((suit + 1))
done

# The exit arrow (the table's felt with its title is lettered in each language, content/lettering).
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 10,10 90,10 50,52" "PNG32:$lp/exit_down.png"
