#!/bin/sh
# Makes the signal box's pictures: make_rm003.sh <content folder>.
set -eu
out=${1:?usage: make_rm003.sh <content folder>}
r3="$out/rm003"
mkdir -p "$r3"
im() { convert "$@"; }

# --- rm003, the signal box (1024 x 768): dark green boards and brass.
im -size 1024x768 gradient:'#2F4A3A'-'#1B2A22' \
    -fill '#5B3A22' -draw "rectangle 0,600 1024,768" \
    -fill '#C9D6CF' -stroke '#14201A' -strokewidth 4 -draw "rectangle 120,90 904,330" \
    -stroke '#3A4A42' -strokewidth 6 -draw "line 160,210 864,210" -draw "line 420,210 560,150" \
    "PNG32:$r3/wall.png"
# The lever frame: a wooden box with the levers standing up out of it; the box is solid, so a click
# between two levers is still a click on the frame.
im -size 520x220 xc:none -fill '#4A2E1A' -draw "rectangle 0,90 519,219" \
    -fill '#3A2414' -draw "rectangle 0,180 519,219" \
    -fill '#B03A2E' -draw "rectangle 30,20 50,190" -draw "rectangle 110,20 130,190" \
    -fill '#2E5A8E' -draw "rectangle 190,20 210,190" -draw "rectangle 270,20 290,190" \
    -fill '#D8B24A' -draw "rectangle 350,20 370,190" -draw "rectangle 430,20 450,190" \
    "PNG32:$r3/levers.png"
# The line-clear form clipped to the frame (a paper with a red band and lines) and the single-line token
# in its lock (a brass disc with a hole, on a dark plate).
im -size 48x60 xc:none -fill '#EFE6CC' -stroke '#5A4A30' -strokewidth 2 -draw "rectangle 2,6 45,57" \
    -stroke none -fill '#B03A2E' -draw "rectangle 6,12 41,18" -fill '#7A6A50' \
    -draw "rectangle 6,26 41,28" -draw "rectangle 6,34 37,36" -draw "rectangle 6,42 41,44" \
    -fill '#9A9A9A' -draw "rectangle 18,0 29,9" "PNG32:$r3/levers_form.png"
im -size 40x40 xc:none -fill '#2A1A10' -draw "roundrectangle 0,0 39,39 6,6" \
    -fill '#D8B24A' -stroke '#6B4F12' -strokewidth 2 -draw "circle 20,20 20,5" \
    -fill '#2A1A10' -draw "circle 20,20 20,15" "PNG32:$r3/levers_token.png"
im -size 90x120 xc:none -fill '#2B2B2B' -stroke '#111111' -strokewidth 3 -draw "roundrectangle 10,20 80,115 8,8" \
    -fill '#6A6A6A' -draw "circle 45,65 45,40" -fill '#2B2B2B' -draw "rectangle 35,0 55,20" \
    "PNG32:$r3/lamp.png"
im -size 90x120 xc:none -fill '#2B2B2B' -stroke '#111111' -strokewidth 3 -draw "roundrectangle 10,20 80,115 8,8" \
    -fill '#FFE9A0' -draw "circle 45,65 45,38" -fill '#3FD16A' -draw "circle 45,65 45,50" \
    -fill '#2B2B2B' -draw "rectangle 35,0 55,20" "PNG32:$r3/lamp_lit.png"
# The signalman's locker: a tall green-grey cabinet with vents and a brass handle.
im -size 100x250 xc:none -fill '#4E6358' -stroke '#1E2A24' -strokewidth 3 -draw "rectangle 4,4 95,245" \
    -fill '#2E3C35' -draw "rectangle 20,20 80,30" -draw "rectangle 20,40 80,50" -draw "rectangle 20,60 80,70" \
    -fill '#C9A23A' -stroke '#6A5418' -draw "rectangle 76,110 84,160" \
    "PNG32:$r3/locker.png"
im -size 100x110 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 50,106 94,60 66,60 66,6 34,6 34,60 6,60" "PNG32:$r3/exit_down.png"
