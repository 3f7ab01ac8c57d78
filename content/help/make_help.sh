#!/bin/sh
# Makes the help pages' pictures: make_help.sh <content folder>.
set -eu
out=${1:?usage: make_help.sh <content folder>}
h="$out/help"
mkdir -p "$h"
im() { convert "$@"; }
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# Walking between rooms: an arrow at a room's edge.
im -size 320x200 gradient:'#2A3F66'-'#0B1430' -fill '#3B3F46' -draw "rectangle 0,150 320,200" \
    -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 -draw "polygon 300,100 250,60 250,85 200,85 200,115 250,115 250,140" \
    "PNG32:$h/help_moving.png"
# Things to find and pick up.
im -size 320x200 gradient:'#4A2F1C'-'#2A1A0F' -fill '#E9DDB8' -stroke '#6A5A3A' -strokewidth 3 \
    -draw "polygon 60,40 150,44 146,160 62,156" -fill '#C9A94A' -stroke '#5A4A1A' -draw "circle 230,110 230,70" \
    "PNG32:$h/help_items.png"
# The hint button's ring over a thing.
im -size 320x200 gradient:'#EFE3C8'-'#CDB894' -fill none -stroke '#FFD36A' -strokewidth 8 \
    -draw "circle 160,100 160,40" -fill '#8E2F25' -stroke none -font "$sans" -pointsize 40 -gravity center \
    -annotate +0+0 '?' "PNG32:$h/help_hints.png"
