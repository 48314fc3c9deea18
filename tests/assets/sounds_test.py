"""sounds_test.py: the committed sounds are what their manifests say: every voice line is
spoken (as long as its sentence, at the voices' loudness), effects are as loud as voices,
music is quieter, and the sounds a completion plays together do not clip.

Reads the committed MP3 files through `mpg123` (a package of `make deps`); skipped where it
is missing. Needs no drawing or synthesis tools."""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "greybox"))
import loudness  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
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
                if "effect" in entry:
                    self.assertGreaterEqual(level["loudness"], VOICE_LOUDNESS - TOLERANCE[0])
                    self.assertLessEqual(level["loudness"], VOICE_LOUDNESS + TOLERANCE[1])
                else:
                    self.assertLessEqual(level["loudness"], VOICE_LOUDNESS - 6)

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
    unittest.main()
