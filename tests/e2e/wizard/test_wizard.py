"""End-to-end tests of the setup wizard: the real OXSetup started without /Silentinstall on
temporary machines, driven by posted mouse and keyboard input at its controls' places, and
checked by what its window shows and what lands on the machine."""

import pathlib
import shutil
import subprocess
import tempfile
import time
import unittest

from wizard import (UI_LANGUAGE, Machine, Skin, Wizard, progress_value,  # also finds machine.py
                    stop_machine_processes, window_lines)
from machine import (APPDATA, APP_PATH_KEY, COMMON_DATA, COMMON_DESKTOP, DATA, START_MENU,  # noqa: E402
                     UNINSTALL_KEY, MiB, program)

VERSION = "2.25.0.337"
PROGRAM_FILES = "C:\\Program Files (x86)\\"
DEFAULT_FOLDER = PROGRAM_FILES + "Corvexa\\"
URL_KEY = "HKLM\\SOFTWARE\\Classes\\Corvexa"
PATH_TEXTS = {
    "TOOLONG": ("selected installation folder is too long, please reselect!", "所指定安装目录过长， 请重新选定！"),
    "ERROR": ("installation path entered is incorrect, please enter again!", "您输入的安装路径不正确，请重新输入!"),
    "NOTEXIST": ("selected disk partitioin is unavailable, please select another disk partition!",
                 "您选择的磁盘分区不存在，请重新选择磁盘分区!"),
    "NOTENOUGH": ("insufficient disc space, please select another disk for installation!",
                  "安装磁盘空间不足，请选择其他磁盘安装!"),
    "NOPERMISSION": ("insufficient permission for selected installation path, please try changing to another "
                     "installation directory!", "您选择的安装路径权限不足，请尝试更换安装目录重试!"),
}


class WizardTest(unittest.TestCase):
    def machine(self, language="en_us", **settings):
        m = Machine(ui_language=UI_LANGUAGE[language], **settings)
        self.addCleanup(m.close)
        self.addCleanup(stop_machine_processes, m)
        return m

    def wizard(self, machine, language="en_us", setup=None):
        w = Wizard(machine, language, setup)
        self.addCleanup(w.close)
        return w

    def start(self, language="en_us", setup=None, **settings):
        m = self.machine(language, **settings)
        return m, self.wizard(m, language, setup)

    @staticmethod
    def accept_and_install(w, page="start"):
        """Ticks the agreement and clicks Install, on the start page or the path panel."""
        w.click("OptReadProtocol", page)
        w.click("BtnStartInstall", "ready" if page == "start" else page)

    def wait_until_ended(self, w, timeout=120):
        self.assertEqual(w.ended(timeout), 0)
        self.assertFalse(any(pid == w.process.pid for pid, _, _ in window_lines(w.machine)), "the window is gone")

    def path_boxes(self, m):
        return [(b["caption"], b["text"], b["buttons"]) for b in m.dialogs() if b["kind"] == "messagebox"]


