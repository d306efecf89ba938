"""The settings panel's pieces: the gear button and the volume slider's track and knob."""
import math

from svglib import OUTLINE, svg, lin, f
from ui import round_button


def gear_icon(cx=75, cy=73, teeth=8, r_out=40, r_in=30, hole=13):
    pts = []
    for i in range(teeth * 2):
        a0 = math.pi * i / teeth
        r = r_out if i % 2 == 0 else r_in
        for da in (-0.16, 0.16):
            a = a0 + da
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z"
    return (f'<path d="{d}" fill="#fff" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{hole}" fill="#7fd8a0" stroke="{OUTLINE}" stroke-width="5"/>')


def slider_track():
    w, h = 600, 60
    defs = lin("st", [(0, "#6b4426"), (1, "#8a5a34")])
    body = (f'<rect x="4" y="8" width="592" height="44" rx="22" fill="url(#st)" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<rect x="20" y="16" width="560" height="8" rx="4" fill="#000" opacity="0.25"/>')
    return svg(w, h, body, defs)


def slider_fill():
    w, h = 600, 60
    defs = lin("sf", [(0, "#ffe37a"), (1, "#f0a020")])
    body = (f'<rect x="4" y="8" width="592" height="44" rx="22" fill="url(#sf)" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<rect x="24" y="14" width="552" height="10" rx="5" fill="#fff" opacity="0.45"/>')
    return svg(w, h, body, defs)


def slider_knob():
    s = 100
    defs = lin("sk", [(0, "#ffffff"), (1, "#e9dcc4")])
    body = (f'<circle cx="50" cy="55" r="40" fill="#a88a60" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<circle cx="50" cy="48" r="40" fill="url(#sk)" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<ellipse cx="50" cy="30" rx="22" ry="8" fill="#fff" opacity="0.7"/>')
    return svg(s, s, body, defs)


def settings_board():
    """The settings panel: the quest dialog's red lacquer frame and paper, taller, with a title plaque."""
    w, h = 920, 1320
    defs = (lin("frame", [(0, "#d24a36"), (1, "#8e2018")]) +
            lin("paper", [(0, "#fffdf5"), (1, "#fbefd2")]) +
            lin("plaque", [(0, "#7a5230"), (1, "#4a2e18")]))
    body = (f'<rect x="14" y="84" width="892" height="1228" rx="60" fill="{OUTLINE}" opacity="0.3"/>'
            f'<rect x="14" y="70" width="892" height="1228" rx="60" fill="url(#frame)" stroke="{OUTLINE}" stroke-width="9"/>'
            f'<rect x="44" y="100" width="832" height="1168" rx="36" fill="url(#paper)" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<rect x="64" y="120" width="792" height="1128" rx="24" fill="none" stroke="#e2b870" stroke-width="4" '
            f'stroke-dasharray="14 10" stroke-linecap="round"/>'
            f'<path d="M260,20 L660,20 L700,64 L660,108 L260,108 L220,64 Z" fill="url(#plaque)" stroke="{OUTLINE}" '
            f'stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="M272,34 L648,34 L678,64 L648,94 L272,94 L242,64 Z" fill="none" stroke="#c99a5a" stroke-width="3"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="#ffd54a" stroke="{OUTLINE}" stroke-width="4"/>'
                      for x, y in ((44, 100), (876, 100), (44, 1268), (876, 1268))))
    return svg(w, h, body, defs)


def settings_svgs():
    return {
        "button_settings": (round_button(gear_icon(), "#9ef0b8", "#2fb865", "#1c7a40"), (100, 0.5, 0.5)),
        "slider_track": (slider_track(), (100, 0.5, 0.5)),
        "slider_fill": (slider_fill(), (100, 0.5, 0.5)),
        "slider_knob": (slider_knob(), (100, 0.5, 0.5)),
        "settings_board": (settings_board(), (100, 0.5, 0.5)),
    }
