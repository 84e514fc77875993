"""The whole chain on the Windows build, under Wine's X11 driver in an Xvfb of its own (the
32-bit build in the 32-bit Wine tree): OXSetup.exe's wizard installs by real clicks (the agreement ticked, Install), the
success page leads to Launch.exe of the install folder, which starts the installed
Corvexa.exe, and the client's window "Corvexa" (960 x 600, the wizard is 480 x 360) appears
on the screen; the installed Corvexa.exe started again hands over to it and ends.

Environment (from CTest): WINDOWS_BUILD (build-win/x86_64 or build-win/i686), WINE32_ROOT,
SKINSHOT. Exits with 77 (skipped) where Xvfb, xdotool or ImageMagick is not installed, or
the build's programs cannot run here."""
import os
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e" / "wizard"))
import display  # noqa: E402
from wine import end, missing, WinePrefix  # noqa: E402
from wizard import TITLE, Skin, Wizard  # noqa: E402

WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"
VERSION = "2.25.0.337"
WIZARD_SIZE = (480, 360)
CLIENT_SIZE = (960, 600)
SKIPPED = 77


class WineChain(unittest.TestCase):
    def setUp(self):
        self.screen = display.VirtualDisplay()
        self.addCleanup(self.screen.close)
        self.wine = WinePrefix(display=self.screen.name)
        self.addCleanup(self.wine.close)

    def click(self, place, page, control):
        x, y = place[:2]
        left, top, right, bottom = Skin.place("en_us", page, control)
        self.screen.click(x + (left + right) // 2, y + (top + bottom) // 2)

    def sized_window(self, size):
        place = self.screen.window(TITLE)
        return place if place and place[2:] == size else None

    def test_a_wizard_install_ends_in_the_installed_client_on_the_screen(self):
        setup = self.wine.copy_in(WINDOWS / "OXSetup.exe")
        self.screen.move(0, 0)
        process = self.wine.start(setup)
        self.addCleanup(end, process)
        place = Wizard.wait(lambda: self.sized_window(WIZARD_SIZE), "the wizard's window", timeout=300)
        self.click(place, "start", "OptReadProtocol")
        self.click(place, "ready", "BtnStartInstall")

        self.assertEqual(process.wait(timeout=600), 0)
        client = Wizard.wait(lambda: self.sized_window(CLIENT_SIZE), "the client's window", timeout=300)
        self.assertEqual(client[2:], CLIENT_SIZE)

        stdout, _ = self.wine.run("cmd", "/c", "echo %APPDATA%")
        data = self.wine.host(stdout.strip() + "\\CorvexaData")
        log = (data / "logs" / "client.log").read_text("utf-8", "replace")
        self.assertEqual(log.count("Application inited " + VERSION), 1)
        drive = self.wine.drive_c()
        plugins = [p for root in ("users", "Program Files", "Program Files (x86)")
                   for p in (drive / root).rglob("qwindows.dll")]
        self.assertEqual([p.relative_to(p.parents[3]).as_posix() for p in plugins],
                         ["Corvexa/%s/platforms/qwindows.dll" % VERSION])

        # The installed client started again hands over to the running one and ends with 0.
        installed = "C:\\" + "\\".join(plugins[0].parents[1].relative_to(drive).parts) + "\\Corvexa.exe"
        self.assertEqual(self.wine.run(installed, check=False)[1], 0)
        Wizard.wait(lambda: "main window raised" in (data / "logs" / "client.log").read_text("utf-8", "replace"),
                    "the running client to raise its window")
        log = (data / "logs" / "client.log").read_text("utf-8", "replace")
        self.assertEqual(log.count("Application inited " + VERSION), 1, "the second start ran as a first copy")
        self.wine.run("taskkill", "/f", "/im", "Corvexa.exe", check=False)


if __name__ == "__main__":
    if not display.available():
        print("skipped: Xvfb, xdotool or ImageMagick's import is not installed "
              "(scripts/bootstrap installs xvfb, xdotool, imagemagick)")
        sys.exit(SKIPPED)
    if missing():
        print("skipped: " + missing())
        sys.exit(SKIPPED)
    unittest.main(verbosity=2)
