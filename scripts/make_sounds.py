#!/usr/bin/env python3
"""Writes the game's sounds and music: content/sounds/NAME.wav (effects) and NAME.ogg (music).

Everything is synthesised here from sine waves, seeded noise and simple filters; nothing is
recorded or sampled. The same code always gives the same files, so commit them with it. Music is
rendered to a WAV and encoded with Debian's oggenc (vorbis-tools) with a fixed stream serial.

    scripts/make_sounds.py            # write every sound
    scripts/make_sounds.py --check    # fail if a committed file differs from what this gives
    scripts/make_sounds.py --list     # each sound's length and size
"""

import argparse
import io
import math
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOUNDS = ROOT / "content" / "sounds"
RATE = 22050
TAU = 2.0 * math.pi
OGG_QUALITY = "3"
OGG_SERIAL = "21"


# ------------------------------------------------------------------------------------ building blocks

def samples(seconds):
    return int(round(seconds * RATE))


def buffer(seconds):
    return [0.0] * samples(seconds)


def add(into, sig, at=0.0, gain=1.0, wrap=False):
    """Mixes `sig` into `into` from `at` seconds; with `wrap` the tail past the end comes round to
    the start, so a loop's notes ring over its seam."""
    start = samples(at)
    n = len(into)
    for i, v in enumerate(sig):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        into[j] += v * gain
    return into


def envelope(n, attack, decay, hold=0.0):
    """Rises linearly over `attack` seconds, holds, then falls exponentially with time constant
    `decay`; the last 5 ms fade to zero so nothing ends on a click."""
    a = max(1, samples(attack))
    h = samples(hold)
    tail = min(n, samples(0.005))
    out = []
    for i in range(n):
        if i < a:
            e = i / a
        elif i < a + h:
            e = 1.0
        else:
            e = math.exp(-(i - a - h) / (decay * RATE))
        if i >= n - tail:
            e *= (n - i) / tail
        out.append(e)
    return out


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=0.2, hold=0.0, vibrato=0.0,
         glide=1.0):
    """A note of harmonic partials (multiple, amplitude); `glide` is the ratio the pitch reaches
    by the end, along an exponential curve."""
    n = samples(seconds)
    env = envelope(n, attack, decay, hold)
    phase = [0.0] * len(partials)
    out = []
    for i in range(n):
        t = i / RATE
        f = freq * (glide ** (i / n))
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.0 * t)
        v = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += TAU * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env[i])
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


def lowpass(sig, cutoff):
    """One pole: soft, never ringing."""
    k = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    out = []
    for v in sig:
        y += k * (v - y)
        out.append(y)
    return out


def bandpass(sig, centre, q):
    """A biquad band-pass (constant peak gain); `centre` may be a function of the sample index."""
    y1 = y2 = x1 = x2 = 0.0
    out = []
    for i, x in enumerate(sig):
        f = centre(i) if callable(centre) else centre
        w = TAU * f / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        b0 = alpha / a0
        a1 = -2.0 * math.cos(w) / a0
        a2 = (1.0 - alpha) / a0
        y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def shaped(sig, env):
    return [v * e for v, e in zip(sig, env)]


def normalized(sig, peak):
    top = max(abs(v) for v in sig) or 1.0
    return [v * peak / top for v in sig]


