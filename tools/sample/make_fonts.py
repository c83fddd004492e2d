#!/usr/bin/python3
"""Bakes the game's six bitmap fonts into sample/td/data/fonts/ from the DejaVu fonts (Debian fonts-dejavu-core)
with FreeType through Pillow (python3-pil): for each font a ".fnt" description and its pages, RGBA PNGs that are
white with the glyph coverage in alpha.

The number in a font's name is its line pitch in pixels (the ".fnt" "size", which the layout steps lines by);
glyphs are drawn at seven eighths of it so that lines keep some air. Titles use DejaVu Sans Bold, body text
DejaVu Sans Condensed. Every font holds printable ASCII, Latin-1, basic Cyrillic, the typographic punctuation the
strings use, and every character of sample/td/strings.csv when that file exists. Kerning pairs come from the
fonts' own kerning as HarfBuzz applies it.

Reproducible: the same packages give the same bytes. Usage: /usr/bin/python3 tools/sample/make_fonts.py
"""

import os
import sys
from xml.sax.saxutils import quoteattr

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "sample", "td", "data", "fonts")
STRINGS = os.path.join(ROOT, "sample", "td", "strings.csv")
DEJAVU = "/usr/share/fonts/truetype/dejavu/"

BODY = ("DejaVuSansCondensed.ttf", "DejaVu Sans Condensed", False)
BODY_BOLD = ("DejaVuSansCondensed-Bold.ttf", "DejaVu Sans Condensed", True)
TITLE = ("DejaVuSans-Bold.ttf", "DejaVu Sans", True)

# name, line pitch, style, page side
FONTS = [
    ("main_32_1", 32, BODY, 512),
    ("main_32_2", 32, BODY_BOLD, 512),
    ("main_42_1", 42, TITLE, 1024),
    ("main_42_2", 42, BODY, 1024),
    ("main_80", 80, TITLE, 1024),
    ("main_42_3", 42, BODY_BOLD, 1024),
]

PUNCTUATION = "\u201c\u201d\u2018\u2019\u00ab\u00bb\u2013\u2014\u2026\u2022\u00d7"
# Kerning is looked up between these; pairs of rarer characters keep their plain advances.
KERNED = [chr(c) for c in range(0x21, 0x7F)] + [chr(c) for c in range(0x410, 0x450)] + list("\u00ab\u00bb\u201c\u201d\u2018\u2019")
GAP = 2  # empty pixels between glyphs on a page, so that filtering never bleeds a neighbour in


def charset():
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(chr(c) for c in range(0xA0, 0x100))
    chars |= set(chr(c) for c in range(0x410, 0x450)) | {"\u0401", "\u0451"}
    chars |= set(PUNCTUATION)
    if os.path.exists(STRINGS):
        with open(STRINGS, encoding="utf-8-sig") as f:
            chars |= set(c for c in f.read() if ord(c) >= 0x20 and ord(c) < 0x10000)
    return sorted(chars)


def glyph_images(font, chars):
    """Each character's coverage image, its offset from the pen at the baseline, and its advance."""
    glyphs = {}
    for ch in chars:
        advance = int(round(font.getlength(ch)))
        x0, y0, x1, y1 = font.getbbox(ch, anchor="ls")
        if x1 <= x0 or y1 <= y0 or ch.isspace():
            glyphs[ch] = (None, 0, 0, advance)
            continue
        image = Image.new("L", (x1 - x0, y1 - y0), 0)
        ImageDraw.Draw(image).text((-x0, -y0), ch, font=font, fill=255, anchor="ls")
        ink = image.getbbox()  # the box Pillow gives spans the advance too; keep the ink only
        if ink is None:
            glyphs[ch] = (None, 0, 0, advance)
            continue
        glyphs[ch] = (image.crop(ink), x0 + ink[0], y0 + ink[1], advance)
    return glyphs


