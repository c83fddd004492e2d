#!/usr/bin/python3
"""Writes the sample's art from the descriptions in tools/art/documents/.

Each description (JSON) names an output under the data root and what to draw there:
  {"folder": "td/units/t1units", "groups": {"imp": {"kind": "unit", ...}, ...}}
      a layout folder: "layers.xml" plus one PNG per layer, layer names "<group>/<list>/<frame>";
  {"folder": "td/ui", "document": {"kind": "hud", ...}}
      a layout folder whose layers one painter lays out together (the HUD, a level picture);
  {"documents": [{"folder": ..., "document": ...}, ...]}
      several of those in one description;
  {"pictures": {"td/data/ammo/arrow": {"kind": "bullet", ...}, ...}}
      single pictures, one PNG each ("format": "jpg" for large opaque paintings).
Every output folder is rewritten whole, and the same descriptions give the same bytes.

  make_art.py                 write into sample/
  make_art.py --out DIR       write into another data root
  make_art.py --check         write into a temporary root and compare it with sample/
  make_art.py --sheet FILE    also compose a contact sheet of every group
"""

import argparse
import filecmp
import json
import math
import os
import shutil
import sys
import tempfile

from PIL import Image, ImageDraw

import painters

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


class LayoutFolder:
    """The layers of one layout folder in list order."""

    def __init__(self, folder, palette=True):
        self.folder = folder
        self.palette = palette
        self.layers = []  # (name, x, y, image)
        self.formats = {}  # layer name -> file format other than PNG

    def add(self, name, image, x=0, y=0, fmt="png"):
        # Groups are looked up lower-cased; a layer's own name keeps the case the game asks for it by
        # ("text/levelName"). A layer name never carries blanks or back slashes.
        assert name == name.strip() and "\\" not in name and " " not in name, name
        group = name.rpartition("/")[0]
        assert group == group.lower(), name
        self.layers.append((name, x, y, image))
        if fmt != "png":
            self.formats[name] = fmt

    def add_group(self, group, lists):
        for list_name, frames in lists:
            for frame_name, image, x, y in frames:
                path = "/".join(p for p in (group, list_name, frame_name) if p)
                self.add(path, image, x, y)

    def write(self, root):
        out = os.path.join(root, self.folder)
        if os.path.isdir(out):
            shutil.rmtree(out)
        os.makedirs(out)
        lines = ['<?xml version="1.0" encoding="utf-8"?>', "<Layers>"]
        for index, (name, x, y, image) in enumerate(self.layers):
            fmt = self.formats.get(name, "png")
            path = os.path.join(out, name + "." + fmt)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            save_image(image, path, fmt, self.palette)
            lines.append('    <Layer name="%s" x="%d" y="%d" width="%d" height="%d" opacity="255" ind="%d"/>'
                         % (name, x, y, image.width, image.height, index))
        lines.append("</Layers>")
        with open(os.path.join(out, "layers.xml"), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


def save_png(image, path, palette=True):
    """Sprites are stored with a palette of at most 128 colours and alpha: a quarter of the bytes, and no
    visible change at their size. PIL writes no time chunk: the bytes depend on the pixels alone."""
    if palette:
        image = image.quantize(colors=128, method=Image.FASTOCTREE)
    image.save(path, "PNG", optimize=True)


def save_image(image, path, fmt="png", palette=True):
    """Large opaque paintings (level grounds, the loading picture) are stored as JPEG: a tenth of the bytes of
    a PNG, and the texture loader finds either by the layer's name."""
    if fmt == "jpg":
        image.convert("RGB").save(path, "JPEG", quality=90, subsampling=0)
    else:
        save_png(image, path, palette)


def build_document(description):
    """The layout folder of a description with "folder"."""
    # Screens keep their full colour (gradients); sprite groups take a palette.
    folder = LayoutFolder(description["folder"], palette="groups" in description)
    for group, spec in description.get("groups", {}).items():
        folder.add_group(group, painters.paint_group(spec))
    if "document" in description:
        for name, image, x, y, fmt in painters.paint_document(description["document"]):
            folder.add(name, image, x, y, fmt)
    return folder


def descriptions():
    folder = os.path.join(HERE, "documents")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                description = json.load(f)
            for part in description.pop("documents", []):
                yield name, part
            yield name, description


def write_all(root):
    """Writes every description under root; returns the contact-sheet entries (title, frames)."""
    sheet = []
    for name, description in descriptions():
        if "folder" in description:
            document = build_document(description)
            document.write(root)
            sheet.append((description["folder"], [(n, img) for n, _, _, img in document.layers]))
        for path, spec in description.get("pictures", {}).items():
            image = painters.paint_picture(spec)
            target = os.path.join(root, path + "." + spec.get("format", "png"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            save_image(image, target, spec.get("format", "png"))
            sheet.append((os.path.dirname(path), [(path, image)]))
    return sheet


def contact_sheet(entries, path):
    """Every group's frames in rows on a checker of two greys, so that edges and shadows show."""
    cell = 80
    per_row = 20
    rows = []
    merged = {}
    for title, frames in entries:
        merged.setdefault(title, []).extend(frames)
    for title, frames in merged.items():
        groups = {}
        for name, image in frames:
            key = name.rsplit("/", 1)[0] if "/" in name and not name.startswith("td/") else ""
            groups.setdefault(key, []).append(image)
        for key, images in groups.items():
            shown = [im for im in images if im.width > 2]
            if not shown:
                continue
            step = max(1, math.ceil(len(shown) / per_row))
            rows.append((title + " : " + key, shown[::step][:per_row]))
    width = cell * per_row
    height = len(rows) * (cell + 12)
    sheet = Image.new("RGBA", (width, height), (70, 74, 80, 255))
    draw = ImageDraw.Draw(sheet)
    for r, (label, images) in enumerate(rows):
        top = r * (cell + 12)
        draw.text((2, top), label, fill=(230, 230, 230, 255))
        for i, image in enumerate(images):
            x0 = i * cell
            for cy in range(0, cell, 8):
                for cx in range(0, cell, 8):
                    if (cx + cy) // 8 % 2:
                        draw.rectangle([x0 + cx, top + 12 + cy, x0 + cx + 7, top + 12 + cy + 7],
                                       fill=(90, 96, 102, 255))
            thumb = image.copy()
            if max(thumb.size) * 2 <= cell:
                thumb = thumb.resize((thumb.width * 2, thumb.height * 2), Image.NEAREST)
            thumb.thumbnail((cell, cell))
            sheet.alpha_composite(thumb, (x0 + (cell - thumb.width) // 2, top + 12 + (cell - thumb.height) // 2))
    sheet.save(path)


def compare(a, b):
    """The files that differ or exist on one side only, for the folders the descriptions own."""
    problems = []
    owned = []
    for _, description in descriptions():
        if "folder" in description:
            owned.append(description["folder"])
        owned.extend(p + "." + spec.get("format", "png") for p, spec in description.get("pictures", {}).items())
    for item in owned:
        left, right = os.path.join(a, item), os.path.join(b, item)
        if os.path.isfile(left) or os.path.isfile(right):
            if not (os.path.isfile(left) and os.path.isfile(right) and filecmp.cmp(left, right, shallow=False)):
                problems.append(item)
            continue
        names = set()
        for base in (left, right):
            for dirpath, _, files in os.walk(base):
                names.update(os.path.relpath(os.path.join(dirpath, f), base) for f in files)
        for name in sorted(names):
            l, r = os.path.join(left, name), os.path.join(right, name)
            if not (os.path.isfile(l) and os.path.isfile(r) and filecmp.cmp(l, r, shallow=False)):
                problems.append(os.path.join(item, name))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(REPO, "sample"))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--sheet")
    args = parser.parse_args()
    if args.check:
        with tempfile.TemporaryDirectory() as fresh:
            write_all(fresh)
            problems = compare(fresh, args.out)
        for problem in problems:
            print("differs from a fresh run: " + problem)
        return 1 if problems else 0
    entries = write_all(args.out)
    if args.sheet:
        contact_sheet(entries, args.sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
