#!/bin/sh
# Makes the sample game's UI pictures with ImageMagick: make_images.sh <content folder>.
# Writes <folder>/ui_img/*.png.
set -eu
out=${1:?usage: make_images.sh <content folder>}
img="$out/ui_img"
mkdir -p "$img"
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
im() { convert "$@"; }

# The text box caret: a thin white bar.
im -size 2x16 xc:white "PNG32:$img/cursor.png"

# The start-up and menu backdrops, with the game's name, are lettered in each language (content/lettering);
# the menu's backdrop also lies here without words, for the menu panel loaded without the game's sprite sets.
im -size 1024x768 gradient:'#2E4A62'-'#7FA7B5' \
    -fill '#FFFFFF14' -draw "circle 900,700 900,980" -draw "circle 120,120 120,300" "PNG32:$img/menu_bg.png"

# The veil behind open popups: a translucent dark blue, stretched over the screen.
im -size 8x8 xc:'rgba(8,16,24,0.62)' "PNG32:$img/dim.png"

# The loading bar: an empty trough and the full bar, both with rounded ends.
im -size 512x32 xc:none -fill '#0E1821C0' -stroke '#C9B98A' -strokewidth 2 \
    -draw "roundrectangle 1,1 510,30 14,14" "PNG32:$img/bar_empty.png"
im -size 512x32 xc:none \( -size 512x32 gradient:'#FFE9A3'-'#D49A2A' \) \
    \( -size 512x32 xc:black -fill white -draw "roundrectangle 3,3 508,28 12,12" \) \
    -delete 0 -alpha off -compose CopyOpacity -composite "PNG32:$img/bar_full.png"

# Menu and dialog buttons in three states; transparent corners make their hit masks round.
button() { # fill, border, file
    im -size 256x56 xc:none -fill "$1" -stroke "$2" -strokewidth 3 \
        -draw "roundrectangle 2,2 253,53 18,18" "PNG32:$img/$3"
}
button '#F3E6C4' '#7A5B2E' button_off.png
button '#FFF6DE' '#D49A2A' button_over.png
button '#D8C59C' '#5A4020' button_down.png
# The main menu's buttons are dark: the menu colours their labels white, or grey once a chapter is done,
# and either must read on every state of the button (grey halves the face as well). The pointer brightens
# the frame and lifts the face a little.
button '#1C2633' '#C9B98A' menu_button_off.png
button '#222E3E' '#FFD36A' menu_button_over.png
button '#121922' '#8A7A50' menu_button_down.png

# The nine pieces of the dialog frame: a 48 x 48 rounded panel cut into 16 x 16 cells.
im -size 48x48 xc:none -fill '#F8F1DC' -stroke '#7A5B2E' -strokewidth 3 \
    -draw "roundrectangle 1,1 46,46 12,12" -crop 16x16 +repage "PNG32:$img/dialog_%d.png"
n=0
for piece in tl tc tr cl cc cr bl bc br; do
    mv "$img/dialog_$n.png" "$img/dialog_$piece.png"
    n=$((n + 1))
done

# A spinning dot: eight frames side by side, and the same stacked for a vertical strip.
frames=""
for i in 0 1 2 3 4 5 6 7; do
    x=$(awk "BEGIN { printf \"%d\", 16 + 10 * cos($i * 3.14159 / 4) }")
    y=$(awk "BEGIN { printf \"%d\", 16 + 10 * sin($i * 3.14159 / 4) }")
    im -size 32x32 xc:none -fill '#F3E6C4' -draw "circle $x,$y $((x + 4)),$y" "PNG32:$img/spin_$i.png"
    frames="$frames $img/spin_$i.png"
done
# shellcheck disable=SC2086
im $frames +append +repage "PNG32:$img/spinner.png"
# shellcheck disable=SC2086
im $frames -append +repage "PNG32:$img/spinner_tall.png"
rm -f $frames

# Check box pictures.
im -size 24x24 xc:none -fill '#F8F1DC' -stroke '#7A5B2E' -strokewidth 2 -draw "roundrectangle 1,1 22,22 4,4" \
    "PNG32:$img/check_off.png"
im "$img/check_off.png" -stroke '#2E6A3A' -strokewidth 3 -draw "line 5,12 10,18" -draw "line 10,18 19,5" \
    "PNG32:$img/check_on.png"

