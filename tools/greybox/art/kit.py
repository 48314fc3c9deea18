"""kit.py: the drawing kit every art module uses, so the whole game shares one look.

Holds: the palette (named colours) and the one line weight; colour helpers; gradients;
path builders; outlined and filled shapes with optional soft shadows; text in the rounded
font that always fits its box; face and figure helpers (the girl's head, eyes, mouth,
hair, body, arms, legs, a customer with variations); common things (buttons, icons, a
pointing hand, stars, hearts, sparkles).
Depends on: pycairo (Debian's python3-cairo) and the Comfortaa font (fonts-comfortaa).

Coordinates are cairo's: pixels, y down, on a transparent w x h surface. Every function
takes the cairo context first. A colour is a palette name ("skin"), "#rrggbb(aa)", an
(r, g, b[, a]) tuple of 0..255 ints, or a cairo pattern made by linear() or radial().
docs/assets.md section 5 lists every function with its arguments.
"""
import math

import cairo

# --- palette and line weight --------------------------------------------------------------

PALETTE = {
    "ink": "#3d2b3a", "white": "#ffffff", "cream": "#fff6e6", "paper": "#fdf3dc",
    "black": "#000000", "shadow": "#2a1a2a",
    "skin": "#f8d2b4", "skinTan": "#e0a87e", "skinBrown": "#b9784f", "skinDeep": "#7f4d33",
    "blush": "#f59aa5", "lips": "#d9475e", "mouthIn": "#8c2a3c", "tongue": "#f07a86",
    "eyeWhite": "#ffffff", "iris": "#5a3a28", "irisBlue": "#3b7fc4", "irisGreen": "#3f9a5a",
    "hairBrown": "#7a4526", "hairDark": "#3a2418", "hairBlonde": "#efc662", "hairRed": "#c4582c",
    "hairBlack": "#231a1e", "hairGrey": "#b8b4b2",
    "red": "#e8484f", "cherry": "#b3243b", "orange": "#f6923a", "peach": "#ffb38a",
    "yellow": "#ffd84d", "gold": "#f5b62e", "lime": "#a6d64a", "green": "#4fb25a",
    "leaf": "#2f8f46", "mint": "#93dcc0", "teal": "#27ad9c", "sky": "#92d3f6",
    "blue": "#3f8de0", "navy": "#2f4a8c", "purple": "#8e5cc8", "lilac": "#cdaaf0",
    "pink": "#f47fb0", "rose": "#e0508a", "plum": "#7b3f61", "velvet": "#8a1f3c",
    "brown": "#8b5a33", "wood": "#d59d5e", "woodDark": "#9a6538", "sand": "#ecd3a4",
    "grey": "#9ea7ad", "silver": "#d3dce1", "steel": "#8797a2", "glass": "#dff4fc",
    "water": "#6cc4f0", "night": "#1f2d4a",
}

LINE = 4.0           # the one outline weight, in pixels at design size
OUTLINE_MIX = 0.62   # outlines are the fill colour mixed this far toward "ink"
FONT = "Comfortaa"


def colour(c):
    """(r, g, b, a) floats 0..1 of a palette name, "#rrggbb(aa)" or a 0..255 tuple."""
    if isinstance(c, str) and c in PALETTE:
        c = PALETTE[c]
    if isinstance(c, str) and c.startswith("#") and len(c) in (7, 9):
        parts = [int(c[i:i + 2], 16) for i in range(1, len(c), 2)]
    elif isinstance(c, (tuple, list)) and len(c) in (3, 4):
        parts = list(c)
        if all(isinstance(v, float) and v <= 1 for v in parts):
            return tuple(parts) + (1.0,) * (4 - len(parts))
    else:
        raise ValueError(f"not a colour: {c!r}")
    parts += [255] * (4 - len(parts))
    return tuple(v / 255 for v in parts)


def mix(a, b, t):
    """The colour t of the way from a to b."""
    ca, cb = colour(a), colour(b)
    return tuple(x + (y - x) * t for x, y in zip(ca, cb))


def lighter(c, t=0.35):
    return mix(c, "white", t)


def darker(c, t=0.3):
    return mix(c, "black", t)


def alpha(c, a):
    r, g, b, _ = colour(c)
    return (r, g, b, a)


def outline_of(c):
    return mix(c, "ink", OUTLINE_MIX) if not isinstance(c, cairo.Pattern) else colour("ink")


# --- gradients ----------------------------------------------------------------------------

def _stops(pattern, stops):
    n = len(stops)
    for i, s in enumerate(stops):
        offset, c = s if isinstance(s, tuple) and len(s) == 2 and isinstance(s[0], (int, float)) \
            and not isinstance(s[1], (int, float)) else (i / max(1, n - 1), s)
        pattern.add_color_stop_rgba(offset, *colour(c))
    return pattern


def linear(x0, y0, x1, y1, *stops):
    """A linear gradient from (x0, y0) to (x1, y1); stops are colours spread evenly or
    (offset, colour) pairs."""
    return _stops(cairo.LinearGradient(x0, y0, x1, y1), stops)


def vertical(y0, y1, top, bottom):
    return linear(0, y0, 0, y1, top, bottom)


def radial(cx, cy, r, *stops, inner=0.0):
    """A radial gradient around (cx, cy) out to radius r."""
    return _stops(cairo.RadialGradient(cx, cy, r * inner, cx, cy, r), stops)


def set_source(ctx, fill):
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        ctx.set_source_rgba(*colour(fill))


# --- path builders: each sets a new path, nothing is drawn ----------------------------------

def path_rounded_rect(ctx, x, y, w, h, r=None):
    r = min(w, h) * 0.2 if r is None else min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def path_ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.close_path()


def path_polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star_points(cx, cy, r, points=5, inner=0.48, turn=0.0):
    out = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = -math.pi / 2 + turn + i * math.pi / points
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


def path_heart(ctx, cx, cy, s):
    """A heart s wide centred on (cx, cy)."""
    ctx.move_to(cx, cy + s * 0.42)
    ctx.curve_to(cx - s * 0.62, cy + s * 0.02, cx - s * 0.5, cy - s * 0.5, cx, cy - s * 0.2)
    ctx.curve_to(cx + s * 0.5, cy - s * 0.5, cx + s * 0.62, cy + s * 0.02, cx, cy + s * 0.42)
    ctx.close_path()


