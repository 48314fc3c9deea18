"""spa.py: the pictures of mini-game 3, the spa.

Holds: the room (wall with a shelf of towels, window, curtains, plant, counter), the tools
(tweezer, pimple remover, wax brush and pot, mask brush and bowl, strip, the tool tray),
the palette buttons, board, tiles and tick, the lips and earrings the girl can wear, and
the girl's face in parts whose states the game switches (stray hairs, pimples, lip hair,
wax, mask, lips, earrings, towel).
Depends on: kit.py (palette, line weight, shapes, face helpers).

Each function draws one picture filling its w x h surface (pixels, y down); the numbered
series take index = the entry's number (1 ... 6).
"""
import math

import cairo

import kit

# The six lipsticks and six earrings of the palettes, in the order of their entries.
LIPSTICKS = ["red", "pink", "orange", "purple", "velvet", "teal"]
EARRINGS = [("hoop", "gold"), ("pearl", "white"), ("star", "yellow"), ("heart", "red"),
            ("gem", "blue"), ("flower", "pink")]
NATURAL_LIPS = "#d98a86"
WAX = "#f5b62e"
MASK = "#8cc66b"
HAIR = "hairDark"


# --- the room --------------------------------------------------------------------------------

def background(ctx, w, h):
    """A calm pink spa wall with soft tiles and a shelf of rolled towels and candles."""
    ctx.set_source(kit.vertical(0, h, "#f7e3f0", "#fbeef3"))
    ctx.paint()
    for y in range(0, h, 80):
        kit.line(ctx, [(0, y), (w, y)], stroke=kit.alpha("white", 0.7), width=2)
    for x in range(0, w, 80):
        kit.line(ctx, [(x, 0), (x, h)], stroke=kit.alpha("white", 0.7), width=2)
    shelf_y = 118
    for i, c in enumerate(["mint", "pink", "white", "lilac"]):
        _rolled_towel(ctx, 470 + i * 62, shelf_y - 24, c)
    _candle(ctx, 735, shelf_y, "peach")
    _candle(ctx, 775, shelf_y, "lilac")
    kit.rounded_rect(ctx, 440, shelf_y, 380, 16, kit.vertical(shelf_y, shelf_y + 16, "wood", "woodDark"), r=5, shadow=6)


def _rolled_towel(ctx, cx, cy, fill):
    kit.ellipse(ctx, cx, cy, 28, 22, kit.radial(cx - 8, cy - 8, 34, kit.lighter(fill, 0.3), fill), shadow=4)
    kit.arc(ctx, cx, cy, 13, 0, 300, stroke=kit.darker(fill, 0.18), width=3)
    kit.arc(ctx, cx, cy, 5, 0, 300, stroke=kit.darker(fill, 0.18), width=3)


def _candle(ctx, cx, base, fill):
    kit.rounded_rect(ctx, cx - 12, base - 38, 24, 38, kit.linear(cx - 12, 0, cx + 12, 0, kit.lighter(fill, 0.3), fill), r=5)
    kit.glow(ctx, cx, base - 50, 16, "yellow", 0.6)
    kit.shape(ctx, [("M", cx, base - 60), ("Q", cx + 8, base - 48, cx, base - 41), ("Q", cx - 8, base - 48, cx, base - 60), ("Z",)],
              "orange", outline="cherry", line=2)


