"""The twelve sushi pieces (140 x 110, seen from above-front) and the four plates."""
import math
from svglib import OUTLINE, svg, lin, rad, smooth, f, rng, ellipse_points

W, H = 140, 110
SW = 4  # outline width of a piece


def face(cx, cy, light=False, s=1.0):
    """Two round eyes, a small smile and blush: the same little character on every piece."""
    ex = 9.5 * s
    out = []
    if light:
        for x in (cx - ex, cx + ex):
            out.append(f'<circle cx="{f(x)}" cy="{f(cy)}" r="{f(4.6*s)}" fill="#fffaf0"/>')
            out.append(f'<circle cx="{f(x)}" cy="{f(cy+0.6*s)}" r="{f(2.8*s)}" fill="{OUTLINE}"/>')
            out.append(f'<circle cx="{f(x-1*s)}" cy="{f(cy-0.6*s)}" r="{f(1*s)}" fill="#fff"/>')
        mouth_col = "#fffaf0"
    else:
        for x in (cx - ex, cx + ex):
            out.append(f'<ellipse cx="{f(x)}" cy="{f(cy)}" rx="{f(3.3*s)}" ry="{f(3.9*s)}" fill="{OUTLINE}"/>')
            out.append(f'<circle cx="{f(x-1.1*s)}" cy="{f(cy-1.3*s)}" r="{f(1.3*s)}" fill="#fff"/>')
        mouth_col = OUTLINE
    out.append(f'<path d="M{f(cx-3.6*s)},{f(cy+4*s)} Q{f(cx)},{f(cy+8.4*s)} {f(cx+3.6*s)},{f(cy+4*s)}" '
               f'fill="none" stroke="{mouth_col}" stroke-width="{f(2*s)}" stroke-linecap="round"/>')
    for x in (cx - ex - 6.5 * s, cx + ex + 6.5 * s):
        out.append(f'<ellipse cx="{f(x)}" cy="{f(cy+4.5*s)}" rx="{f(4.2*s)}" ry="{f(2.5*s)}" '
                   f'fill="#ff8a9a" opacity="0.75"/>')
    return "\n".join(out)


RICE = ("M24,64 C24,50 44,46 70,46 C96,46 116,50 116,64 C117,76 118,84 116,90 "
        "C113,99 96,103 70,103 C44,103 27,99 24,90 C22,84 23,76 24,64 Z")


def rice_defs():
    return lin("rice", [(0, "#ffffff"), (0.6, "#fbf6ec"), (1, "#e6d9c2")])


def rice_body(grains=True):
    out = [f'<path d="{RICE}" fill="url(#rice)"/>']
    if grains:
        g = ['M31,84 q3,-3 6,0', 'M28,94 q3,2 6,0', 'M104,86 q3,-3 6,0', 'M103,95 q3,2 6,-1',
             'M40,98 q3,2 6,0', 'M94,99 q3,2 6,0', 'M110,75 q2,-3 5,-1', 'M26,74 q3,-3 5,0']
        out.append('<g fill="none" stroke="#d4c6ad" stroke-width="1.7" stroke-linecap="round">' +
                   "".join(f'<path d="{d}"/>' for d in g) + '</g>')
    return "\n".join(out)


def outlined(inner, width=SW):
    """Group-level outline: the shapes inside share one stroke."""
    return (f'<g stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round" '
            f'stroke-linecap="round">{inner}</g>')


def gloss(cx, cy, rx, ry, rot=-10, op=0.55):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" transform="rotate({rot} {cx} {cy})" '
            f'fill="#fff" opacity="{op}"/>')


def nigiri(topping_path, topping_grad, details, extra_defs="", behind="", face_x=70, over=""):
    defs = rice_defs() + topping_grad + f'<clipPath id="top"><path d="{topping_path}"/></clipPath>' + extra_defs
    body = (behind +
            outlined(f'<path d="{RICE}" fill="none"/>') + rice_body() +
            face(face_x, 88) +
            outlined(f'<path d="{topping_path}" fill="url(#tg)"/>') +
            f'<g clip-path="url(#top)">{details}</g>' +
            f'<path d="{topping_path}" fill="none" stroke="{OUTLINE}" stroke-width="{SW}" stroke-linejoin="round"/>' +
            over)
    return defs, body


