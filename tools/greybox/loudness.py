"""loudness.py: how loud a sound is, read the same way by the generator and its tests.

Holds: reading 16-bit mono or stereo WAV data into samples, and the measure: the peak and
the loudness of the parts that sound (the RMS of 50 ms windows no more than 20 dB below
the loudest window), both in dB below full scale, and how long it sounds.
Depends on: python3's standard library only.
"""
import array
import math
import sys
import wave

WINDOW_SECONDS = 0.05
GATE_DB = 20.0


def read_wav(path):
    """(samples as floats -1..1, mono, rate) of a 16-bit WAV file."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: 16-bit WAV expected")
        rate, channels = w.getframerate(), w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    if channels > 1:
        data = [sum(data[i:i + channels]) / channels for i in range(0, len(data), channels)]
    return [v / 32768.0 for v in data], rate


def db(value):
    return 20 * math.log10(value) if value > 1e-9 else -180.0


def measure(samples, rate):
    """{"peak": dBFS, "loudness": dBFS of the sounding windows, "seconds": the length,
    "sounding": seconds of the sounding windows}."""
    n = max(1, int(rate * WINDOW_SECONDS))
    windows = []  # (mean energy, length)
    for start in range(0, len(samples), n):
        chunk = samples[start:start + n]
        windows.append((sum(v * v for v in chunk) / len(chunk), len(chunk)))
    loudest = max((e for e, _ in windows), default=0.0)
    gate = loudest * 10 ** (-GATE_DB / 10)
    sounding = [(e, k) for e, k in windows if e >= gate and e > 0]
    count = sum(k for _, k in sounding)
    mean = sum(e * k for e, k in sounding) / count if count else 0.0
    return {
        "peak": db(max((abs(v) for v in samples), default=0.0)),
        "loudness": db(math.sqrt(mean)),
        "seconds": len(samples) / rate,
        "sounding": count / rate,
    }
