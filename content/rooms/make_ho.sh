#!/bin/sh
# Makes the hidden-object close-ups' pictures: the booking-hall counter (ho001a, also the drawer ho001b)
# and the signalman's locker (ho002a), and the small icons of the drawer's picture row:
# make_ho.sh <content folder>. Every object has a real alpha channel, so its hit test is its shape.
set -eu
out=${1:?usage: make_ho.sh <content folder>}
h1="$out/ho001a"
h2="$out/ho002a"
ic="$out/icons"
mkdir -p "$h1" "$h2" "$ic"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }

# --- ho001a, the counter top seen from above: dark oak, a brass rail, lamp light.
im -size 1024x768 gradient:'#4A2E1A'-'#2A1A0E' \
    -fill '#5C3A21' -draw "rectangle 0,0 1024,40" -fill '#B08D57' -draw "rectangle 0,40 1024,48" \
    -fill 'rgba(255,210,140,0.10)' -draw "circle 512,300 512,20" -fill '#00000040' \
    -draw "rectangle 0,700 1024,768" "PNG32:$h1/counter.png"
# Clutter that is never listed.
im -size 220x140 xc:none -fill '#6B1E1E' -stroke '#2A0A0A' -strokewidth 4 -draw "roundrectangle 4,4 215,135 8,8" \
    -fill '#E9E2CF' -stroke none -draw "rectangle 20,16 200,26" "PNG32:$h1/ledger.png"
im -size 200x160 xc:none -fill '#A47C48' -stroke '#5A4022' -strokewidth 4 -draw "rectangle 4,4 195,155" \
    -stroke '#D8C8A0' -strokewidth 6 -draw "line 100,4 100,155" -draw "line 4,80 195,80" "PNG32:$h1/parcel.png"
# The fourteen listed objects.
im -size 80x80 xc:none -fill '#7C848E' -stroke '#2F3540' -strokewidth 3 -draw "rectangle 10,30 60,50" \
    -draw "rectangle 40,10 50,70" -fill '#2F3540' -draw "circle 18,40 18,46" "PNG32:$h1/punch.png"
im -size 80x80 xc:none -fill '#C8CED6' -stroke '#4A525E' -strokewidth 3 -draw "ellipse 34,44 26,18 0,360" \
    -draw "rectangle 52,30 76,42" "PNG32:$h1/whistle.png"
im -size 80x80 xc:none -fill '#D4A93C' -stroke '#6A5220' -strokewidth 4 -draw "circle 40,44 40,12" \
    -fill '#F5F1D8' -stroke none -draw "circle 40,44 40,20" -stroke '#222' -strokewidth 3 \
    -draw "line 40,44 40,28" -draw "line 40,44 52,44" "PNG32:$h1/watch.png"
im -size 80x80 xc:none -fill '#1F3A5F' -stroke '#0A1420' -strokewidth 3 -draw "roundrectangle 14,24 66,74 8,8" \
    -fill '#0A1420' -draw "rectangle 30,10 50,26" "PNG32:$h1/inkwell.png"
im -size 80x100 xc:none -fill 'rgba(220,235,240,0.55)' -stroke '#8CA0A8' -strokewidth 3 \
    -draw "polygon 20,6 60,6 72,94 8,94" "PNG32:$h1/lampglass.png"
im -size 50x50 xc:none -fill '#C9A13A' -stroke '#6A5220' -strokewidth 3 -draw "circle 25,25 25,4" \
    -fill '#6A5220' -draw "circle 20,20 20,23" -draw "circle 30,30 30,33" "PNG32:$h1/button.png"
im -size 100x50 xc:none -fill none -stroke '#3A3A3A' -strokewidth 5 -draw "circle 26,26 26,8" \
    -draw "circle 74,26 74,8" -draw "line 44,24 56,24" "PNG32:$h1/spectacles.png"
