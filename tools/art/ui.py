"""Interface pictures: lettering, stage badges, lock, logo, fever light, panels and buttons."""
import math
from svglib import OUTLINE, FONT_JP, FONT_EN, svg, lin, rad, f, star_path, measure, rng, smooth
import sushi

# --- big play messages ------------------------------------------------------------------------

MESSAGES = {
    # name: (Japanese, English, gradient top, gradient bottom)
    "Ready": ("よーい", "Ready", "#9ff0ff", "#2a86e6"),
    "Go": ("スタート!", "Go!", "#fff06a", "#ff6a1a"),
    "Oaiso": ("おあいそ!", "Time Up!", "#ffb6c6", "#e82a48"),
    "Get": ("ゲット!", "Get!", "#fff7a0", "#f0a000"),
}


def _text(txt, font, weight, size, x, y, attrs):
    esc = txt.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{x}" y="{y}" font-family="{font}" font-weight="{weight}" font-size="{size}" '
            f'text-anchor="middle" {attrs}>{esc}</text>')


def lettering(txt, font, weight, size, top, bottom, max_w=900, pad=8):
    """Bold outlined lettering: dark outline, white inner rim, gradient face with a gloss."""
    out_w = max(12, size * 0.15)
    def layers(sz, cx, base):
        ow = max(12, sz * 0.15)
        g0, g1 = base - sz * 0.8, base + sz * 0.05
        defs = (lin("face", [(0, top), (0.55, top), (0.56, bottom), (1, bottom)], 0, g0, 0, g1,
                    units="userSpaceOnUse") +
                f'<clipPath id="upper"><rect x="0" y="0" width="4000" height="{f(base - sz*0.42)}"/></clipPath>')
        t = lambda a: _text(txt, font, weight, sz, cx, base, a)
        body = (t(f'fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{f(ow*2)}" stroke-linejoin="round" '
                  f'transform="translate(0 {f(sz*0.05)})" opacity="0.45"') +
                t(f'fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{f(ow*2)}" stroke-linejoin="round"') +
                t(f'fill="#fff" stroke="#fff" stroke-width="{f(ow)}" stroke-linejoin="round"') +
                t(f'fill="url(#face)" stroke="url(#face)" stroke-width="{f(sz*0.03)}" stroke-linejoin="round"') +
                f'<g clip-path="url(#upper)">' +
                t(f'fill="#fff" opacity="0.28"') + '</g>')
        return defs, body
    # measure at a roomy canvas, then fit the width and crop to what is drawn
    cw, ch = 3000, 800
    d, b = layers(size, cw / 2, ch * 0.6)
    x0, y0, x1, y1 = measure(svg(cw, ch, b, d))
    if x1 - x0 + 2 * pad > max_w:
        size = size * (max_w - 2 * pad) / (x1 - x0)
        d, b = layers(size, cw / 2, ch * 0.6)
        x0, y0, x1, y1 = measure(svg(cw, ch, b, d))
    w, h = x1 - x0 + 2 * pad, y1 - y0 + 2 * pad
    d, b = layers(size, cw / 2 - x0 + pad, ch * 0.6 - y0 + pad)
    return svg(w, h, b, d)


def message_svgs():
    out = {}
    for name, (ja, en, top, bottom) in MESSAGES.items():
        out[f"msg_{name}_ja"] = (lettering(ja, FONT_JP, "normal", 200, top, bottom), (100, 0.5, 0.5))
        out[f"msg_{name}_en"] = (lettering(en, FONT_EN, "bold", 190, top, bottom), (100, 0.5, 0.5))
    return out


# --- stage badges and lock --------------------------------------------------------------------