def window(ctx, w, h):
    """A window onto a sunny sky."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, "wood", r=10, shadow=6)
    ctx.save()
    kit.path_rounded_rect(ctx, 18, 18, w - 36, h - 36, 6)
    ctx.clip()
    ctx.set_source(kit.vertical(18, h - 18, "sky", "#e8f7ff"))
    ctx.paint()
    kit.cloud(ctx, w * 0.32, h * 0.38, 70)
    kit.cloud(ctx, w * 0.72, h * 0.6, 54)
    kit.circle(ctx, w * 0.8, h * 0.26, 16, "yellow", outline="gold")
    ctx.restore()
    kit.line(ctx, [(w / 2, 18), (w / 2, h - 18)], stroke="woodDark", width=8)
    kit.line(ctx, [(18, h / 2), (w - 18, h / 2)], stroke="woodDark", width=8)


def curtain(ctx, w, h):
    """A pink curtain hanging from its top edge, gathered in soft folds."""
    folds = 4
    cmds = [("M", 4, 2), ("L", w - 4, 2), ("L", w - 4, h - 18)]
    for i in range(folds, 0, -1):
        x0, x1 = w * i / folds, w * (i - 1) / folds
        cmds.append(("Q", (x0 + x1) / 2, h + 4, max(4, x1), h - 18))
    cmds.append(("Z",))
    fill = kit.linear(0, 0, w, 0, *[("pink" if i % 2 else kit.lighter("pink", 0.35)) for i in range(folds * 2 + 1)])
    kit.shape(ctx, cmds, fill, outline=kit.darker("pink", 0.3))
    kit.rounded_rect(ctx, 2, 2, w - 4, 14, "rose", r=5)


def plant(ctx, w, h):
    """A leafy plant in a terracotta pot."""
    leaves = [(-0.32, 0.35, -35), (0.3, 0.32, 35), (-0.1, 0.18, -10), (0.12, 0.22, 15), (0.0, 0.42, 0)]
    for dx, dy, turn in leaves:
        ctx.save()
        ctx.translate(w / 2 + dx * w, h * dy + 20)
        ctx.rotate(math.radians(turn))
        kit.ellipse(ctx, 0, 0, w * 0.16, h * 0.2, kit.radial(-6, -10, h * 0.22, "lime", "leaf"))
        kit.line(ctx, [(0, -h * 0.16), (0, h * 0.16)], stroke=kit.darker("leaf", 0.2), width=2)
        ctx.restore()
    kit.shape(ctx, [("M", w * 0.2, h * 0.62), ("L", w * 0.8, h * 0.62), ("L", w * 0.7, h - 4), ("L", w * 0.3, h - 4), ("Z",)],
              kit.linear(0, 0, w, 0, "peach", "#d9784c"), shadow=5)
    kit.rounded_rect(ctx, w * 0.15, h * 0.6, w * 0.7, 14, "#e08a5a", r=4)


def counter(ctx, w, h):
    """The spa counter in front of the girl."""
    kit.wood_planks(ctx, 0, 14, w, h - 14, "wood", planks=3)
    kit.rounded_rect(ctx, 0, 0, w, 20, kit.vertical(0, 20, kit.lighter("wood", 0.3), "wood"), r=6)


def tool_board(ctx, w, h):
    """The white tray the tools rest on, a cushion under each of them."""
    kit.rounded_rect(ctx, 6, 6, w - 12, h - 14, kit.vertical(6, h, "white", "cream"), r=26, outline="mint", shadow=8)
    for y in (112, 232, 312):  # under the tweezer, the remover and the strip
        kit.ellipse(ctx, w / 2, y, w * 0.32, 10, kit.alpha("pink", 0.5), outline=None)


# --- the tools -------------------------------------------------------------------------------

def tweezer(ctx, w, h):
    """Silver tweezers joined at the top, their tips meeting at the bottom middle."""
    cx = w / 2
    for side in (-1, 1):
        kit.shape(ctx, [("M", cx + side * 3, 10), ("Q", cx + side * 22, h * 0.4, cx + side * 3, h - 4),
                        ("L", cx + side * 1, h - 6), ("Q", cx + side * 12, h * 0.4, cx, 12), ("Z",)],
                  kit.linear(cx - 20, 0, cx + 20, 0, "silver", "steel", "silver"), outline="steel", line=2.5)
        kit.rounded_rect(ctx, cx + side * 13 - 5, h * 0.32, 10, h * 0.18, "pink", r=4, line=2)
    kit.rounded_rect(ctx, cx - 9, 4, 18, 14, "steel", r=6, line=2.5)


def plucked_hair(ctx, w, h):
    """One dark hair caught in the tweezer."""
    kit.curve(ctx, (w / 2, h - 2), (w * 0.1, h * 0.6), (w * 0.9, h * 0.4), (w / 2, 2), stroke=HAIR, width=3)


def pimple_remover(ctx, w, h):
    """A pink handle with a steel stick and a small loop at the bottom."""
    cx = w / 2
    kit.rounded_rect(ctx, cx - 3, h * 0.45, 6, h * 0.45, "steel", r=3, line=2)
    kit.circle(ctx, cx, h - 12, 8, None, outline="steel", line=4)
    kit.rounded_rect(ctx, cx - 13, 4, 26, h * 0.5, kit.linear(cx - 13, 0, cx + 13, 0, kit.lighter("pink", 0.3), "rose"),
                     r=12, gloss=True)


def _brush(ctx, w, h, handle, bristles, dip):
    """A paint brush standing up: a handle at the top, its bristles dipped in `dip` below."""
    cx = w / 2
    kit.rounded_rect(ctx, cx - 9, 4, 18, h * 0.55, kit.linear(cx - 9, 0, cx + 9, 0, kit.lighter(handle, 0.3), handle), r=9, gloss=True)
    kit.rounded_rect(ctx, cx - 13, h * 0.55, 26, 16, "silver", r=3)
    kit.shape(ctx, [("M", cx - 13, h * 0.55 + 14), ("L", cx + 13, h * 0.55 + 14), ("Q", cx + 18, h - 12, cx, h - 4),
                    ("Q", cx - 18, h - 12, cx - 13, h * 0.55 + 14), ("Z",)], bristles)
    kit.shape(ctx, [("M", cx - 15, h - 24), ("Q", cx, h - 32, cx + 15, h - 24), ("Q", cx + 14, h - 8, cx, h - 3),
                    ("Q", cx - 14, h - 8, cx - 15, h - 24), ("Z",)], kit.radial(cx - 4, h - 20, 16, kit.lighter(dip, 0.4), dip),
              gloss=True)


def wax_brush(ctx, w, h):
    _brush(ctx, w, h, "wood", "sand", WAX)


def mask_brush(ctx, w, h):
    _brush(ctx, w, h, "white", "cream", MASK)


def wax_pot(ctx, w, h):
    """A glass pot full of golden wax."""
    kit.rounded_rect(ctx, 6, 14, w - 12, h - 18, kit.alpha("glass", 0.95), r=12, outline="steel", shadow=5)
    kit.rounded_rect(ctx, 12, 22, w - 24, h - 32, kit.vertical(22, h, kit.lighter(WAX, 0.3), WAX), r=9, outline=None, gloss=True)
    kit.ellipse(ctx, w / 2, 16, w / 2 - 6, 8, kit.lighter(WAX, 0.2), outline=kit.darker(WAX, 0.2), line=2.5)


def mask_bowl(ctx, w, h):
    """A bowl of green face mask with two cucumber slices."""
    kit.shape(ctx, [("M", 4, 16), ("L", w - 4, 16), ("Q", w - 10, h - 2, w / 2, h - 3), ("Q", 10, h - 2, 4, 16), ("Z",)],
              kit.vertical(16, h, "white", "silver"), shadow=5)
    kit.ellipse(ctx, w / 2, 16, w / 2 - 4, 10, kit.radial(w / 2, 12, w / 2, kit.lighter(MASK, 0.3), MASK))
    for x in (w * 0.34, w * 0.64):
        kit.circle(ctx, x, 14, 8, "lime", outline="leaf", line=2)
        kit.circle(ctx, x, 14, 4, kit.lighter("lime", 0.5), outline=None)


def _strip_shape(ctx, w, h):
    kit.path_rounded_rect(ctx, 8, h / 2 - 19, w - 16, 38, 12)


def strip(ctx, w, h):
    """A white cloth wax strip with a tab to pull it by."""
    kit.paint(ctx, lambda c: _strip_shape(c, w, h), kit.vertical(h / 2 - 19, h / 2 + 19, "white", "cream"),
              outline="grey", shadow=4)
    for x in range(22, w - 20, 10):
        kit.line(ctx, [(x, h / 2 - 12), (x, h / 2 + 12)], stroke=kit.alpha("grey", 0.35), width=1.5)
    kit.rounded_rect(ctx, w - 26, h / 2 - 12, 14, 24, "sky", r=4, line=2)


def strip_wax(ctx, w, h):
    """What the pulled strip carries away: the wax and the little hairs stuck in it."""
    kit.ellipse(ctx, w / 2 - 6, h / 2, w * 0.34, 13, kit.alpha(WAX, 0.85), outline=None)
    for i in range(9):
        x = w * 0.26 + i * w * 0.05
        kit.line(ctx, [(x, h / 2 - 7 + (i % 2) * 5), (x + 4, h / 2 + 3)], stroke=HAIR, width=2)


# --- the palettes ----------------------------------------------------------------------------

def _lipstick(ctx, cx, cy, s, fill):
    """A lipstick tube s tall centred on (cx, cy): gold case, coloured bullet cut aslant."""
    cw = s * 0.34
    kit.rounded_rect(ctx, cx - cw / 2, cy, cw, s * 0.5, kit.linear(cx - cw / 2, 0, cx + cw / 2, 0, "yellow", "gold"), r=3, line=2.5)
    kit.rounded_rect(ctx, cx - cw / 2 + 3, cy - s * 0.12, cw - 6, s * 0.14, "silver", r=2, line=2)
    kit.polygon(ctx, [(cx - cw / 2 + 4, cy - s * 0.1), (cx + cw / 2 - 4, cy - s * 0.1), (cx + cw / 2 - 4, cy - s * 0.38),
                      (cx - cw / 2 + 4, cy - s * 0.5)], fill, line=2.5, gloss=True)


def lipstick_button(ctx, w, h):
    kit.button(ctx, w, h, fill="rose")
    _lipstick(ctx, w / 2, h / 2 + 2, h * 0.62, "red")


def earring_button(ctx, w, h):
    kit.button(ctx, w, h, fill="purple")
    _earring(ctx, w / 2, h / 2 + 4, h * 0.5, "heart", "pink")


def palette_board(ctx, w, h):
    """The board the palette entries sit on."""
    kit.rounded_rect(ctx, 6, 6, w - 12, h - 14, kit.vertical(6, h, "cream", "paper"), r=28, outline="rose", line=kit.LINE * 1.5, shadow=8)
    for x, y in ((24, 24), (w - 24, 24), (24, h - 30), (w - 24, h - 30)):
        kit.star(ctx, x, y, 8, "gold", line=2)


def _tile(ctx, w, h):
    kit.rounded_rect(ctx, 5, 5, w - 10, h - 12, kit.vertical(5, h, "white", "cream"), r=16, outline="lilac", shadow=4)


def palette_lipstick(ctx, w, h, index=1):
    """Palette entry `index`: a lipstick of its colour on a tile."""
    _tile(ctx, w, h)
    fill = LIPSTICKS[index - 1]
    kit.ellipse(ctx, w * 0.7, h * 0.7, 11, 7, kit.alpha(fill, 0.6), outline=None)
    _lipstick(ctx, w * 0.45, h * 0.52, h * 0.7, fill)


def palette_earring(ctx, w, h, index=1):
    """Palette entry `index`: the earring it gives, large on a tile."""
    _tile(ctx, w, h)
    kind, fill = EARRINGS[index - 1]
    _earring(ctx, w / 2, h / 2, h * 0.55, kind, fill)


def tick(ctx, w, h):
    kit.button(ctx, w, h, fill="green", icon="check")


# --- what the girl wears -----------------------------------------------------------------------

def _lips_shape(ctx, w, h, smile):
    cx, cy = w / 2, h / 2
    if smile:
        kit.path_commands(ctx, [("M", 3, cy - 5), ("Q", cx, cy - 3, w - 3, cy - 5), ("Q", w - 10, h - 2, cx, h - 2),
                                ("Q", 10, h - 2, 3, cy - 5), ("Z",)])
        return
    kit.path_commands(ctx, [("M", 3, cy), ("Q", cx * 0.5, 1, cx, cy - 4), ("Q", cx * 1.5, 1, w - 3, cy),
                            ("Q", cx, h + 4, 3, cy), ("Z",)])


def _lips(ctx, w, h, fill, smile):
    kit.paint(ctx, lambda c: _lips_shape(c, w, h, smile), kit.vertical(0, h, kit.lighter(fill, 0.15), fill),
              outline=kit.darker(fill, 0.3), line=2.5, gloss=True)
    cy = h / 2
    if smile:
        kit.rounded_rect(ctx, 12, cy - 3, w - 24, 6, "white", r=3, outline=None)
    else:
        kit.curve(ctx, (6, cy), (w * 0.35, cy + 3), (w * 0.65, cy + 3), (w - 6, cy), stroke=kit.darker(fill, 0.35), width=2)


def lips(ctx, w, h, index=None):
    """Closed lips: the girl's own (no index) or lipstick `index`."""
    _lips(ctx, w, h, LIPSTICKS[index - 1] if index else NATURAL_LIPS, smile=False)


