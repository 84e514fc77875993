"""The setup wizard run the way a person runs it, on a temporary machine of tests/e2e/install.

`Wizard` starts the real OXSetup (offscreen by default), finds its window by the title
"Corvexa", and drives it only with input posted to that window through the layer
(`winlayer post`: mouse moves, presses and releases at a control's place, characters, keys);
what the window shows comes back as pictures (`winlayer capture`). Control places and the
pages' reference pictures come from `skinshot`, which draws the wizard's skin.
"""

import atexit
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "install"))

import picture  # noqa: E402
from machine import Machine, program  # noqa: E402,F401  (re-exported for the tests)

TITLE = "Corvexa"
UI_LANGUAGE = {"zh_cn": 2052, "en_us": 1033}

WM_KEYDOWN, WM_KEYUP, WM_CHAR = 0x100, 0x101, 0x102
WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP = 0x200, 0x201, 0x202
MK_LBUTTON = 0x1
# Where the pointer rests between clicks: above the logo, on nothing that lights up.
REST = (420, 40)


def lparam(x, y):
    return (y & 0xFFFF) << 16 | (x & 0xFFFF)


class Skin:
    """skinshot's pictures of every page and the places of the controls on them, drawn once
    per test process."""

    _folder = None
    _places = None
    _pictures = {}

    @classmethod
    def folder(cls):
        if cls._folder is None:
            cls._folder = pathlib.Path(tempfile.mkdtemp(prefix="wizard-skin-"))
            atexit.register(shutil.rmtree, cls._folder, True)
            subprocess.run([program("SKINSHOT"), str(cls._folder)], check=True, capture_output=True, timeout=300)
            cls._places = {}
            for line in (cls._folder / "places.txt").read_text().splitlines():
                language, page, name, *rect = line.split()
                cls._places[(language, page, name)] = tuple(int(v) for v in rect)
        return cls._folder

    @classmethod
    def place(cls, language, page, control):
        cls.folder()
        try:
            return cls._places[(language, page, control)]
        except KeyError:
            raise AssertionError("skinshot shows no %s on the %s page" % (control, page)) from None

    @classmethod
    def progress_pictures(cls, language, percents):
        """skinshot's progress page at each value: {value: picture}."""
        folder = pathlib.Path(tempfile.mkdtemp(prefix="wizard-progress-"))
        try:
            subprocess.run([program("SKINSHOT"), str(folder)] + [str(p) for p in sorted(percents)], check=True,
                           capture_output=True, timeout=300)
            return {p: picture.read(folder / ("%s-progress-%d.png" % (language, p))) for p in percents}
        finally:
            shutil.rmtree(folder, True)

    @classmethod
    def picture(cls, language, page):
        key = (language, page)
        if key not in cls._pictures:
            cls._pictures[key] = picture.read(cls.folder() / ("%s-%s.png" % key))
        return cls._pictures[key]


