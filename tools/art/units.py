"""Units: one figure per body kind, walking, dying and in their special pose."""

import math

from PIL import Image

from canvas import rgb, shade, with_alpha, Canvas, point_layer, fade, grey, star, frames


UNIT_SIZE = 80
FEET = (40, 72)


class Figure:
    """One pose of a unit drawn on its canvas; coordinates relative to the feet, y up negative, in units of
    the kind's scale."""

    def __init__(self, canvas, spec):
        self.c = canvas
        self.s = spec.get("scale", 1.0)
        self.spec = spec
        self.color = rgb(spec["color"])
        self.accent = rgb(spec.get("accent", "#f0d060"))
        self.skin = rgb(spec.get("skin", spec["color"]))
        self.line = shade(self.color, 0.35)

    def p(self, dx, dy):
        return (FEET[0] + dx * self.s, FEET[1] + dy * self.s)

    def pts(self, points):
        return [self.p(x, y) for x, y in points]

    def ellipse(self, dx, dy, rx, ry, fill, outline=True):
        x, y = self.p(dx, dy)
        self.c.ellipse(x, y, rx * self.s, ry * self.s, fill, self.line if outline else None, 1.0)

    def poly(self, points, fill, outline=True):
        self.c.poly(self.pts(points), fill, self.line if outline else None, 1.0)

    def stroke(self, points, fill, width):
        self.c.line(self.pts(points), self.line, (width + 1.6) * self.s)
        self.c.line(self.pts(points), fill, width * self.s)

    def eye(self, dx, dy, r=1.4, color="#ffffff"):
        self.ellipse(dx, dy, r, r, color, outline=False)
        self.ellipse(dx + 0.5, dy, r * 0.5, r * 0.5, "#101010", outline=False)


