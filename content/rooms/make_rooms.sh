#!/bin/sh
# Makes the first rooms' pictures, the cursors, and the rooms' sounds:
# make_rooms.sh <content folder>. Every picture with a hit test has a real alpha channel.
set -eu
out=${1:?usage: make_rooms.sh <content folder>}
r1="$out/rm001"
r2="$out/rm002"
cur="$out/cursors"
mkdir -p "$r1" "$r2" "$cur" "$out/ui_img" "$out/sounds"
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
im() { convert "$@"; }

# --- rm001, the platform at night (1600 x 768): night blue and lamp amber.
im -size 1600x768 gradient:'#0B1430'-'#2A3F66' \
    -fill '#F5F1D8' -draw "circle 1320,110 1320,150" \
    -fill '#FFFFFF90' -draw "point 120,60" -draw "point 300,140" -draw "point 520,80" -draw "point 760,40" \
    -draw "point 980,120" -draw "point 1150,70" -draw "point 1480,160" -draw "point 640,190" \
    "PNG32:$r1/sky.png"
# The rain puddle on the platform: a hole through the sky and the platform where the water behind them shows.
puddle() {
    im "$1" \( -size 1600x768 xc:none -fill black -draw "ellipse 790,600 75,15 0,360" \) -compose DstOut \
        -composite "PNG32:$1"
}
puddle "$r1/sky.png"
im -size 1600x768 xc:none \
    -fill '#3B3F46' -draw "polygon 0,560 1600,540 1600,768 0,768" \
    -fill '#5A5F69' -draw "polygon 0,560 1600,540 1600,556 0,576" \
    -fill '#2B2118' -draw "rectangle 0,700 1600,712" -draw "rectangle 0,740 1600,752" \
    -fill '#1E242C' -draw "rectangle 250,240 262,560" -draw "rectangle 760,230 772,552" \
    -draw "rectangle 1270,220 1282,546" \
    -fill '#1E242C' -draw "rectangle 220,232 292,246" -draw "rectangle 730,222 802,236" \
    -draw "rectangle 1240,212 1312,226" \
    -fill '#5C3A21' -draw "rectangle 540,500 700,512" -draw "rectangle 548,512 556,548" \
    -draw "rectangle 684,512 692,548" -draw "rectangle 540,470 700,478" \
    -fill '#2E3440' -draw "polygon 1360,300 1560,300 1560,560 1360,560" \
    -fill '#3C4452' -draw "rectangle 1380,320 1540,340" -draw "rectangle 1380,360 1540,380" \
    -draw "rectangle 1380,400 1540,420" -draw "rectangle 1380,440 1540,460" \
    "PNG32:$r1/platform.png"
puddle "$r1/platform.png"
# (The station's sign, with its name, is lettered in each language, content/lettering.)
# The lamps' glow, drawn additively: soft amber light fading to nothing.
im -size 1600x768 xc:none \
    -fill 'rgba(255,190,90,0.22)' -draw "circle 256,232 376,232" -draw "circle 766,222 886,222" \
    -draw "circle 1276,212 1396,212" \
    -fill 'rgba(255,210,120,0.40)' -draw "circle 256,232 306,232" -draw "circle 766,222 816,222" \
    -draw "circle 1276,212 1326,212" -blur 0x18 "PNG32:$r1/lampglow.png"
# The night over the platform while its lamps are out: a dark blue veil.
im -size 1600x768 xc:'rgba(4,8,24,0.5)' "PNG32:$r1/night.png"
# Exits: arrows on posts with transparent surroundings.
im -size 90x200 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 8,100 58,50 58,80 84,80 84,120 58,120 58,150" "PNG32:$r1/exit_left.png"
im -size 140x180 xc:none -fill '#4A4F5A' -draw "polygon 10,170 130,170 130,150 110,150 110,120 90,120 90,90 70,90 70,60 10,60" \
    -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 -draw "polygon 70,4 110,44 84,44 84,56 56,56 56,44 30,44" \
    "PNG32:$r1/exit_up.png"
