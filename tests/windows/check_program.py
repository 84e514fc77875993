"""Reads a cross-built OXSetup.exe's headers: processor and PE form, GUI subsystem, only
system DLLs imported (the tool chain's runtime is linked in), and every resource of the
build's resource list present with the listed file's bytes. Then the client folder: the
Windows launcher with its libraries, every program and library of the right processor and PE
form, GUI subsystem, no DLL of the tool chain imported (Qt's own are the only others); and the
payload the setup embeds, which must list exactly that folder's files, with their sizes.
    check_program.py i686|x86_64 WINDOWS_BUILD_DIR"""
import os
import struct
import subprocess
import sys

from pe_file import PeFile

TYPE_NUMBERS = {"RCDATA": 10, "MANIFEST": 24, "HTML": 23, "VERSION": 16, "BITMAP": 2, "GROUP_ICON": 14}
TOOL_CHAIN_DLLS = ("libstdc++", "libgcc", "libwinpthread", "zlib1", "libpugixml")
NEEDED_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
               "oleaut32.dll", "shlwapi.dll"}
# Libraries Windows maps from its system folder whatever lies beside the program (the known
# DLLs of Windows 7 to 11, and ntdll): the only ones the setup may import, since its imports
# are loaded before any of its code can restrict the library search.
KNOWN_DLLS = {"advapi32.dll", "clbcatq.dll", "combase.dll", "comdlg32.dll", "coml2.dll", "gdi32.dll", "gdiplus.dll",
              "imagehlp.dll", "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll",
              "ntdll.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll",
              "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll"}


def listed_resources(list_file):
    for line in open(list_file, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        ident, kind, language, path = line.split(None, 3)
        yield (int(ident) if ident.isdigit() else ident.upper()), kind, int(language), path


def form_problems(arch, pe, name):
    """Processor, PE form, GUI subsystem (of a program: Windows ignores a library's) and no
    tool-chain DLL among the imports."""
    problems = []
    expected = {"i686": ("i386", False), "x86_64": ("amd64", True)}[arch]
    if (pe.machine, pe.pe32_plus) != expected:
        problems.append(f"{name}: machine {pe.machine}, PE32+ {pe.pe32_plus}; expected {expected}")
    if not name.lower().endswith(".dll") and pe.subsystem != 2:
        problems.append(f"{name}: subsystem {pe.subsystem}, not 2 (Windows GUI)")
    for dll in sorted(set(pe.imported_dlls())):
        if dll.startswith(TOOL_CHAIN_DLLS):
            problems.append(f"{name}: imports the tool chain's {dll}")
    return problems


def client_problems(arch, build_dir):
    """Every program and library of the Windows launcher's folder."""
    folder = os.path.join(build_dir, "bin", "client", "2.25.0.337")
    problems = []
    needed = ["Corvexa.exe", "framework.dll", "crashhandler.dll", "Qt5Core.dll", "Qt5Gui.dll", "Qt5Widgets.dll",
              "Qt5Network.dll", os.path.join("platforms", "qwindows.dll")]
    for name in needed:
        if not os.path.exists(os.path.join(folder, name)):
            problems.append(f"client folder lacks {name}")
    for root, _, files in os.walk(folder):
        for file in sorted(files):
            if file.lower().endswith((".exe", ".dll")):
                path = os.path.join(root, file)
                problems += form_problems(arch, PeFile(path), os.path.relpath(path, folder))
    if problems:
        return problems
    launcher = PeFile(os.path.join(folder, "Corvexa.exe"))
    for dll in ("framework.dll", "crashhandler.dll", "qt5core.dll", "qt5widgets.dll", "qt5network.dll"):
        if dll not in launcher.imported_dlls():
            problems.append(f"Corvexa.exe does not import {dll}")
    return problems


def check(arch, build_dir):
    exe = PeFile(os.path.join(build_dir, "bin", "OXSetup.exe"))
    problems = form_problems(arch, exe, "OXSetup.exe")
    dlls = set(exe.imported_dlls())
    if dlls - KNOWN_DLLS:
        problems.append(f"imports {sorted(dlls - KNOWN_DLLS)}, which Windows looks for beside the program first")
    if not NEEDED_DLLS <= dlls:
        problems.append(f"does not import {sorted(NEEDED_DLLS - dlls)}")

    resources = exe.resources()
    for ident, kind, language, path in listed_resources(os.path.join(build_dir, "setup", "app", "OXSetup.resources")):
        content = open(path, "rb").read()
        if kind == "ICON":
            group = resources.get((14, ident, language))
            images = struct.unpack_from("<H", content, 4)[0]
            if group is None or struct.unpack_from("<H", group, 4)[0] != images:
                problems.append(f"icon group {ident} missing or without the {images} images of {path}")
            continue
        key = (TYPE_NUMBERS.get(kind, kind), ident, language)
        if resources.get(key) != content:
            problems.append(f"resource {kind} {ident} ({language}) missing or not the bytes of {path}")

    manifest = resources.get((24, 1, 1033), b"").decode("utf-8", "replace")
    for needed in ('level="requireAdministrator"', "Microsoft.Windows.Common-Controls",
                   "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"):
        if needed not in manifest:
            problems.append(f"manifest lacks {needed}")
    version = resources.get((16, 1, 2052), b"")
    for needed in ("2.25.0.337", "OXSetup.exe", "Corvexa"):
        if needed.encode("utf-16-le") not in version:
            problems.append(f"version block lacks {needed}")
    return problems + client_problems(arch, build_dir) + payload_problems(build_dir)


def payload_problems(build_dir):
    """The payload's entries (7zz's listing) against the packed client folder's (the sample
    client, or CLIENT_DIR): names and sizes."""
    client = os.path.join(build_dir, "bin", "client")
    for line in open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8"):
        if line.startswith("CLIENT_DIR:") and line.strip().split("=", 1)[1]:
            client = line.strip().split("=", 1)[1]
    on_disk = {}  # folders as 0 bytes: the payload stores no attributes to tell them by
    for root, folders, files in os.walk(client):
        for folder in folders:
            on_disk[os.path.relpath(os.path.join(root, folder), client).replace(os.sep, "\\")] = 0
        for file in files:
            path = os.path.join(root, file)
            on_disk[os.path.relpath(path, client).replace(os.sep, "\\")] = os.path.getsize(path)
    listing = subprocess.run(["7zz", "l", "-slt", os.path.join(build_dir, "platform", "client", "Active.7z")],
                             capture_output=True, text=True, check=True).stdout
    packed, entry = {}, {}
    for line in listing.splitlines() + [""]:
        if " = " in line:
            key, value = line.split(" = ", 1)
            entry[key] = value
        elif entry:
            if "Size" in entry:
                packed[entry["Path"].replace("/", "\\")] = int(entry["Size"])
            entry = {}
    problems = [f"payload lacks {name}" for name in sorted(set(on_disk) - set(packed))]
    problems += [f"payload holds {name}, which the client folder has not" for name in sorted(set(packed) - set(on_disk))]
    problems += [f"payload's {name}: {packed[name]} bytes, the client folder's {on_disk[name]}"
                 for name in sorted(set(packed) & set(on_disk)) if packed[name] != on_disk[name]]
    if "2.25.0.337\\Corvexa.exe" not in packed:
        problems.append("payload lacks the launcher 2.25.0.337\\Corvexa.exe")
    return problems


def main():
    arch, build_dir = sys.argv[1:3]
    problems = check(arch, build_dir)
    for problem in problems:
        print(f"{arch}: {problem}")
    print(f"{arch}: {'FAILED' if problems else 'headers as expected'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