def maguro():
    t = ("M16,44 C14,26 32,16 70,16 C108,16 126,26 124,44 C123,60 118,74 110,79 "
         "C96,83 84,82 70,82 C56,82 44,83 30,79 C22,74 17,60 16,44 Z")
    g = lin("tg", [(0, "#f4606a"), (0.55, "#e0303f"), (1, "#b81c30")])
    lines = ['M28,26 C46,36 52,58 44,84', 'M56,16 C74,30 80,54 74,84', 'M88,16 C104,30 110,52 104,82']
    d = ('<g fill="none" stroke="#ff9ea6" stroke-width="3" opacity="0.8" stroke-linecap="round">' +
         "".join(f'<path d="{p}"/>' for p in lines) + '</g>' +
         '<path d="M16,66 C40,78 100,78 124,66 L124,90 L16,90 Z" fill="#8e1024" opacity="0.35"/>' +
         gloss(46, 28, 17, 5) + gloss(96, 26, 6, 2.5, op=0.45))
    return nigiri(t, g, d)


def shake():
    t = ("M30,22 C32,17 36,16 42,16 L118,14 C127,14 131,19 128,27 L111,75 C109,81 105,82 99,82 "
         "L21,82 C13,82 9,77 12,70 Z")
    g = lin("tg", [(0, "#ffb06a"), (0.5, "#ff8a3c"), (1, "#ec6a24")])
    stripes = []
    for x in (40, 62, 84, 106, 128):
        stripes.append(f'M{x},8 Q{x-4},30 {x-10},46 T{x-22},92')
    d = ('<g fill="none" stroke="#fff6ee" stroke-width="6.5" opacity="0.95" stroke-linecap="round">' +
         "".join(f'<path d="{p}"/>' for p in stripes) + '</g>' +
         '<path d="M8,68 C40,80 100,80 130,66 L130,90 L8,90 Z" fill="#b84410" opacity="0.25"/>' +
         gloss(58, 26, 14, 4, op=0.5))
    return nigiri(t, g, d)


def ebi():
    body = ("M14,50 C14,30 30,22 58,22 C84,22 100,24 110,32 C115,44 115,60 110,70 "
            "C98,80 82,82 58,82 C30,82 14,70 14,50 Z")
    tail = ("M100,40 C110,30 116,16 124,6 C133,9 137,19 131,29 C139,33 139,45 131,50 "
            "C125,56 116,62 106,66 Z")
    defs = (rice_defs() + lin("tg", [(0, "#fff7f0"), (1, "#ffd6c0")]) +
            lin("tail", [(0, "#ff6a4a"), (1, "#c0241c")], 1, 0, 0, 1) +
            f'<clipPath id="top"><path d="{body}"/></clipPath>')
    bands = "".join(f'<path d="M{x},16 Q{x+5},52 {x},88" />' for x in (27, 45, 63, 81, 99))
    tail_lines = ('<g fill="none" stroke="#ff9a80" stroke-width="2" stroke-linecap="round">'
                  '<path d="M108,52 L126,12"/><path d="M110,56 L133,44"/><path d="M108,54 L131,30"/></g>')
    b = (outlined(f'<path d="{tail}" fill="url(#tail)"/>') + tail_lines +
         outlined(f'<path d="{RICE}" fill="none"/>') + rice_body() + face(66, 88) +
         outlined(f'<path d="{body}" fill="url(#tg)"/>') +
         '<g clip-path="url(#top)">' +
         f'<g fill="none" stroke="#ff6e3e" stroke-width="10">{bands}</g>' +
         '<path d="M20,52 C50,47 82,47 110,52" fill="none" stroke="#f0a080" stroke-width="2"/>' +
         '<path d="M10,68 C40,84 90,84 118,66 L118,92 L10,92 Z" fill="#c44a20" opacity="0.2"/>' +
         gloss(40, 30, 14, 4, op=0.6) + '</g>' +
         f'<path d="{body}" fill="none" stroke="{OUTLINE}" stroke-width="{SW}" stroke-linejoin="round"/>')
    return defs, b


