"""menus.py: the drawings of the splash, the main menu (the cinema's ticket counter with the
cashier and a customer in parts, the title sign, play and more-games buttons, the price
sign), the level map (park, road loop, cinema, her flat, level badges, walkers, the hand
and ring that point at the next level) and the level-up popup.
Depends on: kit.py.
"""
import math

import kit

CASHIER_HAIR = "hairBrown"
UNIFORM = "cherry"


# --- splash -----------------------------------------------------------------------------------

def splash_bg(ctx, w, h):
    ctx.set_source(kit.radial(w / 2, h * 0.45, w * 0.7, "#fff8ea", "#fde3c0", "#f6c58e"))
    ctx.paint()
    for i in range(12):
        a = math.radians(i * 30 + 15)
        kit.polygon(ctx, [(w / 2, h * 0.4), (w / 2 + w * math.cos(a - 0.08), h * 0.4 + w * math.sin(a - 0.08)),
                          (w / 2 + w * math.cos(a + 0.08), h * 0.4 + w * math.sin(a + 0.08))], kit.alpha("white", 0.25), outline=None)


def podium(ctx, w, h):
    kit.ellipse(ctx, w / 2, h * 0.62, w / 2 - 4, h * 0.34, "velvet")
    kit.ellipse(ctx, w / 2, h * 0.42, w / 2 - 4, h * 0.34, kit.radial(w / 2, h * 0.3, w / 2, "#ff6b7d", "red"), gloss=True)


def logo(ctx, w, h):
    """The maker's logo: a smiling star with the maker's name on a ribbon."""
    kit.star(ctx, w / 2, h * 0.46, w * 0.44, kit.radial(w / 2, h * 0.4, w / 2, "yellow", "orange"), inner=0.55, shadow=True)
    kit.eyes(ctx, w / 2, h * 0.42, w * 0.16, w * 0.035)
    kit.mouth(ctx, w / 2, h * 0.5, w * 0.12, "grin")
    kit.rounded_rect(ctx, w * 0.1, h * 0.72, w * 0.8, h * 0.18, "purple", r=14)
    kit.text(ctx, "quillfen", w * 0.14, h * 0.735, w * 0.72, h * 0.15, "white", outline=None)


def maker(ctx, w, h):
    kit.text(ctx, "quillfen games", 0, 0, w, h, "purple", outline="white")


# --- main menu: the ticket counter -----------------------------------------------------------

def lobby(ctx, w, h):
    """The cinema lobby behind the counter: velvet wall, curtains, posters, lights."""
    ctx.set_source(kit.vertical(0, h, "#8e4a73", "plum"))
    ctx.paint()
    for x in range(0, w, 64):
        kit.rounded_rect(ctx, x, 0, 30, h, kit.alpha("black", 0.06), r=0, outline=None)
    for side in (0, 1):
        x0 = 0 if side == 0 else w - 110
        kit.rounded_rect(ctx, x0, -20, 110, h, kit.linear(x0, 0, x0 + 110, 0, "velvet", "#b52b4f", "velvet"), r=20)
    for i, (x, c) in enumerate(((170, "sky"), (700, "yellow"))):
        kit.rounded_rect(ctx, x, 150, 90, 130, "gold", r=6, shadow=True)
        kit.rounded_rect(ctx, x + 8, 158, 74, 114, kit.vertical(158, 272, c, kit.darker(c, 0.2)), r=4)
        kit.star(ctx, x + 45, 200, 22, "white", outline=None)
    for i in range(14):
        kit.glow(ctx, 40 + i * 68, 16, 14, "yellow", 0.9)
        kit.circle(ctx, 40 + i * 68, 16, 6, "yellow", outline="gold", line=2)


def counter(ctx, w, h):
    """The ticket counter: a polished top and a wooden front with panels."""
    kit.rounded_rect(ctx, 0, 26, w, h - 26, kit.vertical(26, h, "#b06a3a", "#7d4522"), r=0)
    for i in range(6):
        x = 20 + i * (w - 40) / 6
        kit.rounded_rect(ctx, x + 8, 52, (w - 40) / 6 - 16, h - 74, kit.alpha("white", 0.08), r=10, outline=kit.alpha("#5a2e12", 0.6))
    kit.rounded_rect(ctx, -6, 4, w + 12, 30, kit.vertical(4, 34, "#e9c28b", "wood"), r=10)