# The settings menus: a volume slider's groove and thumb, speaker icons for "sound on" and "off", list
# arrows, the dark list rows that the white and grey names stand out on, and the flags of the languages.
# The groove is drawn half a thumb wider than the slider at each end (the thumb's centre runs from end to
# end), and the slider itself is a plain stretch of the same groove without ends, laid over it.
im -size 256x24 xc:none -fill '#5A4020' -stroke '#3A2A18' -strokewidth 1 \
    -draw "roundrectangle 4,8 251,15 4,4" "PNG32:$img/slider_track.png"
im -size 256x24 xc:none -fill '#5A4020' -stroke none -draw "rectangle 0,8 255,15" -stroke '#3A2A18' \
    -strokewidth 1 -draw "line 0,8 255,8" -draw "line 0,15 255,15" "PNG32:$img/slider_bar.png"
im -size 20x28 xc:none -fill '#D49A2A' -stroke '#5A4020' -strokewidth 2 \
    -draw "roundrectangle 2,2 17,25 5,5" "PNG32:$img/slider_thumb.png"
im -size 24x24 xc:none -fill '#5A4020' -draw "polygon 3,9 8,9 14,4 14,20 8,15 3,15" \
    "PNG32:$img/speaker_off.png"
im "$img/speaker_off.png" -fill none -stroke '#2E6A3A' -strokewidth 2 -draw "arc 9,6 21,18 -60,60" \
    "PNG32:$img/speaker_on.png"
im "$img/speaker_off.png" -fill none -stroke '#A03020' -strokewidth 2 -draw "line 16,8 22,16" \
    -draw "line 22,8 16,16" "PNG32:$img/speaker_off.png"
im -size 32x32 xc:none -fill '#F3E6C4' -stroke '#7A5B2E' -strokewidth 2 -draw "polygon 16,5 28,25 4,25" \
    "PNG32:$img/arrow_up.png"
im "$img/arrow_up.png" -flip "PNG32:$img/arrow_down.png"
# List rows (profiles, languages): the game writes the chosen row white and the others grey, so the rows are
# dark enough for grey text (4.5:1 at the least); the pointer brightens the frame, not the face.
im -size 256x40 xc:none -fill '#120C06' -draw "roundrectangle 1,1 254,38 10,10" "PNG32:$img/row.png"
im -size 256x40 xc:none -fill '#120C06' -stroke '#D49A2A' -strokewidth 2 \
    -draw "roundrectangle 1,1 254,38 10,10" "PNG32:$img/row_over.png"
im -size 48x32 xc:'#0055A4' -fill white -draw "rectangle 16,0 31,31" -fill '#EF4135' -draw "rectangle 32,0 47,31" \
    -fill none -stroke '#3A2A18' -strokewidth 1 -draw "rectangle 0,0 47,31" "PNG32:$img/flag_french.png"
im -size 48x32 xc:white -fill '#CE1124' -draw "rectangle 20,0 27,31" -draw "rectangle 0,12 47,19" \
    -fill none -stroke '#3A2A18' -strokewidth 1 -draw "rectangle 0,0 47,31" "PNG32:$img/flag_english.png"

# The nine pieces of the text entry field and of the lists written in white and grey (the hidden-object
# list, the goals drawer): dark enough for grey text, and for the light caret.
im -size 48x48 xc:none -fill '#120C06' -stroke '#D49A2A' -strokewidth 2 \
    -draw "roundrectangle 1,1 46,46 8,8" -crop 16x16 +repage "PNG32:$img/field_%d.png"
n=0
for piece in tl tc tr cl cc cr bl bc br; do
    mv "$img/field_$n.png" "$img/field_$piece.png"
    n=$((n + 1))
done

# The credits: a night backdrop, and bands at the top and the bottom that the rows slide under.
im -size 1024x768 gradient:'#0B1420'-'#1B2B3A' -fill '#FFFFFF0C' -draw "circle 760,420 760,700" \
    "PNG32:$img/credits_bg.png"
im -size 1024x72 xc:'#0B1420' -size 1024x40 gradient:'#0B1420FF'-'#0B142000' -append \
    "PNG32:$img/credits_top.png"
