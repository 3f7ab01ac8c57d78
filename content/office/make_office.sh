#!/bin/sh
# Makes the pictures of the booking hall's copying press (mg007a: two knobs, the darkness gauge in five
# states and the lever), of the tea-room stove (mg008a: kettle, caddy, milk jug, sugar bowl, teapot, four
# step marks and the recipe card), the press in the hall, and the icons of the carried things:
# make_office.sh <content folder>.
set -eu
out=${1:?usage: make_office.sh <content folder>}
cp="$out/mg007a"
tp="$out/mg008a"
ic="$out/icons"
mkdir -p "$cp" "$tp" "$ic" "$out/rm002"
im() { convert "$@"; }
font=DejaVu-Sans-Bold

exit_down() {
    im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
        -draw "polygon 50,56 94,20 66,20 66,4 34,4 34,20 6,20" "PNG32:$1"
}
# icon <picture> <name>: the small (64) and, with a third argument, the large (128) icon of a picture.
icon() {
    im "$1" -background none -resize 60x60 -gravity center -extent 64x64 "PNG32:$ic/icon_$2_sm.png"
    if [ $# -gt 2 ]; then
        im "$1" -background none -resize 120x120 -gravity center -extent 128x128 "PNG32:$ic/icon_$2_lg.png"
    fi
}

# --- mg007a: the copying press's lighter and darker knobs, the gauge and the lever (the press itself, with
# its sheet, is lettered in each language, content/lettering).
knob() {
    im -size 120x120 xc:none -fill '#B08A3A' -stroke '#3A2A10' -strokewidth 4 -draw "circle 60,60 60,8" \
        -fill '#1A1208' -stroke none -font "$font" -pointsize 60 -gravity center -annotate +0+0 "$2" \
        "PNG32:$1"
}
knob "$cp/knob_up.png" "+"
knob "$cp/knob_down.png" "-"
for s in 0 1 2 3 4; do
    set --
    for c in 0 1 2 3 4; do
        x=$((20 + c * 44))
        if [ "$c" -le "$s" ]; then fill='#2A2A2A'; else fill='#D8D0B8'; fi
        set -- "$@" -fill "$fill" -draw "rectangle $x,30 $((x + 36)),90"
    done
    p=$((20 + s * 44 + 18))
    im -size 260x160 xc:'#F0E8D0' -stroke '#3A3428' -strokewidth 3 "$@" \
        -fill '#3A3428' -stroke none -font "$font" -pointsize 28 -annotate +24+135 "0  1  2  3  4" \
        -fill '#B0301E' -draw "polygon $p,96 $((p - 12)),112 $((p + 12)),112" "PNG32:$cp/gauge_$((s + 1)).png"
done
im -size 100x200 xc:none -fill '#6A6A70' -stroke '#1E1E22' -strokewidth 4 -draw "rectangle 40,40 60,196" \
    -fill '#B0301E' -draw "circle 50,30 50,6" "PNG32:$cp/lever.png"
exit_down "$cp/exit_down.png"

# --- the press as it stands in the booking hall.
im -size 150x170 xc:none -fill '#3E4A44' -stroke '#141816' -strokewidth 4 -draw "roundrectangle 6,40 144,166 8,8" \
    -fill '#E8E2D0' -stroke '#6A6250' -strokewidth 2 -draw "rectangle 30,10 120,44" \
    -fill '#B08A3A' -stroke '#3A2A10' -draw "circle 40,100 40,86" -draw "circle 110,100 110,86" "PNG32:$out/rm002/press.png"

# --- mg008a: the stove top; water, milk and sugar; the teapot and four step marks (the tea caddy and the
# recipe card are lettered in each language, content/lettering).
im -size 1024x768 gradient:'#4A3A30'-'#22181A' -fill '#2E2E34' -stroke '#151518' -strokewidth 6 \
    -draw "rectangle 80,420 944,700" -fill '#44444C' -draw "rectangle 60,400 964,436" \
    -fill '#FF9A3A' -stroke none -draw "ellipse 512,560 90,30 0,360" "PNG32:$tp/stove.png"
im -size 150x140 xc:none -fill '#B9BEC6' -stroke '#4A4F5A' -strokewidth 4 -draw "ellipse 70,88 56,46 0,360" \
    -draw "line 124,76 146,40" -fill none -draw "arc 40,10 100,60 180,360" \
    -fill '#3A6AD0' -stroke none -draw "ellipse 70,96 30,16 0,360" "PNG32:$tp/kettle.png"
im -size 110x140 xc:none -fill '#F4F0E0' -stroke '#5A5648' -strokewidth 4 -draw "polygon 20,30 90,30 96,136 14,136" \
    -draw "polygon 20,30 6,18 30,22" -fill '#E8D890' -stroke none -draw "rectangle 24,40 86,60" "PNG32:$tp/milkjug.png"
im -size 130x110 xc:none -fill '#E8D8E8' -stroke '#6A4A6A' -strokewidth 4 -draw "ellipse 65,66 56,38 0,360" \
    -fill '#FFFFFF' -stroke none -draw "ellipse 65,50 44,14 0,360" -fill '#F0A0B0' \
    -draw "rectangle 50,40 62,52" -draw "rectangle 70,44 82,56" "PNG32:$tp/sugar.png"
im -size 220x180 xc:none -fill '#3A6A8A' -stroke '#183040' -strokewidth 5 -draw "ellipse 110,110 80,62 0,360" \
    -draw "polygon 186,92 216,52 206,110" -fill none -draw "arc 4,70 54,150 90,270" \
    -fill '#3A6A8A' -draw "ellipse 110,48 30,12 0,360" "PNG32:$tp/teapot.png"
for n in 1 2 3 4; do
    im -size 70x70 xc:none -fill '#F6E6A0' -stroke '#6A5A20' -strokewidth 4 -draw "circle 35,35 35,4" \
        -fill '#2A7A2A' -stroke none -font "$font" -pointsize 34 -gravity center -annotate +0+0 "$n" \
        "PNG32:$tp/guide$n.png"
done
exit_down "$tp/exit_down.png"

# --- icons: what the cursor carries on the stove, and the flask (the caddy's and the card's, and the
# form's, are lettered in each language, content/lettering).
for name in kettle milkjug sugar; do
    icon "$tp/$name.png" "$name"
done
im -size 128x128 xc:none -fill '#7A8A90' -stroke '#2A3034' -strokewidth 5 -draw "roundrectangle 34,30 94,122 12,12" \
    -fill '#B08A3A' -draw "rectangle 48,8 80,32" "PNG32:$tp/flask.png"
icon "$tp/flask.png" flask large
rm -f "$tp/flask.png"
