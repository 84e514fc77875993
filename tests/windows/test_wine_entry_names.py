"""The extraction's table of entry names, checked by the Windows build's entry_names_check.exe
under Wine: each name is refused or joined below C:\\dest as the table says, also where
Windows' own full-path rules decide it."""
import os
import pathlib
import unittest

from wine import WinePrefix

WINDOWS = pathlib.Path(os.environ["WINDOWS_BUILD"]) / "bin"


class EntryNames(unittest.TestCase):
    def test_every_name_is_handled_as_the_table_says(self):
        wine = WinePrefix()
        try:
            stdout, code = wine.run(wine.copy_in(WINDOWS / "checks" / "entry_names_check.exe"), check=False)
        finally:
            wine.close()
        self.assertEqual(code, 0, stdout)
        self.assertRegex(stdout.strip().splitlines()[-1], r"^[1-9][0-9]* names, 0 wrong$")


if __name__ == "__main__":
    unittest.main()
