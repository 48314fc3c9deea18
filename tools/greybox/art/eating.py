"""eating.py: the art of mini-game 9, snacks during the film — the cinema hall (walls,
the screen between curtains, rows of seats, the stand the tablet lies on), the serving
tray, the ten snacks (also drawn small in the speech popup that asks for them), the
tablet with its play button, the projector with its reels and light, the speech bubble,
and the two customers in parts the timelines move (head, eyes, mouth, body, arms).
Depends on: kit (palette, line weight, shapes, faces and figures).

Every function draws on a transparent w x h picture, y down. The hall is laid out for
cinema.csb: the screen's film area is centred on (685, 183) from the top left, the seats
of the two customers on x 140 and 410.
"""
import math

import kit

SCREEN = (570, 70, 230, 226)  # the screen's cloth: x, y, w, h from the top left
SEAT_XS = (5, 140, 275, 410)  # the front row's seats; the customers sit on 140 and 410


# --- the hall ---------------------------------------------------------------------------------

def hall(ctx, w, h):
    """The cinema hall in the dark: walls with lamps, the screen between red curtains on a
    little stage, two rows of seats, the stand for the tablet."""
    ctx.set_source(kit.vertical(0, h, kit.darker("plum", 0.35), kit.darker("velvet", 0.45)))
    ctx.paint()
    for x in range(0, w, 48):  # wall panels
        kit.rounded_rect(ctx, x + 4, 120, 40, 330, kit.alpha("white", 0.035), r=8, outline=None)
    for x in (70, 250, 430):  # wall lamps glowing softly
        kit.glow(ctx, x, 110, 46, "gold", 0.45)
        kit.polygon(ctx, [(x - 14, 100), (x + 14, 100), (x + 8, 122), (x - 8, 122)], "gold")
    _stage(ctx)
    _screen(ctx)
    _curtains(ctx)
    _seat_rows(ctx, h)
    _tablet_stand(ctx, w, h)


def _stage(ctx):
    x, y, sw, sh = SCREEN
    kit.rounded_rect(ctx, x - 70, y + sh + 8, sw + 140, 40, kit.vertical(y + sh + 8, y + sh + 48, "woodDark", kit.darker("woodDark", 0.3)),
                     r=6)


def _screen(ctx):
    x, y, sw, sh = SCREEN
    kit.glow(ctx, x + sw / 2, y + sh / 2, sw * 0.9, "lilac", 0.18)
    kit.rounded_rect(ctx, x - 10, y - 10, sw + 20, sh + 20, "ink", r=6, outline=None)
    kit.rounded_rect(ctx, x, y, sw, sh, kit.vertical(y, y + sh, "white", "silver"), r=3, outline=None)


def _curtains(ctx):
    x, y, sw, sh = SCREEN
    top, bottom = y - 40, y + sh + 12
    for left, right, tie in ((x - 62, x - 6, x - 20), (x + sw + 6, x + sw + 62, x + sw + 20)):
        cmds = [("M", left, top), ("L", right, top), ("Q", (left + right) / 2, (top + bottom) / 2, tie, bottom),
                ("L", left, bottom), ("Z",)] if left < x else [
            ("M", left, top), ("L", right, top), ("L", right, bottom), ("L", tie, bottom),
            ("Q", (left + right) / 2, (top + bottom) / 2, left, top), ("Z",)]
        kit.shape(ctx, cmds, kit.linear(left, 0, right, 0, "cherry", "red", "cherry"))
        for i in range(1, 4):  # folds
            fx = left + (right - left) * i / 4
            kit.line(ctx, [(fx, top + 6), (fx + (tie - fx) * 0.3, bottom - 30)], stroke=kit.alpha("ink", 0.25), width=3)
        kit.circle(ctx, tie, (top + bottom) / 2 + 40, 7, "gold")
    kit.rounded_rect(ctx, x - 70, top - 20, sw + 140, 44, kit.vertical(top - 20, top + 24, "red", "cherry"), r=10, shadow=True)
    for i in range(12):  # the valance's scallops
        kit.circle(ctx, x - 58 + i * (sw + 116) / 11, top + 24, 9, "cherry", outline=kit.darker("cherry"))
    kit.rounded_rect(ctx, x - 70, top - 20, sw + 140, 8, "gold", r=4, outline=None)


