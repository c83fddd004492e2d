"""The small boxes (messages, questions, the name entry) and the profiles screen.

Every box shares one layout: a veil over the screen below with a plate in its middle, the name field, the
"cancel" and "ok" buttons and the caption and message rectangles. "ok" sits 120 pixels left of the centre,
"cancel" as far right of it; a message slides "ok" onto the centre. Texts are written in white, centred on
their rectangles, so the plates are dark.
"""

import math
import random

from PIL import Image

from canvas import with_alpha, Canvas, star
from hud import PLATE, RIM, blank, blended
from screens import night_hills

W, H = 1024, 768


def paint_plate(w, h, radius=18, fill=PLATE, alpha=238, rim=RIM):
    c = Canvas(w, h)
    c.rect(2, 4, w - 1, h - 1, with_alpha("#000000", 110), None, 1, radius)
    c.rect(1, 1, w - 3, h - 4, with_alpha(fill, alpha), rim, 2.0, radius)
    gloss = min(h * 0.42, 44)
    blended(c, lambda layer: layer.rect(8, 6, w - 9, 6 + gloss, with_alpha("#ffffff", 12), None, 1, min(radius, gloss / 2)))
    return c.image()


def paint_button_plate(w, h, lit):
    """The shared picture of a box's buttons; pressed, it glows amber."""
    c = Canvas(w, h)
    r = h / 2 - 3
    c.rect(2, 4, w - 2, h - 1, with_alpha("#000000", 110), None, 1, r)
    if lit:
        c.rect(2, 2, w - 3, h - 4, "#b07820", "#fff0b0", 2.0, r)
        blended(c, lambda layer: layer.rect(8, 5, w - 9, h * 0.45, with_alpha("#fff4c0", 70), None, 1, r * 0.7))
    else:
        c.rect(2, 2, w - 3, h - 4, "#2a3348", RIM, 2.0, r)
        blended(c, lambda layer: layer.rect(8, 5, w - 9, h * 0.45, with_alpha("#ffffff", 22), None, 1, r * 0.7))
    return c.image()


def paint_field(w, h):
    c = Canvas(w, h)
    c.rect(1, 1, w - 2, h - 2, "#0a0d14", "#6a5a3a", 1.6, 8)
    blended(c, lambda layer: layer.rect(4, h - 10, w - 5, h - 4, with_alpha("#ffffff", 10), None, 1, 3))
    return c.image()


def paint_marker(w, h):
    """The current profile's slot: a gold frame with a star at its left end, open in the middle so that the
    name written in the slot shows through."""
    c = Canvas(w, h)
    c.rect(2, 2, w - 3, h - 3, None, "#ffd060", 3.0, 12)
    blended(c, lambda layer: layer.rect(5, 5, w - 6, h - 6, None, with_alpha("#fff0b0", 90), 1.2, 10))
    cy = h / 2
    c.poly(star(26, cy, 15, 6.5, 5, -math.pi / 2), "#ffd060", "#7a5010", 1.2)
    return c.image()


def button_layers(name, x, y, w, h, label_inset=6):
    """A button's placing layers: "pos" over the whole button and "label" over its inner part."""
    return [("button/%s/pos" % name, blank(w, h), x, y),
            ("button/%s/label" % name, blank(w - 2 * label_inset, h - 2 * label_inset), x + label_inset, y + label_inset)]


def paint_modal_box(spec):
    bw, bh = spec["box"]
    bx, by = (W - bw) // 2, (H - bh) // 2
    veil = Image.new("RGBA", (W, H), with_alpha("#05070c", spec.get("veil", 150)))
    veil.alpha_composite(paint_plate(bw, bh, 22), (bx, by))
    fw, fh = spec["field"]
    field_y = by + spec["field_y"]
    layers = [("back", veil, 0, 0), ("input", paint_field(fw, fh), (W - fw) // 2, field_y)]
    button_w, button_h = spec["button"]
    button_y = by + bh - button_h - 28
    # Listed in name order: "cancel" is button 0, "ok" button 1.
    for name, dx in (("b1_cancel", 120), ("b1_ok", -120)):
        layers += button_layers(name, W // 2 + dx - button_w // 2, button_y, button_w, button_h)
    layers += [("button/b1_normal", paint_button_plate(button_w, button_h, False), 0, 0),
               ("button/b1_over", paint_button_plate(button_w, button_h, True), 0, 0)]
    layers += [("text/caption", blank(bw - 60, 70), bx + 30, by + 18),
               ("text/message", blank(bw - 80, field_y - by - 96 + fh), bx + 40, by + 92)]
    return layers


def paint_profiles(spec):
    rng = random.Random(spec.get("seed", 13))
    ground = night_hills(W, H, rng, 160, 0.8)
    pw, ph = spec["panel"]
    px, py = (W - pw) // 2, spec["panel_y"]
    ground.alpha_composite(paint_plate(pw, ph, 26, alpha=232), (px, py))
    sw, sh = spec["slot"]
    sx = (W - sw) // 2
    first, step = spec["slot_y"], spec["slot_step"]
    slots = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    for i in range(5):
        slots.alpha_composite(paint_plate(sw, sh, 12, "#0c1019", 235, "#5a4c32"), (sx, first + step * i))
    ground.alpha_composite(slots)
    layers = [("back", ground.convert("RGB"), 0, 0, "jpg")]
    # Own buttons, in name order: the actions, then the markers of the five slots.
    bw, bh = spec["button"]
    row = spec["action_y"]
    gap = (pw - 3 * bw) // 4
    for k, name in enumerate(("b2_create", "b2_rename", "b2_delete")):
        layers += button_layers(name, px + gap + k * (bw + gap), row, bw, bh)
    low = spec["leave_y"]
    layers += button_layers("b2_back", px + gap, low, bw, bh)
    layers += button_layers("b2_confirm", px + pw - gap - bw, low, bw, bh)
    layers += [("button/b2_normal", paint_button_plate(bw, bh, False), 0, 0),
               ("button/b2_over", paint_button_plate(bw, bh, True), 0, 0)]
    mw, mh = sw + 12, sh + 12
    for i in range(5):
        layers.append(("button/b3_p%d/pos" % (i + 1), blank(mw, mh), sx - 6, first + step * i - 6))
    marker = paint_marker(mw, mh)
    layers += [("button/b3_normal", marker, 0, 0), ("button/b3_over", marker, 0, 0)]
    layers += [("text/caption", blank(pw - 60, 76), px + 30, py + 14),
               ("text/select", blank(pw - 60, 40), px + 30, py + 92)]
    for i in range(5):
        layers.append(("text/profile%d" % (i + 1), blank(sw - 100, sh - 8), sx + 50, first + step * i + 4))
    return [layer if len(layer) == 5 else layer + ("png",) for layer in layers]
