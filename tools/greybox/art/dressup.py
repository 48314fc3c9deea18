"""dressup.py: the art of mini-game 2, getting dressed.

Holds: the dressing room, the panel of category buttons and the buttons, the side grid and
its arrows; the girl in parts (skin, face, eyes, mouth, hair, her plain vest and shorts);
six pieces of each category (shirts with their four sleeve parts, trousers and skirts with
their four leg parts, aprons with their back straps, caps, pairs of shoes) and a grid icon
of each, which is the piece itself in small.
Depends on: kit.py (palette, line weight, shapes, face helpers).

The girl stands in dressupCashier.csb at scale GIRL_SCALE, so her parts and the pieces are
drawn that much larger with lines that much thicker: on screen they match the rest of the
game. Each part fills its own picture placed as the scene file says; the comments give the
picture's place in the girl's space. Coordinates here are pixels, y down.
"""
import math

import cairo

import kit

GIRL_SCALE = 0.45
LW = kit.LINE / GIRL_SCALE   # the kit's line weight as it shows on screen
SKIN = "skin"
HAIR = "hairBrown"

# --- the pieces: what makes each of the six of a category look like itself -----------------

SHIRTS = [
    dict(fill="red", sleeve="short", motif="star", trim="white"),
    dict(fill="white", sleeve="long", motif="stripes", trim="navy"),
    dict(fill="yellow", sleeve="long", motif="buttons", trim="white"),
    dict(fill="green", sleeve="long", motif="hoodie", trim="leaf"),
    dict(fill="pink", sleeve="puff", motif="heart", trim="white"),
    dict(fill="purple", sleeve="long", motif="uniform", trim="gold"),
]
PANTS = [
    dict(kind="jeans", fill="blue"),
    dict(kind="skirt", fill="red"),
    dict(kind="shorts", fill="yellow"),
    dict(kind="cargo", fill="leaf"),
    dict(kind="tutu", fill="pink", tights="lilac"),
    dict(kind="work", fill="navy", stripe="white"),
]
APRONS = [
    dict(fill="red", motif="pocket"),
    dict(fill="sky", motif="check"),
    dict(fill="yellow", motif="popcorn"),
    dict(fill="green", motif="leaf"),
    dict(fill="pink", motif="dots"),
    dict(fill="purple", motif="star"),
]
CAPS = ["baseball", "beret", "sunhat", "beanie", "bow", "crown"]
SHOES = [
    dict(kind="sneaker", fill="red"),
    dict(kind="rainboot", fill="yellow"),
    dict(kind="flat", fill="pink"),
    dict(kind="boot", fill="brown"),
    dict(kind="sandal", fill="blue"),
    dict(kind="buckle", fill="hairBlack"),
]
CATEGORY_COLOURS = ["pink", "blue", "orange", "purple", "teal"]


def _mirrored(ctx, w, side):
    """Draws the right-hand part as the mirror image of the left one."""
    if side == "right":
        ctx.translate(w, 0)
        ctx.scale(-1, 1)


def _kit_scaled(ctx, draw):
    """Runs a kit helper that uses the kit's own line weight, in pixels of the girl's pictures."""
    ctx.save()
    ctx.scale(1 / GIRL_SCALE, 1 / GIRL_SCALE)
    draw(GIRL_SCALE)
    ctx.restore()


def _clip(ctx, commands):
    ctx.save()
    kit.path_commands(ctx, commands)
    ctx.clip()


def _stripes(ctx, w, h, colour, gap, width, vertical=False):
    for i in range(int((w if vertical else h) / gap) + 2):
        p = i * gap
        if vertical:
            ctx.rectangle(p, 0, width, h)
        else:
            ctx.rectangle(0, p, w, width)
    kit.set_source(ctx, colour)
    ctx.fill()


def _cloth(fill, x0, x1):
    return kit.linear(x0, 0, x1, 0, kit.lighter(fill, 0.18), fill, kit.darker(fill, 0.1))


# --- the room, the panels, the buttons --------------------------------------------------------

