"""cleaning.py: the art of mini-game 5, cleaning the cinema hall — the hall with its screen,
curtains and rows of red seats, the litter and the bin, the dust patch, the spider in its
web, the sponge and the hand brush, the close-up of the torn seat with its spring, tear,
patches, threads, needle and stitches, the picture for the wall (its frame, its outlines,
four colour layers laid down as crayon strokes), the four pencils, the pillows and their
basket, the panel's buttons and icons, and the girl in her apron in parts the timeline
moves.
Depends on: kit (palette, line weight, shapes, faces and figures).

Places shared with the scene file cleaning.csb (design points, y up, turned into picture
pixels here): the seat rows, the torn seat, the picture's canvas.
"""
import math

import cairo

import kit

# --- the hall -------------------------------------------------------------------------------

SEATS_BOX = (155, 20, 680, 340)  # the seats picture in design space: x, y, w, h
# Rows of seats, back to front: design y of the row's middle, seat width and height, count,
# first seat's x, step.
ROWS = [(318, 64, 70, 9, 207, 72), (228, 76, 84, 8, 201, 84), (128, 90, 100, 7, 201, 98)]
SEAT = "cherry"


def hall(ctx, w, h):
    """The whole hall behind the seats: walls, the screen, curtains, lamps, the floor."""
    kit.rounded_rect(ctx, -10, -10, w + 20, h + 20, kit.vertical(0, h, "plum", kit.darker("velvet", 0.35)), r=0, outline=None)
    # wall panels and lamps
    for x in (40, 860):
        kit.rounded_rect(ctx, x, 40, 60, 330, kit.alpha("white", 0.06), r=20, outline=None)
        kit.glow(ctx, x + 30, 120, 46, kit.alpha("gold", 0.8))
        kit.shape(ctx, [("M", x + 12, 104), ("L", x + 48, 104), ("L", x + 40, 136), ("L", x + 20, 136), ("Z",)], "gold")
    # the screen, lit, with the film's picture on it, in its frame
    kit.rounded_rect(ctx, 232, 8, 496, 214, "ink", r=10, shadow=True)
    kit.rounded_rect(ctx, 246, 20, 468, 190, kit.vertical(20, 210, "sky", "glass"), r=4, outline=None)
    kit.cloud(ctx, 330, 70, 80)
    kit.cloud(ctx, 560, 55, 60)
    kit.circle(ctx, 640, 80, 26, "yellow", outline=None)
    kit.shape(ctx, [("M", 246, 210), ("Q", 360, 130, 470, 180), ("Q", 590, 120, 714, 175), ("L", 714, 210), ("Z",)], "lime", outline=None)
    kit.glow(ctx, 480, 115, 260, kit.alpha("white", 0.25))
    # curtains either side of the screen
    for side in (-1, 1):
        x0 = 232 if side < 0 else 728
        folds = [x0 - side * k * 22 for k in range(5)]
        for i, fx in enumerate(folds):
            shade = "velvet" if i % 2 else kit.lighter("velvet", 0.12)
            kit.shape(ctx, [("M", fx, 0), ("L", fx - side * 26, 0), ("Q", fx - side * 34, 180, fx - side * 22, 300), ("L", fx + side * 4, 300),
                            ("Q", fx + side * 10, 180, fx, 0), ("Z",)], shade, outline=kit.darker("velvet", 0.4), line=2.5)

    _valance(ctx, 200, 560)
    # the stage under the screen and the floor with its aisle carpet
    kit.rounded_rect(ctx, 200, 222, 560, 34, kit.vertical(222, 256, "woodDark", kit.darker("woodDark", 0.25)), r=6)
    kit.rounded_rect(ctx, -10, 560, w + 20, 90, kit.vertical(560, 640, kit.darker("velvet", 0.2), kit.darker("velvet", 0.45)), r=0, outline=None)
    for x in range(0, w, 48):
        kit.circle(ctx, x + 12, 600, 3, kit.alpha("gold", 0.5), outline=None)
    # the hook where the coloured picture will hang
    kit.circle(ctx, 122, 92, 5, "gold")


