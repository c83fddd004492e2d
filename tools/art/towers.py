"""Towers: a base and, by line, a turning cannon, a dart platform, a brazier or a support building."""

import math

from canvas import rgb, shade, mix, with_alpha, Canvas, point_layer, star, frames, trim


TOWER_W, TOWER_H = 88, 104
BASE = (44, 94)
TRIMS = {1: "#b08a58", 2: "#c8ccd4", 3: "#f0c040"}


def tower_base(c, spec, tier):
    stone = rgb(spec.get("stone", "#8a8478"))
    trim = rgb(TRIMS[tier])
    rx = 26 + tier * 3
    c.ellipse(BASE[0], BASE[1] - 4, rx + 2, 11, with_alpha("#000000", 70))
    c.ellipse(BASE[0], BASE[1] - 6, rx, 10, shade(stone, 0.75), shade(stone, 0.4))
    c.rect(BASE[0] - rx, BASE[1] - 16, BASE[0] + rx, BASE[1] - 6, shade(stone, 0.75))
    c.ellipse(BASE[0], BASE[1] - 16, rx, 10, stone, shade(stone, 0.45))
    for k in range(-2, 3):
        x = BASE[0] + k * rx * 0.38
        c.line([(x, BASE[1] - 12 + abs(k)), (x, BASE[1] - 3 + abs(k) * 0.5)], shade(stone, 0.55), 0.8)
    c.arc(BASE[0], BASE[1] - 16, rx, 0, 180, trim, 1.2 + 0.4 * tier, ry=10)
    if tier >= 3:
        for k in (-1, 1):
            x = BASE[0] + k * (rx - 3)
            c.poly([(x - 3, BASE[1] - 17), (x, BASE[1] - 27), (x + 3, BASE[1] - 17)], trim, shade(trim, 0.5))


def cannon_frame(spec, tier, angle, recoil, flash):
    c = Canvas(TOWER_W, TOWER_H)
    tower_base(c, spec, tier)
    color = rgb(spec["color"])
    trim = rgb(TRIMS[tier])
    cx, cy = BASE[0], BASE[1] - 34
    c.rect(cx - 16, cy + 2, cx + 16, BASE[1] - 18, shade(color, 0.7), shade(color, 0.35), 1.0, 3)
    dx, dy = math.sin(math.radians(angle)), math.cos(math.radians(angle)) * 0.6
    length = 17 + tier * 4 - recoil
    barrels = [0.0] if tier < 3 else [-3.2, 3.2]
    nx, ny = -dy, dx
    norm = math.hypot(nx, ny) or 1
    nx, ny = nx / norm, ny / norm

    def barrel():
        for off in barrels:
            sx, sy = cx + nx * off, cy + ny * off
            ex, ey = sx + dx * length, sy + dy * length
            c.line([(sx, sy), (ex, ey)], shade(spec.get("barrel", "#404048"), 0.5), 7 + tier)
            c.line([(sx, sy), (ex, ey)], spec.get("barrel", "#404048"), 5 + tier)
            c.circle(ex, ey, 3 + tier * 0.6, trim, shade(trim, 0.4), 0.8)

    # A barrel that points away from the viewer goes behind the dome; sideways and forward ones in front.
    behind = dy < -0.2
    if behind:
        barrel()
    c.ellipse(cx, cy, 15 + tier, 12 + tier * 0.5, color, shade(color, 0.35), 1.2)
    c.ellipse(cx - 4, cy - 4, 5, 3, shade(color, 1.35))
    emblem = spec.get("emblem")
    if emblem == "anchor":
        c.line([(cx, cy - 6), (cx, cy + 5)], trim, 1.4)
        c.arc(cx, cy + 1, 5, 20, 160, trim, 1.4)
    elif emblem == "quake":
        c.line([(cx - 6, cy), (cx - 2, cy - 3), (cx + 1, cy + 2), (cx + 6, cy - 2)], trim, 1.4)
    else:
        c.circle(cx, cy + 1, 2.5, trim)
    if not behind:
        barrel()
    muzzle = (cx + dx * (length + 3), cy + dy * (length + 3))
    if flash:
        c.poly(star(muzzle[0], muzzle[1], 9 if flash == 1 else 6, 3.5, 7, angle), "#ffd040" if flash == 1 else "#ff9030")
        c.circle(muzzle[0], muzzle[1], 3, "#fff8d0")
    return c.image(), muzzle


def paint_rotating_tower(spec):
    tier = spec.get("tier", 1)
    body, points = [], []
    for f in range(32):
        angle = (31 - f + 0.5) * 11.25
        for k, (recoil, flash) in enumerate(((0, 0), (5, 1), (3, 2), (1, 0))):
            image, muzzle = cannon_frame(spec, tier, angle, recoil, flash)
            body.append(("r%02d_%d" % (f, k), image, 0, 0))
    body = trim(body)
    # The shots read the muzzle of direction f at s = 32 - f, mirrored about the middle of the group's
    # width (the right edge of its widest frame).
    width = max(x + image.width for _, image, x, _ in body)
    for s in range(32):
        f = (32 - s) % 32
        _, muzzle = cannon_frame(spec, tier, (31 - f + 0.5) * 11.25, 0, 0)
        points.append(("m%02d" % s, point_layer(), int(round(width - muzzle[0])), int(round(muzzle[1]))))
    return [("", body), ("s_point", points), ("base_point", [("b", point_layer(), BASE[0], BASE[1])])]


