"""The screens over a running level: the pause menu ("td/data/ingame") and the level result
("td/ui_levelresult").

Both lie over the level, so each starts with a translucent shade of the whole design area and a dark plate
with a gold rim, the HUD's style. The game writes every text in white, centred on its rectangle, so the
rectangles are empty layers and the plates behind them dark. The pause menu's buttons are picture-and-label
buttons ("button/<spec>/pos" and "/label" placing them, "button/<prefix>_normal" and "_over" their
pictures); the result window's buttons are plain pictures with a glyph each.
"""

import math

from PIL import Image

from canvas import with_alpha, Canvas, star
from hud import PLATE, RIM, blank, blended, round_plate

W, H = 1024, 768


def shade(alpha):
    return Image.new("RGBA", (W, H), (8, 10, 16, alpha))


def panel(w, h, rim=RIM, fill=PLATE, glow="#ffffff"):
    c = Canvas(w, h)
    c.rect(4, 8, w - 2, h - 1, with_alpha("#000000", 110), None, 1, 26)
    c.rect(2, 2, w - 4, h - 6, with_alpha(fill, 240), rim, 3.0, 24)
    c.rect(12, 12, w - 14, h - 16, None, with_alpha(rim, 120), 1.2, 18)
    blended(c, lambda layer: layer.rect(14, 14, w - 16, 14 + h * 0.12, with_alpha(glow, 10), None, 1, 16))
    return c.image()


def plate_button(w, h, lit):
    """A long plate; pressed, it glows amber so the press shows."""
    c = Canvas(w, h)
    r = h / 2 - 3
    c.rect(2, 5, w - 2, h - 1, with_alpha("#000000", 110), None, 1, r)
    if lit:
        c.rect(2, 2, w - 2, h - 4, "#9a6a1c", "#ffe6a0", 2.4, r)
        blended(c, lambda layer: layer.rect(8, 6, w - 8, h / 2, with_alpha("#fff0c0", 60), None, 1, r / 2))
    else:
        c.rect(2, 2, w - 2, h - 4, "#2a3242", RIM, 2.4, r)
        blended(c, lambda layer: layer.rect(8, 6, w - 8, h / 2, with_alpha("#ffffff", 22), None, 1, r / 2))
    return c.image()


def draw_glyph(c, glyph, cx, cy, r, color):
    if glyph == "close":
        for sx in (-1, 1):
            c.line([(cx - r * 0.5, cy - sx * r * 0.5), (cx + r * 0.5, cy + sx * r * 0.5)], color, r * 0.22)
    elif glyph == "done":
        c.line([(cx - r * 0.55, cy + r * 0.02), (cx - r * 0.15, cy + r * 0.45), (cx + r * 0.6, cy - r * 0.45)],
               color, r * 0.2)
    elif glyph == "restart":
        c.arc(cx, cy, r * 0.55, 40, 330, color, r * 0.2)
        a = math.radians(40)
        tip = (cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55)
        c.poly([(tip[0] + r * 0.34, tip[1] - r * 0.05), (tip[0] - r * 0.2, tip[1] - r * 0.2),
                (tip[0] + r * 0.05, tip[1] + r * 0.36)], color)
    elif glyph == "menu":
        s = r * 0.3
        for dx in (-1, 1):
            for dy in (-1, 1):
                x, y = cx + dx * s * 0.62 - s / 2, cy + dy * s * 0.62 - s / 2
                c.rect(x, y, x + s, y + s, color, None, 1, s * 0.2)
    else:
        raise ValueError(glyph)


def round_button(size, glyph, lit=False):
    c = Canvas(size, size)
    cx = cy = size / 2
    r = size / 2 - 3
    if lit:
        c.circle(cx, cy + 2, r + 1, with_alpha("#000000", 120))
        c.circle(cx, cy, r, "#f0b030", "#fff0b0", 2.2)
        draw_glyph(c, glyph, cx, cy, r, "#4a2a08")
    else:
        round_plate(c, cx, cy, r, 2, 2.4, fill="#2a3242", gloss=20, shadow=120)
        draw_glyph(c, glyph, cx, cy, r, "#f0e6cc")
    return c.image()


def emblem(size):
    """A shield with crossed swords' hilts and a gem: the game's crest, set on the panel's top edge."""
    c = Canvas(size, size)
    cx, s = size / 2, size
    shield = [(cx - s * 0.34, s * 0.16), (cx + s * 0.34, s * 0.16), (cx + s * 0.32, s * 0.52), (cx, s * 0.9),
              (cx - s * 0.32, s * 0.52)]
    c.poly([(x + 2, y + 3) for x, y in shield], with_alpha("#000000", 120))
    c.poly(shield, "#3a2c1a", "#f4d070", 3.0)
    inner = [(cx - s * 0.25, s * 0.23), (cx + s * 0.25, s * 0.23), (cx + s * 0.23, s * 0.5), (cx, s * 0.8),
             (cx - s * 0.23, s * 0.5)]
    c.poly(inner, "#7a1e24", "#c9a45a", 1.6)
    c.poly(star(cx, s * 0.47, s * 0.17, s * 0.07, 5, -math.pi / 2), "#f4d070", "#8a5a10", 1.2)
    return c.image()