def path_commands(ctx, commands):
    """A path from ("M", x, y), ("L", x, y), ("C", x1, y1, x2, y2, x, y), ("Q", x1, y1, x, y)
    and ("Z",) commands."""
    for cmd, *v in commands:
        if cmd == "M":
            ctx.move_to(*v)
        elif cmd == "L":
            ctx.line_to(*v)
        elif cmd == "C":
            ctx.curve_to(*v)
        elif cmd == "Q":
            x0, y0 = ctx.get_current_point()
            (qx, qy, x, y) = v
            ctx.curve_to(x0 + 2 / 3 * (qx - x0), y0 + 2 / 3 * (qy - y0),
                         x + 2 / 3 * (qx - x), y + 2 / 3 * (qy - y), x, y)
        elif cmd == "Z":
            ctx.close_path()
        else:
            raise ValueError(f"unknown path command {cmd!r}")


# --- painting -------------------------------------------------------------------------------

def soft_shadow(ctx, build, offset=(0, 5), blur=10, strength=0.28):
    """A soft shadow under the path build(ctx) makes: the shape drawn in layers that grow
    fainter toward a blurred edge."""
    steps = 6
    ctx.save()
    ctx.translate(*offset)
    ctx.new_path()
    build(ctx)
    for i in range(steps):
        ctx.set_source_rgba(*alpha("shadow", strength / steps))
        ctx.set_line_width(max(0.1, blur * (1 - i / steps)))
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
        ctx.fill_preserve()
    ctx.new_path()
    ctx.restore()


def paint(ctx, build, fill, outline=True, line=LINE, shadow=False, gloss=False):
    """Fills the path build(ctx) makes with fill, then strokes it: outline=True strokes in a
    darker shade of the fill, a colour strokes in that colour, None/False not at all.
    shadow=True (or a blur in pixels) puts a soft shadow under it; gloss=True a highlight."""
    if shadow:
        soft_shadow(ctx, build, blur=10 if shadow is True else shadow)
    ctx.new_path()
    build(ctx)
    if fill is not None:
        set_source(ctx, fill)
        ctx.fill_preserve()
    if gloss:
        ctx.save()
        ctx.clip_preserve()
        x0, y0, x1, y1 = ctx.path_extents()
        ctx.set_source(linear(0, y0, 0, y0 + (y1 - y0) * 0.55, alpha("white", 0.45), alpha("white", 0.0)))
        ctx.paint()
        ctx.restore()
    if outline:
        set_source(ctx, outline_of(fill if fill is not None else "ink") if outline is True else outline)
        ctx.set_line_width(line)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke_preserve()
    ctx.new_path()


def rounded_rect(ctx, x, y, w, h, fill, r=None, **style):
    paint(ctx, lambda c: path_rounded_rect(c, x, y, w, h, r), fill, **style)


def ellipse(ctx, cx, cy, rx, ry, fill, **style):
    paint(ctx, lambda c: path_ellipse(c, cx, cy, rx, ry), fill, **style)


def circle(ctx, cx, cy, r, fill, **style):
    ellipse(ctx, cx, cy, r, r, fill, **style)


def polygon(ctx, points, fill, **style):
    paint(ctx, lambda c: path_polygon(c, points), fill, **style)


def star(ctx, cx, cy, r, fill, points=5, inner=0.48, **style):
    polygon(ctx, star_points(cx, cy, r, points, inner), fill, **style)


def heart(ctx, cx, cy, size, fill, **style):
    paint(ctx, lambda c: path_heart(c, cx, cy, size), fill, **style)


def shape(ctx, commands, fill, **style):
    """A filled, outlined path from commands (see path_commands)."""
    paint(ctx, lambda c: path_commands(c, commands), fill, **style)


def line(ctx, points, stroke="ink", width=LINE, closed=False):
    """An open stroked polyline with round ends."""
    ctx.new_path()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    if closed:
        ctx.close_path()
    stroke_now(ctx, stroke, width)


def curve(ctx, p0, c1, c2, p1, stroke="ink", width=LINE):
    """A stroked cubic curve from p0 to p1 with control points c1, c2."""
    ctx.new_path()
    ctx.move_to(*p0)
    ctx.curve_to(*c1, *c2, *p1)
    stroke_now(ctx, stroke, width)


def arc(ctx, cx, cy, r, a0, a1, stroke="ink", width=LINE):
    """A stroked arc; angles in degrees, 0 = right, clockwise (y down)."""
    ctx.new_path()
    ctx.arc(cx, cy, r, math.radians(a0), math.radians(a1))
    stroke_now(ctx, stroke, width)


def stroke_now(ctx, stroke, width):
    set_source(ctx, stroke)
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def glow(ctx, cx, cy, r, fill="white", strength=1.0):
    """A soft round glow fading to transparent (particle textures, light)."""
    ctx.set_source(radial(cx, cy, r, alpha(fill, strength), alpha(fill, strength * 0.45), alpha(fill, 0)))
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


def sparkle(ctx, cx, cy, r, fill="white"):
    """A four-pointed twinkle."""
    polygon(ctx, star_points(cx, cy, r, 4, 0.28), fill, outline=None)


# --- text -----------------------------------------------------------------------------------

def text(ctx, s, x, y, w, h, fill="white", outline="ink", size=None, bold=True, line=LINE):
    """Writes s ("\\n" splits lines) centred in the box (x, y, w, h) in the rounded font. The
    size shrinks until every line, with its outline, fits inside the box, so text is never
    cut. Returns the size used."""
    lines = s.split("\n")
    ctx.save()
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    size = size or h / (len(lines) * 1.15)
    while True:
        ctx.set_font_size(size)
        edge = min(line * 1.5, size * 0.14) if outline else 0.0  # the outline's width
        ascent, descent, _, _, _ = ctx.font_extents()
        inks = [ctx.text_extents(t) for t in lines]
        ink_w = max(e.width for e in inks) + edge
        line_h = (ascent + descent) * 1.05
        if (ink_w <= w and line_h * len(lines) + edge <= h) or size <= 4:
            break
        size *= 0.95
    top = y + (h - line_h * len(lines)) / 2
    for i, (t, ext) in enumerate(zip(lines, inks)):
        tx = x + (w - ext.width) / 2 - ext.x_bearing
        ty = top + i * line_h + (line_h - (ascent + descent)) / 2 + ascent
        ctx.new_path()
        ctx.move_to(tx, ty)
        ctx.text_path(t)
        if outline:
            set_source(ctx, outline)
            ctx.set_line_width(edge)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke_preserve()
        set_source(ctx, fill)
        ctx.fill()
    ctx.restore()
    return size


# --- faces and figures --------------------------------------------------------------------