class StartPage(WizardTest):
    """A fresh machine: the start page, the agreement, the custom-folder panel."""

    def test_agreement_box_enables_install(self):
        for language in UI_LANGUAGE:
            with self.subTest(language=language):
                m, w = self.start(language)
                self.assertEqual(w.wait_for_page("start").size, (480, 360))
                w.click("OptReadProtocol")
                w.wait_for_page("ready")
                w.click("OptReadProtocol", "ready")
                w.wait_for_page("start")
                w.click("BtnStartInstall")  # disabled: nothing happens
                self.assertTrue(w.shows("start"))
                w.click("BtnUIClose")
                self.wait_until_ended(w)
                self.assertFalse(m.host(DEFAULT_FOLDER).exists())

    def test_agreement_link_shows_licence_and_returns_ticked(self):
        for language in UI_LANGUAGE:
            with self.subTest(language=language):
                m, w = self.start(language)
                w.click("BtnProtocol")
                text = Skin.place(language, "agreement", "EditProtocol")
                everything_else = [(0, 0, 480, text[1]), (0, text[3], 480, 360)]
                for region in everything_else:
                    w.wait_for_page("agreement", region=region)
                # Grey text on the white agreement panel: many pixels well below white.
                inside = w.look("licence").crop(text[0] + 12, text[1] + 4, text[2] - 18, text[3] - 4)
                written = sum(1 for i in range(0, len(inside.pixels), 4) if inside.pixels[i] < 0xD0)
                self.assertGreater(written, 400, "the agreement shows text")
                w.click("BtnReadProtocolContinue", "agreement")
                w.wait_for_page("ready")

    def test_licence_file_beside_the_program_replaces_the_text(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="wizard-licence-"))
        self.addCleanup(shutil.rmtree, folder, True)
        setup = folder / "OXSetup"
        shutil.copy(program("OXSETUP"), setup)
        (folder / "license_en.txt").write_bytes((Skin.folder() / "agreement.txt").read_bytes())
        m, w = self.start("en_us", setup=str(setup))
        w.click("BtnProtocol")
        w.wait_for_page("agreement")

    def test_custom_install_grows_the_window_with_the_default_folder(self):
        for language in UI_LANGUAGE:
            with self.subTest(language=language):
                m, w = self.start(language)
                w.click("OptCustomInstall")
                self.assertEqual(w.wait_for_page("pathpanel").size, (480, 418))
                w.click("OptCustomInstall", "pathpanel")
                self.assertEqual(w.wait_for_page("start").size, (480, 360))

    def test_agreement_opened_from_the_path_panel_closes_it(self):
        m, w = self.start()
        w.click("OptCustomInstall")
        w.wait_for_page("pathpanel")
        w.click("BtnProtocol", "pathpanel")
        text = Skin.place("en_us", "agreement", "EditProtocol")
        w.wait_for_page("agreement", region=(0, 0, 480, text[1]))
        w.click("BtnReadProtocolContinue", "agreement")
        w.wait_for_page("ready")
        w.click("OptCustomInstall", "ready")
        self.assertEqual(w.look().size, (480, 418), "the panel opens again from 360 pixels")
        w.click("OptCustomInstall", "pathpanel")
        self.assertEqual(w.look().size, (480, 360), "and closes to 360 pixels, not below")


class FullInstall(WizardTest):
    """A whole install through the wizard, compared with what a silent install leaves."""

    def test_install_starts_the_client_and_ends(self):
        for language in UI_LANGUAGE:
            with self.subTest(language=language):
                m, w = self.start(language)
                # The success page came after the last look that did not show it began.
                before_success = time.time()
                self.accept_and_install(w)
                seen, success = [], False
                bar = Skin.place(language, "progress", "LabelProgress")
                label_region = (0, 0, 480, bar[1])
                deadline = time.monotonic() + 240
                while not success and time.monotonic() < deadline and w.process.poll() is None:
                    looked_at = time.time()
                    try:
                        shown = w.look("install")
                    except AssertionError:
                        break  # the window is gone
                    if shown.differences(Skin.picture(language, "success"))[0] == 0:
                        success = True
                        continue
                    before_success = looked_at
                    if shown.differences(Skin.picture(language, "progress"), label_region)[0] == 0:
                        seen.append(progress_value(shown, language))
                self.assertTrue(success, "no success page")
                self.assertTrue(seen, "no progress page seen")
                self.assertEqual(seen, sorted(seen), "progress went back")

                launch_args = m.host(DEFAULT_FOLDER) / "Launch.args"
                w.wait(launch_args.exists, "Launch.exe to start", timeout=60)
                # Launch.exe starts two seconds after the success page shows, never sooner (a
                # lower bound only: a loaded machine may start it later).
                self.assertGreaterEqual(launch_args.stat().st_mtime, before_success + 2.0 - 0.05)
                self.wait_until_ended(w)
                time.sleep(0.5)
                self.assertEqual(launch_args.read_text(), "\n", "Launch.exe started once, without arguments")

                reference = self.machine(language)
                self.assertEqual(reference.update(), ("success", 0))
                self.assertEqual(self.installed(m, DEFAULT_FOLDER),
                                 self.installed(reference, APPDATA + "\\Corvexa\\"))
                values = m.reg_values(URL_KEY + "\\shell\\open\\command")
                self.assertEqual(values["(Default)"], '"%sLaunch.exe" /shellopen="%%1"' % DEFAULT_FOLDER)

    @staticmethod
    def installed(m, install_path):
        """What a person checks after an install, with the install folder written as "<folder>"."""
        def neutral(text):
            return text.replace(install_path, "<folder>\\").replace(install_path.rstrip("\\"), "<folder>")

        tree = {name: data for name, data in m.tree(install_path).items() if name != "Launch.args"}
        uninstall = {k: neutral(v) for k, v in m.reg_values(UNINSTALL_KEY).items() if k != "InstallTime"}
        links = {}
        for folder in (START_MENU, COMMON_DESKTOP):
            for link in sorted(m.host(folder).glob("*.lnk")):
                links[link.name] = {k: neutral(v) for k, v in m.lnk(folder + "\\" + link.name).items()}
        config = m.host(APPDATA + "\\CorvexaData\\config.ini").read_text()
        return {"tree": tree, "uninstall": uninstall, "app path": neutral(m.reg_values(APP_PATH_KEY)["(Default)"]),
                "links": links, "firewall": {k: neutral(v) for k, v in m.firewall().items()},
                "flags": sorted(line for line in config.splitlines() if line.startswith("Corvexa")),
                "users": "ALLOW BUILTIN\\Users" in m.acl(install_path)}


