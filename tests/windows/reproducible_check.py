"""Builds the Windows programs a second time and compares them with the first build byte for
byte: the tree's files copied into a temporary folder (another path, fresh file times, no
build folders), scripts/build-windows run there with another umask, job count and time zone,
later, with the first build's time (SOURCE_DATE_EPOCH) and settings. Compared, for each
architecture: every file of bin/ (OXSetup.exe, the updater, the client with its stand-ins, the
check programs), of debug/, and the payload Active.7z. The compiler cache may serve the
second build: the objects name no folder.

On a difference each differing pair goes through diffoscope; archives and 32-bit programs,
which it reads only as bytes, also as listings (7zz l -slt, objdump -x), and debug files only as
their strings. The reports are kept in REPORT_DIR, one file per pair, beside the second
build's log.
    reproducible_check.py TOP FIRST_WINDOWS_BUILD REPORT_DIR
Exit code 77: TOP is no git checkout (its files cannot be told from what was built)."""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ARCHS = ("i686", "x86_64")
COMPARED = ("bin", "debug", "platform/client/Active.7z")


def tree_files(top):
    listed = subprocess.run(["git", "-C", str(top), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, check=True).stdout
    return [name for name in listed.decode().split("\0") if name and (top / name).is_file()]


def copy_tree(top, copy):
    """The tree's files and the sources bootstrap fetched, each copied anew (a fresh file time,
    as a checkout gives)."""
    for name in tree_files(top):
        (copy / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(top / name, copy / name)
    shutil.copytree(top / ".deps", copy / ".deps", copy_function=shutil.copy, symlinks=True)


def cached(build, name):
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    return ""


def other_umask():
    """077, or 022 where this process's is 077."""
    current = os.umask(0o077)
    os.umask(current)
    return 0o022 if current == 0o077 else 0o077


def second_build(copy, first, log):
    """scripts/build-windows in the copy, unsigned, with the first build's time and client,
    and another umask, job count and time zone."""
    env = {key: value for key, value in os.environ.items() if not key.startswith("CORVEXA_SIGN_")}
    env.update(SOURCE_DATE_EPOCH=(first / "x86_64" / "source_date_epoch").read_text().strip(),
               CLIENT_DIR=cached(first / "x86_64", "CLIENT_DIR"),
               BUILD_JOBS=str(os.cpu_count() + 1), TZ="CST-8")
    with open(log, "w") as out:
        built = subprocess.run(["./scripts/build-windows"], cwd=copy, env=env, umask=other_umask(),
                               stdout=out, stderr=subprocess.STDOUT)
    return built.returncode == 0


def compared_files(build):
    for part in COMPARED:
        path = build / part
        if path.is_file():
            yield part
        for root, _, files in os.walk(path):
            for file in files:
                yield str(Path(root, file).relative_to(build))


def differences(first, second):
    names = sorted(set(compared_files(first)) | set(compared_files(second)))
    return [name for name in names
            if not ((first / name).is_file() and (second / name).is_file()
                    and filecmp.cmp(first / name, second / name, shallow=False))]


def listing_command(arch, path):
    """What shows a file that diffoscope reads only as bytes, or None. Debug files (which
    diffoscope would disassemble whole, for minutes, without showing their strings) are shown
    by their strings, where a build path would be."""
    if path.suffix == ".7z":
        return ["7zz", "l", "-slt", str(path)]
    if path.suffix == ".debug":
        return ["strings", "-a", "-n", "6", str(path)]
    if path.suffix in (".exe", ".dll") and arch == "i686":
        return [f"{arch}-w64-mingw32-objdump", "-x", str(path)]
    return None


def diffoscope(first, second, report):
    report.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["diffoscope", "--max-report-size", str(4 << 20), "--text", str(report), str(first), str(second)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)


def explain(arch, name, first, second, reports):
    """diffoscope's report on a differing pair (but debug files), and on their listings where
    it reads the files only as bytes (each listing naming its file by its name alone)."""
    if not (first.is_file() and second.is_file()):
        print(f"{arch}/{name}: only in the {'first' if first.is_file() else 'second'} build")
        return
    made = []
    if first.suffix != ".debug":
        made.append(reports / arch / f"{name}.txt")
        diffoscope(first, second, made[-1])
    if listing_command(arch, first):
        made.append(reports / arch / f"{name}.listing.txt")
        with tempfile.TemporaryDirectory() as work:
            for build, path in (("first", first), ("second", second)):
                listed = subprocess.run(listing_command(arch, path), capture_output=True, text=True).stdout
                Path(work, build).write_text(listed.replace(str(path), path.name))
            diffoscope(Path(work, "first"), Path(work, "second"), made[-1])
    print(f"{arch}/{name}: differs; diffoscope: {', '.join(map(str, made))}")


def main():
    top, first, reports = (Path(arg).resolve() for arg in sys.argv[1:4])
    if not (top / ".git").exists():
        print(f"{top} is no git checkout: nothing to copy the tree's files by")
        return 77
    shutil.rmtree(reports, ignore_errors=True)
    reports.mkdir(parents=True)
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="corvexa-second-build-") as work:
        copy = Path(work, "corvexa")
        copy_tree(top, copy)
        print(f"tree copied to {copy} in {time.monotonic() - started:.0f} s")
        if not second_build(copy, first, reports / "second-build.log"):
            print(f"the second build failed; its log: {reports / 'second-build.log'}")
            return 1
        built = time.monotonic()
        differing = 0
        for arch in ARCHS:
            for name in differences(first / arch, copy / "build-win" / arch):
                explain(arch, name, first / arch / name, copy / "build-win" / arch / name, reports)
                differing += 1
    print(f"second build {built - started:.0f} s, comparison {time.monotonic() - built:.0f} s")
    if differing:
        print(f"FAILED: {differing} files differ between two builds of one commit")
        return 1
    print(f"both builds identical: {', '.join(COMPARED)} of {' and '.join(ARCHS)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