SKINS = ["skin", "skinTan", "skinBrown", "skinDeep"]
HAIRS = ["hairBrown", "hairDark", "hairBlonde", "hairRed", "hairBlack", "hairGrey"]


def face(ctx, cx, cy, rx, ry, skin="skin", ears=True, blush=True):
    """The bare head: an oval with ears and cheeks (no eyes, mouth or hair)."""
    if ears:
        for side in (-1, 1):
            ellipse(ctx, cx + side * rx * 0.96, cy + ry * 0.08, rx * 0.17, ry * 0.2, skin)
    ellipse(ctx, cx, cy, rx, ry, radial(cx - rx * 0.3, cy - ry * 0.35, max(rx, ry) * 1.6,
                                        lighter(skin, 0.25), skin, darker(skin, 0.08)),
            outline=outline_of(skin))
    if blush:
        for side in (-1, 1):
            ellipse(ctx, cx + side * rx * 0.55, cy + ry * 0.3, rx * 0.17, ry * 0.09, alpha("blush", 0.7), outline=None)


def eye(ctx, cx, cy, r, state="open", iris="iris", look=(0.0, 0.0)):
    """One eye: "open", "wide", "closed" (a sleeping curve), "happy" (an upturned arc) or
    "wink" (a flat line). look shifts the pupil (-1..1)."""
    if state == "closed":
        curve(ctx, (cx - r, cy), (cx - r * 0.4, cy + r * 0.7), (cx + r * 0.4, cy + r * 0.7), (cx + r, cy), width=LINE * 0.8)
        return
    if state == "happy":
        curve(ctx, (cx - r, cy + r * 0.3), (cx - r * 0.4, cy - r * 0.6), (cx + r * 0.4, cy - r * 0.6), (cx + r, cy + r * 0.3), width=LINE * 0.8)
        return
    if state == "wink":
        line(ctx, [(cx - r, cy), (cx + r, cy)], width=LINE * 0.8)
        return
    ry = r * (1.25 if state == "wide" else 1.1)
    ellipse(ctx, cx, cy, r * 0.85, ry, "eyeWhite", outline="ink", line=LINE * 0.6)
    px, py = cx + look[0] * r * 0.3, cy + look[1] * r * 0.3
    circle(ctx, px, py, r * 0.58, iris, outline=None)
    circle(ctx, px, py, r * 0.3, "hairBlack", outline=None)
    circle(ctx, px - r * 0.2, py - r * 0.25, r * 0.18, "white", outline=None)
    # lashes
    for a in (-150, -125):
        ang = math.radians(a)
        line(ctx, [(cx + r * 0.8 * math.cos(ang), cy + ry * 0.9 * math.sin(ang)),
                   (cx + r * 1.15 * math.cos(ang), cy + ry * 1.2 * math.sin(ang))], width=LINE * 0.5)


def eyes(ctx, cx, cy, spacing, r, state="open", iris="iris", look=(0.0, 0.0)):
    """A pair of eyes centred on (cx, cy), spacing apart."""
    for side in (-1, 1):
        eye(ctx, cx + side * spacing / 2, cy, r, state, iris, look)


def brows(ctx, cx, cy, spacing, w, colour="hairBrown", mood="calm"):
    tilt = {"calm": 0.0, "sad": 0.25, "cross": -0.3, "surprised": 0.0}.get(mood, 0.0)
    lift = w * 0.25 if mood == "surprised" else 0
    for side in (-1, 1):
        x = cx + side * spacing / 2
        line(ctx, [(x - w / 2, cy - lift + side * tilt * w * 0.5), (x + w / 2, cy - lift - side * tilt * w * 0.5)],
             stroke=darker(colour, 0.1), width=LINE * 0.9)


def mouth(ctx, cx, cy, w, mood="smile"):
    """A mouth w wide: "smile", "grin" (open with teeth), "open" (an O), "flat", "sad",
    "chew" (a small wavy line), "kiss"."""
    h = w * 0.5
    if mood == "smile":
        curve(ctx, (cx - w / 2, cy - h * 0.1), (cx - w / 4, cy + h * 0.7), (cx + w / 4, cy + h * 0.7), (cx + w / 2, cy - h * 0.1),
              stroke="mouthIn", width=LINE * 0.9)
    elif mood == "grin":
        shape(ctx, [("M", cx - w / 2, cy - h * 0.2), ("C", cx - w / 4, cy + h * 1.1, cx + w / 4, cy + h * 1.1, cx + w / 2, cy - h * 0.2),
                    ("Z",)], "mouthIn", outline="ink", line=LINE * 0.7)
        ctx.save()
        path_commands(ctx, [("M", cx - w / 2, cy - h * 0.2), ("C", cx - w / 4, cy + h * 1.1, cx + w / 4, cy + h * 1.1, cx + w / 2, cy - h * 0.2), ("Z",)])
        ctx.clip()
        rounded_rect(ctx, cx - w / 2, cy - h * 0.4, w, h * 0.5, "white", r=2, outline=None)
        ellipse(ctx, cx, cy + h * 0.75, w * 0.25, h * 0.3, "tongue", outline=None)
        ctx.restore()
    elif mood == "open":
        ellipse(ctx, cx, cy + h * 0.2, w * 0.28, h * 0.45, "mouthIn", outline="ink", line=LINE * 0.7)
        ellipse(ctx, cx, cy + h * 0.45, w * 0.16, h * 0.15, "tongue", outline=None)
    elif mood == "flat":
        line(ctx, [(cx - w * 0.35, cy + h * 0.2), (cx + w * 0.35, cy + h * 0.2)], stroke="mouthIn", width=LINE * 0.9)
    elif mood == "sad":
        curve(ctx, (cx - w * 0.4, cy + h * 0.5), (cx - w / 5, cy - h * 0.1), (cx + w / 5, cy - h * 0.1), (cx + w * 0.4, cy + h * 0.5),
              stroke="mouthIn", width=LINE * 0.9)
    elif mood == "chew":
        line(ctx, [(cx - w * 0.35, cy), (cx - w * 0.12, cy + h * 0.3), (cx + w * 0.12, cy), (cx + w * 0.35, cy + h * 0.3)],
             stroke="mouthIn", width=LINE * 0.9)
    elif mood == "kiss":
        heart(ctx, cx, cy + h * 0.2, w * 0.35, "lips", outline="ink", line=LINE * 0.6)
    else:
        raise ValueError(f"unknown mouth {mood!r}")