class KeyboardOnly(WizardTest):
    """The wizard by keys alone: Tab puts the focus (and its mark) on the agreement box, Space
    ticks it, Tab comes around to Install and Enter installs; Esc is refused while the install
    runs, and closes the wizard where the close button would."""

    VK_TAB, VK_RETURN, VK_SHIFT, VK_ESCAPE, VK_SPACE = 0x09, 0x0D, 0x10, 0x1B, 0x20

    def assert_marked(self, w, page, control):
        """The window shows the page as skinshot draws it, but for the focus mark just inside the
        control's place."""
        left, top, right, bottom = Skin.place(w.language, page, control)
        mark = (left + 1, top + 1, right - 1, bottom - 1)
        last = []

        def marked():
            last[:] = [w.differences(page)]
            return last[0][1] == mark

        try:
            w.wait(marked, "the focus mark on %s" % control, timeout=30, interval=0.1)
        except AssertionError:
            raise AssertionError("%s page: %d pixels differ in %s, not just the mark %s (pictures in %s)"
                                 % (page, last[0][0], last[0][1], mark, w.shots)) from None

    def shift_tab(self, w):
        w.post(0x100, self.VK_SHIFT, 1)
        w.press(self.VK_TAB)
        w.post(0x101, self.VK_SHIFT, 1)

    def test_install_by_keys_alone(self):
        m, w = self.start()
        w.wait_for_page("start")  # no mark before a key
        w.press(self.VK_TAB)
        self.assert_marked(w, "start", "OptReadProtocol")
        w.press(self.VK_SPACE)
        self.assert_marked(w, "ready", "OptReadProtocol")
        for _ in range(4):  # the agreement link, custom install, close, and around to Install
            w.press(self.VK_TAB)
        self.assert_marked(w, "ready", "BtnStartInstall")
        w.press(self.VK_RETURN)
        w.press(self.VK_ESCAPE)  # queued behind Enter: the install runs and the close button is disabled
        w.wait_for_page("success", timeout=240)  # without a mark: the focus had nowhere to go
        w.wait((m.host(DEFAULT_FOLDER) / "Launch.args").exists, "Launch.exe to start", timeout=60)
        self.wait_until_ended(w)
        reference = self.machine()
        self.assertEqual(reference.update(), ("success", 0))
        self.assertEqual(FullInstall.installed(m, DEFAULT_FOLDER),
                         FullInstall.installed(reference, APPDATA + "\\Corvexa\\"))

    def test_shift_tab_reaches_close_and_esc_closes(self):
        for language in UI_LANGUAGE:
            with self.subTest(language=language):
                m, w = self.start(language)
                w.wait_for_page("start")
                self.shift_tab(w)
                self.assert_marked(w, "start", "BtnUIClose")
                w.post(0x100, self.VK_ESCAPE, 1)
                w.post(0x101, self.VK_ESCAPE, 1, check=False)  # the window may be gone by then
                self.wait_until_ended(w)
                self.assertFalse(m.host(DEFAULT_FOLDER).exists())