im -size 80x80 xc:none -fill none -stroke '#6E7680' -strokewidth 8 -draw "arc 20,6 60,50 180,360" \
    -fill '#8C96A8' -stroke '#3C4452' -strokewidth 3 -draw "roundrectangle 12,32 68,76 6,6" "PNG32:$h1/padlock.png"
im -size 80x80 xc:none -fill none -stroke '#5A5F69' -strokewidth 14 -draw "arc 10,6 70,70 0,180" \
    -draw "line 10,38 10,72" -draw "line 70,38 70,72" "PNG32:$h1/horseshoe.png"
im -size 60x60 xc:none -fill '#B08D57' -stroke '#4A3A20' -strokewidth 2 -draw "polygon 30,4 50,40 30,56 10,40" \
    -stroke '#4A3A20' -strokewidth 2 -draw "line 30,20 30,50" "PNG32:$h1/pennib.png"
# (The penny stamp, with its value, is lettered in each language, content/lettering.)
im -size 80x80 xc:none -fill '#C9A13A' -stroke '#6A5220' -strokewidth 3 -draw "polygon 40,8 64,60 16,60" \
    -draw "rectangle 10,60 70,68" -fill '#6A5220' -draw "circle 40,72 40,77" "PNG32:$h1/bell.png"
im -size 50x50 xc:none -fill '#B8BEC6' -stroke '#5A5F69' -strokewidth 3 -draw "roundrectangle 10,8 40,46 10,10" \
    -fill '#5A5F69' -draw "point 20,20" -draw "point 30,20" -draw "point 25,30" "PNG32:$h1/thimble.png"
im -size 80x100 xc:none -stroke '#5C3A21' -strokewidth 5 -draw "line 12,6 12,96" -stroke none \
    -fill '#C0392B' -draw "polygon 14,8 74,26 14,44" "PNG32:$h1/flag.png"
# The three tickets, each with its own number, are lettered in each language (content/lettering).
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 50,56 10,16 36,16 36,4 64,4 64,16 90,16" "PNG32:$h1/exit_down.png"
# The drawer's picture row: small icons of the drawer's objects.
for pair in whistle:whistle watch:watch button:button pennib:pennib thimble:thimble; do
    item=${pair%%:*}
    im "$h1/${pair#*:}.png" -resize 56x56 -background none -gravity center -extent 56x56 \
        "PNG32:$ic/icon_ho001b_${item}_sm.png"
done

# --- ho002a, the signalman's locker: a grey steel back and four pairs by shape.
im -size 1024x768 gradient:'#4E555E'-'#2E333A' -fill '#3A4048' -draw "rectangle 0,380 1024,396" \
    "PNG32:$h2/locker.png"
glove() { im -size 80x100 xc:none -fill '#8A5A2B' -stroke '#3A2410' -strokewidth 3 \
    -draw "roundrectangle 14,40 66,96 10,10" -draw "roundrectangle 14,6 26,50 5,5" -draw "roundrectangle 30,2 42,50 5,5" \
    -draw "roundrectangle 46,6 58,50 5,5" "PNG32:$1"; }
boot() { im -size 90x100 xc:none -fill '#2B2B2B' -stroke '#0A0A0A' -strokewidth 3 \
    -draw "polygon 14,4 46,4 46,64 86,70 86,96 14,96" "PNG32:$1"; }
key() { im -size 90x50 xc:none -fill none -stroke '#B08D57' -strokewidth 7 -draw "circle 18,25 18,12" \
    -draw "line 31,25 86,25" -draw "line 74,25 74,40" "PNG32:$1"; }
badge() { im -size 60x60 xc:none -fill '#C9A13A' -stroke '#6A5220' -strokewidth 3 \
    -draw "polygon 30,2 38,22 58,22 42,36 48,56 30,44 12,56 18,36 2,22 22,22" "PNG32:$1"; }
for n in 1 2; do
    glove "$h2/glove00$n.png"
    boot "$h2/boot00$n.png"
    key "$h2/key00$n.png"
    badge "$h2/badge00$n.png"
done
cp "$h1/exit_down.png" "$h2/exit_down.png"
