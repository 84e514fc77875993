#!/usr/bin/env python3
"""Writes a client folder of the shipped client's size for the benchmarks, which pack it
with the build's own packing step.

    make_bench_payload.py FOLDER VERSION

337 entries (28 folders, 309 files) in the client's layout, 387,878,314 bytes in all (the
shipped client's two parts of 98,285,088 and 289,593,226 bytes); about 145 MiB packed.
Deterministic: the same bytes on every run. Media files are random bytes (incompressible);
the rest is word salad that LZMA2 packs to about a third.
"""

import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e", "install"))
from sevenzip import Entry  # noqa: E402

VERSION = ""  # the version folder's name, from the command line
BLOCK_SIZES = (98_285_088, 289_593_226)
FILES_PER_BLOCK = (104, 205)
MEDIA_SHARE = 0.12  # of the bytes of each block


def folders():
    names = [VERSION]
    for top in ("plugins", "resources", "translations", "html", "SkinResource", "platforms"):
        names.append(VERSION + "/" + top)
    for i in range(21):
        names.append("%s/%s/sub%02d" % (VERSION, ("plugins", "resources", "html")[i % 3], i))
    return names


def file_sizes(rng, count, total):
    """Sizes with a heavy tail that add up to total exactly."""
    weights = [rng.paretovariate(1.1) for _ in range(count)]
    scale = total / sum(weights)
    sizes = [max(1, int(w * scale)) for w in weights]
    sizes[-1] += total - sum(sizes)
    while sizes[-1] < 1:
        biggest = sizes.index(max(sizes[:-1]))
        sizes[biggest] -= 1 - sizes[-1]
        sizes[-1] = 1
    return sizes


class Content:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.words = [bytes(self.rng.choice(b"abcdefghijklmnopqrstuvwxyz_0123456789") for _ in
                           range(self.rng.randint(2, 12))) for _ in range(3000)]

    def text(self, size):
        out = bytearray()
        while len(out) < size:
            out += b" ".join(self.rng.choices(self.words, k=64)) + b"\n"
        return bytes(out[:size])

    def media(self, size):
        return self.rng.randbytes(size)


def block_entries(block, rng, content, folder_names, first_names):
    count, total = FILES_PER_BLOCK[block], BLOCK_SIZES[block]
    sizes = file_sizes(rng, count, total)
    media_budget = int(total * MEDIA_SHARE)
    entries = []
    for i, size in enumerate(sizes):
        if i < len(first_names):
            name = first_names[i]
        else:
            is_media = media_budget >= size and i % 3 == 0
            ext = ".png" if is_media else (".dll", ".qm", ".json", ".exe")[i % 4]
            folder = folder_names[(i * 7 + block) % len(folder_names)]
            name = "%s/b%d_%03d%s" % (folder, block, i, ext)
        if name.endswith(".png"):
            media_budget -= size
            data = content.media(size)
        else:
            data = content.text(size)
        entries.append(Entry(name, data, block=block))
    return entries


def main():
    global VERSION
    folder, VERSION = sys.argv[1], sys.argv[2]
    rng = random.Random(337)
    content = Content(145)
    folder_names = folders()
    firsts = (["Launch.exe", "uninst.exe", VERSION + "/Corvexa.exe"],
              [VERSION + "/QuilletPlugin.exe", VERSION + "/qor-browser-page.exe"])
    entries = [Entry(name) for name in folder_names]
    for block in (0, 1):
        entries += block_entries(block, rng, content, folder_names, firsts[block])
    assert len(entries) == 337 and sum(e.is_dir for e in entries) == 28
    for entry in entries:
        path = os.path.join(folder, *entry.name.split("/"))
        if entry.is_dir:
            os.makedirs(path, exist_ok=True)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(entry.data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
