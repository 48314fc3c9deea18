"""sounds_test.py: the committed sounds are what their manifests say: every voice line is
spoken (as long as its sentence, at the voices' loudness) and plays only where its sentence
was written for (the code's sound names against the manifests), effects and the praising
jingles are as loud as voices, other music is quieter, the background tune loops without a
seam, and the sounds a completion plays together do not clip.

Reads the committed MP3 files through `mpg123` (a package of `make deps`); skipped where it
is missing (named at the end of `make test`, a failure under CI). Needs no drawing or
synthesis tools."""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "greybox"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
import loudness  # noqa: E402
import music  # noqa: E402
import unittest_main  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
# The jingles that praise the child: a step done, the level done.
REWARDS = ("sounds/completion.mp3", "sounds/congratulation.mp3")
VOICE_LOUDNESS = -18.0  # what the generator aims voices and effects at, dBFS
TOLERANCE = (5.0, 1.5)  # below, above: short or peaky sounds stop at their peak ceiling first


def manifest_sounds():
    for path in sorted(glob.glob(os.path.join(ROOT, "tools", "greybox", "manifests", "*.json"))):
        with open(path) as f:
            for entry in json.load(f).get("sounds", []):
                yield os.path.basename(path), entry


def decoded(rel):
    """(samples, rate) of a committed sound."""
    full = os.path.join(ASSETS, rel)
    if rel.endswith(".wav"):
        return loudness.read_wav(full)
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.wav")
        subprocess.run(["mpg123", "-q", "-w", out, full], check=True)
        return loudness.read_wav(out)


# Where the game's code plays each sound: the area of every source file that names it (a
# scene's folder under scenes/; the rows of the frame's table count for the scene whose
# class they name). Names without the "sounds/" prefix resolve through that search path.
CODE_FOLDERS = ("app", "framework", "menus", "scenes", "ads")
MINI_GAMES = "every mini-game"


def scene_of_class():
    found = {}
    for header in glob.glob(os.path.join(ROOT, "scenes", "*", "*.h")):
        with open(header) as f:
            for name in re.findall(r"\bclass (GamePlayScene\w+)\b", f.read()):
                found.setdefault(name, os.path.basename(os.path.dirname(header)))
    return found


def sound_literals(text):
    """(offset, name) of every quoted .mp3 / .wav name outside // comments."""
    for m in re.finditer(r'"([^"\n]+\.(?:mp3|wav))"', text):
        line = text[text.rfind("\n", 0, m.start()) + 1:m.start()]
        if "//" not in line:
            name = m.group(1)
            yield m.start(), name if name.startswith("sounds/") else "sounds/" + name


def code_places():
    classes = scene_of_class()
    places = {}
    for folder in CODE_FOLDERS:
        for source in glob.glob(os.path.join(ROOT, folder, "**", "*.[ch]*"), recursive=True):
            parts = os.path.relpath(source, ROOT).split(os.sep)
            area = parts[1] if folder == "scenes" else folder
            with open(source) as f:
                text = f.read()
            for offset, name in sound_literals(text):
                place = area
                row_class = re.findall(r'"(GamePlayScene\w+)"', text[:offset])
                if area == "frame" and row_class and row_class[-1] in classes:
                    place = classes[row_class[-1]]
                places.setdefault(name, set()).add(place)
    return places


class VoiceLinePlacesTest(unittest.TestCase):
    """A voice line says one sentence wherever it plays: a line played outside its own area
    names every area in "playedIn", so its sentence is written for all of them."""

    def test_every_voice_line_plays_where_its_manifest_says(self):
        places = code_places()
        scenes = {os.path.basename(d) for d in glob.glob(os.path.join(ROOT, "scenes", "*")) if os.path.isdir(d)}
        for manifest, entry in manifest_sounds():
            if "say" not in entry or entry["path"] not in places:
                continue  # effects have no sentence; some lines are named at run time
            with self.subTest(path=entry["path"]):
                played = places[entry["path"]]
                said_for = entry.get("playedIn", [manifest[:-len(".json")]])
                if said_for == MINI_GAMES:
                    self.assertLessEqual(played, scenes, entry["say"])
                else:
                    self.assertEqual(played, set(said_for), entry["say"])

    def test_the_code_scanner_sees_scene_rows_and_shared_lines(self):
        places = code_places()
        cases = [("sounds/getUp/speaking/start.mp3", {"getup"}),  # a row of the frame's table
                 ("sounds/popUps/2.mp3", {"tickets", "glasses"}),  # named without "sounds/"
                 ("sounds/selection.mp3", {"frame", "menus"})]
        for name, expected in cases:
            with self.subTest(name=name):
                self.assertLessEqual(expected, places.get(name, set()))


