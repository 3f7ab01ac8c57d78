#!/bin/sh
# Makes the pictures of the demo background scene, its particle effects, soft bodies and the biped
# character with ImageMagick: make_scene_images.sh <content folder>.
set -eu
out=${1:?usage: make_scene_images.sh <content folder>}
mkdir -p "$out/backgrounds" "$out/effects" "$out/anim/img"
im() { convert "$@"; }

# Ground tiles (512 x 512): a dusk sky over rolling moor, in two variants that alternate.
tile() { # file, hill colour, sky top, sky bottom
    im -size 512x512 gradient:"$3"-"$4" \
        -fill "$2" -draw "ellipse 256,560 420,220 0,360" \
        -fill '#FFFFFF30' -draw "circle 90,80 92,80" -draw "circle 300,40 302,40" -draw "circle 430,120 432,120" \
        "PNG32:$out/backgrounds/$1"
}
tile tile_a.png '#3F5F3A' '#1E2C4A' '#C98A5A'
tile tile_b.png '#4B6B40' '#1E2C4A' '#B9825E'

# Decals: a soft cloud, a signpost, a sun that glows, a wheel that turns, a balloon that bobs and a
# stripe texture that scrolls.
im -size 256x128 xc:none -fill '#F4F6FAE0' \
    -draw "ellipse 80,80 70,40 0,360" -draw "ellipse 150,60 80,50 0,360" -draw "ellipse 200,85 50,35 0,360" \
    -blur 0x3 "PNG32:$out/effects/cloud.png"
im -size 128x128 xc:none -fill '#6B4A2B' -draw "rectangle 58,40 70,127" \
    -fill '#E9D9B0' -stroke '#3B2A18' -strokewidth 3 -draw "roundrectangle 8,10 120,52 6,6" \
    -stroke none -fill '#3B2A18' -draw "polygon 24,31 44,19 44,27 84,27 84,35 44,35 44,43" \
    -draw "polygon 104,31 84,19 84,43" "PNG32:$out/backgrounds/sign.png"
im -size 128x128 radial-gradient:'#FFE9A0FF'-'#FF9A2000' "PNG32:$out/effects/sun.png"
im -size 128x128 xc:none -fill none -stroke '#2B2B2B' -strokewidth 8 -draw "circle 64,64 64,10" \
    -strokewidth 5 -draw "line 64,12 64,116" -draw "line 12,64 116,64" -draw "line 27,27 101,101" \
    -draw "line 101,27 27,101" "PNG32:$out/backgrounds/wheel.png"
im -size 128x128 xc:none -fill '#D8443A' -stroke '#6E1E18' -strokewidth 3 -draw "ellipse 64,48 40,44 0,360" \
    -stroke '#3B2A18' -strokewidth 2 -draw "line 64,92 64,126" "PNG32:$out/backgrounds/balloon.png"
im -size 64x64 xc:'#3A6EA5' -fill '#7FB2E0' -draw "rectangle 0,0 63,10" -draw "rectangle 0,32 63,42" \
    "PNG32:$out/backgrounds/water.png"

# Particles: a soft round flame, a four-frame twinkle strip, a plain dot.
im -size 64x64 radial-gradient:'#FFFFFFFF'-'#FFFFFF00' "PNG32:$out/effects/fire.png"
im -size 64x64 radial-gradient:'#FFFFFFFF'-'#FFFFFF00' "PNG32:$out/effects/dot.png"
for i in 0 1 2 3; do
    r=$((6 + i * 6))
    im -size 64x64 xc:none -fill white -draw "polygon 32,$((32 - r)) 35,29 $((32 + r)),32 35,35 32,$((32 + r)) 29,35 $((32 - r)),32 29,29" \
        -blur 0x1 "PNG32:$out/effects/twinkle_$i.png"
done
im "$out/effects/twinkle_0.png" "$out/effects/twinkle_1.png" "$out/effects/twinkle_2.png" \
    "$out/effects/twinkle_3.png" +append "PNG32:$out/effects/twinkle.png"
rm -f "$out"/effects/twinkle_?.png

# Soft bodies: the halt's flag, a lamp on a green field (drawn on a 10 x 7 mesh), and a striped banner
# (drawn as a strip).
im -size 256x128 xc:'#2F6B3A' -fill '#F2E6C8' -draw "rectangle 0,0 255,10" -draw "rectangle 0,117 255,127" \
    -fill '#F2C84B' -stroke '#3B2A18' -strokewidth 3 -draw "circle 128,64 128,30" \
    "PNG32:$out/effects/flag.png"
im -size 128x128 xc:'#8C1F2E' -fill '#F2E6C8' -draw "rectangle 0,20 127,36" -draw "rectangle 0,92 127,108" \
    "PNG32:$out/effects/banner.png"

# The biped character's parts, each drawn from its bone's start (the bottom edge) upward.
part() { # file, width, height, fill
    im -size "$2x$3" xc:none -fill "$4" -stroke '#1A1A1A' -strokewidth 2 \
        -draw "roundrectangle 1,1 $(($2 - 2)),$(($3 - 2)) 5,5" "PNG32:$out/anim/img/$1"
}
part torso.png 32 64 '#3C6E9E'
part arm.png 16 64 '#E0B48A'
part leg.png 16 64 '#4A4A5A'
im -size 32x32 xc:none -fill '#E0B48A' -stroke '#1A1A1A' -strokewidth 2 -draw "circle 16,16 16,2" \
    -fill '#1A1A1A' -draw "circle 11,13 11,11" -draw "circle 21,13 21,11" "PNG32:$out/anim/img/head.png"
