#!/bin/sh
# Makes the tutorial portrait and the overlays' drop shadow: make_tutorial.sh <content folder>.
set -eu
out=${1:?usage: make_tutorial.sh <content folder>}
img="$out/ui_img"
mkdir -p "$img"

# The station guard who gives the tutorial's advice: a cap, a face and a coat collar on a round badge.
convert -size 128x128 xc:none \
    -fill '#2E4A62' -stroke '#7A5B2E' -strokewidth 4 -draw "roundrectangle 4,4 123,123 18,18" \
    -stroke none -fill '#1B2B3A' -draw "polygon 24,123 64,100 104,123" \
    -fill '#E8C9A0' -draw "ellipse 64,70 24,28 0,360" \
    -fill '#1B2B3A' -draw "roundrectangle 36,28 92,46 8,8" -draw "rectangle 32,43 96,49" \
    -fill '#D49A2A' -draw "circle 64,37 64,32" \
    -fill '#3A2A18' -draw "circle 55,68 55,65" -draw "circle 73,68 73,65" \
    -stroke '#8A4A2A' -strokewidth 2 -fill none -draw "arc 55,78 73,88 20,160" \
    "PNG32:$img/tutorial_portrait.png"

# Wren, the relief porter, whose own notes the tutorial's messages are: dark hair, a navy coat.
convert -size 128x128 xc:none \
    -fill '#2E3F66' -stroke '#141C30' -strokewidth 4 -draw "roundrectangle 4,4 123,123 18,18" \
    -stroke none -fill '#1B2540' -draw "polygon 20,123 64,98 108,123" \
    -fill '#2A2A2A' -draw "ellipse 64,62 32,36 180,360" -draw "rectangle 32,60 96,92" \
    -fill '#E9BE98' -draw "ellipse 64,70 24,28 0,360" \
    -fill '#1E1E24' -draw "circle 55,68 55,65" -draw "circle 73,68 73,65" \
    -stroke '#7A2A22' -strokewidth 2 -fill none -draw "arc 55,78 73,88 20,160" \
    "PNG32:$img/portrait_wren.png"

# A soft dark frame: clear in the middle, shading outward; stretched round an overlay.
convert \( -size 256x256 xc:black -fill white -draw "roundrectangle 8,8 247,247 24,24" -blur 0x6 \) \
    \( -size 256x256 xc:white -fill black -draw "rectangle 26,26 229,229" -blur 0x3 \) \
    -compose multiply -composite -evaluate multiply 0.6 "$img/dropshadow_mask.png"
convert -size 256x256 xc:black "$img/dropshadow_mask.png" -alpha off -compose CopyOpacity -composite \
    "PNG32:$img/dropshadow.png"
rm -f "$img/dropshadow_mask.png"
