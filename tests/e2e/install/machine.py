"""A temporary emulated machine for the install tests, and the built programs run on it.

Programs come from the environment CTest gives (OXSETUP, UPDATER, WINLAYER, SETUPLOG,
HOLD, and SETUP_<NAME> for the test-only setup programs); results are read back the way a
person would: files on the machine's drives, `winlayer reg query`, `winlayer lnk`,
`winlayer firewall`, `winlayer acl`, `setuplog`, dialogs.log and what `updater` prints.
"""

import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile

APPDATA = "C:\\Users\\me\\AppData\\Roaming"
INSTALL_PATH = APPDATA + "\\Corvexa\\"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa"
APP_PATH_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Corvexa.exe"
UAC_KEY = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System"
COMMON_DESKTOP = "C:\\Users\\Public\\Desktop"
START_MENU = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Corvexa"
DATA = APPDATA + "\\CorvexaData"
COMMON_DATA = "C:\\ProgramData\\CorvexaData"
SENTINEL = "C:\\Sentinel"
# An explicit (not inherited) full-access entry for Users, as the setup grants it.
USERS_ENTRY = re.compile(r"^\s*ALLOW BUILTIN\\Users\s+0x10000000 .*OI CI\s*$", re.M)
MiB = 1 << 20
TIMEOUT = 300


def program(name):
    return os.environ[name]


