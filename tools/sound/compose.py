#!/usr/bin/env python3
"""Renders the game's music and jingles with sox from the little scores below.

Usage: compose.py OUTDIR TRACK...   writes OUTDIR/<TRACK>.wav (mono, 22050 Hz)

Notes are rendered one by one at 44100 Hz (sox's pluck needs it), laid out on
sample-exact grids, mixed, and resampled to 22050 Hz. A looping track is laid
out twice and only the second pass is kept, so tails and echoes that run past
the loop point come back in at its start and the loop is seamless.
"""

import os
import re
import subprocess
import sys
import tempfile

OUT_RATE = 22050
RATE = 2 * OUT_RATE
STEPS_PER_BEAT = 4  # the grid is in sixteenth notes
STEPS_PER_BAR = 16

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError("bad note " + name)
    semis = NOTE_INDEX[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    midi = 12 * (int(m.group(3)) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


# Each instrument turns (frequencies, gate seconds) into a sox synth chain; the
# ring after the gate is part of the chain's length.
def tone_chain(kind, freqs, detune=None):
    args = []
    for f in freqs:
        args += [kind, "%.3f" % f]
        if detune:
            args += [kind, "%.3f" % (f * detune)]
    return args


def inst_koto(freqs, gate):
    t = gate + 0.6
    return ["synth", "%.4f" % t] + tone_chain("pluck", freqs) + [
        "remix", "-", "lowpass", "3200", "fade", "l", "0.002", "%.4f" % t, "%.4f" % (t - 0.01)]


def inst_shamisen(freqs, gate):
    t = gate + 0.25
    return ["synth", "%.4f" % t] + tone_chain("pluck", freqs) + [
        "remix", "-", "highpass", "180", "treble", "+5", "3500", "fade", "l", "0.001", "%.4f" % t, "%.4f" % (t - 0.01)]


def inst_sanshin(freqs, gate):
    t = gate + 0.35
    return ["synth", "%.4f" % t] + tone_chain("pluck", freqs) + [
        "remix", "-", "highpass", "120", "equalizer", "900", "1q", "+4", "lowpass", "4500",
        "fade", "l", "0.002", "%.4f" % t, "%.4f" % (t - 0.01)]


def inst_marimba(freqs, gate):
    t = 0.4
    chain = []
    for f in freqs:
        chain += ["sine", "%.3f" % f, "sine", "%.3f" % (f * 4.0)]
    mix = ",".join("%dv%s" % (i + 1, "0.8" if i % 2 == 0 else "0.15") for i in range(len(chain) // 2))
    return ["synth", "%.4f" % t] + chain + ["remix", mix, "fade", "l", "0.002", "%.4f" % t, "%.4f" % (t - 0.003)]


def inst_bell(freqs, gate):
    t = gate + 1.4
    chain = []
    for f in freqs:
        chain += ["sine", "%.3f" % f, "sine", "%.3f" % (f * 2.0), "sine", "%.3f" % (f * 3.01)]
    gains = ["0.7", "0.2", "0.08"]
    mix = ",".join("%dv%s" % (i + 1, gains[i % 3]) for i in range(len(chain) // 2))
    return ["synth", "%.4f" % t] + chain + ["remix", mix, "fade", "l", "0.002", "%.4f" % t, "%.4f" % (t - 0.003)]


def inst_pad(freqs, gate):
    t = gate + 0.8
    return ["synth", "%.4f" % t] + tone_chain("sine", freqs, 1.004) + [
        "remix", "-", "lowpass", "2000", "tremolo", "4", "15", "fade", "h", "0.35", "%.4f" % t, "0.9"]


def inst_bass(freqs, gate):
    t = gate + 0.06
    return ["synth", "%.4f" % t] + tone_chain("triangle", freqs) + [
        "remix", "-", "lowpass", "900", "fade", "q", "0.006", "%.4f" % t, "0.06"]


def inst_pluckbass(freqs, gate):
    t = gate + 0.12
    return ["synth", "%.4f" % t] + tone_chain("pluck", freqs) + [
        "remix", "-", "lowpass", "1400", "fade", "l", "0.002", "%.4f" % t, "%.4f" % (t - 0.02)]


def inst_brass(freqs, gate):
    t = gate + 0.12
    return ["synth", "%.4f" % t] + tone_chain("sawtooth", freqs, 1.006) + [
        "remix", "-", "lowpass", "2600", "fade", "h", "0.025", "%.4f" % t, "0.12"]


def inst_square(freqs, gate):
    t = gate + 0.05
    return ["synth", "%.4f" % t] + tone_chain("square", freqs) + [
        "remix", "-", "lowpass", "2400", "fade", "q", "0.004", "%.4f" % t, "0.05"]


# Percussion ignores the pitch and the gate.
DRUMS = {
    "kick": ["synth", "0.28", "sine", "150:42", "fade", "l", "0", "0.28", "0.27"],
    "taiko": ["synth", "0.55", "sine", "115:55", "brownnoise", "remix", "1v0.9,2v0.3",
              "lowpass", "1000", "fade", "l", "0.001", "0.55", "0.54"],
    "snare": ["synth", "0.16", "whitenoise", "sine", "190:150", "remix", "1v0.55,2v0.45",
              "highpass", "250", "lowpass", "7000", "fade", "l", "0", "0.16", "0.15"],
    "clap": ["synth", "0.13", "pinknoise", "highpass", "900", "lowpass", "3500",
             "fade", "l", "0.001", "0.13", "0.12"],
    "hat": ["synth", "0.05", "whitenoise", "highpass", "7000", "fade", "l", "0", "0.05", "0.045"],
    "shaker": ["synth", "0.08", "whitenoise", "highpass", "4500", "lowpass", "9500",
               "fade", "q", "0.025", "0.08", "0.05"],
    "wood": ["synth", "0.08", "sine", "2100:1700", "sine", "3300", "remix", "1v0.7,2v0.25",
             "fade", "l", "0", "0.08", "0.078"],
    "cymbal": ["synth", "1.4", "whitenoise", "highpass", "5000", "fade", "l", "0", "1.4", "1.39"],
}

INSTRUMENTS = {
    "koto": inst_koto, "shamisen": inst_shamisen, "sanshin": inst_sanshin,
    "marimba": inst_marimba, "bell": inst_bell, "pad": inst_pad, "bass": inst_bass,
    "pluckbass": inst_pluckbass, "brass": inst_brass, "square": inst_square,
}


class Layer:
    """One part of a track: an instrument, a score, a mix level and its own effects.

    Pitched scores are space-separated NOTE[:steps] tokens, chords joined with
    '+', '.' a rest; drum scores are one character per step (x loud, o soft).
    A score shorter than the track repeats.
    """

    def __init__(self, inst, score, gain, gate=0.9, fx=()):
        self.inst, self.score, self.gain, self.gate, self.fx = inst, score, gain, gate, list(fx)

    def events(self):
        """(step, length in steps, frequencies, velocity) for one pass of the score."""
        out = []
        if self.inst in DRUMS:
            for i, c in enumerate(self.score.replace(" ", "").replace("|", "")):
                if c in "xo":
                    out.append((i, 1, (), 1.0 if c == "x" else 0.55))
            return out, len(self.score.replace(" ", "").replace("|", ""))
        step = 0
        for tok in self.score.replace("|", " ").split():
            name, _, length = tok.partition(":")
            length = int(length) if length else 1
            if name != ".":
                out.append((step, length, tuple(freq(n) for n in name.split("+")), 1.0))
            step += length
        return out, step


class Track:
    def __init__(self, bpm, bars, layers, loop=True, fx=()):
        self.bpm, self.bars, self.layers, self.loop, self.fx = bpm, bars, layers, loop, list(fx)


def arp(chords, pattern, length=2):
    """Broken chords: for each chord (a tuple of notes) play its notes by the index pattern."""
    return " ".join("%s:%d" % (c[i], length) for c in chords for i in pattern)


def bars(*parts):
    return " ".join(parts)


# --- the scores -------------------------------------------------------------

TRACKS = {
    # Calm stroll across the stage map: koto over soft pads, C major pentatonic.
    "Map": Track(100, 8, [
        Layer("koto", bars(
            "E5:4 G5:4 A5:6 G5:2", "E5:6 D5:2 C5:8", "A4:4 C5:4 D5:4 C5:4", "D5:12 .:4",
            "E5:4 G5:4 C6:6 A5:2", "G5:6 E5:2 A5:8", "G5:4 E5:4 D5:4 E5:2 D5:2", "C5:12 .:4"),
            0.30, gate=0.95),
        Layer("pad", bars(
            "C4+E4+G4:16", "A3+C4+E4:16", "F3+A3+C4:16", "G3+B3+D4:16",
            "C4+E4+G4:16", "A3+C4+E4:16", "F3+A3+C4:16", "G3+B3+D4:8 C4+E4+G4:8"),
            0.10, gate=0.95),
        Layer("bass", bars(
            "C3:8 G2:8", "A2:8 E2:8", "F2:8 C3:8", "G2:8 D3:8",
            "C3:8 G2:8", "A2:8 E3:8", "F2:8 G2:8", "C3:16"), 0.22, gate=0.9),
        Layer("shaker", "x.o.x.o.x.o.x.o.", 0.05),
    ], fx=["reverb", "35", "50", "60"]),

    # The collection: light and bouncy marimba, G major pentatonic.
    "Collection": Track(120, 8, [
        Layer("marimba", bars(
            "G5:2 .:2 B5:2 D6:2 E6:2 D6:2 B5:4", ".:2 B5:2 A5:2 G5:2 E5:4 G5:4",
            "E5:2 G5:2 A5:2 B5:2 .:2 A5:2 G5:4", "A5:4 B5:2 A5:2 D5:8",
            "G5:2 .:2 B5:2 D6:2 E6:2 G6:2 E6:4", "D6:2 B5:2 A5:2 B5:2 G5:4 E5:4",
            "E5:2 G5:2 A5:4 D5:2 E5:2 A5:4", "G5:8 .:8"), 0.32),
        Layer("pluckbass", bars(
            "G2:4 D3:4 G2:4 D3:4", "E2:4 B2:4 E2:4 B2:4", "C3:4 G2:4 C3:4 G2:4", "D3:4 A2:4 D3:4 A2:4",
            "G2:4 D3:4 G2:4 D3:4", "E2:4 B2:4 E2:4 B2:4", "C3:4 G2:4 D3:4 A2:4", "G2:4 D3:4 G2:8"),
            0.30, gate=0.5),
        Layer("pad", bars("G3+B3+D4:16", "E3+G3+B3:16", "C4+E4+G4:16", "D4+F#4+A4:16"), 0.06),
        Layer("kick", "x.......x.......", 0.22),
        Layer("snare", "....o.......o...", 0.07),
        Layer("hat", "..x...x...x...x.", 0.08),
    ], fx=["reverb", "20", "50", "40"]),

    # Tsukiji: a bustling fish market, shamisen over taiko and wood clappers, A minor pentatonic.
    "Tsukiji": Track(144, 8, [
        Layer("shamisen", bars(
            "A4:2 A4:1 C5:1 D5:2 E5:2 G5:2 E5:2 D5:2 C5:2", "D5:2 E5:2 D5:2 C5:2 A4:4 G4:2 A4:2",
            "C5:2 D5:2 E5:2 G5:2 A5:3 G5:1 E5:2 D5:2", "E5:4 D5:2 C5:2 D5:8",
            "A5:2 G5:2 E5:2 G5:2 A5:2 C6:2 A5:4", "G5:2 E5:2 D5:2 E5:2 G5:4 E5:4",
            "D5:2 C5:2 A4:2 C5:2 D5:2 E5:2 G5:2 E5:2", "A4:8 .:4 E4:2 G4:2"), 0.34, gate=0.8),
        Layer("pluckbass", bars(*(
            {"A": "A2:2 .:2 A2:2 E3:2 A2:2 .:2 E3:2 G3:2",
             "D": "D3:2 .:2 D3:2 A3:2 D3:2 .:2 A2:2 C3:2",
             "E": "E2:2 .:2 E2:2 B2:2 E2:2 .:2 B2:2 D3:2"}[c] for c in "AAADAEDA")), 0.30, gate=0.6),
        Layer("taiko", "x.....x.x...x...|x.....x.x...x.o.", 0.40),
        Layer("wood", "....x.......x...|....x.......x.xx", 0.10),
        Layer("shaker", "xoxoxoxoxoxoxoxo", 0.06),
    ], fx=["reverb", "15", "50", "35"]),

    # Hokkaido: cool and airy, echoing bells over a slow arpeggio, E minor pentatonic.
    "Hokkaido": Track(100, 8, [
        Layer("bell", bars(
            "B5:4 D6:4 E6:8", "G5:4 A5:4 B5:4 G5:4", "A5:6 G5:2 D5:8", "E5:12 .:4",
            "B5:4 D6:4 E6:4 G6:4", "E6:6 D6:2 B5:8", "A5:4 B5:4 D6:4 B5:4", "A5:6 G5:2 A5:4 .:4"),
            0.22, gate=0.9, fx=["echo", "0.8", "0.7", "450", "0.3"]),
        Layer("koto", arp([("E4", "B4", "G4"), ("C4", "G4", "E4"), ("D4", "A4", "F#4"), ("E4", "B4", "G4"),
                           ("E4", "B4", "G4"), ("C4", "G4", "E4"), ("A3", "E4", "C4"), ("D4", "A4", "F#4")],
                          [0, 1, 2, 1, 0, 1, 2, 1]), 0.10, gate=0.8),
        Layer("pad", bars("E3+B3+G4:16", "C3+G3+E4:16", "D3+A3+F#4:16", "E3+B3+G4:16",
                          "E3+B3+G4:16", "C3+G3+E4:16", "A2+E3+C4:16", "D3+A3+F#4:16"), 0.10),
        Layer("kick", "x.......x.......|x.......x.....o.", 0.16),
        Layer("hat", "....x.......x...", 0.06),
    ], fx=["reverb", "60", "40", "80"]),

    # Okinawa: tropical, sanshin and offbeat chords on the Ryukyu scale (C E F G B).
    "Okinawa": Track(112, 8, [
        Layer("sanshin", bars(
            "C5:2 E5:2 F5:2 G5:2 B5:3 C6:1 B5:2 G5:2", "F5:3 G5:1 F5:2 E5:2 C5:4 .:4",
            "G5:3 B5:1 C6:2 B5:2 G5:2 F5:2 E5:4", "F5:2 E5:2 C5:8 .:4",
            "E5:2 F5:2 G5:2 B5:2 C6:4 B5:2 G5:2", "F5:2 G5:2 F5:2 E5:2 F5:4 C5:4",
            "B4:2 C5:2 E5:2 F5:2 G5:4 B5:2 G5:2", "C6:6 B5:2 G5:2 E5:2 .:4"), 0.32, gate=0.85),
        Layer("pluckbass", bars(*(
            {"C": "C3:3 .:1 G2:2 C3:2 C3:3 .:1 G2:2 E3:2",
             "F": "F2:3 .:1 C3:2 F2:2 F2:3 .:1 C3:2 A2:2",
             "G": "G2:3 .:1 D3:2 G2:2 G2:3 .:1 D3:2 B2:2"}[c] for c in "CFGCCFGC")), 0.30, gate=0.6),
        Layer("koto", bars(*(
            (".:2 %s:2 " % ch) * 4 for ch in
            ["C4+E4+G4", "F4+A4+C5", "G4+B4+D5", "C4+E4+G4", "C4+E4+G4", "F4+A4+C5", "G4+B4+D5", "C4+E4+G4"])),
            0.10, gate=0.4),
        Layer("taiko", "x.....x...x.....", 0.28),
        Layer("clap", "....x.......x...", 0.10),
        Layer("shaker", "x.ox.ox.x.ox.ox.", 0.07),
    ], fx=["reverb", "30", "50", "50"]),

    # Ready... go: a short tense ostinato that rises into the play.
    "ReadyGo": Track(150, 2, [
        Layer("square", bars("E4:1 G4:1 A4:1 B4:1 " * 4, "A4:1 B4:1 D5:1 E5:1 " * 2 + "B4:1 D5:1 E5:1 G5:1 " * 2),
              0.16, gate=0.6),
        Layer("bass", "E2:2 E2:2 E2:2 E2:2 E2:2 E2:2 E2:2 E2:2 F2:2 F2:2 F2:2 F2:2 F#2:2 F#2:2 G2:2 G2:2",
              0.30, gate=0.7),
        Layer("taiko", "x...x...x...x...|x...x...x.x.xxxx", 0.38),
        Layer("hat", "xoxoxoxoxoxoxoxo", 0.07),
    ], fx=["reverb", "15", "50", "30"]),

    # Something new joined: a bright fanfare that ends on a ringing chord.
    "Get": Track(132, 2, [
        Layer("brass", "C5:1 E5:1 G5:1 C6:1 .:2 G5:1 C6:1 E6:6 .:1 D6:1 | E6:1 D6:1 C6:1 D6:1 E6:1 G6:1 .:2 C6+E6+G6:8",
              0.16, gate=0.9),
        Layer("bell", "C6:4 .:4 G6:8 | .:8 C7:8", 0.12),
        Layer("bass", "C3:4 G2:4 C3:8 | G2:4 B2:4 C3:8", 0.28),
        Layer("kick", "x.....x.x.......|x...x...x.......", 0.22),
        Layer("cymbal", "x...............|........x.......", 0.10),
    ], loop=False, fx=["reverb", "40", "50", "60"]),

    # Quest effect: a little "ta-ta-ta-taa".
    "QuestFanfare": Track(160, 1, [
        Layer("brass", "G4:1 .:1 C5:1 .:1 E5:1 .:1 G5+C6:8 .:2", 0.18, gate=0.85),
        Layer("bell", ".:6 C6+E6:8 .:2", 0.10),
        Layer("snare", "x.x.x...........", 0.12),
        Layer("cymbal", "......x.........", 0.08),
    ], loop=False, fx=["reverb", "30", "50", "40"]),
}


# --- rendering --------------------------------------------------------------

NOISES = ("whitenoise", "pinknoise", "brownnoise")
TONES = ("sine", "square", "triangle", "sawtooth", "pluck") + NOISES


def with_level(chain, level):
    """Puts the note's level right after the synth tones, before filters that could clip."""
    i = 2
    while i < len(chain) and chain[i] in TONES:
        i += 1 if chain[i] in NOISES else 2
    return chain[:i] + ["vol", "%.3f" % level] + chain[i:]


class Renderer:
    def __init__(self, tmp):
        self.tmp = tmp
        self.cache = {}

    def sox(self, args):
        run = subprocess.run(["sox", "-R"] + args, capture_output=True, text=True)
        if run.returncode != 0 or "clipped" in run.stderr:
            raise RuntimeError("sox %s\n%s" % (" ".join(args), run.stderr))

    def cached(self, key, make):
        """Renders each distinct sound once; `make` gets the path and returns the result to keep."""
        if key not in self.cache:
            self.cache[key] = make(os.path.join(self.tmp, "c%05d.wav" % len(self.cache)))
        return self.cache[key]

    def silence(self, samples):
        def make(p):
            self.sox(["-r", str(RATE), "-c", "1", "-n", p, "trim", "0", "%ds" % samples])
            return p
        return self.cached(("rest", samples), make)

    def note(self, inst, freqs, gate, vel):
        chain = DRUMS[inst] if inst in DRUMS else INSTRUMENTS[inst](freqs, gate)
        chain = with_level(chain, 0.45 * vel)
        def make(p):
            self.sox(["-r", str(RATE), "-n", p] + chain)
            n = subprocess.run(["soxi", "-s", p], capture_output=True, text=True, check=True).stdout
            return p, int(n)
        return self.cached(("note",) + tuple(chain), make)

    def layer(self, track, layer, index, cycle_len, passes, total):
        """Renders one layer over `passes` repeats of the loop; returns the file."""
        step_len = OUT_RATE * 60.0 / track.bpm / STEPS_PER_BEAT
        events, score_steps = layer.events()
        loop_steps = track.bars * STEPS_PER_BAR
        if loop_steps % score_steps:
            raise ValueError("score of %s does not divide the loop" % layer.inst)
        placed = []
        for p in range(passes):
            for rep in range(loop_steps // score_steps):
                for step, length, freqs, vel in events:
                    start = p * cycle_len + 2 * round((rep * score_steps + step) * step_len)
                    gate = length * step_len / OUT_RATE * layer.gate
                    path, samples = self.note(layer.inst, freqs, gate, vel)
                    placed.append((start, path, samples))
        placed.sort()
        # Voices are lanes of non-overlapping notes, so ringing notes can overlap.
        voices = []
        for start, path, samples in placed:
            for v in voices:
                if v[-1][0] + v[-1][2] <= start:
                    v.append((start, path, samples))
                    break
            else:
                voices.append([(start, path, samples)])
        voice_files = []
        for vi, v in enumerate(voices):
            parts, pos = [], 0
            for start, path, samples in v:
                if start > pos:
                    parts.append(self.silence(start - pos))
                parts.append(path)
                pos = start + samples
            if total > pos:
                parts.append(self.silence(total - pos))
            out = os.path.join(self.tmp, "L%d_v%d.wav" % (index, vi))
            self.sox(parts + [out, "trim", "0", "%ds" % total])
            voice_files.append(out)
        out = os.path.join(self.tmp, "L%d.wav" % index)
        if len(voice_files) == 1:
            self.sox([voice_files[0], out] + layer.fx)
        else:
            mix = ["-m"]
            for f in voice_files:
                mix += ["-v", "1", f]
            self.sox(mix + [out] + layer.fx)
        return out

    def track(self, name, out_path):
        track = TRACKS[name]
        step_len = OUT_RATE * 60.0 / track.bpm / STEPS_PER_BEAT
        cycle_len = 2 * round(track.bars * STEPS_PER_BAR * step_len)  # at RATE, even
        passes = 2 if track.loop else 1
        total = cycle_len * passes + (0 if track.loop else int(1.6 * RATE))
        mix = ["-m"]
        for i, layer in enumerate(track.layers):
            mix += ["-v", "%.3f" % layer.gain, self.layer(track, layer, i, cycle_len, passes, total)]
        mixed = os.path.join(self.tmp, "mix.wav")
        self.sox(mix + [mixed] + track.fx + ["rate", str(OUT_RATE)])
        if track.loop:
            n = cycle_len // 2
            self.sox([mixed, out_path, "trim", "%ds" % n, "%ds" % n])
        else:
            trimmed = os.path.join(self.tmp, "trimmed.wav")
            self.sox([mixed, trimmed, "reverse", "silence", "1", "0.01", "-60d", "reverse"])
            self.sox([trimmed, out_path, "fade", "t", "0", "-0", "0.3"])


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: compose.py OUTDIR TRACK...  (tracks: %s)" % " ".join(TRACKS))
    out_dir = sys.argv[1]
    for name in sys.argv[2:]:
        if name not in TRACKS:
            sys.exit("unknown track " + name)
        with tempfile.TemporaryDirectory() as tmp:
            Renderer(tmp).track(name, os.path.join(out_dir, name + ".wav"))


if __name__ == "__main__":
    main()
