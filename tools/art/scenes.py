"""Full-screen pictures (1080 x 1920): the three stage backgrounds and the map of Japan."""
import math
from svglib import OUTLINE, svg, lin, rad, f, rng, smooth, star_path

W, H = 1080, 1920


def planks(y0, y1, h, colours, grain, seed, seam="#00000022", alpha=0.5):
    """Horizontal boards with soft grain lines: calm enough for sushi to stand out."""
    r = rng(seed)
    out = []
    y = y0
    i = 0
    while y < y1:
        hh = min(h, y1 - y)
        out.append(f'<rect x="0" y="{y}" width="{W}" height="{hh}" fill="{colours[i % len(colours)]}"/>')
        for k in range(5):
            gy = y + hh * (k + 0.7) / 5.5 + r.uniform(-6, 6)
            a, b = r.uniform(-10, 10), r.uniform(-10, 10)
            out.append(f'<path d="M-10,{f(gy)} C300,{f(gy+a)} 700,{f(gy+b)} 1090,{f(gy+r.uniform(-6,6))}" '
                       f'fill="none" stroke="{grain}" stroke-width="{f(r.uniform(2,3.5))}" opacity="{alpha}"/>')
        # a knot now and then
        if r.random() < 0.5:
            kx, ky = r.uniform(100, 980), y + hh * r.uniform(0.35, 0.65)
            out.append(f'<ellipse cx="{f(kx)}" cy="{f(ky)}" rx="26" ry="9" fill="none" stroke="{grain}" '
                       f'stroke-width="3" opacity="{alpha}"/>')
        out.append(f'<rect x="0" y="{y+hh-4}" width="{W}" height="4" fill="{seam}"/>')
        out.append(f'<rect x="0" y="{y}" width="{W}" height="3" fill="#ffffff" opacity="0.18"/>')
        y += hh
        i += 1
    return "\n".join(out)


def vignette():
    return (rad("vig", [(0, "#000000/0"), (0.7, "#000000/0"), (1, "#000000/0.22")], 0.5, 0.5, 0.75),
            f'<rect width="{W}" height="{H}" fill="url(#vig)"/>')


def bg_tsukiji():
    vd, vb = vignette()
    defs = (vd + lin("wall", [(0, "#e9d3ac"), (1, "#dcc093")]) +
            lin("noren", [(0, "#3b4d80"), (1, "#2c3a66")]) +
            lin("counter", [(0, "#9a6434"), (1, "#6e4020")]))
    body = [f'<rect width="{W}" height="{H}" fill="#d7a56c"/>',
            f'<rect width="{W}" height="520" fill="url(#wall)"/>']
    # wooden menu tags on the back wall
    r = rng(4)
    for i in range(9):
        x = 40 + i * 116
        body.append(f'<rect x="{x}" y="300" width="84" height="190" rx="6" fill="#e8c58c" stroke="#b88a52" stroke-width="4"/>')
        for k in range(3):
            body.append(f'<rect x="{x+36}" y="{320 + k*48}" width="12" height="{r.choice([26, 34, 38])}" rx="5" '
                        f'fill="#8a5a30" opacity="0.45"/>')
    body.append('<rect x="0" y="286" width="1080" height="10" fill="#a8763e" opacity="0.7"/>')
    # noren curtain across the top
    body.append(f'<rect x="0" y="0" width="{W}" height="40" fill="#6e4020"/>')
    for i in range(5):
        x = i * 216 + 4
        body.append(f'<path d="M{x},34 L{x+208},34 L{x+208},236 Q{x+104},252 {x},236 Z" fill="url(#noren)"/>')
        body.append(f'<path d="M{x},214 Q{x+104},230 {x+208},214" fill="none" stroke="#56679a" stroke-width="5" opacity="0.8"/>')
    body.append('<circle cx="540" cy="128" r="58" fill="none" stroke="#5a6ba0" stroke-width="10"/>')
    body.append('<path d="M500,128 C520,100 560,100 580,128 C560,156 520,156 500,128 Z M580,128 L600,110 L600,146 Z" '
                'fill="#5a6ba0"/>')
    # counter: horizontal boards, then the front edge
    body.append(planks(520, 1700, 148, ["#d9a86e", "#d3a064", "#dcad74"], "#b57f46", 9))
    body.append('<rect x="0" y="520" width="1080" height="18" fill="#7a4a24" opacity="0.55"/>')
    body.append(f'<rect x="0" y="1700" width="{W}" height="220" fill="url(#counter)"/>')
    body.append('<rect x="0" y="1700" width="1080" height="12" fill="#f0c890" opacity="0.6"/>')
    body.append(planks(1730, 1920, 95, ["#8a5630", "#80502a"], "#5e3618", 10, alpha=0.4))
    body.append(vb)
    return svg(W, H, "\n".join(body), defs)


