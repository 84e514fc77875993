"""How the installed client is started after a wizard install, under Wine: checks/launch_route.exe
runs the setup's own start function (setup/app/launch_as_user.cpp) on checks/parent_probe.exe,
which writes the name of the program that started it. Wine's desktop (explorer.exe /desktop)
answers the shell's automation path, so the probe is started by the shell's process, not by
the program that asked.

Environment (from CTest): WINDOWS_BUILD (build-win/x86_64)."""
import os
import pathlib
import sys
import time
import unittest

from wine import WINE, WinePrefix

WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"


class LaunchRoute(unittest.TestCase):
    def test_client_is_started_by_the_shells_process(self):
        wine = WinePrefix()
        self.addCleanup(wine.close)
        wine.copy_in(WINDOWS / "checks" / "parent_probe.exe")
        route = wine.copy_in(WINDOWS / "checks" / "launch_route.exe")
        stdout, code = wine.run(route, "C:\\checks\\parent_probe.exe", check=False)
        self.assertEqual((stdout.strip(), code), ("desktop shell", 0))
        record = wine.drive_c() / "checks" / "parent_probe.exe.parent"
        deadline = time.monotonic() + 120
        while not record.exists() and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertTrue(record.exists(), "the probe never ran")
        time.sleep(0.5)  # written whole before the probe ends; let it finish
        self.assertEqual(record.read_text().lower(), "explorer.exe")


if __name__ == "__main__":
    if not os.access(WINE, os.X_OK):
        print("skipped: Wine is not installed (scripts/bootstrap installs wine64)")
        sys.exit(77)
    unittest.main(verbosity=2)
