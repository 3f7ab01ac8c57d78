#!/bin/sh
# Makes the story slideshow's and the widget gallery's pictures (ImageMagick), sounds and music (SoX)
# and the gallery's clip (ffmpeg): make_story.sh <content folder>.
# Writes <folder>/story/*, <folder>/gallery/*, <folder>/cutscenes/vid_mail.avi, the story panel's
# pictures under <folder>/ui_img/, <folder>/sounds/vo_story_01.wav, story_whistle.wav and
# <folder>/music/theme_night.ogg.
set -eu
out=${1:?usage: make_story.sh <content folder>}
story="$out/story"
gallery="$out/gallery"
img="$out/ui_img"
mkdir -p "$story" "$gallery" "$img" "$out/sounds" "$out/music"
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
serifb=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -f "$serif" ] || serif=DejaVu-Serif
[ -f "$serifb" ] || serifb=DejaVu-Serif-Bold
[ -f "$bold" ] || bold=DejaVu-Sans-Bold
im() { convert "$@"; }

# --- The story panel -------------------------------------------------------------------------------
# Shown while a page has no picture yet.
im -size 1024x768 gradient:'#1a1f2b'-'#2c3444' "$img/blank_storyboard.jpg"
# A dark frame round the picture, open in the middle.
im -size 1024x768 xc:none -fill '#0d1118' -draw 'rectangle 0,0 1023,767' \
    -fill none -draw 'roundrectangle 24,24 999,743 22,22' \
    \( -size 1024x768 xc:white -fill black -draw 'roundrectangle 24,24 999,743 22,22' \) \
    -alpha off -compose CopyOpacity -composite \
    -fill none -stroke '#c9a45c' -strokewidth 3 -draw 'roundrectangle 24,24 999,743 22,22' \
    "PNG32:$img/story_frame.png"
# Behind the page text: a dark band, all but opaque so that nothing of the picture shows through the
# words, with a thin light edge.
im -size 512x128 xc:none -fill 'rgba(10,14,22,0.95)' -stroke 'rgba(201,164,92,0.8)' -strokewidth 2 \
    -draw 'roundrectangle 1,1 510,126 16,16' "PNG32:$img/story_textbox.png"
# Previous and next: round buttons with an arrow, in three states.
arrow() { # fill, ring, direction (left or right), file
    if [ "$3" = left ]; then tri='polygon 34,16 34,40 18,28'; else tri='polygon 22,16 22,40 38,28'; fi
    im -size 56x56 xc:none -fill "$1" -stroke "$2" -strokewidth 3 -draw 'circle 28,28 28,4' \
        -stroke none -fill '#1b2b3a' -draw "$tri" "PNG32:$img/$4"
}
for dir in left right; do
    arrow '#F3E6C4' '#7A5B2E' $dir story_${dir}_off.png
    arrow '#FFF6DE' '#D49A2A' $dir story_${dir}_over.png
    arrow '#D8C59C' '#5A4020' $dir story_${dir}_down.png
done

# --- The pages' pictures ---------------------------------------------------------------------------
# (The company's letter, with the company's name at its head, is lettered in each language,
# content/lettering; its text is the string table's.)
# The moor at dusk, 1536 pixels wide for the pan, cut into three tiles: sky, hills, the line and the
# local train's lit windows. The train runs well above the band of the page's text, zoomed in or not.
im -size 1536x768 gradient:'#f2a65a'-'#3b2f4a' \
    -fill '#2d2a3a' -draw 'polygon 0,400 260,350 560,385 900,330 1240,380 1536,350 1536,768 0,768' \
    -fill '#1d1b26' -draw 'polygon 0,470 400,440 800,460 1200,435 1536,455 1536,768 0,768' \
    -stroke '#0f0e14' -strokewidth 4 -draw 'line 0,484 1536,472' -stroke none \
    -fill '#14121a' -draw 'roundrectangle 620,426 900,476 8,8' -draw 'rectangle 900,434 960,474' \
    -fill '#ffd27a' -draw 'rectangle 640,438 670,456' -draw 'rectangle 690,438 720,456' \
    -draw 'rectangle 740,438 770,456' -draw 'rectangle 790,438 820,456' -draw 'rectangle 840,438 870,456' \
    -fill 'rgba(255,255,255,0.35)' -draw 'circle 1300,160 1300,188' \
    -crop 512x768 +repage "$story/moor_%d.jpg"
# The dark halt: a platform edge, the shut booking hall and one unlit lamp post.
im -size 1024x768 gradient:'#0e1624'-'#1f2a3c' \
    -fill '#151c28' -draw 'polygon 0,560 1024,540 1024,768 0,768' \
    -fill '#222c3c' -draw 'rectangle 380,300 760,560' -fill '#2f3b50' -draw 'polygon 360,300 570,200 780,300' \
    -fill '#0b0f16' -draw 'rectangle 540,420 600,560' -draw 'rectangle 420,360 480,420' \
    -draw 'rectangle 660,360 720,420' \
    -fill '#0b0f16' -draw 'rectangle 200,260 210,560' -draw 'rectangle 186,240 224,262' \
    -fill '#efe3c6' -draw 'polygon 552,448 588,446 590,470 554,472' \
    "$story/halt.jpg"
