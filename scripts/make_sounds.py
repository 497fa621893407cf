#!/usr/bin/env python3
"""Makes the game's sounds under assets/audio (standard library only).

Every sound is data: notes of a voice (partials and an envelope), pitch glides and
noise bursts, placed in time. Loops (the music and the two ambiences) are drawn on a
ring: whatever rings past the end goes on at the start, so the seam is as smooth as any
other moment. Each sound is leveled to a loudness target of its group, so none stands
out, and written as a 4-bit IMA ADPCM WAV (a quarter of plain 16-bit samples) that SDL
reads. The output is the same byte for byte on every run.

Run from anywhere: python3 scripts/make_sounds.py [--report] [OUT_DIR]
"""

import math
import os
import random
import struct
import sys
from dataclasses import dataclass

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")

EFFECT_RATE = 22050
LOOP_RATE = 11025
# IMA ADPCM block of one channel: a 4-byte header (first sample, step index) and 252
# bytes of nibbles, two samples a byte.
BLOCK_BYTES = 256
BLOCK_SAMPLES = (BLOCK_BYTES - 4) * 2 + 1

# Short-term loudness window: short sounds are leveled by their loudest moment.
WINDOW_SECONDS = 0.05
# No sample above this (about -1 dBFS), whatever the loudness target asks.
PEAK_LIMIT = 0.89


# ---------------------------------------------------------------- notes and voices

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(note):
    """Frequency of a note name such as "A4", "C#5" or "Bb3" (A4 = 440 Hz)."""
    if isinstance(note, (int, float)):
        return float(note)
    semitone = NOTE_NAMES[note[0]]
    rest = note[1:]
    if rest[0] == "#":
        semitone, rest = semitone + 1, rest[1:]
    elif rest[0] == "b":
        semitone, rest = semitone - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


@dataclass(frozen=True)
class Voice:
    """Partials as (frequency ratio, amplitude); attack in seconds; `decay` the time in
    seconds over which the note falls to 1/e (0: it holds); `release` the fade after the
    note's length."""
    partials: tuple
    attack: float
    decay: float
    release: float


VOICES = {
    # Interface and coins: bright, short.
    "click": Voice(((1.0, 1.0), (2.0, 0.25)), 0.001, 0.012, 0.01),
    "coin": Voice(((1.0, 1.0), (2.0, 0.35), (3.0, 0.12), (4.0, 0.05)), 0.002, 0.1, 0.03),
    "bell": Voice(((1.0, 1.0), (2.0, 0.45), (3.01, 0.18), (4.2, 0.08)), 0.003, 0.3, 0.05),
    "chime": Voice(((1.0, 1.0), (2.76, 0.3), (5.4, 0.1)), 0.002, 0.3, 0.05),
    "metal": Voice(((1.0, 1.0), (2.32, 0.6), (4.25, 0.35), (6.63, 0.15)), 0.001, 0.09, 0.03),
    "anvil": Voice(((1.0, 1.0), (2.76, 0.5), (5.4, 0.25), (8.93, 0.12)), 0.001, 0.22, 0.05),
    "thump": Voice(((1.0, 1.0), (2.0, 0.15)), 0.002, 0.12, 0.05),
    "buzz": Voice(((1.0, 1.0), (3.0, 0.3), (5.0, 0.12), (7.0, 0.05)), 0.01, 0.0, 0.04),
    "sweep": Voice(((1.0, 1.0), (2.0, 0.2)), 0.005, 0.0, 0.03),
    # Music: soft and slow.
    "pad": Voice(((1.0, 1.0), (2.0, 0.18), (3.0, 0.05)), 1.4, 0.0, 1.8),
    "mallet": Voice(((1.0, 1.0), (4.0, 0.12)), 0.004, 0.55, 0.2),
    "flute": Voice(((1.0, 1.0), (2.0, 0.08)), 0.08, 0.0, 0.35),
    "bass": Voice(((1.0, 1.0), (2.0, 0.1)), 0.01, 0.9, 0.3),
}


@dataclass(frozen=True)
class Note:
    start: float  # seconds
    voice: str
    pitch: object  # note name or Hz
    length: float  # seconds before the release
    gain: float = 1.0
    glide_to: object = None  # note name or Hz reached at the end of the length