def title_board(ctx, w, h):
    """The cinema's marquee sign with a row of light bulbs round it."""
    kit.rounded_rect(ctx, 8, 8, w - 16, h - 20, kit.vertical(0, h, "#ffe27a", "gold"), r=30, shadow=True)
    kit.rounded_rect(ctx, 24, 24, w - 48, h - 52, kit.vertical(0, h, "cherry", "velvet"), r=20)
    n = 16
    for i in range(n):
        x = 30 + i * (w - 60) / (n - 1)
        for y in (16, h - 20):
            kit.circle(ctx, x, y, 5, "white", outline="orange", line=2)


def title_text(ctx, w, h):
    kit.text(ctx, "Kestrawin", 0, 0, w, h, "yellow", outline="velvet", line=5)


def title_star(ctx, w, h):
    kit.star(ctx, w / 2, h / 2, w / 2 - 4, kit.radial(w / 2, h / 2, w / 2, "white", "yellow"), inner=0.5)


def play(ctx, w, h):
    kit.button(ctx, w, h, "green", round_=False)
    kit.icon(ctx, "play", w * 0.25, h * 0.46, h * 0.42)
    kit.text(ctx, "PLAY", w * 0.38, h * 0.18, w * 0.52, h * 0.54, "white", outline=kit.outline_of("green"))


def more_games(ctx, w, h):
    kit.button(ctx, w, h, "blue", label="more\ngames", round_=False)


def cashier_body(ctx, w, h):
    """The girl in her cinema uniform, from the shoulders down (behind the counter)."""
    kit.body(ctx, 4, 0, w - 8, h - 2, UNIFORM, "uniform")
    kit.rounded_rect(ctx, w * 0.56, h * 0.46, w * 0.22, h * 0.12, "white", r=4, line=2)


def cashier_head(ctx, w, h):
    kit.girl_head(ctx, w / 2, h * 0.54, w * 0.33, CASHIER_HAIR, "bob")


def cashier_arm(ctx, w, h):
    kit.arm(ctx, 1, 0, w - 2, h, UNIFORM)


def cashier_cap(ctx, w, h):
    """The usher's pillbox cap."""
    kit.rounded_rect(ctx, w * 0.15, 3, w * 0.7, h - 6, kit.vertical(0, h, "#d33b57", UNIFORM), r=8)
    kit.rounded_rect(ctx, w * 0.15, h * 0.55, w * 0.7, h * 0.22, "gold", r=3, line=2)


CUSTOMER = 1  # the look (kit.CUSTOMER_LOOKS) of the customer at the counter


def customer_body(ctx, w, h):
    skin, _, _, shirt, trousers, _, _ = kit.customer_look(CUSTOMER)
    kit.legs(ctx, w * 0.22, h * 0.5, w * 0.56, h * 0.5 - 2, trousers, "hairDark")
    kit.arm(ctx, w * 0.78, h * 0.04, w * 0.16, h * 0.48, shirt, skin)
    kit.body(ctx, w * 0.12, 0, w * 0.76, h * 0.56, shirt, "shirt", skin)


def customer_head(ctx, w, h):
    kit.customer(ctx, w, h, variant=CUSTOMER, parts="head")


def customer_arm(ctx, w, h):
    skin, _, _, shirt, *_ = kit.customer_look(CUSTOMER)
    kit.arm(ctx, 1, 0, w - 2, h, shirt, skin)


def ticket(ctx, w, h):
    """A cinema ticket with a torn edge and a star."""
    kit.shape(ctx, [("M", 3, 3), ("L", w - 3, 3), ("L", w - 3, h * 0.35), ("Q", w - 10, h / 2, w - 3, h * 0.65), ("L", w - 3, h - 3),
                    ("L", 3, h - 3), ("L", 3, h * 0.65), ("Q", 10, h / 2, 3, h * 0.35), ("Z",)], "yellow", line=2)
    kit.star(ctx, w * 0.35, h / 2, h * 0.25, "orange", line=1.5)
    kit.line(ctx, [(w * 0.62, 6), (w * 0.62, h - 6)], stroke="orange", width=2)


PRICES = ["$2", "$4", "$6", "$8"]


