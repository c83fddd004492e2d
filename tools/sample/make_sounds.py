#!/usr/bin/python3
"""Writes the sample's sounds: the effects in sample/td/data/sound/, the four music tracks in
sample/td/data/music/ and the sound sheet sample/td/sounds_sheet.csv that gives every tag the game plays
its effect.

Each effect is a short list of layers drawn with sox's synth; each track a few voices of notes on a beat
grid, mixed, given a little room and wrapped so that its reverb tail sounds at its start: a track played
over and over has no seam. The numbered tags come from the sample's sheets (towers, units, ammunition,
spells): a record this script cannot voice stops it with its name.

Reproducible: sox runs without dither and with its repeatable random numbers, oggenc with a fixed serial
number, so running it twice gives the same bytes. Needs sox and oggenc (Debian sox, vorbis-tools).
Usage: tools/sample/make_sounds.py
"""

import csv
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SAMPLE = os.path.join(ROOT, "sample", "td")
RATE = 44100

# Effects: name -> (level of the peak in dBFS, layers). A layer is (start s, length s, synth source,
# effects): one sox synth voice, placed at its start.
EFFECTS = {
    # the interface
    "click": (-6, [(0, 0.05, "sine 1400", "fade q 0.002 0.05 0.045")]),
    "menu_open": (-8, [(0, 0.12, "sine 520:1040", "fade q 0.004 0.12 0.08"),
                       (0.05, 0.1, "sine 1560", "fade q 0.004 0.1 0.08 vol 0.4")]),
    "menu_close": (-8, [(0, 0.12, "sine 1040:520", "fade q 0.004 0.12 0.08"),
                        (0.05, 0.1, "sine 390", "fade q 0.004 0.1 0.08 vol 0.4")]),
    "buy_spot": (-6, [(0, 0.09, "triangle 1319", "fade q 0.002 0.09 0.06"),
                      (0.08, 0.25, "triangle 1760", "fade q 0.002 0.25 0.22"),
                      (0.08, 0.25, "sine 2637", "fade q 0.002 0.25 0.22 vol 0.3")]),
    "build": (-4, [(0, 0.3, "pluck 98", "fade 0 0.3 0.25"),
                   (0, 0.08, "brownnoise", "lowpass 900 fade 0 0.08 0.07"),
                   (0.14, 0.25, "pluck 131", "fade 0 0.25 0.2 vol 0.8"),
                   (0.14, 0.07, "brownnoise", "lowpass 1200 fade 0 0.07 0.06 vol 0.7")]),
    "upgrade": (-5, [(0, 0.3, "pluck 523", "fade 0 0.3 0.2"),
                     (0.07, 0.3, "pluck 659", "fade 0 0.3 0.2"),
                     (0.14, 0.3, "pluck 784", "fade 0 0.3 0.2"),
                     (0.21, 0.5, "pluck 1047", "fade 0 0.5 0.4"),
                     (0.21, 0.5, "sine 2093", "fade q 0.01 0.5 0.45 vol 0.25")]),
    "sell": (-6, [(0, 0.12, "triangle 1760", "fade q 0.002 0.12 0.1"),
                  (0.09, 0.12, "triangle 1480", "fade q 0.002 0.12 0.1"),
                  (0.18, 0.3, "triangle 1175", "fade q 0.002 0.3 0.27")]),
    "win": (-3, [(0, 0.18, "square 523", "lowpass 2000 fade q 0.01 0.18 0.05 vol 0.5"),
                 (0.18, 0.18, "square 659", "lowpass 2000 fade q 0.01 0.18 0.05 vol 0.5"),
                 (0.36, 0.18, "square 784", "lowpass 2000 fade q 0.01 0.18 0.05 vol 0.5"),
                 (0.54, 1.1, "square 1047", "lowpass 2000 fade q 0.01 1.1 0.8 vol 0.5"),
                 (0.54, 1.1, "triangle 523", "fade q 0.01 1.1 0.8 vol 0.6"),
                 (0.54, 1.1, "triangle 659", "fade q 0.01 1.1 0.8 vol 0.5")]),
    "lose": (-4, [(0, 0.3, "sawtooth 392", "lowpass 1200 fade q 0.01 0.3 0.1 vol 0.5"),
                  (0.3, 0.3, "sawtooth 370", "lowpass 1200 fade q 0.01 0.3 0.1 vol 0.5"),
                  (0.6, 0.3, "sawtooth 349", "lowpass 1200 fade q 0.01 0.3 0.1 vol 0.5"),
                  (0.9, 1.0, "sawtooth 330", "lowpass 900 tremolo 5 40 fade q 0.01 1.0 0.8 vol 0.5"),
                  (0.9, 1.0, "triangle 165", "fade q 0.01 1.0 0.8 vol 0.6")]),
    "teleport": (-6, [(0, 0.45, "sine 300:2400", "tremolo 18 60 fade q 0.02 0.45 0.2"),
                      (0, 0.45, "pinknoise", "bandpass 2500 2q fade q 0.1 0.45 0.3 vol 0.3")]),
    # spells
    "meteor": (-2, [(0, 0.5, "brownnoise", "lowpass 1500 fade q 0.3 0.5 0.05 vol 0.6"),
                    (0.45, 0.9, "brownnoise", "lowpass 500 fade 0 0.9 0.8"),
                    (0.45, 0.8, "sine 70:35", "fade 0 0.8 0.7")]),
    "frost": (-5, [(0, 0.9, "sine 2093", "tremolo 12 50 fade q 0.02 0.9 0.7 vol 0.5"),
                   (0.05, 0.85, "sine 2637", "tremolo 9 50 fade q 0.02 0.85 0.7 vol 0.4"),
                   (0.1, 0.8, "sine 3136", "tremolo 7 50 fade q 0.02 0.8 0.7 vol 0.3"),
                   (0, 0.6, "whitenoise", "highpass 6000 fade q 0.05 0.6 0.5 vol 0.15")]),
    "roots": (-4, [(0, 0.9, "sawtooth 65:55", "lowpass 400 tremolo 14 70 fade q 0.05 0.9 0.4"),
                   (0.1, 0.6, "brownnoise", "lowpass 700 tremolo 20 80 fade q 0.05 0.6 0.4 vol 0.5")]),
    "plague": (-5, [(0, 0.9, "pinknoise", "bandpass 700 3q tremolo 9 90 fade q 0.05 0.9 0.5"),
                    (0, 0.9, "sine 110:90", "tremolo 4 60 fade q 0.05 0.9 0.5 vol 0.5")]),
    "rally": (-4, [(0, 0.18, "sine 110:45", "fade q 0.002 0.18 0.15"),
                   (0.2, 0.18, "sine 110:45", "fade q 0.002 0.18 0.15"),
                   (0.3, 0.7, "sawtooth 262", "lowpass 1500 fade q 0.05 0.7 0.4 vol 0.4"),
                   (0.3, 0.7, "sawtooth 392", "lowpass 1500 fade q 0.05 0.7 0.4 vol 0.3")]),
    # towers
    "dart_shot": (-9, [(0, 0.14, "pluck 330", "fade 0 0.14 0.12"),
                       (0, 0.05, "whitenoise", "highpass 3000 fade 0 0.05 0.045 vol 0.4")]),
    "venom_shot": (-9, [(0, 0.14, "pluck 294", "fade 0 0.14 0.12"),
                        (0.02, 0.18, "whitenoise", "bandpass 4500 2q fade q 0.02 0.18 0.15 vol 0.4")]),
    "falcon_shot": (-9, [(0, 0.14, "pluck 392", "fade 0 0.14 0.12"),
                         (0.03, 0.2, "sine 1800:2600", "fade q 0.02 0.2 0.15 vol 0.35")]),
    "cannon_shot": (-6, [(0, 0.35, "brownnoise", "lowpass 400 fade 0 0.35 0.3"),
                         (0, 0.3, "sine 90:40", "fade 0 0.3 0.25 vol 0.8")]),
    "quake_shot": (-5, [(0, 0.5, "brownnoise", "lowpass 250 fade 0 0.5 0.45"),
                        (0, 0.5, "sine 60:30", "tremolo 11 50 fade 0 0.5 0.45")]),
    "anchor_shot": (-6, [(0, 0.3, "brownnoise", "lowpass 450 fade 0 0.3 0.25"),
                         (0.04, 0.3, "pluck 587", "fade 0 0.3 0.25 vol 0.5"),
                         (0.04, 0.3, "pluck 880", "fade 0 0.3 0.25 vol 0.4")]),
    "fire_shot": (-8, [(0, 0.3, "pinknoise", "bandpass 1200 1q fade q 0.05 0.3 0.22")]),
    "pyre_shot": (-7, [(0, 0.45, "pinknoise", "bandpass 700 1q fade q 0.08 0.45 0.3"),
                       (0, 0.45, "brownnoise", "lowpass 300 fade q 0.08 0.45 0.3 vol 0.5")]),
    "coin_shot": (-7, [(0, 0.25, "sine 2637", "fade l 0.002 0.25 0.24"),
                       (0.06, 0.3, "sine 3136", "fade l 0.002 0.3 0.29 vol 0.8")]),
    "banner_shot": (-8, [(0, 0.4, "sawtooth 196", "lowpass 900 fade q 0.04 0.4 0.2 vol 0.6"),
                         (0, 0.4, "sawtooth 294", "lowpass 900 fade q 0.04 0.4 0.2 vol 0.4")]),
    "warp_shot": (-7, [(0, 0.3, "square 900:200", "lowpass 3000 tremolo 25 60 fade q 0.01 0.3 0.2 vol 0.5")]),
    # ammunition
    "arrow_hit": (-11, [(0, 0.06, "brownnoise", "lowpass 1500 fade 0 0.06 0.055"),
                        (0, 0.08, "pluck 196", "fade 0 0.08 0.07 vol 0.6")]),
    "venom_hit": (-11, [(0, 0.15, "whitenoise", "bandpass 3500 3q fade 0 0.15 0.13")]),
    "shell_hit": (-6, [(0, 0.45, "brownnoise", "lowpass 700 fade 0 0.45 0.42"),
                       (0, 0.35, "sine 80:35", "fade 0 0.35 0.3 vol 0.8")]),
    "quake_hit": (-5, [(0, 0.7, "brownnoise", "lowpass 220 tremolo 9 60 fade 0 0.7 0.65"),
                       (0, 0.6, "sine 50:28", "fade 0 0.6 0.55")]),
    "anchor_hit": (-7, [(0, 0.3, "pluck 440", "fade 0 0.3 0.28 vol 0.7"),
                        (0, 0.3, "pluck 659", "fade 0 0.3 0.28 vol 0.5"),
                        (0, 0.15, "brownnoise", "lowpass 800 fade 0 0.15 0.13")]),
    "fire_hit": (-9, [(0, 0.3, "pinknoise", "bandpass 2500 1q tremolo 30 60 fade 0 0.3 0.28")]),
    "warp_hit": (-8, [(0, 0.25, "sine 2000:400", "tremolo 30 70 fade q 0.005 0.25 0.2")]),
    # enemies
    "hit_flesh": (-14, [(0, 0.07, "brownnoise", "lowpass 600 fade 0 0.07 0.06")]),
    "hit_armor": (-14, [(0, 0.1, "pluck 740", "fade 0 0.1 0.09"),
                        (0, 0.04, "whitenoise", "highpass 2500 fade 0 0.04 0.035 vol 0.4")]),
    "hit_stone": (-13, [(0, 0.08, "brownnoise", "lowpass 300 fade 0 0.08 0.07"),
                        (0, 0.08, "pluck 147", "fade 0 0.08 0.07 vol 0.6")]),
    "hit_ghost": (-15, [(0, 0.12, "sine 880:660", "tremolo 30 50 fade q 0.005 0.12 0.1")]),
    "hit_scale": (-14, [(0, 0.08, "pinknoise", "bandpass 1000 2q fade 0 0.08 0.07")]),
    "die_small": (-9, [(0, 0.25, "square 700:250", "lowpass 1800 fade q 0.005 0.25 0.15 vol 0.5")]),
    "die_grunt": (-8, [(0, 0.4, "sawtooth 220:110", "lowpass 900 fade q 0.01 0.4 0.25 vol 0.6"),
                       (0.2, 0.2, "brownnoise", "lowpass 500 fade 0 0.2 0.18 vol 0.6")]),
    "die_beast": (-8, [(0, 0.35, "sawtooth 440:200", "lowpass 1400 tremolo 18 40 fade q 0.01 0.35 0.2 vol 0.5")]),
    "die_flyer": (-8, [(0, 0.5, "triangle 900:300", "tremolo 12 50 fade q 0.01 0.5 0.35"),
                       (0.3, 0.2, "brownnoise", "lowpass 600 fade 0 0.2 0.18 vol 0.7")]),
    "die_ghost": (-9, [(0, 0.6, "sine 660:220", "tremolo 6 60 fade q 0.05 0.6 0.5"),
                       (0, 0.6, "sine 990:330", "tremolo 6 60 fade q 0.05 0.6 0.5 vol 0.4")]),
    "die_golem": (-6, [(0, 0.6, "brownnoise", "lowpass 350 tremolo 16 70 fade 0 0.6 0.5"),
                       (0, 0.5, "sine 70:40", "fade 0 0.5 0.45 vol 0.7")]),
    "die_keg": (-4, [(0, 0.7, "brownnoise", "lowpass 900 fade 0 0.7 0.65"),
                     (0, 0.5, "whitenoise", "lowpass 3000 fade 0 0.5 0.45 vol 0.5"),
                     (0, 0.5, "sine 60:30", "fade 0 0.5 0.45")]),
}

