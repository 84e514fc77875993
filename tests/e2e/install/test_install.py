"""End-to-end tests of the silent install: the built setup programs run through the update
program's stand-in against temporary machine roots, checked the way a person would."""

import hashlib
import os
import pathlib
import random
import re
import signal
import subprocess
import time
import unittest
import zlib

import make_payloads
from machine import (APP_PATH_KEY, APPDATA, COMMON_DATA, COMMON_DESKTOP, DATA, INSTALL_PATH, SENTINEL, START_MENU,
                     TIMEOUT, UAC_KEY, UNINSTALL_KEY, Machine, MiB, program)

VERSION = "2.25.0.337"
CONFIG_INI = APPDATA + "\\CorvexaData\\config.ini"
EARLIER_FLAGS = b"[UPDATE]\r\nCorvexaNew=2.24.0.1\r\nCorvexaOld=2.23.0.9\r\n"
CLIENT_PROGRAMS = ("Launch", "Corvexa", "QuilletPlugin", "qor-browser-page")


def fill_payload():
    """The entries of the fill payload (make_payloads.py) and the tree they unpack to, as
    Machine.digests() gives it."""
    make_payloads.VERSION = VERSION
    entries = make_payloads.fill()
    tree = {}
    for entry in entries:
        parts = entry.name.split("/")
        for depth in range(1, len(parts)):
            tree["/".join(parts[:depth]) + "/"] = None
        tree[entry.name] = hashlib.sha256(entry.data).hexdigest()
    return entries, tree


def image_path(install_path, short_name):
    return install_path + ("Launch.exe" if short_name == "Launch" else VERSION + "\\" + short_name + ".exe")


class MachineTest(unittest.TestCase):
    def setUp(self):
        self.machine = self.use(Machine())

    def use(self, machine):
        """Makes machine the one this test checks; it is removed after the test."""
        self.addCleanup(machine.close)
        self.machine = machine
        return machine

    def all_logs(self):
        """The decoded text of every setup log of the machine (the failed run's log stays)."""
        m = self.machine
        return "".join(m.run(program("SETUPLOG"), str(log)).stdout for log in m.setup_logs())

    def assertInstalled(self, install_path=INSTALL_PATH, payload_tree=None):
        m = self.machine
        installed = m.tree(install_path)
        self.assertNotIn("Active.7z", installed)
        if payload_tree is not None:
            self.assertEqual(installed, payload_tree)
        values = m.reg_values(UNINSTALL_KEY)
        self.assertEqual(values.get("InstallPath"), install_path)
        self.assertEqual(values.get("DisplayVersion"), VERSION)
        self.assertEqual(m.reg_values(APP_PATH_KEY).get("(Default)"), install_path + "Launch.exe")


class FreshInstall(MachineTest):
    """A fresh silent install into the roaming application-data folder."""

    def test_english_install(self):
        m = self.machine
        self.assertEqual(m.update(), ("success", 0))

        staged = pathlib.Path(program("CLIENT_PAYLOAD_SOURCE"))
        expected = {}
        for path in sorted(staged.rglob("*")):
            name = path.relative_to(staged).as_posix()
            expected[name + "/" if path.is_dir() else name] = None if path.is_dir() else path.read_bytes()
        self.assertInstalled(payload_tree=expected)

        values = m.reg_values(UNINSTALL_KEY)
        self.assertEqual(values["DisplayName"], "Corvexa")
        self.assertEqual(values["UninstallString"], INSTALL_PATH + "uninst.exe")
        self.assertEqual(values["DisplayIcon"], INSTALL_PATH + "Launch.exe")
        self.assertEqual(values["Publisher"], "Corvexa Inc.")
        self.assertTrue(values["URLInfoAbout"])
        self.assertRegex(values["InstallTime"], r"^\d{12}$")
        self.assertEqual(m.reg_values("HKLM\\SOFTWARE\\Classes\\Corvexa"), {}, "only the wizard registers the URL")

        config = m.host(APPDATA + "\\CorvexaData\\config.ini").read_text()
        self.assertIn("CorvexaNew=" + VERSION, config)
        self.assertIn("CorvexaOld=", config)

        self.assertEqual(m.firewall(), {"Corvexa-" + name: image_path(INSTALL_PATH, name) for name in CLIENT_PROGRAMS})

        acl = m.acl(INSTALL_PATH)
        self.assertRegex(acl, r"ALLOW BUILTIN\\Users\s+0x10000000 .*OI CI")

        # Texts outside the ANSI code page of an English machine (1252) are logged as "?".
        log = m.setup_log()
        for line in ("*************************Begin Setup**************", "IsUserAnAdmin =1? IsSystemUACEnable=1",
                     "/S ????", "~~~Unzip7zip, res = 1", "CreateFileShortcut  /desktop res=1"):
            self.assertIn(line, log)
        self.assertNotIn("~~~InstallStep", log, "the silent sequence logs no step ids")

    def test_shortcuts_follow_the_ui_language(self):
        for language, client, uninstall, description, display in (
                (1033, "Corvexa.lnk", "Uninstall Corvexa.lnk", "Corvexa Uninstall", "Corvexa"),
                (2052, "科维萨.lnk", "卸载 科维萨.lnk", "科维萨 卸载程序", "科维萨"),
                (5124, "Corvexa.lnk", "Uninstall Corvexa.lnk", "Corvexa Uninstall", "Corvexa")):
            with self.subTest(language=language):
                m = self.use(Machine(ui_language=language))
                self.assertEqual(m.update(), ("success", 0))
                work_folder = INSTALL_PATH.rstrip("\\")
                start_menu = sorted(p.name for p in m.host(START_MENU).iterdir())
                self.assertEqual(start_menu, sorted([client, uninstall]))
                desktop = [p.name for p in m.host(COMMON_DESKTOP).iterdir() if p.suffix == ".lnk"]
                self.assertEqual(desktop, [client])
                shortcuts = {
                    START_MENU + "\\" + client: (INSTALL_PATH + "Launch.exe", "/startmenu", display),
                    START_MENU + "\\" + uninstall: (INSTALL_PATH + "uninst.exe", "", description),
                    COMMON_DESKTOP + "\\" + client: (INSTALL_PATH + "Launch.exe", "/desktop", display),
                }
                for link, (target, arguments, text) in shortcuts.items():
                    fields = m.lnk(link)
                    self.assertEqual((fields["Target"], fields["Arguments"], fields["Working folder"],
                                      fields["Description"], fields["Show command"]),
                                     (target, arguments, work_folder, text, "1 (normal)"), link)
                self.assertEqual(m.reg_values(UNINSTALL_KEY)["DisplayName"], display)
                if language == 2052:
                    log = m.setup_log()
                    self.assertIn("IsUserAnAdmin =1， IsSystemUACEnable=1", log)
                    self.assertIn("/S 静默安装", log)

    def test_without_an_update_window_the_install_still_completes(self):
        m = self.machine
        result = m.run(program("OXSETUP"), "/Silentinstall")
        self.assertEqual(result.returncode, 0)
        self.assertInstalled()
        self.assertEqual(len(m.firewall()), 4)


