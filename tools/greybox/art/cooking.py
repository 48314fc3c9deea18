"""cooking.py: the snack counter's drawings (mini-game 6).

Holds: the cinema lobby behind the counter, the counter and its tray, the popcorn machine
(kettle and popcorn heap apart, so the timeline can shake and fill them), the kernel box
and the popcorn bucket, the cotton-candy machine with its spinning head, the stick and
the finished candy, the sugar jar and the falling sugar and kernels, the burger and two
juices, the card scanner with its screens and beam, two bank cards, the cash drawer with
two notes and the coins, the wall clock, the girl in her uniform and the two customers,
each in parts the timelines move.
Depends on: kit (palette, line weight, shapes, faces and figures).

Every function draws on a transparent w x h picture, y down.
"""
import math

import kit

# --- the room ---------------------------------------------------------------------------------


def lobby(ctx, w, h):
    """The lobby wall with a price board, a shelf for the snacks and a tiled floor."""
    ctx.set_source(kit.vertical(0, h, kit.lighter("velvet", 0.1), kit.darker("velvet", 0.15)))
    ctx.paint()
    for x in range(0, w, 60):  # wallpaper stripes
        kit.rounded_rect(ctx, x + 18, 0, 24, h, kit.alpha("white", 0.06), r=0, outline=None)
    for x in range(30, w, 120):  # little lights along the top
        kit.glow(ctx, x, 14, 16, "gold", 0.8)
        kit.circle(ctx, x, 14, 5, "yellow", outline=None)
    floor_top = h - 70
    kit.rounded_rect(ctx, 0, floor_top, w, 70, "sand", r=0, outline=None)
    for col in range(0, w // 40 + 1):
        for row in range(2):
            if (col + row) % 2 == 0:
                kit.rounded_rect(ctx, col * 40, floor_top + 6 + row * 32, 40, 32, kit.alpha("woodDark", 0.25), r=0,
                                 outline=None)
    kit.rounded_rect(ctx, 0, floor_top - 8, w, 10, "woodDark", r=0, outline=None)
    _price_board(ctx, 18, 18, 215, 108)
    _shelf(ctx, 430, 158, 240)
    _poster(ctx, 800, 190, 120, 170)


def _price_board(ctx, x, y, w, h):
    kit.rounded_rect(ctx, x, y, w, h, "night", r=14, shadow=True)
    kit.rounded_rect(ctx, x + 6, y + 6, w - 12, h - 12, kit.lighter("night", 0.1), r=10, outline="gold", line=3)
    rows = (("POPCORN", "3"), ("CANDY", "2"), ("BURGER", "5"), ("JUICE", "2"))
    for i, (item, price) in enumerate(rows):
        ty = y + 12 + i * (h - 24) / 4
        kit.text(ctx, item, x + 14, ty, w * 0.62, (h - 24) / 4, "cream", outline=None, bold=True)
        kit.text(ctx, price, x + w * 0.72, ty, w * 0.18, (h - 24) / 4, "yellow", outline=None)


def _shelf(ctx, x, y, w):
    for bx in (x + 18, x + w - 30):
        kit.polygon(ctx, [(bx, y + 14), (bx + 12, y + 14), (bx + 12, y + 40)], "woodDark")
    kit.rounded_rect(ctx, x, y, w, 16, kit.vertical(y, y + 16, "wood", "woodDark"), r=4, shadow=6)


def _poster(ctx, cx, cy, w, h):
    kit.rounded_rect(ctx, cx - w / 2, cy - h / 2, w, h, "gold", r=6, shadow=True)
    kit.rounded_rect(ctx, cx - w / 2 + 8, cy - h / 2 + 8, w - 16, h - 16, kit.vertical(cy - h / 2, cy + h / 2, "night", "blue"),
                     r=4, outline=None)
    kit.star(ctx, cx, cy - 10, 30, "yellow")
    for dx, dy in ((-30, -50), (32, -42), (-24, 40), (28, 48)):
        kit.sparkle(ctx, cx + dx, cy + dy, 8, "white")


def counter(ctx, w, h):
    """The snack counter seen from the front: a wooden top, a striped front, a name plaque."""
    top = 26
    kit.rounded_rect(ctx, 2, top, w - 4, h - top, kit.vertical(top, h, "red", "cherry"), r=6)
    ctx.save()
    kit.path_rounded_rect(ctx, 2, top, w - 4, h - top, 6)
    ctx.clip()
    for x in range(20, w, 56):
        kit.rounded_rect(ctx, x, top, 24, h, kit.alpha("white", 0.85), r=0, outline=None)
    ctx.restore()
    kit.rounded_rect(ctx, 2, top, w - 4, h - top, None, r=6, outline="ink")
    kit.rounded_rect(ctx, 0, 2, w, top, kit.vertical(2, top, kit.lighter("wood", 0.2), "woodDark"), r=8)
    kit.rounded_rect(ctx, w / 2 - 110, 96, 220, 64, "gold", r=20, shadow=True, gloss=True)
    kit.text(ctx, "SNACKS", w / 2 - 96, 104, 192, 48, "white", outline="cherry")


def plate(ctx, w, h):
    kit.ellipse(ctx, w / 2, h * 0.55, w / 2 - 3, h * 0.4, kit.vertical(0, h, "white", "silver"))
    kit.ellipse(ctx, w / 2, h * 0.45, w * 0.36, h * 0.22, "cream", outline=kit.alpha("steel", 0.6), line=2)


# --- popcorn ----------------------------------------------------------------------------------


def popcorn_machine(ctx, w, h):
    """A popcorn cart: red roof, a glass cabinet (the kettle and the popcorn are their own
    pictures), a red base with a big button."""
    kit.rounded_rect(ctx, 14, 40, w - 28, 170, kit.alpha("glass", 0.55), r=8, outline="steel", line=5)
    ctx.save()
    kit.path_rounded_rect(ctx, 14, 40, w - 28, 170, 8)
    ctx.clip()
    kit.polygon(ctx, [(30, 40), (60, 40), (24, 200), (14, 200)], kit.alpha("white", 0.45), outline=None)
    ctx.restore()
    kit.rounded_rect(ctx, 10, 200, w - 20, 16, "steel", r=4)
    kit.shape(ctx, [("M", 4, 46), ("Q", w / 2, -10, w - 4, 46), ("Z",)], kit.vertical(0, 46, "red", "cherry"))
    kit.rounded_rect(ctx, 2, 34, w - 4, 14, "gold", r=6)
    kit.rounded_rect(ctx, 8, 212, w - 16, 42, kit.vertical(212, 254, "red", "cherry"), r=8)
    kit.circle(ctx, w * 0.72, 233, 12, "yellow", gloss=True)
    kit.rounded_rect(ctx, 22, 222, 62, 22, "cherry", r=6)
    for x in (30, w - 30):
        kit.circle(ctx, x, h - 6, 5, "ink", outline=None)


def kettle(ctx, w, h):
    kit.rounded_rect(ctx, w / 2 - 3, 0, 6, 12, "steel", r=2)
    kit.shape(ctx, [("M", 4, 12), ("L", w - 4, 12), ("Q", w - 6, h - 2, w / 2, h - 2), ("Q", 6, h - 2, 4, 12), ("Z",)],
              kit.vertical(12, h, "silver", "steel"), gloss=True)


def _puff(ctx, cx, cy, r):
    for dx, dy in ((-0.45, 0.1), (0.45, 0.1), (0, -0.4), (0, 0.3)):
        kit.circle(ctx, cx + dx * r, cy + dy * r, r * 0.62, "cream", outline=kit.alpha("gold", 0.9), line=2)
    kit.circle(ctx, cx + r * 0.15, cy + r * 0.35, r * 0.25, "gold", outline=None)


def _puffs(ctx, x0, x1, y0, y1, size, rows):
    for row in range(rows):
        n = int((x1 - x0) / (size * 1.4))
        for i in range(n):
            x = x0 + (i + 0.5 + 0.5 * (row % 2)) * (x1 - x0) / (n + 0.5)
            y = y1 - row * (y1 - y0) / max(1, rows - 1) - (i % 2) * size * 0.3
            _puff(ctx, x, y, size)


def popcorn_fill(ctx, w, h):
    """A heap of popcorn, as it fills the cabinet."""
    kit.shape(ctx, [("M", 4, h - 4), ("Q", w / 2, -h * 0.25, w - 4, h - 4), ("Z",)], "cream", outline=None)
    _puffs(ctx, 6, w - 6, h * 0.3, h - 12, 10, 4)


def kernels(ctx, w, h):
    for i in range(9):
        x = w / 2 + math.sin(i * 1.9) * w * 0.25
        kit.ellipse(ctx, x, 6 + i * (h - 12) / 8, 5, 6, "gold", line=2)


def popcorn_box(ctx, w, h):
    """A box of corn kernels with a cob on its front."""
    kit.rounded_rect(ctx, 4, 10, w - 8, h - 14, kit.vertical(10, h, "yellow", "gold"), r=8, shadow=6)
    kit.rounded_rect(ctx, 4, 10, w - 8, 16, "red", r=6)
    kit.ellipse(ctx, w / 2, h * 0.6, 12, 24, "gold")
    for row in range(5):
        for col in (-1, 0, 1):
            kit.circle(ctx, w / 2 + col * 6, h * 0.6 - 16 + row * 8, 3, "yellow", outline=kit.alpha("woodDark", 0.6), line=1)
    for side in (-1, 1):
        kit.shape(ctx, [("M", w / 2, h * 0.6 + 22), ("Q", w / 2 + side * 24, h * 0.6, w / 2 + side * 14, h * 0.6 - 20), ("Z",)],
                  "leaf")


def popcorn_bucket(ctx, w, h):
    """A striped bucket heaped with popcorn."""
    top, bottom = 30, h - 4
    cmds = [("M", 6, top), ("L", w - 6, top), ("L", w - 16, bottom), ("L", 16, bottom), ("Z",)]
    kit.shape(ctx, cmds, "white", shadow=6)
    ctx.save()
    kit.path_commands(ctx, cmds)
    ctx.clip()
    for i in range(5):
        x = 6 + i * (w - 12) / 4.5
        kit.polygon(ctx, [(x, top), (x + 9, top), (x + 6, bottom), (x - 2, bottom)], "red", outline=None)
    ctx.restore()
    kit.shape(ctx, cmds, None, outline="ink")
    _puffs(ctx, 8, w - 8, 8, top + 2, 9, 2)


# --- cotton candy -----------------------------------------------------------------------------


def candy_machine(ctx, w, h):
    """A cotton-candy machine: a wide steel bowl on a pink base (the spinner is apart)."""
    kit.rounded_rect(ctx, 24, h - 46, w - 48, 42, kit.vertical(h - 46, h, "pink", "rose"), r=10, shadow=6)
    kit.circle(ctx, w / 2, h - 24, 8, "white", gloss=True)
    kit.shape(ctx, [("M", 4, 24), ("L", w - 4, 24), ("Q", w - 14, h - 40, w / 2, h - 44), ("Q", 14, h - 40, 4, 24), ("Z",)],
              kit.vertical(24, h - 40, "silver", "steel"), gloss=True)
    kit.ellipse(ctx, w / 2, 24, w / 2 - 4, 12, kit.darker("steel", 0.2))
    kit.ellipse(ctx, w / 2, 27, w / 2 - 16, 7, kit.alpha("pink", 0.6), outline=None)


def spinner(ctx, w, h):
    kit.circle(ctx, w / 2, h / 2, w / 2 - 3, kit.radial(w / 2, h / 2, w / 2, "white", "silver", "steel"))
    for i in range(6):
        a = math.radians(i * 60)
        kit.circle(ctx, w / 2 + math.cos(a) * w * 0.28, h / 2 + math.sin(a) * h * 0.28, 3, "ink", outline=None)
    kit.circle(ctx, w / 2, h / 2, 5, "rose", outline=None)


def stick(ctx, w, h):
    kit.rounded_rect(ctx, 2, 2, w - 4, h - 4, kit.linear(0, 0, w, 0, "white", "cream", "sand"), r=w / 2 - 2)


def cotton_candy(ctx, w, h):
    """Pink cotton candy on its paper stick."""
    kit.rounded_rect(ctx, w / 2 - 7, h * 0.45, 14, h * 0.55 - 3, kit.linear(0, 0, w, 0, "white", "cream", "sand"), r=6)
    r = w * 0.24

    def fluff(c):
        for dx, dy, rr in ((-0.5, 0.1, 1.0), (0.5, 0.1, 1.0), (0, -0.45, 1.1), (0, 0.45, 0.95), (-0.55, -0.4, 0.8),
                           (0.55, -0.4, 0.8)):
            c.new_sub_path()
            c.arc(w / 2 + dx * r * 1.4, w * 0.5 + dy * r * 1.4, r * rr, 0, 2 * math.pi)
    kit.paint(ctx, fluff, kit.radial(w * 0.4, w * 0.35, w * 0.6, kit.lighter("pink", 0.45), "pink", "rose"),
              outline=kit.darker("rose", 0.1))
    for dx, dy in ((-0.2, -0.1), (0.25, 0.2), (0.05, -0.45)):
        kit.sparkle(ctx, w / 2 + dx * w, w * 0.5 + dy * w, 5, "white")


def sugar_jar(ctx, w, h):
    """A glass jar of pink sugar with a lid and a label."""
    kit.rounded_rect(ctx, 6, 18, w - 12, h - 22, kit.alpha("glass", 0.7), r=12, shadow=6)
    kit.rounded_rect(ctx, 10, 44, w - 20, h - 52, kit.vertical(44, h, "pink", "rose"), r=8, outline=None)
    for i in range(14):
        kit.circle(ctx, 14 + (i * 13) % (w - 26), 50 + (i * 7) % (h - 62), 2, "white", outline=None)
    kit.rounded_rect(ctx, 6, 18, w - 12, h - 22, None, r=12, outline="steel")
    kit.rounded_rect(ctx, 10, 4, w - 20, 18, "rose", r=6, gloss=True)
    kit.rounded_rect(ctx, 16, h * 0.5, w - 32, 22, "white", r=6)
    kit.heart(ctx, w / 2, h * 0.5 + 11, 14, "rose", outline=None)


def sugar_fall(ctx, w, h):
    for i in range(12):
        x = w / 2 + math.sin(i * 2.3) * w * 0.28
        kit.circle(ctx, x, 4 + i * (h - 8) / 11, 3, "pink", outline=kit.darker("rose", 0.1), line=1.5)


# --- burger and juice -------------------------------------------------------------------------


def burger(ctx, w, h):
    kit.shape(ctx, [("M", 6, h * 0.48), ("Q", w / 2, -h * 0.3, w - 6, h * 0.48), ("Z",)],
              kit.vertical(0, h * 0.5, kit.lighter("orange", 0.2), "woodDark"), shadow=5)
    for x, y in ((0.3, 0.25), (0.5, 0.18), (0.7, 0.27), (0.42, 0.34), (0.6, 0.36)):
        kit.ellipse(ctx, w * x, h * y, 3, 2, "cream", outline=None)
    kit.shape(ctx, [("M", 4, h * 0.52), ("Q", w * 0.25, h * 0.66, w * 0.5, h * 0.52), ("Q", w * 0.75, h * 0.66, w - 4, h * 0.52),
                    ("L", w - 4, h * 0.58), ("L", 4, h * 0.58), ("Z",)], "lime")
    kit.rounded_rect(ctx, 8, h * 0.56, w - 16, h * 0.14, "brown", r=6)
    kit.polygon(ctx, [(10, h * 0.68), (w - 10, h * 0.68), (w * 0.6, h * 0.8)], "yellow")
    kit.rounded_rect(ctx, 8, h * 0.72, w - 16, h * 0.22, kit.vertical(h * 0.72, h, "orange", "woodDark"), r=10)


def _cup(ctx, w, h, drink):
    top, bottom = 26, h - 4
    cmds = [("M", 8, top), ("L", w - 8, top), ("L", w - 16, bottom), ("L", 16, bottom), ("Z",)]
    kit.shape(ctx, cmds, kit.alpha("glass", 0.8), shadow=6)
    ctx.save()
    kit.path_commands(ctx, cmds)
    ctx.clip()
    kit.rounded_rect(ctx, 0, top + 12, w, h, kit.vertical(top, h, kit.lighter(drink, 0.2), drink), r=0, outline=None)
    for y in (top + 24, top + 44):
        kit.circle(ctx, w * 0.38, y, 4, kit.alpha("white", 0.7), outline=None)
    ctx.restore()
    kit.shape(ctx, cmds, None, outline="steel")
    kit.line(ctx, [(w * 0.58, top + 30), (w * 0.7, 4)], stroke="red", width=7)
    kit.line(ctx, [(w * 0.58, top + 30), (w * 0.7, 4)], stroke="white", width=3)
    kit.circle(ctx, w * 0.25, top + 4, 9, "lime")
    kit.rounded_rect(ctx, 4, top - 4, w - 8, 8, "white", r=4)


def juice(ctx, w, h, drink="orange"):
    """A glass of juice with a straw and a slice on the rim."""
    _cup(ctx, w, h, drink)


# --- payment ----------------------------------------------------------------------------------


def scanner(ctx, w, h):
    """A card terminal: a slot at the top, a screen (its own picture) and a keypad."""
    kit.rounded_rect(ctx, 4, 8, w - 8, h - 12, kit.vertical(8, h, kit.lighter("steel", 0.15), kit.darker("steel", 0.25)), r=14,
                     shadow=6, gloss=True)
    kit.rounded_rect(ctx, w * 0.2, 2, w * 0.6, 10, "ink", r=4)
    kit.rounded_rect(ctx, 11, 12, w - 22, 44, "night", r=6)
    for row in range(3):
        for col in range(3):
            fill = ("red", "yellow", "green")[col] if row == 2 else "silver"
            kit.rounded_rect(ctx, 14 + col * (w - 28) / 3, 64 + row * 16, (w - 28) / 3 - 5, 12, fill, r=3, line=2)


def screen(ctx, w, h, show="off"):
    """The terminal's screen: dark, the price, or a tick."""
    fill = {"off": "night", "price": "navy", "ok": "green"}[show]
    kit.rounded_rect(ctx, 1, 1, w - 2, h - 2, kit.vertical(0, h, kit.lighter(fill, 0.2), fill), r=4, outline=None)
    if show == "price":
        kit.text(ctx, "$12", 4, 3, w - 8, h - 6, "yellow", outline=None)
    elif show == "ok":
        kit.icon(ctx, "check", w / 2, h / 2, h * 0.8)


def beam(ctx, w, h):
    kit.glow(ctx, w / 2, h / 2, w / 2, "red", 0.6)
    kit.rounded_rect(ctx, 4, h / 2 - 1.5, w - 8, 3, "red", r=1, outline=None)


def bank_card(ctx, w, h, fill="blue"):
    kit.rounded_rect(ctx, 2, 2, w - 4, h - 4, kit.linear(0, 0, w, h, kit.lighter(fill, 0.25), fill), r=7, gloss=True)
    kit.rounded_rect(ctx, 10, 14, 16, 12, "gold", r=3, line=2)
    for i in range(4):
        kit.rounded_rect(ctx, 10 + i * 15, h - 16, 11, 5, kit.alpha("white", 0.8), r=2, outline=None)
    kit.circle(ctx, w - 22, 18, 7, kit.alpha("red", 0.9), outline=None)
    kit.circle(ctx, w - 14, 18, 7, kit.alpha("yellow", 0.9), outline=None)


def cash_shade(ctx, w, h):
    ctx.set_source(kit.vertical(0, h, kit.alpha("shadow", 0.35), kit.alpha("shadow", 0.6)))
    ctx.paint()


def cash_drawer(ctx, w, h):
    """The open cash drawer from above: two note trays and a cup of coins."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.vertical(0, h, kit.lighter("steel", 0.1), kit.darker("steel", 0.3)), r=18,
                     shadow=True)
    kit.rounded_rect(ctx, 20, 20, w - 40, h - 40, "night", r=12)
    for x, tw in ((34, 160), (210, 160)):
        kit.rounded_rect(ctx, x, 40, tw, h - 80, kit.vertical(40, h - 40, "ink", "night"), r=10, outline="grey", line=3)
        kit.rounded_rect(ctx, x + tw / 2 - 20, 34, 40, 14, "silver", r=5)
    kit.ellipse(ctx, 480, h / 2 + 10, 80, 60, kit.vertical(0, h, "ink", "night"), outline="grey", line=3)
    kit.rounded_rect(ctx, w / 2 - 60, h - 20, 120, 14, "silver", r=6)


def note(ctx, w, h, fill="green", value="10"):
    """A banknote with its value in the corners and a portrait in the middle."""
    kit.rounded_rect(ctx, 2, 2, w - 4, h - 4, kit.vertical(0, h, kit.lighter(fill, 0.35), fill), r=6, shadow=4)
    kit.rounded_rect(ctx, 8, 8, w - 16, h - 16, None, r=4, outline=kit.lighter(fill, 0.6), line=2)
    kit.ellipse(ctx, w / 2, h / 2, 18, 22, kit.lighter(fill, 0.55), outline=kit.darker(fill, 0.2), line=2)
    kit.circle(ctx, w / 2, h / 2 - 4, 7, kit.darker(fill, 0.25), outline=None)
    kit.text(ctx, value, 10, 10, 30, 20, "white", outline=kit.darker(fill, 0.3), line=2)
    kit.text(ctx, value, w - 40, h - 30, 30, 20, "white", outline=kit.darker(fill, 0.3), line=2)


def coins(ctx, w, h):
    """A pile of gold coins."""
    for i, (x, y) in enumerate(((0.3, 0.72), (0.68, 0.74), (0.5, 0.56), (0.26, 0.44), (0.7, 0.42), (0.48, 0.28))):
        cx, cy = w * x, h * y
        kit.ellipse(ctx, cx, cy + 4, 20, 14, kit.darker("gold", 0.2), shadow=4 if i < 2 else False)
        kit.ellipse(ctx, cx, cy, 20, 14, kit.radial(cx - 6, cy - 4, 24, "yellow", "gold"), gloss=True)
        kit.ellipse(ctx, cx, cy, 11, 7, None, outline=kit.darker("gold", 0.25), line=2)


# --- the clock ---------------------------------------------------------------------------------


def clock_face(ctx, w, h):
    kit.circle(ctx, w / 2, h / 2, w / 2 - 4, "gold", shadow=6)
    kit.circle(ctx, w / 2, h / 2, w / 2 - 12, "cream")
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = w / 2 - 18, w / 2 - (24 if i % 3 == 0 else 20)
        kit.line(ctx, [(w / 2 + r0 * math.sin(a), h / 2 - r0 * math.cos(a)), (w / 2 + r1 * math.sin(a), h / 2 - r1 * math.cos(a))],
                 width=3 if i % 3 == 0 else 2)
    kit.circle(ctx, w / 2, h / 2, 4, "ink", outline=None)


def clock_hand(ctx, w, h):
    """A clock hand pointing up, its pivot near the bottom (the sprite's anchor)."""
    kit.rounded_rect(ctx, 1, 1, w - 2, h - 2, "ink", r=w / 2 - 1, outline=None)


# --- people -------------------------------------------------------------------------------------

GIRL_CLOTHES = "red"


def girl_head(ctx, w, h):
    """The girl at work: hair in a bun, smiling."""
    kit.girl_head(ctx, w / 2, h * 0.57, w * 0.33, "hairBrown", "bun")


def girl_body(ctx, w, h):
    kit.body(ctx, 6, 2, w - 12, h - 4, GIRL_CLOTHES, "uniform")


def girl_arm(ctx, w, h):
    kit.arm(ctx, 2, 2, w - 4, h - 4, GIRL_CLOTHES)


def customer_head(ctx, w, h, variant=0):
    kit.customer(ctx, w, h, variant, parts="head")


def customer_body(ctx, w, h, variant=0):
    kit.customer(ctx, w, h, variant, parts="body")


def pointing_hand(ctx, w, h):
    kit.pointing_hand(ctx, 2, 2, w - 4, h - 4)
