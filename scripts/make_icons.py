#!/usr/bin/env python3
"""Draws the game's icon: a ball rolling up a winding road on the lawn, in the game's colours.

Writes the scalable SVG and the hicolor PNGs (16-512 px) under desktop/icons/, and the window
icon the game loads at run time (content/icons/window.png). The PNGs are rendered from the same
shapes as the SVG with signed distances (one pixel of anti-aliasing), in plain arithmetic and
square roots only, so every machine draws the same pixels. --check tells whether the committed
files match (comparing pixels, so another zlib's compression does not matter).
"""

import argparse
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ICON_DIR = ROOT / "desktop" / "icons"
WINDOW_ICON = ROOT / "content" / "icons" / "window.png"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
WINDOW_SIZE = 128

# The game's own colours (lawn stripes, road, ball, trail, badge outline).
LAWN = (115, 200, 97)
LAWN_LIGHT = (123, 213, 103)
ROAD = (215, 188, 247)
ROAD_EDGE = (255, 255, 255)
TRAIL = (224, 64, 251)
BALL = (223, 77, 255)
PATCH = (255, 255, 255)
OUTLINE = (31, 42, 68)
SHADOW = (40, 90, 40)

CORNER = 0.19       # the rounded square's corner radius, in icon widths
STRIPES = 6         # lawn stripes across the icon
BALL_Y = 0.6
BALL_R = 0.16
OUTLINE_W = 0.016


def road_centre(y):
    """The road's middle at height y (0 top, 1 bottom): an S bend, a cubic in y."""
    t = y - 0.5
    return 0.5 + 0.6 * t - 1.2 * t * t * t


def road_slope(y):
    t = y - 0.5
    return 0.6 - 3.6 * t * t


def road_half_width(y):
    """Narrower towards the top, as the game's camera sees the road run away from it."""
    return 0.045 + 0.16 * y


BALL_X = road_centre(BALL_Y)

# A regular pentagon's corners at unit radius, pointing up (cos and sin of multiples of 72°).
PENTAGON = ((0.0, -1.0), (0.9510565163, -0.3090169944), (0.5877852523, 0.8090169944),
            (-0.5877852523, 0.8090169944), (-0.9510565163, -0.3090169944))


def patches():
    """The football's white patches: one in the middle, five cut by the ball's rim."""
    out = [[(BALL_X + 0.38 * BALL_R * x, BALL_Y + 0.38 * BALL_R * y) for x, y in PENTAGON]]
    for cx, cy in PENTAGON:
        # Outer patches point away from the middle one (the pentagon turned half a turn).
        px, py = BALL_X - 0.95 * BALL_R * cx, BALL_Y - 0.95 * BALL_R * cy
        out.append([(px - 0.36 * BALL_R * x, py - 0.36 * BALL_R * y) for x, y in PENTAGON])
    return out


PATCHES = patches()


