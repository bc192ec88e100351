#!/usr/bin/env python3
"""Draws the 32 x 32 tab icons of the system parameter pages that the UI set
does not have (request, purchase, stock in/out, other) as .ico files beside
this script.

Run it after changing a picture: python3 resources/shell/draw_option_icons.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32
CLEAR = (0, 0, 0, 0)
INK = (60, 72, 90, 255)
ACCENT = (38, 120, 200, 255)
PAPER = (250, 250, 246, 255)
WARM = (222, 150, 50, 255)


class Icon:
    def __init__(self):
        self.px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0)) * 2 + 1
        for i in range(n + 1):
            t = i / n
            self.set(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), c)

    def write(self, name):
        # One 32 bpp image: the header, the rows bottom-up in BGRA, and an
        # all-zero AND mask (the alpha channel decides).
        header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        rows = b"".join(
            bytes(v for (r, g, b, a) in self.px[y] for v in (b, g, r, a))
            for y in range(SIZE - 1, -1, -1))
        mask = bytes(4 * SIZE)
        image = header + rows + mask
        directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
            "<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(directory + image)


def request():
    # A clipboard with ticked lines.
    i = Icon()
    i.rect(6, 4, 25, 29, PAPER)
    i.frame(6, 4, 25, 29, INK)
    i.rect(12, 2, 19, 6, INK)
    for y in (11, 17, 23):
        i.line(9, y, 10, y + 1, ACCENT)
        i.line(10, y + 1, 12, y - 2, ACCENT)
        i.rect(15, y - 1, 22, y, INK)
    i.write("option_request.ico")


def purchase():
    # A shopping cart.
    i = Icon()
    i.line(2, 6, 7, 6, INK)
    i.line(7, 6, 10, 21, INK)
    i.line(8, 6, 11, 21, INK)
    i.rect(9, 9, 28, 18, ACCENT)
    i.frame(9, 9, 28, 18, INK)
    i.line(10, 21, 26, 21, INK)
    i.disc(13, 26, 2.5, INK)
    i.disc(24, 26, 2.5, INK)
    i.write("option_purchase.ico")


def stockinout():
    # Two boxes with arrows in and out.
    i = Icon()
    for (x, y) in ((4, 14), (16, 14)):
        i.rect(x, y, x + 11, y + 13, WARM)
        i.frame(x, y, x + 11, y + 13, INK)
        i.line(x, y + 4, x + 11, y + 4, INK)
    i.line(6, 4, 13, 4, ACCENT)
    i.line(13, 4, 10, 1, ACCENT)
    i.line(13, 4, 10, 7, ACCENT)
    i.line(26, 9, 19, 9, ACCENT)
    i.line(19, 9, 22, 6, ACCENT)
    i.line(19, 9, 22, 12, ACCENT)
    i.write("option_stockinout.ico")


def other():
    # Three sliders.
    i = Icon()
    for n, (y, knob) in enumerate(((7, 20), (16, 10), (25, 16))):
        i.rect(4, y - 1, 27, y, INK)
        i.rect(knob - 2, y - 4, knob + 2, y + 3, ACCENT if n != 1 else WARM)
        i.frame(knob - 2, y - 4, knob + 2, y + 3, INK)
    i.write("option_other.ico")


if __name__ == "__main__":
    request()
    purchase()
    stockinout()
    other()
