#!/usr/bin/env python3
"""Writes the chat kit's sixteen default emoticons into resources/images: "emoji_00@2x.png" to
"emoji_15@2x.png", pictures of our own making (a face of a colour of its own on a clear
ground), 48 pixels square, so 24 points at the device's scale of 2."""
import colorsys
import pathlib
import struct
import zlib

SIDE = 48
COUNT = 16


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def face(index):
    red, green, blue = (round(c * 255) for c in colorsys.hsv_to_rgb(index / COUNT, 0.7, 0.95))
    centre = (SIDE - 1) / 2
    rows = []
    for y in range(SIDE):
        row = bytearray([0])  # no filter
        for x in range(SIDE):
            dx, dy = x - centre, y - centre
            inside = dx * dx + dy * dy <= (SIDE / 2 - 1) ** 2
            eye = abs(dy + SIDE / 8) < SIDE / 16 and abs(abs(dx) - SIDE / 6) < SIDE / 16
            mouth = abs(dy - SIDE / 6) < SIDE / 24 and abs(dx) < SIDE / 5
            if not inside:
                row += bytes([0, 0, 0, 0])
            elif eye or mouth:
                row += bytes([40, 40, 40, 255])
            else:
                row += bytes([red, green, blue, 255])
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", SIDE, SIDE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "resources" / "images"
    folder.mkdir(parents=True, exist_ok=True)
    for index in range(COUNT):
        (folder / f"emoji_{index:02d}@2x.png").write_bytes(face(index))


if __name__ == "__main__":
    main()
