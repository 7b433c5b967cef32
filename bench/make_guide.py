#!/usr/bin/env python3
"""Writes a teaching guide of PAGES pages for the PDF reader's figures: each page a line of text
and a picture of its own (raw RGB noise of PICTURE_KB kilobytes, so nothing compresses it away),
the page tree one flat /Kids array, as picture-to-PDF tools write a scanned guide.

    bench/make_guide.py PAGES PICTURE_KB OUT [--lost-table]

--lost-table leaves out the cross-reference table (the trailer and its startxref stay, pointing
where the table was), as a copy cut or rewritten by a careless tool: the reader must rebuild
the table by scanning the whole file."""
import os
import sys


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and sys.argv[4] != "--lost-table"):
        sys.exit(__doc__)
    pages, picture_kb, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    lost_table = len(sys.argv) == 5
    height = 64
    width = max(1, picture_kb * 1024 // (3 * height))
    offsets = []
    with open(out, "wb") as file:
        file.write(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")

        def write_object(body, stream=None):
            offsets.append(file.tell())
            file.write(b"%d 0 obj\n" % len(offsets) + body)
            if stream is not None:
                file.write(b"\nstream\n" + stream + b"\nendstream")
            file.write(b"\nendobj\n")

        kids = b" ".join(b"%d 0 R" % (3 + 3 * page) for page in range(pages))
        write_object(b"<< /Type /Catalog /Pages 2 0 R >>")
        write_object(b"<< /Type /Pages /Kids [%s] /Count %d >>" % (kids, pages))
        for page in range(pages):
            first = 3 + 3 * page
            write_object(
                b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents %d 0 R "
                b"/Resources << /XObject << /Im0 %d 0 R >> >> >>" % (first + 1, first + 2))
            content = b"BT /F1 12 Tf 72 780 Td (Page %d) Tj ET q 451 0 0 600 72 120 cm /Im0 Do Q" % (page + 1)
            write_object(b"<< /Length %d >>" % len(content), content)
            picture = os.urandom(width * height * 3)
            write_object(
                b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
                b"/BitsPerComponent 8 /Length %d >>" % (width, height, len(picture)), picture)
        table = file.tell()
        if not lost_table:
            file.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(offsets) + 1))
            file.write(b"".join(b"%010d 00000 n \n" % offset for offset in offsets))
        file.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(offsets) + 1, table))


if __name__ == "__main__":
    main()
