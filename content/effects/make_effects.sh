#!/bin/sh
# Makes the effects' pictures with ImageMagick: make_effects.sh <content folder>.
# Writes <folder>/img/{circle,snow}.png and <folder>/effects/*.png.
set -eu
out=${1:?usage: make_effects.sh <content folder>}
img="$out/img"
fx="$out/effects"
mkdir -p "$img" "$fx"
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
im() { convert "$@"; }

# A soft round blot: white, opaque in the middle, fading out at the rim. The splash paints its mask
# with it.
im -size 64x64 radial-gradient:white-black -level 30%,70% -alpha copy -fill white -colorize 100 \
    "PNG32:$img/circle.png"

# The particle editor's picture for a new group: a small soft white dot.
im -size 32x32 radial-gradient:white-black -level 20%,80% -alpha copy -fill white -colorize 100 \
    "PNG32:$fx/default_part.png"

# A snow flake: a small soft white dot with a faint six-armed star.
im -size 16x16 xc:none -fill white -draw "circle 8,8 8,4" \
    -stroke 'rgba(255,255,255,0.6)' -draw "line 8,1 8,15" -draw "line 2,4 14,12" -draw "line 2,12 14,4" \
    -blur 0x0.6 "PNG32:$img/snow.png"

# Mist puffs: four soft grey clouds of different shapes.
n=1
for spec in "64,64 40" "52,70 34" "74,58 38" "60,60 30"; do
    c=${spec% *}
    r=${spec#* }
    x=${c%,*}
    y=${c#*,}
    im -size 128x128 xc:none -fill 'rgba(235,238,242,0.85)' \
        -draw "circle $x,$y $((x + r)),$y" -draw "circle $((x - 18)),$((y + 10)) $((x - 18 + r / 2)),$((y + 10))" \
        -draw "circle $((x + 20)),$((y + 12)) $((x + 20 + r / 2)),$((y + 12))" \
        -blur 0x12 "PNG32:$fx/mist_$n.png"
    n=$((n + 1))
done

# The lightning ray: across its width a bright core fading to nothing at both sides.
im -size 64x16 gradient:white-black -rotate 90 \( +clone -flop \) -compose multiply -composite \
    -level 0%,25% -alpha copy -fill white -colorize 100 "PNG32:$fx/lightning.png"

# Light sprites: a soft warm glow and a cool one, full in the middle and gone at the rim.
im -size 256x256 radial-gradient:white-black -alpha copy -fill '#FFE7B8' -colorize 100 "PNG32:$fx/light_warm.png"
im -size 256x256 radial-gradient:white-black -alpha copy -fill '#BFD8FF' -colorize 100 "PNG32:$fx/light_cool.png"

# The magnifier's mask: a disc with a soft rim.
im -size 256x256 xc:black -fill white -draw "circle 128,128 128,8" -blur 0x3 -alpha copy \
    -fill white -colorize 100 "PNG32:$fx/zoom_mask.png"

# The water's floor: sand with pebbles, one screen in size.
im -size 1024x768 gradient:'#2F6F86'-'#174456' \
    -fill '#D9C89A60' -draw "ellipse 180,200 60,34 0,360" -draw "ellipse 520,320 90,40 0,360" \
    -draw "ellipse 840,180 50,30 0,360" -draw "ellipse 300,560 70,38 0,360" -draw "ellipse 760,600 80,44 0,360" \
    -fill '#F2F2E890' -draw "circle 420,140 432,140" -draw "circle 660,470 676,470" -draw "circle 120,420 130,420" \
    -stroke '#FFFFFF30' -strokewidth 3 -fill none \
    -draw "path 'M 0,90 C 200,60 400,120 600,90 S 900,60 1024,90'" \
    -draw "path 'M 0,400 C 200,370 400,430 600,400 S 900,370 1024,400'" \
    -draw "path 'M 0,700 C 200,670 400,730 600,700 S 900,670 1024,700'" \
    "PNG32:$fx/water_bg.png"

# A rope tile: twisted strands, dark edges.
im -size 16x32 xc:'#A0783C' -stroke '#6B4A1E' -strokewidth 3 \
    -draw "line 0,4 16,-4" -draw "line 0,12 16,4" -draw "line 0,20 16,12" -draw "line 0,28 16,20" -draw "line 0,36 16,28" \
    -stroke '#3C2A10' -strokewidth 2 -draw "line 0,0 0,32" -draw "line 15,0 15,32" "PNG32:$fx/rope.png"

# A dark room for the lights: walls, a window, a table.
im -size 1024x768 gradient:'#5A5F6E'-'#2E3038' \
    -fill '#6E7C96' -draw "rectangle 640,120 860,360" -fill '#9AA8C0' -draw "rectangle 650,130 745,350" \
    -draw "rectangle 755,130 850,350" -fill '#4A3626' -draw "rectangle 0,600 1024,768" \
    -fill '#7A5838' -draw "rectangle 220,470 560,500" -draw "rectangle 240,500 260,640" -draw "rectangle 520,500 540,640" \
    -fill '#D8D0B8' -draw "rectangle 360,430 380,470" "PNG32:$fx/dark_room.png"

# Two spreads of a book: cream pages with a page number and lines of text, and a spine.
page() { # file, left number, right number, tint
    im -size 512x384 xc:"$4" -fill '#00000022' -draw "rectangle 250,0 262,384" \
        -font "$serif" -pointsize 30 -fill '#5A3C1E' -annotate +40+60 "$2" -annotate +300+60 "$3" \
        -stroke '#8C7656' -strokewidth 2 \
        -draw "line 40,110 220,110" -draw "line 40,150 220,150" -draw "line 40,190 220,190" -draw "line 40,230 200,230" \
        -draw "line 292,110 472,110" -draw "line 292,150 472,150" -draw "line 292,190 440,190" \
        -stroke none -fill '#B5462E' -draw "circle 380,290 380,250" "PNG32:$fx/$1"
}
page book_1.png 1 2 '#F3E9D2'
page book_2.png 3 4 '#EEF0DA'
