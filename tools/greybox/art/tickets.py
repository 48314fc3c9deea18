"""tickets.py: the art of the ticket counter (mini-game 7).

Holds: the lobby wall with its street window, the booth door, the counter, the price sign;
the girl and the two customers in parts the timelines move; the tablet with its arrows and
the two animated film posters; the six tickets, the tick, the ticket grid, the seating
plan; the calculator with its display and digit groups; the banknotes, the cash machine
with its drawer, the change; the speech bubble and its two pictures; the street car and the
picture on the wall with its blinking bulbs.
Depends on: kit.py. Sizes and places come from tools/greybox/manifests/tickets.json and
assets/scenes/tickets.csb (positions below are in each picture's own pixels, y down).
"""
import math

import kit

# Ticket colours and symbols, one per cell of the grid ("tickets/1.png" ... "6.png").
TICKETS = [("red", "star"), ("blue", "heart"), ("green", "moon"), ("orange", "reel"),
           ("purple", "crown"), ("teal", "flower")]

# The seating plan: where its seats are (layer points of the plan at rest, centre (480, 330),
# 520 x 400) and which are free. The free ones are "dummyChair1" ... "dummyChair4".
SEAT_COLUMNS = (295, 369, 443, 517, 591, 665)
SEAT_ROWS = (410, 340, 270, 200)
FREE_SEATS = ((369, 340), (443, 340), (517, 270), (591, 270))

# The calculator's keys, row by row from the top; the ones the hand points at are the
# ones the bill is typed on ("1" and "2", "×", "2", "=").
KEYS = (("1", "4", "7", "×"), ("=", "5", "8", "−"), ("3", "2", "9", "+"), ("0", ".", "C", "÷"))


# --- the room ---------------------------------------------------------------------------------

def background(ctx, w, h):
    """The lobby wall: wallpaper with stars above, wooden panels below, a doorway behind the
    booth door and a film strip along the top."""
    ctx.set_source(kit.vertical(0, h, kit.mix("plum", "lilac", 0.35), kit.mix("plum", "velvet", 0.2)))
    ctx.paint()
    for row in range(6):
        for col in range(12):
            x = col * 86 + (43 if row % 2 else 0) + 20
            y = 70 + row * 70
            kit.star(ctx, x, y, 9, kit.alpha("gold", 0.35), outline=None)
    # wooden wainscot under the wallpaper (mostly behind the counter)
    kit.wood_planks(ctx, 0, h - 300, w, 300, "woodDark", planks=12, vertical_planks=True)
    kit.line(ctx, [(0, h - 300), (w, h - 300)], stroke=kit.darker("woodDark", 0.3), width=kit.LINE * 2)
    # a film strip along the top edge
    kit.rounded_rect(ctx, -10, 0, w + 20, 26, "night", r=0, outline=None)
    for x in range(8, w, 28):
        kit.rounded_rect(ctx, x, 6, 14, 12, kit.alpha("cream", 0.8), r=3, outline=None)
    # the doorway behind the booth door (door at x 800-930, y 30-430)
    kit.rounded_rect(ctx, 788, 20, 154, 420, "woodDark", r=10, shadow=True)
    kit.rounded_rect(ctx, 800, 30, 130, 400, kit.vertical(30, 430, "night", kit.darker("plum", 0.4)), r=4, outline=None)


def street(ctx, w, h):
    """What the window shows: sky, houses and the road the car drives along."""
    kit.sky(ctx, w, h, "sky", kit.lighter("sky", 0.6))
    kit.cloud(ctx, w * 0.25, h * 0.2, 60)
    kit.cloud(ctx, w * 0.75, h * 0.15, 46)
    colours = ("peach", "mint", "lilac", "sand", "rose")
    x = -10
    for i, c in enumerate(colours):
        bw, bh = 52 + (i % 2) * 10, 46 + (i * 13) % 30
        kit.rounded_rect(ctx, x, h - 40 - bh, bw, bh + 10, c, r=4)
        for wx in range(2):
            kit.rounded_rect(ctx, x + 10 + wx * 20, h - 30 - bh + 8, 12, 12, "glass", r=2, line=2)
        x += bw + 2
    kit.rounded_rect(ctx, -4, h - 42, w + 8, 46, "steel", r=0, outline=None)
    for x in range(6, w, 40):
        kit.rounded_rect(ctx, x, h - 22, 20, 4, kit.alpha("white", 0.8), r=2, outline=None)