class ClosingDuringInstall(WizardTest):
    """Close requests from outside (WM_CLOSE, the window menu's Close, Alt+F4) while the install
    thread runs are refused; once it has ended, closing works again."""

    WM_CLOSE, WM_SYSKEYDOWN, WM_SYSCOMMAND = 0x10, 0x104, 0x112
    SC_CLOSE, VK_F4, ALT_HELD = 0xF060, 0x73, 0x20000001

    def request_close(self, w):
        w.post(self.WM_CLOSE)
        w.post(self.WM_SYSCOMMAND, self.SC_CLOSE)
        w.post(self.WM_SYSKEYDOWN, self.VK_F4, self.ALT_HELD)

    def test_install_completes_and_the_success_page_shows(self):
        m, w = self.start()
        self.accept_and_install(w)
        self.request_close(w)  # queued behind the click that started the install
        w.wait_for_page("success", timeout=240)
        self.assertEqual(m.setup_log().count("Closing refused: the install is running"), 3)
        w.wait((m.host(DEFAULT_FOLDER) / "Launch.args").exists, "Launch.exe to start", timeout=60)
        self.wait_until_ended(w)
        self.assertEqual(m.reg_values(UNINSTALL_KEY)["DisplayVersion"], VERSION)

    def test_closing_works_after_the_install_ended(self):
        m, w = self.start(setup=program("SETUP_CORRUPT"))
        self.accept_and_install(w)
        w.wait_for_page("failure", timeout=240)
        w.post(self.WM_CLOSE)
        self.wait_until_ended(w)


class EarlierInstall(WizardTest):
    """A machine with an installed or running client."""

    def test_recorded_folder_is_proposed_and_used(self):
        m = self.machine(drives=["C=drive_c,fixed", "D=drive_d,fixed"])
        m.winlayer("reg", "add", UNINSTALL_KEY, "/v", "InstallPath", "/d", "D:\\Classes\\Corvexa\\", "/f")
        w = self.wizard(m)
        w.click("OptCustomInstall")
        edit = Skin.place("en_us", "pathpanel", "EditUIPath")
        w.wait_for_page("pathpanel", region=(0, 0, 480, edit[1]))
        self.assertGreater(w.differences("pathpanel", region=edit)[0], 50, "the edit shows another folder")
        self.accept_and_install(w, "pathpanel")
        self.wait_until_ended(w, 240)
        self.assertEqual(m.reg_values(UNINSTALL_KEY)["InstallPath"], "D:\\Classes\\Corvexa\\")
        self.assertTrue((m.host("D:\\Classes\\Corvexa") / VERSION / "Corvexa.exe").exists())

    def test_newer_version_notice(self):
        for button, then in (("BtnVOKInfoCancel", "end"), ("BtnVOKInfoContinue", "start")):
            with self.subTest(button=button):
                m = self.machine()
                m.winlayer("reg", "add", UNINSTALL_KEY, "/v", "DisplayVersion", "/d", "2.25.0.338", "/f")
                w = self.wizard(m)
                w.wait_for_page("newer")
                w.click(button, "newer")
                if then == "end":
                    self.wait_until_ended(w)
                else:
                    w.wait_for_page("start")
                self.assertEqual(m.reg_values(UNINSTALL_KEY), {"DisplayVersion": "2.25.0.338"})

    def test_version_too_long_to_read_counts_as_none(self):
        m = self.machine()
        m.winlayer("reg", "add", UNINSTALL_KEY, "/v", "DisplayVersion", "/d", "9" + ".0" * 200, "/f")
        self.wizard(m).wait_for_page("start")

    def test_same_version_shows_the_start_page(self):
        m = self.machine()
        m.winlayer("reg", "add", UNINSTALL_KEY, "/v", "DisplayVersion", "/d", VERSION, "/f")
        self.wizard(m).wait_for_page("start")

    def test_running_client_notice_continue_ends_the_client(self):
        for language in UI_LANGUAGE:
            with self.subTest(language=language):
                m = self.machine(language)
                client = m.root / "Corvexa.exe"
                shutil.copy(program("IDLE_STANDIN"), client)
                running = subprocess.Popen([str(client)], env=m.env)
                self.addCleanup(running.wait)
                self.addCleanup(running.kill)
                Wizard.wait(lambda: "Corvexa.exe" in m.winlayer("ps"), "the client stand-in to run")
                w = self.wizard(m, language)
                w.wait_for_page("running")
                w.click("BtnVOKInfoContinue", "running")
                w.wait_for_page("start")
                self.assertIsNotNone(Wizard.wait(lambda: running.poll() is not None or None,
                                                 "the client to end", timeout=30))


