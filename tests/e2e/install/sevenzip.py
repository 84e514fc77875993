"""Writes 7z archives entry by entry, with full control over names and attributes.

The install tests need archives that the packing tool will not make (entries named
"../x", files without their folder entries, chosen attribute values), and the extraction
benchmark needs a payload with two solid blocks of given sizes. Each solid block is one
7z folder: LZMA2 alone, or LZMA2 behind the x86 branch filter (BCJ) as the shipped payload
is packed. The header is written plain (not itself compressed).

Format facts (from the 7z format description): numbers are 7z variable-length integers,
bit vectors are most-significant-bit first, names are UTF-16LE with a terminating zero.
"""

import lzma
import struct
import zlib
from dataclasses import dataclass
from typing import List, Optional

SIGNATURE = b"7z\xbc\xaf\x27\x1c"

K_END, K_HEADER = 0x00, 0x01
K_MAIN_STREAMS_INFO, K_FILES_INFO = 0x04, 0x05
K_PACK_INFO, K_UNPACK_INFO, K_SUBSTREAMS_INFO = 0x06, 0x07, 0x08
K_SIZE, K_CRC, K_FOLDER, K_CODERS_UNPACK_SIZE, K_NUM_UNPACK_STREAM = 0x09, 0x0A, 0x0B, 0x0C, 0x0D
K_EMPTY_STREAM, K_EMPTY_FILE, K_NAME, K_WIN_ATTRIBUTES = 0x0E, 0x0F, 0x11, 0x15

METHOD_LZMA2 = b"\x21"
METHOD_BCJ_X86 = b"\x03\x03\x01\x03"

FILE_ATTRIBUTE_READONLY = 0x01
FILE_ATTRIBUTE_DIRECTORY = 0x10
FILE_ATTRIBUTE_ARCHIVE = 0x20


@dataclass
class Entry:
    name: str                      # stored as given; "/" is the usual separator
    data: Optional[bytes] = None   # None for a folder entry
    attrib: Optional[int] = None   # None: 0x10 for folders, 0x20 for files
    block: int = 0                 # solid block of a non-empty file; non-decreasing in order
    claimed: Optional[int] = None  # the size the header gives, when it is to lie (last file of a block)
    in_block: bool = False         # an empty file stored as a 0-byte stream of its block

    @property
    def is_dir(self) -> bool:
        return self.data is None

    @property
    def has_stream(self) -> bool:
        return self.data is not None and (len(self.data) > 0 or self.in_block)

    @property
    def size(self) -> int:
        return len(self.data) if self.claimed is None else self.claimed


def number(value: int) -> bytes:
    """A 7z variable-length integer."""
    for extra in range(8):
        if value < (1 << (7 * (extra + 1))):
            high = value >> (8 * extra)
            first = (0xFF << (8 - extra)) & 0xFF | high
            return bytes([first]) + value.to_bytes(8, "little")[:extra]
    return b"\xff" + value.to_bytes(8, "little")


def bits(flags: List[bool]) -> bytes:
    out = bytearray((len(flags) + 7) // 8)
    for i, flag in enumerate(flags):
        if flag:
            out[i // 8] |= 0x80 >> (i % 8)
    return bytes(out)


def lzma2_dict_prop(dict_size: int) -> int:
    for prop in range(40):
        if (2 | (prop & 1)) << (prop // 2 + 11) >= dict_size:
            return prop
    return 40


def compress(data: bytes, bcj: bool, dict_size: int, preset: int) -> bytes:
    filters = [{"id": lzma.FILTER_X86}] if bcj else []
    filters.append({"id": lzma.FILTER_LZMA2, "preset": preset, "dict_size": dict_size})
    return lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)


def folder_record(bcj: bool, dict_size: int) -> bytes:
    """Coder 0 is LZMA2 reading the packed stream; with BCJ, coder 1 filters its output."""
    lzma2 = bytes([0x20 | len(METHOD_LZMA2)]) + METHOD_LZMA2 + number(1) + bytes([lzma2_dict_prop(dict_size)])
    if not bcj:
        return number(1) + lzma2
    bcj_coder = bytes([len(METHOD_BCJ_X86)]) + METHOD_BCJ_X86
    bind_pair = number(1) + number(0)  # in stream 1 (BCJ) takes out stream 0 (LZMA2)
    return number(2) + lzma2 + bcj_coder + bind_pair


def write_archive(path: str, entries: List[Entry], bcj: bool = False,
                  dict_size: int = 1 << 24, preset: int = 6) -> List[int]:
    """Writes the archive; returns the offsets where its packed streams start, and where the
    header starts after them."""
    streams = [e for e in entries if e.has_stream]
    blocks: List[List[Entry]] = []
    for entry in streams:
        if blocks and blocks[-1][0].block == entry.block:
            blocks[-1].append(entry)
        else:
            blocks.append([entry])

    packed = []
    for block in blocks:
        packed.append(compress(b"".join(e.data for e in block), bcj, dict_size, preset))

    header = bytearray([K_HEADER])
    if blocks:
        header += bytes([K_MAIN_STREAMS_INFO])
        header += bytes([K_PACK_INFO]) + number(0) + number(len(packed))
        header += bytes([K_SIZE]) + b"".join(number(len(p)) for p in packed) + bytes([K_END])
        header += bytes([K_UNPACK_INFO, K_FOLDER]) + number(len(blocks)) + b"\x00"
        header += b"".join(folder_record(bcj, dict_size) for _ in blocks)
        header += bytes([K_CODERS_UNPACK_SIZE])
        for block in blocks:
            size = sum(e.size for e in block)
            header += number(size) * (2 if bcj else 1)
        header += bytes([K_END])
        header += bytes([K_SUBSTREAMS_INFO, K_NUM_UNPACK_STREAM])
        header += b"".join(number(len(b)) for b in blocks)
        header += bytes([K_SIZE]) + b"".join(number(e.size) for b in blocks for e in b[:-1])
        header += bytes([K_CRC, 1]) + b"".join(struct.pack("<I", zlib.crc32(e.data)) for e in streams)
        header += bytes([K_END, K_END])

    header += bytes([K_FILES_INFO]) + number(len(entries))
    empty = [not e.has_stream for e in entries]
    if any(empty):
        vector = bits(empty)
        header += bytes([K_EMPTY_STREAM]) + number(len(vector)) + vector
        empty_files = bits([not e.is_dir for e in entries if not e.has_stream])
        header += bytes([K_EMPTY_FILE]) + number(len(empty_files)) + empty_files
    if entries:
        names = b"".join(e.name.encode("utf-16-le") + b"\x00\x00" for e in entries)
        header += bytes([K_NAME]) + number(1 + len(names)) + b"\x00" + names
        attribs = b"".join(struct.pack("<I", attrib_of(e)) for e in entries)
        header += bytes([K_WIN_ATTRIBUTES]) + number(2 + len(attribs)) + b"\x01\x00" + attribs
    header += bytes([K_END, K_END])

    body = b"".join(packed)
    start_header = struct.pack("<QQI", len(body), len(header), zlib.crc32(header))
    with open(path, "wb") as out:
        out.write(SIGNATURE + b"\x00\x04" + struct.pack("<I", zlib.crc32(start_header)) + start_header)
        out.write(body)
        out.write(header)
    offsets = [32]
    for stream in packed:
        offsets.append(offsets[-1] + len(stream))
    return offsets


def attrib_of(entry: Entry) -> int:
    if entry.attrib is not None:
        return entry.attrib
    return FILE_ATTRIBUTE_DIRECTORY if entry.is_dir else FILE_ATTRIBUTE_ARCHIVE
