"""glasses.py: the art of mini-game 8, 3D glasses and the projector — the lobby behind the
ticket counter with the street seen through its window, and the counter; the work mat, the
glasses (the bare frame, the red and cyan lenses and the two temples that make them, seven
frame shapes in the plain dark colour and in six colours each), the stickers, the pop-out
grid's board, the bar's buttons and icons, the done button; the bank card, the card keypad,
the code dots, the accepted-payment sign, the code request in the speech bubble; the
projector room, the projector with its lens barrel, two film reels, lamp, cover sheet,
screws and screwdriver, the lamp's glow and the light beam.
Depends on: kit (palette, line weight, shapes). The girl, the customers, the street car, the
picture on the wall and the speech bubble are the ticket counter's (tickets.py).

Every function draws on a transparent w x h picture, y down. The glasses pictures are all
300 x 160 and share one layout, so the parts drawn alone (the bare frame, each lens, each
temple) land exactly where they are in the whole pair.
"""
import math

import cairo

import kit

# --- the glasses' layout (in the 300 x 160 picture) -------------------------------------------

GLASSES_W, GLASSES_H = 300, 160
LENS_CENTRES = ((85, 105), (215, 105))
LENS_TINTS = (kit.alpha("red", 0.8), kit.alpha("#27c4e0", 0.8))
PLAIN_FRAME = "#3a3440"
COLOURS = ["pink", "purple", "blue", "green", "gold", "orange"]  # colour cells 1 … 6
LENS_PICTURE = (100, 84)  # a lens alone, centred on its hole
TEMPLE_BOXES = ((0, 0), (230, 0))  # where each 70 x 90 temple picture sits in the pair
TEMPLE_W = 9


def _hole(ctx, cx, cy, style):
    """The opening of one rim (what the lens fills)."""
    if style == 1:
        kit.path_ellipse(ctx, cx, cy, 46, 40)
    elif style == 2:
        kit.path_heart(ctx, cx, cy + 4, 100)
    elif style == 3:
        kit.path_polygon(ctx, kit.star_points(cx, cy + 4, 50, 5, 0.62))
    elif style == 4:
        left = cx < GLASSES_W / 2
        d = -1 if left else 1
        kit.path_commands(ctx, [("M", cx - d * 44, cy - 18), ("Q", cx + d * 10, cy - 34, cx + d * 52, cy - 34),
                                ("Q", cx + d * 42, cy + 36, cx, cy + 34), ("Q", cx - d * 48, cy + 30, cx - d * 44, cy - 18),
                                ("Z",)])
    elif style == 5:
        kit.path_rounded_rect(ctx, cx - 46, cy - 35, 92, 70, 6)
    elif style == 6:
        kit.path_ellipse(ctx, cx, cy, 34, 34)
    else:
        kit.path_rounded_rect(ctx, cx - 48, cy - 36, 96, 72, 20)


def _rim(ctx, cx, cy, style):
    """The outer edge of one rim."""
    if style == 1:
        kit.path_ellipse(ctx, cx, cy, 58, 52)
    elif style == 2:
        kit.path_heart(ctx, cx, cy + 4, 128)
    elif style == 3:
        kit.path_polygon(ctx, kit.star_points(cx, cy + 4, 64, 5, 0.62))
    elif style == 4:
        left = cx < GLASSES_W / 2
        d = -1 if left else 1
        kit.path_commands(ctx, [("M", cx - d * 56, cy - 24), ("Q", cx + d * 8, cy - 48, cx + d * 66, cy - 48),
                                ("Q", cx + d * 54, cy + 48, cx, cy + 46), ("Q", cx - d * 60, cy + 42, cx - d * 56, cy - 24), ("Z",)])
    elif style == 5:
        kit.path_rounded_rect(ctx, cx - 60, cy - 48, 120, 96, 10)
    elif style == 6:
        ctx.new_sub_path()
        ctx.arc(cx, cy, 44, 0, 2 * math.pi)
        for i in range(6):
            a = i * math.pi / 3
            ctx.new_sub_path()
            ctx.arc(cx + 40 * math.cos(a), cy + 40 * math.sin(a), 20, 0, 2 * math.pi)
    else:
        kit.path_rounded_rect(ctx, cx - 62, cy - 48, 124, 96, 30)