class SecondInstall(MachineTest):
    """Silent installs over an existing install: flags, old version folders, no duplicates."""

    def test_second_install_replaces_registration_without_duplicates(self):
        m = self.machine
        self.assertEqual(m.update(), ("success", 0))
        leftover = m.host(INSTALL_PATH) / "leftover.txt"
        leftover.write_text("not in the payload")
        self.assertEqual(m.update(), ("success", 0))
        self.assertTrue(leftover.exists(), "the silent install extracts over the existing install")
        self.assertInstalled()
        self.assertEqual(len(m.firewall()), 4)
        self.assertEqual(len([p for p in m.host(COMMON_DESKTOP).iterdir() if p.suffix == ".lnk"]), 1)

    def test_update_flags_rotate_while_config_survives(self):
        # A client holding config.ini open keeps it through the install's clean-up, so the
        # flags rotate and the folder named by CorvexaOld goes.
        m = self.machine
        self.assertEqual(m.update(), ("success", 0))
        config_path = APPDATA + "\\CorvexaData\\config.ini"
        config = m.host(config_path)
        config.write_text("[UPDATE]\nCorvexaNew=2.24.0.1\nCorvexaOld=2.23.0.9\n")
        old = m.host(INSTALL_PATH) / "2.23.0.9"
        older = m.host(INSTALL_PATH) / "2.24.0.1"
        for folder in (old, older):
            folder.mkdir()
            (folder / "Corvexa.exe").write_text("old client")

        holder = m.hold("file", config_path)
        try:
            self.assertEqual(m.update(), ("success", 0))
            text = config.read_text()
            self.assertIn("CorvexaNew=" + VERSION, text)
            self.assertIn("CorvexaOld=2.24.0.1", text)
            self.assertFalse(old.exists())
            self.assertTrue(older.exists())

            # The next install removes the folder now named by CorvexaOld; after it CorvexaOld
            # names the version folder just extracted, which the install after that keeps.
            self.assertEqual(m.update(), ("success", 0))
            self.assertIn("CorvexaOld=" + VERSION, config.read_text())
            self.assertFalse(older.exists())
            self.assertEqual(m.update(), ("success", 0))
            self.assertIn("CorvexaOld=" + VERSION, config.read_text())
            self.assertTrue((m.host(INSTALL_PATH) / VERSION / "Corvexa.exe").exists())
        finally:
            m.release(holder)


class FreeSpace(MachineTest):
    """The free-space rule: 50 MiB on the install drive, or the fixed drive with the most room."""

    def test_full_install_drive_moves_the_install(self):
        m = self.use(Machine(drives=["C=drive_c,fixed,free=%d" % (49 * MiB), "D=drive_d,fixed,free=%d" % (300 * MiB),
                                     "E=drive_e,removable,free=%d" % (900 * MiB),
                                     "F=drive_f,fixed,free=%d" % (200 * MiB)]))
        self.assertEqual(m.update(), ("success", 0))
        self.assertFalse(m.host("C:\\Users\\me\\AppData\\Roaming").joinpath("Corvexa").exists())
        self.assertInstalled("D:\\Corvexa\\")

    def test_no_drive_with_room_fails_and_changes_nothing(self):
        m = self.use(Machine(drives=["C=drive_c,fixed,free=%d" % (49 * MiB), "D=drive_d,fixed,free=%d" % (10 * MiB)]))
        before_files = self.drive_files()
        before_registry = m.reg_export()
        self.assertEqual(m.update(), ("failure", 1))
        self.assertEqual(self.drive_files(), before_files, "only the setup log may be new")
        self.assertEqual(m.reg_export(), before_registry)
        self.assertEqual(m.firewall(), {})


    def drive_files(self):
        """Files on the machine's drives, the client's data folder (the setup log) left out."""
        return {p for drive in self.machine.root.glob("drive_*") for p in drive.rglob("*")
                if p.is_file() and "CorvexaData" not in p.parts}


class Refused(MachineTest):
    """No administrator rights while User Account Control is off: nothing is installed."""

    def refused_machine(self, ui_language):
        m = self.use(Machine(ui_language=ui_language, is_admin=False))
        m.reg_add_dword(UAC_KEY, "EnableLUA", 0)
        return m

    def test_refusal_is_shown_as_a_message_box(self):
        for language, text, caption in ((2052, "请使用管理员权限安装!", "提示"),
                                        (1033, "Go to the administrator account to install!", "tip")):
            with self.subTest(language=language):
                m = self.refused_machine(language)
                self.assertEqual(m.run(program("OXSETUP")).returncode, 0)
                boxes = m.dialogs()
                self.assertEqual([(b["kind"], b["text"], b["caption"], b["buttons"]) for b in boxes],
                                 [("messagebox", text, caption, "OK")])
                self.assertFalse(m.host(INSTALL_PATH).exists())
                # The separator is a full-width comma: "?" in the log of an English machine.
                self.assertRegex(m.setup_log(), r"IsUserAnAdmin =0[，?] IsSystemUACEnable=0")

    def test_silent_refusal_is_reported_to_the_update_program(self):
        m = self.refused_machine(1033)
        self.assertEqual(m.update(), ("failure", 1))
        self.assertEqual(m.dialogs(), [])
        self.assertFalse(m.host(INSTALL_PATH).exists())
        self.assertEqual(m.reg_values(UNINSTALL_KEY), {})

    def test_administrator_with_uac_off_installs(self):
        m = self.machine
        m.reg_add_dword(UAC_KEY, "EnableLUA", 0)
        self.assertEqual(m.update(), ("success", 0))


