"""Map effects: spell casts, markers, drops, shadows, build spots and the flame shot."""

import math

from canvas import shade, with_alpha, Canvas, point_layer, star, frames


def effect_frames(size, count, draw):
    out = []
    for i in range(count):
        c = Canvas(*size)
        draw(c, i / float(count), i)
        out.append(c.image())
    return out


def paint_flame_shot(spec):
    size = (40, 56)

    def draw(c, t, i):
        flick = math.sin(t * 2 * math.pi)
        c.poly([(20 - 9, 14), (20 + flick * 3, 52), (20 + 9, 14)], "#ff7020")
        c.poly([(20 - 5, 14), (20 - flick * 2, 42), (20 + 5, 14)], "#ffd050")
        c.circle(20, 14, 10 + flick, "#ff9030", "#c04010", 1.0)
        c.circle(20, 14, 5, "#fff0a0")

    return [("fire", frames("f", effect_frames(size, 6, draw))), ("s_point", [("p", point_layer(), 20, 14)])]


def draw_gem(c, t, i, cx=16, cy=16, r=10, color="#40d0f0"):
    w = abs(math.cos(t * math.pi * 2)) * r * 0.9 + r * 0.15
    c.poly([(cx, cy - r), (cx + w, cy - r * 0.25), (cx, cy + r), (cx - w, cy - r * 0.25)], color, shade(color, 0.4), 1.0)
    c.poly([(cx, cy - r), (cx + w * 0.45, cy - r * 0.25), (cx, cy + r * 0.4), (cx - w * 0.45, cy - r * 0.25)],
           shade(color, 1.4))
    if i % 4 == 1:
        c.poly(star(cx - w * 0.5, cy - r * 0.5, 3.5, 1, 4), "#ffffff")


SPELLS = {}


def spell(name):
    def register(fn):
        SPELLS[name] = fn
        return fn
    return register


@spell("meteor")
def draw_meteor(c, t, i):
    cx, cy = 64, 84
    if t < 0.35:
        k = t / 0.35
        x, y = 20 + (cx - 20) * k, 4 + (cy - 4) * k
        c.line([(x - 18, y - 22), (x, y)], with_alpha("#ff9030", 160), 7)
        c.circle(x, y, 9, "#6a4030", "#301808", 1.2)
        c.circle(x + 2, y - 2, 3, "#ffb050")
    else:
        k = (t - 0.35) / 0.65
        c.ellipse(cx, cy, 16 + 40 * k, 6 + 16 * k, with_alpha("#ff7020", 230 * (1 - k)))
        c.ellipse(cx, cy, 8 + 26 * k, 3 + 10 * k, with_alpha("#ffe080", 255 * (1 - k)))
        for a in range(8):
            ang = a * math.pi / 4 + 0.3
            d = 10 + 44 * k
            c.circle(cx + math.cos(ang) * d, cy + math.sin(ang) * d * 0.45 - 20 * k * (1 - k) * 2, 3 * (1 - k) + 1,
                     "#ffa030")


@spell("frost")
def draw_frost(c, t, i):
    cx, cy = 64, 84
    k = t
    c.ellipse(cx, cy, 14 + 44 * k, 6 + 18 * k, None, with_alpha("#a0e0ff", 255 * (1 - k * 0.7)), 2.2)
    for a in range(6):
        ang = a * math.pi / 3 + 0.5
        d = 8 + 30 * min(1.0, k * 1.6)
        x, y = cx + math.cos(ang) * d, cy + math.sin(ang) * d * 0.45
        h = 16 * (1 - abs(k - 0.5))
        c.poly([(x - 4, y), (x, y - h - 6), (x + 4, y)], with_alpha("#d8f4ff", 240), "#5090c0", 1.0)
    c.poly(star(cx, cy - 20, 10 * (1 - k) + 3, 3, 6, k), "#ffffff")