def gunkan_wall(cx, top, bottom, rx, ry):
    front = (f"M{cx-rx},{top} A{rx},{ry} 0 0 0 {cx+rx},{top} L{cx+rx},{bottom} "
             f"A{rx},{ry} 0 0 1 {cx-rx},{bottom} Z")
    back = f'<ellipse cx="{cx}" cy="{top}" rx="{rx}" ry="{ry}" fill="#141c17"/>'
    return front, back


NORI = lin("nori", [(0, "#34473a"), (0.5, "#26342b"), (1, "#18211b")])


def nori_texture(cx, top, bottom, rx):
    out = ['<g stroke="#46604e" stroke-width="1.6" opacity="0.55" fill="none">']
    for i, x in enumerate(range(cx - rx + 8, cx + rx - 4, 9)):
        out.append(f'<path d="M{x},{top+6+(i%3)*2} L{x+1},{bottom+8}"/>')
    out.append('</g>')
    return "".join(out)


def ikura():
    cx, top, bottom, rx, ry = 70, 44, 90, 44, 13
    front, back = gunkan_wall(cx, top, bottom, rx, ry)
    defs = (NORI + rad("roe", [(0, "#ffd08a"), (0.45, "#ff8a1e"), (1, "#d2480a")], 0.38, 0.35, 0.65) +
            f'<clipPath id="wall"><path d="{front}"/></clipPath>')
    rows = [(13, [62, 79]), (22, [46, 62, 78, 94]), (31, [36, 53, 70, 87, 104]),
            (40, [30, 46, 62, 78, 94, 110]), (48, [40, 56, 72, 88, 102])]
    balls = []
    for y, xs in rows:
        for x in xs:
            balls.append(f'<circle cx="{x}" cy="{y}" r="8.6" fill="url(#roe)" stroke="#7a2604" stroke-width="1.8"/>'
                         f'<circle cx="{x-2.8}" cy="{y-3}" r="2.4" fill="#fff" opacity="0.95"/>'
                         f'<circle cx="{x+2.5}" cy="{y+2.5}" r="2.2" fill="#ffb25a" opacity="0.6"/>')
    b = (outlined(back) + "".join(balls) +
         outlined(f'<path d="{front}" fill="url(#nori)"/>') +
         f'<g clip-path="url(#wall)">{nori_texture(cx, top, bottom, rx)}'
         f'<rect x="20" y="{top}" width="16" height="60" fill="#fff" opacity="0.08"/></g>' +
         f'<path d="{front}" fill="none" stroke="{OUTLINE}" stroke-width="{SW}" stroke-linejoin="round"/>' +
         face(cx, 72, light=True))
    return defs, b


def leaf_path(base, tip, width, teeth=7):
    """A serrated shiso leaf from base to tip."""
    bx, by = base
    tx, ty = tip
    dx, dy = tx - bx, ty - by
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    side1, side2 = [], []
    n = teeth * 2
    for i in range(1, n):
        t = i / n
        w = width * math.sin(math.pi * t) ** 0.8 * (1.0 if i % 2 else 0.86)
        px, py = bx + dx * t, by + dy * t
        side1.append((px + nx * w, py + ny * w))
        side2.append((px - nx * w, py - ny * w))
    pts = [base] + side1 + [tip] + side2[::-1]
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z"