def background(ctx, w, h):
    """The dressing room: striped wallpaper, a wardrobe, a mirror, a clothes rail, a floor
    and a round rug where the girl stands."""
    floor_y = h - 140
    ctx.set_source(kit.vertical(0, floor_y, kit.lighter("lilac", 0.55), kit.lighter("lilac", 0.3)))
    ctx.rectangle(0, 0, w, floor_y)
    ctx.fill()
    for i in range(0, w, 48):
        ctx.rectangle(i, 0, 22, floor_y)
    kit.set_source(ctx, kit.alpha("white", 0.35))
    ctx.fill()
    kit.rounded_rect(ctx, -10, floor_y - 24, w + 20, 26, "woodDark", r=6)
    kit.wood_planks(ctx, 0, floor_y, w, h - floor_y, "wood", planks=5)
    # the wardrobe on the left, half behind the button panel
    kit.rounded_rect(ctx, 140, 150, 170, floor_y - 150, "woodDark", r=14, shadow=True)
    kit.rounded_rect(ctx, 152, 164, 71, floor_y - 178, "wood", r=8)
    kit.rounded_rect(ctx, 227, 164, 71, floor_y - 178, "wood", r=8)
    for x in (212, 238):
        kit.circle(ctx, x, 300, 7, "gold")
    # the mirror behind the girl's right
    kit.ellipse(ctx, 640, 250, 80, 120, "wood", shadow=True)
    kit.ellipse(ctx, 640, 250, 64, 104, kit.linear(580, 150, 700, 350, "glass", "sky", "glass"))
    kit.line(ctx, [(610, 190), (650, 150)], stroke=kit.alpha("white", 0.8), width=8)
    kit.line(ctx, [(612, 225), (670, 170)], stroke=kit.alpha("white", 0.6), width=5)
    # a clothes rail with hangers
    kit.line(ctx, [(560, 420), (760, 420)], stroke="steel", width=8)
    for x, c in ((590, "orange"), (640, "mint"), (690, "rose"), (735, "sky")):
        kit.arc(ctx, x, 418, 10, 180, 360, stroke="steel", width=4)
        kit.polygon(ctx, [(x - 22, 440), (x + 22, 440), (x + 26, 500), (x - 26, 500)], c)
        kit.line(ctx, [(x - 22, 440), (x, 428), (x + 22, 440)], stroke="steel", width=4)
    for x in (560, 760):
        kit.line(ctx, [(x, 420), (x, floor_y + 10)], stroke="steel", width=8)
    # the rug
    kit.ellipse(ctx, 450, h - 72, 170, 34, kit.radial(450, h - 72, 170, "rose", "pink"), shadow=True)
    kit.ellipse(ctx, 450, h - 72, 130, 22, None, outline=kit.alpha("white", 0.7), line=4)


def button_panel(ctx, w, h):
    """The rounded panel behind the five category buttons."""
    kit.rounded_rect(ctx, 6, 6, w - 12, h - 16, kit.vertical(0, h, "cream", "paper"), r=28, shadow=6)
    kit.rounded_rect(ctx, 16, 16, w - 32, h - 36, None, r=22, outline=kit.alpha("wood", 0.5), line=3)


