#!/usr/bin/env python3
"""Puts the browser build together: the compiled game from BUILD_DIR (under names made from
its content, orcade.<hash>.js and so on) and the page, manifest and service worker from web/ go
into OUT_DIR, with icons drawn here. Prints the size as served.

    python3 web/assemble.py BUILD_DIR OUT_DIR
"""
import gzip
import hashlib
import json
import math
import shutil
import struct
import sys
import zlib
from pathlib import Path

WEB = Path(__file__).resolve().parent
GAME_FILES = ["orcade.js", "orcade.wasm", "orcade.data"]
GAME_KINDS = {"orcade.js": "script", "orcade.wasm": "wasm", "orcade.data": "data"}
PAGE_FILES = ["index.html", "manifest.webmanifest"]
ICON_SIZES = [192, 512]


def write_png(path, size, pixels):
    """An 8-bit RGB PNG from rows of (r, g, b) tuples."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry)


def triangle(a, b, c):
    """Signed distance to a triangle (negative inside), corners in either winding."""
    pts = [a, b, c]

    def d(x, y):
        best, inside = 1e9, True
        sign = None
        for i in range(3):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % 3]
            ex, ey = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * ex + (y - y0) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - x0 - t * ex, y - y0 - t * ey))
            s = ex * (y - y0) - ey * (x - x0) > 0
            sign = s if sign is None else sign
            inside = inside and s == sign
        return -best if inside else best

    return d


def draw_icon(size):
    """The orc's green head with yellow eyes and two tusks on a dark field, inside the middle
    80 per cent that every launcher's mask keeps."""
    shapes = [  # (distance function in icon units 0..1, colour), drawn in order
        (circle(0.21, 0.50, 0.09), (92, 150, 64)),     # ears
        (circle(0.79, 0.50, 0.09), (92, 150, 64)),
        (ellipse(0.50, 0.53, 0.29, 0.30), (111, 174, 74)),  # head
        (ellipse(0.50, 0.35, 0.22, 0.05), (78, 128, 52)),   # brow
        (ellipse(0.39, 0.47, 0.06, 0.045), (250, 214, 80)),  # eyes
        (ellipse(0.61, 0.47, 0.06, 0.045), (250, 214, 80)),
        (circle(0.39, 0.47, 0.022), (30, 30, 24)),
        (circle(0.61, 0.47, 0.022), (30, 30, 24)),
        (ellipse(0.50, 0.69, 0.16, 0.05), (52, 70, 40)),   # mouth
        (triangle((0.38, 0.70), (0.44, 0.70), (0.40, 0.58)), (245, 240, 225)),  # tusks
        (triangle((0.56, 0.70), (0.62, 0.70), (0.60, 0.58)), (245, 240, 225)),
    ]
    background = (34, 51, 31)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x, y = (px + 0.5) / size, (py + 0.5) / size
            # A faint glow behind the head.
            glow = max(0.0, 1.0 - math.hypot(x - 0.5, y - 0.5) / 0.7)
            colour = [c + 30 * glow for c in background]
            for dist, fill in shapes:
                cover = max(0.0, min(1.0, 0.5 - dist(x, y) * size))
                if cover > 0.0:
                    colour = [c + (f - c) * cover for c, f in zip(colour, fill)]
            row.append(tuple(int(round(min(255, c))) for c in colour))
        rows.append(row)
    return rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, out = Path(sys.argv[1]), Path(sys.argv[2])
    missing = [f for f in GAME_FILES if not (build / f).is_file()]
    if missing:
        sys.exit(f"assemble: {build} has no {', '.join(missing)}: build the game first")
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    # The game's files are named by their content, so that a host can let browsers keep them
    # for good: a new build has new names. The page is told the names and sizes.
    game, served = {}, []
    for f in GAME_FILES:
        body = (build / f).read_bytes()
        stem, ext = f.rsplit(".", 1)
        name = f"{stem}.{hashlib.sha256(body).hexdigest()[:12]}.{ext}"
        (out / name).write_bytes(body)
        game[GAME_KINDS[f]] = {"name": f, "url": name, "size": len(body)}
        served.append(name)
    page = (WEB / "index.html").read_text()
    page = page.replace("@GAME@", json.dumps(game))
    (out / "index.html").write_text(page)
    for f in PAGE_FILES[1:]:
        shutil.copyfile(WEB / f, out / f)
    icons = []
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        write_png(out / name, size, draw_icon(size))
        icons.append(name)

    cached = ["./"] + PAGE_FILES + served + icons
    version = hashlib.sha256()
    for f in cached[1:]:
        version.update((out / f).read_bytes())
    worker = (WEB / "sw.js").read_text()
    worker = worker.replace("@VERSION@", version.hexdigest()[:16]).replace("@FILES@", json.dumps(cached))
    (out / "sw.js").write_text(worker)

    # What a phone downloads to play: the page, the script, the program and the data, compressed
    # as the serving tools here send them.
    played = ["index.html"] + served
    raw = sum((out / f).stat().st_size for f in played)
    packed = sum(len(gzip.compress((out / f).read_bytes(), 6)) for f in played)
    print(f"web: {out}: page + js + wasm + data {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzip-compressed as served")


if __name__ == "__main__":
    main()
