#!/usr/bin/env python3
"""One install through the wizard, for run_bench.sh: starts SETUP without arguments,
offscreen, on a fresh temporary machine (as the wizard tests do), ticks the agreement,
clicks Install and times from the click (the button's release posted) until the window
shows the success page (looked at once the extraction is over, so that taking pictures does
not slow the install). Then the wizard ends by itself (its finish timer tries the installed
Launch.exe, which in the benchmark payload is no program, and closes the window) and the
install folder is compared with REFERENCE, 7zz's extraction of the same payload.

    wizard_install.py SETUP REFERENCE      (programs from WINLAYER and SKINSHOT)

Prints "wall user sys peakKiB": seconds from the click to the success page, and the user and
system seconds and peak memory of the whole setup process.
"""

import os
import pathlib
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e" / "wizard"))

from wizard import TITLE, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, Machine, Skin, Wizard, lparam, program, \
    stop_machine_processes  # noqa: E402

import picture  # noqa: E402

PROGRAM_FILES = "C:\\Program Files (x86)"
INSTALL_FOLDER = PROGRAM_FILES + "\\Corvexa\\"
TIMEOUT = 900


def success_shown(machine, shot, success):
    """Whether the window shows the success page; a few rows are looked at first, so that a
    progress page is told apart quickly and the polling stays fine-grained."""
    result = subprocess.run([program("WINLAYER"), "capture", TITLE, str(shot), "5"], env=machine.env,
                            capture_output=True)
    if result.returncode != 0:
        return False
    shown = picture.read(shot)
    if shown.size != success.size:
        return False
    for y in range(success.height // 6, success.height, success.height // 6):
        if shown.differences(success, (0, y, success.width, y + 1))[0]:
            return False
    return shown.differences(success)[0] == 0


def check(began, w):
    if time.monotonic() - began > TIMEOUT or w.process.poll() is not None:
        raise RuntimeError("no success page")


def wait_for_exit(pid):
    """The setup process's resource use once it has ended by itself."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        ended, status, usage = os.wait4(pid, os.WNOHANG)
        if ended == pid:
            if status != 0:
                raise RuntimeError("the wizard ended with status %d" % status)
            return usage
        time.sleep(0.05)
    raise RuntimeError("the wizard did not end after its success page")


def main():
    setup, reference = sys.argv[1], sys.argv[2]
    success = Skin.picture("en_us", "success")
    machine = Machine()
    try:
        w = Wizard(machine, setup=setup)
        try:
            w.click("OptReadProtocol")
            archive = machine.host(PROGRAM_FILES) / "Corvexa" / "Active.7z"
            x, y = w.point("BtnStartInstall", "ready")
            w.post(WM_LBUTTONDOWN, MK_LBUTTON, lparam(x, y))
            began = time.monotonic()
            w.post(WM_LBUTTONUP, 0, lparam(x, y))
            # Pictures cost the window's thread (and the machine) work, so they are taken only
            # once the payload's copy in the install folder is gone again: the extraction is
            # over and the last steps remain. Until then a look at the folder suffices.
            seen = False
            while not seen or archive.exists():
                seen = seen or archive.exists()
                check(began, w)
                time.sleep(0.01)
            shot = machine.root / "install.png"
            while not success_shown(machine, shot, success):
                check(began, w)
            wall = time.monotonic() - began
            usage = wait_for_exit(w.process.pid)
        finally:
            w.close()
        installed = machine.host(INSTALL_FOLDER)
        if subprocess.run(["diff", "-r", "-q", str(installed), reference], stdout=subprocess.DEVNULL).returncode:
            raise RuntimeError("the install folder differs from 7zz's output")
        print("%.3f %.2f %.2f %d" % (wall, usage.ru_utime, usage.ru_stime, usage.ru_maxrss))
    finally:
        stop_machine_processes(machine)
        machine.close()


if __name__ == "__main__":
    main()