def hair(ctx, cx, cy, r, fill="hairBrown", style="long", part="both"):
    """Hair for a head of radius r centred on (cx, cy). Styles: "long", "bob", "bun",
    "ponytail", "short", "curly", "messy", "bald". part: "back" (behind the face), "front"
    (the fringe over it) or "both"."""
    if part in ("back", "both"):
        _hair_back(ctx, cx, cy, r, fill, style)
    if part in ("front", "both"):
        _hair_front(ctx, cx, cy, r, fill, style)


def _hair_back(ctx, cx, cy, r, fill, style):
    shade = radial(cx, cy - r * 0.4, r * 2, lighter(fill, 0.15), fill, darker(fill, 0.15))
    if style == "long":
        shape(ctx, [("M", cx - r * 1.05, cy - r * 0.1), ("C", cx - r * 1.2, cy + r * 1.2, cx - r * 1.0, cy + r * 1.6, cx - r * 0.6, cy + r * 1.55),
                    ("L", cx + r * 0.6, cy + r * 1.55), ("C", cx + r * 1.0, cy + r * 1.6, cx + r * 1.2, cy + r * 1.2, cx + r * 1.05, cy - r * 0.1),
                    ("C", cx + r * 0.9, cy - r * 1.3, cx - r * 0.9, cy - r * 1.3, cx - r * 1.05, cy - r * 0.1), ("Z",)], shade, outline=outline_of(fill))
    elif style == "bob":
        shape(ctx, [("M", cx - r * 1.1, cy + r * 0.1), ("C", cx - r * 1.15, cy + r * 0.8, cx - r * 0.9, cy + r * 0.95, cx - r * 0.7, cy + r * 0.9),
                    ("L", cx + r * 0.7, cy + r * 0.9), ("C", cx + r * 0.9, cy + r * 0.95, cx + r * 1.15, cy + r * 0.8, cx + r * 1.1, cy + r * 0.1),
                    ("C", cx + r * 1.0, cy - r * 1.3, cx - r * 1.0, cy - r * 1.3, cx - r * 1.1, cy + r * 0.1), ("Z",)], shade, outline=outline_of(fill))
    elif style == "bun":
        circle(ctx, cx, cy - r * 1.05, r * 0.42, shade, outline=outline_of(fill))
    elif style == "ponytail":
        shape(ctx, [("M", cx + r * 0.7, cy - r * 0.7), ("C", cx + r * 1.7, cy - r * 0.9, cx + r * 1.6, cy + r * 0.6, cx + r * 1.25, cy + r * 1.1),
                    ("C", cx + r * 1.2, cy + r * 0.4, cx + r * 1.05, cy - r * 0.2, cx + r * 0.8, cy - r * 0.3), ("Z",)], shade, outline=outline_of(fill))
    elif style == "curly":
        for i in range(9):
            a = math.radians(200 + i * 17.5)
            circle(ctx, cx + r * 0.98 * math.cos(a), cy + r * 0.9 * math.sin(a) + r * 0.1, r * 0.34, shade, outline=outline_of(fill))


def _hair_front(ctx, cx, cy, r, fill, style):
    if style == "bald":
        return
    shade = linear(0, cy - r * 1.1, 0, cy, lighter(fill, 0.2), fill)
    if style == "messy":
        pts = []
        for i in range(15):
            a = math.radians(180 + i * (180 / 14))
            rr = r * (1.22 if i % 2 == 0 else 0.95)
            pts.append((cx + rr * math.cos(a), cy - r * 0.05 + rr * math.sin(a)))
        pts += [(cx + r * 0.9, cy - r * 0.05), (cx + r * 0.5, cy - r * 0.45), (cx, cy - r * 0.3), (cx - r * 0.5, cy - r * 0.5), (cx - r * 0.9, cy - r * 0.05)]
        polygon(ctx, pts, shade, outline=outline_of(fill))
        return
    if style == "short":
        shape(ctx, [("M", cx - r * 1.0, cy - r * 0.05), ("C", cx - r * 1.1, cy - r * 1.25, cx + r * 1.1, cy - r * 1.25, cx + r * 1.0, cy - r * 0.05),
                    ("C", cx + r * 0.8, cy - r * 0.55, cx + r * 0.2, cy - r * 0.6, cx - r * 0.1, cy - r * 0.5),
                    ("C", cx - r * 0.5, cy - r * 0.6, cx - r * 0.85, cy - r * 0.45, cx - r * 1.0, cy - r * 0.05), ("Z",)], shade, outline=outline_of(fill))
        return
    if style == "curly":
        for i in range(7):
            a = math.radians(195 + i * 25)
            circle(ctx, cx + r * 0.85 * math.cos(a), cy + r * 0.8 * math.sin(a), r * 0.3, shade, outline=outline_of(fill))
        return
    # long, bob, bun, ponytail: a swept fringe with a parting
    shape(ctx, [("M", cx - r * 1.05, cy + r * 0.15), ("C", cx - r * 1.15, cy - r * 1.3, cx + r * 1.15, cy - r * 1.3, cx + r * 1.05, cy + r * 0.15),
                ("C", cx + r * 0.9, cy - r * 0.4, cx + r * 0.5, cy - r * 0.55, cx + r * 0.15, cy - r * 0.6),
                ("C", cx - r * 0.2, cy - r * 0.3, cx - r * 0.7, cy - r * 0.25, cx - r * 0.85, cy - r * 0.1),
                ("C", cx - r * 0.95, cy - r * 0.0, cx - r * 1.0, cy + r * 0.1, cx - r * 1.05, cy + r * 0.15), ("Z",)], shade, outline=outline_of(fill))
    curve(ctx, (cx + r * 0.15, cy - r * 0.6), (cx + r * 0.05, cy - r * 0.85), (cx - r * 0.1, cy - r * 0.95), (cx - r * 0.2, cy - r * 1.0),
          stroke=darker(fill, 0.25), width=LINE * 0.6)


def girl_head(ctx, cx, cy, r, hair_colour="hairBrown", style="long", eye_state="open", mood="smile",
              skin="skin", iris="iris", look=(0.0, 0.0)):
    """The girl's whole head in one picture: hair behind, face, eyes, brows, mouth, fringe.
    r is the face's half width; the hair reaches about 1.25 r above and beside it."""
    hair(ctx, cx, cy, r, hair_colour, style, "back")
    face(ctx, cx, cy, r, r * 1.05, skin)
    eyes(ctx, cx, cy + r * 0.05, r * 0.8, r * 0.2, eye_state, iris, look)
    brows(ctx, cx, cy - r * 0.3, r * 0.8, r * 0.3, hair_colour)
    mouth(ctx, cx, cy + r * 0.55, r * 0.45, mood)
    hair(ctx, cx, cy, r, hair_colour, style, "front")


