#!/usr/bin/env python3
"""Times the setup wizard as a person meets it, over whole processes on fresh machines:

  start    from starting OXSetup until its window gives a picture of the start page
  install  from the click on Install (the button's release posted) until the window shows
           the progress page

    wizard_bench.py [RUNS]      (programs from OXSETUP, WINLAYER, SKINSHOT, SETUPLOG, UPDATER)

Pictures come from `winlayer capture`, polled as fast as it answers (one capture is the
resolution, a few milliseconds on an idle machine). Prints each run and min/median/max.
"""

import pathlib
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e" / "wizard"))

from wizard import TITLE, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, Machine, Skin, Wizard, lparam, program, \
    stop_machine_processes  # noqa: E402

import picture  # noqa: E402


def capture(machine, path):
    result = subprocess.run([program("WINLAYER"), "capture", TITLE, str(path), "5"], env=machine.env,
                            capture_output=True)
    return picture.read(path) if result.returncode == 0 else None


def time_start(machine):
    start = Skin.picture("en_us", "start")
    shot = machine.root / "start.png"
    began = time.monotonic()
    process = subprocess.Popen([program("OXSETUP")], env=dict(machine.env, QT_QPA_PLATFORM="offscreen"),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.monotonic() - began < 60:
            shown = capture(machine, shot)
            if shown and shown.size == start.size and shown.differences(start)[0] == 0:
                return time.monotonic() - began
        raise RuntimeError("no start page within 60 s")
    finally:
        process.kill()
        process.wait()


def time_install(machine):
    w = Wizard(machine)
    try:
        w.click("OptReadProtocol")
        progress = Skin.picture("en_us", "progress")
        above_bar = (0, 0, 480, Skin.place("en_us", "progress", "LabelProgress")[1])
        x, y = w.point("BtnStartInstall", "ready")
        w.post(WM_LBUTTONDOWN, MK_LBUTTON, lparam(x, y))
        began = time.monotonic()
        w.post(WM_LBUTTONUP, 0, lparam(x, y))
        shot = machine.root / "install.png"
        while time.monotonic() - began < 60:
            shown = capture(machine, shot)
            if shown and shown.size == progress.size and shown.differences(progress, above_bar)[0] == 0:
                return time.monotonic() - began
        raise RuntimeError("no progress page within 60 s")
    finally:
        w.close()


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    Skin.folder()
    results = {"start": [], "install": []}
    print("%-4s %12s %12s" % ("run", "start (ms)", "install (ms)"))
    for run in range(1, runs + 1):
        for name, measure in (("start", time_start), ("install", time_install)):
            machine = Machine()
            try:
                results[name].append(1000 * measure(machine))
            finally:
                stop_machine_processes(machine)
                machine.close()
        print("%-4d %12.1f %12.1f" % (run, results["start"][-1], results["install"][-1]))
    for name, label in (("start", "start to start page"), ("install", "Install click to progress page")):
        values = results[name]
        print("%-32s min %7.1f ms  median %7.1f ms  max %7.1f ms"
              % (label, min(values), statistics.median(values), max(values)))


if __name__ == "__main__":
    main()
