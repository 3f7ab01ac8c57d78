#!/bin/sh
# Makes the splash pages' pictures with ImageMagick and the intro clip with ffmpeg:
# make_distro.sh <content folder>. Writes <folder>/distro/studio.png, engine.png and intro.avi.
set -eu
out=${1:?usage: make_distro.sh <content folder>}/distro
mkdir -p "$out"
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
plain=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$bold" ] || bold=DejaVu-Sans-Bold
[ -f "$plain" ] || plain=DejaVu-Sans

# The studio picture fills the screen: a night-blue gradient, the name and a thin rule.
convert -size 1024x768 gradient:'#0b132b-#3a506b' \
    -fill '#5bc0be' -draw 'rectangle 312,404 712,407' \
    -font "$bold" -pointsize 96 -fill '#f4f1de' -gravity center -annotate +0-40 'Corvane' \
    -font "$plain" -pointsize 28 -fill '#c9d6df' -annotate +0+60 'a small studio presents' \
    "$out/studio.png"

# The engine logo is smaller than the screen and shows centred on black.
convert -size 512x256 xc:none \
    -fill '#1c2541' -stroke '#5bc0be' -strokewidth 6 -draw 'roundrectangle 6,6 505,249 28,28' \
    -stroke none -font "$bold" -pointsize 52 -fill '#f4f1de' -gravity center -annotate +0-22 'Brindle' \
    -font "$plain" -pointsize 24 -fill '#5bc0be' -annotate +0+38 'engine' \
    "$out/engine.png"

# The intro clip: 1.2 seconds at 20 frames a second, Motion JPEG in AVI: the halt's name on a cream board
# along the top of a night sky, and the mail train's engine running along the line with its lamp lit.
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
[ -f "$serif" ] || serif="$bold"
ffmpeg -v error -y -f lavfi -i 'color=c=0x1c2a48:s=320x240:r=20:d=1.2' \
    -f lavfi -i 'color=c=0x7d1e18:s=70x26:r=20:d=1.2' -f lavfi -i 'color=c=0xf6d98a:s=10x10:r=20:d=1.2' \
    -filter_complex "[0]drawbox=x=0:y=0:w=iw:h=40:color=0xf3e6c4:t=fill,drawbox=x=0:y=40:w=iw:h=3:color=0x7a5b2e:t=fill,\
drawbox=x=0:y=170:w=iw:h=70:color=0x1f2a1c:t=fill,drawbox=x=0:y=166:w=iw:h=4:color=0x5a5f69:t=fill,\
drawtext=fontfile=$serif:text='Brindle Cross':fontcolor=0x2a1a0a:fontsize=26:x=(w-text_w)/2:y=7,\
drawtext=fontfile=$plain:text='the last mail':fontcolor=0x9fd8d6:fontsize=16:x=(w-text_w)/2:y=80[bg];\
[bg][1]overlay=x='-80+t*300':y=140[t1];[t1][2]overlay=x='-16+t*300':y=146" \
    -t 1.2 -c:v mjpeg -q:v 4 -pix_fmt yuvj420p -an -f avi "$out/intro.avi"