@spell("roots")
def draw_roots(c, t, i):
    cx, cy = 64, 84
    grow = min(1.0, t * 1.8)
    for a in range(7):
        ang = a * 2 * math.pi / 7
        x, y = cx + math.cos(ang) * 30, cy + math.sin(ang) * 13
        h = 26 * grow * (1 - max(0.0, t - 0.8) * 3)
        c.line([(x, y), (x + math.sin(a + t * 3) * 5, y - h * 0.6), (x + math.cos(a) * 4, y - h)], "#4a7a28", 3.2)
        c.circle(x + math.cos(a) * 4, y - h, 2.2 * grow, "#80c040")
    c.ellipse(cx, cy, 36, 15, None, with_alpha("#6a4a20", 200), 2.4)


@spell("plague")
def draw_plague(c, t, i):
    cx, cy = 64, 80
    for a in range(9):
        ang = a * 2 * math.pi / 9 + t
        d = 6 + 34 * t
        c.circle(cx + math.cos(ang) * d, cy + math.sin(ang) * d * 0.5 - 8 * t, 9 + 5 * math.sin(a + t * 6),
                 with_alpha("#80c030", 200 * (1 - t * 0.8)))
    c.circle(cx, cy - 14 - 20 * t, 5, with_alpha("#e0f0a0", 255 * (1 - t)))
    c.circle(cx - 2, cy - 15 - 20 * t, 1.2, "#203010")
    c.circle(cx + 2, cy - 15 - 20 * t, 1.2, "#203010")


@spell("rally")
def draw_rally(c, t, i):
    cx, cy = 64, 84
    for a in range(12):
        ang = a * math.pi / 6 + t
        r0, r1 = 10 + 20 * t, 26 + 36 * t
        c.line([(cx + math.cos(ang) * r0, cy - 20 + math.sin(ang) * r0 * 0.8),
                (cx + math.cos(ang) * r1, cy - 20 + math.sin(ang) * r1 * 0.8)], with_alpha("#ffd040", 230 * (1 - t)), 2.4)
    c.line([(cx, cy), (cx, cy - 50 * min(1.0, t * 2))], "#6a4a28", 2.4)
    top = cy - 50 * min(1.0, t * 2)
    c.poly([(cx, top), (cx + 18, top + 4), (cx, top + 12)], "#d03030", "#701010", 1.0)


def paint_spell(spec):
    size = (128, 128)
    draw = SPELLS[spec["spell"]]
    return [("", frames("c", effect_frames(size, spec.get("frames", 10), draw))), ("s_point", [("p", point_layer(), 64, 84)])]


