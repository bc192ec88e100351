#!/usr/bin/env python3
"""Draws the picture strips of the design bars, in the main program's
palette and line style (draw_images.py beside this script):

  ../designer/toolbar107.png   the report designer's standard bar, 16 x 15
  ../designer/format4015.png   the format bar, 16 x 16 (both programs)
  ../designer/align4016.png    the designer's alignment bar, 16 x 16
  ../designer/toolbox4017.png  the designer's tool box, 22 x 22
  format4015.png, align4016.png, toolbox4017.png
                               the main program's form-design bars

One picture per button, left to right in the order of the bar's buttons
(separators take none). Every pixel is either the key colour magenta or a
colour of the palette: nothing is blended into the key colour, so no
magenta fringe is left when the key is made transparent.

Run it after changing a picture: python3 resources/shell/draw_design_bars.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from draw_images import (BLUE, GLASS, GRAY, GREEN, INK, KEY, LIGHTBLUE, PAPER,  # noqa: E402
                         RED, YELLOW, Canvas)

HERE = os.path.dirname(os.path.abspath(__file__))
DESIGNER = os.path.join(HERE, "..", "designer")
WHITE = (255, 255, 255)


def glyph(c, x0, y0, rows, col):
    """Pixels of a small picture given as text rows; '#' is a pixel."""
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                c.set(x0 + x, y0 + y, col)


def box(c, x0, y0, x1, y1, fill=LIGHTBLUE, edge=BLUE):
    c.rect(x0, y0, x1, y1, fill)
    c.frame(x0, y0, x1, y1, edge)


def arrow(c, x0, y0, x1, y1, col=RED, heads=(False, True), depth=2):
    """A straight arrow with a head at its end (and start), its wings
    depth pixels long."""
    c.line(x0, y0, x1, y1, col)
    dx = (x1 > x0) - (x1 < x0)
    dy = (y1 > y0) - (y1 < y0)
    for (x, y, sx, sy), on in zip(((x0, y0, dx, dy), (x1, y1, -dx, -dy)), heads):
        if not on:
            continue
        # The head's two wings step back from the tip along the arrow.
        c.set(x + sx - sy, y + sy - sx, col)
        c.set(x + sx + sy, y + sy + sx, col)
        if depth > 1:
            c.set(x + 2 * sx - 2 * sy, y + 2 * sy - 2 * sx, col)
            c.set(x + 2 * sx + 2 * sy, y + 2 * sy + 2 * sx, col)


def page16(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, PAPER)
    c.frame(x0, y0, x1, y1, INK)
    c.rect(x1 - 2, y0, x1, y0 + 2, KEY)
    c.line(x1 - 3, y0, x1, y0 + 3, INK)


def magnifier16(c, cx, cy):
    glyph(c, cx - 3, cy - 3, [
        " ### ",
        "#   #",
        "#   #",
        "#   #",
        " ### "], INK)
    c.rect(cx - 2, cy - 2, cx, cy, GLASS)
    c.set(cx - 1, cy - 3, INK)
    c.line(cx + 1, cy + 1, cx + 4, cy + 4, INK, 2)


# ---------------------------------------------------------------------------
# The designer's standard bar: new, open, save | cut, copy, paste |
# print preview, print | zoom in, zoom out, about.

def standard_bar():
    out = []

    def new():
        c = Canvas(16, 15, KEY)
        out.append(c)
        return c

    c = new()  # new
    page16(c, 3, 1, 12, 14)
    c = new()  # open
    c.poly([(1, 3), (6, 3), (7, 5), (13, 5), (13, 13), (1, 13)], YELLOW)
    c.frame(1, 5, 13, 13, INK)
    c.line(1, 3, 6, 3, INK)
    c.line(1, 3, 1, 5, INK)
    c.line(6, 3, 7, 5, INK)
    c.poly([(3, 8), (15, 8), (13, 13), (1, 13)], (250, 216, 110))
    c.line(3, 8, 15, 8, INK)
    c.line(15, 8, 13, 13, INK)
    c.line(3, 8, 1, 13, INK)
    c.line(1, 13, 13, 13, INK)
    c = new()  # save
    c.rect(1, 1, 14, 14, BLUE)
    c.frame(1, 1, 14, 14, INK)
    c.rect(4, 2, 11, 6, PAPER)
    c.rect(9, 3, 10, 5, INK)
    c.rect(3, 9, 12, 14, PAPER)
    c.line(4, 11, 11, 11, GRAY)
    c = new()  # cut
    glyph(c, 2, 1, [
        "#         #",
        " #       # ",
        "  #     #  ",
        "   #   #   ",
        "    # #    ",
        "     #     ",
        "    # #    "], INK)
    glyph(c, 1, 8, [
        " ###   ### ",
        "#   # #   #",
        "#   # #   #",
        "#   # #   #",
        " ###   ### "], RED)
    c = new()  # copy
    page16(c, 1, 1, 9, 11)
    c.line(3, 5, 7, 5, GRAY)
    c.line(3, 7, 7, 7, GRAY)
    page16(c, 6, 4, 14, 14)
    c.line(8, 8, 12, 8, GRAY)
    c.line(8, 10, 12, 10, GRAY)
    c.line(8, 12, 12, 12, GRAY)
    c = new()  # paste
    c.rect(1, 2, 12, 14, (176, 126, 64))
    c.frame(1, 2, 12, 14, INK)
    c.rect(4, 1, 9, 3, GRAY)
    c.frame(4, 1, 9, 3, INK)
    page16(c, 6, 6, 14, 14)
    c.line(8, 10, 12, 10, GRAY)
    c.line(8, 12, 12, 12, GRAY)
    c = new()  # print preview
    page16(c, 1, 1, 10, 14)
    c.line(3, 4, 7, 4, GRAY)
    c.line(3, 6, 7, 6, GRAY)
    magnifier16(c, 9, 9)
    c = new()  # print
    c.rect(4, 1, 11, 5, PAPER)
    c.frame(4, 1, 11, 5, INK)
    c.rect(1, 5, 14, 11, GRAY)
    c.frame(1, 5, 14, 11, INK)
    c.rect(4, 9, 11, 14, PAPER)
    c.frame(4, 9, 11, 14, INK)
    c.set(12, 7, GREEN)
    c = new()  # zoom in
    magnifier_big(c, GREEN, plus=True)
    c = new()  # zoom out
    magnifier_big(c, RED, plus=False)
    c = new()  # about
    glyph(c, 1, 0, [
        "    #####    ",
        "  #########  ",
        " ####   #### ",
        " ####   #### ",
        "#############",
        "#####   #####",
        "#####   #####",
        "#####   #####",
        "#####   #####",
        " ####   #### ",
        " ###     ### ",
        "  #########  ",
        "    #####    "], BLUE)
    return out


def magnifier_big(c, col, plus):
    """A magnifier (for zooming) with a plus or a minus in its glass."""
    glyph(c, 1, 1, [
        "  #####  ",
        " #     # ",
        "#       #",
        "#       #",
        "#       #",
        "#       #",
        "#       #",
        " #     # ",
        "  #####  "], INK)
    glyph(c, 2, 2, [
        "  ###  ",
        " ##### ",
        "#######",
        "#######",
        "#######",
        " ##### ",
        "  ###  "], GLASS)
    c.line(3, 5, 7, 5, col, 1)
    c.line(3, 6, 7, 6, col, 1)
    if plus:
        c.line(4, 3, 4, 8, col)
        c.line(5, 3, 5, 8, col)
    c.line(9, 9, 13, 13, INK, 2)
    c.line(10, 9, 14, 13, INK)


# ---------------------------------------------------------------------------
# The format bar: bold, italic, underline | left, centre, right | text,
# background and frame colour | to top, to bottom.

def format_bar():
    out = []

    def new():
        c = Canvas(16, 16, KEY)
        out.append(c)
        return c

    c = new()  # bold
    glyph(c, 4, 2, [
        "######  ",
        "###  ## ",
        "###  ## ",
        "###  ## ",
        "######  ",
        "###  ## ",
        "###   ##",
        "###   ##",
        "###  ## ",
        "######  "], INK)
    c = new()  # italic
    glyph(c, 3, 2, [
        "    ######",
        "      ##  ",
        "      ##  ",
        "     ##   ",
        "     ##   ",
        "    ##    ",
        "    ##    ",
        "   ##     ",
        "   ##     ",
        "######    "], INK)
    c = new()  # underline
    glyph(c, 3, 1, [
        "###  ###",
        " ##  ## ",
        " ##  ## ",
        " ##  ## ",
        " ##  ## ",
        " ##  ## ",
        " ##  ## ",
        "  ####  ",
        "   ##   "], INK)
    c.line(2, 12, 13, 12, INK)
    c.line(2, 13, 13, 13, INK)
    for shift in ("left", "centre", "right"):
        c = new()  # left, centre, right
        for y, w in ((2, 12), (5, 8), (8, 12), (11, 6), (14, 10)):
            x0 = {"left": 2, "centre": 8 - w // 2, "right": 14 - w}[shift]
            c.line(x0, y, x0 + w - 1, y, INK)
    c = new()  # text colour
    glyph(c, 3, 0, [
        "    ##    ",
        "    ##    ",
        "   #  #   ",
        "   #  #   ",
        "  #    #  ",
        "  ######  ",
        " #      # ",
        " #      # ",
        "##      ##"], INK)
    c.rect(1, 11, 14, 14, RED)
    c = new()  # background colour
    c.poly([(7, 1), (13, 7), (8, 12), (2, 6)], PAPER)
    c.line(7, 1, 13, 7, INK)
    c.line(13, 7, 8, 12, INK)
    c.line(8, 12, 2, 6, INK)
    c.line(2, 6, 7, 1, INK)
    c.line(3, 6, 12, 6, GRAY)
    c.set(14, 8, YELLOW)
    c.rect(14, 9, 15, 11, YELLOW)
    c.rect(1, 13, 14, 15, YELLOW)
    c = new()  # frame colour
    c.rect(2, 1, 13, 10, PAPER)
    c.frame(2, 1, 13, 10, BLUE)
    c.frame(3, 2, 12, 9, BLUE)
    c.rect(1, 12, 14, 15, BLUE)
    c = new()  # to top: the marked square in front
    box(c, 1, 1, 9, 9, PAPER, GRAY)
    box(c, 5, 5, 14, 14, LIGHTBLUE, BLUE)
    arrow(c, 12, 4, 12, 0, GREEN)
    c = new()  # to bottom: the marked square behind
    box(c, 5, 5, 14, 14, LIGHTBLUE, BLUE)
    box(c, 1, 1, 9, 9, PAPER, GRAY)
    arrow(c, 3, 11, 3, 15, GREEN)
    return out


# ---------------------------------------------------------------------------
# The alignment pictures, 16 x 16: INK is the edge or line that the
# objects align to, the objects are blue boxes, red marks what changes.

def align_edge(c, side):
    if side == "left":
        c.line(1, 0, 1, 15, INK)
        box(c, 3, 2, 13, 6)
        box(c, 3, 9, 9, 13)
    elif side == "right":
        c.line(14, 0, 14, 15, INK)
        box(c, 2, 2, 12, 6)
        box(c, 6, 9, 12, 13)
    elif side == "top":
        c.line(0, 1, 15, 1, INK)
        box(c, 2, 3, 6, 13)
        box(c, 9, 3, 13, 9)
    else:
        c.line(0, 14, 15, 14, INK)
        box(c, 2, 2, 6, 12)
        box(c, 9, 6, 13, 12)


def align_centres(c, vertical_line):
    """Objects whose centres lie on one vertical or one horizontal line."""
    if vertical_line:
        c.rect(7, 0, 8, 15, INK)
        box(c, 2, 2, 13, 6)
        box(c, 4, 9, 11, 13)
    else:
        c.rect(0, 7, 15, 8, INK)
        box(c, 2, 2, 6, 13)
        box(c, 9, 4, 13, 11)


def centre_in_area(c, across, down):
    """An object moved to the middle of its area (a band or the view)."""
    c.rect(0, 0, 15, 15, PAPER)
    c.frame(0, 0, 15, 15, GRAY)
    box(c, 5, 5, 10, 10)
    # Red wedges point from the area's sides to the object.
    if across:
        glyph(c, 1, 5, ["#  ", "## ", "###", "###", "## ", "#  "], RED)
        glyph(c, 12, 5, ["  #", " ##", "###", "###", " ##", "  #"], RED)
    if down:
        glyph(c, 5, 1, ["######", " #### ", "  ##  "], RED)
        glyph(c, 5, 12, ["  ##  ", " #### ", "######"], RED)


def same_spacing(c, across):
    # Three objects with two equal gaps, the gaps marked red.
    if across:
        for x in (0, 6, 12):
            box(c, x, 3, x + 3, 12)
        for x in (4, 10):
            c.rect(x, 1, x + 1, 1, RED)
            c.rect(x, 7, x + 1, 8, RED)
            c.rect(x, 14, x + 1, 14, RED)
    else:
        for y in (0, 6, 12):
            box(c, 3, y, 12, y + 3)
        for y in (4, 10):
            c.rect(1, y, 1, y + 1, RED)
            c.rect(7, y, 8, y + 1, RED)
            c.rect(14, y, 14, y + 1, RED)


def same_size(c, width, height):
    # The current object (white) gives its measure to the marked one
    # (blue); red arrows show the measure.
    if width and height:
        box(c, 1, 1, 6, 6, PAPER, INK)
        arrow(c, 1, 9, 6, 9, RED, (True, True), 1)
        arrow(c, 9, 1, 9, 6, RED, (True, True), 1)
        box(c, 10, 10, 15, 15)
    elif width:
        box(c, 2, 1, 13, 4, PAPER, INK)
        box(c, 2, 7, 13, 10)
        arrow(c, 2, 13, 13, 13, RED, (True, True))
    else:
        box(c, 1, 2, 4, 13, PAPER, INK)
        box(c, 7, 2, 10, 13)
        arrow(c, 13, 2, 13, 13, RED, (True, True))


ALIGN_PICTURES = {
    "left": lambda c: align_edge(c, "left"),
    "right": lambda c: align_edge(c, "right"),
    "top": lambda c: align_edge(c, "top"),
    "bottom": lambda c: align_edge(c, "bottom"),
    "vertical centres": lambda c: align_centres(c, True),
    "horizontal centres": lambda c: align_centres(c, False),
    "centre across": lambda c: centre_in_area(c, True, False),
    "centre down": lambda c: centre_in_area(c, False, True),
    "centre both": lambda c: centre_in_area(c, True, True),
    "spacing across": lambda c: same_spacing(c, True),
    "spacing down": lambda c: same_spacing(c, False),
    "same width": lambda c: same_size(c, True, False),
    "same height": lambda c: same_size(c, False, True),
    "same size": lambda c: same_size(c, True, True),
}

# The designer's alignment bar: edges | centres on the current object |
# centre in the band | equal spacing | same width, height, size.
DESIGNER_ALIGN = ["left", "right", "top", "bottom", "vertical centres", "horizontal centres",
                  "centre across", "centre down", "spacing across", "spacing down",
                  "same width", "same height", "same size"]
# The main program's alignment bar: edges | centre in the view across,
# down and both ways | same width, height, size | equal spacing.
SHELL_ALIGN = ["left", "right", "top", "bottom", "centre across", "centre down", "centre both",
               "same width", "same height", "same size", "spacing across", "spacing down"]


def align_bar(names):
    out = []
    for name in names:
        c = Canvas(16, 16, KEY)
        ALIGN_PICTURES[name](c)
        out.append(c)
    return out


# ---------------------------------------------------------------------------
# The tool box, 22 x 22: what each tool puts into a band.

def radio(c, cx, cy, r, dot):
    """An option button's circle, white inside, with its dot when chosen."""
    c.disc(cx, cy, r, WHITE)
    c.ring(cx, cy, r, INK, 1.5)
    if dot:
        c.disc(cx, cy, dot, INK)