def uni():
    cx, top, bottom, rx, ry = 70, 50, 90, 46, 14
    front, back = gunkan_wall(cx, top, bottom, rx, ry)
    defs = (NORI + lin("lobe", [(0, "#ffd968"), (0.6, "#f0b030"), (1, "#c98418")]) +
            lin("leaf", [(0, "#7ccc48"), (1, "#3d8a28")], 0, 0, 1, 1) +
            f'<clipPath id="wall"><path d="{front}"/></clipPath>')
    leaf = leaf_path((78, 46), (123, 6), 17)
    lobes = []
    specs = [(40, 42, -62), (56, 36, -78), (72, 34, -92), (88, 36, -106), (102, 42, -120),
             (48, 50, -70), (66, 48, -86), (84, 48, -100), (98, 52, -112)]
    for x, y, a in specs:
        lobes.append(f'<g transform="translate({x} {y}) rotate({a})">'
                     f'<path d="M-20,0 C-20,-9 -12,-11 0,-11 C12,-11 22,-8 22,0 C22,8 12,11 0,11 '
                     f'C-12,11 -20,9 -20,0 Z" fill="url(#lobe)" stroke="{OUTLINE}" stroke-width="2.6"/>'
                     f'<path d="M-12,-4 q4,-3 8,0 q4,3 8,0 q4,-3 8,0" fill="none" stroke="#c9841a" '
                     f'stroke-width="1.8" stroke-linecap="round"/>'
                     f'<path d="M-10,5 q4,-3 8,0 q4,3 8,0" fill="none" stroke="#fff2b0" '
                     f'stroke-width="1.8" stroke-linecap="round" opacity="0.8"/></g>')
    b = (outlined(f'<path d="{leaf}" fill="url(#leaf)"/>') +
         '<path d="M80,44 L119,9" stroke="#2f6e1e" stroke-width="2.2" fill="none"/>' +
         outlined(back) + "".join(lobes) +
         outlined(f'<path d="{front}" fill="url(#nori)"/>') +
         f'<g clip-path="url(#wall)">{nori_texture(cx, top, bottom, rx)}</g>' +
         f'<path d="{front}" fill="none" stroke="{OUTLINE}" stroke-width="{SW}" stroke-linejoin="round"/>' +
         face(cx, 76, light=True))
    return defs, b


def buri():
    t = ("M14,30 C14,20 22,15 34,15 L106,15 C118,15 126,20 126,30 C126,50 118,70 110,78 "
         "C96,82 84,82 70,82 C56,82 44,82 30,78 C22,70 14,50 14,30 Z")
    g = lin("tg", [(0, "#fff4e6"), (0.6, "#f9e2cc"), (1, "#eec6ae")])
    extra = lin("chiai", [(0, "#d25c76"), (1, "#9c2f4a")], 0, 0, 1, 0)
    d = ('<path d="M92,8 C84,30 88,60 104,90 L140,90 L140,8 Z" fill="url(#chiai)"/>'
         '<path d="M92,8 C84,30 88,60 104,90" fill="none" stroke="#f4b0bc" stroke-width="3"/>'
         '<g fill="none" stroke="#e8bfa4" stroke-width="2.2" stroke-linecap="round">'
         '<path d="M28,22 C22,40 26,60 36,80"/><path d="M48,18 C42,40 46,62 56,84"/>'
         '<path d="M68,17 C62,40 66,62 76,84"/></g>'
         '<path d="M10,66 C40,80 100,80 130,66 L130,90 L10,90 Z" fill="#b0705a" opacity="0.22"/>' +
         gloss(44, 26, 15, 4.5, op=0.7))
    return nigiri(t, g, d, extra)


def tamago():
    topf = "M26,16 L114,16 C120,16 123,19 124,24 L127,36 L13,36 L16,24 C17,19 20,16 26,16 Z"
    front = "M13,36 L127,36 L125,74 C125,78 122,80 118,80 L22,80 C18,80 15,78 15,74 Z"
    belt_top = "M88,16 L106,16 L110,36 L90,36 Z"
    belt_front = "M90,36 L110,36 L110,101 C104,102 96,102 90,101 Z"
    defs = (rice_defs() + lin("tt", [(0, "#fff09a"), (1, "#ffd84a")]) +
            lin("tf", [(0, "#ffd040"), (1, "#eba820")]) + NORI +
            f'<clipPath id="front"><path d="{front}"/></clipPath>' +
            f'<clipPath id="topc"><path d="{topf}"/></clipPath>')
    marks = ('<g fill="none" stroke="#e0a030" stroke-width="2.4" stroke-linecap="round" opacity="0.85">'
             '<path d="M30,24 q6,-4 12,0"/><path d="M50,29 q5,-3 10,0"/><path d="M64,21 q6,-4 12,0"/>'
             '<path d="M112,28 q4,-3 8,0"/><path d="M38,31 q4,-2 8,0"/></g>')
    layers = ('<g fill="none" stroke="#d99216" stroke-width="2.2" opacity="0.9">'
              '<path d="M14,50 C40,53 100,53 128,50"/><path d="M14,64 C40,67 100,67 128,64"/></g>'
              '<rect x="10" y="36" width="120" height="6" fill="#fff" opacity="0.25"/>')
    b = (outlined(f'<path d="{RICE}" fill="none"/>') + rice_body() + face(56, 90) +
         outlined(f'<path d="{front}" fill="url(#tf)"/><path d="{topf}" fill="url(#tt)"/>') +
         f'<g clip-path="url(#front)">{layers}</g><g clip-path="url(#topc)">{marks}'
         f'{gloss(48, 22, 16, 3, rot=0, op=0.6)}</g>' +
         outlined(f'<path d="{belt_front}" fill="url(#nori)"/><path d="{belt_top}" fill="#34473a"/>', 3) +
         '<path d="M94,44 L94,96" stroke="#46604e" stroke-width="1.6"/>'
         '<path d="M102,44 L103,96" stroke="#46604e" stroke-width="1.6"/>')
    return defs, b