def snowflake(x, y, s, op):
    arms = "".join(f'<path d="M0,0 L0,-{s} M0,-{s*0.55} L{s*0.28},-{s*0.8} M0,-{s*0.55} L-{s*0.28},-{s*0.8}" '
                   f'transform="rotate({a})"/>' for a in range(0, 360, 60))
    return (f'<g transform="translate({f(x)} {f(y)})" stroke="#ffffff" stroke-width="{f(max(2, s/6))}" '
            f'stroke-linecap="round" fill="none" opacity="{op}">{arms}</g>')


def bg_hokkaido():
    vd, vb = vignette()
    defs = (vd + lin("sky", [(0, "#a9d2ee"), (1, "#e6f3fb")]) +
            lin("mtn", [(0, "#9ec2de"), (1, "#c9def0")]) + lin("mtn2", [(0, "#b8d4ea"), (1, "#e2eef8")]) +
            lin("snow", [(0, "#f6fbff"), (1, "#e3eef7")]) + lin("edge", [(0, "#8aa6bd"), (1, "#5f7c94")]))
    body = [f'<rect width="{W}" height="700" fill="url(#sky)"/>']
    body.append('<path d="M-20,560 L160,330 L260,430 L420,250 L560,420 L650,360 L820,230 L960,400 L1100,300 L1100,640 L-20,640 Z" '
                'fill="url(#mtn)"/>')
    for pk in [(420, 250, 70), (820, 230, 76), (160, 330, 56)]:
        x, y, s = pk
        body.append(f'<path d="M{x},{y} L{x-s},{y+s*1.1} L{x-s*0.45},{y+s*0.95} L{x-s*0.1},{y+s*1.25} '
                    f'L{x+s*0.3},{y+s*0.95} L{x+s*0.8},{y+s*1.15} Z" fill="#ffffff" opacity="0.9"/>')
    body.append('<path d="M-20,620 C200,540 420,600 560,570 C720,540 900,600 1100,560 L1100,760 L-20,760 Z" fill="url(#mtn2)"/>')
    r = rng(8)
    for i in range(14):
        x = 30 + i * 78 + r.uniform(-20, 20)
        y = 640 + r.uniform(-20, 20)
        s = r.uniform(36, 60)
        body.append(f'<path d="M{f(x)},{f(y-s*1.6)} L{f(x+s*0.55)},{f(y)} L{f(x-s*0.55)},{f(y)} Z" fill="#7fa6b4" opacity="0.55"/>')
        body.append(f'<path d="M{f(x)},{f(y-s*1.6)} L{f(x+s*0.2)},{f(y-s*1.0)} L{f(x-s*0.2)},{f(y-s*1.0)} Z" fill="#ffffff" opacity="0.7"/>')
    body.append('<path d="M-20,680 C250,650 520,700 760,670 C900,655 1000,670 1100,660 L1100,760 L-20,760 Z" fill="url(#snow)"/>')
    # a pale birch counter
    body.append(planks(740, 1720, 150, ["#eef3f6", "#e7eef3", "#f2f6f8"], "#b8c9d6", 12, alpha=0.55))
    body.append('<rect x="0" y="740" width="1080" height="16" fill="#7d98ad" opacity="0.45"/>')
    body.append(f'<rect x="0" y="1720" width="{W}" height="200" fill="url(#edge)"/>')
    body.append('<rect x="0" y="1720" width="1080" height="12" fill="#e6f0f8" opacity="0.7"/>')
    flakes = []
    for _ in range(46):
        flakes.append(snowflake(r.uniform(20, 1060), r.uniform(20, 1900), r.uniform(8, 20), f(r.uniform(0.25, 0.6))))
    for _ in range(70):
        flakes.append(f'<circle cx="{f(r.uniform(0,1080))}" cy="{f(r.uniform(0,1920))}" r="{f(r.uniform(2,5))}" '
                      f'fill="#ffffff" opacity="{f(r.uniform(0.3,0.7))}"/>')
    body.append("".join(flakes))
    body.append(vb)
    return svg(W, H, "\n".join(body), defs)


