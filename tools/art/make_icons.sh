#!/usr/bin/env bash
# Regenerates the desktop icon and exports the sizes the install puts into the icon theme.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
python3 "$here/icon.py"
for size in 48 128 256; do
  rsvg-convert -w "$size" -h "$size" -o "$root/app/desktop/icons/sushi-$size.png" "$root/app/desktop/icon.svg"
done
echo "exported icons to $root/app/desktop/icons"
