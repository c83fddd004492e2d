"""Drawing primitives of the art pipeline: colours, a canvas drawn at SS times the size and reduced for
smooth edges, picture helpers, and the cutting of frames to their visible pixels.

A group painter returns its frame lists as [(list name, [(frame name, image, x, y), ...]), ...]; the
layout folder stores each frame as the layer "<group>/<list>/<frame>" at (x, y). Points (the anchor
"s_point", "base_point") are 1 x 1 transparent layers: only their position counts.
"""

import math

from PIL import Image, ImageDraw

SS = 3


# ---------------------------------------------------------------- colours

def rgb(value, alpha=255):
    if isinstance(value, (list, tuple)):
        return tuple(value) if len(value) == 4 else tuple(value) + (alpha,)
    value = value.lstrip("#")
    return (int(value[0:2], 16), int(value[2:4], 16), int(value[4:6], 16), alpha)


def shade(color, k):
    r, g, b, a = rgb(color)
    return (min(255, int(r * k)), min(255, int(g * k)), min(255, int(b * k)), a)


def mix(c1, c2, t):
    a, b = rgb(c1), rgb(c2)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def with_alpha(color, alpha):
    r, g, b, _ = rgb(color)
    return (r, g, b, max(0, min(255, int(alpha))))


# ---------------------------------------------------------------- canvas

class Canvas:
    """A picture in final pixels, drawn at SS times the size."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.im = Image.new("RGBA", (width * SS, height * SS), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.im)

    @staticmethod
    def _pts(points):
        return [(x * SS, y * SS) for x, y in points]

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=1.0):
        box = [(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS]
        self.draw.ellipse(box, fill=rgb(fill) if fill else None, outline=rgb(outline) if outline else None,
                          width=max(1, int(width * SS)))

    def circle(self, cx, cy, r, fill, outline=None, width=1.0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def poly(self, points, fill, outline=None, width=1.0):
        pts = self._pts(points)
        self.draw.polygon(pts, fill=rgb(fill) if fill else None)
        if outline:
            self.draw.line(pts + [pts[0]], fill=rgb(outline), width=max(1, int(width * SS)), joint="curve")

    def line(self, points, fill, width):
        pts = self._pts(points)
        w = max(1, int(width * SS))
        self.draw.line(pts, fill=rgb(fill), width=w, joint="curve")
        for x, y in (pts[0], pts[-1]):
            self.draw.ellipse([x - w / 2, y - w / 2, x + w / 2, y + w / 2], fill=rgb(fill))

    def rect(self, x0, y0, x1, y1, fill, outline=None, width=1.0, radius=0):
        box = [x0 * SS, y0 * SS, x1 * SS, y1 * SS]
        self.draw.rounded_rectangle(box, radius=radius * SS, fill=rgb(fill) if fill else None,
                                    outline=rgb(outline) if outline else None, width=max(1, int(width * SS)))

    def arc(self, cx, cy, r, start, end, fill, width, ry=None):
        ry = r if ry is None else ry
        box = [(cx - r) * SS, (cy - ry) * SS, (cx + r) * SS, (cy + ry) * SS]
        self.draw.arc(box, start, end, fill=rgb(fill), width=max(1, int(width * SS)))

    def composite(self, other):
        self.im.alpha_composite(other.im)

    def image(self):
        return self.im.resize((self.width, self.height), Image.LANCZOS)


def point_layer():
    return Image.new("RGBA", (1, 1), (0, 0, 0, 0))


def fade(image, alpha):
    """The picture with its opacity scaled."""
    r, g, b, a = image.split()
    a = a.point(lambda v: int(v * alpha))
    return Image.merge("RGBA", (r, g, b, a))


def grey(image, t):
    """The picture moved towards grey by t."""
    r, g, b, a = image.split()
    lum = Image.merge("RGB", (r, g, b)).convert("L")
    mixed = Image.blend(Image.merge("RGB", (r, g, b)), Image.merge("RGB", (lum, lum, lum)), t)
    return Image.merge("RGBA", mixed.split() + (a,))


def star(cx, cy, r_out, r_in, n, turn=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / n + turn
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def frames(prefix, images, x=0, y=0):
    return [("%s%02d" % (prefix, i), im, x, y) for i, im in enumerate(images)]


def trim(frames):
    """Each frame cut to its visible pixels, keeping its place in the document; points stay as they are."""
    out = []
    for name, image, x, y in frames:
        box = image.getbbox() if image.width > 1 else None
        if box is None:
            out.append((name, image, x, y))
        else:
            out.append((name, image.crop(box), x + box[0], y + box[1]))
    return out
