"""Level pictures: the ground of a level with its roads painted along the links of the level files that name
the picture, trodden clearings under the build spots, scenery among the units ("$" layers, drawn by their
bottom edge), and the positions of the ambient effects (the "fx" group, one point layer each).

The ground is 1366 x 768 at x = -171, so that wide screens see scenery beside the 1024-wide design area.
The level files are read from the repository's sample (they are written by hand); every level file whose
picture lies in this folder adds its links, so the normal and hardcore variants share one picture.
"""

import glob
import math
import os
import random
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFilter

from canvas import rgb, shade, mix, with_alpha, Canvas, point_layer

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "sample")
GROUND_X, GROUND_W, GROUND_H = -171, 1366, 768
ROAD_WIDTH = 50

THEMES = {
    # grass light and dark, road, road edge, road centre, clearing, ambient effect
    "vale": {"grass": ("#6f9a44", "#4e7a2e"), "road": "#b79c6c", "edge": "#6e5a38", "centre": "#cdb383",
             "clearing": "#9a8a5a", "effect": "tr1"},
    "pass": {"grass": ("#7d776c", "#57524a"), "road": "#a08d72", "edge": "#4a4038", "centre": "#b8a488",
             "clearing": "#857a68", "effect": "bird"},
}


def picture_folder(li):
    """The folder part of a level's picture path, cut as the level loader cuts it."""
    text = li.strip()
    if "/td/data/" in text:
        text = text[text.rfind("/td/data/") + len("/td/data/"):]
    if len(text) > 2 and text.startswith("./"):
        text = text[2:]
    parts = text.split("/")
    return parts[-2] if len(parts) >= 2 else ""


def level_files(picture):
    for path in sorted(glob.glob(os.path.join(SAMPLE, "td", "levels_*", "*.xml"))):
        root = ET.parse(path).getroot()
        if picture_folder(root.findtext("li", "")) == picture:
            yield root


def bezier(p0, p1, p2, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * t * u * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * t * u * p1[1] + t * t * p2[1])


def off_screen(p):
    return not (0 <= p[0] <= 1024 and 0 <= p[1] <= 768)


def extended(curve):
    """A road that starts or ends off the screen runs on straight to the edge of the ground, so that wide
    screens see it come from somewhere."""
    def run_on(end, before):
        d = math.dist(end, before) or 1
        return [(end[0] + (end[0] - before[0]) / d * 40 * k, end[1] + (end[1] - before[1]) / d * 40 * k)
                for k in range(1, 8)]
    if off_screen(curve[0]):
        curve = run_on(curve[0], curve[1])[::-1] + curve
    if off_screen(curve[-1]):
        curve = curve + run_on(curve[-1], curve[-2])
    return curve


