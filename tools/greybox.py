#!/usr/bin/env python3
"""greybox.py: writes the placeholder asset package from small manifests.

Holds: a PNG writer (zlib + struct), span-based shape drawing, a built-in 5x7 bitmap font
for labels, particle-file presets, tone generation (WAV through `wave`, MP3 through the
`lame` command), and a checker that reports names used by scene and particle files that
resolve to no file.
Depends on: python3's standard library; `lame` only when a manifest lists ".mp3" sounds.

Reads tools/greybox/manifests/*.json (format in docs/assets.md) and writes under assets/.
A file is rewritten only when its bytes change, so runs are repeatable.
"""
import argparse
import hashlib
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
MANIFESTS = os.path.join(ROOT, "tools", "greybox", "manifests")
SEARCH_PATHS = ["Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"]


class ManifestError(Exception):
    pass


# --- output --------------------------------------------------------------------------

def write_if_changed(rel_path, data, stats):
    full = os.path.join(ASSETS, rel_path)
    if os.path.isfile(full):
        with open(full, "rb") as f:
            if f.read() == data:
                stats["unchanged"] += 1
                return
    os.makedirs(os.path.dirname(full), exist_ok=True)
    tmp = full + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, full)
    stats["written"] += 1
    print("wrote", rel_path)


def safe_rel_path(path):
    if not isinstance(path, str) or not path:
        raise ManifestError("every entry needs a \"path\"")
    norm = os.path.normpath(path)
    if os.path.isabs(norm) or norm.startswith(".."):
        raise ManifestError(f"path {path!r} must stay inside assets/")
    return norm


# --- PNG -----------------------------------------------------------------------------

def png_bytes(width, height, rgba):
    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = width * 4
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = bytearray(width * height * 4)

    def span(self, y, x0, x1, colour):
        x0, x1 = max(0, x0), min(self.w, x1)
        if 0 <= y < self.h and x1 > x0:
            i = (y * self.w + x0) * 4
            self.px[i:i + (x1 - x0) * 4] = bytes(colour) * (x1 - x0)

    def fill(self, spans_of_row, colour):
        for y in range(self.h):
            for x0, x1 in spans_of_row(y):
                self.span(y, x0, x1, colour)

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = bytes(colour)


# --- shapes: each returns spans_of_row(y) for a box (x, y, w, h); rows run top-down ----

def spans_rect(bx, by, bw, bh):
    def row(y):
        return [(round(bx), round(bx + bw))] if by <= y + 0.5 < by + bh else []
    return row


def spans_ellipse(bx, by, bw, bh):
    cx, cy, rx, ry = bx + bw / 2, by + bh / 2, bw / 2, bh / 2

    def row(y):
        if rx <= 0 or ry <= 0:
            return []
        t = (y + 0.5 - cy) / ry
        if abs(t) >= 1:
            return []
        dx = rx * math.sqrt(1 - t * t)
        return [(round(cx - dx), round(cx + dx))]
    return row


def spans_roundrect(bx, by, bw, bh):
    r = min(bw, bh) / 5

    def row(y):
        yc = y + 0.5
        if not by <= yc < by + bh:
            return []
        inset = 0.0
        if yc < by + r:
            d = by + r - yc
            inset = r - math.sqrt(max(0.0, r * r - d * d))
        elif yc > by + bh - r:
            d = yc - (by + bh - r)
            inset = r - math.sqrt(max(0.0, r * r - d * d))
        return [(round(bx + inset), round(bx + bw - inset))]
    return row


def spans_polygon(points):
    """Even-odd scanline fill of a polygon given in pixel coordinates."""
    def row(y):
        yc = y + 0.5
        xs = []
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        return [(round(xs[i]), round(xs[i + 1])) for i in range(0, len(xs) - 1, 2)]
    return row


def unit_polygon(bx, by, bw, bh, unit):
    return spans_polygon([(bx + u * bw, by + v * bh) for u, v in unit])


