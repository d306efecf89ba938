#!/usr/bin/env bash
# Regenerates the game's sound assets under content/assets/sound:
#   bgm/<BGMType>.ogg    music, composed by compose.py beside this script
#   se/<SEType>.ogg      effects, shaped with sox below
#   voice/<VoiceType>.ogg and voice/lines.tsv   voice lines spoken by espeak-ng
#
# Usage: make_sounds.sh [bgm] [se] [voice]   regenerate those groups (default: all)
#        make_sounds.sh --check              list missing, broken, silent or clipped files
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(cd "$here/../.." && pwd)/content/assets/sound
rate=22050

# Member names in enumeration order. BGM child 0 (None) is silence and has no file.
bgm_members=(Map Collection Tsukiji Hokkaido Okinawa ReadyGo Get)
se_members=(Joint ComboRemove TapPush1 TapPush2 TapReleaseMIX TapRelease Dialog Click
            Error1 Error2 Move OK Tsudumi Quest)
voice_members=()
for nn in $(seq -w 1 47); do voice_members+=("V${nn}p1" "V${nn}p2"); done

# Voice lines: number, text, then espeak-ng pitch and speed of take p1 and take p2.
# Lines the code asks for: 02/13/33/44 join cheers by piece count (2, 3, 4, 5+),
# 06 quest failed, 36 quest cleared, 09/16/14/21/20 the five result ratings,
# 32 the unlock presentation.
voice_table() {
  cat <<'EOF'
01	いらっしゃい！	55 160	70 180
02	はい、にかん！	58 170	72 190
03	へいおまち！	55 160	68 180
04	まいど！	55 160	70 185
05	よーい、どん！	60 160	72 180
06	ざんねん、またきてね！	45 145	58 160
07	おあいそ！	52 155	66 175
08	いただきます！	56 160	70 180
09	しょぺ…	42 130	32 115
10	ごちそうさま！	55 155	68 175
11	おいしい！	60 160	74 180
12	うまい！	52 160	66 180
13	さんかん、いいちょうし！	60 170	74 190
14	しゅごい！	62 160	78 175
15	しんせんだよ！	56 160	70 180
16	いいね！	60 160	76 170
17	らっしゃい！	55 165	70 185
18	おまかせで！	52 150	66 170
19	がんばって！	60 160	74 180
20	しゅばりゃしい！	68 150	80 165
21	しゃいこう！	64 155	80 170
22	そのちょうし！	58 165	72 185
23	ちがうよ！	50 160	64 180
24	おしい！	50 155	64 175
25	れんさだ！	60 170	74 190
26	ふぃーばーだよ！	66 170	80 190
27	れあねただよ！	60 160	74 180
28	ちょうれあだよ！	64 160	78 180
29	じかんだよ！	54 160	68 180
30	もういっかい！	58 160	72 180
31	あがりいっちょう！	52 160	66 180
32	おめでとう！あたらしいのが、でたよ！	64 160	78 180
33	よんかん、おみごと！	62 165	76 185
34	わさびぬきで！	54 160	68 180
35	はい、よろこんで！	58 165	72 185
36	くえすと、くりあ！おめでとう！	62 160	76 175
37	またどうぞ！	54 155	68 175
38	おつかれさま！	52 155	66 175
39	ありがとう！	58 155	72 175
40	いきがいいね！	58 165	72 185
41	まんぷく、まんぷく！	56 155	70 175
42	まぐろ、いっちょう！	55 165	70 185
43	たまご、いっちょう！	55 165	70 185
44	おおもりだあ！	66 160	80 175
45	いくよ！	60 165	74 185
46	すし、すし、すし！	60 175	74 195
47	ごゆっくり！	50 150	64 170
EOF
}

# --- checking ---------------------------------------------------------------

expected_files() {
  local m
  for m in "${bgm_members[@]}"; do echo "bgm/$m.ogg"; done
  for m in "${se_members[@]}"; do echo "se/$m.ogg"; done
  for m in "${voice_members[@]}"; do echo "voice/$m.ogg"; done
}