@unittest.skipUnless(shutil.which("mpg123"), "needs mpg123 to decode MP3")
class CommittedSoundsTest(unittest.TestCase):
    def test_every_voice_line_speaks_its_sentence(self):
        lines = [(m, e) for m, e in manifest_sounds() if "say" in e]
        self.assertTrue(lines)
        for manifest, entry in lines:
            with self.subTest(path=entry["path"]):
                words = len(entry["say"].split())
                level = loudness.measure(*decoded(entry["path"]))
                # a voice says two to eight words a second, plus a breath of room
                self.assertGreaterEqual(level["seconds"], 0.1 + 0.12 * words, entry["say"])
                self.assertLessEqual(level["seconds"], 1.0 + 0.6 * words, entry["say"])
                self.assertGreaterEqual(level["sounding"], 0.4 * level["seconds"] - 0.1, "mostly silence")
                self.assertGreaterEqual(level["loudness"], VOICE_LOUDNESS - TOLERANCE[0])
                self.assertLessEqual(level["loudness"], VOICE_LOUDNESS + TOLERANCE[1])

    def test_sounds_under_speaking_are_voice_lines(self):
        for manifest, entry in manifest_sounds():
            if "/speaking/" in "/" + entry["path"]:
                self.assertIn("say", entry, f"{manifest}: {entry['path']}")

    def test_effects_match_the_voices_and_music_is_quieter(self):
        for manifest, entry in manifest_sounds():
            if "effect" not in entry and "music" not in entry:
                continue
            with self.subTest(path=entry["path"]):
                level = loudness.measure(*decoded(entry["path"]))
                self.assertLess(level["peak"], -3.0)
                if "effect" in entry or entry["path"] in REWARDS:
                    self.assertGreaterEqual(level["loudness"], VOICE_LOUDNESS - TOLERANCE[0])
                    self.assertLessEqual(level["loudness"], VOICE_LOUDNESS + TOLERANCE[1])
                else:
                    self.assertLessEqual(level["loudness"], VOICE_LOUDNESS - 6)

    def test_praise_is_heard_as_clearly_as_a_click(self):
        click = loudness.measure(*decoded("sounds/selection.mp3"))["loudness"]
        for rel in REWARDS:
            with self.subTest(path=rel):
                self.assertGreaterEqual(loudness.measure(*decoded(rel))["loudness"], click - 2.0)

    def test_the_music_loops_without_a_seam(self):
        samples, rate = decoded("sounds/bg.mp3")
        tune = music.TUNES["menu"]()
        # exactly one pass: the decoder drops the encoder's delay and padding
        self.assertEqual(len(samples), round(tune["beats"] * 60 / tune["bpm"] * rate))
        # no silence at the start, no fade at the end: no 10 ms across the wrap is quieter
        # than the quietest moment of the tune away from it
        n = rate // 100

        def rms(window):
            return loudness.db((sum(v * v for v in window) / len(window)) ** 0.5)
        quietest = min(rms(samples[i:i + n]) for i in range(10 * n, len(samples) - 11 * n, n))
        wrap = samples[-10 * n:] + samples[:10 * n]
        for start in range(0, len(wrap), n):
            self.assertGreater(rms(wrap[start:start + n]), quietest - 3, f"a dip {start // n - 10} x 10 ms from the wrap")
        # and the step from the last sample to the first is one the tune itself makes
        steps = max(abs(b - a) for a, b in zip(samples, samples[1:]))
        self.assertLessEqual(abs(samples[0] - samples[-1]), steps)

    def test_a_completion_does_not_clip(self):
        # A step done: the tap sound, the completion jingle, the star burst, an expression
        # and the music underneath, all starting together.
        together = ["sounds/selection.mp3", "sounds/completion.mp3", "sounds/star-particles-2.mp3", "sounds/bg.mp3"]
        expressions = [f"sounds/expressions/{i}.mp3" for i in range(9)]
        loudest = max(expressions, key=lambda rel: loudness.measure(*decoded(rel))["peak"])
        mixed = []
        for rel in together + [loudest]:
            samples, _ = decoded(rel)
            mixed += [0.0] * (len(samples) - len(mixed))
            for i, v in enumerate(samples):
                mixed[i] += v
        self.assertLess(max(abs(v) for v in mixed), 1.0)


if __name__ == "__main__":
    unittest_main.main()
