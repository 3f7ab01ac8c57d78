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

# The intro clip: 1.2 seconds of a zooming fractal at 20 frames a second, Motion JPEG in AVI, with a
# light band along its top edge.
ffmpeg -v error -y -f lavfi -i 'mandelbrot=size=320x240:rate=20:start_scale=2.5' -t 1.2 \
    -vf 'drawbox=x=0:y=0:w=iw:h=12:color=white:t=fill' \
    -c:v mjpeg -q:v 4 -pix_fmt yuvj420p -an -f avi "$out/intro.avi"