im -size 80x110 xc:none -fill '#55606E' -stroke '#22272E' -strokewidth 3 -draw "roundrectangle 4,4 75,105 6,6" \
    -stroke none -fill '#C9B98A' -draw "rectangle 16,20 26,60" -draw "rectangle 34,20 44,60" \
    -draw "rectangle 52,20 62,60" -fill '#B03A2E' -draw "circle 40,85 40,92" "PNG32:$r1/switchbox.png"
# The guard's mirror: a ring with a hole in the middle, so a click in the hole misses.
im -size 110x110 xc:none -fill none -stroke '#2F3540' -strokewidth 30 -draw "circle 55,55 55,18" \
    -stroke '#8C96A8' -strokewidth 22 -draw "circle 55,55 55,18" "PNG32:$r1/mirror.png"
# The umbrella: its handle ends a few pixels above the picture's foot, where a click still reaches it.
im -size 60x200 xc:none -fill '#2C2C3A' -draw "polygon 30,6 56,70 4,70" \
    -stroke '#7A5B2E' -strokewidth 5 -draw "line 30,70 30,176" -fill none -draw "arc 30,166 50,192 0,180" \
    "PNG32:$r1/umbrella.png"
im -size 70x50 xc:none -fill '#F1E9D2' -stroke '#8A7A5A' -strokewidth 2 -draw "polygon 4,8 64,2 66,44 6,48" \
    -stroke '#5A4A3A' -strokewidth 1 -draw "line 14,16 54,12" -draw "line 14,24 54,20" -draw "line 14,32 46,29" \
    "PNG32:$r1/note.png"
im -size 60x40 xc:none -fill '#E6D07A' -stroke '#5A4A1A' -strokewidth 2 -draw "roundrectangle 2,2 57,37 4,4" \
    -font "$sans" -pointsize 14 -fill '#3A2A0A' -stroke none -gravity center -annotate +0+0 '7295' \
    "PNG32:$r1/codecard.png"
# The glowing items' pressed pictures: the same drawing, darker.
im "$r1/note.png" -modulate 70 "PNG32:$r1/note_pressed.png"
im "$r1/umbrella.png" -modulate 70 "PNG32:$r1/umbrella_pressed.png"

# --- rm002, the booking hall (1024 x 768): oak brown.
im -size 1024x768 gradient:'#4A2F1C'-'#2A1A0F' \
    -fill '#5C3B23' -draw "rectangle 0,380 1024,768" \
    -stroke '#3A2414' -strokewidth 4 -draw "line 0,380 1024,380" -draw "line 256,380 256,768" \
    -draw "line 512,380 512,768" -draw "line 768,380 768,768" \
    -fill '#6E4A2E' -stroke none -draw "rectangle 560,90 740,300" -fill '#1F1410' -draw "rectangle 575,110 725,280" \
    "PNG32:$r2/wall.png"
# The timetable poster is lettered in each language (content/lettering).
im -size 150x150 xc:none -fill '#3E4A3F' -stroke '#1C231D' -strokewidth 5 -draw "roundrectangle 4,4 145,145 10,10" \
    -fill '#C9A94A' -stroke '#5A4A1A' -strokewidth 3 -draw "circle 75,75 75,40" -draw "line 75,75 100,60" \
    "PNG32:$r2/safe.png"
im -size 560x220 xc:none -fill '#7A5233' -stroke '#3A2414' -strokewidth 4 -draw "rectangle 2,40 557,217" \
    -fill '#9A6A43' -draw "rectangle 2,20 557,44" \
    -fill '#E9DDB8' -stroke '#6A5A3A' -strokewidth 2 -draw "rectangle 60,0 140,24" -draw "rectangle 380,4 470,22" \
    "PNG32:$r2/counter.png"
im -size 120x160 xc:none -fill '#9C8A5A' -stroke '#3A2A14' -strokewidth 3 -draw "rectangle 54,40 66,150" \
    -draw "rectangle 20,146 100,156" -draw "line 10,40 110,40" -fill '#C9B98A' -draw "arc 0,40 40,70 0,180" \
    -draw "arc 80,40 120,70 0,180" "PNG32:$r2/scale.png"