def _valance(ctx, x, w):
    """The gathered pelmet over the screen and curtains: a gold band with a scalloped hem, all of
    it on the picture so it reads as cloth, not as a bar cut by the edge."""
    scallops = 8
    step = w / scallops
    hem = [("M", x, 0), ("L", x + w, 0), ("L", x + w, 26)]
    for i in range(scallops, 0, -1):
        hem.append(("Q", x + (i - 0.5) * step, 48, x + (i - 1) * step, 26))
    hem.append(("Z",))
    kit.shape(ctx, hem, kit.vertical(0, 44, "gold", "orange"))
    for i in range(scallops + 1):
        kit.circle(ctx, x + i * step, 30, 5, "gold")


def seats(ctx, w, h):
    """Three rows of cinema seats, the back row highest and smallest."""
    x0, y0, _, sh = SEATS_BOX
    for row_y, sw, sh_, count, first, step in ROWS:
        top = (y0 + sh) - row_y  # picture y of the row's middle
        for i in range(count):
            cx = first + i * step - x0
            _seat(ctx, cx, top, sw, sh_)


def _seat(ctx, cx, cy, w, h, fill=SEAT):
    back = (cx - w * 0.42, cy - h * 0.5, w * 0.84, h * 0.62)
    kit.rounded_rect(ctx, *back, kit.vertical(back[1], back[1] + back[3], kit.lighter(fill, 0.18), fill), r=w * 0.2, gloss=True)
    kit.rounded_rect(ctx, cx - w * 0.5, cy + h * 0.02, w, h * 0.3, kit.vertical(cy, cy + h * 0.32, fill, kit.darker(fill, 0.2)), r=w * 0.12)
    for side in (-1, 1):
        kit.rounded_rect(ctx, cx + side * w * 0.5 - w * 0.08, cy - h * 0.12, w * 0.16, h * 0.56, "hairBlack", r=w * 0.06)
    kit.rounded_rect(ctx, cx - w * 0.3, cy + h * 0.3, w * 0.6, h * 0.2, kit.darker(fill, 0.45), r=4, outline=None)


def hall_tear(ctx, w, h):
    """The rip in one seat's backrest, stuffing showing."""
    _rip(ctx, w, h)


def _rip(ctx, w, h):
    pts = [(w * 0.08, h * 0.5), (w * 0.22, h * 0.2), (w * 0.35, h * 0.42), (w * 0.5, h * 0.12), (w * 0.64, h * 0.4),
           (w * 0.8, h * 0.18), (w * 0.92, h * 0.52), (w * 0.76, h * 0.82), (w * 0.6, h * 0.62), (w * 0.45, h * 0.88),
           (w * 0.3, h * 0.66), (w * 0.18, h * 0.84)]
    kit.polygon(ctx, pts, kit.darker("velvet", 0.55))
    for fx, fy, r in ((0.36, 0.52, 0.14), (0.56, 0.46, 0.16), (0.7, 0.58, 0.11)):
        kit.circle(ctx, w * fx, h * fy, min(w, h) * r, "cream", outline=kit.darker("cream", 0.25), line=2)


# --- the litter and the bin --------------------------------------------------------------------

