#!/usr/bin/env python3
"""Re-encodes PNG pictures with zopflipng (Debian package "zopfli") and keeps a new file only
when it is smaller and decodes to the very same pixels: both files are inflated and unfiltered
here, independently of the encoder, and their RGBA bytes compared. Colour type, bit depth and
chunks stay as they are (zopflipng is not asked to drop anything).
Usage: recompress_pictures.py PICTURE.png ...   e.g. app/resources/artwork/*.png"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        yield data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length


def pixels(path):
    """(width, height, RGBA bytes) of an 8-bit RGBA picture without interlacing."""
    data = open(path, "rb").read()
    header = dict(chunks(data))[b"IHDR"]
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError(f"{path}: only 8-bit RGBA pictures without interlacing are handled")
    raw = zlib.decompress(b"".join(body for kind, body in chunks(data) if kind == b"IDAT"))
    bpp, stride = 4, width * 4
    out, previous, at = bytearray(), bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        previous = line
    return width, height, bytes(out)


def main():
    saved = 0
    for path in sys.argv[1:]:
        with tempfile.TemporaryDirectory() as folder:
            candidate = os.path.join(folder, "candidate.png")
            subprocess.run(["zopflipng", "-y", "--iterations=50", "--filters=01234mepb", path, candidate],
                           check=True, stdout=subprocess.DEVNULL)
            before, after = os.path.getsize(path), os.path.getsize(candidate)
            if after >= before:
                print(f"  {path}: kept ({before:,} bytes)")
                continue
            if pixels(candidate) != pixels(path):
                print(f"  {path}: kept, the new encoding decodes to other pixels")
                continue
            os.replace(candidate, path)
            saved += before - after
            print(f"  {path}: {before:,} -> {after:,} bytes, the same pixels")
    print(f"saved {saved:,} bytes")


if __name__ == "__main__":
    main()