def grid_panel(ctx, w, h):
    """The side grid: a panel with three round places for the pieces of a page."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 12, kit.vertical(0, h, "white", "cream"), r=26, shadow=6)
    for y in (h - 359.59, h - 241.06, h - 119.53):
        kit.circle(ctx, 78.33, y, 50, kit.alpha("lilac", 0.45), outline=kit.alpha("purple", 0.4), line=3)


def arrow(ctx, w, h, direction="up"):
    """A page arrow: a green button with a chevron pointing up or down."""
    kit.button(ctx, w, h, "green", round_=False)
    cx, cy, s = w / 2, h / 2 - 2, h * 0.22
    d = -1 if direction == "up" else 1
    kit.polygon(ctx, [(cx - s * 1.6, cy - d * s * 0.7), (cx, cy + d * s * 0.9), (cx + s * 1.6, cy - d * s * 0.7)],
                "white", outline=kit.alpha("ink", 0.8), line=kit.LINE * 0.8)


def category_button(ctx, w, h, index=0):
    """Button `index` of the five: a round coloured button showing the kind of clothes."""
    kit.button(ctx, w, h, CATEGORY_COLOURS[index])
    _icon_piece(ctx, index, 0, w / 2, h / 2 - 2, w * 0.62)


# --- the girl ---------------------------------------------------------------------------------

def limb(ctx, w, h, taper=0.85):
    """A bare thigh, shin or upper arm filling the picture, a little narrower at the bottom."""
    m = LW / 2
    top, bottom = (w - 2 * m), (w - 2 * m) * taper
    cx = w / 2
    kit.shape(ctx, [("M", cx - top / 2, m + top * 0.3), ("Q", cx, m - top * 0.2, cx + top / 2, m + top * 0.3),
                    ("L", cx + bottom / 2, h - m - bottom * 0.4), ("Q", cx, h - m + bottom * 0.15, cx - bottom / 2, h - m - bottom * 0.4),
                    ("Z",)], _cloth(SKIN, 0, w), line=LW)


def forearm(ctx, w, h):
    """A forearm with the hand at the bottom (the elbow at the top)."""
    m = LW / 2
    kit.rounded_rect(ctx, w * 0.12, m, w * 0.76, h - w * 0.9, _cloth(SKIN, 0, w), r=w * 0.36, line=LW)
    kit.ellipse(ctx, w / 2, h - w * 0.5 - m, w * 0.5 - m, w * 0.5 - m, SKIN, line=LW)
    kit.curve(ctx, (w * 0.2, h - w * 0.55), (w * 0.1, h - w * 0.3), (w * 0.25, h - w * 0.2), (w * 0.35, h - w * 0.35),
              stroke=kit.outline_of(SKIN), width=LW * 0.6)


def foot(ctx, w, h):
    """A bare foot, toes to the left (the right foot is its mirror)."""
    m = LW / 2
    kit.ellipse(ctx, w / 2, h / 2, w / 2 - m, h / 2 - m, SKIN, line=LW)
    for i in range(3):
        kit.circle(ctx, w * (0.14 + i * 0.1), h * 0.38, h * 0.09, kit.lighter(SKIN, 0.3), outline=None)


def torso(ctx, w, h):
    """The bare torso under the clothes."""
    m = LW / 2
    kit.shape(ctx, [("M", w * 0.2, m), ("L", w * 0.8, m), ("C", w - m, h * 0.1, w - m, h * 0.3, w * 0.86, h * 0.55),
                    ("L", w * 0.8, h - m), ("L", w * 0.2, h - m), ("L", w * 0.14, h * 0.55),
                    ("C", m, h * 0.3, m, h * 0.1, w * 0.2, m), ("Z",)], _cloth(SKIN, 0, w), line=LW)


def neck(ctx, w, h):
    kit.rounded_rect(ctx, LW / 2, LW / 2, w - LW, h - LW, kit.darker(SKIN, 0.05), r=w * 0.3, line=LW)


def face(ctx, w, h):
    """The face without eyes and mouth (those are parts of their own that blink and smile):
    ears, cheeks, brows and a small nose."""
    r = 100
    cx, cy = w / 2, h / 2
    _kit_scaled(ctx, lambda s: (kit.face(ctx, cx * s, cy * s, r * s, r * 1.05 * s, SKIN),
                                kit.brows(ctx, cx * s, (cy - r * 0.3) * s, r * 0.8 * s, r * 0.3 * s, HAIR)))
    kit.arc(ctx, cx, cy + r * 0.3, r * 0.08, 20, 160, stroke=kit.outline_of(SKIN), width=LW * 0.6)


def girl_eyes(ctx, w, h):
    _kit_scaled(ctx, lambda s: kit.eyes(ctx, w / 2 * s, h / 2 * s, 80 * s, 20 * s))


def girl_mouth(ctx, w, h):
    _kit_scaled(ctx, lambda s: kit.mouth(ctx, w / 2 * s, 8 * s, 45 * s, "smile"))


def hair_back(ctx, w, h):
    """The long hair behind the head; the face's centre is at (w / 2, 130)."""
    _kit_scaled(ctx, lambda s: kit.hair(ctx, w / 2 * s, 130 * s, 100 * s, HAIR, "long", "back"))


def hair_front(ctx, w, h):
    """The fringe over the forehead; the face's centre is at (w / 2, 135)."""
    _kit_scaled(ctx, lambda s: kit.hair(ctx, w / 2 * s, 135 * s, 100 * s, HAIR, "long", "front"))


def vest(ctx, w, h):
    """What she wears before she is dressed: a plain white vest (a shirt-sized picture)."""
    cmds = [("M", 62, 30), ("L", 44, 60), ("C", 36, 140, 40, 220, 36, h - 14), ("Q", w / 2, h - 2, w - 36, h - 14),
            ("C", w - 40, 220, w - 36, 140, w - 44, 60), ("L", w - 62, 30), ("Q", w / 2, 90, 62, 30), ("Z",)]
    kit.shape(ctx, cmds, _cloth("white", 30, w - 30), line=LW)


def shorts(ctx, w, h):
    """Her plain pink shorts, as the hips picture of the trousers."""
    kit.shape(ctx, [("M", 50, 12), ("L", w - 50, 12), ("L", w - 40, 140), ("L", w / 2 + 6, 132), ("L", w / 2, 100),
                    ("L", w / 2 - 6, 132), ("L", 40, 140), ("Z",)], _cloth("peach", 40, w - 40), line=LW)
    kit.rounded_rect(ctx, 48, 10, w - 96, 24, kit.lighter("peach", 0.3), r=10, line=LW * 0.8)


# --- shirts: the torso (200 x 330) and the sleeves -----------------------------------------

def _shirt_outline(w, h, hood=False):
    return [("M", 70, 24), ("C", 40, 30, 18, 34, 14, 56), ("C", 14, 90, 22, 110, 24, 120),
            ("L", 28, h - 12), ("Q", w / 2, h + 2, w - 28, h - 12), ("L", w - 24, 120),
            ("C", w - 22, 110, w - 14, 90, w - 14, 56), ("C", w - 18, 34, w - 40, 30, w - 70, 24),
            ("Q", w / 2, 64, 70, 24), ("Z",)]


