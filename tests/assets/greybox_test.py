"""greybox_test.py: the placeholder generator writes what its manifests list, leaves
unchanged files alone, refuses malformed manifests, and reports unresolved names."""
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

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "greybox.py")


def read_png(path):
    """(width, height, rgba bytes) of a generated PNG (8-bit RGBA, filter 0 rows)."""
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
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    w, h = size
    raw = zlib.decompress(idat)
    rows = [raw[y * (w * 4 + 1) + 1:(y + 1) * (w * 4 + 1)] for y in range(h)]
    return w, h, b"".join(rows)


def pixel(png, x, y):
    w, _, px = png
    i = (y * w + x) * 4
    return tuple(px[i:i + 4])


class GreyboxTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.assets = os.path.join(self.dir, "assets")
        self.manifests = os.path.join(self.dir, "manifests")
        os.makedirs(self.assets)
        os.makedirs(self.manifests)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def manifest(self, name, body):
        with open(os.path.join(self.manifests, name + ".json"), "w") as f:
            f.write(body if isinstance(body, str) else json.dumps(body))

    def run_generator(self, *args):
        return subprocess.run([sys.executable, GENERATOR, "--assets", self.assets, "--manifests", self.manifests, *args],
                              capture_output=True, text=True)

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
        result = self.run_generator()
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

        again = self.run_generator()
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


if __name__ == "__main__":
    unittest.main()