def convex_distance(poly, x, y):
    """Signed distance (negative inside) to a convex polygon with corners in clockwise order."""
    d = -1e9
    n = len(poly)
    for i in range(n):
        ax, ay = poly[i]
        bx, by = poly[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        length = (ex * ex + ey * ey) ** 0.5
        # Outward normal of a clockwise edge in y-down coordinates.
        d = max(d, ((x - ax) * ey - (y - ay) * ex) / length)
    return d


def rounded_square_distance(x, y):
    qx = abs(x - 0.5) - (0.5 - CORNER)
    qy = abs(y - 0.5) - (0.5 - CORNER)
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    return (ox * ox + oy * oy) ** 0.5 + min(max(qx, qy), 0.0) - CORNER


def road_distance(x, y):
    """Across the road, corrected for its slant so the edges are anti-aliased alike."""
    s = road_slope(y)
    return (abs(x - road_centre(y)) - road_half_width(y)) / (1.0 + s * s) ** 0.5


def trail_distance(x, y):
    if y < BALL_Y:
        return 1.0
    s = road_slope(y)
    half = 0.05 * (1.0 - 0.55 * (y - BALL_Y) / (1.0 - BALL_Y))
    return (abs(x - road_centre(y)) - half) / (1.0 + s * s) ** 0.5


def coverage(d, px):
    """How much of a pixel px icon widths across lies inside a shape at signed distance d."""
    return min(1.0, max(0.0, 0.5 - d / px))


def over(base, colour, a):
    return tuple(b + (c - b) * a for b, c in zip(base, colour))


def shade(x, y, px):
    """Colour and opacity of the icon at (x, y), 0..1 across."""
    alpha = coverage(rounded_square_distance(x, y), px)
    if alpha <= 0.0:
        return (0.0, 0.0, 0.0), 0.0
    stripe = int(x * STRIPES) % 2
    c = LAWN_LIGHT if stripe else LAWN
    edge = road_distance(x, y)
    c = over(c, ROAD_EDGE, coverage(edge - 0.018, px))
    c = over(c, ROAD, coverage(edge, px))
    c = over(c, TRAIL, coverage(trail_distance(x, y), px))
    dx, dy = x - BALL_X, y - BALL_Y
    # A soft shadow under the ball, towards the bottom right.
    sx, sy = (dx - 0.03) / 1.15, dy - 0.05
    shadow = (sx * sx + sy * sy) ** 0.5 - BALL_R
    c = over(c, SHADOW, 0.35 * min(1.0, max(0.0, 0.5 - shadow / 0.04)))
    ball = (dx * dx + dy * dy) ** 0.5 - BALL_R
    if ball < px:
        inner = BALL
        if ball < 0.0:
            # Below 32 px the patches would only speckle the ball.
            for poly in PATCHES if px <= 1.0 / 32 else ():
                inner = over(inner, PATCH, coverage(convex_distance(poly, x, y), px))
            # Light from the top left: a highlight disc, brighter at its heart.
            hx, hy = dx + 0.38 * BALL_R, dy + 0.42 * BALL_R
            light = max(0.0, 1.0 - (hx * hx + hy * hy) ** 0.5 / (0.5 * BALL_R))
            inner = over(inner, (255, 255, 255), 0.6 * light)
        c = over(c, OUTLINE, coverage(ball, px))
        c = over(c, inner, coverage(ball + OUTLINE_W, px))
    return c, alpha


def render(size):
    """RGBA rows of the icon at size x size pixels."""
    px = 1.0 / size
    rows = []
    for j in range(size):
        y = (j + 0.5) * px
        row = bytearray()
        for i in range(size):
            c, a = shade((i + 0.5) * px, y, px)
            row += bytes(int(v + 0.5) for v in c) + bytes((int(a * 255 + 0.5),))
        rows.append(bytes(row))
    return rows


def png_bytes(rows, size):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_pixels(data):
    """The filtered-off RGBA rows of a PNG this script wrote (8-bit RGBA, filter 0), or None."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    pos, idat, size = 8, b"", None
    while pos + 8 <= len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    try:
        return size, zlib.decompress(idat)
    except zlib.error:
        return None


def polyline(points):
    return " ".join(f"{x * 512:.2f},{y * 512:.2f}" for x, y in points)


def svg():
    """The same shapes in a 512-unit square."""
    steps = [i / 64 for i in range(65)]
    left = [(road_centre(y) - road_half_width(y), y) for y in steps]
    right = [(road_centre(y) + road_half_width(y), y) for y in reversed(steps)]
    edge_l = [(road_centre(y) - road_half_width(y) - 0.018, y) for y in steps]
    edge_r = [(road_centre(y) + road_half_width(y) + 0.018, y) for y in reversed(steps)]
    tsteps = [BALL_Y + (1.0 - BALL_Y) * i / 32 for i in range(33)]
    half = [0.05 * (1.0 - 0.55 * (y - BALL_Y) / (1.0 - BALL_Y)) for y in tsteps]
    trail = ([(road_centre(y) - h, y) for y, h in zip(tsteps, half)]
             + [(road_centre(y) + h, y) for y, h in reversed(list(zip(tsteps, half)))])
    rgb = lambda c: "#%02x%02x%02x" % c
    stripe_w = 512 / STRIPES
    stripes = "".join(f'<rect x="{i * stripe_w:.2f}" y="0" width="{stripe_w:.2f}" height="512" fill="{rgb(LAWN_LIGHT)}"/>'
                      for i in range(1, STRIPES, 2))
    r = BALL_R * 512
    bx, by = BALL_X * 512, BALL_Y * 512
    patches_svg = "".join(f'<polygon points="{polyline(p)}" fill="{rgb(PATCH)}"/>' for p in PATCHES)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
  <title>Rolvex</title>
  <defs>
    <clipPath id="square"><rect width="512" height="512" rx="{CORNER * 512:.2f}"/></clipPath>
    <clipPath id="ball"><circle cx="{bx:.2f}" cy="{by:.2f}" r="{r - OUTLINE_W * 512:.2f}"/></clipPath>
    <radialGradient id="light" cx="{bx - 0.38 * r:.2f}" cy="{by - 0.42 * r:.2f}" r="{0.5 * r:.2f}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.6"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <g clip-path="url(#square)">
    <rect width="512" height="512" fill="{rgb(LAWN)}"/>
    {stripes}
    <polygon points="{polyline(edge_l + edge_r)}" fill="{rgb(ROAD_EDGE)}"/>
    <polygon points="{polyline(left + right)}" fill="{rgb(ROAD)}"/>
    <polygon points="{polyline(trail)}" fill="{rgb(TRAIL)}"/>
    <ellipse cx="{bx + 0.03 * 512:.2f}" cy="{by + 0.05 * 512:.2f}" rx="{r * 1.15:.2f}" ry="{r:.2f}" fill="{rgb(SHADOW)}" fill-opacity="0.35"/>
    <circle cx="{bx:.2f}" cy="{by:.2f}" r="{r:.2f}" fill="{rgb(OUTLINE)}"/>
    <g clip-path="url(#ball)">
      <circle cx="{bx:.2f}" cy="{by:.2f}" r="{r:.2f}" fill="{rgb(BALL)}"/>
      {patches_svg}
      <circle cx="{bx:.2f}" cy="{by:.2f}" r="{r:.2f}" fill="url(#light)"/>
    </g>
  </g>
</svg>
"""


def outputs():
    """Every file the script writes: path and its bytes (PNG rows rendered once per size)."""
    rendered = {}
    for size in sorted(set(SIZES + (WINDOW_SIZE,))):
        rendered[size] = png_bytes(render(size), size)
    files = {ICON_DIR / "rolvex.svg": svg().encode()}
    for size in SIZES:
        files[ICON_DIR / f"rolvex-{size}.png"] = rendered[size]
    files[WINDOW_ICON] = rendered[WINDOW_SIZE]
    return files


def same(path, data):
    if not path.exists():
        return False
    old = path.read_bytes()
    if path.suffix != ".png":
        return old == data
    a, b = png_pixels(old), png_pixels(data)
    return a is not None and a == b


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="tell whether the committed icons match; write nothing")
    args = parser.parse_args()
    files = outputs()
    if args.check:
        stale = [str(p.relative_to(ROOT)) for p, data in files.items() if not same(p, data)]
        for p in stale:
            print(f"{p}: differs from what scripts/make_icons.py draws", file=sys.stderr)
        return 1 if stale else 0
    for path, data in files.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(path.relative_to(ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
