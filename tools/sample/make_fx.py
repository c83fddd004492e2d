#!/usr/bin/python3
"""Writes the particle effects of the sample: sample/td/fx/fx2.ptc and its atlas sample/td/fx/fx2.png.

The atlas holds white shapes with their coverage in alpha (the effects colour them); the effect file
describes every emitter the game asks for by name. Reproducible: the shapes come from fixed formulas and
a seeded generator, and the PNG carries no time stamp, so two runs give the same bytes.
Usage: tools/sample/make_fx.py [output folder, default sample/td/fx]
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

ATLAS_SIZE = 256


# ---- the atlas -------------------------------------------------------------------------------------------

def radial(size, falloff):
    """A white square whose alpha is falloff(d) of the distance d (0 centre, 1 edge) from the centre."""
    image = Image.new("L", (size, size), 0)
    c = (size - 1) / 2.0
    image.putdata([max(0, min(255, int(round(255 * falloff(math.hypot(x - c, y - c) / (size / 2.0))))))
                   for y in range(size) for x in range(size)])
    return image


def glow(d):
    return math.exp(-d * d * 4.5) * max(0.0, 1.0 - d)


def dot(d):
    return max(0.0, min(1.0, (1.0 - d) * 3.0)) ** 1.5


def ring(d):
    return math.exp(-((d - 0.78) / 0.09) ** 2) * (1.0 if d < 1 else 0.0)


def bubble(d):
    rim = math.exp(-((d - 0.82) / 0.1) ** 2)
    return min(1.0, rim + 0.12 * (d < 0.85)) * (1.0 if d < 1 else 0.0)


def star(size):
    """A four-pointed glint with a soft core."""
    image = Image.new("L", (size, size), 0)
    c = (size - 1) / 2.0
    values = []
    for y in range(size):
        for x in range(size):
            dx = abs(x - c) / (size / 2.0)
            dy = abs(y - c) / (size / 2.0)
            arms = max(math.exp(-(dy / 0.06) ** 2) * max(0.0, 1 - dx),
                       math.exp(-(dx / 0.06) ** 2) * max(0.0, 1 - dy))
            core = math.exp(-(dx * dx + dy * dy) * 30)
            values.append(int(round(255 * min(1.0, arms + core))))
    image.putdata(values)
    return image


def streak(width, height):
    """A thin vertical streak, bright in the middle: stretched along a spark's motion."""
    image = Image.new("L", (width, height), 0)
    cx = (width - 1) / 2.0
    cy = (height - 1) / 2.0
    image.putdata([int(round(255 * math.exp(-((x - cx) / (width * 0.22)) ** 2) *
                             max(0.0, 1 - abs(y - cy) / (height / 2.0)) ** 0.7))
                   for y in range(height) for x in range(width)])
    return image


def blob(size, rng, lumps):
    """A soft cloud: overlapping discs, blurred."""
    image = Image.new("L", (size, size), 0)
    draw = ImageDraw.Draw(image)
    c = size / 2.0
    for _ in range(lumps):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0, size * 0.18)
        radius = rng.uniform(size * 0.16, size * 0.26)
        x = c + math.cos(a) * r
        y = c + math.sin(a) * r
        draw.ellipse([x - radius, y - radius, x + radius, y + radius], fill=rng.randint(120, 200))
    image = image.filter(ImageFilter.GaussianBlur(size * 0.08))
    mask = radial(size, lambda d: max(0.0, 1 - d) ** 0.6)
    return Image.composite(image, Image.new("L", (size, size), 0), mask)


