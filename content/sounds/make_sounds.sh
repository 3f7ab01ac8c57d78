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

# Item and room event sounds.
tone "$s/pickup_cloth.wav" synth 0.3 pinknoise highpass 900 lowpass 4000 fade q 0.02 0.3 0.2 norm -10
tone "$s/umbrella_swing.wav" synth 0.35 pinknoise bandpass 700 300h fade h 0.15 0.35 0.2 norm -10
notes 1 "$s/drop_soft.wav" synth 0.08 sine 180 : synth 0.12 brownnoise -- lowpass 500 fade q 0.005 0.2 0.15 norm -8
notes 1 "$s/gear_clank.wav" synth 0.06 square 620 : synth 0.1 square 410 -- lowpass 2500 fade q 0.002 0.16 0.1 gain -16
sox -V1 -n -r 44100 -c 2 -t wav - synth 0.5 sine 2093 sine 3136 |
    sox -V1 - -b 16 "$s/glass_clink.wav" remix - fade q 0.002 0.5 0.45 norm -8
tone "$s/door.wav" synth 0.6 sawtooth 90-70 lowpass 600 tremolo 12 60 fade q 0.05 0.6 0.3 norm -10
# The switch box's hum, a loop it holds while shown; it fades in and out at its ends so restarts do not
# click. (The rooms' ambient loops are made with the rooms.)
tone "$s/hum_loop.wav" synth 2 sine 100 sine 150 fade h 0.2 2 0.2 gain -20

# Music and stings of the sound map (infos/soundmap.lua): the menu theme as slow major chords, the
# stings as short arpeggios.
sox -V1 -n -r 44100 -c 3 -t wav - \
    synth 2.5 sine C4 sine E4 sine G4 : synth 2.5 sine A3 sine C4 sine E4 : \
    synth 2.5 sine F3 sine A3 sine C4 : synth 2.5 sine G3 sine B3 sine D4 : \
    synth 2.5 sine C4 sine E4 sine G4 : synth 2.5 sine A3 sine C4 sine E4 : \
    synth 2.5 sine F3 sine A3 sine C4 : synth 2.5 sine G3 sine B3 sine D4 |
    sox -V1 - "$m/theme_main.ogg" remix 1,2,3 1,2,3 fade 0 20 1.5 norm -8
notes 2 "$m/sting_minigame_win.ogg" synth 0.15 sine 523 : synth 0.15 sine 659 : synth 0.15 sine 784 : \
    synth 0.6 sine 1047 -- fade 0 1.05 0.4 norm -6
notes 2 "$m/sting_chapter_change.ogg" synth 0.2 pluck G3 : synth 0.2 pluck D4 : synth 0.2 pluck G4 : \
    synth 0.9 pluck B4 -- fade 0 1.5 0.6 norm -6
notes 2 "$m/sting_hint.ogg" synth 0.12 sine 880 : synth 0.12 sine 1175 : synth 0.4 sine 1760 -- fade 0 0.64 0.3 norm -10

# The hint button's meter is full again: two soft rising chimes.
notes 1 "$s/hint_available.wav" synth 0.12 sine 1319 : synth 0.35 sine 1760 -- fade q 0.005 0.47 0.3 norm -12

# A journal page turns: a short rustle of filtered noise.
tone "$s/page_flip.wav" synth 0.25 pinknoise fade q 0.01 0.25 0.18 highpass 900 gain -10

# The cat meows on the platform: a rising then falling nasal tone.
tone "$s/cat_meow.wav" synth 0.5 sawtooth 420-780 lowpass 1800 tremolo 7 25 fade q 0.04 0.5 0.25 norm -10

cp "$here/soundbank.lua" "$s/soundbank.lua"
