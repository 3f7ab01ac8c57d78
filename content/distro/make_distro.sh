#!/bin/sh
# Makes the splash pages' pictures with ImageMagick and the intro clip with ffmpeg:
# make_distro.sh <content folder>. Writes <folder>/distro/studio.png, engine.png and intro.avi.
set -eu
out=${1:?usage: make_distro.sh <content folder>}/distro
mkdir -p "$out"
# The studio picture fills the screen: a night-blue gradient, the studio's mark (a crow's head in a ring)
# and a thin rule. The splash shows before the string tables load, so it carries no words.
convert -size 1024x768 gradient:'#0b132b-#3a506b' \
    -fill '#5bc0be' -draw 'rectangle 312,404 712,407' \
    -fill none -stroke '#f4f1de' -strokewidth 10 -draw 'circle 512,280 512,180' \
    -fill '#f4f1de' -stroke none -draw 'polygon 452,300 512,232 560,252 620,262 560,284 540,330' \
    -fill '#0b132b' -draw 'circle 536,262 536,254' \
    "$out/studio.png"

# The engine logo is smaller than the screen and shows centred on black: two rails and their sleepers
# running into the distance.
convert -size 512x256 xc:none \
    -fill '#1c2541' -stroke '#5bc0be' -strokewidth 6 -draw 'roundrectangle 6,6 505,249 28,28' \
    -stroke '#f4f1de' -strokewidth 10 -draw 'line 150,220 236,50' -draw 'line 362,220 276,50' \
    -stroke '#5bc0be' -strokewidth 8 -draw 'line 170,190 342,190' -draw 'line 190,150 322,150' \
    -draw 'line 208,112 304,112' -draw 'line 224,78 288,78' \
    "$out/engine.png"

# The intro clip: 1.2 seconds at 20 frames a second, Motion JPEG in AVI: a cream board along the top of a
# night sky, and the mail train's engine running along the line with its lamp lit (no words: the clip plays
# before the string tables load).
ffmpeg -v error -y -f lavfi -i 'color=c=0x1c2a48:s=320x240:r=20:d=1.2' \
    -f lavfi -i 'color=c=0x7d1e18:s=70x26:r=20:d=1.2' -f lavfi -i 'color=c=0xf6d98a:s=10x10:r=20:d=1.2' \
    -filter_complex "[0]drawbox=x=0:y=0:w=iw:h=40:color=0xf3e6c4:t=fill,drawbox=x=0:y=40:w=iw:h=3:color=0x7a5b2e:t=fill,\
drawbox=x=0:y=170:w=iw:h=70:color=0x1f2a1c:t=fill,drawbox=x=0:y=166:w=iw:h=4:color=0x5a5f69:t=fill,\
drawbox=x=40:y=12:w=240:h=4:color=0x7a5b2e:t=fill,drawbox=x=40:y=24:w=240:h=4:color=0x7a5b2e:t=fill[bg];\
[bg][1]overlay=x='-80+t*300':y=140[t1];[t1][2]overlay=x='-16+t*300':y=146" \
    -t 1.2 -c:v mjpeg -q:v 4 -pix_fmt yuvj420p -an -f avi "$out/intro.avi"