def body(ctx, x, y, w, h, clothes="pink", style="dress", skin="skin", trim="white"):
    """A torso from the shoulders down in the box (x, y, w, h), neck at the top middle.
    Styles: "dress" (flares out), "shirt", "pyjama" (with dots), "uniform" (a waistcoat
    with a bow tie), "coat", "apron" (a dress with an apron over it)."""
    cx = x + w / 2
    neck_w = w * 0.22
    rounded_rect(ctx, cx - neck_w / 2, y, neck_w, h * 0.2, skin, r=neck_w * 0.3)
    shoulders = y + h * 0.1
    flare = w * (0.5 if style in ("dress", "apron") else 0.4)
    cmds = [("M", cx - w * 0.36, shoulders), ("C", cx - w * 0.46, shoulders + h * 0.1, cx - w * 0.42, y + h * 0.45, cx - w * 0.36, y + h * 0.55),
            ("L", cx - flare, y + h - LINE), ("Q", cx, y + h + h * 0.04, cx + flare, y + h - LINE),
            ("L", cx + w * 0.36, y + h * 0.55), ("C", cx + w * 0.42, y + h * 0.45, cx + w * 0.46, shoulders + h * 0.1, cx + w * 0.36, shoulders),
            ("Q", cx, shoulders - h * 0.06, cx - w * 0.36, shoulders), ("Z",)]
    fill = linear(x, 0, x + w, 0, lighter(clothes, 0.15), clothes, darker(clothes, 0.1))
    shape(ctx, cmds, fill, outline=outline_of(clothes))
    ctx.save()
    path_commands(ctx, cmds)
    ctx.clip()
    if style == "pyjama":
        for row in range(8):
            for col in range(6):
                circle(ctx, x + (col + 0.5 * (row % 2)) * w / 5, y + h * 0.15 + row * h / 7, w * 0.035, alpha(trim, 0.85), outline=None)
    elif style == "uniform":
        polygon(ctx, [(cx - w * 0.12, shoulders), (cx, y + h * 0.55), (cx + w * 0.12, shoulders)], "white", outline=True)
        for i in range(3):
            circle(ctx, cx, y + h * (0.6 + i * 0.12), w * 0.03, "gold", outline=None)
    elif style == "apron":
        rounded_rect(ctx, cx - w * 0.26, y + h * 0.3, w * 0.52, h * 0.75, trim, r=w * 0.08)
    elif style == "coat":
        line(ctx, [(cx, shoulders), (cx, y + h)], stroke=outline_of(clothes), width=LINE * 0.8)
        for i in range(3):
            circle(ctx, cx + w * 0.07, y + h * (0.35 + i * 0.2), w * 0.03, "ink", outline=None)
    ctx.restore()
    # collar
    if style == "uniform":
        polygon(ctx, [(cx, shoulders + h * 0.05), (cx - w * 0.12, shoulders - h * 0.02), (cx - w * 0.12, shoulders + h * 0.12)], "red")
        polygon(ctx, [(cx, shoulders + h * 0.05), (cx + w * 0.12, shoulders - h * 0.02), (cx + w * 0.12, shoulders + h * 0.12)], "red")
        circle(ctx, cx, shoulders + h * 0.05, w * 0.03, "red")
    else:
        shape(ctx, [("M", cx - neck_w * 0.9, shoulders - h * 0.01), ("Q", cx, shoulders + h * 0.12, cx + neck_w * 0.9, shoulders - h * 0.01)],
              None, outline=trim, line=LINE * 1.2)


def arm(ctx, x, y, w, h, sleeve="pink", skin="skin", sleeve_part=0.45):
    """An arm hanging down in the box (x, y, w, h): the shoulder at the top, a sleeve over
    sleeve_part of it, the hand a round mitten at the bottom. Rotate the sprite to swing it."""
    hand_r = w * 0.5 - LINE / 2
    rounded_rect(ctx, x + w * 0.14, y + LINE / 2, w * 0.72, h - hand_r * 1.6, skin, r=w * 0.36)
    circle(ctx, x + w / 2, y + h - hand_r - LINE / 2, hand_r, skin)
    if sleeve_part > 0:
        rounded_rect(ctx, x + LINE / 2, y + LINE / 2, w - LINE, h * sleeve_part, sleeve, r=w * 0.4)


def legs(ctx, x, y, w, h, trousers="navy", shoes="brown", bare=False, skin="skin"):
    """Two legs with shoes in the box (x, y, w, h), hips at the top."""
    leg_w = w * 0.36
    shoe_h = h * 0.14
    for side in (0, 1):
        lx = x + w * 0.08 + side * (w * 0.84 - leg_w)
        rounded_rect(ctx, lx, y + LINE / 2, leg_w, h - shoe_h * 0.8, skin if bare else trousers, r=leg_w * 0.3)
        ellipse(ctx, lx + leg_w / 2 + (side * 2 - 1) * leg_w * 0.15, y + h - shoe_h / 2 - LINE / 2, leg_w * 0.62, shoe_h / 2, shoes, gloss=True)
    if not bare:
        rounded_rect(ctx, x + w * 0.06, y + LINE / 2, w * 0.88, h * 0.22, trousers, r=w * 0.1, outline=True)


CUSTOMER_LOOKS = [
    # skin, hair, hair style, shirt, trousers, hat, glasses
    ("skin", "hairDark", "short", "teal", "navy", None, False),
    ("skinBrown", "hairBlack", "curly", "orange", "brown", None, True),
    ("skinTan", "hairBlonde", "bob", "purple", "navy", "beret", False),
    ("skinDeep", "hairBlack", "bun", "yellow", "steel", None, False),
    ("skin", "hairRed", "ponytail", "green", "woodDark", None, True),
    ("skinTan", "hairGrey", "short", "blue", "ink", "cap", False),
    ("skin", "hairBrown", "long", "rose", "navy", None, False),
    ("skinBrown", "hairDark", "bald", "lime", "brown", "cap", True),
]


def customer_look(variant):
    """The look of customer number variant (any whole number; the looks repeat)."""
    return CUSTOMER_LOOKS[variant % len(CUSTOMER_LOOKS)]


def glasses(ctx, cx, cy, spacing, r, frame="ink"):
    for side in (-1, 1):
        circle(ctx, cx + side * spacing / 2, cy, r, alpha("glass", 0.35), outline=frame, line=LINE * 0.7)
    line(ctx, [(cx - spacing / 2 + r, cy), (cx + spacing / 2 - r, cy)], stroke=frame, width=LINE * 0.7)