class OldWindows(WizardTest):
    def test_windows_vista_fails_without_retry(self):
        for language in UI_LANGUAGE:
            with self.subTest(language=language):
                m, w = self.start(language, system=["Version=6.0.6002"])
                self.accept_and_install(w)
                w.wait_for_page("oldsystem")
                self.assertEqual(m.reg_values(UNINSTALL_KEY), {})
                self.assertFalse(m.host(DEFAULT_FOLDER).exists())
                w.click("BtnUIClose", "oldsystem")
                self.wait_until_ended(w)


def folder_rule_cases():
    long_name = "C:\\" + "x" * 196
    return [
        # (typed text, drives, message or None, install folder when accepted)
        (long_name, None, None, long_name + "\\Corvexa\\"),  # 199 characters and the backslash: 200
        (long_name + "y", None, "TOOLONG", None),
        ("   ", None, "ERROR", None),
        ("Q:\\Apps", None, "NOTEXIST", None),
        # Not fully qualified: the current drive's root, a drive's current folder, the current
        # folder, a network share.
        ("\\Apps", ["C=drive_c,fixed", "D=drive_d,fixed"], "ERROR", None),
        ("D:Apps", ["C=drive_c,fixed", "D=drive_d,fixed"], "ERROR", None),
        ("Apps", ["C=drive_c,fixed", "D=drive_d,fixed"], "ERROR", None),
        ("\\\\server\\share\\Apps", ["C=drive_c,fixed", "D=drive_d,fixed"], "ERROR", None),
        ("D:\\Apps", ["C=drive_c,fixed", "D=drive_d,fixed,free=%d" % (49 * MiB)], "NOTENOUGH", None),
        ("D:\\Apps", ["C=drive_c,fixed", "D=drive_d,fixed,free=%d" % (50 * MiB)], None, "D:\\Apps\\Corvexa\\"),
        ("D:\\a file\\below", ["C=drive_c,fixed", "D=drive_d,fixed"], "NOPERMISSION", None),
        ("D:\\One\\Two\\Three", ["C=drive_c,fixed", "D=drive_d,fixed"], None, "D:\\One\\Two\\Three\\Corvexa\\"),
        ("D:\\Corvexa", ["C=drive_c,fixed", "D=drive_d,fixed"], None, "D:\\Corvexa\\"),
        ("D:\\corvexa", ["C=drive_c,fixed", "D=drive_d,fixed"], None, "D:\\corvexa\\Corvexa\\"),
    ]