im -size 1024x40 gradient:'#1B2B3A00'-'#1B2B3AFF' -size 1024x72 xc:'#1B2B3A' -append \
    "PNG32:$img/credits_bottom.png"

# Screen border bars for wide screens.
im -size 256x768 gradient:'#1B2B3A'-'#2E4A62' -fill '#FFFFFF10' -draw "circle 128,384 128,600" \
    "PNG32:$img/border_left.png"
im "$img/border_left.png" -flop "PNG32:$img/border_right.png"

# The journal: page pictures on parchment (Mr Fettle's note's and the code card's, with words, are lettered
# in each language, content/lettering), and the goal pictures and history marks.
# Pip's tin, open and empty but for his folded note: a picture without words.
im -size 256x192 gradient:'#F6EBCF'-'#DCC79A' -fill none -stroke '#7A5B2E' -strokewidth 3 \
    -draw "rectangle 4,4 251,187" -fill '#8E2E24' -stroke '#5A1C16' -strokewidth 3 \
    -draw "polygon 150,40 226,58 214,96 138,78" -fill '#B03A2E' -draw "roundrectangle 40,92 190,164 8,8" \
    -fill '#6E241C' -draw "roundrectangle 48,98 182,122 6,6" -fill '#D8B050' -stroke none \
    -draw "rectangle 40,128 190,136" -fill '#FBF6E6' -stroke '#9A8A6A' -strokewidth 2 \
    -draw "polygon 78,70 150,58 160,104 88,116" -stroke '#6A5A8A' -strokewidth 2 \
    -draw "line 92,78 140,70" -draw "line 95,88 146,80" -draw "line 98,98 132,92" "PNG32:$img/jn003_tin.png"
im -size 128x128 xc:none -fill '#F3D27A' -stroke '#7A5B2E' -strokewidth 4 -draw "circle 64,56 64,20" \
    -fill '#7A5B2E' -draw "rectangle 52,92 76,118" "PNG32:$img/goal_lamp.png"
im -size 32x32 xc:none -fill '#4C8A3C' -stroke '#F3E6C4' -strokewidth 2 -draw "circle 16,16 16,3" \
    -stroke '#F3E6C4' -strokewidth 3 -draw "line 9,16 14,22" -draw "line 14,22 24,10" \
    "PNG32:$img/btn_goal_complete.png"
im -size 32x32 xc:none -fill '#8A6A3C' -stroke '#F3E6C4' -strokewidth 2 -draw "circle 16,16 16,3" \
    "PNG32:$img/btn_goal_incomplete.png"
# The goal list's tick boxes: ticked (done) and empty.
im -size 32x32 xc:none -fill '#F6EBCF' -stroke '#5B3714' -strokewidth 2 -draw "rectangle 4,4 27,27" \
    -stroke '#2E6B24' -strokewidth 4 -draw "line 8,16 14,23" -draw "line 14,23 26,6" \
    "PNG32:$img/jn001_check_001.png"
im -size 32x32 xc:none -fill '#F6EBCF' -stroke '#5B3714' -strokewidth 2 -draw "rectangle 4,4 27,27" \
    "PNG32:$img/jn001_check_002.png"
# The game screen's journal button: a closed book, and an open one while there are unread pages.
book() { # file, cover colour, open
    if [ "$3" = open ]; then
        im -size 64x64 xc:none -fill "$2" -stroke '#3B2A14' -strokewidth 2 \
            -draw "polygon 4,16 31,12 31,56 4,52" -draw "polygon 33,12 60,16 60,52 33,56" \
            -stroke '#7A5B2E' -strokewidth 1 -draw "line 9,24 27,22" -draw "line 9,32 27,30" \
            -draw "line 37,22 55,24" -draw "line 37,30 55,32" "PNG32:$img/$1.png"
    else
        im -size 64x64 xc:none -fill "$2" -stroke '#3B2A14' -strokewidth 2 \
            -draw "roundrectangle 12,6 52,58 4,4" -fill '#F6EBCF' -draw "rectangle 44,10 50,54" \
            "PNG32:$img/$1.png"
    fi
}
book ui_morvjournal_001 '#7A4A22' closed
book ui_morvjournal_002 '#9A6232' closed
book ui_morvjournalopen_001 '#F6EBCF' open
book ui_morvjournalopen_002 '#FFF6DE' open