def shirt(ctx, w, h, item=0):
    spec = SHIRTS[item]
    fill, trim, motif = spec["fill"], spec["trim"], spec["motif"]
    cmds = _shirt_outline(w, h)
    if motif == "hoodie":  # the hood lies behind the neck
        kit.ellipse(ctx, w / 2, 30, 56, 26, kit.darker(fill, 0.1), line=LW)
    kit.shape(ctx, cmds, _cloth(fill, 14, w - 14), line=LW)
    _clip(ctx, cmds)
    if motif == "stripes":
        _stripes(ctx, w, h, trim, 36, 14)
    elif motif == "star":
        kit.star(ctx, w / 2, 170, 48, trim, line=LW * 0.8)
    elif motif == "buttons":
        for i in range(4):
            kit.circle(ctx, w / 2, 110 + i * 55, 9, trim, line=LW * 0.6)
    elif motif == "hoodie":
        kit.rounded_rect(ctx, 46, 200, w - 92, 80, kit.darker(fill, 0.08), r=26, line=LW * 0.8)
        for x in (w / 2 - 20, w / 2 + 20):
            kit.line(ctx, [(x, 50), (x, 120)], stroke=trim, width=LW * 0.7)
            kit.circle(ctx, x, 124, 7, trim, outline=None)
    elif motif == "heart":
        kit.heart(ctx, w / 2, 175, 96, "rose", line=LW * 0.8)
    elif motif == "uniform":
        kit.polygon(ctx, [(w / 2 - 38, 30), (w / 2, 170), (w / 2 + 38, 30)], "white", line=LW * 0.7)
        for i in range(3):
            kit.circle(ctx, w / 2, 200 + i * 40, 8, trim, outline=None)
    ctx.restore()
    if motif == "buttons":  # a round white collar
        for side in (-1, 1):
            kit.ellipse(ctx, w / 2 + side * 30, 44, 32, 20, trim, line=LW * 0.7)
    elif motif == "uniform":  # a gold bow tie
        for side in (-1, 1):
            kit.polygon(ctx, [(w / 2, 46), (w / 2 + side * 30, 30), (w / 2 + side * 30, 62)], trim, line=LW * 0.6)
        kit.circle(ctx, w / 2, 46, 9, trim, line=LW * 0.6)
    else:
        kit.curve(ctx, (72, 28), (86, 58), (w - 86, 58), (w - 72, 28), stroke=kit.darker(fill, 0.2), width=LW * 0.8)


def sleeve(ctx, w, h, item=0, part="upper", side="left"):
    """A sleeve over the upper arm (the shoulder at the top) or the forearm (the elbow at
    the top); a short sleeve leaves the forearm bare, so its picture stays empty."""
    spec = SHIRTS[item]
    fill, trim, kind = spec["fill"], spec["trim"], spec["sleeve"]
    if part == "lower" and kind != "long":
        return
    _mirrored(ctx, w, side)
    m = LW / 2
    if part == "upper":
        length = {"short": 90, "puff": 78, "long": h - m}[kind]
        if kind == "puff":
            cmds = [("M", m, 40), ("C", m, -10, w - m, -10, w - m, 40), ("C", w - m, 70, w * 0.75, length, w / 2, length),
                    ("C", w * 0.25, length, m, 70, m, 40), ("Z",)]
        else:
            cmds = [("M", m + 2, 22), ("Q", w / 2, -6, w - m - 2, 22), ("L", w - m, length), ("L", m, length), ("Z",)]
    else:
        length = 122
        cmds = [("M", m + 2, 0), ("L", w - m - 2, 0), ("L", w - m - 4, length), ("L", m + 4, length), ("Z",)]
    kit.shape(ctx, cmds, _cloth(fill, 0, w), line=LW)
    _clip(ctx, cmds)
    if spec["motif"] == "stripes":
        _stripes(ctx, w, h, trim, 36, 14)
    ctx.restore()
    if part == "lower" or kind == "short":
        hem = length - 14
        kit.rounded_rect(ctx, m + 3, hem, w - 2 * m - 6, 16, trim if spec["motif"] != "stripes" else "navy", r=6, line=LW * 0.6)
    if spec["motif"] == "uniform" and part == "lower":
        kit.line(ctx, [(m + 6, length - 30), (w - m - 6, length - 30)], stroke="gold", width=LW * 0.7)


# --- trousers and skirts: the hips (240 x 280) and the legs ------------------------------------

