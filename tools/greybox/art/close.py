"""close.py: the art of mini-game 10, closing time — the cinema's front at dusk, its door
(open, shut, and in six colours), the key board and the key, the sign board in six
designs, the car in six colours with its wheels and mud, the shower, the pump, the paint
brush in six colours, the grids' cells, the tool bar's icons, and the girl in her uniform
in parts the timeline moves.
Depends on: kit (palette, line weight, shapes, faces and figures).
"""
import math

import kit

# The six colours of the door, the brush and the car, in grid order 1 … 6.
COLOURS = ["red", "blue", "green", "yellow", "purple", "pink"]
BOARD_LOOKS = [  # board fill, trim, decoration
    ("wood", "woodDark", "planks"), ("red", "gold", "stars"), ("navy", "yellow", "moon"),
    ("green", "white", "hearts"), ("pink", "white", "flowers"), ("yellow", "orange", "stripes"),
]
DOOR_W, DOOR_H = 180, 250


def _pick(index):
    return COLOURS[(index - 1) % len(COLOURS)]


# --- the cinema's front ------------------------------------------------------------------

def background(ctx, w, h):
    kit.sky(ctx, w, h, top="night", bottom="plum")
    for i, (x, y) in enumerate([(80, 40), (210, 90), (350, 30), (640, 60), (760, 25), (900, 80), (560, 110)]):
        kit.sparkle(ctx, x, y, 6 + i % 3 * 2, "yellow")
    kit.circle(ctx, 60, 45, 26, "cream", outline=None)
    kit.circle(ctx, 72, 37, 22, "night", outline=None)
    # the building
    kit.rounded_rect(ctx, 150, 70, 680, 470, kit.vertical(70, 540, "velvet", kit.darker("velvet", 0.25)), r=8, shadow=True)
    for x in range(170, 820, 60):
        kit.line(ctx, [(x, 150), (x, 520)], stroke=kit.alpha("ink", 0.12), width=2)
    # the canopy over the door, where the sign board hangs, with its bulbs
    kit.rounded_rect(ctx, 300, 36, 368, 68, kit.vertical(36, 104, "gold", "orange"), r=16, shadow=True)
    for i in range(14):
        kit.circle(ctx, 312 + i * 26.5, 112, 6, "yellow", outline=kit.darker("gold"))
    # the blade sign with the cinema's name
    kit.rounded_rect(ctx, 772, 120, 50, 330, kit.vertical(120, 450, "gold", "orange"), r=14, shadow=True)
    kit.text(ctx, "C\nI\nN\nE\nM\nA", 776, 130, 42, 310, fill="white", outline="cherry")
    # posters either side of the door
    for x, tint in ((195, "teal"), (640, "purple")):
        kit.rounded_rect(ctx, x, 180, 120, 170, "gold", r=6)
        kit.rounded_rect(ctx, x + 10, 190, 100, 150, kit.vertical(190, 340, kit.lighter(tint), tint), r=4, outline=None)
        kit.star(ctx, x + 60, 245, 26, "yellow")
        kit.ellipse(ctx, x + 60, 310, 34, 12, kit.alpha("white", 0.6), outline=None)
    # the door frame (the door itself is its own sprite at its centre, (484, 265) from the top)
    kit.rounded_rect(ctx, 484 - DOOR_W / 2 - 16, 265 - DOOR_H / 2 - 16, DOOR_W + 32, DOOR_H + 20, "woodDark", r=10)
    # pavement and street
    kit.rounded_rect(ctx, -10, 515, w + 20, 50, kit.vertical(515, 565, "silver", "grey"), r=0)
    for x in range(0, w, 80):
        kit.line(ctx, [(x, 518), (x - 12, 562)], stroke=kit.alpha("ink", 0.2), width=2)
    kit.rounded_rect(ctx, -10, 565, w + 20, 90, "steel", r=0, outline=None)
    for x in range(30, w, 140):
        kit.rounded_rect(ctx, x, 600, 70, 10, "white", r=5, outline=None)


