#!/usr/bin/env bash
# The WebAssembly build: tools/web/build.sh builds the static site into build/web/ (index.html, sushi.js,
# sushi.wasm, sushi.worker.js, sushi.data); with --serve [PORT] it then serves it on 127.0.0.1.
source "$(dirname "$0")/../common.sh"
source "$root/tools/web/deps.sh"

serve=""
port=8080
while [[ $# -gt 0 ]]; do
  case $1 in
    --serve) serve=1 ;;
    --port) port=$2; shift ;;
    *) echo "tools/web/build.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

ensure_packages
build_web_deps "$root"
# glm is headers only: the host's copy, seen on its own (not the host's whole include folder).
ln -sfn /usr/include/glm "$web_prefix/include/glm"

# The font: VL PGothic cut down to the letters the game can show (ASCII, kana, punctuation, and every other
# character of the game's texts and tables).
font_src=/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf
font_dir="$root/build/web-font"
mkdir -p "$font_dir"
python3 - "$root" >"$font_dir/text.new" <<'EOF'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
chars = set()
for folder in ("content", "game", "app"):
    for f in (root / folder).rglob("*"):
        if f.suffix in (".cpp", ".h", ".csv", ".tsv") and f.is_file():
            chars |= {c for c in f.read_text(encoding="utf-8") if ord(c) > 127}
print("".join(sorted(chars)))
EOF
if ! cmp -s "$font_dir/text.new" "$font_dir/text.txt" || [[ ! -f "$font_dir/VL-PGothic-Regular.ttf" ]]; then
  mv "$font_dir/text.new" "$font_dir/text.txt"
  pyftsubset "$font_src" --output-file="$font_dir/VL-PGothic-Regular.ttf" --text-file="$font_dir/text.txt" \
    --unicodes="U+0020-007E,U+00A0-00FF,U+2010-2027,U+2190-2193,U+3000-30FF,U+FF01-FF9F" \
    --layout-features='*' --no-hinting --drop-tables+=FFTM  # FontForge's timestamps: not for drawing
fi

cmake_dir="$root/build/web-cmake"
emcmake cmake -S "$root" -B "$cmake_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSUSHI_WEB_PREFIX="$web_prefix" -DSUSHI_WEB_FONT="$font_dir/VL-PGothic-Regular.ttf" >/dev/null
cmake --build "$cmake_dir" --target sushi -j "$(jobs)"

site="$root/build/web"
mkdir -p "$site"
cp "$cmake_dir/sushi.html" "$site/index.html"
for f in sushi.js sushi.wasm sushi.worker.js sushi.data; do cp "$cmake_dir/$f" "$site/$f"; done
echo "Web build in ${site#"$root"/}: $(du -ch "$site"/* | tail -1 | cut -f1)"

if [[ -n "$serve" ]]; then
  exec node "$root/tools/web/serve.mjs" "$site" "$port"
fi