@dataclass(frozen=True)
class Noise:
    """A burst of white noise through a one-pole low-pass at `cutoff` Hz (and a high-pass
    at `highpass` Hz when given), faded in over `attack` and falling to 1/e over `decay`."""
    start: float
    length: float
    cutoff: float
    gain: float = 1.0
    attack: float = 0.001
    decay: float = 0.0
    highpass: float = 0.0
    seed: int = 1


@dataclass
class Sound:
    name: str
    group: str  # loudness group, a key of TARGETS
    rate: int
    events: list
    # Loops: the length in ADPCM blocks; one-shot sounds end when their last note does.
    loop_blocks: int = 0
    # Loops' steady rumble, drawn around the ring: (cutoff Hz, gain).
    bed: tuple = None


# Short-term RMS targets in dBFS: effects answer at one level, the music and the
# ambience stay under them.
TARGETS = {"effect": -16.0, "tip": -18.0, "music": -22.0, "ambience": -27.0}


# ---------------------------------------------------------------- the sounds

def coin_ting(start, pitch, gain=1.0):
    return [Note(start, "coin", pitch, 0.04, gain)]


def anvil_strike(start, pitch, gain=1.0, seed=1):
    return [Note(start, "anvil", pitch, 0.02, gain),
            Noise(start, 0.02, 5000.0, 0.5 * gain, decay=0.01, highpass=1500.0, seed=seed)]


def order_coins():
    events = []
    for i, (offset, pitch) in enumerate([(0.0, "E6"), (0.07, "G6"), (0.13, "B6"), (0.2, "A6"),
                                          (0.27, "E7"), (0.34, "G6")]):
        events += coin_ting(offset, pitch, 0.7 - 0.05 * i)
    events += [Note(0.42, "bell", p, 0.05, 0.5) for p in ("C6", "E6", "G6")]
    return events


def level_up():
    events = [Note(0.1 * i, "bell", p, 0.05, 0.8) for i, p in enumerate(("C5", "E5", "G5", "C6"))]
    events += [Note(0.45, "bell", p, 0.3, 0.55) for p in ("C5", "E5", "G5", "C6")]
    events += [Note(0.45, "chime", "G6", 0.1, 0.3)]
    return events


def floor_built():
    events = [Note(0.0, "thump", 110.0, 0.05, 1.0, glide_to=45.0),
              Noise(0.0, 0.06, 600.0, 0.6, decay=0.05, seed=3)]
    events += anvil_strike(0.18, 620.0, 0.6, seed=4) + anvil_strike(0.36, 700.0, 0.6, seed=5)
    events += [Note(0.55, "bell", p, 0.2, 0.5) for p in ("G4", "C5", "E5")]
    return events


def music_events(seconds):
    """A calm piece in C major, 96 beats: four chords of two bars, played three times with
    a pad, a bass, a mallet arpeggio and, the second and third time, a flute tune."""
    beat = seconds / 96.0
    chords = [("C", ["C4", "E4", "G4", "B4"], "C2"),
              ("Am", ["A3", "C4", "E4", "G4"], "A1"),
              ("F", ["F3", "A3", "C4", "E4"], "F1"),
              ("G", ["G3", "B3", "D4", "E4"], "G1")]
    arpeggio = [0, 1, 2, 3, 2, 1, 2, 3]
    tunes = [
        [],
        [(0, "E5", 2), (2, "G5", 2), (4, "A5", 3), (8, "G5", 2), (10, "E5", 2), (12, "C5", 3),
         (16, "A4", 2), (18, "C5", 2), (20, "D5", 3), (24, "D5", 2), (26, "E5", 1), (27, "D5", 1), (28, "B4", 3)],
        [(0, "G5", 3), (4, "E5", 2), (6, "D5", 1), (7, "C5", 1), (8, "E5", 4), (12, "A4", 3),
         (16, "C5", 2), (18, "A4", 1), (19, "G4", 1), (20, "A4", 3), (24, "B4", 2), (26, "D5", 2), (28, "G4", 3)],
    ]
    events = []
    for round_index in range(3):
        for chord_index, (_, tones, root) in enumerate(chords):
            first = (round_index * 4 + chord_index) * 8
            for tone in tones:
                events.append(Note(first * beat, "pad", tone, 8 * beat - 1.0, 0.22))
            events.append(Note(first * beat, "bass", root, 3 * beat, 0.5))
            events.append(Note((first + 4) * beat, "bass", root, 3 * beat, 0.35))
            for step, tone_index in enumerate(arpeggio):
                up = tones[tone_index]
                octave = up[:-1] + str(int(up[-1]) + 1)
                events.append(Note((first + step) * beat, "mallet", octave, 0.5 * beat, 0.18))
        for at, tone, length in tunes[round_index]:
            events.append(Note((round_index * 32 + at) * beat, "flute", tone, length * beat - 0.15, 0.3))
    return events