def dart_top(c, spec, tier, t, blast):
    color, trim = rgb(spec["color"]), rgb(TRIMS[tier])
    top = BASE[1] - 40 - tier * 6
    wood = rgb(spec.get("wood", "#8a5a30"))
    for x0, x1 in ((-18, -10), (18, 10)):
        c.line([(BASE[0] + x0, BASE[1] - 14), (BASE[0] + x1, top + 4)], shade(wood, 0.8), 4)
    c.line([(BASE[0] - 15, BASE[1] - 24), (BASE[0] + 15, BASE[1] - 30)], shade(wood, 0.7), 2)
    c.rect(BASE[0] - 20, top - 2, BASE[0] + 20, top + 6, wood, shade(wood, 0.45), 1.0, 2)
    # the bow across the top, its arms flexed while it shoots
    flex = 4 * blast
    bow_y = top - 8
    c.line([(BASE[0] - 18, bow_y + 4 + flex), (BASE[0], bow_y - 2), (BASE[0] + 18, bow_y + 4 + flex)], shade(color, 0.6), 3.2)
    c.line([(BASE[0] - 18, bow_y + 4 + flex), (BASE[0], bow_y + 6 - 6 * blast), (BASE[0] + 18, bow_y + 4 + flex)],
           "#e8e0c8", 0.8)
    c.rect(BASE[0] - 3, bow_y - 4, BASE[0] + 3, top + 2, color, shade(color, 0.4))
    if blast < 1:
        c.line([(BASE[0], bow_y + 8), (BASE[0], bow_y - 10)], "#604020", 1.4)
        c.poly([(BASE[0] - 2.5, bow_y - 9), (BASE[0], bow_y - 15), (BASE[0] + 2.5, bow_y - 9)], spec.get("tip", "#c0c8d0"))
    else:
        c.poly(star(BASE[0], bow_y - 14, 6, 2, 5), "#fff0b0")
    # pennant on a pole
    pole = BASE[0] + 16
    c.line([(pole, top), (pole, top - 26 - tier * 3)], "#5a4028", 1.4)
    wave = math.sin(t * 2 * math.pi)
    ft = top - 26 - tier * 3
    c.poly([(pole, ft), (pole + 12, ft + 3 + wave * 2), (pole + 10 + wave, ft + 6), (pole, ft + 8)], spec["flag"],
           shade(spec["flag"], 0.5), 0.8)
    if spec.get("emblem") == "falcon":
        flap = math.sin(t * 2 * math.pi) * 3 + blast * 6
        c.poly([(BASE[0] - 14, top - 2), (BASE[0] - 22, top - 10 - flap), (BASE[0] - 10, top - 5)], "#6070a0")
        c.circle(BASE[0] - 12, top - 5, 3, "#8090c0")
    if spec.get("emblem") == "venom":
        for k in (-1, 1):
            c.ellipse(BASE[0] + k * 12, top + 9, 3, 4, "#60d040", "#205010", 0.8)
    for k in range(tier):
        c.circle(BASE[0] - 12 + k * 5, top + 2, 1.5, trim)


def brazier_top(c, spec, tier, t, blast):
    color, trim = rgb(spec["color"]), rgb(TRIMS[tier])
    top = BASE[1] - 36 - tier * 5
    stone = rgb(spec.get("stone", "#8a8478"))
    c.rect(BASE[0] - 9, top + 4, BASE[0] + 9, BASE[1] - 16, shade(stone, 0.9), shade(stone, 0.45), 1.0, 2)
    for k in range(tier):
        c.line([(BASE[0] - 9, top + 10 + k * 6), (BASE[0] + 9, top + 10 + k * 6)], trim, 1.2)
    if spec.get("emblem") == "dragon":
        c.poly([(BASE[0] - 16, top + 4), (BASE[0] + 16, top + 4), (BASE[0] + 8, top - 6), (BASE[0] - 8, top - 6)], color,
               shade(color, 0.4))
        c.poly([(BASE[0] + 8, top - 6), (BASE[0] + 20, top - 14), (BASE[0] + 14, top - 2)], shade(color, 0.8))
        c.circle(BASE[0] + 15, top - 11, 1.2, "#ffe040")
    else:
        c.poly([(BASE[0] - 17 - tier, top - 6), (BASE[0] + 17 + tier, top - 6), (BASE[0] + 9, top + 5), (BASE[0] - 9, top + 5)],
               color, shade(color, 0.4))
    flames = rgb(spec.get("fire", "#ff8020"))
    core = rgb(spec.get("core", "#ffe070"))
    rise = 1.0 + blast * 1.2
    for k in range(5):
        x = BASE[0] - 10 + k * 5
        h = (9 + 5 * math.sin(t * 2 * math.pi + k * 1.7) + tier * 2) * rise
        c.poly([(x - 4, top - 6), (x + math.sin(t * 6.28 + k) * 2, top - 6 - h), (x + 4, top - 6)], flames)
    for k in range(3):
        x = BASE[0] - 5 + k * 5
        h = (5 + 3 * math.sin(t * 2 * math.pi + k * 2.3) + tier) * rise
        c.poly([(x - 2.5, top - 6), (x, top - 6 - h), (x + 2.5, top - 6)], core)
    if blast:
        c.circle(BASE[0], top - 30 - tier * 2, 6 * blast, core, flames, 1.4)


