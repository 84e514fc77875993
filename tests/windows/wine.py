"""A fresh Wine prefix in a temporary folder, for running the Windows programs under
Debian's Wine as an independent Windows: 64-bit loader, no debug output, no Mono or Gecko
installs, no display (the null graphics driver) unless given one (the X11 driver), English
user interface unless given another locale name (Wine takes the user interface language from
LC_ALL, which need not name an installed locale)."""
import os
import pathlib
import shutil
import subprocess
import tempfile

WINE = os.environ.get("WINE64", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver")
TIMEOUT = 600


def end(process):
    """Ends a program that WinePrefix.start started, if it still runs, and closes its pipes."""
    if process.poll() is None:
        process.kill()
    process.wait(timeout=120)
    process.stdin.close()
    process.stdout.close()


class WinePrefix:
    def __init__(self, display=None, locale="C.UTF-8"):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="wine-check-"))
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("WINE", "DISPLAY", "LC_"))}
        self.env.update(WINEPREFIX=str(self.folder / "prefix"), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        LANG=locale, LC_ALL=locale)
        if display:
            self.env["DISPLAY"] = display
        self.run("wineboot", "-i")
        # wineboot returns while the prefix's first programs may still be setting it up; a
        # program started meanwhile can fail to start ("ShellExecuteEx failed").
        subprocess.run([WINESERVER, "-w"], env=self.env, capture_output=True, timeout=TIMEOUT)
        if not display:
            self.reg_add("HKCU\\Software\\Wine\\Drivers", "Graphics", "null")

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, capture_output=True, timeout=60)
        shutil.rmtree(self.folder, ignore_errors=True)

    def run(self, *args, check=True, timeout=TIMEOUT):
        result = subprocess.run([WINE, *args], env=self.env, capture_output=True, timeout=timeout)
        stdout = result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        if check and result.returncode != 0:
            raise AssertionError("wine %s failed (%d): %s" % (args, result.returncode, stdout))
        return stdout, result.returncode

    def start(self, *args):
        return subprocess.Popen([WINE, *args], env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)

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
        result = subprocess.run([WINE, "wmic", "process", "get", "name"], env=self.env, capture_output=True,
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