def hat(ctx, cx, cy, r, kind, fill="red"):
    if kind == "cap":
        shape(ctx, [("M", cx - r * 1.0, cy - r * 0.35), ("C", cx - r * 1.0, cy - r * 1.35, cx + r * 1.0, cy - r * 1.35, cx + r * 1.0, cy - r * 0.35), ("Z",)], fill)
        rounded_rect(ctx, cx - r * 0.2, cy - r * 0.5, r * 1.6, r * 0.28, darker(fill, 0.1), r=r * 0.12)
    elif kind == "beret":
        ellipse(ctx, cx - r * 0.15, cy - r * 0.85, r * 0.95, r * 0.42, fill)
        circle(ctx, cx - r * 0.15, cy - r * 1.3, r * 0.1, fill)


def customer(ctx, w, h, variant=0, mood="smile", eye_state="open", parts="all"):
    """A whole customer standing in the w x h box, looking at the viewer. variant picks the
    skin, hair, clothes, hat and glasses (see CUSTOMER_LOOKS). parts: "all", "head" (only
    the head, filling the box) or "body" (everything below the neck)."""
    skin, hair_c, style, shirt, trousers, hat_kind, specs = customer_look(variant)
    if parts == "head":
        r = min(w, h) * 0.36
        cx, cy = w / 2, h * 0.56
        _customer_head(ctx, cx, cy, r, skin, hair_c, style, hat_kind, specs, mood, eye_state)
        return
    r = min(w * 0.3, h * 0.13)
    head_cy = r * 1.3 + LINE
    torso_y, torso_h = head_cy + r * 0.9, h * 0.38
    legs_y = torso_y + torso_h * 0.9
    legs(ctx, w * 0.25, legs_y, w * 0.5, h - legs_y - LINE / 2, trousers, "hairDark")
    for side in (-1, 1):
        ax = w / 2 + side * w * 0.28 - w * 0.07
        arm(ctx, ax, torso_y + torso_h * 0.08, w * 0.14, torso_h * 0.95, shirt, skin)
    body(ctx, w * 0.2, torso_y, w * 0.6, torso_h, shirt, "shirt", skin)
    if parts == "all":
        _customer_head(ctx, w / 2, head_cy, r, skin, hair_c, style, hat_kind, specs, mood, eye_state)


def _customer_head(ctx, cx, cy, r, skin, hair_c, style, hat_kind, specs, mood, eye_state):
    hair(ctx, cx, cy, r, hair_c, style, "back")
    face(ctx, cx, cy, r, r * 1.05, skin)
    eyes(ctx, cx, cy + r * 0.05, r * 0.8, r * 0.18, eye_state)
    if specs:
        glasses(ctx, cx, cy + r * 0.05, r * 0.8, r * 0.3)
    brows(ctx, cx, cy - r * 0.32, r * 0.8, r * 0.28, hair_c)
    mouth(ctx, cx, cy + r * 0.55, r * 0.45, mood)
    hair(ctx, cx, cy, r, hair_c, style, "front")
    if hat_kind:
        hat(ctx, cx, cy, r, hat_kind)


# --- common things ----------------------------------------------------------------------

def button(ctx, w, h, fill="green", label=None, icon=None, round_=None, text_fill="white"):
    """A raised, glossy button filling the w x h picture (a little room is kept for its
    shadow). round_ (default: when w and h are within 10%) makes it a circle. An icon name
    (see icon()) or a label is drawn on it."""
    round_ = abs(w - h) <= 0.1 * max(w, h) if round_ is None else round_
    pad = LINE + 3
    bw, bh = w - 2 * pad, h - 2 * pad - 3
    fill_pat = vertical(pad, pad + bh, lighter(fill, 0.2), darker(fill, 0.08))
    if round_:
        r = min(bw, bh) / 2
        ellipse(ctx, w / 2, pad + bh / 2 + 3, bw / 2, bh / 2, darker(fill, 0.35), outline=None)
        ellipse(ctx, w / 2, pad + bh / 2, bw / 2, bh / 2, fill_pat, outline=outline_of(fill), gloss=True)
    else:
        r = min(bw, bh) * 0.3
        rounded_rect(ctx, pad, pad + 3, bw, bh, darker(fill, 0.35), r=r, outline=None)
        rounded_rect(ctx, pad, pad, bw, bh, fill_pat, r=r, outline=outline_of(fill), gloss=True)
    if icon:
        size = min(bw, bh) * 0.62
        icon_(ctx, icon, w / 2, pad + bh / 2, size, text_fill)
    if label:
        text(ctx, label, pad + bw * 0.1, pad + bh * 0.12, bw * 0.8, bh * 0.76, text_fill, outline=outline_of(fill))


