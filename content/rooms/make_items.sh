#!/bin/sh
# Makes the inventory's pictures (bar slots, arrows, each item's small and large icon) and the platform's
# working things (door shut and open, lever, drawer, jar, lockbox, gears, wrench, key): make_items.sh <content folder>.
# Every picture with a hit test has a real alpha channel.
set -eu
out=${1:?usage: make_items.sh <content folder>}
r1="$out/rm001"
ic="$out/icons"
mkdir -p "$r1" "$ic"
im() { convert "$@"; }

# The bar: a slot frame and two arrows.
im -size 80x80 xc:none -fill '#1B2433C0' -stroke '#C9B98A' -strokewidth 3 -draw "roundrectangle 2,2 77,77 10,10" \
    "PNG32:$ic/inv_slot_bg.png"
im -size 46x80 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 -draw "polygon 40,6 6,40 40,74" \
    "PNG32:$ic/inv_arrow_left.png"
im -size 46x80 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 -draw "polygon 6,6 40,40 6,74" \
    "PNG32:$ic/inv_arrow_right.png"

# One drawing per item, at 100 x 100; the icons are its small (56) and large (96) sizes.
gear() { im -size 100x100 xc:none -fill '#B08D57' -stroke '#4A3A20' -strokewidth 4 \
    -draw "polygon 50,4 60,20 78,14 80,34 96,42 84,56 94,74 74,78 70,96 54,86 40,98 32,80 12,82 16,62 4,50 18,38 12,20 32,18 38,4" \
    -fill none -draw "circle 50,50 50,36" "PNG32:$1"; }
wrench() { im -size 100x100 xc:none -stroke '#8C96A8' -strokewidth 14 -draw "line 24,76 70,30" \
    -fill none -strokewidth 10 -draw "arc 58,10 94,46 120,420" "PNG32:$1"; }
brasskey() { im -size 100x100 xc:none -fill none -stroke '#D4A93C' -strokewidth 10 -draw "circle 28,50 28,32" \
    -draw "line 46,50 94,50" -draw "line 80,50 80,68" -draw "line 92,50 92,64" "PNG32:$1"; }
fuse() { im -size 100x100 xc:none -fill '#E9E2CF' -stroke '#5A4A3A' -strokewidth 4 -draw "roundrectangle 30,10 70,90 8,8" \
    -fill '#B03A2E' -draw "rectangle 30,10 70,24" -draw "rectangle 30,76 70,90" "PNG32:$1"; }
for item in gear wrench brasskey fuse; do
    $item "$ic/$item.png"
    im "$ic/$item.png" -resize 56x56 "PNG32:$ic/icon_${item}_sm.png"
    im "$ic/$item.png" -resize 96x96 "PNG32:$ic/icon_${item}_lg.png"
done
rm -f "$ic/gear.png" "$ic/wrench.png" "$ic/brasskey.png" "$ic/fuse.png"

# The story's carried things, drawn light on the slot's dark ground. The lens set shows as many lenses as
# are carried ("_sm_1" .. "_sm_3"), clear of the slot's count in its lower right corner; its cursor picture
# holds all three.
umbrella() { im -size 100x100 xc:none -fill '#34467A' -stroke '#D8DEEE' -strokewidth 3 \
    -draw "polygon 10,22 42,4 72,62 60,74" -fill none -stroke '#C79A52' -strokewidth 6 -draw "line 66,68 80,90" \
    -draw "arc 70,80 94,98 0,180" -stroke '#D8DEEE' -strokewidth 3 -draw "line 38,18 64,66" "PNG32:$1"; }
codecard() { im -size 100x100 xc:none -fill '#E6D07A' -stroke '#3A2A0A' -strokewidth 3 \
    -draw "roundrectangle 6,22 93,77 6,6" -fill '#3A2A0A' -stroke none -font DejaVu-Sans-Bold -pointsize 26 \
    -gravity center -annotate +0+0 '7295' "PNG32:$1"; }
oilcan() { im -size 100x100 xc:none -fill '#B89A3A' -stroke '#F0E2B0' -strokewidth 3 \
    -draw "roundrectangle 14,42 66,92 8,8" -draw "polygon 26,42 54,42 46,28 34,28" -fill none -strokewidth 6 \
    -stroke '#B89A3A' -draw "line 62,52 94,20" -stroke '#F0E2B0' -strokewidth 2 -draw "line 66,56 96,24" \
    -fill '#5A4A1A' -stroke none -draw "rectangle 22,60 58,72" "PNG32:$1"; }
wick() { im -size 100x100 xc:none -fill none -stroke '#3A2E20' -strokewidth 13 -draw "arc 12,12 88,88 180,450" \
    -draw "arc 30,30 70,70 0,300" -draw "line 12,50 6,94" -stroke "$2" -strokewidth 8 \
    -draw "arc 12,12 88,88 180,450" -draw "arc 30,30 70,70 0,300" -draw "line 12,50 6,94" "PNG32:$1"; }
