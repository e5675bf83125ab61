#!/usr/bin/env python3
"""Draws the program's pictures into resources/ as PNG files.

Standard library only: shapes are sampled on a 4 x 4 grid per pixel, layered
with alpha, and written by a small PNG encoder. Run it from anywhere:

    python3 resources/tools/make-pictures.py [output-folder]

The look is a plain, neutral grey desktop style: light gradients, one-pixel
borders, dark grey symbols, one accent blue.
"""

import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis


# ----------------------------------------------------------------------------
# Image and PNG writer


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        # straight (not premultiplied) RGBA as floats 0..1
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, shape, colour, opacity=1.0, bounds=None):
        """Layers colour over the image where shape(x, y) holds.

        colour is (r, g, b) 0..255 or a function (x, y) -> (r, g, b).
        """
        x0, y0, x1, y1 = bounds or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        step = 1.0 / SS
        offs = [(i + 0.5) * step for i in range(SS)]
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for oy in offs:
                    for ox in offs:
                        if shape(px + ox, py + oy):
                            hits += 1
                if not hits:
                    continue
                a = opacity * hits / (SS * SS)
                c = colour(px + 0.5, py + 0.5) if callable(colour) else colour
                self.blend(px, py, c, a)

    def blend(self, x, y, c, a):
        p = self.px[y * self.w + x]
        r, g, b = c[0] / 255.0, c[1] / 255.0, c[2] / 255.0
        da = p[3]
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        p[0] = (r * a + p[0] * da * (1 - a)) / oa
        p[1] = (g * a + p[1] * da * (1 - a)) / oa
        p[2] = (b * a + p[2] * da * (1 - a)) / oa
        p[3] = oa

    def fill_opaque(self, c):
        for p in self.px:
            p[0], p[1], p[2], p[3] = c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0

    def save(self, path, alpha=True):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                vals = [int(round(max(0.0, min(1.0, v)) * 255)) for v in p]
                raw.extend(vals if alpha else vals[:3])
        colour_type = 6 if alpha else 2

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, colour_type, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


# ----------------------------------------------------------------------------
# Shapes: functions (x, y) -> bool


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rrect(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2.0, (y1 - y0) / 2.0)

    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def polygon(pts):
    n = len(pts)

    def inside(x, y):
        c = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c

    return inside


def segment(ax, ay, bx, by, width):
    half = width / 2.0
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half

    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def ring(outer, inner):
    return minus(outer, inner)


def vgrad(top_y, bottom_y, c0, c1):
    def colour(x, y):
        t = 0.0 if bottom_y == top_y else max(0.0, min(1.0, (y - top_y) / float(bottom_y - top_y)))
        return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(3))

    return colour


# ----------------------------------------------------------------------------
# Palette

BORDER = (170, 170, 170)
BORDER_DARK = (140, 140, 140)
BORDER_LIGHT = (204, 204, 204)
FACE = ((253, 253, 253), (234, 234, 234))
FACE_PRESSED = ((212, 212, 212), (194, 194, 194))
SYMBOL = (70, 70, 70)
SYMBOL_DISABLED = (178, 178, 178)
ACCENT = (46, 112, 201)
ACCENT_LIGHT = (92, 158, 238)


# ----------------------------------------------------------------------------
# Segmented capsule buttons of the view bar (17 pixels high, 12-pixel caps)

SEG_H = 17
SEG_CAP = 12
SEG_LOOKS = {
    "Rollover": ((150, 156, 165), (124, 130, 140), (108, 114, 124)),
    "Pressed": ((104, 110, 119), (82, 88, 97), (70, 75, 83)),
}


def segment_piece(look, part):
    top, bottom, border = SEG_LOOKS[look]
    w = {"L": SEG_CAP, "R": SEG_CAP, "Fill": 1}[part]
    img = Image(w, SEG_H)
    # The capsule spans the two caps; the fill is its middle column.
    full = 2 * SEG_CAP + 1
    off = {"L": 0, "Fill": -SEG_CAP, "R": -(SEG_CAP + 1)}[part]
    r = (SEG_H - 1) / 2.0
    outer = rrect(off, 0, off + full, SEG_H, r)
    inner = rrect(off + 1, 1, off + full - 1, SEG_H - 1, r - 1)
    img.paint(outer, border)
    img.paint(inner, vgrad(1, SEG_H - 1, top, bottom))
    # a faint inner shadow along the top edge
    img.paint(minus(inner, rrect(off + 1, 2, off + full - 1, SEG_H - 1, r - 1)), (0, 0, 0), 0.12)
    return img


# ----------------------------------------------------------------------------
# Popup / bevel button slices (18 pixels high; left 8, right 20, mask right 8)

POP_H = 18
POP_LEFT = 8
POP_RIGHT = 20
POP_MASK_RIGHT = 8
POP_R = 4.0


