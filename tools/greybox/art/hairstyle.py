"""hairstyle.py: the hair salon's drawings (mini-game 4).

Holds: the salon (wall, mirror, floor, side table, towel stool, tool trolley, brush shelf)
and its chair; the cloth folded and as a cape; the tools (shampoo, towel, comb, scissors
and their working blades, shower with its water, dryer with its air, colour brush); the
scrubbing hands and cut locks; the style and colour buttons, the pointing hand, the style
grid, its six cells and the tick; the girl in parts — face, neck, body, arms, legs, and
her hair in layers (back, fringe, long ends, tangle, foam, water drops), the six styles
and their colour layers; the colour-mixing panel (shade, table, bowl, liquid, stream,
three bottles, spoon).
Depends on: kit (palette, line weight, shapes, faces and figures).

Every function draws on a transparent w x h picture, y down. The girl's hair pictures all
frame the same face: FACE_R is its half width, and each hair function places the face's
centre where its sprite puts it in the scene files.
"""
import math
import random

import cairo

import kit

FACE_R = 56                     # the face's half width; the face is FACE_R * 1.05 high
BACK = 1.2                      # the hair behind the face reaches this much further out
HAIR = "hairBrown"              # her own colour
DYE = (181, 92, 240)            # the colour mixed in the bowl
BOTTLES = ["rose", "purple", "white"]
STYLE_ACCENTS = ["pink", "rose", "yellow", "teal", "blue", "gold"]


# --- the room ---------------------------------------------------------------------------------

