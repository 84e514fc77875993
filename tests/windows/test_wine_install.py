"""The 64-bit Windows OXSetup under Wine (a fresh prefix) against the layer's OXSetup
built around the same payload: the Windows updater gets the result message, and the
install folder, the registry values, the shortcuts and the setup log agree.

What Wine does not keep is reported, not compared: it stores no firewall exceptions and
no access-control lists.

Environment (from CTest): WINDOWS_BUILD (build-win/x86_64), LAYER_SETUP (the layer's setup
program around the Windows payload), UPDATER, WINLAYER, SETUPLOG, LNKINFO."""
import os
import pathlib
import re
import subprocess
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e" / "install"))
from machine import Machine  # noqa: E402
from wine import WinePrefix  # noqa: E402

WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"
CURRENT_VERSION = "Software\\Microsoft\\Windows\\CurrentVersion"
UNINSTALL = CURRENT_VERSION + "\\Uninstall\\Corvexa"
APP_PATH = CURRENT_VERSION + "\\App Paths\\Corvexa.exe"
URL_CLASS = "Software\\Classes\\Corvexa"
URL_KEYS = ("", "\\DefaultIcon", "\\shell", "\\shell\\open", "\\shell\\open\\command")
COMMON_DESKTOP = "C:\\Users\\Public\\Desktop"
START_MENU = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Corvexa"
UAC_KEY = "HKLM\\" + CURRENT_VERSION + "\\Policies\\System"
MUTEX = "Corvexa{5A1C9E27-0D4B-4F62-9B13-7E58C2A4D0F6}"

wine = None
layer = None
results = {}


def setUpModule():
    global wine, layer
    wine = WinePrefix()
    # User Account Control on, as Windows has it (Wine's registry says off).
    for view in ("/reg:32", "/reg:64"):
        wine.run("reg", "add", UAC_KEY, "/v", "EnableLUA", "/t", "REG_DWORD", "/d", "1", "/f", view)
    updater = wine.copy_in(WINDOWS / "updater.exe")
    results["wine"] = wine.run(updater, "--timeout", "300", wine.copy_in(WINDOWS / "OXSetup.exe"), check=False)
    layer = Machine(ui_language=1033)
    results["layer"] = layer.update(os.environ["LAYER_SETUP"])


def tearDownModule():
    if wine:
        wine.close()
    if layer:
        layer.close()


def wow64(key):
    """Where Wine's reg tool (native view) finds a key of the 32-bit view."""
    return key.replace("HKLM\\Software\\", "HKLM\\Software\\Wow6432Node\\", 1)


def install_path(values):
    return values.get("InstallPath", "")


def normalized(text, install):
    """The install folder written as <INSTALL>\\, whatever its case and user name."""
    return re.sub(re.escape(install.rstrip("\\")), "<INSTALL>", text, flags=re.IGNORECASE) if install else text


