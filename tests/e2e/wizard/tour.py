#!/usr/bin/env python3
"""Walks through the wizard as a person would and keeps a picture of every page it passes.

    tour.py install OUTDIR [LANGUAGE]   a default install: start page, agreement ticked,
                                        Install, progress, success; on a display of its own
                                        (Xvfb) with real pointer clicks (xdotool)
    tour.py pages OUTDIR                every page in both languages (start, path panel,
                                        agreement, progress, success, a failure, both
                                        notices), offscreen, for the README

Pictures are the running window's own (`winlayer capture`), named
<language>-<step>-<page>.png (install) or wizard-<language>-<page>.png (pages). Programs come from OXSETUP, WINLAYER, SKINSHOT, SETUPLOG,
UPDATER and IDLE_STANDIN in the environment; each walk runs on a temporary machine.
"""

import pathlib
import shutil
import subprocess
import sys
import time

import display
from wizard import REST, UI_LANGUAGE, Machine, Skin, Wizard, program, stop_machine_processes

UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa"


class Walk:
    """One wizard on a fresh machine; `keep` saves what the window shows under a page's name."""

    def __init__(self, out, language, screen=None, prepare=None, numbered=False, **machine_settings):
        self.out, self.language, self.step, self.numbered = pathlib.Path(out), language, 0, numbered
        self.machine = Machine(ui_language=UI_LANGUAGE[language], **machine_settings)
        self.extra = (prepare or (lambda m: None))(self.machine)
        self.screen = screen
        self.wizard = Wizard(self.machine, language, display=screen)

    def click(self, control, page):
        if not self.screen:
            return self.wizard.click(control, page)
        x, y, _, _ = Wizard.wait(lambda: self.screen.window("Corvexa"), "the X window")
        cx, cy = self.wizard.point(control, page)
        self.screen.click(x + cx, y + cy)
        self.screen.move(x + REST[0], y + REST[1])

    def keep(self, page, region=None, timeout=120):
        shown = self.wizard.wait_for_page(page, timeout=timeout, region=region)
        self.step += 1
        name = "%s-%d-%s" % (self.language, self.step, page) if self.numbered else "wizard-%s-%s" % (self.language, page)
        path = self.out / (name + ".png")
        shown.save(path)
        print(path)
        return shown

    def close(self):
        self.wizard.close()
        stop_machine_processes(self.machine)
        self.machine.close()


def above(language, page, control):
    return 0, 0, 480, Skin.place(language, page, control)[1]


def default_install(walk):
    language = walk.language
    walk.keep("start")
    walk.click("OptReadProtocol", "start")
    walk.keep("ready")
    walk.click("BtnStartInstall", "ready")
    walk.keep("progress", region=above(language, "progress", "LabelProgress"))
    walk.keep("success")
    walk.wizard.ended(120)


def all_pages(out):
    def running_client(m):
        client = m.root / "Corvexa.exe"
        shutil.copy(program("IDLE_STANDIN"), client)
        started = subprocess.Popen([str(client)], env=m.env)
        Wizard.wait(lambda: "Corvexa.exe" in m.winlayer("ps"), "the client stand-in")
        return started

    def newer_version(m):
        m.winlayer("reg", "add", UNINSTALL_KEY, "/v", "DisplayVersion", "/d", "2.25.0.338", "/f")

    for language in UI_LANGUAGE:
        walks = []
        try:
            walk = Walk(out, language)
            walks.append(walk)
            walk.keep("start")
            walk.click("OptCustomInstall", "start")
            walk.keep("pathpanel")
            walk.click("OptCustomInstall", "pathpanel")
            walk.click("BtnProtocol", "start")
            walk.keep("agreement", region=above(language, "agreement", "EditProtocol"))
            walk.click("BtnReadProtocolContinue", "agreement")
            walk.keep("ready")
            walk.click("BtnStartInstall", "ready")
            walk.keep("progress", region=above(language, "progress", "LabelProgress"))
            walk.keep("success")

            walk = Walk(out, language, system=["Version=6.0.6002"])
            walks.append(walk)
            walk.click("OptReadProtocol", "start")
            walk.click("BtnStartInstall", "ready")
            walk.keep("oldsystem")

            walk = Walk(out, language, prepare=newer_version)
            walks.append(walk)
            walk.keep("newer")

            walk = Walk(out, language, prepare=running_client)
            walks.append(walk)
            walk.keep("running")
            walk.extra.kill()
            walk.extra.wait()
        finally:
            for walk in walks:
                walk.close()


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("install", "pages"):
        print(__doc__, file=sys.stderr)
        return 2
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    if sys.argv[1] == "pages":
        all_pages(out)
        return 0
    language = sys.argv[3] if len(sys.argv) > 3 else "en_us"
    screen = display.VirtualDisplay()
    walk = None
    try:
        walk = Walk(out, language, screen=screen, numbered=True)
        default_install(walk)
        time.sleep(0.5)
        print("installed into %s" % walk.machine.reg_values(UNINSTALL_KEY).get("InstallPath"))
    finally:
        if walk:
            walk.close()
        screen.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
