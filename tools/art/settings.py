"""The settings panel's pieces: the gear button and the volume slider's track and knob."""
import math

from svglib import OUTLINE, svg, lin, f
from ui import lacquer_board, round_button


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
    """The settings panel: the quest dialog's board, taller and without the paper's flecks."""
    return lacquer_board(920, 1320, flecks=False)


def settings_svgs():
    return {
        "button_settings": (round_button(gear_icon(), "#9ef0b8", "#2fb865", "#1c7a40"), (100, 0.5, 0.5)),
        "slider_track": (slider_track(), (100, 0.5, 0.5)),
        "slider_fill": (slider_fill(), (100, 0.5, 0.5)),
        "slider_knob": (slider_knob(), (100, 0.5, 0.5)),
        "settings_board": (settings_board(), (100, 0.5, 0.5)),
    }