class SecondSetupProgram(MachineTest):
    """A setup program started while another one holds the setup mutex ends at once."""

    MUTEX = "Corvexa{5A1C9E27-0D4B-4F62-9B13-7E58C2A4D0F6}"

    def test_second_program_shows_one_box_or_stays_silent(self):
        m = self.machine
        holder = m.hold("mutex", self.MUTEX)
        try:
            self.assertEqual(m.run(program("OXSETUP")).returncode, 0)
            boxes = m.dialogs()
            self.assertEqual([(b["text"], b["caption"]) for b in boxes],
                             [("The installation program is running!", "tip")])
            self.assertEqual(m.update(), ("no answer", 2))
            self.assertEqual(len(m.dialogs()), 1, "a silent second program shows nothing")
            self.assertEqual(m.setup_logs(), [], "the second program writes no log")
            self.assertFalse(m.host(INSTALL_PATH).exists())
        finally:
            m.release(holder)
        self.assertEqual(m.update(), ("success", 0))


class Payloads(MachineTest):
    """Setup programs around payloads of the tests' own."""

    def test_edge_cases_are_extracted(self):
        m = self.machine
        self.assertEqual(m.update(program("SETUP_EDGE")), ("success", 0))
        version = m.host(INSTALL_PATH + VERSION)
        self.assertEqual((version / "empty.dat").stat().st_size, 0)
        self.assertEqual((version / "deep/er/empty-too.txt").stat().st_size, 0)
        self.assertEqual((version / "deep/er/still/nested.txt").read_text(), "nested without folder entries\n")
        self.assertTrue((version / "empty-folder").is_dir())
        self.assertEqual(m.attributes(INSTALL_PATH + VERSION + "\\config\\readonly.ini") & 0x01, 0x01)
        self.assertEqual(m.attributes(INSTALL_PATH + "Launch.exe") & 0x01, 0)
        self.assertRegex(m.acl(INSTALL_PATH + VERSION + "\\deep\\er\\still"), r"ALLOW BUILTIN\\Users\s+0x10000000")

    def test_a_missing_client_program_gets_no_firewall_exception(self):
        m = self.machine
        self.assertEqual(m.update(program("SETUP_NO_PLUGIN")), ("success", 0))
        self.assertEqual(m.firewall(), {"Corvexa-" + name: image_path(INSTALL_PATH, name)
                                        for name in CLIENT_PROGRAMS if name != "QuilletPlugin"})

    def test_an_empty_payload_installs_nothing_but_registers(self):
        m = self.machine
        self.assertEqual(m.update(program("SETUP_EMPTY")), ("success", 0))
        self.assertEqual(m.tree(INSTALL_PATH), {})
        self.assertEqual(m.firewall(), {})
        self.assertEqual(m.reg_values(UNINSTALL_KEY)["InstallPath"], INSTALL_PATH)

    def test_damaged_payloads_fail_cleanly(self):
        # Cut payloads: three solid blocks, cut where each packed stream starts, where the header
        # starts after them, and one byte before each. Bloated: the last file claims 64 MiB or
        # 2^62 bytes; decoding runs out of data, and no memory is set aside for the claim.
        cuts = ["SETUP_CUT_%d%s" % (k, less) for k in range(4) for less in ("", "_1")]
        extract_error = "SzArEx_Extract Error, res = "
        cases = [("SETUP_CORRUPT", extract_error), ("SETUP_TRUNCATED", None),
                 ("SETUP_BLOATED", extract_error + "1\n"), ("SETUP_BLOATED_HUGE", extract_error + "1\n")]
        for name, line in cases + [(cut, None) for cut in cuts]:
            with self.subTest(payload=name):
                m = self.use(Machine())
                m.host(APPDATA).joinpath("CorvexaData").mkdir()
                m.host(CONFIG_INI).write_bytes(EARLIER_FLAGS)
                self.assertEqual(m.update(program(name)), ("failure", 1))
                self.assertNotIn("Active.7z", m.tree(INSTALL_PATH))
                self.assertEqual(m.reg_values(UNINSTALL_KEY), {})
                self.assertEqual(m.reg_values(APP_PATH_KEY), {})
                self.assertEqual(m.firewall(), {})
                self.assertFalse(m.host(COMMON_DESKTOP).exists() and any(m.host(COMMON_DESKTOP).glob("*.lnk")))
                self.assertEqual(m.host(CONFIG_INI).read_bytes(), EARLIER_FLAGS, "the update flags stay")
                log = m.setup_log()
                self.assertIn("~~~Unzip7zip, res = 0", log)
                if line:
                    self.assertIn(line, log)
                if name.startswith("SETUP_BLOATED"):
                    self.assertNotIn(VERSION + "/qor-browser-page.exe", m.tree(INSTALL_PATH))

    def test_an_entry_leaving_the_install_folder_is_refused(self):
        m = self.machine
        self.assertEqual(m.update(program("SETUP_TRAVERSAL")), ("failure", 1))
        self.assertFalse(m.host(APPDATA).joinpath("escaped.txt").exists())
        self.assertFalse(m.host(INSTALL_PATH).exists(), "the failed install takes back the folder it made")
        log = m.setup_log()
        self.assertIn("szEntryName = ..\\escaped.txt", log)
        self.assertIn("~~~Unzip7zip, res = 0", log)
        self.assertEqual(m.reg_values(UNINSTALL_KEY), {})


