"""greybox_test.py: the placeholder generator writes what its manifests list, leaves
unchanged files alone, refuses malformed manifests, draws with the kit and art modules,
reports unresolved names and touchable nodes too small for a finger, and the committed
package passes its own check.

Drawing needs pycairo: those tests run the generator with the first python that has it
(this one, or Debian's /usr/bin/python3) and are skipped where none has; a skip is
named at the end of `make test` and fails it under CI (make test installs the tools)."""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GENERATOR = os.path.join(ROOT, "tools", "greybox.py")
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
import unittest_main  # noqa: E402


def python_with(module):
    """A python that can import the module, or None."""
    for exe in (sys.executable, "/usr/bin/python3"):
        if os.path.isfile(exe) and subprocess.run([exe, "-c", "import " + module], capture_output=True).returncode == 0:
            return exe
    return None


DRAWING_PYTHON = python_with("cairo")
MIDI_PYTHON = python_with("mido")
needs_cairo = unittest.skipUnless(DRAWING_PYTHON, "needs pycairo (python3-cairo)")
SOUND_TOOLS = all(shutil.which(t) for t in ("text2wave", "sox", "fluidsynth", "lame", "mpg123")) and MIDI_PYTHON
needs_sound_tools = unittest.skipUnless(SOUND_TOOLS, "needs festival, sox, fluidsynth, lame, mpg123 and python3-mido")
PACKAGE_BUDGET_MB = 20  # the whole committed assets/ folder (docs/assets.md)


def tiny_png(w, h):
    """A valid w x h RGBA PNG, all transparent, written without any drawing library."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(w * 4) for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def read_png(path):
    """(width, height, rgba bytes) of an 8-bit RGB or RGBA PNG, its rows unfiltered."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, size = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == crc
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
            assert body[8:10] in (b"\x08\x06", b"\x08\x02"), "8-bit RGB(A)"
            bpp = 4 if body[9] == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    w, h = size
    raw, stride = zlib.decompress(idat), w * bpp
    out, prev = bytearray(), bytearray(stride)
    for y in range(h):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += row if bpp == 4 else b"".join(row[i:i + 3] + b"\xff" for i in range(0, stride, 3))
        prev = row
    return w, h, bytes(out)


def pixel(png, x, y):
    w, _, px = png
    i = (y * w + x) * 4
    return tuple(px[i:i + 4])


class GreyboxTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.assets = os.path.join(self.dir, "assets")
        self.manifests = os.path.join(self.dir, "manifests")
        self.art = os.path.join(self.dir, "art")
        os.makedirs(self.assets)
        os.makedirs(self.manifests)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def manifest(self, name, body):
        with open(os.path.join(self.manifests, name + ".json"), "w") as f:
            f.write(body if isinstance(body, str) else json.dumps(body))

    def run_generator(self, *args, python=sys.executable, env=None):
        return subprocess.run([python, GENERATOR, "--assets", self.assets, "--manifests", self.manifests, *args],
                              capture_output=True, text=True, env=env)

    def draw(self, *args):
        """The generator run with the python that has cairo and this test's art folder."""
        env = dict(os.environ, GREYBOX_ART=self.art)
        return self.run_generator(*args, python=DRAWING_PYTHON, env=env)

    def art_module(self, name, body):
        os.makedirs(self.art, exist_ok=True)
        with open(os.path.join(self.art, name + ".py"), "w") as f:
            f.write(body)

    def read(self, rel):
        with open(os.path.join(self.assets, rel), "rb") as f:
            return f.read()

    def write(self, rel, data):
        full = os.path.join(self.assets, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)

    @needs_cairo
    def test_writes_images_particles_and_sounds(self):
        self.manifest("area", {
            "images": [
                {"path": "misc/home.png", "size": [40, 30], "color": "#ff0000", "shape": "ellipse"},
                {"path": "misc/box.png", "size": [20, 20], "color": [0, 0, 255, 255], "border": 0, "label": ""},
                {"path": "misc/price/%d.png", "frames": 3, "first": 1, "size": [30, 20], "label": "price"},
            ] + [{"path": f"shapes/{s}.png", "size": [24, 24], "shape": s, "label": ""}
                 for s in ["rect", "roundrect", "ellipse", "triangle", "diamond", "star", "hexagon", "arrow",
                           "frame", "ring", "glow", "text"]],
            "particles": [{"path": "particles/boom.plist", "preset": "burst", "maxParticles": 7}],
            "sounds": [{"path": "sounds/ding.wav", "seconds": 0.5, "tones": [440, 660]}],
        })
        result = self.draw()
        self.assertEqual(result.returncode, 0, result.stderr)

        home = read_png(os.path.join(self.assets, "misc/home.png"))
        self.assertEqual(home[:2], (40, 30))
        self.assertEqual(pixel(home, 0, 0)[3], 0)  # outside the ellipse: transparent
        self.assertEqual(pixel(home, 3, 15)[:3], (255, 0, 0))  # inside, away from the label
        box = read_png(os.path.join(self.assets, "misc/box.png"))
        self.assertEqual(pixel(box, 10, 10), (0, 0, 255, 255))
        for i in (1, 2, 3):
            self.assertTrue(os.path.isfile(os.path.join(self.assets, f"misc/price/{i}.png")))
        self.assertFalse(os.path.exists(os.path.join(self.assets, "misc/price/0.png")))
        ring = read_png(os.path.join(self.assets, "shapes/ring.png"))
        self.assertEqual(pixel(ring, 12, 12)[3], 0)  # a hollow middle

        with open(os.path.join(self.assets, "particles/boom.plist")) as f:
            boom = json.load(f)
        self.assertEqual(boom["maxParticles"], 7)
        self.assertEqual(boom["duration"], 0.1)  # from the preset

        with wave.open(os.path.join(self.assets, "sounds/ding.wav")) as w:
            self.assertEqual(w.getnchannels(), 1)
            self.assertAlmostEqual(w.getnframes() / w.getframerate(), 0.5, places=2)

        again = self.draw()
        self.assertIn("0 written", again.stdout)

    @unittest.skipUnless(shutil.which("lame"), "needs the lame command")
    def test_mp3_sounds_are_real_mp3(self):
        self.manifest("area", {"sounds": [{"path": "sounds/bg.mp3", "seconds": 1}]})
        self.assertEqual(self.run_generator().returncode, 0)
        with open(os.path.join(self.assets, "sounds/bg.mp3"), "rb") as f:
            head = f.read(3)
        self.assertTrue(head == b"ID3" or head[0] == 0xFF)

    def test_malformed_manifests_are_refused_with_a_reason(self):
        cases = [
            ("{ \"images\": [", "area.json:"),
            ({"images": [{"path": "a.png"}]}, "size"),
            ({"images": [{"path": "a.png", "size": [10, 10], "shape": "blob"}]}, "blob"),
            ({"images": [{"path": "a.png", "size": [10, 10], "color": "red"}]}, "colour"),
            ({"images": [{"path": "../outside.png", "size": [10, 10]}]}, "inside assets"),
            ({"particles": [{"path": "p.plist", "emisionRate": 3}]}, "emisionRate"),
            ({"particles": [{"path": "p.plist", "preset": "fireworks"}]}, "fireworks"),
            ({"sounds": [{"path": "s.ogg"}]}, ".wav or .mp3"),
            ({"images": [{"path": "a.png", "size": [10, 10], "draw": 5}]}, "<module>.<function>"),
            ({"sounds": [{"path": "s.mp3", "effect": "boing"}]}, "boing"),
            ({"sounds": [{"path": "s.mp3", "say": ""}]}, "sentence"),
            ({"sounds": [{"path": "s.mp3", "say": "Hi!", "music": "bg"}]}, "not say and music"),
            ({"touchable": ["x.csb"]}, "touchable"),
            ({"images": {"path": "a.png"}}, "list"),
        ]
        for body, reason in cases:
            self.manifest("area", body)
            result = self.run_generator()
            self.assertEqual(result.returncode, 1, body)
            self.assertIn(reason, result.stderr, body)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "outside.png")))

    def test_check_reports_names_that_resolve_to_no_file(self):
        os.makedirs(os.path.join(self.assets, "scenes"))
        os.makedirs(os.path.join(self.assets, "misc"))
        with open(os.path.join(self.assets, "misc/here.png"), "wb") as f:
            f.write(b"x")
        with open(os.path.join(self.assets, "scenes/s.csb"), "w") as f:
            json.dump({"nodes": [{"type": "sprite", "image": "here.png"},
                                 {"type": "node", "children": [{"type": "sprite", "image": "gone.png"}]}],
                       "timeline": {"tracks": [{"node": "x", "property": "image",
                                                "keys": [[0, "here.png"], [5, "lost.png"]]}]}}, f)
        result = self.run_generator("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("gone.png", result.stdout)
        self.assertIn("lost.png", result.stdout)
        self.assertNotIn("here.png resolves", result.stdout)

    def test_check_measures_touchable_nodes_on_screen(self):
        self.write("scenes/game/tool.png", tiny_png(30, 100))
        self.write("misc/button.png", tiny_png(80, 60))
        self.write("scenes/figure.csb", json.dumps({"size": [200, 300], "nodes": [
            {"name": "hand", "type": "sprite", "image": "game/tool.png", "scale": [3, 1]}]}))
        self.write("scenes/game.csb", json.dumps({"nodes": [
            {"name": "tool", "type": "sprite", "image": "game/tool.png"},
            {"name": "big", "type": "sprite", "image": "game/tool.png", "scale": 2.2},
            {"name": "pad", "type": "node", "size": [70, 70]},
            {"name": "group", "type": "node", "scale": 0.5, "children": [{"name": "pad", "type": "node", "size": [100, 200]}]},
            {"name": "girl", "type": "scene", "file": "figure.csb", "scale": 0.8},
        ]}))
        cases = [  # node path, reported as too small?
            ("tool", "30 x 100"), ("big", None), ("pad", None), ("group/pad", "50 x 100"),
            ("girl", None), ("girl/hand", None), ("nothing", "has no node nothing"),
        ]
        for node, fault in cases:
            self.manifest("area", {"touchable": {"game.csb": [node]}})
            result = self.run_generator("--check")
            if fault:
                self.assertEqual(result.returncode, 1, node)
                self.assertIn(fault, result.stdout, node)
            else:
                self.assertEqual(result.returncode, 0, node + ": " + result.stdout)
        self.manifest("area", {"touchable": {"misc/button.png": [], "gone.csb": ["x"]}})
        result = self.run_generator("--check")
        self.assertIn("button.png is 80 x 60 points, under 64 x 64", result.stdout)
        self.assertIn("gone.csb is missing", result.stdout)

    def test_the_committed_package_passes_its_check(self):
        result = subprocess.run([sys.executable, GENERATOR, "--check"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)

    @needs_cairo
    def test_draw_entries_call_the_art_module_with_args_and_index(self):
        self.art_module("area", "\n".join([
            "import kit",
            "def spot(ctx, w, h, colour='red', index=None):",
            "    ctx.set_source_rgba(*kit.colour(colour))",
            "    ctx.rectangle(0, 0, (index or 0) + 1, h)",
            "    ctx.fill()",
            "def broken(ctx, w, h):",
            "    raise ValueError('no such brush')",
        ]))
        self.manifest("area", {"images": [
            {"path": "a.png", "size": [10, 4], "draw": "area.spot", "args": {"colour": "#0000ff"}},
            {"path": "s/%d.png", "frames": 3, "size": [10, 4], "draw": "area.spot"}]})
        result = self.draw()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(pixel(read_png(os.path.join(self.assets, "a.png")), 0, 2), (0, 0, 255, 255))
        for i in range(3):
            png = read_png(os.path.join(self.assets, f"s/{i}.png"))
            self.assertEqual(pixel(png, i, 2)[3], 255, i)  # index i reached the function
            self.assertEqual(pixel(png, i + 1, 2)[3], 0, i)
        for draw, reason in [("area.broken", "no such brush"), ("area.gone", "no function gone"),
                             ("nomodule.spot", "no art module nomodule.py"), ("spot", "<module>.<function>")]:
            self.manifest("area", {"images": [{"path": "b.png", "size": [10, 4], "draw": draw}]})
            result = self.draw()
            self.assertEqual(result.returncode, 1, draw)
            self.assertIn(reason, result.stderr, draw)

    @needs_cairo
    def test_kit_helpers_draw_and_text_stays_inside_its_box(self):
        # Every figure and common-thing helper in its variations, so a change to one that
        # breaks a call shows here and not in another area's art.
        self.art_module("sheet", "\n".join([
            "import kit",
            "def figures(ctx, w, h):",
            "    for i, (style, eye, mood) in enumerate(zip(['long', 'bob', 'bun', 'ponytail', 'short', 'curly', 'messy', 'bald'],",
            "            ['open', 'wide', 'closed', 'happy', 'wink', 'open', 'open', 'open'],",
            "            ['smile', 'grin', 'open', 'flat', 'sad', 'chew', 'kiss', 'smile'])):",
            "        kit.girl_head(ctx, 40 + i * 80, 50, 30, style=style, eye_state=eye, mood=mood)",
            "        ctx.save(); ctx.translate(i * 80, 100); kit.customer(ctx, 70, 200, variant=i); ctx.restore()",
            "    for i, style in enumerate(['dress', 'shirt', 'pyjama', 'uniform', 'coat', 'apron']):",
            "        kit.body(ctx, i * 90, 320, 80, 100, 'pink', style)",
            "    kit.arm(ctx, 10, 430, 30, 100); kit.legs(ctx, 50, 430, 60, 100)",
            "    kit.customer(ctx, 80, 80, variant=3, parts='head')",
            "def things(ctx, w, h):",
            "    for i, name in enumerate(['home', 'next', 'back', 'replay', 'camera', 'sound', 'mute', 'close', 'play',",
            "                              'star', 'heart', 'check', 'lock']):",
            "        ctx.save(); ctx.translate(i * 48, 0); kit.button(ctx, 48, 48, 'blue', icon=name); ctx.restore()",
            "    kit.button(ctx, 120, 60, 'green', label='play')",
            "    kit.pointing_hand(ctx, 0, 60, 40, 60); kit.star(ctx, 80, 90, 20, 'gold', shadow=True)",
            "    kit.heart(ctx, 130, 90, 30, 'red', gloss=True); kit.sparkle(ctx, 170, 90, 12); kit.glow(ctx, 200, 90, 15)",
            "    kit.cloud(ctx, 250, 90, 60); kit.wood_planks(ctx, 300, 60, 80, 60)",
            "    kit.shape(ctx, [('M', 400, 60), ('L', 440, 60), ('Q', 460, 90, 440, 120), ('C', 420, 130, 400, 100, 400, 60), ('Z',)],",
            "              kit.linear(400, 60, 460, 120, 'yellow', 'orange'))",
            "    kit.rounded_rect(ctx, 470, 60, 60, 40, kit.radial(500, 80, 40, 'white', 'sky'))",
            "def label(ctx, w, h):",
            "    kit.text(ctx, 'Wonderfully long word', 10, 10, w - 20, h - 20, 'white', outline='ink')",
        ]))
        self.manifest("area", {"images": [
            {"path": "figures.png", "size": [640, 540], "draw": "sheet.figures"},
            {"path": "things.png", "size": [640, 140], "draw": "sheet.things"},
            {"path": "label.png", "size": [120, 60], "draw": "sheet.label"}]})
        result = self.draw()
        self.assertEqual(result.returncode, 0, result.stderr)
        png = read_png(os.path.join(self.assets, "label.png"))
        w, h, _ = png
        inked = [(x, y) for y in range(h) for x in range(w) if pixel(png, x, y)[3]]
        self.assertTrue(inked)
        self.assertTrue(all(10 <= x < w - 10 and 10 <= y < h - 10 for x, y in inked), "text spills out of its box")

    @needs_cairo
    def test_two_runs_of_the_real_manifests_give_the_same_bytes(self):
        real = os.path.join(ROOT, "tools", "greybox", "manifests")
        images_only = os.path.join(self.dir, "images")
        os.makedirs(images_only)
        for name in os.listdir(real):  # images and particles: sounds need their own programs
            with open(os.path.join(real, name)) as f:
                data = json.load(f)
            data.pop("sounds", None)
            with open(os.path.join(images_only, name), "w") as f:
                json.dump(data, f)
        outputs = []
        for run in ("a", "b"):
            out = os.path.join(self.dir, run)
            result = subprocess.run([DRAWING_PYTHON, GENERATOR, "--assets", out, "--manifests", images_only],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            files = {}
            for folder, _, names in os.walk(out):
                for name in names:
                    with open(os.path.join(folder, name), "rb") as f:
                        files[os.path.relpath(os.path.join(folder, name), out)] = f.read()
            outputs.append(files)
        self.assertTrue(outputs[0])
        self.assertEqual(outputs[0], outputs[1])

    @needs_sound_tools
    def test_sounds_are_spoken_shaped_and_played_the_same_every_run(self):
        sys.path.insert(0, os.path.join(ROOT, "tools", "greybox"))
        import effects
        import loudness
        sounds = ([{"path": "sounds/a/speaking/hello.mp3", "say": "Hello! Tap the sun!"},
                   {"path": "sounds/jingle.mp3", "music": "success"},
                   {"path": "sounds/plain.wav", "seconds": 0.2, "tones": [440]}]
                  + [{"path": f"sounds/fx/{name}.mp3", "effect": name} for name in effects.PRESETS])
        self.manifest("area", {"sounds": sounds})
        runs = []
        for _ in range(2):
            result = self.run_generator(python=MIDI_PYTHON)
            self.assertEqual(result.returncode, 0, result.stderr)
            runs.append({e["path"]: self.read(e["path"]) for e in sounds})
            shutil.rmtree(self.assets)
        self.assertEqual(runs[0], runs[1])
        for entry in sounds:
            self.write(entry["path"], runs[0][entry["path"]])
        levels = {}
        for entry in sounds:
            wav = os.path.join(self.dir, "decoded.wav")
            full = os.path.join(self.assets, entry["path"])
            if full.endswith(".mp3"):
                subprocess.run(["mpg123", "-q", "-w", wav, full], check=True)
            else:
                shutil.copy(full, wav)
            levels[entry["path"]] = loudness.measure(*loudness.read_wav(wav))
        voice = levels["sounds/a/speaking/hello.mp3"]
        self.assertGreater(voice["sounding"], 0.5)
        for name in effects.PRESETS:  # every preset sounds, about as loud as the voice
            level = levels[f"sounds/fx/{name}.mp3"]
            self.assertGreater(level["sounding"], 0, name)
            self.assertLess(abs(level["loudness"] - voice["loudness"]), 5, name)
            self.assertLess(level["peak"], -3, name)
        self.assertLess(levels["sounds/jingle.mp3"]["loudness"], voice["loudness"] - 6)

    def test_sounds_whose_tools_are_missing_keep_their_committed_file(self):
        self.manifest("area", {"sounds": [{"path": "sounds/hi.mp3", "say": "Hi!"}]})
        empty_path = dict(os.environ, PATH=os.path.join(self.dir, "nothing"))
        result = self.run_generator(env=empty_path)
        self.assertEqual(result.returncode, 1)
        self.assertIn("text2wave", result.stderr)
        self.write("sounds/hi.mp3", b"committed")
        result = self.run_generator(env=empty_path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("kept sounds/hi.mp3", result.stdout)
        self.assertEqual(self.read("sounds/hi.mp3"), b"committed")

    def test_the_package_stays_within_its_budget(self):
        total = sum(os.path.getsize(os.path.join(folder, name))
                    for folder, _, names in os.walk(os.path.join(ROOT, "assets")) for name in names)
        self.assertLess(total, PACKAGE_BUDGET_MB * 1024 * 1024, f"assets/ holds {total / 1e6:.1f} MB")


if __name__ == "__main__":
    unittest_main.main()