def _seat(ctx, cx, top, sw, sh, fill):
    kit.rounded_rect(ctx, cx - sw / 2, top, sw, sh, kit.vertical(top, top + sh, kit.lighter(fill, 0.12), kit.darker(fill, 0.2)),
                     r=sw * 0.28, shadow=6)
    kit.rounded_rect(ctx, cx - sw / 2 + 10, top + 10, sw - 20, sh * 0.5, kit.alpha("white", 0.08), r=sw * 0.2, outline=None)


def _seat_rows(ctx, h):
    for cx in range(70, 560, 135):  # the back row, farther and darker
        _seat(ctx, cx, 196, 104, 100, kit.darker("velvet", 0.3))
    for cx in SEAT_XS:  # the front row; the customers' shoulders are in front of its backs
        _seat(ctx, cx, 246, 124, 220, "velvet")
    for cx in SEAT_XS:  # armrests between the seats
        kit.rounded_rect(ctx, cx + 58, 400, 22, 70, "ink", r=8, outline=None)
    kit.rounded_rect(ctx, -10, h - 60, 720, 70, kit.vertical(h - 60, h, kit.darker("velvet", 0.3), kit.darker("velvet", 0.5)),
                     r=0, outline=None)


def _tablet_stand(ctx, w, h):
    """A small round table in the corner, its top where the tablet lies (y 440 from the top)."""
    kit.rounded_rect(ctx, 862, 450, 36, h - 470, kit.vertical(450, h, "woodDark", kit.darker("woodDark", 0.3)), r=6)
    kit.ellipse(ctx, 880, h - 16, 60, 12, kit.darker("woodDark", 0.2))
    kit.ellipse(ctx, 880, 440, 84, 20, kit.vertical(420, 460, "wood", "woodDark"), shadow=8)


# --- the tray and the tablet -----------------------------------------------------------------

def tray(ctx, w, h):
    """The serving tray the snacks lie on, seen from above and in front, with two handles."""
    kit.rounded_rect(ctx, 6, 16, w - 12, h - 28, kit.vertical(16, h - 12, "red", "cherry"), r=34, shadow=True)
    kit.rounded_rect(ctx, 26, 32, w - 52, h - 62, kit.vertical(32, h - 30, kit.lighter("red", 0.25), "red"), r=24,
                     outline=kit.darker("cherry", 0.15))
    for side in (0, 1):
        hx = 18 if side == 0 else w - 58
        kit.rounded_rect(ctx, hx, h / 2 - 14, 40, 28, kit.alpha("ink", 0.65), r=12, outline=None)
    kit.rounded_rect(ctx, 40, 36, w - 80, 10, kit.alpha("white", 0.25), r=5, outline=None)


def tablet(ctx, w, h):
    """The tablet: a dark screen with a big play button that says what to tap."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, kit.vertical(4, h, "steel", kit.darker("steel", 0.35)), r=16, shadow=6)
    kit.rounded_rect(ctx, 14, 12, w - 28, h - 24, kit.vertical(12, h - 12, "night", "navy"), r=8, outline="ink", line=2)
    kit.circle(ctx, w / 2, h / 2, min(w, h) * 0.3, "green", gloss=True)
    r = min(w, h) * 0.15
    kit.polygon(ctx, [(w / 2 - r * 0.6, h / 2 - r), (w / 2 + r, h / 2), (w / 2 - r * 0.6, h / 2 + r)], "white", outline=None)
    kit.circle(ctx, w - 9, h / 2, 3, "silver", outline=None)


# --- the projector ------------------------------------------------------------------------------

def projector_body(ctx, w, h):
    """The projector's case with its lens to the left, toward the screen."""
    kit.rounded_rect(ctx, 22, 10, w - 30, h - 22, kit.vertical(10, h - 12, "silver", "steel"), r=12, shadow=6)
    kit.rounded_rect(ctx, 2, h / 2 - 16, 28, 32, kit.vertical(h / 2 - 16, h / 2 + 16, "steel", "ink"), r=6)
    kit.circle(ctx, 8, h / 2, 9, kit.radial(6, h / 2 - 3, 10, "white", "glass", "sky"), outline="ink", line=2)
    for i in range(3):  # vents
        kit.rounded_rect(ctx, w - 40, 22 + i * 10, 24, 5, kit.alpha("ink", 0.35), r=2, outline=None)
    kit.circle(ctx, 44, h - 24, 5, "red", outline=None)
    kit.rounded_rect(ctx, 30, h - 12, 14, 10, "ink", r=3, outline=None)
    kit.rounded_rect(ctx, w - 30, h - 12, 14, 10, "ink", r=3, outline=None)