def pop_body(img, off, full_w, face, border):
    img.paint(rrect(off, 0, off + full_w, POP_H, POP_R), border)
    img.paint(rrect(off + 1, 1, off + full_w - 1, POP_H - 1, POP_R - 1), vgrad(1, POP_H - 1, face[0], face[1]))
    # a light line under the top border
    img.paint(minus(rrect(off + 1, 1, off + full_w - 1, POP_H - 1, POP_R - 1), rect(-999, 2, 999, 99)),
              (255, 255, 255), 0.6)


def pop_piece(state, part, menu=True, disabled=False):
    face, border = (FACE_PRESSED, BORDER_DARK) if state == "click" else (FACE, BORDER)
    w = {"left": POP_LEFT, "mid": 1, "right": POP_RIGHT}[part]
    img = Image(w, POP_H)
    full = 60
    off = {"left": 0, "mid": -30, "right": -(full - POP_RIGHT)}[part]
    pop_body(img, off, full, face, border)
    if part == "right" and menu:
        colour = SYMBOL_DISABLED if disabled else SYMBOL
        # a thin separator and the up / down arrows of a popup
        img.paint(rect(3, 4, 4, POP_H - 4), BORDER_LIGHT if state != "click" else (170, 170, 170))
        cx = 11.5
        img.paint(polygon([(cx - 3.5, 7.6), (cx + 3.5, 7.6), (cx, 3.6)]), colour)
        img.paint(polygon([(cx - 3.5, 10.4), (cx + 3.5, 10.4), (cx, 14.4)]), colour)
    return img


def pop_mask(part):
    """Grey masks: black opaque inside the rounded body, white outside."""
    w = {"left": POP_LEFT, "mid": 1, "right": POP_MASK_RIGHT}[part]
    img = Image(w, POP_H)
    img.fill_opaque((255, 255, 255))
    full = 60
    off = {"left": 0, "mid": -30, "right": -(full - POP_MASK_RIGHT)}[part]
    img.paint(rrect(off, 0, off + full, POP_H, POP_R), (0, 0, 0))
    return img


# ----------------------------------------------------------------------------
# The add / remove bar (45 x 20: add half 23 wide, remove half 22) and the
# action-menu button beside it (23 x 20)

BAR_H = 20


def bar_half(w, symbol, state, left_border):
    img = Image(w, BAR_H)
    face = FACE_PRESSED if state == "pressed" else FACE
    img.fill_opaque(face[0])
    img.paint(rect(0, 0, w, BAR_H), vgrad(0, BAR_H, face[0], face[1]))
    border = BORDER_DARK if state == "pressed" else BORDER
    img.paint(rect(0, 0, w, 1), border)
    img.paint(rect(0, BAR_H - 1, w, BAR_H), border)
    img.paint(rect(w - 1, 0, w, BAR_H), border)
    if left_border:
        img.paint(rect(0, 0, 1, BAR_H), border)
    colour = SYMBOL_DISABLED if state == "disabled" else SYMBOL
    cx = (w + (1 if left_border else 0) - 1) / 2.0
    cy = BAR_H / 2.0
    symbol(img, cx, cy, colour)
    return img


def plus(img, cx, cy, colour):
    img.paint(rect(cx - 4.5, cy - 1, cx + 4.5, cy + 1), colour)
    img.paint(rect(cx - 1, cy - 4.5, cx + 1, cy + 4.5), colour)


def minus_sign(img, cx, cy, colour):
    img.paint(rect(cx - 4.5, cy - 1, cx + 4.5, cy + 1), colour)


def gear_shape(cx, cy, r_out, r_body, r_hole, teeth, tooth_frac=0.5):
    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d < r_hole or d > r_out:
            return False
        if d <= r_body:
            return True
        a = (math.atan2(dy, dx) / (2 * math.pi) * teeth) % 1.0
        return a < tooth_frac

    return inside


def action_gear(img, cx, cy, colour):
    gx = cx - 3
    img.paint(gear_shape(gx, cy, 5.6, 4.2, 1.6, 8), colour)
    img.paint(polygon([(cx + 3.5, cy - 1.2), (cx + 8.5, cy - 1.2), (cx + 6, cy + 2)]), colour)


# ----------------------------------------------------------------------------
# Action bar tiles (23 pixels high; they tile horizontally)

ACTIONBAR_H = 23


def actionbar_tile(pressed):
    img = Image(8, ACTIONBAR_H)
    top, bottom = ((214, 214, 214), (200, 200, 200)) if pressed else ((250, 250, 250), (231, 231, 231))
    img.fill_opaque(top)
    img.paint(rect(0, 0, 8, ACTIONBAR_H), vgrad(1, ACTIONBAR_H, top, bottom))
    img.paint(rect(0, 0, 8, 1), (184, 184, 184))
    return img


# ----------------------------------------------------------------------------
# Icons