class HostileMachine(MachineTest):
    """Machines a silent install meets in the field: what is in the way is kept or reported,
    nothing outside the install folder changes, and no failure is reported as success."""

    READ_ONLY = b"00000001"


    def installed_program(self, name):
        return (pathlib.Path(program("CLIENT_PAYLOAD_SOURCE")) / name).read_bytes()

    def test_read_only_and_held_files_in_the_old_install(self):
        m = self.machine
        self.assertEqual(m.update(), ("success", 0))
        install = m.host(INSTALL_PATH)
        notes = install / "notes.txt"
        notes.write_text("the user's own")
        os.setxattr(notes, "user.winlayer.attributes", self.READ_ONLY)
        (install / "Launch.exe").write_text("an older Launch.exe")
        holder = m.hold("file", INSTALL_PATH + "Launch.exe")  # no delete sharing
        try:
            self.assertEqual(m.update(), ("success", 0))
        finally:
            m.release(holder)
        self.assertEqual(notes.read_text(), "the user's own")
        self.assertEqual((install / "Launch.exe").read_bytes(), self.installed_program("Launch.exe"))

        # A read-only file where the payload writes stops the extraction: failure is
        # reported and the earlier registration stays.
        os.setxattr(install / "uninst.exe", "user.winlayer.attributes", self.READ_ONLY)
        self.assertEqual(m.update(), ("failure", 1))
        self.assertIn("fssNewFile.good() Error, szFileAbsFullName = " + INSTALL_PATH + "uninst.exe", self.all_logs())
        self.assertEqual(m.reg_values(UNINSTALL_KEY)["InstallPath"], INSTALL_PATH)

    def test_junction_in_the_old_install_is_removed_as_a_link(self):
        # CorvexaOld names a folder of the old install that is a link to a folder outside.
        m = self.machine
        self.assertEqual(m.update(), ("success", 0))
        outside = m.host("C:\\") / "Outside"
        outside.mkdir()
        (outside / "keep.txt").write_text("outside the install")
        link = m.host(INSTALL_PATH) / "2.23.0.9"
        link.symlink_to(outside, target_is_directory=True)
        config_path = APPDATA + "\\CorvexaData\\config.ini"
        m.host(config_path).write_text("[UPDATE]\nCorvexaNew=2.24.0.1\nCorvexaOld=2.23.0.9\n")
        holder = m.hold("file", config_path)  # config.ini survives the clean-up
        try:
            self.assertEqual(m.update(), ("success", 0))
        finally:
            m.release(holder)
        self.assertFalse(os.path.lexists(link))
        self.assertEqual((outside / "keep.txt").read_text(), "outside the install")

    def test_hostile_config_ini(self):
        climbing = b"[UPDATE]\r\nCorvexaNew=2.24.0.1\r\nCorvexaOld=..\\..\\..\r\n"
        junk = bytes((i * 167 + 13) % 256 for i in range(4096))
        for name, content in (("garbage LogLevel", b"[Default]\nLogLevel=garbage\n"),
                              ("negative LogLevel", b"[Default]\nLogLevel=-7\n"),
                              ("CorvexaOld climbing out", climbing),
                              ("binary junk", junk)):
            with self.subTest(config=name):
                m = self.use(Machine())
                self.assertEqual(m.update(), ("success", 0))
                keep = m.host(APPDATA) / "keep.txt"
                keep.write_text("beside the install")
                config_path = APPDATA + "\\CorvexaData\\config.ini"
                m.host(config_path).write_bytes(content)
                holder = m.hold("file", config_path)
                try:
                    self.assertEqual(m.update(), ("success", 0))
                finally:
                    m.release(holder)
                self.assertEqual(keep.read_text(), "beside the install")
                self.assertTrue((m.host(INSTALL_PATH) / VERSION / "Corvexa.exe").exists())
                self.assertIn("~~~Unzip7zip, res = 1", self.all_logs())

    def test_recorded_install_path_longer_than_its_buffer_is_ignored(self):
        m = self.machine
        # The first 259 characters, all that the read can take, name an existing folder.
        fits = "C:\\" + "d" * 250 + "\\" + "e" * 5
        self.assertEqual(len(fits), 259)
        (m.host("C:\\") / ("d" * 250) / ("e" * 45)).mkdir(parents=True)
        (m.host("C:\\") / ("d" * 250) / ("e" * 5)).mkdir()
        m.winlayer("reg", "add", UNINSTALL_KEY, "/v", "InstallPath", "/t", "REG_SZ", "/d", fits + "e" * 40 + "\\",
                   "/f")
        self.assertEqual(m.update(), ("success", 0))
        self.assertInstalled()
        self.assertEqual(list((m.host("C:\\") / ("d" * 250) / ("e" * 5)).iterdir()), [])

    def test_install_paths_near_the_path_limit(self):
        # The read takes 259 characters with the value's terminator, so a recorded folder of
        # 258 is used: it leaves no room for the payload, and the install fails and says so.
        # Values of 259 characters and more count as unreadable: the default folder is used.
        for length, result in ((258, ("failure", 1)), (259, ("success", 0)), (260, ("success", 0)),
                               (261, ("success", 0))):
            with self.subTest(length=length):
                m = self.use(Machine())
                folder = "C:\\" + "p" * 200 + "\\" + "q" * (length - 205) + "\\"
                self.assertEqual(len(folder), length)
                (m.host("C:\\") / ("p" * 200) / ("q" * (length - 205))).mkdir(parents=True)
                m.winlayer("reg", "add", UNINSTALL_KEY, "/v", "InstallPath", "/t", "REG_SZ", "/d", folder, "/f")
                self.assertEqual(m.update(), result)
                if result[0] == "success":
                    self.assertInstalled()
                else:
                    self.assertEqual(m.reg_values(UNINSTALL_KEY)["InstallPath"], folder)
                    self.assertEqual(m.firewall(), {})


