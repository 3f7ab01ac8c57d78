#!/bin/sh
# Makes the pictures of the cat's cut-scene on the platform: make_cs_cat.sh <content folder>.
# The drifting leaf and the lamp's red lens (a room item of rm001).
set -eu
out=${1:?usage: make_cs_cat.sh <content folder>}
mkdir -p "$out/cs_cat" "$out/rm001"
convert -size 36x24 xc:none -fill '#B5652A' -stroke '#5E3212' -strokewidth 2 \
    -draw "ellipse 18,12 15,8 0,360" -draw "line 4,12 32,12" "PNG32:$out/cs_cat/leaf.png"
convert -size 40x40 xc:none -fill '#D0241C' -stroke '#6B0F0A' -strokewidth 3 -draw "circle 20,20 20,3" \
    -fill '#FF9E94' -stroke none -draw "ellipse 14,13 5,3 0,360" "PNG32:$out/rm001/lens_red.png"