def price(ctx, w, h, index=0):
    """The price sign on the counter (one picture per price of the series)."""
    kit.line(ctx, [(w * 0.3, 2), (w / 2, 12), (w * 0.7, 2)], stroke="gold", width=3)
    kit.rounded_rect(ctx, 6, 12, w - 12, h - 20, kit.vertical(10, h, "white", "cream"), r=14, outline="orange", shadow=4)
    kit.text(ctx, PRICES[index % len(PRICES)], 16, 16, w - 32, h - 28, "red", outline=None)


# --- level map ------------------------------------------------------------------------------

def park(ctx, w, h):
    """The town park the road runs round: grass, flower beds and trees."""
    ctx.set_source(kit.vertical(0, h, "#a6dc72", "#79c25a"))
    ctx.paint()
    for x, y, s in ((60, 70, 1.0), (900, 600, 0.9), (480, 330, 0.8), (930, 60, 0.8), (40, 600, 0.9), (620, 320, 0.7)):
        tree(ctx, x, y, 38 * s)
    for x, y in ((560, 600), (250, 60), (700, 40), (30, 460)):
        for i in range(5):
            kit.circle(ctx, x + i * 12, y + (i % 2) * 6, 5, ["red", "yellow", "pink", "white", "orange"][i], line=1.5)


def tree(ctx, x, y, r):
    kit.rounded_rect(ctx, x - r * 0.15, y, r * 0.3, r * 0.9, "brown", r=3)
    kit.circle(ctx, x, y - r * 0.1, r * 0.8, kit.radial(x - r * 0.3, y - r * 0.4, r, "lime", "leaf"))


def road(ctx, w, h):
    """A grey road loop with a dashed middle line."""
    band = 46
    ctx.save()
    ctx.translate(w / 2, h / 2)
    for width, colour in ((band + 10, "#d9cfb8"), (band, "#8c8f96")):
        ctx.save()
        ctx.scale((w - band - 10) / 2, (h - band - 10) / 2)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        kit.stroke_now(ctx, colour, width)
    ctx.save()
    ctx.scale((w - band - 10) / 2, (h - band - 10) / 2)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_dash([18, 16])
    kit.stroke_now(ctx, "white", 4)
    ctx.restore()


def cinema(ctx, w, h):
    """The cinema building: a red front, a marquee with a star, doors."""
    kit.rounded_rect(ctx, 8, h * 0.28, w - 16, h * 0.7, kit.vertical(0, h, "#e2566b", "cherry"), r=8, shadow=True)
    kit.rounded_rect(ctx, 2, h * 0.12, w - 4, h * 0.26, "gold", r=8)
    for i in range(9):
        kit.circle(ctx, 16 + i * (w - 32) / 8, h * 0.25, 4, "white", line=1.5)
    kit.polygon(ctx, [(w * 0.3, h * 0.12), (w / 2, 2), (w * 0.7, h * 0.12)], "gold")
    kit.star(ctx, w / 2, h * 0.1, 10, "white", line=2)
    for x in (0.2, 0.68):
        kit.rounded_rect(ctx, w * x, h * 0.5, w * 0.12, h * 0.45, "#ffe9a8", r=4)
    kit.rounded_rect(ctx, w * 0.41, h * 0.55, w * 0.18, h * 0.43, "woodDark", r=6)


def house(ctx, w, h):
    """Her flat: a little house with a red roof and a lit window."""
    kit.rounded_rect(ctx, w * 0.12, h * 0.42, w * 0.76, h * 0.56, "cream", r=6, shadow=True)
    kit.polygon(ctx, [(4, h * 0.48), (w / 2, 4), (w - 4, h * 0.48)], kit.vertical(0, h * 0.5, "#ff7a59", "red"))
    kit.rounded_rect(ctx, w * 0.22, h * 0.56, w * 0.22, h * 0.2, "yellow", r=3)
    kit.rounded_rect(ctx, w * 0.56, h * 0.6, w * 0.18, h * 0.38, "woodDark", r=4)
    kit.heart(ctx, w / 2, h * 0.3, 18, "pink", line=2)


def indicator(ctx, w, h):
    """The glowing ring round the level to play next."""
    kit.glow(ctx, w / 2, h / 2, w / 2, "yellow", 0.8)
    kit.circle(ctx, w / 2, h / 2, w / 2 - 14, None, outline="white", line=8)
    kit.circle(ctx, w / 2, h / 2, w / 2 - 14, None, outline="gold", line=3)


