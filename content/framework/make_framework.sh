#!/bin/sh
# Makes the editors' pictures with ImageMagick: make_framework.sh <content folder>.
# Writes <folder>/framework/*.png: the colour picker's wheel, mask, bar, swatch and marker, and the
# backdrops, buttons and slider of the editor panels and the level list.
set -eu
out=${1:?usage: make_framework.sh <content folder>}
dir="$out/framework"
mkdir -p "$dir"
im() { convert "$@"; }

# The hue wheel: a ring of fully saturated hues, red straight up and turning clockwise, transparent
# inside and outside the ring so that only the ring answers the picker's hit test.
a="atan2(i-99.5,99.5-j)"
h="($a/(2*pi)+($a<0))"
im -size 200x200 xc:black -alpha set \
    -channel R -fx "min(1,max(0,abs($h*6-3)-1))" \
    -channel G -fx "min(1,max(0,2-abs($h*6-2)))" \
    -channel B -fx "min(1,max(0,2-abs($h*6-4)))" \
    -channel A -fx "hypot(i-99.5,j-99.5)>=75&&hypot(i-99.5,j-99.5)<=99?1:0" +channel "PNG32:$dir/color_wheel.png"

# The saturation and lightness square laid over the pure hue: grey toward the left (no saturation),
# white toward the top and black toward the bottom.
im -size 100x100 xc:none \
    \( -size 100x100 gradient: -rotate 90 -flop -alpha copy -fill '#808080' -colorize 100 \) -composite \
    \( -size 100x50 gradient:white-'rgba(255,255,255,0)' \) -geometry +0+0 -composite \
    \( -size 100x50 gradient:'rgba(0,0,0,0)'-black \) -geometry +0+50 -composite \
    "PNG32:$dir/color_mask.png"

# The swatch and the hue fill: plain white, tinted by the code.
im -size 32x32 xc:white "PNG32:$dir/color_current.png"

# The alpha bar, clear at the top and opaque at the bottom over a checker; the level list's slider
# track uses it too.
im -size 20x100 pattern:checkerboard -fill '#404040' -colorize 50 \
    \( -size 20x100 gradient:'rgba(255,255,255,0)'-white \) -composite "PNG32:$dir/alpha_mask.png"

# A marker: a white ring with a dark edge, hollow so the colour under it shows.
im -size 12x12 xc:none -fill none -stroke black -strokewidth 3 -draw "circle 5.5,5.5 5.5,1" \
    -stroke white -strokewidth 1 -draw "circle 5.5,5.5 5.5,1" "PNG32:$dir/color_marker.png"

# Backdrops: the level list's full-screen blue and the list's dark field; the panels' frame.
im -size 64x64 "gradient:rgba(40,70,140,0.80)-rgba(10,24,64,0.90)" "PNG32:$dir/blue.png"
im -size 16x16 xc:'rgba(12,16,24,0.85)' "PNG32:$dir/dark.png"
im -size 64x64 xc:'rgba(24,28,40,0.88)' -fill none -stroke '#8090B0' -strokewidth 2 \
    -draw "rectangle 1,1 62,62" "PNG32:$dir/panel.png"

# Buttons: a text row, an image cell, the arrows and the exit cross.
im -size 128x16 xc:'rgba(60,70,96,0.70)' "PNG32:$dir/row.png"
im -size 64x64 xc:'rgba(60,70,96,0.55)' -fill none -stroke '#8090B0' -strokewidth 1 \
    -draw "rectangle 0,0 63,63" "PNG32:$dir/cell.png"
im -size 32x32 xc:none -fill '#C8D0E8' -draw "polygon 16,5 28,26 4,26" "PNG32:$dir/arrow_up.png"
im -size 32x32 xc:none -fill '#C8D0E8' -draw "polygon 4,6 28,6 16,27" "PNG32:$dir/arrow_down.png"
im -size 32x32 xc:none -stroke '#E8A0A0' -strokewidth 4 -draw "line 7,7 25,25" -draw "line 25,7 7,25" \
    "PNG32:$dir/exit.png"

# The slider's knob.
im -size 16x16 xc:none -fill '#E0E6F4' -stroke '#404860' -strokewidth 1 -draw "circle 7.5,7.5 7.5,1" \
    "PNG32:$dir/slider_button.png"
