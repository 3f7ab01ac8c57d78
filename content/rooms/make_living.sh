#!/bin/sh
# Makes the pictures of the story rooms' living scenery: make_living.sh <content folder>.
# The platform's bats and mouse, the storm's bolt and sky flash, the rain puddle's surface, the cloud
# tiles, and the booking hall's ledger with the magnifying glass's mask and frame.
set -eu
out=${1:?usage: make_living.sh <content folder>}
r1="$out/rm001"
r2="$out/rm002"
mkdir -p "$r1" "$r2"
mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
im() { convert "$@"; }

# A bat flapping in four frames (a strip) and a bat at rest, folded.
bat() { # file, wing tip height
    im -size 48x24 xc:none -fill '#15121C' -stroke '#3A3446' -strokewidth 1 \
        -draw "polygon 24,10 14,$2 2,$(($2 + 4)) 10,16 24,14 38,16 46,$(($2 + 4)) 34,$2" \
        -draw "ellipse 24,13 4,5 0,360" -fill '#E8C060' -stroke none -draw "point 22,11" -draw "point 26,11" \
        "PNG32:$1"
}
bat "$r1/bat_1.png" 2
bat "$r1/bat_2.png" 8
bat "$r1/bat_3.png" 14
bat "$r1/bat_4.png" 8
im "$r1/bat_1.png" "$r1/bat_2.png" "$r1/bat_3.png" "$r1/bat_4.png" +append "PNG32:$r1/bat_fly.png"
rm -f "$r1/bat_1.png" "$r1/bat_2.png" "$r1/bat_3.png" "$r1/bat_4.png"
im -size 24x28 xc:none -fill '#15121C' -stroke '#3A3446' -strokewidth 1 -draw "ellipse 12,15 7,12 0,360" \
    -draw "line 12,0 12,4" -fill '#E8C060' -stroke none -draw "point 10,20" -draw "point 14,20" \
    "PNG32:$r1/bat_rest.png"
# The mouse on the rails: two frames, the second with its nose and tail twitched.
mouse() { # file, tail end y, nose x
    im -size 40x20 xc:none -fill '#6E6660' -stroke '#2E2A26' -strokewidth 1 -draw "ellipse 20,13 11,6 0,360" \
        -draw "polygon 29,10 $2,12 29,15" -fill none -stroke '#8A7E74' -draw "line 9,14 1,$3" \
        -fill '#E8A0A0' -stroke none -draw "circle 21,8 21,6" -fill '#101010' -draw "point $2,11" "PNG32:$1"
}
mouse "$r1/mouse_1.png" 37 16
mouse "$r1/mouse_2.png" 38 10
im "$r1/mouse_1.png" "$r1/mouse_2.png" +append "PNG32:$r1/mouse.png"
rm -f "$r1/mouse_1.png" "$r1/mouse_2.png"
# The bolt's texture: a bright core fading out across the ray.
im -size 32x32 gradient:'#FFFFFF'-'#5070FF' -rotate 90 \( -size 32x32 xc:black -fill white \
    -draw "rectangle 0,10 31,21" -blur 0x4 \) -alpha off -compose CopyOpacity -composite "PNG32:$r1/bolt.png"
# The sky's flash: pale blue light over the moor, strongest high up.
im -size 1600x768 gradient:'rgba(210,220,255,0.55)'-'rgba(210,220,255,0.0)' "PNG32:$r1/sky_flash.png"
# The puddle's surface: dark rain water with the lamps' amber reflections.
im -size 1024x768 gradient:'#1C2740'-'#0C1220' \
    -fill 'rgba(255,190,90,0.55)' -draw "rectangle 262,560 292,768" -draw "rectangle 772,560 800,768" \
    -blur 0x6 -fill 'rgba(200,215,255,0.5)' -draw "point 740,596" -draw "point 830,604" -draw "point 805,592" \
    "PNG32:$r1/puddle_surface.png"
# Cloud tiles, each wrapping on its left and right edges.
cloud() { # file, height, colour, puffs
    file=$1 h=$2 colour=$3
    shift 3
    im -size 512x"$h" xc:none -fill "$colour" "$@" -blur 0x9 \( +clone -roll +256+0 \) -compose Lighten \
        -composite "PNG32:$file"
}
cloud "$r1/clouds_far.png" 256 'rgba(120,135,170,0.35)' -draw "ellipse 120,110 110,28 0,360" \
    -draw "ellipse 200,90 70,30 0,360" -draw "ellipse 400,170 90,20 0,360"
cloud "$r1/clouds_near.png" 200 'rgba(70,80,110,0.55)' -draw "ellipse 90,80 90,34 0,360" \
    -draw "ellipse 170,60 60,32 0,360" -draw "ellipse 360,130 120,26 0,360"

# --- rm002: the magnifying glass over the timetable ledger (the ledger is lettered in each language,
# content/lettering).
# The glass: a round mask of the magnified view's size, and a brass rim with a handle around it.
im -size 160x160 xc:none -fill white -draw "circle 80,80 80,2" "PNG32:$r2/glass_mask.png"
im -size 200x200 xc:none -fill none -stroke '#B08A3A' -strokewidth 7 -draw "circle 80,80 80,3" \
    -stroke '#5A3A1A' -strokewidth 12 -draw "line 136,136 194,194" "PNG32:$r2/glass_frame.png"