def lips_smile(ctx, w, h, index=None):
    """The same lips in a smile."""
    _lips(ctx, w, h, LIPSTICKS[index - 1] if index else NATURAL_LIPS, smile=True)


def _earring(ctx, cx, cy, s, kind, fill):
    """An earring s tall centred on (cx, cy), hanging from a small hook at its top."""
    top = cy - s / 2
    kit.arc(ctx, cx, top + s * 0.08, s * 0.08, 180, 360, stroke="gold", width=2.5)
    body_y = cy + s * 0.1
    r = s * 0.36
    if kind == "hoop":
        kit.circle(ctx, cx, body_y, r, None, outline=kit.darker(fill, 0.25), line=s * 0.16)
        kit.circle(ctx, cx, body_y, r, None, outline=kit.lighter(fill, 0.2), line=s * 0.09)
    elif kind == "pearl":
        kit.line(ctx, [(cx, top + s * 0.1), (cx, body_y - r)], stroke="gold", width=2.5)
        kit.circle(ctx, cx, body_y, r, kit.radial(cx - r * 0.3, body_y - r * 0.3, r * 1.3, "white", "#efe6da"), outline="grey", line=2)
    elif kind == "star":
        kit.star(ctx, cx, body_y, r * 1.1, fill, line=2, gloss=True)
    elif kind == "heart":
        kit.heart(ctx, cx, body_y, r * 2.1, fill, line=2, gloss=True)
    elif kind == "gem":
        kit.polygon(ctx, [(cx, body_y - r * 1.1), (cx + r * 0.8, body_y), (cx, body_y + r * 1.2), (cx - r * 0.8, body_y)],
                    kit.linear(cx - r, 0, cx + r, 0, kit.lighter(fill, 0.5), fill), line=2, gloss=True)
    elif kind == "flower":
        for i in range(5):
            a = math.radians(i * 72 - 90)
            kit.circle(ctx, cx + r * 0.55 * math.cos(a), body_y + r * 0.55 * math.sin(a), r * 0.45, fill, line=2)
        kit.circle(ctx, cx, body_y, r * 0.35, "yellow", line=2)
    else:
        raise ValueError(f"unknown earring {kind!r}")


