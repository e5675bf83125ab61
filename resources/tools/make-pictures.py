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
