#!/usr/bin/env python3
"""Draws the interface sprites under assets/Atlas/UI (standard library only).

Shapes are signed distance functions rasterised with one pixel of anti-aliasing and
composited back to front. Run from anywhere: python3 scripts/make_sprites.py
"""

import math
import os
import random
import struct
import zlib

import floor_types

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Atlas", "UI")

TYPES = floor_types.NAMES
# Metal of each order level 1..5: iron, bronze, steel, gold, amethyst.
METALS = {
    1: ((0.78, 0.80, 0.83), (0.45, 0.48, 0.52)),
    2: ((0.93, 0.66, 0.40), (0.58, 0.34, 0.16)),
    3: ((0.70, 0.88, 1.00), (0.28, 0.50, 0.78)),
    4: ((1.00, 0.88, 0.35), (0.78, 0.52, 0.08)),
    5: ((0.92, 0.70, 1.00), (0.52, 0.25, 0.78)),
}
WOOD = ((0.62, 0.40, 0.22), (0.38, 0.22, 0.10))
OUTLINE = (0.13, 0.10, 0.12)


# ---------------------------------------------------------------- canvas and PNG

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def draw(self, sdf, color, box=None, alpha=1.0):
        """Composites a shape over the canvas; `color` is an RGB tuple or f(x, y) -> RGB."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(x1) + 2), min(self.h, int(y1) + 2)
        fn = color if callable(color) else None
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cov = 0.5 - d
                if cov <= 0.0:
                    continue
                a = (1.0 if cov >= 1.0 else cov) * alpha
                r, g, b = fn(x + 0.5, y + 0.5) if fn else color
                p = self.px[row + x]
                inv = 1.0 - a
                p[0] = r * a + p[0] * inv
                p[1] = g * a + p[1] * inv
                p[2] = b * a + p[2] * inv
                p[3] = a + p[3] * inv

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0.0:
                    r, g, b = r / a, g / a, b / a
                raw += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                    + chunk(b"IEND", b""))


# ---------------------------------------------------------------- shapes

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rrect(cx, cy, hw, hh, r):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1.0

    def f(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
    return f


def polygon(pts):
    n = len(pts)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            ll = ex * ex + ey * ey or 1.0
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / ll))
            d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (by - ay):
                inside = not inside
        return -d if inside else d
    return f


def grow(sdf, amount):
    return lambda x, y: sdf(x, y) - amount


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def vgrad(top, bottom, y0, y1):
    def f(_x, y):
        t = max(0.0, min(1.0, (y - y0) / ((y1 - y0) or 1.0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return f


def hexc(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def outlined(c, sdf, fill, width, box=None, outline=OUTLINE):
    c.draw(grow(sdf, width), outline, box)
    c.draw(sdf, fill, box)


def shine(c, sdf, box=None, alpha=0.35):
    """A soft light band on the upper part of a shape."""
    c.draw(sdf, (1.0, 1.0, 1.0), box, alpha)


# ---------------------------------------------------------------- interface pieces

def panel(w, h, r, top, bottom, border, bw, path, inner=None):
    c = Canvas(w, h)
    c.draw(rrect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), border)
    c.draw(rrect(w / 2, h / 2, w / 2 - 1 - bw, h / 2 - 1 - bw, max(1, r - bw)), vgrad(top, bottom, 0, h))
    if inner:
        c.draw(rrect(w / 2, h * 0.3, w / 2 - 2 * bw, h * 0.22, max(1, r - 2 * bw)), (1, 1, 1), alpha=inner)
    c.save(path)


def pill_button(w, h, top, bottom, path):
    c = Canvas(w, h)
    r = h / 2 - 2
    c.draw(rrect(w / 2, h / 2 + 3, w / 2 - 2, h / 2 - 4, r), (0.0, 0.0, 0.0), alpha=0.35)
    c.draw(rrect(w / 2, h / 2, w / 2 - 2, h / 2 - 4, r), OUTLINE)
    c.draw(rrect(w / 2, h / 2, w / 2 - 5, h / 2 - 7, r - 3), vgrad(top, bottom, 4, h - 4))
    c.draw(rrect(w / 2, h * 0.34, w / 2 - 12, h * 0.14, h * 0.14), (1, 1, 1), alpha=0.3)
    c.save(path)


def round_button(size, top, bottom, icon, path):
    c = Canvas(size, size)
    m = size / 2
    c.draw(circle(m, m + 4, m - 4), (0, 0, 0), alpha=0.35)
    c.draw(circle(m, m, m - 4), OUTLINE)
    c.draw(circle(m, m, m - 8), vgrad(top, bottom, 0, size))
    c.draw(rrect(m, m * 0.55, m * 0.55, m * 0.2, m * 0.2), (1, 1, 1), alpha=0.25)
    icon(c, m)
    c.save(path)


def icon_plus(c, m):
    white = (1, 1, 1)
    c.draw(union(rrect(m, m, m * 0.45, m * 0.13, m * 0.08), rrect(m, m, m * 0.13, m * 0.45, m * 0.08)), white)


def icon_cross(c, m):
    k = m * 0.36
    c.draw(union(capsule(m - k, m - k, m + k, m + k, m * 0.12), capsule(m - k, m + k, m + k, m - k, m * 0.12)),
           (1, 1, 1))


def icon_lock(c, m):
    c.draw(cut(circle(m, m * 0.8, m * 0.32), circle(m, m * 0.8, m * 0.18)), (0.92, 0.92, 0.95))
    c.draw(rrect(m, m * 1.15, m * 0.42, m * 0.32, m * 0.08), (0.95, 0.80, 0.30))
    c.draw(circle(m, m * 1.1, m * 0.08), OUTLINE)


def icon_up(c, m):
    c.draw(polygon([(m, m * 0.42), (m * 1.5, m * 0.98), (m * 1.18, m * 0.98), (m * 1.18, m * 1.5),
                    (m * 0.82, m * 1.5), (m * 0.82, m * 0.98), (m * 0.5, m * 0.98)]), (1, 1, 1))


def icon_gear(c, m):
    teeth = [capsule(m + math.cos(a) * m * 0.3, m + math.sin(a) * m * 0.3,
                     m + math.cos(a) * m * 0.5, m + math.sin(a) * m * 0.5, m * 0.11)
             for a in (k * math.pi / 4 for k in range(8))]
    c.draw(cut(union(circle(m, m, m * 0.38), *teeth), circle(m, m, m * 0.15)), (1, 1, 1))


def hud(path_dir):
    # Top strip behind level, experience and coins.
    c = Canvas(270, 60)
    c.draw(rrect(135, 24, 135, 36, 18), vgrad(hexc("#1d2540"), hexc("#2c3a66"), 0, 60), alpha=0.92)
    c.save(os.path.join(path_dir, "hud_bar.png"))
    # Level badge: gold ring around a blue shield of stars.
    c = Canvas(160, 160)
    c.draw(circle(80, 84, 74), (0, 0, 0), alpha=0.35)
    c.draw(circle(80, 80, 76), OUTLINE)
    c.draw(circle(80, 80, 72), vgrad(hexc("#ffe27a"), hexc("#c98a14"), 8, 152))
    c.draw(circle(80, 80, 58), OUTLINE)
    c.draw(circle(80, 80, 55), vgrad(hexc("#4a7fe0"), hexc("#1f3f8f"), 25, 135))
    c.draw(rrect(80, 52, 34, 12, 12), (1, 1, 1), alpha=0.22)
    c.save(os.path.join(path_dir, "badge.png"))
    # Experience bar frame and fill.
    c = Canvas(300, 40)
    c.draw(rrect(150, 20, 149, 19, 19), OUTLINE)
    c.draw(rrect(150, 20, 145, 15, 15), hexc("#2a3a66"))
    c.draw(rrect(150, 26, 140, 6, 6), hexc("#1a2444"))
    c.save(os.path.join(path_dir, "bar_bg.png"))
    c = Canvas(300, 40)
    c.draw(rrect(150, 20, 145, 15, 15), vgrad(hexc("#b6f25a"), hexc("#3f9a1c"), 5, 35))
    c.draw(rrect(150, 13, 138, 4, 4), (1, 1, 1), alpha=0.35)
    c.save(os.path.join(path_dir, "bar_fill.png"))
    # Coin counter pill and coin.
    c = Canvas(200, 50)
    c.draw(rrect(100, 25, 99, 24, 24), OUTLINE)
    c.draw(rrect(100, 25, 96, 21, 21), hexc("#121a30"))
    c.save(os.path.join(path_dir, "money_bg.png"))
    c = Canvas(96, 96)
    c.draw(circle(48, 50, 44), hexc("#8a5a06"))
    c.draw(circle(48, 46, 44), OUTLINE)
    c.draw(circle(48, 46, 40), vgrad(hexc("#fff0a0"), hexc("#e0a21c"), 6, 86))
    c.draw(circle(48, 46, 28), hexc("#c98a14"))
    c.draw(circle(48, 46, 25), vgrad(hexc("#ffd84a"), hexc("#f0b020"), 20, 72))
    c.draw(rrect(48, 46, 6, 16, 3), hexc("#a86e08"))
    c.save(os.path.join(path_dir, "coin.png"))
    # Experience star.
    c = Canvas(96, 96)
    star = polygon([(48 + 42 * math.sin(i * math.pi / 5) * (1 if i % 2 == 0 else 0.45),
                     50 - 42 * math.cos(i * math.pi / 5) * (1 if i % 2 == 0 else 0.45)) for i in range(10)])
    outlined(c, star, vgrad(hexc("#9fe8ff"), hexc("#2f7fe0"), 8, 92), 3)
    c.save(os.path.join(path_dir, "exp.png"))


def panels(d):
    # Order panel: a forge-steel board whose top edge carries the slot row.
    panel(270, 420, 22, hexc("#3b4a6b"), hexc("#232c45"), OUTLINE, 3, os.path.join(d, "order_panel.png"))
    panel(260, 66, 12, hexc("#1a2238"), hexc("#222c48"), hexc("#0e1322"), 2, os.path.join(d, "slot_row.png"))
    panel(96, 112, 14, hexc("#fbf1d6"), hexc("#e3cf9f"), hexc("#6b4a22"), 3, os.path.join(d, "slot.png"))
    # Weapon tray: a dark box with a faint 8 x 7 grid.
    c = Canvas(368, 324)
    c.draw(rrect(184, 162, 183, 161, 14), OUTLINE)
    c.draw(rrect(184, 162, 179, 157, 11), vgrad(hexc("#141a2c"), hexc("#1e2740"), 0, 324))
    for i in range(1, 8):
        x = 5 + i * 358 / 8
        c.draw(rrect(x, 162, 0.6, 150, 0.5), (1, 1, 1), alpha=0.07)
    for j in range(1, 7):
        y = 5 + j * 314 / 7
        c.draw(rrect(184, y, 172, 0.6, 0.5), (1, 1, 1), alpha=0.07)
    c.save(os.path.join(d, "tray.png"))
    # Tab that raises the panel, and its arrow (points up at rotation 0).
    c = Canvas(200, 90)
    c.draw(rrect(100, 60, 98, 58, 30), OUTLINE)
    c.draw(rrect(100, 62, 94, 54, 27), vgrad(hexc("#4a5c86"), hexc("#3b4a6b"), 0, 90))
    c.save(os.path.join(d, "tab.png"))
    c = Canvas(64, 64)
    c.draw(polygon([(32, 12), (56, 40), (44, 40), (32, 26), (20, 40), (8, 40)]), (1, 1, 1))
    c.draw(polygon([(32, 30), (56, 58), (44, 58), (32, 44), (20, 58), (8, 58)]), (1, 1, 1), alpha=0.6)
    c.save(os.path.join(d, "arrow.png"))
    # Counter badge on a slot.
    c = Canvas(150, 50)
    c.draw(rrect(75, 25, 74, 24, 24), OUTLINE)
    c.draw(rrect(75, 25, 71, 21, 21), vgrad(hexc("#ff8a4a"), hexc("#d2402a"), 4, 46))
    c.save(os.path.join(d, "num_badge.png"))
    # Pop-up boards.
    panel(410, 380, 30, hexc("#fff6dc"), hexc("#ead2a0"), hexc("#6b4a22"), 5, os.path.join(d, "popup.png"))
    panel(330, 150, 24, hexc("#fff6dc"), hexc("#ead2a0"), hexc("#6b4a22"), 4, os.path.join(d, "popup_wide.png"))
    c = Canvas(360, 70)
    c.draw(polygon([(0, 18), (40, 18), (40, 66), (22, 56), (0, 66)]), hexc("#8f1f1f"))
    c.draw(polygon([(360, 18), (320, 18), (320, 66), (338, 56), (360, 66)]), hexc("#8f1f1f"))
    c.draw(rrect(180, 34, 150, 30, 8), OUTLINE)
    c.draw(rrect(180, 34, 146, 26, 6), vgrad(hexc("#ef5a4a"), hexc("#b8281e"), 8, 60))
    c.save(os.path.join(d, "ribbon.png"))
    c = Canvas(400, 70)
    c.draw(rrect(200, 35, 199, 34, 34), (0.05, 0.06, 0.1), alpha=0.88)
    c.draw(rrect(200, 35, 193, 28, 28), hexc("#f2c443"), alpha=0.0)
    c.save(os.path.join(d, "tip_bg.png"))
    c = Canvas(8, 8)
    c.draw(lambda x, y: -10.0, (1, 1, 1))
    c.save(os.path.join(d, "white.png"))
    # Radial glow for the merge effect.
    c = Canvas(128, 128)
    for k in range(12, 0, -1):
        c.draw(circle(64, 64, 5 * k), hexc("#fff2a0"), alpha=0.09)
    c.save(os.path.join(d, "glow.png"))
    # Loading background.
    c = Canvas(135, 240)
    c.draw(lambda x, y: -10.0, vgrad(hexc("#2c3a66"), hexc("#0e1322"), 0, 240))
    for k in range(5):
        c.draw(circle(67, 150, 12 + 16 * k), hexc("#f29a3a"), alpha=0.05)
    c.save(os.path.join(d, "loading_bg.png"))


def buttons(d):
    pill_button(180, 64, hexc("#8be04a"), hexc("#3f9a1c"), os.path.join(d, "btn_green.png"))
    pill_button(180, 64, hexc("#5ab4ff"), hexc("#1f6fc8"), os.path.join(d, "btn_blue.png"))
    round_button(120, hexc("#8be04a"), hexc("#3f9a1c"), icon_plus, os.path.join(d, "btn_add.png"))
    round_button(120, hexc("#9aa0aa"), hexc("#5a606a"), icon_lock, os.path.join(d, "btn_lock.png"))
    round_button(100, hexc("#ff7a6a"), hexc("#c8281e"), icon_cross, os.path.join(d, "btn_close.png"))
    round_button(180, hexc("#ffb14a"), hexc("#d2602a"), icon_up, os.path.join(d, "btn_upgrade.png"))
    # Pointing finger: a glove with the index finger up.
    c = Canvas(120, 150)
    glove = union(rrect(62, 100, 34, 34, 16), capsule(50, 22, 50, 90, 13), capsule(92, 92, 102, 72, 11))
    outlined(c, glove, vgrad((1, 1, 1), hexc("#d8dce6"), 0, 150), 4)
    c.draw(capsule(64, 86, 64, 100, 3), hexc("#b0b6c4"))
    c.draw(capsule(78, 88, 78, 102, 3), hexc("#b0b6c4"))
    c.save(os.path.join(d, "finger.png"))


def settings_parts(d):
    """The settings gear and a switch: a white track (the code tints it) and its knob."""
    round_button(120, hexc("#7aa8ff"), hexc("#2f5fc8"), icon_gear, os.path.join(d, "btn_setting.png"))
    c = Canvas(160, 80)
    c.draw(rrect(80, 42, 78, 36, 36), (0, 0, 0), alpha=0.3)
    c.draw(rrect(80, 40, 78, 36, 36), OUTLINE)
    c.draw(rrect(80, 40, 74, 32, 32), (1, 1, 1))
    c.draw(rrect(80, 28, 60, 10, 10), (1, 1, 1), alpha=0.3)
    c.save(os.path.join(d, "switch_track.png"))
    c = Canvas(72, 72)
    c.draw(circle(36, 39, 32), (0, 0, 0), alpha=0.3)
    c.draw(circle(36, 36, 33), OUTLINE)
    c.draw(circle(36, 36, 30), vgrad((1, 1, 1), hexc("#d8dce6"), 6, 66))
    c.save(os.path.join(d, "switch_knob.png"))


# ---------------------------------------------------------------- weapons

def metal(level):
    return METALS[level]


def draw_sword(c, level, bx, by, bw, bh):
    hi, lo = metal(level)
    cx = bx + bw / 2
    s = min(bw / 40.0, bh / 128.0)
    y = lambda v: by + bh / 2 + (v - 64) * s
    blade = polygon([(cx, y(6)), (cx + 7 * s, y(18)), (cx + 7 * s, y(86)), (cx - 7 * s, y(86)), (cx - 7 * s, y(18))])
    outlined(c, blade, lambda px, py: hi if px < cx else lo, 2.5 * s)
    c.draw(capsule(cx, y(20), cx, y(82), 1.2 * s), (1, 1, 1), alpha=0.5)
    guard = rrect(cx, y(90), 18 * s, 4.5 * s, 3 * s)
    outlined(c, guard, WOOD[0] if level < 4 else lo, 2.5 * s)
    outlined(c, rrect(cx, y(106), 4 * s, 12 * s, 2 * s), vgrad(WOOD[0], WOOD[1], y(94), y(118)), 2.5 * s)
    outlined(c, circle(cx, y(121), 6 * s), hi, 2.5 * s)


def draw_dagger(c, level, bx, by, bw, bh):
    hi, lo = metal(level)
    cy = by + bh / 2
    s = min(bw / 128.0, bh / 48.0)
    x = lambda v: bx + bw / 2 + (v - 64) * s
    blade = polygon([(x(122), cy), (x(104), cy - 9 * s), (x(56), cy - 9 * s), (x(56), cy + 9 * s), (x(104), cy + 9 * s)])
    outlined(c, blade, lambda px, py: hi if py < cy else lo, 2.5 * s)
    c.draw(capsule(x(60), cy, x(108), cy, 1.3 * s), (1, 1, 1), alpha=0.5)
    outlined(c, rrect(x(51), cy, 5 * s, 19 * s, 3 * s), lo, 2.5 * s)
    outlined(c, rrect(x(30), cy, 17 * s, 6 * s, 3 * s), vgrad(WOOD[0], WOOD[1], cy - 6 * s, cy + 6 * s), 2.5 * s)
    outlined(c, circle(x(10), cy, 7 * s), hi, 2.5 * s)


def draw_axe(c, level, bx, by, bw, bh):
    hi, lo = metal(level)
    s = min(bw, bh) / 128.0
    ox, oy = bx + (bw - 128 * s) / 2, by + (bh - 128 * s) / 2
    p = lambda u, v: (ox + u * s, oy + v * s)
    outlined(c, capsule(*p(40, 118), *p(78, 14), 7 * s), vgrad(WOOD[0], WOOD[1], oy, oy + 128 * s), 2.5 * s)
    arc = [p(66 + 46 * math.cos(math.radians(a)), 42 + 46 * math.sin(math.radians(a))) for a in range(-48, 52, 8)]
    head = polygon([p(70, 30), p(86, 24)] + arc + [p(86, 64), p(70, 56)])
    outlined(c, head, vgrad(hi, lo, oy + 8 * s, oy + 80 * s), 2.5 * s)
    edge = [p(66 + 40 * math.cos(math.radians(a)), 42 + 40 * math.sin(math.radians(a))) for a in range(-40, 44, 8)]
    for a, b in zip(edge, edge[1:]):
        c.draw(capsule(a[0], a[1], b[0], b[1], 1.6 * s), (1, 1, 1), alpha=0.45)
    outlined(c, rrect(*p(70, 38), 8 * s, 12 * s, 3 * s), lo, 2 * s)


def draw_shield(c, level, bx, by, bw, bh):
    hi, lo = metal(level)
    s = min(bw, bh) / 128.0
    ox, oy = bx + (bw - 128 * s) / 2, by + (bh - 128 * s) / 2
    p = lambda u, v: (ox + u * s, oy + v * s)
    pts = [p(14, 16), p(64, 8), p(114, 16), p(112, 64), p(96, 96), p(64, 120), p(32, 96), p(16, 64)]
    body = polygon(pts)
    outlined(c, body, vgrad(hi, lo, oy, oy + 128 * s), 3 * s)
    inner = polygon([p(28, 26), p(64, 20), p(100, 26), p(98, 62), p(86, 86), p(64, 104), p(42, 86), p(30, 62)])
    c.draw(inner, WOOD[0] if level < 3 else hexc("#2f4fa0"))
    c.draw(union(rrect(*p(64, 60), 6 * s, 36 * s, 2 * s), rrect(*p(64, 52), 30 * s, 6 * s, 2 * s)), hi)
    outlined(c, circle(*p(64, 52), 9 * s), lo, 2 * s)


def draw_ring(c, level, bx, by, bw, bh):
    hi, lo = metal(level)
    s = min(bw, bh) / 128.0
    cx, cy = bx + bw / 2, by + bh / 2 + 10 * s
    band = cut(circle(cx, cy, 42 * s), circle(cx, cy, 30 * s))
    outlined(c, band, vgrad(hi, lo, cy - 42 * s, cy + 42 * s), 3 * s)
    gems = [hexc("#e0404a"), hexc("#40c060"), hexc("#4aa0ff"), hexc("#ffd040"), hexc("#d070ff")]
    gem = polygon([(cx, cy - 62 * s), (cx + 18 * s, cy - 44 * s), (cx, cy - 26 * s), (cx - 18 * s, cy - 44 * s)])
    outlined(c, gem, gems[level - 1], 3 * s)
    c.draw(polygon([(cx - 2 * s, cy - 56 * s), (cx + 8 * s, cy - 46 * s), (cx - 2 * s, cy - 40 * s)]), (1, 1, 1),
           alpha=0.5)


DRAW = {"Sword": draw_sword, "Axe": draw_axe, "Shield": draw_shield, "Dagger": draw_dagger, "Ring": draw_ring}
# Tray footprints (columns x rows), drawn at 96 pixels a cell.
FOOTPRINT = {t.name: (t.columns, t.rows) for t in floor_types.TYPES}


def level_pips(c, level, w, h, size):
    r = size * 0.055
    x0 = w / 2 - (level - 1) * r * 1.4
    for i in range(level):
        star = circle(x0 + i * r * 2.8, h - r * 1.6, r)
        outlined(c, star, hexc("#ffd84a"), r * 0.35)


def weapons(d):
    for t in TYPES:
        for level in range(1, 6):
            c = Canvas(128, 128)
            c.draw(circle(64, 64, 60), metal(level)[0], alpha=0.18)
            if t == "Sword":
                DRAW[t](c, level, 44, 2, 40, 118)
            else:
                DRAW[t](c, level, 6, 4, 116, 112)
            level_pips(c, level, 128, 128, 128)
            c.save(os.path.join(d, "order", "%s-%d.png" % (t, level)))
            cols, rows = FOOTPRINT[t]
            w, h = cols * 96, rows * 96
            c = Canvas(w, h)
            c.draw(rrect(w / 2, h / 2, w / 2 - 3, h / 2 - 3, 14), metal(level)[1], alpha=0.35)
            DRAW[t](c, level, 4, 4, w - 8, h - 8)
            level_pips(c, level, w, h, 96)
            c.save(os.path.join(d, "weapon", "%s-%d.png" % (t, level)))


# ---------------------------------------------------------------- buyers

def buyers(d):
    rng = random.Random(7)
    skins = [hexc(s) for s in ("#f6d2b0", "#e8b48a", "#c98d5e", "#8d5a3a", "#f0c8a0")]
    hairs = [hexc(s) for s in ("#2a1a10", "#6b3a1a", "#d8a040", "#8a8a8a", "#b8402a", "#1a1a2a")]
    coats = [hexc(s) for s in ("#3a6ad0", "#c83a3a", "#3a9a5a", "#8a4ac8", "#d08a2a", "#2a8a9a")]
    for n in range(1, 20):
        c = Canvas(128, 128)
        c.draw(circle(64, 64, 62), OUTLINE)
        c.draw(circle(64, 64, 58), vgrad(hexc("#9ad0ff"), hexc("#e8f4ff"), 6, 122))
        clip = circle(64, 64, 58)
        coat = rng.choice(coats)
        c.draw(lambda x, y, cl=clip: max(cl(x, y), circle(64, 150, 52)(x, y)), coat)
        skin, hair = rng.choice(skins), rng.choice(hairs)
        c.draw(rrect(64, 86, 10, 10, 4), skin)
        c.draw(circle(64, 58, 26), OUTLINE)
        c.draw(circle(64, 58, 24), skin)
        style = n % 4
        if style == 0:
            c.draw(cut(circle(64, 52, 27), rrect(64, 70, 30, 16, 6)), hair)
        elif style == 1:
            c.draw(rrect(64, 30, 30, 8, 6), coat)
            c.draw(rrect(64, 22, 18, 12, 6), coat)
        elif style == 2:
            c.draw(cut(circle(64, 50, 28), circle(64, 66, 24)), hair)
            c.draw(capsule(50, 78, 78, 78, 5), hair)
        else:
            c.draw(polygon([(36, 44), (64, 14), (92, 44)]), hexc("#d8b040"))
        c.draw(circle(55, 58, 3), OUTLINE)
        c.draw(circle(73, 58, 3), OUTLINE)
        c.draw(cut(circle(64, 64, 10), rrect(64, 58, 14, 8, 1)), hexc("#8a3a2a"))
        c.save(os.path.join(d, "buyers", "%d.png" % n))


# ---------------------------------------------------------------- upgrade window

def star_shape(cx, cy, r):
    return polygon([(cx + r * math.sin(i * math.pi / 5) * (1 if i % 2 == 0 else 0.45),
                     cy - r * math.cos(i * math.pi / 5) * (1 if i % 2 == 0 else 0.45)) for i in range(10)])


def upgrade_parts(d):
    # Tier star: gold, so a grey tint reads as unlit and a white tint as lit.
    c = Canvas(64, 64)
    outlined(c, star_shape(32, 34, 28), vgrad(hexc("#fff0a0"), hexc("#f0a818"), 4, 60), 3)
    c.save(os.path.join(d, "star.png"))
    # Tall board of the window and the cream card of one line.
    panel(250, 410, 22, hexc("#fff6dc"), hexc("#ead2a0"), hexc("#6b4a22"), 4, os.path.join(d, "popup_tall.png"))
    panel(330, 96, 16, hexc("#fffaf0"), hexc("#f1e2bf"), hexc("#9a7444"), 3, os.path.join(d, "card.png"))
    # Round frame behind a line's picture.
    c = Canvas(96, 96)
    c.draw(circle(48, 48, 46), hexc("#9a7444"))
    c.draw(circle(48, 48, 42), vgrad(hexc("#3b4a6b"), hexc("#232c45"), 6, 90))
    c.save(os.path.join(d, "pic_frame.png"))
    # Production building icons (tint white).
    steel = vgrad(hexc("#d8dce6"), hexc("#8a90a0"), 0, 96)
    c = Canvas(96, 96)  # mine: a tunnel mouth in rock
    outlined(c, rrect(48, 56, 40, 32, 10), vgrad(hexc("#a08a70"), hexc("#6a5440"), 20, 90), 3)
    c.draw(union(rrect(48, 66, 22, 22, 4), circle(48, 50, 22)), hexc("#141018"))
    c.draw(rrect(48, 36, 30, 5, 2), WOOD[0])
    c.save(os.path.join(d, "icon_mine.png"))
    c = Canvas(96, 96)  # miners: a pickaxe
    outlined(c, capsule(30, 80, 66, 26, 5), vgrad(*WOOD, 20, 80), 3)
    outlined(c, polygon([(20, 30), (50, 10), (84, 30), (80, 36), (50, 22), (24, 36)]), steel, 3)
    c.save(os.path.join(d, "icon_miners.png"))
    c = Canvas(96, 96)  # minecar: a cart full of ore
    c.draw(circle(40, 30, 12), hexc("#b08a50"))
    c.draw(circle(58, 28, 12), hexc("#c8a060"))
    outlined(c, polygon([(10, 34), (86, 34), (76, 72), (20, 72)]), steel, 3)
    outlined(c, circle(30, 78, 9), hexc("#3a3a44"), 2)
    outlined(c, circle(66, 78, 9), hexc("#3a3a44"), 2)
    c.save(os.path.join(d, "icon_minecar.png"))
    c = Canvas(96, 96)  # melting furnace: a brick kiln with fire
    outlined(c, rrect(48, 58, 36, 32, 6), vgrad(hexc("#c0604a"), hexc("#7a3424"), 24, 92), 3)
    outlined(c, rrect(48, 16, 10, 12, 2), hexc("#7a3424"), 3)
    c.draw(rrect(48, 66, 20, 16, 8), hexc("#241010"))
    c.draw(circle(48, 72, 10), vgrad(hexc("#ffe27a"), hexc("#ff6a2a"), 60, 84))
    c.save(os.path.join(d, "icon_meltingfurnace.png"))


def main():
    hud(ROOT)
    panels(ROOT)
    buttons(ROOT)
    settings_parts(ROOT)
    weapons(ROOT)
    buyers(ROOT)
    upgrade_parts(ROOT)


if __name__ == "__main__":
    main()