def earring(ctx, w, h, index=None):
    """Earring `index`, or without one the small gold studs she wears at first."""
    if index is None:
        kit.circle(ctx, w / 2, h * 0.3, min(w, h) * 0.28, kit.radial(w * 0.4, h * 0.25, w * 0.4, "yellow", "gold"), line=2, gloss=True)
        return
    kind, fill = EARRINGS[index - 1]
    _earring(ctx, w / 2, h / 2, h - 4, kind, fill)


# --- the girl's face, in parts ---------------------------------------------------------------

FACE_RX, FACE_RY = 88, 102


def robe(ctx, w, h):
    """Her shoulders in a white spa robe, the skin showing in its V."""
    cx = w / 2
    kit.shape(ctx, [("M", 10, h), ("Q", 8, 30, 70, 20), ("L", w - 70, 20), ("Q", w - 8, 30, w - 10, h), ("Z",)],
              kit.vertical(0, h, "white", "#eef2f5"), outline="grey")
    kit.polygon(ctx, [(cx - 34, 18), (cx + 34, 18), (cx, h * 0.7)], kit.vertical(0, h * 0.7, "skin", kit.darker("skin", 0.06)), outline=None)
    for side in (-1, 1):
        kit.shape(ctx, [("M", cx + side * 36, 16), ("L", cx, h * 0.74), ("L", cx + side * 18, h * 0.74), ("L", cx + side * 52, 20), ("Z",)],
                  "mint", line=2.5)


