"""music.py: the game's tunes, written as MIDI and played through a General MIDI soundfont.

Holds: TUNES (tempo, length, and for each part its instrument and notes in beats), the
MIDI writer and the fluidsynth run that renders a tune to a WAV file.
Depends on: python3-mido (imported when a tune is rendered), the `fluidsynth` command and
Debian's GM soundfont (fluid-soundfont-gm).
"""
import os
import subprocess

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 22050
TICKS = 480  # per beat
DRUMS = 9    # the MIDI channel of the percussion kit

C, D, E, F, G, A, B = 60, 62, 64, 65, 67, 69, 71


def seq(start, beats, pitches):
    """Notes one after another from beat start, each `beats` long (None is a rest)."""
    out, t = [], start
    for p in pitches:
        if p is not None:
            out.append((t, beats, p))
        t += beats
    return out


def chords(start, beats, *stacks):
    return [(start + i * beats, beats, list(stack)) for i, stack in enumerate(stacks)]


def menu_tune():
    """A light, bouncy loop in C: marimba tune, plucked bass, soft strings, a brush kit."""
    progression = [(C - 12, [C, E, G]), (A - 24, [A - 12, C, E]), (F - 24, [F - 12, A - 12, C]), (G - 24, [G - 12, B - 12, D])] * 2
    melody = (seq(0, 0.5, [E + 12, G + 12, E + 12, C + 12, D + 12, E + 12, None, G])
              + seq(4, 0.5, [A, C + 12, A, E, G, A, None, C + 12])
              + seq(8, 0.5, [F, A, C + 12, A, G, F, E, D])
              + seq(12, 0.5, [D, G, B, D + 12, B, G, None, None])
              + seq(16, 0.5, [E + 12, G + 12, E + 12, C + 12, D + 12, E + 12, None, G])
              + seq(20, 0.5, [A, C + 12, A, E, G, A, None, C + 12])
              + seq(24, 0.5, [F, A, C + 12, F + 12, E + 12, D + 12, C + 12, A])
              + seq(28, 1.0, [B, D + 12, C + 12, None]))
    bass = [n for i, (root, _) in enumerate(progression) for n in seq(i * 4, 1, [root, root + 7, root + 12, root + 7])]
    pad = [(i * 4, 4, stack) for i, (_, stack) in enumerate(progression)]
    kit = [n for bar in range(8) for n in seq(bar * 4, 0.5, [36, 42, 38, 42, 36, 42, 38, 42])]
    # 120 beats a minute: the 32 beats last 16 s, a whole number of samples, so the loop is exact
    return {"bpm": 120, "beats": 32, "loop": True, "parts": [
        {"program": 12, "velocity": 92, "notes": melody},      # marimba
        {"program": 45, "velocity": 80, "notes": bass},        # pizzicato strings
        {"program": 49, "velocity": 42, "notes": pad},         # slow strings
        {"channel": DRUMS, "velocity": 38, "notes": [(t, b, p) for t, b, p in kit]},
    ]}


def fanfare_tune():
    """The congratulation: a bright brass fanfare with bells, ending on a held chord."""
    melody = seq(0, 1 / 3, [G, C + 12, E + 12]) + [(1, 0.5, G + 12), (1.5, 0.5, E + 12), (2, 2, [C + 12, E + 12, G + 12])]
    bells = [(t, b, p + 12) for t, b, p in seq(0, 0.5, [C, E, G, C + 12])] + [(2, 2, [C + 12, G + 12])]
    bass = [(0, 1, C - 12), (1, 1, G - 24), (2, 2, C - 24)]
    return {"bpm": 132, "beats": 4, "loop": False, "parts": [
        {"program": 56, "velocity": 96, "notes": melody},      # trumpet
        {"program": 9, "velocity": 70, "notes": bells},        # glockenspiel
        {"program": 58, "velocity": 70, "notes": bass},        # tuba
        {"channel": DRUMS, "velocity": 70, "notes": [(0, 1, 49), (2, 2, 49), (2, 0.5, 36)]},
    ]}


def success_tune():
    """A step done: a quick rising arpeggio on celesta and harp."""
    notes = seq(0, 0.25, [C + 12, E + 12, G + 12]) + [(0.75, 1.25, C + 24)]
    return {"bpm": 150, "beats": 2, "loop": False, "parts": [
        {"program": 8, "velocity": 100, "notes": notes},       # celesta
        {"program": 46, "velocity": 70, "notes": [(t, b, p - 12) for t, b, p in notes]},  # harp
    ]}


def sting_tune():
    """The maker's logo: marimba steps up to a warm vibraphone chord."""
    notes = seq(0, 0.5, [C, E, G, B]) + [(2, 2, [C + 12, E + 12, G + 12])]
    return {"bpm": 120, "beats": 4, "loop": False, "parts": [
        {"program": 12, "velocity": 96, "notes": notes},
        {"program": 11, "velocity": 70, "notes": [(2, 2, [C, G, E + 12])]},  # vibraphone
        {"program": 32, "velocity": 80, "notes": [(0, 2, C - 24), (2, 2, C - 24)]},
    ]}


TUNES = {"menu": menu_tune, "fanfare": fanfare_tune, "success": success_tune, "sting": sting_tune}


def midi_file(tune):
    import mido
    midi = mido.MidiFile(ticks_per_beat=TICKS)
    meta = mido.MidiTrack()
    meta.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(tune["bpm"]), time=0))
    midi.tracks.append(meta)
    for i, part in enumerate(tune["parts"]):
        channel = part.get("channel", i if i < DRUMS else i + 1)
        events = []
        for start, beats, pitch in part["notes"]:
            for p in pitch if isinstance(pitch, list) else [pitch]:
                events.append((round(start * TICKS), 1, p))
                events.append((round((start + beats) * TICKS) - 1, 0, p))
        events.sort()
        track = mido.MidiTrack()
        if channel != DRUMS:
            track.append(mido.Message("program_change", channel=channel, program=part["program"], time=0))
        now = 0
        for tick, on, p in events:
            kind = "note_on" if on else "note_off"
            track.append(mido.Message(kind, channel=channel, note=p, velocity=part["velocity"] if on else 0, time=tick - now))
            now = tick
        midi.tracks.append(track)
    return midi


def render(name, folder):
    """Renders the tune into folder/music.wav; returns (its path, the length in seconds the
    tune is cut to when it loops, else None)."""
    tune = TUNES[name]()
    mid, wav = os.path.join(folder, "tune.mid"), os.path.join(folder, "music.wav")
    midi_file(tune).save(mid)
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-F", wav, SOUNDFONT, mid],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return wav, tune["beats"] * 60 / tune["bpm"] if tune["loop"] else None