def badge(num, rim_top, rim_bottom, inner_defs, inner):
    s = 300
    c = s / 2
    defs = (lin("rim", [(0, rim_top), (1, rim_bottom)]) +
            rad("medal", [(0, "#fff6c0"), (0.6, "#ffd54a"), (1, "#c98a10")], 0.4, 0.35, 0.7) +
            f'<clipPath id="inner"><circle cx="{c}" cy="{c-4}" r="112"/></clipPath>' + inner_defs)
    body = (f'<circle cx="{c}" cy="{c+7}" r="138" fill="{OUTLINE}" opacity="0.35"/>'
            f'<circle cx="{c}" cy="{c}" r="138" fill="url(#rim)" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<circle cx="{c}" cy="{c}" r="126" fill="none" stroke="#fff" stroke-width="4" '
            f'stroke-dasharray="2 12" stroke-linecap="round" opacity="0.8"/>'
            f'<g clip-path="url(#inner)">{inner}</g>'
            f'<circle cx="{c}" cy="{c-4}" r="112" fill="none" stroke="{OUTLINE}" stroke-width="5"/>'
            f'<path d="M{c-96},{c-56} A110,110 0 0 1 {c+10},{c-114}" fill="none" stroke="#fff" '
            f'stroke-width="8" stroke-linecap="round" opacity="0.45"/>'
            f'<circle cx="{c}" cy="{s-52}" r="40" fill="url(#medal)" stroke="{OUTLINE}" stroke-width="5"/>'
            + _text(str(num), FONT_EN, "bold", 56, c, s - 32,
                    f'fill="#fff" stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round" paint-order="stroke"'))
    return svg(s, s, body, defs)


def fish(x, y, s=1.0, flip=False):
    sx = -s if flip else s
    return (f'<g transform="translate({x} {y}) scale({sx} {s})">'
            f'<path d="M58,0 L84,-22 C88,-8 88,8 84,22 Z" fill="#41608a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M-70,0 C-50,-34 20,-38 60,0 C20,38 -50,34 -70,0 Z" fill="url(#fishg)" stroke="{OUTLINE}" '
            f'stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M-6,-24 L10,-40 L22,-20 Z" fill="#41608a" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M-56,4 C-30,22 20,22 48,4" fill="none" stroke="#fff" stroke-width="3" opacity="0.7"/>'
            f'<circle cx="-44" cy="-6" r="7" fill="#fff" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<circle cx="-45" cy="-6" r="3.5" fill="{OUTLINE}"/>'
            f'<path d="M-30,-16 C-24,-6 -24,6 -30,14" fill="none" stroke="{OUTLINE}" stroke-width="3"/></g>')


def stage01():
    defs = (lin("sky1", [(0, "#fff1d6"), (1, "#f6d29a")]) +
            lin("fishg", [(0, "#6f90bd"), (0.5, "#9bb6d6"), (1, "#eef3f8")]))
    inner = ('<rect x="0" y="0" width="300" height="300" fill="url(#sky1)"/>'
             # noren hanging at the top
             '<rect x="30" y="30" width="240" height="60" fill="#33467a"/>'
             '<g stroke="#f6d29a" stroke-width="5"><path d="M90,38 L90,90"/><path d="M150,38 L150,90"/>'
             '<path d="M210,38 L210,90"/></g>'
             '<circle cx="150" cy="62" r="14" fill="none" stroke="#fff" stroke-width="4" opacity="0.8"/>'
             '<rect x="0" y="196" width="300" height="120" fill="#c98a4e"/>'
             '<g stroke="#a86c36" stroke-width="3"><path d="M0,226 L300,226"/><path d="M0,256 L300,256"/></g>' +
             fish(150, 160, 0.95))
    return badge(1, "#f0564a", "#a8221c", defs, inner)


def stage02():
    defs = lin("sky2", [(0, "#bfe4fb"), (1, "#eef8ff")]) + lin("mt", [(0, "#6f9cc8"), (1, "#3f6d9e")])
    flake = "".join(f'<path d="M0,0 L0,-22" transform="rotate({a})"/>' for a in range(0, 360, 60))
    inner = ('<rect x="0" y="0" width="300" height="300" fill="url(#sky2)"/>'
             f'<path d="M20,230 L110,96 L150,150 L190,110 L290,230 Z" fill="url(#mt)" stroke="{OUTLINE}" '
             'stroke-width="5" stroke-linejoin="round"/>'
             f'<path d="M110,96 L84,135 L100,130 L112,144 L126,128 L136,132 Z" fill="#fff" stroke="{OUTLINE}" '
             'stroke-width="4" stroke-linejoin="round"/>'
             f'<path d="M190,110 L170,136 L186,134 L196,146 L210,132 Z" fill="#fff" stroke="{OUTLINE}" '
             'stroke-width="4" stroke-linejoin="round"/>'
             f'<path d="M0,210 C80,196 200,200 300,214 L300,300 L0,300 Z" fill="#ffffff" stroke="{OUTLINE}" stroke-width="5"/>'
             f'<g transform="translate(74 68)" stroke="#ffffff" stroke-width="6" stroke-linecap="round">{flake}</g>'
             f'<g transform="translate(74 68)" stroke="#7fb8e6" stroke-width="2.5" stroke-linecap="round">{flake}</g>'
             f'<path d="M232,196 L250,160 L268,196 Z M236,178 L250,148 L264,178 Z" fill="#3c7a5a" stroke="{OUTLINE}" '
             'stroke-width="4" stroke-linejoin="round"/>'
             '<g fill="#fff"><circle cx="200" cy="60" r="5"/><circle cx="236" cy="96" r="4"/>'
             '<circle cx="40" cy="150" r="4"/><circle cx="150" cy="44" r="3"/></g>')
    return badge(2, "#5fb0f0", "#2460b0", defs, inner)