def projector_reel(ctx, w, h):
    """A film reel with spokes, so its turning shows."""
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - kit.LINE
    kit.circle(ctx, cx, cy, r, kit.radial(cx, cy, r, "steel", "grey", "ink"))
    for i in range(3):
        a = math.radians(90 + i * 120)
        kit.circle(ctx, cx + r * 0.52 * math.cos(a), cy + r * 0.52 * math.sin(a), r * 0.22, "ink", outline=None)
    kit.circle(ctx, cx, cy, r * 0.16, "silver")


def projector_beam(ctx, w, h):
    """The light cone from the lens (at the right edge) widening to the left."""
    ctx.move_to(w, h / 2 - 6)
    ctx.line_to(0, 0)
    ctx.line_to(0, h)
    ctx.line_to(w, h / 2 + 6)
    ctx.close_path()
    ctx.set_source(kit.linear(w, 0, 0, 0, kit.alpha("cream", 0.75), kit.alpha("yellow", 0.25), kit.alpha("cream", 0.0)))
    ctx.fill()


# --- the snacks ------------------------------------------------------------------------------------

SNACKS = ["popcorn", "hot dog", "burger", "juice", "nachos", "cotton candy", "ice cream", "soda", "pretzel", "candy"]


def snack(ctx, w, h, index, box=None, dx=0, dy=0):
    """Snack number index (1 … 10, in the order they are served), filling the picture, or
    drawn in a `box` pixels square moved (dx, dy) from the picture's centre (y up): on the
    tray every snack stands clear of the others, whose pictures share its home."""
    ctx.save()
    s = (box or min(w, h)) / 100
    ctx.translate((w - 100 * s) / 2 + dx, (h - 100 * s) / 2 - dy)
    ctx.scale(s, s)
    DRAW[(index - 1) % len(DRAW)](ctx)
    ctx.restore()


def wanted(ctx, w, h, index):
    """The snack the speech popup asks for: request index wants snack index + 1."""
    snack(ctx, w, h, index + 1)


def _popcorn(ctx):
    for i, (x, y, r) in enumerate([(32, 28, 13), (50, 20, 14), (68, 28, 13), (40, 14, 11), (60, 12, 11), (24, 38, 10), (76, 38, 10), (50, 34, 12)]):
        kit.circle(ctx, x, y, r, "cream" if i % 3 else "yellow", outline=kit.darker("gold", 0.1), line=2.5)
    pts = [(18, 40), (82, 40), (72, 96), (28, 96)]
    kit.polygon(ctx, pts, "white", shadow=4)
    ctx.save()
    kit.path_polygon(ctx, pts)
    ctx.clip()
    for x in range(12, 92, 18):
        kit.polygon(ctx, [(x, 40), (x + 9, 40), (x + 7, 96), (x - 2, 96)], "red", outline=None)
    ctx.restore()
    kit.polygon(ctx, pts, None, outline="cherry")
    kit.star(ctx, 50, 66, 11, "yellow", line=2)


def _hot_dog(ctx):
    kit.rounded_rect(ctx, 8, 46, 84, 36, "wood", r=18, shadow=4)
    kit.rounded_rect(ctx, 4, 36, 92, 22, kit.vertical(36, 58, "red", "cherry"), r=11)
    kit.line(ctx, [(14, 46), (24, 40), (34, 50), (44, 40), (54, 50), (64, 40), (74, 50), (86, 42)], stroke="yellow", width=4)
    kit.rounded_rect(ctx, 8, 50, 84, 26, kit.vertical(50, 76, kit.lighter("wood", 0.2), "wood"), r=13)