def inari():
    pouch = ("M14,52 C14,34 24,26 44,25 C56,24 62,27 70,27 C78,27 84,24 96,25 C116,26 126,34 126,52 "
             "L125,82 C124,96 110,103 92,103 L48,103 C30,103 16,96 15,82 Z")
    opening = "M32,34 C42,22 98,22 108,34 C98,45 42,45 32,34 Z"
    defs = (rice_defs() + lin("tg", [(0, "#efbd6e"), (0.6, "#d99444"), (1, "#b06a26")]) +
            f'<clipPath id="top"><path d="{pouch}"/></clipPath>')
    r = rng(7)
    pores = []
    for _ in range(60):
        x, y = r.uniform(22, 118), r.uniform(40, 100)
        if 20 < x < 120 and 46 < y < 98:
            pores.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r.uniform(1, 1.9))}"/>')
    d = (f'<g fill="#8a4a14" opacity="0.45">{"".join(pores)}</g>'
         '<g fill="none" stroke="#8e4f1c" stroke-width="2.6" stroke-linecap="round">'
         '<path d="M24,52 C46,58 94,58 116,52"/><path d="M20,66 C24,64 28,64 32,66"/>'
         '<path d="M108,66 C112,64 116,64 120,66"/><path d="M40,98 C44,94 48,94 52,98"/></g>'
         '<path d="M16,80 C40,104 100,104 124,80 L124,110 L16,110 Z" fill="#6e3a10" opacity="0.25"/>' +
         gloss(40, 44, 10, 4, rot=-30, op=0.5) + gloss(100, 70, 5, 9, rot=-20, op=0.25))
    b = (outlined(f'<path d="{pouch}" fill="url(#tg)"/>') + f'<g clip-path="url(#top)">{d}</g>' +
         outlined(f'<path d="{opening}" fill="url(#rice)"/>', 3) +
         '<g fill="none" stroke="#d4c6ad" stroke-width="1.6" stroke-linecap="round">'
         '<path d="M52,30 q3,-2 6,0"/><path d="M70,27 q3,-2 6,0"/><path d="M84,31 q3,-2 6,0"/></g>' +
         f'<path d="{pouch}" fill="none" stroke="{OUTLINE}" stroke-width="{SW}" stroke-linejoin="round"/>' +
         face(70, 78))
    return defs, b


def anago():
    t = ("M5,50 C8,30 38,18 70,18 C102,18 132,30 135,50 C136,60 130,67 121,67 "
         "C102,63 86,61 70,61 C54,61 38,63 19,67 C10,67 4,60 5,50 Z")
    g = lin("tg", [(0, "#b8703a"), (0.5, "#8e4a1e"), (1, "#6a3010")])
    sauce = "".join(f'<path d="M{x},14 C{x-8},30 {x+6},44 {x-4},70"/>' for x in (26, 46, 66, 86, 106, 124))
    r = rng(3)
    seeds = []
    for _ in range(11):
        x, y, a = r.uniform(18, 122), r.uniform(26, 54), r.uniform(0, 180)
        seeds.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="2.6" ry="1.3" transform="rotate({f(a)} {f(x)} {f(y)})"/>')
    d = (f'<g fill="none" stroke="#3e1a06" stroke-width="3.4" stroke-linecap="round" opacity="0.9">{sauce}</g>'
         '<path d="M6,52 C30,62 110,62 134,52 L134,72 L6,72 Z" fill="#2e1204" opacity="0.3"/>'
         f'<g fill="#fff3d6">{"".join(seeds)}</g>' +
         '<path d="M22,30 C44,22 96,22 118,30" fill="none" stroke="#fff" stroke-width="4" '
         'stroke-linecap="round" opacity="0.55"/>' + gloss(44, 36, 8, 2.5, op=0.5))
    return nigiri(t, g, d, face_x=70)