def support_top(c, spec, tier, t, blast):
    color, trim = rgb(spec["color"]), rgb(TRIMS[tier])
    emblem = spec.get("emblem")
    top = BASE[1] - 30 - tier * 4
    if emblem == "vault":
        c.rect(BASE[0] - 18, top - 8, BASE[0] + 18, BASE[1] - 16, color, shade(color, 0.4), 1.2, 3)
        c.poly([(BASE[0] - 22, top - 8), (BASE[0], top - 22 - tier * 2), (BASE[0] + 22, top - 8)], shade(color, 0.8),
               shade(color, 0.4))
        c.rect(BASE[0] - 6, top + 4, BASE[0] + 6, BASE[1] - 16, "#402a18", "#201008", 1.0, 2)
        c.circle(BASE[0], top - 10, 4, trim, shade(trim, 0.5), 0.8)
        glint = (t * 3) % 1.0
        c.poly(star(BASE[0] - 14 + glint * 28, top - 2, 3, 1, 4), "#fffff0")
        for k in range(int(blast * 5)):
            c.circle(BASE[0] - 8 + k * 4, top - 26 - k % 2 * 4, 2.6, "#f8d040", "#a07010", 0.7)
    elif emblem == "banner":
        c.line([(BASE[0], BASE[1] - 16), (BASE[0], top - 30)], "#5a4028", 2.4)
        c.circle(BASE[0], top - 31, 2.4, trim)
        wave = math.sin(t * 2 * math.pi)
        pts = [(BASE[0], top - 28)]
        for k in range(1, 6):
            pts.append((BASE[0] + k * 5, top - 28 + math.sin(t * 6.28 + k * 0.9) * 2.2))
        for k in range(5, 0, -1):
            pts.append((BASE[0] + k * 5, top - 8 + math.sin(t * 6.28 + k * 0.9) * 2.2 + wave * 0.5))
        pts.append((BASE[0], top - 8))
        c.poly(pts, mix(color, "#ffffff", blast * 0.6), shade(color, 0.45), 0.8)
        c.poly(star(BASE[0] + 14, top - 18 + wave, 5, 2, 5), trim)
    else:  # obelisk
        glow = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
        c.poly([(BASE[0] - 9, BASE[1] - 16), (BASE[0] - 5, top - 28), (BASE[0], top - 36), (BASE[0] + 5, top - 28),
                (BASE[0] + 9, BASE[1] - 16)], color, shade(color, 0.4), 1.2)
        c.poly([(BASE[0] - 3, top - 24), (BASE[0], top - 31), (BASE[0] + 3, top - 24), (BASE[0], top - 17)],
               mix(spec.get("glow", "#d0a0ff"), "#ffffff", glow * 0.5 + blast * 0.5))
        aura = Canvas(TOWER_W, TOWER_H)
        aura.circle(BASE[0], top - 24, 8 + glow * 3 + blast * 8, None, with_alpha(spec.get("glow", "#d0a0ff"), 150), 1.4)
        c.composite(aura)


TOPS = {"dart": dart_top, "brazier": brazier_top, "support": support_top}


def paint_static_tower(spec):
    tier = spec.get("tier", 1)
    top = TOPS[spec["style"]]

    def frame(t, blast):
        c = Canvas(TOWER_W, TOWER_H)
        tower_base(c, spec, tier)
        top(c, spec, tier, t, blast)
        return c.image()

    idle = [frame(i / 6.0, 0.0) for i in range(6)]
    # A tower fires when its blast has played: every blast frame delays each shot by 1 / fps.
    count = spec.get("blast", 1)
    blast = [frame(i / 6.0, (i + 1) / count) for i in range(count)]
    muzzle = spec.get("muzzle", [BASE[0], BASE[1] - 60])
    lists = [("idle", frames("i", idle))] + ([("blast", frames("b", blast))] if blast else [])
    return lists + [
            ("s_point", [("m", point_layer(), muzzle[0], muzzle[1])]),
            ("base_point", [("b", point_layer(), BASE[0], BASE[1])])]
