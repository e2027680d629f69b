"""Builds sprite atlases from SVG frames.

The manifest (assets-src/art/atlases.json) names each atlas and its frames in order; every frame
is an SVG rendered by rsvg-convert at its own size (times an optional scale), then the frames are
packed into one PNG with transparent gutters (a frame marked "extrude", a tile laid edge to
edge, has its edge pixels repeated into its gutter instead) and described in NAME.atlas.json:

    {"image": "NAME.png", "pixelsPerUnit": 64,
     "frames": [{"name": "...", "x": 0, "y": 0, "w": 64, "h": 64, "pivot": [0.5, 0.5]}, ...]}

x and y count from the image's top-left; frames keep manifest order in the file.
"""

import json
import math
import os
import subprocess
import tempfile
import xml.etree.ElementTree as ET

from . import pngio

GUTTER = 2  # transparent pixels between frames, so filtering never picks up a neighbour


def _svg_size(path):
    root = ET.parse(path).getroot()

    def number(attr):
        value = root.get(attr)
        if value is None:
            raise ValueError(f"{path}: the root needs {attr} in pixels")
        return float(value.removesuffix("px"))

    return number("width"), number("height")


def _render(svg, width, height, out):
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", out, svg], check=True)
    image = pngio.read(out)
    if (image.width, image.height) != (width, height):
        raise ValueError(f"{svg}: rendered {image.width}x{image.height}, wanted {width}x{height}")
    return image


def _extrude(sheet, x, y, w, h):
    """Repeats a frame's edge pixels into the gutter around it. A tile drawn edge to edge with its
    neighbours is sampled half a texel past its edge by linear filtering whenever it lands between
    pixels; from a transparent gutter that draws a dark seam between the tiles."""
    stride = sheet.width * 4

    def copy(sx, sy, dx, dy):
        s, d = sy * stride + sx * 4, dy * stride + dx * 4
        sheet.data[d:d + 4] = sheet.data[s:s + 4]

    for g in range(1, GUTTER + 1):
        for c in range(w):
            copy(x + c, y, x + c, y - g)
            copy(x + c, y + h - 1, x + c, y + h - 1 + g)
    for g in range(1, GUTTER + 1):
        for r in range(-GUTTER, h + GUTTER):
            copy(x, y + r, x - g, y + r)
            copy(x + w - 1, y + r, x + w - 1 + g, y + r)


def _shelf_pack(sizes, width):
    """Places rectangles (in the given order) on shelves; returns positions and the height."""
    x = y = shelf = GUTTER
    shelf_height = 0
    places = []
    for w, h in sizes:
        if x + w + GUTTER > width:
            x = GUTTER
            y += shelf_height + GUTTER
            shelf_height = 0
        places.append((x, y))
        x += w + GUTTER
        shelf_height = max(shelf_height, h)
    return places, y + shelf_height + GUTTER


def pack(sizes):
    """Positions for every size and the atlas size: the smallest area over power-of-two widths
    among the packings that fit a GPU's 4096 x 4096 texture limit (the smallest area at all when
    none fits)."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    widest = max(w for w, _ in sizes) + 2 * GUTTER
    best = None
    width = 64
    while width <= 4096:
        if width >= widest:
            places, height = _shelf_pack([sizes[i] for i in order], width)
            height = (height + 3) // 4 * 4
            key = (height > 4096, width * height, abs(width - height))
            if best is None or key < best[0]:
                positions = [None] * len(sizes)
                for slot, i in enumerate(order):
                    positions[i] = places[slot]
                best = (key, positions, width, height)
        width *= 2
    _, positions, width, height = best
    return positions, width, height


def _format(atlas_json):
    # One frame per line keeps diffs of regenerated atlases readable.
    lines = ["{", f'  "image": {json.dumps(atlas_json["image"])},', f'  "pixelsPerUnit": {atlas_json["pixelsPerUnit"]},', '  "frames": [']
    frames = atlas_json["frames"]
    for i, f in enumerate(frames):
        lines.append("    " + json.dumps(f, separators=(", ", ": ")) + ("," if i + 1 < len(frames) else ""))
    lines += ["  ]", "}", ""]
    return "\n".join(lines)


def build(manifest_path, art_dir, out_dir, log=print):
    with open(manifest_path) as f:
        manifest = json.load(f)
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="ostra-atlas-") as tmp:
        for name, entry in manifest["atlases"].items():
            ppu = entry.get("pixelsPerUnit", 64)
            images = []
            for k, frame in enumerate(entry["frames"]):
                svg = os.path.join(art_dir, frame["svg"])
                scale = frame.get("scale", 1.0)
                w, h = _svg_size(svg)
                images.append(_render(svg, int(round(w * scale)), int(round(h * scale)), os.path.join(tmp, f"{name}-{k}.png")))
            positions, width, height = pack([(im.width, im.height) for im in images])
            sheet = pngio.Image(width, height)
            frames = []
            for frame, image, (x, y) in zip(entry["frames"], images, positions):
                sheet.blit(image, x, y)
                if frame.get("extrude"):
                    _extrude(sheet, x, y, image.width, image.height)
                entry = {"name": frame["name"], "x": x, "y": y, "w": image.width, "h": image.height,
                         "pivot": frame.get("pivot", [0.5, 0.5])}
                if "border" in frame:
                    scale = frame.get("scale", 1.0)
                    entry["border"] = [int(round(b * scale)) for b in frame["border"]]
                frames.append(entry)
            pngio.write(os.path.join(out_dir, name + ".png"), sheet)
            with open(os.path.join(out_dir, name + ".atlas.json"), "w") as f:
                f.write(_format({"image": name + ".png", "pixelsPerUnit": ppu, "frames": frames}))
            used = sum(im.width * im.height for im in images)
            log(f"atlas {name}: {len(frames)} frames in {width}x{height} ({100 * used / (width * height):.0f}% used)")
