"""Whole-screen pictures: the loading picture, shown alone while a level loads (1024 x 768, drawn at the
design origin)."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

from canvas import rgb, mix, with_alpha, Canvas, star

TITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def vertical_gradient(w, h, stops):
    image = Image.new("RGB", (w, h))
    draw = ImageDraw.Draw(image)
    for y in range(h):
        t = y / (h - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                draw.line([(0, y), (w, y)], fill=mix(c0, c1, (t - t0) / (t1 - t0))[:3])
                break
    return image


def ridge(w, base, amplitude, rng, step=24):
    points = [(0, base)]
    for x in range(0, w + step, step):
        points.append((x, base - amplitude * (0.5 + 0.5 * math.sin(x / 97.0 + rng.uniform(0, 0.6))) - rng.uniform(0, 18)))
    return points + [(w, 768), (0, 768)]


def night_hills(w, h, rng, stars, heights):
    """A starry dusk over three ranges of hills, the nearest darkest; heights scales their ridges."""
    image = vertical_gradient(w, h, [(0, "#0c1426"), (0.55, "#2a3a5c"), (0.72, "#6a5a6a"), (1, "#1a1c22")]).convert("RGBA")
    sky = ImageDraw.Draw(image)
    for _ in range(stars):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h * 0.5), rng.choice([0.6, 0.8, 1.2])
        sky.ellipse([x - r, y - r, x + r, y + r], fill=with_alpha("#f0f0ff", rng.randint(90, 220)))
    for colour, base, amplitude in (("#2e3a52", 560, 120), ("#222b3c", 610, 90), ("#151b26", 670, 60)):
        layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(layer).polygon(ridge(w, base, amplitude * heights, rng), fill=rgb(colour))
        image.alpha_composite(layer)
    return image


def paint_loading(spec):
    w, h = 1024, 768
    rng = random.Random(spec.get("seed", 5))
    image = night_hills(w, h, rng, 140, 1.0)
    # A watchtower on the near hill, its window lit.
    c = Canvas(w, h)
    c.rect(742, 470, 790, 640, "#0f141c")
    c.poly([(732, 474), (766, 420), (800, 474)], "#0f141c")
    c.rect(760, 500, 772, 520, "#ffc860")
    image.alpha_composite(c.image())
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse([736, 480, 796, 540], fill=with_alpha("#ffb040", 90))
    image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(14)))
    # The title, gold on a soft shadow, with a few glints.
    font = ImageFont.truetype(TITLE_FONT, 96)
    title = spec["title"]
    box = font.getbbox(title)
    tx, ty = (w - (box[2] - box[0])) // 2, 210
    shadow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).text((tx + 4, ty + 6), title, font=font, fill=(0, 0, 0, 200))
    image.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(6)))
    text = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(text).text((tx, ty), title, font=font, fill=rgb("#f4d070"), stroke_width=3,
                              stroke_fill=rgb("#6a4410"))
    image.alpha_composite(text)
    sparkle = Canvas(w, h)
    for x, y, r in ((tx + 20, ty + 24, 14), (tx + box[2] - 30, ty + 8, 18), (w / 2 + 40, ty + 96, 10)):
        sparkle.poly(star(x, y, r, r * 0.18, 4), with_alpha("#fff8e0", 230))
    image.alpha_composite(sparkle.image())
    # Three lamps under the title say that something is on its way.
    lamps = Canvas(w, h)
    for k in range(3):
        x = w / 2 + (k - 1) * 40
        lamps.circle(x, 420, 9, with_alpha("#ffd070", 110 + 60 * k), "#8a6020", 1.4)
    image.alpha_composite(lamps.image())
    return image.convert("RGB")


def paint_sides(spec):
    """The art beside the design area on wide screens: the night sky and hills of the loading picture,
    darkening towards the outer edge. "l" lies left of the area, "r" is its mirror."""
    w, h = 171, 768
    rng = random.Random(spec.get("seed", 9))
    image = night_hills(w, h, rng, 30, 0.7)
    shade_layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(shade_layer)
    for x in range(w):
        draw.line([(x, 0), (x, h)], fill=(0, 0, 0, int(150 * (1 - x / (w - 1)) ** 1.5)))
    image.alpha_composite(shade_layer)
    left = image.convert("RGB")
    return [("l", left, 0, 0), ("r", left.transpose(Image.FLIP_LEFT_RIGHT), 0, 0)]