def stage03():
    defs = (lin("sky3", [(0, "#7fd8f6"), (1, "#d8f6fb")]) + lin("sea3", [(0, "#2fb6d6"), (1, "#1a86b8")]) +
            rad("sun", [(0, "#fffbe0"), (0.6, "#ffd84a"), (1, "#ffb020")]))
    inner = ('<rect x="0" y="0" width="300" height="300" fill="url(#sky3)"/>'
             f'<circle cx="196" cy="80" r="34" fill="url(#sun)" stroke="{OUTLINE}" stroke-width="5"/>'
             f'<path d="M0,176 L300,176 L300,300 L0,300 Z" fill="url(#sea3)" stroke="{OUTLINE}" stroke-width="5"/>'
             '<g fill="none" stroke="#bff2ff" stroke-width="5" stroke-linecap="round">'
             '<path d="M40,206 q15,-10 30,0 q15,10 30,0"/><path d="M170,226 q15,-10 30,0 q15,10 30,0"/></g>'
             f'<path d="M20,250 C80,226 170,230 260,262 L260,300 L20,300 Z" fill="#f8e2a8" stroke="{OUTLINE}" stroke-width="5"/>'
             f'<path d="M96,252 C100,200 108,150 126,110" fill="none" stroke="{OUTLINE}" stroke-width="16" stroke-linecap="round"/>'
             '<path d="M96,252 C100,200 108,150 126,110" fill="none" stroke="#b07a44" stroke-width="9" stroke-linecap="round"/>')
    for a in (-160, -120, -60, -20, 20):
        inner += (f'<g transform="translate(126 110) rotate({a})">'
                  f'<path d="M0,0 C20,-22 52,-22 72,-4 C50,-8 26,-4 0,0 Z" fill="#4fb84a" stroke="{OUTLINE}" '
                  'stroke-width="4" stroke-linejoin="round"/></g>')
    return badge(3, "#40d0c8", "#108a90", defs, inner)


def lock():
    s = 300
    c = s / 2
    defs = (lin("body", [(0, "#ffe27a"), (0.5, "#f2b828"), (1, "#c2820c")]) +
            lin("shackle", [(0, "#e8edf2"), (1, "#8f98a3")]))
    body = (f'<circle cx="{c}" cy="{c}" r="138" fill="#1e2230" opacity="0.62"/>'
            f'<circle cx="{c}" cy="{c}" r="138" fill="none" stroke="#1e2230" stroke-width="6" opacity="0.8"/>'
            f'<path d="M{c-44},{c-2} L{c-44},{c-40} A44,44 0 0 1 {c+44},{c-40} L{c+44},{c-2}" fill="none" '
            f'stroke="{OUTLINE}" stroke-width="30" stroke-linecap="round"/>'
            f'<path d="M{c-44},{c-2} L{c-44},{c-40} A44,44 0 0 1 {c+44},{c-40} L{c+44},{c-2}" fill="none" '
            f'stroke="url(#shackle)" stroke-width="18" stroke-linecap="round"/>'
            f'<rect x="{c-70}" y="{c-10}" width="140" height="110" rx="22" fill="url(#body)" stroke="{OUTLINE}" stroke-width="7"/>'
            f'<rect x="{c-58}" y="{c}" width="116" height="14" rx="7" fill="#fff" opacity="0.45"/>'
            f'<circle cx="{c}" cy="{c+40}" r="14" fill="{OUTLINE}"/>'
            f'<path d="M{c-6},{c+44} L{c+6},{c+44} L{c+9},{c+74} L{c-9},{c+74} Z" fill="{OUTLINE}"/>')
    return svg(s, s, body, defs)


# --- logo -------------------------------------------------------------------------------------