# The fixed tags and their effects.
FIXED_TAGS = [
    ("simple", "click"), ("buildTower", "build"), ("upgradeTower", "upgrade"), ("sellTower", "sell"),
    ("buySpot", "buy_spot"), ("context_in", "menu_open"), ("context_out", "menu_close"), ("winSound", "win"),
    ("loseSound", "lose"), ("teleportEnemy", "teleport"),
]
# Numbered tags: the record's picture (towers, units), hit effect (ammunition) or name (spells) -> effect.
TOWER_SHOTS = {
    "dart_1": "dart_shot", "dart_2": "dart_shot", "dart_3": "dart_shot", "dart_venom": "venom_shot",
    "dart_falcon": "falcon_shot", "cannon_1": "cannon_shot", "cannon_2": "cannon_shot", "cannon_3": "cannon_shot",
    "cannon_quake": "quake_shot", "cannon_anchor": "anchor_shot", "brazier_1": "fire_shot",
    "brazier_2": "fire_shot", "brazier_3": "fire_shot", "brazier_pyre": "pyre_shot", "brazier_breath": "pyre_shot",
    "treasury_1": "coin_shot", "treasury_2": "coin_shot", "treasury_3": "coin_shot", "banner": "banner_shot",
    "obelisk": "warp_shot",
}
AMMO_HITS = {
    "arrow_hit": "arrow_hit", "falcon_hit": "arrow_hit", "venom_hit": "venom_hit", "shell_hit": "shell_hit",
    "quake_hit": "quake_hit", "anchor_hit": "anchor_hit", "fire_hit": "fire_hit", "pyre_hit": "fire_hit",
    "flame_hit": "fire_hit", "warp_hit": "warp_hit",
}
UNIT_SOUNDS = {  # picture -> (hit, death)
    "imp": ("hit_flesh", "die_small"), "goblin": ("hit_flesh", "die_small"), "wolf": ("hit_flesh", "die_beast"),
    "wyvern": ("hit_scale", "die_flyer"), "orc": ("hit_flesh", "die_grunt"), "shaman": ("hit_flesh", "die_grunt"),
    "monk": ("hit_flesh", "die_grunt"), "troll": ("hit_flesh", "die_grunt"), "ghost": ("hit_ghost", "die_ghost"),
    "veilweaver": ("hit_ghost", "die_ghost"), "dragon": ("hit_scale", "die_flyer"),
    "hatchling": ("hit_scale", "die_small"), "broodmother": ("hit_scale", "die_flyer"),
    "drummer": ("hit_flesh", "die_grunt"), "powderkeg": ("hit_armor", "die_keg"),
    "necromancer": ("hit_flesh", "die_grunt"), "saboteur": ("hit_flesh", "die_small"),
    "hexer": ("hit_flesh", "die_grunt"), "icegolem": ("hit_stone", "die_golem"),
    "stonegolem": ("hit_stone", "die_golem"), "salamander": ("hit_scale", "die_beast"),
    "warlord": ("hit_armor", "die_grunt"), "dreadknight": ("hit_armor", "die_grunt"),
    "plaguebearer": ("hit_flesh", "die_grunt"), "stormwyvern": ("hit_scale", "die_flyer"),
    "risen": ("hit_armor", "die_small"),
}
SPELL_CASTS = {"meteor": "meteor", "frost": "frost", "roots": "roots", "plague": "plague", "rally": "rally"}
GROUPS = {"fixed": 0, "tower": 1, "ammo": 2, "enemy": 3, "spell": 4}