def litter(ctx, w, h, kind):
    if kind == "popcorn":
        kit.shape(ctx, [("M", w * 0.22, h * 0.3), ("L", w * 0.78, h * 0.3), ("L", w * 0.68, h * 0.94), ("L", w * 0.32, h * 0.94), ("Z",)],
                  "white", shadow=True)
        for i in range(3):
            x = w * (0.3 + i * 0.16)
            kit.shape(ctx, [("M", x, h * 0.31), ("L", x + w * 0.08, h * 0.31), ("L", x + w * 0.06, h * 0.93), ("L", x - w * 0.0, h * 0.93), ("Z",)],
                      "red", outline=None)
        for i, (px, py) in enumerate([(0.3, 0.24), (0.45, 0.18), (0.6, 0.22), (0.72, 0.28), (0.38, 0.3), (0.55, 0.3)]):
            kit.circle(ctx, w * px, h * py, w * 0.08, "cream", outline=kit.darker("yellow", 0.2), line=2)
    elif kind == "cup":
        kit.shape(ctx, [("M", w * 0.26, h * 0.26), ("L", w * 0.74, h * 0.26), ("L", w * 0.66, h * 0.94), ("L", w * 0.34, h * 0.94), ("Z",)],
                  kit.linear(0, 0, w, 0, kit.lighter("red"), "red", "cherry"), shadow=True)
        kit.rounded_rect(ctx, w * 0.3, h * 0.5, w * 0.4, h * 0.16, "white", r=4, outline=None)
        kit.rounded_rect(ctx, w * 0.2, h * 0.18, w * 0.6, h * 0.1, "white", r=4)
        kit.line(ctx, [(w * 0.55, h * 0.2), (w * 0.62, h * 0.04), (w * 0.74, h * 0.04)], stroke="yellow", width=6)
    elif kind == "paper":
        pts = []
        for i in range(14):
            a = i * 2 * math.pi / 14
            r = w * (0.36 if i % 2 else 0.3)
            pts.append((w / 2 + r * math.cos(a), h * 0.55 + r * 0.9 * math.sin(a)))
        kit.polygon(ctx, pts, kit.radial(w * 0.45, h * 0.45, w * 0.4, "white", "paper", "sand"), shadow=True)
        for a0 in (20, 130, 250):
            kit.arc(ctx, w / 2, h * 0.55, w * 0.16, a0, a0 + 70, stroke=kit.darker("sand", 0.2), width=2)
    elif kind == "peel":
        centre = (w / 2, h * 0.78)
        for ang in (-150, -95, -40, 20):
            a = math.radians(ang)
            tip = (centre[0] + math.cos(a) * w * 0.42, centre[1] + math.sin(a) * h * 0.6)
            kit.shape(ctx, [("M", centre[0] - w * 0.06, centre[1]), ("Q", (centre[0] + tip[0]) / 2 - w * 0.1, (centre[1] + tip[1]) / 2, tip[0], tip[1]),
                            ("Q", (centre[0] + tip[0]) / 2 + w * 0.1, (centre[1] + tip[1]) / 2, centre[0] + w * 0.06, centre[1]), ("Z",)],
                      kit.linear(0, 0, w, h, "yellow", "gold"))
        kit.rounded_rect(ctx, w * 0.44, h * 0.74, w * 0.12, h * 0.2, "brown", r=4)


def bin_body(ctx, w, h):
    """A green bin, open at the top (the lid is a sprite of its own)."""
    kit.shape(ctx, [("M", 6, 14), ("L", w - 6, 14), ("L", w - 20, h - 4), ("L", 20, h - 4), ("Z",)],
              kit.linear(0, 0, w, 0, kit.lighter("green", 0.2), "green", "leaf"), shadow=True)
    for i in range(4):
        x = 34 + i * (w - 68) / 3
        kit.line(ctx, [(x, 34), (x + (w / 2 - x) * 0.1, h - 22)], stroke=kit.darker("leaf", 0.15), width=5)
    kit.rounded_rect(ctx, 0, 6, w, 18, "leaf", r=8)
    kit.circle(ctx, w / 2, h * 0.55, 18, kit.alpha("white", 0.85))
    for k in range(3):
        a = math.radians(-90 + k * 120)
        kit.arc(ctx, w / 2, h * 0.55, 11, math.degrees(a) + 15, math.degrees(a) + 95, stroke="leaf", width=4)


def bin_lid(ctx, w, h):
    kit.rounded_rect(ctx, 2, 4, w - 4, h - 8, kit.vertical(4, h - 4, kit.lighter("leaf", 0.2), "leaf"), r=8, gloss=True)
    kit.rounded_rect(ctx, w / 2 - 18, 0, 36, 8, "hairBlack", r=4, outline=None)


# --- dust, spider, sponge, brush --------------------------------------------------------------

def dust(ctx, w, h):
    for x, y, rx, ry in [(60, 46, 56, 28), (120, 38, 64, 30), (180, 48, 52, 26), (95, 58, 46, 20), (150, 60, 50, 18)]:
        kit.ellipse(ctx, x, y, rx, ry, kit.alpha("grey", 0.55), outline=None)
    for x, y, r in [(40, 34, 6), (78, 60, 4), (112, 26, 5), (150, 44, 7), (196, 36, 4), (210, 58, 5), (66, 44, 3), (170, 66, 3)]:
        kit.circle(ctx, x, y, r, kit.alpha("brown", 0.55), outline=None)
    for x in (30, 100, 170):
        kit.curve(ctx, (x, 60), (x + 10, 50), (x + 20, 70), (x + 34, 58), stroke=kit.alpha("ink", 0.35), width=2)


