#!/bin/sh
# Makes the pictures of the room effects and room transitions:
# make_room_fx.sh <content folder>. The glow fades out to nothing at its edges.
set -eu
out=${1:?usage: make_room_fx.sh <content folder>}
mkdir -p "$out/decals"
im() { convert "$@"; }

# The light that follows the pointer in a dark room: white, fading out from the middle.
im -size 128x128 radial-gradient:'#FFFFFF'-'#000000' -alpha copy -channel RGB -evaluate set 100% +channel \
    "PNG32:$out/decals/spr_glow_007.png"
# The cast-iron pillar between the platform and the booking hall while the view pans.
im -size 256x768 xc:'#1C1F26' -fill '#2E3440' -draw "rectangle 72,0 184,767" \
    -fill '#4C566A' -draw "rectangle 60,0 196,40" -draw "rectangle 60,727 196,767" \
    -fill '#3B4252' -draw "rectangle 96,40 104,727" -draw "rectangle 152,40 160,727" "PNG32:$out/decals/rm_pillar.png"

# The rooms' things that start room effects. The booking hall's gas lamp, whose turning down darkens the hall.
mkdir -p "$out/rm002" "$out/rm004"
im -size 56x110 xc:none -stroke '#2A2018' -strokewidth 3 -fill '#6A5A3A' -draw "rectangle 24,60 32,106" \
    -draw "rectangle 10,98 46,107" -fill '#F6E7A8' -draw "polygon 12,10 44,10 50,58 6,58" \
    -fill '#FFF6D0' -stroke none -draw "ellipse 28,38 9,13 0,360" \
    -fill '#3A3020' -stroke '#2A2018' -strokewidth 2 -draw "rectangle 8,2 48,10" "PNG32:$out/rm002/gaslamp.png"
# The tea room's tear-off calendar is lettered in each language (content/lettering).
# The moon's reflection, behind the platform's rain puddle: seen only through the rippling water.
mkdir -p "$out/rm001"
im -size 64x24 xc:none -fill 'rgba(235,240,255,0.9)' -draw "ellipse 32,12 18,7 0,360" -blur 0x2 \
    "PNG32:$out/rm001/puddle_moon.png"
# The platform's bench, where the player can sit and watch the sleet come down.
im -size 170x80 xc:none -stroke '#1E1A14' -strokewidth 2 -fill '#6B4A2B' -draw "rectangle 4,22 165,34" \
    -draw "rectangle 4,6 165,16" -draw "rectangle 2,40 167,50" -fill '#2B2B30' -draw "rectangle 14,50 24,78" \
    -draw "rectangle 146,50 156,78" -draw "rectangle 14,4 20,40" -draw "rectangle 150,4 156,40" \
    "PNG32:$out/rm001/bench.png"