def _burger(ctx):
    kit.shape(ctx, [("M", 10, 48), ("C", 10, 12, 90, 12, 90, 48), ("Z",)], kit.vertical(14, 48, kit.lighter("wood", 0.2), "wood"), shadow=4)
    for x, y in ((30, 30), (48, 24), (64, 32), (40, 40), (58, 42)):
        kit.ellipse(ctx, x, y, 3, 2, "cream", outline=None)
    kit.polygon(ctx, [(8, 50), (92, 50), (84, 60), (70, 54), (56, 62), (42, 54), (28, 62), (16, 54)], "leaf")
    kit.rounded_rect(ctx, 8, 56, 84, 8, "yellow", r=3)
    kit.rounded_rect(ctx, 10, 62, 80, 14, "brown", r=7)
    kit.rounded_rect(ctx, 12, 76, 76, 16, kit.vertical(76, 92, "wood", "woodDark"), r=8)


def _juice(ctx):
    pts = [(26, 22), (74, 22), (68, 96), (32, 96)]
    kit.polygon(ctx, pts, kit.alpha("glass", 0.8))
    kit.polygon(ctx, [(28, 36), (72, 36), (68, 92), (32, 92)], kit.vertical(36, 92, "yellow", "orange"), outline=None)
    kit.line(ctx, [(58, 4), (54, 40)], stroke="pink", width=6)
    kit.circle(ctx, 72, 24, 14, "orange")
    kit.circle(ctx, 72, 24, 9, "yellow", outline=None)
    kit.polygon(ctx, pts, None, outline=kit.darker("glass", 0.4))
    kit.rounded_rect(ctx, 36, 46, 8, 36, kit.alpha("white", 0.5), r=4, outline=None)


def _nachos(ctx):
    for pts, tilt in ((((16, 60), (40, 14), (52, 62)), 0), (((42, 58), (62, 8), (84, 58)), 1), (((30, 60), (50, 24), (66, 62)), 2)):
        kit.polygon(ctx, list(pts), kit.vertical(10, 62, "yellow", "gold"))
    kit.shape(ctx, [("M", 26, 44), ("Q", 36, 54, 44, 46), ("Q", 54, 56, 64, 46), ("Q", 70, 54, 76, 44), ("L", 74, 56), ("L", 28, 56), ("Z",)],
              "orange", outline=None)
    kit.shape(ctx, [("M", 8, 54), ("L", 92, 54), ("Q", 88, 96, 50, 96), ("Q", 12, 96, 8, 54), ("Z",)],
              kit.vertical(54, 96, "teal", kit.darker("teal", 0.2)), shadow=4)
    for x in (26, 44, 62, 78):
        kit.circle(ctx, x, 70, 4, "white", outline=None)


def _cotton_candy(ctx):
    kit.rounded_rect(ctx, 46, 56, 8, 42, "white", r=3)
    for x, y, r in ((50, 36, 26), (32, 30, 18), (68, 30, 18), (40, 16, 16), (60, 16, 16), (50, 52, 20)):
        kit.circle(ctx, x, y, r, kit.radial(x - r * 0.3, y - r * 0.3, r * 1.4, "white", "pink"), outline=kit.darker("pink", 0.1), line=2.5)
    kit.sparkle(ctx, 36, 24, 5, "white")


def _ice_cream(ctx):
    kit.polygon(ctx, [(28, 48), (72, 48), (50, 98)], kit.vertical(48, 98, "wood", "woodDark"), shadow=4)
    for i in range(3):
        kit.line(ctx, [(34 + i * 12, 50), (50 + i * 6, 80)], stroke=kit.alpha("woodDark", 0.8), width=2)
    kit.circle(ctx, 50, 40, 22, kit.radial(44, 32, 26, "white", "pink"))
    kit.circle(ctx, 50, 18, 16, kit.radial(46, 12, 18, "cream", "brown"))
    kit.circle(ctx, 56, 4, 5, "red")


def _soda(ctx):
    pts = [(22, 24), (78, 24), (70, 98), (30, 98)]
    kit.polygon(ctx, pts, "blue", shadow=4)
    ctx.save()
    kit.path_polygon(ctx, pts)
    ctx.clip()
    kit.polygon(ctx, [(20, 52), (80, 40), (80, 62), (20, 74)], "white", outline=None)
    ctx.restore()
    kit.polygon(ctx, pts, None, outline=kit.darker("blue"))
    kit.rounded_rect(ctx, 16, 16, 68, 12, "white", r=5)
    kit.line(ctx, [(56, 16), (64, 2), (76, 2)], stroke="red", width=6)
    kit.star(ctx, 50, 60, 9, "red", line=2)