def window_frame(ctx, w, h):
    """The window's wooden frame; the middle is see-through."""
    b = 14
    def build(c):
        kit.path_rounded_rect(c, 2, 2, w - 4, h - 4, 12)
        kit.path_rounded_rect(c, b, b, w - 2 * b, h - 2 * b, 6)
    ctx.set_fill_rule(1)  # even-odd: the inner rectangle is a hole
    kit.paint(ctx, build, kit.vertical(0, h, kit.lighter("wood", 0.2), "wood"), shadow=6)
    ctx.set_fill_rule(0)
    kit.rounded_rect(ctx, b - 6, h - b - 2, w - 2 * b + 12, 10, "woodDark", r=4)


def door(ctx, w, h):
    """The booth's door: panels, a round window near the top, a knob."""
    kit.rounded_rect(ctx, 2, 2, w - 4, h - 4, kit.vertical(0, h, kit.lighter("velvet", 0.25), "velvet"), r=8)
    kit.rounded_rect(ctx, 18, 150, w - 36, 100, kit.darker("velvet", 0.12), r=8, line=3)
    kit.rounded_rect(ctx, 18, 268, w - 36, 110, kit.darker("velvet", 0.12), r=8, line=3)
    kit.circle(ctx, w / 2, 70, 40, "gold")
    kit.circle(ctx, w / 2, 70, 30, kit.radial(w / 2 - 8, 62, 34, "white", "glass", "sky"))
    kit.line(ctx, [(w / 2 - 14, 56), (w / 2 + 6, 50)], stroke=kit.alpha("white", 0.9), width=5)
    kit.star(ctx, w / 2, 200, 22, "gold")
    kit.circle(ctx, w - 22, 262, 10, "gold", gloss=True)


def counter(ctx, w, h):
    """The ticket counter across the picture: a polished top and wooden front panels."""
    top = 34
    kit.wood_planks(ctx, 0, top, w, h - top, "wood", planks=10, vertical_planks=True)
    for x in range(0, w, 96):
        kit.rounded_rect(ctx, x + 12, top + 26, 72, h - top - 50, kit.alpha(kit.darker("wood", 0.12), 0.5), r=10, line=3)
        kit.star(ctx, x + 48, top + (h - top) / 2 + 2, 12, kit.alpha("gold", 0.9), line=2)
    kit.rounded_rect(ctx, -6, 2, w + 12, top, kit.vertical(0, top, kit.lighter("velvet", 0.3), "velvet"), r=8, shadow=6)
    kit.line(ctx, [(8, 10), (w - 8, 10)], stroke=kit.alpha("white", 0.35), width=4)


def price_sign(ctx, w, h):
    """A little board on the wall: one ticket costs 12."""
    kit.line(ctx, [(w * 0.3, 2), (w * 0.5, 12), (w * 0.7, 2)], stroke="woodDark", width=3)
    kit.rounded_rect(ctx, 4, 12, w - 8, h - 16, "cream", r=10, shadow=5)
    _ticket_shape(ctx, 14, 26, w * 0.42, h * 0.5, "red")
    kit.text(ctx, "12", w * 0.52, 16, w * 0.44, h - 24, fill="red", outline="white")


# --- figures ------------------------------------------------------------------------------------

