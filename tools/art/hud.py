"""The in-level head-up display: status plates with their icons, the speed and options buttons with their
lit twins, the spell bar, and the rectangles where the game writes its texts and centres its spell buttons.

The game draws the root pictures above the spell buttons, so the spell bar is cut open where the icons lie.
Texts are written in white, centred on their rectangles, so the plates are dark and the rectangles wide
enough for the longest text of each (a rectangle narrower than its text would wrap it).
"""

import math

from PIL import Image

from canvas import with_alpha, Canvas

PLATE = "#161b24"
RIM = "#c9a45a"


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def draw_heart(c, cx, cy, r):
    c.circle(cx - r * 0.48, cy - r * 0.22, r * 0.56, "#e0384a")
    c.circle(cx + r * 0.48, cy - r * 0.22, r * 0.56, "#e0384a")
    c.poly([(cx - r * 1.0, cy - r * 0.05), (cx + r * 1.0, cy - r * 0.05), (cx, cy + r * 0.95)], "#e0384a")
    c.circle(cx - r * 0.5, cy - r * 0.35, r * 0.2, "#ff9aa4")


def draw_flag(c, cx, cy, r):
    c.line([(cx - r * 0.6, cy - r), (cx - r * 0.6, cy + r)], "#d8c8a0", r * 0.16)
    c.poly([(cx - r * 0.52, cy - r * 0.95), (cx + r * 0.95, cy - r * 0.62), (cx + r * 0.55, cy - r * 0.3),
            (cx + r * 0.95, cy + 0.02 * r), (cx - r * 0.52, cy + r * 0.02)], "#e8503a", "#7a1e14", 1.0)


def draw_coin(c, cx, cy, r):
    c.circle(cx, cy + r * 0.08, r, "#8a5a10")
    c.circle(cx, cy, r, "#f4c640", "#8a5a10", 1.4)
    c.circle(cx, cy, r * 0.62, None, "#c08a20", 1.4)
    c.circle(cx - r * 0.35, cy - r * 0.38, r * 0.16, "#fff0b0")


def draw_gem(c, cx, cy, r):
    top, mid, bottom = cy - r * 0.8, cy - r * 0.2, cy + r
    c.poly([(cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r, mid), (cx, bottom), (cx - r, mid)], "#3ad0f0",
           "#0c4a66", 1.2)
    c.poly([(cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r * 0.3, mid), (cx - r * 0.3, mid)], "#a8f0ff")
    c.poly([(cx - r * 0.3, mid), (cx + r * 0.3, mid), (cx, bottom)], "#60e0ff")


ICONS = {"heart": draw_heart, "flag": draw_flag, "coin": draw_coin, "gem": draw_gem}


def blended(c, draw):
    """Drawing replaces the pixels it covers; translucent touches go on a layer of their own and are laid over."""
    layer = Canvas(c.width, c.height)
    draw(layer)
    c.composite(layer)


def paint_plate(w, h, icon, icon_box):
    c = Canvas(w, h)
    c.rect(1, 2, w - 1, h, with_alpha("#000000", 90), None, 1, h / 2 - 2)
    c.rect(1, 1, w - 1, h - 2, with_alpha(PLATE, 228), RIM, 1.6, h / 2 - 2)
    blended(c, lambda layer: layer.rect(5, 4, w - 5, h / 2, with_alpha("#ffffff", 20), None, 1, h / 4))
    x0, size = icon_box
    cx, cy = x0 + size / 2, h / 2 - 1
    blended(c, lambda layer: layer.circle(cx, cy, size / 2 + 1, with_alpha("#000000", 120)))
    ICONS[icon](c, cx, cy, size / 2 - 3)
    return c.image()


def round_plate(c, cx, cy, r, drop, rim_width, fill=None, gloss=18, shadow=110):
    """A button's dark round face over its drop shadow, with a soft gloss above its middle."""
    c.circle(cx, cy + drop, r + 1, with_alpha("#000000", shadow))
    c.circle(cx, cy, r, fill or with_alpha(PLATE, 235), RIM, rim_width)
    blended(c, lambda layer: layer.circle(cx, cy - r * 0.3, r * 0.65, with_alpha("#ffffff", gloss)))