def _pretzel(ctx):
    path = [((50, 78), (14, 78), (10, 30), (36, 26)), ((36, 26), (58, 22), (66, 62), (50, 78)),
            ((50, 78), (86, 78), (90, 30), (64, 26)), ((64, 26), (42, 22), (34, 62), (50, 78))]
    for stroke, width in (("woodDark", 18), ("brown", 12)):
        for p0, c1, c2, p1 in path:
            kit.curve(ctx, p0, c1, c2, p1, stroke=stroke, width=width)
    for x, y in ((22, 46), (30, 34), (70, 34), (78, 48), (50, 60), (40, 70), (60, 70)):
        kit.rounded_rect(ctx, x - 2, y - 2, 4, 4, "white", r=1, outline=None)


def _candy(ctx):
    for side in (-1, 1):
        tip = 50 + side * 46
        kit.polygon(ctx, [(50 + side * 20, 50), (tip, 30), (tip, 70)], "yellow")
    kit.circle(ctx, 50, 50, 24, kit.radial(44, 42, 28, "white", "rose"), shadow=4)
    for i in range(3):
        kit.arc(ctx, 50, 50, 14, 200 + i * 120, 260 + i * 120, stroke="white", width=5)


DRAW = [_popcorn, _hot_dog, _burger, _juice, _nachos, _cotton_candy, _ice_cream, _soda, _pretzel, _candy]


# --- the speech popup --------------------------------------------------------------------------------

def bubble(ctx, w, h):
    """A round speech bubble with its tail at the bottom left, toward the customer's head."""
    body_h = h - 26
    kit.shape(ctx, [("M", 34, body_h - 10), ("L", 26, h - 4), ("L", 62, body_h - 6), ("Z",)], "white", shadow=5)
    kit.rounded_rect(ctx, 4, 4, w - 8, body_h - 4, "white", r=body_h * 0.42, shadow=6)
    kit.shape(ctx, [("M", 36, body_h - 14), ("L", 28, h - 8), ("L", 58, body_h - 10), ("Z",)], "white", outline=None)


# --- the customers -----------------------------------------------------------------------------------

FACE_R = 42


def _look(variant):
    return kit.customer_look(variant)


def customer_head(ctx, w, h, variant=0):
    """The head without eyes and mouth (their own pictures lie on it): hair, face, brows,
    hat. The face's centre is at (w / 2, h - 62)."""
    skin, hair_c, style, _, _, hat_kind, _ = _look(variant)
    cx, cy, r = w / 2, h - 62, FACE_R
    kit.hair(ctx, cx, cy, r, hair_c, style, "back")
    kit.face(ctx, cx, cy, r, r * 1.05, skin)
    kit.brows(ctx, cx, cy - r * 0.32, r * 0.8, r * 0.28, hair_c)
    kit.hair(ctx, cx, cy, r, hair_c, style, "front")
    if hat_kind:
        kit.hat(ctx, cx, cy, r, hat_kind)


def customer_eyes(ctx, w, h, variant=0, state="open"):
    """The two eyes (and glasses, for a customer who wears them) at the picture's centre."""
    r = FACE_R
    kit.eyes(ctx, w / 2, h / 2, r * 0.8, r * 0.18, state)
    if _look(variant)[6]:
        kit.glasses(ctx, w / 2, h / 2, r * 0.8, r * 0.3)


def customer_mouth(ctx, w, h, mood="smile"):
    kit.mouth(ctx, w / 2, h * 0.35, w * 0.5, mood)


def customer_body(ctx, w, h, variant=0):
    """The torso in the customer's shirt, neck at the top middle (no arms)."""
    skin, _, _, shirt, _, _, _ = _look(variant)
    kit.body(ctx, 4, 2, w - 8, h - 4, shirt, "shirt", skin)


def customer_arm(ctx, w, h, variant=0):
    """An arm hanging from its shoulder at the top; the eating arm swings up to the mouth."""
    skin, _, _, shirt, _, _, _ = _look(variant)
    kit.arm(ctx, 2, 2, w - 4, h - 4, shirt, skin)
