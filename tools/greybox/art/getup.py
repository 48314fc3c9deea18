"""getup.py: the drawings of mini-game 1, waking up: the bedroom, the bed, the girl in her
pyjamas in parts (face, eyes, mouth, hair, messy hair, body, arms, legs), and the things
of the morning (toothbrush and paste, cup, comb, salad and knife, perfume, juice).
Depends on: kit.py.
"""
import math

import kit

PYJAMA = "lilac"
HAIR = "hairBrown"


# --- the room ---------------------------------------------------------------------------------

def room(ctx, w, h):
    """Bedroom wall: warm paper with soft stripes and a skirting board at the bottom."""
    ctx.set_source(kit.vertical(0, h, "#fdeed3", "#f6d9b0"))
    ctx.paint()
    for i in range(0, w, 48):
        kit.rounded_rect(ctx, i + 12, 0, 18, h, kit.alpha("white", 0.25), r=0, outline=None)
    for x, y in ((820, 420), (90, 560), (560, 600), (470, 380)):
        kit.star(ctx, x, y, 10, kit.alpha("gold", 0.35), outline=None)
    kit.rounded_rect(ctx, 0, h - 168, w, 22, "wood", r=0)


def floor(ctx, w, h):
    kit.wood_planks(ctx, 0, 0, w, h, "wood", planks=4)
    kit.ellipse(ctx, w * 0.72, h * 0.45, w * 0.25, h * 0.3, kit.alpha("pink", 0.55), outline=kit.alpha("rose", 0.6))


def window(ctx, w, h):
    """A window onto a morning sky: the sun, a cloud, a wooden frame with a cross bar."""
    f = 14
    kit.rounded_rect(ctx, 2, 2, w - 4, h - 4, "woodDark", r=8)
    ctx.save()
    kit.path_rounded_rect(ctx, f, f, w - 2 * f, h - 2 * f, 4)
    ctx.clip()
    ctx.set_source(kit.vertical(f, h - f, "#7fc6f2", "#d7f0ff"))
    ctx.paint()
    kit.glow(ctx, w * 0.7, h * 0.35, 50, "yellow", 0.7)
    kit.circle(ctx, w * 0.7, h * 0.35, 24, "yellow", outline="gold")
    kit.cloud(ctx, w * 0.32, h * 0.55, 90)
    ctx.restore()
    kit.rounded_rect(ctx, w / 2 - 5, f, 10, h - 2 * f, "wood", r=2)
    kit.rounded_rect(ctx, f, h / 2 - 5, w - 2 * f, 10, "wood", r=2)
    kit.rounded_rect(ctx, -2, h - 18, w + 4, 16, "wood", r=6)


def curtain(ctx, w, h):
    """A gathered curtain hanging from its top, with a tie-back."""
    ctx.save()
    shape = [("M", 4, 2), ("L", w - 4, 2), ("C", w - 2, h * 0.5, w - 14, h * 0.7, w - 8, h - 4), ("L", 8, h - 4),
             ("C", 14, h * 0.7, 2, h * 0.5, 4, 2), ("Z",)]
    kit.shape(ctx, shape, kit.linear(0, 0, w, 0, "#d8546a", "#f07c8c", "#d8546a", "#f07c8c", "#c94760"))
    for k in (0.3, 0.55, 0.78):
        kit.line(ctx, [(w * k, 8), (w * k, h - 10)], stroke=kit.alpha("cherry", 0.35), width=3)
    kit.rounded_rect(ctx, 2, h * 0.6, w - 4, 12, "gold", r=6)
    ctx.restore()


def bed(ctx, w, h):
    """The bed from the front: a headboard behind, the mattress and a wooden frame with legs."""
    kit.rounded_rect(ctx, w * 0.68, 4, w * 0.3, h * 0.8, kit.vertical(0, h, "wood", "woodDark"), r=24)
    kit.heart(ctx, w * 0.83, h * 0.25, 40, "pink")
    kit.rounded_rect(ctx, 6, h * 0.35, w - 12, h * 0.3, "white", r=16)
    kit.rounded_rect(ctx, 4, h * 0.55, w - 8, h * 0.3, kit.vertical(h * 0.55, h * 0.85, "wood", "woodDark"), r=10)
    for x in (16, w - 40):
        kit.rounded_rect(ctx, x, h * 0.8, 24, h * 0.2 - 3, "woodDark", r=6)


def pillow(ctx, w, h):
    kit.shape(ctx, [("M", 10, h * 0.25), ("Q", w / 2, -4, w - 10, h * 0.25), ("Q", w + 4, h / 2, w - 10, h * 0.8),
                    ("Q", w / 2, h + 2, 10, h * 0.8), ("Q", -4, h / 2, 10, h * 0.25), ("Z",)],
              kit.radial(w / 2, h * 0.4, w * 0.6, "white", "#e8f0ff"))