def _door_panel(ctx, w, h, fill, keyhole=True):
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.linear(0, 0, w, 0, kit.lighter(fill, 0.15), fill, kit.darker(fill, 0.12)), r=8)
    for px, py in ((18, 18), (w / 2 + 6, 18), (18, h / 2 + 4), (w / 2 + 6, h / 2 + 4)):
        kit.rounded_rect(ctx, px, py, w / 2 - 24, h / 2 - 30, kit.alpha(kit.darker(fill, 0.15), 0.5), r=6, outline=kit.darker(fill, 0.3), line=2.5)
    kit.line(ctx, [(w / 2, 10), (w / 2, h - 10)], stroke=kit.darker(fill, 0.35), width=3)
    if keyhole:
        # the lock the key turns in, at (146, 125) from the top left
        kit.circle(ctx, 146, 115, 12, "gold")
        kit.circle(ctx, 146, 112, 4, "ink", outline=None)
        kit.polygon(ctx, [(143, 113), (149, 113), (151, 123), (141, 123)], "ink", outline=None)
        kit.rounded_rect(ctx, 128, 132, 36, 10, "gold", r=5)


def door_open(ctx, w, h):
    """The doorway with the light of the foyer inside and the door leaf swung open."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.radial(w / 2, h * 0.45, h * 0.6, "cream", "gold", "orange"), r=8)
    kit.rounded_rect(ctx, 30, h - 70, w - 60, 60, kit.alpha("velvet", 0.7), r=6, outline=None)
    kit.polygon(ctx, [(6, 6), (34, 22), (34, h - 18), (6, h - 6)], kit.linear(0, 0, 34, 0, "woodDark", "wood"))


def door_shut(ctx, w, h):
    _door_panel(ctx, w, h, "wood")


def door_colour(ctx, w, h, index):
    """The painted layer: the shut door in colour index, shown as the brush paints it."""
    _door_panel(ctx, w, h, _pick(index))


# --- the key board and the key --------------------------------------------------------------

def _key(ctx, x, y, s, fill):
    kit.circle(ctx, x, y, s * 0.28, fill, gloss=True)
    kit.circle(ctx, x, y, s * 0.1, kit.alpha("white", 0.0), outline=kit.darker(fill, 0.4))
    kit.rounded_rect(ctx, x + s * 0.2, y - s * 0.07, s * 0.75, s * 0.14, fill, r=s * 0.05)
    kit.rounded_rect(ctx, x + s * 0.62, y + s * 0.02, s * 0.1, s * 0.18, fill, r=2)
    kit.rounded_rect(ctx, x + s * 0.8, y + s * 0.02, s * 0.1, s * 0.24, fill, r=2)


def key_screen(ctx, w, h):
    kit.rounded_rect(ctx, 8, 8, w - 16, h - 16, kit.vertical(8, h - 8, "wood", "woodDark"), r=24, shadow=True)
    kit.rounded_rect(ctx, 30, 30, w - 60, h - 60, kit.alpha("cream", 0.35), r=16, outline=None)
    # hooks: three other keys, and the right key's hook (the key itself is a sprite there)
    for i, (fill, tilt) in enumerate((("silver", -8), ("brown", 6), ("blue", -4))):
        x = 70 + i * 70
        kit.circle(ctx, x, 70, 7, "steel")
        ctx.save()
        ctx.translate(x, 120)
        ctx.rotate(math.radians(90 + tilt))
        _key(ctx, -40, 0, 90, fill)
        ctx.restore()
    kit.circle(ctx, 290, 70, 7, "steel")


def key(ctx, w, h):
    """The right key: golden, bow to the left."""
    _key(ctx, 28, h / 2, 80, "gold")


# --- grids and the done button ----------------------------------------------------------------

def grid_panel(ctx, w, h):
    kit.rounded_rect(ctx, 6, 6, w - 12, h - 14, kit.vertical(6, h, "cream", "paper"), r=26, shadow=True)


def _tile(ctx, w, h):
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, "white", r=16, shadow=4)


def door_cell(ctx, w, h, index):
    _tile(ctx, w, h)
    fill = _pick(index)
    kit.rounded_rect(ctx, w * 0.3, h * 0.18, w * 0.4, h * 0.64, kit.linear(0, 0, w, 0, kit.lighter(fill), fill), r=5)
    kit.circle(ctx, w * 0.62, h * 0.5, 3.5, "gold", outline=None)


def _small_car(ctx, cx, cy, s, fill):
    kit.shape(ctx, [("M", cx - s * 0.5, cy + s * 0.12), ("L", cx - s * 0.46, cy - s * 0.08), ("Q", cx - s * 0.3, cy - s * 0.12, cx - s * 0.18, cy - s * 0.3),
                    ("L", cx + s * 0.18, cy - s * 0.3), ("Q", cx + s * 0.3, cy - s * 0.12, cx + s * 0.48, cy - s * 0.08),
                    ("L", cx + s * 0.5, cy + s * 0.12), ("Z",)], fill)
    kit.rounded_rect(ctx, cx - s * 0.14, cy - s * 0.26, s * 0.26, s * 0.14, "glass", r=3, outline=None)
    for dx in (-0.28, 0.28):
        kit.circle(ctx, cx + s * dx, cy + s * 0.14, s * 0.1, "hairBlack")


def car_cell(ctx, w, h, index):
    _tile(ctx, w, h)
    _small_car(ctx, w / 2, h * 0.55, w * 0.78, _pick(index))


def _board(ctx, x, y, w, h, look, words=True):
    fill, trim, deco = look
    kit.rounded_rect(ctx, x, y, w, h, kit.vertical(y, y + h, kit.lighter(fill, 0.1), fill), r=min(w, h) * 0.18)
    kit.rounded_rect(ctx, x + w * 0.05, y + h * 0.08, w * 0.9, h * 0.84, kit.alpha("white", 0.0), r=min(w, h) * 0.14, outline=trim, line=kit.LINE * 0.8)
    if deco == "planks":
        for i in range(1, 4):
            kit.line(ctx, [(x + 8, y + h * i / 4), (x + w - 8, y + h * i / 4)], stroke=kit.alpha("woodDark", 0.5), width=2)
    elif deco == "stars":
        for px in (0.12, 0.88):
            kit.star(ctx, x + w * px, y + h * 0.5, h * 0.16, trim)
    elif deco == "moon":
        kit.circle(ctx, x + w * 0.12, y + h * 0.5, h * 0.16, trim, outline=None)
        kit.circle(ctx, x + w * 0.14, y + h * 0.45, h * 0.13, fill, outline=None)
        kit.sparkle(ctx, x + w * 0.88, y + h * 0.5, h * 0.12, trim)
    elif deco == "hearts":
        for px in (0.12, 0.88):
            kit.heart(ctx, x + w * px, y + h * 0.5, h * 0.26, trim)
    elif deco == "flowers":
        for px in (0.12, 0.88):
            for a in range(5):
                ang = a * 2 * math.pi / 5
                kit.circle(ctx, x + w * px + math.cos(ang) * h * 0.09, y + h * 0.5 + math.sin(ang) * h * 0.09, h * 0.07, trim, outline=None)
            kit.circle(ctx, x + w * px, y + h * 0.5, h * 0.06, "yellow", outline=None)
    elif deco == "stripes":
        for i in range(6):
            kit.line(ctx, [(x + 10 + i * w / 6, y + h - 8), (x + 30 + i * w / 6, y + h - 20)], stroke=trim, width=4)
    if words:
        kit.text(ctx, "CLOSED", x + w * 0.2, y + h * 0.22, w * 0.6, h * 0.5, fill="white", outline="ink")


def board_cell(ctx, w, h, index):
    _tile(ctx, w, h)
    _board(ctx, w * 0.12, h * 0.3, w * 0.76, h * 0.42, BOARD_LOOKS[(index - 1) % 6], words=False)


def board_design(ctx, w, h, index):
    """The sign over the door in design index, with the word the girl wrote."""
    kit.line(ctx, [(w * 0.25, 2), (w * 0.25, 14)], stroke="steel", width=3)
    kit.line(ctx, [(w * 0.75, 2), (w * 0.75, 14)], stroke="steel", width=3)
    _board(ctx, 6, 12, w - 12, h - 18, BOARD_LOOKS[(index - 1) % 6])


def tick(ctx, w, h):
    kit.button(ctx, w, h, fill="green", icon="check")


# --- the sign board close-up and the pen ---------------------------------------------------------

def board_screen(ctx, w, h):
    """An easel with a blank white board; "CLOSED" appears on it as the pen writes."""
    for x0, x1 in ((110, 70), (w - 110, w - 70)):
        kit.line(ctx, [(x0, 40), (x1, h - 6)], stroke="woodDark", width=12)
    kit.rounded_rect(ctx, 40, 30, w - 80, h - 110, "wood", r=18, shadow=True)
    kit.rounded_rect(ctx, 60, 48, w - 120, h - 146, "white", r=10)
    kit.rounded_rect(ctx, 50, h - 92, w - 100, 18, "woodDark", r=8)


def board_text(ctx, w, h):
    kit.text(ctx, "CLOSED", 4, 4, w - 8, h - 8, fill="blue", outline="navy")


def pen(ctx, w, h):
    """A fat marker, cap end up, tip at the bottom."""
    kit.rounded_rect(ctx, w * 0.2, 6, w * 0.6, h * 0.72, kit.linear(0, 0, w, 0, kit.lighter("blue"), "blue", "navy"), r=w * 0.2, gloss=True)
    kit.rounded_rect(ctx, w * 0.2, 6, w * 0.6, h * 0.22, "navy", r=w * 0.2)
    kit.polygon(ctx, [(w * 0.24, h * 0.76), (w * 0.76, h * 0.76), (w * 0.58, h * 0.92), (w * 0.42, h * 0.92)], "silver")
    kit.polygon(ctx, [(w * 0.42, h * 0.92), (w * 0.58, h * 0.92), (w * 0.5, h - 4)], "navy")


# --- the brush ---------------------------------------------------------------------------------

def brush(ctx, w, h, index):
    """A paint brush, handle up, its bristles dipped in colour index."""
    fill = _pick(index)
    kit.rounded_rect(ctx, w * 0.36, 4, w * 0.28, h * 0.5, kit.linear(0, 0, w, 0, "wood", "woodDark"), r=w * 0.14)
    kit.circle(ctx, w / 2, h * 0.1, w * 0.06, "woodDark", outline=None)
    kit.rounded_rect(ctx, w * 0.22, h * 0.5, w * 0.56, h * 0.14, kit.linear(0, 0, w, 0, "silver", "steel"), r=4)
    kit.shape(ctx, [("M", w * 0.2, h * 0.63), ("L", w * 0.8, h * 0.63), ("Q", w * 0.86, h * 0.9, w * 0.5, h - 4),
                    ("Q", w * 0.14, h * 0.9, w * 0.2, h * 0.63), ("Z",)], "sand")
    kit.shape(ctx, [("M", w * 0.2, h * 0.76), ("Q", w * 0.5, h * 0.72, w * 0.82, h * 0.76), ("Q", w * 0.86, h * 0.9, w * 0.5, h - 4),
                    ("Q", w * 0.14, h * 0.9, w * 0.2, h * 0.76), ("Z",)], fill, gloss=True)
    kit.circle(ctx, w * 0.62, h - 10, 5, fill)


# --- the car, its wheels, its mud ---------------------------------------------------------------

def _car(ctx, w, h, fill):
    body = [("M", 14, h - 46), ("L", 18, h - 96), ("Q", 40, h - 104, 96, h - 108), ("L", 138, h - 166),
            ("Q", 150, h - 174, 170, h - 174), ("L", 270, h - 174), ("Q", 292, h - 172, 304, h - 156),
            ("L", 336, h - 108), ("Q", 384, h - 104, 390, h - 86), ("L", 392, h - 46), ("Z",)]
    kit.shape(ctx, body, kit.vertical(h - 174, h - 40, kit.lighter(fill, 0.25), fill), shadow=True, gloss=True)
    kit.shape(ctx, [("M", 150, h - 110), ("L", 178, h - 160), ("L", 228, h - 160), ("L", 228, h - 110), ("Z",)], "glass")
    kit.shape(ctx, [("M", 240, h - 110), ("L", 240, h - 160), ("L", 266, h - 160), ("L", 312, h - 110), ("Z",)], "glass")
    kit.rounded_rect(ctx, 236, h - 100, 20, 6, kit.darker(fill, 0.3), r=3, outline=None)
    kit.rounded_rect(ctx, 374, h - 96, 18, 14, "yellow", r=4)
    kit.rounded_rect(ctx, 10, h - 92, 14, 14, "red", r=4)
    # wheel arches; the wheels are sprites of their own
    for cx in (90, 320):
        kit.circle(ctx, cx, h - 35, 44, kit.darker(fill, 0.45), outline=None)


def car_plain(ctx, w, h):
    _car(ctx, w, h, "grey")


def car_colour(ctx, w, h, index):
    _car(ctx, w, h, _pick(index))


def wheel(ctx, w, h):
    kit.circle(ctx, w / 2, h / 2, w / 2 - 4, "hairBlack")
    kit.circle(ctx, w / 2, h / 2, w * 0.24, kit.radial(w / 2, h / 2, w * 0.24, "white", "silver", "steel"))
    for a in range(5):
        ang = a * 2 * math.pi / 5
        kit.circle(ctx, w / 2 + math.cos(ang) * w * 0.13, h / 2 + math.sin(ang) * w * 0.13, 3, "steel", outline=None)


def mud(ctx, w, h):
    for i, (x, y, r) in enumerate([(40, 70, 26), (95, 50, 20), (150, 78, 30), (210, 44, 18), (260, 70, 28), (320, 55, 22), (120, 92, 14), (290, 95, 12)]):
        kit.ellipse(ctx, x, y, r * 1.3, r, kit.alpha("brown", 0.85), outline=None)
        kit.circle(ctx, x + r, y - r * 0.8, r * 0.25, kit.alpha("brown", 0.8), outline=None)


# --- the shower and the pump ---------------------------------------------------------------------

def shower(ctx, w, h):
    kit.line(ctx, [(w * 0.9, h * 0.1), (w * 0.75, h * 0.4), (w * 0.6, h * 0.5)], stroke="teal", width=10)
    kit.ellipse(ctx, w * 0.45, h * 0.6, w * 0.32, h * 0.22, kit.linear(0, 0, w, 0, "silver", "steel"), gloss=True)
    for i in range(5):
        kit.circle(ctx, w * (0.28 + i * 0.085), h * 0.72, 3, "navy", outline=None)


def drops(ctx, w, h):
    for i, (x, y) in enumerate([(20, 20), (50, 10), (80, 25), (35, 60), (65, 55), (95, 65), (25, 100), (55, 95), (85, 110)]):
        kit.shape(ctx, [("M", x, y - 12), ("Q", x + 9, y + 2, x, y + 8), ("Q", x - 9, y + 2, x, y - 12), ("Z",)], "water")


def pump(ctx, w, h):
    kit.rounded_rect(ctx, w * 0.1, h - 22, w * 0.8, 18, "ink", r=6)
    kit.rounded_rect(ctx, w * 0.3, h * 0.12, w * 0.4, h * 0.76, kit.linear(0, 0, w, 0, kit.lighter("red"), "red", "cherry"), r=w * 0.15, gloss=True)
    kit.circle(ctx, w * 0.5, h * 0.5, w * 0.13, "white")
    kit.line(ctx, [(w * 0.5, h * 0.5), (w * 0.58, h * 0.44)], stroke="ink", width=2.5)
    kit.curve(ctx, (w * 0.7, h * 0.8), (w * 0.98, h * 0.75), (w * 0.98, h * 0.3), (w * 0.85, h * 0.2), stroke="hairBlack", width=6)


def pump_handle(ctx, w, h):
    kit.rounded_rect(ctx, w * 0.44, h * 0.3, w * 0.12, h * 0.7, "steel", r=3)
    kit.rounded_rect(ctx, 4, 4, w - 8, h * 0.36, "hairBlack", r=8)


# --- the tool bar's icons -------------------------------------------------------------------

def icon(ctx, w, h, tool):
    kit.circle(ctx, w / 2, h / 2, w / 2 - 4, kit.radial(w / 2, h * 0.4, w / 2, "white", "sky"))
    if tool == "key":
        _key(ctx, w * 0.22, h / 2, w * 0.62, "gold")
    elif tool == "paint":
        kit.rounded_rect(ctx, w * 0.46, h * 0.16, w * 0.1, h * 0.36, "wood", r=3)
        kit.shape(ctx, [("M", w * 0.38, h * 0.5), ("L", w * 0.64, h * 0.5), ("Q", w * 0.66, h * 0.75, w * 0.51, h * 0.82), ("Q", w * 0.36, h * 0.75, w * 0.38, h * 0.5), ("Z",)], "red")
    elif tool == "board":
        _board(ctx, w * 0.16, h * 0.3, w * 0.68, h * 0.4, BOARD_LOOKS[1], words=False)
    elif tool == "shower":
        kit.ellipse(ctx, w * 0.46, h * 0.4, w * 0.24, h * 0.14, "silver")
        for i in range(3):
            kit.circle(ctx, w * (0.36 + i * 0.1), h * (0.62 + i % 2 * 0.08), 4, "water")
    elif tool == "pump":
        kit.rounded_rect(ctx, w * 0.38, h * 0.24, w * 0.24, h * 0.52, "red", r=6)
        kit.rounded_rect(ctx, w * 0.26, h * 0.16, w * 0.48, h * 0.1, "hairBlack", r=4)
        kit.rounded_rect(ctx, w * 0.28, h * 0.74, w * 0.44, h * 0.08, "ink", r=3)


# --- the girl in her uniform, in parts -------------------------------------------------------

HAIR = "hairBrown"
UNIFORM = "cherry"


def girl_legs(ctx, w, h):
    kit.legs(ctx, 4, 0, w - 8, h - 2, trousers="navy", shoes="ink")


def girl_arm(ctx, w, h):
    kit.arm(ctx, 3, 2, w - 6, h - 4, sleeve=UNIFORM)


def girl_body(ctx, w, h):
    kit.body(ctx, 4, 2, w - 8, h - 6, clothes=UNIFORM, style="uniform")


def girl_hair_back(ctx, w, h):
    kit.hair(ctx, w / 2, 75, 50, HAIR, "ponytail", "back")


def girl_face(ctx, w, h):
    kit.face(ctx, w / 2, 60, 48, 52)


def girl_eyes(ctx, w, h):
    kit.eyes(ctx, w / 2, h / 2, 38, 10)


def girl_mouth(ctx, w, h, mood="smile"):
    kit.mouth(ctx, w / 2, h / 2, w * 0.7, mood)


def girl_hair_front(ctx, w, h):
    kit.hair(ctx, w / 2, 72, 50, HAIR, "ponytail", "front")


def girl_cap(ctx, w, h):
    kit.ellipse(ctx, w / 2, h * 0.62, w * 0.46, h * 0.3, UNIFORM)
    kit.rounded_rect(ctx, w * 0.2, h * 0.14, w * 0.6, h * 0.5, kit.vertical(0, h, kit.lighter(UNIFORM), UNIFORM), r=14, gloss=True)
    kit.star(ctx, w / 2, h * 0.4, h * 0.16, "gold")
