#!/bin/sh
# Makes the pictures of the gallery's picking, sliding and layer puzzles: the tray of small things (lp15),
# the sliding canal picture (lp26), the sticker shelves (lp27) and the postcard row (lp28):
# make_lp_select_slide.sh <content folder>.
set -eu
out=${1:?usage: make_lp_select_slide.sh <content folder>}
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
im() { convert "$@"; }
exit_down() {
    im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
        -draw "polygon 10,10 90,10 50,52" "PNG32:$1/exit_down.png"
}
for n in 15 26; do mkdir -p "$out/lp$n"; done

# --- lp15: a green felt tray; brass key, bell and thimble among a tin spoon, a wooden peg and a marble.
d="$out/lp15"
im -size 1024x768 gradient:'#3E5A44'-'#22352A' -fill '#2B4A33' -stroke '#6B4A2E' -strokewidth 14 \
    -draw "roundrectangle 190,190 834,580 24,24" "PNG32:$d/tray.png"
exit_down "$d"
thing() { # file, then drawing arguments on a 120 x 120 clear square
    f=$1
    shift
    im -size 120x120 xc:none "$@" "PNG32:$d/$f.png"
}
thing key -fill '#D4AF37' -stroke '#6E5210' -strokewidth 3 -draw "circle 36,60 36,38" \
    -draw "rectangle 56,54 108,66" -draw "rectangle 92,66 100,82" -draw "rectangle 78,66 86,78" \
    -fill none -draw "circle 36,60 36,50"
thing spoon -fill '#C8CCD0' -stroke '#6A7076' -strokewidth 3 -draw "ellipse 36,60 26,18 0,360" \
    -draw "rectangle 60,56 112,64"
thing bell -fill '#E0BE5A' -stroke '#7A5C12' -strokewidth 3 \
    -draw "path 'M 28,92 Q 30,30 60,24 Q 90,30 92,92 Z'" -draw "circle 60,100 60,92" -draw "rectangle 54,14 66,24"
thing peg -fill '#B0804A' -stroke '#5A3A1A' -strokewidth 3 -draw "roundrectangle 50,10 70,110 8,8" \
    -draw "rectangle 44,48 76,58"
thing thimble -fill '#C9A23A' -stroke '#6E5210' -strokewidth 3 \
    -draw "path 'M 34,100 L 40,36 Q 60,18 80,36 L 86,100 Z'" -fill '#8A6A1A' -stroke none \
    -draw "circle 52,60 52,63" -draw "circle 68,60 68,63" -draw "circle 60,76 60,79" -draw "circle 52,90 52,93" \
    -draw "circle 68,90 68,93"
thing marble -fill '#5FA8D8' -stroke '#1F4E79' -strokewidth 3 -draw "circle 60,60 60,26" \
    -fill '#FFFFFFB0' -stroke none -draw "circle 48,48 48,40"

# --- lp26: a canal at dusk in a wooden frame, cut into nine numbered tiles; the frame stands clear of the
# hint banner above and the bottom panel below.
d="$out/lp26"
im -size 1024x768 gradient:'#56664F'-'#2E382B' -fill '#6B4A2E' -draw "rectangle 252,84 772,604" \
    -fill '#1C1C1C' -draw "rectangle 272,104 752,584" "PNG32:$d/frame.png"
exit_down "$d"
im -size 480x480 gradient:'#F2B880'-'#5B4A8A' \
    -fill '#2E5E7E' -draw "rectangle 0,300 480,480" \
    -fill '#6E3B1E' -draw "polygon 0,300 0,120 90,90 150,140 150,300" -draw "polygon 330,300 330,150 400,100 480,130 480,300" \
    -fill '#F5E6A8' -draw "rectangle 40,170 60,200" -draw "rectangle 380,180 400,210" \
    -fill '#3A2A1A' -draw "polygon 150,360 330,360 300,400 180,400" \
    -fill '#FCEFC0' -stroke none -draw "circle 240,110 240,80" \
    "$d/canal.png"
im "$d/canal.png" -crop 3x3@ +repage +adjoin "$d/cut%d.png"
for i in 0 1 2 3 4 5 6 7 8; do
    n=$((i + 1))
    im "$d/cut$i.png" -bordercolor '#F1E9D2' -shave 2x2 -border 2x2 \
        -fill '#FFFFFF' -stroke '#1E2A38' -strokewidth 2 -font "$serif" -pointsize 22 -gravity northwest \
        -annotate +8+4 "$n" "PNG32:$d/tile$(printf %03d $n).png"
    rm -f "$d/cut$i.png"
done
rm -f "$d/canal.png"

# --- lp27: three shelves of luggage stickers, one town to a column when sorted.
d="$out/lp27"
mkdir -p "$d"
im -size 1024x768 gradient:'#56664F'-'#2E382B' -fill '#6B4A2E' \
    -draw "rectangle 0,300 1024,308" -draw "rectangle 0,410 1024,418" -draw "rectangle 0,520 1024,528" \
    "PNG32:$d/wall.png"
exit_down "$d"
# (The stickers, a town's name each, are lettered in each language, content/lettering.)

# --- lp28: six postcards of three views lying in a row on a table, each overlapping its neighbours.
d="$out/lp28"
mkdir -p "$d"
im -size 1024x768 gradient:'#7A5A3A'-'#4A321E' "PNG32:$d/table.png"
exit_down "$d"
# The postcards, captioned, are lettered in each language (content/lettering).
