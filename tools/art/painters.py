"""The drawing behind the art descriptions: one painter per kind of group or picture.

A group painter returns its frame lists as [(list name, [(frame name, image, x, y), ...]), ...]; the
layout folder stores each frame as the layer "<group>/<list>/<frame>" at (x, y). Points (the anchor
"s_point", "base_point") are 1 x 1 transparent layers: only their position counts.
Everything is drawn at SS times the size and reduced, for smooth edges.
"""

import math

from PIL import Image, ImageDraw

SS = 3


# ---------------------------------------------------------------- colours

def rgb(value, alpha=255):
    if isinstance(value, (list, tuple)):
        return tuple(value) if len(value) == 4 else tuple(value) + (alpha,)
    value = value.lstrip("#")
    return (int(value[0:2], 16), int(value[2:4], 16), int(value[4:6], 16), alpha)


def shade(color, k):
    r, g, b, a = rgb(color)
    return (min(255, int(r * k)), min(255, int(g * k)), min(255, int(b * k)), a)


def mix(c1, c2, t):
    a, b = rgb(c1), rgb(c2)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def with_alpha(color, alpha):
    r, g, b, _ = rgb(color)
    return (r, g, b, max(0, min(255, int(alpha))))


# ---------------------------------------------------------------- canvas

class Canvas:
    """A picture in final pixels, drawn at SS times the size."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.im = Image.new("RGBA", (width * SS, height * SS), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.im)

    @staticmethod
    def _pts(points):
        return [(x * SS, y * SS) for x, y in points]

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=1.0):
        box = [(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS]
        self.draw.ellipse(box, fill=rgb(fill) if fill else None, outline=rgb(outline) if outline else None,
                          width=max(1, int(width * SS)))

    def circle(self, cx, cy, r, fill, outline=None, width=1.0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def poly(self, points, fill, outline=None, width=1.0):
        pts = self._pts(points)
        self.draw.polygon(pts, fill=rgb(fill) if fill else None)
        if outline:
            self.draw.line(pts + [pts[0]], fill=rgb(outline), width=max(1, int(width * SS)), joint="curve")

    def line(self, points, fill, width):
        pts = self._pts(points)
        w = max(1, int(width * SS))
        self.draw.line(pts, fill=rgb(fill), width=w, joint="curve")
        for x, y in (pts[0], pts[-1]):
            self.draw.ellipse([x - w / 2, y - w / 2, x + w / 2, y + w / 2], fill=rgb(fill))

    def rect(self, x0, y0, x1, y1, fill, outline=None, width=1.0, radius=0):
        box = [x0 * SS, y0 * SS, x1 * SS, y1 * SS]
        self.draw.rounded_rectangle(box, radius=radius * SS, fill=rgb(fill) if fill else None,
                                    outline=rgb(outline) if outline else None, width=max(1, int(width * SS)))

    def arc(self, cx, cy, r, start, end, fill, width, ry=None):
        ry = r if ry is None else ry
        box = [(cx - r) * SS, (cy - ry) * SS, (cx + r) * SS, (cy + ry) * SS]
        self.draw.arc(box, start, end, fill=rgb(fill), width=max(1, int(width * SS)))

    def composite(self, other):
        self.im.alpha_composite(other.im)

    def image(self):
        return self.im.resize((self.width, self.height), Image.LANCZOS)


def point_layer():
    return Image.new("RGBA", (1, 1), (0, 0, 0, 0))


def fade(image, alpha):
    """The picture with its opacity scaled."""
    r, g, b, a = image.split()
    a = a.point(lambda v: int(v * alpha))
    return Image.merge("RGBA", (r, g, b, a))


def grey(image, t):
    """The picture moved towards grey by t."""
    r, g, b, a = image.split()
    lum = Image.merge("RGB", (r, g, b)).convert("L")
    mixed = Image.blend(Image.merge("RGB", (r, g, b)), Image.merge("RGB", (lum, lum, lum)), t)
    return Image.merge("RGBA", mixed.split() + (a,))


def star(cx, cy, r_out, r_in, n, turn=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / n + turn
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def frames(prefix, images, x=0, y=0):
    return [("%s%02d" % (prefix, i), im, x, y) for i, im in enumerate(images)]


# ---------------------------------------------------------------- units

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


# ---------------------------------------------------------------- towers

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


# ---------------------------------------------------------------- map effects

def effect_frames(size, count, draw):
    out = []
    for i in range(count):
        c = Canvas(*size)
        draw(c, i / float(count), i)
        out.append(c.image())
    return out


def centre_point(size, point):
    return [("s_point", [("p", point_layer(), point[0], point[1])])]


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


# ---------------------------------------------------------------- icons and pictures

def draw_glyph(c, glyph, w, h, color):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    col = rgb(color)
    dark = shade(col, 0.4)
    if glyph == "coin":
        c.circle(cx, cy, r, "#f0c040", "#906010", 1.4)
        c.circle(cx, cy, r * 0.6, None, "#c09020", 1.2)
    elif glyph == "gem":
        draw_gem(c, 0.0, 0, cx, cy, r, color)
    elif glyph == "shield":
        c.poly([(cx - r, cy - r * 0.8), (cx + r, cy - r * 0.8), (cx + r * 0.8, cy + r * 0.3), (cx, cy + r),
                (cx - r * 0.8, cy + r * 0.3)], col, dark, 1.4)
        c.line([(cx, cy - r * 0.6), (cx, cy + r * 0.7)], "#ffffff", 1.4)
    elif glyph == "arrow_down":
        c.poly([(cx - r * 0.6, cy - r), (cx + r * 0.6, cy - r), (cx + r * 0.6, cy), (cx + r, cy), (cx, cy + r),
                (cx - r, cy), (cx - r * 0.6, cy)], col, dark, 1.4)
    elif glyph == "brush":
        for k in range(8, 0, -1):
            c.circle(cx, cy, r * k / 8, with_alpha(color, 255 - k * 28))
    elif glyph == "ring":
        c.circle(cx, cy, r, with_alpha(color, 40), with_alpha(color, 200), 3)
    elif glyph == "bar":
        c.rect(0.5, 0.5, w - 0.5, h - 0.5, "#202020", "#000000", 1.0, 1.5)
    elif glyph == "star":
        c.poly(star(cx, cy, r, r * 0.45, 5, -math.pi / 2), col, dark, 1.2)
    elif glyph == "plus":
        c.circle(cx, cy, r, col, dark, 1.2)
        c.rect(cx - r * 0.15, cy - r * 0.6, cx + r * 0.15, cy + r * 0.6, "#ffffff")
        c.rect(cx - r * 0.6, cy - r * 0.15, cx + r * 0.6, cy + r * 0.15, "#ffffff")
    elif glyph == "minus_coin":
        c.circle(cx, cy, r, "#f0c040", "#906010", 1.4)
        c.rect(cx - r * 0.55, cy - r * 0.15, cx + r * 0.55, cy + r * 0.15, "#6a4000")
    elif glyph == "fist":
        c.poly([(cx, cy - r), (cx + r * 0.7, cy), (cx + r * 0.3, cy), (cx + r * 0.3, cy + r), (cx - r * 0.3, cy + r),
                (cx - r * 0.3, cy), (cx - r * 0.7, cy)], col, dark, 1.2)
    elif glyph == "drop":
        c.poly([(cx, cy - r), (cx + r * 0.7, cy + r * 0.3), (cx, cy + r), (cx - r * 0.7, cy + r * 0.3)], col, dark, 1.2)
    elif glyph == "crosshair":
        c.circle(cx, cy, r * 0.8, None, col, 2)
        c.line([(cx, cy - r), (cx, cy + r)], col, 1.6)
        c.line([(cx - r, cy), (cx + r, cy)], col, 1.6)
    elif glyph == "burst":
        c.poly(star(cx, cy, r, r * 0.5, 8), col, dark, 1.0)
    elif glyph == "flame":
        c.poly([(cx - r * 0.7, cy + r * 0.6), (cx - r * 0.3, cy - r * 0.3), (cx, cy - r), (cx + r * 0.4, cy - r * 0.2),
                (cx + r * 0.7, cy + r * 0.6), (cx, cy + r)], col, dark, 1.2)
    elif glyph == "swirl":
        c.arc(cx, cy, r * 0.8, 0, 300, col, 2.4)
        c.arc(cx, cy, r * 0.45, 90, 380, col, 2.0)
    elif glyph == "hammer":
        c.line([(cx - r * 0.6, cy + r * 0.8), (cx + r * 0.2, cy - r * 0.2)], "#8a5a30", 2.4)
        c.rect(cx - r * 0.1, cy - r, cx + r, cy - r * 0.2, col, dark, 1.0, 1)
    elif glyph == "portal":
        c.ellipse(cx, cy, r * 0.7, r, col, dark, 1.2)
        c.ellipse(cx, cy, r * 0.35, r * 0.6, "#f0e0ff")
    elif glyph == "wing":
        c.poly([(cx - r, cy + r * 0.4), (cx + r, cy - r), (cx + r * 0.5, cy + r * 0.1), (cx + r * 0.2, cy + r * 0.6)],
               col, dark, 1.2)
    elif glyph == "tower":
        c.rect(cx - r * 0.5, cy - r * 0.3, cx + r * 0.5, cy + r, col, dark, 1.2)
        c.poly([(cx - r * 0.8, cy - r * 0.3), (cx, cy - r), (cx + r * 0.8, cy - r * 0.3)], shade(col, 1.2), dark, 1.2)
    else:
        raise ValueError(glyph)


def paint_icon(icon):
    w, h = icon.get("size", [32, 32])
    c = Canvas(w, h)
    if icon.get("plate"):
        c.circle(w / 2, h / 2, min(w, h) / 2 - 1, "#2a2e38", icon["plate"], 1.6)
    draw_glyph(c, icon["glyph"], w, h, icon.get("color", "#ffffff"))
    for k in range(icon.get("stars", 0)):
        c.poly(star(w / 2 - (icon["stars"] - 1) * 5 + k * 10, h - 6, 5, 2.2, 5, -math.pi / 2), "#f8d040", "#806010", 0.8)
    return c.image()


def paint_icons(spec):
    return [("", [(name, paint_icon(icon), 0, 0) for name, icon in spec["icons"].items()])]


def paint_bullet(spec):
    w, h = spec.get("size", [16, 32])
    c = Canvas(w, h)
    color, shape = spec["color"], spec["shape"]
    cx, cy = w / 2, h / 2
    if shape == "arrow":
        c.line([(cx, 3), (cx, h - 6)], shade(color, 0.7), 1.8)
        c.poly([(cx - 3, h - 8), (cx, h - 1), (cx + 3, h - 8)], spec.get("tip", "#c8ccd4"), "#404040", 0.6)
        c.poly([(cx - 3.5, 2), (cx, 6), (cx + 3.5, 2), (cx, 9)], spec.get("fletch", "#f0f0f0"))
    elif shape == "ball":
        c.circle(cx, cy, min(w, h) / 2 - 1.5, color, shade(color, 0.35), 1.2)
        c.circle(cx - 2, cy - 2, min(w, h) / 7, shade(color, 2.2))
    elif shape == "rock":
        c.poly([(cx - 7, cy - 2), (cx - 3, cy - 7), (cx + 5, cy - 6), (cx + 7, cy + 2), (cx + 2, cy + 7), (cx - 6, cy + 5)],
               color, shade(color, 0.4), 1.2)
        c.line([(cx - 3, cy - 1), (cx + 3, cy + 2)], shade(color, 0.5), 0.8)
    elif shape == "anchor":
        c.line([(cx, 3), (cx, h - 5)], color, 2.4)
        c.circle(cx, 4, 2.6, None, color, 1.4)
        c.arc(cx, h - 11, 8, 20, 160, color, 2.4)
        c.line([(cx - 6, 9), (cx + 6, 9)], color, 1.8)
    elif shape == "fireball":
        c.poly([(cx - 5, cy), (cx, 1), (cx + 5, cy)], spec.get("trail", "#ff7020"))
        c.circle(cx, cy + 3, min(w, h) / 2 - 3, color, shade(color, 0.6), 1.0)
        c.circle(cx, cy + 3, min(w, h) / 5, "#fff4c0")
    elif shape == "orb":
        c.circle(cx, cy, min(w, h) / 2 - 1, with_alpha(color, 110))
        c.circle(cx, cy, min(w, h) / 3, color, shade(color, 0.5), 1.0)
        c.circle(cx - 1.5, cy - 1.5, 1.6, "#ffffff")
    else:
        raise ValueError(shape)
    return c.image()


def paint_spell_icon(spec):
    w = h = 64
    c = Canvas(w, h)
    ring = spec["color"] if not spec.get("off") else "#606060"
    c.circle(32, 32, 30, "#242832", ring, 3)
    glyph = Canvas(w, h)
    draw_glyph(glyph, spec["glyph"], w, h, spec["color"])
    inner = glyph.image().resize((40, 40), Image.LANCZOS)
    if spec.get("off"):
        inner = fade(grey(inner, 1.0), 0.6)
    out = c.image()
    out.alpha_composite(inner, (12, 12))
    return out


def paint_ops(size, ops):
    """A plain layer painted with primitives: gradient, rect, ellipse, polygon, line (final pixels)."""
    w, h = size
    c = Canvas(w, h)
    for op in ops:
        if "gradient" in op:
            top, bottom = op["gradient"]
            horizontal = op.get("direction", "vertical") == "horizontal"
            steps = w if horizontal else h
            for k in range(steps):
                col = mix(top, bottom, k / max(1, steps - 1))
                if horizontal:
                    c.rect(k, 0, k + 1, h, col, None)
                else:
                    c.rect(0, k, w, k + 1, col, None)
        elif "rect" in op:
            c.rect(*op["rect"], op.get("fill"), op.get("outline"), op.get("width", 1), op.get("radius", 0))
        elif "ellipse" in op:
            c.ellipse(*op["ellipse"], op.get("fill"), op.get("outline"), op.get("width", 1))
        elif "polygon" in op:
            c.poly([tuple(p) for p in op["polygon"]], op.get("fill"), op.get("outline"), op.get("width", 1))
        elif "line" in op:
            c.line([tuple(p) for p in op["line"]], op["fill"], op.get("width", 1))
        else:
            raise ValueError(op)
    return c.image()


GROUPS = {"unit": paint_unit, "rotating_tower": paint_rotating_tower, "tower": paint_static_tower,
          "flame_shot": paint_flame_shot, "spell": paint_spell, "effect": paint_effect, "shadows": paint_shadows,
          "spots": paint_spots, "icons": paint_icons}
PICTURES = {"bullet": paint_bullet, "spell_icon": paint_spell_icon, "icon": paint_icon}


def trim(frames):
    """Each frame cut to its visible pixels, keeping its place in the document; points stay as they are."""
    out = []
    for name, image, x, y in frames:
        box = image.getbbox() if image.width > 1 else None
        if box is None:
            out.append((name, image, x, y))
        else:
            out.append((name, image.crop(box), x + box[0], y + box[1]))
    return out


def paint_group(spec):
    return [(list_name, trim(frames)) for list_name, frames in GROUPS[spec["kind"]](spec)]


def paint_picture(spec):
    return PICTURES[spec["kind"]](spec)
