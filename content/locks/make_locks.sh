#!/bin/sh
# Makes the lock close-ups' pictures: the luggage dial lock (lp05), the arrow-tile switch lock (lp05b), the
# music box with its levers and notched rings (lp08) and the three turning rings (lp09):
# make_locks.sh <content folder>. Every clickable picture has a real alpha channel.
set -eu
out=${1:?usage: make_locks.sh <content folder>}
mkdir -p "$out/lp05" "$out/lp05b" "$out/lp08" "$out/lp09"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }
exit_arrow() { im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 50,56 10,16 36,16 36,4 64,4 64,16 90,16" "PNG32:$1"; }

# --- lp05, a suitcase's three-wheel lock (the case with its luggage tag, which gives each wheel's turn, is
# lettered in each language, content/lettering).
for d in 0 1 2 3 4 5; do
    im -size 100x140 xc:none -fill '#1E1E1E' -stroke '#C9A13A' -strokewidth 5 \
        -draw "roundrectangle 4,4 95,135 14,14" -fill '#F5F1D8' -stroke none -font "$sans" -pointsize 72 \
        -gravity center -annotate +0+0 "$d" "PNG32:$out/lp05/digit$d.png"
done
exit_arrow "$out/lp05/exit_down.png"

# --- lp05b, four arrow tiles on a signal board; every arrow must point up (the board, which says so, is
# lettered in each language).
im -size 120x120 xc:none -fill '#D8D2BE' -stroke '#3A3A3A' -strokewidth 5 -draw "roundrectangle 4,4 115,115 12,12" \
    -fill '#B8321E' -stroke none -draw "polygon 60,14 98,60 74,60 74,104 46,104 46,60 22,60" \
    "PNG32:$out/lp05b/arrow1.png"
im "$out/lp05b/arrow1.png" -rotate 90 "PNG32:$out/lp05b/arrow2.png"
im "$out/lp05b/arrow1.png" -rotate 180 "PNG32:$out/lp05b/arrow3.png"
im "$out/lp05b/arrow1.png" -rotate 270 "PNG32:$out/lp05b/arrow4.png"
exit_arrow "$out/lp05b/exit_down.png"

# --- lp08, a music box: two levers step the three notched rings; every notch must face up.
im -size 1024x768 gradient:'#5A2E3A'-'#2A121A' -fill '#3A1A22' -draw "roundrectangle 120,200 904,560 30,30" \
    -fill '#C9A13A' -draw "rectangle 150,230 874,236" "PNG32:$out/lp08/musicbox.png"
im -size 160x160 xc:none -fill '#C9A13A' -stroke '#5A4022' -strokewidth 6 -draw "circle 80,80 80,8" \
    -fill '#3A1A22' -stroke none -draw "circle 80,80 80,40" -fill '#F5F1D8' -draw "polygon 80,4 92,30 68,30" \
    "PNG32:$out/lp08/ring1.png"
im "$out/lp08/ring1.png" -rotate 90 "PNG32:$out/lp08/ring2.png"
im "$out/lp08/ring1.png" -rotate 180 "PNG32:$out/lp08/ring3.png"
im "$out/lp08/ring1.png" -rotate 270 "PNG32:$out/lp08/ring4.png"
im -size 120x120 xc:none -fill '#7C848E' -stroke '#2F3540' -strokewidth 4 -draw "circle 60,60 60,36" \
    -fill '#B8321E' -draw "roundrectangle 52,6 68,60 6,6" "PNG32:$out/lp08/lever.png"
exit_arrow "$out/lp08/exit_down.png"

# --- lp09, three rings on a bicycle wheel stand; the buttons below turn them; every marker must face up.
im -size 1024x768 gradient:'#2E3A5A'-'#121A2A' -fill '#1A2238' -draw "roundrectangle 120,160 904,580 30,30" \
    "PNG32:$out/lp09/stand.png"
im -size 180x180 xc:none -fill none -stroke '#C8CED6' -strokewidth 18 -draw "circle 90,90 90,20" \
    -fill '#E0B040' -stroke '#5A4022' -strokewidth 3 -draw "polygon 90,2 106,30 74,30" "PNG32:$out/lp09/ring.png"
for n in 1 2 3; do
    im -size 90x90 xc:none -fill '#B8321E' -stroke '#4A120A' -strokewidth 5 -draw "circle 45,45 45,6" \
        -fill '#F5F1D8' -stroke none -font "$sans" -pointsize 40 -gravity center -annotate +0+0 "$n" \
        "PNG32:$out/lp09/button$n.png"
done
exit_arrow "$out/lp09/exit_down.png"
