#!/bin/sh
# Makes the pictures of the tea room's dresser (ho003a): the wall, the dresser with the tea things' faint
# outlines on its shelves, the five tea things, Pip's biscuit tin, and the things' inventory icons:
# make_ho003a.sh <content folder>. Every thing has a real alpha channel, so its hit test is its shape.
set -eu
out=${1:?usage: make_ho003a.sh <content folder>}
h3="$out/ho003a"
ic="$out/icons"
mkdir -p "$h3" "$ic"
im() { convert "$@"; }

# The tea things, each drawn by one set of primitives: filled for the thing, pale strokes for its outline
# on the shelf. Sizes and places (in the dresser picture, which starts at 160,60) match ho003a.lua.
cup="ellipse 50,40 40,30 0,360"
cup_handle="ellipse 98,40 14,16 0,360"
saucer="ellipse 75,22 70,18 0,360"
jug="polygon 20,20 80,20 90,112 10,112"
jug_lip="polygon 70,6 98,20 70,30"
bowl="ellipse 60,50 56,32 0,360"
bowl_lid="ellipse 60,20 36,12 0,360"
caddy="roundrectangle 8,14 92,126 8,8"
caddy_lid="rectangle 18,2 82,18"

im -size 1024x768 gradient:'#6A4632'-'#3A2418' -fill '#2A1A10' -draw "rectangle 0,640 1024,768" \
    "PNG32:$h3/wall.png"
# The dresser: a frame, three shelves and the outlines, drawn where each thing stands.
im -size 704x560 xc:'#7A5030' -fill none -stroke '#3A2414' -strokewidth 10 -draw "rectangle 5,5 698,554" \
    -fill '#5A3820' -stroke '#3A2414' -strokewidth 4 -draw "rectangle 20,180 684,196" \
    -draw "rectangle 20,340 684,356" -draw "rectangle 20,500 684,516" \
    -fill none -stroke 'rgba(240,225,190,0.45)' -strokewidth 3 \
    -draw "translate 70,90 $cup" -draw "translate 70,90 $cup_handle" \
    -draw "translate 260,136 $saucer" \
    -draw "translate 480,64 $jug" -draw "translate 480,64 $jug_lip" \
    -draw "translate 130,256 $bowl" -draw "translate 130,256 $bowl_lid" \
    -draw "translate 420,210 $caddy" -draw "translate 420,210 $caddy_lid" \
    "PNG32:$h3/dresser.png"

im -size 120x90 xc:none -fill '#F2EEE4' -stroke '#5A78A0' -strokewidth 3 -draw "$cup" -draw "$cup_handle" \
    -fill '#5A78A0' -stroke none -draw "rectangle 20,30 80,36" "PNG32:$h3/cup.png"
im -size 150x44 xc:none -fill '#F2EEE4' -stroke '#5A78A0' -strokewidth 3 -draw "$saucer" "PNG32:$h3/saucer.png"
im -size 100x116 xc:none -fill '#E8E0CC' -stroke '#6A5A40' -strokewidth 3 -draw "$jug" -draw "$jug_lip" \
    "PNG32:$h3/milkjug.png"
im -size 120x84 xc:none -fill '#F2EEE4' -stroke '#5A78A0' -strokewidth 3 -draw "$bowl" -draw "$bowl_lid" \
    "PNG32:$h3/sugarbowl.png"
im -size 100x130 xc:none -fill '#2E5A3A' -stroke '#14281A' -strokewidth 3 -draw "$caddy" -draw "$caddy_lid" \
    -fill '#D8B24A' -stroke none -draw "rectangle 24,56 76,76" "PNG32:$h3/caddy.png"
im -size 160x106 xc:none -fill '#8E2A2A' -stroke '#3A1010' -strokewidth 4 -draw "roundrectangle 4,14 155,101 10,10" \
    -fill '#B8953A' -draw "roundrectangle 0,4 159,26 8,8" "PNG32:$h3/biscuit_tin.png"
for name in cup saucer milkjug sugarbowl caddy; do
    im "$h3/$name.png" -background none -gravity center -resize 56x56 -extent 56x56 \
        "PNG32:$ic/icon_ho003a_${name}_sm.png"
    im "$h3/$name.png" -background none -gravity center -resize 96x96 -extent 96x96 \
        "PNG32:$ic/icon_ho003a_${name}_lg.png"
done