def _front(ctx, style, frame):
    """Both rims with their holes cut out, the bridge and the hinges."""
    for cx, cy in LENS_CENTRES:
        def build(c, cx=cx, cy=cy):
            _rim(c, cx, cy, style)
            _hole(c, cx, cy, style)
        ctx.save()
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)  # even-odd: the hole stays open
        kit.paint(ctx, build, kit.vertical(50, 160, kit.lighter(frame, 0.25), frame), shadow=False)
        ctx.restore()
        ctx.save()
        ctx.new_path()
        _rim(ctx, cx, cy, style)
        ctx.clip()
        kit.arc(ctx, cx - 8, cy - 6, 42, 200, 250, stroke=kit.alpha("white", 0.55), width=5)
        ctx.restore()
    kit.curve(ctx, (140, 98), (146, 80), (154, 80), (160, 98), stroke=kit.outline_of(frame), width=13)
    kit.curve(ctx, (140, 98), (146, 80), (154, 80), (160, 98), stroke=frame, width=8)
    for x in (16, 272):
        kit.rounded_rect(ctx, x, 66, 12, 20, frame, r=4)


def _lens(ctx, cx, cy, style, tint):
    kit.paint(ctx, lambda c: _hole(c, cx, cy, style), tint, outline=None)
    ctx.save()
    ctx.new_path()
    _hole(ctx, cx, cy, style)
    ctx.clip()
    kit.polygon(ctx, [(cx - 40, cy + 30), (cx - 16, cy - 40), (cx + 2, cy - 40), (cx - 22, cy + 30)], kit.alpha("white", 0.35),
                outline=None)
    kit.polygon(ctx, [(cx - 8, cy + 30), (cx + 10, cy - 40), (cx + 18, cy - 40), (cx, cy + 30)], kit.alpha("white", 0.25),
                outline=None)
    ctx.restore()


def _temple(ctx, side, frame, dx=0.0):
    """One temple from its hinge up and back, with its hooked end; dx moves it."""
    s = -1 if side == "left" else 1
    x0 = 22 if side == "left" else GLASSES_W - 22
    pts = [(x0 - dx, 74), (x0 + s * 10 - dx, 18)]
    hook = (x0 + s * 2 - dx, 6)
    for colour, width in ((kit.outline_of(frame), TEMPLE_W + 5), (frame, TEMPLE_W)):
        kit.line(ctx, pts, stroke=colour, width=width)
        kit.curve(ctx, pts[1], (pts[1][0] + s * 2, 10), (hook[0] + s * 6, 4), hook, stroke=colour, width=width)
    kit.line(ctx, [(x0 - dx + s * 1, 66), (x0 + s * 8 - dx, 24)], stroke=kit.alpha("white", 0.35), width=2)


def glasses(ctx, w, h, index=0, style=None):
    """A whole pair: frame shape `style` (0 plain … 6) in colour `index` (1 … 6), or, in the
    frames series (no style given), frame shape `index` in the plain dark colour."""
    if style is None:
        style, frame = index, PLAIN_FRAME
    else:
        frame = kit.colour(COLOURS[(index - 1) % len(COLOURS)])
    for side in ("left", "right"):
        _temple(ctx, side, frame)
    for (cx, cy), tint in zip(LENS_CENTRES, LENS_TINTS):
        _lens(ctx, cx, cy, style, tint)
    _front(ctx, style, frame)


def frame_front(ctx, w, h):
    """The bare plain frame the parts are fitted to."""
    _front(ctx, 0, PLAIN_FRAME)


def lens(ctx, w, h, side="left"):
    """One plain lens (red on the left, cyan on the right), centred in its picture."""
    n = 0 if side == "left" else 1
    cx, cy = LENS_CENTRES[n]
    ctx.translate(w / 2 - cx, h / 2 - cy)
    _lens(ctx, cx, cy, 0, LENS_TINTS[n])