def pants(ctx, w, h, item=0):
    spec = PANTS[item]
    kind, fill = spec["kind"], spec["fill"]
    if kind == "skirt":
        cmds = [("M", 50, 14), ("L", w - 50, 14), ("C", w - 30, 100, w - 12, 190, w - 8, 250),
                ("Q", w / 2, 272, 8, 250), ("C", 12, 190, 30, 100, 50, 14), ("Z",)]
        kit.shape(ctx, cmds, _cloth(fill, 8, w - 8), line=LW)
        for x in (60, 95, 145, 180):
            kit.line(ctx, [(w / 2 + (x - w / 2) * 0.45, 50), (x, 250)], stroke=kit.darker(fill, 0.2), width=LW * 0.6)
    elif kind == "tutu":
        for layer, (y, rx) in enumerate(((100, 118), (70, 108))):
            pts = []
            for i in range(25):
                a = math.pi * i / 24
                rr = rx * (1.0 if i % 2 == 0 else 0.88)
                pts.append((w / 2 - math.cos(a) * rr, y + math.sin(a) * rr * 0.5))
            pts = [(w / 2 - rx, y)] + pts
            kit.polygon(ctx, pts, kit.lighter(fill, 0.15 * layer), line=LW * 0.7)
    else:
        low = {"shorts": 150}.get(kind, 132)
        cmds = [("M", 48, 12), ("L", w - 48, 12), ("L", w - 42, low), ("L", w / 2 + 8, low - 6), ("L", w / 2, 104),
                ("L", w / 2 - 8, low - 6), ("L", 42, low), ("Z",)]
        kit.shape(ctx, cmds, _cloth(fill, 42, w - 42), line=LW)
        kit.line(ctx, [(w / 2, 40), (w / 2, 104)], stroke=kit.darker(fill, 0.25), width=LW * 0.6)
        if kind == "jeans":
            for side in (-1, 1):
                kit.curve(ctx, (w / 2 + side * 70, 44), (w / 2 + side * 60, 80), (w / 2 + side * 36, 84), (w / 2 + side * 26, 48),
                          stroke="gold", width=LW * 0.5)
    kit.rounded_rect(ctx, 46, 8, w - 92, 28, kit.darker(fill, 0.12), r=10, line=LW * 0.8)
    if kind in ("jeans", "work", "cargo"):
        kit.rounded_rect(ctx, w / 2 - 12, 12, 24, 20, "gold" if kind != "work" else "silver", r=5, line=LW * 0.5)


def leg(ctx, w, h, item=0, part="thigh", side="left"):
    """The part of a piece over one thigh or shin: trousers, short legs or tights; a skirt
    leaves the legs bare, so its pictures stay empty."""
    spec = PANTS[item]
    kind, fill = spec["kind"], spec["fill"]
    if kind == "skirt" or (kind == "shorts" and part == "shin"):
        return
    _mirrored(ctx, w, side)
    m = LW / 2
    if kind == "tutu":
        kit.rounded_rect(ctx, m + 3, 0 if part == "shin" else m, w - 2 * m - 6, h - 8, spec["tights"], r=w * 0.4, line=LW)
        _clip(ctx, [("M", 0, 0), ("L", w, 0), ("L", w, h), ("L", 0, h), ("Z",)])
        _stripes(ctx, w, h - 12, kit.alpha("white", 0.6), 40, 14)
        ctx.restore()
        return
    length = 84 if kind == "shorts" else (h if part == "thigh" else h - 14)
    cmds = [("M", m, 0), ("L", w - m, 0), ("L", w - m - (0 if part == "thigh" else 2), length),
            ("L", m + (0 if part == "thigh" else 2), length), ("Z",)]
    kit.shape(ctx, cmds, _cloth(fill, 0, w), line=LW)
    if kind == "shorts" or part == "shin":
        kit.rounded_rect(ctx, m, length - 16, w - 2 * m, 16, kit.darker(fill, 0.12), r=6, line=LW * 0.6)
    if kind == "work":
        kit.line(ctx, [(w - 12, 0), (w - 12, length - 18)], stroke=spec["stripe"], width=LW * 0.8)
    if kind == "cargo" and part == "thigh":
        kit.rounded_rect(ctx, 6, 110, w - 24, 60, kit.darker(fill, 0.1), r=8, line=LW * 0.7)
        kit.line(ctx, [(6, 128), (w - 18, 128)], stroke=kit.darker(fill, 0.3), width=LW * 0.5)
    if kind == "jeans":
        kit.line(ctx, [(w - 16, 0), (w - 16, length - 18)], stroke="gold", width=LW * 0.4)


# --- aprons: the front (190 x 360) and the straps behind (260 x 420) -------------------------

