"""parent.py: the drawings of what is meant for a parent: the parents' gate (its board,
words, the hold button, the ring that fills while it is held, the way back) and the
privacy policy panel (board, title, the policy's text as one tall picture that the panel
scrolls, arrows, close button, scroll track and thumb), and the parents' album (the main
menu's parents' button, the frame round a photo, the empty album's words, the arrows to
the older and newer photo, save, share and delete).
Depends on: kit.py, and the policy's texts, tools/greybox/texts/privacy-policy.txt and, for
the web edition, privacy-policy-web.txt (both also copied into the package as they are).
"""
import math
import os

import cairo

import kit

TEXTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "texts")


def board(ctx, w, h, colour="sky"):
    kit.rounded_rect(ctx, 10, 10, w - 20, h - 24, kit.vertical(0, h, "white", "cream"), r=36, outline=colour, line=6, shadow=True)


def words(ctx, w, h, text="For grown-ups", colour="navy"):
    kit.text(ctx, text, 0, 0, w, h, colour, outline="white", line=4)


def hold_button(ctx, w, h):
    kit.button(ctx, w, h, "teal", icon="lock", round_=True)


def ring(ctx, w, h, index=0, steps=12):
    """The ring round the hold button, index twelfths of it filled, from the top clockwise."""
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 12
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.new_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    kit.set_source(ctx, kit.outline_of("silver"))
    ctx.set_line_width(20)
    ctx.stroke()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    kit.set_source(ctx, "silver")
    ctx.set_line_width(14)
    ctx.stroke()
    if index > 0:
        start = -math.pi / 2
        end = start + 2 * math.pi * min(index, steps) / steps
        ctx.new_path()
        ctx.arc(cx, cy, r, start, end)
        kit.set_source(ctx, "green")
        ctx.set_line_width(14)
        ctx.stroke()
    ctx.restore()


def back_button(ctx, w, h):
    kit.button(ctx, w, h, "red", label="Back", round_=False)


def arrow_button(ctx, w, h, up=True):
    kit.button(ctx, w, h, "steel", round_=True)
    cx, cy, s = w / 2, h / 2 - 2, min(w, h) * 0.2
    d = -1 if up else 1
    kit.polygon(ctx, [(cx - s, cy - d * s * 0.55), (cx + s, cy - d * s * 0.55), (cx, cy + d * s * 0.75)], "white",
                outline=kit.alpha("ink", 0.85), line=kit.LINE * 0.8)


def close_button(ctx, w, h):
    kit.button(ctx, w, h, "red", icon="close", round_=True)


def track(ctx, w, h):
    kit.rounded_rect(ctx, 2, 2, w - 4, h - 4, "silver", r=(w - 4) / 2, outline=None)


def thumb(ctx, w, h):
    kit.rounded_rect(ctx, 2, 2, w - 4, h - 4, "steel", r=(w - 4) / 2, outline=None)


def wrap(ctx, paragraph, width):
    """The paragraph cut into lines no wider than width at the context's font."""
    lines, current = [], ""
    for word in paragraph.split():
        trial = word if not current else current + " " + word
        if current and ctx.text_extents(trial).x_advance > width:
            lines.append(current)
            current = word
        else:
            current = trial
    if current:
        lines.append(current)
    return lines


def policy_lines(ctx, width, size, source="privacy-policy.txt"):
    """The policy laid out in width at size: (text, heading, indented, dot) for every line,
    with an empty text for the gap between paragraphs. A paragraph that starts with "- " is
    a listed item (a dot, its lines indented); one that does not end in a full stop is a
    heading. The first paragraph, the title, is left out: the panel draws it above."""
    with open(os.path.join(TEXTS, source), encoding="utf-8") as f:
        paragraphs = [p.strip() for p in f.read().split("\n")][1:]
    out = []
    for p in paragraphs:
        if not p:
            out.append(("", False, False, False))
            continue
        item = p.startswith("- ")
        heading = not item and not p.endswith(".")
        set_font(ctx, size, heading)
        lines = wrap(ctx, p[2:] if item else p, width - (size * 1.2 if item else 0))
        out += [(line, heading, item, item and j == 0) for j, line in enumerate(lines)]
    return out


def set_font(ctx, size, heading):
    ctx.select_font_face(kit.FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if heading else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size * (1.1 if heading else 1))


def policy_text(ctx, w, h, size=21, source="privacy-policy.txt"):
    """The policy's text, left aligned in ink on a clear picture, headings in bold navy.
    The panel shows a window of it and scrolls; a text too long for the picture is an
    error, so nothing is ever cut off."""
    ctx.save()
    y, line_h = size * 1.2, size * 1.45
    for line, heading, indented, dot in policy_lines(ctx, w - 8, size, source):
        if not line:
            y += line_h * 0.6
            continue
        set_font(ctx, size, heading)
        if dot:
            kit.circle(ctx, 4 + size * 0.45, y - size * 0.33, size * 0.18, "teal", outline=None)
        ctx.new_path()
        ctx.move_to(4 + (size * 1.2 if indented else 0), y)
        ctx.text_path(line)
        kit.set_source(ctx, "navy" if heading else "ink")
        ctx.fill()
        y += line_h
    ctx.restore()
    if y - line_h + size * 0.5 > h:
        raise ValueError(f"the policy's text needs {math.ceil(y)} px, more than the picture's {h}")


def ok_button(ctx, w, h):
    kit.button(ctx, w, h, "green", label="OK", round_=False)


def parents_button(ctx, w, h):
    """The main menu's way to the parents' album: a photo under a lock, on a teal button."""
    kit.button(ctx, w, h, "teal", round_=True)
    cx, cy, s = w / 2, h / 2 - 2, min(w, h) * 0.22
    ink = kit.alpha("ink", 0.85)
    kit.rounded_rect(ctx, cx - s * 1.25, cy - s * 0.55, s * 2.1, s * 1.6, "white", r=s * 0.18, outline=ink, line=kit.LINE * 0.8)
    kit.polygon(ctx, [(cx - s * 1.05, cy + s * 0.85), (cx - s * 0.35, cy + s * 0.05), (cx + s * 0.3, cy + s * 0.85)], "green", outline=None)
    kit.circle(ctx, cx + s * 0.35, cy - s * 0.1, s * 0.22, "gold", outline=None)
    kit.icon(ctx, "lock", cx + s * 0.95, cy + s * 0.75, s * 1.1, "gold")


def photo_frame(ctx, w, h):
    """The frame a photo is shown in: a wooden edge round a pale window."""
    kit.rounded_rect(ctx, 4, 4, w - 8, h - 8, "woodDark", r=18, outline="ink", line=4, shadow=True)
    kit.rounded_rect(ctx, 14, 14, w - 28, h - 28, "cream", r=8, outline=None)


def side_arrow(ctx, w, h, right=True):
    """An arrow button pointing left (the older photo) or right (the newer one)."""
    kit.button(ctx, w, h, "steel", icon="next" if right else "back", round_=True)


def album_button(ctx, w, h, label="Save", colour="green"):
    kit.button(ctx, w, h, colour, label=label, round_=False)
