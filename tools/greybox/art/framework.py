"""framework.py: the drawings the framework shows on every screen: the sound button (on
and off) and the loading screen with its progress strip.
Depends on: kit.py.
"""
import kit


def sound(ctx, w, h, on=True):
    kit.button(ctx, w, h, "green" if on else "grey", icon="sound" if on else "mute", round_=True)


def loading_bg(ctx, w, h):
    """The loading screen: a night sky over the cinema, and the word LOADING."""
    ctx.set_source(kit.vertical(0, h, "night", "#3b3f7a"))
    ctx.paint()
    for i in range(40):
        x, y = (i * 149) % w, (i * 83) % (h * 0.6)
        kit.sparkle(ctx, x, y, 3 + (i % 3) * 2, kit.alpha("white", 0.8))
    kit.circle(ctx, w * 0.82, h * 0.2, 40, "#fff6c8", outline=None)
    kit.circle(ctx, w * 0.84, h * 0.18, 36, "night", outline=None)
    kit.text(ctx, "LOADING", w * 0.25, h * 0.58, w * 0.5, h * 0.14, "yellow", outline="velvet")


def strip(ctx, w, h):
    """The empty strip the loading bar fills."""
    kit.rounded_rect(ctx, 3, 3, w - 6, h - 6, kit.alpha("white", 0.25), r=(h - 6) / 2, outline="white", line=5)


def bar(ctx, w, h):
    kit.rounded_rect(ctx, 1, 1, w - 2, h - 2, kit.vertical(0, h, "yellow", "orange"), r=(h - 2) / 2, outline=None, gloss=True)
