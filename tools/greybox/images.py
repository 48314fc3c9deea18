"""images.py: the generator's image entries, drawn with cairo.

Holds: the basic shapes of old-style entries (shape, color, label, border), the call of an
art module's drawing function for "draw" entries, and the PNG encoding (cairo's writer,
its image data recompressed at the strongest zlib level so files stay small and every run
gives the same bytes).
Depends on: pycairo, tools/greybox/art/kit.py (palette, shapes, the rounded font) and the
art modules beside it.
"""
import importlib.util
import io
import os
import struct
import sys
import zlib

import cairo

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art")
if ART not in sys.path:
    sys.path.insert(0, ART)
import kit  # noqa: E402  (needs the art folder on the path, like every art module)


class DrawError(Exception):
    pass


# --- PNG ------------------------------------------------------------------------------------

def png_bytes(surface):
    """cairo's PNG of the surface with its image data deflated again at level 9."""
    buf = io.BytesIO()
    surface.write_to_png(buf)
    data = buf.getvalue()
    pos, chunks, idat = 8, [], b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IDAT":
            idat += body
        else:
            chunks.append((kind, body))

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF)

    out = bytearray(data[:8])
    for kind, body in chunks:
        if kind == b"IEND":
            out += chunk(b"IDAT", zlib.compress(zlib.decompress(idat), 9))
        out += chunk(kind, body)
    return bytes(out)


# --- drawing functions of art modules ---------------------------------------------------------

_modules = {}


def art_function(name):
    """The function "<module>.<function>" of art/<module>.py ($GREYBOX_ART: another folder)."""
    module_name, _, func_name = name.rpartition(".")
    if not module_name or not func_name:
        raise DrawError(f"\"draw\" must be \"<module>.<function>\", not {name!r}")
    art_dir = os.environ.get("GREYBOX_ART", ART)
    path = os.path.join(art_dir, module_name + ".py")
    if path not in _modules:
        if not os.path.isfile(path):
            raise DrawError(f"no art module {module_name}.py in {art_dir}")
        spec = importlib.util.spec_from_file_location("art_" + module_name, path)
        module = importlib.util.module_from_spec(spec)
        try:
            spec.loader.exec_module(module)
        except Exception as e:
            raise DrawError(f"{module_name}.py does not load: {type(e).__name__}: {e}")
        _modules[path] = module
    func = getattr(_modules[path], func_name, None)
    if not callable(func):
        raise DrawError(f"{module_name}.py has no function {func_name}")
    return func


# --- old-style entries: a shape in a colour, a label on it -----------------------------------

def unit_points(unit, x, y, w, h):
    return [(x + u * w, y + v * h) for u, v in unit]


POLYGONS = {
    "triangle": [(0.5, 0.0), (1.0, 1.0), (0.0, 1.0)],
    "diamond": [(0.5, 0.0), (1.0, 0.5), (0.5, 1.0), (0.0, 0.5)],
    "hexagon": [(0.25, 0.0), (0.75, 0.0), (1.0, 0.5), (0.75, 1.0), (0.25, 1.0), (0.0, 0.5)],
    "arrow": [(0.0, 0.3), (0.6, 0.3), (0.6, 0.0), (1.0, 0.5), (0.6, 1.0), (0.6, 0.7), (0.0, 0.7)],
    "star": kit.star_points(0.5, 0.5, 0.5, 5, 0.45),
}


def shape_path(shape, x, y, w, h):
    def build(ctx):
        if shape in ("rect", "frame"):
            ctx.rectangle(x, y, w, h)
        elif shape == "roundrect":
            kit.path_rounded_rect(ctx, x, y, w, h, min(w, h) / 5)
        elif shape in ("ellipse", "ring"):
            kit.path_ellipse(ctx, x + w / 2, y + h / 2, w / 2, h / 2)
        else:
            kit.path_polygon(ctx, unit_points(POLYGONS[shape], x, y, w, h))
    return build


def draw_shape(ctx, w, h, shape, fill, border):
    if shape == "glow":
        kit.glow(ctx, w / 2, h / 2, min(w, h) / 2, fill)
        return
    if shape == "text":
        return
    edge = kit.mix(fill, "black", 0.4)
    half = border / 2
    if shape in ("frame", "ring"):
        band = max(4, round(min(w, h) / 8))
        outer, inner = shape_path(shape, 0, 0, w, h), shape_path(shape, band, band, w - 2 * band, h - 2 * band)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        kit.paint(ctx, lambda c: (outer(c), inner(c)), fill, outline=edge if border else None, line=border)
        return
    kit.paint(ctx, shape_path(shape, half, half, w - border, h - border), fill, outline=edge if border else None, line=border)


def readable_on(fill):
    r, g, b, _ = kit.colour(fill)
    return "ink" if 0.299 * r + 0.587 * g + 0.114 * b > 0.55 else "white"


def draw_label(ctx, w, h, text, label_fill, shape):
    """The label in the rounded font, inside the shape's inner part, shrunk until it fits."""
    inset = {"ellipse": 0.15, "ring": 0.15, "star": 0.3, "triangle": 0.28, "diamond": 0.25, "hexagon": 0.12}.get(shape, 0.07)
    words = text.split(" ")
    lines = text
    if len(words) > 1 and len(text) > 8:
        cut = min(range(1, len(words)), key=lambda i: abs(len(" ".join(words[:i])) - len(" ".join(words[i:]))))
        lines = " ".join(words[:cut]) + "\n" + " ".join(words[cut:])
    bx, by = w * inset, h * inset
    top = h * 0.35 if shape == "triangle" else by
    kit.text(ctx, lines, bx, top, w - 2 * bx, h - top - by, label_fill, outline=None)


# --- one image -------------------------------------------------------------------------------

def render(spec, index=None):
    """The PNG bytes of one checked image entry (see greybox.image_spec); index is the
    number of a series' image."""
    w, h = spec["w"], spec["h"]
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    if "draw" in spec:
        func = art_function(spec["draw"])
        extra = {} if index is None else {"index": index}
        try:
            func(ctx, w, h, **spec["args"], **extra)
        except Exception as e:  # an art module's fault, reported with the entry it drew
            raise DrawError(f"{spec['path']}: {spec['draw']} failed: {type(e).__name__}: {e}")
    else:
        draw_shape(ctx, w, h, spec["shape"], spec["fill"], spec["border"])
        if spec["label"]:
            label_fill = spec["labelFill"] or (spec["fill"] if spec["shape"] == "text" else readable_on(spec["fill"]))
            draw_label(ctx, w, h, spec["label"], label_fill, spec["shape"])
    surface.flush()
    return png_bytes(surface)
