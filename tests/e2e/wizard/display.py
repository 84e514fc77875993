"""A display of its own for tests and scripts: an Xvfb server that picks a free display
number itself (-displayfd), real pointer input through xdotool, and screenshots of the
whole screen through ImageMagick's import."""

import os
import shutil
import subprocess

import picture

SCREEN = (1024, 768)


def available():
    return all(shutil.which(tool) for tool in ("Xvfb", "xdotool", "import"))


class VirtualDisplay:
    def __init__(self, size=SCREEN):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            self.server.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("QT_QPA_PLATFORM", None)

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=30)

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True,
                              timeout=60).stdout

    def window(self, title):
        """(x, y, width, height) of the visible X window titled exactly `title`, or None."""
        places = self.windows(title)
        return places[-1] if places else None

    def windows(self, title):
        """(x, y, width, height) of each visible X window titled exactly `title` (Latin-1 titles only)."""
        ids = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % title).split()
        return [place for place in map(self.geometry, ids) if place]

    def process_window(self, pid):
        """(title, (x, y, width, height)) of the last visible X window of a process, or None."""
        ids = self.xdotool("search", "--onlyvisible", "--pid", str(pid)).split()
        place = self.geometry(ids[-1]) if ids else None
        return (self.xdotool("getwindowname", ids[-1]).strip(), place) if place else None

    def geometry(self, window_id):
        """(x, y, width, height) of an X window, or None when it went in the meantime."""
        fields = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", window_id).split())
        return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")) if "X" in fields else None

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", str(x), str(y), "click", "1")

    def move(self, x, y):
        self.xdotool("mousemove", "--sync", str(x), str(y))

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.name, "-window", "root", "-depth", "8", "PNG24:%s" % path],
                       check=True, capture_output=True, timeout=60)
        return picture.read(path)
