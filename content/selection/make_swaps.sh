#!/bin/sh
# Makes the pictures of the booking hall's poster (mg004a: the torn timetable poster in nine pieces) and
# parcel scale (mg005a: the beam and four weights): make_swaps.sh <content folder>.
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

# --- mg004a: the hall's panelled wall; the poster, whole, reads "MAIL 23:40", cut into 3 x 3 pieces.
im -size 1024x768 gradient:'#6A4A2C'-'#3A2816' "PNG32:$ps/wall.png"
im -size 450x450 xc:'#E8DFC4' -fill none -stroke '#5A3A1A' -strokewidth 10 -draw "rectangle 8,8 441,441" \
    -fill '#2A1E12' -stroke none -font "$font" -pointsize 54 -gravity north -annotate +0+40 "TIMETABLE" \
    -fill '#B0301E' -pointsize 96 -gravity center -annotate +0+10 "MAIL" \
    -fill '#2A1E12' -pointsize 70 -gravity south -annotate +0+50 "23:40" \
    -stroke '#8A7A5A' -strokewidth 3 -draw "line 40,130 410,130" -draw "line 40,330 410,330" \
    "PNG32:$ps/whole.png"
n=1
for row in 0 1 2; do
    for col in 0 1 2; do
        im "$ps/whole.png" -crop "150x150+$((col * 150))+$((row * 150))" +repage \
            -fill none -stroke '#6A5A3A' -strokewidth 2 -draw "rectangle 0,0 149,149" "PNG32:$ps/poster_00$n.png"
        n=$((n + 1))
    done
done
rm -f "$ps/whole.png"
exit_down "$ps/exit_down.png"

# --- mg005a: the parcel scale: a stand, a beam that tilts, two pans of two places each, four weights.
im -size 1024x768 gradient:'#5C5044'-'#2E2820' -fill '#3A3026' -stroke '#1A140E' -strokewidth 4 \
    -draw "rectangle 492,300 532,600" -draw "rectangle 420,600 604,630" \
    -fill '#8A7A5A' -draw "rectangle 150,470 430,490" -draw "rectangle 594,470 874,490" "PNG32:$sc/stand.png"
im -size 720x40 xc:none -fill '#B08A3A' -stroke '#3A2A10' -strokewidth 4 -draw "roundrectangle 4,10 716,30 8,8" \
    -fill '#1A1A1A' -draw "circle 360,20 360,8" "PNG32:$sc/beam.png"
for kg in 1 2 3 4; do
    im -size 110x110 xc:none -fill '#A8845A' -stroke '#4A3218' -strokewidth 4 -draw "rectangle 8,20 102,106" \
        -stroke '#E8D9A8' -strokewidth 6 -draw "line 55,20 55,106" -fill '#1A1208' -stroke none \
        -font "$font" -pointsize 30 -gravity center -annotate +0+8 "${kg}kg" "PNG32:$sc/weight_$kg.png"
done
exit_down "$sc/exit_down.png"
