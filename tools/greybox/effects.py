"""effects.py: the sound-effect presets, each a few layers shaped by sox.

Holds: PRESETS, for each effect name a list of layers (start in seconds, the sox effects
that make it from nothing: `synth` noise, tones and sweeps, then filters and envelopes),
and the sox runs that render the layers and mix them.
Depends on: the `sox` command (run with -R, so noise repeats and every run gives the same
bytes).
"""
import os
import shlex
import subprocess

RATE = 22050


def bell(start, freq, seconds=1.0, gain=0):
    """A struck bell: a tone and a quieter inharmonic partial, a quick attack, a long decay."""
    return [(start, f"synth {seconds} sine {freq} fade l 0.003 {seconds} {seconds * 0.95:.3f} gain {gain}"),
            (start, f"synth {seconds * 0.6:.3f} sine {freq * 2.76:.1f} fade l 0.002 {seconds * 0.6:.3f} {seconds * 0.55:.3f} gain {gain - 9}")]


def thump(high, low, seconds=0.12, gain=0):
    return f"synth {seconds} sine {high}:{low} fade q 0.002 {seconds} {seconds * 0.85:.3f} gain {gain}"


def hiss(kind, seconds, filters, envelope, gain=0):
    return f"synth {seconds} {kind} {filters} fade {envelope} gain {gain}"


PRESETS = {
    "click": [(0, "synth 0.025 square 2200 fade q 0.001 0.025 0.02 gain -4"),
              (0, hiss("whitenoise", 0.02, "highpass 3000", "q 0.001 0.02 0.018"))],
    "pop": [(0, thump(260, 1100, 0.09)), (0, hiss("whitenoise", 0.015, "bandpass 1500 2q", "q 0.001 0.015 0.012", -8))],
    "sparkle": [layer for i, f in enumerate((2093, 2637, 3136, 3951, 3136, 4186)) for layer in bell(i * 0.07, f, 0.45, -i)]
               + [(0, "synth 0.9 whitenoise highpass 6000 tremolo 18 90 fade h 0.05 0.9 0.5 gain -18")],
    "water": [(0, hiss("pinknoise", 1.2, "lowpass 1400 tremolo 5 60", "h 0.1 1.2 0.4", -2))]
             + [(t, f"synth 0.06 sine {f}:{f * 2.5:.0f} fade q 0.005 0.06 0.05 gain -6")
                for t, f in ((0.1, 380), (0.35, 460), (0.5, 330), (0.8, 520), (0.95, 410))],
    "spray": [(0, hiss("whitenoise", 0.7, "highpass 3500 lowpass 9000", "t 0.02 0.7 0.3"))],
    "splash": [(0, hiss("whitenoise", 0.6, "lowpass 3500", "q 0.004 0.6 0.55")),
               (0, thump(180, 70, 0.15, -3))]
              + [(0.08 + i * 0.09, f"synth 0.05 sine {f}:{f * 2}  fade q 0.004 0.05 0.04 gain -10") for i, f in enumerate((700, 520, 900))],
    "brush": [(0, hiss("whitenoise", 0.9, "bandpass 3200 0.8q tremolo 8 95", "h 0.05 0.9 0.15"))],
    "rub": [(0, hiss("pinknoise", 0.9, "lowpass 1500 tremolo 4 85", "h 0.08 0.9 0.2"))],
    "scrub": [(0, hiss("whitenoise", 0.9, "bandpass 1800 0.7q tremolo 12 95", "h 0.04 0.9 0.15"))],
    "whoosh": [(0, hiss("pinknoise", 0.6, "sinc 250-2800", "t 0.3 0.6 0.28"))],
    "ding": bell(0, 1318.5, 1.2),
    "chime": bell(0, 1046.5, 1.0) + bell(0.12, 1318.5, 1.0, -1) + bell(0.24, 1568.0, 1.1, -2),
    "snip": [(t, hiss("whitenoise", 0.035, "highpass 4500", "q 0.001 0.035 0.03")) for t in (0, 0.09)]
            + [(t, "synth 0.02 square 3400 fade q 0.001 0.02 0.018 gain -10") for t in (0, 0.09)],
    "blow": [(0, hiss("pinknoise", 0.8, "lowpass 700 highpass 120", "h 0.25 0.8 0.35"))],
    "beep": [(0, "synth 0.16 sine 1000 fade q 0.008 0.16 0.02")],
    "cash": [(0, hiss("whitenoise", 0.12, "bandpass 4000 1q tremolo 45 100", "q 0.002 0.12 0.08", -6)),
             ] + bell(0.1, 2093, 0.9) + bell(0.16, 2637, 0.9, -2),
    "tear": [(0, hiss("whitenoise", 0.45, "bandpass 2600 0.6q tremolo 37 100", "t 0.02 0.45 0.1"))],
    "zip": [(0, "synth 0.35 sawtooth 110:420 tremolo 70 90 lowpass 3500 fade t 0.01 0.35 0.05")],
    "squeak": [(0, "synth 0.22 sine 1250:2300 tremolo 22 40 fade q 0.01 0.22 0.06")],
    "crunch": [(t, hiss("brownnoise", 0.12, "lowpass 3000 tremolo 60 100", "q 0.002 0.12 0.1")) for t in (0, 0.14, 0.3)],
    "pour": [(0, hiss("pinknoise", 1.3, "bandpass 900 1q tremolo 9 45", "h 0.1 1.3 0.3")),
             (0, "synth 1.3 sine 280:720 tremolo 14 70 fade h 0.1 1.3 0.3 gain -14")],
    "slurp": [(0, "synth 0.5 sine 260:900 tremolo 28 90 fade h 0.04 0.5 0.15 gain -3"),
              (0, hiss("pinknoise", 0.5, "bandpass 1200 1q", "h 0.04 0.5 0.15", -8))],
    "knock": [(t, thump(190, 95, 0.09)) for t in (0, 0.17)]
             + [(t, hiss("brownnoise", 0.04, "lowpass 1200", "q 0.001 0.04 0.035", -6)) for t in (0, 0.17)],
    "stamp": [(0, thump(120, 55, 0.16)), (0, hiss("brownnoise", 0.09, "lowpass 2000", "q 0.001 0.09 0.08", -4))],
    "tick": [(0, "synth 0.012 sine 3200 fade q 0.001 0.012 0.01"),
             (0, hiss("whitenoise", 0.01, "highpass 5000", "q 0.001 0.01 0.009", -6))],
}


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *args], check=True)


def render(name, folder):
    """Renders the effect into folder/effect.wav (mono, RATE) and returns its path."""
    layers = []
    for i, (start, chain) in enumerate(PRESETS[name]):
        path = os.path.join(folder, f"layer{i}.wav")
        sox("-n", "-r", str(RATE), "-c", "1", "-b", "16", path, *shlex.split(chain), "pad", f"{start}", "0")
        layers.append(path)
    out = os.path.join(folder, "effect.wav")
    if len(layers) == 1:
        os.replace(layers[0], out)
    else:
        sox("-m", *layers, "-b", "16", out)
    return out
