#!/bin/sh
# Makes the mail train videos' pictures (ImageMagick) and the voice-over (SoX):
# make_videos.sh <content folder>. Writes <folder>/videos/*.png and <folder>/sounds/vo_mail_01.wav.
set -eu
out=${1:?usage: make_videos.sh <content folder>}
v="$out/videos"
mkdir -p "$v" "$out/sounds"
im() { convert "$@"; }

# The night sky over the line, full screen.
im -size 1024x768 gradient:'#0b1424'-'#2a3a52' "$v/sky.png"
# The cutting's near bank on the right, grass on its top edge, transparent to its left.
im -size 1024x768 xc:none -fill '#1f2a1c' -draw 'polygon 820,768 860,300 1024,260 1024,768' \
    -stroke '#3f5a30' -strokewidth 6 -draw 'line 860,300 1024,260' "PNG32:$v/cutting.png"
# The mask: opaque where the line is in the open (left of the bank's slope), clear in the cutting.
im -size 1024x768 xc:none -fill black -draw 'polygon 0,0 880,0 840,768 0,768' "PNG32:$v/edge_mask.png"
# The engine: a dark red body, a chimney, a cab and wheels.
im -size 256x128 xc:none -fill '#7d1e18' -draw 'roundrectangle 8,40 200,104 10,10' \
    -fill '#5a1410' -draw 'rectangle 170,8 236,104' -fill '#222222' -draw 'rectangle 40,12 64,40' \
    -fill '#f0d080' -draw 'rectangle 184,24 222,52' -fill '#111111' \
    -draw 'circle 50,108 50,126' -draw 'circle 110,108 110,126' -draw 'circle 170,108 170,126' \
    "PNG32:$v/train.png"
# A mail carriage, dark and lit.
for lit in off on; do
    if [ "$lit" = on ]; then win='#f6d98a'; name=carriage_lit; else win='#2c3340'; name=carriage; fi
    im -size 256x112 xc:none -fill '#3b2a4a' -draw 'roundrectangle 4,16 252,92 8,8' -fill "$win" \
        -draw 'rectangle 24,32 64,60' -draw 'rectangle 88,32 128,60' -draw 'rectangle 152,32 192,60' \
        -fill '#111111' -draw 'circle 48,96 48,110' -draw 'circle 208,96 208,110' "PNG32:$v/$name.png"
done
# The head lamp's beam: a soft white glow, drawn additively.
im -size 128x128 radial-gradient:'rgba(255,250,220,1)'-'rgba(255,250,220,0)' "PNG32:$v/headlamp.png"
# The signal: a post and a lamp that turns from red to green, with its glow.
im -size 48x320 xc:none -fill '#1a1a1a' -draw 'rectangle 18,40 30,320' -fill '#2b2b2b' \
    -draw 'roundrectangle 4,0 44,64 6,6' "PNG32:$v/lamp_post.png"
im -size 32x32 xc:none -fill '#e0302a' -draw 'circle 16,16 16,2' "PNG32:$v/lamp_red.png"
im -size 32x32 xc:none -fill '#38d060' -draw 'circle 16,16 16,2' "PNG32:$v/lamp_green.png"
im -size 128x128 radial-gradient:'rgba(255,255,255,0.9)'-'rgba(255,255,255,0)' "PNG32:$v/lamp_glow.png"

# The voice-over under the first page: a low spoken-like murmur of tones.
sox -n -r 22050 -c 1 "$out/sounds/vo_mail_01.wav" synth 2.5 sine 180:220 tremolo 6 60 fade 0.1 2.5 0.4 vol 0.5