def text_rect(name, x, y, w, h):
    return ("text/" + name, blank(w, h), x, y)


def paint_pause_menu(spec):
    layers = [("shade", shade(150), 0, 0)]
    px, py, pw, ph = spec["panel"]
    layers.append(("back", panel(pw, ph), px, py))
    size = spec["icon_size"]
    layers.append(("main_menu_ico", emblem(size), W // 2 - size // 2, py - size // 2))
    bw, bh = spec["button_size"]
    bx = W // 2 - bw // 2
    for i, action in enumerate(spec["buttons"]):
        y = spec["first_button_y"] + i * spec["button_step"]
        layers.append(("button/p1_%s/pos" % action, blank(bw, bh), bx, y))
        layers.append(("button/p1_%s/label" % action, blank(bw - 40, bh - 8), bx + 20, y))
    layers.append(("button/p1_normal", plate_button(bw, bh, False), bx, spec["first_button_y"]))
    layers.append(("button/p1_over", plate_button(bw, bh, True), bx, spec["first_button_y"]))
    cs = spec["close_size"]
    cx, cy = px + pw - cs - 18, py + 18
    layers.append(("button/p2_close/pos", blank(cs, cs), cx, cy))
    layers.append(("button/p2_normal", round_button(cs, "close"), cx, cy))
    layers.append(("button/p2_over", round_button(cs, "close", True), cx, cy))
    layers.append(text_rect("caption", *spec["caption"]))
    return layers


def big_star(size, lit):
    c = Canvas(size, size)
    r = size / 2 - 3
    points = star(size / 2, size / 2 + 2, r, r * 0.45, 5, -math.pi / 2)
    c.poly([(x + 2, y + 3) for x, y in points], with_alpha("#000000", 120))
    if lit:
        c.poly(points, "#f4c640", "#8a5a10", 2.4)
        c.poly(star(size / 2, size / 2 + 2, r * 0.55, r * 0.25, 5, -math.pi / 2), with_alpha("#fff0b0", 170))
    else:
        c.poly(points, "#1c2230", with_alpha(RIM, 150), 2.0)
    return c.image()


def ribbon(w, h, fill, rim):
    c = Canvas(w, h)
    c.poly([(0, 6), (22, 6), (22, h - 2), (10, h - 10), (0, h - 2)], fill, rim, 1.4)
    c.poly([(w, 6), (w - 22, 6), (w - 22, h - 2), (w - 10, h - 10), (w, h - 2)], fill, rim, 1.4)
    c.rect(14, 0, w - 14, h - 8, fill, rim, 1.8, 6)
    return c.image()


def laurel(w, h, colour):
    """Two branches of leaves around a blank middle: the art behind the result's caption."""
    c = Canvas(w, h)
    for side in (-1, 1):
        for k in range(7):
            t = k / 6
            a = math.pi * (0.95 - 0.75 * t)
            x = w / 2 + side * math.cos(a) * w * 0.42
            y = h * 0.1 + math.sin(a) * h * 0.75
            c.ellipse(x, y, 9, 5, colour)
    return c.image()


def paint_level_result(spec):
    layers = [("shade", shade(140), 0, 0)]
    px, py, pw, ph = spec["panel"]
    win, lose = panel(pw, ph), panel(pw, ph, "#a8504a", "#1e1618", "#ff8080")
    # Empty sockets under the stars of a won level, so the missing ones show; a lost level's plate has none.
    for star_spec in spec["stars"]:
        size = star_spec["size"]
        win.alpha_composite(big_star(size, False), (star_spec["at"][0] - size // 2 - px,
                                                     star_spec["at"][1] - size // 2 - py))
    layers.append(("back_win", win, px, py))
    layers.append(("back_lose", lose, px, py))
    rx, ry, rw, rh = spec["difficulty"]
    layers.append(("diffictly", ribbon(rw, rh, "#1f4a34", "#9ad0a0"), rx, ry))
    layers.append(("diffictly_lose", ribbon(rw, rh, "#4a1f22", "#d09a9a"), rx, ry))
    lx, ly, lw, lh = spec["caption"]
    layers.append(("victory_label", laurel(lw, lh, "#c9a45a"), lx, ly))
    layers.append(("defeat_label", laurel(lw, lh, "#6a5a5a"), lx, ly))
    for i, star_spec in enumerate(spec["stars"]):
        size = star_spec["size"]
        layers.append(("star%d" % i, big_star(size, True), star_spec["at"][0] - size // 2,
                       star_spec["at"][1] - size // 2))
    bs = spec["button_size"]
    for name, x in spec["buttons"]:
        layers.append(("button/" + name, round_button(bs, name), x, spec["button_y"]))
    layers.append(text_rect("levelResult", *spec["caption"]))
    layers.append(text_rect("gameName", rx + 20, ry, rw - 40, rh - 8))
    for name, rect in spec["texts"].items():
        layers.append(text_rect(name, *rect))
    return layers