def app_icon(size=128):
    img = Image(size, size)
    s = size / 128.0
    # soft shadow
    for i, a in enumerate((0.05, 0.06, 0.08, 0.10)):
        grow = (4 - i) * s
        img.paint(rrect(10 * s - grow, 13 * s - grow, 118 * s + grow, 121 * s + grow, 26 * s + grow), (0, 0, 0), a)
    body = rrect(10 * s, 8 * s, 118 * s, 116 * s, 26 * s)
    img.paint(body, (30, 78, 150))
    img.paint(rrect(11 * s, 9 * s, 117 * s, 115 * s, 25 * s), vgrad(9 * s, 115 * s, (88, 160, 240), (34, 92, 178)))
    # glossy upper half
    img.paint(minus(rrect(11 * s, 9 * s, 117 * s, 115 * s, 25 * s), rect(0, 60 * s, size, size)), (255, 255, 255),
              0.10)
    # rising bars
    bars = [(28, 74, 44), (50, 60, 66), (72, 44, 88)]
    for x0, top, x1 in bars:
        img.paint(rrect(x0 * s, top * s, (x1 - 2) * s, 96 * s, 3 * s), (255, 255, 255), 0.92)
    # the trend line with its arrow head
    pts = [(24, 70), (46, 56), (64, 62), (96, 30)]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        img.paint(segment(ax * s, ay * s, bx * s, by * s, 6 * s), (255, 196, 61))
    img.paint(polygon([(88 * s, 24 * s), (104 * s, 22 * s), (102 * s, 38 * s)]), (255, 196, 61))
    # number one badge
    img.paint(circle(96 * s, 84 * s, 15 * s), (255, 255, 255))
    img.paint(circle(96 * s, 84 * s, 12.5 * s), (232, 64, 56))
    img.paint(union(rect(94 * s, 76 * s, 98.5 * s, 93 * s), polygon([(89 * s, 80 * s), (96 * s, 75.5 * s),
                                                                       (97 * s, 80 * s), (90 * s, 83 * s)])),
              (255, 255, 255))
    return img


def mask_of(img):
    """A grey picture whose grey is 255 - the alpha of img."""
    m = Image(img.w, img.h)
    for i, p in enumerate(img.px):
        g = 1.0 - p[3]
        q = m.px[i]
        q[0], q[1], q[2], q[3] = g, g, g, 1.0
    return m


def icon_globe():
    img = Image(32, 32)
    cx, cy, r = 16, 16, 13.5
    img.paint(circle(cx, cy + 0.8, r), (0, 0, 0), 0.15)
    img.paint(circle(cx, cy, r), (24, 86, 160))
    img.paint(circle(cx, cy, r - 1), vgrad(3, 29, (110, 178, 245), (36, 108, 196)))
    land = (96, 178, 92)
    sphere = circle(cx, cy, r - 1)
    for blob in (ellipse(11, 11, 5.5, 4), ellipse(9, 18, 3, 5), ellipse(21, 20, 5, 4.5), ellipse(22, 9, 3, 2)):
        img.paint(lambda x, y, b=blob: b(x, y) and sphere(x, y), land)
    lines = (255, 255, 255)
    grid = union(ring(ellipse(cx, cy, 6, r - 1), ellipse(cx, cy, 5.1, r - 1.9)),
                 rect(cx - 0.45, cy - r, cx + 0.45, cy + r),
                 rect(cx - r, cy - 0.45, cx + r, cy + 0.45),
                 rect(cx - r, cy - 6.5, cx + r, cy - 5.6),
                 rect(cx - r, cy + 5.6, cx + r, cy + 6.5))
    img.paint(lambda x, y: grid(x, y) and sphere(x, y), lines, 0.55)
    img.paint(minus(circle(cx, cy, r - 1), circle(cx + 2.5, cy + 3.5, r - 1)), (255, 255, 255), 0.25)
    return img


def icon_users():
    img = Image(32, 32)
    back = (120, 132, 150)
    front = (62, 84, 116)
    # the person behind
    img.paint(circle(21, 10, 4.6), back)
    img.paint(lambda x, y: ellipse(21, 24, 8.5, 8)(x, y) and y < 25, back)
    # white outline so the front person stands out
    img.paint(circle(12.5, 12, 6.2), (255, 255, 255))
    img.paint(lambda x, y: ellipse(12.5, 27.5, 11, 9.5)(x, y) and y < 30, (255, 255, 255))
    img.paint(circle(12.5, 12, 5.2), front)
    img.paint(lambda x, y: ellipse(12.5, 27.5, 10, 8.5)(x, y) and y < 29, front)
    return img


def icon_color():
    img = Image(32, 32)
    cx, cy, r = 16, 16, 13.5

    def hue(x, y):
        a = (math.degrees(math.atan2(y - cy, x - cx)) + 360 + 90) % 360
        d = min(1.0, math.hypot(x - cx, y - cy) / r)
        h = a / 60.0
        i = int(h) % 6
        f = h - int(h)
        v, sat = 1.0, 0.25 + 0.75 * d
        p, q, t = v * (1 - sat), v * (1 - sat * f), v * (1 - sat * (1 - f))
        rgb = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
        return tuple(255 * c for c in rgb)

    img.paint(circle(cx, cy + 0.8, r), (0, 0, 0), 0.15)
    img.paint(circle(cx, cy, r), (120, 120, 120))
    img.paint(circle(cx, cy, r - 1), hue)
    img.paint(circle(cx, cy, 4), (255, 255, 255))
    img.paint(ring(circle(cx, cy, 4), circle(cx, cy, 3)), (120, 120, 120))
    return img


