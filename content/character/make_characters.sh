#!/bin/sh
# Makes the characters' layer pictures: make_characters.sh <content folder>. Each character is a body,
# a head, a strip of eyes that blink (16 frames, the last one closed), a closed mouth, a strip of a
# talking mouth and a strip of a laughing one, so that blinking and talking are frame swaps.
set -eu
out=${1:?usage: make_characters.sh <content folder>}
c="$out/character"
mkdir -p "$c"
im() { convert "$@"; }

# person <name> <dress> <dress edge> <skin> <hair>
person() {
    n=$1 dress=$2 edge=$3 skin=$4 hair=$5
    im -size 160x230 xc:none -fill "$dress" -stroke "$edge" -strokewidth 4 \
        -draw "polygon 40,4 120,4 156,226 4,226" \
        -fill "$skin" -stroke none -draw "rectangle 66,0 94,14" "PNG32:$c/${n}_body.png"
    im -size 110x120 xc:none -fill "$hair" -draw "ellipse 55,46 52,44 180,360" \
        -fill "$skin" -stroke "$edge" -strokewidth 3 -draw "circle 55,62 55,12" "PNG32:$c/${n}_head.png"
    eyes "$n" '#1E1E24'
    mouths "$n" '#7A2A22'
}

# eyes <name> <colour>: 16 frames of 70 x 20, open but for the last.
eyes() {
    n=$1 ink=$2
    im -size 70x20 xc:none -fill "$ink" -draw "circle 18,10 18,3" -draw "circle 52,10 52,3" "PNG32:$c/${n}_eyes_open.png"
    im -size 70x20 xc:none -stroke "$ink" -strokewidth 3 -draw "line 10,10 26,10" -draw "line 44,10 60,10" \
        "PNG32:$c/${n}_eyes_closed.png"
    set -- "$c/${n}_eyes_open.png" "$c/${n}_eyes_open.png" "$c/${n}_eyes_open.png" "$c/${n}_eyes_open.png"
    im "$@" "$@" "$@" "$1" "$1" "$1" "$c/${n}_eyes_closed.png" +append "PNG32:$c/${n}_blink.png"
}

# mouths <name> <colour>: closed (40 x 16), talking (4 frames) and laughing (4 frames).
mouths() {
    n=$1 ink=$2
    im -size 40x16 xc:none -stroke "$ink" -strokewidth 3 -draw "line 8,8 32,8" "PNG32:$c/${n}_mouth.png"
    im -size 40x16 xc:none -fill "$ink" -draw "ellipse 20,8 12,6 0,360" "PNG32:$c/${n}_mouth_open.png"
    im -size 40x16 xc:none -fill "$ink" -draw "ellipse 20,8 10,3 0,360" "PNG32:$c/${n}_mouth_half.png"
    im -size 40x16 xc:none -fill "$ink" -draw "arc 4,-8 36,14 0,180" "PNG32:$c/${n}_mouth_smile.png"
    im "$c/${n}_mouth.png" "$c/${n}_mouth_open.png" "$c/${n}_mouth_half.png" "$c/${n}_mouth_open.png" \
        +append "PNG32:$c/${n}_talk.png"
    im "$c/${n}_mouth_smile.png" "$c/${n}_mouth_open.png" "$c/${n}_mouth_smile.png" "$c/${n}_mouth_open.png" \
        +append "PNG32:$c/${n}_laugh.png"
    rm -f "$c/${n}_mouth_open.png" "$c/${n}_mouth_half.png" "$c/${n}_mouth_smile.png" "$c/${n}_eyes_open.png"
}

person ivy '#8E2F25' '#4A1510' '#F1C9A5' '#6B4328'
person pip '#3C6E3A' '#1F3A1E' '#F4D2B0' '#C9862E'
person wren '#2E3F66' '#141C30' '#E9BE98' '#2A2A2A'
person penhale '#5A4632' '#2C2218' '#E2B792' '#B8B8B8'

# The cat: a grey sitting body and a head with ears, with the same eyes and mouths.
im -size 160x230 xc:none -fill '#7C7F86' -stroke '#3A3C40' -strokewidth 4 -draw "ellipse 80,150 70,76 0,360" \
    -draw "line 140,200 156,120" "PNG32:$c/cat_body.png"
im -size 110x120 xc:none -fill '#8A8D94' -stroke '#3A3C40' -strokewidth 3 \
    -draw "polygon 14,50 24,4 50,30" -draw "polygon 96,50 86,4 60,30" -draw "circle 55,66 55,20" \
    "PNG32:$c/cat_head.png"
eyes cat '#2F6B2A'
mouths cat '#3A3C40'