# Music: name -> beats per minute, bars, and voices. A voice is (instrument, level, notes); a note is
# (bar, beat, length in beats, MIDI note). Chords and arpeggios are written out by the helpers below.
def chord_voices(progression, beats_per_chord):
    """Three pad voices holding each chord (a list of MIDI triads) for its bars."""
    voices = [[], [], []]
    for index, triad in enumerate(progression):
        bar, beat = divmod(index * beats_per_chord, 4)
        for voice, note in zip(voices, triad):
            voice.append((bar, beat, beats_per_chord, note))
    return voices


def arpeggio(progression, beats_per_chord, pattern, step=0.5):
    """One voice walking the chord tones (indices into the triad, 3 = the root an octave up)."""
    notes = []
    for index, triad in enumerate(progression):
        tones = list(triad) + [triad[0] + 12]
        start = index * beats_per_chord
        for n in range(int(beats_per_chord / step)):
            bar, beat = divmod(start + n * step, 4)
            notes.append((int(bar), beat, step, tones[pattern[n % len(pattern)]]))
    return notes


def bass_line(progression, beats_per_chord, pattern):
    """The chord roots two octaves down; pattern holds (beat offset, length) pairs per chord."""
    notes = []
    for index, triad in enumerate(progression):
        for offset, length in pattern:
            bar, beat = divmod(index * beats_per_chord + offset, 4)
            notes.append((int(bar), beat, length, triad[0] - 24))
    return notes


