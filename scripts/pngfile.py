"""The PNG files the picture scripts write: 8-bit colour, no filter, one compressed block."""
import struct
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, pixel, alpha=True):
    """A PNG of `pixel(x, y)` colours: (r, g, b, a) with alpha, (r, g, b) without."""
    rows = []
    for y in range(height):
        row = bytearray([0])  # no filter
        for x in range(width):
            row += bytes(pixel(x, y))
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