def paint_effect(spec):
    """Small looped markers of the map."""
    effect = spec["effect"]
    if effect == "crystall":
        size, count, point = (32, 32), 8, (16, 26)
        draw = lambda c, t, i: draw_gem(c, t, i)
    elif effect == "enemy_spot":
        size, count, point = (56, 28), 8, (28, 14)

        def draw(c, t, i):
            k = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
            c.ellipse(28, 14, 20 + 4 * k, 8 + 2 * k, None, with_alpha("#ff4030", 200 + 55 * k), 2.2)
            for a in range(4):
                ang = a * math.pi / 2 + t * math.pi / 2
                c.circle(28 + math.cos(ang) * 24, 14 + math.sin(ang) * 10, 1.8, "#ffd0c0")
    elif effect == "spell_cast":
        size, count, point = (72, 72), 8, (36, 36)

        def draw(c, t, i):
            for a in range(8):
                start = a * 45 + t * 45
                c.arc(36, 36, 30, start, start + 26, "#fff0a0", 2.4)
            c.circle(36, 36, 4, None, "#fff0a0", 1.4)
            c.line([(36, 22), (36, 30)], "#fff0a0", 1.2)
            c.line([(36, 42), (36, 50)], "#fff0a0", 1.2)
            c.line([(22, 36), (30, 36)], "#fff0a0", 1.2)
            c.line([(42, 36), (50, 36)], "#fff0a0", 1.2)
    elif effect == "mob_heal":
        size, count, point = (48, 64), 8, (24, 60)

        def draw(c, t, i):
            for k in range(3):
                y = 56 - ((t + k / 3.0) % 1.0) * 48
                x = 12 + k * 12
                a = 255 * (1 - ((t + k / 3.0) % 1.0))
                col = with_alpha("#50e060", a)
                c.rect(x - 1.8, y - 5, x + 1.8, y + 5, col)
                c.rect(x - 5, y - 1.8, x + 5, y + 1.8, col)
    elif effect == "mob_dot":
        size, count, point = (40, 56), 6, (20, 52)

        def draw(c, t, i):
            for k in range(4):
                p = (t + k / 4.0) % 1.0
                c.circle(8 + k * 8, 48 - p * 36, 2 + 2 * p, with_alpha("#90e020", 255 * (1 - p)), with_alpha("#406010", 255 * (1 - p)), 0.8)
    elif effect == "disabletower":
        size, count, point = (72, 72), 6, (36, 60)

        def draw(c, t, i):
            k = 0.6 + 0.4 * math.sin(t * 2 * math.pi)
            c.line([(18, 16), (54, 52)], with_alpha("#ff3020", 255 * k), 5)
            c.line([(54, 16), (18, 52)], with_alpha("#ff3020", 255 * k), 5)
            for a in range(3):
                x = 14 + a * 22
                c.line([(x, 10 + (i + a) % 3 * 3), (x + 5, 20), (x - 2, 26), (x + 4, 36)], "#f8f0a0", 1.2)
    elif effect == "tower_debuff":
        size, count, point = (72, 72), 6, (36, 60)

        def draw(c, t, i):
            for a in range(3):
                start = a * 120 + t * 120
                c.arc(36, 34, 22 - a * 5, start, start + 200, with_alpha("#b050e0", 230), 3)
            c.circle(36, 34, 3, "#e0a0ff")
    else:
        raise ValueError(effect)
    return [("", frames("e", effect_frames(size, count, draw))), ("s_point", [("p", point_layer(), *point)])]


def paint_shadows(spec):
    out = []
    for name, (w, h) in (("money_shadow", (28, 12)), ("wywern_shadow", (64, 28)), ("dragon_shadow", (96, 40))):
        c = Canvas(w, h)
        c.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, with_alpha("#000000", 90))
        if name != "money_shadow":
            c.poly([(w / 2, h / 2), (2, 2), (w / 2 - 4, h / 2 + 2)], with_alpha("#000000", 70))
            c.poly([(w / 2, h / 2), (w - 2, 2), (w / 2 + 4, h / 2 + 2)], with_alpha("#000000", 70))
        out.append((name, c.image(), 0, 0))
    return [("", out)]


def paint_spots(spec):
    out = []
    for name, rim in (("s", "#a09880"), ("g", "#f0c040"), ("p", "#b060e0")):
        c = Canvas(72, 40)
        c.ellipse(36, 22, 33, 15, with_alpha("#000000", 70))
        c.ellipse(36, 20, 32, 14, "#7a7462", "#3a3428", 1.2)
        c.ellipse(36, 19, 26, 11, "#8e8874")
        for a in range(8):
            ang = a * math.pi / 4
            c.line([(36 + math.cos(ang) * 12, 19 + math.sin(ang) * 5), (36 + math.cos(ang) * 25, 19 + math.sin(ang) * 10.5)],
                   "#5a5444", 0.8)
        c.ellipse(36, 20, 32, 14, None, rim, 2.0)
        if name != "s":
            c.poly(star(36, 19, 7, 3, 5, -math.pi / 2), rim, shade(rim, 0.5), 0.8)
        out.append((name, c.image(), 0, 0))
    return [("", out)]