# The halt's story: two old photographs in sepia with a pale worn edge. The navvies' camp: tents, a stone
# hut half built and the rails laid to it across the moor.
oldphoto() { # file, draw arguments
    file=$1
    shift
    im -size 1024x768 gradient:'#d8d0c0'-'#8a8070' "$@" \
        \( -size 1024x768 radial-gradient:'rgba(0,0,0,0)'-'rgba(0,0,0,0.6)' \) -composite \
        -fill none -stroke '#f4f0e4' -strokewidth 28 -draw 'rectangle 0,0 1023,767' \
        -colorspace Gray -colorspace sRGB -type TrueColor +level-colors '#2a1a0c','#f3e2c0' "$story/$file"
}
oldphoto halt_built.jpg \
    -fill '#6a6458' -draw 'polygon 0,470 300,430 640,460 1024,420 1024,768 0,768' \
    -stroke '#2a261e' -strokewidth 5 -draw 'line 0,640 1024,560' -draw 'line 0,700 1024,600' -stroke none \
    -fill '#7a7262' -draw 'polygon 620,380 820,420 820,520 620,520' -fill '#8a8272' -draw 'rectangle 620,330 700,380' \
    -fill '#2a261e' -draw 'rectangle 690,440 730,520' -stroke '#4a4438' -strokewidth 2 \
    -draw 'line 620,440 820,460' -draw 'line 620,480 820,490' -stroke none \
    -fill '#f0ead8' -draw 'polygon 140,520 210,420 280,520' -draw 'polygon 300,530 360,440 420,530' \
    -fill '#2a261e' -draw 'rectangle 180,450 186,560' -draw 'rectangle 520,420 528,560' \
    -draw 'circle 500,470 500,452' -draw 'rectangle 492,488 508,560'
# The first mail at the new halt: the booking hall, the signal box on its stilts, a lamp alight and the
# train's smoke over the line.
oldphoto halt_first_mail.jpg \
    -fill '#5a5448' -draw 'polygon 0,560 1024,540 1024,768 0,768' \
    -fill '#3a342a' -draw 'rectangle 180,340 520,560' -fill '#4a4438' -draw 'polygon 160,340 350,250 540,340' \
    -fill '#3a342a' -draw 'rectangle 640,260 780,380' -draw 'rectangle 650,380 662,560' \
    -draw 'rectangle 758,380 770,560' -fill '#fff4d0' -draw 'circle 712,310 712,292' \
    -fill '#2a261e' -draw 'roundrectangle 820,470 1024,550 10,10' -draw 'rectangle 860,420 890,470' \
    -fill 'rgba(240,234,216,0.7)' -draw 'circle 880,380 880,340' -draw 'circle 930,330 930,280' \
    -draw 'circle 990,290 990,240'

# --- The widget gallery ----------------------------------------------------------------------------
# Its backdrop: a quiet gradient with two soft circles.
im -size 1024x768 gradient:'#2E4A62'-'#7FA7B5' \
    -fill '#FFFFFF10' -draw "circle 900,700 900,980" -draw "circle 120,120 120,300" "$gallery/backdrop.jpg"
# Icons for the grid list: flat shapes with real alpha.
icon() { # file, draw arguments
    file=$1
    shift
    im -size 64x64 xc:none "$@" "PNG32:$gallery/$file"
}
icon icon_key.png -fill '#d4a72c' -stroke '#6b4f12' -strokewidth 2 -draw 'circle 18,32 18,20' \
    -draw 'rectangle 28,29 58,35' -draw 'rectangle 48,35 52,44' -fill none -draw 'circle 18,32 18,27'
icon icon_whistle.png -fill '#c0c6cc' -stroke '#4a5058' -strokewidth 2 -draw 'circle 38,36 38,20' \
    -draw 'rectangle 6,22 34,34'
icon icon_cup.png -fill '#e8e2d4' -stroke '#6b5b3e' -strokewidth 2 -draw 'polygon 12,16 44,16 40,54 16,54' \
    -fill none -draw 'ellipse 48,32 8,10 -90,90'
icon icon_lamp.png -fill '#ffcf5a' -stroke '#5a4020' -strokewidth 2 -draw 'polygon 20,14 44,14 50,48 14,48' \
    -fill '#5a4020' -draw 'rectangle 26,48 38,58'
icon icon_ticket.png -fill '#8fc1a9' -stroke '#2e5e4e' -strokewidth 2 -draw 'roundrectangle 6,18 58,46 6,6' \
    -fill '#2e5e4e' -draw 'circle 16,32 16,28'
icon icon_bag.png -fill '#8a5a3a' -stroke '#3f2616' -strokewidth 2 -draw 'roundrectangle 10,22 54,56 8,8' \
    -fill none -draw 'arc 20,8 44,34 180,360'
