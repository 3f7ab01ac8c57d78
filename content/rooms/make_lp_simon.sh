#!/bin/sh
# Makes the pictures of the gallery's two repeat-the-tune parcels: the bicycle bells (lp17) and the
# signal switches (lp18), each item plain, marked ("_lit" / "_on") and wrong ("_wrong"), and the button of
# each that plays its tune again:
# make_lp_simon.sh <content folder>. Every item has a real alpha channel, so its hit test is its shape.
set -eu
out=${1:?usage: make_lp_simon.sh <content folder>}
b="$out/lp17"
s="$out/lp18"
mkdir -p "$b" "$s"
im() { convert "$@"; }
# A round button of a face and a rim colour, marked with a ring arrow in the mark colour.
replay_button() {
    im -size 100x100 xc:none -fill "$2" -stroke "$3" -strokewidth 5 -draw "circle 50,50 50,5" \
        -fill none -stroke "$4" -strokewidth 8 -draw "circle 50,50 50,27" \
        -fill "$2" -stroke none -draw "polygon 50,50 32,13 68,13" -fill "$4" -draw "polygon 52,22 30,18 43,42" \
        "PNG32:$1"
}

# --- lp17: a grey-green wall, the handlebar across it.
im -size 1024x768 gradient:'#5E6B5C'-'#36403A' -fill '#2A2A2A' -stroke '#111111' -strokewidth 4 \
    -draw "roundrectangle 60,360 964,392 14,14" -draw "roundrectangle 20,340 90,420 12,12" \
    -draw "roundrectangle 934,340 1004,420 12,12" "PNG32:$b/handlebar.png"
# A bell dome of a body and a rim colour; lit it glows with a ring, wrong it is red with a cross.
bell() { im -size 140x140 xc:none -fill "$2" -stroke "$3" -strokewidth 5 -draw "circle 70,74 70,14" \
    -fill "$3" -stroke none -draw "circle 70,74 70,60" -fill '#1A1A1A' -draw "rectangle 62,4 78,16" "PNG32:$1"; }
n=1
for pair in '#C9A13A:#6A5220' '#9DA7B3:#4A525E' '#B5653A:#5A2E18' '#6F8F5A:#2F4020'; do
    body=${pair%%:*}
    rim=${pair#*:}
    bell "$b/bell00$n.png" "$body" "$rim"
    bell "$b/bell00${n}_lit.png" '#FFF2B0' "$rim"
    im "$b/bell00${n}_lit.png" -fill none -stroke '#FFE66A' -strokewidth 6 -draw "circle 70,74 70,10" \
        "PNG32:$b/bell00${n}_lit.png"
    bell "$b/bell00${n}_wrong.png" '#C23A2A' '#5A1208'
    im "$b/bell00${n}_wrong.png" -stroke '#FFFFFF' -strokewidth 8 -draw "line 40,44 100,104" \
        -draw "line 100,44 40,104" "PNG32:$b/bell00${n}_wrong.png"
    n=$((n + 1))
done
replay_button "$b/replay.png" '#C8CCD0' '#3A3F44' '#222222'

# --- lp18: a dark signal board and four lever switches under lamps.
im -size 1024x768 gradient:'#4C5A52'-'#2C3630' -fill '#1E2420' -stroke '#0C100E' -strokewidth 4 \
    -draw "roundrectangle 140,220 880,500 18,18" "PNG32:$s/board.png"
# A switch plate with its lever down or up and its lamp's colour.
switch() { im -size 110x200 xc:none -fill '#8A8F94' -stroke '#3A3F44' -strokewidth 4 \
    -draw "roundrectangle 10,40 100,196 10,10" -fill "$3" -stroke '#111111' -strokewidth 3 -draw "circle 55,20 55,4" \
    -fill '#D8D8D8' -stroke '#222222' -strokewidth 4 -draw "$2" -fill '#222222' -draw "circle 55,118 55,106" \
    "PNG32:$1"; }
down="polygon 48,118 62,118 66,184 44,184"
up="polygon 48,118 62,118 66,52 44,52"
for n in 1 2 3 4; do
    switch "$s/switch00$n.png" "$down" '#3A3A3A'
    switch "$s/switch00${n}_on.png" "$up" '#7CFF6A'
    switch "$s/switch00${n}_wrong.png" "$down" '#FF3A2A'
done
replay_button "$s/replay.png" '#8A8F94' '#3A3F44' '#1E2420'