def girl_head(ctx, w, h):
    """The girl's head, the neck at the bottom middle of the picture."""
    r = w * 0.3
    kit.girl_head(ctx, w / 2, h * 0.52, r, "hairBrown", "ponytail")
    kit.hat(ctx, w / 2, h * 0.52, r, "cap", "velvet")


def girl_body(ctx, w, h):
    kit.body(ctx, 4, 2, w - 8, h - 4, "velvet", "uniform")


def girl_arm(ctx, w, h):
    kit.arm(ctx, 2, 2, w - 4, h - 4, "velvet")


def customer_head(ctx, w, h, variant=0):
    kit.customer(ctx, w, h, variant, parts="head")


def customer_body(ctx, w, h, variant=0):
    skin, _, _, shirt, _, _, _ = kit.customer_look(variant)
    kit.body(ctx, 4, 2, w - 8, h - 4, shirt, "shirt", skin)


def customer_arm(ctx, w, h, variant=0):
    skin, _, _, shirt, _, _, _ = kit.customer_look(variant)
    kit.arm(ctx, 2, 2, w - 4, h - 4, shirt, skin)


# --- the tablet and the films ----------------------------------------------------------------

def tablet(ctx, w, h):
    """The tablet: a dark frame, the screen at the top (the poster sits there) and a wide
    bottom edge for the tick."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.vertical(0, h, "steel", "night"), r=26, shadow=True)
    kit.rounded_rect(ctx, 24, 18, w - 48, 272, kit.vertical(18, 290, "night", kit.mix("night", "purple", 0.4)), r=10)
    kit.circle(ctx, 34, 318, 6, "grey", outline=None)


def arrow(ctx, w, h, direction="next"):
    kit.button(ctx, w, h, "orange", icon="next" if direction == "next" else "back", round_=False)


def _poster_frame(ctx, w, h, fill):
    kit.rounded_rect(ctx, 2, 2, w - 4, h - 4, fill, r=12)


def film_space(ctx, w, h, index=0):
    """The first film's poster: a rocket loops round a ringed planet among twinkling stars
    (34 frames)."""
    t = index / 34
    ctx.save()
    kit.path_rounded_rect(ctx, 2, 2, w - 4, h - 4, 12)
    ctx.clip()
    ctx.set_source(kit.vertical(0, h, "night", kit.mix("night", "purple", 0.6)))
    ctx.paint()
    for i in range(14):
        sx, sy = (37 * i + 11) % w, (53 * i + 17) % (h - 40)
        phase = (math.sin(2 * math.pi * (t * 2 + i / 7)) + 1) / 2
        kit.sparkle(ctx, sx, sy, 3 + 5 * phase, kit.alpha("yellow", 0.5 + 0.5 * phase))
    px, py = w * 0.62, h * 0.62
    kit.ellipse(ctx, px, py, 70, 18, None, outline="gold", line=6)
    kit.circle(ctx, px, py, 44, kit.radial(px - 16, py - 16, 60, "peach", "orange", "cherry"))
    kit.arc(ctx, px, py, 70, 200, 340, stroke="gold", width=6)
    a = 2 * math.pi * t
    rx, ry = w * 0.45 + 70 * math.cos(a), h * 0.4 + 48 * math.sin(a)
    ctx.save()
    ctx.translate(rx, ry)
    ctx.rotate(a + math.pi)
    _rocket(ctx)
    ctx.restore()
    ctx.restore()
    _poster_frame(ctx, w, h, None)


def _rocket(ctx):
    kit.shape(ctx, [("M", 0, -34), ("C", 14, -20, 14, 10, 10, 20), ("L", -10, 20), ("C", -14, 10, -14, -20, 0, -34), ("Z",)],
              kit.linear(-12, 0, 12, 0, "white", "silver"))
    kit.circle(ctx, 0, -8, 6, "sky", line=3)
    kit.polygon(ctx, [(-10, 8), (-20, 24), (-8, 20)], "red", line=3)
    kit.polygon(ctx, [(10, 8), (20, 24), (8, 20)], "red", line=3)
    kit.polygon(ctx, [(-6, 22), (0, 38), (6, 22)], "yellow", line=2)


def film_sea(ctx, w, h, index=0):
    """The second film: a fish swims to and fro under the sea while bubbles rise (13 frames)."""
    t = index / 13
    ctx.save()
    kit.path_rounded_rect(ctx, 2, 2, w - 4, h - 4, 12)
    ctx.clip()
    ctx.set_source(kit.vertical(0, h, kit.lighter("water", 0.3), "navy"))
    ctx.paint()
    for i in range(5):
        kit.shape(ctx, [("M", 20 + i * 45, h), ("C", 10 + i * 45 + 20 * math.sin(2 * math.pi * t + i), h - 60,
                                                 30 + i * 45, h - 80, 18 + i * 45 + 12 * math.sin(2 * math.pi * t + i), h - 110),
                        ("L", 26 + i * 45, h - 110), ("C", 40 + i * 45, h - 70, 30 + i * 45, h - 40, 34 + i * 45, h), ("Z",)],
                  "leaf", line=2)
    kit.rounded_rect(ctx, -4, h - 26, w + 8, 30, "sand", r=10, outline=None)
    fx = w * 0.5 + 55 * math.sin(2 * math.pi * t)
    fy = h * 0.45 + 10 * math.sin(4 * math.pi * t)
    facing = 1 if math.cos(2 * math.pi * t) >= 0 else -1
    ctx.save()
    ctx.translate(fx, fy)
    ctx.scale(facing, 1)
    kit.polygon(ctx, [(-34, 0), (-58, -20), (-58, 20)], "orange", line=3)
    kit.ellipse(ctx, 0, 0, 40, 26, kit.radial(-8, -8, 44, "yellow", "orange"))
    kit.eye(ctx, 18, -6, 7)
    kit.arc(ctx, 0, 0, 18, -60, 60, stroke=kit.alpha("white", 0.8), width=4)
    ctx.restore()
    for i in range(6):
        by = (h - 30) - ((t + i / 6) % 1) * (h - 40)
        kit.circle(ctx, 30 + (i * 41) % (w - 50), by, 5 + i % 3 * 2, kit.alpha("white", 0.5), outline=kit.alpha("white", 0.9), line=2)
    ctx.restore()
    _poster_frame(ctx, w, h, None)


# --- tickets, tick, grid, seating plan ------------------------------------------------------

def _ticket_shape(ctx, x, y, w, h, fill):
    r = h * 0.16
    def build(c):
        c.new_sub_path()
        c.move_to(x, y)
        c.line_to(x + w, y)
        c.line_to(x + w, y + h / 2 - r)
        c.arc_negative(x + w, y + h / 2, r, -math.pi / 2, math.pi / 2)
        c.line_to(x + w, y + h)
        c.line_to(x, y + h)
        c.line_to(x, y + h / 2 + r)
        c.arc_negative(x, y + h / 2, r, math.pi / 2, -math.pi / 2)
        c.close_path()
    kit.paint(ctx, build, kit.vertical(y, y + h, kit.lighter(fill, 0.25), fill), line=max(2, h * 0.05))


def _symbol(ctx, name, cx, cy, s, fill="white"):
    if name == "star":
        kit.star(ctx, cx, cy, s, fill, line=3)
    elif name == "heart":
        kit.heart(ctx, cx, cy, s * 1.8, fill, line=3)
    elif name == "moon":
        kit.circle(ctx, cx, cy, s, fill, line=3)
        kit.circle(ctx, cx + s * 0.45, cy - s * 0.3, s * 0.8, kit.alpha("ink", 0.25), outline=None)
    elif name == "reel":
        kit.circle(ctx, cx, cy, s, fill, line=3)
        for k in range(5):
            a = 2 * math.pi * k / 5
            kit.circle(ctx, cx + s * 0.55 * math.cos(a), cy + s * 0.55 * math.sin(a), s * 0.22, kit.alpha("ink", 0.5), outline=None)
    elif name == "crown":
        kit.polygon(ctx, [(cx - s, cy + s * 0.6), (cx - s, cy - s * 0.5), (cx - s * 0.5, cy), (cx, cy - s * 0.8),
                          (cx + s * 0.5, cy), (cx + s, cy - s * 0.5), (cx + s, cy + s * 0.6)], fill, line=3)
    elif name == "flower":
        for k in range(6):
            a = 2 * math.pi * k / 6
            kit.circle(ctx, cx + s * 0.55 * math.cos(a), cy + s * 0.55 * math.sin(a), s * 0.42, fill, line=2)
        kit.circle(ctx, cx, cy, s * 0.38, "yellow", line=2)


def ticket(ctx, w, h, index=0):
    """Ticket number index (1 to 6, as its file is numbered): its colour, a big symbol and
    a stub."""
    fill, symbol = TICKETS[(index - 1) % len(TICKETS)]
    _ticket_shape(ctx, 3, 3, w - 6, h - 6, fill)
    stub = w * 0.72
    for y in range(10, h - 8, 10):
        kit.line(ctx, [(stub, y), (stub, y + 4)], stroke=kit.alpha("white", 0.8), width=3)
    _symbol(ctx, symbol, w * 0.38, h / 2, h * 0.28)
    kit.star(ctx, w * 0.86, h / 2, h * 0.14, kit.alpha("white", 0.85), outline=None)


def tick(ctx, w, h):
    """The green tick in a circle: a film, a ticket or a seat chosen."""
    kit.circle(ctx, w / 2, h / 2, w / 2 - 4, kit.radial(w * 0.4, h * 0.35, w * 0.6, kit.lighter("green", 0.3), "green"),
               gloss=True)
    kit.icon(ctx, "check", w / 2, h / 2 + 2, w * 0.6, "white")


def grid(ctx, w, h):
    """The board the six tickets are picked from."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.vertical(0, h, "cream", "sand"), r=22, shadow=True)
    kit.rounded_rect(ctx, 20, 20, w - 40, h - 40, kit.alpha("white", 0.5), r=14, line=3, outline=kit.alpha("wood", 0.8))