def drums(bars, kick_beats, hat_beats, snare_beats=()):
    """Percussion voices repeating the same bar (their notes carry no pitch)."""
    kick = [(bar, b, 0.5, 0) for bar in range(bars) for b in kick_beats]
    hat = [(bar, b, 0.25, 0) for bar in range(bars) for b in hat_beats]
    snare = [(bar, b, 0.5, 0) for bar in range(bars) for b in snare_beats]
    return [("kick", -6, kick), ("hat", -20, hat)] + ([("snare", -14, snare)] if snare else [])


AM, F, C, G = [57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62]
MENU_CHORDS = [AM, F, C, G, AM, F, G, G]
D, A, Bm, Em = [62, 66, 69], [57, 61, 64], [59, 62, 66], [52, 55, 59]
INGAME_CHORDS = [D, Bm, G, A, D, Bm, Em, A]
EM, CM, DM, B7 = [52, 55, 59], [48, 52, 55], [50, 54, 57], [47, 51, 54]
INGAME2_CHORDS = [EM, CM, DM, B7, EM, CM, DM, EM]
CMIN, AB, BB, GM = [48, 51, 55], [44, 48, 51], [46, 50, 53], [43, 47, 50]
INGAME3_CHORDS = [CMIN, AB, BB, GM, CMIN, AB, GM, GM]

