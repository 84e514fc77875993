"""Every road a person can take through the 64-bit Windows OXSetup's wizard under Wine, in
one language (WIZARD_LANGUAGE: en_us or zh_cn), driven and looked at through WineWizardCase
(wine_wizard.py): real pointer and keyboard input, each page against skinshot's picture.

One Wine prefix serves every road: each road that changes the prefix (a registry value, a
running program, a file) undoes it, and the roads that install come last (tests run in
the order of their names). Boxes and the folder dialog are Wine's own: their caption comes
from the X window's title, their owner, texts and buttons from window_texts.exe; their look
is not compared. The last road goes by keys alone and reads the wizard as a screen reader
does (accessible_tree.exe: MSAA and WinEvents from another process).

Wine carries no 微软雅黑, the face the skin names: the Win32 host then asks GDI for a Chinese
sans-serif face, and Wine gives it the host's WenQuanYi Micro Hei, the face the layer build
draws with, so both builds draw the same glyphs.

Environment (from CTest): as wine_wizard.py, and LNKINFO. Exits with 77 (skipped) where
Xvfb, xdotool, ImageMagick or Wine is not installed."""
import os
import shutil
import sys
import time
import unittest

from wine_wizard import LANGUAGE, PICTURES, TOLERANCE, WINDOWS, WineWizardCase  # first: it finds the layer's wizard tests
import display  # noqa: E402
from install_state import UNINSTALL, URL_CLASS, install_path, registry, shortcuts, tree, wine_values, wow64  # noqa: E402
from pe_file import PeFile  # noqa: E402
from test_wizard import PATH_TEXTS  # noqa: E402
from wine import end, missing  # noqa: E402
from wizard import TITLE, Skin, Wizard, progress_value  # noqa: E402

VERSION = "2.25.0.337"
TEXTS = {
    "en_us": {"tip": "tip", "prompt": "setup prompt", "running": "The installation program is running!",
              "select": "folder choose：",
              "cover": "A Corvexa folder already exists. Continuing to install will overwrite the contents of the "
                       "folder. Are you sure you want to continue?"},
    "zh_cn": {"tip": "提示", "prompt": "安装程序提示", "running": "安装程序已经在运行!", "select": "请选择安装目录：",
              "cover": "{folder}当前已存在Corvexa文件夹，安装将覆盖该文件夹的内容，确定继续安装吗？"},
}[LANGUAGE]
IDOK, IDYES, IDNO = 1, 6, 7
UNINSTALL_KEY = "HKLM\\" + UNINSTALL
DEFAULT_FOLDER = "C:\\Program Files (x86)\\Corvexa\\"
# Where each language's install by clicks goes: the proposed folder, or one typed on a drive
# that the prefix gets for it.
TYPED_FOLDER = {"en_us": None, "zh_cn": "D:\\Apps"}[LANGUAGE]
OLD_WINDOWS_KEY = "HKCU\\Software\\Wine\\AppDefaults\\OXSetup.exe"
# What a screen reader is told: MSAA roles and state bits, and the names of each language.
MSAA_ROLES = {0x0A: "client", 0x29: "text", 0x2A: "editable text", 0x2B: "push button", 0x2C: "check button",
              0x30: "progress bar"}
MSAA_STATES = {"unavailable": 0x1, "focused": 0x4, "checked": 0x10, "readonly": 0x40, "default": 0x100,
               "invisible": 0x8000, "focusable": 0x100000}
EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE = 0x8005, 0x800E
NAMES = {
    "en_us": {"window": "Corvexa", "title": "Corvexa Installation", "close": "Close", "install": "Install",
              "agree": "I have read and accepted the installation license agreement", "link": "read and accepted",
              "custom": "Custom installation", "permit": "Installation Permit", "sure": "Sure",
              "finish": "Installation succeeded!"},
    "zh_cn": {"window": "Corvexa", "title": "科维萨安装程序", "close": "关闭", "install": "开始安装",
              "agree": "我已阅读并接受《安装许可协议》", "link": "《安装许可协议》", "custom": "自定义安装",
              "permit": "安装许可", "sure": "确定", "finish": "安装完成!"},
}[LANGUAGE]
# The visible children of each page in tree order: (role, name, states).
ACCESSIBLE_PAGES = {
    "start": [("client", "window", "focusable focused"), ("text", "title", ""),
              ("push button", "close", "focusable"), ("push button", "install", "unavailable default"),
              ("check button", "agree", "focusable"), ("push button", "link", "focusable"),
              ("check button", "custom", "focusable")],
    "agreement": [("client", "window", "focusable focused"), ("text", "title", ""), ("text", "permit", ""),
                  ("editable text", "permit", "focusable focused readonly"),
                  ("push button", "sure", "focusable default")],
    "ready": [("client", "window", "focusable focused"), ("text", "title", ""),
              ("push button", "close", "focusable"), ("push button", "install", "focusable focused default"),
              ("check button", "agree", "focusable checked"), ("push button", "link", "focusable"),
              ("check button", "custom", "focusable")],
    "success": [("client", "window", "focusable focused"), ("text", "title", ""),
                ("push button", "close", "focusable"), ("text", "finish", "")],
}
SKIPPED = 77


def damaged_copy(setup, target):
    """A copy of the setup program whose payload resource has 64 zero bytes inside its first
    packed stream: the archive's header still reads, its extraction fails."""
    pe = PeFile(setup)
    (start, size), = [place for key, place in pe.resource_places().items() if key[:2] == ("ACTIVE7Z", 132)]
    if size < 136:
        raise ValueError("%s: a payload of %d bytes has no packed stream to damage" % (setup, size))
    data = bytearray(pe.data)
    data[start + 72:start + 136] = bytes(64)
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(data)