def leaf(size):
    image = Image.new("L", (size * 4, size * 4), 0)
    draw = ImageDraw.Draw(image)
    s = size * 4
    points = []
    for i in range(41):
        t = i / 40.0
        points.append((s * 0.5 + math.sin(math.pi * t) * s * 0.22, s * 0.08 + t * s * 0.84))
    for i in range(40, -1, -1):
        t = i / 40.0
        points.append((s * 0.5 - math.sin(math.pi * t) * s * 0.22, s * 0.08 + t * s * 0.84))
    draw.polygon(points, fill=235)
    draw.line([(s * 0.5, s * 0.1), (s * 0.5, s * 0.95)], fill=150, width=max(1, s // 40))
    return image.resize((size, size), Image.LANCZOS)


def bird(width, height):
    """A gliding bird seen from below: two swept wings and a small body."""
    s = 4
    image = Image.new("L", (width * s, height * s), 0)
    draw = ImageDraw.Draw(image)
    w, h = width * s, height * s
    cx = w / 2.0
    wing = [(cx, h * 0.45), (cx - w * 0.22, h * 0.18), (cx - w * 0.48, h * 0.32), (cx - w * 0.24, h * 0.36),
            (cx, h * 0.62)]
    draw.polygon(wing, fill=255)
    draw.polygon([(2 * cx - x, y) for x, y in wing], fill=255)
    draw.ellipse([cx - w * 0.045, h * 0.3, cx + w * 0.045, h * 0.64], fill=255)
    return image.resize((width, height), Image.LANCZOS)


def flame(width, height):
    """A teardrop, round at the bottom, pointed at the top."""
    image = Image.new("L", (width, height), 0)
    cx = (width - 1) / 2.0
    values = []
    for y in range(height):
        t = y / (height - 1.0)  # 0 top, 1 bottom
        half = width * 0.46 * (math.sin(t / 0.65 * math.pi * 0.5) ** 0.9 if t < 0.65
                               else math.cos((t - 0.65) / 0.35 * math.pi * 0.5) ** 0.6)
        for x in range(width):
            d = abs(x - cx) / half if half > 0.01 else 2
            values.append(int(round(255 * max(0.0, 1 - d * d) * (0.45 + 0.55 * t))))
    image.putdata(values)
    return image.filter(ImageFilter.GaussianBlur(2.0))


def flake(size):
    s = size * 4
    image = Image.new("L", (s, s), 0)
    draw = ImageDraw.Draw(image)
    c = s / 2.0
    for k in range(6):
        a = k * math.pi / 3
        x = c + math.cos(a) * s * 0.46
        y = c + math.sin(a) * s * 0.46
        draw.line([(c, c), (x, y)], fill=255, width=s // 14)
        for f in (0.55, 0.75):
            bx = c + math.cos(a) * s * 0.46 * f
            by = c + math.sin(a) * s * 0.46 * f
            for side in (-1, 1):
                b = a + side * math.pi / 4
                draw.line([(bx, by), (bx + math.cos(b) * s * 0.12, by + math.sin(b) * s * 0.12)], fill=255,
                          width=s // 20)
    return image.resize((size, size), Image.LANCZOS)


def rock(size, rng):
    s = size * 4
    image = Image.new("L", (s, s), 0)
    draw = ImageDraw.Draw(image)
    c = s / 2.0
    points = []
    for k in range(7):
        a = k * 2 * math.pi / 7 + rng.uniform(-0.2, 0.2)
        r = s * rng.uniform(0.3, 0.46)
        points.append((c + math.cos(a) * r, c + math.sin(a) * r))
    draw.polygon(points, fill=255)
    return image.resize((size, size), Image.LANCZOS)


def feather(width, height):
    s = 4
    image = Image.new("L", (width * s, height * s), 0)
    draw = ImageDraw.Draw(image)
    w, h = width * s, height * s
    draw.ellipse([w * 0.2, h * 0.05, w * 0.8, h * 0.95], fill=220)
    draw.line([(w * 0.5, h * 0.02), (w * 0.5, h * 0.98)], fill=255, width=s)
    return image.resize((width, height), Image.LANCZOS)


def build_atlas():
    rng = random.Random(2026)
    # name: (image, x, y); laid out by hand in a 256 x 256 sheet.
    frames = [
        ("glow", radial(64, glow), 0, 0),
        ("ring", radial(64, ring), 64, 0),
        ("star", star(64), 128, 0),
        ("smoke", blob(64, rng, 7), 192, 0),
        ("smoke2", blob(64, rng, 9), 0, 64),
        ("bubble", radial(32, bubble), 64, 64),
        ("dot", radial(16, dot), 96, 64),
        ("rock", rock(16, rng), 112, 64),
        ("leaf", leaf(32), 128, 64),
        ("flake", flake(32), 160, 64),
        ("flame", flame(32, 48), 192, 64),
        ("streak", streak(16, 64), 224, 64),
        ("bird", bird(64, 32), 0, 128),
        ("feather", feather(16, 32), 64, 96),
        ("rock2", rock(16, rng), 112, 80),
        ("spark", radial(32, lambda d: math.exp(-d * d * 12)), 80, 96),
    ]
    alpha = Image.new("L", (ATLAS_SIZE, ATLAS_SIZE), 0)
    placed = {}
    for name, image, x, y in frames:
        alpha.paste(image, (x, y))
        placed[name] = (x, y, image.width, image.height)
    atlas = Image.merge("RGBA", [Image.new("L", alpha.size, 255)] * 3 + [alpha])
    return atlas, placed


# ---- the effects -----------------------------------------------------------------------------------------

def color_keys(*keys):
    return [(at, value) for at, value in keys]


def stream(frame, **attributes):
    colors = attributes.pop("colors")
    return frame, attributes, colors


def emitter(name, interval2, streams, interval1=0):
    return name, interval1, interval2, streams


def fade(rgb, peak=1.0, rise=0.1, hold=0.5):
    """Fades in over `rise` of the life, holds to `hold`, fades out to the end."""
    a = int(round(255 * peak))
    return [(0, rgb + "00"), (rise, rgb + "%02x" % a), (hold, rgb + "%02x" % a), (1, rgb + "00")]


def flash(rgb, size, life=220):
    return stream("glow", blend="add", burst=1, capacity=1, life=life, size="%d %d" % (size * 0.6, size * 1.3),
                  colors=[(0, rgb + "ff"), (1, rgb + "00")])


def sparks(rgb, count, speed, life="250 500", size="6 2", gravity="0 120", stretch=0.03, spread=360, angle=0):
    """Angle 180 is forward for a shot: shots point an effect's direction behind them."""
    return stream("streak", blend="add", burst=count, capacity=count, life=life, speed=speed, size=size,
                  gravity=gravity, drag=2, stretch=stretch, spread=spread, angle=angle, colors=fade(rgb, rise=0.02))


def puffs(rgb, count, speed, size, life="500 900", alpha=0.6, gravity="0 -20", frame="smoke", radius="0 6"):
    return stream(frame, burst=count, capacity=count, life=life, speed=speed, size=size, gravity=gravity,
                  drag=3, shape="disc", radius=radius, spin="-60 60", rotation="random", jitter=0.3,
                  colors=fade(rgb, alpha, rise=0.15, hold=0.3))


def shock(rgb, size, life=350):
    return stream("ring", blend="add", burst=1, capacity=1, life=life, size="%d %d" % (size * 0.2, size),
                  colors=[(0, rgb + "ff"), (1, rgb + "00")])


def debris(frame, rgb, count, speed, life="500 800", size="6 5"):
    return stream(frame, burst=count, capacity=count, life=life, speed=speed, size=size, gravity="0 600",
                  angle=180, spread=150, spin="-360 360", rotation="random", jitter=0.3,
                  colors=[(0, rgb + "ff"), (0.8, rgb + "ff"), (1, rgb + "00")])


def trail(frame, rgb, rate, life, size, alpha=1.0, blend="alpha", speed="0 10", gravity="0 0", stretch=0.0,
          capacity=96, spin="0 0"):
    return stream(frame, blend=blend, rate=rate, capacity=capacity, life=life, speed=speed, size=size,
                  gravity=gravity, drag=1, shape="disc", radius="0 2", stretch=stretch, spin=spin,
                  rotation="random", jitter=0.25, colors=fade(rgb, alpha, rise=0.05, hold=0.2))


def hit(name, rgb, spark_rgb, flash_size, count, speed, extra=()):
    return emitter(name, 200, [flash(rgb, flash_size), sparks(spark_rgb, count, speed)] + list(extra))


def glints(rgb, size, area, count=1):
    """Now and then a star grows, turns and fades."""
    return stream("star", blend="add", burst=count, capacity=count * 2, life="600 800", size="%d %d" % (size, 0),
                  shape="box", area=area, spin="80 120", colors=[(0, rgb + "00"), (0.35, rgb + "ff"),
                                                                 (1, rgb + "00")])


# A shot's trail plays once for as long as any flight lasts.
TRAIL = 20000

EFFECTS = [
    ("map", [
        emitter("build", 500, [
            puffs("#c2aa84", 20, "60 130", "24 56", life="700 1100", alpha=0.8, radius="6 20"),
            debris("rock", "#6e5a44", 10, "100 200", size="8 6"),
            stream("dot", blend="add", burst=10, capacity=10, life="300 600", speed="40 120", size="4 1",
                   gravity="0 80", colors=fade("#fff0c0", rise=0.05)),
        ]),
        emitter("upgrade", 900, [
            stream("star", blend="add", rate=30, to=600, burst=6, capacity=48, life="700 1100", speed="30 70",
                   angle=180, spread=70, size="14 2", shape="disc", radius="0 22", spin="-120 120",
                   gravity="0 -40", drag=1, colors=fade("#ffe27a", rise=0.1, hold=0.4)),
            shock("#ffd76a", 90, life=500),
            flash("#fff4c8", 60, life=350),
        ]),
        emitter("mg_00", 300, [
            flash("#ffb050", 110, life=300),
            sparks("#ffc070", 24, "150 320", life="300 600"),
            puffs("#5a4a44", 10, "40 90", "20 50", life="700 1200", alpha=0.65),
            shock("#ff9040", 120, life=400),
        ]),
        emitter("damage_h", 200, [
            flash("#ff3030", 70),
            sparks("#ff6050", 14, "80 200", life="200 450", size="5 1"),
            shock("#ff4040", 70, life=300),
        ]),
        # One link of a beam every 30 pixels, turned with the beam: round, so that it reads the same at any angle.
        emitter("t_line", 1400, [
            stream("glow", blend="add", rate=70, capacity=48, life="180 320", speed="0 8", size="24 14",
                   shape="disc", radius="0 12", colors=fade("#7fd8ff", 0.7, rise=0.2, hold=0.4)),
            stream("dot", blend="add", rate=40, capacity=24, life="120 260", speed="10 30", size="5 2",
                   shape="disc", radius="0 14", colors=fade("#e8fbff", rise=0.1)),
        ], interval1=400),
        emitter("hammer", 2000, [
            stream("glow", blend="add", rate=6, capacity=8, life="700 900", size="30 50",
                   colors=[(0, "#ffcc5500"), (0.4, "#ffcc5590"), (1, "#ffcc5500")]),
            stream("spark", blend="add", rate=24, capacity=32, life="600 900", speed="20 45", angle=180,
                   spread=50, size="8 2", shape="disc", radius="0 12", gravity="0 -20",
                   colors=fade("#ffe08a", rise=0.1)),
        ], interval1=1000),
        emitter("portal_1", 1200, [
            stream("ring", blend="add", rate=4, capacity=8, life="900 1100", size="60 8",
                   colors=[(0, "#a070ff00"), (0.3, "#a070ffc0"), (1, "#6040ff00")]),
            stream("spark", blend="add", rate=60, capacity=80, life="500 800", speed="0 0", size="7 2",
                   shape="disc", radius="20 28", orbit="-30 90", colors=fade("#d0b0ff", rise=0.15)),
            stream("glow", blend="add", rate=3, capacity=6, life="1000 1300", size="44 52",
                   colors=[(0, "#5020a000"), (0.5, "#5020a0a0"), (1, "#5020a000")]),
        ], interval1=600),
        emitter("blow_bub", 300, [
            flash("#b080ff", 70, life=260),
            stream("bubble", burst=16, capacity=16, life="600 1000", speed="40 110", size="6 12",
                   gravity="0 -60", drag=2, jitter=0.4, colors=fade("#d8c8ff", 0.9, rise=0.05)),
            shock("#c0a0ff", 80, life=380),
        ]),
    ]),
    ("hud", [
        emitter("active", 1000, [
            stream("star", blend="add", rate=36, capacity=40, life="500 800", speed="0 0", size="10 2",
                   shape="disc", radius="30 34", orbit="0 70", spin="90 180",
                   colors=fade("#ffe9a0", rise=0.1)),
            stream("glow", blend="add", rate=3, capacity=4, life="900 1000", size="70 80",
                   colors=[(0, "#ffd06000"), (0.5, "#ffd06060"), (1, "#ffd06000")]),
        ], interval1=500),
        emitter("active_btn", 1000, [
            stream("spark", blend="add", rate=28, capacity=32, life="400 700", speed="0 0", size="8 2",
                   shape="disc", radius="18 21", orbit="0 60", colors=fade("#a8f0ff", rise=0.1)),
            stream("glow", blend="add", rate=3, capacity=4, life="900 1000", size="44 50",
                   colors=[(0, "#80e0ff00"), (0.5, "#80e0ff50"), (1, "#80e0ff00")]),
        ], interval1=500),
        emitter("active_lvl", 1200, [
            stream("ring", blend="add", rate=2, capacity=4, life="1100 1200", size="20 90",
                   colors=[(0, "#a0ff7000"), (0.2, "#c0ff80c0"), (1, "#a0ff7000")]),
            stream("star", blend="add", rate=10, capacity=16, life="600 900", speed="10 25", angle=180,
                   spread=360, size="12 2", shape="disc", radius="10 30", spin="-90 90",
                   colors=fade("#f8ffd0", rise=0.15)),
        ], interval1=600),
        # A spell button is ready again: a flash of its ring and a glint that play once over the 70-pixel icon.
        emitter("blik_6", 900, [
            shock("#fff0b0", 96, life=450),
            stream("star", blend="add", burst=12, capacity=12, life="450 750", speed="0 0", size="18 3",
                   shape="disc", radius="30 34", orbit="10 140", spin="90 180", colors=fade("#fff4c8", rise=0.1)),
            stream("star", blend="add", burst=1, capacity=1, life=700, size="10 60", spin="60 60",
                   colors=[(0, "#ffffff00"), (0.3, "#ffffffff"), (1, "#ffffff00")]),
        ]),
    ]),
    ("menu", [
        emitter("fog_01", 12000, [
            stream("smoke", rate=2.5, capacity=48, life="9000 12000", speed="6 14", angle=90, spread=30,
                   size="260 420", shape="box", area="760 300", spin="-4 4", rotation="random", jitter=0.2,
                   colors=[(0, "#dfe6f000"), (0.3, "#dfe6f022"), (0.7, "#dfe6f022"), (1, "#dfe6f000")]),
            stream("smoke2", rate=1.5, capacity=32, life="10000 13000", speed="4 10", angle=-90, spread=30,
                   size="200 320", shape="box", area="700 260", spin="-3 3", rotation="random", jitter=0.2,
                   colors=[(0, "#c8d4e800"), (0.4, "#c8d4e81c"), (0.8, "#c8d4e81c"), (1, "#c8d4e800")]),
        ], interval1=9000),
        emitter("blik_1", 2600, [glints("#ffffff", 34, "6 4")]),
        emitter("blik_2", 3300, [glints("#fff2cc", 44, "10 6")]),
        emitter("blik_4", 3900, [glints("#e8f4ff", 26, "60 20", count=3)]),
    ]),
    ("ambient", [
        emitter("tr1", 3500, [
            stream("leaf", rate=3.5, burst=3, capacity=24, life="6000 8000", speed="25 45", angle=60,
                   spread=40, size="14 12", shape="box", area="220 60", gravity="0 6", spin="-90 90",
                   rotation="random", jitter=0.3,
                   colors=[(0, "#a8c25000"), (0.08, "#a8c250ff"), (0.6, "#d09a40ff"), (1, "#c0703000")]),
        ]),
        emitter("bird", 1800, [
            stream("bird", rate=3, burst=2, capacity=12, life="9000 10000", speed="110 140", angle=92,
                   spread=6, size="26 24", shape="box", area="60 90", jitter=0.25,
                   colors=[(0, "#1e222a00"), (0.05, "#1e222ae0"), (0.92, "#1e222ae0"), (1, "#1e222a00")]),
        ]),
    ]),
    ("ammo/fire", [
        emitter("dart_fire", 100, [
            puffs("#e8e2d0", 4, "20 50", "8 18", life="250 400", alpha=0.5),
            sparks("#fff0c0", 5, "60 120", life="120 220", size="4 1", angle=180, spread=60),
        ]),
        emitter("cannon_fire", 150, [
            flash("#ffc060", 60, life=180),
            puffs("#9a928a", 10, "40 100", "16 36", life="500 900", alpha=0.7),
            sparks("#ffb050", 10, "120 220", life="150 300", angle=180, spread=70),
        ]),
        emitter("fire_fire", 150, [
            flash("#ff8a30", 56, life=200),
            stream("flame", blend="add", burst=10, capacity=10, life="250 450", speed="40 90", size="16 6",
                   gravity="0 -120", spin="-60 60", colors=fade("#ffa040", rise=0.05, hold=0.3)),
        ]),
        emitter("portal_summon", 1400, [
            stream("ring", blend="add", rate=3, capacity=6, life="1100 1300", size="70 10",
                   colors=[(0, "#40ff9000"), (0.3, "#50ffa0b0"), (1, "#20a06000")]),
            stream("spark", blend="add", rate=50, capacity=70, life="500 800", size="7 2", shape="disc",
                   radius="22 30", orbit="-30 -90", colors=fade("#b0ffc8", rise=0.15)),
            stream("smoke", rate=4, capacity=10, life="1200 1600", speed="5 15", size="30 50",
                   shape="disc", radius="0 10", spin="-30 30", rotation="random",
                   colors=[(0, "#20302800"), (0.4, "#20302890"), (1, "#20302800")]),
        ], interval1=700),
    ]),
    ("ammo/trail", [
        emitter("arrow_trail", TRAIL, [trail("spark", "#fff6e0", 90, "200 350", "8 3", alpha=0.9, blend="add")]),
        emitter("venom_trail", TRAIL, [
            trail("dot", "#70e040", 60, "250 400", "7 3", alpha=0.9, gravity="0 60"),
            trail("glow", "#50c030", 25, "200 300", "14 8", alpha=0.45, blend="add"),
        ]),
        emitter("fire_trail", TRAIL, [
            trail("flame", "#ffa040", 80, "200 380", "14 4", blend="add", gravity="0 -90", spin="-40 40"),
            trail("smoke", "#504840", 18, "400 700", "8 20", alpha=0.4, gravity="0 -30"),
        ]),
        emitter("flame_trail", TRAIL, [
            trail("flame", "#ff7030", 110, "250 420", "18 5", blend="add", gravity="0 -110", spin="-50 50"),
            trail("glow", "#ffd080", 30, "150 250", "20 10", alpha=0.6, blend="add"),
        ]),
        emitter("pyre_trail", TRAIL, [
            trail("flame", "#ff5a20", 120, "300 500", "22 6", blend="add", gravity="0 -120", spin="-50 50"),
            trail("smoke", "#3a3030", 26, "500 900", "12 30", alpha=0.5, gravity="0 -40"),
        ]),
        emitter("shell_trail", TRAIL, [trail("smoke", "#b8b4ac", 50, "450 750", "8 24", alpha=0.75,
                                            gravity="0 -15", spin="-60 60")]),
        emitter("chain_trail", TRAIL, [
            trail("streak", "#90e8ff", 90, "80 160", "6 3", blend="add", speed="60 140", stretch=0.05),
            trail("glow", "#60c0ff", 30, "120 200", "14 8", alpha=0.6, blend="add"),
        ]),
        emitter("falcon_trail", TRAIL, [
            trail("feather", "#e8dcc8", 14, "400 700", "10 8", alpha=0.9, speed="10 30", gravity="0 40",
                  spin="-180 180"),
            trail("spark", "#ffffff", 50, "150 250", "8 3", alpha=0.5),
        ]),
    ]),
    ("ammo/hit", [
        hit("arrow_hit", "#fff2c0", "#ffe8a0", 30, 8, "60 140"),
        hit("anchor_hit", "#c8d0d8", "#e0e8f0", 40, 6, "60 120", [
            puffs("#8a8478", 8, "30 70", "14 30", life="400 700", alpha=0.6),
            debris("rock2", "#6a6258", 6, "80 160"),
        ]),
        hit("falcon_hit", "#fff8e8", "#ffffff", 30, 6, "60 140", [
            stream("feather", burst=7, capacity=7, life="600 900", speed="50 110", size="10 9", gravity="0 90",
                   drag=3, spin="-240 240", rotation="random", colors=fade("#e8dcc8", rise=0.02, hold=0.6)),
        ]),
        hit("fire_hit", "#ff9a40", "#ffc060", 46, 12, "80 180", [
            stream("flame", blend="add", burst=6, capacity=6, life="250 400", speed="20 60", size="14 6",
                   gravity="0 -140", colors=fade("#ff8030", rise=0.05)),
        ]),
        hit("flame_hit", "#ff7a30", "#ffb050", 60, 16, "100 220", [
            stream("flame", blend="add", burst=10, capacity=10, life="300 500", speed="30 80", size="18 6",
                   gravity="0 -150", spin="-40 40", colors=fade("#ff7030", rise=0.05)),
            shock("#ff8040", 70),
        ]),
        hit("pyre_hit", "#ff6a20", "#ffa040", 80, 20, "120 260", [
            stream("flame", blend="add", burst=14, capacity=14, life="350 600", speed="30 90", size="24 8",
                   gravity="0 -160", spin="-40 40", colors=fade("#ff6020", rise=0.05)),
            puffs("#3a3030", 8, "30 70", "20 44", life="700 1100", alpha=0.6, gravity="0 -40"),
        ]),
        hit("quake_hit", "#d8c8a8", "#e8d8b0", 50, 6, "40 90", [
            puffs("#a08c6c", 16, "60 140", "20 44", life="600 1000", alpha=0.7, radius="6 20"),
            debris("rock", "#6e604e", 12, "120 240", size="8 7"),
            shock("#e0d0b0", 110, life=450),
        ]),
        hit("shell_hit", "#ffc070", "#ffd090", 70, 16, "120 240", [
            puffs("#6a625a", 12, "40 100", "18 40", life="600 1000", alpha=0.7),
            debris("rock2", "#4a4440", 6, "100 200"),
            shock("#ffb060", 90),
        ]),
        hit("venom_hit", "#80ff50", "#a0ff60", 36, 6, "50 100", [
            stream("dot", burst=16, capacity=16, life="350 600", speed="60 150", size="8 4", gravity="0 400",
                   angle=180, spread=180, jitter=0.4, colors=fade("#60d030", 0.95, rise=0.02, hold=0.7)),
        ]),
        hit("warp_hit", "#b080ff", "#d0b8ff", 50, 10, "60 140", [
            stream("spark", blend="add", burst=20, capacity=20, life="300 450", size="8 2", shape="disc",
                   radius="24 30", orbit="-70 120", colors=fade("#c8a8ff", rise=0.1)),
            shock("#a070ff", 80),
        ]),
    ]),
    ("spells", [
        emitter("meteor", 400, [
            flash("#ffb060", 180, life=400),
            shock("#ffa050", 220, life=600),
            sparks("#ffc070", 40, "200 420", life="400 800", size="8 2", gravity="0 300"),
            puffs("#4a3e38", 18, "60 160", "40 90", life="1000 1600", alpha=0.7, radius="10 40"),
            debris("rock", "#3a3028", 14, "180 340", size="9 8"),
            stream("flame", blend="add", burst=18, capacity=18, life="400 800", speed="40 120", size="30 10",
                   shape="disc", radius="0 40", gravity="0 -120", colors=fade("#ff7030", rise=0.05)),
        ]),
        emitter("frost", 600, [
            flash("#c0e8ff", 160, life=400),
            shock("#a0d8ff", 200, life=600),
            stream("flake", blend="add", burst=30, rate=20, to=500, capacity=60, life="700 1200", speed="60 160",
                   size="14 6", drag=2.5, spin="-180 180", rotation="random", shape="disc", radius="0 20",
                   colors=fade("#e0f4ff", rise=0.05, hold=0.5)),
            puffs("#d8f0ff", 12, "30 80", "40 80", life="900 1400", alpha=0.45, radius="10 50", gravity="0 0"),
        ]),
        emitter("roots", 600, [
            puffs("#9a8460", 14, "20 60", "24 50", life="700 1100", alpha=0.7, radius="10 60", gravity="0 0"),
            debris("rock", "#5a4630", 10, "80 160", size="8 6"),
            stream("leaf", burst=24, capacity=24, life="800 1300", speed="80 180", angle=180, spread=100,
                   size="14 10", gravity="0 260", drag=1, spin="-240 240", rotation="random", shape="disc",
                   radius="0 50", colors=[(0, "#b8e070ff"), (0.7, "#90c050ff"), (1, "#90c05000")]),
        ]),
        emitter("plague", 1400, [
            stream("smoke", rate=14, burst=8, to=1000, capacity=36, life="1200 1800", speed="8 24", angle=180,
                   spread=120, size="40 90", shape="disc", radius="0 50", gravity="0 -8", spin="-20 20",
                   rotation="random", jitter=0.3,
                   colors=[(0, "#70b03000"), (0.25, "#70b03090"), (0.7, "#50702070"), (1, "#50702000")]),
            stream("bubble", rate=12, to=1100, capacity=20, life="600 1000", speed="20 40", angle=180,
                   spread=40, size="6 10", shape="disc", radius="0 40", colors=fade("#a0e050", 0.8)),
        ]),
        emitter("rally", 900, [
            shock("#ffe080", 160, life=600),
            flash("#fff0b0", 120, life=450),
            stream("star", blend="add", rate=40, to=700, burst=10, capacity=50, life="700 1000", speed="40 90",
                   angle=180, spread=60, size="14 3", shape="disc", radius="0 40", gravity="0 -60",
                   spin="-120 120", colors=fade("#ffe890", rise=0.1, hold=0.5)),
        ]),
    ]),
]


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def format_value(value):
    if isinstance(value, float):
        return ("%.3f" % value).rstrip("0").rstrip(".")
    return str(value)


def write_effects(frames, path):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/sample/make_fx.py; the format is described in "
             "Platform/Particles/PtcReader.cpp. -->",
             '<effects name="fx2">',
             '  <atlas file="fx2.png" width="%d" height="%d">' % (ATLAS_SIZE, ATLAS_SIZE)]
    for name, (x, y, w, h) in frames.items():
        lines.append('    <frame name="%s" x="%d" y="%d" w="%d" h="%d"/>' % (name, x, y, w, h))
    lines.append("  </atlas>")
    seed = 1
    open_folders = []
    for folder, emitters in EFFECTS:
        parts = folder.split("/")
        shared = 0
        while shared < min(len(parts), len(open_folders)) and parts[shared] == open_folders[shared]:
            shared += 1
        while len(open_folders) > shared:
            lines.append("  " * len(open_folders) + "</folder>")
            open_folders.pop()
        for part in parts[shared:]:
            open_folders.append(part)
            lines.append("  " * len(open_folders) + '<folder name="%s">' % part)
        indent = "  " * (len(parts) + 1)
        for name, interval1, interval2, streams in emitters:
            lines.append(indent + '<emitter name="%s" interval1="%d" interval2="%d" seed="%d">'
                         % (name, interval1, interval2, seed))
            seed += 1
            for frame, attributes, colors in streams:
                text = " ".join('%s="%s"' % (k, xml_escape(format_value(v))) for k, v in attributes.items())
                lines.append(indent + '  <stream frame="%s" %s>' % (frame, text))
                for at, value in colors:
                    lines.append(indent + '    <color at="%s" value="%s"/>' % (format_value(float(at)), value))
                lines.append(indent + "  </stream>")
            lines.append(indent + "</emitter>")
    while open_folders:
        lines.append("  " * len(open_folders) + "</folder>")
        open_folders.pop()
    lines.append("</effects>")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "sample", "td", "fx")
    os.makedirs(folder, exist_ok=True)
    atlas, frames = build_atlas()
    atlas.save(os.path.join(folder, "fx2.png"), optimize=False, compress_level=9)
    write_effects(frames, os.path.join(folder, "fx2.ptc"))


if __name__ == "__main__":
    main()
