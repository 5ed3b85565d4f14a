#!/usr/bin/env python3
"""Draws the desktop icons, the same orc's head as the page's icons, in the sizes of the
freedesktop hicolor theme: OUT_DIR/NxN/apps/NAME.png.

    python3 packaging/make_icons.py OUT_DIR NAME
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "web"))
from assemble import draw_icon, write_png  # noqa: E402

SIZES = [48, 64, 128, 256, 512]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, name = Path(sys.argv[1]), sys.argv[2]
    for size in SIZES:
        folder = out / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        write_png(folder / f"{name}.png", size, draw_icon(size))


if __name__ == "__main__":
    main()
