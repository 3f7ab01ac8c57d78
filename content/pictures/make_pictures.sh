#!/bin/sh
# Makes the sample game's pictures with ImageMagick: make_pictures.sh <content folder>.
set -eu
out=${1:?usage: make_pictures.sh <content folder>}
mkdir -p "$out/ui_img"
# The developer console's backdrop: a deep blue, slightly see-through, darker toward the bottom.
convert -size 256x256 gradient:'#24408e'-'#0b1636' -alpha set -channel A -evaluate set 85% +channel \
    -define png:color-type=6 "PNG32:$out/ui_img/blue.png"