def progress_value(shown, language):
    """The percentage the progress bar shows, read from its filled width."""
    left, top, right, bottom = Skin.place(language, "progress", "ProgressUIInstall")
    empty = Skin.picture(language, "progress").at(right - 4, (top + bottom) // 2)
    y = (top + bottom) // 2
    filled = left
    for x in range(left + 2, right - 2):
        if any(abs(a - b) > 24 for a, b in zip(shown.at(x, y), empty)):
            filled = x + 1
    return round((filled - left) * 100 / (right - left))


def window_rows(machine):
    """`winlayer windows` as dicts: hwnd (as written, "0x..."), pid, visible, topmost, title."""
    found = []
    for line in machine.winlayer("windows").splitlines()[1:]:
        fields = line.split(None, 7)
        if len(fields) == 8:
            found.append({"hwnd": fields[0], "pid": int(fields[1]), "visible": fields[4] == "yes",
                          "topmost": fields[5] == "yes", "title": fields[7].strip().strip('"')})
    return found


def window_lines(machine):
    """`winlayer windows` as (pid, visible, title) tuples."""
    return [(row["pid"], row["visible"], row["title"]) for row in window_rows(machine)]


def stop_machine_processes(machine):
    """Ends every process still running on the machine (a started client, stand-ins)."""
    root = str(machine.root)
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            if os.readlink(entry / "exe").startswith(root):
                os.kill(int(entry.name), signal.SIGKILL)
        except OSError:
            continue


class Wizard:
    """One run of the setup program without /Silentinstall, driven as a person would."""

    def __init__(self, machine, language="en_us", setup=None, display=None):
        """Starts the setup program offscreen, or on `display` (a VirtualDisplay or a display name)."""
        self.machine = machine
        self.language = language
        self.shots = machine.root / "shots"
        self.shots.mkdir(exist_ok=True)
        self.counter = 0
        env = dict(machine.env, QT_QPA_PLATFORM="offscreen")
        if display:
            env["DISPLAY"] = getattr(display, "name", display)
            del env["QT_QPA_PLATFORM"]
        self.started = time.monotonic()
        self.process = subprocess.Popen([setup or program("OXSETUP")], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        self.wait(lambda: self.shown(), "the wizard's window to show", timeout=120)

    # What a person notices without looking closely.
    def shown(self):
        """Whether the setup program's window titled "Corvexa" is listed and visible."""
        return any(pid == self.process.pid and visible and title == TITLE
                   for pid, visible, title in window_lines(self.machine))

    def window(self):
        """This program's row of `winlayer windows` (AssertionError when it has none)."""
        for row in window_rows(self.machine):
            if row["pid"] == self.process.pid and row["title"] == TITLE:
                return row
        raise AssertionError("the setup program has no window")

    def ended(self, timeout=60):
        """The exit code once the program has ended (AssertionError if it does not)."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the setup program is still running after %d s" % timeout) from None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()

    @staticmethod
    def wait(condition, what, timeout=60, interval=0.05):
        deadline = time.monotonic() + timeout
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                raise AssertionError("waited %d s for %s" % (timeout, what))
            time.sleep(interval)

    # Input.
    def post(self, message, wparam=0, lparam_=0, check=True):
        self.machine.winlayer("post", TITLE, str(message), str(wparam), str(lparam_), check=check)

    def point(self, control, page):
        left, top, right, bottom = Skin.place(self.language, page, control)
        return (left + right) // 2, (top + bottom) // 2

    def click_at(self, x, y):
        self.post(WM_MOUSEMOVE, 0, lparam(x, y))
        self.post(WM_LBUTTONDOWN, MK_LBUTTON, lparam(x, y))
        self.post(WM_LBUTTONUP, 0, lparam(x, y))
        self.post(WM_MOUSEMOVE, 0, lparam(*REST), check=False)  # the click may have ended the wizard

    def click(self, control, page="start"):
        """A click in the middle of the control as skinshot places it on that page."""
        self.click_at(*self.point(control, page))

    def type(self, text):
        self.machine.winlayer("type", TITLE, text)

    def press(self, key):
        self.post(WM_KEYDOWN, key, 1)
        self.post(WM_KEYUP, key, 1)

    def replace_text(self, control, page, text):
        """Clicks into an edit, selects all (Ctrl+A), deletes it (Backspace) and types the text."""
        self.click(control, page)
        self.type("\x01\x08" + text)

    # Looking.
    def look(self, name=None):
        """A picture of the window as it is now (after all input posted before)."""
        self.counter += 1
        path = self.shots / ("%03d-%s.png" % (self.counter, name or "look"))
        self.machine.winlayer("capture", TITLE, str(path))
        return picture.read(path)

    def differences(self, page, shown=None, region=None):
        """(count, box) of pixels that differ from skinshot's picture of the page."""
        shown = shown or self.look(page)
        expected = Skin.picture(self.language, page)
        if shown.size != expected.size:
            return shown.width * shown.height, (0, 0) + shown.size
        return shown.differences(expected, region)

    def wait_for_page(self, page, timeout=60, region=None):
        """Looks until the window shows the page as skinshot draws it; returns that picture."""
        last = []

        def matches():
            shown = self.look(page)
            last[:] = [shown, self.differences(page, shown, region)]
            return shown if last[1][0] == 0 else None

        try:
            return self.wait(matches, "the %s page" % page, timeout=timeout, interval=0.1)
        except AssertionError:
            raise AssertionError("the window did not show the %s page: %d pixels differ in %s (pictures in %s)"
                                 % (page, last[1][0], last[1][1], self.shots)) from None

    def shows(self, page, region=None):
        return self.differences(page, region=region)[0] == 0
