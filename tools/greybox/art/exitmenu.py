"""exitmenu.py: the drawings of the leave-the-game dialog (board, question, yes, no, rate
us, promoted games) and of the main menu's promotion panel (the new-game card, its cross,
the new-apps picture and frame, the privacy button and policy panel).
Depends on: kit.py.
"""
import kit


def board(ctx, w, h):
    kit.rounded_rect(ctx, 10, 10, w - 20, h - 24, kit.vertical(0, h, "white", "cream"), r=36, outline="orange", line=6, shadow=True)


def words(ctx, w, h, text="Leave the game?", colour="woodDark"):
    kit.text(ctx, text, 0, 0, w, h, colour, outline="white", line=4)


def word_button(ctx, w, h, colour="green", text="Yes"):
    kit.button(ctx, w, h, colour, label=text, round_=False)


def rate(ctx, w, h):
    kit.button(ctx, w, h, "gold", round_=False)
    kit.star(ctx, h * 0.45, h * 0.45, h * 0.22, "white", line=2.5)
    kit.text(ctx, "Rate us", h * 0.75, h * 0.2, w - h * 0.9, h * 0.5, "white", outline=kit.outline_of("gold"))


def game_tile(ctx, w, h, colour="sky", thing="ticket"):
    """A promoted game's tile: a glossy rounded square with a picture of what it is about."""
    kit.rounded_rect(ctx, 6, 6, w - 12, h - 12, kit.radial(w * 0.4, h * 0.3, w, kit.lighter(colour, 0.3), colour), r=w * 0.2, gloss=True, shadow=5)
    if thing == "ticket":
        kit.rounded_rect(ctx, w * 0.2, h * 0.35, w * 0.6, h * 0.32, "yellow", r=8)
        kit.star(ctx, w * 0.38, h * 0.51, w * 0.08, "orange", line=2)
        kit.line(ctx, [(w * 0.56, h * 0.38), (w * 0.56, h * 0.64)], stroke="orange", width=3)
    else:
        kit.girl_head(ctx, w / 2, h * 0.52, w * 0.22, "hairRed", "ponytail", mood="grin")


def ad_card(ctx, w, h):
    """The new-game card: a tile with the girl and the words New game!"""
    kit.rounded_rect(ctx, 8, 8, w - 16, h - 16, kit.vertical(0, h, "lilac", "purple"), r=30, outline="white", line=6, shadow=True)
    kit.girl_head(ctx, w / 2, h * 0.42, w * 0.2, "hairBlonde", "bun", mood="grin")
    kit.text(ctx, "New game!", w * 0.12, h * 0.72, w * 0.76, h * 0.18, "yellow", outline="velvet")


def cross(ctx, w, h):
    kit.button(ctx, w, h, "red", icon="close", round_=True)


def new_frame(ctx, w, h):
    """The frame round the new-apps picture."""
    ctx.set_fill_rule(1)
    kit.paint(ctx, lambda c: (kit.path_rounded_rect(c, 3, 3, w - 6, h - 6, 20), kit.path_rounded_rect(c, 14, 14, w - 28, h - 28, 12)),
              "orange", outline="white", line=4)


def policy_panel(ctx, w, h):
    kit.rounded_rect(ctx, 6, 6, w - 12, h - 16, kit.vertical(0, h, "white", "#eef2f6"), r=28, outline="steel", line=5, shadow=True)


def link(ctx, w, h):
    kit.text(ctx, "Read our privacy policy", 0, h * 0.15, w, h * 0.6, "blue", outline=None)
    kit.line(ctx, [(w * 0.06, h * 0.82), (w * 0.94, h * 0.82)], stroke="blue", width=3)