def star_unit(points=5, inner=0.45):
    out = []
    for i in range(points * 2):
        r = 0.5 if i % 2 == 0 else 0.5 * inner
        a = -math.pi / 2 + i * math.pi / points
        out.append((0.5 + r * math.cos(a), 0.5 + r * math.sin(a)))
    return out


POLYGONS = {
    "triangle": [(0.5, 0.0), (1.0, 1.0), (0.0, 1.0)],
    "diamond": [(0.5, 0.0), (1.0, 0.5), (0.5, 1.0), (0.0, 0.5)],
    "hexagon": [(0.25, 0.0), (0.75, 0.0), (1.0, 0.5), (0.75, 1.0), (0.25, 1.0), (0.0, 0.5)],
    "arrow": [(0.0, 0.3), (0.6, 0.3), (0.6, 0.0), (1.0, 0.5), (0.6, 1.0), (0.6, 0.7), (0.0, 0.7)],
    "star": star_unit(),
}


def shape_spans(shape, bx, by, bw, bh):
    if shape == "rect":
        return spans_rect(bx, by, bw, bh)
    if shape == "roundrect":
        return spans_roundrect(bx, by, bw, bh)
    if shape == "ellipse":
        return spans_ellipse(bx, by, bw, bh)
    if shape in POLYGONS:
        return unit_polygon(bx, by, bw, bh, POLYGONS[shape])
    raise ManifestError(f"unknown shape {shape!r}")


def hollow(outer_shape, canvas, colour, border_colour, border):
    """A frame or ring: an outline band with a transparent middle."""
    w, h = canvas.w, canvas.h
    band = max(4, round(min(w, h) / 8))
    canvas.fill(outer_shape(0, 0, w, h), border_colour)
    canvas.fill(outer_shape(border, border, w - 2 * border, h - 2 * border), colour)
    inner = outer_shape(band, band, w - 2 * band, h - 2 * band)
    for y in range(h):
        for x0, x1 in inner(y):
            canvas.span(y, x0, x1, (0, 0, 0, 0))


def draw_glow(canvas, colour):
    r, g, b, a = colour
    cx, cy = canvas.w / 2, canvas.h / 2
    for y in range(canvas.h):
        for x in range(canvas.w):
            d = math.hypot((x + 0.5 - cx) / cx, (y + 0.5 - cy) / cy)
            k = max(0.0, 1.0 - d) ** 1.5
            canvas.put(x, y, (r, g, b, round(a * k)))


# --- labels: a 5x7 bitmap font ---------------------------------------------------------

FONT = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "F": "11111100001000011110100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011000111111100011000110001",
    "I": "01110001000010000100001000010001110", "J": "00111000100001000010000101001001100",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001100011100110101100111000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "Q": "01110100011000110001101011001001101", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "V": "10001100011000110001100010101000100",
    "W": "10001100011000110101101011010101010", "X": "10001100010101000100010101000110001",
    "Y": "10001100010101000100001000010000100", "Z": "11111000010001000100010001000011111",
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11111000100010000010000011000101110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    " ": "00000000000000000000000000000000000", "-": "00000000000000011111000000000000000",
    "_": "00000000000000000000000000000011111", ".": "00000000000000000000000000110001100",
    "/": "00001000010001000100010001000010000", "(": "00010001000100001000010000010000010",
    ")": "01000001000001000010000100010001000", "+": "00000001000010011111001000010000000",
    "!": "00100001000010000100001000000000100", "?": "01110100010000100010001000000000100",
    ":": "00000011000110000000011000110000000", "#": "01010010101111101010111110101001010",
    ",": "00000000000000000000001100010001000",
}


