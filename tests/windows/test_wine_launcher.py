"""The Windows Corvexa.exe under Wine (fresh prefixes, no display; the 32-bit build in the
32-bit Wine tree): it runs its event
loop and writes its client log, a second start forwards "raise_window_noop" to the first copy
and ends with 0, a crash leaves a minidump and the crash report, links planted in the data
folder lead nowhere, and with a Chinese user interface the translator answers in Chinese.

The client is the Windows payload's version folder, copied into the prefix as it is
installed: Corvexa.exe with its Qt libraries, platforms\\qwindows.dll, framework.dll,
crashhandler.dll and SkinResource\\. Started with CORVEXA_TEST_CONTROL=1, it takes the test
control's commands (files dropped into CorvexaData\\control\\<pid>\\).

Environment (from CTest): WINDOWS_BUILD (build-win/x86_64 or build-win/i686), WINE32_ROOT.
Exits with 77 (skipped) where the build's programs cannot run here."""
import json
import os
import pathlib
import re
import shutil
import sys
import time
import unittest

from wine import WinePrefix, end, missing

WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"
VERSION = "2.25.0.337"
CLIENT = "C:\\Corvexa\\" + VERSION + "\\Corvexa.exe"
INITED = "Application inited " + VERSION


def wait(condition, what, timeout=120, interval=0.2):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError("timed out waiting for " + what)


class Client:
    """A prefix holding the client, and its data folder on the host."""

    def __init__(self, locale="C.UTF-8"):
        self.wine = WinePrefix(locale=locale)
        shutil.copytree(WINDOWS / "client" / VERSION, self.wine.drive_c() / "Corvexa" / VERSION)
        stdout, _ = self.wine.run("cmd", "/c", "echo %APPDATA%")
        self.data = self.wine.host(stdout.strip() + "\\CorvexaData")
        self.wine.env["CORVEXA_TEST_CONTROL"] = "1"

    def close(self):
        self.wine.close()

    def log(self):
        try:
            return (self.data / "logs" / "client.log").read_text("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def start(self):
        process = self.wine.start(CLIENT)
        wait(lambda: INITED in self.log(), "the client log's start line")
        return process

    def send(self, text):
        """Drops a command for the running client (written under another name, then renamed)."""
        folder = wait(lambda: next((self.data / "control").glob("*"), None), "the client's control folder")
        (folder / "next.part").write_text(text, "utf-8")
        (folder / "next.part").rename(folder / "next.cmd")

    def command(self, text, answer):
        """Sends a command and gives the rest of the log line that answers it."""
        self.send(text)
        pattern = re.compile("control: " + re.escape(answer) + "(.*)")
        return wait(lambda: next((m.group(1) for m in map(pattern.search, self.log().splitlines()) if m), None),
                    "the answer to '%s'" % text)

    def store(self, index):
        path = self.data / ("store%d.ini" % index)
        return path.read_text("utf-8") if path.exists() else ""

    def reports(self):
        path = self.data / "logs" / "reports.jsonl"
        return [json.loads(line) for line in path.read_text("utf-8").splitlines()] if path.exists() else []


class WineLauncher(unittest.TestCase):
    def client(self, locale="C.UTF-8"):
        client = Client(locale)
        self.addCleanup(client.close)
        return client

    def start(self, client):
        process = client.start()
        self.addCleanup(end, process)
        return process

    def test_first_copy_runs_and_a_second_start_forwards_to_it(self):
        client = self.client()
        first = self.start(client)
        # The control's answer comes from the GUI thread: the event loop runs.
        self.assertEqual(client.command("stylesheet", "stylesheet = "), "/* Corvexa light skin: common style sheet */")
        self.assertEqual(client.log().count(INITED), 1)

        stdout, code = client.wine.run(CLIENT, check=False)
        self.assertEqual(code, 0)
        wait(lambda: "main window raised" in client.log(), "the first copy to raise its window")
        self.assertEqual(client.log().count(INITED), 1, "the second start ran as a first copy")
        self.assertIsNone(first.poll())

        client.send("quit")
        self.assertEqual(first.wait(timeout=120), 0)

    def test_a_crash_leaves_a_minidump_and_the_report(self):
        client = self.client()
        client.data.mkdir(parents=True, exist_ok=True)
        (client.data / "store0.ini").write_text("[TestCrash]\nCorvexa=1\n[TestCrashCrash]\nCorvexa=1\n", "utf-8")
        process = self.start(client)
        self.assertNotEqual(process.wait(timeout=300), 0)

        dumps = list((client.data / "dumps").glob("Corvexa_*.dmp"))
        self.assertEqual(len(dumps), 1, dumps)
        self.assertEqual(dumps[0].read_bytes()[:4], b"MDMP")
        self.assertIn("Status=1", client.store(1))
        self.assertIn("ProName=Corvexa", client.store(1))
        events = [r for r in client.reports() if r.get("name") == "ReportEvent"]
        self.assertEqual([(e["event"], e["json"], e["type"]) for e in events],
                         [("DM1002", '{"description":"Corvexa"}', 1)])
        self.assertIn("TestCrashCrash]\nCorvexa=0", client.store(0).replace("\r", ""))

    def test_links_planted_in_the_data_folder_lead_nowhere(self):
        """Links of the host's file system in the dump folder's place and in the work folder.
        Wine opens through such links even when asked not to and cannot delete one as a link,
        so the launcher leaves them alone: nothing is written or deleted where they point."""
        client = self.client()
        outside = client.wine.drive_c() / "outside"
        (outside / "work").mkdir(parents=True)
        (outside / "work" / "keep.txt").write_text("x", "utf-8")
        (outside / "dumps").mkdir()
        (client.data / "work").mkdir(parents=True)
        os.symlink(outside / "dumps", client.data / "dumps")
        os.symlink(outside / "work", client.data / "work" / "swapped")
        (client.data / "store0.ini").write_text("[TestCrash]\nCorvexa=1\n[TestCrashCrash]\nCorvexa=1\n", "utf-8")
        process = self.start(client)
        self.assertNotEqual(process.wait(timeout=300), 0)

        self.assertEqual(list((outside / "dumps").iterdir()), [])
        self.assertEqual((outside / "work" / "keep.txt").read_text("utf-8"), "x")

    def test_a_chinese_user_interface_gets_the_chinese_translation(self):
        client = self.client("zh_CN.UTF-8")
        self.start(client)
        self.assertEqual(client.command("translate PATROL_WIN_NAME", "translate PATROL_WIN_NAME = "), "科维萨巡课")


if __name__ == "__main__":
    if missing():
        print("skipped: " + missing())
        sys.exit(77)
    unittest.main(verbosity=2)