def icon_general():
    img = Image(32, 32)
    g = gear_shape(16, 16, 14, 10.5, 4.5, 10, 0.5)
    img.paint(lambda x, y: g(x, y - 0.8), (0, 0, 0), 0.15)
    img.paint(g, (96, 100, 108))
    img.paint(gear_shape(16, 16, 13, 9.5, 5.5, 10, 0.42), vgrad(3, 29, (196, 200, 206), (132, 137, 146)))
    img.paint(ring(circle(16, 16, 6.2), circle(16, 16, 4.5)), (96, 100, 108))
    return img


def icon_edit():
    img = Image(32, 32)
    # a card with text lines
    img.paint(rrect(3, 6, 25, 28, 2), (0, 0, 0), 0.12)
    img.paint(rrect(3, 5, 25, 27, 2), (150, 150, 150))
    img.paint(rrect(4, 6, 24, 26, 1.5), (255, 255, 255))
    for y in (10, 14, 18, 22):
        img.paint(rect(7, y, 20 if y != 22 else 15, y + 1.4), (170, 178, 190))
    # a pencil across it
    ax, ay, bx, by = 28.5, 5.5, 13.5, 20.5
    img.paint(segment(ax, ay, bx, by, 5.6), (120, 84, 20))
    img.paint(segment(ax, ay, bx, by, 4.4), (250, 196, 64))
    img.paint(segment(ax - 0.7, ay + 0.7, ax - 2.2, ay + 2.2, 4.4), (226, 120, 120))
    img.paint(polygon([(bx - 2.3, by - 2.3 + 0.2), (bx + 2.1, by + 2.3), (bx - 3.8, by + 4.0)]), (236, 210, 170))
    img.paint(polygon([(bx - 3.0, by + 1.6), (bx - 1.2, by + 3.2), (bx - 3.8, by + 4.0)]), (60, 60, 60))
    return img


def icon_placeholder():
    img = Image(32, 32)
    img.paint(rrect(4, 5, 28, 29, 5), (0, 0, 0), 0.12)
    img.paint(rrect(4, 4, 28, 28, 5), (150, 150, 150))
    img.paint(rrect(5, 5, 27, 27, 4), vgrad(5, 27, (246, 246, 246), (222, 222, 222)))
    img.paint(circle(16, 16, 3), (150, 150, 150))
    return img


def goto_arrow(selected):
    img = Image(14, 14)
    disc, arrow = ((255, 255, 255), ACCENT) if selected else ((150, 150, 150), (255, 255, 255))
    img.paint(circle(7, 7, 6.5), disc)
    img.paint(segment(3.8, 7, 8.6, 7, 2.0), arrow)
    img.paint(polygon([(7.0, 3.6), (10.8, 7.0), (7.0, 10.4)]), arrow)
    return img


# ----------------------------------------------------------------------------
# Pictures of the windows and lists (toolbar icons 32 x 32, list icons 16 x 16)


def shadowed(img, shape, colour, dy=0.8, shadow=0.15):
    img.paint(lambda x, y: shape(x, y - dy), (0, 0, 0), shadow)
    img.paint(shape, colour)


def page(img, x0, y0, x1, y1, fold=6):
    outline = polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    shadowed(img, outline, (150, 150, 150))
    img.paint(polygon([(x0 + 1, y0 + 1), (x1 - fold - 0.4, y0 + 1), (x1 - 1, y0 + fold + 0.4), (x1 - 1, y1 - 1),
                       (x0 + 1, y1 - 1)]), vgrad(y0, y1, (255, 255, 255), (240, 240, 240)))
    img.paint(polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), (205, 205, 205))


def text_lines(img, x0, x1, ys, colour=(176, 184, 196), h=1.5):
    for i, y in enumerate(ys):
        img.paint(rect(x0, y, x1 - (4 if i == len(ys) - 1 else 0), y + h), colour)


