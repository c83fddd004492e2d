"""The title screens: the logo pictures the game opens with, the main menu (its art, the title logo in each
language, the menu buttons and the greeting plate) and the small box of the game's messages and questions.

Buttons are the menus' picture-and-label buttons: "button/<prefix>_normal" and "button/<prefix>_over" are the
pictures of every button of that prefix, "button/<prefix>_<action>/pos" places one and ".../label" is the
rectangle its label is centred in. Labels are written in white by the game, so the plates are dark.
"""

import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

from canvas import rgb, with_alpha, Canvas, star
from hud import PLATE, RIM
from screens import TITLE_FONT, night_hills
GOLD = "#f4d070"
GOLD_DARK = "#6a4410"


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def fitted_font(text, path, size, width):
    """The font at the size, or smaller until the text fits the width."""
    while size > 8:
        font = ImageFont.truetype(path, size)
        box = font.getbbox(text)
        if box[2] - box[0] <= width:
            return font
        size -= 2
    return ImageFont.truetype(path, size)


def golden_text(image, xy, text, font, anchor="mm", stroke=3, glow=6):
    """Gold letters with a dark rim over a soft shadow."""
    w, h = image.size
    shadow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).text((xy[0] + 3, xy[1] + 5), text, font=font, anchor=anchor, fill=(0, 0, 0, 210))
    image.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(glow)))
    ImageDraw.Draw(image).text(xy, text, font=font, anchor=anchor, fill=rgb(GOLD), stroke_width=stroke,
                               stroke_fill=rgb(GOLD_DARK))


def sparkles(image, points):
    c = Canvas(*image.size)
    for x, y, r in points:
        c.poly(star(x, y, r, r * 0.18, 4), with_alpha("#fff8e0", 230))
    image.alpha_composite(c.image())


# ---------------------------------------------------------------- splash logos

def paint_splash_logo(spec):
    """A whole-screen logo on black: the studio's emblem, or the game's title card."""
    w, h = 1024, 768
    image = Image.new("RGBA", (w, h), (0, 0, 0, 255))
    if spec["style"] == "studio":
        glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse([352, 184, 672, 504], fill=with_alpha("#ff9a30", 70))
        image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(40)))
        c = Canvas(w, h)
        # A fox's head of three facets: the studio's emblem.
        c.poly([(412, 250), (452, 330), (512, 300), (572, 330), (612, 250), (600, 380), (512, 470), (424, 380)],
               "#e8742a", "#5a2608", 3)
        c.poly([(452, 380), (512, 470), (572, 380), (512, 410)], "#fff0dc")
        c.circle(470, 362, 9, "#1a0e06")
        c.circle(554, 362, 9, "#1a0e06")
        image.alpha_composite(c.image())
        font = ImageFont.truetype(TITLE_FONT, 72)
        golden_text(image, (w / 2, 560), spec["name"], font)
        small = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 26)
        ImageDraw.Draw(image).text((w / 2, 624), spec["line"], font=small, anchor="mm", fill=rgb("#b0a890"))
    else:
        rng = random.Random(spec.get("seed", 3))
        hills = night_hills(w, h, rng, 160, 0.8)
        image.alpha_composite(hills)
        vignette = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(vignette).rectangle([0, 0, w, h], outline=(0, 0, 0, 255), width=90)
        image.alpha_composite(vignette.filter(ImageFilter.GaussianBlur(60)))
        font = fitted_font(spec["title"], TITLE_FONT, 110, 860)
        golden_text(image, (w / 2, 330), spec["title"], font, stroke=4, glow=8)
        sub = ImageFont.truetype(TITLE_FONT, 34)
        ImageDraw.Draw(image).text((w / 2, 430), spec["line"], font=sub, anchor="mm", fill=rgb("#e8dcc0"),
                                   stroke_width=2, stroke_fill=(0, 0, 0, 255))
        sparkles(image, [(250, 290, 18), (780, 268, 24), (560, 392, 12)])
    return image.convert("RGB")


# ---------------------------------------------------------------- menu pieces