def katsuo():
    t = ("M17,40 C15,26 30,20 70,20 C110,20 125,26 123,40 C122,58 117,72 110,78 "
         "C96,82 84,82 70,82 C56,82 44,82 30,78 C23,72 18,58 17,40 Z")
    g = lin("tg", [(0, "#c84050"), (0.5, "#a82638"), (1, "#7e1628")])
    extra = lin("sear", [(0, "#6c5a5a"), (1, "#3c2e30")])
    char = ("M8,8 L132,8 L132,34 L122,38 L112,33 L102,39 L92,34 L82,40 L72,35 L62,41 L52,35 "
            "L42,40 L32,34 L22,39 L8,34 Z")
    r = rng(11)
    specks = "".join(f'<circle cx="{f(r.uniform(14,126))}" cy="{f(r.uniform(22,34))}" r="{f(r.uniform(0.8,1.8))}"/>'
                     for _ in range(18))
    d = (f'<path d="{char}" fill="url(#sear)"/><g fill="#221818">{specks}</g>'
         '<g fill="none" stroke="#e86a78" stroke-width="2.4" opacity="0.6" stroke-linecap="round">'
         '<path d="M30,50 C50,56 90,56 110,50"/><path d="M28,64 C50,70 90,70 112,64"/></g>'
         '<path d="M12,68 C40,80 100,80 128,68 L128,90 L12,90 Z" fill="#5a0a18" opacity="0.3"/>')
    rings = []
    for x, y in [(42, 22), (54, 16), (96, 20), (86, 13), (104, 28), (36, 30), (64, 10), (78, 8)]:
        rings.append(f'<circle cx="{x}" cy="{y}" r="5.4" fill="#d8f5b0" stroke="#3f9a2a" stroke-width="2.6"/>'
                     f'<circle cx="{x}" cy="{y}" r="1.8" fill="#8fd860"/>')
    ginger = ("M58,30 C54,22 60,14 68,16 C72,10 82,12 84,19 C92,20 92,30 86,33 C80,38 62,38 58,30 Z")
    over = (f'<g>{"".join(rings)}</g>' + outlined(f'<path d="{ginger}" fill="#f7dc8e"/>', 3) +
            '<g fill="none" stroke="#d9b25a" stroke-width="1.6" stroke-linecap="round">'
            '<path d="M64,26 l4,-4"/><path d="M72,29 l5,-5"/><path d="M80,27 l3,-4"/><path d="M70,20 l3,-3"/></g>'
            '<ellipse cx="66" cy="21" rx="4" ry="2" fill="#fff" opacity="0.7"/>')
    return nigiri(t, g, d, extra, over=over)


def saba():
    t = ("M8,60 C18,36 58,15 110,13 C124,12 134,16 134,24 C127,52 98,75 52,82 "
         "C30,85 12,78 8,60 Z")
    g = lin("tg", [(0, "#5f80a4"), (0.42, "#8fa8c0"), (0.55, "#d8e2ea"), (1, "#f2f6f8")], 0.2, 0, 0.35, 1)
    zig = []
    for i in range(11):
        u = (i + 0.5) / 11
        x, y = 10 + 118 * u, 54 - 38 * u
        zig.append(f'<path d="M{f(x)},{f(y)} l-4,-6 l5,-6 l-4,-6 l5,-6 l-4,-6"/>')
    d = (f'<g fill="none" stroke="#1f3552" stroke-width="3.2" stroke-linejoin="round" '
         f'stroke-linecap="round" opacity="0.9">{"".join(zig)}</g>'
         '<path d="M14,62 C44,48 92,34 130,24" fill="none" stroke="#ffffff" stroke-width="4" '
         'stroke-linecap="round" opacity="0.85"/>'
         '<path d="M20,70 C50,58 96,44 126,32" fill="none" stroke="#b9c8d6" stroke-width="2" '
         'stroke-linecap="round"/>'
         '<path d="M6,74 C40,90 100,70 136,34 L136,100 L6,100 Z" fill="#6a8098" opacity="0.22"/>')
    return nigiri(t, g, d)