def salon(ctx, w, h):
    """The salon: a pink striped wall, a round mirror with bulbs behind the chair, a shelf of
    bottles, a chequered floor, the side table, the towel stool, the trolley and the brush
    shelf on the right."""
    ctx.set_source(kit.vertical(0, h, kit.lighter("pink", 0.55), kit.lighter("rose", 0.45)))
    ctx.paint()
    for x in range(0, w, 48):
        kit.rounded_rect(ctx, x + 16, 0, 16, h, kit.alpha("white", 0.18), r=0, outline=None)
    floor_top = h - 150
    kit.rounded_rect(ctx, 0, floor_top, w, 150, "cream", r=0, outline=None)
    for col in range(w // 48 + 1):
        for row in range(4):
            if (col + row) % 2 == 0:
                kit.rounded_rect(ctx, col * 48, floor_top + row * 38, 48, 38, kit.alpha("lilac", 0.55), r=0, outline=None)
    kit.rounded_rect(ctx, 0, floor_top - 10, w, 12, "plum", r=0, outline=None)
    _mirror(ctx, 470, 150, 170, 140)
    _bottle_shelf(ctx, 690, 170)
    _hook_panel(ctx, 30, 70, 160, 300)
    _side_table(ctx, 150, h - 40, 125)
    _stool(ctx, 543, h - 30)
    _trolley(ctx, 650, h - 250, 160, 245)
    _brush_shelf(ctx, 858, h - 110)


def _mirror(ctx, cx, cy, rx, ry):
    kit.ellipse(ctx, cx, cy, rx + 16, ry + 16, kit.vertical(cy - ry, cy + ry, "gold", kit.darker("gold", 0.2)), shadow=True)
    kit.ellipse(ctx, cx, cy, rx, ry, kit.radial(cx - rx * 0.3, cy - ry * 0.4, rx * 1.6, "white", "glass", "sky"))
    for k in range(3):
        x0 = cx - rx * 0.55 + k * 26
        kit.line(ctx, [(x0, cy - ry * 0.45), (x0 + 40, cy - ry * 0.85)], stroke=kit.alpha("white", 0.8), width=8)
    for i in range(12):
        a = math.radians(i * 30)
        bx, by = cx + (rx + 16) * math.cos(a), cy + (ry + 16) * math.sin(a)
        kit.glow(ctx, bx, by, 14, "yellow", 0.7)
        kit.circle(ctx, bx, by, 6, "cream", outline="gold", line=2)


def _bottle_shelf(ctx, x, y):
    for i, c in enumerate(["mint", "pink", "sky", "lilac", "gold"]):
        bx = x + i * 34
        kit.rounded_rect(ctx, bx, y - 40 - (i % 2) * 10, 24, 40 + (i % 2) * 10, c, r=6)
        kit.rounded_rect(ctx, bx + 7, y - 50 - (i % 2) * 10, 10, 12, "white", r=3)
    kit.rounded_rect(ctx, x - 12, y, 190, 14, kit.vertical(y, y + 14, "wood", "woodDark"), r=4, shadow=6)


def _hook_panel(ctx, x, y, w, h):
    """The wall panel on the left where the shower and the dryer hang."""
    kit.rounded_rect(ctx, x, y, w, h, kit.alpha("white", 0.55), r=24, outline=kit.alpha("plum", 0.5), line=3)
    for hy in (y + 52, y + 190):
        kit.circle(ctx, x + w / 2, hy, 8, "silver")


def _side_table(ctx, cx, top, w):
    kit.rounded_rect(ctx, cx - 8, top, 16, 40, "woodDark", r=4)
    kit.ellipse(ctx, cx, top, w / 2, 12, kit.vertical(top - 12, top + 12, "wood", "woodDark"), shadow=6)


def _stool(ctx, cx, top):
    kit.rounded_rect(ctx, cx - 46, top, 92, 14, "teal", r=6, shadow=6)
    for dx in (-34, 24):
        kit.rounded_rect(ctx, cx + dx, top + 12, 10, 20, kit.darker("teal", 0.2), r=3)


def _trolley(ctx, x, y, w, h):
    """A two-shelf trolley: the scissors on the top shelf, the comb on the bottom one."""
    for px in (x + 8, x + w - 20):
        kit.rounded_rect(ctx, px, y, 12, h - 18, "silver", r=5)
    for sy in (y + 40, y + h - 52):
        kit.rounded_rect(ctx, x, sy, w, 14, kit.vertical(sy, sy + 14, "white", "silver"), r=5, shadow=6)
    for wx in (x + 14, x + w - 14):
        kit.circle(ctx, wx, y + h - 9, 9, "steel")


def _brush_shelf(ctx, x, y):
    kit.rounded_rect(ctx, x, y, 80, 12, kit.vertical(y, y + 12, "wood", "woodDark"), r=4, shadow=6)
    kit.polygon(ctx, [(x + 60, y + 12), (x + 72, y + 12), (x + 72, y + 36)], "woodDark")


def chair(ctx, w, h):
    """The salon chair seen from the front: a high back with a headrest, armrests, the seat
    and its round foot."""
    cx = w / 2
    kit.rounded_rect(ctx, cx - 14, h - 70, 28, 52, "steel", r=6)
    kit.ellipse(ctx, cx, h - 18, 80, 14, kit.vertical(h - 32, h - 4, "silver", "steel"), shadow=True)
    back = kit.vertical(0, h, kit.lighter("plum", 0.2), kit.darker("plum", 0.1))
    kit.rounded_rect(ctx, cx - 66, 6, 132, 60, back, r=28)
    kit.rounded_rect(ctx, cx - 18, 62, 36, 24, "steel", r=6)
    kit.rounded_rect(ctx, cx - 110, 80, 220, 170, back, r=40, shadow=True)
    for side in (-1, 1):
        kit.rounded_rect(ctx, cx + side * 118 - 30, 170, 60, 30, kit.darker("plum", 0.05), r=14)
    kit.rounded_rect(ctx, cx - 120, 230, 240, 50, kit.vertical(230, 280, kit.lighter("plum", 0.25), "plum"), r=22)


# --- the cloth ----------------------------------------------------------------------------------

CAPE = "sky"


def cloth_folded(ctx, w, h):
    """The cape folded in a neat pile."""
    for i, dy in enumerate((h * 0.62, h * 0.36, h * 0.1)):
        fill = kit.vertical(dy, dy + h * 0.3, kit.lighter(CAPE, 0.15 + 0.1 * i), CAPE)
        kit.rounded_rect(ctx, 6, dy, w - 12, h * 0.28, fill, r=10)
        for k in range(4):
            kit.circle(ctx, 20 + k * (w - 40) / 3, dy + h * 0.14, 3.5, kit.alpha("white", 0.9), outline=None)


def cloth_cape(ctx, w, h):
    """The cape round her shoulders: white dots on blue, a collar round the neck."""
    cx = w / 2
    cmds = [("M", cx - 40, 8), ("C", cx - 100, 14, cx - w / 2 + 6, h * 0.4, 6, h - 8), ("L", w - 6, h - 8),
            ("C", w - 6, h * 0.4, cx + 100, 14, cx + 40, 8), ("Q", cx, 26, cx - 40, 8), ("Z",)]
    kit.shape(ctx, cmds, kit.vertical(0, h, kit.lighter(CAPE, 0.2), kit.darker(CAPE, 0.05)), shadow=8)
    ctx.save()
    kit.path_commands(ctx, cmds)
    ctx.clip()
    rnd = random.Random(4)
    for _ in range(40):
        kit.circle(ctx, rnd.uniform(0, w), rnd.uniform(20, h), 4, kit.alpha("white", 0.85), outline=None)
    for k in range(1, 4):
        kit.curve(ctx, (cx - 30 * k, 40), (cx - 40 * k, h * 0.5), (cx - 45 * k, h * 0.7), (cx - 50 * k, h - 10),
                  stroke=kit.alpha(kit.darker(CAPE, 0.3), 0.4), width=3)
        kit.curve(ctx, (cx + 30 * k, 40), (cx + 40 * k, h * 0.5), (cx + 45 * k, h * 0.7), (cx + 50 * k, h - 10),
                  stroke=kit.alpha(kit.darker(CAPE, 0.3), 0.4), width=3)
    ctx.restore()
    kit.shape(ctx, [("M", cx - 44, 8), ("Q", cx, 40, cx + 44, 8), ("Q", cx, 26, cx - 44, 8), ("Z",)], "white")


# --- the tools ------------------------------------------------------------------------------------

def shampoo_bottle(ctx, w, h):
    """A shampoo bottle with a pump and a bubble label."""
    cx = w / 2
    kit.rounded_rect(ctx, cx - 5, 4, 24, 8, "white", r=3)
    kit.rounded_rect(ctx, cx - 5, 8, 10, 22, "white", r=3)
    kit.rounded_rect(ctx, cx - 14, 26, 28, 14, "silver", r=4)
    body = kit.linear(4, 0, w - 4, 0, kit.lighter("mint", 0.3), "mint", kit.darker("mint", 0.15))
    kit.rounded_rect(ctx, 4, 38, w - 8, h - 42, body, r=18, gloss=True)
    kit.rounded_rect(ctx, 12, 62, w - 24, 44, "white", r=10)
    for bx, by, r in ((cx - 9, 80, 9), (cx + 7, 74, 7), (cx + 5, 92, 6)):
        kit.circle(ctx, bx, by, r, kit.alpha("sky", 0.7), outline="blue", line=2)


def towel(ctx, w, h):
    """A folded pink towel with stripes."""
    for i, dy in enumerate((h * 0.5, h * 0.08)):
        kit.rounded_rect(ctx, 4, dy, w - 8, h * 0.42, kit.vertical(dy, dy + h * 0.42, kit.lighter("pink", 0.2), "pink"), r=14)
        for sx in (0.2, 0.27):
            kit.rounded_rect(ctx, w * sx, dy + 4, 5, h * 0.42 - 8, "white", r=2, outline=None)


def comb(ctx, w, h):
    """A wide-tooth comb, teeth down."""
    kit.comb(ctx, 2, 2, w - 4, h - 4, fill="gold")


def scissors_icon(ctx, w, h):
    """Closed scissors lying down, rings on the left."""
    for dy, fill in ((-1, "rose"), (1, "rose")):
        kit.ellipse(ctx, 22, h / 2 + dy * 16, 16, 12, None, outline=fill, line=7)
    kit.polygon(ctx, [(36, h / 2 - 10), (w - 6, h / 2 - 2), (w - 8, h / 2 + 2), (36, h / 2 + 2)], "silver")
    kit.polygon(ctx, [(36, h / 2 + 10), (w - 6, h / 2 + 2), (w - 8, h / 2 - 2), (36, h / 2 - 2)], kit.lighter("silver", 0.2))
    kit.circle(ctx, 46, h / 2, 5, "steel")


def blade(ctx, w, h):
    """One blade of the working scissors: a ring at the left, the pivot a third in."""
    kit.ellipse(ctx, 18, h / 2, 13, 10, None, outline="rose", line=6)
    kit.polygon(ctx, [(30, h / 2 - 6), (w - 4, h / 2 - 1), (w - 6, h / 2 + 4), (30, h / 2 + 6)], "silver")


def screw(ctx, w, h):
    kit.circle(ctx, w / 2, h / 2, w / 2 - 2, "steel", line=2)


def colour_brush(ctx, w, h):
    """A tinting brush standing up: a long handle and flat bristles with colour on them."""
    cx = w / 2
    kit.rounded_rect(ctx, cx - 7, 60, 14, h - 64, "ink", r=7)
    kit.rounded_rect(ctx, cx - 16, 42, 32, 22, "silver", r=5)
    kit.shape(ctx, [("M", cx - 22, 44), ("L", cx - 26, 6), ("Q", cx, 0, cx + 26, 6), ("L", cx + 22, 44), ("Z",)], "cream")
    kit.shape(ctx, [("M", cx - 25, 18), ("L", cx - 26, 6), ("Q", cx, 0, cx + 26, 6), ("L", cx + 25, 18), ("Z",)], DYE)


def shower(ctx, w, h):
    """A hand shower hanging head down: the hose, the handle and the spray face at the bottom."""
    cx = w / 2
    kit.curve(ctx, (cx - 4, 6), (cx - 40, 4), (8, 20), (4, 50), stroke="steel", width=8)
    kit.rounded_rect(ctx, cx - 9, 2, 18, h * 0.5, kit.linear(cx - 9, 0, cx + 9, 0, "white", "silver"), r=8)
    kit.ellipse(ctx, cx, h * 0.62, w * 0.42, h * 0.2, kit.vertical(h * 0.45, h * 0.8, "white", "silver"), gloss=True)
    kit.ellipse(ctx, cx, h * 0.74, w * 0.34, h * 0.08, "steel")
    for i in range(-3, 4):
        kit.circle(ctx, cx + i * 8, h * 0.74, 2, "ink", outline=None)


def shower_water(ctx, w, h):
    """Water falling in streaks and drops."""
    for i in range(7):
        x0 = w * (0.16 + i * 0.11)
        x1 = w / 2 + (x0 - w / 2) * 1.6
        kit.line(ctx, [(x0, 2), (x1, h - 18)], stroke=kit.alpha("water", 0.75), width=5)
    rnd = random.Random(7)
    for _ in range(10):
        x, y = rnd.uniform(8, w - 8), rnd.uniform(h * 0.4, h - 6)
        _drop(ctx, x, y, 4)


def _drop(ctx, x, y, r, fill="water"):
    kit.shape(ctx, [("M", x, y - r * 2.2), ("C", x + r * 1.2, y - r * 0.6, x + r, y + r, x, y + r),
                    ("C", x - r, y + r, x - r * 1.2, y - r * 0.6, x, y - r * 2.2), ("Z",)], fill, line=2)
    kit.circle(ctx, x - r * 0.35, y - r * 0.2, r * 0.3, "white", outline=None)


def dryer(ctx, w, h):
    """A hair dryer pointing right: the body, the nozzle and the handle down."""
    body = kit.vertical(8, 70, kit.lighter("rose", 0.25), kit.darker("rose", 0.1))
    kit.rounded_rect(ctx, 52, 52, 26, h - 56, kit.darker("rose", 0.1), r=10)
    kit.ellipse(ctx, 44, 40, 38, 32, body, gloss=True)
    kit.rounded_rect(ctx, 60, 24, w - 66, 32, body, r=10)
    kit.rounded_rect(ctx, w - 14, 20, 10, 40, "steel", r=4)
    for i in range(3):
        kit.line(ctx, [(30 + i * 10, 26), (30 + i * 10, 54)], stroke=kit.alpha("white", 0.6), width=3)


def dryer_air(ctx, w, h):
    """Warm air blowing: wavy lines to the right."""
    for i, y in enumerate((h * 0.25, h * 0.5, h * 0.75)):
        pts = [(4 + t * (w - 8), y + math.sin(t * 2 * math.pi + i) * 6) for t in [k / 16 for k in range(17)]]
        kit.line(ctx, pts, stroke=kit.alpha("white", 0.9), width=6)
        kit.line(ctx, pts, stroke=kit.alpha("orange", 0.5), width=2)


def scrub_hands(ctx, w, h):
    """Two hands scrubbing, seen from above, with a little foam."""
    for cx in (w * 0.28, w * 0.72):
        kit.ellipse(ctx, cx, h * 0.55, w * 0.17, h * 0.32, "skin")
        for k in range(4):
            kit.rounded_rect(ctx, cx - w * 0.13 + k * w * 0.07, h * 0.05, w * 0.055, h * 0.4, "skin", r=6)
    for bx, by, r in ((w * 0.5, h * 0.3, 12), (w * 0.45, h * 0.7, 9), (w * 0.1, h * 0.3, 8), (w * 0.9, h * 0.35, 9)):
        kit.circle(ctx, bx, by, r, kit.alpha("white", 0.9), outline=kit.alpha("sky", 0.8), line=2)


def hair_lock(ctx, w, h):
    """A cut lock falling."""
    kit.shape(ctx, [("M", w * 0.5, 2), ("C", w, h * 0.3, 0, h * 0.6, w * 0.5, h - 2), ("C", w * 0.2, h * 0.6, w * 0.9, h * 0.35, w * 0.5, 2),
                    ("Z",)], HAIR, line=2)


# --- buttons and the grid -------------------------------------------------------------------------

def style_button(ctx, w, h):
    """The button that opens the styles: a round pink button with a little styled head."""
    kit.button(ctx, w, h, fill="pink")
    kit.girl_head(ctx, w / 2, h * 0.52, w * 0.2, style="bun")


def colour_button(ctx, w, h):
    """The button that opens the colours: three drops of the bottles' colours."""
    kit.button(ctx, w, h, fill="lilac")
    for i, c in enumerate(BOTTLES):
        _drop(ctx, w * (0.32 + 0.18 * i), h * (0.56 - 0.04 * (i % 2)), 8, c)


def pointer(ctx, w, h):
    """The hint hand, pointing left at the hair."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-math.pi / 2)
    ctx.translate(-w / 2, -h / 2)
    kit.pointing_hand(ctx, 8, 4, w - 16, h - 8)
    ctx.restore()


def grid_panel(ctx, w, h):
    """The card the six styles sit on."""
    kit.rounded_rect(ctx, 6, 6, w - 12, h - 14, kit.vertical(0, h, "cream", kit.lighter("pink", 0.6)), r=28, shadow=True,
                     outline="plum", line=5)
    for i in range(5):
        kit.star(ctx, 24 + i * (w - 48) / 4, 24, 7, "gold", line=2)


def tick(ctx, w, h):
    kit.button(ctx, w, h, fill="green", icon="check")


def style_cell(ctx, w, h, style=0):
    """A cell of the grid: the girl's head in that style on a card of the style's colour."""
    accent = STYLE_ACCENTS[style]
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.vertical(0, h, "white", kit.lighter(accent, 0.55)), r=16, outline=accent, line=4)
    r = w * 0.2
    cx, cy = w / 2, h * 0.56
    _style_hair(ctx, cx, cy, r, style, HAIR, "back")
    kit.face(ctx, cx, cy, r, r * 1.05)
    kit.eyes(ctx, cx, cy + r * 0.05, r * 0.8, r * 0.2)
    kit.mouth(ctx, cx, cy + r * 0.55, r * 0.45)
    _style_hair(ctx, cx, cy, r, style, HAIR, "front")
    _accessory(ctx, cx, cy, r, style)


# --- the girl -------------------------------------------------------------------------------------

def face(ctx, w, h):
    """Her face, without hair: eyes, brows and a smile."""
    r = FACE_R
    cx, cy = w / 2, h / 2
    kit.face(ctx, cx, cy, r, r * 1.05)
    kit.eyes(ctx, cx, cy + r * 0.05, r * 0.8, r * 0.2)
    kit.brows(ctx, cx, cy - r * 0.3, r * 0.8, r * 0.3, HAIR)
    kit.mouth(ctx, cx, cy + r * 0.55, r * 0.45)


def neck(ctx, w, h):
    kit.rounded_rect(ctx, 4, 2, w - 8, h - 4, kit.linear(0, 0, w, 0, kit.darker("skin", 0.08), "skin"), r=12)


def body(ctx, w, h):
    kit.body(ctx, 0, 0, w, h, clothes="pink", style="dress")


def arm(ctx, w, h):
    kit.arm(ctx, 4, 2, w - 8, h - 4, sleeve="pink")


def legs(ctx, w, h):
    kit.legs(ctx, w * 0.2, 2, w * 0.6, h - 4, trousers="navy", shoes="rose")


def hair_back(ctx, w, h):
    """The hair behind her face, shoulder length: what stays after the cut."""
    kit.hair(ctx, w / 2, 130 - 6, FACE_R * BACK, HAIR, "bob", "back")


def hair_front(ctx, w, h):
    """The fringe over her forehead."""
    kit.hair(ctx, w / 2, 120, FACE_R, HAIR, "long", "front")
    for side in (-1, 1):  # the sides down to her cheeks
        x = w / 2 + side * FACE_R * 1.02
        kit.shape(ctx, [("M", x, 120 - FACE_R * 0.3), ("C", x + side * 10, 120, x + side * 8, 120 + FACE_R * 0.4, x - side * 2, 120 + FACE_R * 0.5),
                        ("C", x - side * 8, 120 + FACE_R * 0.2, x - side * 8, 120 - FACE_R * 0.1, x, 120 - FACE_R * 0.3), ("Z",)], HAIR)


def straight_hair(ctx, w, h):
    """The long ends falling over her shoulders, cut away by the scissors: two wavy
    locks, narrow under the bob and wider at their curled tips."""
    cx, top = w / 2, 4
    r = FACE_R
    fill = kit.vertical(0, h, kit.lighter(HAIR, 0.08), kit.darker(HAIR, 0.1))
    for side in (-1, 1):
        inner, outer = cx + side * r * 0.78, cx + side * r * 1.3
        tip_in, tip_out = cx + side * r * 0.95, cx + side * r * 1.75
        kit.shape(ctx, [("M", inner, top),
                        ("C", inner - side * 4, h * 0.35, tip_in - side * 10, h * 0.6, tip_in, h - 14),
                        ("Q", (tip_in + tip_out) / 2, h + 2, tip_out, h - 18),
                        ("C", outer + side * 24, h * 0.55, outer + side * 4, h * 0.3, outer, top), ("Z",)], fill)
        for k in range(1, 4):
            t = k / 4
            x0 = inner + (outer - inner) * t
            x1 = tip_in + (tip_out - tip_in) * t
            kit.curve(ctx, (x0, top + 8), (x0 - side * 2, h * 0.35), (x1 - side * 8, h * 0.6), (x1, h - 16),
                      stroke=kit.alpha(kit.darker(HAIR, 0.3), 0.7), width=2)


def tangle(ctx, w, h):
    """Messy locks sticking up from her crown every which way, thick and outlined like the rest of
    her hair: what the comb takes out."""
    rnd = random.Random(11)
    base_y = h - 4
    for i in range(7):
        lean = (i - 3) * 22 + rnd.uniform(-8, 8)  # degrees from upright
        length = rnd.uniform(h * 0.55, h * 0.85)
        half = rnd.uniform(7, 9)
        bx = w / 2 + (i - 3) * w * 0.085
        a = math.radians(lean)
        tx, ty = bx + length * math.sin(a), base_y - length * math.cos(a)
        bend = 12 * (1 if i % 2 else -1)  # each lock curls a little, alternately
        mx, my = (bx + tx) / 2 + bend * math.cos(a), (base_y + ty) / 2 + bend * math.sin(a)
        kit.shape(ctx, [("M", bx - half, base_y), ("Q", mx - half * 0.6, my, tx, ty),
                        ("Q", mx + half * 0.6, my, bx + half, base_y), ("Z",)], HAIR)


def foam(ctx, w, h):
    """Shampoo foam over the top and sides of her head, leaving her face clear."""
    cx, cy = w / 2, 135
    r = FACE_R
    rnd = random.Random(5)
    for i in range(34):
        a = math.radians(150 + i * 240 / 33)
        rr = r * rnd.uniform(1.0, 1.3)
        bx, by = cx + rr * math.cos(a) * 1.05, cy + rr * math.sin(a)
        kit.circle(ctx, bx, by, rnd.uniform(11, 19), kit.radial(bx - 4, by - 4, 20, "white", kit.lighter("sky", 0.6)),
                   outline=kit.alpha("sky", 0.9), line=2)
    _clear_ellipse(ctx, cx, cy + 8, r * 0.92, r * 0.9)


def drops(ctx, w, h):
    """Water drops on her wet hair."""
    cx, cy = w / 2, 125
    rnd = random.Random(9)
    for i in range(40):
        a = math.radians(150 + i * 240 / 39)
        rr = FACE_R * rnd.uniform(1.0, 1.45)
        _drop(ctx, cx + rr * math.cos(a) * 1.1, cy + rr * math.sin(a), rnd.uniform(4, 7))


def _clear_ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    kit.path_ellipse(ctx, cx, cy, rx, ry)
    ctx.fill()
    ctx.restore()


# --- the six styles and their colour --------------------------------------------------------------

STYLE_FACE = (130, 165)  # where the face's centre falls in a 260 x 290 style picture


def hair_style(ctx, w, h, style=0):
    """Style `style` in her own colour: the hair behind, a hole where her face shows, the
    front, and the style's ornament."""
    cx, cy = STYLE_FACE
    _style_hair(ctx, cx, cy, FACE_R, style, HAIR, "back")
    _face_hole(ctx, cx, cy, FACE_R)
    _style_hair(ctx, cx, cy, FACE_R, style, HAIR, "front")
    _accessory(ctx, cx, cy, FACE_R, style)


def hair_colour(ctx, w, h, style=0):
    """The same style in the mixed colour, without its ornament: brushed in over the style."""
    cx, cy = STYLE_FACE
    _style_hair(ctx, cx, cy, FACE_R, style, DYE, "back")
    _face_hole(ctx, cx, cy, FACE_R)
    _style_hair(ctx, cx, cy, FACE_R, style, DYE, "front")
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_ATOP)  # shining streaks, on the hair only
    for k in range(7):
        x = cx - FACE_R * 1.4 + k * FACE_R * 0.45
        kit.curve(ctx, (x, cy - FACE_R * 1.4), (x - 10, cy - FACE_R * 0.6), (x + 4, cy), (x - 8, cy + FACE_R * 0.9),
                  stroke=kit.alpha("white", 0.3), width=5)
    ctx.restore()
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    _accessory(ctx, cx, cy, FACE_R, style)
    ctx.restore()