def blanket(ctx, w, h):
    """A quilt with a folded-over top and a pattern of stars."""
    kit.rounded_rect(ctx, 3, 14, w - 6, h - 17, kit.vertical(0, h, "#6aa7ec", "#3f7fd0"), r=22, shadow=6)
    ctx.save()
    kit.path_rounded_rect(ctx, 3, 14, w - 6, h - 17, 22)
    ctx.clip()
    for i in range(8):
        for j in range(3):
            kit.star(ctx, 30 + i * 52 + (j % 2) * 26, 60 + j * 36, 8, kit.alpha("yellow", 0.8), outline=None)
    ctx.restore()
    kit.rounded_rect(ctx, 3, 6, w - 6, 34, kit.vertical(6, 40, "white", "#dbe8fb"), r=16)


def sink(ctx, w, h):
    """A washbasin on a little cabinet, with a tap."""
    kit.rounded_rect(ctx, w * 0.47, 2, w * 0.06, 30, "silver", r=4)
    kit.rounded_rect(ctx, w * 0.42, 2, w * 0.16, 10, "steel", r=5)
    kit.shape(ctx, [("M", 8, 28), ("L", w - 8, 28), ("Q", w - 12, 70, w / 2, 72), ("Q", 12, 70, 8, 28), ("Z",)],
              kit.vertical(28, 72, "white", "#d6e4ec"), gloss=True)
    kit.ellipse(ctx, w / 2, 30, w / 2 - 12, 8, "#bcd3df")
    kit.rounded_rect(ctx, 30, 66, w - 60, h - 68, "teal", r=8)
    kit.circle(ctx, w / 2, 88, 5, "gold")


# --- the girl --------------------------------------------------------------------------------

def face(ctx, w, h):
    """The girl's bare face (eyes, mouth and hair are sprites of their own)."""
    kit.face(ctx, w / 2, h / 2, w / 2 - 12, h / 2 - kit.LINE)
    kit.curve(ctx, (w / 2 - 3, h * 0.6), (w / 2, h * 0.64), (w / 2 + 3, h * 0.64), (w / 2 + 5, h * 0.6),
              stroke=kit.darker("skin", 0.25), width=2.5)


def eyes(ctx, w, h, state="open"):
    kit.eyes(ctx, w / 2, h / 2, w * 0.56, min(h * 0.42, w * 0.14), state)


def mouth(ctx, w, h, mood="smile"):
    kit.mouth(ctx, w / 2, h * 0.35, w * 0.7, mood)


def hair(ctx, w, h):
    """Her fringe, sitting on top of the face."""
    r = w * 0.44
    kit.hair(ctx, w / 2, h + r * 0.1, r, HAIR, "long", "front")


def hair_back(ctx, w, h):
    """Her long hair behind the face, down to the shoulders."""
    r = w * 0.4
    kit.hair(ctx, w / 2, h * 0.38, r, HAIR, "long", "back")


def rough_hair(ctx, w, h):
    """Bed hair: tufts sticking out all round the top of the head."""
    cx, cy, r = w / 2, h * 0.95, w * 0.4
    pts = []
    for i in range(17):
        a = math.radians(180 + i * 180 / 16)
        rr = r * (1.28 if i % 2 == 0 else 0.95) * (1.1 if i in (4, 10) else 1.0)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.95))
    kit.polygon(ctx, pts, kit.linear(0, 0, 0, h, kit.lighter(HAIR, 0.15), HAIR))
    for dx in (-0.5, 0.1, 0.45):
        kit.curve(ctx, (cx + dx * r, cy - r * 0.3), (cx + dx * r - 6, cy - r * 0.6), (cx + dx * r + 8, cy - r * 0.7),
                  (cx + dx * r, cy - r * 0.95), stroke=kit.darker(HAIR, 0.25), width=2.5)


def dirt(ctx, w, h):
    """Sleepy, unbrushed teeth: yellow-green smudges around the mouth."""
    for x, y, r in ((0.25, 0.5, 0.22), (0.5, 0.4, 0.26), (0.74, 0.55, 0.2), (0.4, 0.7, 0.16), (0.62, 0.72, 0.15)):
        kit.ellipse(ctx, w * x, h * y, w * r * 0.8, h * r * 1.2, kit.alpha("#b8b24a", 0.85), outline=None)
    for x, y in ((0.3, 0.45), (0.55, 0.35), (0.7, 0.6)):
        kit.circle(ctx, w * x, h * y, 2.5, "#7d7a2a", outline=None)