def hand(ctx, w, h):
    kit.pointing_hand(ctx, 2, 2, w - 4, h - 4)


LEVEL_COLOURS = ["pink", "orange", "teal", "purple", "blue", "green", "rose", "gold", "sky", "red"]


def level(ctx, w, h, index=1):
    """The badge of a level: a glossy round button with its number."""
    fill = LEVEL_COLOURS[(index - 1) % len(LEVEL_COLOURS)]
    kit.circle(ctx, w / 2, h / 2 + 3, w / 2 - 5, kit.darker(fill, 0.35), outline=None)
    kit.circle(ctx, w / 2, h / 2, w / 2 - 5, kit.radial(w * 0.4, h * 0.35, w * 0.6, kit.lighter(fill, 0.3), fill), gloss=True)
    kit.circle(ctx, w / 2, h / 2, w / 2 - 14, None, outline=kit.alpha("white", 0.8), line=3)
    kit.text(ctx, str(index), w * 0.22, h * 0.22, w * 0.56, h * 0.56, "white", outline=kit.outline_of(fill))


def walker(ctx, w, h, index=0, look=0):
    """A passer-by walking: the legs and arms swing with the frame index (18 frames)."""
    skin, hair_c, style, shirt, trousers, hat_kind, specs = kit.customer_look(look)
    phase = math.sin(index / 18 * 2 * math.pi)
    cx = w / 2
    r = w * 0.24
    for side in (-1, 1):
        ctx.save()
        ctx.translate(cx, h * 0.58)
        ctx.rotate(math.radians(side * phase * 25))
        kit.rounded_rect(ctx, -w * 0.1, 0, w * 0.2, h * 0.38, trousers, r=w * 0.08, line=2.5)
        kit.ellipse(ctx, 0, h * 0.38, w * 0.14, h * 0.04, "hairDark", line=2)
        ctx.restore()
    for side in (1, -1):
        ctx.save()
        ctx.translate(cx + side * w * 0.22, h * 0.34)
        ctx.rotate(math.radians(-side * phase * 30))
        kit.rounded_rect(ctx, -w * 0.07, 0, w * 0.14, h * 0.28, shirt, r=w * 0.07, line=2.5)
        kit.circle(ctx, 0, h * 0.28, w * 0.07, skin, line=2)
        ctx.restore()
    kit.rounded_rect(ctx, cx - w * 0.26, h * 0.3, w * 0.52, h * 0.32, shirt, r=w * 0.14, line=2.5)
    kit.hair(ctx, cx, h * 0.17, r, hair_c, style, "back")
    kit.face(ctx, cx, h * 0.17, r, r * 1.05, skin, ears=False)
    kit.eyes(ctx, cx, h * 0.17, r * 0.8, r * 0.2)
    kit.mouth(ctx, cx, h * 0.17 + r * 0.5, r * 0.5)
    kit.hair(ctx, cx, h * 0.17, r, hair_c, style, "front")


# --- level up --------------------------------------------------------------------------------

def popup_board(ctx, w, h):
    """The congratulation board: a cream card with a ribbon across the top."""
    kit.rounded_rect(ctx, 10, 30, w - 20, h - 44, kit.vertical(0, h, "white", "cream"), r=40, outline="orange", line=6, shadow=True)
    kit.shape(ctx, [("M", 20, 16), ("L", w - 20, 16), ("L", w - 50, 52), ("L", w - 20, 88), ("L", 20, 88), ("L", 50, 52), ("Z",)],
              kit.vertical(16, 88, "#ff7a8a", "rose"))


def stars(ctx, w, h):
    """Three stars, the middle one raised."""
    for x, y, r in ((0.2, 0.62, 0.19), (0.8, 0.62, 0.19), (0.5, 0.42, 0.28)):
        kit.star(ctx, w * x, h * y, w * r, kit.radial(w * x, h * y, w * r, "white", "yellow", "gold"), inner=0.5)


def round_button(ctx, w, h, colour="blue", icon="home"):
    kit.button(ctx, w, h, colour, icon=icon, round_=True)


def words(ctx, w, h, text="Well done!", colour="yellow"):
    """The popup's words, written on its ribbon."""
    kit.text(ctx, text, 0, 0, w, h, colour, outline="velvet", line=5)


def black(ctx, w, h):
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