def _face_hole(ctx, cx, cy, r):
    """Clears the face (and the ears) so the face sprite under the style shows."""
    _clear_ellipse(ctx, cx, cy, r + 1, r * 1.05 + 1)
    for side in (-1, 1):
        _clear_ellipse(ctx, cx + side * r * 0.96, cy + r * 0.08, r * 0.17 + 1, r * 0.2 + 1)


def _style_hair(ctx, cx, cy, r, style, fill, part):
    """0 bob, 1 ponytail, 2 bun, 3 curls, 4 pigtails, 5 pixie. The part behind the face
    is drawn larger than the kit's, so it shows round the face."""
    if part == "back" and style not in (1, 2, 4):
        r, cy = r * BACK, cy - r * 0.1
    if style == 0:
        kit.hair(ctx, cx, cy, r, fill, "bob", part)
    elif style == 1:
        kit.hair(ctx, cx, cy, r, fill, "ponytail", part)
        if part == "back":
            kit.hair(ctx, cx, cy, r * 0.98, fill, "short", "front")
    elif style == 2:
        kit.hair(ctx, cx, cy, r, fill, "bun", part)
        if part == "back":
            kit.hair(ctx, cx, cy, r * 0.98, fill, "short", "front")
    elif style == 3:
        kit.hair(ctx, cx, cy, r, fill, "curly", part)
    elif style == 4:
        if part == "back":
            for side in (-1, 1):
                _bunch(ctx, cx + side * r * 1.25, cy + r * 0.15, r, side, fill)
            kit.hair(ctx, cx, cy, r * 0.98, fill, "short", "front")
        else:
            kit.hair(ctx, cx, cy, r, fill, "long", "front")
    else:
        kit.hair(ctx, cx, cy, r, fill, "short", part)