def hammer_events(seconds):
    events = []
    for i, (at, pitch, gain) in enumerate([(0.05, 560.0, 1.0), (0.5, 540.0, 0.7), (1.55, 600.0, 0.9),
                                            (2.0, 560.0, 0.6)]):
        events += anvil_strike(at / 3.0 * seconds, pitch, gain, seed=10 + i)
    return events


def furnace_crackles(seconds):
    picker = random.Random(7)
    return [Noise(picker.uniform(0.0, seconds), 0.01, 3000.0, picker.uniform(0.15, 0.4), decay=0.008,
                  highpass=800.0, seed=20 + i) for i in range(18)]


def block_seconds(blocks, rate):
    return blocks * BLOCK_SAMPLES / rate


MUSIC_BLOCKS = 1398    # 64.0 s at 11025 Hz
FURNACE_BLOCKS = 88    # 4.0 s
HAMMER_BLOCKS = 66     # 3.0 s

SOUNDS = [
    Sound("Tap", "effect", EFFECT_RATE,
          [Note(0.0, "click", 1500.0, 0.01, 1.0), Noise(0.0, 0.006, 6000.0, 0.3, decay=0.003, highpass=2000.0)]),
    Sound("Coin", "effect", EFFECT_RATE, coin_ting(0.0, "B5", 0.8) + coin_ting(0.07, "E6", 1.0)),
    Sound("OrderCoins", "effect", EFFECT_RATE, order_coins()),
    Sound("Merge", "effect", EFFECT_RATE,
          [Note(0.0, "sweep", 380.0, 0.12, 0.6, glide_to=1150.0),
           Noise(0.12, 0.02, 4000.0, 0.4, decay=0.015, highpass=600.0, seed=2),
           Note(0.13, "bell", "G5", 0.05, 0.8), Note(0.13, "bell", "D6", 0.05, 0.45)]),
    Sound("LevelUp", "effect", EFFECT_RATE, level_up()),
    Sound("FloorBuilt", "effect", EFFECT_RATE, floor_built()),
    Sound("Upgrade", "effect", EFFECT_RATE,
          [Note(0.0, "chime", "E5", 0.06, 0.8), Note(0.09, "chime", "A5", 0.08, 0.9),
           Note(0.18, "bell", "E6", 0.1, 0.4)]),
    Sound("WeaponArrive", "effect", EFFECT_RATE,
          [Note(0.0, "metal", 1750.0, 0.02, 0.8), Note(0.0, "thump", 260.0, 0.02, 0.5),
           Noise(0.0, 0.01, 5000.0, 0.3, decay=0.006, highpass=1500.0, seed=6)]),
    Sound("CannotPay", "tip", EFFECT_RATE,
          [Note(0.0, "buzz", "E4", 0.11, 0.8), Note(0.16, "buzz", "C4", 0.2, 0.8)]),
    Sound("Furnace", "ambience", LOOP_RATE, furnace_crackles(block_seconds(FURNACE_BLOCKS, LOOP_RATE)),
          loop_blocks=FURNACE_BLOCKS, bed=(160.0, 1.0)),
    Sound("Hammer", "ambience", LOOP_RATE, hammer_events(block_seconds(HAMMER_BLOCKS, LOOP_RATE)),
          loop_blocks=HAMMER_BLOCKS),
    Sound("Music", "music", LOOP_RATE, music_events(block_seconds(MUSIC_BLOCKS, LOOP_RATE)),
          loop_blocks=MUSIC_BLOCKS),
]


# ---------------------------------------------------------------- rendering

def ringing(voice, length):
    """Seconds before the release: a decaying voice rings until it has fallen by 35 dB."""
    return max(length, 4.0 * voice.decay)


def envelope(voice, t, length):
    """Gain of a voice `t` seconds into a note of `length` seconds (0 after its release)."""
    level = min(1.0, t / voice.attack) if voice.attack > 0 else 1.0
    if voice.decay > 0:
        level *= math.exp(-t / voice.decay)
    held = ringing(voice, length)
    if t > held:
        level *= max(0.0, 1.0 - (t - held) / voice.release)
    return level