def neck(ctx, w, h):
    kit.rounded_rect(ctx, 4, 0, w - 8, h, "skin", r=6, outline=kit.outline_of("skin"))


def body(ctx, w, h):
    """The pyjama top."""
    kit.body(ctx, 2, -h * 0.12, w - 4, h * 1.12 - 2, PYJAMA, "pyjama", trim="white")


def arm(ctx, w, h):
    kit.arm(ctx, 1, 0, w - 2, h, PYJAMA)


def legs(ctx, w, h):
    kit.legs(ctx, 0, 0, w, h, kit.darker(PYJAMA, 0.1), "pink")


# --- the things of the morning -------------------------------------------------------------------

def brush(ctx, w, h):
    kit.toothbrush(ctx, 4, 2, w - 8, h - 4, "sky")


def paste(ctx, w, h):
    """A tube of toothpaste lying down, cap to the left."""
    kit.rounded_rect(ctx, 4, h * 0.3, 22, h * 0.4, "red", r=5)
    kit.shape(ctx, [("M", 24, h * 0.2), ("L", w - 16, h * 0.08), ("L", w - 6, h * 0.08), ("L", w - 6, h * 0.92),
                    ("L", w - 16, h * 0.92), ("L", 24, h * 0.8), ("Z",)], kit.vertical(0, h, "white", "#d6e6f5"))
    kit.rounded_rect(ctx, 44, h * 0.34, w * 0.45, h * 0.32, "sky", r=8, outline=None)
    kit.star(ctx, 44 + w * 0.22, h / 2, 8, "white", outline=None)


def paste_blob(ctx, w, h):
    kit.shape(ctx, [("M", 3, h - 3), ("C", 2, 2, w * 0.5, 0, w * 0.6, h * 0.4), ("C", w * 0.8, 0, w - 2, h * 0.4, w - 3, h - 3), ("Z",)],
              kit.linear(0, 0, w, 0, "white", "#bfe3ff", "white"), line=2)


def cup(ctx, w, h):
    kit.cup(ctx, 2, 4, w - 4, h - 6, "mint", drink="water")


def comb(ctx, w, h):
    kit.comb(ctx, 2, 2, w - 4, h - 4, "orange")


def hint(ctx, w, h):
    """A glowing ring round the place to touch."""
    kit.glow(ctx, w / 2, h / 2, w / 2, "yellow", 0.6)
    kit.circle(ctx, w / 2, h / 2, w / 2 - 10, None, outline="gold", line=6)


def board(ctx, w, h):
    """A chopping board with a hanging hole."""
    kit.rounded_rect(ctx, 4, 10, w - 8, h - 14, kit.vertical(0, h, "#e7b779", "wood"), r=26, shadow=5)
    kit.circle(ctx, w - 34, h / 2 + 3, 8, "#c48a4e")
    for y in (0.4, 0.6, 0.8):
        kit.curve(ctx, (30, h * y), (w * 0.3, h * y - 6), (w * 0.6, h * y + 6), (w - 70, h * y), stroke=kit.alpha("woodDark", 0.35), width=2)


def cucumber(ctx, w, h):
    kit.rounded_rect(ctx, 3, 4, w - 6, h - 8, kit.vertical(0, h, "lime", "leaf"), r=h / 2 - 4)
    for i in range(7):
        kit.circle(ctx, 22 + i * (w - 44) / 6, h * (0.35 if i % 2 else 0.6), 2, kit.alpha("white", 0.7), outline=None)


def cucumber_slices(ctx, w, h):
    for i in range(5):
        cx = 20 + i * (w - 40) / 4
        kit.circle(ctx, cx, h / 2, h / 2 - 3, "leaf")
        kit.circle(ctx, cx, h / 2, h / 2 - 8, "#d4f0a0", outline=None)
        for a in range(0, 360, 72):
            kit.circle(ctx, cx + 5 * math.cos(math.radians(a)), h / 2 + 5 * math.sin(math.radians(a)), 1.6, "#f6ffe0", outline=None)


def tomato(ctx, w, h):
    kit.ellipse(ctx, w / 2, h * 0.56, w / 2 - 3, h * 0.42, kit.radial(w * 0.38, h * 0.42, w * 0.6, "#ff8a80", "red"), gloss=True)
    kit.star(ctx, w / 2, h * 0.2, 12, "leaf", points=5, inner=0.4)