def logo():
    w, h = 800, 400
    mdefs, mbody = sushi.maguro()
    defs = (mdefs + lin("ban", [(0, "#ee4a3c"), (1, "#b31e18")]) +
            lin("wood", [(0, "#f2d09a"), (1, "#c99352")]) +
            lin("tx", [(0, "#ffffff"), (0.6, "#fff6dc"), (1, "#ffe08a")], 0, 0, 0, 1))
    title = "すしパズル"
    sub = "SUSHI PUZZLE"
    body = [
        # wooden sign board
        f'<rect x="190" y="78" width="590" height="250" rx="44" fill="{OUTLINE}" opacity="0.3" transform="translate(0 10)"/>',
        f'<rect x="190" y="78" width="590" height="250" rx="44" fill="url(#wood)" stroke="{OUTLINE}" stroke-width="8"/>',
        f'<rect x="212" y="100" width="546" height="206" rx="30" fill="url(#ban)" stroke="{OUTLINE}" stroke-width="5"/>',
        '<g fill="none" stroke="#ffb0a0" stroke-width="3" opacity="0.55">'
        + "".join(f'<path d="M{x},116 q14,10 28,0 q14,-10 28,0"/>' for x in range(250, 720, 84)) + '</g>',
    ]
    tprops = f'font-family="{FONT_JP}" font-size="90" text-anchor="middle"'
    body.append(f'<text x="496" y="232" {tprops} fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="26" '
                f'stroke-linejoin="round">{title}</text>')
    body.append(f'<text x="496" y="232" {tprops} fill="url(#tx)" stroke="url(#tx)" stroke-width="5" '
                f'stroke-linejoin="round">{title}</text>')
    body.append(f'<rect x="326" y="262" width="340" height="38" rx="19" fill="#fff6dc" stroke="{OUTLINE}" stroke-width="4"/>')
    body.append(f'<text x="496" y="291" font-family="{FONT_EN}" font-weight="bold" font-size="28" '
                f'text-anchor="middle" letter-spacing="5" fill="#b31e18">{sub}</text>')
    # noren tabs above the board
    for x in (300, 420, 540, 660):
        body.append(f'<path d="M{x},40 L{x+96},40 L{x+96},92 Q{x+48},104 {x},92 Z" fill="#33467a" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>')
    body.append(f'<rect x="280" y="26" width="500" height="18" rx="9" fill="#8a5a30" stroke="{OUTLINE}" stroke-width="5"/>')
    # the sushi mascot, waving
    body.append(f'<g transform="translate(8 150) scale(1.62)">'
                f'<path d="M26,84 C14,80 6,70 6,58" fill="none" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>'
                f'<path d="M26,84 C14,80 6,70 6,58" fill="none" stroke="#fffaf0" stroke-width="4.5" stroke-linecap="round"/>'
                f'<circle cx="6" cy="54" r="7" fill="#fffaf0" stroke="{OUTLINE}" stroke-width="3.5"/>'
                f'<path d="M114,86 C124,88 130,94 130,100" fill="none" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>'
                f'<path d="M114,86 C124,88 130,94 130,100" fill="none" stroke="#fffaf0" stroke-width="4.5" stroke-linecap="round"/>'
                f'<circle cx="130" cy="103" r="7" fill="#fffaf0" stroke="{OUTLINE}" stroke-width="3.5"/>'
                f'{mbody}</g>')
    body.append(f'<g fill="#fff7b0" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round">'
                f'<path d="{star_path(28, 96, 16, 7, 4)}"/><path d="{star_path(760, 352, 14, 6, 4)}"/>'
                f'<path d="{star_path(236, 352, 10, 4.5, 4)}"/></g>')
    return svg(w, h, "\n".join(body), defs)


# --- fever light ------------------------------------------------------------------------------

def fever_light():
    s = 1024
    c = s / 2
    defs = (rad("fade", [(0, "#ffffff/1"), (0.25, "#ffffff/0.9"), (0.7, "#ffffff/0.35"), (1, "#ffffff/0")]) +
            f'<mask id="m"><rect width="{s}" height="{s}" fill="url(#fade)"/></mask>' +
            rad("core", [(0, "#fffbe0/0.9"), (0.5, "#fff0a0/0.35"), (1, "#fff0a0/0")]))
    rays = []
    n = 24
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + 2 * math.pi / n * 0.55
        p0 = (c + 740 * math.cos(a0), c + 740 * math.sin(a0))
        p1 = (c + 740 * math.cos(a1), c + 740 * math.sin(a1))
        col = "#fff3a0" if i % 2 == 0 else "#ffe2ec"
        rays.append(f'<path d="M{c},{c} L{f(p0[0])},{f(p0[1])} L{f(p1[0])},{f(p1[1])} Z" fill="{col}"/>')
    body = (f'<g mask="url(#m)" opacity="0.7">{"".join(rays)}</g>'
            f'<circle cx="{c}" cy="{c}" r="300" fill="url(#core)"/>')
    return svg(s, s, body, defs)


