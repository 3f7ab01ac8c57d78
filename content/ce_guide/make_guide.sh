#!/bin/sh
# Makes the chapter card's picture and the strategy guide's pictures with ImageMagick:
# make_guide.sh <content folder>. Writes <folder>/ce_guide/*.png.
set -eu
out=${1:?usage: make_guide.sh <content folder>}
dir="$out/ce_guide"
mkdir -p "$dir"
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf

# The chapter card: the halt under the moon, in blues.
convert -size 1024x768 gradient:'#0B1A33'-'#2D5C8C' \
    -fill '#E8F0FF' -draw "circle 780,170 780,222" \
    -fill '#FFFFFF10' -draw "circle 780,170 780,300" \
    -fill '#0A1424' -draw "rectangle 0,560 1024,768" \
    -fill '#132640' -draw "polygon 120,560 120,380 300,330 480,380 480,560" \
    -fill '#F3D27A' -draw "rectangle 200,430 240,480" -draw "rectangle 360,430 400,480" \
    -fill '#22374F' -draw "rectangle 0,590 1024,604" \
    "PNG32:$dir/ui_blueteaser_001.png"

# A guide picture: a labelled scene in its room's colours; full size and a 160 x 120 thumbnail.
picture() { # name, top colour, bottom colour, label
    convert -size 640x480 gradient:"$2"-"$3" \
        -fill '#FFFFFF22' -draw "roundrectangle 40,300 600,440 20,20" \
        -font "$serif" -pointsize 40 -fill '#F8F1DC' -gravity center -annotate +0+60 "$4" \
        "PNG32:$dir/$1.png"
    convert "$dir/$1.png" -resize 160x120 "PNG32:$dir/$1_thumb.png"
}
picture sg_rm001 '#1B2B3A' '#5A7A8C' 'Platform'
picture sg_rm002 '#4A3320' '#A3825A' 'Booking Hall'
picture sg_rm003 '#2A2A1E' '#7A6A3A' 'Signal Box'
picture sg_rm004 '#4A2A28' '#C08A6A' 'Tea Room'
picture sg_rm048 '#2E3A2A' '#8AA07A' 'Lost Property'
picture sg_rm049 '#3A2E2A' '#9A8070' 'Parcels Van'

# The menu's chapter thumbnails.
convert -size 160x120 gradient:'#0B1A33'-'#2D5C8C' -fill '#E8F0FF' -draw "circle 120,30 120,40" \
    "PNG32:$dir/sg_thumb_ch1.png"
convert -size 160x120 gradient:'#2E3A2A'-'#8AA07A' -fill '#F3D27A' -draw "rectangle 60,50 100,90" \
    "PNG32:$dir/sg_thumb_bonus.png"