# Row backgrounds of the lists: off, over, selected, disabled.
im -size 32x16 xc:'rgba(255,255,255,0.06)' "PNG32:$gallery/row_off.png"
im -size 32x16 xc:'rgba(212,154,42,0.35)' "PNG32:$gallery/row_over.png"
im -size 32x16 xc:'rgba(91,192,190,0.55)' "PNG32:$gallery/row_selected.png"
im -size 32x16 xc:'rgba(60,60,60,0.55)' "PNG32:$gallery/row_disabled.png"
# The drop-down's button and its open list.
im -size 32x32 xc:none -fill '#F3E6C4' -stroke '#7A5B2E' -strokewidth 2 -draw 'roundrectangle 1,1 30,30 6,6' \
    -stroke none -fill '#1b2b3a' -draw 'polygon 9,12 23,12 16,21' "PNG32:$gallery/drop_button.png"
im -size 32x32 xc:'rgba(27,43,58,0.95)' -fill none -stroke '#C9A45C' -draw 'rectangle 0,0 31,31' \
    "PNG32:$gallery/drop_list.png"
# Calendar cells: weekday headings, two month shades and the today ring.
im -size 32x32 xc:'#3E6A7A' -fill none -stroke '#1B2B3A' -draw 'rectangle 0,0 31,31' "PNG32:$gallery/cal_weekday.png"
im -size 32x32 xc:'#2E4A62' -fill none -stroke '#1B2B3A' -draw 'rectangle 0,0 31,31' "PNG32:$gallery/cal_even.png"
im -size 32x32 xc:'#4A3E62' -fill none -stroke '#1B2B3A' -draw 'rectangle 0,0 31,31' "PNG32:$gallery/cal_odd.png"
im -size 32x32 xc:none -fill none -stroke '#FFD27A' -strokewidth 3 -draw 'rectangle 2,2 29,29' \
    "PNG32:$gallery/cal_today.png"
# The roller's three faces.
n=1
for colour in '#C0392B' '#27AE60' '#2980B9'; do
    im -size 64x64 xc:"$colour" -font "$bold" -pointsize 40 -fill white -gravity center -annotate +0+0 "$n" \
        "PNG32:$gallery/roller_$n.png"
    n=$((n + 1))
done
# The poly-line's segment: plain white, tinted by the line's colour.
im -size 4x4 xc:white "PNG32:$gallery/segment.png"
# The table's vertical scroll bar: a thin rail, and a thumb whose centre runs from end to end of it.
im -size 24x256 xc:none -fill '#2A1E12' -stroke '#C9A45C' -draw 'roundrectangle 8,0 15,255 3,3' \
    "PNG32:$gallery/bar_track.png"
im -size 24x16 xc:none -fill '#D49A2A' -stroke '#6B4A14' -draw 'roundrectangle 1,1 22,14 4,4' \
    "PNG32:$gallery/bar_thumb.png"
# The drag handle: a grip bar.
im -size 128x16 xc:'#7A5B2E' -fill '#F3E6C4' -draw 'rectangle 44,5 84,6' -draw 'rectangle 44,9 84,10' \
    "PNG32:$gallery/handle.png"
# The movie widget's clip: three seconds of a test pattern with a running counter, Motion JPEG in AVI.
ffmpeg -v error -y -f lavfi -i 'testsrc=size=160x120:rate=15' -t 3 \
    -c:v mjpeg -q:v 5 -pix_fmt yuvj420p -an -f avi "$gallery/clip.avi"
# The video story's clip: two seconds of the night sky drifting to the mail's lamp light.
mkdir -p "$out/cutscenes"
ffmpeg -v error -y -f lavfi \
    -i 'gradients=size=320x240:rate=15:c0=0x0b1020:c1=0x2c3444:c2=0xc9a45c:nb_colors=3:speed=0.05' -t 2 \
    -c:v mjpeg -q:v 5 -pix_fmt yuvj420p -an -f avi "$out/cutscenes/vid_mail.avi"

# --- Sounds and music ------------------------------------------------------------------------------
# The voice-over: no speech, a soft hummed phrase of a few notes.
sox -V1 -n -r 44100 -c 1 -t wav - synth 0.45 sine 196 : synth 0.45 sine 220 : synth 0.6 sine 247 : \
    synth 0.3 sine 220 : synth 0.9 sine 196 | sox -V1 - -b 16 "$out/sounds/vo_story_01.wav" \
    tremolo 5 30 fade q 0.05 2.7 0.4 gain -10
# A distant locomotive whistle: two square tones with a fade.
sox -V1 -n -r 44100 -c 1 -t wav - synth 0.5 square 660 square 880 | sox -V1 - -b 16 \
    "$out/sounds/story_whistle.wav" remix - lowpass 2500 fade q 0.05 0.5 0.3 gain -14
# The night theme: a 20-second loop of slow minor chords, stereo Vorbis.
sox -V1 -n -r 44100 -c 2 -t wav - \
    synth 5 pluck A3 pluck C4 pluck E4 : synth 5 pluck F3 pluck A3 pluck C4 : \
    synth 5 pluck C3 pluck E3 pluck G3 : synth 5 pluck E3 pluck G#3 pluck B3 | \
    sox -V1 - "$out/music/theme_night.ogg" remix 1,2 1,2 fade 0 20 1.5 norm -8
