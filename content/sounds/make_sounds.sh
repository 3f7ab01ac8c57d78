#!/bin/sh
# Makes the sample game's sounds and music with SoX: make_sounds.sh <content folder>.
# Writes <folder>/sounds/*.wav, <folder>/sounds/soundbank.lua and <folder>/music/*.ogg.
set -eu
out=${1:?usage: make_sounds.sh <content folder>}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out/sounds" "$out/music"
s="$out/sounds"
m="$out/music"
tone() { sox -V1 -n -r 44100 -b 16 -c 1 "$@"; }
# Notes joined one after another (":" chains), then effects over the whole: notes <chans> <file> <notes> -- <effects>.
notes() {
    chans=$1 file=$2
    shift 2
    n=""
    while [ "$1" != "--" ]; do n="$n $1"; shift; done
    shift
    # shellcheck disable=SC2086
    sox -V1 -n -r 44100 -c "$chans" -t wav - $n | sox -V1 - -b 16 "$file" "$@"
}

# Played when a sound or a track cannot be loaded: a low two-step buzz.
notes 1 "$s/error.wav" synth 0.12 square 196 : synth 0.18 square 147 -- gain -14 fade q 0.005 0.3 0.05
# Interface clicks: two takes of a short tick, the bank picks one at random.
tone "$s/click1.wav" synth 0.05 sine 1400 fade q 0.002 0.05 0.04 gain -8
tone "$s/click2.wav" synth 0.05 sine 1250 fade q 0.002 0.05 0.04 gain -8
# An item goes into the inventory: a rising pluck.
notes 1 "$s/pickup.wav" synth 0.12 pluck A4 : synth 0.25 pluck E5 -- fade 0 0.37 0.2 gain -4
# A listed item was found: a bright major chord.
sox -V1 -n -r 44100 -c 3 -t wav - synth 0.7 pluck C5 pluck E5 pluck G5 |
    sox -V1 - -b 16 "$s/found.wav" remix - fade 0 0.7 0.4 norm -3
# A wrong click: a dull noise burst.
tone "$s/wrong.wav" synth 0.25 brownnoise lowpass 700 fade q 0.01 0.25 0.18 norm -6
# Leaving a screen: a short breath of noise sweeping down.
tone "$s/transition.wav" synth 0.4 pinknoise lowpass 1800 fade q 0.05 0.4 0.3 norm -10
# Wind for a room's ambience loop: soft filtered noise that fades in and out, so restarts are smooth.
tone "$s/wind.wav" synth 4 pinknoise lowpass 450 fade h 0.6 4 0.6 norm -12

# Music: a short looping theme and a sting, stereo Vorbis.
notes 2 "$m/theme.ogg" \
    synth 0.5 pluck C4 : synth 0.5 pluck E4 : synth 0.5 pluck G4 : synth 0.5 pluck E4 : \
    synth 0.5 pluck F4 : synth 0.5 pluck A4 : synth 0.5 pluck C5 : synth 0.5 pluck A4 : \
    synth 0.5 pluck G4 : synth 0.5 pluck B4 : synth 0.5 pluck D5 : synth 0.5 pluck B4 : \
    synth 1.5 pluck C5 -- fade 0 7.5 1.0 norm -6
notes 2 "$m/sting.ogg" synth 0.2 pluck G4 : synth 0.2 pluck C5 : synth 1.2 pluck E5 -- fade 0 1.6 0.8 norm -4

cp "$here/soundbank.lua" "$s/soundbank.lua"