# --- panels and buttons -----------------------------------------------------------------------

def panel():
    s = 300
    defs = lin("pf", [(0, "#fffaf0"), (1, "#fff0d4")])
    body = (f'<rect x="6" y="10" width="288" height="284" rx="54" fill="{OUTLINE}" opacity="0.3"/>'
            f'<rect x="6" y="4" width="288" height="284" rx="54" fill="url(#pf)" stroke="{OUTLINE}" stroke-width="8"/>'
            f'<rect x="22" y="20" width="256" height="252" rx="40" fill="none" stroke="#e8b86a" '
            f'stroke-width="4" stroke-dasharray="10 8" stroke-linecap="round"/>')
    return svg(s, s, body, defs)


def pill_button(top, mid, bottom, lip):
    w, h = 360, 150
    defs = lin("bf", [(0, top), (0.5, mid), (1, bottom)])
    body = (f'<rect x="6" y="18" width="348" height="126" rx="63" fill="{lip}" stroke="{OUTLINE}" stroke-width="7"/>'
            f'<rect x="6" y="6" width="348" height="122" rx="61" fill="url(#bf)" stroke="{OUTLINE}" stroke-width="7"/>'
            f'<rect x="40" y="18" width="280" height="30" rx="15" fill="#fff" opacity="0.45"/>'
            f'<circle cx="318" cy="38" r="6" fill="#fff" opacity="0.7"/>')
    return svg(w, h, body, defs)


def round_button(icon, top="#7fd8ff", bottom="#2a8ee0", lip="#1a5a9a"):
    s = 150
    defs = lin("bf", [(0, top), (1, bottom)])
    body = (f'<circle cx="75" cy="81" r="66" fill="{lip}" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<circle cx="75" cy="73" r="66" fill="url(#bf)" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<ellipse cx="75" cy="34" rx="40" ry="14" fill="#fff" opacity="0.4"/>' + icon)
    return svg(s, s, body, defs)


def pause_icon():
    return "".join(f'<rect x="{x}" y="44" width="20" height="60" rx="6" fill="#fff" stroke="{OUTLINE}" stroke-width="5"/>'
                   for x in (50, 80))


def back_icon():
    d = "M40,74 L76,42 L76,62 L108,62 L108,86 L76,86 L76,106 Z"
    return f'<path d="{d}" fill="#fff" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>'


def arrow():
    w, h = 120, 150
    d = "M60,144 L112,80 L82,80 L82,10 C82,6 80,4 76,4 L44,4 C40,4 38,6 38,10 L38,80 L8,80 Z"
    defs = lin("af", [(0, "#fff27a"), (1, "#ffae1a")])
    body = (f'<path d="{d}" fill="url(#af)" stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round"/>'
            f'<path d="M48,14 L48,86" stroke="#fff" stroke-width="7" stroke-linecap="round" opacity="0.6"/>')
    return svg(w, h, body, defs)


def lacquer_board(w, h, flecks=True):
    """A red lacquer frame round a sheet of paper, with a title plaque over its top edge."""
    cx = w // 2
    defs = (lin("frame", [(0, "#d24a36"), (1, "#8e2018")]) +
            lin("paper", [(0, "#fffdf5"), (1, "#fbefd2")]) +
            lin("plaque", [(0, "#7a5230"), (1, "#4a2e18")]))
    fleck_layer = ""
    if flecks:
        r = rng(17)
        dots = "".join(f'<circle cx="{f(r.uniform(80, w - 80))}" cy="{f(r.uniform(150, h - 70))}" '
                       f'r="{f(r.uniform(1.5, 3))}"/>' for _ in range(40))
        fleck_layer = f'<g fill="#ecd9ae" opacity="0.6">{dots}</g>'
    body = (f'<rect x="14" y="84" width="{w - 28}" height="{h - 92}" rx="60" fill="{OUTLINE}" opacity="0.3"/>'
            f'<rect x="14" y="70" width="{w - 28}" height="{h - 92}" rx="60" fill="url(#frame)" stroke="{OUTLINE}" '
            f'stroke-width="9"/>'
            f'<rect x="44" y="100" width="{w - 88}" height="{h - 152}" rx="36" fill="url(#paper)" stroke="{OUTLINE}" '
            f'stroke-width="6"/>'
            + fleck_layer +
            f'<rect x="64" y="120" width="{w - 128}" height="{h - 192}" rx="24" fill="none" stroke="#e2b870" '
            f'stroke-width="4" stroke-dasharray="14 10" stroke-linecap="round"/>'
            f'<path d="M{cx - 200},20 L{cx + 200},20 L{cx + 240},64 L{cx + 200},108 L{cx - 200},108 L{cx - 240},64 Z" '
            f'fill="url(#plaque)" stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="M{cx - 188},34 L{cx + 188},34 L{cx + 218},64 L{cx + 188},94 L{cx - 188},94 L{cx - 218},64 Z" '
            f'fill="none" stroke="#c99a5a" stroke-width="3"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="#ffd54a" stroke="{OUTLINE}" stroke-width="4"/>'
                      for x, y in ((44, 100), (w - 44, 100), (44, h - 52), (w - 44, h - 52))))
    return svg(w, h, body, defs)


