#!/usr/bin/env python3
"""web_packages_test.py: which package a file goes in, and the site the packaging step writes.

Holds: a table of scenario runs through tools/web_packages.py's rule, and a small fixture
(three assets, a page with the build's markers, a stand-in host) through
platform/web/make_site.py: the package format, the unread file left out, the public and
the test site's page, CSP and files; and the committed list naming every asset.
Depends on: python3 alone.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import web_packages  # noqa: E402


class AssignTest(unittest.TestCase):
    def test_each_file_goes_where_the_scenarios_opened_it(self):
        files = ["a/menu/bg.png", "a/map/road.png", "a/spa/wax.png", "a/spa/cream.png", "a/spa/more/lip.png",
                 "a/frame/home.png", "a/dress/item.png", "a/demo/sun.png", "fonts/font.ttf",
                 "a/policy/text.png", "a/policy/close.png", "a/policy/text-web.png", "a/menu/text-web.png"]
        runs = [("start", {"a/menu/bg.png", "a/policy/close.png"}),
                (set(), {"a/menu/bg.png", "a/map/road.png", "a/policy/text.png"}),
                ({2}, {"a/menu/text-web.png"}),
                ({3}, {"a/menu/bg.png", "a/map/road.png", "a/spa/wax.png", "a/frame/home.png"}),
                ({2}, {"a/frame/home.png", "a/dress/item.png"}),
                ({0, -1}, {"a/dress/item.png"})]
        package = web_packages.assign(files, runs)
        cases = {
            "a/menu/bg.png": "start",            # the start-up chain opens it
            "a/map/road.png": "menus",           # a scenario playing no mini-game
            "a/spa/wax.png": "scene3",           # only mini-game 3's
            "a/spa/cream.png": "scene3",         # beside it: a choice mini-game 3 can make
            "a/spa/more/lip.png": "scene3",      # below its folder
            "a/frame/home.png": "shared",        # two mini-games open it
            "a/dress/item.png": "scene2",        # the whole day too, but one mini-game alone
            "a/demo/sun.png": "unread",          # nothing in its area is opened
            "fonts/font.ttf": "unread",
            "a/policy/text-web.png": "menus",    # the web's copy goes with the native one (its
                                                 # folder's files are in two packages)
            "a/menu/text-web.png": "scene2",     # opened itself: where it was opened
        }
        for path, expected in cases.items():
            self.assertEqual(package[path], expected, path)


class LevelsPlayedTest(unittest.TestCase):
    def test_what_a_scenario_stands_for(self):
        cases = [
            ("startup_chain.scn", "wait 7.0\nexpect scene MainMenu\n", "start"),
            ("parents.scn", "expect scene MainMenu\ntap parentsBtn\n", set()),  # the gate comes with menus
            ("map.scn", "tap playBtn\nexpect scene GamePlaySceneSelection\n", set()),
            ("spa.scn", "tap playBtn\ntap btns/3\n", {3}),
            ("two.scn", "tap btns/3\ntap btns/4\n", {0, -1}),
            ("whole_day.scn", "tap btns/1\n", {0, -1}),
        ]
        for name, steps, expected in cases:
            self.assertEqual(web_packages.levels_played(name, steps), expected, name)


class MakeSiteTest(unittest.TestCase):
    def make(self, test, config):
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", root]))
        paths = {name: os.path.join(root, name) for name in ("assets", "page", "host", "scenarios", "out")}
        for folder in paths.values():
            os.makedirs(folder, exist_ok=True)
        files = {"assets/scenes/a.png": b"A" * 10, "assets/scenes/b.png": b"BB", "assets/fonts/f.ttf": b"F",
                 "assets/web/icon-192.png": b"I", "host/kestrawin.js": b"js", "host/kestrawin.wasm": b"wasm",
                 "scenarios/day.scn": b"frames 1\n", "page/kestrawin-test.js": b"//", "page/kestrawin-sw.js": b"//sw",
                 "page/kestrawin-config.json": json.dumps(config).encode(),
                 "page/index.html": b"<head><!-- site: csp --></head><!-- site: test --><script src=\"x.js\"></script>"}
        for rel, data in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "wb") as f:
                f.write(data)
        with open(os.path.join(root, "packages.txt"), "w") as f:
            f.write("# list\nstart\tscenes/a.png\topened\nscene1\tscenes/b.png\topened\nunread\tfonts/f.ttf\tbeside\n")
        command = [sys.executable, os.path.join(ROOT, "platform", "web", "make_site.py"), "--host", paths["host"],
                   "--assets", paths["assets"], "--packages", os.path.join(root, "packages.txt"),
                   "--page", paths["page"], "--out", paths["out"]] + (["--scenarios", paths["scenarios"]] if test else [])
        subprocess.run(command, check=True, capture_output=True)
        return paths["out"]

    def read_package(self, out, entry):
        with open(os.path.join(out, entry["url"]), "rb") as f:
            blob = f.read()
        self.assertEqual(blob[:4], b"KWPK")
        (size,) = struct.unpack("<I", blob[4:8])
        header, at, files = json.loads(blob[8:8 + size]), 8 + size, {}
        for path, length in header:
            files[path] = blob[at:at + length]
            at += length
        return files

    def test_public_site(self):
        out = self.make(False, {"promotion": "https://promo.example/api/", "makerPage": ""})
        with open(os.path.join(out, "kestrawin-packages.json")) as f:
            entries = json.load(f)["packages"]
        self.assertEqual([e["name"] for e in entries], ["start", "scene1"])
        self.assertEqual(self.read_package(out, entries[0]), {"/assets/scenes/a.png": b"A" * 10})
        self.assertEqual(self.read_package(out, entries[1]), {"/assets/scenes/b.png": b"BB"})
        with open(os.path.join(out, "index.html")) as f:
            page = f.read()
        self.assertIn("connect-src 'self' https://promo.example;", page)
        self.assertIn("script-src 'self' 'wasm-unsafe-eval';", page)
        self.assertNotIn("kestrawin-test.js", page)
        self.assertFalse(os.path.exists(os.path.join(out, "kestrawin-test.js")))
        self.assertTrue(os.path.exists(os.path.join(out, "icons", "icon-192.png")))
        self.assertTrue(os.path.exists(os.path.join(out, "kestrawin.wasm.gz")))
        with open(os.path.join(out, "kestrawin-sw.js")) as f:
            worker = f.read()
        self.assertIn(entries[1]["url"], worker)

    def test_test_site(self):
        out = self.make(True, {"promotion": "not an address"})
        with open(os.path.join(out, "kestrawin-packages.json")) as f:
            entries = json.load(f)["packages"]
        self.assertEqual(entries[-1]["name"], "scenarios")
        self.assertEqual(self.read_package(out, entries[-1]), {"/scenarios/day.scn": b"frames 1\n"})
        with open(os.path.join(out, "index.html")) as f:
            page = f.read()
        self.assertIn('<script src="kestrawin-test.js"></script>', page)
        self.assertIn("connect-src 'self' http://127.0.0.1:* http://localhost:*;", page)


class ListTest(unittest.TestCase):
    def test_every_asset_has_a_package(self):
        """A file missing from the list goes in the start package, which the first screen waits for."""
        assets = os.path.join(ROOT, "assets")
        on_disk = {os.path.relpath(os.path.join(d, f), assets) for d, _, fs in os.walk(assets) for f in fs}
        on_disk = {rel for rel in on_disk if not rel.startswith("web" + os.sep)}
        with open(os.path.join(ROOT, "platform", "web", "packages.txt"), encoding="utf-8") as text:
            listed = {line.split("\t")[1] for line in text if line.strip() and not line.startswith("#")}
        self.assertEqual(sorted(on_disk - listed), [], "not in packages.txt: make web-packages writes it again")
        self.assertEqual(sorted(listed - on_disk), [], "listed but not in assets/")


if __name__ == "__main__":
    unittest.main()