DATA = APPDATA + "\\CorvexaData"
COMMON_DATA = "C:\\ProgramData\\CorvexaData"
# Every place of a silent install over an earlier one that an ordinary user can create or
# write, made in turn a link into the sentinel folder; places that would hold one another
# go in separate rounds.
PLANTED_ROUNDS = (
    ("folder link", (DATA, COMMON_DATA, INSTALL_PATH + VERSION + "\\SkinResource")),
    ("folder link", (INSTALL_PATH,)),
    ("folder link", (INSTALL_PATH + VERSION, DATA + "\\logs", DATA + "\\Cache", COMMON_DATA + "\\html",
                     INSTALL_PATH + "Active.7z")),
    ("file link", (CONFIG_INI, INSTALL_PATH + "Active.7z", INSTALL_PATH + "uninst.exe",
                   INSTALL_PATH + VERSION + "\\Corvexa.exe")),
    ("file link", (DATA, COMMON_DATA)),
    ("hard link", (CONFIG_INI, INSTALL_PATH + "Active.7z", INSTALL_PATH + "uninst.exe",
                   INSTALL_PATH + VERSION + "\\Corvexa.exe")),
    ("hard link", (DATA, COMMON_DATA)),
    ("plain folder", (INSTALL_PATH + "Active.7z",)),
)


class PlantedLinks(MachineTest):
    """Links, file links and hard links planted by an ordinary user where the elevated setup
    works, into the machine's sentinel folder: nothing is written, deleted or granted
    through them."""

    def assertUsersEntryOnlyWhereShared(self):
        m = self.machine
        for path, shared in ((INSTALL_PATH, True), (COMMON_DATA, True), (INSTALL_PATH + VERSION, False),
                             (APPDATA, False), (DATA, False), (DATA + "\\logs", False), (CONFIG_INI, False)):
            self.assertEqual(m.has_users_entry(path), shared, path)

    def test_planted_places_of_a_silent_install_over_an_earlier_one(self):
        for kind, places in PLANTED_ROUNDS:
            with self.subTest(kind=kind, places=places):
                m = self.use(Machine())
                self.assertEqual(m.update(), ("success", 0))
                m.host(CONFIG_INI).write_bytes(EARLIER_FLAGS)
                before = m.make_sentinel()
                for place in places:
                    m.plant(place, kind)
                self.assertEqual(m.update(), ("success", 0))
                self.assertEqual(m.sentinel_state(), before)
                client = m.host(INSTALL_PATH + VERSION + "\\Corvexa.exe")
                self.assertFalse(client.is_symlink())
                shipped = pathlib.Path(program("CLIENT_PAYLOAD_SOURCE")) / VERSION / "Corvexa.exe"
                self.assertEqual(client.read_bytes(), shipped.read_bytes())
                self.assertIn("CorvexaNew=" + VERSION, m.host(CONFIG_INI).read_text())
                self.assertUsersEntryOnlyWhereShared()

    def test_corvexa_old_deletes_only_a_real_earlier_version_folder(self):
        for old, planted in (("2.23.0.9", "folder"), ("2.23.0.9", "folder link"), ("j\\Victim", "link part")):
            with self.subTest(old=old, planted=planted):
                m = self.use(Machine())
                self.assertEqual(m.update(), ("success", 0))
                before = m.make_sentinel()
                install = m.host(INSTALL_PATH)
                if planted == "folder":
                    (install / old).mkdir()
                    (install / old / "old.txt").write_text("old client")
                elif planted == "folder link":
                    m.plant(INSTALL_PATH + old, "folder link")
                else:
                    (m.host(SENTINEL) / "Victim").mkdir()
                    (install / "j").symlink_to(m.host(SENTINEL), target_is_directory=True)
                    before = m.sentinel_state()
                m.host(CONFIG_INI).write_text("[UPDATE]\nCorvexaNew=2.24.0.1\nCorvexaOld=%s\n" % old)
                holder = m.hold("file", CONFIG_INI)  # config.ini survives the clean-up
                try:
                    self.assertEqual(m.update(), ("success", 0))
                finally:
                    m.release(holder)
                self.assertEqual(m.sentinel_state(), before)
                self.assertFalse(os.path.lexists(install / old) and planted != "link part")
                self.assertTrue((install / VERSION / "Corvexa.exe").exists())


