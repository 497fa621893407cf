#!/usr/bin/env python3
"""Draws the home-screen icons of the web page, web/icon-192.png and web/icon-512.png.

The game's own look: the night-blue interface panel, the furnace glow of the loading
screen, and a gold sword drawn by the sprite generator. The picture fills the square
(so launchers may cut it to any shape) and keeps the sword inside the central circle
that every launcher's mask leaves whole. Run from anywhere: python3 scripts/make_web_icon.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_sprites as sprites  # noqa: E402

WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web")


def icon(size):
    c = sprites.Canvas(size, size)
    s = size / 512.0
    c.draw(sprites.rrect(size / 2, size / 2, size / 2, size / 2, 0),
           sprites.vgrad(sprites.hexc("#2c3a66"), sprites.hexc("#1d2540"), 0, size))
    for radius, alpha in ((200, 0.18), (150, 0.22), (100, 0.28)):
        c.draw(sprites.circle(size / 2, size * 0.56, radius * s), sprites.hexc("#ff8a3a"), alpha=alpha)
    sprites.draw_sword(c, 4, size / 2 - 60 * s, 86 * s, 120 * s, 340 * s)
    return c


def main():
    for size in (192, 512):
        icon(size).save(os.path.join(WEB, "icon-%d.png" % size))


if __name__ == "__main__":
    main()
