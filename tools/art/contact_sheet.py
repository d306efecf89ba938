#!/usr/bin/env python3
"""Lays the exported PNGs out on checkered contact sheets (/tmp/art_sheet_<group>.png) for review."""
import base64
import os
import struct
import subprocess
import sys
import zlib


def b64(path):
    with open(path, "rb") as fh:
        return base64.b64encode(fh.read()).decode()


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    return struct.unpack(">II", head[16:24])


GROUPS = [
    ("pieces", lambda n: n.startswith(("sushi_", "plate_", "shadow", "touch", "effect_")), 1.0),
    ("ui", lambda n: n.startswith(("button", "panel", "lock", "arrow", "quest", "msg_", "logo",
                                   "belt", "next_lane", "menu_", "flower", "progress", "flash", "result")), 1.0),
    ("big", lambda n: n.startswith(("bg_", "map", "fever")), 0.25),
]


def sheet(folder, group, pick, scale, cols_w=1500):
    scale *= float(os.environ.get("SHEET_ZOOM", "1"))
    files = sorted(n for n in os.listdir(folder) if n.endswith(".png") and pick(n))
    if not files:
        return
    x = y = row_h = 0
    items = []
    for n in files:
        w, h = png_size(os.path.join(folder, n))
        w, h = w * scale, h * scale
        if x + w + 20 > cols_w and x > 0:
            x, y = 0, y + row_h + 30
            row_h = 0
        items.append((n, x + 10, y + 10, w, h))
        x += w + 20
        row_h = max(row_h, h)
    total_h = y + row_h + 40
    body = [f'<rect width="{cols_w}" height="{total_h}" fill="url(#chk)"/>']
    for n, ix, iy, w, h in items:
        body.append(f'<rect x="{ix}" y="{iy}" width="{w}" height="{h}" fill="none" stroke="#f0f" stroke-width="0.5"/>')
        body.append(f'<image x="{ix}" y="{iy}" width="{w}" height="{h}" xlink:href="data:image/png;base64,{b64(os.path.join(folder, n))}"/>')
        body.append(f'<text x="{ix}" y="{iy+h+14}" font-size="11" font-family="DejaVu Sans">{n}</text>')
    defs = ('<pattern id="chk" width="20" height="20" patternUnits="userSpaceOnUse">'
            '<rect width="20" height="20" fill="#d8d8d8"/><rect width="10" height="10" fill="#bdbdbd"/>'
            '<rect x="10" y="10" width="10" height="10" fill="#bdbdbd"/></pattern>')
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{cols_w}" height="{total_h}"><defs>{defs}</defs>{"".join(body)}</svg>')
    svg_path = f"/tmp/art_sheet_{group}.svg"
    with open(svg_path, "w") as fh:
        fh.write(text)
    subprocess.run(["rsvg-convert", "-o", f"/tmp/art_sheet_{group}.png", svg_path], check=True)
    print(f"/tmp/art_sheet_{group}.png")


if __name__ == "__main__":
    folder = os.path.abspath(sys.argv[1])
    for g, pick, sc in GROUPS:
        sheet(folder, g, pick, sc)
