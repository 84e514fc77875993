"""Reads what the Windows checks need of a PE file: machine, time stamp, symbol table,
subsystem, imported DLLs and the resource tree (type, name, language -> bytes and their
place in the file), from the
published PE/COFF layout."""
import struct

MACHINES = {0x14C: "i386", 0x8664: "amd64"}
RESOURCE_TYPES = {3: "ICON", 14: "GROUP_ICON", 16: "VERSION", 24: "MANIFEST", 10: "RCDATA"}


class PeFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        if self.data[:2] != b"MZ":
            raise ValueError(f"{path}: no MZ header")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError(f"{path}: no PE signature")
        (machine, sections, self.timestamp, self.symbol_table, self.symbols, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", self.data, pe + 4)
        self.machine = MACHINES.get(machine, hex(machine))
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        self.pe32_plus = magic == 0x20B
        self.subsystem = struct.unpack_from("<H", self.data, optional + 68)[0]
        directories = optional + (112 if self.pe32_plus else 96)
        self.directories = [struct.unpack_from("<II", self.data, directories + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, vsize, vaddr, rsize, raddr = struct.unpack_from("<8sIIII", self.data, table + 40 * i)
            self.sections.append((self._section_name(name), vaddr, max(vsize, rsize), raddr))

    def _section_name(self, field):
        """A name longer than 8 characters is "/<offset>" into the string table, which follows
        the COFF symbol table."""
        name = field.rstrip(b"\0").decode()
        if not name.startswith("/"):
            return name
        return self._cstring(self.symbol_table + 18 * self.symbols + int(name[1:]))

    def offset(self, rva):
        for _, vaddr, size, raddr in self.sections:
            if vaddr <= rva < vaddr + size:
                return rva - vaddr + raddr
        raise ValueError(f"RVA {rva:#x} outside every section")

    def _cstring(self, offset):
        return self.data[offset:self.data.index(b"\0", offset)].decode("ascii")

    def imported_dlls(self):
        rva, _ = self.directories[1]
        dlls = []
        entry = self.offset(rva)
        while True:
            fields = struct.unpack_from("<IIIII", self.data, entry)
            if not any(fields):
                return dlls
            dlls.append(self._cstring(self.offset(fields[3])).lower())
            entry += 20

    def resources(self):
        """{(type, name, language): bytes}; numeric types and names as ints, others as str."""
        return {key: self.data[start:start + size] for key, (start, size) in self.resource_places().items()}

    def resource_places(self):
        """{(type, name, language): (file offset, size)} of every resource's bytes."""
        rva, _ = self.directories[2]
        base = self.offset(rva)
        found = {}

        def label(entry_name):
            if entry_name & 0x80000000:
                at = base + (entry_name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.data, at)[0]
                return self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            return entry_name

        def walk(offset, path):
            named, numbered = struct.unpack_from("<HH", self.data, offset + 12)
            for i in range(named + numbered):
                entry_name, target = struct.unpack_from("<II", self.data, offset + 16 + 8 * i)
                key = path + (label(entry_name),)
                if target & 0x80000000:
                    walk(base + (target & 0x7FFFFFFF), key)
                else:
                    data_rva, size = struct.unpack_from("<II", self.data, base + target)
                    found[key] = (self.offset(data_rva), size)

        walk(base, ())
        return found
