"""Small helpers shared by the art generators: SVG wrapping, smooth paths, colours."""
import math
import random

OUTLINE = "#3a2216"          # the dark brown outline every cartoon shape shares
FONT_JP = "VL Gothic"
FONT_EN = "DejaVu Sans"


def svg(w, h, body, defs="", extra_attr="", view=None):
    """An SVG of w x h pixels showing the drawing's box `view` (w, h by default), stretched to fill it."""
    vw, vh = view or (w, h)
    if view:
        extra_attr = (extra_attr + ' preserveAspectRatio="none"').strip()
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {vw} {vh}" {extra_attr}>\n'
            f'<defs>\n{defs}\n</defs>\n{body}\n</svg>\n')


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
    s = "".join(stop(o, c) for o, c in stops)
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" '
            f'gradientUnits="{units}">{s}</linearGradient>')


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
    f = ""
    if fx is not None:
        f = f' fx="{fx}" fy="{fy}"'
    s = "".join(stop(o, c) for o, c in stops)
    return (f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"{f} '
            f'gradientUnits="{units}">{s}</radialGradient>')


def stop(offset, colour):
    # colour may carry an opacity as "#rrggbb/0.5"
    if "/" in colour:
        c, a = colour.split("/")
        return f'<stop offset="{offset}" stop-color="{c}" stop-opacity="{a}"/>'
    return f'<stop offset="{offset}" stop-color="{colour}"/>'


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def smooth(points, closed=True, tension=1.0):
    """Catmull-Rom spline through the points as a cubic Bezier path."""
    n = len(points)
    if n < 2:
        return ""
    d = [f"M{f(points[0][0])},{f(points[0][1])}"]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[(i + 1) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d.append(f"C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}")
    if closed:
        d.append("Z")
    return " ".join(d)


def ellipse_points(cx, cy, rx, ry, n, start=0.0):
    return [(cx + rx * math.cos(start + 2 * math.pi * i / n),
             cy + ry * math.sin(start + 2 * math.pi * i / n)) for i in range(n)]


def star_path(cx, cy, r_out, r_in, n, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + " Z"


def rng(seed):
    return random.Random(seed)


def png_alpha_bbox(path):
    """Bounding box (x0, y0, x1, y1) of the pixels with any alpha in an 8-bit RGBA (or RGB) PNG."""
    import struct
    import zlib
    with open(path, "rb") as fh:
        data = fh.read()
    pos, idat = 8, b""
    w = h = 0
    while pos < len(data):
        ln, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + ln]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", chunk[:10])
            if ctype == 2:
                return 0, 0, w, h  # RGB without alpha: opaque everywhere
            assert depth == 8 and ctype == 6, "expects 8-bit RGBA or RGB"
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + ln
    raw = zlib.decompress(idat)
    stride = w * 4
    prev = bytearray(stride)
    x0, y0, x1, y1 = w, h, -1, -1
    i = 0
    for y in range(h):
        ft = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if ft == 1:
                line[x] = (line[x] + a) & 255
            elif ft == 2:
                line[x] = (line[x] + b) & 255
            elif ft == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        alpha = line[3::4]
        if any(alpha):
            y0 = min(y0, y)
            y1 = y
            first = next(k for k, v in enumerate(alpha) if v)
            last = w - 1 - next(k for k, v in enumerate(reversed(alpha)) if v)
            x0, x1 = min(x0, first), max(x1, last)
        prev = line
    return x0, y0, x1 + 1, y1 + 1


def measure(svg_text):
    """Renders an SVG and returns the bounding box of what it draws."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as d:
        src, out = f"{d}/m.svg", f"{d}/m.png"
        with open(src, "w", encoding="utf-8") as fh:
            fh.write(svg_text)
        subprocess.run(["rsvg-convert", "-o", out, src], check=True)
        return png_alpha_bbox(out)
