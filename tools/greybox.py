#!/usr/bin/env python3
"""greybox.py: writes the placeholder asset package from small manifests.

Holds: manifest reading and checking, write-only-when-changed output, particle-file
presets, sounds, and the checker (`--check`) that reports names used by scene and particle
files that resolve to no file and touchable nodes smaller than a fingertip.
Depends on: python3; pycairo and the Comfortaa font for images (tools/greybox/images.py,
the kit and art modules in tools/greybox/art/); festival, sox, fluidsynth and lame for
sounds (tools/greybox/sounds.py, effects.py, music.py), each only where a sound needs it.

Reads tools/greybox/manifests/*.json (format in docs/assets.md) and writes under assets/.
A file is rewritten only when its bytes change, so runs are repeatable.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "greybox"))
import effects  # noqa: E402  (tools/greybox/ is on the path from here on)
import music  # noqa: E402
import sounds  # noqa: E402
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


# --- images -------------------------------------------------------------------------------

def image_module():
    """tools/greybox/images.py, imported on first use: only images need cairo."""
    try:
        import images
    except ImportError as e:
        raise ManifestError(f"images need pycairo ({e}); `make assets` installs it, then run /usr/bin/python3 tools/greybox.py")
    check_font()
    return images


def check_font():
    fc_match = shutil.which("fc-match")
    if fc_match:
        found = subprocess.run([fc_match, "-f", "%{family}", "Comfortaa:bold"], capture_output=True, text=True).stdout
        if "Comfortaa" not in found:
            raise ManifestError("images need the Comfortaa font (apt-get install fonts-comfortaa, or `make assets`)")


SHAPES = {"rect", "roundrect", "ellipse", "triangle", "diamond", "star", "hexagon", "arrow",
          "frame", "ring", "glow", "text"}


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


def image_spec(entry, rel, label):
    """The checked drawing orders of one image entry (checked before cairo is needed)."""
    size = entry.get("size")
    if not (isinstance(size, list) and len(size) == 2 and all(isinstance(v, int) and 0 < v <= 4096 for v in size)):
        raise ManifestError(f"{rel}: \"size\" must be [w, h], whole pixels 1..4096")
    spec = {"path": rel, "w": size[0], "h": size[1]}
    if "draw" in entry:
        if not isinstance(entry["draw"], str) or not isinstance(entry.get("args", {}), dict):
            raise ManifestError(f"{rel}: \"draw\" is \"<module>.<function>\", \"args\" an object")
        return dict(spec, draw=entry["draw"], args=entry.get("args", {}))
    shape = entry.get("shape", "rect")
    if shape not in SHAPES:
        raise ManifestError(f"{rel}: unknown shape {shape!r}")
    border = entry.get("border", 2)
    if not isinstance(border, int) or border < 0:
        raise ManifestError(f"{rel}: \"border\" must be a whole number of pixels")
    fill = parse_colour(entry.get("color", "#9e9e9e"), rel)
    label_fill = parse_colour(entry["labelColor"], rel) if "labelColor" in entry else None
    return dict(spec, shape=shape, border=min(border, min(size) // 4), fill=fill, label=label, labelFill=label_fill)


def draw_image(entry, rel, label, index=None):
    spec = image_spec(entry, rel, label)
    images = image_module()
    try:
        return images.render(spec, index)
    except images.DrawError as e:
        raise ManifestError(str(e))


def default_label(rel_path):
    return os.path.splitext(os.path.basename(rel_path))[0]


def make_images(entries, stats):
    for entry in entries:
        path = entry.get("path")
        frames = entry.get("frames")
        if frames is None:
            rel = safe_rel_path(path)
            label = entry.get("label", default_label(rel))
            write_if_changed(rel, draw_image(entry, rel, label), stats)
            continue
        if not isinstance(frames, int) or frames < 1 or "%d" not in str(path):
            raise ManifestError(f"{path}: \"frames\" needs a count >= 1 and a path with %d")
        first = entry.get("first", 0)
        base = entry.get("label", os.path.basename(os.path.dirname(path)) or default_label(path))
        for i in range(first, first + frames):
            rel = safe_rel_path(path.replace("%d", str(i)))
            label = f"{base} {i}" if base else ""
            write_if_changed(rel, draw_image(entry, rel, label, i), stats)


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

def default_tone(rel_path):
    digest = hashlib.sha1(rel_path.encode()).digest()
    return 220 + (digest[0] * 256 + digest[1]) % 660


def check_sound_kind(entry, rel):
    """A sound is at most one of: a spoken line ("say"), an effect preset, music."""
    kinds = [k for k in ("say", "effect", "music") if k in entry]
    if len(kinds) > 1:
        raise ManifestError(f"{rel}: a sound is one of \"say\", \"effect\", \"music\", not {' and '.join(kinds)}")
    if "say" in entry and not (isinstance(entry["say"], str) and entry["say"].strip()):
        raise ManifestError(f"{rel}: \"say\" is the sentence to speak")
    if "effect" in entry and entry["effect"] not in effects.PRESETS:
        raise ManifestError(f"{rel}: unknown effect {entry['effect']!r} (one of {', '.join(effects.PRESETS)})")
    if "music" in entry and not (isinstance(entry["music"], str) and entry["music"]):
        raise ManifestError(f"{rel}: \"music\" names a tune")
    if "band" in entry and entry["band"] not in sounds.LEVELS:
        raise ManifestError(f"{rel}: unknown loudness band {entry['band']!r} (one of {', '.join(sounds.LEVELS)})")


def check_tones(entry, rel):
    seconds = entry.get("seconds", 0.4)
    tones = entry.get("tones", [default_tone(rel)])
    volume = entry.get("volume", 0.3)
    if not (isinstance(seconds, (int, float)) and 0 < seconds <= 60):
        raise ManifestError(f"{rel}: \"seconds\" must be 0..60")
    if not (isinstance(tones, list) and tones and all(isinstance(t, (int, float)) and 20 <= t <= 8000 for t in tones)):
        raise ManifestError(f"{rel}: \"tones\" must be a list of frequencies 20..8000 Hz")
    if not (isinstance(volume, (int, float)) and 0 <= volume <= 1):
        raise ManifestError(f"{rel}: \"volume\" must be 0..1")


def make_sounds(entries, stats):
    for entry in entries:
        rel = safe_rel_path(entry.get("path"))
        check_sound_kind(entry, rel)
        if "/speaking/" in "/" + rel and "say" not in entry:
            raise ManifestError(f"{rel}: a sound under speaking/ is a spoken line: give its sentence as \"say\"")
        if sounds.kind_of(entry) == "music" and entry["music"] not in music.TUNES:
            raise ManifestError(f"{rel}: unknown tune {entry['music']!r} (one of {', '.join(sorted(music.TUNES))})")
        check_tones(entry, rel)
        ext = os.path.splitext(rel)[1].lower()
        if ext not in (".wav", ".mp3"):
            raise ManifestError(f"{rel}: sounds must end in .wav or .mp3")
        missing = sounds.missing_tools(entry, ext)
        if missing:
            if os.path.isfile(os.path.join(ASSETS, rel)):
                print(f"kept {rel} ({', '.join(missing)} not installed)")
                stats["unchanged"] += 1
                continue
            raise ManifestError(f"{rel}: needs {', '.join(missing)} (`make assets` installs them)")
        try:
            write_if_changed(rel, sounds.render(entry, rel, default_tone(rel)), stats)
        except sounds.SoundError as e:
            raise ManifestError(str(e))


# --- copied files -----------------------------------------------------------------------------

def make_files(entries, stats):
    """Files copied into the package as they are (".gz" sources unpacked), such as the font
    the images are drawn with and its licence, or a text kept in the source tree."""
    for entry in entries:
        rel = safe_rel_path(entry.get("path"))
        source = entry.get("from")
        if not isinstance(source, str) or not source:
            raise ManifestError(f"{rel}: \"from\" is the path of the file to copy (absolute, or in the source tree)")
        source = os.path.join(ROOT, source)  # an absolute path stays as it is
        if not os.path.isfile(source):
            if os.path.isfile(os.path.join(ASSETS, rel)):
                print(f"kept {rel} ({source} is not installed)")
                stats["unchanged"] += 1
                continue
            raise ManifestError(f"{rel}: {source} is missing (`make assets` installs it)")
        with open(source, "rb") as f:
            data = f.read()
        write_if_changed(rel, gzip.decompress(data) if source.endswith(".gz") else data, stats)


# --- manifests ------------------------------------------------------------------------------

def load_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except json.JSONDecodeError as e:
        raise ManifestError(f"{path}:{e.lineno}:{e.colno}: {e.msg}")
    if not isinstance(data, dict):
        raise ManifestError(f"{path}: a manifest is a JSON object")
    for key in ("images", "particles", "sounds", "files"):
        if not isinstance(data.get(key, []), list):
            raise ManifestError(f"{path}: \"{key}\" must be a list")
    touchable = data.get("touchable", {})
    if not (isinstance(touchable, dict) and all(isinstance(v, list) and all(isinstance(n, str) for n in v)
                                                 for v in touchable.values())):
        raise ManifestError(f"{path}: \"touchable\" maps scene files (or images) to lists of node paths")
    return data


def run_manifest(path, stats):
    data = load_manifest(path)
    make_images(data.get("images", []), stats)
    make_particles(data.get("particles", []), stats)
    make_sounds(data.get("sounds", []), stats)
    make_files(data.get("files", []), stats)


# --- checking names -----------------------------------------------------------------------

def resolve(name):
    """The file a name used by the game resolves to (package root, then search paths), or None."""
    for folder in [""] + SEARCH_PATHS:
        full = os.path.join(ASSETS, folder, name)
        if os.path.isfile(full):
            return full
    return None


def resolves(name):
    return resolve(name) is not None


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
    return missing


def check_touchables():
    """Every node a manifest lists under "touchable" exists and is big enough for a finger."""
    import touch
    scenes = touch.SceneFiles(resolve)
    faults = []
    for name in sorted(f for f in os.listdir(MANIFESTS) if f.endswith(".json")):
        try:
            data = load_manifest(os.path.join(MANIFESTS, name))
        except ManifestError as e:
            faults.append(str(e))
            continue
        faults += touch.touch_faults(name, data.get("touchable", {}), scenes)
    for fault in faults:
        print(fault)
    print(f"touchable nodes are at least {touch.MIN_POINTS} x {touch.MIN_POINTS}" if not faults else f"{len(faults)} touch faults")
    return len(faults)


def check():
    return 1 if check_names() + check_touchables() else 0


def use_folders(assets, manifests):
    global ASSETS, MANIFESTS
    ASSETS, MANIFESTS = os.path.abspath(assets), os.path.abspath(manifests)


def main(argv):
    parser = argparse.ArgumentParser(description="Writes placeholder assets from tools/greybox/manifests/*.json.")
    parser.add_argument("areas", nargs="*", help="manifest names without .json (default: all)")
    parser.add_argument("--check", action="store_true", help="report names used by scene and particle files that resolve to no file, and touchable nodes under 64 x 64")
    parser.add_argument("--assets", default=ASSETS, help="the asset package to write into (default: assets/)")
    parser.add_argument("--manifests", default=MANIFESTS, help="the folder of manifests (default: tools/greybox/manifests/)")
    args = parser.parse_args(argv)
    use_folders(args.assets, args.manifests)
    if args.check:
        return check()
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
