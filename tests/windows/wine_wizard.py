"""The 64-bit Windows OXSetup's wizard under Wine's X11 driver, in an Xvfb of its own, driven
and looked at as a person would: `WineWizardCase` gives its tests one display and one Wine
prefix for the language in WIZARD_LANGUAGE (en_us or zh_cn), real pointer and keyboard input
through xdotool at the places skinshot gives, the screen under the wizard's X window compared
with skinshot's pictures (where they are opaque, within 8 per channel; the pictures of a page
that never shows are kept in WINE_PICTURES), what Wine's own boxes and dialogs say, read
by window_texts.exe through the window functions, and what a screen reader sees of the
wizard, read by accessible_tree.exe through MSAA.

Environment (from CTest): WIZARD_LANGUAGE, WINDOWS_BUILD (build-win/x86_64), SKINSHOT,
SETUPLOG, WINE_PICTURES."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e" / "wizard"))
import display  # noqa: E402
from wine import WinePrefix, end  # noqa: E402
from wizard import REST, TITLE, Skin, Wizard  # noqa: E402

LANGUAGE = os.environ.get("WIZARD_LANGUAGE", "en_us")
WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"
PICTURES = pathlib.Path(os.environ.get("WINE_PICTURES", "wine-pictures"))
# The locale Wine takes the user interface language from (it need not be installed).
LOCALES = {"en_us": "C.UTF-8", "zh_cn": "zh_CN.UTF-8"}
# Per channel, as the layer's own screen checks: pixels within it count as the same.
TOLERANCE = 8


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


class WineWizardCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for earlier in PICTURES.glob(LANGUAGE + "-*.png"):
            earlier.unlink()  # of an earlier run
        cls.screen = display.VirtualDisplay()
        cls.addClassCleanup(cls.screen.close)
        cls.shots = pathlib.Path(tempfile.mkdtemp(prefix="wine-wizard-"))
        cls.addClassCleanup(shutil.rmtree, cls.shots, True)
        cls.wine = WinePrefix(display=cls.screen.name, locale=LOCALES[LANGUAGE])
        cls.addClassCleanup(cls.wine.close)
        cls.setup = cls.wine.copy_in(WINDOWS / "OXSetup.exe")
        cls.texts_program = cls.wine.copy_in(WINDOWS / "checks" / "window_texts.exe")
        cls.tree_program = cls.wine.copy_in(WINDOWS / "checks" / "accessible_tree.exe")

    # The wizard's window, input, and what the screen shows.
    def wizard_window(self):
        places = [place for place in self.screen.windows(TITLE) if place[2] == 480]  # the client's is wider
        return places[-1] if places else None

    def start(self, program=None):
        self.screen.move(0, 0)  # off the window, which Wine centres on the screen
        process = self.wine.start(program or self.setup)
        self.addCleanup(end, process)
        try:
            place = Wizard.wait(self.wizard_window, "the wizard's X window", timeout=300)
        except AssertionError:
            PICTURES.mkdir(parents=True, exist_ok=True)
            self.screen.screenshot(str(PICTURES / ("%s-%s-no-wizard.png" % (LANGUAGE, self._testMethodName))))
            raise
        self.assertEqual(place[2:], (480, 360))
        self.rest(place)
        return process, place

    def rest(self, place):
        self.screen.move(place[0] + REST[0], place[1] + REST[1])

    def click(self, place, page, control):
        left, top, right, bottom = Skin.place(LANGUAGE, page, control)
        self.screen.click(place[0] + (left + right) // 2, place[1] + (top + bottom) // 2)
        self.rest(place)

    def type_folder(self, place, text):
        """Clicks into the path panel's edit, selects all, deletes it and types the text."""
        self.click(place, "pathpanel", "EditUIPath")
        self.screen.xdotool("key", "ctrl+a", "BackSpace")
        self.screen.xdotool("type", "--delay", "20", text)

    def ended(self, process):
        """The wizard ended with 0 and its windows are gone."""
        self.assertEqual(process.wait(timeout=120), 0)
        Wizard.wait(lambda: self.screen.process_window(process.pid) is None, "the wizard's windows to go")

    def screen_part(self, place, size):
        x, y = place[:2]
        return self.screen.screenshot(str(self.shots / "screen.png")).crop(x, y, x + size[0], y + size[1])

    def shows(self, place, page, region=None, timeout=120):
        """Takes screenshots until the window shows the page as skinshot draws it (in the region,
        where skinshot's picture is opaque); keeps the pictures of the last when it never does."""
        expected = Skin.picture(LANGUAGE, page)
        last = []

        def same():
            shown = self.screen_part(place, expected.size)
            last[:] = [shown, shown.differences(expected, region, TOLERANCE, opaque_only=True)]
            return last[1][0] == 0

        try:
            Wizard.wait(same, "the %s page on the screen" % page, timeout=timeout, interval=0.2)
        except AssertionError:
            shown, (count, box) = last
            self.keep(page, shown, expected)
            raise AssertionError("%s page: %d pixels differ by more than %d in %s (pictures in %s)"
                                 % (page, count, TOLERANCE, box, PICTURES)) from None
        return last[0]

    def keep(self, page, shown, expected):
        PICTURES.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(self.shots / "screen.png", PICTURES / ("%s-%s-screen.png" % (LANGUAGE, page)))
        shown.save(PICTURES / ("%s-%s-shown.png" % (LANGUAGE, page)))
        marked(shown, expected).save(PICTURES / ("%s-%s-differences.png" % (LANGUAGE, page)))

    # Wine's boxes and dialogs.
    def window_texts(self, caption):
        """{"owner": caption, "Static": [texts], "Button": [(id, text)], ...} of the visible
        window titled `caption`, or None."""
        stdout, _ = self.wine.run(self.texts_program)
        windows, found = {}, None
        for line in stdout.splitlines():
            fields = line.split("\t")
            if fields[0] == "window":
                found = windows.setdefault(fields[1], {"owner": fields[2]})
            elif fields[1] == "Button":
                found.setdefault("Button", []).append((int(fields[2]), fields[3]))
            else:
                found.setdefault(fields[1], []).append(fields[3])
        return windows.get(caption)

    def box(self, process, caption, timeout=120):
        """(place, window texts) of a box or dialog of the process titled `caption`, once it
        shows (found through the process: xdotool finds no window by a title outside Latin-1)."""
        def shown():
            window = self.screen.process_window(process.pid)
            return window[1] if window and window[0] == caption else None
        place = Wizard.wait(shown, "the box \"%s\"" % caption, timeout=timeout)
        return place, Wizard.wait(lambda: self.window_texts(caption), "the texts of \"%s\"" % caption)

    def press(self, place, key):
        """A key pressed with the pointer on the window (keys go to the window under the pointer)."""
        self.screen.move(place[0] + place[2] // 2, place[1] + place[3] // 2)
        self.screen.xdotool("key", key)

    def answer_box(self, process, caption, key, text, buttons):
        place, texts = self.box(process, caption)
        self.assertEqual(texts["owner"], TITLE, "the box is modal to the wizard")
        self.assertEqual([t for t in texts.get("Static", []) if t], [text])
        self.assertEqual(sorted(number for number, _ in texts.get("Button", [])), buttons)
        self.press(place, key)
        Wizard.wait(lambda: self.window_texts(caption) is None, "the box \"%s\" to go" % caption)

    # The prefix.
    def running(self, name):
        return name.lower() in self.wine.processes()

    def setup_log(self):
        """The lines of the newest setup log, decoded by setuplog."""
        stdout, _ = self.wine.run("cmd", "/c", "echo %APPDATA%")
        logs = sorted(self.wine.host(stdout.strip() + "\\CorvexaData\\logs").glob("CorvexaSetup_*.log"),
                      key=lambda p: p.stat().st_mtime)
        return subprocess.run([os.environ["SETUPLOG"], str(logs[-1])], capture_output=True, text=True,
                              timeout=60).stdout.splitlines()
