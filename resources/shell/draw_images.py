#!/usr/bin/env python3
"""Draws the main program's tool-bar images (twenty 24 x 24 images on magenta,
the key colour) and its window icon as PNG files beside this script.

Run it after changing a picture: python3 resources/shell/draw_images.py"""
import math
import os
import struct
import zlib

KEY = (255, 0, 255)
HERE = os.path.dirname(os.path.abspath(__file__))


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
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

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        r = (width - 1) / 2
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(-int(r + 0.5), int(r + 0.5) + 1):
                for dx in range(-int(r + 0.5), int(r + 0.5) + 1):
                    if dx * dx + dy * dy <= r * r + 0.25:
                        self.set(x + dx, y + dy, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c, width=2, a0=0, a1=360):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, y - cy)
                a = math.degrees(math.atan2(cy - y, x - cx)) % 360
                inside = a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)
                if r - width / 2 <= d <= r + width / 2 and inside:
                    self.set(x, y, c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for i in range(len(pts)):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                if (ya <= y + 0.5 < yb) or (yb <= y + 0.5 < ya):
                    xs.append(xa + (y + 0.5 - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.set(x, y, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.set(ox + x, oy + y, other.px[y][x])

    def png(self, path):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


INK = (40, 52, 70)
PAPER = (250, 250, 246)
BLUE = (36, 104, 196)
LIGHTBLUE = (150, 190, 235)
GREEN = (40, 150, 60)
RED = (205, 40, 40)
YELLOW = (236, 190, 50)
GRAY = (120, 128, 138)
GLASS = (200, 228, 250)


def page(c, x0=5, y0=2, x1=18, y1=21):
    c.rect(x0, y0, x1, y1, PAPER)
    c.frame(x0, y0, x1, y1, INK)
    c.poly([(x1 - 4, y0), (x1 + 1, y0), (x1 + 1, y0 + 5)], KEY)
    c.line(x1 - 4, y0, x1, y0 + 4, INK)


def lines(c, x0, x1, ys, col=GRAY):
    for y in ys:
        c.line(x0, y, x1, y, col)


def magnifier(c, cx, cy, r):
    c.disc(cx, cy, r, GLASS)
    c.ring(cx, cy, r, INK, 2)
    c.line(cx + r * 0.7, cy + r * 0.7, cx + r * 0.7 + 6, cy + r * 0.7 + 6, INK, 3)


def funnel(c):
    c.poly([(3, 4), (21, 4), (14, 12), (14, 20), (10, 22), (10, 12)], LIGHTBLUE)
    c.line(3, 4, 21, 4, BLUE, 2)
    c.line(3, 4, 10, 12, BLUE)
    c.line(21, 4, 14, 12, BLUE)
    c.line(10, 12, 10, 22, BLUE)
    c.line(14, 12, 14, 20, BLUE)


def cross(c, x0, y0, x1, y1, col=RED, width=3):
    c.line(x0, y0, x1, y1, col, width)
    c.line(x0, y1, x1, y0, col, width)


def tick(c, col=GREEN):
    c.line(3, 13, 9, 19, col, 3)
    c.line(9, 19, 21, 5, col, 3)


def triangle(c, left, x0, col=BLUE):
    if left:
        c.poly([(x0 + 8, 5), (x0 + 8, 19), (x0, 12)], col)
    else:
        c.poly([(x0, 5), (x0, 19), (x0 + 8, 12)], col)


def icons():
    out = []

    def new():
        c = Canvas(24, 24, KEY)
        out.append(c)
        return c

    c = new()  # 0 find
    magnifier(c, 10, 10, 6)
    c = new()  # 1 filter
    funnel(c)
    c = new()  # 2 cancel filter
    funnel(c)
    cross(c, 14, 14, 21, 21)
    c = new()  # 3 new
    page(c)
    c.disc(17, 17, 5, YELLOW)
    c.line(17, 13, 17, 21, INK, 2)
    c.line(13, 17, 21, 17, INK, 2)
    c = new()  # 4 view
    page(c)
    lines(c, 8, 15, [7, 10, 13, 16])
    c = new()  # 5 refresh
    c.ring(12, 12, 7, GREEN, 3, 60, 330)
    c.poly([(14, 1), (20, 6), (13, 10)], GREEN)
    c = new()  # 6 modify
    page(c)
    lines(c, 8, 15, [7, 10])
    c.line(9, 19, 20, 8, YELLOW, 3)
    c.line(8, 20, 9, 19, INK, 2)
    c = new()  # 7 delete
    cross(c, 5, 5, 19, 19, RED, 4)
    c = new()  # 8 save
    c.rect(3, 3, 20, 20, BLUE)
    c.rect(7, 3, 16, 9, PAPER)
    c.rect(13, 4, 15, 8, INK)
    c.rect(6, 13, 17, 20, PAPER)
    lines(c, 8, 15, [15, 17])
    c = new()  # 9 restore
    c.ring(13, 13, 7, BLUE, 3, 270, 160)
    c.poly([(1, 11), (9, 11), (5, 17)], BLUE)
    c = new()  # 10 check
    tick(c)
    c = new()  # 11 uncheck
    tick(c, GRAY)
    c.ring(15, 15, 6, RED, 2)
    c.line(11, 19, 19, 11, RED, 2)
    c = new()  # 12 print preview
    page(c, 3, 2, 16, 21)
    lines(c, 6, 13, [7, 10])
    magnifier(c, 14, 14, 4)
    c = new()  # 13 print
    c.rect(6, 2, 17, 9, PAPER)
    c.frame(6, 2, 17, 9, INK)
    c.rect(2, 9, 21, 17, GRAY)
    c.frame(2, 9, 21, 17, INK)
    c.rect(6, 14, 17, 21, PAPER)
    c.frame(6, 14, 17, 21, INK)
    c.set(18, 11, GREEN)
    c.set(19, 11, GREEN)
    c = new()  # 14 edit report
    page(c)
    c.rect(8, 6, 15, 8, LIGHTBLUE)
    lines(c, 8, 15, [11, 14, 17])
    c.line(11, 21, 21, 11, RED, 3)
    c = new()  # 15 first
    c.rect(4, 5, 6, 19, BLUE)
    triangle(c, True, 8)
    triangle(c, True, 14)
    c = new()  # 16 previous
    triangle(c, True, 8)
    c = new()  # 17 next
    triangle(c, False, 8)
    c = new()  # 18 last
    triangle(c, False, 2)
    triangle(c, False, 8)
    c.rect(17, 5, 19, 19, BLUE)
    c = new()  # 19 close the view
    c.rect(4, 4, 19, 19, PAPER)
    c.frame(4, 4, 19, 19, INK)
    c.rect(4, 4, 19, 6, BLUE)
    cross(c, 8, 9, 15, 16, RED, 2)
    return out


def main():
    strip = Canvas(24 * 20, 24, KEY)
    for i, icon in enumerate(icons()):
        strip.blit(icon, 24 * i, 0)
    strip.png(os.path.join(HERE, "toolbar241.png"))

    # The window icon: a factory roof over a blue ground, on white.
    ico = Canvas(32, 32, (255, 255, 255))
    ico.rect(3, 14, 28, 28, BLUE)
    ico.poly([(3, 14), (10, 8), (10, 14), (17, 8), (17, 14), (24, 8), (24, 14)], BLUE)
    ico.rect(24, 3, 28, 14, GRAY)
    ico.rect(7, 18, 11, 22, YELLOW)
    ico.rect(15, 18, 19, 22, YELLOW)
    ico.rect(21, 20, 25, 28, PAPER)
    ico.png(os.path.join(HERE, "fabrikon.png"))

    # The report centre's template icon: a report page with a title band,
    # text lines and a bar chart, on black (the transparent colour).
    rpt = Canvas(32, 32, (0, 0, 0))
    rpt.rect(5, 2, 26, 29, PAPER)
    rpt.frame(5, 2, 26, 29, INK)
    rpt.poly([(21, 2), (27, 2), (27, 8)], (0, 0, 0))
    rpt.line(21, 2, 26, 7, INK)
    rpt.rect(8, 5, 18, 7, BLUE)
    lines(rpt, 8, 23, [11, 14])
    rpt.rect(9, 21, 11, 26, GREEN)
    rpt.rect(13, 18, 15, 26, YELLOW)
    rpt.rect(17, 16, 19, 26, RED)
    rpt.rect(21, 20, 23, 26, BLUE)
    rpt.line(8, 26, 24, 26, INK)
    rpt.png(os.path.join(HERE, "report105.png"))

    # The data sheet's icon: a sheet of rows and columns with a blue
    # heading row, on black (the transparent colour).
    sheet = Canvas(32, 32, (0, 0, 0))
    sheet.rect(3, 4, 28, 27, PAPER)
    sheet.rect(3, 4, 28, 9, BLUE)
    for y in (9, 14, 19, 24):
        sheet.line(3, y, 28, y, GRAY)
    for x in (11, 20):
        sheet.line(x, 4, x, 27, GRAY)
    sheet.frame(3, 4, 28, 27, INK)
    sheet.rect(5, 16, 9, 17, GREEN)
    sheet.rect(13, 21, 18, 22, GREEN)
    sheet.png(os.path.join(HERE, "datasheet13.png"))

    # The page kind's icon: a form with a caption band, labelled fields and
    # an OK button, on black.
    form = Canvas(32, 32, (0, 0, 0))
    form.rect(4, 3, 27, 28, PAPER)
    form.rect(4, 3, 27, 7, BLUE)
    for y in (11, 16, 21):
        form.rect(7, y, 11, y + 1, GRAY)
        form.rect(13, y - 1, 24, y + 2, (255, 255, 255))
        form.frame(13, y - 1, 24, y + 2, GRAY)
    form.rect(18, 24, 24, 26, GREEN)
    form.frame(4, 3, 27, 28, INK)
    form.png(os.path.join(HERE, "pagekind14.png"))


if __name__ == "__main__":
    main()