def apron(ctx, w, h, item=0):
    spec = APRONS[item]
    fill, motif = spec["fill"], spec["motif"]
    cmds = [("M", 52, 12), ("L", w - 52, 12), ("L", w - 48, 196), ("C", w - 8, 210, w - 6, 300, w - 10, h - 16),
            ("Q", w / 2, h - 2, 10, h - 16), ("C", 6, 300, 8, 210, 48, 196), ("Z",)]
    if motif == "dots":  # a frill along the hem
        for i in range(9):
            kit.circle(ctx, 18 + i * 19.5, h - 20, 13, "white", line=LW * 0.5)
    kit.shape(ctx, cmds, _cloth(fill, 6, w - 6), line=LW)
    _clip(ctx, cmds)
    if motif == "check":
        _stripes(ctx, w, h, kit.alpha("white", 0.55), 34, 14)
        _stripes(ctx, w, h, kit.alpha("white", 0.55), 34, 14, vertical=True)
    elif motif == "dots":
        for row in range(8):
            for col in range(5):
                kit.circle(ctx, 20 + col * 38 + 19 * (row % 2), 30 + row * 42, 8, "white", outline=None)
    ctx.restore()
    kit.rounded_rect(ctx, 8, 196, w - 16, 26, kit.darker(fill, 0.15), r=10, line=LW * 0.8)
    if motif == "pocket":
        kit.rounded_rect(ctx, w / 2 - 44, 250, 88, 62, "white", r=12, line=LW * 0.8)
    elif motif == "popcorn":
        kit.polygon(ctx, [(w / 2 - 34, 240), (w / 2 + 34, 240), (w / 2 + 24, 320), (w / 2 - 24, 320)], "white", line=LW * 0.7)
        for i in range(3):
            kit.line(ctx, [(w / 2 - 20 + i * 20, 244), (w / 2 - 14 + i * 14, 316)], stroke="red", width=LW * 0.9)
        for dx, dy in ((-24, 236), (0, 226), (24, 236), (-10, 214), (12, 216)):
            kit.circle(ctx, w / 2 + dx, dy, 15, "cream", line=LW * 0.5)
    elif motif == "leaf":
        kit.shape(ctx, [("M", w / 2, 320), ("C", w / 2 - 60, 290, w / 2 - 40, 240, w / 2, 236),
                        ("C", w / 2 + 40, 240, w / 2 + 60, 290, w / 2, 320), ("Z",)], "lime", line=LW * 0.7)
        kit.line(ctx, [(w / 2, 246), (w / 2, 316)], stroke="leaf", width=LW * 0.6)
    elif motif == "star":
        kit.star(ctx, w / 2, 110, 44, "gold", line=LW * 0.7)
        kit.star(ctx, w / 2, 280, 30, "gold", line=LW * 0.6)


def apron_straps(ctx, w, h, item=0):
    """The neck strap that loops behind the neck and the bow of the waist ties."""
    fill = APRONS[item]["fill"]
    strap = kit.darker(fill, 0.1)
    for side in (-1, 1):
        x = w / 2 + side * 42
        kit.curve(ctx, (x, 126), (x + side * 4, 60), (w / 2 + side * 34, 22), (w / 2, 18), stroke=kit.outline_of(fill), width=LW * 2.2)
        kit.curve(ctx, (x, 126), (x + side * 4, 60), (w / 2 + side * 34, 22), (w / 2, 18), stroke=strap, width=LW * 1.2)
    kit.rounded_rect(ctx, 20, 306, w - 40, 24, strap, r=10, line=LW * 0.8)
    for side in (-1, 1):
        x = w / 2 + side * (w / 2 - 24)
        kit.ellipse(ctx, x, 318, 20, 15, strap, line=LW * 0.7)
        kit.polygon(ctx, [(x, 322), (x + side * 6, 380), (x + side * 20, 372)], strap, line=LW * 0.6)


# --- caps (270 x 170; the top of the head near the bottom middle) -----------------------------

