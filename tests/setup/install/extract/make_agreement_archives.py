#!/usr/bin/env python3
"""Writes archives of several solid blocks (LZMA2 behind BCJ) whose entries one thread and
several must extract alike, each valid for 7zz:

    make_agreement_archives.py FOLDER

  names.7z        a name in two blocks, and a name in two blocks differing only in case;
  empty_ends.7z   empty files stored as 0-byte streams at the end and the start of blocks;
  file_folder.7z  a file whose name a later block uses as a folder (the extraction fails there);
  shared_parent.7z  a folder no entry lists, made for a file of the second block that the
                  test damages and for a file of the last block.
"""

import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "e2e", "install"))
from sevenzip import Entry, write_archive  # noqa: E402


def data(seed, size):
    """Words with calls among them: packed by LZMA2, with addresses for the x86 filter."""
    rng = random.Random(seed)
    out = bytearray()
    while len(out) < size:
        out += rng.choice((b"push ", b"mov eax, ", b"ret\n", b"\xe8\x10\x20\x30\x00", b"lea "))
    return bytes(out[:size])


def block(number, names, size=300_000):
    return [Entry(name, data(number * 100 + i, size + i), block=number) for i, name in enumerate(names)]


def names_archive():
    return ([Entry("dup"), Entry("other")]
            + block(0, ["dup/same.bin", "other/a.bin"])
            + block(1, ["dup/Case.bin", "other/b.bin"])
            + block(2, ["dup/same.bin", "other/c.bin"])
            + block(3, ["other/d.bin", "DUP/CASE.BIN"])
            + block(4, ["other/e.bin", "other/f.bin"]))


def empty_ends_archive():
    def empty(name, number):
        return Entry(name, b"", block=number, in_block=True)
    return ([Entry("e")]
            + block(0, ["e/a.bin"]) + [empty("e/end0.dat", 0)]
            + [empty("e/start1.dat", 1)] + block(1, ["e/b.bin"]) + [empty("e/end1.dat", 1)]
            + block(2, ["e/c.bin", "e/d.bin"]) + [empty("e/end2a.dat", 2), empty("e/end2b.dat", 2)]
            + [Entry("e/plain_empty.dat", b"")]
            + block(3, ["e/f.bin"]) + [empty("e/end3.dat", 3)])


def file_folder_archive():
    return (block(0, ["x/one.bin", "x/two.bin"])
            # The file comes last in its block, after a large one: the folder is soon made first.
            + [Entry("y/big.bin", data(100, 3_000_000), block=1), Entry("y/x", data(101, 1000), block=1)]
            + block(2, ["y/x/four.bin", "z/three.bin"])
            + block(3, ["z/five.bin"]))


def shared_parent_archive():
    # The first block is the largest, so that the second has failed on its own thread by
    # the time the extraction's thread reaches it.
    return (block(0, ["a/one.bin"], size=12_000_000)
            + [Entry("p/big.bin", data(100, 3_000_000), block=1), Entry("q/f.bin", data(101, 3_000_000), block=1)]
            + block(2, ["r/x.bin"])
            + block(3, ["q/g.bin"], size=1000))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, entries in (("names", names_archive()), ("empty_ends", empty_ends_archive()),
                          ("file_folder", file_folder_archive()), ("shared_parent", shared_parent_archive())):
        write_archive(os.path.join(folder, name + ".7z"), entries, bcj=True, dict_size=1 << 20, preset=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
