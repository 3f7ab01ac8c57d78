#!/bin/sh
# Makes the pictures of the booking hall's poster (mg004a: the torn timetable poster in nine pieces) and
# parcel scale (mg005a: the beam and four weights), and the signal box's track diagram (mg006a):
# make_swaps.sh <content folder>.
set -eu
out=${1:?usage: make_swaps.sh <content folder>}
ps="$out/mg004a"
sc="$out/mg005a"
mkdir -p "$ps" "$sc"
im() { convert "$@"; }
font=DejaVu-Sans-Bold

exit_down() {
    im -size 100x60 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
        -draw "polygon 50,56 94,20 66,20 66,4 34,4 34,20 6,20" "PNG32:$1"
}

# --- mg004a: the hall's panelled wall; the poster, whole, reads "MAIL 23:40", cut into 3 x 3 pieces.
im -size 1024x768 gradient:'#6A4A2C'-'#3A2816' "PNG32:$ps/wall.png"
im -size 450x450 xc:'#E8DFC4' -fill none -stroke '#5A3A1A' -strokewidth 10 -draw "rectangle 8,8 441,441" \
    -fill '#2A1E12' -stroke none -font "$font" -pointsize 54 -gravity north -annotate +0+40 "TIMETABLE" \
    -fill '#B0301E' -pointsize 96 -gravity center -annotate +0+10 "MAIL" \
    -fill '#2A1E12' -pointsize 70 -gravity south -annotate +0+50 "23:40" \
    -stroke '#8A7A5A' -strokewidth 3 -draw "line 40,130 410,130" -draw "line 40,330 410,330" \
    "PNG32:$ps/whole.png"
n=1
for row in 0 1 2; do
    for col in 0 1 2; do
        im "$ps/whole.png" -crop "150x150+$((col * 150))+$((row * 150))" +repage \
            -fill none -stroke '#6A5A3A' -strokewidth 2 -draw "rectangle 0,0 149,149" "PNG32:$ps/poster_00$n.png"
        n=$((n + 1))
    done
done
rm -f "$ps/whole.png"
exit_down "$ps/exit_down.png"

# --- mg005a: the parcel scale, a counter scale: two pans on posts over its case, which hides the beam,
# and a needle on a dial between the pans that leans toward the heavier pan and stands upright when they
# balance. The needle ("beam.png") turns about its picture's middle, the dial's pivot at (512, 400), and
# sweeps the dial's upper half only: the word LEVEL stands under the pivot, where it is never covered.
im -size 1024x768 gradient:'#5C5044'-'#2E2820' -fill '#4A3A2A' -stroke '#1A140E' -strokewidth 4 \
    -draw "roundrectangle 130,500 894,620 14,14" -fill '#3A3026' -draw "rectangle 280,490 300,500" \
    -draw "rectangle 724,490 744,500" -fill '#8A7A5A' -draw "rectangle 150,470 430,490" \
    -draw "rectangle 594,470 874,490" \
    -fill '#F0E6C8' -stroke '#3A2A10' -strokewidth 4 -draw "circle 512,400 512,306" \
    -stroke '#3A2A10' -strokewidth 3 -draw "line 512,306 512,326" -draw "line 446,334 458,346" \
    -draw "line 578,334 566,346" -draw "line 418,400 436,400" -draw "line 606,400 588,400" \
    -fill '#B0301E' -stroke none -draw "polygon 500,300 524,300 512,316" \
    -fill '#2A1A0A' -font "$font" -pointsize 22 -annotate +442+450 'L' -annotate +566+450 'R' \
    -pointsize 18 -annotate +482+474 'LEVEL' "PNG32:$sc/stand.png"
im -size 40x200 xc:none -fill '#1A1A1A' -stroke '#1A1A1A' -strokewidth 2 -draw "polygon 20,14 26,100 14,100" \
    -fill '#B08A3A' -stroke '#3A2A10' -strokewidth 2 -draw "circle 20,100 20,88" "PNG32:$sc/beam.png"
for kg in 1 2 3 4; do
    im -size 110x110 xc:none -fill '#A8845A' -stroke '#4A3218' -strokewidth 4 -draw "rectangle 8,20 102,106" \
        -stroke '#E8D9A8' -strokewidth 6 -draw "line 55,20 55,106" -fill '#1A1208' -stroke none \
        -font "$font" -pointsize 30 -gravity center -annotate +0+8 "${kg}kg" "PNG32:$sc/weight_$kg.png"
