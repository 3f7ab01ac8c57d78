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