class FolderRules(WizardTest):
    """The folder typed into the path panel, checked when Install is clicked."""

    def run_case(self, language, typed, drives, message, installed_into):
        m = self.machine(language, drives=drives) if drives else self.machine(language)
        if typed.startswith("D:\\a file"):
            m.host("D:\\").joinpath("a file").write_text("a file, not a folder")
        w = self.wizard(m, language)
        w.click("OptReadProtocol")
        w.click("OptCustomInstall", "ready")
        w.replace_text("EditUIPath", "pathpanel", typed)
        w.click("BtnStartInstall", "pathpanel")
        if message:
            w.wait(lambda: self.path_boxes(m), "the refusal")
            english, chinese = PATH_TEXTS[message]
            caption = "setup prompt" if language == "en_us" else "安装程序提示"
            self.assertEqual(self.path_boxes(m), [(caption, english if language == "en_us" else chinese, "OK")])
            time.sleep(1)
            self.assertTrue(w.shown(), "the wizard stays")
            self.assertEqual(w.look().size, (480, 418), "the page stays")
            self.assertEqual(m.reg_values(UNINSTALL_KEY), {})
            self.assertEqual(m.setup_log().count("~~~InstallStep"), 0)
        else:
            self.assert_shrinks_on_top(w)
            self.wait_until_ended(w, 240)  # started from the path panel: its large background stays
            self.assertEqual(self.path_boxes(m), [])
            self.assertEqual(m.reg_values(UNINSTALL_KEY)["InstallPath"], installed_into)
            self.assertTrue((m.host(installed_into) / VERSION / "Corvexa.exe").exists())

    def assert_shrinks_on_top(self, w):
        """Install from the open path panel: the panel closes, the window shrinks to 360 pixels
        and stays above other windows from then on."""
        w.wait(lambda: w.window()["topmost"], "the wizard to be placed topmost")
        self.assertEqual(w.look("shrunk").size, (480, 360))

    def test_refusals(self):
        for typed, drives, message, installed_into in folder_rule_cases():
            if message:
                with self.subTest(typed=typed, message=message):
                    self.run_case("en_us", typed, drives, message, installed_into)
        with self.subTest(language="zh_cn"):
            self.run_case("zh_cn", "   ", None, "ERROR", None)

    def test_accepted_folders(self):
        for typed, drives, message, installed_into in folder_rule_cases():
            if not message:
                with self.subTest(typed=typed):
                    self.run_case("en_us", typed, drives, message, installed_into)


class FolderDialog(WizardTest):
    """The browse button's folder dialog, answered from the machine's answers file."""

    COVER = {"en_us": ("tip", "A Corvexa folder already exists. Continuing to install will overwrite the contents "
                              "of the folder. Are you sure you want to continue?"),
             "zh_cn": ("提示", "D:\\Corvexa当前已存在Corvexa文件夹，安装将覆盖该文件夹的内容，确定继续安装吗？")}

    def test_choices(self):
        cases = [
            # (language, folder chosen, files in it, later answers, expected dialogs as (kind, answer, selection))
            ("en_us", "D:\\Empty", [], [], [("folder", "D:\\Empty", "")]),
            ("en_us", "D:\\Full", ["a.txt"], [], [("folder", "D:\\Full", "")]),
            ("en_us", "D:\\Corvexa", ["a.txt"], ["IDYES"],
             [("folder", "D:\\Corvexa", ""), ("messagebox", "IDYES", None)]),
            ("en_us", "D:\\Corvexa", ["a.txt"], ["IDNO", "cancel"],
             [("folder", "D:\\Corvexa", ""), ("messagebox", "IDNO", None), ("folder", "cancel", "D:\\Corvexa")]),
            ("zh_cn", "D:\\Corvexa", ["a.txt"], ["IDNO", "D:\\Empty"],
             [("folder", "D:\\Corvexa", ""), ("messagebox", "IDNO", None), ("folder", "D:\\Empty", "D:\\Corvexa")]),
        ]
        for language, chosen, files, answers, expected in cases:
            with self.subTest(language=language, chosen=chosen, answers=answers):
                m = self.machine(language, drives=["C=drive_c,fixed", "D=drive_d,fixed"])
                for folder in ("D:\\Empty", chosen):
                    m.host("D:\\").joinpath(folder[3:]).mkdir(exist_ok=True)
                for name in files:
                    m.host(chosen).joinpath(name).write_text("already here")
                (m.root / "answers.txt").write_text("\n".join([chosen] + answers) + "\n")
                w = self.wizard(m, language)
                w.click("OptCustomInstall")
                w.click("BtnUISelectPath", "pathpanel")
                w.wait(lambda: len(m.dialogs()) == len(expected), "%d dialogs" % len(expected))
                dialogs = m.dialogs()
                self.assertEqual([(d["kind"], d["answer"], d.get("selection") or "" if d["kind"] == "folder" else None)
                                  for d in dialogs], expected)
                wizard = w.window()["hwnd"]
                for d in dialogs:
                    self.assertEqual(d["owner"], wizard, "%s is modal to the wizard" % d["kind"])
                    if d["kind"] == "messagebox":
                        self.assertEqual((d["caption"], d["text"], d["buttons"]),
                                         self.COVER[language] + ("YESNO",))

    def test_chosen_folder_is_installed_into(self):
        m = self.machine(drives=["C=drive_c,fixed", "D=drive_d,fixed"])
        m.host("D:\\").joinpath("Empty").mkdir()
        (m.root / "answers.txt").write_text("D:\\Empty\n")
        w = self.wizard(m)
        w.click("OptReadProtocol")
        w.click("OptCustomInstall", "ready")
        w.click("BtnUISelectPath", "pathpanel")
        w.wait(lambda: m.dialogs(), "the folder dialog")
        w.click("BtnStartInstall", "pathpanel")
        FolderRules.assert_shrinks_on_top(self, w)
        self.wait_until_ended(w, 240)
        self.assertEqual(m.reg_values(UNINSTALL_KEY)["InstallPath"], "D:\\Empty\\Corvexa\\")