def quest_dialog():
    return lacquer_board(900, 760)


def ui_svgs():
    out = {
        "button_Stage01": (stage01(), (100, 0.5, 0.5)),
        "button_Stage02": (stage02(), (100, 0.5, 0.5)),
        "button_Stage03": (stage03(), (100, 0.5, 0.5)),
        "lock": (lock(), (100, 0.5, 0.5)),
        "logo": (logo(), (100, 0.5, 0.5)),
        "fever_light": (fever_light(), (100, 0.5, 0.5)),
        "panel": (panel(), (100, 0.5, 0.5)),
        "button_red": (pill_button("#ff8a7a", "#ea3a30", "#c8221c", "#8e1410"), (100, 0.5, 0.5)),
        "button_green": (pill_button("#a8f07a", "#4cc23a", "#2f9a24", "#1e6a18"), (100, 0.5, 0.5)),
        "button_pause": (round_button(pause_icon()), (100, 0.5, 0.5)),
        "button_back": (round_button(back_icon(), "#ffd86a", "#f08a1a", "#a8520c"), (100, 0.5, 0.5)),
        "arrow": (arrow(), (100, 0.5, 0.0)),
        "quest_dialog": (quest_dialog(), (100, 0.5, 0.5)),
    }
    out.update(message_svgs())
    return out


# --- collection menu board, loading bar, flash ------------------------------------------------

BOARD_H = 1100


