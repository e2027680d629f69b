"""A small synthesizer for the game's sound effects and music loops.

Recipes are JSON files in assets-src/sound/: NAME.json becomes assets/Audio/Sound/NAME.wav
(an effect) or assets/Audio/Music/NAME.ogg (a music loop, encoded by sox). Standard library
only; every random number comes from a seeded generator, so the output is the same on each run.

A recipe names instruments and then either plays notes at given times (effects) or sequences
tracks over bars (music). An instrument is an oscillator ("sine", "triangle", "square", "saw",
"noise", "kick") with an ADSR envelope, optional pitch slide and vibrato, one-pole low/high-pass
filters, a pan position and an echo.

Music loops are rendered cyclically: a note or echo that rings past the end of the loop is added
to its beginning, exactly as it would sound on the next pass, so the loop has no seam.

Track notation, one token per step: a note ("A4", "C#5", "Bb3") starts a note, "-" holds the
previous note one step longer, "." rests, "x" strikes the instrument's own pitch (drums);
"|" is ignored and only helps reading bars. A track may start at a later bar ("bar": 7) and
repeat its steps ("repeat": 8); a token ending in "!" is played at the track's "accent"
velocity instead of its "velocity".
"""

import json
import math
import os
import random
import struct
import subprocess
import tempfile

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_hz(name):
    """Equal-tempered frequency of a note name such as A4 (440 Hz), C#5 or Bb3."""
    letter, rest = name[0].upper(), name[1:]
    semitone = NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semitone + 12 * (octave + 1) - 69) / 12)


def _poly_blep(t, dt):
    # Smooths the jumps of square and saw waves, which would otherwise alias into hiss.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


class Instrument:
    def __init__(self, recipe, rate, seed):
        self.wave = recipe.get("wave", "sine")
        self.duty = recipe.get("duty", 0.5)
        self.attack = recipe.get("attack", 0.005)
        self.decay = recipe.get("decay", 0.1)
        self.sustain = recipe.get("sustain", 0.7)
        self.release = recipe.get("release", 0.05)
        self.volume = recipe.get("volume", 0.5)
        self.slide = recipe.get("slide", 0.0)  # semitones over the note's gate
        self.vibrato = recipe.get("vibrato", [0.0, 5.0, 0.0])  # depth (semitones), rate (Hz), delay (s)
        self.lowpass = recipe.get("lowpass")
        self.highpass = recipe.get("highpass")
        self.pan = recipe.get("pan", 0.0)
        self.echo = recipe.get("echo")  # [delay s, feedback, wet]
        self.pitch = recipe.get("pitch", "A4")
        self.kick = recipe.get("kick", [160.0, 45.0, 0.045])  # start Hz, end Hz, drop time (s)
        self.rate = rate
        self.rng = random.Random(seed)

    def envelope(self, t, gate):
        if t < self.attack:
            level = t / self.attack
        elif t < self.attack + self.decay:
            level = 1.0 - (1.0 - self.sustain) * (t - self.attack) / self.decay
        else:
            level = self.sustain
        if t >= gate:
            # Release from the level reached at the gate's end.
            at_gate = self.envelope(gate, float("inf")) if gate > 0 else 0.0
            fall = (t - gate) / self.release if self.release > 0 else 1.0
            return max(0.0, at_gate * (1.0 - fall))
        return level

    def render(self, hz, gate, velocity=1.0):
        """Samples of one note: `gate` seconds held, then the release."""
        rate = self.rate
        n = int((gate + self.release) * rate)
        out = [0.0] * n
        phase = 0.0
        depth, vib_rate, vib_delay = self.vibrato
        lp_a = 1.0 - math.exp(-2 * math.pi * self.lowpass / rate) if self.lowpass else None
        hp_a = math.exp(-2 * math.pi * self.highpass / rate) if self.highpass else None
        lp = hp_prev_in = hp = 0.0
        gain = self.volume * velocity
        for i in range(n):
            t = i / rate
            if self.wave == "kick":
                start, end, drop = self.kick
                f = end + (start - end) * math.exp(-t / drop)
            else:
                semis = self.slide * min(1.0, t / gate) if gate > 0 else 0.0
                if depth and t > vib_delay:
                    semis += depth * math.sin(2 * math.pi * vib_rate * (t - vib_delay))
                f = hz * 2 ** (semis / 12)
            dt = f / rate
            phase += dt
            phase -= math.floor(phase)
            w = self.wave
            if w == "sine" or w == "kick":
                v = math.sin(2 * math.pi * phase)
            elif w == "triangle":
                v = 4.0 * abs(phase - 0.5) - 1.0
            elif w == "saw":
                v = 2.0 * phase - 1.0 - _poly_blep(phase, dt)
            elif w == "square":
                v = (1.0 if phase < self.duty else -1.0) + _poly_blep(phase, dt) - _poly_blep((phase - self.duty) % 1.0, dt)
                v -= 2.0 * self.duty - 1.0  # a narrow pulse is off-centre; keep the wave around 0
            elif w == "noise":
                v = self.rng.uniform(-1.0, 1.0)
            else:
                raise ValueError(f"unknown wave {w!r}")
            if lp_a is not None:
                lp += lp_a * (v - lp)
                v = lp
            if hp_a is not None:
                hp = hp_a * (hp + v - hp_prev_in)
                hp_prev_in = v
                v = hp
            out[i] = v * gain * self.envelope(t, gate)
        return out