def neck(ctx, w, h):
    kit.rounded_rect(ctx, 6, 0, w - 12, h - 2, kit.linear(6, 0, w - 6, 0, kit.darker("skin", 0.08), "skin", kit.darker("skin", 0.08)),
                     r=10, outline=None)


def hair_back(ctx, w, h):
    """Her long hair behind the head."""
    kit.hair(ctx, w / 2, 150, FACE_RX * 1.08, "hairBrown", "long", "back")


def ear(ctx, w, h):
    kit.ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 3, "skin")
    kit.arc(ctx, w / 2 + 2, h / 2, w * 0.22, 120, 250, stroke=kit.darker("skin", 0.25), width=2.5)


def face(ctx, w, h):
    """The bare face: oval, cheeks, eyebrows and a little nose (eyes and lips are parts)."""
    cx, cy = w / 2, h / 2
    kit.face(ctx, cx, cy, FACE_RX, FACE_RY, ears=False)
    kit.brows(ctx, cx, cy - 48, 80, 36, "hairBrown")
    kit.curve(ctx, (cx - 4, cy + 4), (cx - 7, cy + 14), (cx - 3, cy + 16), (cx + 5, cy + 14), stroke=kit.darker("skin", 0.3), width=2.5)


def eyes(ctx, w, h):
    kit.eyes(ctx, w / 2, h / 2, 80, 15, iris="irisBlue")