def draw_button_glyph(c, glyph, cx, cy, r, color):
    if glyph == "pause":
        c.rect(cx - r * 0.5, cy - r * 0.6, cx - r * 0.14, cy + r * 0.6, color, None, 1, r * 0.08)
        c.rect(cx + r * 0.14, cy - r * 0.6, cx + r * 0.5, cy + r * 0.6, color, None, 1, r * 0.08)
    elif glyph == "play":
        c.poly([(cx - r * 0.38, cy - r * 0.62), (cx + r * 0.62, cy), (cx - r * 0.38, cy + r * 0.62)], color)
    elif glyph == "speed":
        for dx in (-0.55, 0.1):
            c.poly([(cx + r * dx, cy - r * 0.55), (cx + r * (dx + 0.55), cy), (cx + r * dx, cy + r * 0.55)], color)
    elif glyph == "options":
        teeth = []
        for i in range(16):
            a = math.pi * i / 8
            rr = r * (0.68 if i % 2 == 0 else 0.5)
            teeth.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        c.poly(teeth, color)
        c.circle(cx, cy, r * 0.22, PLATE)
    else:
        raise ValueError(glyph)


def paint_button(size, glyph, lit):
    """A round button; the lit twin glows amber with a dark glyph, so the chosen speed shows at a glance."""
    c = Canvas(size, size)
    cx = cy = size / 2
    r = size / 2 - 3
    if lit:
        c.circle(cx, cy + 1.5, r + 1, with_alpha("#000000", 110))
        c.circle(cx, cy, r + 2, with_alpha("#ffd060", 110))
        c.circle(cx, cy, r, "#f0b030", "#fff0b0", 2.0)
        blended(c, lambda layer: layer.circle(cx, cy - r * 0.25, r * 0.7, with_alpha("#fff4c0", 80)))
        draw_button_glyph(c, glyph, cx, cy, r, "#4a2a08")
    else:
        round_plate(c, cx, cy, r, 1.5, 1.8)
        draw_button_glyph(c, glyph, cx, cy, r, "#e8e0cc")
    return c.image()


def paint_spell_bar(w, h, centres, hole):
    """A bar along the bottom edge with one socket per spell; the socket holes stay clear."""
    c = Canvas(w, h)
    top = 10
    c.rect(0, top + 2, w - 2, h + 20, with_alpha("#000000", 90), None, 1, 18)
    c.rect(0, top, w - 4, h + 20, with_alpha(PLATE, 225), RIM, 1.8, 18)
    for cx, cy in centres:
        c.circle(cx, cy, hole + 5, "#3a3428", "#1a160f", 1.2)
        c.circle(cx, cy, hole + 3, None, RIM, 2.2)
    image = c.image()
    # The holes are cut after the reduction, with a one-pixel edge outside their radius, so that no
    # smoothing reaches into them.
    alpha = image.getchannel("A")
    values = list(alpha.getdata())
    for cx, cy in centres:
        for y in range(int(cy - hole - 2), int(cy + hole + 2)):
            for x in range(int(cx - hole - 2), int(cx + hole + 2)):
                if 0 <= x < w and 0 <= y < h:
                    keep = min(1.0, max(0.0, math.hypot(x + 0.5 - cx, y + 0.5 - cy) - hole))
                    values[y * w + x] = int(values[y * w + x] * keep)
    alpha.putdata(values)
    image.putalpha(alpha)
    return image


def paint_hud(spec):
    """The layers of the HUD layout in listing order: pictures, buttons, spell slots, text rectangles."""
    pictures, buttons, slots, texts = [], [], [], []
    y, h = spec["plate_y"], spec["plate_height"]
    icon = h - 14
    for plate in spec["plates"]:
        x, text_width = plate["x"], plate["text_width"]
        w = 8 + icon + 2 + text_width + 6
        pictures.append((plate["name"], paint_plate(w, h, plate["icon"], (8, icon)), x, y))
        texts.append((plate["text"], blank(text_width, 42), x + 8 + icon + 2, y + (h - 42) // 2))
    bar = spec["spell_bar"]
    size, step = bar["slot"], bar["step"]
    x0, cy = bar["first_centre"]
    centres = [(x0 + step * i, cy) for i in range(bar["slots"])]
    bar_x, bar_y = bar["at"]
    bar_w = centres[-1][0] + x0 - bar_x
    bar_h = 768 - bar_y
    local = [(cx - bar_x, cy - bar_y) for cx, cy in centres]
    pictures.append((bar["name"], paint_spell_bar(bar_w, bar_h, local, bar["hole"]), bar_x, bar_y))
    for i, (cx, cy) in enumerate(centres):
        slots.append(("spell/slot%d" % i, blank(size, size), cx - size // 2, cy - size // 2))
    bsize, by = spec["button_size"], spec["button_y"]
    for button in spec["buttons"]:
        for suffix, lit in (("", False), ("_ac", True)):
            buttons.append(("button/" + button["name"] + suffix, paint_button(bsize, button["glyph"], lit),
                            button["x"], by))
    return pictures + buttons + slots + texts