def _bunch(ctx, x, y, r, side, fill):
    shade = kit.radial(x, y - r * 0.3, r, kit.lighter(fill, 0.15), fill, kit.darker(fill, 0.15))
    kit.shape(ctx, [("M", x - side * r * 0.2, y - r * 0.45), ("C", x + side * r * 0.8, y - r * 0.5, x + side * r * 0.7, y + r * 0.9, x + side * r * 0.2, y + r * 1.2),
                    ("C", x, y + r * 0.6, x - side * r * 0.3, y, x - side * r * 0.2, y - r * 0.45), ("Z",)], shade,
              outline=kit.outline_of(fill))


def _accessory(ctx, cx, cy, r, style):
    """Each style's ornament, so the cells tell apart at a glance."""
    accent = STYLE_ACCENTS[style]
    if style == 0:
        _bow(ctx, cx + r * 0.75, cy - r * 0.85, r * 0.3, accent)
    elif style == 1:
        kit.ellipse(ctx, cx + r * 1.0, cy - r * 0.55, r * 0.14, r * 0.22, accent, line=2)
    elif style == 2:
        _flower(ctx, cx + r * 0.35, cy - r * 1.2, r * 0.22, accent)
    elif style == 3:
        _flower(ctx, cx - r * 0.85, cy - r * 0.7, r * 0.2, accent)
    elif style == 4:
        for side in (-1, 1):
            _bow(ctx, cx + side * r * 1.2, cy - r * 0.35, r * 0.24, accent)
    else:
        kit.shape(ctx, [("M", cx - r * 1.0, cy - r * 0.35), ("C", cx - r * 0.9, cy - r * 1.25, cx + r * 0.9, cy - r * 1.25, cx + r * 1.0, cy - r * 0.35)],
                  None, outline=accent, line=max(3.0, r * 0.12))