def badge(img, cx, cy, r, colour, symbol):
    img.paint(circle(cx, cy, r + 1), (255, 255, 255))
    img.paint(circle(cx, cy, r), colour)
    w = max(1.6, r / 3.2)
    if symbol == "plus":
        img.paint(rect(cx - r * 0.55, cy - w / 2, cx + r * 0.55, cy + w / 2), (255, 255, 255))
        img.paint(rect(cx - w / 2, cy - r * 0.55, cx + w / 2, cy + r * 0.55), (255, 255, 255))
    elif symbol == "cross":
        d = r * 0.42
        img.paint(union(segment(cx - d, cy - d, cx + d, cy + d, w), segment(cx - d, cy + d, cx + d, cy - d, w)),
                  (255, 255, 255))
    elif symbol == "check":
        img.paint(union(segment(cx - r * 0.5, cy, cx - r * 0.12, cy + r * 0.42, w),
                        segment(cx - r * 0.12, cy + r * 0.42, cx + r * 0.55, cy - r * 0.45, w)), (255, 255, 255))
    elif symbol == "up":
        img.paint(polygon([(cx - r * 0.55, cy), (cx, cy - r * 0.6), (cx + r * 0.55, cy)]), (255, 255, 255))
        img.paint(rect(cx - w / 2, cy - 0.5, cx + w / 2, cy + r * 0.55), (255, 255, 255))
    elif symbol == "right":
        img.paint(polygon([(cx, cy - r * 0.55), (cx + r * 0.6, cy), (cx, cy + r * 0.55)]), (255, 255, 255))
        img.paint(rect(cx - r * 0.55, cy - w / 2, cx + 0.5, cy + w / 2), (255, 255, 255))


GREEN = (62, 160, 72)
RED = (214, 64, 56)
ORANGE = (238, 146, 40)


def magnifier(img, cx, cy, r, handle=7.0):
    d = r / math.sqrt(2)
    img.paint(segment(cx + d, cy + d, cx + d + handle, cy + d + handle, 3.6), (70, 70, 70))
    img.paint(circle(cx, cy, r - 1.2), (220, 236, 250), 0.55)
    img.paint(ring(circle(cx, cy, r + 0.8), circle(cx, cy, r - 1.2)), (90, 96, 106))


def person(img, cx, top, s, colour):
    img.paint(circle(cx, top + 3.2 * s, 3.2 * s), colour)
    img.paint(lambda x, y: ellipse(cx, top + 13.5 * s, 6.2 * s, 6 * s)(x, y) and y < top + 13 * s, colour)


def folder(img, x0, y0, x1, y1, colour=(108, 160, 222)):
    dark = tuple(c * 0.78 for c in colour)
    img.paint(rrect(x0, y0, x0 + (x1 - x0) * 0.45, y0 + 4, 1.2), dark)
    img.paint(rrect(x0, y0 + 2, x1, y1, 1.5), dark)
    img.paint(rrect(x0 + 0.8, y0 + 3.5, x1 - 0.8, y1 - 0.8, 1.0), vgrad(y0 + 3, y1, tuple(min(255, c * 1.12) for c in colour), colour))


def toolbar_icon(kind):
    img = Image(32, 32)
    if kind == "new-website":
        g = icon_globe()
        img.px = g.px
        badge(img, 24, 24, 6, GREEN, "plus")
    elif kind == "importkeywords":
        page(img, 6, 3, 26, 29)
        text_lines(img, 9, 23, (10, 14, 18))
        badge(img, 23, 23, 6.5, ACCENT, "right")
    elif kind == "reports":
        page(img, 5, 2, 25, 29)
        for x0, top in ((9, 19), (13, 14), (17, 10)):
            img.paint(rect(x0, top, x0 + 3, 25), ACCENT_LIGHT)
        img.paint(rect(8, 25, 22, 26), (120, 120, 120))
    elif kind == "history":
        shadowed(img, circle(16, 16, 13), (110, 114, 122))
        img.paint(circle(16, 16, 11.8), vgrad(4, 28, (255, 255, 255), (232, 232, 232)))
        for i in range(12):
            a = i * math.pi / 6
            img.paint(segment(16 + 9.6 * math.cos(a), 16 + 9.6 * math.sin(a), 16 + 10.8 * math.cos(a),
                              16 + 10.8 * math.sin(a), 1.2), (120, 120, 120))
        img.paint(segment(16, 16, 16, 8, 2.2), (60, 60, 60))
        img.paint(segment(16, 16, 21.5, 19, 2.2), (60, 60, 60))
        img.paint(circle(16, 16, 1.8), RED)
    elif kind == "check-rankings":
        for x0, top in ((4, 18), (11, 12), (18, 6)):
            shadowed(img, rrect(x0, top, x0 + 6, 28, 1.5), (96, 140, 200))
        badge(img, 24, 22, 7, GREEN, "check")
    elif kind == "Globe-magnify":
        g = icon_globe()
        img.px = g.px
        magnifier(img, 20, 19, 6.5, 5.5)
    elif kind == "new-filter":
        shadowed(img, polygon([(3, 5), (29, 5), (19, 17), (19, 27), (13, 29), (13, 17)]), (88, 96, 110))
        img.paint(polygon([(5.2, 6.2), (26.8, 6.2), (17.8, 16.8), (17.8, 26.2), (14.2, 27.4), (14.2, 16.8)]),
                  vgrad(6, 28, (214, 220, 230), (150, 160, 176)))
        badge(img, 24, 23, 6, GREEN, "plus")
    elif kind == "editvariables":
        page(img, 5, 3, 25, 29)
        for y, c in ((9, ACCENT_LIGHT), (14, ORANGE), (19, GREEN)):
            img.paint(rrect(8, y, 13, y + 3, 1), c)
            img.paint(rect(15, y + 0.8, 22, y + 2.2), (176, 184, 196))
    elif kind == "newreportsfilter":
        page(img, 4, 3, 24, 29)
        img.paint(polygon([(8, 9), (20, 9), (15.5, 15), (15.5, 21), (12.5, 22), (12.5, 15)]), (120, 130, 146))
        badge(img, 24, 23, 6, GREEN, "plus")
    elif kind == "newtextitem":
        page(img, 4, 3, 24, 29)
        text_lines(img, 7, 21, (9, 13, 17, 21))
        badge(img, 24, 23, 6, GREEN, "plus")
    elif kind == "brand-report":
        page(img, 4, 3, 24, 29)
        img.paint(polygon([(14 + 6 * math.cos(a * math.pi / 5 - math.pi / 2) * (1 if a % 2 == 0 else 0.45),
                            13 + 6 * math.sin(a * math.pi / 5 - math.pi / 2) * (1 if a % 2 == 0 else 0.45))
                           for a in range(10)]), ORANGE)
        text_lines(img, 8, 20, (21, 24))
    elif kind == "print-report":
        page(img, 9, 2, 23, 16, 4)
        shadowed(img, rrect(3, 12, 29, 25, 3), (96, 100, 108))
        img.paint(rrect(4, 13, 28, 24, 2.2), vgrad(13, 24, (220, 222, 226), (170, 174, 182)))
        img.paint(rect(8, 20, 24, 30), (150, 150, 150))
        img.paint(rect(9, 20, 23, 29), (255, 255, 255))
        text_lines(img, 11, 21, (23, 26), h=1.2)
        img.paint(circle(25, 16, 1.2), GREEN)
    elif kind == "publish-report":
        page(img, 4, 6, 22, 30)
        text_lines(img, 7, 19, (13, 17, 21))
        badge(img, 24, 9, 6.5, ACCENT, "up")
    elif kind == "export-report":
        page(img, 4, 3, 22, 29)
        text_lines(img, 7, 19, (9, 13, 17))
        badge(img, 24, 22, 6.5, ORANGE, "right")
    elif kind == "cancel":
        badge(img, 16, 16, 12, RED, "cross")
    elif kind == "apply":
        badge(img, 16, 16, 12, GREEN, "check")
    return img


