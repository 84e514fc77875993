"""The Windows build's silent update under Wine, whose files and share modes are not the
layer's: over an earlier install with content of its own, an update that fails on a file
another process holds open without sharing leaves the install folder as it was, and the
update program hears of the failure; once the file is free, the update goes through.

Environment (from CTest): WINDOWS_BUILD (build-win/x86_64), SETUPLOG. Exits with 77
(skipped) where the build's programs cannot run here."""
import os
import pathlib
import subprocess
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e" / "install"))
from install_state import install_path, tree, wine_values  # noqa: E402
from wine import WinePrefix, end, missing  # noqa: E402

WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"
VERSION = "2.25.0.337"


class WineFailedUpdate(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.wine = WinePrefix()
        self.addCleanup(self.wine.close)
        self.updater = self.wine.copy_in(WINDOWS / "updater.exe")
        self.setup = self.wine.copy_in(WINDOWS / "OXSetup.exe")
        self.hold = self.wine.copy_in(WINDOWS / "checks" / "hold.exe")

    def update(self):
        stdout, code = self.wine.run(self.updater, "--timeout", "300", self.setup, check=False)
        return stdout.strip(), code

    def logs(self, install):
        folder = self.wine.host(install.split("\\AppData\\", 1)[0] + "\\AppData\\Roaming\\CorvexaData\\logs")
        return "".join(subprocess.run([os.environ["SETUPLOG"], str(log)], capture_output=True, text=True,
                                      timeout=60).stdout for log in sorted(folder.glob("CorvexaSetup_*.log")))

    def test_an_update_failing_on_a_held_file_leaves_the_earlier_install(self):
        self.assertEqual(self.update(), ("success", 0))
        install = install_path(wine_values(self.wine))
        folder = self.wine.host(install)
        shipped = tree(folder)
        # The earlier install's own content: replaced files with other bytes, a file of the user's.
        (folder / "Launch.exe").write_bytes(b"an earlier Launch.exe")
        (folder / VERSION / "Corvexa.exe").write_bytes(b"an earlier client")
        (folder / "notes.txt").write_text("the user's own")
        before = tree(folder)

        # uninst.exe is the payload's last entry: every other file is replaced before the failure.
        holder = self.wine.start(self.hold, "alone", install + "uninst.exe")
        try:
            self.assertEqual(holder.stdout.readline().strip(), b"held")
            self.assertEqual(self.update(), ("failure", 1))
        finally:
            holder.stdin.close()
            end(holder)
        self.assertEqual(tree(folder), before)
        log = self.logs(install)
        self.assertIn("fssNewFile.good() Error, szFileAbsFullName = " + install + "uninst.exe", log)
        self.assertRegex(log, r"~~~Update rolled back: [1-9]\d* old files restored")

        self.assertEqual(self.update(), ("success", 0))
        shipped["notes.txt"] = b"the user's own"
        self.assertEqual(tree(folder), shipped)


if __name__ == "__main__":
    if missing():
        print("skipped: " + missing())
        sys.exit(77)
    unittest.main()
