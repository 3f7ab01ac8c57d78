#!/bin/sh
# Makes the pictures of the van's five exchange puzzles: the torn poster (lp20), the button box (lp21),
# the stamp album (lp22), the label rack with its levers (lp23) and the pantry jars (lp24), each on a
# grey-green wall with the way out: make_lp_swaps.sh <content folder>.
set -eu
out=${1:?usage: make_lp_swaps.sh <content folder>}
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }
exit_down() { # folder
    im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
        -draw "polygon 10,10 90,10 50,52" "PNG32:$1/exit_down.png"
}
wall() { # folder, then drawing arguments over the wall
    dir=$1
    shift
    im -size 1024x768 gradient:'#56664F'-'#2E382B' "$@" "PNG32:$dir/wall.png"
    exit_down "$dir"
}
for n in 20 21 22 23 24; do mkdir -p "$out/lp$n"; done

# --- lp20: a railway poster torn into six tiles; a tile goes back only within its own row.
d="$out/lp20"
wall "$d" -fill '#3A4636' -draw "rectangle 268,188 756,518"
# The poster's tiles are lettered in each language (content/lettering).

# --- lp21: a button box; brass buttons belong in the left tray, jet ones in the right.
# The wall with the trays' names is lettered in each language (content/lettering).
d="$out/lp21"
exit_down "$d"
button() { # file, face colour, rim colour, holes
    im -size 90x90 xc:none -fill "$2" -stroke "$3" -strokewidth 4 -draw "circle 45,45 45,6" \
        -fill none -stroke "$3" -strokewidth 2 -draw "circle 45,45 45,20" -stroke none -fill '#00000000' \
        "PNG32:$d/$1.png"
    case $4 in
        2) im "$d/$1.png" \( -size 90x90 xc:none -fill black -draw "circle 36,45 36,50" -draw "circle 54,45 54,50" \) \
               -compose DstOut -composite "PNG32:$d/$1.png" ;;
        *) im "$d/$1.png" \( -size 90x90 xc:none -fill black -draw "circle 36,38 36,43" -draw "circle 54,38 54,43" \
               -draw "circle 36,54 36,59" -draw "circle 54,54 54,59" \) -compose DstOut -composite "PNG32:$d/$1.png" ;;
    esac
}
button brass1 '#D4AF37' '#7A5C12' 2
button brass2 '#C9A23A' '#6E5210' 4
button brass3 '#E0BE5A' '#7A5C12' 2
button jet1 '#2A2A2A' '#000000' 4
button jet2 '#3A3A3A' '#101010' 2
button jet3 '#202020' '#000000' 4

# --- lp22: a stamp album page; the stamps' pictures trade places, the stamps stay.
d="$out/lp22"
wall "$d" -fill '#E9E2CC' -stroke '#8A7A5A' -strokewidth 3 -draw "rectangle 312,150 712,590"
# (The stamps, with their values, are lettered in each language, content/lettering.)

# --- lp23: four luggage labels on a rack, and three levers that trade the labels beside them.
d="$out/lp23"
wall "$d" -fill '#4A321E' -draw "rectangle 190,180 864,190"
# (The labels, a letter each, are lettered in each language, content/lettering.)
im -size 60x100 xc:none -fill '#5A5F69' -stroke '#22272E' -strokewidth 3 -draw "rectangle 24,30 36,96" \
    -fill '#B03A2E' -draw "circle 30,22 30,6" "PNG32:$d/lever.png"

# --- lp24: five numbered jars on the pantry shelf, put back in the wrong order.
d="$out/lp24"
wall "$d" -fill '#6B4A2E' -draw "rectangle 170,450 880,466"
jar() { # file, colour, number
    im -size 110x150 xc:none -fill '#D8D2C0' -stroke '#6A6250' -strokewidth 3 -draw "rectangle 20,4 90,22" \
        -fill "$2" -draw "roundrectangle 6,20 104,146 14,14" -fill '#F3ECD4' -draw "rectangle 24,60 86,110" \
        -fill '#2A1A0A' -stroke none -font "$sans" -pointsize 40 -gravity center -annotate +0+10 "$3" \
        "PNG32:$d/$1.png"
}
jar jar1 '#B5651D' 1
jar jar2 '#8E2B22' 2
jar jar3 '#C9A94A' 3
jar jar4 '#3F6A26' 4
jar jar5 '#1F4E79' 5