def temple(ctx, w, h, side="left"):
    """One plain temple in its 70 x 90 picture, drawn where it sits in the pair."""
    ox, oy = TEMPLE_BOXES[0 if side == "left" else 1]
    ctx.translate(-ox, -oy)
    _temple(ctx, side, PLAIN_FRAME)


STICKERS = ["star", "heart", "flower", "moon", "sun", "bolt"]  # cells 1 … 6


def sticker(ctx, w, h, index=1):
    """A sticker with a white border: star, heart, flower, moon, sun, lightning."""
    kind = STICKERS[(index - 1) % len(STICKERS)]
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 4
    if kind == "star":
        kit.star(ctx, cx, cy + 1, r, "gold", outline="white", line=3)
        kit.star(ctx, cx, cy + 1, r - 4, "yellow", outline=None)
    elif kind == "heart":
        kit.heart(ctx, cx, cy + 2, r * 2.1, "rose", outline="white", line=3)
    elif kind == "flower":
        for i in range(5):
            a = i * 2 * math.pi / 5 - math.pi / 2
            kit.circle(ctx, cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.45, "lilac", outline="white", line=2)
        kit.circle(ctx, cx, cy, r * 0.35, "yellow", outline="white", line=2)
    elif kind == "moon":
        def build(c):
            c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
            c.new_sub_path()
            c.arc(cx, cy, r, 0, 2 * math.pi)
            c.new_sub_path()
            c.arc(cx + r * 0.5, cy - r * 0.35, r * 0.8, 0, 2 * math.pi)
        ctx.save()
        kit.path_ellipse(ctx, cx, cy, r + 2, r + 2)
        ctx.clip()
        kit.paint(ctx, build, "yellow", outline="white", line=5)
        ctx.restore()
    elif kind == "sun":
        for i in range(8):
            a = i * math.pi / 4
            kit.line(ctx, [(cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a)),
                           (cx + r * 0.95 * math.cos(a), cy + r * 0.95 * math.sin(a))], stroke="orange", width=4)
        kit.circle(ctx, cx, cy, r * 0.55, "yellow", outline="white", line=3)
        kit.mouth(ctx, cx, cy + r * 0.15, r * 0.4, "smile")
    else:
        kit.polygon(ctx, [(cx + r * 0.35, cy - r), (cx - r * 0.75, cy + r * 0.15), (cx - r * 0.05, cy + r * 0.15),
                          (cx - r * 0.35, cy + r), (cx + r * 0.8, cy - r * 0.2), (cx + r * 0.1, cy - r * 0.2)],
                    "orange", outline="white", line=4)


# --- the lobby ----------------------------------------------------------------------------------

WINDOW = (30, 15, 240, 130)  # the window's place in the lobby picture (x, y, w, h)


