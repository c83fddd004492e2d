"""The level select: a dusk backdrop, the episode's title plate, the level plates by progress (three stars,
completed, open, locked) with their "new" badge, the stars plate hung below a plate, the mode tabs, the
hardcore entry locked and unlocked with the skulls shown in the hardcore levels, the gem plate and the back
and upgrade buttons.

The game centres the level number (white, green on the next level) on the plate, so the plate's middle stays
dark; the stars sit 33 pixels apart from the stars plate's left edge, three of them filling it.
"""

import math
import random

from PIL import Image

from canvas import shade, star, with_alpha, Canvas
from hud import PLATE, RIM, blank, blended, draw_button_glyph, paint_plate, round_plate
from screens import night_hills

PLATE_SIZE = 110
STAR = 34
STARS_PLATE = (100, 36)


def paint_level_plate(rim, face, glow=None, padlock=False):
    s = PLATE_SIZE
    c = Canvas(s, s)
    if glow:
        blended(c, lambda layer: layer.rect(1, 1, s - 1, s - 1, with_alpha(glow, 90), None, 1, 24))
    c.rect(4, 6, s - 4, s - 2, with_alpha("#000000", 110), None, 1, 20)
    c.rect(4, 4, s - 4, s - 6, face, rim, 3.0, 20)
    c.rect(12, 12, s - 12, s - 14, None, with_alpha(rim, 150), 1.2, 14)
    blended(c, lambda layer: layer.rect(10, 9, s - 10, s / 2 - 4, with_alpha("#ffffff", 18), None, 1, 12))
    if padlock:
        cx, cy = s / 2, s / 2 + 4
        c.arc(cx, cy - 14, 13, 180, 360, "#9aa0aa", 5)
        c.line([(cx - 13, cy - 14), (cx - 13, cy - 4)], "#9aa0aa", 5)
        c.line([(cx + 13, cy - 14), (cx + 13, cy - 4)], "#9aa0aa", 5)
        c.rect(cx - 20, cy - 6, cx + 20, cy + 22, "#7a808a", "#3a3e46", 2.0, 5)
        c.circle(cx, cy + 6, 4, "#2a2d33")
        c.rect(cx - 2, cy + 6, cx + 2, cy + 15, "#2a2d33")
    return c.image()


def paint_star(size, fill, outline):
    c = Canvas(size, size)
    r = size / 2 - 2
    c.poly(star(size / 2, size / 2 + 1, r, r * 0.45, 5, -math.pi / 2), fill, outline, 1.6)
    return c.image()


def paint_stars_plate():
    w, h = STARS_PLATE
    c = Canvas(w, h)
    c.rect(1, 3, w - 1, h - 1, with_alpha(PLATE, 235), RIM, 1.6, h / 2 - 2)
    # The empty sockets show through where no star is won.
    for k in range(3):
        c.poly(star(k * 33 + STAR / 2, STAR / 2 + 1, STAR / 2 - 5, (STAR / 2 - 5) * 0.45, 5, -math.pi / 2),
               with_alpha("#000000", 120))
    return c.image()


def paint_badge():
    """Wide enough for the word in the badge font, which the game wraps at 80 pixels."""
    w, h = 84, 36
    c = Canvas(w, h)
    c.rect(1, 2, w - 1, h, with_alpha("#000000", 100), None, 1, h / 2 - 1)
    c.rect(1, 1, w - 1, h - 2, "#d8402c", "#ffd070", 1.6, h / 2 - 2)
    return c.image()


def paint_tab(active):
    w, h = 180, 52
    c = Canvas(w, h)
    face = "#3a2e1a" if active else with_alpha(PLATE, 235)
    rim = "#f0c860" if active else shade(RIM, 0.75)
    c.rect(2, 2, w - 2, h + 20, face, rim, 2.0, 16)
    blended(c, lambda layer: layer.rect(8, 6, w - 8, h / 2, with_alpha("#ffffff", 26 if active else 12), None, 1, 10))
    return c.image()


def draw_skull(c, cx, cy, r, bone, eyes):
    c.ellipse(cx, cy - r * 0.15, r, r * 0.9, bone)
    c.rect(cx - r * 0.55, cy + r * 0.3, cx + r * 0.55, cy + r * 0.95, bone, None, 1, r * 0.15)
    c.ellipse(cx - r * 0.38, cy - r * 0.1, r * 0.26, r * 0.3, eyes)
    c.ellipse(cx + r * 0.38, cy - r * 0.1, r * 0.26, r * 0.3, eyes)
    c.poly([(cx, cy + r * 0.15), (cx - r * 0.12, cy + r * 0.38), (cx + r * 0.12, cy + r * 0.38)], eyes)
    for dx in (-0.3, 0.0, 0.3):
        c.line([(cx + r * dx, cy + r * 0.62), (cx + r * dx, cy + r * 0.92)], shade(bone, 0.55), r * 0.06)


