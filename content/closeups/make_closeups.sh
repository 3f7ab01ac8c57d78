#!/bin/sh
# Makes the gallery's close-ups and turning locks: the claim label with its ticket (lp04), the rotating
# dial lock (lp06) and the drag-turned dials (lp07): make_closeups.sh <content folder>. Every clickable
# picture has a real alpha channel.
set -eu
out=${1:?usage: make_closeups.sh <content folder>}
mkdir -p "$out/lp04" "$out/lp06" "$out/lp07" "$out/icons"
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }
exit_arrow() { im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 50,56 10,16 36,16 36,4 64,4 64,16 90,16" "PNG32:$1"; }
# A dial: a brass ring with a red marker at the top (the marker points up at 0 degrees).
dial() { im -size "$2x$2" xc:none -fill '#B08D57' -stroke '#5A4022' -strokewidth 6 \
    -draw "circle $(($2 / 2)),$(($2 / 2)) $(($2 / 2)),8" -fill '#2A1C10' -stroke none \
    -draw "circle $(($2 / 2)),$(($2 / 2)) $(($2 / 2)),$(($2 / 3))" -fill '#C8321E' \
    -draw "polygon $(($2 / 2)),10 $(($2 / 2 + 16)),44 $(($2 / 2 - 16)),44" "PNG32:$1"; }

# --- lp04, a lost parcel's label seen close up, smaller than the screen (a click beside it leaves); a
# claim ticket is pinned to it.
im -size 800x576 xc:none -fill '#EFE3C2' -stroke '#8A7650' -strokewidth 4 \
    -draw "polygon 4,4 740,4 796,288 740,572 4,572" -fill '#8A7650' -stroke none \
    -draw "circle 720,288 720,308" -fill '#3A2A14' -font "$sans" -pointsize 40 \
    -draw "text 60,90 'LOST PROPERTY'" -pointsize 24 -draw "text 60,150 'Found on the 8:15, platform 2'" \
    -draw "text 60,190 'Hold for the owner: one claim ticket'" -draw "text 60,230 'Ask at the counter.'" \
    "PNG32:$out/lp04/label.png"
im -size 200x110 xc:none -fill '#F5E6A8' -stroke '#7A5A20' -strokewidth 4 -draw "roundrectangle 4,4 195,105 10,10" \
    -fill '#7A5A20' -stroke none -font "$sans" -pointsize 22 -gravity center -annotate +0-14 'CLAIM' \
    -annotate +0+18 'No. 048' "PNG32:$out/lp04/ticket.png"
im "$out/lp04/ticket.png" -resize 56x56 -gravity center -background none -extent 56x56 \
    "PNG32:$out/icons/icon_claimticket_sm.png"
im "$out/lp04/ticket.png" -resize 96x96 -gravity center -background none -extent 96x96 \
    "PNG32:$out/icons/icon_claimticket_lg.png"

# --- lp06, a strongbox with three dials; a click turns a dial a sixth, a right click turns it back.
im -size 1024x768 gradient:'#4A4E56'-'#23262C' -fill '#30343A' -stroke '#8A9098' -strokewidth 6 \
    -draw "roundrectangle 152,180 872,560 24,24" -fill '#E8D9A8' -stroke none -font "$sans" -pointsize 20 \
    -gravity north -annotate +0+572 'every red marker up:  click turns on,  right click turns back' \
    "PNG32:$out/lp06/strongbox.png"
dial "$out/lp06/dial.png" 180
exit_arrow "$out/lp06/exit_down.png"

# --- lp07, a hatbox lock with two dials to drag round until both markers face up.
im -size 1024x768 gradient:'#5A2E3A'-'#2A141C' -fill '#3A1E26' -stroke '#C9A13A' -strokewidth 6 \
    -draw "circle 512,384 512,124" -fill '#E8D9A8' -stroke none -font "$sans" -pointsize 24 \
    -gravity north -annotate +0+84 'drag each dial round until its marker faces up' "PNG32:$out/lp07/hatbox.png"
dial "$out/lp07/dial.png" 200
exit_arrow "$out/lp07/exit_down.png"