def seat_plan(ctx, w, h):
    """The hall from above: the screen at the top, rows of seats; the four free seats are
    green, the taken ones red with a head on them."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.vertical(0, h, kit.lighter("night", 0.2), "night"), r=24, shadow=True)
    kit.shape(ctx, [("M", 70, 50), ("Q", w / 2, 24, w - 70, 50), ("L", w - 76, 66), ("Q", w / 2, 42, 76, 66), ("Z",)],
              kit.vertical(30, 66, "white", "glass"))
    left, top = 220, 530  # the plan's corner in the layer: picture x = X - 220, y = 530 - Y
    free = set(FREE_SEATS)
    for Y in SEAT_ROWS:
        for X in SEAT_COLUMNS:
            x, y = X - left, top - Y
            is_free = (X, Y) in free
            _seat(ctx, x, y, "green" if is_free else "red")
            if not is_free:
                kit.circle(ctx, x, y - 6, 12, kit.alpha("grey", 0.9), line=2)


def _seat(ctx, x, y, fill):
    kit.rounded_rect(ctx, x - 28, y - 26, 56, 40, kit.vertical(y - 26, y + 14, kit.lighter(fill, 0.25), fill), r=12)
    kit.rounded_rect(ctx, x - 24, y + 8, 48, 18, kit.darker(fill, 0.12), r=8)


# --- the calculator ---------------------------------------------------------------------------

def calculator(ctx, w, h):
    """The calculator: a display window at the top (the display sits on it) and the keys."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.vertical(0, h, kit.lighter("blue", 0.2), "navy"), r=26, shadow=True)
    kit.rounded_rect(ctx, 14, 18, w - 28, 84, "night", r=12)
    xs = (50.5, 90.5, 130.5, 167.5)
    ys = (203.5, 239.5, 275.5, 309.5)  # under the fingertip of the hand pointed at each key
    for row, labels in zip(ys, KEYS):
        for x, label in zip(xs, labels):
            fill = "orange" if label in "×=−+÷" else ("red" if label == "C" else "cream")
            kit.rounded_rect(ctx, x - 17, row - 15, 34, 30, kit.vertical(row - 15, row + 15, kit.lighter(fill, 0.2), fill), r=8, line=3)
            if fill != "orange":
                kit.text(ctx, label, x - 13, row - 12, 26, 24, fill="ink" if fill == "cream" else "white",
                         outline=None if fill == "cream" else "ink")
            else:  # the signs are small glyphs: a taller box gives them the digits' size
                kit.text(ctx, label, x - 15, row - 22, 30, 44, fill="white", outline="ink")