def paint_hardcore_entry(unlocked):
    s = 120
    c = Canvas(s, s)
    c.circle(s / 2, s / 2 + 2, s / 2 - 4, with_alpha("#000000", 120))
    if unlocked:
        c.circle(s / 2, s / 2, s / 2 - 5, "#4a0e0e", "#ff6040", 3.0)
        draw_skull(c, s / 2, s / 2 - 4, 30, "#f0e6d0", "#c01810")
    else:
        c.circle(s / 2, s / 2, s / 2 - 5, with_alpha(PLATE, 240), "#6a6e78", 3.0)
        draw_skull(c, s / 2, s / 2 - 8, 26, "#7a7e88", "#20232a")
        cx, cy = s / 2 + 24, s / 2 + 26
        c.arc(cx, cy - 10, 9, 180, 360, "#c9a45a", 4)
        c.line([(cx - 9, cy - 10), (cx - 9, cy - 4)], "#c9a45a", 4)
        c.line([(cx + 9, cy - 10), (cx + 9, cy - 4)], "#c9a45a", 4)
        c.rect(cx - 14, cy - 5, cx + 14, cy + 15, "#c9a45a", "#5a4420", 1.6, 4)
    return c.image()


def paint_round_button(glyph):
    size = 72
    c = Canvas(size, size)
    cx = cy = size / 2
    r = size / 2 - 4
    round_plate(c, cx, cy, r, 1.5, 2.2)
    if glyph == "back":
        c.poly([(cx - r * 0.55, cy), (cx + r * 0.05, cy - r * 0.5), (cx + r * 0.05, cy + r * 0.5)], "#e8e0cc")
        c.rect(cx, cy - r * 0.18, cx + r * 0.55, cy + r * 0.18, "#e8e0cc")
    elif glyph == "upgrade":
        c.poly([(cx, cy - r * 0.6), (cx + r * 0.5, cy), (cx - r * 0.5, cy)], "#f0c040")
        c.rect(cx - r * 0.2, cy, cx + r * 0.2, cy + r * 0.55, "#f0c040")
    else:
        draw_button_glyph(c, glyph, cx, cy, r, "#e8e0cc")
    return c.image()


def paint_title_plate(w, h):
    c = Canvas(w, h)
    c.rect(2, 4, w - 2, h - 1, with_alpha("#000000", 90), None, 1, h / 2 - 2)
    c.rect(2, 2, w - 2, h - 4, with_alpha(PLATE, 220), RIM, 2.0, h / 2 - 4)
    blended(c, lambda layer: layer.rect(12, 8, w - 12, h / 2, with_alpha("#ffffff", 14), None, 1, h / 4))
    return c.image()


def paint_skulls(w, h):
    c = Canvas(w, h)
    for cx in (40, w - 40):
        c.circle(cx, h / 2, 36, with_alpha("#600c0c", 200), "#ff5030", 2.0)
        draw_skull(c, cx, h / 2 - 2, 24, "#f0e6d0", "#a01008")
    return c.image()


def paint_level_select(spec):
    rng = random.Random(spec.get("seed", 11))
    layers = []
    backdrop = night_hills(1024, 768, rng, 110, 0.7)
    shade_layer = Image.new("RGBA", (1024, 768), with_alpha("#05070c", 70))
    backdrop.alpha_composite(shade_layer)
    layers.append(("background", backdrop.convert("RGB"), 0, 0, "jpg"))
    tx, ty, tw, th = spec["title"]
    layers.append(("title_plate", paint_title_plate(tw, th), tx, ty))
    layers.append(("skulls", paint_skulls(tw + 120, th), tx - 60, ty))
    gx, gy = spec["gems"]
    layers.append(("gems_plate", paint_plate(160, 50, "gem", (8, 36)), gx, gy))
    bx, by = spec["back"]
    layers.append(("button/back", paint_round_button("back"), bx, by))
    ux, uy = spec["upgrade"]
    layers.append(("button/upgrade", paint_round_button("upgrade"), ux, uy))
    hx, hy = spec["hardcore"]
    layers.append(("button/locked_d", paint_hardcore_entry(False), hx, hy))
    layers.append(("button/unlocked_d", paint_hardcore_entry(True), hx, hy))
    layers.append(("text/episode", blank(tw - 40, th - 10), tx + 20, ty + 5))
    layers.append(("text/gems", blank(110, 42), gx + 46, gy + 4))
    plates = [("plate/complete", paint_level_plate("#c9a45a", "#2a3a22")),
              ("plate/super", paint_level_plate("#ffd860", "#4a3a12", glow="#ffd060")),
              ("plate/incomplete", paint_level_plate("#c9a45a", "#1e2838")),
              ("plate/locked", paint_level_plate("#5a5e66", "#1a1c22", padlock=True))]
    for i, (name, image) in enumerate(plates):
        layers.append((name, image, 77 + 130 * i, 188))
    layers.append(("plate/new", paint_badge(), 77 + 50, 168))
    layers.append(("stars_plate/plate", paint_stars_plate(), 82, 278))
    layers.append(("stars_plate/star", paint_star(STAR, "#f8c840", "#8a5a10"), 82, 278))
    tab_y = spec["tab_bottom"] - 52
    layers.append(("tabs/up_button_ac", paint_tab(True), 246, tab_y))
    layers.append(("tabs/up_button_in", paint_tab(False), 246, tab_y))
    return layers