def pack(glyphs, side):
    """Shelves in character order, filling pages of side x side; returns {char: (page, x, y)} and the page count."""
    places = {}
    page, x, y, shelf = 0, GAP, GAP, 0
    for ch, (image, _, _, _) in glyphs.items():
        if image is None:
            places[ch] = (0, 0, 0)
            continue
        w, h = image.size
        if x + w + GAP > side:
            x, y, shelf = GAP, y + shelf + GAP, 0
        if y + h + GAP > side:
            page, x, y, shelf = page + 1, GAP, GAP, 0
        places[ch] = (page, x, y)
        x += w + GAP
        shelf = max(shelf, h)
    return places, page + 1


def kernings(font, chars):
    present = [c for c in KERNED if c in chars]
    single = {c: font.getlength(c) for c in present}
    pairs = []
    for first in present:
        for second in present:
            amount = int(round(font.getlength(first + second) - single[first] - single[second]))
            if amount != 0:
                pairs.append((ord(first), ord(second), amount))
    return pairs


def bake(name, pitch, style, side, chars):
    file, face, bold = style
    em = int(round(pitch * 7 / 8))
    font = ImageFont.truetype(DEJAVU + file, em, layout_engine=ImageFont.Layout.RAQM)
    ascender, descender = font.getmetrics()
    # The baseline sits so that ascender and descender share the line's spare room.
    base = int(round((pitch + ascender - descender) / 2))
    glyphs = glyph_images(font, chars)
    places, pages = pack(glyphs, side)

    sheets = [Image.new("L", (side, side), 0) for _ in range(pages)]
    for ch, (image, _, _, _) in glyphs.items():
        if image is not None:
            page, x, y = places[ch]
            sheets[page].paste(image, (x, y))
    files = []
    for index, sheet in enumerate(sheets):
        page_file = "%s_%d.png" % (name, index)
        rgba = Image.merge("RGBA", [Image.new("L", sheet.size, 255)] * 3 + [sheet])
        rgba.save(os.path.join(OUT, page_file), optimize=False, compress_level=9)
        files.append(page_file)

    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<font>"]
    lines.append(
        '  <info face=%s size="%d" bold="%d" italic="0" charset="" unicode="1" stretchH="100" smooth="1" aa="1" '
        'padding="0,0,0,0" spacing="%d,%d" outline="0"/>' % (quoteattr(face), pitch, bold, GAP, GAP))
    lines.append(
        '  <common lineHeight="%d" base="%d" scaleW="%d" scaleH="%d" pages="%d" packed="0" alphaChnl="0" '
        'redChnl="4" greenChnl="4" blueChnl="4"/>' % (pitch, base, side, side, pages))
    lines.append("  <pages>")
    for index, page_file in enumerate(files):
        lines.append('    <page id="%d" file="%s"/>' % (index, page_file))
    lines.append("  </pages>")
    lines.append('  <chars count="%d">' % len(glyphs))
    for ch, (image, x0, y0, advance) in glyphs.items():
        page, x, y = places[ch]
        w, h = image.size if image is not None else (0, 0)
        lines.append(
            '    <char id="%d" x="%d" y="%d" width="%d" height="%d" xoffset="%d" yoffset="%d" xadvance="%d" '
            'page="%d" chnl="15"/>' % (ord(ch), x, y, w, h, x0, base + y0, advance, page))
    lines.append("  </chars>")
    pairs = kernings(font, set(chars))
    lines.append('  <kernings count="%d">' % len(pairs))
    for first, second, amount in pairs:
        lines.append('    <kerning first="%d" second="%d" amount="%d"/>' % (first, second, amount))
    lines.append("  </kernings>")
    lines.append("</font>")
    with open(os.path.join(OUT, name + ".fnt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("%s: %d glyphs on %d page(s) of %d, %d kerning pairs" % (name, len(glyphs), pages, side, len(pairs)))


def main():
    os.makedirs(OUT, exist_ok=True)
    for stale in os.listdir(OUT):
        if stale.startswith("main_") and (stale.endswith(".png") or stale.endswith(".fnt")):
            os.remove(os.path.join(OUT, stale))
    chars = charset()
    for name, pitch, style, side in FONTS:
        bake(name, pitch, style, side, chars)
    return 0


if __name__ == "__main__":
    sys.exit(main())
