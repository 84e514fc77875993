#!/usr/bin/env python3
"""Writes the small payloads that the install tests build setup programs around.

    make_payloads.py OUTPUT_FOLDER VERSION

Every payload is deterministic. Entry names follow the client's layout: "Launch.exe" and
"uninst.exe" at the root, the client in the version folder named by VERSION (the project
version, which the build passes).
"""

import os
import sys

from sevenzip import FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_READONLY, Entry, write_archive

VERSION = ""  # the version folder's name, from the command line
MiB = 1 << 20


def program(name: str) -> bytes:
    """Stand-in content for an executable: the firewall step only needs the file to exist."""
    return ("MZ stand-in for %s\n" % name).encode() * 40


def client_files(skip=()):
    names = ["Launch.exe", "uninst.exe"] + [VERSION + "/" + n for n in
                                            ("Corvexa.exe", "QuilletPlugin.exe", "qor-browser-page.exe")]
    return [Entry(n, program(n)) for n in names if n.split("/")[-1] not in skip]


def shipped_layout():
    """The shipped payload's shape in small: 337 entries, 28 folders and 309 files."""
    folders = [VERSION] + [VERSION + "/folder%02d" % i for i in range(27)]
    files = client_files()
    for i in range(309 - len(files)):
        files.append(Entry("%s/file%03d.dat" % (folders[1 + i % 27], i), b"%03d\n" % i))
    return [Entry(f, None) for f in folders] + files


def edge_cases():
    """Empty files, files in nested folders that have no folder entries, read-only files."""
    return client_files() + [
        Entry(VERSION + "/empty.dat", b""),
        Entry(VERSION + "/deep/er/still/nested.txt", b"nested without folder entries\n"),
        Entry(VERSION + "/deep/er/empty-too.txt", b""),
        Entry(VERSION + "/config/readonly.ini", b"[Client]\nReadOnly=1\n",
              attrib=FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY),
        Entry(VERSION + "/empty-folder", None),
    ]


def traversal():
    """A payload whose third entry would land beside the install folder."""
    return client_files()[:2] + [Entry("../escaped.txt", b"written outside the install folder\n")] + \
        client_files()[2:]


def write_corrupt(path: str) -> None:
    """A valid header over a damaged packed stream: decoding the block fails."""
    write_archive(path, client_files(), bcj=True)
    with open(path, "r+b") as archive:
        archive.seek(32 + 40)
        archive.write(bytes(64))


def fill():
    """The client and 64 MiB of data in 2 MiB files, four to a solid block: more than a drive
    that passes the 50 MiB rule may hold, unpacked in many steps."""
    parts = []
    for i in range(32):
        pattern = b"part %02d of the fill payload " % i + bytes(range(256))
        parts.append(Entry("%s/data/part%02d.bin" % (VERSION, i), (pattern * (2 * MiB // len(pattern) + 1))[:2 * MiB],
                           block=1 + i // 4))
    return client_files() + parts


def update():
    """An update of the client: its programs, then 56 MiB of data in one solid block and 8 MiB
    in a second, so that a drive with 50 MiB free fills in either."""
    parts = []
    for i in range(32):
        pattern = b"part %02d of the update " % i + bytes(range(256))
        parts.append(Entry("%s/data/part%02d.bin" % (VERSION, i), (pattern * (2 * MiB // len(pattern) + 1))[:2 * MiB],
                           block=1 if i < 28 else 2))
    return client_files() + parts


def write_update(out: str) -> None:
    """The update, and the same with its last block damaged (update-damaged)."""
    whole = os.path.join(out, "update.7z")
    boundaries = write_archive(whole, update(), bcj=True)
    with open(whole, "rb") as archive:
        data = bytearray(archive.read())
    data[boundaries[2] + 40:boundaries[2] + 104] = bytes(64)
    with open(os.path.join(out, "update-damaged.7z"), "wb") as damaged:
        damaged.write(data)


def write_cuts(out: str) -> None:
    """The client in three solid blocks, cut where each packed stream starts and where the
    header starts after them (cut-K), and one byte before each (cut-K-1)."""
    files = client_files()
    for entry, block in zip(files, (0, 0, 1, 2, 2)):
        entry.block = block
    whole = os.path.join(out, "cuts.7z")
    boundaries = write_archive(whole, files, bcj=True)
    with open(whole, "rb") as archive:
        data = archive.read()
    for k, offset in enumerate(boundaries):
        for name, length in (("cut-%d" % k, offset), ("cut-%d-1" % k, offset - 1)):
            with open(os.path.join(out, name + ".7z"), "wb") as cut:
                cut.write(data[:length])


def bloated(claimed: int):
    """The client whose last file, in a block of its own, claims a size far beyond its data."""
    files = client_files()
    files[-1].block, files[-1].claimed = 1, claimed
    return files


def write_truncated(path: str) -> None:
    """The archive cut after its first half: the header at its end is gone."""
    write_archive(path, client_files(), bcj=True)
    size = os.path.getsize(path)
    with open(path, "r+b") as archive:
        archive.truncate(size // 2)


def main() -> int:
    global VERSION
    out, VERSION = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    write_archive(os.path.join(out, "small.7z"), client_files(), bcj=True)
    write_archive(os.path.join(out, "layout.7z"), shipped_layout(), bcj=True)
    write_archive(os.path.join(out, "edge.7z"), edge_cases(), bcj=True)
    write_archive(os.path.join(out, "no-plugin.7z"), client_files(skip=("QuilletPlugin.exe",)), bcj=True)
    write_archive(os.path.join(out, "empty.7z"), [])
    write_archive(os.path.join(out, "traversal.7z"), traversal())
    write_corrupt(os.path.join(out, "corrupt.7z"))
    write_truncated(os.path.join(out, "truncated.7z"))
    write_cuts(out)
    # 64 MiB can be set aside and the data runs out; 2^62 bytes cannot be set aside anywhere.
    write_archive(os.path.join(out, "bloated.7z"), bloated(64 * MiB), bcj=True)
    write_archive(os.path.join(out, "bloated-huge.7z"), bloated(1 << 62), bcj=True)
    write_archive(os.path.join(out, "fill.7z"), fill(), bcj=True)
    write_update(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
