#!/bin/sh
# Makes the gallery's hidden-object parcels: the hatbox of small things (lp01), the dresser drawer opened
# from inside it (lp02) and the umbrella stand (lp03): make_hatbox.sh <content folder>. Every object has a
# real alpha channel, so its hit test is its shape.
set -eu
out=${1:?usage: make_hatbox.sh <content folder>}
mkdir -p "$out/lp01" "$out/lp02" "$out/lp03"
im() { convert "$@"; }
exit_arrow() { im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 50,56 10,16 36,16 36,4 64,4 64,16 90,16" "PNG32:$1"; }

# --- lp01, an open hatbox on a dresser; its drawer below holds two of the things to find.
im -size 1024x768 gradient:'#3E2A3A'-'#1E141C' -fill '#6B4A2E' -draw "rectangle 0,470 1024,768" \
    -fill '#C9B48A' -stroke '#6A5220' -strokewidth 8 -draw "ellipse 512,300 420,250 0,360" \
    -fill '#F1E6CC' -stroke none -draw "ellipse 512,300 390,222 0,360" "PNG32:$out/lp01/hatbox.png"
im -size 80x80 xc:none -fill '#F5F1E6' -stroke '#8A8070' -strokewidth 3 \
    -draw "polygon 20,76 20,30 14,10 24,8 30,28 34,4 42,4 44,28 50,6 58,8 56,30 66,18 72,24 60,46 60,76" \
    "PNG32:$out/lp01/glove.png"
im -size 80x80 xc:none -fill '#2A2A2A' -stroke '#111' -strokewidth 2 -draw "rectangle 8,30 72,44" \
    -draw "line 12,44 12,66 " -draw "line 20,44 20,66" -draw "line 28,44 28,66" -draw "line 36,44 36,66" \
    -draw "line 44,44 44,66" -draw "line 52,44 52,66" -draw "line 60,44 60,66" -draw "line 68,44 68,66" \
    -stroke '#2A2A2A' -strokewidth 4 -draw "line 12,44 12,66" -draw "line 28,44 28,66" \
    -draw "line 44,44 44,66" -draw "line 60,44 60,66" "PNG32:$out/lp01/comb.png"
im -size 80x80 xc:none -fill '#C9A13A' -stroke '#6A5220' -strokewidth 3 -draw "ellipse 40,40 30,22 0,360" \
    -fill '#2E7A5A' -stroke none -draw "ellipse 40,40 14,10 0,360" "PNG32:$out/lp01/brooch.png"
im -size 80x80 xc:none -fill '#5A7AB8' -stroke '#2A3A6A' -strokewidth 2 \
    -draw "polygon 10,74 30,40 54,10 70,6 62,26 40,52" -stroke '#1A2440' -strokewidth 3 -draw "line 10,74 62,14" \
    "PNG32:$out/lp01/feather.png"
im -size 80x80 xc:none -fill '#B8321E' -stroke '#5A120A' -strokewidth 2 \
    -draw "polygon 40,40 8,20 12,54" -draw "polygon 40,40 72,20 68,54" -draw "polygon 40,40 26,76 36,76" \
    -draw "polygon 40,40 54,76 44,76" -fill '#7A1A10' -draw "circle 40,40 40,48" "PNG32:$out/lp01/ribbon.png"
im -size 80x80 xc:none -stroke '#9AA0A8' -strokewidth 4 -draw "line 14,70 62,18" -fill '#D04A8A' -stroke '#6A1A40' \
    -strokewidth 2 -draw "circle 64,16 64,6" "PNG32:$out/lp01/hatpin.png"
im -size 80x80 xc:none -fill '#C9A13A' -stroke '#6A5220' -strokewidth 3 -draw "circle 22,40 22,24" \
    -fill none -draw "circle 22,40 22,32" -fill '#C9A13A' -draw "rectangle 36,36 74,44" \
    -draw "rectangle 60,44 66,56" -draw "rectangle 70,44 74,54" "PNG32:$out/lp01/key.png"
im -size 220x100 xc:none -fill '#7A5230' -stroke '#3A2414' -strokewidth 5 -draw "rectangle 4,4 215,95" \
    -fill '#C9A13A' -stroke '#6A5220' -strokewidth 3 -draw "ellipse 110,50 22,10 0,360" "PNG32:$out/lp01/drawer.png"
exit_arrow "$out/lp01/exit_down.png"
# The two things kept in the drawer are drawn there (the sixpence, with its value, and the drawer seen from
# above, with its card, are lettered in each language, content/lettering).
cp "$out/lp01/key.png" "$out/lp02/"

# --- lp03, an umbrella stand: four umbrellas and three walking canes to gather, a few at a time.
im -size 1024x768 gradient:'#2E3A30'-'#141C16' -fill '#3A2A1C' -stroke '#1A120A' -strokewidth 6 \
    -draw "roundrectangle 300,380 724,640 20,20" -fill '#C9A13A' -stroke none -draw "rectangle 300,400 724,412" \
    "PNG32:$out/lp03/stand.png"
n=1
for c in '#1E3A5F' '#6B1E1E' '#2E5A2E' '#4A3A6A'; do
    im -size 90x300 xc:none -fill "$c" -stroke '#111' -strokewidth 3 -draw "polygon 45,8 80,60 58,230 32,230 10,60" \
        -stroke '#3A2A14' -strokewidth 6 -fill none -draw "line 45,230 45,270" -draw "arc 45,256 75,296 0,180" \
        "PNG32:$out/lp03/umbrella$n.png"
    n=$((n + 1))
done
n=1
for c in '#5A3A20' '#2A2A2A' '#8A6A48'; do
    im -size 70x300 xc:none -stroke "$c" -strokewidth 10 -fill none -draw "line 35,40 35,292" \
        -draw "arc 5,25 35,55 180,360" "PNG32:$out/lp03/cane$n.png"
    n=$((n + 1))
done
exit_arrow "$out/lp03/exit_down.png"