def seigaiha(id_, colour, op, size=80):
    """A pattern of overlapping wave scales (seigaiha), for calm sea-like areas."""
    s = size
    arcs = []
    for cx, cy in ((0, s / 2), (s, s / 2), (s / 2, s), (0, s * 1.5), (s, s * 1.5)):
        for k in (1.0, 0.72, 0.44):
            r = s / 2 * k
            arcs.append(f'<path d="M{f(cx-r)},{f(cy)} A{f(r)},{f(r)} 0 0 1 {f(cx+r)},{f(cy)}"/>')
    return (f'<pattern id="{id_}" width="{s}" height="{s}" patternUnits="userSpaceOnUse">'
            f'<g fill="none" stroke="{colour}" stroke-width="3" opacity="{op}">{"".join(arcs)}</g></pattern>')


def palm_leaf(x, y, ang, ln, op):
    return (f'<g transform="translate({x} {y}) rotate({ang})" opacity="{op}">'
            f'<path d="M0,0 C{ln*0.3},-{ln*0.22} {ln*0.7},-{ln*0.2} {ln},{ln*0.08} '
            f'C{ln*0.7},-{ln*0.02} {ln*0.3},{ln*0.06} 0,0 Z" fill="#2f9a5a"/>'
            + "".join(f'<path d="M{f(ln*t)},-{f(ln*0.12*(1-t))} l{f(ln*0.06)},{f(ln*0.16)}" stroke="#c8f0d8" '
                      f'stroke-width="3" opacity="0.5"/>' for t in (0.2, 0.35, 0.5, 0.65, 0.8)) + '</g>')


def bg_okinawa():
    vd, vb = vignette()
    defs = (vd + lin("sky", [(0, "#5fc8ee"), (1, "#c4f0fb")]) +
            lin("sea", [(0, "#1ea6cf"), (0.6, "#3ec6d8"), (1, "#7fe0df")]) +
            lin("sand", [(0, "#fbecc4"), (1, "#f1d9a4")]) +
            lin("cloth", [(0, "#c6eef0"), (1, "#a9e0e6")]) +
            lin("edge", [(0, "#3fa9b8"), (1, "#247a8c")]) +
            rad("sun", [(0, "#fffff0/1"), (0.3, "#fff6b0/0.95"), (0.5, "#fff6b0/0.35"), (1, "#fff6b0/0")]) +
            seigaiha("waves", "#ffffff", 0.26))
    body = [f'<rect width="{W}" height="480" fill="url(#sky)"/>',
            '<circle cx="840" cy="170" r="170" fill="url(#sun)"/>',
            '<circle cx="840" cy="170" r="62" fill="#fff6c0"/>']
    for cx, cy, s in ((220, 170, 1.0), (600, 110, 0.7), (980, 330, 0.8)):
        body.append(f'<g transform="translate({cx} {cy}) scale({s})" fill="#ffffff" opacity="0.9">'
                    '<ellipse cx="0" cy="0" rx="110" ry="34"/><circle cx="-36" cy="-18" r="38"/>'
                    '<circle cx="26" cy="-30" r="46"/><circle cx="72" cy="-6" r="30"/></g>')
    body.append('<rect x="0" y="420" width="1080" height="360" fill="url(#sea)"/>')
    r = rng(31)
    for _ in range(26):
        x, y = r.uniform(0, 1060), r.uniform(450, 740)
        body.append(f'<path d="M{f(x)},{f(y)} q14,-9 28,0 q14,9 28,0" fill="none" stroke="#d8fbff" '
                    f'stroke-width="4" stroke-linecap="round" opacity="{f(r.uniform(0.4,0.8))}"/>')
    body.append('<path d="M-20,760 C200,720 420,790 640,750 C820,720 960,760 1100,740 L1100,900 L-20,900 Z" fill="#ffffff" opacity="0.7"/>')
    body.append('<path d="M-20,780 C200,740 420,810 640,770 C820,740 960,780 1100,760 L1100,900 L-20,900 Z" fill="url(#sand)"/>')
    # a calm tablecloth with the wave-scale pattern
    body.append('<rect x="0" y="880" width="1080" height="860" fill="url(#cloth)"/>')
    body.append('<rect x="0" y="880" width="1080" height="860" fill="url(#waves)"/>')
    body.append('<rect x="0" y="880" width="1080" height="14" fill="#3fa9b8" opacity="0.5"/>')
    body.append(f'<rect x="0" y="1740" width="{W}" height="180" fill="url(#edge)"/>')
    body.append('<rect x="0" y="1740" width="1080" height="12" fill="#d8fbff" opacity="0.7"/>')
    # palm fronds at the top corners
    for ang, ln in ((10, 330), (40, 300), (70, 260), (-15, 300)):
        body.append(palm_leaf(-30, -30, ang, ln, 0.8))
    for ang, ln in ((170, 320), (140, 290), (115, 240), (195, 280)):
        body.append(palm_leaf(1110, -30, ang, ln, 0.8))
    # hibiscus in the lower corners
    for cx, cy, s in ((70, 1830, 1.0), (1010, 1820, 0.85)):
        petals = "".join(f'<ellipse cx="0" cy="-30" rx="24" ry="32" transform="rotate({a})"/>' for a in range(0, 360, 72))
        body.append(f'<g transform="translate({cx} {cy}) scale({s})"><g fill="#ff6a8a" stroke="{OUTLINE}" '
                    f'stroke-width="4" opacity="0.9">{petals}</g><circle r="12" fill="#ffd84a" stroke="{OUTLINE}" stroke-width="4"/></g>')
    body.append(vb)
    return svg(W, H, "\n".join(body), defs)