def note_seconds(voice, length):
    return ringing(voice, length) + voice.release


def place(buffer, start, samples, ring):
    size = len(buffer)
    for i, value in enumerate(samples):
        index = start + i
        if ring:
            buffer[index % size] += value
        elif index < size:
            buffer[index] += value


def render_note(note, rate):
    voice = VOICES[note.voice]
    count = int(note_seconds(voice, note.length) * rate) + 1
    base = hz(note.pitch)
    target = hz(note.glide_to) if note.glide_to is not None else base
    phases = [0.0] * len(voice.partials)
    out = []
    for i in range(count):
        t = i / rate
        along = min(1.0, t / note.length) if note.length > 0 else 1.0
        frequency = base * (target / base) ** along
        value = 0.0
        for k, (ratio, amplitude) in enumerate(voice.partials):
            if frequency * ratio < rate / 2:
                phases[k] += 2.0 * math.pi * frequency * ratio / rate
                value += amplitude * math.sin(phases[k])
        out.append(note.gain * envelope(voice, t, note.length) * value)
    return out


def one_pole(cutoff, rate):
    return 1.0 - math.exp(-2.0 * math.pi * cutoff / rate)


def render_noise(noise, rate):
    source = random.Random(noise.seed)
    count = int(noise.length * rate) + int(0.05 * rate)
    low = one_pole(noise.cutoff, rate)
    high = one_pole(noise.highpass, rate) if noise.highpass > 0 else 0.0
    smooth = floor = 0.0
    out = []
    for i in range(count):
        t = i / rate
        smooth += low * (source.uniform(-1.0, 1.0) - smooth)
        floor += high * (smooth - floor)
        level = min(1.0, t / noise.attack)
        if noise.decay > 0:
            level *= math.exp(-t / noise.decay)
        if t > noise.length:
            level *= max(0.0, 1.0 - (t - noise.length) / 0.05)
        out.append(noise.gain * level * (smooth - floor))
    return out


def render_bed(size, cutoff, gain, rate):
    """Low rumble around the ring: noise through a low-pass run over the ring twice, so the
    filter's state where the ring closes is the state it had at the start."""
    source = random.Random(99)
    noise = [source.uniform(-1.0, 1.0) for _ in range(size)]
    coefficient = one_pole(cutoff, rate)
    state = 0.0
    out = [0.0] * size
    for _ in range(2):
        for i in range(size):
            state += coefficient * (noise[i] - state)
            out[i] = state
    # A slow swell with a whole number of cycles around the ring.
    return [gain * value * (0.8 + 0.2 * math.sin(2.0 * math.pi * 2 * i / size)) for i, value in enumerate(out)]


def render(sound):
    rate = sound.rate
    parts = []
    end = 0
    for event in sound.events:
        samples = render_note(event, rate) if isinstance(event, Note) else render_noise(event, rate)
        start = int(round(event.start * rate))
        parts.append((start, samples))
        end = max(end, start + len(samples))
    ring = sound.loop_blocks > 0
    size = sound.loop_blocks * BLOCK_SAMPLES if ring else -(-end // BLOCK_SAMPLES) * BLOCK_SAMPLES
    buffer = render_bed(size, *sound.bed, rate) if sound.bed else [0.0] * size
    for start, samples in parts:
        place(buffer, start, samples, ring)
    return buffer


# ---------------------------------------------------------------- loudness

def decibels(value):
    return 20.0 * math.log10(value) if value > 0 else -math.inf


def short_term_rms(samples, rate):
    window = max(1, int(WINDOW_SECONDS * rate))
    loudest = 0.0
    total = 0.0
    squares = [value * value for value in samples]
    for i, square in enumerate(squares):
        total += square
        if i >= window:
            total -= squares[i - window]
        loudest = max(loudest, total)
    return math.sqrt(max(0.0, loudest) / window)


def level(samples, sound):
    """Scales the sound to its group's short-term loudness, never above the peak limit."""
    gain = 10.0 ** (TARGETS[sound.group] / 20.0) / short_term_rms(samples, sound.rate)
    peak = max(abs(value) for value in samples)
    gain = min(gain, PEAK_LIMIT / peak)
    return [value * gain for value in samples]


def to_int16(samples):
    return [max(-32768, min(32767, int(round(value * 32767.0)))) for value in samples]


# ---------------------------------------------------------------- IMA ADPCM

STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66,
    73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449,
    494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272,
    2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493,
    10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
]
INDEX_SHIFT = [-1, -1, -1, -1, 2, 4, 6, 8]


