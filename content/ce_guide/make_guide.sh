#!/bin/sh
# Makes the chapter card's picture and the strategy guide's chapter thumbnails with ImageMagick:
# make_guide.sh <content folder>. Writes <folder>/ce_guide/*.png.
set -eu
out=${1:?usage: make_guide.sh <content folder>}
dir="$out/ce_guide"
mkdir -p "$dir"

# The chapter card: the halt under the moon, in blues.
convert -size 1024x768 gradient:'#0B1A33'-'#2D5C8C' \
    -fill '#E8F0FF' -draw "circle 780,170 780,222" \
    -fill '#FFFFFF10' -draw "circle 780,170 780,300" \
    -fill '#0A1424' -draw "rectangle 0,560 1024,768" \
    -fill '#132640' -draw "polygon 120,560 120,380 300,330 480,380 480,560" \
    -fill '#F3D27A' -draw "rectangle 200,430 240,480" -draw "rectangle 360,430 400,480" \
    -fill '#22374F' -draw "rectangle 0,590 1024,604" \
    "PNG32:$dir/ui_blueteaser_001.png"

# The guide's pictures of the rooms, labelled, are lettered in each language (content/lettering).

# The menu's chapter thumbnails.
convert -size 160x120 gradient:'#0B1A33'-'#2D5C8C' -fill '#E8F0FF' -draw "circle 120,30 120,40" \
    "PNG32:$dir/sg_thumb_ch1.png"
convert -size 160x120 gradient:'#2E3A2A'-'#8AA07A' -fill '#F3D27A' -draw "rectangle 60,50 100,90" \
    "PNG32:$dir/sg_thumb_bonus.png"
