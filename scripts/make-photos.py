#!/usr/bin/env python3
"""Writes the pictures of the device's photo library into testdata/photos: a few JPEGs of our own
making, of the sizes a phone's photos come in (landscape, portrait, square), each a flat grey of
its own, so that a picture picked from the library can be told from another by its size."""
import pathlib

from jpegfile import grey_jpeg

PHOTOS = {"photo-1.jpg": (640, 480, 200), "photo-2.jpg": (480, 640, 120), "photo-3.jpg": (512, 512, 60)}


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "testdata" / "photos"
    folder.mkdir(parents=True, exist_ok=True)
    for file_name, (width, height, level) in PHOTOS.items():
        (folder / file_name).write_bytes(grey_jpeg(width, height, level))


if __name__ == "__main__":
    main()