class BrokenPayload(WizardTest):
    """A payload that cannot be extracted: the failure page, and Retry."""

    def test_failure_page_and_retry_validates_again(self):
        m, w = self.start(setup=program("SETUP_CORRUPT"))
        self.accept_and_install(w)
        w.wait_for_page("failure", timeout=240)
        self.assertEqual(m.reg_values(UNINSTALL_KEY), {})
        w.click("BtnFailedRetry", "failure")
        # The start page with the agreement ticked; the Install button itself is still drawn in
        # its hot state after the failed run, so its place is left out here.
        button = Skin.place("en_us", "ready", "BtnStartInstall")
        for region in ((0, 0, 480, button[1]), (0, button[3], 480, 360)):
            w.wait_for_page("ready", region=region)
        # The next Install checks the folder again, then installs again.
        w.click("OptCustomInstall", "ready")
        w.replace_text("EditUIPath", "pathpanel", "   ")
        w.click("BtnStartInstall", "pathpanel")
        w.wait(lambda: self.path_boxes(m), "the refusal")
        self.assertEqual([text for _, text, _ in self.path_boxes(m)], [PATH_TEXTS["ERROR"][0]])
        w.replace_text("EditUIPath", "pathpanel", "C:\\Again")
        w.click("BtnStartInstall", "pathpanel")
        # Started from the path panel, the window keeps its large background: the page is
        # told by the second failed extraction and the wizard still waiting.
        w.wait(lambda: m.setup_log().count("~~~Unzip7zip, res = 0") == 2, "the second extraction", timeout=240)
        # The failure page again: Retry where skinshot draws it, in the window shrunk back to
        # 360 pixels (the text beside it lies on the large background).
        w.wait_for_page("failure", region=Skin.place("en_us", "failure", "BtnFailedRetry"))
        self.assertEqual(w.look("failed again").size, (480, 360))
        self.assertTrue(w.shown(), "the failure page waits")
        self.assertTrue(m.host("C:\\Again").is_dir())


class FullDrive(WizardTest):
    """The install drive fills during the extraction: the failure page, nothing registered."""

    def test_full_drive_shows_the_failure_page(self):
        # 56 MiB pass the 50 MiB rule at Install, but the payload unpacks to 64 MiB.
        m, w = self.start(setup=program("SETUP_FILL"), drives=["C=drive_c,fixed,size=56MiB"])
        self.accept_and_install(w)
        w.wait_for_page("failure", timeout=240)
        w.wait(lambda: "~~~Unzip7zip, res = 0" in m.setup_log(), "the extraction's result in the log")
        self.assertEqual(m.reg_values(UNINSTALL_KEY), {})
        self.assertEqual(m.reg_values(APP_PATH_KEY), {})
        self.assertEqual(m.firewall(), {})
        self.assertFalse((m.host(DEFAULT_FOLDER) / "Active.7z").exists())