lenses() {
    out=$1; n=$2
    # The bar knows how many lenses are carried, not which: a part set shows them as plain glass.
    glass=
    [ "$n" -ge 3 ] || glass='#A9C4CF'
    set --
    i=0
    for colour in '#D8403A' '#E8A030' '#3AAA5A'; do
        [ $i -lt "$n" ] || break
        x=$((26 + i * 24)); y=$((30 + (i % 2) * 26))
        set -- "$@" -fill "${glass:-$colour}" -draw "circle $x,$y $x,$((y - 22))"
        i=$((i + 1))
    done
    im -size 100x100 xc:none -stroke '#F4ECD8' -strokewidth 4 "$@" "PNG32:$out"
}
for item in umbrella codecard oilcan; do
    $item "$ic/$item.png"
done
wick "$ic/wick.png" '#F0E8D0'
wick "$ic/oiled_wick.png" '#D89A2E'
lenses "$ic/lens.png" 3
for item in umbrella codecard oilcan wick oiled_wick lens; do
    im "$ic/$item.png" -resize 56x56 "PNG32:$ic/icon_${item}_sm.png"
    im "$ic/$item.png" -resize 96x96 "PNG32:$ic/icon_${item}_lg.png"
    rm -f "$ic/$item.png"
done
for n in 1 2 3; do
    lenses "$ic/lens$n.png" $n
    im "$ic/lens$n.png" -resize 56x56 "PNG32:$ic/icon_lens_sm_$n.png"
    rm -f "$ic/lens$n.png"
done
# A lens handed over on its own shows alone in the box that gives it.
for lens in amber:E8A030 green:3AAA5A; do
    im -size 100x100 xc:none -stroke '#F4ECD8' -strokewidth 4 -fill "#${lens#*:}" -draw "circle 50,50 50,20" \
        -fill '#FFFFFF60' -stroke none -draw "ellipse 40,40 9,6 0,360" -resize 96x96 \
        "PNG32:$ic/icon_lens_${lens%%:*}_lg.png"
done

# The platform's things, at their size in the room.
gear "$r1/gear.png"
im "$r1/gear.png" -resize 32x32 "PNG32:$r1/gear.png"
wrench "$r1/wrench.png"
im "$r1/wrench.png" -resize 60x60 "PNG32:$r1/wrench.png"
brasskey "$r1/brasskey.png"
im "$r1/brasskey.png" -resize 44x44 "PNG32:$r1/brasskey.png"
im -size 80x170 xc:none -fill '#5C3A21' -stroke '#2B1A0E' -strokewidth 4 -draw "rectangle 2,2 77,167" \
    -fill '#7A5233' -draw "rectangle 12,14 67,74" -draw "rectangle 12,92 67,154" -fill '#D4A93C' \
    -draw "circle 64,88 64,94" "PNG32:$r1/door.png"
# The same door standing open: the dark room behind it and the door's edge swung in on its hinges.
im -size 80x170 xc:none -fill '#140E09' -stroke '#2B1A0E' -strokewidth 4 -draw "rectangle 2,2 77,167" \
    -stroke none -fill '#2A1D12' -draw "rectangle 6,140 73,163" -fill '#5C3A21' -stroke '#2B1A0E' \
    -strokewidth 3 -draw "polygon 3,3 22,14 22,156 3,166" -fill '#D4A93C' -stroke none \
    -draw "circle 17,88 17,92" "PNG32:$r1/door_open.png"
im -size 40x120 xc:none -stroke '#3B3F46' -strokewidth 8 -draw "line 20,112 20,20" -stroke none \
    -fill '#B03A2E' -draw "circle 20,16 20,4" -fill '#22272E' -draw "rectangle 8,104 32,118" "PNG32:$r1/lever.png"
im -size 100x40 xc:none -fill '#6B4A2B' -stroke '#2B1A0E' -strokewidth 3 -draw "rectangle 2,2 97,37" \
    -fill '#D4A93C' -draw "rectangle 40,16 60,22" "PNG32:$r1/drawer.png"
im -size 40x50 xc:none -fill '#9FC2C8A0' -stroke '#3C5A60' -strokewidth 3 -draw "roundrectangle 4,8 35,47 6,6" \
    -fill '#6B4A2B' -draw "rectangle 8,2 31,10" -fill '#C84E3A' -stroke none -draw "rectangle 8,24 31,45" \
    "PNG32:$r1/jar_full.png"
im -size 40x50 xc:none -fill '#9FC2C8A0' -stroke '#3C5A60' -strokewidth 3 -draw "roundrectangle 4,8 35,47 6,6" \
    -fill '#6B4A2B' -draw "rectangle 8,2 31,10" "PNG32:$r1/jar_empty.png"
im -size 70x50 xc:none -fill '#4A5A3A' -stroke '#22272E' -strokewidth 3 -draw "rectangle 2,8 67,47" \
    -fill '#D4A93C' -stroke none -draw "rectangle 30,22 40,34" "PNG32:$r1/lockbox.png"
