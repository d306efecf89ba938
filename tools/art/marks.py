"""Shadow, touch-error mark, join particles, conveyor belt and the hand-queue tray."""
import math
from svglib import OUTLINE, svg, lin, rad, f, star_path, rng


def shadow():
    w, h = 130, 44
    defs = rad("s", [(0, "#2a1408/0.42"), (0.6, "#2a1408/0.26"), (1, "#2a1408/0")])
    return svg(w, h, f'<ellipse cx="{w/2}" cy="{h/2}" rx="{w/2-1}" ry="{h/2-1}" fill="url(#s)"/>', defs)


def touch_error():
    s = 110
    c = s / 2
    defs = rad("red", [(0, "#ff6a6a"), (0.7, "#e4262f"), (1, "#b3121c")], 0.4, 0.35, 0.7)
    cross = f"M{c-17},{c-17} L{c+17},{c+17} M{c+17},{c-17} L{c-17},{c+17}"
    body = (f'<circle cx="{c}" cy="{c}" r="50" fill="url(#red)" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<circle cx="{c}" cy="{c}" r="41" fill="none" stroke="#fff" stroke-width="5"/>'
            f'<path d="{cross}" stroke="{OUTLINE}" stroke-width="19" stroke-linecap="round"/>'
            f'<path d="{cross}" stroke="#fff" stroke-width="11" stroke-linecap="round"/>'
            f'<path d="M{c-30},{c-22} A36,36 0 0 1 {c-8},{c-38}" fill="none" stroke="#fff" '
            f'stroke-width="5" stroke-linecap="round" opacity="0.7"/>')
    return svg(s, s, body, defs)


def effect_tama():
    s = 64
    defs = (rad("glow", [(0, "#ffffff/1"), (0.35, "#fffbe0/0.95"), (0.7, "#fff4b0/0.45"), (1, "#fff4b0/0")]) +
            rad("ball", [(0, "#ffffff/0.2"), (0.8, "#ffffff/0.35"), (1, "#ffffff/0.95")]))
    body = (f'<circle cx="32" cy="32" r="31" fill="url(#glow)"/>'
            f'<circle cx="32" cy="32" r="20" fill="url(#ball)" stroke="#ffffff" stroke-width="2" opacity="0.9"/>'
            f'<ellipse cx="25" cy="24" rx="6" ry="4" transform="rotate(-35 25 24)" fill="#fff"/>'
            f'<circle cx="40" cy="41" r="2.2" fill="#fff" opacity="0.8"/>')
    return svg(s, s, body, defs)


def effect_bou():
    s = 128
    defs = (rad("glow", [(0, "#ffffff/0.9"), (0.3, "#fff6c8/0.5"), (1, "#fff6c8/0")]) +
            rad("core", [(0, "#ffffff"), (0.6, "#fffbe6"), (1, "#ffe89a")]))
    rays = (f"M64,2 C67,48 80,61 126,64 C80,67 67,80 64,126 C61,80 48,67 2,64 C48,61 61,48 64,2 Z")
    small = star_path(64, 64, 30, 9, 4, rot=-math.pi / 4)
    body = (f'<circle cx="64" cy="64" r="44" fill="url(#glow)"/>'
            f'<path d="{small}" fill="#fff8d8" opacity="0.6"/>'
            f'<path d="{rays}" fill="url(#core)"/>'
            f'<circle cx="64" cy="64" r="7" fill="#fff"/>')
    return svg(s, s, body, defs)


def effect_smoke():
    s = 128
    defs = (rad("puff", [(0, "#ffffff"), (0.7, "#f4f1ec"), (1, "#d9d3ca")], 0.4, 0.35, 0.7) +
            '<filter id="soft" x="-20%" y="-20%" width="140%" height="140%">'
            '<feGaussianBlur stdDeviation="1.6"/></filter>')
    blobs = [(64, 74, 34), (38, 70, 24), (90, 70, 24), (52, 46, 26), (80, 48, 22), (64, 92, 22)]
    circles = "".join(f'<circle cx="{x}" cy="{y}" r="{r}"/>' for x, y, r in blobs)
    body = (f'<g filter="url(#soft)" opacity="0.95">'
            f'<g fill="none" stroke="#bfb7ab" stroke-width="5">{circles}</g>'
            f'<g fill="url(#puff)">{circles}</g>'
            f'<ellipse cx="50" cy="42" rx="10" ry="6" fill="#fff" transform="rotate(-25 50 42)"/>'
            f'<ellipse cx="34" cy="66" rx="6" ry="4" fill="#fff"/></g>')
    return svg(s, s, body, defs)


