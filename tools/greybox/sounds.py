"""sounds.py: the generator's sound entries: spoken lines, effects, music and plain tones.

Holds: the spoken voice (festival with the us-slt-hts voice, silence trimmed), the effect
presets (effects.py) and tunes (music.py) rendered to WAV, the loudness matching that
brings every kind to its level below a peak ceiling (voices and effects alike, music
quieter, so overlapping sounds do not clip), tones, and the encoding (WAV, or mono MP3
through lame at a low bit rate).
Depends on: the `text2wave` (festival), `sox`, `fluidsynth` and `lame` commands, each only
for the kinds of sound that need it; tools/greybox/effects.py, music.py, loudness.py.
"""
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import effects
import loudness
import music

RATE = 22050
VOICE = "voice_cmu_us_slt_arctic_hts"
VOICE_DIR = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts"

# band: (loudness of the sounding part, peak ceiling), dB below full scale. A sound is in
# its kind's band unless its entry names another ("band": "effect" for the jingles that
# praise the child, which must be heard as clearly as a click).
LEVELS = {"say": (-18.0, -6.0), "effect": (-18.0, -6.0), "music": (-27.0, -14.0)}
BITRATES = {"say": 32, "effect": 48, "music": 48, "tones": 48}  # kbit/s, mono
# A looping tune's frames must hold lame's gapless tag (its encoder delay and padding, which
# decoders then drop), so the decoded loop is exactly one pass: 56 kbit/s is the least at
# 22050 Hz mono.
LOOP_BITRATE = 56
TOOLS = {"say": ["text2wave", "sox"], "effect": ["sox"], "music": ["fluidsynth", "sox"], "tones": []}


class SoundError(Exception):
    pass


def kind_of(entry):
    return next((k for k in ("say", "effect", "music") if k in entry), "tones")


def missing_tools(entry, ext):
    needed = TOOLS[kind_of(entry)] + (["lame"] if ext == ".mp3" else [])
    gone = [t for t in needed if not shutil.which(t)]
    if kind_of(entry) == "say" and not os.path.isdir(VOICE_DIR):
        gone.append("the us-slt-hts voice (festvox-us-slt-hts)")
    if kind_of(entry) == "music" and not os.path.isfile(music.SOUNDFONT):
        gone.append("the GM soundfont (fluid-soundfont-gm)")
    return gone


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *args], check=True)


# --- raw renders: any rate, any channels ------------------------------------------------------

def spoken(text, folder):
    script, raw, out = (os.path.join(folder, n) for n in ("line.txt", "voice.wav", "spoken.wav"))
    with open(script, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    subprocess.run(["text2wave", "-eval", f"({VOICE})", script, "-o", raw], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    # mono at the game's rate, low rumble off, the loud syllables evened out (so the peak
    # ceiling does not hold a line below the others), silence trimmed, a breath of room kept
    sox(raw, "-r", str(RATE), "-c", "1", "-b", "16", out, "highpass", "70",
        "compand", "0.002,0.1", "-60,-60,-24,-18,0,-9", "-3", "-90", "0.005",
        "silence", "1", "0.01", "-45d", "reverse", "silence", "1", "0.01", "-45d", "reverse", "pad", "0.06", "0.1")
    return out


def effect(name, folder):
    out = os.path.join(folder, "fx.wav")
    sox(effects.render(name, folder), "-r", str(RATE), "-c", "1", "-b", "16", out)
    return out


def tune(name, folder):
    raw, loop_seconds = music.render(name, folder)
    out = os.path.join(folder, "tune.wav")
    if loop_seconds:
        sox(raw, "-r", str(RATE), "-c", "1", "-b", "16", out)
        samples, _ = loudness.read_wav(out)
        period = loop_seconds * RATE
        if abs(period - round(period)) > 1e-6:
            raise SoundError(f"tune {name!r}: its loop of {period:.2f} samples is not a whole number")
        with open(out, "wb") as f:
            f.write(wav_bytes(seamless_loop(samples, round(period))))
    else:  # a jingle: its first notes' peaks evened out (as a voice's syllables are, so the
           # peak ceiling does not hold it below its band); the last chord rings out, then fades
        sox(raw, "-r", str(RATE), "-c", "1", "-b", "16", out, "compand", "0.002,0.1", "-60,-60,-24,-18,0,-9", "-3",
            "-90", "0.005", "reverse", "silence", "1", "0.01", "-50d", "fade", "t", "0.4", "reverse")
    return out


def seamless_loop(samples, period, onset_db=-50.0):
    """One pass of a looping tune, `period` samples long, that repeats without a seam: what
    rings on past the pass's end is laid over its start (as the next repeat would hear it),
    and the pass is turned to begin at its first note (no silence before it, nothing faded)."""
    folded = [0.0] * period
    for i, v in enumerate(samples):
        folded[i % period] += v
    floor = 10 ** (onset_db / 20)
    onset = next((i for i, v in enumerate(samples[:period]) if abs(v) > floor), 0)
    return folded[onset:] + folded[:onset]


def tone_samples(seconds, tones, volume):
    total = max(1, int(seconds * RATE))
    per = max(1, total // len(tones))
    fade = min(per // 4, int(0.01 * RATE)) or 1
    out = []
    for freq in tones:
        for i in range(per):
            env = min(1.0, i / fade, (per - 1 - i) / fade)
            out.append(volume * env * math.sin(2 * math.pi * freq * i / RATE))
    return out


# --- level and encoding -----------------------------------------------------------------------

def matched(samples, kind):
    """The samples brought to the kind's loudness, or lower where the peak would pass its ceiling."""
    target, ceiling = LEVELS[kind]
    level = loudness.measure(samples, RATE)
    gain_db = min(target - level["loudness"], ceiling - level["peak"])
    gain = 10 ** (gain_db / 20)
    return [v * gain for v in samples]


def wav_bytes(samples):
    data = array.array("h", (max(-32767, min(32767, round(v * 32767))) for v in samples))
    if sys.byteorder == "big":
        data.byteswap()
    with tempfile.TemporaryFile() as f:
        w = wave.open(f, "wb")
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
        w.close()
        f.seek(0)
        return f.read()


def mp3_bytes(wav, kbps):
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with open(src, "wb") as f:
            f.write(wav)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(kbps), "--resample", "22.05", src, dst],
                       check=True)
        with open(dst, "rb") as f:
            return f.read()


def render(entry, rel, default_tone):
    """The bytes of one checked sound entry (".wav" or ".mp3" by its path)."""
    kind = kind_of(entry)
    try:
        with tempfile.TemporaryDirectory() as tmp:
            if kind == "tones":
                samples = tone_samples(entry.get("seconds", 0.4), entry.get("tones", [default_tone]), entry.get("volume", 0.3))
            else:
                make = {"say": spoken, "effect": effect, "music": tune}[kind]
                samples, _ = loudness.read_wav(make(entry[kind], tmp))
                samples = matched(samples, entry.get("band", kind))
    except subprocess.CalledProcessError as e:
        detail = (e.stderr or b"").decode(errors="replace").strip().splitlines()[-1:] if e.stderr else []
        raise SoundError(f"{rel}: {os.path.basename(str(e.cmd[0]))} failed {' '.join(detail)}".strip())
    wav = wav_bytes(samples)
    loops = kind == "music" and music.TUNES[entry["music"]]()["loop"]
    return wav if rel.lower().endswith(".wav") else mp3_bytes(wav, LOOP_BITRATE if loops else BITRATES[kind])
