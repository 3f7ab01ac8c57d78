#!/bin/sh
# Makes the van's map puzzles' pictures: the torn county map (lp29), the sea chart with its island and
# compass (lp30), the moor map laid in two rounds (lp31), the two routes to trace (lp37) and the stamp to
# ink (lp38), each on a desk with the way out: make_maps.sh <content folder>.
set -eu
out=${1:?usage: make_maps.sh <content folder>}
im() { convert "$@"; }
desk() { # folder, then drawing arguments over the desk
    dir=$1
    shift
    im -size 1024x768 gradient:'#6B4A2E'-'#3E2A18' "$@" "PNG32:$dir/desk.png"
    im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
        -draw "polygon 10,10 90,10 50,52" "PNG32:$dir/exit_down.png"
}
for n in 29 30 31 37 38; do mkdir -p "$out/lp$n"; done

# --- lp29: a county map torn in four; each quarter may lie turned.
d="$out/lp29"
desk "$d" -fill '#2A1C10' -draw "rectangle 368,240 656,528" -fill '#4A3420' -draw "rectangle 372,244 652,524"
im -size 280x280 xc:'#E9D8A6' \
    -fill '#7FA7C9' -draw "polygon 0,0 120,0 90,60 40,110 0,140" \
    -fill '#9DBB7A' -draw "polygon 150,150 260,170 250,260 160,250" \
    -stroke '#3B6E9E' -strokewidth 5 -fill none -draw "bezier 60,110 120,150 170,120 280,200" -stroke none \
    -fill '#8E2B22' -draw "circle 200,90 200,100" -draw "circle 70,210 70,220" \
    -stroke '#3A2A14' -strokewidth 2 -fill none -draw "line 230,20 230,50" -draw "polygon 230,14 224,28 236,28" \
    "$d/map.png"
im "$d/map.png" -crop 2x2@ +repage +adjoin -bordercolor '#B8A57A' -shave 2x2 -border 2x2 \
    -scene 1 "PNG32:$d/piece%03d.png"
rm -f "$d/map.png"

# --- lp30: a sea chart; the island goes on it once it lies, the compass once the island does.
d="$out/lp30"
desk "$d" -fill '#2A1C10' -draw "rectangle 368,260 656,468" -fill '#4A3420' -draw "rectangle 372,264 652,464"
im -size 280x200 xc:'#8DB6D6' -stroke '#6C98BC' -strokewidth 1 \
    -draw "line 70,0 70,200" -draw "line 140,0 140,200" -draw "line 210,0 210,200" \
    -draw "line 0,50 280,50" -draw "line 0,100 280,100" -draw "line 0,150 280,150" \
    -stroke '#3A2A14' -strokewidth 4 -fill none -draw "rectangle 2,2 277,197" "PNG32:$d/chart.png"
im -size 120x90 xc:none -fill '#A9C27F' -stroke '#5A6E3A' -strokewidth 3 \
    -draw "polygon 10,50 30,15 70,8 110,30 100,70 60,84 20,78" -fill '#8E2B22' -stroke none \
    -draw "circle 62,44 62,52" "PNG32:$d/isle.png"
im -size 60x60 xc:none -fill '#F1E9D2' -stroke '#3A2A14' -strokewidth 2 -draw "circle 30,30 30,4" \
    -fill '#8E2B22' -draw "polygon 30,6 25,30 35,30" -fill '#3A2A14' -draw "polygon 30,54 25,30 35,30" \
    "PNG32:$d/compass.png"

# --- lp31: the moor map: its two halves first, then the road and the railway over them.
d="$out/lp31"
desk "$d" -fill '#2A1C10' -draw "rectangle 368,240 656,528"
im -size 280x280 xc:'#4A3420' -stroke '#C9B98A' -strokewidth 2 -fill none \
    -draw "rectangle 4,4 276,276" -draw "line 140,4 140,276" "PNG32:$d/outline1.png"
im -size 280x280 xc:none -stroke '#8E2B22' -strokewidth 2 -fill none \
    -draw "rectangle 30,70 250,104" -draw "rectangle 30,180 250,214" "PNG32:$d/outline2.png"
# The map's halves, named, are lettered in each language (content/lettering).
im -size 220x34 xc:'#E9D8A6' -stroke '#3A2A14' -strokewidth 2 -fill none -draw "rectangle 1,1 218,32" \
    -stroke '#6E3B1E' -strokewidth 6 -draw "line 10,17 210,17" "PNG32:$d/road.png"
im -size 220x34 xc:'#E9D8A6' -stroke '#3A2A14' -strokewidth 2 -fill none -draw "rectangle 1,1 218,32" \
    -stroke '#1F1F1F' -strokewidth 3 -draw "line 10,17 210,17" \
    -draw "line 20,9 20,25" -draw "line 50,9 50,25" -draw "line 80,9 80,25" -draw "line 110,9 110,25" \
    -draw "line 140,9 140,25" -draw "line 170,9 170,25" -draw "line 200,9 200,25" "PNG32:$d/rail.png"

# --- lp37: two county maps, each with a route of three straight legs to trace (as the layouts' paths).
d="$out/lp37"
desk "$d"
route() { # file, then the route's corners in room pixels (the map lies at 212,134)
    file=$1
    shift
    pts=""
    for p in "$@"; do
        x=${p%,*}
        y=${p#*,}
        pts="$pts $((x - 212)),$((y - 134))"
    done
    im -size 600x500 xc:'#E9D8A6' -fill '#9DBB7A' -draw "polygon 0,380 160,300 330,360 600,280 600,500 0,500" \
        -fill '#7FA7C9' -draw "ellipse 470,110 90,50 0,360" \
        -stroke '#8E2B22' -strokewidth 3 -fill none -draw "stroke-dasharray 10 8 polyline$pts" \
        -stroke '#3A2A14' -strokewidth 4 -fill none -draw "rectangle 2,2 597,497" "PNG32:$d/$file.png"
}
route map1 300,600 420,420 600,380 720,220
route map2 300,250 500,330 560,520 760,560
im -size 10x10 xc:none -fill '#1F2A44' -draw "circle 5,5 5,1" "PNG32:$d/pen.png"

# --- lp38: a rubber stamp's print, blank and inked, and the blot the pen drops.
d="$out/lp38"
desk "$d" -fill '#F1E9D2' -draw "rectangle 392,264 632,504"
im -size 240x240 xc:'#F1E9D2' -stroke '#B8A57A' -strokewidth 2 -fill none -draw "circle 120,120 120,24" \
    "PNG32:$d/blank.png"
im -size 240x240 xc:'#F1E9D2' -stroke '#1F3A6E' -strokewidth 8 -fill none -draw "circle 120,120 120,24" \
    -strokewidth 14 -draw "line 84,84 156,156" -draw "line 156,84 84,156" -strokewidth 6 \
    -draw "circle 120,120 120,96" "PNG32:$d/inked.png"
im -size 48x48 xc:none -fill '#1F3A6E' -draw "circle 24,24 24,4" "PNG32:$d/blot.png"