def tomato_slices(ctx, w, h):
    for i, cx in enumerate((h / 2, w / 2, w - h / 2)):
        kit.circle(ctx, cx, h / 2, h / 2 - 3, "red")
        kit.circle(ctx, cx, h / 2, h / 2 - 8, "#ff8a80", outline=None)
        for a in (30, 150, 270):
            kit.ellipse(ctx, cx + 8 * math.cos(math.radians(a)), h / 2 + 8 * math.sin(math.radians(a)), 4, 3, "#ffe0a0", outline=None)


def knife(ctx, w, h):
    kit.knife(ctx, 2, 2, w - 4, h - 4)


def bowl(ctx, w, h):
    kit.bowl(ctx, 3, 6, w - 6, h - 8, "white")
    for x in (0.3, 0.5, 0.7):
        kit.circle(ctx, w * x, h * 0.65, 5, kit.alpha("sky", 0.6), outline=None)


def salad(ctx, w, h):
    """A heap of salad: leaves, cucumber and tomato."""
    for i in range(7):
        x = 16 + i * (w - 32) / 6
        kit.ellipse(ctx, x, h * 0.6 - (8 if i % 2 else 0), 22, 14, "green" if i % 2 else "lime")
    for x in (0.3, 0.65):
        kit.circle(ctx, w * x, h * 0.42, 9, "red")
    for x in (0.48, 0.82):
        kit.circle(ctx, w * x, h * 0.5, 8, "#d4f0a0", outline="leaf")


def spoon(ctx, w, h):
    kit.spoon(ctx, 6, 2, w - 12, h - 4, "silver")


def glass(ctx, w, h):
    kit.glass(ctx, 2, 2, w - 4, h - 4)


def juice(ctx, w, h):
    """The juice inside the glass (its sprite's anchor is at the bottom)."""
    kit.shape(ctx, [("M", 1, 6), ("L", w - 1, 6), ("L", w - 5, h - 1), ("L", 5, h - 1), ("Z",)],
              kit.vertical(0, h, "#ffc24a", "orange"), outline=None)
    kit.ellipse(ctx, w / 2, 6, w / 2 - 1, 4, "#ffdf80", outline=None)


def sugar_spoon(ctx, w, h):
    """A teaspoon lying flat with a heap of sugar in it."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(math.radians(-90))
    kit.spoon(ctx, -h / 2 + 4, -w / 2 + 2, h - 8, w - 4, "silver", heap="white")
    ctx.restore()


def sugar(ctx, w, h):
    kit.rounded_rect(ctx, 3, 3, w - 6, h - 6, "white", r=3, line=2)


def perfume(ctx, w, h):
    kit.bottle(ctx, 3, 2, w - 6, h - 4, "lilac", "gold")
    kit.heart(ctx, w / 2, h * 0.68, 20, "pink", line=2)


def spray(ctx, w, h):
    """A cloud of perfume mist with a few sparkles."""
    for x, y, r in ((0.3, 0.5, 0.3), (0.55, 0.4, 0.35), (0.75, 0.55, 0.28)):
        kit.glow(ctx, w * x, h * y, w * r, "lilac", 0.8)
    for x, y in ((0.25, 0.3), (0.6, 0.2), (0.8, 0.7), (0.45, 0.75)):
        kit.sparkle(ctx, w * x, h * y, 7, "white")


def button_back(ctx, w, h):
    """The round pad the step icons sit on."""
    kit.circle(ctx, w / 2, h / 2 + 3, w / 2 - 5, kit.darker("cream", 0.25), outline=None)
    kit.circle(ctx, w / 2, h / 2, w / 2 - 5, kit.radial(w * 0.4, h * 0.35, w * 0.6, "white", "cream"), gloss=True)


def icon(ctx, w, h, thing="brush"):
    """A small picture of the next step's thing, on the button pad."""
    s = min(w, h)
    draw = {
        "brush": lambda: (ctx.translate(s * 0.1, 0), ctx.rotate(math.radians(35)), kit.toothbrush(ctx, s * 0.2, -s * 0.05, s * 0.4, s * 0.9, "sky")),
        "comb": lambda: kit.comb(ctx, 4, s * 0.28, s - 8, s * 0.44, "orange"),
        "salad": lambda: (kit.bowl(ctx, 4, s * 0.35, s - 8, s * 0.5, "white", food="green"), kit.circle(ctx, s * 0.38, s * 0.38, 6, "red")),
        "perfume": lambda: kit.bottle(ctx, s * 0.22, 4, s * 0.56, s - 8, "lilac", "gold"),
        "juice": lambda: kit.glass(ctx, s * 0.25, 6, s * 0.5, s - 12, drink="orange"),
    }[thing]
    ctx.save()
    draw()
    ctx.restore()


def pointing_hand(ctx, w, h):
    kit.pointing_hand(ctx, 2, 2, w - 4, h - 4)