def menu_board(kind):
    """One panel of the sideways-scrolling menu board; panels join edge to edge."""
    w = {"Top": 200, "Data": 300, "Bottom": 200, "Ads": 420}[kind]
    h = BOARD_H
    defs = (lin("wood", [(0, "#f4dcb0"), (0.5, "#efd3a2"), (1, "#e6c48e")], 0, 0, 1, 0) +
            lin("beam", [(0, "#8a5630"), (1, "#5e3518")]) +
            lin("paper", [(0, "#fffdf6"), (1, "#f8eed8")]))
    r = rng({"Top": 1, "Data": 2, "Bottom": 3, "Ads": 4}[kind])
    # the outer shape: square where it meets a neighbour, rounded at the board's two ends; the board reads
    # from right to left, so the top end is its right end and the bottom end its left end
    rl = 40 if kind == "Bottom" else 0
    rr = 40 if kind == "Top" else 0
    x0 = 8 if kind == "Bottom" else 0
    x1 = w - 8 if kind == "Top" else w
    shape = (f"M{x0+rl},0 L{x1-rr},0 Q{x1},0 {x1},{rr} L{x1},{h-rr} Q{x1},{h} {x1-rr},{h} "
             f"L{x0+rl},{h} Q{x0},{h} {x0},{h-rl} L{x0},{rl} Q{x0},0 {x0+rl},0 Z")
    body = [f'<clipPath id="shape"><path d="{shape}"/></clipPath>',
            f'<g clip-path="url(#shape)">',
            f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#wood)"/>']
    for _ in range(7):
        gx = r.uniform(10, w - 10)
        body.append(f'<path d="M{f(gx)},0 C{f(gx+r.uniform(-12,12))},{h*0.3} {f(gx+r.uniform(-12,12))},{h*0.7} '
                    f'{f(gx+r.uniform(-8,8))},{h}" fill="none" stroke="#d9b47a" stroke-width="{f(r.uniform(2,3.5))}" opacity="0.6"/>')
    body.append(f'<rect x="0" y="0" width="{w}" height="56" fill="url(#beam)"/>'
                f'<rect x="0" y="{h-56}" width="{w}" height="56" fill="url(#beam)"/>'
                f'<rect x="0" y="50" width="{w}" height="6" fill="{OUTLINE}" opacity="0.5"/>'
                f'<rect x="0" y="{h-56}" width="{w}" height="6" fill="{OUTLINE}" opacity="0.5"/>'
                f'<rect x="0" y="8" width="{w}" height="4" fill="#fff" opacity="0.25"/>')
    if kind == "Data":
        body.append(f'<rect x="36" y="96" width="{w-72}" height="520" rx="12" fill="url(#paper)" '
                    f'stroke="#c9a46a" stroke-width="4"/>')
        body.append(f'<ellipse cx="{w/2}" cy="850" rx="{w/2-24}" ry="92" fill="#d7b07a" opacity="0.55"/>')
        body.append(f'<rect x="{w-3}" y="56" width="3" height="{h-112}" fill="#b88a52" opacity="0.8"/>')
    elif kind == "Ads":
        body.append(f'<rect x="30" y="96" width="{w-60}" height="{h-192}" rx="18" fill="url(#paper)" '
                    f'stroke="#c9a46a" stroke-width="4"/>')
        body.append(f'<rect x="{w-3}" y="56" width="3" height="{h-112}" fill="#b88a52" opacity="0.8"/>')
    else:
        # end panels: a red lacquer strip with a hanging tassel knot
        sx = w - 100 if kind == "Top" else 40
        body.append(f'<rect x="{sx}" y="56" width="60" height="{h-112}" fill="#c0392b"/>'
                    f'<rect x="{sx+8}" y="56" width="6" height="{h-112}" fill="#fff" opacity="0.25"/>')
        for y in range(140, h - 100, 160):
            body.append(f'<circle cx="{sx+30}" cy="{y}" r="16" fill="#ffd54a" stroke="{OUTLINE}" stroke-width="4"/>')
        if kind == "Bottom":
            body.append(f'<rect x="{w-3}" y="56" width="3" height="{h-112}" fill="#b88a52" opacity="0.8"/>')
    body.append('</g>')
    body.append(f'<path d="{shape}" fill="none" stroke="{OUTLINE}" stroke-width="8"/>')
    if kind in ("Data", "Ads"):
        # the neighbours carry the outline on the board's long edges only
        body = body[:-1] + [f'<path d="M0,4 L{w},4 M0,{h-4} L{w},{h-4}" stroke="{OUTLINE}" stroke-width="8"/>']
    elif kind == "Bottom":
        body = body[:-1] + [f'<path d="M{w},4 L{x0+rl},4 Q{x0+4},4 {x0+4},{rl} L{x0+4},{h-rl} Q{x0+4},{h-4} {x0+rl},{h-4} L{w},{h-4}" '
                            f'fill="none" stroke="{OUTLINE}" stroke-width="8"/>']
    else:
        body = body[:-1] + [f'<path d="M0,4 L{x1-rr},4 Q{x1-4},4 {x1-4},{rr} L{x1-4},{h-rr} Q{x1-4},{h-4} {x1-rr},{h-4} L0,{h-4}" '
                            f'fill="none" stroke="{OUTLINE}" stroke-width="8"/>']
    return svg(w, h, "\n".join(body), defs)


def flower():
    s = 64
    petals = "".join(f'<path d="M0,-4 C-10,-10 -12,-24 -4,-28 L0,-24 L4,-28 C12,-24 10,-10 0,-4 Z" '
                     f'transform="rotate({a})"/>' for a in range(0, 360, 72))
    body = (f'<g transform="translate(32 32)"><g fill="#ffc2d4" stroke="{OUTLINE}" stroke-width="2.5" '
            f'stroke-linejoin="round">{petals}</g>'
            f'<circle r="6" fill="#ffe27a" stroke="{OUTLINE}" stroke-width="2.5"/></g>')
    return svg(s, s, body)


def close_icon():
    d = "M52,50 L75,73 L98,50 L106,58 L83,81 L106,104 L98,112 L75,89 L52,112 L44,104 L67,81 L44,58 Z"
    return f'<path d="{d}" transform="translate(0 -8)" fill="#fff" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'


def ads_sample():
    """The picture of an ad panel that has no ad: a plate of sushi on a sunny card, the shape of a native ad."""
    w, h = 600, 314
    defs = (lin("sky", [(0, "#8fdcff"), (1, "#e8f8ff")]) +
            lin("rice", [(0, "#ffffff"), (1, "#efe6d6")]) +
            lin("fish", [(0, "#ff8a6a"), (1, "#e8503a")]))
    body = [f'<rect x="4" y="4" width="{w-8}" height="{h-8}" rx="24" fill="url(#sky)" stroke="{OUTLINE}" stroke-width="8"/>']
    body.append(f'<circle cx="500" cy="80" r="44" fill="#ffe27a" stroke="{OUTLINE}" stroke-width="6"/>')
    body.append(f'<path d="M4,230 C120,200 220,250 330,226 C430,204 520,236 596,222 L596,286 Q596,310 572,310 '
                f'L28,310 Q4,310 4,286 Z" fill="#7bcf6a" stroke="{OUTLINE}" stroke-width="6"/>')
    body.append(f'<ellipse cx="260" cy="236" rx="190" ry="40" fill="#3b8fd8" stroke="{OUTLINE}" stroke-width="7"/>'
                f'<ellipse cx="260" cy="228" rx="150" ry="26" fill="#bfe4ff" stroke="{OUTLINE}" stroke-width="5"/>')
    for cx in (180, 340):
        body.append(f'<rect x="{cx-62}" y="160" width="124" height="62" rx="28" fill="url(#rice)" stroke="{OUTLINE}" stroke-width="6"/>'
                    f'<path d="M{cx-72},176 C{cx-60},128 {cx+60},124 {cx+74},168 C{cx+40},150 {cx-40},152 {cx-72},176 Z" '
                    f'fill="url(#fish)" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>'
                    f'<path d="M{cx-30},150 L{cx-18},164 M{cx},146 L{cx+10},160 M{cx+30},148 L{cx+38},162" '
                    f'stroke="#fff" stroke-width="5" stroke-linecap="round" opacity="0.7"/>')
    return svg(w, h, "".join(body), defs)


def progress(kind):
    w, h = 640, 56
    if kind == "back":
        body = (f'<rect x="4" y="4" width="{w-8}" height="{h-8}" rx="{(h-8)/2}" fill="#3a2a22" stroke="{OUTLINE}" stroke-width="6"/>'
                f'<rect x="14" y="12" width="{w-28}" height="10" rx="5" fill="#000" opacity="0.3"/>')
        return svg(w, h, body)
    defs = lin("pf", [(0, "#ffe27a"), (0.5, "#ffb020"), (1, "#f07a10")])
    body = (f'<rect x="10" y="10" width="{w-20}" height="{h-20}" rx="{(h-20)/2}" fill="url(#pf)"/>'
            f'<rect x="26" y="14" width="{w-52}" height="8" rx="4" fill="#fff" opacity="0.6"/>')
    return svg(w, h, body, defs)


def flash():
    s = 512
    defs = rad("fl", [(0, "#ffffff/1"), (0.3, "#ffffff/0.85"), (0.65, "#fffbe8/0.3"), (1, "#fffbe8/0")])
    rays = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        ln = 250 if i % 2 == 0 else 170
        p = lambda da, rr: (256 + rr * math.cos(a + da), 256 + rr * math.sin(a + da))
        (x0, y0), (x1, y1), (x2, y2) = p(-0.06, 40), p(0, ln), p(0.06, 40)
        rays.append(f'<path d="M{f(x0)},{f(y0)} L{f(x1)},{f(y1)} L{f(x2)},{f(y2)} Z"/>')
    body = (f'<circle cx="256" cy="256" r="254" fill="url(#fl)"/>'
            f'<g fill="#ffffff" opacity="0.7">{"".join(rays)}</g>')
    return svg(s, s, body, defs)


def extra_svgs():
    out = {f"menu_{k}": (menu_board(k), (100, 0.5, 0.5)) for k in ("Top", "Data", "Bottom", "Ads")}
    out["flower"] = (flower(), (100, 0.5, 0.5))
    out["progress_back"] = (progress("back"), (100, 0.0, 0.5))
    out["progress_bar"] = (progress("bar"), (100, 0.0, 0.5))
    out["flash"] = (flash(), (100, 0.5, 0.5))
    out["button_close"] = (round_button(close_icon(), "#ff8a7a", "#ea3a30", "#8e1410"), (100, 0.5, 0.5))
    out["ads_sample"] = (ads_sample(), (100, 0.5, 0.5))
    return out