# Sensible length range in seconds for a file.
length_range() {
  case $1 in
    bgm/ReadyGo.ogg) echo "2 8" ;;
    bgm/Get.ogg) echo "2 8" ;;
    bgm/*) echo "10 20.01" ;;
    se/*) echo "0.01 3" ;;
    voice/*) echo "0.3 4" ;;
  esac
}

check() {
  local problems=0 f path len max range
  while read -r f; do
    path=$out/$f
    if [[ ! -f $path ]]; then echo "missing: $f"; problems=$((problems + 1)); continue; fi
    if ! len=$(soxi -D "$path" 2>/dev/null); then echo "undecodable: $f"; problems=$((problems + 1)); continue; fi
    max=$(sox "$path" -n stat 2>&1 | awk '/^Maximum amplitude/ {a=$3} /^Minimum amplitude/ {b=-$3} END {print (a > b ? a : b)}')
    range=$(length_range "$f")
    if ! awk -v l="$len" -v r="$range" 'BEGIN {split(r, x, " "); exit !(l >= x[1] && l <= x[2])}'; then
      echo "odd length: $f ${len}s (expected $range)"; problems=$((problems + 1))
    fi
    if awk -v m="$max" 'BEGIN {exit !(m < 0.05)}'; then echo "silent: $f (peak $max)"; problems=$((problems + 1)); fi
    if awk -v m="$max" 'BEGIN {exit !(m >= 0.999)}'; then echo "clipped: $f (peak $max)"; problems=$((problems + 1)); fi
  done < <(expected_files)
  [[ -f $out/voice/lines.tsv ]] || { echo "missing: voice/lines.tsv"; problems=$((problems + 1)); }
  echo "$(expected_files | wc -l) sound files expected, $problems problem(s); total size $(du -sh "$out" 2>/dev/null | cut -f1)"
  [[ $problems -eq 0 ]]
}

# --- levels and encoding ----------------------------------------------------

# Scales a file so its RMS level reaches target dB, but never lets its peak pass
# ceiling dB; short effects and voices are peak-bound, dense music RMS-bound.
level() {
  local in=$1 target=$2 ceiling=$3 leveled=$1.lev.wav
  local stats rms pk gain
  stats=$(sox "$in" -n stats 2>&1)
  rms=$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")
  pk=$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")
  gain=$(awk -v t="$target" -v c="$ceiling" -v r="$rms" -v p="$pk" \
    'BEGIN {g = t - r; if (p + g > c) g = c - p; printf "%.2f", g}')
  sox -R "$in" "$leveled" gain "$gain"
  mv "$leveled" "$in"
}

# Mono 22050 Hz Ogg Vorbis; the quality is modest, these are phone speakers.
encode() {
  local in=$1 dest=$2 quality=$3
  mkdir -p "$(dirname "$dest")"
  sox -R "$in" --comment "" -r "$rate" -c 1 -C "$quality" "$dest"
}

# --- music ------------------------------------------------------------------

make_bgm() {
  local m
  python3 "$here/compose.py" "$tmp" "${bgm_members[@]}"
  for m in "${bgm_members[@]}"; do
    level "$tmp/$m.wav" -22 -4
    encode "$tmp/$m.wav" "$out/bgm/$m.ogg" 2
  done
}

# --- effects ----------------------------------------------------------------

# synth OUT ARGS...: a sox synth chain from silence at 44100 Hz.
synth() {
  local dest=$1; shift
  sox -R -r 44100 -n "$dest" "$@"
}

# mixdown OUT IN...: sum the inputs at their own levels.
mixdown() {
  local dest=$1; shift
  local args=() f
  for f in "$@"; do args+=(-v 1 "$f"); done
  sox -R -m "${args[@]}" "$dest"
}

make_se() {
  local d=$tmp/se
  mkdir -p "$d"

  # A soft pop as two pieces join: a quick upward bubble.
  synth "$d/Joint.wav" synth 0.12 sine 320:1150 vol 0.6 lowpass 3500 fade q 0.004 -0 0.09

  # Pieces fling away: a fluttering swish under a quick rising sparkle.
  synth "$d/cr_swish.wav" synth 0.45 pinknoise vol 0.4 highpass 1800 tremolo 22 70 fade q 0.04 -0 0.35
  local f n=0
  for f in 1046.5 1318.5 1568 2093; do
    synth "$d/cr_$n.wav" synth 0.25 sine $f sine $(awk -v f=$f 'BEGIN {print f * 3}') vol 0.4 \
      remix 1v0.8,2v0.2 fade l 0.002 -0 0.24 pad $(awk -v i=$n 'BEGIN {print i * 0.055}') 0
    n=$((n + 1))
  done
  mixdown "$d/ComboRemove.wav" "$d/cr_swish.wav" "$d"/cr_[0-9].wav

  # Finger down on a unit: two soft presses, the second a little higher.
  synth "$d/TapPush1.wav" synth 0.06 sine 720:430 vol 0.7 lowpass 2600 fade l 0.002 -0 0.055
  synth "$d/TapPush2.wav" synth 0.06 sine 940:560 vol 0.7 lowpass 3000 fade l 0.002 -0 0.055

  # Finger up: the press turned upwards, and a variant with a short swish in it.
  synth "$d/TapRelease.wav" synth 0.07 sine 430:780 vol 0.7 lowpass 3000 fade l 0.002 -0 0.065
  synth "$d/tr_swish.wav" synth 0.14 whitenoise vol 0.25 highpass 2500 lowpass 7000 fade q 0.03 -0 0.1
  mixdown "$d/TapReleaseMIX.wav" "$d/TapRelease.wav" "$d/tr_swish.wav"

  # A dialog opens: a rising two-note chime.
  synth "$d/dl_1.wav" synth 0.3 sine 880 sine 1760 vol 0.5 remix 1v0.8,2v0.2 fade l 0.002 -0 0.29
  synth "$d/dl_2.wav" synth 0.45 sine 1318.5 sine 2637 vol 0.5 remix 1v0.8,2v0.2 fade l 0.002 -0 0.44 pad 0.09 0
  mixdown "$d/Dialog.wav" "$d/dl_1.wav" "$d/dl_2.wav"

  # A button: a dry tick.
  synth "$d/Click.wav" synth 0.014 whitenoise sine 3200 vol 0.6 remix 1v0.5,2v0.5 highpass 1500 \
    fade l 0 -0 0.013 pad 0 0.01

  # Wrong drop: a buzzer, and a second one that buzzes twice.
  synth "$d/Error1.wav" synth 0.38 square 110 square 116.5 vol 0.35 remix - lowpass 1800 fade h 0.005 -0 0.04
  synth "$d/e2_buzz.wav" synth 0.13 square 155 square 163 vol 0.35 remix - lowpass 1800 fade h 0.004 -0 0.03
  sox -R "$d/e2_buzz.wav" "$d/e2_first.wav" pad 0 0.06
  sox -R "$d/e2_first.wav" "$d/e2_buzz.wav" "$d/Error2.wav"

  # Something slides across the screen: a whoosh.
  synth "$d/Move.wav" synth 0.3 pinknoise vol 0.5 highpass 500 lowpass 4500 fade q 0.12 -0 0.17

  # Confirm: a bright "pin-pon" up a fifth.
  synth "$d/ok_1.wav" synth 0.25 sine 1046.5 sine 4186 vol 0.5 remix 1v0.85,2v0.15 fade l 0.002 -0 0.24
  synth "$d/ok_2.wav" synth 0.5 sine 1568 sine 6272 vol 0.5 remix 1v0.85,2v0.15 fade l 0.002 -0 0.49 pad 0.1 0
  mixdown "$d/OK.wav" "$d/ok_1.wav" "$d/ok_2.wav"

  # Tsudumi, the shoulder drum: a slap on the skin and a round "pon" that sags in pitch.
  synth "$d/ts_body.wav" synth 0.7 sine 470:360 sine 940:720 vol 0.5 remix 1v0.85,2v0.15 fade l 0.001 -0 0.69
  synth "$d/ts_slap.wav" synth 0.035 pinknoise vol 0.4 highpass 1200 fade l 0 -0 0.034
  mixdown "$d/ts_dry.wav" "$d/ts_body.wav" "$d/ts_slap.wav"
  sox -R "$d/ts_dry.wav" "$d/Tsudumi.wav" reverb 45 40 60

  # A quest is offered or done: a little fanfare.
  python3 "$here/compose.py" "$d" QuestFanfare
  mv "$d/QuestFanfare.wav" "$d/Quest.wav"

  local m
  for m in "${se_members[@]}"; do
    sox -R "$d/$m.wav" "$d/$m.22k.wav" rate "$rate"
    level "$d/$m.22k.wav" -14 -1.5
    encode "$d/$m.22k.wav" "$out/se/$m.ogg" 3
  done
}

# --- voices -----------------------------------------------------------------

make_voice() {
  local d=$tmp/voice nn text take1 take2 k pitch speed m
  mkdir -p "$d" "$out/voice"
  printf 'member\ttext\n' >"$out/voice/lines.tsv"
  while IFS=$'\t' read -r nn text take1 take2; do
    for k in 1 2; do
      m=V${nn}p$k
      if [[ $k == 1 ]]; then read -r pitch speed <<<"$take1"; else read -r pitch speed <<<"$take2"; fi
      espeak-ng -v ja -p "$pitch" -s "$speed" -w "$d/$m.raw.wav" "$text"
      # Trim espeak's silences, keep a breath around the line, and add a little room.
      sox -R "$d/$m.raw.wav" "$d/$m.wav" gain -6 highpass 90 \
        silence 1 0.01 -45d reverse silence 1 0.01 -45d reverse \
        reverb 15 50 25 pad 0.03 0.05 rate "$rate"
      level "$d/$m.wav" -16 -1.5
      encode "$d/$m.wav" "$out/voice/$m.ogg" 3
      printf '%s\t%s\n' "$m" "$text" >>"$out/voice/lines.tsv"
    done
  done < <(voice_table)
}

# --- main -------------------------------------------------------------------

if [[ ${1:-} == --check ]]; then
  check
  exit
fi

for tool in sox soxi espeak-ng python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool (see README.md)" >&2; exit 1; }
done
vorbis=$(sox --help-format vorbis 2>/dev/null || true)
[[ $vorbis == *$'Writes:\n  Vorbis'* ]] || { echo "sox cannot write Ogg Vorbis (see README.md)" >&2; exit 1; }

groups=("$@")
[[ ${#groups[@]} -gt 0 ]] || groups=(bgm se voice)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for g in "${groups[@]}"; do
  case $g in
    bgm) make_bgm ;;
    se) make_se ;;
    voice) make_voice ;;
    *) echo "unknown group $g (bgm, se, voice)" >&2; exit 1 ;;
  esac
  echo "made $g"
done
check
