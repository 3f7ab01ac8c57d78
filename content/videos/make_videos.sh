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
# The line: the rail whose top is at y 514, on its sleepers and the ballast bank under them; the trains'
# wheels run on it and the signalman stands beside it, all clear above the page's text box (its top at
# y 540).
im -size 1024x768 xc:none -fill '#1c2026' -draw 'polygon 0,520 1023,520 1023,767 0,767' \
    -fill '#3a2c22' -draw 'rectangle 0,518 1023,524' -fill '#9aa3ad' -draw 'rectangle 0,514 1023,518' \
    -fill '#d6dde4' -draw 'line 0,514 1023,514' "PNG32:$v/line.png"
# The engine, running to the left: the smokebox and chimney in front, the green boiler with its brass
# dome and bands, the cab behind with its lit window, and its wheels, the three coupled drivers with their
# rod, standing on the picture's foot (the rail). A pale edge keeps it clear of the night sky.
im -size 256x128 xc:none -fill '#1a1a1a' -draw 'rectangle 8,90 248,100' \
    -fill '#8a1e18' -draw 'rectangle 2,84 14,100' -fill '#2a2a2a' -draw 'rectangle 0,86 3,91' \
    -draw 'rectangle 0,94 3,99' \
    -fill '#2f6b3f' -stroke '#a8d0b0' -strokewidth 2 -draw 'roundrectangle 38,44 182,90 14,14' -stroke none \
    -fill '#c9a45c' -draw 'rectangle 78,45 82,89' -draw 'rectangle 126,45 130,89' \
    -draw 'ellipse 104,45 14,13 180,360' \
    -fill '#2a2a2a' -stroke '#8a949e' -strokewidth 2 -draw 'roundrectangle 14,40 48,92 10,10' \
    -draw 'rectangle 22,14 38,40' -draw 'rectangle 18,8 42,16' -stroke none \
    -fill '#2f6b3f' -stroke '#a8d0b0' -strokewidth 2 -draw 'rectangle 178,28 240,92' \
    -fill '#2a2a2a' -draw 'rectangle 170,18 248,28' -stroke none \
    -fill '#f0d080' -draw 'rectangle 192,38 226,62' \
    -fill '#111111' -stroke '#b8c0c8' -strokewidth 3 \
    -draw 'circle 36,116 36,126' -draw 'circle 96,109 96,126' -draw 'circle 140,109 140,126' \
    -draw 'circle 184,109 184,126' -draw 'circle 230,116 230,126' \
    -stroke '#d0d6dc' -strokewidth 4 -draw 'line 96,112 184,112' -stroke none -fill '#d0d6dc' \
    -draw 'circle 96,109 96,105' -draw 'circle 140,109 140,105' -draw 'circle 184,109 184,105' \
    "PNG32:$v/train.png"
# A mail carriage, dark and lit: a crimson body under a grey roof, a row of windows and two bogies whose
# wheels stand on the picture's foot.
for lit in off on; do
    if [ "$lit" = on ]; then win='#f6d98a'; name=carriage_lit; else win='#2c3340'; name=carriage; fi
    im -size 256x112 xc:none -fill '#1a1a1a' -draw 'rectangle 20,86 236,94' \
        -fill '#7a2430' -stroke '#e0b8a0' -strokewidth 2 -draw 'roundrectangle 6,18 250,88 8,8' \
        -fill '#4a4a52' -draw 'roundrectangle 10,8 246,20 6,6' -stroke none \
        -fill '#c9a45c' -draw 'rectangle 8,72 248,75' -fill "$win" \
        -draw 'rectangle 24,32 64,60' -draw 'rectangle 88,32 128,60' -draw 'rectangle 152,32 192,60' \
        -draw 'rectangle 206,32 234,60' \
        -fill '#111111' -stroke '#b8c0c8' -strokewidth 3 -draw 'circle 40,100 40,110' -draw 'circle 72,100 72,110' \
        -draw 'circle 184,100 184,110' -draw 'circle 216,100 216,110' "PNG32:$v/$name.png"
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
