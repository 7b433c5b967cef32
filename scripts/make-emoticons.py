#!/usr/bin/env python3
"""Writes the chat kit's sixteen default emoticons into resources/images: "emoji_00@2x.png" to
"emoji_15@2x.png", pictures of our own making (a face of a colour of its own on a clear
ground), 48 pixels square, so 24 points at the device's scale of 2."""
import colorsys
import pathlib

from pngfile import png

SIDE = 48
COUNT = 16


def face(index):
    red, green, blue = (round(c * 255) for c in colorsys.hsv_to_rgb(index / COUNT, 0.7, 0.95))
    centre = (SIDE - 1) / 2

    def pixel(x, y):
        dx, dy = x - centre, y - centre
        inside = dx * dx + dy * dy <= (SIDE / 2 - 1) ** 2
        eye = abs(dy + SIDE / 8) < SIDE / 16 and abs(abs(dx) - SIDE / 6) < SIDE / 16
        mouth = abs(dy - SIDE / 6) < SIDE / 24 and abs(dx) < SIDE / 5
        if not inside:
            return (0, 0, 0, 0)
        if eye or mouth:
            return (40, 40, 40, 255)
        return (red, green, blue, 255)
    return png(SIDE, SIDE, pixel)


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "resources" / "images"
    folder.mkdir(parents=True, exist_ok=True)
    for index in range(COUNT):
        (folder / f"emoji_{index:02d}@2x.png").write_bytes(face(index))


if __name__ == "__main__":
    main()