MUSIC = {
    "main_menu": (84, 8, [
        ("pad", -16, v) for v in chord_voices(MENU_CHORDS, 4)] + [
        ("pluck", -12, arpeggio(MENU_CHORDS, 4, [0, 1, 2, 3, 2, 1, 2, 1])),
        ("bass", -12, bass_line(MENU_CHORDS, 4, [(0, 2), (2, 2)])),
        ("bell", -18, [(0, 0, 2, 76), (0, 2, 2, 72), (1, 0, 4, 72), (2, 0, 2, 72), (2, 2, 2, 74),
                       (3, 0, 4, 71), (4, 0, 2, 76), (4, 2, 2, 79), (5, 0, 4, 77), (6, 0, 2, 74),
                       (6, 2, 2, 71), (7, 0, 3, 74)]),
    ]),
    "ingame": (112, 8, [
        ("pad", -20, v) for v in chord_voices(INGAME_CHORDS, 4)] + [
        ("pluck", -13, arpeggio(INGAME_CHORDS, 4, [0, 2, 1, 2, 3, 2, 1, 2])),
        ("bass", -10, bass_line(INGAME_CHORDS, 4, [(0, 1), (1.5, 0.5), (2, 1), (3, 1)])),
        ("lead", -17, [(0, 0, 1, 74), (0, 1, 1, 76), (0, 2, 2, 78), (1, 0, 2, 74), (1, 2, 2, 71),
                       (2, 0, 1, 74), (2, 1, 1, 71), (2, 2, 2, 67), (3, 0, 3, 69), (4, 0, 1, 78),
                       (4, 1, 1, 76), (4, 2, 2, 74), (5, 0, 2, 71), (5, 2, 2, 74), (6, 0, 2, 76),
                       (6, 2, 2, 71), (7, 0, 3, 73)]),
    ] + drums(8, [0, 2, 2.5], [0.5, 1.5, 2.5, 3.5], [1, 3])),
    "ingame2": (100, 8, [
        ("pad", -18, v) for v in chord_voices(INGAME2_CHORDS, 4)] + [
        ("pluck", -13, arpeggio(INGAME2_CHORDS, 4, [0, 1, 2, 1, 3, 1, 2, 1])),
        ("bass", -10, bass_line(INGAME2_CHORDS, 4, [(0, 1.5), (1.5, 0.5), (2, 2)])),
        ("lead", -17, [(0, 0, 2, 71), (0, 2, 1, 67), (0, 3, 1, 71), (1, 0, 2, 72), (1, 2, 2, 67),
                       (2, 0, 2, 74), (2, 2, 1, 72), (2, 3, 1, 69), (3, 0, 4, 71), (4, 0, 2, 76),
                       (4, 2, 2, 71), (5, 0, 2, 72), (5, 2, 2, 76), (6, 0, 2, 74), (6, 2, 2, 69),
                       (7, 0, 3, 71)]),
    ] + drums(8, [0, 2], [1, 3], [1, 3])),
    "ingame3": (120, 8, [
        ("pad", -19, v) for v in chord_voices(INGAME3_CHORDS, 4)] + [
        ("pluck", -13, arpeggio(INGAME3_CHORDS, 4, [0, 1, 2, 3, 0, 1, 2, 3], step=0.5)),
        ("bass", -9, bass_line(INGAME3_CHORDS, 4, [(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 0.5),
                                                    (2.5, 0.5), (3, 0.5), (3.5, 0.5)])),
        ("lead", -17, [(0, 0, 1.5, 72), (0, 1.5, 0.5, 74), (0, 2, 2, 75), (1, 0, 2, 72), (1, 2, 2, 68),
                       (2, 0, 1.5, 70), (2, 1.5, 0.5, 72), (2, 2, 2, 74), (3, 0, 4, 71), (4, 0, 1.5, 75),
                       (4, 1.5, 0.5, 74), (4, 2, 2, 72), (5, 0, 2, 68), (5, 2, 2, 72), (6, 0, 2, 71),
                       (6, 2, 2, 67), (7, 0, 3, 67)]),
    ] + drums(8, [0, 1.5, 2, 3.5], [0.5, 1, 1.5, 2.5, 3, 3.5], [1, 3])),
}