def spider(ctx, w, h):
    """A friendly spider hanging in the middle of its web."""
    cx, cy = w / 2, h * 0.42
    web = kit.alpha("white", 0.7)
    for k in range(8):
        a = math.radians(k * 45 + 10)
        kit.line(ctx, [(cx, cy), (cx + math.cos(a) * w * 0.5, cy + math.sin(a) * h * 0.42)], stroke=web, width=1.6)
    for ring in (0.14, 0.26, 0.38):
        pts = [(cx + math.cos(math.radians(k * 45 + 10)) * w * ring * 1.2, cy + math.sin(math.radians(k * 45 + 10)) * h * ring)
               for k in range(8)]
        kit.line(ctx, pts, stroke=web, width=1.4, closed=True)
    sx, sy = cx, h * 0.72
    kit.line(ctx, [(cx, cy), (sx, sy - 16)], stroke=web, width=1.6)
    for side in (-1, 1):
        for k in range(4):
            y = sy - 6 + k * 6
            kit.line(ctx, [(sx, y), (sx + side * 20, y - 10 + k * 5), (sx + side * 30, y + 2 + k * 4)], stroke="hairBlack", width=3)
    kit.circle(ctx, sx, sy + 4, 16, "hairBlack", outline="ink")
    kit.circle(ctx, sx, sy - 12, 11, "hairBlack", outline="ink")
    kit.eyes(ctx, sx, sy - 13, 9, 4.5)


def sponge(ctx, w, h):
    kit.rounded_rect(ctx, 6, 22, w - 12, h - 30, kit.vertical(22, h, "yellow", "gold"), r=12, shadow=True)
    kit.rounded_rect(ctx, 6, 8, w - 12, 20, kit.vertical(8, 28, "lime", "green"), r=8)
    for x, y, r in [(22, 42, 4), (40, 54, 3), (58, 40, 5), (74, 56, 3), (30, 60, 3), (66, 50, 2)]:
        kit.circle(ctx, x, y, r, kit.darker("gold", 0.15), outline=None)


def brush(ctx, w, h):
    """A hand brush: wooden handle to the left, bristles to the right."""
    kit.rounded_rect(ctx, 4, h * 0.36, w * 0.5, h * 0.26, kit.vertical(0, h, "wood", "woodDark"), r=10, shadow=True)
    kit.circle(ctx, 16, h * 0.49, 5, "woodDark", outline=None)
    kit.rounded_rect(ctx, w * 0.45, h * 0.16, w * 0.5, h * 0.34, kit.vertical(0, h * 0.5, "red", "cherry"), r=8)
    for i in range(14):
        x = w * 0.48 + i * (w * 0.45 / 13)
        kit.line(ctx, [(x, h * 0.48), (x + 2, h * 0.92)], stroke="gold", width=4)


# --- the close-ups ----------------------------------------------------------------------------

def close_up(ctx, w, h):
    """The dim behind a close-up, so the child sees what is in front."""
    ctx.set_source_rgba(*kit.alpha("ink", 0.62))
    ctx.paint()


def chair_close_up(ctx, w, h):
    """The torn seat, big: its tear, on the backrest, sits at (190, 180) from the bottom left."""
    kit.rounded_rect(ctx, 70, 318, 240, 56, kit.darker(SEAT, 0.45), r=10, outline=None)
    kit.rounded_rect(ctx, 44, 10, 292, 254, kit.vertical(10, 264, kit.lighter(SEAT, 0.22), SEAT), r=70, shadow=True, gloss=True)
    for x in (118, 190, 262):
        kit.line(ctx, [(x, 40), (x, 236)], stroke=kit.alpha(kit.darker(SEAT, 0.3), 0.6), width=3)
    kit.rounded_rect(ctx, 22, 232, 336, 96, kit.vertical(232, 328, SEAT, kit.darker(SEAT, 0.2)), r=30)
    for x in (0, 336):
        kit.rounded_rect(ctx, x + 2, 150, 40, 190, kit.vertical(150, 340, "hairBlack", "ink"), r=14)