def paint_logo(w, h, title, line):
    """The game's title in one language, with its line under it, on a transparent ground."""
    image = blank(w, h)
    font = fitted_font(title, TITLE_FONT, 92, w - 40)
    golden_text(image, (w / 2, h * 0.4), title, font, stroke=4, glow=7)
    sub = fitted_font(line, TITLE_FONT, 30, w - 120)
    ImageDraw.Draw(image).text((w / 2, h * 0.82), line, font=sub, anchor="mm", fill=rgb("#efe4c8"),
                               stroke_width=2, stroke_fill=(20, 14, 6, 255))
    return image


def paint_plate(w, h, lit=False, big=False):
    """A dark plate with a gold rim; lit, it glows warm. The big one is the play button."""
    c = Canvas(w, h)
    r = h / 2 - 4
    c.rect(3, 5, w - 3, h - 1, with_alpha("#000000", 110), None, 1, r)
    fill = "#3a2a10" if lit else PLATE
    c.rect(3, 3, w - 3, h - 4, with_alpha(fill, 238), "#ffe7a0" if lit else RIM, 3.0 if big else 2.2, r)
    c.rect(9, 8, w - 9, h / 2, with_alpha("#ffffff", 34 if lit else 16), None, 1, r / 2)
    if big:
        c.rect(11, 11, w - 11, h - 12, None, with_alpha(RIM, 150), 1.2, r - 6)
    image = c.image()
    if lit:
        glow = blank(w, h)
        ImageDraw.Draw(glow).rounded_rectangle([2, 2, w - 3, h - 3], radius=int(r), outline=with_alpha("#ffc850", 160),
                                               width=4)
        image = Image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(3)), image)
    return image


def paint_menu_background(spec):
    """Dusk over the hills with a keep on the far ridge; the middle darkened where the buttons stand."""
    w, h = 1024, 768
    rng = random.Random(spec.get("seed", 11))
    image = night_hills(w, h, rng, 180, 1.0)
    c = Canvas(w, h)
    for x0, top, width in ((120, 420, 60), (180, 380, 44), (836, 400, 70), (900, 440, 40)):
        c.rect(x0, top, x0 + width, 600, "#0f141c")
        c.poly([(x0 - 8, top + 4), (x0 + width / 2, top - 40), (x0 + width + 8, top + 4)], "#0f141c")
        c.rect(x0 + width / 2 - 5, top + 40, x0 + width / 2 + 5, top + 56, "#ffc860")
    image.alpha_composite(c.image())
    shade = blank(w, h)
    ImageDraw.Draw(shade).rounded_rectangle([300, 210, 724, 700], radius=40, fill=(0, 0, 0, 120))
    image.alpha_composite(shade.filter(ImageFilter.GaussianBlur(30)))
    return image.convert("RGB")


def button_layers(prefix_sizes, buttons):
    """The pictures of each prefix, then each button's "pos" and "label" rectangles."""
    layers = []
    for prefix, (w, h) in prefix_sizes.items():
        big = prefix == "b2"
        first = next(b for b in buttons if b["folder"].startswith(prefix + "_"))
        x, y = first["at"]
        layers.append(("button/%s_normal" % prefix, paint_plate(w, h, False, big), x, y))
        layers.append(("button/%s_over" % prefix, paint_plate(w, h, True, big), x, y))
    for button in buttons:
        w, h = prefix_sizes[button["folder"].split("_")[0]]
        x, y = button["at"]
        layers.append(("button/%s/pos" % button["folder"], blank(w, h), x, y))
        layers.append(("button/%s/label" % button["folder"], blank(w - 40, h - 12), x + 20, y + 4))
    return layers


def paint_main_menu(spec):
    """The layers of "td/main_menu" in listing order."""
    layers = [("background", paint_menu_background(spec), 0, 0, "jpg")]
    lx, ly = spec["logo_at"]
    lw, lh = spec["logo_size"]
    for language, (title, line) in spec["logos"].items():
        layers.append((language, paint_logo(lw, lh, title, line), lx, ly))
    gx, gy, gw, gh = spec["greet"]
    layers.append(("greet_plate", paint_plate(gw, gh), gx, gy))
    sizes = {prefix: tuple(size) for prefix, size in spec["button_sizes"].items()}
    layers += button_layers(sizes, spec["buttons"])
    layers.append(("text/greet", blank(gw - 40, gh), gx + 20, gy))
    return layers
