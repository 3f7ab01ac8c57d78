#!/bin/sh
# Makes the pictures that carry words, once for every language of the string tables:
# make_lettering.sh <content folder> <string-table sources folder> [language ...].
# A language's pictures lie straight in its own folder (<content folder>/<language>/<name>.png), so that
# the data archive, which keys a file by its last folder and name, keeps every language's apart. The
# words come from the string-table source of the language ("PIC_" keys); the sprite set beside this
# script names each picture where the content asks for it.
set -eu
out=${1:?usage: make_lettering.sh <content folder> <string-table sources folder> [language ...]}
strings=${2:?usage: make_lettering.sh <content folder> <string-table sources folder> [language ...]}
shift 2
if [ $# -eq 0 ]; then
    for source in "$strings"/*.txt; do
        name=$(basename "$source" .txt)
        [ "$name" = CMakeLists ] || set -- "$@" "$name"
    done
fi
# im ARGUMENT...: a picture's convert, the last argument the file it writes; none while planning. A convert
# costs far more to start than most pictures take to draw, so each is only added to the language's
# convert (batch, quoted for eval), which makes them all in a row once the language is done; each
# picture's settings stay inside its parentheses there. A picture made from another one reads it back as
# written, 8 bits a channel ("-write PNG32:a.png +delete a.png"), and its file (in later) goes once the
# batch is made.
im() {
    [ -z "$planning" ] || return 0
    im_args=" '('"
    while [ $# -gt 0 ]; do
        [ $# -gt 1 ] || im_args="$im_args -write"
        # A quote in the argument closes the single quotes, stands escaped and opens them again.
        im_rest=$1
        im_quoted=
        while :; do
            case $im_rest in
                *\'*)
                    im_quoted="$im_quoted${im_rest%%\'*}'\\''"
                    im_rest=${im_rest#*\'}
                    ;;
                *) break ;;
            esac
        done
        im_args="$im_args '$im_quoted$im_rest'"
        shift
    done
    batch="$batch$im_args ')' -delete 0--1"
}
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
keys=$(grep -o 'word PIC_[A-Z0-9_][A-Z0-9_]*' "$0" | cut -d' ' -f2 | sort -u)
tab=$(printf '\t')
nl='
'
# A convert costs far more to start than to measure a text. So a language's lettering runs twice: first
# planning, making no picture but noting every width it asks for ("FONT<tab>SIZE<tab>TEXT" a line, in the
# plan), all of which one convert then measures (known: the same lines with "<tab>WIDTH"); then for real.
planning=
known=
batch=
later=
plan=$(mktemp)
trap 'rm -f "$plan"' EXIT
trap 'exit 1' HUP INT TERM

# words LANGUAGE: sets word_KEY to the language's text of every "PIC_" key, read in one pass; the first
# line of a key counts, trailing blanks dropped.
words() {
    for key in $keys; do
        unset "word_$key"
    done
    eval "$(awk -v q="'" '/^PIC_[A-Z0-9_]* = / && !($1 in seen) {
        seen[$1] = 1
        text = substr($0, length($1) + 4)
        sub(/[ \t\r\f\v]+$/, "", text)
        # In single quotes for eval: a quote in the text closes them, stands escaped and opens them again.
        n = split(text, part, q)
        quoted = part[1]
        for (i = 2; i <= n; i++)
            quoted = quoted q "\\" q q part[i]
        print "word_" $1 "=" q quoted q
    }' "$strings/$1.txt")"
}
# word KEY: the language's text of KEY; a language without it stops the build.
word() {
    eval "text=\${word_$1-}"
    if [ -z "$text" ]; then
        echo "make_lettering.sh: $strings/$lang.txt has no $1" >&2
        exit 1
    fi
    printf '%s' "$text"
}
# measure FONT TEXT SIZE...: the text's width at each size, a line each, from one convert.
measure() {
    m_font=$1 m_text=$2
    shift 2
    m_count=$#
    for m_size; do
        set -- "$@" -pointsize "$m_size" label:"$m_text"
    done
    shift "$m_count"
    convert -font "$m_font" "$@" -format '%w\n' info:
}
# width FONT SIZE TEXT: the text's width in pixels; while planning, 0.
width() {
    if [ -n "$planning" ]; then
        printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$plan"
        echo 0
        return
    fi
    # known split at line ends only, and no text taken for a file name pattern.
    w_ifs=$IFS
    IFS=$nl
    set -f
    w_width=
    for w_line in $known; do
        case $w_line in
            "$1$tab$2$tab$3$tab"*) w_width=${w_line##*"$tab"} && break ;;
        esac
    done
    IFS=$w_ifs
    set +f
    if [ -n "$w_width" ]; then
        echo "$w_width"
    else
        measure "$1" "$3" "$2"
    fi
}
# measure_plan: the widths the plan asks for, from one convert, in the lines known keeps.
measure_plan() {
    sort -u -o "$plan" "$plan"
    set --
    while IFS=$tab read -r m_font m_size m_text; do
        set -- "$@" -font "$m_font" -pointsize "$m_size" label:"$m_text"
    done <"$plan"
    [ $# -eq 0 ] || convert "$@" -format '%w\n' info: | paste "$plan" -
}
# fit FONT SIZE MOST TEXT: the size, or a smaller one, at which the text is at most MOST pixels wide: the
# largest from SIZE down to 7 that fits, else 6.
fit() {
    f_size=$2
    [ "$f_size" -gt 6 ] || { echo "$f_size"; return; }
    f_width=$(width "$1" "$f_size" "$4")
    [ "$f_width" -gt "$3" ] || { echo "$f_size"; return; }
    # The width grows about in step with the size, so the first width tells about where the text fits.
    # Every size from there up is measured in one convert and the largest that fits is taken, as stepping
    # down one size at a time would; if none does, the rest down to 7.
    f_low=$((f_size * $3 / f_width - 2))
    while [ "$f_size" -gt 7 ]; do
        [ "$f_low" -ge 7 ] || f_low=7
        f_sizes=
        f_next=$((f_size - 1))
        while [ "$f_next" -ge "$f_low" ]; do
            f_sizes="$f_sizes $f_next"
            f_next=$((f_next - 1))
        done
        f_next=$f_size
        for f_width in $(measure "$1" "$4" $f_sizes); do
            f_next=$((f_next - 1))
            if [ "$f_width" -le "$3" ]; then
                echo "$f_next"
                return
            fi
        done
        f_size=$f_low
        f_low=7
    done
    echo 6
}
# left CENTRE FONT SIZE TEXT: where the text starts when its middle stands at CENTRE.
left() { echo $(($1 - $(width "$2" "$3" "$4") / 2)); }

# letter: makes the pictures of the language $lang in $d; while planning, only notes the widths they need.
letter() {
    # --- The booking hall (rm002): the timetable poster, the ticket window's sign, the timetable ledger on
    # the counter, in small print worth a magnifying glass, and a ticket by the window.
    title=$(word PIC_TIMETABLE)
    mail=$(word PIC_MAIL)
    stopping=$(word PIC_LOCAL)
    number=$(word PIC_NUMBER)
    im -size 180x240 xc:none -fill '#E9DDB8' -stroke '#6A5A3A' -strokewidth 3 -draw "polygon 4,4 176,8 172,236 6,232" \
        -font "$serif" -pointsize "$(fit "$serif" 22 164 "$title")" -fill '#2A1A0A' -stroke none -gravity north \
        -annotate +0+20 "$title" -pointsize "$(fit "$serif" 16 164 "$mail 23:40")" -annotate +0+70 "$mail 23:40" \
        -pointsize "$(fit "$serif" 16 164 "$stopping 22:15")" -annotate +0+100 "$stopping 22:15" "PNG32:$d/rm002_poster.png"
    open=$(word PIC_WINDOW_OPEN)
    im -size 150x40 xc:none -fill '#1F3A5F' -stroke '#E8D9A8' -strokewidth 3 -draw "roundrectangle 2,2 147,37 6,6" \
        -font "$sans" -pointsize "$(fit "$sans" 22 136 "$open")" -fill '#F3E6C4' -stroke none -gravity center \
        -annotate +0+1 "$open" "PNG32:$d/rm002_sign.png"
    moor=$(word PIC_MOOR)
    goods=$(word PIC_GOODS)
    coast=$(word PIC_COAST)
    im -size 180x110 xc:none -fill '#F1E9D2' -stroke '#6A5A3A' -strokewidth 2 \
        -draw "polygon 2,8 88,2 90,106 4,104" -draw "polygon 92,2 178,8 176,104 90,106" \
        -font "$mono" -pointsize 7 -fill '#2A1A0A' -stroke none \
        -annotate +10+20 "$(word PIC_UP_TRAINS)" -annotate +10+34 "05:12 $moor" -annotate +10+46 "07:40 $mail" \
        -annotate +10+58 "12:05 $goods" -annotate +10+70 "18:30 $stopping" -annotate +10+82 "23:40 $mail" \
        -annotate +100+20 "$(word PIC_DOWN_TRAINS)" -annotate +100+34 "06:02 $coast" -annotate +100+46 "09:15 $stopping" \
        -annotate +100+58 "14:20 $mail" -annotate +100+70 "19:45 $goods" -annotate +100+82 "22:15 $stopping" \
        "PNG32:$d/rm002_ledger.png"
    ticket=$(word PIC_TICKET)
    im -size 70x36 xc:none -fill '#D8C27A' -stroke '#6A5A3A' -strokewidth 2 -draw "rectangle 2,2 67,33" \
        -font "$sans" -pointsize "$(fit "$sans" 12 62 "$ticket")" -fill '#3A2A0A' -stroke none -gravity center \
        -annotate +0+0 "$ticket" "PNG32:$d/rm002_ticket.png"

    # --- ho001a: the counter's three tickets, each with its own number.
    for n in 1 2 3; do
        ticket="$number 00$n"
        im -size 90x50 xc:none -fill '#E8D9A8' -stroke '#7A5B2E' -strokewidth 2 -draw "roundrectangle 2,2 87,47 4,4" \
            -fill '#7A5B2E' -stroke none -font "$sans" -pointsize "$(fit "$sans" 14 80 "$ticket")" -gravity center \
            -annotate +0+0 "$ticket" "PNG32:$d/ho001a_ticket00$n.png"
    done

    # --- mg004a: the poster, whole, reads the mail's time, cut into 3 x 3 pieces.
    im -size 450x450 xc:'#E8DFC4' -fill none -stroke '#5A3A1A' -strokewidth 10 -draw "rectangle 8,8 441,441" \
        -fill '#2A1E12' -stroke none -font "$sans" -pointsize "$(fit "$sans" 54 410 "$title")" -gravity north \
        -annotate +0+40 "$title" \
        -fill '#B0301E' -pointsize "$(fit "$sans" 96 410 "$mail")" -gravity center -annotate +0+10 "$mail" \
        -fill '#2A1E12' -pointsize 70 -gravity south -annotate +0+50 "23:40" \
        -stroke '#8A7A5A' -strokewidth 3 -draw "line 40,130 410,130" -draw "line 40,330 410,330" \
        -write "PNG32:$d/mg004a_whole.png" +delete "$d/mg004a_whole.png" +gravity -crop 3x3@ +repage +adjoin \
        -fill none -stroke '#6A5A3A' -strokewidth 2 -draw "rectangle 0,0 149,149" \
        -scene 1 "PNG32:$d/mg004a_poster_%03d.png"
    later="$later mg004a_whole.png"

    # --- mg005a: the parcel scale, a counter scale: two pans on posts over its case, which hides the beam,
    # and a needle on a dial between the pans that leans toward the heavier pan and stands upright when
    # they balance. The needle turns about the dial's pivot at (512, 400) and sweeps the dial's upper half
    # only: the word for level stands under the pivot, where it is never covered, the pans' letters beside.
    level=$(word PIC_LEVEL)
    level_size=$(fit "$sans" 18 100 "$level")
    im -size 1024x768 gradient:'#5C5044'-'#2E2820' -fill '#4A3A2A' -stroke '#1A140E' -strokewidth 4 \
        -draw "roundrectangle 130,500 894,620 14,14" -fill '#3A3026' -draw "rectangle 280,490 300,500" \
        -draw "rectangle 724,490 744,500" -fill '#8A7A5A' -draw "rectangle 150,470 430,490" \
        -draw "rectangle 594,470 874,490" \
        -fill '#F0E6C8' -stroke '#3A2A10' -strokewidth 4 -draw "circle 512,400 512,306" \
        -stroke '#3A2A10' -strokewidth 3 -draw "line 512,306 512,326" -draw "line 446,334 458,346" \
        -draw "line 578,334 566,346" -draw "line 418,400 436,400" -draw "line 606,400 588,400" \
        -fill '#B0301E' -stroke none -draw "polygon 500,300 524,300 512,316" \
        -fill '#2A1A0A' -font "$sans" -pointsize 22 -annotate +442+450 "$(word PIC_LEFT_PAN)" \
        -annotate +566+450 "$(word PIC_RIGHT_PAN)" \
        -pointsize "$level_size" -annotate "+$(left 512 "$sans" "$level_size" "$level")+474" "$level" \
        "PNG32:$d/mg005a_stand.png"

    # --- mg006a: the signal box's track diagram: a pale board with the places marked, the mail platform
    # at place 3 and the goods yard at place 5 named under their places (the yard's name in two lines,
    # clear of the board's edge), the upper line named over it; and the three trucks with their names.
    # Places (pixels): 1 (184,430) 2 (348,430) 3 (512,430) 4 (676,430) 5 (840,430) 6 (512,230).
    platform=$(word PIC_MAIL_PLATFORM)
    platform_size=$(fit "$sans" 26 300 "$platform")
    yard1=$(word PIC_GOODS_YARD_1)
    yard2=$(word PIC_GOODS_YARD_2)
    yard_size=$(fit "$sans" 26 190 "$yard1")
    yard_size=$(fit "$sans" "$yard_size" 190 "$yard2")
    main=$(word PIC_DOWN_MAIN)
    main_size=$(fit "$sans" 34 600 "$main")
    im -size 1024x768 gradient:'#2F4A3A'-'#1B2A22' -fill '#C9D6CF' -stroke '#14201A' -strokewidth 6 \
        -draw "roundrectangle 80,120 944,620 16,16" -fill none -stroke '#7A8A82' -strokewidth 3 \
        -draw "circle 184,430 184,470" -draw "circle 348,430 348,470" -draw "circle 512,430 512,470" \
        -draw "circle 676,430 676,470" -draw "circle 840,430 840,470" -draw "circle 512,230 512,270" \
        -fill '#14201A' -stroke none -font "$sans" -gravity northwest \
        -pointsize "$platform_size" -annotate "+$(left 512 "$sans" "$platform_size" "$platform")+492" "$platform" \
        -pointsize "$yard_size" -annotate "+$(left 840 "$sans" "$yard_size" "$yard1")+492" "$yard1" \
        -annotate "+$(left 840 "$sans" "$yard_size" "$yard2")+524" "$yard2" \
        -pointsize "$main_size" -annotate "+$(left 510 "$sans" "$main_size" "$main")+150" "$main" \
        "PNG32:$d/mg006a_board.png"
    truck() { # file, body colour, name
        im -size 110x60 xc:none -fill "$2" -stroke '#101010' -strokewidth 3 -draw "roundrectangle 4,6 105,46 6,6" \
            -fill '#101010' -draw "circle 26,50 26,58" -draw "circle 84,50 84,58" -fill '#F0E6C8' -stroke none \
            -font "$sans" -pointsize "$(fit "$sans" 18 92 "$3")" -gravity center -annotate +0-6 "$3" "PNG32:$1"
    }
    truck "$d/mg006a_engine.png" '#2A2A2A' "$(word PIC_ENGINE)"
    truck "$d/mg006a_van.png" '#B0301E' "$(word PIC_MAIL_VAN)"
    truck "$d/mg006a_wagon.png" '#7A5A32' "$(word PIC_GOODS_WAGON)"

    # --- The tea room's tear-off calendar (rm004): today's leaf, and tomorrow's under it once the page has
    # turned.
    month=$(word PIC_MONTH)
    calendar() { # day, its colour, file
        im -size 110x150 xc:none -fill '#F4EEDC' -stroke '#5A4A30' -strokewidth 3 -draw "rectangle 2,14 107,147" \
            -fill '#8E2F25' -stroke none -draw "rectangle 4,16 105,46" \
            -fill '#3A2A14' -draw "rectangle 30,4 36,22" -draw "rectangle 74,4 80,22" \
            -font DejaVu-Serif -fill '#F4EEDC' -pointsize 18 -gravity north -annotate +0+20 "$month" \
            -fill "$2" -pointsize 64 -annotate +0+58 "$1" "PNG32:$3"
    }
    calendar 13 '#2A2018' "$d/rm004_calendar.png"
    calendar 14 '#8E2F25' "$d/rm004_calendar_next.png"

    # --- mg002a: the safe's keypad's key that tries the code.
    try=$(word PIC_SAFE_OPEN)
    im -size 200x80 xc:none -fill '#B84A3A' -stroke '#3A1208' -strokewidth 4 -draw "roundrectangle 4,4 196,76 10,10" \
        -fill '#FFFFFF' -stroke none -font "$sans" -pointsize "$(fit "$sans" 30 176 "$try")" -gravity center \
        -annotate +0+0 "$try" "PNG32:$d/mg002a_safe_submit.png"

    # --- mg007a: the copying press, with the sheet that says how dark the copy must be.
    sheet=$(word PIC_COPY_SHEET)
    darkness=$(word PIC_DARKNESS)
    im -size 1024x768 gradient:'#5A5248'-'#2C2824' -fill '#3E4A44' -stroke '#141816' -strokewidth 6 \
        -draw "roundrectangle 170,110 854,640 18,18" -fill '#E8E2D0' -stroke '#6A6250' -strokewidth 3 \
        -draw "rectangle 250,470 600,600" -fill '#3A3428' -stroke none -font "$sans" \
        -pointsize "$(fit "$sans" 26 316 "$sheet")" -annotate +270+510 "$sheet" \
        -pointsize "$(fit "$sans" 26 316 "$darkness 3")" -annotate +270+545 "$darkness 3" "PNG32:$d/mg007a_press.png"

    # --- mg008a: the tea caddy and Ivy's recipe card; their icons; and the form the press prints.
    tea=$(word PIC_TEA)
    im -size 120x140 xc:none -fill '#8A3A2A' -stroke '#3A1A10' -strokewidth 4 -draw "rectangle 14,30 106,136" \
        -fill '#C8A050' -draw "rectangle 8,14 112,32" -fill '#6A3A18' -stroke none -font "$sans" \
        -pointsize "$(fit "$sans" 26 88 "$tea")" -gravity center -annotate +0+20 "$tea" \
        -write "PNG32:$d/mg008a_caddy.png" +delete \
        "$d/mg008a_caddy.png" -background none -resize 60x60 -gravity center -extent 64x64 \
        "PNG32:$d/icon_caddy_sm.png"
    card_title=$(word PIC_RECIPE_TITLE)
    step1="1 $(word PIC_WATER)"
    step2="2 $(word PIC_TEA_LEAVES)"
    step3="3 $(word PIC_MILK)"
    step4="4 $(word PIC_SUGAR)"
    step_size=18
    for step in "$step1" "$step2" "$step3" "$step4"; do
        step_size=$(fit "$sans" "$step_size" 150 "$step")
    done
    im -size 180x220 xc:'#F4ECD4' -fill none -stroke '#8A7A5A' -strokewidth 4 -draw "rectangle 2,2 177,217" \
        -fill '#3A2A14' -stroke none -font "$sans" -pointsize "$(fit "$sans" 22 150 "$card_title")" \
        -annotate +16+38 "$card_title" -pointsize "$step_size" -annotate +16+80 "$step1" -annotate +16+115 "$step2" \
        -annotate +16+150 "$step3" -annotate +16+185 "$step4" -write "PNG32:$d/mg008a_recipe.png" +delete \
        "$d/mg008a_recipe.png" -background none -resize 60x60 -gravity center -extent 64x64 \
        "PNG32:$d/icon_rm004_recipe_sm.png"
    line=$(word PIC_LINE)
    clear=$(word PIC_CLEAR)
    form_size=$(fit "$sans" 16 72 "$line")
    form_size=$(fit "$sans" "$form_size" 72 "$clear")
    im -size 128x128 xc:none -fill '#F4F0E0' -stroke '#5A5648' -strokewidth 3 -draw "rectangle 22,10 106,118" \
        -fill '#2A2A2A' -stroke none -font "$sans" -pointsize "$form_size" -annotate +30+40 "$line" \
        -annotate +30+62 "$clear" -stroke '#2A2A2A' -strokewidth 2 -draw "line 30,80 96,80" -draw "line 30,96 96,96" \
        -write "PNG32:$d/form.png" +delete \
        "$d/form.png" -background none -resize 60x60 -gravity center -extent 64x64 \
        -write "PNG32:$d/icon_form_sm.png" +delete \
        "$d/form.png" -background none -resize 120x120 -gravity center -extent 128x128 \
        "PNG32:$d/icon_form_lg.png"
    later="$later form.png"

    # --- The lost property office (rm048): its walls with the office's sign, and the claim slip stamped
    # as returned where a returned parcel stood (in the office and in the van).
    office=$(word PIC_LOST_PROPERTY)
    office_size=$(fit "$serif" 19 204 "$office")
    im -size 1024x768 gradient:'#5E6E5A'-'#3A4638' \
        -fill '#2F382D' -draw "rectangle 0,600 1024,768" -fill '#4C5A48' -draw "rectangle 0,596 1024,604" \
        -fill '#6B4A2E' -draw "rectangle 30,250 700,262" -draw "rectangle 30,400 700,412" -draw "rectangle 30,550 700,562" \
        -fill '#4A321E' -draw "rectangle 30,150 42,600" -draw "rectangle 688,150 700,600" \
        -fill '#E2DCC4' -stroke '#3A3A2A' -strokewidth 3 -draw "rectangle 712,60 932,130" -stroke none \
        -font "$serif" -pointsize "$office_size" -fill '#2A2A1A' \
        -annotate "+$(left 823 "$serif" "$office_size" "$office")+103" "$office" "PNG32:$d/rm048_office.png"
    returned=$(word PIC_RETURNED)
    im -size 90x70 xc:none -fill '#F3ECD4' -stroke '#3A2A14' -strokewidth 2 -draw "rectangle 4,30 85,66" \
        -fill none -stroke '#B0301E' -strokewidth 2 -draw "rectangle 8,35 81,61" -stroke none \
        -fill '#B0301E' -font "$sans" -pointsize "$(fit "$sans" 10 68 "$returned")" -gravity center \
        -annotate +0+13 "$returned" "PNG32:$d/gallery_returned.png"

    # --- The gallery's parcels: a lost parcel's label seen close up, smaller than the screen (a click beside
    # it leaves), with a claim ticket pinned to it (lp04); the strongbox (lp06) and the hatbox lock (lp07)
    # with what their dials want; the hatbox's line stands between the game screen's side panels.
    label=$(word PIC_LOST_PROPERTY)
    found=$(word PIC_LABEL_FOUND)
    hold=$(word PIC_LABEL_HOLD)
    ask=$(word PIC_LABEL_ASK)
    line_size=24
    for line in "$found" "$hold" "$ask"; do
        line_size=$(fit "$sans" "$line_size" 660 "$line")
    done
    im -size 800x576 xc:none -fill '#EFE3C2' -stroke '#8A7650' -strokewidth 4 \
        -draw "polygon 4,4 740,4 796,288 740,572 4,572" -fill '#8A7650' -stroke none \
        -draw "circle 720,288 720,308" -fill '#3A2A14' -font "$sans" -pointsize "$(fit "$sans" 40 660 "$label")" \
        -annotate +60+90 "$label" -pointsize "$line_size" -annotate +60+150 "$found" -annotate +60+190 "$hold" \
        -annotate +60+230 "$ask" "PNG32:$d/lp04_label.png"
    claim=$(word PIC_CLAIM)
    number=$(word PIC_CLAIM_NUMBER)
    im -size 200x110 xc:none -fill '#F5E6A8' -stroke '#7A5A20' -strokewidth 4 -draw "roundrectangle 4,4 195,105 10,10" \
        -fill '#7A5A20' -stroke none -font "$sans" -pointsize "$(fit "$sans" 22 176 "$claim")" -gravity center \
        -annotate +0-14 "$claim" -pointsize "$(fit "$sans" 22 176 "$number")" -annotate +0+18 "$number" \
        -write "PNG32:$d/lp04_ticket.png" +delete \
        "$d/lp04_ticket.png" -resize 56x56 -gravity center -background none -extent 56x56 \
        -write "PNG32:$d/icon_claimticket_sm.png" +delete \
        "$d/lp04_ticket.png" -resize 96x96 -gravity center -background none -extent 96x96 \
        "PNG32:$d/icon_claimticket_lg.png"
    turn=$(word PIC_STRONGBOX_HOW)
    im -size 1024x768 gradient:'#4A4E56'-'#23262C' -fill '#30343A' -stroke '#8A9098' -strokewidth 6 \
        -draw "roundrectangle 152,180 872,560 24,24" -fill '#E8D9A8' -stroke none -font "$sans" \
        -pointsize "$(fit "$sans" 20 880 "$turn")" -gravity north -annotate +0+572 "$turn" \
        "PNG32:$d/lp06_strongbox.png"
    drag=$(word PIC_HATBOX_HOW)
    im -size 1024x768 gradient:'#5A2E3A'-'#2A141C' -fill '#3A1E26' -stroke '#C9A13A' -strokewidth 6 \
        -draw "circle 512,384 512,124" -fill '#E8D9A8' -stroke none -font "$sans" \
        -pointsize "$(fit "$sans" 24 660 "$drag")" -gravity north -annotate +0+84 "$drag" "PNG32:$d/lp07_hatbox.png"

    # --- The van's puzzles: the clockmaker's board with its levers' names (lp16), the torn railway poster's
    # six tiles (lp20), the button box's trays (lp21), the balance's pans (lp25), the postcards' captions
    # (lp28), the moor map's halves (lp31), the card table's felt (lp33) and the paint shelf (lp39).
    left_lever=$(word PIC_LEFT)
    right_lever=$(word PIC_RIGHT)
    bell=$(word PIC_BELL)
    lever_size=22
    for lever in "$left_lever" "$right_lever" "$bell"; do
        lever_size=$(fit "$serif" "$lever_size" 180 "$lever")
    done
    im -size 1024x768 gradient:'#6B4A2E'-'#3A2414' \
        -fill '#FBF7EA' -stroke '#2A1A0A' -strokewidth 8 -draw "circle 300,260 405,260" -draw "circle 724,260 829,260" \
        -fill '#1C1C1C' -stroke '#2A1A0A' -strokewidth 6 -draw "rectangle 428,396 596,524" \
        -stroke none -fill '#3A2A14' -font "$serif" -pointsize 30 -annotate +284+146 '12' -annotate +708+146 '12' \
        -pointsize "$lever_size" -fill '#E8D9A8' \
        -annotate "+$(left 210 "$serif" "$lever_size" "$left_lever")+590" "$left_lever" \
        -annotate "+$(left 634 "$serif" "$lever_size" "$right_lever")+590" "$right_lever" \
        -annotate "+$(left 429 "$serif" "$lever_size" "$bell")+590" "$bell" "PNG32:$d/lp16_board.png"
    line_name=$(word PIC_MOORLAND_LINE)
    im -size 474x316 gradient:'#F2D7A0'-'#D98C4A' \
        -fill '#6E3B1E' -draw "polygon 0,230 120,150 240,210 360,130 474,190 474,316 0,316" \
        -fill '#2F2F2F' -draw "rectangle 0,262 474,270" \
        -fill '#1F4E79' -stroke '#0E263C' -strokewidth 3 -draw "rectangle 60,200 200,256" -draw "rectangle 210,210 330,256" \
        -fill '#111111' -draw "circle 90,262 90,274" -draw "circle 170,262 170,274" -draw "circle 250,262 250,274" \
        -draw "circle 300,262 300,274" -fill '#EEEEEE' -stroke none -draw "circle 420,60 420,30" \
        -fill '#1E2A38' -font "$serif" -pointsize "$(fit "$serif" 34 456 "$line_name")" -gravity north \
        -annotate +0+40 "$line_name" +gravity -crop 3x2@ +repage +adjoin -bordercolor '#F1E9D2' -shave 3x3 \
        -border 3x3 -scene 1 "PNG32:$d/lp20_tile%03d.png"
    brass=$(word PIC_BRASS)
    jet=$(word PIC_JET)
    tray_size=$(fit "$sans" 22 300 "$brass")
    tray_size=$(fit "$sans" "$tray_size" 300 "$jet")
    im -size 1024x768 gradient:'#56664F'-'#2E382B' \
        -fill '#6B4A2E' -stroke '#3A2414' -strokewidth 4 -draw "roundrectangle 150,300 480,440 12,12" \
        -draw "roundrectangle 544,300 874,440 12,12" -stroke none -fill '#C9A94A' -font "$sans" \
        -pointsize "$tray_size" -annotate "+$(left 311 "$sans" "$tray_size" "$brass")+470" "$brass" -fill '#1A1A1A' \
        -annotate "+$(left 699 "$sans" "$tray_size" "$jet")+470" "$jet" "PNG32:$d/lp21_wall.png"
    left_pan=$(word PIC_LEFT)
    right_pan=$(word PIC_RIGHT)
    pan_size=$(fit "$sans" 26 300 "$left_pan")
    pan_size=$(fit "$sans" "$pan_size" 300 "$right_pan")
    im -size 1024x768 gradient:'#3B3226'-'#1E1912' \
        -fill '#4A3F30' -draw "line 0,240 1024,240" -draw "line 0,600 1024,600" \
        -fill '#8C7A55' -stroke '#3A2A14' -strokewidth 4 -draw "rectangle 500,210 524,600" \
        -draw "polygon 430,600 594,600 560,570 464,570" \
        -stroke '#3A2A14' -strokewidth 3 -draw "line 190,218 130,455" -draw "line 470,218 484,455" \
        -draw "line 554,218 540,455" -draw "line 834,218 894,455" \
        -fill '#9C8A60' -draw "roundrectangle 120,450 494,470 8,8" -draw "roundrectangle 530,450 904,470 8,8" \
        -fill '#F1E9D2' -stroke none -font "$sans" -pointsize "$pan_size" \
        -annotate "+$(left 286 "$sans" "$pan_size" "$left_pan")+520" "$left_pan" \
        -annotate "+$(left 711 "$sans" "$pan_size" "$right_pan")+520" "$right_pan" \
        -crop 1024x512+0+128 +repage "PNG32:$d/lp25_van.png"
    postcard() { # file, sky, ground, drawing, caption
        im -size 180x240 xc:'#FBF7EA' -fill "$2" -draw "rectangle 10,10 169,150" -fill "$3" -draw "$4" \
            -fill none -stroke '#8A7A5A' -strokewidth 3 -draw "rectangle 1,1 178,238" -stroke none \
            -fill '#3A2A14' -font "$serif" -pointsize "$(fit "$serif" 20 164 "$5")" -gravity south -annotate +0+30 "$5" \
            "PNG32:$d/$1.png"
    }
    sea=$(word PIC_THE_SEA)
    hills=$(word PIC_THE_HILLS)
    town=$(word PIC_THE_TOWN)
    postcard lp28_sea1 '#9CC8E8' '#2E5E7E' "rectangle 10,100 169,150" "$sea"
    postcard lp28_sea2 '#B8D8F0' '#2E5E7E' "polygon 10,110 60,95 110,112 169,98 169,150 10,150" "$sea"
    postcard lp28_hills1 '#CFE3F2' '#4E7A36' "polygon 10,150 10,90 70,60 130,100 169,80 169,150" "$hills"
    postcard lp28_hills2 '#E2EEF6' '#4E7A36' "polygon 10,150 10,110 50,70 100,95 169,60 169,150" "$hills"
    postcard lp28_town1 '#F2D7A0' '#8E2B22' "rectangle 20,80 60,150 rectangle 70,60 110,150 rectangle 120,90 160,150" \
        "$town"
    postcard lp28_town2 '#F5E6C0' '#8E2B22' "rectangle 15,100 55,150 rectangle 65,70 105,150 rectangle 115,85 160,150" \
        "$town"
    moor_name=$(word PIC_HIGH_MOOR)
    im -size 280x280 xc:'#D9C99A' -fill '#8FA86A' -draw "polygon 0,120 90,80 200,130 280,90 280,280 0,280" \
        -fill '#7FA7C9' -draw "ellipse 210,230 40,20 0,360" \
        -fill '#3A2A14' -font "$serif" -pointsize "$(fit "$serif" 18 250 "$moor_name")" -annotate +20+40 "$moor_name" \
        -crop 2x1@ +repage +adjoin -bordercolor '#B8A57A' -shave 2x2 -border 2x2 \
        -scene 1 "PNG32:$d/lp31_half%d.png"
    clear_table=$(word PIC_CLEAR_THE_TABLE)
    im -size 1024x768 gradient:'#2E6B3A'-'#17371E' -fill '#F1E9D2' -font "$sans" \
        -pointsize "$(fit "$sans" 26 900 "$clear_table")" -gravity north -annotate +0+18 "$clear_table" \
        "PNG32:$d/lp33_felt.png"
    paint=$(word PIC_PAINT_THE_TINS)
    paint_size=$(fit "$sans" 22 700 "$paint")
    im -size 1024x768 gradient:'#3B3226'-'#1E1912' \
        -fill '#6E5A3A' -stroke '#2A1C0C' -strokewidth 3 -draw "rectangle 120,330 904,350" \
        -draw "rectangle 220,560 804,580" -strokewidth 2 \
        -fill '#D22B2B' -draw "rectangle 200,356 250,386" -fill '#2B5BD2' -draw "rectangle 380,356 430,386" \
        -fill '#E8C821' -draw "rectangle 590,356 640,386" -fill '#D22B2B' -draw "rectangle 770,356 820,386" \
        -fill '#F1E9D2' -stroke none -font "$sans" -pointsize "$paint_size" \
        -annotate "+$(left 497 "$sans" "$paint_size" "$paint")+130" "$paint" \
        -crop 1024x576+0+80 +repage "PNG32:$d/lp39_shelf.png"

    # --- The strategy guide's pictures: a labelled scene in its room's colours; full size and a 160 x 120
    # thumbnail.
    guide() { # name, top colour, bottom colour, label
        im -size 640x480 gradient:"$2"-"$3" \
            -fill '#FFFFFF22' -draw "roundrectangle 40,300 600,440 20,20" \
            -font "$serif" -pointsize "$(fit "$serif" 40 540 "$4")" -fill '#F8F1DC' -gravity center -annotate +0+60 "$4" \
            -write "PNG32:$d/$1.png" +delete "$d/$1.png" -resize 160x120 "PNG32:$d/$1_thumb.png"
    }
    guide sg_rm001 '#1B2B3A' '#5A7A8C' "$(word PIC_GUIDE_PLATFORM)"
    guide sg_rm002 '#4A3320' '#A3825A' "$(word PIC_GUIDE_BOOKING_HALL)"
    guide sg_rm003 '#2A2A1E' '#7A6A3A' "$(word PIC_GUIDE_SIGNAL_BOX)"
    guide sg_rm004 '#4A2A28' '#C08A6A' "$(word PIC_GUIDE_TEA_ROOM)"
    guide sg_rm048 '#2E3A2A' '#8AA07A' "$(word PIC_GUIDE_LOST_PROPERTY)"
    guide sg_rm049 '#3A2E2A' '#9A8070' "$(word PIC_GUIDE_PARCELS_VAN)"

    # --- The journal's pictures of Mr Fettle's note: the switches' order and the signal to see to.
    parchment() { # file, caption
        im -size 256x192 gradient:'#F6EBCF'-'#DCC79A' -fill none -stroke '#7A5B2E' -strokewidth 3 \
            -draw "rectangle 4,4 251,187" -font "$serif" -pointsize "$(fit "$serif" 22 236 "$2")" -fill '#3B2A14' \
            -stroke none -gravity center -annotate +0+0 "$2" "PNG32:$d/$1.png"
    }
    parchment jn001_note_001 "$(word PIC_NOTE_SWITCHES) 3 1 4 2"
    parchment jn001_note_002 "$(word PIC_NOTE_SIGNAL)"

    # --- The gallery's locks: the luggage tag of lp05's suitcase with each wheel's turn on and its turn back,
    # the mouse's two ways under the case; and lp05b's signal board, which asks for every arrow up.
    back=$(word PIC_BACK_TO)
    on=$(word PIC_ON_TO)
    wheel1="$(word PIC_WHEEL_LEFT)  $on 3, $back 1"
    wheel2="$(word PIC_WHEEL_MIDDLE)  $on 4, $back 2"
    wheel3="$(word PIC_WHEEL_RIGHT)  $on 2, $back 5"
    wheel_size=19
    for wheel in "$wheel1" "$wheel2" "$wheel3"; do
        wheel_size=$(fit "$sans" "$wheel_size" 236 "$wheel")
    done
    click_line="$(word PIC_CLICK_TURNS_ON)      $(word PIC_RIGHT_CLICK_TURNS_BACK)"
    click_size=$(fit "$sans" 18 760 "$click_line")
    im -size 1024x768 gradient:'#6B4A2E'-'#3A2716' \
        -fill '#2A1C10' -draw "roundrectangle 262,240 762,520 24,24" \
        -fill '#B08D57' -stroke '#5A4022' -strokewidth 6 -draw "roundrectangle 292,270 732,490 16,16" \
        -fill '#F2E6C8' -stroke '#8A7650' -strokewidth 3 \
        -draw "polygon 382,76 642,76 642,206 526,206 512,228 498,206 382,206" \
        -stroke none -fill '#3A2A14' -font "$sans" -pointsize "$wheel_size" \
        -annotate +397+112 "$wheel1" -annotate +397+150 "$wheel2" -annotate +397+188 "$wheel3" \
        -fill '#E8D9A8' -pointsize "$click_size" \
        -annotate "+$(left 512 "$sans" "$click_size" "$click_line")+550" "$click_line" \
        "PNG32:$d/lp05_case.png"
    signals=$(word PIC_ALL_SIGNALS_UP)
    signals_size=$(fit "$sans" 30 620 "$signals")
    im -size 1024x768 gradient:'#2E4A3A'-'#16241C' -fill '#0E1812' -draw "roundrectangle 192,220 832,500 20,20" \
        -fill '#E8D9A8' -font "$sans" -pointsize "$signals_size" \
        -annotate "+$(left 512 "$sans" "$signals_size" "$signals")+200" "$signals" "PNG32:$d/lp05b_board.png"

    # --- The hatbox (lp01): its sixpence, also kept in the dresser drawer (lp02), whose card says what the
    # drawer holds.
    pence=$(word PIC_PENCE)
    im -size 80x80 xc:none -fill '#C8CED6' -stroke '#5A626E' -strokewidth 4 -draw "circle 40,40 40,10" \
        -fill '#5A626E' -stroke none -font "$sans" -pointsize "$(fit "$sans" 28 56 "6$pence")" -gravity center \
        -annotate +0+0 "6$pence" "PNG32:$d/lp01_coin.png"
    drawer_card=$(word PIC_ODDS_AND_ENDS)
    im -size 800x440 xc:none -fill '#5A3A20' -stroke '#2A1A0C' -strokewidth 10 -draw "rectangle 5,5 794,434" \
        -fill '#8A6A48' -stroke none -draw "rectangle 24,24 775,415" -fill '#EFE3C2' \
        -draw "polygon 420,60 620,80 600,200 400,180" -fill '#3A2A14' -font "$sans" \
        -pointsize "$(fit "$sans" 18 180 "$drawer_card")" -annotate +418+130 "$drawer_card" "PNG32:$d/lp02_drawer.png"

    # --- The collection puzzles (lp10-lp14): each cloth with its title at the top and a tray along the
    # bottom for what is found; and the memory cards' words, each the partner of a picture.
    backdrop() { # top colour, bottom colour, title, file
        im -size 1024x768 gradient:"$1"-"$2" \
            -fill 'rgba(0,0,0,0.18)' -draw "roundrectangle 150,150 874,470 18,18" \
            -fill '#5A4630' -stroke '#2A1C0C' -strokewidth 4 -draw "roundrectangle 180,500 844,590 14,14" \
            -fill '#F1E9D2' -stroke none -font "$sans" -pointsize "$(fit "$sans" 30 700 "$3")" -gravity north \
            -annotate +0+100 "$3" "PNG32:$4"
    }
    backdrop '#6E2F3A' '#3A1820' "$(word PIC_MATCH_THE_BUTTONS)" "$d/lp10_card.png"
    backdrop '#2F4A6E' '#18243A' "$(word PIC_FIND_THE_ODD_GLOVE)" "$d/lp11_table.png"
    backdrop '#2F6E45' '#18391F' "$(word PIC_FIND_THE_ONLY_PAIR)" "$d/lp12_felt.png"
    backdrop '#4A3A6E' '#241A3A' "$(word PIC_TURN_UP_THE_PAIRS)" "$d/lp13_table.png"
    backdrop '#6E5A2F' '#3A2E18' "$(word PIC_COLLECT_THE_PAIRS)" "$d/lp14_counter.png"
    n=1
    for card_word in "$(word PIC_SUN)" "$(word PIC_HILL)" "$(word PIC_HOUSE)"; do
        im -size 90x120 xc:none -fill '#FAF6EA' -stroke '#1E1912' -strokewidth 3 -draw "roundrectangle 3,3 86,116 8,8" \
            -fill '#1E2A38' -stroke none -font "$sans" -pointsize "$(fit "$sans" 20 78 "$card_word")" -gravity center \
            -annotate +0+0 "$card_word" "PNG32:$d/lp13_card${n}_pair.png"
        n=$((n + 1))
    done

    # --- The story's carried things that carry words: the signal box key's tag, the single-line token and
    # Ivy's biscuit tin, in the bar (56 pixels) and at the cursor (96).
    carried() { # name, the picture's drawing
        picture=$d/$1.png
        later="$later $1.png"
        set -- "$@" -write "PNG32:$picture" +delete \
            "$picture" -resize 56x56 -write "PNG32:$d/icon_$1_sm.png" +delete \
            "$picture" -resize 96x96 "PNG32:$d/icon_$1_lg.png"
        shift
        im "$@"
    }
    tag=$(word PIC_KEY_TAG)
    tag_size=$(fit "$sans" 16 34 "$tag")
    carried rm003_key -size 100x100 xc:none -fill none -stroke '#D0D6E0' -strokewidth 12 \
        -draw "circle 26,30 26,14" -draw "line 38,42 84,88" -draw "line 70,74 58,86" -draw "line 82,86 72,96" \
        -stroke '#2A3040' -strokewidth 4 -draw "circle 26,30 26,14" \
        -fill '#B03A2E' -stroke '#F0E0D0' -strokewidth 2 -draw "roundrectangle 52,8 92,34 4,4" \
        -fill '#F8F0E0' -stroke none -font "$sans" -pointsize "$tag_size" \
        -annotate "+$(left 72 "$sans" "$tag_size" "$tag")+28" "$tag"
    token=$(word PIC_TOKEN)
    # A staff, not a disc: a wooden rod with brass ends and the station's plate, so that it reads as the
    # pilot staff and is never taken for the coin.
    carried token -size 100x100 xc:none -fill none -stroke '#F0E2C0' -strokewidth 20 -draw "line 14,86 86,14" \
        -stroke '#8A5428' -strokewidth 14 -draw "line 14,86 86,14" -stroke '#D8B048' -strokewidth 16 \
        -draw "line 8,92 18,82" -draw "line 82,18 92,8" -fill '#C9A13C' -stroke '#FFF0C0' -strokewidth 3 \
        -draw "circle 50,50 50,28" -fill '#5A3A10' -stroke none \
        -font "$sans" -pointsize "$(fit "$sans" 18 34 "$token")" -gravity center -annotate +0+0 "$token"
    biscuits=$(word PIC_BISCUITS)
    carried rm004_biscuit_tin -size 100x100 xc:none -fill '#B03A2E' -stroke '#F0D890' -strokewidth 4 \
        -draw "roundrectangle 8,26 91,88 10,10" -fill '#D8B050' -draw "roundrectangle 4,16 95,34 6,6" \
        -fill '#F8ECC8' -stroke none -font "$sans" -pointsize "$(fit "$sans" 14 80 "$biscuits")" -gravity center \
        -annotate +0+12 "$biscuits"

    # --- The code card's journal picture; the counter's penny stamp (ho001a); the stamp album's stamps, by
    # value (lp22).
    code="$(word PIC_CODE) 7295"
    im -size 256x192 gradient:'#F6EBCF'-'#DCC79A' -fill none -stroke '#7A5B2E' -strokewidth 3 \
        -draw "rectangle 4,4 251,187" -font "$serif" -pointsize "$(fit "$serif" 22 236 "$code")" -fill '#3B2A14' \
        -stroke none -gravity center -annotate +0+0 "$code" "PNG32:$d/jn002_codecard.png"
    im -size 70x60 xc:none -fill '#B03A2E' -stroke '#F1E9D2' -strokewidth 4 -draw "rectangle 4,4 65,55" \
        -fill '#F1E9D2' -stroke none -font "$sans" -pointsize "$(fit "$sans" 16 54 "1$pence")" -gravity center \
        -annotate +0+0 "1$pence" "PNG32:$d/ho001a_stamp.png"
    stamp() { # file, colour, figure, value
        im -size 140x170 xc:none -fill '#FBF7EA' -stroke '#B0A488' -strokewidth 2 -draw "rectangle 2,2 137,167" \
            -fill "$2" -stroke none -draw "rectangle 14,14 125,155" -fill '#FBF7EA' -draw "$3" \
            -font "$sans" -pointsize 16 -fill '#FBF7EA' -annotate +20+148 "$4" "PNG32:$d/$1.png"
    }
    stamp lp22_stamp_a '#8E2B22' 'circle 70,70 70,40' "1$pence"
    stamp lp22_stamp_b '#1F4E79' 'polygon 30,110 70,40 110,110' "2$pence"
    stamp lp22_stamp_c '#3F6A26' 'rectangle 35,45 105,105' "3$pence"
    stamp lp22_stamp_d '#6A3F7A' 'polygon 70,35 105,70 70,105 35,70' "4$pence"

    # --- lp23's four luggage labels, one letter each of the name they spell once in order.
    name=$(word PIC_LABELS_NAME)
    for n in 1 2 3 4; do
        letter=$(printf '%s' "$name" | cut -c"$n")
        im -size 120x160 xc:none -fill '#E6D07A' -stroke '#5A4A1A' -strokewidth 3 \
            -draw "polygon 20,4 100,4 116,30 116,156 4,156 4,30" -fill none -draw "circle 60,24 60,14" \
            -fill '#3A2A0A' -stroke none -font "$serif" -pointsize 72 -gravity center -annotate +0+14 "$letter" \
            "PNG32:$d/lp23_tag$n.png"
    done

    # --- lp27's luggage stickers, a town each.
    sticker() { # file, colour, town
        im -size 100x100 xc:none -fill "$2" -stroke '#1E1E1E' -strokewidth 3 -draw "roundrectangle 4,4 95,95 14,14" \
            -fill '#FBF7EA' -stroke none -draw "circle 50,40 50,20" -fill '#1E1E1E' -font "$serif" \
            -pointsize "$(fit "$serif" 18 88 "$3")" -gravity south -annotate +0+10 "$3" "PNG32:$d/$1.png"
    }
    sticker lp27_bath '#B03A2E' "$(word PIC_TOWN_BATH)"
    sticker lp27_york '#1F4E79' "$(word PIC_TOWN_YORK)"
    sticker lp27_ely '#3F6A26' "$(word PIC_TOWN_ELY)"
    sticker lp27_rye '#C9A23A' "$(word PIC_TOWN_RYE)"

    # --- The weights: the parcel scale's (mg005a) and the balance's parcels (lp25), each with its weight.
    kg=$(word PIC_KG)
    for n in 1 2 3 4; do
        im -size 110x110 xc:none -fill '#A8845A' -stroke '#4A3218' -strokewidth 4 -draw "rectangle 8,20 102,106" \
            -stroke '#E8D9A8' -strokewidth 6 -draw "line 55,20 55,106" -fill '#1A1208' -stroke none \
            -font "$sans" -pointsize "$(fit "$sans" 30 90 "$n$kg")" -gravity center -annotate +0+8 "$n$kg" \
            "PNG32:$d/mg005a_weight_$n.png"
    done
    for n in 1 2 3 5 6 7; do
        im -size 110x110 xc:none -fill '#C8A165' -stroke '#5A3E1B' -strokewidth 3 \
            -draw "roundrectangle 4,4 105,105 8,8" -stroke '#F1E9D2' -strokewidth 4 \
            -draw "line 55,6 55,104" -draw "line 6,55 104,55" \
            -fill '#F1E9D2' -stroke '#5A3E1B' -strokewidth 2 -draw "roundrectangle 20,30 90,80 6,6" \
            -fill '#2A1C0C' -stroke none -font "$sans" -pointsize "$(fit "$sans" 28 66 "$n $kg")" -gravity center \
            -annotate +0+0 "$n $kg" "PNG32:$d/lp25_parcel_${n}kg.png"
    done

    # --- The platform's station sign (rm001) and the postcard of the halt cut into nine tiles (lp19).
    halt=$(word PIC_BRINDLE_CROSS)
    im -size 360x80 xc:none -fill '#1F3A5F' -stroke '#E8D9A8' -strokewidth 4 \
        -draw "roundrectangle 2,2 357,77 10,10" -stroke none -fill '#F3E6C4' \
        -font "$serif" -pointsize "$(fit "$serif" 34 330 "$halt")" -gravity center -annotate +0+2 "$halt" \
        "PNG32:$d/rm001_sign.png"
    im -size 450x450 gradient:'#7FB2E0'-'#EAF2F8' \
        -fill '#F4C542' -stroke '#C9961A' -strokewidth 3 -draw "circle 350,90 350,50" \
        -fill '#FFFFFF' -stroke none -draw "ellipse 60,60 40,16 0,360" -draw "ellipse 90,48 28,18 0,360" \
        -draw "ellipse 210,95 46,15 0,360" -draw "ellipse 240,82 26,16 0,360" \
        -fill none -stroke '#2A2A2A' -strokewidth 3 -draw "arc 150,30 170,50 200,340" -draw "arc 168,30 188,50 200,340" \
        -fill '#5E8C3A' -stroke none -draw "ellipse 110,330 190,90 180,360" -draw "ellipse 360,350 170,80 180,360" \
        -fill '#3F6A26' -draw "rectangle 0,330 450,450" \
        -fill '#4A4A4A' -draw "rectangle 0,372 450,380" \
        -fill '#8E2B22' -stroke '#3A110D' -strokewidth 3 -draw "rectangle 90,300 230,366" -draw "rectangle 240,312 360,366" \
        -fill '#222222' -draw "circle 120,370 120,382" -draw "circle 200,370 200,382" -draw "circle 280,370 280,382" \
        -draw "circle 330,370 330,382" -fill '#555555' -stroke none -draw "rectangle 100,270 124,300" \
        -fill '#FFFFFF' -stroke '#1E2A38' -strokewidth 2 -font "$sans" -pointsize "$(fit "$sans" 40 430 "$halt")" \
        -gravity north -annotate +0+150 "$halt" +gravity -crop 3x3@ +repage +adjoin -bordercolor '#F1E9D2' \
        -shave 3x3 -border 3x3 -scene 1 "PNG32:$d/lp19_tile%03d.png"

    # --- The card table's faces whose rank is a letter (lp33): ace, jack, queen and king of every suit.
    suit=1
    for glyph in '♠' '♥' '♦' '♣'; do
        case $suit in 2 | 3) ink='#C0202A' ;; *) ink='#1A1A1A' ;; esac
        for rank in 1 11 12 13; do
            case $rank in
                1) label=$(word PIC_RANK_ACE) ;;
                11) label=$(word PIC_RANK_JACK) ;;
                12) label=$(word PIC_RANK_QUEEN) ;;
                *) label=$(word PIC_RANK_KING) ;;
            esac
            im -size 72x96 xc:none -fill '#FBFAF4' -stroke '#2A2A2A' -strokewidth 2 \
                -draw "roundrectangle 1,1 70,94 6,6" -stroke none -fill "$ink" -font "$sans" \
                -pointsize 20 -annotate +6+24 "$label" -pointsize 40 -gravity center -annotate +0+10 "$glyph" \
                "PNG32:$d/$(printf 'tripeaks_face_%03d_%03d' "$suit" "$rank").png"
        done
        suit=$((suit + 1))
    done

    # --- The game's name on the loading screen's and the main menu's backdrops, and the company's letter that
    # opens the story (its text is the slideshow's, from the string table).
    title=$(word PIC_GAME_TITLE)
    im -size 1024x768 gradient:'#1B2B3A'-'#3E6A7A' \
        -fill '#FFFFFF18' -draw "circle 820,160 820,420" -draw "circle 160,640 160,820" \
        -font "$serif" -pointsize "$(fit "$serif" 72 960 "$title")" -fill '#F3E6C4' -gravity north \
        -annotate +0+230 "$title" "PNG32:$d/loading_bg.png"
    im -size 1024x768 gradient:'#2E4A62'-'#7FA7B5' \
        -fill '#FFFFFF14' -draw "circle 900,700 900,980" -draw "circle 120,120 120,300" \
        -font "$serif" -pointsize "$(fit "$serif" 64 960 "$title")" -fill '#F8F1DC' -stroke '#1B2B3A' -strokewidth 2 \
        -gravity north -annotate +0+120 "$title" "PNG32:$d/menu_bg.png"
    company=$(word PIC_RAILWAY_COMPANY)
    im -size 1024x768 gradient:'#2b1d14'-'#1a120c' \
        -fill '#efe3c6' -stroke '#b89c6a' -strokewidth 2 -draw 'polygon 212,60 812,44 830,716 196,730' \
        -stroke none -fill '#8a1c1c' -draw 'circle 736,640 736,676' \
        -font "$serif" -pointsize "$(fit "$serif" 26 480 "$company")" -fill '#3b2a1a' -annotate +300+140 "$company" \
        -stroke '#9c8a6a' -strokewidth 2 \
        -draw 'line 260,220 760,212' -draw 'line 260,270 760,262' -draw 'line 260,320 740,312' \
        -draw 'line 260,370 760,362' -draw 'line 260,420 700,412' -draw 'line 260,470 760,462' \
        "$d/story_letter.jpg"

    # --- The main menu's badge of the language.
    badge=$(word PIC_LANGUAGE_BADGE)
    im -size 64x32 xc:none -fill '#1B2B3AC0' -draw "roundrectangle 0,0 63,31 8,8" \
        -font "$sans" -pointsize 16 -fill '#F3E6C4' -gravity center -annotate +0+0 "$badge" \
        "PNG32:$d/language_badge.png"
}

for lang in "$@"; do
    # Every word first: a language that lacks one stops here, not with a picture half lettered.
    words "$lang"
    for key in $keys; do
        word "$key" >/dev/null
    done
    d="$out/$lang"
    mkdir -p "$d"
    planning=yes
    : >"$plan"
    letter
    known=$(measure_plan)
    planning=
    batch=
    later=
    letter
    # convert wants an image to write at the end.
    eval "convert -respect-parentheses $batch xc: null:"
    (cd "$d" && rm -f $later)
done