def paint_biped(f, phase, lift, gear):
    swing = math.sin(2 * math.pi * phase)
    bob = abs(math.cos(2 * math.pi * phase)) * 1.5 * (1 - lift)
    leg = f.spec.get("leg", 13)
    torso = f.spec.get("torso", 16)
    wide = f.spec.get("width", 7)
    head = f.spec.get("head", 7)
    hip = -leg - bob
    shoulder = hip - torso + 3
    head_y = hip - torso - head + 2
    back, front = shade(f.color, 0.7), f.color
    # legs: the back one darker
    f.stroke([(-2, hip), (-swing * 6, -1)], shade(f.skin, 0.6), 4.2)
    if "cape" in gear:
        f.poly([(-wide + 1, shoulder), (wide - 3, shoulder), (-wide - 6 - swing, -3), (-wide - 1, -2)],
               shade(f.accent, 0.8))
    if "sack" in gear:
        f.ellipse(-wide - 2, shoulder + 6, 6, 7, "#8a7a50")
    f.stroke([(2, hip), (swing * 6, -1)], shade(f.skin, 0.8), 4.2)
    # back arm
    hand_back = (-2 + swing * 5 - lift * 2, shoulder + 10 - lift * 16)
    f.stroke([(-wide + 2, shoulder + 1), hand_back], back, 3.6)
    # torso
    if "robe" in gear:
        f.poly([(-wide, shoulder - 1), (wide, shoulder - 1), (wide + 3, hip + 4), (-wide - 3, hip + 4)], front)
    else:
        f.ellipse(0, (shoulder + hip) / 2, wide, (hip - shoulder) / 2 + 2, front)
    if "bones" in gear:
        for k in range(3):
            y = shoulder + 3 + k * 3
            f.stroke([(-wide + 2, y), (wide - 2, y)], "#e8e4d0", 1.0)
    if "belt" in gear or "drum" in gear:
        f.stroke([(-wide + 1, hip - 2), (wide - 1, hip - 2)], f.accent, 1.6)
    if "drum" in gear:
        f.ellipse(wide - 1, hip - 5, 5, 6, "#b04a30")
        f.ellipse(wide + 1, hip - 5, 2.5, 5, "#e8d8b0")
    # head
    f.ellipse(0.5, head_y, head, head, f.skin)
    if "ears" in gear:
        f.poly([(-head + 1, head_y - 1), (-head - 6, head_y - 6), (-head + 2, head_y - 4)], f.skin)
        f.poly([(head - 1, head_y - 1), (head + 6, head_y - 6), (head - 2, head_y - 4)], f.skin)
    if "hood" in gear:
        f.poly([(-head - 1, head_y + 3), (-head + 1, head_y - head), (2, head_y - head - 4),
                (head + 1, head_y - head + 2), (head + 1, head_y + 1), (head - 3, head_y - 2),
                (-1, head_y - 3)], shade(f.accent, 0.9))
    else:
        f.eye(2.5, head_y - 1)
        f.eye(head - 1.5, head_y - 1)
    if "hood" in gear:
        f.eye(3, head_y + 0.5, 1.1, f.spec.get("eyes", "#f0f060"))
        f.eye(head - 2, head_y + 0.5, 1.1, f.spec.get("eyes", "#f0f060"))
    if "horns" in gear:
        f.poly([(-2, head_y - head + 1), (-5, head_y - head - 7), (1, head_y - head + 2)], "#f0e8d0")
        f.poly([(3, head_y - head + 1), (7, head_y - head - 6), (5, head_y - head + 2)], "#f0e8d0")
    if "tusks" in gear:
        f.poly([(head - 3, head_y + 3), (head - 1, head_y + 1), (head - 1, head_y - 3)], "#f8f4e0")
    if "hat" in gear:
        tip = (-4 - lift * 2, head_y - head - 14)
        f.poly([(-head - 3, head_y - head + 4), (head + 3, head_y - head + 4), tip], f.accent)
        f.stroke([(-head - 3, head_y - head + 4), (head + 3, head_y - head + 4)], shade(f.accent, 0.7), 1.8)
    if "helmet" in gear:
        f.poly([(-head, head_y - 1), (-head + 1, head_y - head - 1), (head, head_y - head - 1), (head + 1, head_y - 1)],
               "#8890a0")
        f.poly([(-head + 1, head_y - head), (-head - 4, head_y - head - 8), (-head + 4, head_y - head - 1)], "#f0e8d0")
        f.poly([(head - 1, head_y - head), (head + 4, head_y - head - 8), (head - 4, head_y - head - 1)], "#f0e8d0")
    # front arm and what it holds
    hand = (4 - swing * 5 + lift * 3, shoulder + 10 - lift * 18)
    f.stroke([(wide - 2, shoulder + 1), hand], front, 3.6)
    if "staff" in gear:
        f.stroke([(hand[0], hand[1] - 12), (hand[0], hand[1] + 14)], "#7a5230", 1.8)
        f.ellipse(hand[0], hand[1] - 14, 3 + lift * 1.5, 3 + lift * 1.5, f.accent)
    if "club" in gear:
        f.stroke([(hand[0], hand[1]), (hand[0] + 6, hand[1] - 13)], "#6a4a28", 3.2)
        f.ellipse(hand[0] + 7, hand[1] - 14, 4, 4, "#7a5a34")
    if "sword" in gear:
        f.stroke([(hand[0], hand[1]), (hand[0] + 8, hand[1] - 16)], "#d8dce8", 2.0)
        f.stroke([(hand[0] - 2, hand[1] - 1), (hand[0] + 3, hand[1] + 2)], f.accent, 1.6)
    if "shield" in gear:
        f.ellipse(wide + 2, shoulder + 9, 5.5, 6.5, f.accent)
        f.ellipse(wide + 2, shoulder + 9, 2, 2, shade(f.accent, 0.6))
    if "knife" in gear:
        f.stroke([(hand[0], hand[1]), (hand[0] + 5, hand[1] - 4)], "#d0d4dc", 1.4)
    if "bomb" in gear:
        f.ellipse(hand[0] + 2, hand[1] - 2, 3.2, 3.2, "#303030")


def paint_beast(f, phase, lift, gear):
    swing = math.sin(2 * math.pi * phase)
    low = f.spec.get("low", 0)
    body_y = -14 + low - lift * 3
    length = f.spec.get("length", 15)
    tail_tip = (-length - 10, body_y - 6 + swing * 2) if "flames" not in gear else (-length - 14, body_y + 1)
    f.stroke([(-length + 2, body_y - 1), tail_tip], shade(f.color, 0.8), 3.0 if "flames" not in gear else 4.0)
    for x, sgn, dark in ((-length + 5, 1, 0.65), (length - 5, -1, 0.65)):
        f.stroke([(x, body_y + 3), (x + sgn * swing * 5, -1)], shade(f.color, dark), 3.4)
    f.ellipse(0, body_y, length, 7 - low * 0.2, f.color)
    if "flames" in gear:
        for k in range(4):
            x = -length + 6 + k * 6
            h = 5 + 2 * math.sin(phase * 2 * math.pi * 2 + k)
            f.poly([(x - 3, body_y - 5), (x, body_y - 5 - h), (x + 3, body_y - 5)], f.accent)
    if "spots" in gear:
        for k in range(3):
            f.ellipse(-length + 6 + k * 7, body_y - 2, 1.8, 1.4, shade(f.accent, 1.0), outline=False)
    for x, sgn, dark in ((-length + 8, -1, 0.9), (length - 8, 1, 0.9)):
        f.stroke([(x, body_y + 3), (x + sgn * swing * 5, -1)], shade(f.color, dark), 3.4)
    hx, hy = length + 3, body_y - 6 - lift * 4
    f.ellipse(hx, hy, 6, 5, f.color)
    f.ellipse(hx + 5, hy + 2, 4, 2.6, shade(f.color, 1.1))
    if "ears" in gear:
        f.poly([(hx - 4, hy - 3), (hx - 3, hy - 10), (hx + 1, hy - 4)], shade(f.color, 0.9))
    f.eye(hx + 1.5, hy - 1.5, 1.3, f.spec.get("eyes", "#ffe060"))
    if lift > 0:
        f.poly([(hx + 8, hy + 3), (hx + 12 + lift * 4, hy + 1), (hx + 8, hy + 5)], f.accent)