class Machine:
    """A machine root of its own, with machine.ini from the given settings (`system`: more
    lines of its [System] section, such as "Version=6.0.6002")."""

    def __init__(self, ui_language=1033, is_admin=True, drives=None, system=()):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="install-e2e-"))
        self.system = "[System]\nUILanguage=%d\nIsAdmin=%d\nUserName=me\nArchitecture=x64\n%s" % (
            ui_language, 1 if is_admin else 0, "".join(line + "\n" for line in system))
        self.set_drives(drives or ["C=drive_c,fixed"])
        self.env = dict(os.environ, WINLAYER_ROOT=str(self.root), LANG="C.UTF-8")

    def set_drives(self, drives):
        """Writes the drive table (lines such as "C=drive_c,fixed,size=60MiB"); programs started
        from now on see it. The layer makes the drives' folders itself, and fills a new system
        drive with the usual Windows folders."""
        (self.root / "machine.ini").write_text("%s[Drives]\n%s\nZ=/,remote\n" % (self.system, "\n".join(drives)))

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)

    # Running programs on the machine.
    def run(self, *args, check=True, stdin=None):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=TIMEOUT, input=stdin)
        if check and result.returncode != 0:
            raise AssertionError("%s failed (%d): %s%s" % (args, result.returncode, result.stdout, result.stderr))
        return result

    def update(self, setup=None):
        """A silent install through the update program's stand-in: what it printed, and its exit code."""
        result = self.run(program("UPDATER"), "--timeout", "240", setup or program("OXSETUP"), check=False)
        return result.stdout.strip(), result.returncode

    def winlayer(self, *args, check=True):
        return self.run(program("WINLAYER"), *args, check=check).stdout

    def hold(self, kind, name):
        """Starts `hold`; it keeps the file or mutex until release() of the returned process."""
        holder = subprocess.Popen([program("HOLD"), kind, name], env=self.env, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        if holder.stdout.readline().strip() != "held":
            raise AssertionError("hold %s %s failed" % (kind, name))
        return holder

    @staticmethod
    def release(holder):
        holder.stdin.close()
        holder.wait(timeout=TIMEOUT)
        holder.stdout.close()

    # Files.
    def host(self, windows_path):
        """The host path of a Windows path of a drive of this machine (existing parts matched ignoring case)."""
        return pathlib.Path(self.winlayer("path", windows_path).strip())

    def tree(self, windows_path):
        """Files below a folder, relative with "/", mapped to their bytes; folders end with "/"."""
        base = self.host(windows_path)
        entries = {}
        for path in sorted(base.rglob("*")):
            name = path.relative_to(base).as_posix()
            entries[name + "/" if path.is_dir() else name] = None if path.is_dir() else path.read_bytes()
        return entries

    def digests(self, windows_path):
        """tree() with each file's SHA-256 instead of its bytes, for installs too big to hold twice."""
        base = self.host(windows_path)
        return {path.relative_to(base).as_posix() + ("/" if path.is_dir() else ""):
                None if path.is_dir() else hashlib.sha256(path.read_bytes()).hexdigest()
                for path in sorted(base.rglob("*"))}

    def attributes(self, windows_path):
        try:
            return int(os.getxattr(self.host(windows_path), "user.winlayer.attributes"), 16)
        except OSError:
            return 0x20  # a file without stored attributes counts as archive

    # Registry, shortcuts, firewall, rights.
    def reg_values(self, key):
        """The values of one key as {name: data} ("(Default)" for the default value); {} for a missing key."""
        result = self.run(program("WINLAYER"), "reg", "query", key, check=False)
        if result.returncode != 0:
            return {}
        values = {}
        for line in result.stdout.splitlines():
            if line.startswith("    "):
                parts = line.strip().split("    ")
                values[parts[0]] = parts[2] if len(parts) > 2 else ""
        return values

    def reg_add_dword(self, key, name, value):
        self.winlayer("reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", str(value), "/f")

    def reg_export(self):
        """Every key and value below HKLM\\Software and HKCU\\Software, as text."""
        return "".join(self.run(program("WINLAYER"), "reg", "query", hive, "/s", check=False).stdout
                       for hive in ("HKLM\\Software", "HKCU\\Software"))

    def lnk(self, windows_path):
        """A shortcut's fields as {"Target": ..., "Arguments": ..., ...}."""
        fields = {}
        for line in self.winlayer("lnk", windows_path).splitlines():
            name, _, value = line.partition(":")
            fields[name.strip()] = value.strip()
        return fields

    def firewall(self):
        """The authorized applications as {name: image path} (enabled ones only)."""
        apps = {}
        for line in self.winlayer("firewall").splitlines()[1:]:
            parts = line.split(None, 3)  # state, name, scope, image path
            if len(parts) == 4 and parts[0] == "Enabled":
                apps[parts[1]] = parts[3].strip()
        return apps

    def acl(self, windows_path):
        return self.winlayer("acl", windows_path)

    def has_users_entry(self, windows_path):
        return bool(USERS_ENTRY.search(self.acl(windows_path)))

    # The sentinel folder that links planted by an ordinary user point into.
    SENTINEL_NAMES = (SENTINEL, SENTINEL + "\\keep.txt", SENTINEL + "\\html", SENTINEL + "\\html\\page.txt")

    def make_sentinel(self):
        """Makes C:\\Sentinel with a file and a folder; returns sentinel_state()."""
        sentinel = self.host("C:\\").joinpath("Sentinel")
        sentinel.mkdir()
        (sentinel / "keep.txt").write_bytes(b"127.0.0.1 localhost\r\n")
        (sentinel / "html").mkdir()
        (sentinel / "html" / "page.txt").write_text("kept")
        return self.sentinel_state()

    def sentinel_state(self):
        """The sentinel's files and bytes, and the rights and attributes of what it held at first."""
        return (self.tree(SENTINEL), [self.acl(name) for name in self.SENTINEL_NAMES],
                [self.attributes(name) for name in self.SENTINEL_NAMES])

    def plant(self, windows_path, kind):
        """Puts a link of `kind` at a place an ordinary user can fill, into the sentinel folder:
        "folder link" to the folder, "file link" or "hard link" to its keep.txt; or a "plain
        folder" with a file in it."""
        place = self.host(windows_path.rstrip("\\"))
        if place.is_symlink() or place.is_file():
            place.unlink()
        elif place.is_dir():
            shutil.rmtree(place)
        place.parent.mkdir(parents=True, exist_ok=True)
        sentinel = self.host(SENTINEL)
        if kind == "plain folder":
            place.mkdir()
            (place / "user.txt").write_text("a user's")
        elif kind == "folder link":
            place.symlink_to(sentinel, target_is_directory=True)
        elif kind == "file link":
            place.symlink_to(sentinel / "keep.txt")
        else:
            os.link(sentinel / "keep.txt", place)

    # What the setup program left for people.
    def setup_logs(self):
        folder = self.host(APPDATA + "\\CorvexaData\\logs")
        return sorted(folder.glob("CorvexaSetup_*.log")) if folder.exists() else []

    def setup_log(self):
        """The decoded text of the one setup log of this machine."""
        logs = self.setup_logs()
        if len(logs) != 1:
            raise AssertionError("expected one setup log, found %s" % logs)
        return self.run(program("SETUPLOG"), str(logs[0])).stdout

    def dialogs(self):
        path = self.root / "dialogs.log"
        if not path.exists():
            return []
        return [json.loads(line) for line in path.read_text(encoding="utf-8").splitlines() if line.strip()]
