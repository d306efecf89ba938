"""House-ad pictures for the local ad service, one per placement size and theme: the game's own stages and
its collection. The service writes each ad's title over its picture, in the game's language."""
import re

from svglib import OUTLINE, svg, lin
import scenes
import sushi

# Each theme: the stage background behind it and the pieces that stand in front.
THEMES = {
    "Tsukiji": (scenes.bg_tsukiji, ["maguro", "tamago", "ebi"]),
    "Hokkaido": (scenes.bg_hokkaido, ["shake", "ikura", "uni"]),
    "Collection": (scenes.bg_okinawa, ["anago", "katsuo", "saba", "buri", "kappa"]),
}
SIZES = {"banner": (640, 100), "rect": (600, 500), "full": (540, 960), "video": (540, 960),
         "native": (600, 314)}


def nest(text, prefix, x, y, w, h, slice_=True):
    """A whole SVG document placed in a box of this one, its ids renamed so that documents never clash."""
    text = text[text.index("<svg"):]
    text = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', text)
    text = re.sub(r'url\(#([^)]+)\)', lambda m: f'url(#{prefix}{m.group(1)})', text)
    text = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', text)
    head_end = text.index(">") + 1
    head = text[:head_end]
    view = re.search(r'viewBox="([^"]+)"', head).group(1)
    aspect = "xMidYMid slice" if slice_ else "xMidYMid meet"
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{view}" preserveAspectRatio="{aspect}">'
            + text[head_end:])


def piece(name, prefix, x, y, w):
    defs, body = getattr(sushi, name)()
    h = w * sushi.H / sushi.W
    return nest(svg(sushi.W, sushi.H, body, defs), prefix, x, y, w, h, slice_=False)


def plate(prefix, x, y, w):
    return nest(sushi.plate("GoldPoint"), prefix, x, y, w, w * sushi.PH / sushi.PW, slice_=False)


def play_icon(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#000" opacity="0.35"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r - 6}" fill="none" stroke="#fff" stroke-width="8"/>'
            f'<path d="M{cx - r * 0.3},{cy - r * 0.42} L{cx + r * 0.45},{cy} L{cx - r * 0.3},{cy + r * 0.42} Z" '
            f'fill="#fff" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>')


def house_ad(theme, size):
    background, pieces = THEMES[theme]
    w, h = SIZES[size]
    out = [nest(background(), "bg", 0, 0, w, h)]
    if size == "banner":
        # The picture's left third: one piece on its plate; the title goes over the rest.
        out.append(plate("p0", 14, 18, 190))
        out.append(piece(pieces[0], "s0", 44, 4, 130))
    else:
        n = len(pieces)
        pw = w / (n + 0.6)
        base = h * {"rect": 0.55, "native": 0.42}.get(size, 0.5)
        for i, name in enumerate(pieces):
            x = pw * 0.3 + i * pw
            out.append(plate(f"p{i}", x - pw * 0.05, base + pw * 0.25, pw * 1.1))
            out.append(piece(name, f"s{i}", x, base - pw * 0.1 + (i % 2) * pw * 0.18, pw))
        if size == "video":
            out.append(play_icon(w / 2, h * 0.3, 90))
    defs = lin("edge", [(0, "#ffffff/0"), (1, "#000000/0.25")])
    out.append(f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#edge)"/>')
    return svg(w, h, "".join(out), defs)


def house_ad_svgs():
    return {f"ad_{size}_{theme}": (house_ad(theme, size), (100, 0.5, 0.5)) for theme in THEMES for size in SIZES}