def chair_tear(ctx, w, h):
    _rip(ctx, w, h)


def spring(ctx, w, h):
    for i in range(6):
        y = h - 10 - i * 13
        kit.ellipse(ctx, w / 2 + (i % 2) * 3, y, w * 0.36, 7, kit.alpha("white", 0.0), outline="steel", line=5)
    kit.line(ctx, [(w / 2, h - 4), (w / 2, h - 12)], stroke="steel", width=5)


def stitches(ctx, w, h):
    """Cross stitches round the patch."""
    x0, y0, x1, y1 = 8, 8, w - 8, h - 8
    pts = []
    n = 7
    for i in range(n):
        t = (i + 0.5) / n
        pts += [(x0 + (x1 - x0) * t, y0), (x0 + (x1 - x0) * t, y1)]
    for i in range(5):
        t = (i + 0.5) / 5
        pts += [(x0, y0 + (y1 - y0) * t), (x1, y0 + (y1 - y0) * t)]
    for x, y in pts:
        kit.line(ctx, [(x - 6, y - 6), (x + 6, y + 6)], stroke="white", width=4)
        kit.line(ctx, [(x - 6, y + 6), (x + 6, y - 6)], stroke="white", width=4)


def tool_button(ctx, w, h, tool):
    kit.button(ctx, w, h, fill={"tweezers": "sky", "patch": "peach", "needle": "lilac"}[tool])
    cx, cy = w / 2, h / 2 - 2
    if tool == "tweezers":
        for side in (-1, 1):
            kit.shape(ctx, [("M", cx - 4, cy - 30), ("L", cx + 4, cy - 30), ("L", cx + side * 14 + 3, cy + 26), ("L", cx + side * 14 - 3, cy + 26), ("Z",)],
                      "silver", outline="steel", line=2.5)
        kit.rounded_rect(ctx, cx - 8, cy - 34, 16, 12, "steel", r=4)
    elif tool == "patch":
        _patch(ctx, cx - 28, cy - 22, 56, 44, 1)
    else:
        kit.line(ctx, [(cx - 26, cy + 22), (cx + 24, cy - 22)], stroke="silver", width=6)
        kit.circle(ctx, cx - 20, cy + 16, 4, kit.alpha("white", 0), outline="steel", line=2)
        kit.curve(ctx, (cx - 20, cy + 16), (cx - 40, cy - 10), (cx, cy - 30), (cx + 10, cy + 4), stroke="red", width=3)


def grid_cell(ctx, w, h):
    kit.rounded_rect(ctx, 6, 6, w - 12, h - 12, kit.vertical(6, h - 6, "white", "cream"), r=16, shadow=True)


PATCH_LOOKS = [("blue", "dots"), ("green", "stripes"), ("orange", "checks"), ("purple", "stars"), ("red", "hearts"), ("teal", "zigzag")]
THREADS = ["blue", "green", "orange", "purple", "red", "teal"]


def _patch(ctx, x, y, w, h, k):
    fill, motif = PATCH_LOOKS[(k - 1) % len(PATCH_LOOKS)]
    kit.rounded_rect(ctx, x, y, w, h, kit.vertical(y, y + h, kit.lighter(fill, 0.15), fill), r=min(w, h) * 0.14)
    ctx.save()
    kit.path_rounded_rect(ctx, x, y, w, h, min(w, h) * 0.14)
    ctx.clip()
    mark = kit.lighter(fill, 0.55)
    s = min(w, h) / 5
    if motif == "dots":
        for i in range(6):
            for j in range(4):
                kit.circle(ctx, x + s * 0.6 + i * s * 1.1, y + s * 0.7 + j * s * 1.2, s * 0.28, mark, outline=None)
    elif motif == "stripes":
        for i in range(-4, 10):
            kit.line(ctx, [(x + i * s, y), (x + i * s + h, y + h)], stroke=mark, width=s * 0.45)
    elif motif == "checks":
        for i in range(8):
            kit.line(ctx, [(x + i * s, y), (x + i * s, y + h)], stroke=kit.alpha(mark, 0.7), width=s * 0.35)
            kit.line(ctx, [(x, y + i * s), (x + w, y + i * s)], stroke=kit.alpha(mark, 0.7), width=s * 0.35)
    elif motif == "stars":
        for i in range(3):
            for j in range(2):
                kit.star(ctx, x + w * (0.2 + i * 0.3), y + h * (0.3 + j * 0.42), s * 0.6, "yellow", outline=None)
    elif motif == "hearts":
        for i in range(3):
            for j in range(2):
                kit.heart(ctx, x + w * (0.2 + i * 0.3), y + h * (0.3 + j * 0.42), s * 1.1, "pink", outline=None)
    else:
        for j in range(3):
            yy = y + h * (0.22 + j * 0.3)
            kit.line(ctx, [(x + w * t / 6, yy + (s * 0.5 if t % 2 else -s * 0.5)) for t in range(7)], stroke=mark, width=s * 0.35)
    ctx.restore()
    kit.rounded_rect(ctx, x + 5, y + 5, w - 10, h - 10, kit.alpha("white", 0), r=min(w, h) * 0.1, outline=kit.alpha("white", 0.8), line=1.5)


