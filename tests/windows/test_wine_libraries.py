"""The 64-bit Windows OXSetup under Wine with libraries planted beside it: copies of
checks/planted.dll named as system libraries that are not known DLLs (uxtheme.dll,
version.dll, dbghelp.dll ...), each of which leaves "<name>.loaded" when a process loads it.
Every planted name is set to "native,builtin" (WINEDLLOVERRIDES), the order in which Windows
takes a library found beside the program before the system's. None of them may be loaded into
the setup: not in a silent install, not in the wizard when a screen reader asks for its
accessible object (which brings in oleacc) or when its folder dialog opens (the dialog brings
in the common controls and, with them, the theme library).

Wine's own user32 imports version.dll and imm32.dll, and they are loaded while Wine starts the
process, before any of the program's code runs (Windows' user32 is a known DLL and imports
neither). A control program that imports the same system libraries as OXSetup.exe and does
nothing shows which planted names Wine loads that way; those are reported, not held against
the setup, and they are planted only for the silent install (the wizard calls into them).

Environment (from CTest): WINDOWS_BUILD (build-win/x86_64), SKINSHOT. The wizard part is
skipped where Xvfb, xdotool or ImageMagick is missing."""
import os
import pathlib
import shutil
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e" / "wizard"))
import display  # noqa: E402
from wine import WINE, end, WinePrefix  # noqa: E402
from wizard import TITLE, Skin, Wizard  # noqa: E402

WINDOWS = pathlib.Path(os.environ.get("WINDOWS_BUILD", "build-win/x86_64")) / "bin"
PLANTED = ("uxtheme", "dbghelp", "msimg32", "dwmapi", "winmm", "userenv", "propsys", "oleacc",
           "shfolder", "wtsapi32", "cryptbase", "textinputframework", "windowscodecs", "profapi")
# Wine's user32 calls into these while the wizard runs: a planted copy would end the program.
WINE_USER32_IMPORTS = ("version", "imm32")


def plant(wine, folder, names):
    """Copies a program's folder's planted libraries; returns the folder's Windows path."""
    target = wine.drive_c() / folder
    target.mkdir(exist_ok=True)
    for name in names:
        shutil.copyfile(WINDOWS / "checks" / "planted.dll", target / (name + ".dll"))
    wine.env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;%s=n,b" % ",".join(PLANTED + WINE_USER32_IMPORTS)
    return target


def loaded(folder):
    return sorted(p.name[:-len(".dll.loaded")] for p in folder.glob("*.dll.loaded"))


class PlantedLibraries(unittest.TestCase):
    def prefix(self, display_name=None):
        wine = WinePrefix(display=display_name)
        self.addCleanup(wine.close)
        return wine

    def wine_loads_before_the_program(self, wine, names):
        """The planted names Wine loads into a program that imports what OXSetup.exe imports."""
        folder = plant(wine, "control", names)
        shutil.copyfile(WINDOWS / "checks" / "imports.exe", folder / "imports.exe")
        _, code = wine.run("C:\\control\\imports.exe", check=False)
        self.assertEqual(code, 0)
        return loaded(folder)

    def test_silent_install_loads_no_planted_library(self):
        wine = self.prefix()
        names = PLANTED + WINE_USER32_IMPORTS
        by_wine = self.wine_loads_before_the_program(wine, names)
        folder = plant(wine, "setup", names)
        shutil.copyfile(WINDOWS / "OXSetup.exe", folder / "OXSetup.exe")
        shutil.copyfile(WINDOWS / "updater.exe", folder / "updater.exe")
        stdout, code = wine.run("C:\\setup\\updater.exe", "--timeout", "300", "C:\\setup\\OXSetup.exe", check=False)
        self.assertEqual((stdout.strip(), code), ("success", 0))
        self.assertEqual([name for name in loaded(folder) if name not in by_wine], [])
        print("\nloaded by Wine's own libraries before any program code: %s" % ", ".join(by_wine))

    @unittest.skipUnless(display.available(), "Xvfb, xdotool or ImageMagick's import is not installed")
    def test_wizard_folder_dialog_loads_no_planted_library(self):
        screen = display.VirtualDisplay()
        self.addCleanup(screen.close)
        wine = self.prefix(screen.name)
        folder = plant(wine, "setup", PLANTED)
        shutil.copyfile(WINDOWS / "OXSetup.exe", folder / "OXSetup.exe")
        process = wine.start("C:\\setup\\OXSetup.exe")
        self.addCleanup(end, process)
        place = Wizard.wait(lambda: screen.window(TITLE), "the wizard's X window", timeout=300)
        x, y = place[:2]
        # A screen reader's first question makes the wizard load oleacc.dll: the system's.
        stdout, _ = wine.run(wine.copy_in(WINDOWS / "checks" / "accessible_tree.exe"), "tree")
        self.assertIn("child\t1\t", stdout)

        def click(control, page):
            left, top, right, bottom = Skin.place("en_us", page, control)
            screen.click(x + (left + right) // 2, y + (top + bottom) // 2)

        click("OptCustomInstall", "start")
        Wizard.wait(lambda: screen.window(TITLE) and screen.window(TITLE)[3] == 418, "the folder panel", timeout=120)
        click("BtnUISelectPath", "pathpanel")
        Wizard.wait(lambda: (screen.process_window(process.pid) or (TITLE,))[0] != TITLE or loaded(folder),
                    "the folder dialog", timeout=300)
        self.assertEqual(loaded(folder), [])


if __name__ == "__main__":
    if not os.access(WINE, os.X_OK):
        print("skipped: Wine is not installed (scripts/bootstrap installs wine64)")
        sys.exit(77)
    unittest.main(verbosity=2)
