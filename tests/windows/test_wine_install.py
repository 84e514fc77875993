"""A Windows OXSetup under Wine (a fresh prefix) against the layer's OXSetup built around
the same payload: the Windows updater gets the result message, and the install folder, the
registry values, the shortcuts and the setup log agree. The 64-bit build runs under the host's
Wine, the 32-bit one under the 32-bit Wine tree, as on a 64-bit Windows: both write the 32-bit
registry view, so both agree with the layer's values and shortcuts, and each installs its own
payload's files.

What Wine does not keep is reported, not compared: it stores no firewall exceptions and
no access-control lists.

Environment (from CTest): WINDOWS_BUILD (build-win/x86_64 or build-win/i686), WINE32_ROOT,
LAYER_SETUP (the layer's setup program around that build's payload), UPDATER, WINLAYER,
SETUPLOG, LNKINFO. Exits with 77 (skipped) where the build's programs cannot run here."""
import os
import pathlib
import re
import subprocess
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e" / "install"))
from install_state import CURRENT_VERSION, install_path, normalized, registry, shortcuts, tree, wine_values  # noqa: E402
from machine import Machine  # noqa: E402
from wine import WinePrefix, missing  # noqa: E402

WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"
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


class WineInstall(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.wine_install = install_path(wine_values(wine))
        self.layer_install = install_path(layer.reg_values)

    def test_updater_gets_success(self):
        self.assertEqual(results["wine"][0].strip(), "success")
        self.assertEqual(results["wine"][1], 0)
        self.assertEqual(results["layer"], ("success", 0))

    def test_install_folder_holds_the_same_files(self):
        self.assertTrue(self.wine_install, "no InstallPath in the 32-bit view under Wine")
        wine_tree = tree(wine.host(self.wine_install))
        layer_tree = layer.tree(self.layer_install)
        self.assertEqual(sorted(wine_tree), sorted(layer_tree))
        self.assertEqual(wine_tree, layer_tree)

    def test_registry_values_agree_in_the_32_bit_view(self):
        # The layer's programs see the 32-bit view; Wine's reg tool sees the native one, where
        # the 32-bit view lies below WOW6432Node. Wine keeps the 32-bit view's Classes there
        # too (Windows 7 and later share HKLM\Software\Classes between the views).
        in_wine = registry(wine_values(wine), self.wine_install)
        self.assertTrue(in_wine["uninstall"], "no uninstall entry under WOW6432Node")
        self.assertEqual(in_wine, registry(layer.reg_values, self.layer_install))

    def test_shortcuts_agree(self):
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
    if missing():
        print("skipped: " + missing())
        sys.exit(77)
    unittest.main()