done
exit_down "$sc/exit_down.png"

# --- mg006a: the signal box's track diagram: a pale board with the places marked, the mail platform at
# place 3 and the goods yard at place 5 named under their places (the yard's name in two lines, clear of the
# board's edge); three tokens and a piece of track the game repeats along each link. Places (pixels): 1 (184,430) 2 (348,430) 3 (512,430) 4 (676,430) 5 (840,430) 6 (512,230).
dg="$out/mg006a"
mkdir -p "$dg"
im -size 1024x768 gradient:'#2F4A3A'-'#1B2A22' -fill '#C9D6CF' -stroke '#14201A' -strokewidth 6 \
    -draw "roundrectangle 80,120 944,620 16,16" -fill none -stroke '#7A8A82' -strokewidth 3 \
    -draw "circle 184,430 184,470" -draw "circle 348,430 348,470" -draw "circle 512,430 512,470" \
    -draw "circle 676,430 676,470" -draw "circle 840,430 840,470" -draw "circle 512,230 512,270" \
    -fill '#14201A' -stroke none -font "$font" -pointsize 26 -gravity northwest \
    -annotate +392+492 "MAIL PLATFORM" -annotate +787+492 "GOODS" -annotate +800+524 "YARD" \
    -pointsize 34 -annotate +392+150 "DOWN MAIN" \
    "PNG32:$dg/board.png"
im -size 64x16 xc:none -fill '#5A3A22' -draw "rectangle 4,0 12,15" -draw "rectangle 28,0 36,15" \
    -draw "rectangle 52,0 60,15" -fill '#2A2A2A' -draw "rectangle 0,3 63,5" -draw "rectangle 0,10 63,12" \
    "PNG32:$dg/track.png"
token() { # file, body colour, label
    im -size 110x60 xc:none -fill "$2" -stroke '#101010' -strokewidth 3 -draw "roundrectangle 4,6 105,46 6,6" \
        -fill '#101010' -draw "circle 26,50 26,58" -draw "circle 84,50 84,58" -fill '#F0E6C8' -stroke none \
        -font "$font" -pointsize 18 -gravity center -annotate +0-6 "$3" "PNG32:$1"
}
token "$dg/engine.png" '#2A2A2A' "ENGINE"
token "$dg/van.png" '#B0301E' "MAIL"
token "$dg/wagon.png" '#7A5A32' "GOODS"
exit_down "$dg/exit_down.png"

# The diagram board on the signal box's wall, a thing to click: the lines as the close-up shows them, with
# the trucks where the close-up starts them (engine, mail van, goods wagon on places 1, 2 and 3), and once
# the points are set, where it leaves them (the engine at the mail platform, the van on the upper line,
# the wagon in the yard).
mkdir -p "$out/rm003"
board() { # file, then the engine's, the van's and the wagon's rectangles
    im -size 784x240 xc:'#C9D6CF' -fill none -stroke '#14201A' -strokewidth 4 -draw "rectangle 2,2 781,237" \
        -stroke '#3A4A42' -strokewidth 6 -draw "line 40,150 744,150" -draw "line 220,150 330,70" \
        -draw "line 330,70 454,70" -draw "line 454,70 564,150" -fill '#2A2A2A' -stroke none \
        -draw "rectangle $2" -fill '#B0301E' -draw "rectangle $3" -fill '#7A5A32' -draw "rectangle $4" "PNG32:$1"
}
board "$out/rm003/diagram.png" 80,136,120,164 240,136,280,164 380,136,420,164
board "$out/rm003/diagram_set.png" 380,136,420,164 372,56,412,84 680,136,720,164

# The oil can that was under the parcel on the booking hall's scale.
mkdir -p "$out/rm002"
im -size 56x50 xc:none -fill '#5A6A4A' -stroke '#1E2418' -strokewidth 3 -draw "roundrectangle 6,18 40,47 5,5" \
    -draw "line 38,24 54,6" -fill '#8A7A3A' -draw "rectangle 16,10 30,18" "PNG32:$out/rm002/oilcan.png"