def belt():
    """A conveyor segment drawn 256 wide repeating every 64, exported squashed to 200 x 200: the size the
    play shows a tile at (two units), so it is copied as it is, not scaled every frame."""
    w, h = 256, 200
    top, bot = 26, 172
    defs = (lin("rail", [(0, "#eef1f4"), (0.45, "#c3c9d0"), (1, "#838b95")]) +
            lin("railb", [(0, "#d6dbe0"), (0.5, "#a9b0b9"), (1, "#6c747e")]) +
            lin("slat", [(0, "#efe4d0"), (0.5, "#e4d6bd"), (1, "#cdbb9c")]))
    body = [f'<rect x="0" y="{top}" width="{w}" height="{bot-top}" fill="url(#slat)"/>']
    # crescent-shaped chain plates: leading edge bulges to the right
    for k in range(-1, 5):
        x = k * 64 + 40
        body.append(f'<path d="M{x},{top} Q{x+22},{(top+bot)/2} {x},{bot}" fill="none" stroke="#9c8a6c" stroke-width="4"/>')
        body.append(f'<path d="M{x+4},{top} Q{x+26},{(top+bot)/2} {x+4},{bot}" fill="none" stroke="#fff8ea" stroke-width="2" opacity="0.8"/>')
        body.append(f'<circle cx="{x+16}" cy="{(top+bot)/2}" r="3" fill="#b7a486"/>')
    body.append(f'<rect x="0" y="{top}" width="{w}" height="10" fill="#6a5a44" opacity="0.18"/>')
    body.append(f'<rect x="0" y="{bot-8}" width="{w}" height="8" fill="#6a5a44" opacity="0.12"/>')
    # rails
    body.append(f'<rect x="-2" y="2" width="{w+4}" height="{top-2}" fill="url(#rail)" stroke="{OUTLINE}" stroke-width="3"/>')
    body.append(f'<rect x="-2" y="{bot}" width="{w+4}" height="{h-bot-3}" fill="url(#railb)" stroke="{OUTLINE}" stroke-width="3"/>')
    body.append(f'<rect x="0" y="7" width="{w}" height="3" fill="#fff" opacity="0.8"/>')
    body.append(f'<rect x="0" y="{bot+5}" width="{w}" height="2" fill="#fff" opacity="0.6"/>')
    for k in range(4):
        x = k * 64 + 8
        body.append(f'<circle cx="{x}" cy="{top/2+1}" r="2.6" fill="#7d858f"/>')
        body.append(f'<circle cx="{x}" cy="{(bot+h)/2-1}" r="2.6" fill="#59616b"/>')
    return svg(200, h, "\n".join(body), defs, view=(w, h))


def next_lane():
    """An oval lacquered tray that the six queued units sit on, following the queue's ellipse."""
    w, h = 780, 340
    cx, cy = w / 2, h / 2 - 8
    defs = (lin("rim", [(0, "#c0392b"), (1, "#7e1d16")]) +
            rad("board", [(0, "#f3dcae"), (0.75, "#e6c58d"), (1, "#d4a867")], 0.5, 0.45, 0.6) +
            lin("side", [(0, "#8a2a1e"), (1, "#4e120c")]))
    body = [
        f'<ellipse cx="{cx}" cy="{cy+16}" rx="{w/2-6}" ry="{h/2-20}" fill="url(#side)" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<ellipse cx="{cx}" cy="{cy}" rx="{w/2-6}" ry="{h/2-20}" fill="url(#rim)" stroke="{OUTLINE}" stroke-width="5"/>',
        f'<ellipse cx="{cx}" cy="{cy+3}" rx="{w/2-30}" ry="{h/2-40}" fill="url(#board)" stroke="#5a1a10" stroke-width="4"/>',
    ]
    r = rng(21)
    grain = []
    for i in range(9):
        y = cy - 100 + i * 25 + r.uniform(-4, 4)
        grain.append(f'<path d="M{cx-330},{f(y)} C{cx-120},{f(y+r.uniform(-8,8))} {cx+120},{f(y+r.uniform(-8,8))} {cx+330},{f(y)}"/>')
    body.append(f'<clipPath id="bc"><ellipse cx="{cx}" cy="{cy+3}" rx="{w/2-32}" ry="{h/2-42}"/></clipPath>')
    body.append(f'<g clip-path="url(#bc)" fill="none" stroke="#c99a5a" stroke-width="2.4" opacity="0.55">{"".join(grain)}</g>')
    # the queue's track: the ellipse of half-axes 2.6 x 0.6 units
    body.append(f'<ellipse cx="{cx}" cy="{cy+3}" rx="260" ry="60" fill="none" stroke="#b98848" stroke-width="5" '
                f'stroke-dasharray="4 18" stroke-linecap="round" opacity="0.8"/>')
    body.append(f'<path d="M{cx-300},{cy-90} A{w/2-20},{h/2-32} 0 0 1 {cx+60},{cy-h/2+26}" fill="none" '
                f'stroke="#ff9d8a" stroke-width="6" stroke-linecap="round" opacity="0.7"/>')
    # the front slot, where the player picks up
    body.append(f'<ellipse cx="{cx}" cy="{cy+63}" rx="92" ry="30" fill="#fff3d0" opacity="0.55" stroke="#e8a030" stroke-width="4"/>')
    return svg(w, h, "\n".join(body), defs)


def mark_svgs():
    return {
        "shadow_sushi": (shadow(), (100, 0.5, 0.5)),
        "touch_error": (touch_error(), (100, 0.5, 0.5)),
        "effect_tama": (effect_tama(), (100, 0.5, 0.5)),
        "effect_bou": (effect_bou(), (100, 0.5, 0.5)),
        "effect_smoke": (effect_smoke(), (100, 0.5, 0.5)),
        "belt": (belt(), (100, 0.5, 0.5)),
        "next_lane": (next_lane(), (100, 0.5, round((340 / 2 + 5) / 340, 3))),
    }