im -size 90x200 xc:none -fill '#E8D9A8' -stroke '#3A2A14' -strokewidth 3 \
    -draw "polygon 82,100 32,50 32,80 6,80 6,120 32,120 32,150" "PNG32:$r2/exit_right.png"
# The counter's small things that the booking hall's actions move: a bell (the ticket and the window's
# sign are lettered in each language, content/lettering).
im -size 60x48 xc:none -fill '#C9A94A' -stroke '#5A4A1A' -strokewidth 2 -draw "arc 6,8 54,52 180,360" \
    -draw "rectangle 4,38 56,45" -draw "circle 30,6 30,2" "PNG32:$r2/bell.png"

# The veil behind a background scene a developer edits.
im -size 16x16 xc:'#141414' "PNG32:$out/ui_img/black_bg.png"

# --- Cursors: 32 x 32 pictures as one-frame cursor files (hot spot top left).
cursor() { # file, then the drawing arguments
    file=$1
    shift
    im -size 32x32 xc:none "$@" "ICO:$cur/$file.ani"
}
cursor cursor_01 -fill '#F3E6C4' -stroke '#1B2B3A' -strokewidth 2 -draw "polygon 2,2 2,26 9,19 14,30 18,28 13,17 22,17"
cursor cursor_02 -fill none -stroke '#F3E6C4' -strokewidth 4 -draw "circle 12,12 12,3" -draw "line 19,19 29,29"
cursor cursor_03 -fill '#F3E6C4' -stroke '#1B2B3A' -strokewidth 2 -draw "polygon 16,30 4,16 12,16 12,2 20,2 20,16 28,16"
cursor cursor_04 -fill '#F3E6C4' -stroke '#1B2B3A' -strokewidth 2 \
    -draw "roundrectangle 8,12 24,30 4,4" -draw "rectangle 11,2 15,14"
cursor cursor_05 -fill '#F3E6C4' -stroke '#1B2B3A' -strokewidth 2 -draw "polygon 16,2 28,16 20,16 20,30 12,30 12,16 4,16"
cursor cursor_06 -fill '#F3E6C4' -stroke '#1B2B3A' -strokewidth 2 -draw "polygon 2,16 16,4 16,12 30,12 30,20 16,20 16,28"
cursor cursor_07 -fill '#F3E6C4' -stroke '#1B2B3A' -strokewidth 2 -draw "polygon 30,16 16,4 16,12 2,12 2,20 16,20 16,28"
cursor cursor_12 -fill '#F3E6C4' -stroke '#1B2B3A' -strokewidth 2 -draw "rectangle 14,3 18,29" \
    -draw "rectangle 9,3 23,6" -draw "rectangle 9,26 23,29"

# --- Sounds of the rooms' ambience and footsteps (the night theme comes with the story's media).
tone() { sox -V1 -n -r 44100 -b 16 -c 1 "$@"; }
tone "$out/sounds/thunder_far.wav" synth 1.6 brownnoise lowpass 180 fade q 0.2 1.6 1.2 norm -6
tone "$out/sounds/owl.wav" synth 0.35 sine 420-380 : synth 0.5 sine 400-360 fade q 0.03 0.85 0.3 gain -10
tone "$out/sounds/step_platform.wav" synth 0.08 brownnoise lowpass 900 fade q 0.003 0.08 0.06 gain -6
tone "$out/sounds/step_wood.wav" synth 0.09 pinknoise lowpass 600 fade q 0.003 0.09 0.07 gain -6
tone "$out/sounds/creak.wav" synth 0.6 sawtooth 140-95 lowpass 800 fade q 0.05 0.6 0.3 gain -14
tone "$out/sounds/rain_loop.wav" synth 4 whitenoise lowpass 2500 fade h 0.5 4 0.5 norm -18
tone "$out/sounds/clock_tick.wav" synth 0.03 sine 2200 pad 0 0.97 gain -12
