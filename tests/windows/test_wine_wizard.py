"""The 64-bit Windows OXSetup's wizard under Wine's X11 driver, in an Xvfb of its own: the
start page on the screen against skinshot's picture of it in English and in Chinese, the
close button lit under the pointer and dark again once the pointer is on the caption, a
second start refused with a box while the wizard stays, and a real click on the close button
ending the program.

Wine carries no 微软雅黑, the face the skin names: the Win32 host then asks GDI for a Chinese
sans-serif face, and Wine gives it the host's WenQuanYi Micro Hei, the face the layer build
draws with, so both builds draw the same glyphs.

Environment (from CTest): WINDOWS_BUILD (build-win/x86_64), SKINSHOT, WINE_PICTURES (where
the pictures of a page that differs are kept). Exits with 77 (skipped) where Xvfb, xdotool,
ImageMagick or Wine is not installed."""
import os
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e" / "wizard"))
import display  # noqa: E402
from wine import WINE, end, WinePrefix  # noqa: E402
from wizard import REST, TITLE, Skin, Wizard  # noqa: E402

WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"
PICTURES = pathlib.Path(os.environ.get("WINE_PICTURES", "wine-pictures"))
# The locale Wine takes the user interface language from (it need not be installed).
LANGUAGES = {"en_us": "C.UTF-8", "zh_cn": "zh_CN.UTF-8"}
# The caption of the box that refuses a second start.
TIP = {"en_us": "tip", "zh_cn": "提示"}
# Per channel, as the layer's own screen checks: pixels within it count as the same.
TOLERANCE = 8
SKIPPED = 77


def marked(shown, expected):
    """The expected picture dimmed, with the pixels the screen shows otherwise in red."""
    out = expected.crop(0, 0, expected.width, expected.height)
    for y in range(shown.height):
        for x in range(shown.width):
            i = 4 * (y * shown.width + x)
            a, b = shown.pixels[i:i + 4], expected.pixels[i:i + 4]
            differs = b[3] == 255 and any(abs(a[c] - b[c]) > TOLERANCE for c in range(3))
            out.pixels[i:i + 4] = bytes((255, 0, 0, 255) if differs else (b[0] // 3, b[1] // 3, b[2] // 3, b[3]))
    return out


class WineWizard(unittest.TestCase):
    def setUp(self):
        self.screen = display.VirtualDisplay()
        self.addCleanup(self.screen.close)
        self.shots = pathlib.Path(tempfile.mkdtemp(prefix="wine-wizard-"))
        self.addCleanup(shutil.rmtree, self.shots, True)

    def prefix(self, language):
        wine = WinePrefix(display=self.screen.name, locale=LANGUAGES[language])
        self.addCleanup(wine.close)
        self.assertEqual(list((wine.drive_c() / "windows" / "Fonts").glob("msyh.ttc")), [])
        return wine

    def start(self, wine, program):
        process = wine.start(program)
        self.addCleanup(end, process)
        return process

    def screen_part(self, place):
        x, y, width, height = place
        return self.screen.screenshot(str(self.shots / "screen.png")).crop(x, y, x + width, y + height)

    def shows(self, place, language, region=None, timeout=120):
        """Takes screenshots until the window shows the start page as skinshot draws it (in the
        region, where skinshot's picture is opaque); keeps the pictures of the last when it never does."""
        expected = Skin.picture(language, "start")
        last = []

        def same():
            shown = self.screen_part(place)
            last[:] = [shown, shown.differences(expected, region, TOLERANCE, opaque_only=True)]
            return last[1][0] == 0

        try:
            Wizard.wait(same, "the start page on the screen", timeout=timeout, interval=0.2)
        except AssertionError:
            shown, (count, box) = last
            PICTURES.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(self.shots / "screen.png", PICTURES / ("%s-screen.png" % language))
            shown.save(PICTURES / ("%s-shown.png" % language))
            marked(shown, expected).save(PICTURES / ("%s-differences.png" % language))
            raise AssertionError("%s: %d pixels differ by more than %d in %s (pictures in %s)"
                                 % (language, count, TOLERANCE, box, PICTURES)) from None
        if region is None:
            print("\n%s: the start page as skinshot draws it; %d pixels differ at all"
                  % (language, last[0].differences(expected, None, 0, opaque_only=True)[0]))

    def test_start_page_under_wine(self):
        for language in LANGUAGES:
            with self.subTest(language=language):
                for earlier in PICTURES.glob(language + "-*.png"):
                    earlier.unlink()  # of an earlier run
                wine = self.prefix(language)
                setup = wine.copy_in(WINDOWS / "OXSetup.exe")
                self.screen.move(0, 0)  # off the window, which Wine centres on the screen
                process = self.start(wine, setup)
                place = Wizard.wait(lambda: self.screen.window(TITLE), "the wizard's X window", timeout=300)
                self.assertEqual(place[2:], (480, 360))
                x, y = place[:2]
                self.screen.move(x + REST[0], y + REST[1])
                self.shows(place, language)

                close = Skin.place(language, "start", "BtnUIClose")
                on_close = (x + (close[0] + close[2]) // 2, y + (close[1] + close[3]) // 2)
                self.screen.move(*on_close)
                lit = Skin.picture(language, "closelit")
                Wizard.wait(lambda: self.screen_part(place).differences(lit, close, TOLERANCE)[0] == 0,
                            "the close button to light up under the pointer as skinshot draws it lit")
                self.screen.move(x + REST[0], y + REST[1])
                self.shows(place, language, region=close)

                # A second start while the wizard runs: refused with a box, the wizard stays.
                second = self.start(wine, setup)
                title, (bx, by, width, height) = Wizard.wait(lambda: self.screen.process_window(second.pid),
                                                             "the box of the refused second start", timeout=300)
                self.assertEqual(title, TIP[language])
                self.screen.move(bx + width // 2, by + height // 2)  # keys go to the window under the pointer
                self.screen.xdotool("key", "Return")
                self.assertEqual(second.wait(timeout=120), 0)
                self.assertEqual(self.screen.window(TITLE), place)

                self.screen.click(*on_close)
                self.assertEqual(process.wait(timeout=120), 0)
                Wizard.wait(lambda: self.screen.window(TITLE) is None, "the window to go")


if __name__ == "__main__":
    if not (display.available() and os.access(WINE, os.X_OK)):
        print("skipped: Xvfb, xdotool, ImageMagick's import or Wine is not installed "
              "(scripts/bootstrap installs xvfb, xdotool, imagemagick, wine64)")
        sys.exit(SKIPPED)
    unittest.main(verbosity=2)
