#!/usr/bin/env bash
# Regenerates the SVG sources and exports them to PNG sprites with their pivot table.
#   tools/art/make_art.sh            all sprites
#   tools/art/make_art.sh NAME...    only these (names without extension)
#   SCALE=2 tools/art/make_art.sh    export at twice the pixels (pixelsPerUnit doubles too)
#   SHEET=1 tools/art/make_art.sh    also write /tmp/art_sheet*.png contact sheets to look at
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
src="$root/content/art"
dst="$root/content/assets/sprites"
scale="${SCALE:-1}"

command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing (Debian package librsvg2-bin)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 missing" >&2; exit 1; }

python3 "$here/gen_svg.py" "$@"
mkdir -p "$dst"

names=()
if [[ $# -gt 0 ]]; then names=("$@"); else
  while IFS=, read -r name _; do [[ -z "$name" || "$name" == \#* ]] || names+=("$name"); done < "$src/pivots.csv"
fi
for n in "${names[@]}"; do
  rsvg-convert -z "$scale" -o "$dst/$n.png" "$src/$n.svg"
done

# sprites.txt: file,pixelsPerUnit,pivotX,pivotY for every exported PNG.
{
  echo "# file,pixelsPerUnit,pivotX,pivotY (pivot from the bottom left, 0..1)"
  while IFS=, read -r name ppu px py; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    [[ -f "$dst/$name.png" ]] || continue
    echo "$name.png,$(python3 -c "print(round($ppu*$scale, 3))"),$px,$py"
  done < "$src/pivots.csv"
} > "$dst/sprites.txt"

if [[ "${SHEET:-0}" == 1 ]]; then python3 "$here/contact_sheet.py" "$dst"; fi
echo "exported ${#names[@]} sprite(s) to $dst"