def icon_(ctx, name, cx, cy, s, fill="white"):
    """A simple white glyph s across: "home", "next", "back", "replay", "camera", "sound",
    "mute", "close", "play", "star", "heart", "check", "lock"."""
    ink = alpha("ink", 0.85)
    st = dict(outline=ink, line=LINE * 0.8)
    h = s / 2
    if name == "home":
        polygon(ctx, [(cx - h, cy - h * 0.05), (cx, cy - h * 0.95), (cx + h, cy - h * 0.05)], fill, **st)
        rounded_rect(ctx, cx - h * 0.68, cy - h * 0.15, h * 1.36, h * 1.05, fill, r=2, **st)
        rounded_rect(ctx, cx - h * 0.2, cy + h * 0.3, h * 0.4, h * 0.6, ink, r=2, outline=None)
    elif name in ("next", "back", "play"):
        d = -1 if name == "back" else 1
        if name == "play":
            polygon(ctx, [(cx - h * 0.55, cy - h * 0.8), (cx + h * 0.85, cy), (cx - h * 0.55, cy + h * 0.8)], fill, **st)
        else:
            polygon(ctx, [(cx - d * h * 0.8, cy - h * 0.3), (cx + d * h * 0.05, cy - h * 0.3), (cx + d * h * 0.05, cy - h * 0.8),
                          (cx + d * h * 0.9, cy), (cx + d * h * 0.05, cy + h * 0.8), (cx + d * h * 0.05, cy + h * 0.3),
                          (cx - d * h * 0.8, cy + h * 0.3)], fill, **st)
    elif name == "replay":
        ctx.new_path()
        ctx.arc(cx, cy, h * 0.62, math.radians(-60), math.radians(220))
        stroke_now(ctx, ink, h * 0.42)
        ctx.new_path()
        ctx.arc(cx, cy, h * 0.62, math.radians(-60), math.radians(220))
        stroke_now(ctx, fill, h * 0.26)
        a = math.radians(-60)
        tx, ty = cx + h * 0.62 * math.cos(a), cy + h * 0.62 * math.sin(a)
        polygon(ctx, [(tx - h * 0.42, ty - h * 0.2), (tx + h * 0.3, ty - h * 0.42), (tx + h * 0.12, ty + h * 0.35)], fill, **st)
    elif name == "camera":
        rounded_rect(ctx, cx - h * 0.95, cy - h * 0.5, h * 1.9, h * 1.3, fill, r=h * 0.25, **st)
        rounded_rect(ctx, cx - h * 0.35, cy - h * 0.78, h * 0.7, h * 0.35, fill, r=h * 0.1, **st)
        circle(ctx, cx, cy + h * 0.13, h * 0.45, "steel", **st)
        circle(ctx, cx, cy + h * 0.13, h * 0.22, "night", outline=None)
        circle(ctx, cx - h * 0.08, cy + h * 0.03, h * 0.08, "white", outline=None)
    elif name in ("sound", "mute"):
        polygon(ctx, [(cx - h * 0.9, cy - h * 0.3), (cx - h * 0.45, cy - h * 0.3), (cx + h * 0.1, cy - h * 0.8),
                      (cx + h * 0.1, cy + h * 0.8), (cx - h * 0.45, cy + h * 0.3), (cx - h * 0.9, cy + h * 0.3)], fill, **st)
        if name == "sound":
            for k in (0.45, 0.8):
                ctx.new_path()
                ctx.arc(cx + h * 0.1, cy, h * k, math.radians(-45), math.radians(45))
                stroke_now(ctx, fill, LINE * 1.2)
        else:
            line(ctx, [(cx + h * 0.35, cy - h * 0.35), (cx + h * 0.95, cy + h * 0.35)], stroke="red", width=LINE * 1.6)
            line(ctx, [(cx + h * 0.95, cy - h * 0.35), (cx + h * 0.35, cy + h * 0.35)], stroke="red", width=LINE * 1.6)
    elif name == "close":
        for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
            line(ctx, [(cx + a[0] * h * 0.6, cy + a[1] * h * 0.6), (cx + b[0] * h * 0.6, cy + b[1] * h * 0.6)], stroke=ink, width=h * 0.5)
            line(ctx, [(cx + a[0] * h * 0.6, cy + a[1] * h * 0.6), (cx + b[0] * h * 0.6, cy + b[1] * h * 0.6)], stroke=fill, width=h * 0.3)
    elif name == "star":
        star(ctx, cx, cy, h, fill, **st)
    elif name == "heart":
        heart(ctx, cx, cy, s, fill, **st)
    elif name == "check":
        line(ctx, [(cx - h * 0.7, cy), (cx - h * 0.15, cy + h * 0.55), (cx + h * 0.8, cy - h * 0.6)], stroke=ink, width=h * 0.45)
        line(ctx, [(cx - h * 0.7, cy), (cx - h * 0.15, cy + h * 0.55), (cx + h * 0.8, cy - h * 0.6)], stroke=fill, width=h * 0.28)
    elif name == "lock":
        arc(ctx, cx, cy - h * 0.2, h * 0.4, 180, 360, stroke=ink, width=h * 0.3)
        rounded_rect(ctx, cx - h * 0.65, cy - h * 0.2, h * 1.3, h * 1.0, fill, r=h * 0.2, **st)
    else:
        raise ValueError(f"unknown icon {name!r}")


icon = icon_


def pointing_hand(ctx, x, y, w, h, skin="skin", cuff="white"):
    """A hand pointing up with its index finger, the fingertip at the top middle of the box
    (x, y, w, h): the tap hint."""
    fw = w * 0.24
    fx = x + w * 0.5 - fw / 2
    palm = (x + w * 0.14, y + h * 0.44, w * 0.72, h * 0.38)
    rounded_rect(ctx, fx, y + LINE / 2, fw, h * 0.62, skin, r=fw / 2)       # index finger
    for i in range(3):                                                      # folded fingers
        rounded_rect(ctx, fx + fw * 0.75 + i * fw * 0.02, y + h * (0.42 + i * 0.11), w * 0.32, h * 0.13, skin, r=h * 0.06)
    rounded_rect(ctx, *palm, skin, r=w * 0.2)
    for i in range(3):  # the folded fingers' knuckles drawn again over the palm's edge
        rounded_rect(ctx, fx + fw * 0.75, y + h * (0.42 + i * 0.11), w * 0.3, h * 0.13, skin, r=h * 0.06)
    shape(ctx, [("M", x + w * 0.3, y + h * 0.56), ("Q", x + w * 0.02, y + h * 0.5, x + w * 0.08, y + h * 0.38),
                ("Q", x + w * 0.2, y + h * 0.36, x + w * 0.36, y + h * 0.5), ("Z",)], skin)       # thumb
    rounded_rect(ctx, x + w * 0.2, y + h * 0.8, w * 0.6, h * 0.2 - LINE / 2, cuff, r=w * 0.06)


def wood_planks(ctx, x, y, w, h, fill="wood", planks=6, vertical_planks=False):
    """A wooden surface of planks (floors, counters, boards)."""
    rounded_rect(ctx, x, y, w, h, vertical(y, y + h, lighter(fill, 0.1), darker(fill, 0.05)), r=0, outline=None)
    seam = alpha(darker(fill, 0.35), 0.6)
    for i in range(1, planks):
        if vertical_planks:
            line(ctx, [(x + w * i / planks, y), (x + w * i / planks, y + h)], stroke=seam, width=LINE * 0.6)
        else:
            line(ctx, [(x, y + h * i / planks), (x + w, y + h * i / planks)], stroke=seam, width=LINE * 0.6)


def sky(ctx, w, h, top="sky", bottom="white"):
    """A soft sky gradient over the whole picture."""
    ctx.set_source(vertical(0, h, top, bottom))
    ctx.paint()


def cloud(ctx, cx, cy, s, fill="white"):
    """A puffy cloud s wide."""
    def build(c):
        for dx, dy, r in ((-0.3, 0.05, 0.22), (-0.05, -0.12, 0.3), (0.25, 0.0, 0.24), (0.0, 0.12, 0.24)):
            c.new_sub_path()
            c.arc(cx + dx * s, cy + dy * s, r * s, 0, 2 * math.pi)
    ctx.save()
    paint(ctx, build, fill, outline=None)
    ctx.restore()


