#!/bin/sh
# Makes the pictures of the three selection close-ups: the platform's switch box (mg001a), the booking
# hall's safe (mg002a) and the signal box's telegraph (mg003a), the safe's display symbols under
# simonsays/, and the telegraph in the signal box: make_selection.sh <content folder>.
set -eu
out=${1:?usage: make_selection.sh <content folder>}
sw="$out/mg001a"
sf="$out/mg002a"
tg="$out/mg003a"
sym="$out/simonsays"
mkdir -p "$sw" "$sf" "$tg" "$sym" "$out/rm003"
im() { convert "$@"; }
font=DejaVu-Sans-Bold

exit_down() {
    im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
        -draw "polygon 50,56 94,20 66,20 66,4 34,4 34,20 6,20" "PNG32:$1"
}

# --- mg001a: the open switch box, four knife switches under four lamps.
im -size 1024x768 gradient:'#3C4650'-'#20262C' -fill '#59636C' -stroke '#101418' -strokewidth 6 \
    -draw "roundrectangle 160,120 864,620 20,20" "PNG32:$sw/box.png"
for n in 1 2 3 4; do
    im -size 120x200 xc:none -fill '#2A2F34' -stroke '#0C0E10' -strokewidth 4 \
        -draw "roundrectangle 10,10 110,190 10,10" -fill '#C8A050' -stroke '#3A2A10' -strokewidth 3 \
        -draw "rectangle 52,40 68,160" -fill '#1A1A1A' -draw "circle 60,100 60,86" \
        -fill '#E8E8E8' -stroke none -font "$font" -pointsize 28 -gravity south -annotate +0+14 "$n" \
        "PNG32:$sw/sw$n.png"
    im -size 100x100 xc:none -fill '#FFE27A' -stroke '#8A6A10' -strokewidth 4 -draw "circle 50,50 50,8" \
        -fill '#FFF6C8' -stroke none -draw "circle 50,50 50,28" "PNG32:$sw/sw${n}_light.png"
done
exit_down "$sw/exit_down.png"

# --- mg002a: the safe door, a keypad of ten keys and four display slots (the submit key is lettered in
# each language, content/lettering).
im -size 1024x768 gradient:'#4A4A52'-'#26262C' -fill '#6E6E78' -stroke '#18181C' -strokewidth 8 \
    -draw "roundrectangle 200,60 824,700 24,24" -fill '#1E2A22' -stroke '#0A0E0C' -strokewidth 4 \
    -draw "rectangle 300,110 724,210" "PNG32:$sf/door.png"
for k in 0 1 2 3 4 5 6 7 8 9; do
    im -size 90x80 xc:none -fill '#D8D2C0' -stroke '#3A3428' -strokewidth 4 \
        -draw "roundrectangle 4,4 86,76 10,10" -fill '#2A2418' -stroke none -font "$font" -pointsize 40 \
        -gravity center -annotate +0+0 "$k" "PNG32:$sf/safe_$k.png"
    # The display's symbol for the key.
    im -size 90x90 xc:none -fill '#9CFF9C' -font "$font" -pointsize 64 -gravity center -annotate +0+0 "$k" \
        "PNG32:$sym/safedisp_$k.png"
done
for n in 1 2 3 4; do
    im -size 90x90 xc:'#24362A' "PNG32:$sf/safedisp_00$n.png"
done
# An empty display slot.
im -size 90x90 xc:'#24362A' -fill '#3E5A46' -draw "rectangle 20,70 70,78" "PNG32:$sym/blank.png"
exit_down "$sf/exit_down.png"

# A round button of a face and a rim colour, marked with a ring arrow in the mark colour: the control that
# shows a tune again.
replay_button() {
    im -size 100x100 xc:none -fill "$2" -stroke "$3" -strokewidth 5 -draw "circle 50,50 50,5" \
        -fill none -stroke "$4" -strokewidth 8 -draw "circle 50,50 50,27" \
        -fill "$2" -stroke none -draw "polygon 50,50 32,13 68,13" -fill "$4" -draw "polygon 52,22 30,18 43,42" \
        "PNG32:$1"
}

# --- mg003a: the telegraph's desk, the key, four bell plates that glow when struck right and go red when
# struck wrong, three round lamps, the
# brass button that rings the tune again.
im -size 1024x768 gradient:'#5A3C24'-'#2E1E12' -fill '#3A2616' -stroke '#1A0E06' -strokewidth 6 \
    -draw "roundrectangle 120,140 904,640 18,18" "PNG32:$tg/desk.png"
im -size 220x120 xc:none -fill '#B08A3A' -stroke '#3A2A10' -strokewidth 4 -draw "rectangle 20,80 200,110" \
    -draw "rectangle 40,40 180,60" -fill '#1A1A1A' -draw "circle 180,50 180,34" "PNG32:$tg/key.png"
n=1
for colour in '#C9A13A' '#9DA7B3' '#B5653A' '#6F8F5A'; do
    im -size 150x150 xc:none -fill "$colour" -stroke '#1A1208' -strokewidth 5 -draw "circle 75,75 75,10" \
        -fill '#1A1208' -draw "circle 75,75 75,62" "PNG32:$tg/tg_plate00$n.png"
    im -size 150x150 xc:none -fill '#FFF2B0' -stroke '#FFE66A' -strokewidth 8 -draw "circle 75,75 75,8" \
        -fill "$colour" -stroke none -draw "circle 75,75 75,50" "PNG32:$tg/tg_plate00${n}_lit.png"
    # A wrong strike: the plate goes red and crossed, so the player sees the tune was broken there.
    im -size 150x150 xc:none -fill '#B0302A' -stroke '#FF8A7A' -strokewidth 8 -draw "circle 75,75 75,8" \
        -stroke '#FFE8E0' -strokewidth 14 -draw "line 45,45 105,105" -draw "line 105,45 45,105" \
        "PNG32:$tg/tg_plate00${n}_wrong.png"
    n=$((n + 1))
done
for n in 1 2 3; do
    im -size 60x60 xc:none -fill '#7CFF6A' -stroke '#1A4A10' -strokewidth 4 -draw "circle 30,30 30,4" \
        "PNG32:$tg/tg_ind$n.png"
done
replay_button "$tg/replay.png" '#B08A3A' '#3A2A10' '#1A1A1A'
exit_down "$tg/exit_down.png"

# --- the telegraph on the signal box's wall.
im -size 150x120 xc:none -fill '#5A3C24' -stroke '#1A0E06' -strokewidth 4 -draw "roundrectangle 6,40 144,116 8,8" \
    -fill '#B08A3A' -draw "rectangle 30,20 120,40" -fill '#1A1A1A' -draw "circle 120,30 120,18" \
    "PNG32:$out/rm003/telegraph.png"
