#!/usr/bin/env python3
"""The desktop icon: a maguro nigiri on a gold-point plate on a rounded wooden tile.
Writes app/desktop/icon.svg; make_icons.sh exports it to the installed PNG sizes."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svglib import OUTLINE, lin, rad  # noqa: E402
import sushi  # noqa: E402

S = 256


def icon():
    plate_svg = sushi.plate("GoldPoint")
    # Reuse the plate's and the piece's own drawings, placed on the tile as nested SVGs.
    piece_defs, piece_body = sushi.maguro()
    piece = (f'<svg x="40" y="52" width="176" height="138" viewBox="0 0 {sushi.W} {sushi.H}">'
             f'<defs>{piece_defs}</defs>{piece_body}</svg>')
    opening = plate_svg[plate_svg.index('<svg'):plate_svg.index('>', plate_svg.index('<svg')) + 1]
    plate_inner = (plate_svg.replace(opening, '<g transform="translate(14,100) scale(1.2)">', 1)
                   .replace('</svg>', '</g>'))
    defs = (lin("tile", [(0, "#ffcf7a"), (0.55, "#f2a640"), (1, "#c9761f")]) +
            rad("glow", [(0, "#fff6dc/0.9"), (1, "#fff6dc/0")], 0.5, 0.35, 0.55))
    body = (f'<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#tile)" '
            f'stroke="{OUTLINE}" stroke-width="8"/>'
            '<rect x="20" y="20" width="216" height="216" rx="42" fill="url(#glow)"/>' +
            plate_inner + piece)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{S}" height="{S}" viewBox="0 0 {S} {S}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


if __name__ == "__main__":
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    with open(os.path.join(root, "app", "desktop", "icon.svg"), "w", encoding="utf-8") as fh:
        fh.write(icon())
