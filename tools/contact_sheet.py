#!/usr/bin/env python3
"""contact_sheet.py: tiles screenshots into one picture, every screen of the game side by side.

Holds: the tiling (a grid of equal cells, each screenshot scaled to fit with its file name
under it) and the command line.
Depends on: pycairo (Debian's python3-cairo) and the Comfortaa font, like the asset
generator (tools/greybox/art/kit.py supplies the font and colours).

    /usr/bin/python3 tools/contact_sheet.py docs/screens docs/screens/contact_sheet.png

Takes every PNG in the folder except the output, in name order; `--columns` sets the
grid's width. The scenarios take the screenshots (`screenshot` in tests/scenarios/*.scn).
"""
import argparse
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "greybox", "art"))
import kit  # noqa: E402

CELL_W, CELL_H, CAPTION, GAP = 480, 320, 34, 16


def screenshots(folder, output):
    names = sorted(n for n in os.listdir(folder) if n.endswith(".png"))
    return [os.path.join(folder, n) for n in names if os.path.abspath(os.path.join(folder, n)) != os.path.abspath(output)]


def sheet(paths, columns):
    rows = math.ceil(len(paths) / columns)
    w = GAP + columns * (CELL_W + GAP)
    h = GAP + rows * (CELL_H + CAPTION + GAP)
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
    ctx = cairo.Context(surface)
    ctx.set_source_rgba(*kit.colour("night"))
    ctx.paint()
    for i, path in enumerate(paths):
        x = GAP + (i % columns) * (CELL_W + GAP)
        y = GAP + (i // columns) * (CELL_H + CAPTION + GAP)
        shot = cairo.ImageSurface.create_from_png(path)
        scale = min(CELL_W / shot.get_width(), CELL_H / shot.get_height())
        ctx.save()
        ctx.translate(x + (CELL_W - shot.get_width() * scale) / 2, y + (CELL_H - shot.get_height() * scale) / 2)
        ctx.scale(scale, scale)
        ctx.set_source_surface(shot)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
        caption = os.path.splitext(os.path.basename(path))[0].replace("_", " ")
        kit.text(ctx, caption, x, y + CELL_H + 4, CELL_W, CAPTION - 8, "white", outline=None)
    return surface


def main(argv):
    parser = argparse.ArgumentParser(description="Tiles the screenshots of a folder into one contact sheet.")
    parser.add_argument("folder", help="the folder of screenshots (PNG)")
    parser.add_argument("output", help="the contact sheet to write (PNG)")
    parser.add_argument("--columns", type=int, default=4)
    args = parser.parse_args(argv)
    paths = screenshots(args.folder, args.output)
    if not paths:
        print(f"no screenshots in {args.folder}", file=sys.stderr)
        return 1
    sheet(paths, max(1, args.columns)).write_to_png(args.output)
    print(f"wrote {args.output}: {len(paths)} screens")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