# --- map --------------------------------------------------------------------------------------

HOKKAIDO = [(640, 330), (690, 240), (740, 200), (790, 270), (860, 300), (950, 240), (995, 300),
            (960, 360), (900, 410), (850, 480), (790, 530), (750, 470), (690, 520), (650, 480), (690, 420)]
HONSHU = [(728, 590), (766, 582), (792, 612), (812, 700), (836, 790), (824, 880), (802, 950), (794, 1000),
          (768, 1036), (744, 1030), (732, 1056), (702, 1076), (680, 1062), (642, 1086), (602, 1112),
          (582, 1162), (546, 1150), (520, 1134), (504, 1146), (470, 1172), (420, 1186), (360, 1205),
          (300, 1222), (240, 1238), (205, 1222), (200, 1198), (235, 1168), (300, 1140), (380, 1105),
          (440, 1072), (496, 1032), (528, 990), (522, 962), (556, 950), (582, 930), (620, 870),
          (655, 790), (680, 700), (700, 640)]
SHIKOKU = [(320, 1262), (410, 1248), (470, 1268), (450, 1315), (360, 1326), (310, 1298)]
KYUSHU = [(180, 1260), (250, 1275), (280, 1340), (262, 1420), (210, 1470), (160, 1430), (148, 1340)]
OKINAWA = [(176, 1630), (200, 1640), (206, 1690), (190, 1740), (170, 1730), (166, 1680)]
SMALL = [(248, 1548, 14), (224, 1582, 10), (120, 1790, 14), (86, 1810, 10), (268, 1516, 9)]

SPOTS = {"Tsukiji": (740, 990), "Hokkaido": (810, 380), "Okinawa": (186, 1686)}