def tool(name, c):
    if name == "select":
        c.poly([(6, 2), (6, 18), (10, 14), (13, 20), (15, 19), (12, 13), (17, 13)], WHITE)
        for a, b in (((6, 2), (6, 18)), ((6, 18), (10, 14)), ((10, 14), (13, 20)),
                     ((13, 20), (15, 19)), ((15, 19), (12, 13)), ((12, 13), (17, 13)),
                     ((17, 13), (6, 2))):
            c.line(*a, *b, INK)
    elif name == "label":
        glyph(c, 4, 3, [
            "      ##      ",
            "      ##      ",
            "     ####     ",
            "     ####     ",
            "    ##  ##    ",
            "    ##  ##    ",
            "   ##    ##   ",
            "   ##    ##   ",
            "  ##########  ",
            "  ##########  ",
            " ##        ## ",
            " ##        ## ",
            "##          ##",
            "##          ##"], INK)
    elif name == "edit":
        c.rect(1, 5, 20, 16, WHITE)
        c.frame(1, 5, 20, 16, INK)
        c.line(2, 6, 19, 6, GRAY)
        glyph(c, 4, 8, [
            "     #    ",
            "     #    ",
            " ##  ###  ",
            "   # #  # ",
            " ### #  # ",
            "#  # #  # ",
            " ### ###  "], BLUE)
        c.line(16, 8, 16, 14, INK)
        c.line(15, 8, 17, 8, INK)
        c.line(15, 14, 17, 14, INK)
    elif name == "line":
        c.line(3, 18, 18, 3, INK, 3)
    elif name == "rect":
        c.frame(3, 4, 18, 17, INK)
        c.frame(4, 5, 17, 16, INK)
    elif name == "ellipse":
        c.ring(10.5, 10.5, 8, INK, 1.6)
    elif name == "picture":
        c.rect(2, 3, 19, 18, LIGHTBLUE)
        c.disc(14, 7, 2.2, YELLOW)
        c.poly([(3, 18), (8, 10), (12, 15), (14, 13), (19, 18)], GREEN)
        c.frame(2, 3, 19, 18, INK)
    elif name == "check":
        c.rect(3, 3, 18, 18, WHITE)
        c.frame(3, 3, 18, 18, INK)
        c.line(6, 10, 9, 14, GREEN, 2)
        c.line(9, 14, 15, 6, GREEN, 2)
    elif name == "option":
        radio(c, 10.5, 10.5, 7.5, 3.2)
    elif name == "option group":
        c.frame(1, 3, 20, 19, GRAY)
        c.line(3, 3, 10, 3, KEY)
        c.line(4, 2, 9, 2, BLUE)
        c.line(4, 3, 9, 3, BLUE)
        c.line(4, 4, 9, 4, BLUE)
        radio(c, 6.5, 8.5, 2.8, 1.0)
        c.line(13, 8, 18, 8, GRAY)
        radio(c, 6.5, 15.5, 2.8, 0)
        c.line(13, 15, 18, 15, GRAY)
    elif name == "sub-body":
        c.rect(2, 2, 19, 19, PAPER)
        c.rect(2, 7, 19, 14, LIGHTBLUE)
        c.frame(2, 7, 19, 14, BLUE)
        c.line(5, 10, 16, 10, BLUE)
        c.line(5, 12, 12, 12, BLUE)
        c.line(5, 4, 14, 4, GRAY)
        c.line(5, 17, 14, 17, GRAY)
        c.frame(2, 2, 19, 19, INK)
    elif name == "group":
        c.rect(2, 2, 19, 19, PAPER)
        c.frame(2, 2, 19, 19, INK)
        c.rect(3, 3, 18, 6, LIGHTBLUE)
        c.line(3, 6, 18, 6, BLUE)
        for y in (9, 12, 15):
            c.line(9, y, 16, y, GRAY)
        c.line(6, 8, 6, 17, GREEN, 2)
        c.line(6, 8, 8, 8, GREEN)
        c.line(6, 17, 8, 17, GREEN)
        c.line(4, 12, 5, 12, GREEN)
    elif name == "parameter":
        c.rect(2, 4, 19, 17, WHITE)
        c.frame(2, 4, 19, 17, INK)
        c.rect(2, 4, 19, 6, YELLOW)
        c.line(2, 7, 19, 7, INK)
        glyph(c, 8, 8, [
            " #### ",
            "##  ##",
            "    ##",
            "   ## ",
            "  ##  ",
            "      ",
            "  ##  "], BLUE)
        c.frame(2, 4, 19, 17, INK)
    elif name == "data source":
        # A database drum: a blue body between two ellipses.
        def inside(x, y, cy):
            return ((x - 10.5) / 7.0) ** 2 + ((y - cy) / 3.0) ** 2 <= 1.0
        for y in range(22):
            for x in range(22):
                if inside(x, y, 16) or (4 <= y <= 16 and 4 <= x <= 17):
                    c.set(x, y, BLUE)
        for y in range(22):
            for x in range(22):
                if inside(x, y, 4):
                    c.set(x, y, LIGHTBLUE)
        for y in range(22):
            for x in range(22):
                edge = lambda cy: inside(x, y, cy) and not all(
                    inside(x + dx, y + dy, cy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if edge(4) or (edge(16) and y >= 16):
                    c.set(x, y, INK)
        c.line(4, 4, 4, 16, INK)
        c.line(17, 4, 17, 16, INK)
        # Two light rims across the body.
        for cy in (8, 12):
            for y in range(cy, cy + 4):
                for x in range(5, 17):
                    if inside(x, y, cy) and not inside(x, y + 1, cy):
                        c.set(x, y, LIGHTBLUE)
    else:
        raise ValueError(name)


# The designer's tool box, in the order of its buttons.
DESIGNER_TOOLS = ["select", "label", "edit", "line", "rect", "ellipse", "picture", "check",
                  "option", "option group", "sub-body", "group", "parameter", "data source"]
# The main program's controls bar: the tool commands in their own order
# (select | label, text box, option group, option, check box, picture,
# line, rectangle, ellipse, data source, sub-body, group).
SHELL_TOOLS = ["select", "label", "edit", "option group", "option", "check", "picture", "line",
               "rect", "ellipse", "data source", "sub-body", "group"]


def tool_box(names):
    out = []
    for name in names:
        c = Canvas(22, 22, KEY)
        tool(name, c)
        out.append(c)
    return out


def strip(images, path):
    w, h = images[0].w, images[0].h
    s = Canvas(w * len(images), h, KEY)
    for i, image in enumerate(images):
        s.blit(image, w * i, 0)
    s.png(path)


def main():
    strip(standard_bar(), os.path.join(DESIGNER, "toolbar107.png"))
    for folder in (DESIGNER, HERE):
        strip(format_bar(), os.path.join(folder, "format4015.png"))
    strip(align_bar(DESIGNER_ALIGN), os.path.join(DESIGNER, "align4016.png"))
    strip(align_bar(SHELL_ALIGN), os.path.join(HERE, "align4016.png"))
    strip(tool_box(DESIGNER_TOOLS), os.path.join(DESIGNER, "toolbox4017.png"))
    strip(tool_box(SHELL_TOOLS), os.path.join(HERE, "toolbox4017.png"))


if __name__ == "__main__":
    main()