def _echo(bus, rate, recipe, cyclic):
    delay, feedback, wet = recipe
    d = max(1, int(delay * rate))
    n = len(bus)
    out = list(bus)
    if cyclic:
        # Three turns round the loop bring the feedback to its steady state.
        for _ in range(3):
            for i in range(n):
                out[i] = bus[i] + feedback * out[i - d]
    else:
        for i in range(d, n):
            out[i] = bus[i] + feedback * out[i - d]
    return [b * (1.0 - wet) + o * wet for b, o in zip(bus, out)]


def _parse_track(text):
    """(start step, length in steps, token) for every struck note of a track."""
    steps = [tok for tok in text.split() if tok != "|"]
    notes = []
    for i, tok in enumerate(steps):
        if tok == "-":
            if notes and notes[-1][0] + notes[-1][1] == i:
                notes[-1][1] += 1
            continue
        if tok == ".":
            continue
        notes.append([i, 1, tok])
    return notes, len(steps)


def render(recipe, seed_name):
    rate = recipe.get("rate", 44100)
    channels = recipe.get("channels", 1)
    seed = sum(ord(c) * (i + 1) for i, c in enumerate(seed_name))
    instruments = {name: Instrument(recipe, rate, seed + k) for k, (name, recipe) in enumerate(recipe["instruments"].items())}
    music = recipe["kind"] == "music"
    if music:
        beat = 60.0 / recipe["tempo"]
        length = recipe["bars"] * recipe.get("beatsPerBar", 4) * beat
    else:
        length = recipe["length"]
    n = int(round(length * rate))
    buses = {name: [0.0] * n for name in instruments}

    def place(name, start, samples):
        bus = buses[name]
        at = int(round(start * rate))
        for i, v in enumerate(samples):
            j = at + i
            if j >= n:
                if not music:
                    break
                j %= n
            bus[j] += v

    if music:
        for track in recipe["tracks"]:
            inst = instruments[track["instrument"]]
            step = track.get("step", 0.25) * beat
            notes, count = _parse_track(track["notes"])
            repeat = track.get("repeat", 1)
            span = count * step
            offset = track.get("bar", 0) * recipe.get("beatsPerBar", 4) * beat
            cache = {}
            for r in range(repeat):
                for start, steps, tok in notes:
                    velocity = track.get("accent", 1.0) if tok.endswith("!") else track.get("velocity", 1.0)
                    tok = tok.rstrip("!")
                    hz = note_hz(inst.pitch if tok == "x" else tok)
                    gate = steps * step * track.get("legato", 0.9)
                    key = (hz, gate, velocity)
                    if inst.wave == "noise" or key not in cache:
                        cache[key] = inst.render(hz, gate, velocity)
                    place(track["instrument"], offset + r * span + start * step, cache[key])
    else:
        for name, pitch, start, gate in recipe["notes"]:
            inst = instruments[name]
            place(name, start, inst.render(note_hz(inst.pitch if pitch == "x" else pitch), gate))

    left = [0.0] * n
    right = [0.0] * n
    for name, inst in instruments.items():
        bus = buses[name]
        if inst.echo:
            bus = _echo(bus, rate, inst.echo, music)
        angle = (inst.pan + 1.0) * math.pi / 4  # equal-power pan
        gl, gr = math.cos(angle) * math.sqrt(2), math.sin(angle) * math.sqrt(2)
        for i, v in enumerate(bus):
            left[i] += v * gl
            right[i] += v * gr
    if channels == 1:
        left = [(a + b) * 0.5 for a, b in zip(left, right)]
        right = None
    # Normalise to a fixed peak so that every sound sits at the same loudness ceiling.
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right) if right else 0.0) or 1.0
    scale = recipe.get("peak", 0.8) / peak
    if not music:
        # A few milliseconds of fade keep an effect from ending in a click.
        fade = min(n, int(0.004 * rate))
        for i in range(fade):
            k = i / fade
            left[n - 1 - i] *= k
            if right:
                right[n - 1 - i] *= k
    return rate, channels, left, right, scale


def write_wav(path, rate, channels, left, right, scale):
    frames = bytearray()
    pack = struct.Struct("<h").pack
    for i in range(len(left)):
        frames += pack(int(round(max(-1.0, min(1.0, left[i] * scale)) * 32767)))
        if channels == 2:
            frames += pack(int(round(max(-1.0, min(1.0, right[i] * scale)) * 32767)))
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, channels, rate, rate * channels * 2, channels * 2, 16) + b"data" + struct.pack("<I", len(frames))
    with open(path, "wb") as f:
        f.write(header + frames)


def build_all(recipe_dir, audio_dir, log=print):
    for file in sorted(os.listdir(recipe_dir)):
        if not file.endswith(".json"):
            continue
        name = file[:-5]
        with open(os.path.join(recipe_dir, file)) as f:
            recipe = json.load(f)
        rate, channels, left, right, scale = render(recipe, name)
        if recipe["kind"] == "music":
            out_dir = os.path.join(audio_dir, "Music")
            os.makedirs(out_dir, exist_ok=True)
            out = os.path.join(out_dir, name + ".ogg")
            with tempfile.TemporaryDirectory(prefix="ostra-synth-") as tmp:
                wav = os.path.join(tmp, name + ".wav")
                write_wav(wav, rate, channels, left, right, scale)
                # -R: sox's repeatable mode, so the stream serial number (and the file) never change.
                subprocess.run(["sox", "-R", "-V1", wav, "-C", str(recipe.get("quality", 5)), out], check=True)
        else:
            out_dir = os.path.join(audio_dir, "Sound")
            os.makedirs(out_dir, exist_ok=True)
            out = os.path.join(out_dir, name + ".wav")
            write_wav(out, rate, channels, left, right, scale)
        log(f"sound {name}: {len(left) / rate:.3f} s, {channels} ch -> {os.path.relpath(out, audio_dir)}")
