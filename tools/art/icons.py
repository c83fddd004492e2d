"""Icons and single pictures: interface icons, shots and spell buttons."""

import math

from PIL import Image

from canvas import rgb, shade, with_alpha, Canvas, fade, grey, star
from effects import draw_gem
from hud import draw_flag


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
    elif glyph == "flag":
        draw_flag(c, cx, cy, r * 0.72)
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