class LinksInTheOldFolder(WizardTest):
    """Links in the folder of an earlier install, or that folder itself a link, pointing
    outside: the wizard removes the old folder before it extracts, and what the links point
    to stays as it was."""

    def test_links_go_and_what_they_point_to_stays(self):
        for case in ("links inside", "the folder a link"):
            with self.subTest(case=case):
                m = self.machine()
                outside = m.host("C:\\") / "Outside"
                for name, text in (("version/Corvexa.exe", "outside's own client"), ("skins/keep.txt", "kept"),
                                   ("Launch.exe", "outside's own launcher"), ("whole/notes.txt", "notes")):
                    (outside / name).parent.mkdir(parents=True, exist_ok=True)
                    (outside / name).write_text(text)
                old = m.host(PROGRAM_FILES) / "Corvexa"
                if case == "links inside":
                    (old / "2.24.0.1").mkdir(parents=True)
                    (old / "2.24.0.1" / "Corvexa.exe").write_text("old client")
                    (old / "2.24.0.1" / "SkinResource").symlink_to(outside / "skins", target_is_directory=True)
                    (old / VERSION).symlink_to(outside / "version", target_is_directory=True)
                    (old / "Launch.exe").symlink_to(outside / "Launch.exe")
                else:
                    old.symlink_to(outside / "whole", target_is_directory=True)
                m.winlayer("reg", "add", UNINSTALL_KEY, "/v", "InstallPath", "/d", DEFAULT_FOLDER, "/f")
                m.winlayer("reg", "add", UNINSTALL_KEY, "/v", "DisplayVersion", "/d", "2.24.0.1", "/f")
                before = self.files(outside)

                w = self.wizard(m)
                self.accept_and_install(w)
                self.wait_until_ended(w, 240)
                self.assertEqual(self.files(outside), before)
                self.assertFalse(old.is_symlink())
                self.assertEqual([p for p in old.rglob("*") if p.is_symlink()], [])
                self.assertFalse((old / "2.24.0.1").exists())
                self.assertEqual(sorted(p.name for p in old.iterdir() if p.name != "Launch.args"),
                                 sorted(["Launch.exe", "uninst.exe", VERSION]))
                self.assertNotIn(b"outside's own client", (old / VERSION / "Corvexa.exe").read_bytes())
                self.assertEqual(m.reg_values(UNINSTALL_KEY)["DisplayVersion"], VERSION)

    @staticmethod
    def files(folder):
        return {p.relative_to(folder).as_posix(): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}


class PlantedDataLinks(WizardTest):
    """Links and hard links an ordinary user planted at the client's data folders and
    config.ini, into the machine's sentinel folder: the wizard's clean-up deletes nothing
    through them, and the Users entry lands only on the install folder and on the all-users
    data folder when the setup made it."""

    def test_nothing_is_deleted_written_or_granted_through_them(self):
        for kind, places in (("folder link", (DATA, COMMON_DATA)),
                             ("folder link", (DATA + "\\logs", DATA + "\\Cache", COMMON_DATA + "\\html")),
                             ("hard link", (DATA + "\\config.ini",))):
            with self.subTest(kind=kind, places=places):
                m = self.machine()
                m.host(APPDATA).joinpath("CorvexaData").mkdir()
                before = m.make_sentinel()
                common_made_here = not any(place.startswith(COMMON_DATA + "\\") for place in places)
                for place in places:
                    m.plant(place, kind)
                w = self.wizard(m)
                self.accept_and_install(w)
                self.wait_until_ended(w, 240)
                self.assertEqual(m.sentinel_state(), before)
                self.assertTrue((m.host(DEFAULT_FOLDER) / VERSION / "Corvexa.exe").is_file())
                for path, shared in ((DEFAULT_FOLDER, True), (COMMON_DATA, common_made_here), (PROGRAM_FILES, False),
                                     (DEFAULT_FOLDER + VERSION, False), (DATA, False), (DATA + "\\logs", False),
                                     (DATA + "\\config.ini", False)):
                    self.assertEqual(m.has_users_entry(path), shared, path)


if __name__ == "__main__":
    unittest.main()