def calc_screen(ctx, w, h):
    kit.rounded_rect(ctx, 3, 3, w - 6, h - 6, kit.vertical(0, h, "#cfe8b8", "#a9cf8e"), r=10)


def digit(ctx, w, h, text="0"):
    """One group of the bill on the display, in the display's dark green."""
    kit.text(ctx, text, 0, 2, w, h - 4, fill="#2d4a26", outline=None)


# --- money -------------------------------------------------------------------------------------

def banknote(ctx, w, h, value="10", fill="green"):
    kit.rounded_rect(ctx, 3, 3, w - 6, h - 6, kit.vertical(0, h, kit.lighter(fill, 0.35), fill), r=8, shadow=4)
    kit.rounded_rect(ctx, 10, 10, w - 20, h - 20, None, r=6, outline=kit.alpha("white", 0.8), line=2)
    kit.circle(ctx, w * 0.3, h / 2, h * 0.26, kit.alpha("white", 0.6), line=2)
    kit.star(ctx, w * 0.3, h / 2, h * 0.16, kit.darker(fill, 0.1), outline=None)
    kit.text(ctx, value, w * 0.52, 10, w * 0.4, h - 20, fill="white", outline=kit.darker(fill, 0.4))


def machine(ctx, w, h):
    """The cash machine: a display showing the bill, rows of buttons, the drawer below."""
    kit.rounded_rect(ctx, 6, 40, w - 12, h - 70, kit.vertical(40, h, kit.lighter("silver", 0.2), "steel"), r=18, shadow=True)
    kit.rounded_rect(ctx, 40, 4, w - 80, 46, "night", r=10)
    kit.text(ctx, "24", 50, 8, w - 100, 38, fill="lime", outline=None)
    for row in range(2):
        for col in range(5):
            kit.rounded_rect(ctx, 28 + col * 30, 68 + row * 26, 24, 18, "cream" if col < 4 else "green", r=5, line=2)