def patch(ctx, w, h, k):
    _patch(ctx, 4, 4, w - 8, h - 8, k)


def thread(ctx, w, h, k):
    """A length of thread hanging from the needle's eye at (12 %, 14 %) of the picture."""
    fill = THREADS[(k - 1) % len(THREADS)]
    x0, y0 = w * 0.12, h * 0.14
    ctx.save()
    ctx.new_path()
    ctx.move_to(x0, y0)
    ctx.curve_to(w * 0.5, h * 0.0, w * 0.3, h * 0.7, w * 0.55, h * 0.62)
    ctx.curve_to(w * 0.8, h * 0.55, w * 0.7, h * 0.95, w * 0.9, h * 0.88)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgba(*kit.colour(kit.darker(fill, 0.45)))
    ctx.set_line_width(8)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*kit.colour(fill))
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.restore()


def needle(ctx, w, h):
    """A silver needle lying flat: the eye at the left (26 px in, mid-height), the point
    at the right."""
    cy = h / 2
    kit.shape(ctx, [("M", 12, cy - 6), ("L", w - 40, cy - 4), ("L", w - 4, cy), ("L", w - 40, cy + 4), ("L", 12, cy + 6),
                    ("Q", 4, cy, 12, cy - 6), ("Z",)], kit.linear(0, cy - 6, 0, cy + 6, "white", "silver", "steel"), line=2.5)
    kit.ellipse(ctx, 26, cy, 8, 2.6, "ink", outline=None)


def tick(ctx, w, h):
    kit.button(ctx, w, h, fill="green", icon="check")


# --- the picture ------------------------------------------------------------------------------

# The canvas inside the frame, in picture pixels (y down); the scene's "dummy" covers it.
CANVAS = (20, 20, 360, 260)
PICTURE_COLOURS = ["sky", "green", "yellow", "red"]  # layer 1 … 4, as the pencils
STROKES = 12


def _region(ctx, layer):
    """The path of colour layer 1 sky, 2 hills, 3 sun, 4 house."""
    ctx.new_path()
    if layer == 1:
        ctx.rectangle(*CANVAS)  # the others are cut out of it by _clip_to
    elif layer == 2:
        _hills(ctx)
    elif layer == 3:
        ctx.arc(305, 82, 38, 0, 2 * math.pi)
    else:
        _house(ctx)


def _hills(ctx):
    x, y, w, h = CANVAS
    ctx.move_to(x, y + 180)
    ctx.curve_to(x + 90, y + 120, x + 170, y + 150, x + 210, y + 170)
    ctx.curve_to(x + 260, y + 140, x + 320, y + 130, x + w, y + 160)
    ctx.line_to(x + w, y + h)
    ctx.line_to(x, y + h)
    ctx.close_path()


def _house(ctx):
    ctx.move_to(92, 152)
    ctx.line_to(142, 104)
    ctx.line_to(192, 152)
    ctx.line_to(180, 152)
    ctx.line_to(180, 222)
    ctx.line_to(104, 222)
    ctx.line_to(104, 152)
    ctx.close_path()