def small_icon(kind):
    img = Image(16, 16)
    if kind == "small-folder":
        folder(img, 1, 2.5, 15, 14)
    elif kind == "file-small":
        page(img, 3, 1, 13, 15, 3.5)
        text_lines(img, 5, 11, (6, 8.5, 11), h=1)
    elif kind == "smart-small":
        folder(img, 1, 2.5, 15, 14, (150, 120, 210))
        img.paint(gear_shape(8, 9.2, 3.6, 2.6, 1.0, 6), (255, 255, 255))
    elif kind == "library-small":
        for x0, c in ((2, (108, 160, 222)), (6, (226, 120, 80)), (10, (96, 170, 100))):
            img.paint(rrect(x0, 2, x0 + 3.6, 14, 0.8), tuple(v * 0.8 for v in c))
            img.paint(rrect(x0 + 0.6, 2.6, x0 + 3.0, 13.4, 0.5), c)
        img.paint(rect(1, 14, 15, 15), (120, 120, 120))
    elif kind == "network-small":
        img.paint(circle(8, 8, 7), (24, 86, 160))
        img.paint(circle(8, 8, 6.2), vgrad(1, 15, (110, 178, 245), (36, 108, 196)))
        grid = union(ring(ellipse(8, 8, 3, 6.2), ellipse(8, 8, 2.2, 6.2)), rect(7.6, 1, 8.4, 15), rect(1, 7.6, 15, 8.4))
        img.paint(lambda x, y: grid(x, y) and circle(8, 8, 6.2)(x, y), (255, 255, 255), 0.6)
    elif kind == "website-badge":
        img.paint(rrect(1, 2, 15, 14, 2), (110, 116, 126))
        img.paint(rrect(2, 3, 14, 13, 1.4), (255, 255, 255))
        img.paint(rect(2, 3, 14, 5.5), vgrad(3, 5.5, (120, 170, 230), (70, 130, 210)))
        for y in (7.5, 10):
            img.paint(rect(4, y, 12, y + 1.1), (176, 184, 196))
    elif kind == "addressbook":
        img.paint(rrect(2, 1, 14, 15, 1.5), (120, 84, 50))
        img.paint(rrect(3, 1.8, 13.2, 14.2, 1), vgrad(1, 15, (196, 150, 98), (160, 112, 66)))
        img.paint(rect(2, 1, 4, 15), (100, 70, 40))
        person(img, 8.6, 3.5, 0.62, (255, 255, 255))
    elif kind == "abcontact":
        img.paint(circle(8, 8, 7), (150, 156, 166))
        img.paint(lambda x, y: circle(8, 8, 6.2)(x, y), (226, 230, 236))
        person(img, 8, 3.2, 0.7, (110, 118, 132))
        img.paint(minus(circle(8, 8, 9), circle(8, 8, 6.2)), (0, 0, 0), 0.0)
    elif kind == "abgroup":
        person(img, 10.6, 2.5, 0.6, (150, 158, 172))
        person(img, 6.2, 3.8, 0.66, (96, 108, 128))
    return img