def paint_flyer(f, phase, lift, gear):
    flap = math.sin(2 * math.pi * phase) * (1 + lift * 0.6)
    alt = f.spec.get("altitude", 30) + math.sin(2 * math.pi * phase + 1) * 1.5
    cy = -alt
    length = f.spec.get("length", 14)
    wing = f.spec.get("wing", 20)
    membrane = shade(f.accent, 0.9)
    f.poly([(-3, cy - 2), (4, cy - 3), (2 - wing * 0.3, cy - 4 - wing * flap), (-wing * 0.6, cy - 2 - wing * 0.6 * flap)],
           shade(membrane, 0.75))
    f.stroke([(-length, cy + 1), (-length - 12, cy + 4 + flap * 2)], f.color, 3.0)
    f.poly([(-length - 12, cy + 1 + flap * 2), (-length - 17, cy + 4 + flap * 2), (-length - 12, cy + 8 + flap * 2)],
           f.accent)
    f.ellipse(0, cy, length, 6, f.color)
    f.stroke([(length - 3, cy - 2), (length + 5, cy - 8 - lift * 3)], f.color, 4.0)
    hx, hy = length + 7, cy - 10 - lift * 3
    f.ellipse(hx, hy, 5.5, 4.2, f.color)
    f.poly([(hx + 3, hy - 1), (hx + 11, hy + 1), (hx + 3, hy + 3)], shade(f.color, 1.1))
    f.poly([(hx - 3, hy - 3), (hx - 7, hy - 9), (hx, hy - 4)], f.accent)
    f.eye(hx + 1.5, hy - 1, 1.2, f.spec.get("eyes", "#ffd040"))
    if lift > 0:
        f.poly(star(*f.p(hx + 13, hy + 1), 4 * lift * f.s, 1.6 * f.s, 5), f.spec.get("breath", "#ffb040"))
    f.poly([(0, cy - 3), (7, cy - 3), (4 - wing * 0.2, cy - 5 - wing * 1.1 * flap), (-wing * 0.9, cy - 3 - wing * 0.8 * flap)],
           membrane)
    if "spark" in gear:
        f.stroke([(-wing * 0.5, cy - 8 - wing * 0.5 * flap), (-wing * 0.3, cy - 2 - wing * 0.5 * flap),
                  (-wing * 0.6, cy + 2 - wing * 0.4 * flap)], "#f8f8a0", 1.0)


def paint_ghost(f, phase, lift, gear):
    float_y = -10 - math.sin(2 * math.pi * phase) * 2 - lift * 4
    w = f.spec.get("width", 10)
    h = f.spec.get("height", 26)
    top = float_y - h
    hem = []
    for k in range(7):
        x = w - k * (2 * w / 6)
        hem.append((x, float_y + (2.5 if k % 2 == 0 else -1) + math.sin(phase * 2 * math.pi + k) * 1.2))
    body = [(-w, float_y), (-w, top + w)] + [(-w * math.cos(a), top + w - w * math.sin(a))
                                               for a in [i * math.pi / 8 for i in range(9)]][1:] + [(w, float_y)]
    f.poly(body + hem[1:], with_alpha(f.color, 210))
    if "veil" in gear:
        for k in range(3):
            x = -w + 4 + k * (w - 2)
            f.stroke([(x, top + 8), (x + math.sin(phase * 6.28 + k) * 3, float_y + 8)], with_alpha(f.accent, 180), 0.8)
        f.poly([(-w - 2, top + w + 2), (0, top - 4), (w + 2, top + w + 2), (0, top + w - 2)], with_alpha(f.accent, 200))
    f.ellipse(-3 + w * 0.3, top + w, 2.2, 3, "#101018", outline=False)
    f.ellipse(3 + w * 0.3, top + w, 2.2, 3, "#101018", outline=False)
    f.ellipse(w * 0.3, top + w + 6, 1.6 + lift * 1.5, 1.2 + lift * 2, "#101018", outline=False)
    arm = math.sin(2 * math.pi * phase) * 3
    f.stroke([(w - 2, top + w + 6), (w + 5, top + w + 10 + arm - lift * 10)], with_alpha(f.color, 210), 3.0)