def cap(ctx, w, h, item=0):
    kind = CAPS[item]
    cx = w / 2
    if kind == "baseball":
        cmds = [("M", cx - 100, 150), ("C", cx - 104, 30, cx + 104, 30, cx + 100, 150), ("Z",)]
        kit.shape(ctx, cmds, _cloth("red", cx - 100, cx + 100), line=LW)
        kit.shape(ctx, [("M", cx + 40, 136), ("C", cx + 90, 128, cx + 128, 132, cx + 130, 150), ("L", cx + 40, 158), ("Z",)],
                  kit.darker("red", 0.1), line=LW)
        kit.line(ctx, [(cx, 60), (cx, 150)], stroke=kit.darker("red", 0.25), width=LW * 0.5)
        kit.circle(ctx, cx, 56, 10, "white", line=LW * 0.5)
        kit.star(ctx, cx - 40, 110, 20, "white", outline=None)
    elif kind == "beret":
        ctx.save()
        ctx.translate(cx - 10, 110)
        ctx.rotate(math.radians(-10))
        kit.ellipse(ctx, 0, 0, 118, 46, kit.radial(-30, -20, 140, kit.lighter("blue", 0.25), "blue"), line=LW)
        kit.line(ctx, [(0, -44), (4, -62)], stroke=kit.outline_of("blue"), width=LW * 1.2)
        kit.ellipse(ctx, 0, 30, 84, 14, kit.darker("blue", 0.15), line=LW * 0.7)
        ctx.restore()
    elif kind == "sunhat":
        kit.ellipse(ctx, cx, 138, w / 2 - LW, 26, kit.radial(cx, 138, w / 2, kit.lighter("sand", 0.2), "sand"), line=LW)
        cmds = [("M", cx - 78, 140), ("C", cx - 80, 40, cx + 80, 40, cx + 78, 140), ("Z",)]
        kit.shape(ctx, cmds, _cloth("sand", cx - 80, cx + 80), line=LW)
        kit.rounded_rect(ctx, cx - 78, 110, 156, 24, "red", r=8, line=LW * 0.7)
        kit.circle(ctx, cx + 62, 120, 16, "white", line=LW * 0.5)
    elif kind == "beanie":
        cmds = [("M", cx - 102, 160), ("C", cx - 108, 30, cx + 108, 30, cx + 102, 160), ("Z",)]
        kit.shape(ctx, cmds, _cloth("green", cx - 104, cx + 104), line=LW)
        kit.rounded_rect(ctx, cx - 106, 124, 212, 40, kit.lighter("green", 0.2), r=14, line=LW * 0.8)
        for i in range(9):
            kit.line(ctx, [(cx - 84 + i * 21, 130), (cx - 84 + i * 21, 158)], stroke=kit.darker("green", 0.2), width=LW * 0.4)
        kit.circle(ctx, cx, 38, 28, "white", line=LW * 0.8)
    elif kind == "bow":
        kit.arc(ctx, cx, 240, 122, 205, 335, stroke=kit.outline_of("pink"), width=LW * 3.2)
        kit.arc(ctx, cx, 240, 122, 205, 335, stroke="pink", width=LW * 2)
        bx, by = cx - 62, 118
        for side in (-1, 1):
            kit.polygon(ctx, [(bx, by), (bx + side * 58, by - 36), (bx + side * 64, by + 30)], "pink", line=LW * 0.8)
        kit.circle(ctx, bx, by, 18, "rose", line=LW * 0.7)
    elif kind == "crown":
        pts = [(cx - 90, 156), (cx - 96, 60), (cx - 52, 104), (cx, 36), (cx + 52, 104), (cx + 96, 60), (cx + 90, 156)]
        kit.polygon(ctx, pts, kit.vertical(36, 156, kit.lighter("gold", 0.3), "gold"), line=LW, gloss=True)
        for x, c in ((cx - 48, "red"), (cx, "blue"), (cx + 48, "green")):
            kit.circle(ctx, x, 132, 12, c, line=LW * 0.5)
        for x in (cx - 96, cx, cx + 96):
            kit.circle(ctx, x, 52 if x != cx else 30, 9, "white", line=LW * 0.4)


# --- shoes (100 x 170; the sole along the bottom, toes to the left) ---------------------------

def shoe(ctx, w, h, item=0, side="left"):
    spec = SHOES[item]
    kind, fill = spec["kind"], spec["fill"]
    _mirrored(ctx, w, side)
    m = LW / 2
    sole = kit.darker(fill, 0.35)
    if kind == "sneaker":
        kit.shape(ctx, [("M", 10, 150), ("C", 8, 118, 30, 112, 34, 100), ("L", 88, 100), ("L", 92, 156), ("Z",)], _cloth(fill, 0, w), line=LW)
        kit.rounded_rect(ctx, 6, 148, w - 8, 20, "white", r=8, line=LW * 0.8)
        for i in range(3):
            kit.line(ctx, [(40 + i * 12, 112), (54 + i * 12, 124)], stroke="white", width=LW * 0.6)
    elif kind == "rainboot":
        kit.shape(ctx, [("M", 8, 156), ("C", 6, 126, 20, 116, 28, 110), ("L", 26, 14), ("L", 92, 14), ("L", 92, 160), ("Z",)],
                  _cloth(fill, 0, w), line=LW, gloss=True)
        kit.rounded_rect(ctx, 22, 10, 74, 20, kit.darker(fill, 0.1), r=8, line=LW * 0.7)
        kit.rounded_rect(ctx, 4, 150, w - 6, 18, sole, r=6, line=LW * 0.7)
    elif kind == "flat":
        kit.shape(ctx, [("M", 10, 156), ("C", 8, 136, 26, 130, 40, 134), ("L", 86, 130), ("L", 90, 160), ("Z",)], _cloth(fill, 0, w), line=LW)
        kit.rounded_rect(ctx, 6, 154, w - 10, 12, kit.darker(fill, 0.2), r=5, line=LW * 0.6)
        for s in (-1, 1):
            kit.polygon(ctx, [(34, 138), (34 + s * 16, 126), (34 + s * 16, 150)], "white", line=LW * 0.5)
        kit.circle(ctx, 34, 138, 6, "rose", outline=None)
    elif kind == "boot":
        kit.shape(ctx, [("M", 8, 156), ("C", 6, 124, 24, 116, 30, 108), ("L", 30, 62), ("L", 90, 62), ("L", 92, 160), ("Z",)],
                  _cloth(fill, 0, w), line=LW)
        kit.rounded_rect(ctx, 26, 56, 68, 18, kit.lighter(fill, 0.15), r=6, line=LW * 0.7)
        for i in range(4):
            kit.line(ctx, [(44, 80 + i * 16), (70, 80 + i * 16)], stroke="cream", width=LW * 0.5)
        kit.rounded_rect(ctx, 4, 152, w - 6, 16, sole, r=6, line=LW * 0.7)
    elif kind == "sandal":
        kit.rounded_rect(ctx, 4, 152, w - 6, 16, kit.darker(fill, 0.2), r=7, line=LW * 0.7)
        for x in (36, 64):
            kit.rounded_rect(ctx, x - 9, 124, 18, 32, fill, r=6, line=LW * 0.6)
        kit.rounded_rect(ctx, 20, 128, 70, 14, fill, r=6, line=LW * 0.6)
        kit.circle(ctx, 76, 135, 6, "gold", outline=None)
    elif kind == "buckle":
        kit.shape(ctx, [("M", 10, 156), ("C", 8, 126, 28, 118, 40, 120), ("L", 88, 118), ("L", 92, 160), ("Z",)],
                  _cloth(fill, 0, w), line=LW, gloss=True)
        kit.rounded_rect(ctx, 32, 120, 58, 12, kit.lighter(fill, 0.2), r=4, line=LW * 0.5)
        kit.rounded_rect(ctx, 52, 116, 20, 20, None, r=4, outline="gold", line=LW * 0.8)
        kit.rounded_rect(ctx, 6, 154, w - 10, 14, kit.darker(fill, 0.2), r=5, line=LW * 0.6)