def kappa():
    cx, top, bottom, rx, ry = 70, 44, 76, 50, 30
    front = (f"M{cx-rx},{top} A{rx},{ry} 0 0 0 {cx+rx},{top} L{cx+rx},{bottom} "
             f"A{rx},{ry} 0 0 1 {cx-rx},{bottom} Z")
    defs = (NORI + rice_defs() + lin("cuc", [(0, "#d8f59a"), (1, "#9fd45a")]) +
            f'<clipPath id="wall"><path d="{front}"/></clipPath>')
    r = rng(5)
    grains = []
    for i in range(34):
        a = 2 * math.pi * i / 34 + r.uniform(-0.05, 0.05)
        rr = r.uniform(0.62, 0.9)
        x, y = cx + rx * 0.86 * rr * math.cos(a), top + ry * 0.86 * rr * math.sin(a)
        rot = math.degrees(a) + 90
        grains.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="3.6" ry="1.8" transform="rotate({f(rot)} {f(x)} {f(y)})"/>')
    cuc = []
    for ox, oy, a in [(-9, 3, -20), (9, 3, 20), (0, -8, 90)]:
        cuc.append(f'<g transform="translate({cx+ox} {top+oy}) rotate({a})">'
                   f'<rect x="-11" y="-6.5" width="22" height="13" rx="4" fill="url(#cuc)" '
                   f'stroke="#2f7a1c" stroke-width="3"/>'
                   f'<circle cx="-4" cy="0" r="1.4" fill="#6aa83a"/><circle cx="3" cy="-1" r="1.4" fill="#6aa83a"/></g>')
    b = (outlined(f'<path d="{front}" fill="url(#nori)"/>') +
         f'<g clip-path="url(#wall)">{nori_texture(cx, top, bottom, rx)}</g>' +
         f'<path d="{front}" fill="none" stroke="{OUTLINE}" stroke-width="{SW}" stroke-linejoin="round"/>' +
         outlined(f'<ellipse cx="{cx}" cy="{top}" rx="{rx}" ry="{ry}" fill="#26342b"/>') +
         f'<ellipse cx="{cx}" cy="{top}" rx="{rx-6}" ry="{ry-5}" fill="url(#rice)" stroke="#1b241e" stroke-width="1.5"/>' +
         f'<g fill="#e2d6c0">{"".join(grains)}</g>' +
         f'<ellipse cx="{cx}" cy="{top}" rx="19" ry="14" fill="#2c5e20" opacity="0.25"/>' +
         "".join(cuc) + gloss(52, 28, 9, 3, rot=-15, op=0.6) +
         face(cx, 88, light=True))
    return defs, b


SUSHI = {
    "Maguro": maguro, "Shake": shake, "Ebi": ebi, "Ikura": ikura, "Uni": uni, "Buri": buri,
    "Tamago": tamago, "Inari": inari, "Anago": anago, "Katsuo": katsuo, "Saba": saba, "Kappa": kappa,
}


def sushi_svgs():
    out = {}
    for name, fn in SUSHI.items():
        defs, body = fn()
        out[f"sushi_{name}"] = (svg(W, H, body, defs), (100, 0.5, 0.5))
    return out


# --- plates -----------------------------------------------------------------------------------

PW, PH = 190, 120
PCX, PCY = 95, 54
RX, RY = 90, 50        # top rim
IRX, IRY = 58, 31      # inner well


