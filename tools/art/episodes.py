"""The episode select: a dusk backdrop, one framed picture per episode (the pager draws them centred and
scaled about the middle of the screen), the lock veil and the "new" ribbon laid over them, the buttons and
the rectangles of the caption, the episode name and the star count.

Buttons carry glyphs, not words, so the layout serves every language; the words come from the strings.
The lock veil leaves the plate's middle clear for the unlock text the game writes there.
"""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

from canvas import rgb, with_alpha, Canvas, star
from hud import PLATE, RIM, blended, blank, round_plate
from screens import night_hills, vertical_gradient


def frame_card(image, w, h, radius=26):
    """The picture cut to a rounded card with a gold rim and a soft inner shadow."""
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius, fill=255)
    card = blank(w, h)
    card.paste(image.resize((w, h)), (0, 0), mask)
    rim = Canvas(w, h)
    rim.rect(3, 3, w - 3, h - 3, None, "#3a2a10", 7, radius - 2)
    rim.rect(3, 3, w - 3, h - 3, None, RIM, 3.2, radius - 2)
    rim.rect(9, 9, w - 9, h - 9, None, with_alpha("#fff0c0", 70), 1.2, radius - 8)
    card.alpha_composite(rim.image())
    return card


def landscape(w, h, scene, rng):
    image = vertical_gradient(w, h, [(t, c) for t, c in scene["sky"]]).convert("RGBA")
    sky = ImageDraw.Draw(image)
    for _ in range(scene.get("stars", 0)):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h * 0.45), rng.choice([0.7, 1.0, 1.4])
        sky.ellipse([x - r, y - r, x + r, y + r], fill=with_alpha("#f8f4ff", rng.randint(120, 230)))
    if "sun" in scene:
        sx, sy, sr, colour = scene["sun"]
        glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse([sx - sr * 2.4, sy - sr * 2.4, sx + sr * 2.4, sy + sr * 2.4],
                                     fill=with_alpha(colour, 90))
        image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(sr)))
        ImageDraw.Draw(image).ellipse([sx - sr, sy - sr, sx + sr, sy + sr], fill=rgb(colour))
    for colour, base, amplitude, sharp in scene["ranges"]:
        layer = Canvas(w, h)
        points = [(0, h)]
        step = 18 if sharp else 30
        for x in range(0, w + step, step):
            if sharp:
                peak = amplitude * (0.55 + 0.45 * math.sin(x / 41.0 + rng.uniform(0, 0.5))) * (1 if (x // step) % 2 else 0.6)
            else:
                peak = amplitude * (0.5 + 0.5 * math.sin(x / 73.0 + rng.uniform(0, 0.4)))
            points.append((x, base - peak))
        points.append((w, h))
        layer.poly(points, colour)
        image.alpha_composite(layer.image())
    return image


def paint_valley(w, h, rng):
    image = landscape(w, h, {
        "sky": [(0, "#1c3358"), (0.5, "#4a78a0"), (0.75, "#e0b070"), (1, "#e0b070")],
        "sun": (w * 0.7, h * 0.42, 26, "#fff0b8"),
        "ranges": [("#5a7a8a", h * 0.62, 90, False), ("#3e7a4a", h * 0.74, 60, False),
                   ("#2a5a34", h * 0.86, 40, False)],
    }, rng)
    c = Canvas(w, h)
    # A river winding down the valley, glinting.
    river = [(w * 0.52, h * 0.66), (w * 0.44, h * 0.76), (w * 0.58, h * 0.86), (w * 0.4, h * 1.02)]
    c.line(river, "#9ad8f0", 12)
    c.line(river, "#e8fbff", 3)
    # Pines on the near slope and a cottage with a lit window.
    for k in range(7):
        x = 30 + k * 48 + rng.uniform(-8, 8)
        y = h * 0.9 + rng.uniform(-10, 8)
        c.poly([(x - 14, y), (x, y - 46), (x + 14, y)], "#183a22")
    c.rect(w * 0.68, h * 0.7, w * 0.68 + 34, h * 0.7 + 24, "#5a3a24")
    c.poly([(w * 0.68 - 5, h * 0.7), (w * 0.68 + 17, h * 0.7 - 18), (w * 0.68 + 39, h * 0.7)], "#8a2a1a")
    c.rect(w * 0.68 + 12, h * 0.7 + 7, w * 0.68 + 21, h * 0.7 + 15, "#ffd070")
    for _ in range(14):
        x, y = rng.uniform(20, w - 20), rng.uniform(h * 0.55, h * 0.95)
        c.poly(star(x, y, 4, 0.8, 4), with_alpha("#fff8c0", 200))
    image.alpha_composite(c.image())
    return image


def paint_pass(w, h, rng):
    image = landscape(w, h, {
        "sky": [(0, "#1a0c10"), (0.45, "#4a1e1a"), (0.72, "#c0502a"), (1, "#c0502a")],
        "stars": 30,
        "ranges": [("#3a2a2e", h * 0.6, 150, True), ("#2a1e22", h * 0.76, 110, True),
                   ("#1a1216", h * 0.9, 60, True)],
    }, rng)
    c = Canvas(w, h)
    # Lava seams down the far slopes and a road of embers through the pass.
    for x0 in (w * 0.3, w * 0.62):
        seam = [(x0, h * 0.46), (x0 + 14, h * 0.56), (x0 - 6, h * 0.66), (x0 + 10, h * 0.76)]
        c.line(seam, "#ff7a2a", 5)
        c.line(seam, "#ffe080", 1.6)
    road = [(w * 0.5, h * 0.78), (w * 0.42, h * 0.88), (w * 0.56, h * 1.02)]
    c.line(road, "#5a3020", 22)
    c.line(road, "#8a4a28", 10)
    image.alpha_composite(c.image())
    smoke = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(smoke)
    for _ in range(10):
        x, y, r = rng.uniform(0, w), rng.uniform(h * 0.1, h * 0.45), rng.uniform(20, 46)
        draw.ellipse([x - r, y - r * 0.6, x + r, y + r * 0.6], fill=with_alpha("#302428", 90))
    image.alpha_composite(smoke.filter(ImageFilter.GaussianBlur(10)))
    for _ in range(24):
        x, y, r = rng.uniform(0, w), rng.uniform(h * 0.3, h), rng.choice([1.0, 1.4, 2.0])
        ImageDraw.Draw(image).ellipse([x - r, y - r, x + r, y + r], fill=with_alpha("#ffb050", 220))
    return image


SCENES = {"valley": paint_valley, "pass": paint_pass}


def paint_lock(w, h, radius=26):
    """A dark veil over the plate with a padlock above its middle."""
    c = Canvas(w, h)
    c.rect(0, 0, w, h, with_alpha("#05070c", 165), None, 1, radius)
    cx, cy = w / 2, h * 0.15
    c.arc(cx, cy - 6, 26, 180, 360, "#9aa4b4", 9)
    c.rect(cx - 40, cy - 6, cx + 40, cy + 52, "#c9a45a", "#5a4018", 2.4, 8)
    c.rect(cx - 34, cy, cx + 34, cy + 10, with_alpha("#fff0c0", 90), None, 1, 4)
    c.circle(cx, cy + 22, 8, "#3a2a10")
    c.poly([(cx - 5, cy + 24), (cx + 5, cy + 24), (cx + 3, cy + 40), (cx - 3, cy + 40)], "#3a2a10")
    return c.image()


def paint_ribbon(w, h):
    """The badge under the word "new": a red ribbon with a gold rim and notched tails."""
    c = Canvas(w, h)
    notch = 14
    shape = [(0, 4), (w, 4), (w - notch, h / 2 + 2), (w, h - 2), (0, h - 2), (notch, h / 2 + 2)]
    c.poly([(x + 2, y + 3) for x, y in shape], with_alpha("#000000", 110))
    c.poly(shape, "#c0282a", RIM, 2.2)
    blended(c, lambda layer: layer.rect(notch, 8, w - notch, h / 2, with_alpha("#ffffff", 40), None, 1, 6))
    return c.image()


def draw_glyph(c, glyph, cx, cy, r, colour):
    if glyph == "back":
        c.arc(cx + r * 0.1, cy + r * 0.1, r * 0.5, 270, 450, colour, r * 0.2)
        c.line([(cx + r * 0.1, cy + r * 0.6), (cx - r * 0.3, cy + r * 0.6)], colour, r * 0.2)
        c.poly([(cx - r * 0.1, cy - r * 0.75), (cx - r * 0.6, cy - r * 0.4), (cx - r * 0.1, cy - r * 0.05)], colour)
        c.line([(cx - r * 0.1, cy - r * 0.4), (cx + r * 0.15, cy - r * 0.4)], colour, r * 0.2)
    elif glyph == "shop":
        # A cart: a basket on two wheels with its handle to the left.
        c.line([(cx - r * 0.8, cy - r * 0.55), (cx - r * 0.55, cy - r * 0.55), (cx - r * 0.35, cy + r * 0.25),
                (cx + r * 0.55, cy + r * 0.25)], colour, r * 0.14)
        c.poly([(cx - r * 0.5, cy - r * 0.4), (cx + r * 0.75, cy - r * 0.4), (cx + r * 0.55, cy + r * 0.12),
                (cx - r * 0.32, cy + r * 0.12)], colour)
        c.circle(cx - r * 0.25, cy + r * 0.55, r * 0.15, colour)
        c.circle(cx + r * 0.45, cy + r * 0.55, r * 0.15, colour)
    elif glyph == "play":
        c.poly([(cx - r * 0.38, cy - r * 0.6), (cx + r * 0.6, cy), (cx - r * 0.38, cy + r * 0.6)], colour)
    elif glyph in ("left", "right"):
        k = -1 if glyph == "left" else 1
        c.line([(cx - k * r * 0.3, cy - r * 0.7), (cx + k * r * 0.3, cy), (cx - k * r * 0.3, cy + r * 0.7)], colour,
               r * 0.26)
    else:
        raise ValueError(glyph)


def paint_round_button(size, glyph):
    c = Canvas(size, size)
    cx = cy = size / 2
    r = size / 2 - 3
    round_plate(c, cx, cy, r, 2, 2.0)
    draw_glyph(c, glyph, cx, cy, r * 0.8, "#f0e4c8")
    return c.image()


def paint_play_button(w, h):
    c = Canvas(w, h)
    c.rect(2, 5, w - 2, h - 1, with_alpha("#000000", 110), None, 1, h / 2 - 2)
    c.rect(2, 2, w - 2, h - 4, "#e0a030", "#fff0b0", 2.4, h / 2 - 3)
    blended(c, lambda layer: layer.rect(10, 6, w - 10, h / 2, with_alpha("#fff8d0", 80), None, 1, h / 4))
    draw_glyph(c, "play", w / 2 + 4, h / 2 - 1, h * 0.42, "#4a2a08")
    return c.image()


def paint_arrow(w, h, glyph):
    c = Canvas(w, h)
    c.rect(2, 2, w - 2, h - 2, with_alpha(PLATE, 200), RIM, 1.8, 16)
    draw_glyph(c, glyph, w / 2, h / 2, w * 0.42, "#f4d070")
    return c.image()


def paint_stars_plate(w, h):
    c = Canvas(w, h)
    c.rect(1, 2, w - 1, h, with_alpha("#000000", 90), None, 1, h / 2 - 2)
    c.rect(1, 1, w - 1, h - 2, with_alpha(PLATE, 228), RIM, 1.6, h / 2 - 2)
    cx, cy = h / 2 + 2, h / 2 - 1
    c.poly(star(cx, cy + 1.5, h * 0.36, h * 0.15, 5, -math.pi / 2), with_alpha("#000000", 120))
    c.poly(star(cx, cy, h * 0.36, h * 0.15, 5, -math.pi / 2), "#f4c640", "#8a5a10", 1.2)
    return c.image()


def paint_backdrop(w, h, rng):
    image = night_hills(w, h, rng, 160, 0.8)
    veil = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(veil)
    # The pager's strip lies a little darker, so the plates stand out.
    draw.rectangle([0, 190, w, 580], fill=(6, 8, 14, 90))
    image.alpha_composite(veil.filter(ImageFilter.GaussianBlur(18)))
    return image.convert("RGB")


def paint_episode_select(spec):
    rng = random.Random(spec.get("seed", 14))
    layers = [("background", paint_backdrop(1024, 768, rng), 0, 0, "jpg")]
    sx, sy, sw, sh = spec["stars_plate"]
    layers.append(("stars_plate", paint_stars_plate(sw, sh), sx, sy))
    for name, (x, y, size, glyph) in spec["round_buttons"].items():
        layers.append(("button/" + name, paint_round_button(size, glyph), x, y))
    px, py, pw, ph = spec["play"]
    layers.append(("button/play", paint_play_button(pw, ph), px, py))
    for name, (x, y, w, h, glyph) in spec["arrows"].items():
        layers.append(("button/" + name, paint_arrow(w, h, glyph), x, y))
    for name, (x, y, w, h) in spec["texts"].items():
        layers.append(("text/" + name, blank(w, h), x, y))
    w, h = spec["plate"]
    # The plates are placed by the pager about the screen's middle; their layer position is where the
    # middle one stands.
    x0, y0 = 512 - w // 2, 384 - h // 2
    for n, scene in enumerate(spec["episodes"], start=1):
        picture = SCENES[scene](w, h, random.Random(n * 31))
        layers.append(("plates/chapter_0%d" % n, frame_card(picture, w, h), x0, y0))
    layers.append(("plates/lock", paint_lock(w, h), x0, y0))
    rw, rh = spec["ribbon"]
    layers.append(("plates/new", paint_ribbon(rw, rh), 512 + int(w * 0.4) - rw // 2, 384 - 180 - rh // 2))
    return layers
