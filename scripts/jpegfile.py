"""The JPEG files the picture scripts write."""
import struct


def grey_jpeg(width, height, level):
    """A baseline JPEG, one grey component of one level: each 8 × 8 block holds only its DC
    coefficient (quantised by 1), the first block's difference and then none."""
    def segment(marker, body):
        return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body

    dc = (level - 128) * 8
    category = abs(dc).bit_length()
    bits = dc if dc >= 0 else dc + (1 << category) - 1
    counts = bytes([0, 2] + [0] * 14)  # DC: two codes of two bits, "00" (no difference) and "01"
    tables = (segment(0xDB, bytes([0]) + bytes([1] * 64)) +
              segment(0xC0, struct.pack(">BHHB", 8, height, width, 1) + bytes([1, 0x11, 0])) +
              segment(0xC4, bytes([0x00]) + counts + bytes([0, category])) +
              segment(0xC4, bytes([0x10, 1] + [0] * 15) + bytes([0])))  # AC: end of block, "0"
    stream = "01" + format(bits, f"0{category}b") + "0"
    stream += "000" * ((width // 8) * (height // 8) - 1)
    stream += "1" * (-len(stream) % 8)
    data = bytearray()
    for at in range(0, len(stream), 8):
        data.append(int(stream[at:at + 8], 2))
        if data[-1] == 0xFF:
            data.append(0)
    scan = segment(0xDA, bytes([1, 1, 0x00, 0, 63, 0]))
    return b"\xff\xd8" + tables + scan + bytes(data) + b"\xff\xd9"