def read_level(picture):
    """The sampled link curves and the spot centres of every level file of the picture."""
    curves, spots = {}, set()
    for root in level_files(picture):
        points = {}
        for p in root.find("points"):
            points.setdefault(int(p.get("id")), (float(p.get("x")), float(p.get("y"))))
        for link in root.find("links"):
            a, b = points[int(link.get("sid"))], points[int(link.get("eid"))]
            anchor = (float(link.get("anchor_x")), float(link.get("anchor_y")))
            key = (a, anchor, b)
            if key not in curves:
                steps = max(8, int(math.dist(a, anchor) + math.dist(anchor, b)) // 4)
                curve = [bezier(a, anchor, b, i / steps) for i in range(steps + 1)]
                curves[key] = extended(curve)
        for s in root.find("spots"):
            spots.add((float(s.get("x")), float(s.get("y"))))
    assert curves, "no level file names the picture " + picture
    return list(curves.values()), sorted(spots)


def local(p):
    return (p[0] - GROUND_X, p[1])


def noise(rng, cells_x, cells_y, size, blur):
    field = Image.new("L", (cells_x, cells_y))
    field.putdata([rng.randrange(256) for _ in range(cells_x * cells_y)])
    return field.resize(size, Image.BICUBIC).filter(ImageFilter.GaussianBlur(blur))


def stroke_mask(curves, width, blur=0, extra=()):
    mask = Image.new("L", (GROUND_W, GROUND_H), 0)
    draw = ImageDraw.Draw(mask)
    for curve in curves:
        pts = [local(p) for p in curve]
        draw.line(pts, fill=255, width=width, joint="curve")
        for x, y in (pts[0], pts[-1]):
            draw.ellipse([x - width / 2, y - width / 2, x + width / 2, y + width / 2], fill=255)
    for x, y, rx, ry in extra:
        draw.ellipse([x - rx, y - ry, x + rx, y + ry], fill=255)
    return mask.filter(ImageFilter.GaussianBlur(blur)) if blur else mask


def flat(color):
    return Image.new("RGBA", (GROUND_W, GROUND_H), rgb(color))


def paint_ground(theme, curves, spots, rng):
    light, dark = theme["grass"]
    ground = Image.composite(flat(light), flat(dark), noise(rng, 24, 14, (GROUND_W, GROUND_H), 30))
    speckle = noise(rng, 340, 192, (GROUND_W, GROUND_H), 1.2).point(lambda v: max(0, v - 150) * 2)
    ground = Image.composite(flat(shade(light, 1.12)), ground, speckle)
    draw = ImageDraw.Draw(ground)
    # Tufts and stones scattered over the open ground; the roads are painted over them.
    for _ in range(900):
        x, y = rng.uniform(0, GROUND_W), rng.uniform(0, GROUND_H)
        k = rng.random()
        if k < 0.7:
            col = shade(dark, rng.uniform(0.7, 0.95))
            for a in (-0.5, 0, 0.5):
                draw.line([(x, y), (x + math.sin(a) * 6, y - 7)], fill=col, width=1)
        elif k < 0.9:
            col = mix("#d8d0b8", light, 0.4)
            draw.ellipse([x - 1.5, y - 1.5, x + 1.5, y + 1.5], fill=col)
        else:
            r = rng.uniform(2.5, 5)
            draw.ellipse([x - r, y - r * 0.6 + 1, x + r, y + r * 0.6 + 1], fill=shade(dark, 0.6))
            draw.ellipse([x - r, y - r * 0.6, x + r, y + r * 0.6], fill=mix("#9a968c", light, 0.3))
    clearings = [(local(s)[0], local(s)[1] + 2, 46, 26) for s in spots]
    shadow = stroke_mask(curves, ROAD_WIDTH + 14, 5, [(x, y, rx + 6, ry + 5) for x, y, rx, ry in clearings])
    ground = Image.composite(flat(shade(dark, 0.75)), ground, shadow.point(lambda v: v * 0.55))
    worn = stroke_mask([], 0, 3, clearings)
    ground = Image.composite(flat(theme["clearing"]), ground, worn.point(lambda v: v * 0.8))
    edge = stroke_mask(curves, ROAD_WIDTH + 4, 1.5)
    ground = Image.composite(flat(theme["edge"]), ground, edge)
    road = Image.composite(flat(theme["road"]), flat(shade(theme["road"], 0.86)),
                           noise(rng, 120, 68, (GROUND_W, GROUND_H), 3))
    ground = Image.composite(road, ground, stroke_mask(curves, ROAD_WIDTH - 4, 1.5))
    centre = stroke_mask(curves, 18, 6).point(lambda v: v * 0.5)
    ground = Image.composite(flat(theme["centre"]), ground, centre)
    ruts = Image.new("L", (GROUND_W, GROUND_H), 0)
    rd = ImageDraw.Draw(ruts)
    for curve in curves:
        for side in (-1, 1):
            pts = []
            for (x0, y0), (x1, y1) in zip(curve, curve[1:]):
                d = math.hypot(x1 - x0, y1 - y0) or 1
                pts.append(local((x0 - (y1 - y0) / d * 12 * side, y0 + (x1 - x0) / d * 12 * side)))
            rd.line(pts, fill=120, width=2)
    ground = Image.composite(flat(shade(theme["road"], 0.7)), ground, ruts.filter(ImageFilter.GaussianBlur(0.8)))
    for _ in range(260):  # pebbles on the roads
        curve = rng.choice(curves)
        x, y = local(rng.choice(curve))
        x, y = x + rng.uniform(-20, 20), y + rng.uniform(-20, 20)
        if edge.getpixel((int(min(max(x, 0), GROUND_W - 1)), int(min(max(y, 0), GROUND_H - 1)))) > 200:
            ImageDraw.Draw(ground).ellipse([x - 1.2, y - 1, x + 1.2, y + 1], fill=shade(theme["road"], 0.65))
    return ground.convert("RGB")


def paint_tree(rng, theme):
    w, h = 84, 104
    c = Canvas(w, h)
    c.ellipse(w / 2, h - 9, 26, 8, with_alpha("#000000", 80))
    if theme == "vale":
        c.rect(w / 2 - 5, h - 44, w / 2 + 5, h - 8, "#6a4a2a", "#3a2814", 1.0, 2)
        base = rng.choice(["#3e7a2c", "#467f30", "#35702a"])
        blobs = [(w / 2 + rng.uniform(-18, 18), rng.uniform(26, 52), rng.uniform(16, 22)) for _ in range(7)]
        for x, y, r in blobs:
            c.circle(x, y + 3, r, shade(base, 0.6))
        for x, y, r in blobs:
            c.circle(x, y, r, base)
        for x, y, r in blobs:
            c.circle(x - r * 0.25, y - r * 0.3, r * 0.55, shade(base, 1.25))
    else:
        trunk = "#3a322c"
        c.line([(w / 2, h - 8), (w / 2 + 2, h - 60)], trunk, 6)
        for k in range(5):
            y = h - 30 - k * 11
            side = 1 if k % 2 else -1
            c.line([(w / 2 + 1, y), (w / 2 + side * rng.uniform(16, 28), y - rng.uniform(12, 22))], trunk, 3 - k * 0.3)
        c.line([(w / 2 + 2, h - 60), (w / 2 + rng.uniform(-8, 8), h - 86)], trunk, 2.4)
    return c.image()


def paint_rock(rng, theme):
    w, h = 64, 48
    c = Canvas(w, h)
    c.ellipse(w / 2, h - 8, 26, 7, with_alpha("#000000", 90))
    base = "#8a8478" if theme == "vale" else "#4e4842"
    pts = [(6, h - 9), (10, 20), (22, 8), (40, 6), (54, 16), (58, h - 10)]
    pts = [(x + rng.uniform(-3, 3), y + rng.uniform(-3, 3)) for x, y in pts]
    c.poly(pts, base, shade(base, 0.5), 1.2)
    c.poly([pts[1], pts[2], pts[3], (36, 22), (18, 26)], shade(base, 1.25))
    if theme == "pass":
        c.line([(20, 30), (30, 34), (40, 28)], "#ff7030", 1.2)
    return c.image()


def scenery(spec, curves, spots, rng):
    """Trees and rocks clear of the roads, the spots and the HUD's bars; (kind, x, y, image) with the
    sprite's top-left corner in design pixels."""
    keep = stroke_mask(curves, ROAD_WIDTH + 24, 0, [(local(s)[0], local(s)[1], 56, 40) for s in spots])
    draw = ImageDraw.Draw(keep)
    draw.rectangle([0, 0, GROUND_W, 62], fill=255)  # the status bar
    draw.rectangle([-GROUND_X, 668, -GROUND_X + 420, GROUND_H], fill=255)  # the spell bar
    placed = []
    attempts = 0
    while len(placed) < spec.get("scenery", 30) and attempts < 6000:
        attempts += 1
        kind = "tree" if rng.random() < spec.get("trees", 0.7) else "rock"
        image = paint_tree(rng, spec["theme"]) if kind == "tree" else paint_rock(rng, spec["theme"])
        x, y = rng.uniform(0, GROUND_W), rng.uniform(0, GROUND_H + 4)
        left, top = x - image.width / 2, y - image.height + 8
        footprint = [(left + image.width * i / 4, top + image.height * j / 4) for i in range(5) for j in range(5)]
        if any(0 <= px < GROUND_W and 0 <= py < GROUND_H and keep.getpixel((int(px), int(py)))
               for px, py in footprint):
            continue
        if any(math.dist((x, y), (px, py)) < 64 for _, px, py, _ in placed):
            continue
        placed.append((kind, x, y, image))
    placed.sort(key=lambda item: (item[2], item[1]))
    return [(kind, int(x + GROUND_X - image.width / 2), int(y - image.height + 8), image)
            for kind, x, y, image in placed]


def ambient_points(spec, trees):
    """Where the ambient effect fires: falling leaves under tree crowns, or birds setting off beyond the
    left edge of the screen."""
    if spec["theme"] == "vale":
        crowns = [(x + image.width // 2, y + 30) for kind, x, y, image in trees if kind == "tree"]
        return crowns[:: max(1, len(crowns) // 4)][:4]
    return [(-150, y) for y in spec.get("birds", [160, 420, 600])]


def paint_level(spec):
    theme = THEMES[spec["theme"]]
    rng = random.Random(spec["seed"])
    curves, spots = read_level(spec["picture"])
    layers = [("ground", paint_ground(theme, curves, spots, rng), GROUND_X, 0, "jpg")]
    placed = scenery(spec, curves, spots, rng)
    counts = {}
    for kind, x, y, image in placed:
        counts[kind] = counts.get(kind, 0) + 1
        layers.append(("$%s_%02d" % (kind, counts[kind]), image, x, y))
    for i, (x, y) in enumerate(ambient_points(spec, placed)):
        layers.append(("fx/%s_%d" % (theme["effect"], i + 1), point_layer(), int(x), int(y)))
    return layers