class WineWizard(WineWizardCase):
    """The roads, in the order of their names."""

    def nothing_installed(self):
        self.assertEqual(self.wine.reg_values(wow64(UNINSTALL_KEY)), {})
        self.assertFalse(self.wine.host(DEFAULT_FOLDER).exists())

    # The roads.
    def test_1_start_page(self):
        process, place = self.start()
        shown = self.shows(place, "start")
        print("\n%s: the start page as skinshot draws it; %d pixels differ at all"
              % (LANGUAGE, shown.differences(Skin.picture(LANGUAGE, "start"), None, 0, opaque_only=True)[0]))

        close = Skin.place(LANGUAGE, "start", "BtnUIClose")
        self.screen.move(place[0] + (close[0] + close[2]) // 2, place[1] + (close[1] + close[3]) // 2)
        self.shows(place, "closelit", region=close)
        self.rest(place)
        self.shows(place, "start", region=close)

        # A second start while the wizard runs: refused with a box, the wizard stays.
        second = self.wine.start(self.setup)
        self.addCleanup(end, second)
        box, texts = self.box(second, TEXTS["tip"], timeout=300)
        self.assertEqual([t for t in texts.get("Static", []) if t], [TEXTS["running"]])
        self.press(box, "Return")
        self.assertEqual(second.wait(timeout=120), 0)
        self.assertEqual(self.wizard_window(), place)

        self.click(place, "start", "BtnUIClose")
        self.ended(process)

    def test_2_newer_version_notice(self):
        self.addCleanup(self.wine.run, "reg", "delete", UNINSTALL_KEY, "/f", "/reg:32", check=False)
        self.wine.run("reg", "add", UNINSTALL_KEY, "/v", "DisplayVersion", "/d", "2.25.0.338", "/f", "/reg:32")
        for button in ("BtnVOKInfoCancel", "BtnVOKInfoContinue"):
            with self.subTest(button=button):
                process, place = self.start()
                self.shows(place, "newer")
                self.click(place, "newer", button)
                if button == "BtnVOKInfoContinue":
                    self.shows(place, "start")
                    self.click(place, "start", "BtnUIClose")
                self.ended(process)
                self.assertEqual(self.wine.reg_values(wow64(UNINSTALL_KEY)), {"DisplayVersion": "2.25.0.338"})

    def test_3_running_client_notice(self):
        client = self.wine.drive_c() / "client" / "Corvexa.exe"
        client.parent.mkdir(exist_ok=True)
        shutil.copyfile(WINDOWS / "client" / VERSION / "QuilletPlugin.exe", client)  # sleeps until ended
        stand_in = self.wine.start("C:\\client\\Corvexa.exe")
        self.addCleanup(end, stand_in)
        Wizard.wait(lambda: self.running("Corvexa.exe"), "the client stand-in to run", timeout=120)
        process, place = self.start()
        self.shows(place, "running")
        self.click(place, "running", "BtnVOKInfoContinue")
        self.assertIsNotNone(stand_in.wait(timeout=120), "Continue ends the client")
        self.shows(place, "start")
        self.click(place, "start", "BtnUIClose")
        self.ended(process)

    def test_4_old_windows(self):
        # Wine reports Windows Vista (6.0) to OXSetup.exe alone.
        self.addCleanup(self.wine.run, "reg", "delete", OLD_WINDOWS_KEY, "/f", check=False)
        self.wine.reg_add(OLD_WINDOWS_KEY, "Version", "vista")
        process, place = self.start()
        self.click(place, "start", "OptReadProtocol")
        self.click(place, "ready", "BtnStartInstall")
        self.shows(place, "oldsystem")
        self.nothing_installed()
        self.click(place, "oldsystem", "BtnUIClose")
        self.ended(process)

    def test_5_pages_and_folder_rules(self):
        process, place = self.start()
        self.shows(place, "start")
        self.click(place, "start", "OptCustomInstall")
        self.assertEqual(Wizard.wait(lambda: self.wizard_window()[3] == 418 and self.wizard_window(), "418 pixels"),
                         place[:2] + (480, 418))
        self.shows(place, "pathpanel")
        self.click(place, "pathpanel", "OptCustomInstall")
        self.shows(place, "start")

        self.click(place, "start", "BtnProtocol")
        text = Skin.place(LANGUAGE, "agreement", "EditProtocol")
        for region in ((0, 0, 480, text[1]), (0, text[3], 480, 360)):
            self.shows(place, "agreement", region=region)
        # The built-in agreement, not skinshot's sample: grey text on the white panel.
        inside = self.screen_part(place, (480, 360)).crop(text[0] + 12, text[1] + 4, text[2] - 18, text[3] - 4)
        self.assertGreater(sum(1 for i in range(0, len(inside.pixels), 4) if inside.pixels[i] < 0xD0), 400,
                           "the agreement shows text")
        self.click(place, "agreement", "BtnReadProtocolContinue")
        self.shows(place, "ready")

        # Each folder rule's refusal, with the agreement ticked and the panel open.
        self.wine.drive_c().joinpath("a file").write_text("a file, not a folder")
        self.addCleanup(self.wine.drive_c().joinpath("a file").unlink)
        self.click(place, "ready", "OptCustomInstall")
        for typed, rule in (("C:\\" + "x" * 198, "TOOLONG"), ("   ", "ERROR"), ("Q:\\Apps", "NOTEXIST"),
                            ("C:\\a file\\below", "NOPERMISSION")):
            with self.subTest(rule=rule):
                self.type_folder(place, typed)
                self.click(place, "pathpanel", "BtnStartInstall")
                self.answer_box(process, TEXTS["prompt"], "Return", PATH_TEXTS[rule][LANGUAGE == "zh_cn"], [IDOK])
                self.assertEqual(self.wizard_window(), place[:2] + (480, 418), "the page stays")
        self.nothing_installed()
        self.click(place, "pathpanel", "BtnUIClose")
        self.ended(process)

    def test_6_folder_dialog(self):
        full = self.wine.drive_c() / "Corvexa"
        full.mkdir()
        (full / "a.txt").write_text("already here")
        self.addCleanup(shutil.rmtree, full, True)
        process, place = self.start()
        self.click(place, "start", "OptCustomInstall")
        Wizard.wait(lambda: self.wizard_window()[3] == 418, "the path panel")
        self.click(place, "pathpanel", "BtnUISelectPath")
        caption, dialog = self.folder_dialog(process)
        texts = self.window_texts(caption)
        self.assertEqual(texts["owner"], TITLE, "the dialog is modal to the wizard")
        self.assertIn(TEXTS["select"], texts["Static"])
        # Opened on no folder, Wine's dialog selects My Computer: open it, go to its first
        # drive (C:), open that, and go down to the folder, one key at a time (its folder
        # field names the selection).
        chosen = texts["Edit"]

        def moved():
            now = self.window_texts(caption)["Edit"]
            return now if now != chosen else None

        for key in ("Right", "Down", "Right") + ("Down",) * 12:
            if chosen == ["Corvexa"]:
                break
            self.press(dialog, key)
            if key == "Down":
                chosen = Wizard.wait(moved, "the selection to move")
        self.assertEqual(chosen, ["Corvexa"], "the folder chosen with the keyboard")
        self.press(dialog, "Return")
        # The folder holds a file: the question, and No ("n") opens the dialog again at it.
        self.answer_box(process, TEXTS["tip"], "n", TEXTS["cover"].format(folder="C:\\Corvexa"), [IDYES, IDNO])
        caption, dialog = self.folder_dialog(process)
        self.assertEqual(self.window_texts(caption)["Edit"], ["Corvexa"], "the dialog opens at the declined folder")
        self.press(dialog, "Escape")
        Wizard.wait(lambda: self.window_texts(caption) is None, "the dialog to go")
        # Cancelled: the edit keeps the declined folder, in place of the proposed one.
        edit = Skin.place(LANGUAGE, "pathpanel", "EditUIPath")
        self.shows(place, "pathpanel", region=(0, 0, 480, edit[1]))
        self.assertGreater(self.screen_part(place, (480, 418)).differences(
            Skin.picture(LANGUAGE, "pathpanel"), edit, TOLERANCE, opaque_only=True)[0], 50, "the edit shows another folder")
        self.click(place, "pathpanel", "BtnUIClose")
        self.ended(process)
        self.nothing_installed()

    def folder_dialog(self, process):
        """(caption, place) of the wizard's folder dialog once it shows."""
        def shown():
            window = self.screen.process_window(process.pid)
            return window if window and window[0] not in (TITLE, TEXTS["tip"]) else None
        return Wizard.wait(shown, "the folder dialog", timeout=120)

    def test_7_install_by_clicks(self):
        if TYPED_FOLDER:
            drive = self.wine.folder / "drive_d"
            drive.mkdir()
            (self.wine.folder / "prefix" / "dosdevices" / "d:").symlink_to(drive)
        install = TYPED_FOLDER + "\\Corvexa\\" if TYPED_FOLDER else DEFAULT_FOLDER
        process, place = self.start()
        if TYPED_FOLDER:
            self.click(place, "start", "OptCustomInstall")
            Wizard.wait(lambda: self.wizard_window()[3] == 418, "the path panel")
            self.type_folder(place, TYPED_FOLDER)
            self.click(place, "pathpanel", "OptCustomInstall")  # the panel closes, the typed folder stays
        self.click(place, "start", "OptReadProtocol")
        self.shows(place, "ready")
        frames, before_success = self.watch_install(place)

        # Each progress page seen shows the bar and its percentage as skinshot draws that
        # value (the bar read from its filled width, within a point); they rise.
        values = [progress_value(frame, LANGUAGE) for frame in frames]
        self.assertTrue(values, "no progress page seen")
        self.assertEqual(values, sorted(values), "progress went back")
        drawn = Skin.progress_pictures(LANGUAGE, {v + d for v in values for d in (-1, 0, 1) if 0 <= v + d <= 100})
        for frame, value in zip(frames, values):
            if not any(frame.differences(drawn[v], None, TOLERANCE, opaque_only=True)[0] == 0
                       for v in (value - 1, value, value + 1) if v in drawn):
                self.keep("progress-%d" % value, frame, drawn[value])
                self.fail("the progress page at %d%% is not drawn as skinshot draws it (pictures in %s)"
                          % (value, PICTURES))
        print("\n%s: progress seen at %s%%" % (LANGUAGE, ", ".join(map(str, values))))

        launch_args = self.wine.host(install) / "Launch.args"
        Wizard.wait(launch_args.exists, "Launch.exe to start", timeout=120)
        # Two seconds after the success page shows, never sooner (a lower bound only: a
        # loaded machine may start it later).
        self.assertGreaterEqual(launch_args.stat().st_mtime, before_success + 2.0 - 0.05)
        self.ended(process)
        Wizard.wait(lambda: self.running("Corvexa.exe"), "Launch.exe to start the client", timeout=120)
        self.assertEqual(launch_args.read_text(), "\n", "Launch.exe started once, without arguments")
        self.wine.run("taskkill", "/f", "/im", "Corvexa.exe", check=False)
        Wizard.wait(lambda: not self.running("Corvexa.exe"), "the client to end", timeout=120)
        Wizard.wait(lambda: not self.screen.windows(TITLE), "the client's window to go")
        self.assertEqual(self.install_steps(), list(range(9)), "every step, up to the one at 100%")

        # As a silent install leaves it, into a folder of its own.
        values_of = wine_values(self.wine)
        self.assertEqual(install_path(values_of), install)
        command = values_of("HKLM\\" + URL_CLASS + "\\shell\\open\\command")
        # Its one value, the default one (whose name Wine's reg writes in the user's language).
        self.assertEqual(list(command.values()), ['"%sLaunch.exe" /shellopen="%%1"' % install])
        by_wizard = self.installed(install)
        self.wine.run("reg", "delete", UNINSTALL_KEY, "/v", "InstallPath", "/f", "/reg:32")
        stdout, code = self.wine.run(self.wine.copy_in(WINDOWS / "updater.exe"), "--timeout", "300", self.setup,
                                     check=False)
        self.assertEqual((stdout.strip(), code), ("success", 0))
        silent = install_path(values_of)
        self.assertNotEqual(silent.lower(), install.lower())
        self.assertEqual(by_wizard, self.installed(silent))

    def watch_install(self, place):
        """Clicks Install and looks until the success page shows: the progress pages seen, and
        the time of the last look before the success page."""
        label = Skin.place(LANGUAGE, "progress", "LabelProgress")
        bar = Skin.place(LANGUAGE, "progress", "ProgressUIInstall")
        above = (0, 0, 480, min(label[1], bar[1]))
        success, progress = Skin.picture(LANGUAGE, "success"), Skin.picture(LANGUAGE, "progress")
        frames = []
        before_success = time.time()
        self.click(place, "ready", "BtnStartInstall")
        deadline = time.monotonic() + 300
        while True:
            looked_at = time.time()
            shown = self.screen_part(place, (480, 360))
            if shown.differences(success, None, TOLERANCE, opaque_only=True)[0] == 0:
                return frames, before_success
            before_success = looked_at
            if shown.differences(progress, above, TOLERANCE, opaque_only=True)[0] == 0:
                frames.append(shown)
            if time.monotonic() > deadline:
                self.keep("success", shown, success)
                self.fail("no success page after 300 s (pictures in %s)" % PICTURES)

    def installed(self, install):
        """The install folder's files (Launch.exe's record aside), its registry values and shortcuts."""
        return {"files": tree(self.wine.host(install), leave_out=("Launch.args",)),
                "registry": registry(wine_values(self.wine), install, url=False),
                "shortcuts": shortcuts(self.wine.host, install)}

    def install_steps(self):
        return [int(line.rsplit("=", 1)[1]) for line in self.setup_log() if "~~~InstallStep step id =" in line]

    def test_8_damaged_payload(self):
        damaged_copy(WINDOWS / "OXSetup.exe", self.wine.drive_c() / "damaged" / "OXSetup.exe")
        process, place = self.start("C:\\damaged\\OXSetup.exe")
        self.click(place, "start", "OptReadProtocol")
        self.click(place, "ready", "BtnStartInstall")
        self.shows(place, "failure", timeout=240)
        self.click(place, "failure", "BtnFailedRetry")
        # The start page with the agreement ticked; the Install button itself is still drawn
        # in its hot state after the failed run, so its place is left out.
        button = Skin.place(LANGUAGE, "ready", "BtnStartInstall")
        for region in ((0, 0, 480, button[1]), (0, button[3], 480, 360)):
            self.shows(place, "ready", region=region)
        self.click(place, "ready", "BtnStartInstall")
        self.shows(place, "failure", timeout=240)
        # The log thread writes behind the page.
        Wizard.wait(lambda: sum("~~~Unzip7zip, res = 0" in line for line in self.setup_log()) == 2,
                    "two failed extractions in the log")
        self.click(place, "failure", "BtnUIClose")
        self.ended(process)

    def accessible(self, *args):
        """The lines of accessible_tree.exe, split into fields."""
        stdout, _ = self.wine.run(self.tree_program, *args)
        return [line.split("\t") for line in stdout.splitlines()]

    def children(self):
        """The wizard's accessible children as {number: (role, name, states, value, place)}."""
        found = {}
        for fields in self.accessible("tree"):
            if fields[0] == "child":
                state = int(fields[3], 16)
                states = {name for name, bit in MSAA_STATES.items() if state & bit}
                found[int(fields[1])] = (MSAA_ROLES.get(int(fields[2], 16), fields[2]), fields[5], states, fields[6],
                                         tuple(int(v) for v in fields[4].split(",")))
        return found

    def shown_children(self, page, timeout=120):
        """Waits until the visible children are those the page has: [(role, name, states)]."""
        expected = [(role, NAMES[key], set(states.split())) for role, key, states in ACCESSIBLE_PAGES[page]]
        last = []

        def shown():
            last[:] = [[(role, name, states - {"invisible"}) for role, name, states, _, _ in self.children().values()
                        if "invisible" not in states]]
            return last[0] == expected

        try:
            Wizard.wait(shown, "the %s page's accessible children" % page, timeout=timeout, interval=0.5)
        except AssertionError:
            self.fail("%s page: a screen reader sees %s, not %s" % (page, last[0], expected))
        return self.children()

    def test_9_keyboard_and_screen_reader(self):
        """A screen reader's view of each page, the focus it is told of while real keys drive
        the install, and the Install button pressed through its default action."""
        process, place = self.start()
        children = self.shown_children("start")
        number = {name: n for n, (_, name, _, _, _) in children.items()}
        install = number[NAMES["install"]]
        left, top, right, bottom = Skin.place(LANGUAGE, "start", "BtnStartInstall")
        self.assertEqual(children[install][4], (place[0] + left, place[1] + top, right - left, bottom - top))
        self.assertEqual(self.accessible("hit", str(place[0] + left + 5), str(place[1] + top + 5)),
                         [["hit", str(install)]])

        stop = self.wine.drive_c() / "checks" / "stop-events"
        follower = self.wine.start(self.tree_program, "events", "C:\\checks\\stop-events")
        self.addCleanup(end, follower)
        self.assertEqual(follower.stdout.readline().decode().strip(), "following")
        # Keys go to the window under the pointer, which rests on the wizard since it started.
        self.screen.xdotool("key", "Tab", "Tab", "space")  # the agreement box, the link, which opens the agreement
        self.shown_children("agreement")
        self.screen.xdotool("key", "Tab", "Return", "Tab")  # Sure, pressed; back on the start page, on to Install
        self.shown_children("ready")
        self.assertEqual(self.accessible("press", str(install)), [["press", "0"]])
        self.shows(place, "success", timeout=300)
        self.shown_children("success")
        stop.write_text("")
        events = [fields for fields in (line.decode("utf-8").rstrip("\r\n").split("\t") for line in follower.stdout)
                  if fields[0] == "event"]
        self.assertEqual(follower.wait(timeout=60), 0)
        self.assertEqual([name for _, event, _, name in events if int(event, 16) == EVENT_OBJECT_FOCUS],
                         [NAMES[key] for key in ("agree", "link", "permit", "sure", "close", "install")])
        bar, = [n for n, (role, _, _, _, _) in children.items() if role == "progress bar"]
        self.assertIn(bar, [int(child) for _, event, child, _ in events if int(event, 16) == EVENT_OBJECT_VALUECHANGE],
                      "the progress bar's value changes are told")

        self.ended(process)  # the client it starts ends with the prefix


if __name__ == "__main__":
    if not display.available():
        print("skipped: Xvfb, xdotool or ImageMagick's import is not installed "
              "(scripts/bootstrap installs xvfb, xdotool, imagemagick)")
        sys.exit(SKIPPED)
    if missing():
        print("skipped: " + missing())
        sys.exit(SKIPPED)
    unittest.main(verbosity=2)