def stray_hair(ctx, w, h):
    """A stray, curly hair sticking up from the eyebrow: plainly out of place."""
    kit.curve(ctx, (w * 0.3, h - 2), (w * 0.1, h * 0.4), (w * 0.9, h * 0.6), (w * 0.7, 3), stroke=HAIR, width=3.2)
    kit.curve(ctx, (w * 0.55, h - 2), (w * 0.8, h * 0.5), (w * 0.25, h * 0.45), (w * 0.35, 5), stroke=HAIR, width=2.6)


def pimple(ctx, w, h):
    """A red pimple with a white tip."""
    r = min(w, h) / 2 - 2
    kit.circle(ctx, w / 2, h / 2, r, kit.radial(w / 2 - 2, h / 2 - 2, r * 1.3, "#ff8a80", "red"), outline="cherry", line=2)
    kit.circle(ctx, w / 2 - 1, h / 2 - 2, r * 0.32, "cream", outline=None)


def hair_lips(ctx, w, h):
    """A fuzz of short dark hairs over the upper lip."""
    for i in range(16):
        x = 6 + i * (w - 12) / 15
        dip = abs(i - 7.5) / 7.5
        kit.line(ctx, [(x, h * 0.35 + dip * 4), (x + 2 - (i % 3), h - 3 - dip * 3)], stroke=kit.alpha("hairBrown", 0.9), width=2)


def wax(ctx, w, h):
    """A glossy layer of warm golden wax."""
    kit.ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 3, kit.alpha(WAX, 0.9), outline=kit.darker(WAX, 0.2), line=2.5, gloss=True)


def mask(ctx, w, h):
    """A green face mask over the face, leaving the eyes and the mouth free."""
    cx, cy = w / 2, h / 2
    kit.ellipse(ctx, cx, cy, w / 2 - 4, h / 2 - 4, kit.radial(cx - 20, cy - 30, h * 0.6, kit.lighter(MASK, 0.25), MASK), line=3)
    for i in range(18):
        a, d = i * 2.4, 0.25 + (i % 5) * 0.13
        kit.circle(ctx, cx + math.cos(a) * w * d * 0.8, cy + math.sin(a) * h * d * 0.8, 3, kit.lighter(MASK, 0.45), outline=None)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    for side in (-1, 1):
        kit.path_ellipse(ctx, cx + side * 40, cy - 8, 24, 19)
        ctx.fill()
    kit.path_ellipse(ctx, cx, cy + 66, 36, 18)
    ctx.fill()
    ctx.restore()


def towel(ctx, w, h):
    """A soft towel wrapped round her hair, rolled into a band over the forehead."""
    line_c = kit.darker("mint", 0.3)
    kit.shape(ctx, [("M", 10, h - 18), ("Q", -2, 8, w / 2, 6), ("Q", w + 2, 8, w - 10, h - 18), ("Q", w / 2, h * 0.5, 10, h - 18), ("Z",)],
              kit.radial(w * 0.4, h * 0.2, w * 0.7, "white", "mint"), outline=line_c, shadow=4)
    for x in (w * 0.32, w * 0.5, w * 0.68):
        kit.curve(ctx, (x, 14), (x - 10, h * 0.25), (x + 10, h * 0.4), (x, h * 0.52), stroke=kit.alpha(line_c, 0.5), width=2)
    ctx.new_path()
    ctx.move_to(14, h - 14)
    ctx.curve_to(w * 0.3, h * 0.55, w * 0.7, h * 0.55, w - 14, h - 14)
    kit.stroke_now(ctx, line_c, 22)
    ctx.new_path()
    ctx.move_to(14, h - 14)
    ctx.curve_to(w * 0.3, h * 0.55, w * 0.7, h * 0.55, w - 14, h - 14)
    kit.stroke_now(ctx, kit.lighter("mint", 0.3), 15)
