#!/usr/bin/env python3
"""Writes a mono 16-bit WAV track of short sound events for the noise beds.

usage: sound_events.py KIND SECONDS RATE SEED OUT.wav

KIND is one of: crackle (fire pops), drips (water drops), chirps (bird calls),
crickets (pulsed night insects), clinks (cups and spoons). The tracks are made
with the standard library only, from a fixed seed, so the script gives the same
files every run.
"""
import math
import random
import struct
import sys
import wave


def add(buf, start, samples):
    for i, v in enumerate(samples):
        j = start + i
        if 0 <= j < len(buf):
            buf[j] += v


def decaying_sine(rate, f0, f1, dur, amp, decay):
    n = int(dur * rate)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / rate
        f = f0 + (f1 - f0) * (i / max(1, n - 1))
        phase += 2 * math.pi * f / rate
        env = math.exp(-t * decay) * min(1.0, i / (0.002 * rate + 1))
        out.append(amp * env * math.sin(phase))
    return out


def pop(rng, rate, amp):
    # a fire pop: a few milliseconds of decaying noise
    n = int(rate * rng.uniform(0.002, 0.012))
    return [amp * rng.uniform(-1, 1) * math.exp(-6.0 * i / n) for i in range(n)]


def make(kind, seconds, rate, seed):
    rng = random.Random(seed)
    buf = [0.0] * int(seconds * rate)
    if kind == "crackle":
        t = 0.0
        while t < seconds:
            t += rng.expovariate(9.0)
            burst = 1 if rng.random() < 0.8 else rng.randint(2, 5)
            for k in range(burst):
                add(buf, int((t + k * rng.uniform(0.01, 0.04)) * rate), pop(rng, rate, rng.uniform(0.2, 0.9)))
    elif kind == "drips":
        t = 0.0
        while t < seconds:
            t += rng.uniform(0.25, 1.1)
            f = rng.uniform(900, 1800)
            add(buf, int(t * rate), decaying_sine(rate, f * 0.7, f * 1.6, 0.09, rng.uniform(0.35, 0.8), 45))
    elif kind == "chirps":
        t = 0.0
        while t < seconds:
            t += rng.uniform(0.6, 2.2)
            base = rng.uniform(2600, 4200)
            for k in range(rng.randint(2, 6)):
                start = t + k * rng.uniform(0.08, 0.14)
                add(buf, int(start * rate), decaying_sine(rate, base, base * rng.uniform(1.1, 1.5), 0.07, rng.uniform(0.2, 0.45), 30))
    elif kind == "crickets":
        t = 0.0
        while t < seconds:
            t += rng.uniform(0.5, 0.9)
            for k in range(3):
                add(buf, int((t + k * 0.045) * rate), decaying_sine(rate, 4400, 4300, 0.03, 0.25, 60))
    elif kind == "clinks":
        t = 0.0
        while t < seconds:
            t += rng.uniform(1.5, 4.0)
            f = rng.uniform(2500, 4800)
            add(buf, int(t * rate), decaying_sine(rate, f, f, 0.25, rng.uniform(0.1, 0.25), 18))
    else:
        raise SystemExit("unknown kind: " + kind)
    return buf


def main():
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    kind, seconds, rate, seed, out = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    buf = make(kind, seconds, rate, seed)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in buf))


if __name__ == "__main__":
    main()
