"""web.py: the web edition's own pictures, from the game's art: the home-screen icons (the
cashier's face on the page's colour; the maskable one keeps her inside the middle 80 %) and
the loading picture (the splash's rays with the title board and its name).
Depends on: kit, menus."""
import kit
import menus

PAGE = "#2b2540"  # the page's background (kestrawin-page.css, the manifest's colours)


def _face(ctx, w, h, scale):
    ctx.save()
    ctx.translate(w * (1 - scale) / 2, h * (1 - scale) / 2)
    ctx.scale(scale, scale)
    ctx.translate(0, h * 0.08)
    menus.cashier_head(ctx, w, h * 0.92)
    ctx.translate(w * 0.3, h * 0.02)
    menus.cashier_cap(ctx, w * 0.4, h * 0.12)
    ctx.restore()


def icon(ctx, w, h):
    kit.rounded_rect(ctx, 0, 0, w, h, kit.radial(w / 2, h * 0.4, w * 0.7, "#5b4f86", PAGE), r=w * 0.18, outline=None)
    _face(ctx, w, h, 0.92)


def icon_maskable(ctx, w, h):
    ctx.set_source(kit.radial(w / 2, h * 0.4, w * 0.7, "#5b4f86", PAGE))
    ctx.paint()
    _face(ctx, w, h, 0.7)


def loading(ctx, w, h):
    menus.splash_bg(ctx, w, h)
    ctx.save()
    ctx.translate(w * 0.2, h * 0.25)
    menus.title_board(ctx, w * 0.6, h * 0.35)
    ctx.translate(w * 0.06, h * 0.07)
    menus.title_text(ctx, w * 0.48, h * 0.16)
    ctx.restore()