def _clip_to(ctx, layer):
    """Clips to the layer's region (the sky leaves out the other three)."""
    x, y, w, h = CANVAS
    if layer == 1:
        ctx.new_path()
        ctx.rectangle(x, y, w, h)
        ctx.clip()
        for cut in (2, 3, 4):
            _region(ctx, cut)
            ctx.rectangle(0, 0, 400, 300)
            ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)  # everything but the cut
            ctx.clip()
            ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    else:
        _region(ctx, layer)
        ctx.clip()


def picture_frame(ctx, w, h):
    """The gilded frame and its white canvas."""
    kit.rounded_rect(ctx, 2, 2, w - 4, h - 4, kit.linear(0, 0, w, h, "gold", kit.lighter("gold", 0.3), "orange"), r=10, shadow=True)
    x, y, cw, ch = CANVAS
    kit.rounded_rect(ctx, x, y, cw, ch, "white", r=2, outline=kit.darker("gold", 0.35), line=3)


def picture_lines(ctx, w, h):
    """The drawing's outlines, over the colours."""
    ink = kit.alpha("ink", 0.9)
    for layer in (2, 3, 4):
        ctx.save()
        _region(ctx, layer)
        kit.stroke_now(ctx, ink, 3.5)
        ctx.restore()
    # the house's door and window, a cloud line and birds
    kit.rounded_rect(ctx, 130, 180, 24, 42, kit.alpha("white", 0), r=4, outline=ink, line=3)
    kit.rounded_rect(ctx, 156, 164, 18, 18, kit.alpha("white", 0), r=3, outline=ink, line=3)
    for bx, by in ((90, 60), (125, 48), (200, 70)):
        kit.curve(ctx, (bx - 12, by), (bx - 6, by - 8), (bx - 2, by - 8), (bx, by - 2), stroke=ink, width=2.5)
        kit.curve(ctx, (bx, by - 2), (bx + 2, by - 8), (bx + 6, by - 8), (bx + 12, by), stroke=ink, width=2.5)
    for k in range(8):
        a = math.radians(k * 45)
        kit.line(ctx, [(305 + math.cos(a) * 46, 82 + math.sin(a) * 46), (305 + math.cos(a) * 58, 82 + math.sin(a) * 58)], stroke=ink, width=3)


def colour_fill(ctx, w, h, layer):
    """The layer's region in a soft wash of its colour; it fades in as the pencil works."""
    ctx.save()
    _clip_to(ctx, layer)
    ctx.set_source_rgba(*kit.lighter(PICTURE_COLOURS[layer - 1], 0.3))
    ctx.paint()
    ctx.restore()


def colour_stroke(ctx, w, h, layer, index):
    """Crayon stroke number index of the layer: a band of zig-zag hatching across its
    region, the bands following each other from left to right."""
    x0, y0, x1, y1 = _region_extents(layer)
    band = (x1 - x0 + (y1 - y0)) / STROKES
    start = x0 - (y1 - y0) + index * band
    fill = PICTURE_COLOURS[layer - 1]
    ctx.save()
    _clip_to(ctx, layer)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.new_path()
    step = 7
    yy = y0 - 6
    ctx.move_to(start, yy)
    flip = False
    while yy < y1 + 6:
        yy += step
        flip = not flip
        ctx.line_to(start + (band * 1.9 if flip else 0) + (yy - y0), yy)
    ctx.set_source_rgba(*kit.colour(fill))
    ctx.set_line_width(9)
    ctx.stroke()
    ctx.restore()


def _region_extents(layer):
    c = cairo.Context(cairo.ImageSurface(cairo.FORMAT_A8, 1, 1))
    _region(c, layer)
    return c.fill_extents()


def pencil(ctx, w, h, layer):
    """A coloured pencil standing on its point (the point at the bottom middle)."""
    fill = PICTURE_COLOURS[layer - 1]
    cx = w / 2
    bw = w * 0.46
    top, cone = 10, h - 44
    kit.rounded_rect(ctx, cx - bw / 2, top, bw, 18, "pink", r=6)
    kit.rounded_rect(ctx, cx - bw / 2, top + 14, bw, 8, "silver", r=2)
    kit.rounded_rect(ctx, cx - bw / 2, top + 20, bw, cone - top - 20, kit.linear(cx - bw / 2, 0, cx + bw / 2, 0, kit.lighter(fill, 0.3), fill, kit.darker(fill, 0.15)), r=3)
    kit.polygon(ctx, [(cx - bw / 2, cone), (cx + bw / 2, cone), (cx, h - 6)], "sand")
    kit.polygon(ctx, [(cx - bw * 0.18, h - 20), (cx + bw * 0.18, h - 20), (cx, h - 6)], fill, outline=kit.darker(fill, 0.4), line=2)