def sox(*args):
    subprocess.run(["sox", "-D", "-R", "-V2"] + [str(a) for a in args], check=True)


# Intermediate files hold floats, so that sums louder than full scale are not clipped before the last gain.
FLOAT = ["-e", "floating-point", "-b", "32"]


def synth(out, length, source, effects=""):
    # Half scale first: sox filters the samples as integers, and a filter's overshoot would clip.
    sox("-r", RATE, "-c", 1, "-n", *FLOAT, out, "synth", length, *source.split(), "vol", "0.5", *effects.split())


def silence(out, samples):
    sox("-r", RATE, "-c", 1, "-n", *FLOAT, out, "trim", "0", f"{samples}s")


def mix(out, inputs, effects=""):
    """The inputs summed at equal weights (1/n each, so the sum never clips); the effects set the level."""
    args = ["-m"] if len(inputs) > 1 else []
    for name in inputs:
        args += ["-v", f"{1 / len(inputs):.6f}", name] if len(inputs) > 1 else [name]
    sox(*args, *FLOAT, out, *effects.split())


def encode(wav, ogg, quality):
    """16-bit samples (no dither) into Ogg Vorbis with a fixed stream serial number."""
    pcm = wav[:-4] + "_pcm.wav"
    sox(wav, "-e", "signed", "-b", 16, pcm)
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "1", "-o", ogg, pcm], check=True)


