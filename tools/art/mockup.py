#!/usr/bin/env python3
"""Composes a play screen from the exported sprites (/tmp/art_mockup_<stage>.png) to judge contrast."""
import base64
import os
import subprocess
import sys

from contact_sheet import png_size

KINDS = ["Maguro", "Shake", "Ebi", "Ikura", "Uni", "Buri", "Tamago", "Inari", "Anago", "Katsuo", "Saba", "Kappa"]
DISH = {"Maguro": "GoldPoint", "Shake": "BlueCurve", "Ebi": "BlueLine", "Ikura": "BlackPoint", "Uni": "BlackPoint",
        "Buri": "BlueLine", "Tamago": "BlueCurve", "Inari": "GoldPoint", "Anago": "BlackPoint", "Katsuo": "BlueLine",
        "Saba": "BlueCurve", "Kappa": "GoldPoint"}


def main(folder, stage, msg):
    def img(name, cx, cy, scale=1.0, pivot=(0.5, 0.5)):
        w, h = png_size(os.path.join(folder, name + ".png"))
        w, h = w * scale, h * scale
        with open(os.path.join(folder, name + ".png"), "rb") as fh:
            b = base64.b64encode(fh.read()).decode()
        return (f'<image x="{cx - w * pivot[0]}" y="{cy - h * (1 - pivot[1])}" width="{w}" height="{h}" '
                f'xlink:href="data:image/png;base64,{b}"/>')

    def unit(kind, cx, cy, n=1):
        out = [img(f"plate_{DISH[kind]}", cx, cy, pivot=(0.5, 0.55))]
        offs = {1: [(0, 0)], 2: [(-28, 4), (28, -4)], 3: [(-36, 8), (0, -10), (36, 8)]}[n]
        sc = {1: 1.0, 2: 0.78, 3: 0.66}[n]
        for dx, dy in offs:
            out.append(img("shadow_sushi", cx + dx, cy + dy + 32 * sc, sc))
            out.append(img(f"sushi_{kind}", cx + dx, cy + dy - 26 * sc, sc))
        return "".join(out)

    body = [img(f"bg_{stage}", 540, 960)]
    for y in (1080, 1440):
        for x in range(0, 1080 + 256, 256):
            body.append(img("belt", x + 128, y))
    body.append(img("next_lane", 540, 600, pivot=(0.5, 0.515)))
    for i, k in enumerate(KINDS[:6]):
        body.append(unit(k, 120 + i * 185, 1080, 1 + (i % 3)))
    for i, k in enumerate(KINDS[6:]):
        body.append(unit(k, 120 + i * 185, 1440, 1 + ((i + 1) % 3)))
    for i, (dx, dy) in enumerate([(-210, -40), (-90, -58), (90, -58), (210, -40)]):
        body.append(unit(KINDS[i + 2], 540 + dx, 600 + dy))
    body.append(unit("Maguro", 540, 660))
    body.append(img("touch_error", 862, 1060))
    body.append(img("effect_smoke", 490, 1410, 0.9))
    body.append(img("effect_tama", 520, 1390))
    body.append(img("effect_bou", 560, 1380, 0.6))
    body.append(img("button_pause", 980, 100))
    if msg:
        body.append(img(msg, 540, 900))
    text = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="1080" height="1920">{"".join(body)}</svg>')
    out = f"/tmp/art_mockup_{stage}"
    with open(out + ".svg", "w") as fh:
        fh.write(text)
    subprocess.run(["rsvg-convert", "-o", out + ".png", out + ".svg"], check=True)
    print(out + ".png")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "")