def plate(kind):
    base, base_dark, well = "#fdfcf8", "#cfd2d6", "#eceef0"
    if kind == "BlackPoint":
        base, base_dark, well = "#f6efe2", "#cbbfa8", "#ebe2d0"
    defs = (lin("pside", [(0, "#a9aeb5"), (1, "#6f757d")]) +
            rad("ptop", [(0, base), (0.8, base), (1, "#e4e6e8")], 0.5, 0.45, 0.55) +
            rad("pwell", [(0, "#ffffff"), (0.7, well), (1, "#d6d9dd")], 0.5, 0.4, 0.6))
    side = (f"M{PCX-RX},{PCY} A{RX},{RY} 0 0 0 {PCX+RX},{PCY} L{PCX+RX-3},{PCY+7} "
            f"A{RX-3},{RY-1} 0 0 1 {PCX-RX+3},{PCY+7} Z")
    body = [outlined(f'<path d="{side}" fill="url(#pside)"/>'
                     f'<ellipse cx="{PCX}" cy="{PCY}" rx="{RX}" ry="{RY}" fill="url(#ptop)"/>', 3.5)]
    deco = []
    mrx, mry = (RX + IRX) / 2, (RY + IRY) / 2 + 1
    if kind == "GoldPoint":
        defs += rad("gold", [(0, "#fff1a0"), (0.5, "#f2c233"), (1, "#b07c0c")], 0.35, 0.3, 0.7)
        deco.append(f'<ellipse cx="{PCX}" cy="{PCY}" rx="{RX-6}" ry="{RY-4}" fill="none" stroke="#d9a520" stroke-width="3.5"/>')
        for i in range(16):
            a = 2 * math.pi * i / 16
            x, y = PCX + mrx * math.cos(a), PCY + 1 + mry * math.sin(a)
            deco.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="5.6" ry="3.8" fill="url(#gold)" stroke="#7a5200" stroke-width="1.2"/>')
    elif kind == "BlueCurve":
        pts = []
        n = 240
        for i in range(n):
            a = 2 * math.pi * i / n
            k = 1 + 0.085 * math.sin(10 * a)
            pts.append((PCX + mrx * k * math.cos(a), PCY + 1 + mry * k * math.sin(a)))
        d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z"
        deco.append(f'<path d="{d}" fill="none" stroke="#1f5fc8" stroke-width="5" stroke-linejoin="round"/>')
        deco.append(f'<ellipse cx="{PCX}" cy="{PCY}" rx="{RX-4}" ry="{RY-3}" fill="none" stroke="#1f5fc8" stroke-width="2"/>')
    elif kind == "BlueLine":
        deco.append(f'<ellipse cx="{PCX}" cy="{PCY}" rx="{RX-7}" ry="{RY-5}" fill="none" stroke="#1f5fc8" stroke-width="6"/>')
        deco.append(f'<ellipse cx="{PCX}" cy="{PCY+1}" rx="{IRX+8}" ry="{IRY+5}" fill="none" stroke="#1f5fc8" stroke-width="3"/>')
    elif kind == "BlackPoint":
        deco.append(f'<ellipse cx="{PCX}" cy="{PCY}" rx="{RX-5}" ry="{RY-3.5}" fill="none" stroke="#2a2420" stroke-width="2"/>')
        for i in range(12):
            a = 2 * math.pi * i / 12 + math.pi / 12
            x, y = PCX + mrx * math.cos(a), PCY + 1 + mry * math.sin(a)
            deco.append(f'<path d="M{f(x)},{f(y-6)} L{f(x+7)},{f(y)} L{f(x)},{f(y+6)} L{f(x-7)},{f(y)} Z" fill="#231c18"/>')
    body.append("".join(deco))
    body.append(f'<ellipse cx="{PCX}" cy="{PCY+1}" rx="{IRX}" ry="{IRY}" fill="url(#pwell)" stroke="#b9bec4" stroke-width="2.5"/>')
    body.append(f'<path d="M{PCX-IRX+6},{PCY-8} A{IRX-4},{IRY-4} 0 0 1 {PCX+IRX-6},{PCY-8}" fill="none" '
                f'stroke="#a8aeb5" stroke-width="2" opacity="0.6"/>')
    body.append(f'<path d="M{PCX-RX+16},{PCY-16} A{RX-14},{RY-11} 0 0 1 {PCX-26},{PCY-RY+8}" fill="none" '
                f'stroke="#fff" stroke-width="3.5" stroke-linecap="round" opacity="0.9"/>')
    return svg(PW, PH, "\n".join(body), defs)


def plate_svgs():
    return {f"plate_{k}": (plate(k), (100, 0.5, round((PH - PCY) / PH, 3)))
            for k in ("GoldPoint", "BlueCurve", "BlueLine", "BlackPoint")}