def make_effect(tmp, name, level, layers, out_dir):
    parts = []
    for index, (start, seconds, source, effects) in enumerate(layers):
        part = os.path.join(tmp, f"{name}_{index}.wav")
        synth(part, seconds, source, f"{effects} pad {start}")
        parts.append(part)
    wav = os.path.join(tmp, f"{name}.wav")
    mix(wav, parts, f"gain -n {level}")
    encode(wav, os.path.join(out_dir, f"{name}.ogg"), 2)


def frequency(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def instrument_note(instrument, samples, midi):
    """The synth source and effects of one note of the instrument lasting that many samples."""
    f = frequency(midi)
    seconds = samples / RATE
    s = f"{samples}s"
    release = f"{min(0.25, seconds / 2):.6f}"
    half = f"{seconds / 2:.6f}"
    most = f"{seconds * 0.85:.6f}"
    return {
        "pad": (f"triangle {f:.3f}", f"lowpass 1400 fade q {min(0.3, seconds / 3):.6f} {s} {half}"),
        "pluck": (f"pluck {f:.3f}", f"fade 0 {s} {release}"),
        "bass": (f"triangle {f:.3f}", f"fade q 0.01 {s} {release}"),
        "bell": (f"sine {f:.3f}", f"fade l 0.005 {s} {most}"),
        "lead": (f"square {f:.3f}", f"lowpass 1600 fade q 0.02 {s} {release}"),
        "kick": ("sine 110:45", f"fade q 0.002 {s} {most}"),
        "hat": ("whitenoise", f"highpass 7000 fade 0 {s} {most}"),
        "snare": ("whitenoise", f"bandpass 1800 1q fade 0 {s} {most}"),
    }[instrument]


def make_voice(tmp, name, instrument, level, notes, beat_samples, total_samples):
    """A voice as one file: its notes in time order with silence between them (notes never overlap)."""
    pieces = []
    at = 0
    for index, (bar, beat, length, midi) in enumerate(sorted(notes)):
        start = round((bar * 4 + beat) * beat_samples)
        if start < at:
            raise ValueError(f"{name}: overlapping notes at bar {bar} beat {beat}")
        if start > at:
            gap = os.path.join(tmp, f"{name}_gap{index}.wav")
            silence(gap, start - at)
            pieces.append(gap)
        samples = round(length * beat_samples)
        note = os.path.join(tmp, f"{name}_n{index}.wav")
        source, effects = instrument_note(instrument, samples, midi)
        synth(note, f"{samples}s", source, effects)
        pieces.append(note)
        at = start + samples
    if at > total_samples:
        raise ValueError(f"{name}: the last note runs past the end of the track")
    if at < total_samples:
        tail = os.path.join(tmp, f"{name}_end.wav")
        silence(tail, total_samples - at)
        pieces.append(tail)
    voice = os.path.join(tmp, f"{name}.wav")
    sox(*pieces, *FLOAT, voice, "gain", level)
    return voice


def make_track(tmp, name, bpm, bars, voices, out_dir):
    beat_samples = RATE * 60.0 / bpm
    total = round(bars * 4 * beat_samples)
    files = [make_voice(tmp, f"{name}_v{i}", instrument, level, notes, beat_samples, total)
             for i, (instrument, level, notes) in enumerate(voices)]
    # The room's tail past the end is laid over the start, so the track repeats without a seam.
    roomy = os.path.join(tmp, f"{name}_room.wav")
    mix(roomy, files, "pad 0 3 reverb 40 50 60")
    body = os.path.join(tmp, f"{name}_body.wav")
    tail = os.path.join(tmp, f"{name}_tail.wav")
    sox(roomy, body, "trim", "0", f"{total}s")
    sox(roomy, tail, "trim", f"{total}s")
    looped = os.path.join(tmp, f"{name}.wav")
    # Both ends meet silence within a few milliseconds: the next round starts up to a frame later.
    mix(looped, [body, tail], "fade q 0.005 0 0.005 gain -n -3")
    encode(looped, os.path.join(out_dir, f"{name}.ogg"), 1)


def read_sheet(name):
    """The rows of a unit sheet as dictionaries keyed by its header."""
    with open(os.path.join(SAMPLE, name), newline="", encoding="utf-8") as sheet:
        rows = list(csv.reader(sheet, delimiter=";"))
    header = rows[0]
    return [dict(zip(header, row)) for row in rows[1:] if row]


def voiced(table, key, what):
    if key not in table:
        sys.exit(f"make_sounds: no sound for {what} '{key}'; add it to the tables")
    return table[key]


def sheet_rows():
    """The sound sheet's rows (tag, effect, group) for every tag the sample's records reach."""
    rows = [(tag, effect, GROUPS["fixed"]) for tag, effect in FIXED_TAGS]
    with open(os.path.join(SAMPLE, "spells_sheet.csv"), encoding="utf-8") as sheet:
        for line in sheet:
            fields = [f.strip() for f in line.split(";")]
            if len(fields) >= 5 and not fields[0].startswith("#"):
                rows.append((f"spell{fields[4]}", voiced(SPELL_CASTS, fields[0], "spell"), GROUPS["spell"]))
    for record in read_sheet("towers_sheet.csv"):
        rows.append((f"tower{record['id']}shot", voiced(TOWER_SHOTS, record["psd"], "tower"), GROUPS["tower"]))
    for record in read_sheet("ammo_sheet.csv"):
        if record["type"] == "2" and record["onHit"]:
            rows.append((f"ammo{record['id']}hit", voiced(AMMO_HITS, record["onHit"], "hit"), GROUPS["ammo"]))
    for record in read_sheet("units_sheet.csv"):
        hit, death = voiced(UNIT_SOUNDS, record["psd"], "unit")
        rows.append((f"enemy{record['id']}hit", hit, GROUPS["enemy"]))
        rows.append((f"enemy{record['id']}die", death, GROUPS["enemy"]))
    return rows


def write_sheet(rows):
    with open(os.path.join(SAMPLE, "sounds_sheet.csv"), "w", encoding="utf-8", newline="\n") as sheet:
        sheet.write("# tag;file below td/data/sound/;volume;group;unused\n")
        for tag, effect, group in rows:
            sheet.write(f"{tag};{effect}.ogg;1;{group};0\n")


def fresh_folder(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def main():
    rows = sheet_rows()
    used = {effect for _, effect, _ in rows}
    unused = sorted(set(EFFECTS) - used)
    if unused:
        sys.exit(f"make_sounds: effects no tag plays: {', '.join(unused)}")
    sounds = fresh_folder(os.path.join(SAMPLE, "data", "sound"))
    music = fresh_folder(os.path.join(SAMPLE, "data", "music"))
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(EFFECTS):
            level, layers = EFFECTS[name]
            make_effect(tmp, name, level, layers, sounds)
        for name in sorted(MUSIC):
            bpm, bars, voices = MUSIC[name]
            make_track(tmp, name, bpm, bars, voices, music)
    write_sheet(rows)


if __name__ == "__main__":
    main()