class Racing(MachineTest):
    """An ordinary user racing the setup: each folder it creates (below the roaming and the
    all-users application-data folders) and config.ini are swapped for a link or hard link
    into the sentinel as soon as they appear."""

    def test_the_users_entry_never_lands_outside(self):
        for road in ("fresh", "over an earlier install"):
            with self.subTest(road=road):
                m = self.use(Machine())
                if road != "fresh":
                    self.assertEqual(m.update(), ("success", 0))
                before = m.make_sentinel()
                racer = subprocess.Popen([program("RACER"), SENTINEL, APPDATA, "C:\\ProgramData"], env=m.env,
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
                try:
                    self.assertEqual(racer.stdout.readline().strip(), "watching")
                    m.update()  # the race may make it fail; what matters is where the rights went
                finally:
                    m.release(racer)
                self.assertEqual(m.sentinel_state(), before)


class InstalledPrograms(MachineTest):
    """The installed programs started through the layer the way the shortcuts and the uninstall
    entry start them, after a silent install (extraction leaves them without host execute bits)."""

    def setUp(self):
        super().setUp()
        self.assertEqual(self.machine.update(), ("success", 0))

    def test_the_desktop_shortcut_starts_the_client(self):
        m = self.machine
        temp = m.root / "tmp"
        temp.mkdir()
        m.env.update(QT_QPA_PLATFORM="offscreen", TMPDIR=str(temp))
        shortcut = m.lnk(COMMON_DESKTOP + "\\Corvexa.lnk")
        # The client inherits the output of Launch.exe and keeps it open: a file, not a pipe.
        with open(m.root / "run.out", "w+") as output:
            subprocess.run([program("WINLAYER"), "run", shortcut["Target"], shortcut["Arguments"]], env=m.env,
                           stdout=output, stderr=subprocess.STDOUT, timeout=TIMEOUT)
            output.seek(0)
            self.assertIn("exit code 0", output.read())
        self.assertEqual(m.host(INSTALL_PATH + "Launch.args").read_text(), "/desktop\n")

        client = m.host(image_path(INSTALL_PATH, "Corvexa"))
        started = self.wait_for(lambda: self.processes_of(client))
        self.assertEqual(len(started), 1)
        pid, arguments = started[0]
        self.addCleanup(self.end, pid, signal.SIGKILL)
        self.assertEqual(arguments, ["/desktop"])
        log = m.host(APPDATA + "\\CorvexaData\\logs\\client.log")
        running = "[%d] <200> event loop running" % pid
        self.assertTrue(self.wait_for(lambda: log.exists() and running in log.read_text()), "the client did not run")
        self.end(pid, signal.SIGTERM)
        self.assertIn("[%d] <200> quit requested by signal" % pid, log.read_text())

    def test_the_uninstall_entry_starts_uninst(self):
        m = self.machine
        uninstall = m.reg_values(UNINSTALL_KEY)["UninstallString"]
        self.assertIn("exit code 0", m.winlayer("run", uninstall))
        self.assertEqual(m.host(INSTALL_PATH + "uninst.ran").read_text(), "\n")

    @staticmethod
    def wait_for(condition, seconds=60):
        """The condition's first true answer within the time, else its last answer."""
        deadline = time.monotonic() + seconds
        while True:
            answer = condition()
            if answer or time.monotonic() > deadline:
                return answer
            time.sleep(0.05)

    def end(self, pid, how):
        """Signals the process and waits until it is gone."""
        try:
            os.kill(pid, how)
        except ProcessLookupError:
            return
        self.wait_for(lambda: self.gone(pid))

    @staticmethod
    def gone(pid):
        """True once the process has ended (a zombie has)."""
        try:
            return pathlib.Path("/proc/%d/stat" % pid).read_text().rsplit(")", 1)[1].split()[0] == "Z"
        except OSError:
            return True

    @staticmethod
    def processes_of(executable):
        """(pid, arguments) of the running processes of an executable."""
        found = []
        for entry in pathlib.Path("/proc").iterdir():
            try:
                if entry.name.isdigit() and pathlib.Path(os.readlink(entry / "exe")) == executable:
                    arguments = (entry / "cmdline").read_bytes().split(b"\0")[1:-1]
                    found.append((int(entry.name), [a.decode() for a in arguments]))
            except OSError:
                continue
        return found


class FullDrive(MachineTest):
    """The install drive fills during the extraction (a drive with a size in machine.ini): the
    failure reaches the update program, the log says where, the folder the run made goes;
    a larger drive then takes it."""

    # C: has too little room, so the install goes to D:, the fixed drive with the most room;
    # the setup log stays on C:.
    C_DRIVE = "C=drive_c,fixed,free=%d" % (49 * MiB)
    INSTALL = "D:\\Corvexa\\"

    def test_full_drive_fails_where_it_filled_and_a_larger_drive_installs(self):
        m = self.use(Machine(drives=[self.C_DRIVE, "D=drive_d,fixed,size=56MiB"]))
        m.host(APPDATA).joinpath("CorvexaData").mkdir()
        m.host(CONFIG_INI).write_bytes(EARLIER_FLAGS)
        _, expected = fill_payload()

        self.assertEqual(m.update(program("SETUP_FILL")), ("failure", 1))
        log = m.setup_log()
        self.assertIn("~~~Unzip7zip, res = 0", log)
        # Each file is logged before it is written; the last one named is where the drive filled.
        # 56 MiB hold the temporary archive, the client's five small files and 27 parts of 2 MiB.
        named = re.findall(r"(D:\\Corvexa\\\S+) D:\\Corvexa\\", log)
        self.assertEqual(named[-1], self.INSTALL + VERSION + "\\data\\part27.bin")
        self.assertIn("~~~Update rolled back: 0 old files restored, 2 added files and 1 added folders removed", log)
        # The install folder was made by this run: it goes with everything written into it.
        self.assertFalse(m.host(self.INSTALL).exists())
        self.assertEqual(m.reg_values(UNINSTALL_KEY), {})
        self.assertEqual(m.reg_values(APP_PATH_KEY), {})
        self.assertEqual(m.firewall(), {})
        self.assertEqual(m.host(CONFIG_INI).read_bytes(), EARLIER_FLAGS)

        # What the failed run left takes room: the drive needs 50 MiB free beside it.
        m.set_drives([self.C_DRIVE, "D=drive_d,fixed,size=120MiB"])
        self.assertEqual(m.update(program("SETUP_FILL")), ("success", 0))
        self.assertInstalled(self.INSTALL)
        self.assertEqual(m.digests(self.INSTALL), expected)
        self.assertIn("CorvexaNew=" + VERSION, m.host(CONFIG_INI).read_text())


class Killed(MachineTest):
    """The setup program killed (SIGKILL) at random moments of its extraction, on a fresh machine
    and over an install: the registry stays as the run found it, and the next run installs the
    whole payload. KILL_SEED in the environment repeats the moments of an earlier run."""

    def test_killed_extractions_change_no_registration_and_a_rerun_completes(self):
        seed = int(os.environ.get("KILL_SEED") or random.SystemRandom().randrange(1 << 32))
        print("\nkill moments drawn with KILL_SEED=%d" % seed)
        moments = random.Random(seed)
        entries, expected = fill_payload()
        # A moment is the start of writing one of these; the last block's four files are left
        # out, so the kill comes while the extraction still has work to do.
        targets = ["Active.7z"] + [e.name for e in entries if e.data][:-4]
        m = self.machine
        for phase in ("fresh machine", "over the install"):
            for kill in range(2):
                self.kill_during_extraction(moments, targets, "%s, kill %d" % (phase, kill + 1))
            result = m.run(program("SETUP_FILL"), "/Silentinstall", check=False)
            self.assertEqual(result.returncode, 0)
            self.assertInstalled()
            self.assertEqual(m.digests(INSTALL_PATH), expected)
            self.assertEqual(len(m.firewall()), 4)

    def kill_during_extraction(self, moments, targets, what):
        """Starts the setup program and kills it when it starts writing a randomly drawn file;
        a kill that comes after the extraction ended does not count and is drawn again."""
        m = self.machine
        install = m.host(APPDATA) / "Corvexa"
        for _ in range(10):
            target = moments.choice(targets)
            path = install.joinpath(*target.split("/"))
            before_file = self.state(path)
            before = (m.reg_export(), m.firewall(), self.config_bytes())
            setup = subprocess.Popen([program("SETUP_FILL"), "/Silentinstall"], env=m.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                deadline = time.monotonic() + TIMEOUT
                while setup.poll() is None and self.state(path) == before_file and time.monotonic() < deadline:
                    time.sleep(0.002)
                setup.send_signal(signal.SIGKILL)
            finally:
                setup.wait(timeout=TIMEOUT)
            # The temporary archive lives exactly as long as the extraction.
            if setup.returncode != -signal.SIGKILL or not (install / "Active.7z").exists():
                print("%s: at %s, not inside the extraction; drawn again" % (what, target))
                continue
            print("%s: killed when %s was being written" % (what, target))
            self.assertEqual((m.reg_export(), m.firewall(), self.config_bytes()), before, what)
            return
        self.fail("%s: no kill landed in the extraction in 10 attempts" % what)

    @staticmethod
    def state(path):
        """What tells that the setup program started writing a file: its identity and change time."""
        try:
            st = path.stat()
            return st.st_ino, st.st_mtime_ns, st.st_size
        except FileNotFoundError:
            return None

    def config_bytes(self):
        path = self.machine.host(APPDATA).joinpath("CorvexaData", "config.ini")
        return path.read_bytes() if path.exists() else None


def drive_use(folder):
    """What the files below a host folder take on a drive of the layer: whole 4 KiB clusters."""
    used = 0
    for path in pathlib.Path(folder).rglob("*"):
        if path.is_file() and not path.is_symlink():
            used += (path.stat().st_size + 4095) // 4096 * 4096
    return used


class EarlierInstall(MachineTest):
    """An earlier install of the client with content of its own: files the update replaces (one
    of them hidden), files it does not hold, a read-only one among them, and an older version
    folder; snapshot() is everything of it a rollback must give back."""

    BOOKKEEPING = ("OXSetup.journal", "OXSetup.old", "OXSetup.new")

    def setUp(self):
        super().setUp()
        self.make_earlier_install()

    def make_earlier_install(self):
        m = self.machine
        self.assertEqual(m.update(), ("success", 0))
        install = m.host(INSTALL_PATH)
        self.install = install
        (install / "Launch.exe").write_bytes(b"an earlier Launch.exe")
        (install / VERSION / "Corvexa.exe").write_bytes(b"an earlier client")
        os.setxattr(install / VERSION / "Corvexa.exe", "user.winlayer.attributes", b"00000022")
        data = install / VERSION / "data"
        data.mkdir()
        for i in (1, 30):
            (data / ("part%02d.bin" % i)).write_bytes(b"earlier part %d" % i)
        (data / "earlier-only.bin").write_bytes(b"the update does not hold this")
        (install / "notes.txt").write_text("the user's own")
        os.setxattr(install / "notes.txt", "user.winlayer.attributes", b"00000001")
        (install / "2.24.0.1").mkdir()
        (install / "2.24.0.1" / "client.dll").write_bytes(b"an older version")
        self.before = self.snapshot()

    def snapshot(self):
        """Names below the install folder with their bytes' digest and stored attributes."""
        state = {}
        for path in sorted(self.install.rglob("*")):
            name = path.relative_to(self.install).as_posix()
            try:
                attributes = os.getxattr(path, "user.winlayer.attributes", follow_symlinks=False)
            except OSError:
                attributes = None
            digest = None if path.is_dir() else hashlib.sha256(path.read_bytes()).hexdigest()
            state[name + ("/" if path.is_dir() else "")] = (digest, attributes)
        return state


    def last_log(self):
        m = self.machine
        return m.run(program("SETUPLOG"), str(max(m.setup_logs(), key=os.path.getmtime))).stdout

    def assertUpdated(self):
        """The update's files in place, the earlier ones it does not hold kept, no bookkeeping left."""
        make_payloads.VERSION = VERSION
        entries = make_payloads.update()
        for entry in entries:
            self.assertEqual(self.install.joinpath(*entry.name.split("/")).read_bytes(), entry.data, entry.name)
        for kept in ("notes.txt", VERSION + "/data/earlier-only.bin", "2.24.0.1/client.dll",
                     VERSION + "/SkinResource/"):
            self.assertIn(kept, self.snapshot())
        for name in self.BOOKKEEPING:
            self.assertFalse(os.path.lexists(self.install / name), name)


class FailedUpdate(EarlierInstall):
    """A silent update over an earlier install that fails part-way: the install folder is as it
    was before, the update program hears of the failure, the log says what was restored, and
    an update with room afterwards succeeds."""

    def test_a_failed_update_leaves_the_earlier_install(self):
        archive = os.path.getsize(pathlib.Path(program("SETUP_UPDATE")).parent.parent / "payloads" / "update.7z")
        drive_c = self.machine.root / "drive_c"
        # The first block's data is 56 MiB, the second's 8.
        cases = (
            ("the drive fills in the first block", "SETUP_UPDATE", 52 * MiB, None, range(0, 28)),
            ("the drive fills in a later block", "SETUP_UPDATE", archive + 61 * MiB, None, range(28, 32)),
            ("a file is held without sharing", "SETUP_UPDATE", None, VERSION + "\\data\\part30.bin",
             "fssNewFile.good() Error, szFileAbsFullName = " + INSTALL_PATH + VERSION + "\\data\\part30.bin"),
            ("a later block is damaged", "SETUP_UPDATE_DAMAGED", None, None, "SzArEx_Extract Error, res = "),
        )
        m = self.machine
        for what, setup, free, held, logged in cases:
            with self.subTest(what):
                if free is not None:
                    m.set_drives(["C=drive_c,fixed,size=%d" % (drive_use(drive_c) + free)])
                holder = m.hold("alone", INSTALL_PATH + held) if held else None
                try:
                    self.assertEqual(m.update(program(setup)), ("failure", 1))
                finally:
                    if holder:
                        m.release(holder)
                m.set_drives(["C=drive_c,fixed"])
                self.assertEqual(self.snapshot(), self.before)
                log = self.last_log()
                self.assertIn("~~~Unzip7zip, res = 0", log)
                self.assertRegex(log, r"~~~Update rolled back: [1-9]\d* old files restored")
                if isinstance(logged, range):
                    # Each file is logged before it is written: the last one named is where it filled.
                    self.assertIn(int(re.findall(r"\\data\\part(\d\d)\.bin ", log)[-1]), logged)
                else:
                    self.assertIn(logged, log)
                self.assertEqual(m.reg_values(UNINSTALL_KEY)["InstallPath"], INSTALL_PATH)
        self.assertEqual(m.update(program("SETUP_UPDATE")), ("success", 0))
        self.assertUpdated()

    def test_a_file_held_sharing_writes_is_written_over_and_restored(self):
        # Another program keeps the file from being moved, not from being written: the update
        # writes over it, and a failed one writes the old bytes back.
        m = self.machine
        held = INSTALL_PATH + VERSION + "\\Corvexa.exe"
        holder = m.hold("file", held)
        try:
            self.assertEqual(m.update(program("SETUP_UPDATE_DAMAGED")), ("failure", 1))
            self.assertEqual(self.snapshot(), self.before)
            self.assertEqual(m.update(program("SETUP_UPDATE")), ("success", 0))
        finally:
            m.release(holder)
        self.assertUpdated()


class KilledUpdate(EarlierInstall):
    """A silent update killed at several moments of its extraction leaves its journal; the
    next run rolls the update back before it does anything else."""

    def test_the_next_run_rolls_a_killed_update_back_first(self):
        m = self.machine
        # Moments that come while much of the extraction is still ahead: the first new file
        # written under its own name, the first old file set aside, new files placed in the
        # first block.
        data = self.install / VERSION / "data"
        moments = (self.install / "OXSetup.new" / "1", self.install / "OXSetup.old" / "Launch.exe",
                   data / "part10.bin", data / "part20.bin")
        for moment in moments:
            with self.subTest(moment=moment.relative_to(self.install).as_posix()):
                setup = subprocess.Popen([program("SETUP_UPDATE"), "/Silentinstall"], env=m.env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    deadline = time.monotonic() + TIMEOUT
                    while setup.poll() is None and not moment.exists() and time.monotonic() < deadline:
                        time.sleep(0.001)
                    setup.send_signal(signal.SIGKILL)
                finally:
                    setup.wait(timeout=TIMEOUT)
                self.assertEqual(setup.returncode, -signal.SIGKILL, "killed inside the extraction")
                self.assertTrue((self.install / "OXSetup.journal").exists())
                # The next run fails itself (a damaged block): what it leaves is the earlier install.
                self.assertEqual(m.update(program("SETUP_UPDATE_DAMAGED")), ("failure", 1))
                self.assertEqual(self.snapshot(), self.before)
                self.assertIn("~~~An interrupted update is rolled back: " + INSTALL_PATH.rstrip("\\"),
                              self.all_logs())
        self.assertEqual(m.update(program("SETUP_UPDATE")), ("success", 0))
        self.assertUpdated()


class PlantedJournal(EarlierInstall):
    """A journal and set-aside folders planted by an ordinary user into the sentinel folder:
    nothing outside the install folder changes, and the update then succeeds."""

    @staticmethod
    def record(kind, path):
        body = ("%s %s" % (kind, path)).encode()
        return b"%08x " % zlib.crc32(body) + body + b"\n"

    def plant_round(self, round_name):
        m = self.machine
        install = self.install
        sentinel = m.host(SENTINEL)
        header = b"OXSetup update journal 1\n"
        journal = install / "OXSetup.journal"
        if round_name == "journal is a file link":
            journal.symlink_to(sentinel / "keep.txt")
        elif round_name == "journal is a hard link":
            os.link(sentinel / "keep.txt", journal)
        elif round_name == "names outside the folder":
            journal.write_bytes(header + self.record("F", "..\\..\\..\\..\\..\\Sentinel") +
                                self.record("A", "C:\\Sentinel\\keep.txt") + self.record("F", "2.24.0.1"))
        elif round_name == "set-aside folder is a link":
            journal.write_bytes(header)
            (install / "OXSetup.old").symlink_to(sentinel, target_is_directory=True)
        elif round_name == "set-aside files are links":
            journal.write_bytes(header)
            aside = install / "OXSetup.old" / VERSION
            aside.mkdir(parents=True)
            (aside / "Corvexa.exe").symlink_to(sentinel / "keep.txt")
            (aside / "html").symlink_to(sentinel / "html", target_is_directory=True)
        elif round_name == "a recorded folder through a link":
            journal.write_bytes(header + self.record("F", "j\\html") + self.record("A", "j\\keep.txt"))
            (install / "j").symlink_to(sentinel, target_is_directory=True)

    def test_planted_journals_change_nothing_outside(self):
        rounds = ("journal is a file link", "journal is a hard link", "names outside the folder",
                  "set-aside folder is a link", "set-aside files are links", "a recorded folder through a link")
        for round_name in rounds:
            with self.subTest(round_name):
                self.use(Machine())
                self.make_earlier_install()
                m = self.machine
                sentinel = m.make_sentinel()
                self.plant_round(round_name)
                self.assertEqual(m.update(program("SETUP_UPDATE")), ("success", 0))
                self.assertEqual(m.sentinel_state(), sentinel)
                self.assertUpdated()
                self.assertIn("2.24.0.1/client.dll", self.snapshot())


if __name__ == "__main__":
    unittest.main()