def close_button(pressed):
    img = Image(16, 16)
    disc = (92, 92, 92) if pressed else (150, 150, 150)
    img.paint(circle(8, 8, 7), disc)
    img.paint(union(segment(5.2, 5.2, 10.8, 10.8, 1.8), segment(5.2, 10.8, 10.8, 5.2, 1.8)), (255, 255, 255))
    return img


def hud_checkbox(on, pressed):
    img = Image(14, 14)
    img.paint(rrect(0.5, 0.5, 13.5, 13.5, 3), (210, 210, 210) if not pressed else (255, 255, 255), 0.75)
    img.paint(rrect(1.5, 1.5, 12.5, 12.5, 2.2), vgrad(1, 13, (70, 70, 70), (30, 30, 30)) if not pressed
              else vgrad(1, 13, (110, 110, 110), (60, 60, 60)))
    if on:
        img.paint(union(segment(3.8, 7.2, 6, 9.6, 1.8), segment(6, 9.6, 10.4, 4.2, 1.8)), (255, 255, 255))
    return img


def header_sort(up):
    img = Image(9, 8)
    if up:
        img.paint(polygon([(0.5, 6.5), (8.5, 6.5), (4.5, 1.5)]), (60, 60, 60))
    else:
        img.paint(polygon([(0.5, 1.5), (8.5, 1.5), (4.5, 6.5)]), (60, 60, 60))
    return img


def actionbar_background(width, pressed=False):
    """The action bar's tile repeated across width pixels."""
    img = Image(width, ACTIONBAR_H)
    tile = actionbar_tile(pressed)
    for y in range(ACTIONBAR_H):
        for x in range(width):
            img.px[y * width + x] = list(tile.px[y * tile.w + x % tile.w])
    return img


def actionbar_button(symbol, pressed, width=26):
    img = actionbar_background(width, pressed)
    cx, cy = width / 2.0, ACTIONBAR_H / 2.0 + 0.5
    symbol(img, cx, cy, SYMBOL)
    img.paint(rect(0, 0, 1, ACTIONBAR_H), (202, 202, 202))
    img.paint(rect(width - 1, 0, width, ACTIONBAR_H), (202, 202, 202))
    return img


def splitter_handle():
    img = actionbar_background(16)
    img.paint(rect(0, 0, 1, ACTIONBAR_H), (202, 202, 202))
    for x in (5, 8, 11):
        img.paint(rect(x, 7, x + 1, 17), (140, 140, 140))
        img.paint(rect(x + 1, 7, x + 2, 17), (255, 255, 255))
    return img


def gray_piece(state, part):
    top, bottom, border = ((252, 252, 252), (226, 226, 226), (160, 160, 160)) if state == "norm" else \
        ((200, 200, 200), (182, 182, 182), (130, 130, 130))
    w = {"left": SEG_CAP, "right": SEG_CAP, "mid": 1}[part]
    img = Image(w, SEG_H)
    full = 2 * SEG_CAP + 1
    off = {"left": 0, "mid": -SEG_CAP, "right": -(SEG_CAP + 1)}[part]
    r = (SEG_H - 1) / 2.0
    img.paint(rrect(off, 0, off + full, SEG_H, r), border)
    img.paint(rrect(off + 1, 1, off + full - 1, SEG_H - 1, r - 1), vgrad(1, SEG_H - 1, top, bottom))
    return img


def namescout_icon():
    img = Image(128, 128)
    for i, a in enumerate((0.05, 0.06, 0.08, 0.10)):
        grow = 4 - i
        img.paint(rrect(10 - grow, 13 - grow, 118 + grow, 121 + grow, 26 + grow), (0, 0, 0), a)
    img.paint(rrect(10, 8, 118, 116, 26), (40, 120, 80))
    img.paint(rrect(11, 9, 117, 115, 25), vgrad(9, 115, (96, 200, 140), (36, 128, 84)))
    # a name tag under a magnifier
    img.paint(rrect(24, 40, 96, 84, 8), (255, 255, 255), 0.95)
    img.paint(circle(34, 62, 4), (36, 128, 84))
    for y in (54, 66):
        img.paint(rrect(44, y, 86 if y == 54 else 74, y + 6, 3), (170, 200, 184))
    d = 20 / math.sqrt(2)
    img.paint(segment(78 + d, 70 + d, 104, 100, 11), (50, 56, 62))
    img.paint(circle(78, 70, 18), (230, 245, 236), 0.45)
    img.paint(ring(circle(78, 70, 21), circle(78, 70, 17)), (50, 56, 62))
    return img


