#!/usr/bin/env python3
"""Writes every SVG source of the game's 2D art into content/art/ and the pivot table beside it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import marks  # noqa: E402
import sushi  # noqa: E402
import scenes  # noqa: E402
import settings  # noqa: E402
import house_ads  # noqa: E402
import ui  # noqa: E402

MODULES = [sushi.sushi_svgs, sushi.plate_svgs, marks.mark_svgs, ui.ui_svgs, ui.extra_svgs, scenes.scene_svgs,
           settings.settings_svgs, house_ads.house_ad_svgs]


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out_dir = os.path.join(root, "content", "art")
    os.makedirs(out_dir, exist_ok=True)
    only = set(sys.argv[1:])
    rows = []
    for make in MODULES:
        for name, (text, (ppu, px, py)) in make().items():
            rows.append(f"{name},{ppu},{px},{py}")
            if only and name not in only:
                continue
            with open(os.path.join(out_dir, name + ".svg"), "w", encoding="utf-8") as fh:
                fh.write(text)
    with open(os.path.join(out_dir, "pivots.csv"), "w", encoding="utf-8") as fh:
        fh.write("# name,pixelsPerUnit,pivotX,pivotY (pivot from the bottom left, 0..1)\n")
        fh.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