def label_lines(text, width, height):
    """Splits the label into one or two lines and picks the largest pixel scale that fits."""
    options = [[text]]
    if len(text) > 6:
        cut = max((text.rfind(c, 0, len(text) // 2 + 3) for c in " _/-"), default=-1)
        cut = cut if cut > 0 else len(text) // 2
        options.append([text[:cut].rstrip(" _/-") or text[:cut], text[cut:].lstrip(" _/-")])
    best = None
    for lines in options:
        cols = max(len(line) for line in lines) * 6 - 1
        rows = len(lines) * 8 - 1
        scale = min(int(width * 0.9) // max(cols, 1), int(height * 0.6) // max(rows, 1))
        if best is None or scale > best[0]:
            best = (scale, lines)
    return best


def draw_label(canvas, text, colour):
    text = text.upper()
    scale, lines = label_lines(text, canvas.w, canvas.h)
    if scale < 1:
        scale = 1
        lines = [line[:max(1, (canvas.w + 1) // 6)] for line in lines]
    total_h = (len(lines) * 8 - 1) * scale
    top = (canvas.h - total_h) // 2
    for li, line in enumerate(lines):
        line_w = (len(line) * 6 - 1) * scale
        left = (canvas.w - line_w) // 2
        y0 = top + li * 8 * scale
        for ci, ch in enumerate(line):
            bits = FONT.get(ch, FONT["?"])
            for gy in range(7):
                for gx in range(5):
                    if bits[gy * 5 + gx] == "1":
                        x = left + (ci * 6 + gx) * scale
                        for dy in range(scale):
                            canvas.span(y0 + gy * scale + dy, x, x + scale, colour)


# --- colours -----------------------------------------------------------------------------

def parse_colour(value, what):
    if isinstance(value, str) and value.startswith("#") and len(value) in (7, 9):
        try:
            parts = [int(value[i:i + 2], 16) for i in range(1, len(value), 2)]
        except ValueError:
            raise ManifestError(f"{what}: bad colour {value!r}")
    elif isinstance(value, list) and len(value) in (3, 4) and all(isinstance(v, int) and 0 <= v <= 255 for v in value):
        parts = list(value)
    else:
        raise ManifestError(f"{what}: colour must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] 0..255")
    return tuple(parts + [255] * (4 - len(parts)))


def darker(colour):
    r, g, b, a = colour
    return (r * 3 // 5, g * 3 // 5, b * 3 // 5, a)


def readable_on(colour):
    r, g, b, _ = colour
    return (0, 0, 0, 255) if 0.299 * r + 0.587 * g + 0.114 * b > 140 else (255, 255, 255, 255)


# --- images -------------------------------------------------------------------------------

def render_image(entry, rel_path, label):
    size = entry.get("size")
    if not (isinstance(size, list) and len(size) == 2 and all(isinstance(v, int) and 0 < v <= 4096 for v in size)):
        raise ManifestError(f"{rel_path}: \"size\" must be [w, h], whole pixels 1..4096")
    w, h = size
    colour = parse_colour(entry.get("color", "#9e9e9e"), rel_path)
    shape = entry.get("shape", "rect")
    border = entry.get("border", 2)
    if not isinstance(border, int) or border < 0:
        raise ManifestError(f"{rel_path}: \"border\" must be a whole number of pixels")
    border = min(border, min(w, h) // 4)
    canvas = Canvas(w, h)
    if shape == "glow":
        draw_glow(canvas, colour)
    elif shape == "frame":
        hollow(spans_rect, canvas, colour, darker(colour), border)
    elif shape == "ring":
        hollow(spans_ellipse, canvas, colour, darker(colour), border)
    elif shape != "text":
        if border:
            canvas.fill(shape_spans(shape, 0, 0, w, h), darker(colour))
        canvas.fill(shape_spans(shape, border, border, w - 2 * border, h - 2 * border), colour)
    if label:
        if "labelColor" in entry:
            label_colour = parse_colour(entry["labelColor"], rel_path)
        else:
            label_colour = colour if shape == "text" else readable_on(colour)
        draw_label(canvas, label, label_colour)
    return png_bytes(w, h, canvas.px)


def default_label(rel_path):
    return os.path.splitext(os.path.basename(rel_path))[0]


def make_images(entries, stats):
    for entry in entries:
        path = entry.get("path")
        frames = entry.get("frames")
        if frames is None:
            rel = safe_rel_path(path)
            label = entry.get("label", default_label(rel))
            write_if_changed(rel, render_image(entry, rel, label), stats)
            continue
        if not isinstance(frames, int) or frames < 1 or "%d" not in str(path):
            raise ManifestError(f"{path}: \"frames\" needs a count >= 1 and a path with %d")
        first = entry.get("first", 0)
        base = entry.get("label", os.path.basename(os.path.dirname(path)) or default_label(path))
        for i in range(first, first + frames):
            rel = safe_rel_path(path.replace("%d", str(i)))
            label = f"{base} {i}" if base else ""
            write_if_changed(rel, render_image(entry, rel, label), stats)


# --- particle files -------------------------------------------------------------------------

PARTICLE_KEYS = {
    "duration", "maxParticles", "emissionRate", "life", "lifeVar", "speed", "speedVar",
    "angle", "angleVar", "gravity", "posVar", "startColor", "endColor", "startSize",
    "endSize", "texture", "additive", "positionType",
}

PRESETS = {
    "burst": {"duration": 0.1, "maxParticles": 60, "emissionRate": 600, "life": 0.8, "lifeVar": 0.3,
              "speed": 220, "speedVar": 80, "angle": 90, "angleVar": 180, "gravity": [0, -150],
              "startColor": [1, 0.9, 0.3, 1], "endColor": [1, 0.5, 0.1, 0], "startSize": 26,
              "endSize": 6, "texture": "particles/star.png", "additive": True},
    "sparkle": {"duration": -1, "maxParticles": 30, "emissionRate": 12, "life": 0.6, "lifeVar": 0.2,
                "speed": 30, "speedVar": 20, "angle": 90, "angleVar": 180, "posVar": [12, 12],
                "startColor": [1, 1, 0.8, 1], "endColor": [1, 1, 1, 0], "startSize": 14,
                "endSize": 2, "texture": "particles/star.png", "additive": True},
    "fountain": {"duration": -1, "maxParticles": 120, "emissionRate": 60, "life": 1.5, "lifeVar": 0.3,
                 "speed": 260, "speedVar": 40, "angle": 90, "angleVar": 15, "gravity": [0, -350],
                 "startColor": [0.5, 0.8, 1, 1], "endColor": [0.3, 0.5, 1, 0], "startSize": 14,
                 "endSize": 8, "texture": "particles/dot.png"},
    "trail": {"duration": -1, "maxParticles": 60, "emissionRate": 60, "life": 0.5, "lifeVar": 0.1,
              "speed": 10, "speedVar": 5, "angle": 90, "angleVar": 180, "posVar": [4, 4],
              "startColor": [1, 1, 1, 0.9], "endColor": [1, 0.8, 0.4, 0], "startSize": 20,
              "endSize": 4, "texture": "particles/dot.png", "additive": True},
    "smoke": {"duration": -1, "maxParticles": 40, "emissionRate": 10, "life": 2.5, "lifeVar": 0.5,
              "speed": 40, "speedVar": 15, "angle": 90, "angleVar": 20, "posVar": [20, 4],
              "startColor": [0.7, 0.7, 0.7, 0.6], "endColor": [0.9, 0.9, 0.9, 0], "startSize": 30,
              "endSize": 70, "texture": "particles/dot.png"},
    "bubbles": {"duration": -1, "maxParticles": 40, "emissionRate": 8, "life": 2.0, "lifeVar": 0.5,
                "speed": 50, "speedVar": 20, "angle": 90, "angleVar": 30, "posVar": [40, 10],
                "startColor": [0.8, 0.95, 1, 0.8], "endColor": [0.9, 1, 1, 0], "startSize": 18,
                "endSize": 26, "texture": "particles/dot.png"},
    "rain": {"duration": -1, "maxParticles": 100, "emissionRate": 40, "life": 1.2, "lifeVar": 0.2,
             "speed": 200, "speedVar": 40, "angle": 270, "angleVar": 5, "posVar": [200, 0],
             "gravity": [0, -200], "startColor": [0.6, 0.8, 1, 0.9], "endColor": [0.6, 0.8, 1, 0.4],
             "startSize": 8, "endSize": 8, "texture": "particles/dot.png"},
}


def make_particles(entries, stats):
    for entry in entries:
        rel = safe_rel_path(entry.get("path"))
        preset = entry.get("preset")
        if preset is not None and preset not in PRESETS:
            raise ManifestError(f"{rel}: unknown preset {preset!r} (one of {', '.join(sorted(PRESETS))})")
        body = dict(PRESETS.get(preset, {}))
        for key, value in entry.items():
            if key in ("path", "preset"):
                continue
            if key not in PARTICLE_KEYS:
                raise ManifestError(f"{rel}: unknown particle key {key!r}")
            body[key] = value
        text = json.dumps(body, indent=2) + "\n"
        write_if_changed(rel, text.encode(), stats)


# --- sounds ---------------------------------------------------------------------------------

RATE = 22050


def tone_frames(seconds, tones, volume):
    total = max(1, int(seconds * RATE))
    per = max(1, total // len(tones))
    fade = min(per // 4, int(0.01 * RATE)) or 1
    out = bytearray()
    for freq in tones:
        for i in range(per):
            env = min(1.0, i / fade, (per - 1 - i) / fade)
            sample = volume * env * math.sin(2 * math.pi * freq * i / RATE)
            out += struct.pack("<h", int(sample * 32767))
    return bytes(out)


def wav_bytes(frames):
    with tempfile.TemporaryFile() as f:
        w = wave.open(f, "wb")
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
        w.close()
        f.seek(0)
        return f.read()


def mp3_bytes(wav):
    lame = shutil.which("lame")
    if not lame:
        raise ManifestError("\".mp3\" sounds need the lame command (apt-get install lame)")
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with open(src, "wb") as f:
            f.write(wav)
        subprocess.run([lame, "--quiet", "--noreplaygain", "-m", "m", "-b", "48", src, dst], check=True)
        with open(dst, "rb") as f:
            return f.read()


def default_tone(rel_path):
    digest = hashlib.sha1(rel_path.encode()).digest()
    return 220 + (digest[0] * 256 + digest[1]) % 660


def make_sounds(entries, stats):
    for entry in entries:
        rel = safe_rel_path(entry.get("path"))
        seconds = entry.get("seconds", 0.4)
        tones = entry.get("tones", [default_tone(rel)])
        volume = entry.get("volume", 0.3)
        if not (isinstance(seconds, (int, float)) and 0 < seconds <= 60):
            raise ManifestError(f"{rel}: \"seconds\" must be 0..60")
        if not (isinstance(tones, list) and tones and all(isinstance(t, (int, float)) and 20 <= t <= 8000 for t in tones)):
            raise ManifestError(f"{rel}: \"tones\" must be a list of frequencies 20..8000 Hz")
        if not (isinstance(volume, (int, float)) and 0 <= volume <= 1):
            raise ManifestError(f"{rel}: \"volume\" must be 0..1")
        wav = wav_bytes(tone_frames(seconds, tones, volume))
        ext = os.path.splitext(rel)[1].lower()
        if ext == ".wav":
            write_if_changed(rel, wav, stats)
        elif ext == ".mp3":
            full = os.path.join(ASSETS, rel)
            if os.path.isfile(full) and not shutil.which("lame"):
                print(f"kept {rel} (lame is not installed)")
                stats["unchanged"] += 1
                continue
            write_if_changed(rel, mp3_bytes(wav), stats)
        else:
            raise ManifestError(f"{rel}: sounds must end in .wav or .mp3")


# --- manifests ------------------------------------------------------------------------------

def load_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except json.JSONDecodeError as e:
        raise ManifestError(f"{path}:{e.lineno}:{e.colno}: {e.msg}")
    if not isinstance(data, dict):
        raise ManifestError(f"{path}: a manifest is a JSON object")
    for key in ("images", "particles", "sounds"):
        if not isinstance(data.get(key, []), list):
            raise ManifestError(f"{path}: \"{key}\" must be a list")
    return data


def run_manifest(path, stats):
    data = load_manifest(path)
    make_images(data.get("images", []), stats)
    make_particles(data.get("particles", []), stats)
    make_sounds(data.get("sounds", []), stats)


# --- checking names -----------------------------------------------------------------------

def resolves(name):
    if os.path.isfile(os.path.join(ASSETS, name)):
        return True
    return any(os.path.isfile(os.path.join(ASSETS, sp, name)) for sp in SEARCH_PATHS)


def names_in_scene(data):
    def walk(nodes):
        for node in nodes or []:
            if not isinstance(node, dict):
                continue
            for key in ("image", "file"):
                if isinstance(node.get(key), str) and node[key]:
                    yield node[key]
            yield from walk(node.get("children"))
    if not isinstance(data, dict):
        return
    yield from walk(data.get("nodes"))
    timeline = data.get("timeline") or {}
    for track in timeline.get("tracks", []) if isinstance(timeline, dict) else []:
        if isinstance(track, dict) and track.get("property") == "image":
            for key in track.get("keys", []):
                if isinstance(key, list) and len(key) >= 2 and isinstance(key[1], str):
                    yield key[1]


def check_names():
    missing = 0
    for folder, _, files in sorted(os.walk(ASSETS)):
        for name in sorted(files):
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, ASSETS)
            if not name.endswith((".csb", ".plist")):
                continue
            try:
                with open(full, encoding="utf-8") as f:
                    data = json.load(f)
            except (OSError, json.JSONDecodeError) as e:
                print(f"{rel}: unreadable: {e}")
                missing += 1
                continue
            if name.endswith(".csb"):
                used = list(names_in_scene(data))
            else:
                used = [data["texture"]] if isinstance(data, dict) and data.get("texture") else []
            for used_name in used:
                if not resolves(used_name):
                    print(f"{rel}: {used_name} resolves to no file")
                    missing += 1
    print("all names resolve" if missing == 0 else f"{missing} missing")
    return 1 if missing else 0


def use_folders(assets, manifests):
    global ASSETS, MANIFESTS
    ASSETS, MANIFESTS = os.path.abspath(assets), os.path.abspath(manifests)


def main(argv):
    parser = argparse.ArgumentParser(description="Writes placeholder assets from tools/greybox/manifests/*.json.")
    parser.add_argument("areas", nargs="*", help="manifest names without .json (default: all)")
    parser.add_argument("--check", action="store_true", help="report names used by scene and particle files that resolve to no file")
    parser.add_argument("--assets", default=ASSETS, help="the asset package to write into (default: assets/)")
    parser.add_argument("--manifests", default=MANIFESTS, help="the folder of manifests (default: tools/greybox/manifests/)")
    args = parser.parse_args(argv)
    use_folders(args.assets, args.manifests)
    if args.check:
        return check_names()
    names = sorted(f[:-5] for f in os.listdir(MANIFESTS) if f.endswith(".json"))
    chosen = args.areas or names
    stats = {"written": 0, "unchanged": 0}
    for area in chosen:
        path = os.path.join(MANIFESTS, area + ".json")
        if not os.path.isfile(path):
            print(f"no manifest {area}.json in {MANIFESTS}", file=sys.stderr)
            return 2
        try:
            run_manifest(path, stats)
        except ManifestError as e:
            print(f"{area}.json: {e}", file=sys.stderr)
            return 1
    print(f"{stats['written']} written, {stats['unchanged']} unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
