"""What an install leaves, read the same way in a Wine prefix and on a layer machine: the
registry values of the 32-bit view and the shortcuts, with the install folder written as
<INSTALL> so installs into different folders compare.

Functions take the reading as a function (a key -> {name: data}, a Windows folder -> its
host path), so one reading serves Wine (`WinePrefix`) and the layer (`Machine`)."""
import os
import re
import subprocess

CURRENT_VERSION = "Software\\Microsoft\\Windows\\CurrentVersion"
UNINSTALL = CURRENT_VERSION + "\\Uninstall\\Corvexa"
APP_PATH = CURRENT_VERSION + "\\App Paths\\Corvexa.exe"
URL_CLASS = "Software\\Classes\\Corvexa"
URL_KEYS = ("", "\\DefaultIcon", "\\shell", "\\shell\\open", "\\shell\\open\\command")
COMMON_DESKTOP = "C:\\Users\\Public\\Desktop"
START_MENU = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Corvexa"
SHORTCUT_FIELDS = ("Local path", "Command line arguments", "Working directory")


def wow64(key):
    """Where Wine's reg tool (native view) finds a key of the 32-bit view."""
    return key.replace("HKLM\\Software\\", "HKLM\\Software\\Wow6432Node\\", 1)


def wine_values(wine):
    """The reading of the 32-bit view in a Wine prefix, for the functions below."""
    return lambda key: wine.reg_values(wow64(key))


def normalized(text, install):
    """The install folder written as <INSTALL>\\, whatever its case and user name."""
    return re.sub(re.escape(install.rstrip("\\")), "<INSTALL>", text, flags=re.IGNORECASE) if install else text


def install_path(values_of):
    return values_of("HKLM\\" + UNINSTALL).get("InstallPath", "")


def registry(values_of, install, url=True):
    """The uninstall entry, the application path and (with `url`) the URL protocol's keys,
    InstallTime (the minute of the install) aside."""
    keys = {"uninstall": UNINSTALL, "app path": APP_PATH}
    if url:
        keys.update({"url" + sub: URL_CLASS + sub for sub in URL_KEYS})
    found = {}
    for label, key in keys.items():
        values = values_of("HKLM\\" + key)
        values.pop("InstallTime", None)
        found[label] = {name: normalized(data, install) for name, data in values.items()}
    return found


def shortcut(host_file, install):
    """Target, arguments and working folder of a .lnk file, through lnkinfo."""
    text = subprocess.run([os.environ.get("LNKINFO", "lnkinfo"), str(host_file)], capture_output=True, text=True,
                          timeout=60).stdout
    found = {}
    for line in text.splitlines():
        name, _, value = line.partition(":")
        if name.strip() in SHORTCUT_FIELDS:
            found[name.strip()] = normalized(value.strip(), install)
    return found


def shortcuts(host_of, install):
    """{Windows path: shortcut(...)} of the .lnk files on the common desktop and start menu."""
    links = {}
    for folder in (COMMON_DESKTOP, START_MENU):
        for link in sorted(host_of(folder).glob("*.lnk")):
            links[folder + "\\" + link.name] = shortcut(link, install)
    return links


def tree(host_folder, leave_out=()):
    """{relative path: bytes, or None for a folder} below a host folder."""
    return {p.relative_to(host_folder).as_posix() + ("/" if p.is_dir() else ""): None if p.is_dir() else p.read_bytes()
            for p in sorted(host_folder.rglob("*")) if p.name not in leave_out}
