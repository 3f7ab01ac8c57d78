#!/bin/sh
# Makes the gallery's turning locks: the rotating dial lock (lp06) and the drag-turned dials (lp07), whose
# pictures with words are lettered in each language (content/lettering): make_closeups.sh <content
# folder>. Every clickable picture has a real alpha channel.
set -eu
out=${1:?usage: make_closeups.sh <content folder>}
mkdir -p "$out/lp06" "$out/lp07"
im() { convert "$@"; }
exit_arrow() { im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 50,56 10,16 36,16 36,4 64,4 64,16 90,16" "PNG32:$1"; }
# A dial: a brass ring with a red marker at the top (the marker points up at 0 degrees).
dial() { im -size "$2x$2" xc:none -fill '#B08D57' -stroke '#5A4022' -strokewidth 6 \
    -draw "circle $(($2 / 2)),$(($2 / 2)) $(($2 / 2)),8" -fill '#2A1C10' -stroke none \
    -draw "circle $(($2 / 2)),$(($2 / 2)) $(($2 / 2)),$(($2 / 3))" -fill '#C8321E' \
    -draw "polygon $(($2 / 2)),10 $(($2 / 2 + 16)),44 $(($2 / 2 - 16)),44" "PNG32:$1"; }

# --- lp04, a lost parcel's label seen close up, with its claim ticket, is lettered in each language
# (content/lettering).

# --- lp06, a strongbox with three dials; a click turns a dial a sixth, a right click turns it back (the
# box, with its instruction, is lettered in each language, content/lettering).
dial "$out/lp06/dial.png" 180
exit_arrow "$out/lp06/exit_down.png"

# --- lp07, a hatbox lock with two dials to drag round until both markers face up (the lock, with its
# instruction, is lettered in each language, content/lettering).
dial "$out/lp07/dial.png" 200
exit_arrow "$out/lp07/exit_down.png"
