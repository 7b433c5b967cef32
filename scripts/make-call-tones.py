#!/usr/bin/env python3
"""Writes the call screens' six tones into resources/sounds: short ADTS AAC streams of our own
making (silent frames; only their number, and so each tone's length, matters here)."""
import pathlib

SAMPLE_RATE_INDEX = 4  # 44,100 Hz: 1024 samples a frame
PAYLOAD = bytes([0x21, 0x10, 0x04, 0x60, 0x8C, 0x1C])

TONES = {
    "video_connect_chat_tip_sender": 1.0,
    "video_chat_tip_sender": 2.0,
    "video_chat_tip_receiver": 2.0,
    "video_chat_tip_OnCall": 1.5,
    "video_chat_tip_HangUp": 1.5,
    "video_chat_tip_onTimer": 1.5,
}


def frame():
    length = 7 + len(PAYLOAD)
    header = bytes([
        0xFF, 0xF1,
        (1 << 6) | (SAMPLE_RATE_INDEX << 2),
        (1 << 6) | ((length >> 11) & 0x3),
        (length >> 3) & 0xFF,
        ((length & 0x7) << 5) | 0x1F,
        0xFC,
    ])
    return header + PAYLOAD


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "resources" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, seconds in TONES.items():
        frames = round(seconds * 44100 / 1024)
        (folder / f"{name}.aac").write_bytes(frame() * frames)


if __name__ == "__main__":
    main()