# --- things -----------------------------------------------------------------------------

def cup(ctx, x, y, w, h, fill="sky", handle=True, drink=None):
    """A mug standing in the box, its handle on the right; drink colours its top."""
    body_w = w * (0.74 if handle else 1.0) - LINE
    bx = x + LINE / 2
    if handle:
        ctx.new_path()
        ctx.arc(bx + body_w, y + h * 0.48, h * 0.2, math.radians(-90), math.radians(90))
        stroke_now(ctx, outline_of(fill), h * 0.11 + LINE)
        ctx.new_path()
        ctx.arc(bx + body_w, y + h * 0.48, h * 0.2, math.radians(-90), math.radians(90))
        stroke_now(ctx, fill, h * 0.11)
    shape(ctx, [("M", bx, y + h * 0.12), ("L", bx + body_w, y + h * 0.12), ("L", bx + body_w * 0.92, y + h - LINE),
                ("Q", bx + body_w / 2, y + h + LINE * 0.2, bx + body_w * 0.08, y + h - LINE), ("Z",)],
          linear(bx, 0, bx + body_w, 0, lighter(fill, 0.25), fill, darker(fill, 0.1)))
    ellipse(ctx, bx + body_w / 2, y + h * 0.12, body_w / 2, h * 0.08, drink or darker(fill, 0.25))


def glass(ctx, x, y, w, h, drink=None, level=0.7):
    """A tumbler of clear glass; drink fills it to level (0..1)."""
    top, bottom = x + LINE / 2, x + w * 0.1
    def outline(c):
        path_polygon(c, [(top, y + LINE / 2), (x + w - LINE / 2, y + LINE / 2), (x + w - w * 0.1, y + h - LINE / 2), (bottom, y + h - LINE / 2)])
    if drink:
        ctx.save()
        outline(ctx)
        ctx.clip()
        dy = y + h * (1 - level)
        rounded_rect(ctx, x, dy, w, h, vertical(dy, y + h, lighter(drink, 0.2), drink), r=0, outline=None)
        ctx.restore()
    paint(ctx, outline, alpha("glass", 0.45), outline=alpha("steel", 0.9), gloss=True)


def spoon(ctx, x, y, w, h, fill="silver", heap=None):
    """A spoon standing up, its bowl at the top; heap colours a spoonful in it."""
    cx = x + w / 2
    rounded_rect(ctx, cx - w * 0.09, y + h * 0.35, w * 0.18, h * 0.63, vertical(y, y + h, lighter(fill, 0.3), fill), r=w * 0.09)
    ellipse(ctx, cx, y + h * 0.2, w * 0.38, h * 0.18, radial(cx - w * 0.1, y + h * 0.14, w * 0.5, "white", fill))
    if heap:
        ellipse(ctx, cx, y + h * 0.16, w * 0.28, h * 0.1, heap)


def knife(ctx, x, y, w, h, handle="woodDark"):
    """A kitchen knife lying flat: blade on the left, handle on the right."""
    split = x + w * 0.6
    shape(ctx, [("M", x + LINE, y + h * 0.62), ("Q", x + w * 0.12, y + h * 0.15, split, y + h * 0.2), ("L", split, y + h * 0.8),
                ("L", x + LINE, y + h * 0.8), ("Z",)], linear(0, y, 0, y + h, "white", "silver", "steel"))
    rounded_rect(ctx, split - LINE, y + h * 0.25, w * 0.4 - LINE / 2, h * 0.5, handle, r=h * 0.2)
    for k in (0.35, 0.65):
        circle(ctx, split + w * 0.4 * k, y + h / 2, h * 0.06, "silver", outline=None)


def bowl(ctx, x, y, w, h, fill="white", food=None):
    """A round bowl seen from the side; food (a colour) heaps above its rim."""
    rim = y + h * 0.35
    if food:
        ellipse(ctx, x + w / 2, rim, w * 0.4, h * 0.3, food)
    shape(ctx, [("M", x + LINE / 2, rim), ("L", x + w - LINE / 2, rim),
                ("C", x + w - LINE / 2, y + h * 1.05, x + LINE / 2, y + h * 1.05, x + LINE / 2, rim), ("Z",)],
          linear(0, rim, 0, y + h, fill, darker(fill, 0.12)), gloss=True)


def bottle(ctx, x, y, w, h, fill="lilac", cap="gold"):
    """A perfume bottle: a round glass body, a short neck, a cap on top."""
    cx = x + w / 2
    rounded_rect(ctx, cx - w * 0.18, y + LINE / 2, w * 0.36, h * 0.22, cap, r=w * 0.08)
    rounded_rect(ctx, cx - w * 0.1, y + h * 0.2, w * 0.2, h * 0.12, lighter(fill, 0.4), r=2)
    rounded_rect(ctx, x + LINE / 2, y + h * 0.3, w - LINE, h * 0.7 - LINE / 2,
                 radial(cx - w * 0.2, y + h * 0.45, w, lighter(fill, 0.5), fill), r=w * 0.3, gloss=True)


def toothbrush(ctx, x, y, w, h, fill="sky", bristles="white"):
    """A toothbrush standing up: handle below, head and bristles at the top (bristles face left)."""
    cx = x + w * 0.58
    rounded_rect(ctx, cx - w * 0.14, y + h * 0.05, w * 0.28, h * 0.93, vertical(y, y + h, lighter(fill, 0.2), fill), r=w * 0.14)
    for i in range(5):
        rounded_rect(ctx, cx - w * 0.14 - w * 0.3, y + h * (0.05 + i * 0.045), w * 0.32, h * 0.04, bristles, r=2, line=LINE * 0.5)
    rounded_rect(ctx, cx - w * 0.07, y + h * 0.6, w * 0.14, h * 0.3, lighter(fill, 0.45), r=w * 0.07, outline=None)


def comb(ctx, x, y, w, h, fill="orange"):
    """A comb lying flat: its back on top, teeth pointing down."""
    teeth = max(6, int(w / 9))
    tw = (w - 2 * LINE) / teeth
    for i in range(teeth):
        rounded_rect(ctx, x + LINE + i * tw + tw * 0.2, y + h * 0.3, tw * 0.6, h * 0.66, fill, r=tw * 0.3, line=LINE * 0.6)
    rounded_rect(ctx, x + LINE / 2, y + LINE / 2, w - LINE, h * 0.38, vertical(y, y + h * 0.4, lighter(fill, 0.2), fill), r=h * 0.15, gloss=True)