def drawer(ctx, w, h):
    kit.rounded_rect(ctx, 3, 3, w - 6, h - 6, kit.vertical(0, h, "silver", "grey"), r=8)
    kit.rounded_rect(ctx, w / 2 - 24, h / 2 - 5, 48, 10, "steel", r=5, line=2)


def change(ctx, w, h):
    """The change: a note of 5 and two coins."""
    ctx.save()
    ctx.translate(4, 4)
    banknote(ctx, w * 0.75, h * 0.8, "5", "sky")
    ctx.restore()
    for cx, cy in ((w * 0.78, h * 0.68), (w * 0.88, h * 0.45)):
        kit.circle(ctx, cx, cy, h * 0.2, kit.radial(cx - 4, cy - 4, h * 0.25, "yellow", "gold"), gloss=True)
        kit.star(ctx, cx, cy, h * 0.09, kit.darker("gold", 0.15), outline=None)


# --- the speech popup --------------------------------------------------------------------------

def bubble(ctx, w, h):
    """A speech bubble with its tail at the bottom left."""
    kit.shape(ctx, [("M", 40, 20), ("L", w - 40, 20), ("Q", w - 6, 20, w - 6, 54), ("L", w - 6, h - 64),
                    ("Q", w - 6, h - 30, w - 40, h - 30), ("L", 96, h - 30), ("L", 40, h - 4), ("L", 62, h - 30),
                    ("L", 40, h - 30), ("Q", 6, h - 30, 6, h - 64), ("L", 6, 54), ("Q", 6, 20, 40, 20), ("Z",)],
              "white", shadow=True)


