#!/bin/sh
# Makes the clockmaker's test board of the gallery's timing puzzle (lp16): the board with two clock faces
# and a window, the two hands, three levers, the way out and the pendulum's clip (ImageMagick frames made
# into a Motion JPEG AVI with ffmpeg): make_lp16.sh <content folder>.
set -eu
out=${1:?usage: make_lp16.sh <content folder>}
im() { convert "$@"; }
d="$out/lp16"
mkdir -p "$d"
# The board with its clock faces and its levers' names is lettered in each language (content/lettering).
hand() { # file, colour: a hand pointing up from the picture's middle
    im -size 220x220 xc:none -fill "$2" -stroke '#1E1E1E' -strokewidth 2 \
        -draw "polygon 104,110 110,22 116,110" -draw "circle 110,110 110,100" "PNG32:$d/$1.png"
}
hand hand_a '#8E2B22'
hand hand_b '#1F4E79'
lever() { # file, knob colour
    im -size 100x90 xc:none -fill '#5A5A5A' -stroke '#1E1E1E' -strokewidth 3 -draw "rectangle 20,60 80,84" \
        -draw "rectangle 45,20 55,62" -fill "$2" -draw "circle 50,18 50,4" "PNG32:$d/$1.png"
}
lever lever_a '#8E2B22'
lever lever_b '#1F4E79'
lever lever_bell '#C9A23A'
im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 10,10 90,10 50,52" "PNG32:$d/exit_down.png"
# The pendulum: 30 frames at 15 a second, one swing there and back every two seconds.
frames=$(mktemp -d)
i=0
while [ $i -lt 30 ]; do
    set -- $(awk -v i=$i 'BEGIN { a = 0.5 * sin(6.2831853 * i / 30); printf "%d %d", 80 + 95 * sin(a), 8 + 95 * cos(a) }')
    im -size 160x120 xc:'#1C1C1C' -stroke '#C9A23A' -strokewidth 4 -draw "line 80,8 $1,$2" \
        -fill '#E0BE5A' -stroke '#7A5C12' -strokewidth 2 -draw "circle $1,$2 $(($1 + 12)),$2" \
        "$frames/f$(printf %02d $i).png"
    i=$((i + 1))
done
ffmpeg -v error -y -framerate 15 -i "$frames/f%02d.png" -c:v mjpeg -q:v 5 -pix_fmt yuvj420p -an -f avi \
    "$d/pendulum.avi"
rm -rf "$frames"
