"""frame.py: the drawings every mini-game's frame shows: the next and camera buttons, the
photo frame, the tap hint hand and the arrow.
Depends on: kit.py.
"""
import kit


def round_button(ctx, w, h, colour="green", icon="next"):
    kit.button(ctx, w, h, colour, icon=icon, round_=True)


def camera(ctx, w, h, colour="purple"):
    """The photo button: a raised rounded pad with a camera on it."""
    kit.button(ctx, w, h, colour, icon="camera", round_=False)


def photo_frame(ctx, w, h):
    """A photo frame round the whole screen: a white border with gold trim and corner stars."""
    band = 26
    ctx.set_fill_rule(1)  # even-odd: the middle stays transparent
    kit.paint(ctx, lambda c: (kit.path_rounded_rect(c, 2, 2, w - 4, h - 4, 24), kit.path_rounded_rect(c, band, band, w - 2 * band, h - 2 * band, 12)),
              kit.vertical(0, h, "white", "cream"), outline="gold", line=5)
    for x, y in ((band, band), (w - band, band), (band, h - band), (w - band, h - band)):
        kit.star(ctx, x, y, 18, "gold", line=2.5)


def hand(ctx, w, h):
    kit.pointing_hand(ctx, 2, 2, w - 4, h - 4)


def arrow(ctx, w, h):
    """A fat arrow pointing right."""
    kit.polygon(ctx, [(4, h * 0.3), (w * 0.58, h * 0.3), (w * 0.58, 4), (w - 4, h / 2), (w * 0.58, h - 4), (w * 0.58, h * 0.7), (4, h * 0.7)],
                kit.vertical(0, h, "#ffa05a", "orange"), gloss=True)
