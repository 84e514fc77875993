"""A fresh Wine prefix in a temporary folder, for running the Windows programs under
Debian's Wine as an independent Windows: 64-bit loader, no debug output, no Mono or Gecko
installs, no display (the null graphics driver) unless given one (the X11 driver), English
user interface unless given another locale name (Wine takes the user interface language from
LC_ALL, which need not name an installed locale).

The host's Wine runs 64-bit programs only. The 32-bit programs run in the folder tree that
scripts/build-wine32 makes (WINE32_ROOT), a 64-bit Windows with its 32-bit side: each Wine
command is started chrooted into it, in a mount namespace of its own that sees the temporary
folder and the project at their host paths, so prefixes and programs keep one path on both
sides."""
import os
import pathlib
import shutil
import subprocess
import tempfile

WINE = os.environ.get("WINE64", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver")
WINE32_ROOT = os.environ.get("WINE32_ROOT", "")
# The architecture of the Windows build under check (WINDOWS_BUILD names build-win/<arch>).
BUILD_ARCH = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")).name
PROJECT = pathlib.Path(__file__).resolve().parents[2]
TIMEOUT = 600

IN_TREE = """root=$1; count=$2; shift 2
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
while [ "$count" -gt 0 ]; do
  mkdir -p "$root$1"; mount --bind "$1" "$root$1"; shift; count=$((count - 1))
done
exec chroot "$root" "$@"
"""


def missing():
    """Why the programs of the build under check cannot run here, or "" when they can."""
    if BUILD_ARCH != "i686":
        return "" if os.access(WINE, os.X_OK) else "Wine is not installed (scripts/bootstrap installs wine64)"
    if not WINE32_ROOT:
        return "no 32-bit Wine tree (scripts/build-wine32 makes it, as root, where the kernel runs 32-bit code)"
    if os.geteuid() != 0:
        return "running in the 32-bit Wine tree needs root (a mount namespace and chroot)"
    if subprocess.run([str(PROJECT / "scripts" / "runs-32-bit")]).returncode != 0:
        return "this kernel does not run 32-bit programs"
    if not os.access(pathlib.Path(WINE32_ROOT) / "usr/lib/wine/wine", os.X_OK):
        return f"{WINE32_ROOT} holds no 32-bit Wine"
    return ""


def tree_command(root, command):
    """command, run in the folder tree root with the temporary folder and the project bound in."""
    binds = sorted({os.path.realpath(tempfile.gettempdir()), str(PROJECT)})
    return ["unshare", "--mount", "--propagation", "private", "--", "sh", "-euc", IN_TREE, "sh", root,
            str(len(binds)), *binds, *command]


def end(process):
    """Ends a program that WinePrefix.start started, if it still runs, and closes its pipes."""
    if process.poll() is None:
        process.kill()
    process.wait(timeout=120)
    process.stdin.close()
    process.stdout.close()


class WinePrefix:
    """Runs in the Wine that runs the build under check: the 32-bit Wine tree for i686, the
    host's Wine for x86_64."""

    def __init__(self, display=None, locale="C.UTF-8"):
        self.root = WINE32_ROOT if BUILD_ARCH == "i686" else None
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="wine-check-"))
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("WINE", "DISPLAY", "LC_"))}
        self.env.update(WINEPREFIX=str(self.folder / "prefix"), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        LANG=locale, LC_ALL=locale)
        if display:
            self.env["DISPLAY"] = display
        # On a loaded machine wineboot now and then ends with 1 and no word before the prefix is
        # made; a second try on a new prefix folder goes through.
        if self.run("wineboot", "-i", check=False)[1] != 0:
            subprocess.run(self.command(WINESERVER, "-k"), env=self.env, capture_output=True, timeout=60)
            shutil.rmtree(self.folder / "prefix", ignore_errors=True)
            print("wineboot failed once; trying again on a new prefix")
            self.run("wineboot", "-i")
        # wineboot returns while the prefix's first programs may still be setting it up; a
        # program started meanwhile can fail to start ("ShellExecuteEx failed").
        subprocess.run(self.command(WINESERVER, "-w"), env=self.env, capture_output=True, timeout=TIMEOUT)
        if not display:
            self.reg_add("HKCU\\Software\\Wine\\Drivers", "Graphics", "null")

    def command(self, program, *args):
        return tree_command(self.root, [program, *args]) if self.root else [program, *args]

    def close(self):
        subprocess.run(self.command(WINESERVER, "-k"), env=self.env, capture_output=True, timeout=60)
        shutil.rmtree(self.folder, ignore_errors=True)

    def run(self, *args, check=True, timeout=TIMEOUT):
        result = subprocess.run(self.command(WINE, *args), env=self.env, capture_output=True, timeout=timeout)
        stdout = result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        if check and result.returncode != 0:
            raise AssertionError("wine %s failed (%d): %s" % (args, result.returncode, stdout))
        return stdout, result.returncode

    def start(self, *args):
        return subprocess.Popen(self.command(WINE, *args), env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def drive_c(self):
        return self.folder / "prefix" / "drive_c"

    def copy_in(self, host_file):
        """Copies a program to C:\\checks and gives its Windows path."""
        target = self.drive_c() / "checks"
        target.mkdir(exist_ok=True)
        shutil.copy2(host_file, target)
        return "C:\\checks\\" + pathlib.Path(host_file).name

    def host(self, windows_path):
        stdout, _ = self.run("winepath", "-u", windows_path)
        return pathlib.Path(stdout.strip())

    def processes(self):
        """The file names of the prefix's running programs, in lower case (Wine's tasklist writes
        nothing to a pipe; wmic writes UTF-16)."""
        result = subprocess.run(self.command(WINE, "wmic", "process", "get", "name"), env=self.env, capture_output=True,
                                timeout=TIMEOUT)
        return {line.strip().lower() for line in result.stdout.decode("utf-16", "replace").splitlines()[1:]
                if line.strip()}

    def reg_add(self, key, name, data):
        self.run("reg", "add", key, "/v", name, "/d", data, "/f")

    def reg_values(self, key):
        """The values of one key as {name: data} ("(Default)" for the default value); {} for a missing key."""
        stdout, code = self.run("reg", "query", key, check=False)
        if code != 0:
            return {}
        values = {}
        for line in stdout.splitlines():
            if line.startswith("    "):
                parts = line.strip().split("    ")
                values[parts[0]] = parts[2] if len(parts) > 2 else ""
        return values