# --- the grid icons: each piece in small ---------------------------------------------------

# (picture size, its centre within the piece's own drawing) of the main pictures.
PIECE_SIZES = {0: (200, 330), 1: (240, 280), 2: (190, 360), 3: (270, 170), 4: (100, 170)}


def _at(ctx, x, y, scale, draw, rotate=0.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(rotate))
    ctx.scale(scale, scale)
    draw()
    ctx.restore()


def _icon_piece(ctx, category, item, cx, cy, size):
    """The piece drawn `size` across around (cx, cy), with its sleeves or legs where it has
    them."""
    pw, ph = PIECE_SIZES[category]
    if category == 0:  # a shirt laid out with its sleeves
        s = size / 390
        for side, rot in (("left", 28), ("right", -28)):
            sx = cx + (-1 if side == "left" else 1) * 76 * s
            _at(ctx, sx, cy - 130 * s, s, lambda side=side: (ctx.translate(-35, -25), sleeve(ctx, 70, 190, item, "upper", side)), rot)
            drop = 150 * s
            lx = sx + (-1 if side == "left" else 1) * math.sin(math.radians(28)) * drop
            _at(ctx, lx, cy - 130 * s + math.cos(math.radians(28)) * drop, s,
                lambda side=side: (ctx.translate(-31, -10), sleeve(ctx, 62, 150, item, "lower", side)), rot)
        _at(ctx, cx - pw * s / 2, cy - ph * s / 2 - 10 * s, s, lambda: shirt(ctx, pw, ph, item))
    elif category == 1:  # trousers with both legs, a skirt or shorts as tall as they are
        tall = {"skirt": 280, "shorts": 170}.get(PANTS[item]["kind"], 520)
        s = size / max(tall, 300)
        top = cy - tall * s / 2
        for side, x in (("left", -36), ("right", 36)):
            _at(ctx, cx + (x - 38) * s, top + 65 * s, s, lambda side=side: leg(ctx, 76, 240, item, "thigh", side))
            _at(ctx, cx + (x - 34) * s, top + 275 * s, s, lambda side=side: leg(ctx, 68, 240, item, "shin", side))
        _at(ctx, cx - pw * s / 2, top, s, lambda: pants(ctx, pw, ph, item))
    elif category == 4:  # a pair of shoes
        s = size / 220
        _at(ctx, cx - 105 * s, cy - 85 * s, s, lambda: shoe(ctx, 100, 170, item, "left"))
        _at(ctx, cx + 5 * s, cy - 85 * s, s, lambda: shoe(ctx, 100, 170, item, "right"))
    elif category == 2:  # an apron with its neck strap
        s = size / 440
        _at(ctx, cx - 130 * s, cy - 225 * s, s, lambda: apron_straps(ctx, 260, 420, item))
        _at(ctx, cx - pw * s / 2, cy - 115 * s, s, lambda: apron(ctx, pw, ph, item))
    else:
        s = size / pw
        _at(ctx, cx - pw * s / 2, cy - ph * s / 2, s, lambda: cap(ctx, pw, ph, item))


def icon(ctx, w, h, category=0, item=0):
    """Grid icon of piece `item` of `category`: the piece itself on a soft round place."""
    kit.circle(ctx, w / 2, h / 2, w / 2 - 3, kit.alpha("white", 0.85), outline=kit.alpha(CATEGORY_COLOURS[category], 0.9), line=3)
    _icon_piece(ctx, category, item, w / 2, h / 2, w * 0.78)