class WineInstall(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.wine_install = install_path(wine.reg_values(wow64("HKLM\\" + UNINSTALL)))
        self.layer_install = install_path(layer.reg_values("HKLM\\" + UNINSTALL))

    def test_updater_gets_success(self):
        self.assertEqual(results["wine"][0].strip(), "success")
        self.assertEqual(results["wine"][1], 0)
        self.assertEqual(results["layer"], ("success", 0))

    def test_install_folder_holds_the_same_files(self):
        self.assertTrue(self.wine_install, "no InstallPath in the 32-bit view under Wine")
        wine_root = wine.host(self.wine_install)
        wine_tree = {p.relative_to(wine_root).as_posix() + ("/" if p.is_dir() else ""):
                     None if p.is_dir() else p.read_bytes() for p in sorted(wine_root.rglob("*"))}
        layer_tree = layer.tree(self.layer_install)
        self.assertEqual(sorted(wine_tree), sorted(layer_tree))
        self.assertEqual(wine_tree, layer_tree)

    def registry(self, values_of, prefix, install):
        keys = {"uninstall": UNINSTALL, "app path": APP_PATH}
        keys.update({"url" + sub: URL_CLASS + sub for sub in URL_KEYS})
        found = {}
        for label, key in keys.items():
            values = values_of(prefix + key)
            values.pop("InstallTime", None)  # the minute of the install
            found[label] = {name: normalized(data, install) for name, data in values.items()}
        return found

    def test_registry_values_agree_in_the_32_bit_view(self):
        # The layer's programs see the 32-bit view; Wine's reg tool sees the native one, where
        # the 32-bit view lies below WOW6432Node. Wine keeps the 32-bit view's Classes there
        # too (Windows 7 and later share HKLM\Software\Classes between the views).
        wine_values = self.registry(lambda key: wine.reg_values(wow64(key)), "HKLM\\", self.wine_install)
        layer_values = self.registry(layer.reg_values, "HKLM\\", self.layer_install)
        self.assertTrue(wine_values["uninstall"], "no uninstall entry under WOW6432Node")
        self.assertEqual(wine_values, layer_values)

    def test_shortcuts_agree(self):
        fields = ("Local path", "Command line arguments", "Working directory")

        def read(host_file, install):
            text = subprocess.run([os.environ.get("LNKINFO", "lnkinfo"), str(host_file)], capture_output=True,
                                  text=True, timeout=60).stdout
            found = {}
            for line in text.splitlines():
                name, _, value = line.partition(":")
                if name.strip() in fields:
                    found[name.strip()] = normalized(value.strip(), install)
            return found

        def shortcuts(host_of, install):
            links = {}
            for folder in (COMMON_DESKTOP, START_MENU):
                for link in sorted(host_of(folder).glob("*.lnk")):
                    links[folder + "\\" + link.name] = read(link, install)
            return links

        wine_links = shortcuts(wine.host, self.wine_install)
        self.assertEqual(len(wine_links), 3, wine_links)
        self.assertEqual(wine_links, shortcuts(layer.host, self.layer_install))

    def test_setup_log_decodes_to_the_same_lines(self):
        def lines(log_folder_host, install):
            logs = sorted(log_folder_host.glob("CorvexaSetup_*.log"))
            self.assertEqual(len(logs), 1, logs)
            text = subprocess.run([os.environ["SETUPLOG"], str(logs[0])], capture_output=True, text=True,
                                  timeout=60).stdout
            return [normalize_log_line(normalized(line, install)) for line in text.splitlines()]

        appdata = "\\AppData\\Roaming\\CorvexaData\\logs"
        wine_user = self.wine_install.split("\\AppData\\", 1)[0]
        layer_user = self.layer_install.split("\\AppData\\", 1)[0]
        self.assertEqual(lines(wine.host(wine_user + appdata), self.wine_install),
                         lines(layer.host(layer_user + appdata), self.layer_install))

    def test_second_start_is_refused_while_the_mutex_is_held(self):
        holder = wine.start(wine.copy_in(WINDOWS / "checks" / "hold.exe"), "mutex", MUTEX)
        try:
            self.assertEqual(holder.stdout.readline().strip(), b"held")
            stdout, code = wine.run(wine.copy_in(WINDOWS / "updater.exe"), "--timeout", "120",
                                    "C:\\checks\\OXSetup.exe", check=False)
            self.assertEqual((stdout.strip(), code), ("no answer", 2))
        finally:
            holder.stdin.close()
            holder.wait(timeout=120)
            holder.stdout.close()
        log_count = len(list(wine.host(self.wine_install.split("\\AppData\\", 1)[0] +
                                       "\\AppData\\Roaming\\CorvexaData\\logs").glob("*.log")))
        self.assertEqual(log_count, 1, "the refused start wrote no log")


def normalize_log_line(line):
    """A decoded log line without its time stamp, thread id, process id and program path,
    in lower case (Wine spells some folders in lower case, "C:\\users"). The full-width
    comma after IsUserAnAdmin has no character in the ANSI code page: Wine, as Windows,
    writes its best fit ",", the layer "?"; that one character is not compared."""
    line = re.sub(r"(IsUserAnAdmin =\d)[,?]( IsSystemUACEnable)", r"\1<SEP>\2", line)
    line = re.sub(r"^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\]\[\d+\]", "[<TIME>][<THREAD>]", line)
    line = re.sub(r'^CommandLine:\[("[^"]*"|\S+)', "CommandLine:[<PROGRAM>", line)
    return re.sub(r"^PID:\[\d+\]", "PID:[<PID>]", line).lower()


class WineDepartures(unittest.TestCase):
    """What Wine does not keep, shown for the record."""

    def test_report(self):
        print("\nNot compared under Wine: firewall exceptions (Wine's firewall objects store nothing),"
              " access rights on the install folder (Wine keeps no ACLs).")


if __name__ == "__main__":
    unittest.main()