def default_logo():
    img = Image(240, 80)
    img.fill_opaque((255, 255, 255))
    img.paint(rrect(10, 12, 66, 68, 14), vgrad(12, 68, (88, 160, 240), (34, 92, 178)))
    for x0, top in ((22, 44), (33, 34), (44, 24)):
        img.paint(rrect(x0, top, x0 + 8, 56, 2), (255, 255, 255))
    img.paint(rrect(80, 22, 220, 36, 7), (72, 80, 92))
    img.paint(rrect(80, 46, 180, 56, 5), (168, 176, 188))
    return img


def more_pictures():
    out = {}
    for kind in ("new-website", "importkeywords", "reports", "history", "check-rankings", "Globe-magnify",
                 "new-filter", "editvariables", "newreportsfilter", "newtextitem", "brand-report", "print-report",
                 "publish-report", "export-report", "cancel", "apply"):
        out[kind + ".png"] = (toolbar_icon(kind), True)
    for kind in ("small-folder", "file-small", "smart-small", "library-small", "network-small", "website-badge",
                 "addressbook", "abcontact", "abgroup"):
        out[kind + ".png"] = (small_icon(kind), True)
    out["close.png"] = (close_button(False), True)
    out["closebutton.png"] = (close_button(True), True)
    for on in (True, False):
        for pressed in (True, False):
            out["HUDCheckbox%s%s.png" % ("On" if on else "Off", "P" if pressed else "N")] = (hud_checkbox(on, pressed), True)
    out["header-sort-up.png"] = (header_sort(True), True)
    out["header-sort-down.png"] = (header_sort(False), True)
    out["AddNew.png"] = (actionbar_button(plus, False), False)
    out["AddNewPressed.png"] = (actionbar_button(plus, True), False)
    out["Delete.png"] = (actionbar_button(minus_sign, False), False)
    out["Delete_Pressed.png"] = (actionbar_button(minus_sign, True), False)
    out["Action.png"] = (actionbar_button(action_gear, False, 32), False)
    out["ActionPressed.png"] = (actionbar_button(action_gear, True, 32), False)
    out["SplitterHandle.png"] = (splitter_handle(), False)
    for state, name in (("norm", "norm"), ("press", "press")):
        for part in ("left", "mid", "right"):
            out["gray-%s-%s.png" % (name, part)] = (gray_piece(state, part), True)
    out["namescout.png"] = (namescout_icon(), True)
    out["tellmoorlogo.png"] = (default_logo(), False)
    return out


# ----------------------------------------------------------------------------


def pictures():
    out = {}
    for look in ("Pressed", "Rollover"):
        for part in ("Fill", "L", "R"):
            out["SearchTypeButton-%s%s.png" % (look, part)] = (segment_piece(look, part), True)
    for part, name in (("left", "mask_left.png"), ("mid", "mask_mid.png"), ("right", "mask_right.png")):
        out[name] = (pop_mask(part), False)
    out["pop-click-left.png"] = (pop_piece("click", "left"), True)
    out["pop-click-mid.png"] = (pop_piece("click", "mid"), True)
    out["pop-click-right.png"] = (pop_piece("click", "right"), True)
    out["pop-click-right-nomenu.png"] = (pop_piece("click", "right", menu=False), True)
    out["pop-dis-right.png"] = (pop_piece("norm", "right", disabled=True), True)
    out["pop-norm-left.png"] = (pop_piece("norm", "left"), True)
    out["pop-norm-mid.png"] = (pop_piece("norm", "mid"), True)
    out["pop-norm-right.png"] = (pop_piece("norm", "right"), True)
    out["pop-norm-right-nomenu.png"] = (pop_piece("norm", "right", menu=False), True)
    for state, suffix in (("normal", ""), ("disabled", "Disabled"), ("pressed", "Pressed")):
        out["PicAdd%s.png" % suffix] = (bar_half(23, plus, state, True), False)
        out["PicRemove%s.png" % suffix] = (bar_half(22, minus_sign, state, False), False)
        name = "actionmenu%s.png" % suffix.lower()
        out[name] = (bar_half(23, action_gear, state, True), False)
    out["ActionBar.png"] = (actionbar_tile(False), False)
    out["actionbar-down.png"] = (actionbar_tile(True), False)
    icon = app_icon()
    out["AppIcon.png"] = (icon, True)
    out["AppIconMask.png"] = (mask_of(icon), False)
    out["2.png"] = (icon_placeholder(), True)
    out["users.png"] = (icon_users(), True)
    out["color.png"] = (icon_color(), True)
    out["GeneralPreferences.png"] = (icon_general(), True)
    out["Globe.png"] = (icon_globe(), True)
    out["edit.png"] = (icon_edit(), True)
    out["goto-normal.png"] = (goto_arrow(False), True)
    out["goto-selected.png"] = (goto_arrow(True), True)
    out.update(more_pictures())
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(here)
    only = set(sys.argv[2:])
    for name, (img, alpha) in sorted(pictures().items()):
        if only and name not in only:
            continue
        img.save(os.path.join(folder, name), alpha=alpha)
        print("%-36s %3d x %3d" % (name, img.w, img.h))


if __name__ == "__main__":
    main()