def map_picture():
    defs = (lin("sea", [(0, "#4fb4dc"), (1, "#2a86c0")]) +
            lin("land", [(0, "#c9ea9a"), (1, "#9cd06e")]) +
            rad("spot", [(0, "#ffffff"), (1, "#ffe8a0")]) +
            seigaiha("waves", "#ffffff", 0.18, 90))
    body = [f'<rect width="{W}" height="{H}" fill="url(#sea)"/>',
            f'<rect width="{W}" height="{H}" fill="url(#waves)"/>']
    islands = [smooth(HOKKAIDO), smooth(HONSHU), smooth(SHIKOKU), smooth(KYUSHU), smooth(OKINAWA)]
    small = [f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r*0.75}"/>' for x, y, r in SMALL]
    shapes = "".join(f'<path d="{d}"/>' for d in islands) + "".join(small)
    body.append(f'<g fill="#e9f7ff" stroke="#e9f7ff" stroke-width="34" stroke-linejoin="round" opacity="0.45">{shapes}</g>')
    body.append(f'<g fill="#f6e3ae" stroke="#f6e3ae" stroke-width="16" stroke-linejoin="round">{shapes}</g>')
    body.append(f'<g fill="url(#land)" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round">{shapes}</g>')
    # a few hills and trees for texture
    r = rng(13)
    for x, y in [(760, 330), (880, 340), (700, 460), (770, 760), (720, 880), (640, 960), (400, 1140),
                 (300, 1180), (210, 1350), (230, 1420), (400, 1290)]:
        s = r.uniform(18, 26)
        body.append(f'<path d="M{x-s},{y} Q{x},{y-s*1.4} {x+s},{y} Z" fill="#7fbf5a" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>')
    body.append(f'<path d="M484,1100 L520,1046 L556,1100 Z" fill="#7f9fc8" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="M508,1064 L520,1046 L532,1064 L524,1060 L520,1066 L514,1060 Z" fill="#ffffff"/>')
    # the dotted route between the three stages
    route = (f'M{SPOTS["Hokkaido"][0]},{SPOTS["Hokkaido"][1]} C930,620 880,860 {SPOTS["Tsukiji"][0]},{SPOTS["Tsukiji"][1]} '
             f'C560,1300 420,1480 {SPOTS["Okinawa"][0]},{SPOTS["Okinawa"][1]}')
    body.append(f'<path d="{route}" fill="none" stroke="#ffffff" stroke-width="12" stroke-dasharray="2 26" '
                f'stroke-linecap="round" opacity="0.95"/>')
    body.append(f'<path d="{route}" fill="none" stroke="#e8503a" stroke-width="6" stroke-dasharray="2 26" '
                f'stroke-linecap="round" transform="translate(0 0)"/>')
    for name, (x, y) in SPOTS.items():
        body.append(f'<ellipse cx="{x}" cy="{y+12}" rx="74" ry="30" fill="#1a4a6a" opacity="0.3"/>')
        body.append(f'<ellipse cx="{x}" cy="{y}" rx="74" ry="30" fill="url(#spot)" stroke="{OUTLINE}" stroke-width="6"/>')
        body.append(f'<ellipse cx="{x}" cy="{y}" rx="50" ry="19" fill="none" stroke="#e8503a" stroke-width="6"/>')
    # compass rose and a little boat
    body.append(f'<g transform="translate(900 1720)">'
                f'<circle r="84" fill="#fff8e4" stroke="{OUTLINE}" stroke-width="6"/>'
                f'<circle r="70" fill="none" stroke="#e2c489" stroke-width="3"/>'
                f'<path d="{star_path(0, 0, 66, 14, 4)}" fill="#e8503a" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="M0,-66 L14,-14 L0,0 Z M0,66 L-14,14 L0,0 Z M66,0 L14,14 L0,0 Z M-66,0 L-14,-14 L0,0 Z" fill="#fff"/>'
                f'<text y="-96" font-family="DejaVu Sans" font-weight="bold" font-size="36" text-anchor="middle" '
                f'fill="#fff" stroke="{OUTLINE}" stroke-width="7" paint-order="stroke">N</text></g>')
    body.append(f'<g transform="translate(520 1560)">'
                f'<path d="M-60,0 L60,0 L42,28 L-42,28 Z" fill="#c0704a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                f'<path d="M0,0 L0,-90" stroke="{OUTLINE}" stroke-width="6"/>'
                f'<path d="M6,-84 L56,-14 L6,-14 Z" fill="#fff8e4" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
                f'<path d="M-70,40 q17,-10 35,0 q17,10 35,0 q17,-10 35,0 q17,10 35,0" fill="none" stroke="#d8f4ff" '
                f'stroke-width="5" stroke-linecap="round"/></g>')
    for cx, cy, s in ((200, 300, 1.0), (380, 760, 0.8), (900, 1380, 0.9)):
        body.append(f'<g transform="translate({cx} {cy}) scale({s})" fill="#ffffff" opacity="0.85">'
                    '<ellipse cx="0" cy="0" rx="100" ry="30"/><circle cx="-30" cy="-16" r="34"/>'
                    '<circle cx="24" cy="-26" r="40"/><circle cx="66" cy="-4" r="26"/></g>')
    return svg(W, H, "\n".join(body), defs)


def scene_svgs():
    return {
        "bg_Tsukiji": (bg_tsukiji(), (100, 0.5, 0.5)),
        "bg_Hokkaido": (bg_hokkaido(), (100, 0.5, 0.5)),
        "bg_Okinawa": (bg_okinawa(), (100, 0.5, 0.5)),
        "map": (map_picture(), (100, 0.5, 0.5)),
    }