def say_two_tickets(ctx, w, h):
    """The customer asks for two tickets."""
    _ticket_shape(ctx, 20, 22, w * 0.42, h * 0.52, "red")
    _ticket_shape(ctx, 36, 40, w * 0.42, h * 0.52, "blue")
    kit.text(ctx, "× 2", w * 0.6, 14, w * 0.36, h - 28, fill="orange")


def say_here_you_are(ctx, w, h):
    """The girl hands them over, gladly."""
    _ticket_shape(ctx, 20, 30, w * 0.45, h * 0.52, "green")
    kit.heart(ctx, w * 0.74, h * 0.5, h * 0.55, "pink")


# --- the street car and the picture on the wall -------------------------------------------------

def car(ctx, w, h):
    kit.shape(ctx, [("M", 8, h - 16), ("L", 8, h * 0.5), ("Q", 10, h * 0.36, 24, h * 0.34), ("L", w * 0.3, h * 0.34),
                    ("L", w * 0.42, 6), ("L", w * 0.78, 6), ("L", w * 0.9, h * 0.34), ("Q", w - 4, h * 0.38, w - 6, h * 0.6),
                    ("L", w - 6, h - 16), ("Z",)], kit.vertical(0, h, kit.lighter("yellow", 0.2), "gold"))
    kit.polygon(ctx, [(w * 0.45, 12), (w * 0.58, 12), (w * 0.58, h * 0.34), (w * 0.35, h * 0.34)], "glass", line=2)
    kit.polygon(ctx, [(w * 0.62, 12), (w * 0.75, 12), (w * 0.85, h * 0.34), (w * 0.62, h * 0.34)], "glass", line=2)
    for cx in (w * 0.25, w * 0.75):
        kit.circle(ctx, cx, h - 12, 10, "ink")
        kit.circle(ctx, cx, h - 12, 4, "silver", outline=None)


def pic_poster(ctx, w, h):
    """The framed picture: a star over a strip of film."""
    kit.rounded_rect(ctx, 14, 14, w - 28, h - 28, "gold", r=10, shadow=6)
    kit.rounded_rect(ctx, 26, 26, w - 52, h - 52, kit.vertical(26, h - 26, "navy", "purple"), r=6)
    kit.star(ctx, w / 2, h * 0.44, w * 0.22, "yellow")
    kit.rounded_rect(ctx, 30, h * 0.7, w - 60, 18, "night", r=0, outline=None)
    for x in range(36, w - 36, 14):
        kit.rounded_rect(ctx, x, h * 0.7 + 5, 7, 7, "cream", r=2, outline=None)


def bulbs(ctx, w, h, lit=0):
    """The ring of bulbs round the picture; every other one is lit, by turns."""
    n = 0
    for side in range(4):
        for k in range(5):
            f = (k + 0.5) / 5
            x, y = [(f * w, 7), (w - 7, f * h), ((1 - f) * w, h - 7), (7, (1 - f) * h)][side]
            on = n % 2 == lit
            if on:
                kit.glow(ctx, x, y, 12, "yellow", 0.8)
            kit.circle(ctx, x, y, 5, "yellow" if on else kit.mix("yellow", "ink", 0.45), line=2)
            n += 1
