"""Checks every program and library that a Windows build links (all of bin/ but the Qt files
deployed from Qt's build as they are): its PE header carries the build's time
(SOURCE_DATE_EPOCH, build-win/<arch>/source_date_epoch); it is stripped (no debug sections,
no symbols); its debug link names debug/<path below bin>.debug, which holds its debug
information and which objdump, given the pair in one folder, finds and accepts (the link's
CRC matches).
    check_release_programs.py i686|x86_64 WINDOWS_BUILD_DIR"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from pe_file import PeFile

VERSION_FOLDER = os.path.join("client", "2.25.0.337")
QT_FILES = ("Qt5", "platforms" + os.sep, "styles" + os.sep)


def linked_programs(bin_dir):
    for root, _, files in os.walk(bin_dir):
        for file in sorted(files):
            relative = os.path.relpath(os.path.join(root, file), bin_dir)
            deployed_qt = os.path.relpath(relative, VERSION_FOLDER).startswith(QT_FILES)
            if file.lower().endswith((".exe", ".dll")) and not deployed_qt:
                yield relative


def debug_link(pe):
    """(file name, CRC) of the .gnu_debuglink section, or None."""
    for name, _, _, raw in pe.sections:
        if name == ".gnu_debuglink":
            file_name = pe.data[raw:pe.data.index(b"\0", raw)].decode()
            crc_at = raw + (len(file_name) + 4) // 4 * 4
            return file_name, struct.unpack_from("<I", pe.data, crc_at)[0]
    return None


def objdump_follows(objdump, program, debug_file):
    with tempfile.TemporaryDirectory() as folder:
        os.symlink(os.path.abspath(program), os.path.join(folder, os.path.basename(program)))
        os.symlink(os.path.abspath(debug_file), os.path.join(folder, os.path.basename(debug_file)))
        out = subprocess.run([objdump, "--dwarf=follow-links", "--dwarf=links", os.path.basename(program)],
                             cwd=folder, capture_output=True, text=True).stdout
    return f"Found separate debug info file: {os.path.basename(debug_file)}" in out


def problems_of(arch, build_dir, relative, source_date):
    program = os.path.join(build_dir, "bin", relative)
    debug_file = os.path.join(build_dir, "debug", relative + ".debug")
    pe = PeFile(program)
    problems = []
    if pe.timestamp != source_date:
        problems.append(f"PE time {pe.timestamp}, not the build's {source_date}")
    sections = [name for name, _, _, _ in pe.sections]
    if pe.symbols or any(name.startswith(".debug") for name in sections):
        problems.append(f"not stripped ({pe.symbols} symbols, sections {sections})")
    if not os.path.exists(debug_file):
        problems.append(f"no debug file {debug_file}")
    else:
        expected = (os.path.basename(debug_file), zlib.crc32(open(debug_file, "rb").read()))
        if debug_link(pe) != expected:
            problems.append(f"debug link (name, CRC) {debug_link(pe)}, not {expected}")
        if ".debug_info" not in [name for name, _, _, _ in PeFile(debug_file).sections]:
            problems.append(f"{debug_file} holds no debug information")
        if not objdump_follows(f"{arch}-w64-mingw32-objdump", program, debug_file):
            problems.append("objdump does not follow its debug link")
    return [f"{relative}: {problem}" for problem in problems]


def main():
    arch, build_dir = sys.argv[1:3]
    source_date = int(open(os.path.join(build_dir, "source_date_epoch")).read())
    programs = list(linked_programs(os.path.join(build_dir, "bin")))
    problems = [] if "OXSetup.exe" in programs else ["no OXSetup.exe"]
    for relative in programs:
        problems += problems_of(arch, build_dir, relative, source_date)
    for problem in problems:
        print(f"{arch}: {problem}")
    print(f"{arch}: {'FAILED' if problems else f'{len(programs)} programs and libraries stripped, debug files linked'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