# --- the pillows -------------------------------------------------------------------------------

PILLOWS = ["pink", "sky", "yellow", "mint"]


def pillow_basket(ctx, w, h):
    kit.rounded_rect(ctx, 6, 18, w - 12, h - 24, kit.vertical(18, h, "wood", "woodDark"), r=26, shadow=True)
    for i in range(12):
        x = 30 + i * (w - 60) / 11
        kit.line(ctx, [(x, 30), (x + 6, h - 14)], stroke=kit.alpha("woodDark", 0.8), width=3)
    for j in range(3):
        kit.line(ctx, [(20, 40 + j * 24), (w - 20, 40 + j * 24)], stroke=kit.alpha("brown", 0.6), width=3)
    kit.rounded_rect(ctx, 0, 10, w, 20, "woodDark", r=10)


def pillow(ctx, w, h, n):
    fill = PILLOWS[(n - 1) % len(PILLOWS)]
    kit.shape(ctx, [("M", 8, 10), ("Q", w / 2, 22, w - 8, 10), ("Q", w - 20, h / 2, w - 8, h - 10), ("Q", w / 2, h - 22, 8, h - 10),
                    ("Q", 20, h / 2, 8, 10), ("Z",)], kit.radial(w * 0.45, h * 0.4, w * 0.6, kit.lighter(fill, 0.4), fill), shadow=True)
    if n % 2:
        kit.star(ctx, w / 2, h / 2, 13, "white", outline=None)
    else:
        kit.heart(ctx, w / 2, h / 2, 24, "white", outline=None)


# --- the panel --------------------------------------------------------------------------------

def panel_button(ctx, w, h):
    kit.button(ctx, w, h, fill="cream")


def panel_glow(ctx, w, h):
    kit.glow(ctx, w / 2, h / 2, w / 2, "yellow")


def panel_icon(ctx, w, h, icon):
    s = w / 66
    ctx.save()
    ctx.scale(s, s)
    if icon == "bin":
        ctx.translate(13, 8)
        ctx.scale(0.27, 0.3)
        bin_body(ctx, 150, 160)
    elif icon == "sponge":
        ctx.translate(5, 10)
        ctx.scale(0.58, 0.62)
        sponge(ctx, 96, 72)
    elif icon == "chair":
        _seat(ctx, 33, 34, 48, 52)
        kit.line(ctx, [(14, 54), (52, 16)], stroke="silver", width=4)
    elif icon == "picture":
        ctx.translate(5, 10)
        ctx.scale(0.14, 0.15)
        picture_frame(ctx, 400, 300)
        for layer in (1, 2, 3, 4):
            colour_fill(ctx, 400, 300, layer)
        picture_lines(ctx, 400, 300)
    else:
        ctx.translate(6, 14)
        ctx.scale(0.6, 0.6)
        pillow(ctx, 90, 70, 1)
    ctx.restore()


# --- the girl in her apron, in parts ---------------------------------------------------------------

HAIR = "hairBrown"
APRON = "teal"


def girl_legs(ctx, w, h):
    kit.legs(ctx, 6, 0, w - 12, h - 2, trousers="navy", shoes="ink")


def girl_body(ctx, w, h):
    kit.body(ctx, 4, 2, w - 8, h - 6, clothes=APRON, style="apron")


def girl_arm(ctx, w, h):
    kit.arm(ctx, 3, 2, w - 6, h - 4, sleeve=APRON)


def girl_head(ctx, w, h):
    """Her head, the neck at the bottom middle."""
    kit.girl_head(ctx, w / 2, 70, 36, HAIR, "ponytail")


def girl_smile(ctx, w, h):
    """The wide smile she shows when a job is done, over her usual one."""
    kit.ellipse(ctx, w / 2, h / 2, w * 0.48, h * 0.5, "skin", outline=None)
    kit.mouth(ctx, w / 2, h / 2 - 2, w * 0.7, "grin")