def _bow(ctx, x, y, s, fill):
    for side in (-1, 1):
        kit.polygon(ctx, [(x, y), (x + side * s * 1.3, y - s * 0.8), (x + side * s * 1.3, y + s * 0.8)], fill, line=2)
    kit.circle(ctx, x, y, s * 0.35, kit.darker(fill, 0.1), line=2)


def _flower(ctx, x, y, s, fill):
    for k in range(5):
        a = math.radians(k * 72 - 90)
        kit.circle(ctx, x + s * math.cos(a), y + s * math.sin(a), s * 0.6, fill, line=2)
    kit.circle(ctx, x, y, s * 0.45, "yellow", line=2)


# --- the colour-mixing panel ------------------------------------------------------------------------

def shade(ctx, w, h):
    ctx.set_source_rgba(*kit.alpha("shadow", 0.35))
    ctx.paint()


def mixing_table(ctx, w, h):
    """A round-cornered work top with a cloth on it."""
    kit.rounded_rect(ctx, 8, 20, w - 16, h - 30, kit.vertical(20, h, "wood", "woodDark"), r=40, shadow=True)
    kit.rounded_rect(ctx, 40, 40, w - 80, h - 80, kit.alpha("cream", 0.9), r=30, outline=kit.alpha("lilac", 0.9), line=5)


