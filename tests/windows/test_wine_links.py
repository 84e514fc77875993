"""The Windows OXSetup under Wine against what an ordinary user plants before a silent
install over an earlier one (one Wine prefix, the cases in turn): a hard link at a payload
path and at config.ini, "CorvexaOld" naming a folder link or a path through one, and the
data folder a link. Nothing lands in, or goes from, the sentinel folder the links point to.
Wine 8 shows the host's symbolic links as plain folders; the setup finds them by the final
path of a handle. Wine keeps no rights, so where the Users entry lands is checked on the
layer only.

Environment (from CTest): WINDOWS_BUILD (build-win/x86_64)."""
import os
import pathlib
import shutil
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e" / "install"))
from install_state import CURRENT_VERSION, install_path, wine_values  # noqa: E402
from wine import WINE, WinePrefix  # noqa: E402

WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"
UAC_KEY = "HKLM\\" + CURRENT_VERSION + "\\Policies\\System"
VERSION = "2.25.0.337"

wine = None
install = None  # the install folder's host path


def update():
    """A silent install through the Windows updater: what it printed."""
    stdout, _ = wine.run("C:\\checks\\updater.exe", "--timeout", "300", "C:\\checks\\OXSetup.exe", check=False)
    return stdout.strip()


def setUpModule():
    global wine, install
    wine = WinePrefix()
    for view in ("/reg:32", "/reg:64"):
        wine.run("reg", "add", UAC_KEY, "/v", "EnableLUA", "/t", "REG_DWORD", "/d", "1", "/f", view)
    wine.copy_in(WINDOWS / "updater.exe")
    wine.copy_in(WINDOWS / "OXSetup.exe")
    if update() == "success":
        install = wine.host(install_path(wine_values(wine)).rstrip("\\"))


def tearDownModule():
    if wine:
        wine.close()


def files(folder):
    return {p.relative_to(folder).as_posix(): None if p.is_dir() else p.read_bytes()
            for p in sorted(folder.rglob("*"))}


class PlantedUnderWine(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.assertIsNotNone(install, "the first install failed")
        self.data = install.parent / "CorvexaData"
        self.sentinel = wine.drive_c() / "Sentinel"
        self.sentinel.mkdir()
        (self.sentinel / "keep.txt").write_bytes(b"127.0.0.1 localhost\r\n")
        (self.sentinel / "html").mkdir()
        (self.sentinel / "html" / "page.txt").write_text("kept")

    def tearDown(self):
        for path in sorted(self.sentinel.rglob("*"), reverse=True):
            path.rmdir() if path.is_dir() and not path.is_symlink() else path.unlink()
        self.sentinel.rmdir()

    def planted_update(self):
        """A silent install with what the test planted; the sentinel must come out unchanged."""
        before = files(self.sentinel)
        self.assertEqual(update(), "success")
        self.assertEqual(files(self.sentinel), before)

    def test_hard_links_are_not_written_through(self):
        shipped = (install / "uninst.exe").read_bytes()
        for place in (install / "uninst.exe", install / VERSION / "Corvexa.exe", self.data / "config.ini"):
            place.unlink()
            os.link(self.sentinel / "keep.txt", place)
        self.planted_update()
        self.assertEqual((install / "uninst.exe").read_bytes(), shipped)
        for place in (install / "uninst.exe", install / VERSION / "Corvexa.exe", self.data / "config.ini"):
            self.assertEqual(place.stat().st_nlink, 1, place)
        self.assertIn("CorvexaNew=" + VERSION, (self.data / "config.ini").read_text())

    def test_corvexa_old_deletes_nothing_through_a_link(self):
        (self.sentinel / "Victim").mkdir()
        (self.sentinel / "Victim" / "file.txt").write_text("victim")
        for old, link, target in (("2.23.0.9", "2.23.0.9", self.sentinel / "Victim"),
                                  ("j\\Victim", "j", self.sentinel)):
            with self.subTest(old=old):
                (install / link).symlink_to(target, target_is_directory=True)
                (self.data / "config.ini").write_text("[UPDATE]\nCorvexaNew=2.24.0.1\nCorvexaOld=%s\n" % old)
                self.planted_update()
                (install / link).unlink(missing_ok=True)

    def test_the_data_folder_a_link(self):
        kept = self.data.with_name("CorvexaData.kept")
        self.data.rename(kept)
        try:
            # Wine shows the link as a plain folder and cannot remove it as a link: the setup
            # finds it by the folder's final path and leaves the place unused.
            self.data.symlink_to(self.sentinel, target_is_directory=True)
            self.planted_update()
            self.assertTrue(self.data.is_symlink())
        finally:
            if self.data.is_symlink():
                self.data.unlink()
            shutil.rmtree(self.data, ignore_errors=True)
            kept.rename(self.data)


if __name__ == "__main__":
    if not os.access(WINE, os.X_OK):
        print("skipped: Wine is not installed (scripts/bootstrap installs wine64)")
        sys.exit(77)
    unittest.main(verbosity=2)
