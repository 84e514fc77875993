"""Pictures as a person compares them: PNG files read into RGBA rows, compared region by region.

Only what the tests and scripts meet is read: 8-bit grey, RGB, palette, grey+alpha and RGBA,
not interlaced (the toolkit, Qt and ImageMagick write these)."""

import shutil
import struct
import subprocess
import zlib

_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class Picture:
    def __init__(self, width, height, pixels):
        self.width, self.height = width, height
        self.pixels = pixels  # bytearray, 4 bytes (R, G, B, A) per pixel, rows top to bottom

    @property
    def size(self):
        return self.width, self.height

    def at(self, x, y):
        i = 4 * (y * self.width + x)
        return tuple(self.pixels[i:i + 4])

    def crop(self, left, top, right, bottom):
        rows = bytearray()
        for y in range(top, bottom):
            rows += self.pixels[4 * (y * self.width + left):4 * (y * self.width + right)]
        return Picture(right - left, bottom - top, rows)

    def differences(self, other, region=None, tolerance=8, opaque_only=False):
        """How many pixels of the region (left, top, right, bottom; all by default) differ by more
        than `tolerance` in a channel, and the rectangle around them (None when none do). Pixels
        transparent in both count as equal; with `opaque_only` only pixels opaque in `other`
        count (a screen has no transparency to show)."""
        if self.size != other.size:
            raise ValueError("pictures of %s and %s" % (self.size, other.size))
        left, top, right, bottom = region or (0, 0, self.width, self.height)
        count, box = 0, None
        for y in range(top, bottom):
            row = 4 * y * self.width
            a = self.pixels[row + 4 * left:row + 4 * right]
            b = other.pixels[row + 4 * left:row + 4 * right]
            if a == b:
                continue
            for x in range(right - left):
                if (opaque_only and b[4 * x + 3] != 255) or (a[4 * x + 3] == 0 and b[4 * x + 3] == 0):
                    continue
                if any(abs(a[4 * x + c] - b[4 * x + c]) > tolerance for c in range(4)):
                    count += 1
                    px = left + x
                    box = (px, y, px + 1, y + 1) if box is None else \
                        (min(box[0], px), box[1], max(box[2], px + 1), y + 1)
        return count, box

    def save(self, path):
        raw = b"".join(b"\0" + bytes(self.pixels[4 * y * self.width:4 * (y + 1) * self.width])
                       for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
                      + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def _unfilter(data, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prior = bytearray(stride)
    at = 0
    for y in range(height):
        kind, line = data[at], bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = prior[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                corner = prior[i - bpp] if i >= bpp else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        out[y * stride:(y + 1) * stride] = line
        prior = line
    return out


def read(path):
    """The picture of a PNG file. ImageMagick's `stream` decodes it when installed (the
    bootstrap installs it); this module's own decoder is the slower fallback."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] == b"\x89PNG\r\n\x1a\n" and shutil.which("stream"):
        width, height = struct.unpack(">II", data[16:24])
        raw = subprocess.run(["stream", "-map", "rgba", "-storage-type", "char", str(path), "-"],
                             capture_output=True, check=True, timeout=120).stdout
        if len(raw) == 4 * width * height:
            return Picture(width, height, bytearray(raw))
    return decode(path, data)


def decode(path, data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG file" % path)
    at, idat, palette, transparency = 8, b"", b"", b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace or colour not in _CHANNELS:
                raise ValueError("%s: unsupported PNG (depth %d, colour %d, interlace %d)" % (path, depth, colour, interlace))
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            transparency = body
        elif kind == b"IDAT":
            idat += body
    channels = _CHANNELS[colour]
    samples = _unfilter(zlib.decompress(idat), width, height, channels)
    if colour == 6:
        return Picture(width, height, samples)
    pixels = bytearray(4 * width * height)
    for i in range(width * height):
        s = samples[i * channels:(i + 1) * channels]
        if colour == 2:
            rgba = (s[0], s[1], s[2], 255)
        elif colour == 0:
            rgba = (s[0], s[0], s[0], 255)
        elif colour == 4:
            rgba = (s[0], s[0], s[0], s[1])
        else:
            rgba = tuple(palette[3 * s[0]:3 * s[0] + 3]) + (transparency[s[0]] if s[0] < len(transparency) else 255,)
        pixels[4 * i:4 * i + 4] = bytes(rgba)
    return Picture(width, height, pixels)