def lobby(ctx, w, h):
    """The lobby wall behind the ticket counter: the street seen through the window, lights
    along the ceiling, film-reel wallpaper and a red carpet."""
    ctx.set_source(kit.vertical(0, h, kit.lighter("navy", 0.15), kit.darker("navy", 0.1)))
    ctx.paint()
    for x in range(40, w, 110):
        for y in range(190, 480, 120):
            kit.circle(ctx, x + (y // 120 % 2) * 55, y, 22, kit.alpha("white", 0.05), outline=None)
            kit.circle(ctx, x + (y // 120 % 2) * 55, y, 7, kit.alpha("navy", 0.4), outline=None)
    for x in range(20, w, 64):
        kit.glow(ctx, x, 8, 14, "gold", 0.7)
        kit.circle(ctx, x, 8, 4, "yellow", outline=None)
    # the street through the window
    x, y, ww, wh = WINDOW
    kit.rounded_rect(ctx, x, y, ww, wh, kit.vertical(y, y + wh, "sky", "white"), r=6, outline=None)
    kit.cloud(ctx, x + 60, y + 30, 60)
    kit.cloud(ctx, x + 180, y + 22, 44)
    for bx, bh, tint in ((x + 10, 50, "lilac"), (x + 70, 64, "peach"), (x + 150, 44, "mint"), (x + 200, 58, "sand")):
        kit.rounded_rect(ctx, bx, y + wh - 28 - bh, 44, bh, tint, r=4, outline=kit.alpha("ink", 0.3), line=2)
    kit.rounded_rect(ctx, x, y + wh - 30, ww, 30, "grey", r=0, outline=None)
    kit.line(ctx, [(x + 10, y + wh - 14), (x + ww - 10, y + wh - 14)], stroke=kit.alpha("white", 0.7), width=3)
    # the carpet
    kit.rounded_rect(ctx, 0, h - 150, w, 150, kit.vertical(h - 150, h, "velvet", kit.darker("velvet", 0.25)), r=0, outline=None)
    for px in range(0, w, 48):
        kit.star(ctx, px + 24, h - 70, 8, kit.alpha("gold", 0.35), outline=None)


def window(ctx, w, h):
    """A window frame with a cross bar; the street is part of the wall behind it."""
    def build(c):
        c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        kit.path_rounded_rect(c, 0, 0, w, h, 10)
        kit.path_rounded_rect(c, 12, 12, w - 24, h - 24, 6)
    ctx.save()
    kit.paint(ctx, build, kit.vertical(0, h, "wood", "woodDark"))
    ctx.restore()
    kit.rounded_rect(ctx, w / 2 - 4, 10, 8, h - 20, "woodDark", r=3)
    kit.polygon(ctx, [(26, 16), (50, 16), (22, h - 20), (16, h - 20)], kit.alpha("white", 0.35), outline=None)


def counter(ctx, w, h):
    """The ticket counter seen from the front: a wooden top and panelled front with a pair of
    3D glasses painted on it."""
    top = 26
    kit.rounded_rect(ctx, 2, top, w - 4, h - top, kit.vertical(top, h, "teal", kit.darker("teal", 0.3)), r=6)
    for x in range(16, w - 100, 140):
        kit.rounded_rect(ctx, x, top + 22, 120, h - top - 40, kit.alpha("white", 0.1), r=10, outline=kit.alpha("ink", 0.25), line=2)
    kit.rounded_rect(ctx, 0, 2, w, top, kit.vertical(2, top, kit.lighter("wood", 0.2), "woodDark"), r=8)
    ctx.save()
    ctx.translate(w - 240, top + 50)
    ctx.scale(0.55, 0.55)
    glasses(ctx, GLASSES_W, GLASSES_H, 5, style=3)
    ctx.restore()


# --- the glasses table ---------------------------------------------------------------------------

ITEM_PADS = ((73, 246), (160, 248), (246, 246), (331, 243))  # the items' homes on the mat


def tray(ctx, w, h):
    """The green craft mat on the counter, with a grid and a round pad under each part."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 10, kit.vertical(0, h, "mint", kit.darker("mint", 0.2)), r=24, shadow=True)
    ctx.save()
    kit.path_rounded_rect(ctx, 4, 4, w - 8, h - 10, 24)
    ctx.clip()
    for x in range(24, w, 32):
        kit.line(ctx, [(x, 0), (x, h)], stroke=kit.alpha("white", 0.3), width=1.5)
    for y in range(24, h, 32):
        kit.line(ctx, [(0, y), (w, y)], stroke=kit.alpha("white", 0.3), width=1.5)
    ctx.restore()
    for cx, cy in ITEM_PADS:
        kit.circle(ctx, cx, cy, 38, kit.alpha("white", 0.35), outline=kit.alpha("leaf", 0.5), line=2)


def grid_board(ctx, w, h):
    """The board the grids pop out on: six wells in two rows."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 12, kit.vertical(0, h, "cream", "sand"), r=26, shadow=True, outline="woodDark")
    for row in range(2):
        for col in range(3):
            kit.rounded_rect(ctx, 22 + col * 150, 20 + row * 85, 136, 66, kit.alpha("wood", 0.18), r=16, outline=None)


def tick(ctx, w, h):
    kit.button(ctx, w, h, "green", icon="check")


def bar_button(ctx, w, h):
    kit.button(ctx, w, h, "lilac", round_=False)


def icon_frames(ctx, w, h):
    """A small pair of glasses: the frames grid."""
    ctx.translate(3, h / 2 - 14)
    ctx.scale((w - 6) / GLASSES_W, (w - 6) / GLASSES_W)
    glasses(ctx, GLASSES_W, GLASSES_H, 1)


def icon_colours(ctx, w, h):
    """A painter's palette with four colours: the colour grid."""
    kit.shape(ctx, [("M", w * 0.5, 6), ("C", w - 2, 6, w - 2, h * 0.7, w * 0.62, h * 0.72), ("C", w * 0.5, h * 0.74, w * 0.6, h - 4, w * 0.42, h - 6),
                    ("C", 4, h - 6, 2, 8, w * 0.5, 6), ("Z",)], "wood")
    for (px, py), c in zip(((0.3, 0.3), (0.55, 0.22), (0.75, 0.42), (0.28, 0.6)), ("red", "blue", "yellow", "green")):
        kit.circle(ctx, w * px, h * py, w * 0.09, c)


def icon_stickers(ctx, w, h):
    """A sticker peeling at a corner: the sticker grid."""
    kit.rounded_rect(ctx, 6, 6, w - 12, h - 12, "white", r=10)
    kit.star(ctx, w / 2, h / 2, w * 0.3, "gold")
    kit.polygon(ctx, [(w - 22, h - 6), (w - 6, h - 22), (w - 20, h - 20)], "silver")


# --- paying --------------------------------------------------------------------------------------


def card(ctx, w, h):
    """The customer's bank card: chip, stripes and a round logo."""
    kit.rounded_rect(ctx, 3, 3, w - 6, h - 8, kit.linear(0, 0, w, h, "sky", "blue", "navy"), r=10, shadow=4, gloss=True)
    kit.rounded_rect(ctx, 14, 20, 22, 17, kit.vertical(20, 37, "yellow", "gold"), r=4)
    kit.line(ctx, [(25, 20), (25, 37)], stroke=kit.alpha("ink", 0.4), width=1.5)
    for i in range(4):
        kit.rounded_rect(ctx, 14 + i * 18, 46, 14, 5, kit.alpha("white", 0.7), r=2, outline=None)
    kit.circle(ctx, w - 30, 24, 9, kit.alpha("red", 0.9), outline=None)
    kit.circle(ctx, w - 20, 24, 9, kit.alpha("yellow", 0.9), outline=None)


def keypad(ctx, w, h):
    """The card keypad: the card slot on top, a screen for the code, twelve keys."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 10, kit.vertical(0, h, "silver", "steel"), r=20, shadow=True)
    kit.rounded_rect(ctx, w / 2 - 40, 8, 80, 8, "ink", r=4, outline=None)
    kit.rounded_rect(ctx, 16, 24, w - 32, 44, kit.vertical(24, 68, "#2e5e4e", "#1d3d33"), r=8, outline="ink", line=3)
    labels = "123456789*0#"
    for i, label in enumerate(labels):
        col, row = i % 3, i // 3
        x, y = 18 + col * 40, 82 + row * 29
        fill = "green" if label == "#" else ("red" if label == "*" else "white")
        kit.rounded_rect(ctx, x, y, 34, 24, fill, r=7, gloss=True)
        kit.text(ctx, label, x + 4, y + 3, 26, 18, "ink" if fill == "white" else "white", outline=None)


def code_dot(ctx, w, h):
    """One entered digit of the code, shown as a bright star on the keypad's screen."""
    kit.glow(ctx, w / 2, h / 2, w / 2, "lime", 0.6)
    kit.star(ctx, w / 2, h / 2 + 1, w * 0.36, "white", points=6, inner=0.5, outline=None)


def payment(ctx, w, h):
    """The accepted payment: a green sign with a big tick and the card."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 12, kit.vertical(0, h, "lime", "green"), r=24, shadow=True, gloss=True)
    kit.circle(ctx, 56, h / 2 - 4, 30, "white")
    kit.icon(ctx, "check", 56, h / 2 - 4, 40, "green")
    ctx.save()
    ctx.translate(100, 22)
    ctx.scale(0.7, 0.7)
    card(ctx, 110, 70)
    ctx.restore()


def code_request(ctx, w, h):
    """What the customer asks: a keypad and three dots — type the code."""
    ctx.save()
    ctx.translate(10, 4)
    ctx.scale(0.39, 0.39)
    keypad(ctx, 150, 210)
    ctx.restore()
    for i in range(3):
        kit.star(ctx, 90 + i * 30, h / 2, 12, "blue", points=6, inner=0.5)


# --- the projector -------------------------------------------------------------------------------

# Where the parts fit, in the projector's own 300 x 200 picture (layer position minus the
# picture's top-left corner at (330, 365), y turned down).
PROJECTOR_HOLE = (190, 55, 80, 95)


def projector_room(ctx, w, h):
    """The projection room: a dark wall under a spotlight, film strips along its edges and a
    table for the projector."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 12, kit.vertical(0, h, kit.lighter("night", 0.15), "night"), r=40, shadow=True)
    ctx.save()
    kit.path_rounded_rect(ctx, 4, 4, w - 8, h - 12, 40)
    ctx.clip()
    ctx.set_source(kit.radial(w / 2, h * 0.45, w * 0.45, kit.alpha("sky", 0.35), kit.alpha("sky", 0.0)))
    ctx.paint()
    for y in (18, h - 40):
        kit.rounded_rect(ctx, 0, y, w, 26, "ink", r=0, outline=None)
        for x in range(8, w, 28):
            kit.rounded_rect(ctx, x, y + 7, 14, 12, kit.alpha("cream", 0.7), r=3, outline=None)
    kit.rounded_rect(ctx, w / 2 - 210, h - 132, 420, 34, kit.vertical(h - 132, h - 98, "wood", "woodDark"), r=8)
    for x in (w / 2 - 180, w / 2 + 160):
        kit.rounded_rect(ctx, x, h - 100, 20, 60, "woodDark", r=4)
    ctx.restore()


def projector(ctx, w, h):
    """The film projector, open: a socket for the lens on the left, spindles for the two
    reels on top and the dark lamp housing on the right."""
    kit.rounded_rect(ctx, 30, 10, w - 40, h - 30, kit.vertical(10, h, "steel", kit.darker("steel", 0.25)), r=26, shadow=True)
    kit.rounded_rect(ctx, 50, 30, 110, 40, kit.alpha("white", 0.15), r=12, outline=None)
    for x in (75, 225):
        kit.rounded_rect(ctx, x - 7, 0, 14, 20, "silver", r=4)
    kit.circle(ctx, 30, 102, 26, "ink")
    kit.circle(ctx, 30, 102, 16, kit.darker("steel", 0.4), outline=None)
    x, y, hw, hh = PROJECTOR_HOLE
    kit.rounded_rect(ctx, x, y, hw, hh, kit.vertical(y, y + hh, "ink", kit.darker("ink", 0.3)), r=12, outline="ink")
    for i in range(3):
        kit.circle(ctx, 80 + i * 26, 130, 9, ("red", "yellow", "lime")[i])
    for fx in (60, w - 50):
        kit.rounded_rect(ctx, fx, h - 24, 24, 20, "ink", r=5)


def lamp_glow(ctx, w, h):
    kit.glow(ctx, w / 2, h / 2, w / 2, "yellow", 1.0)


def beam(ctx, w, h):
    """The light cone from the lens, widening to the left."""
    ctx.move_to(w, h / 2 - 14)
    ctx.line_to(0, 0)
    ctx.line_to(0, h)
    ctx.line_to(w, h / 2 + 14)
    ctx.close_path()
    ctx.set_source(kit.linear(w, 0, 0, 0, kit.alpha("yellow", 0.85), kit.alpha("cream", 0.1)))
    ctx.fill()


def lens_barrel(ctx, w, h):
    """The projector's lens: a barrel with its glass at the left end."""
    kit.rounded_rect(ctx, 24, 12, w - 28, h - 24, kit.vertical(12, h - 12, "silver", "steel"), r=10, gloss=True)
    for x in (44, 60):
        kit.line(ctx, [(x, 14), (x, h - 14)], stroke=kit.alpha("ink", 0.35), width=2)
    kit.ellipse(ctx, 22, h / 2, 16, h / 2 - 4, kit.radial(18, h / 2 - 8, 30, "white", "sky", "blue"), gloss=True)


def reel(ctx, w, h, film="ink"):
    """A film reel: a silver disc with five holes, the film wound round its hub."""
    cx, cy, r = w / 2, h / 2, w / 2 - 4
    kit.circle(ctx, cx, cy, r, kit.radial(cx - 10, cy - 10, r * 1.3, "white", "silver", "steel"), shadow=4)
    kit.circle(ctx, cx, cy, r * 0.62, film, outline=None)
    for i in range(5):
        a = i * 2 * math.pi / 5 - math.pi / 2
        kit.circle(ctx, cx + r * 0.4 * math.cos(a), cy + r * 0.4 * math.sin(a), r * 0.15, "night", outline="silver", line=2)
    kit.circle(ctx, cx, cy, r * 0.14, "silver")


def lamp(ctx, w, h):
    """The projector's lamp: a round bulb on a metal base."""
    kit.circle(ctx, w / 2, 34, 28, kit.radial(w / 2 - 8, 26, 40, "white", "yellow", "gold"), gloss=True)
    kit.line(ctx, [(w / 2 - 8, 40), (w / 2 - 4, 30), (w / 2 + 4, 40), (w / 2 + 8, 30)], stroke="orange", width=3)
    kit.rounded_rect(ctx, w / 2 - 16, 58, 32, 34, kit.vertical(58, 92, "silver", "steel"), r=6)
    for y in (66, 76):
        kit.line(ctx, [(w / 2 - 15, y), (w / 2 + 15, y + 4)], stroke=kit.alpha("ink", 0.4), width=2)


SHEET_HOLES = ((20, 92), (110, 17))  # where the screws go, in the sheet's picture


def cover_sheet(ctx, w, h):
    """The cover over the lamp: a steel plate with vents and a hole at two corners."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.vertical(0, h, "silver", "steel"), r=12, shadow=4)
    for i in range(4):
        kit.rounded_rect(ctx, 34, 28 + i * 15, 62, 7, kit.alpha("ink", 0.55), r=3, outline=None)
    for cx, cy in SHEET_HOLES:
        kit.circle(ctx, cx, cy, 9, "ink", outline=None)


def screw(ctx, w, h):
    """A big screw head with a cross slot (it looks the same after every half turn)."""
    kit.circle(ctx, w / 2, h / 2, w / 2 - 10, kit.radial(w / 2 - 6, h / 2 - 6, w * 0.5, "white", "silver", "steel"), shadow=3)
    for dx, dy in ((1, 0), (0, 1)):
        kit.line(ctx, [(w / 2 - dx * 12, h / 2 - dy * 12), (w / 2 + dx * 12, h / 2 + dy * 12)], stroke="ink", width=5)


def screwdriver(ctx, w, h):
    """A screwdriver standing up: the handle at the top, the tip at the bottom middle."""
    cx = w / 2
    kit.rounded_rect(ctx, cx - 4, 88, 8, h - 92, kit.linear(cx - 4, 0, cx + 4, 0, "silver", "steel"), r=3)
    kit.polygon(ctx, [(cx - 4, h - 10), (cx + 4, h - 10), (cx, h - 2)], "steel")
    kit.rounded_rect(ctx, cx - 24, 4, 48, 90, kit.vertical(4, 94, kit.lighter("orange", 0.2), kit.darker("orange", 0.15)), r=18,
                     gloss=True, shadow=3)
    for x in (cx - 10, cx, cx + 10):
        kit.line(ctx, [(x, 18), (x, 80)], stroke=kit.alpha("cherry", 0.5), width=3)