def paint_golem(f, phase, lift, gear):
    swing = math.sin(2 * math.pi * phase)
    stomp = abs(math.cos(2 * math.pi * phase)) * 1.2
    body = shade(f.color, 1.0)
    dark = shade(f.color, 0.7)
    hip = -13 - stomp
    f.poly([(-8 - swing * 4, -1), (-2 - swing * 4, -1), (-2, hip), (-8, hip)], dark)
    f.poly([(-14, hip - 19 + lift * 2), (-8, hip - 21), (-13 + swing * 3, hip - 4 - lift * 18),
            (-18 + swing * 3, hip - 3 - lift * 18)], dark)
    f.poly([(-11, hip + 2), (11, hip + 2), (13, hip - 22), (-12, hip - 23)], body)
    f.poly([(2 + swing * 4, -1), (9 + swing * 4, -1), (9, hip), (2, hip)], body)
    f.poly([(-5, hip - 22), (6, hip - 22), (6, hip - 31), (-5, hip - 30)], body)
    f.eye(0, hip - 27, 1.3, f.accent)
    f.eye(4, hip - 27, 1.3, f.accent)
    f.poly([(9, hip - 21), (15, hip - 19), (15 - swing * 3, hip - 2 - lift * 18), (10 - swing * 3, hip - 3 - lift * 18)],
           body)
    if "crystals" in gear:
        for x, y, h in ((-9, hip - 22, 7), (-3, hip - 23, 9), (8, hip - 22, 6)):
            f.poly([(x - 2, y), (x, y - h), (x + 2, y)], f.accent)
    if "cracks" in gear:
        f.stroke([(-6, hip - 16), (-2, hip - 11), (-4, hip - 6)], dark, 0.8)
        f.stroke([(5, hip - 18), (7, hip - 12)], dark, 0.8)
        f.ellipse(-8, hip - 21, 3, 1.5, f.accent, outline=False)


def paint_keg(f, phase, lift, gear):
    swing = math.sin(2 * math.pi * phase)
    hop = abs(math.sin(2 * math.pi * phase)) * 2 + lift * 3
    f.stroke([(-4, -10 - hop), (-4 - swing * 4, -1)], "#4a3420", 2.6)
    f.stroke([(4, -10 - hop), (4 + swing * 4, -1)], "#5a4028", 2.6)
    cy = -20 - hop
    f.ellipse(0, cy, 11, 13, f.color)
    for dy in (-8, 8):
        f.stroke([(-10, cy + dy), (10, cy + dy)], "#50505a", 1.6)
    f.eye(-1, cy - 2, 1.6)
    f.eye(5, cy - 2, 1.6)
    fuse = [(2, cy - 13), (5, cy - 18), (3, cy - 22)]
    f.stroke(fuse, "#3a3028", 1.2)
    spark = 2.5 + math.sin(phase * 4 * math.pi) * 1.2 + lift * 3
    f.poly(star(*f.p(3, cy - 23), spark * f.s, spark * 0.4 * f.s, 6, phase * 3), "#ffd040", None)


BODIES = {"biped": paint_biped, "beast": paint_beast, "flyer": paint_flyer, "ghost": paint_ghost,
          "golem": paint_golem, "keg": paint_keg}


def unit_pose(spec, phase, lift):
    c = Canvas(UNIT_SIZE, UNIT_SIZE)
    f = Figure(c, spec)
    if lift > 0:
        aura = Canvas(UNIT_SIZE, UNIT_SIZE)
        r = (10 + 22 * lift) * f.s
        aura.ellipse(FEET[0], FEET[1] - 2, r, r * 0.4, None, with_alpha(f.accent, 220 * (1.1 - lift)), 2.0)
        c.composite(aura)
    BODIES[spec["shape"]](f, phase, lift, spec.get("gear", []))
    return c.image()


def paint_unit(spec):
    walk = [unit_pose(spec, i / 8.0, 0.0) for i in range(8)]
    # The campaign's scripted plays are tuned to these lengths: a unit stands still while its special
    # plays, and the dead are raised only once their death has played.
    specials, deaths = 3, 4
    special = [unit_pose(spec, 0.1 * i, math.sin(math.pi * (i + 1) / (specials + 1))) for i in range(specials)]
    death = []
    flying = spec["shape"] == "flyer"
    for i in range(deaths):
        t = i / float(deaths - 1)
        im = walk[0]
        if flying:
            im = im.transform(im.size, Image.AFFINE, (1, 0, 0, 0, 1, -int(24 * t * t)), Image.BICUBIC)
        im = im.rotate(80 * t ** 0.7, Image.BICUBIC, center=FEET)
        im = fade(grey(im, min(1.0, t * 1.4)), 1.0 - max(0.0, t - 0.4) * 1.5)
        death.append(im)
    return [("walk", frames("w", walk)), ("death", frames("d", death)), ("special", frames("s", special)),
            ("s_point", [("p", point_layer(), FEET[0], FEET[1])])]