def note(name):
    """'C5' -> Hz (A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    semis += (int(rest) - 4) * 12
    return 440.0 * 2.0 ** (semis / 12.0)


# Tones: a soft bell (inharmonic overtones that die fast), a mellow key and a round bass.
BELL = ((1, 1.0), (2.01, 0.35), (3.02, 0.12), (4.2, 0.05))
KEYS = ((1, 1.0), (2, 0.25), (3, 0.06))
WOOD = ((1, 1.0), (2.76, 0.3), (5.4, 0.08))
BRASS = ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15), (5, 0.07))


# ---------------------------------------------------------------------------------------- effects

def button():
    # A soft pop: a short rising sine with a breath of noise.
    out = tone(660, 0.07, KEYS, attack=0.002, decay=0.025, glide=1.5)
    add(out, shaped(lowpass(noise(0.02, 1), 3000), envelope(samples(0.02), 0.001, 0.005)), gain=0.15)
    return normalized(out, 0.55)


def roll():
    # One second of rumble that loops without a seam: every partial makes whole cycles in it, so
    # the loop is periodic by construction. The game sets its pitch and volume from the speed.
    length = 1.0
    n = samples(length)
    rng = random.Random(2)
    out = [0.0] * n
    for _ in range(60):
        cycles = rng.randint(40, 420)  # 40-420 Hz
        amp = 1.0 / math.sqrt(cycles)
        ph = rng.uniform(0.0, TAU)
        w = TAU * cycles / n
        for i in range(n):
            out[i] += amp * math.sin(w * i + ph)
    # A gentle bump as the ball turns over, four times a second.
    for i in range(n):
        out[i] *= 0.8 + 0.2 * math.sin(TAU * 4 * i / n)
    return normalized(out, 0.5)


def brake():
    # Friction: a short hiss whose band slides down as the ball slows.
    n = samples(0.35)
    sig = bandpass(noise(0.35, 3), lambda i: 1400.0 - 900.0 * i / n, 2.0)
    sig = lowpass(sig, 2500)
    return normalized(shaped(sig, envelope(n, 0.02, 0.12, hold=0.05)), 0.45)


def two_notes(first, second, partials, decay, step=0.075, tail=0.27):
    """A short step up: the first note, and the second over its end."""
    out = buffer(step + tail)
    add(out, tone(note(first), step + 0.045, partials, decay=decay))
    add(out, tone(note(second), tail, partials, decay=1.7 * decay), at=step)
    return normalized(out, 0.5)


def coin():
    # Two bright bell notes, a fourth apart, short: a line of coins comes ten a second.
    return two_notes("B5", "E6", BELL, 0.022, step=0.045, tail=0.13)


def burst():
    # A soft pop and a puff: a falling thump under a short band of noise.
    out = tone(180, 0.45, ((1, 1.0), (2, 0.2)), attack=0.002, decay=0.09, glide=0.35)
    n = samples(0.3)
    puff = shaped(lowpass(noise(0.3, 4), 1800), envelope(n, 0.003, 0.06))
    add(out, puff, gain=0.6)
    return normalized(out, 0.6)


def fanfare():
    # A bright rising arpeggio that lands on a held chord.
    out = buffer(1.7)
    for k, name in enumerate(("C5", "E5", "G5")):
        add(out, tone(note(name), 0.3, BRASS, attack=0.015, decay=0.12), at=0.12 * k, gain=0.7)
    for name in ("C5", "E5", "G5", "C6"):
        add(out, tone(note(name), 1.3, BRASS, attack=0.03, decay=0.45, hold=0.25, vibrato=0.004),
            at=0.36, gain=0.45)
    return normalized(lowpass(out, 3500), 0.6)


def cheer():
    # A crowd: bands of noise at voice formants, each swelling on its own, over a soft roar.
    length = 2.2
    n = samples(length)
    rng = random.Random(5)
    out = shaped(lowpass(noise(length, 6), 700), [0.4] * n)
    for v in range(14):
        centre = rng.uniform(500, 1700)
        start = rng.uniform(0.0, 0.5)
        dur = rng.uniform(0.8, 1.6)
        voice = bandpass(noise(dur, 100 + v), centre, 6.0)
        rate = rng.uniform(5.0, 9.0)
        m = len(voice)
        swell = envelope(m, 0.15, dur / 3)
        voice = [x * e * (0.6 + 0.4 * math.sin(TAU * rate * i / RATE)) for i, (x, e) in enumerate(zip(voice, swell))]
        add(out, voice, at=start, gain=1.2)
    out = shaped(out, envelope(n, 0.12, 0.6, hold=0.6))
    return normalized(lowpass(out, 3000), 0.45)


def confetti():
    # Paper popping: a scatter of tiny high blips.
    out = buffer(1.1)
    rng = random.Random(7)
    for _ in range(22):
        at = rng.uniform(0.0, 0.9)
        f = rng.uniform(1800, 3200)
        add(out, tone(f, 0.06, ((1, 1.0),), attack=0.001, decay=0.012), at=at, gain=rng.uniform(0.3, 0.8))
    return normalized(out, 0.35)


def coins_fly():
    # Coins whooshing to the counter: a breath of noise rising in pitch.
    n = samples(0.5)
    sig = bandpass(noise(0.5, 8), lambda i: 500.0 + 1500.0 * i / n, 3.0)
    return normalized(shaped(sig, envelope(n, 0.2, 0.1, hold=0.1)), 0.35)


def tick():
    # One coin counted, or one hop of the shop's lottery: a small wooden tick.
    return normalized(tone(1500, 0.045, WOOD, attack=0.001, decay=0.01), 0.4)


def reward_x5():
    # Five rising bells for the five-fold reward.
    out = buffer(1.0)
    for k, name in enumerate(("C6", "D6", "E6", "G6", "C7")):
        add(out, tone(note(name), 0.4, BELL, decay=0.12), at=0.08 * k, gain=0.6)
    return normalized(out, 0.5)


def failed():
    # A gentle falling sigh, three soft notes down; sorry, not scolding.
    out = buffer(1.3)
    for k, name in enumerate(("E4", "C4", "A3")):
        add(out, tone(note(name), 0.6 if k < 2 else 0.9, KEYS, attack=0.02, decay=0.2 + 0.15 * k,
                      vibrato=0.006), at=0.22 * k, gain=0.7)
    return normalized(lowpass(out, 2000), 0.55)


def purchase():
    # Coins paid over: a rattle of small bells, then a warm chord.
    out = buffer(0.9)
    rng = random.Random(9)
    for k in range(6):
        add(out, tone(rng.uniform(2200, 3000), 0.08, BELL, decay=0.02), at=0.03 * k, gain=0.3)
    for name in ("G5", "B5", "D6"):
        add(out, tone(note(name), 0.7, BELL, decay=0.22), at=0.2, gain=0.4)
    return normalized(out, 0.5)


def equip():
    # A ball put on: a soft step up a fifth.
    return two_notes("G4", "D5", KEYS, 0.05)


def reward_paid():
    # The video's coins: a short shower of coin bells.
    out = buffer(0.9)
    rng = random.Random(11)
    for k in range(8):
        base = note("E6") if k % 2 else note("B5")
        add(out, tone(base * rng.uniform(0.99, 1.01), 0.2, BELL, decay=0.06), at=0.07 * k, gain=0.5)
    return normalized(out, 0.5)


EFFECTS = {
    "button": button,
    "roll": roll,
    "brake": brake,
    "coin": coin,
    "burst": burst,
    "fanfare": fanfare,
    "cheer": cheer,
    "confetti": confetti,
    "coins_fly": coins_fly,
    "tick": tick,
    "reward_x5": reward_x5,
    "failed": failed,
    "purchase": purchase,
    "equip": equip,
    "reward_paid": reward_paid,
}


# ------------------------------------------------------------------------------------------ music

def music_loop(bpm, chords, seed, drive):
    """Eight bars of soft keys, bass, a melody walked over the chord tones and light percussion.
    Every tail wraps round the seam, so the loop repeats without a break. `drive` adds the
    eighth-note shaker and the walking bass of the play loop."""
    beat = 60.0 / bpm
    bars = len(chords)
    out = buffer(bars * 4 * beat)
    rng = random.Random(seed)
    melody_step = 0
    for bar, chord in enumerate(chords):
        root = bar * 4 * beat
        tones = [note(n) for n in chord]
        # Keys: the chord on beats 1 and 3, quiet and long.
        for b in (0, 2):
            for f in tones[1:]:
                add(out, tone(f, 2.2 * beat, KEYS, attack=0.02, decay=1.2 * beat), at=root + b * beat,
                    gain=0.12, wrap=True)
        # Bass: the root on 1 and 3, the fifth before 3 (and walking eighths with drive).
        bass = tones[0] / 2
        hits = [(0, bass), (1.5, bass * 1.5), (2, bass)]
        if drive:
            hits += [(3, bass * 1.5), (3.5, bass * 2)]
        for b, f in hits:
            add(out, tone(f, 0.9 * beat, ((1, 1.0), (2, 0.3)), attack=0.01, decay=0.35 * beat),
                at=root + b * beat, gain=0.32, wrap=True)
        # Melody: a walk over the chord's upper tones, resting now and then.
        palette = sorted({f * 2 for f in tones[1:]} | {f * 4 for f in tones[1:2]})
        for half in range(8):
            if rng.random() < 0.35:
                continue
            melody_step = max(0, min(len(palette) - 1, melody_step + rng.choice((-1, 0, 1, 1))))
            add(out, tone(palette[melody_step], 0.6 * beat, BELL, attack=0.01, decay=0.25 * beat),
                at=root + half * 0.5 * beat, gain=0.13, wrap=True)
        # Percussion: a round kick on 1 and 3, a shaker on the off-beats.
        for b in (0, 2):
            add(out, tone(110, 0.2, ((1, 1.0),), attack=0.002, decay=0.06, glide=0.5), at=root + b * beat,
                gain=0.35, wrap=True)
        shakes = [k + 0.5 for k in range(4)] if not drive else [k * 0.5 for k in range(8)]
        for k, b in enumerate(shakes):
            n = samples(0.05)
            hat = shaped(bandpass(noise(0.05, seed * 1000 + bar * 10 + k), 5000, 1.5), envelope(n, 0.002, 0.015))
            add(out, hat, at=root + b * beat, gain=0.25 if drive and k % 2 == 0 else 0.4, wrap=True)
    return normalized(lowpass(out, 5000), 0.5)


MUSIC = {
    # Under the home screen and the screens between levels: calm.
    "music_home": lambda: music_loop(88, [("C3", "E4", "G4", "B4"), ("A2", "C4", "E4", "G4"),
                                          ("F2", "A3", "C4", "E4"), ("G2", "B3", "D4", "G4")] * 2, 31, False),
    # While the ball rolls: a little more lift.
    "music_play": lambda: music_loop(104, [("F2", "A3", "C4", "E4"), ("D3", "F4", "A4", "C5"),
                                           ("Bb2", "D4", "F4", "A4"), ("C3", "E4", "G4", "Bb4")] * 2, 47, True),
}


# ------------------------------------------------------------------------------------------ files

def wav_bytes(sig):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in sig)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return out.getvalue()


def ogg_bytes(sig):
    oggenc = shutil.which("oggenc")
    if not oggenc:
        raise SystemExit("make_sounds: oggenc not found (Debian's vorbis-tools; scripts/setup installs it)")
    with tempfile.TemporaryDirectory() as tmp:
        src = Path(tmp) / "in.wav"
        dst = Path(tmp) / "out.ogg"
        src.write_bytes(wav_bytes(sig))
        subprocess.run([oggenc, "-Q", "-q", OGG_QUALITY, "-s", OGG_SERIAL, "-o", str(dst), str(src)], check=True)
        return dst.read_bytes()


def outputs():
    for name, make in EFFECTS.items():
        sig = make()
        yield SOUNDS / f"{name}.wav", sig, wav_bytes(sig)
    for name, make in MUSIC.items():
        sig = make()
        yield SOUNDS / f"{name}.ogg", sig, ogg_bytes(sig)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only compare with the committed files")
    parser.add_argument("--list", action="store_true", help="print each sound's length and file size")
    args = parser.parse_args()

    SOUNDS.mkdir(parents=True, exist_ok=True)
    stale = []
    for target, sig, data in outputs():
        if args.list:
            print(f"{target.name:16} {len(sig) / RATE:6.2f} s {len(data) / 1024:7.1f} KiB")
        if args.check:
            if not target.exists() or target.read_bytes() != data:
                stale.append(target.name)
        elif not args.list:
            target.write_bytes(data)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run scripts/make_sounds.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