class AdpcmState:
    def __init__(self, predictor, index):
        self.predictor = predictor
        self.index = index

    def step(self, nibble):
        """Decodes one nibble, moving the state as a decoder does."""
        step = STEPS[self.index]
        delta = step >> 3
        if nibble & 4:
            delta += step
        if nibble & 2:
            delta += step >> 1
        if nibble & 1:
            delta += step >> 2
        self.predictor += -delta if nibble & 8 else delta
        self.predictor = max(-32768, min(32767, self.predictor))
        self.index = max(0, min(88, self.index + INDEX_SHIFT[nibble & 7]))
        return self.predictor

    def encode(self, sample):
        """The nibble whose decoded value comes closest to `sample`; moves the state."""
        step = STEPS[self.index]
        difference = sample - self.predictor
        nibble = 8 if difference < 0 else 0
        difference = abs(difference)
        for bit, part in ((4, step), (2, step >> 1), (1, step >> 2)):
            if difference >= part:
                nibble |= bit
                difference -= part
        self.step(nibble)
        return nibble


def encode_adpcm(samples):
    """Blocks of BLOCK_SAMPLES samples (the count must be a whole number of blocks)."""
    data = bytearray()
    index = 0
    for first in range(0, len(samples), BLOCK_SAMPLES):
        block = samples[first:first + BLOCK_SAMPLES]
        state = AdpcmState(block[0], index)
        data += struct.pack("<hBB", block[0], index, 0)
        nibbles = [state.encode(value) for value in block[1:]]
        data += bytes(low | (high << 4) for low, high in zip(nibbles[0::2], nibbles[1::2]))
        index = state.index
    return bytes(data)


def decode_adpcm(data):
    out = []
    for first in range(0, len(data), BLOCK_BYTES):
        predictor, index, _ = struct.unpack_from("<hBB", data, first)
        state = AdpcmState(predictor, index)
        out.append(predictor)
        for byte in data[first + 4:first + BLOCK_BYTES]:
            out.append(state.step(byte & 15))
            out.append(state.step(byte >> 4))
    return out


def wav_bytes(data, rate, frames):
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, rate * BLOCK_BYTES // BLOCK_SAMPLES, BLOCK_BYTES, 4, 2,
                      BLOCK_SAMPLES)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    chunks += b"fact" + struct.pack("<II", 4, frames)
    chunks += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


# ---------------------------------------------------------------- output

def seam_report(decoded):
    """The step across the loop's seam against the largest step inside it."""
    steps = sorted(abs(decoded[i + 1] - decoded[i]) for i in range(len(decoded) - 1))
    return abs(decoded[0] - decoded[-1]), steps[-1], steps[len(steps) * 999 // 1000]


def main(arguments):
    report = "--report" in arguments
    folders = [argument for argument in arguments if not argument.startswith("--")]
    out_dir = folders[0] if folders else ROOT
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for sound in SOUNDS:
        samples = to_int16(level(render(sound), sound))
        data = encode_adpcm(samples)
        file_bytes = wav_bytes(data, sound.rate, len(samples))
        with open(os.path.join(out_dir, sound.name + ".wav"), "wb") as out:
            out.write(file_bytes)
        total += len(file_bytes)
        if report:
            decoded = [value / 32768.0 for value in decode_adpcm(data)]
            rms = math.sqrt(sum(value * value for value in decoded) / len(decoded))
            line = (f"{sound.name:13s} {len(file_bytes) / 1024:6.1f} KB {len(decoded) / sound.rate:6.2f} s  "
                    f"peak {decibels(max(abs(v) for v in decoded)):6.1f} dBFS  RMS {decibels(rms):6.1f} dBFS  "
                    f"loudest 50 ms {decibels(short_term_rms(decoded, sound.rate)):6.1f} dBFS")
            if sound.loop_blocks:
                seam, largest, typical = seam_report(decode_adpcm(data))
                line += f"  seam step {seam} (largest step {largest}, 99.9% under {typical})"
            print(line)
    if report:
        print(f"total {total / 1024:.1f} KB")


if __name__ == "__main__":
    main(sys.argv[1:])