def bowl(ctx, w, h):
    """A white mixing bowl with a lilac band."""
    kit.bowl(ctx, 4, 4, w - 8, h - 8, "white")
    kit.rounded_rect(ctx, w / 2 - 26, h * 0.62, 52, 10, kit.alpha("lilac", 0.8), r=5, outline=None)


def liquid(ctx, w, h):
    """The colour in the bowl (white; the scene tints it)."""
    kit.ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 3, "white", outline=kit.alpha("ink", 0.25), line=2)
    kit.ellipse(ctx, w * 0.38, h * 0.4, w * 0.14, h * 0.12, kit.alpha("white", 0.8), outline=None)


def stream(ctx, w, h):
    """A pouring stream (white; the scene tints it)."""
    kit.rounded_rect(ctx, 3, 0, w - 6, h - 4, "white", r=(w - 6) / 2, outline=kit.alpha("ink", 0.2), line=2)


def bottle(ctx, w, h, colour=0):
    """A colour bottle: a nozzle, a round shoulder and a label with a drop of its colour."""
    fill = BOTTLES[colour]
    cx = w / 2
    kit.polygon(ctx, [(cx - 5, 4), (cx + 5, 4), (cx + 9, 24), (cx - 9, 24)], "white")
    kit.rounded_rect(ctx, cx - 16, 22, 32, 14, "ink", r=4)
    body = kit.linear(4, 0, w - 4, 0, kit.lighter(fill, 0.3), fill, kit.darker(fill, 0.15))
    kit.rounded_rect(ctx, 6, 34, w - 12, h - 38, body, r=20, gloss=True)
    kit.rounded_rect(ctx, 14, 62, w - 28, 50, "cream", r=10)
    _drop(ctx, cx, 92, 9, fill)


def spoon(ctx, w, h):
    """A wooden stirring spoon standing in the bowl, its bowl down."""
    ctx.save()
    ctx.translate(0, h)
    ctx.scale(1, -1)
    kit.spoon(ctx, 4, 4, w - 8, h - 8, fill="wood")
    ctx.restore()
