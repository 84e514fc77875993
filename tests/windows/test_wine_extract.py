"""The Windows build's extraction under Wine, whose files, threads and waits are not the
layer's: a payload of several solid blocks, packed as the build packs it, unpacked by
extract_check.exe with one thread and with four, each equal to 7zz's extraction; and with one
block damaged, both threads fail alike and leave the same files."""
import filecmp
import os
import pathlib
import random
import shutil
import subprocess
import tempfile
import unittest

from wine import WinePrefix

WINDOWS = pathlib.Path(os.environ["WINDOWS_BUILD"]) / "bin"
SEVEN_ZIP = shutil.which("7zz")


def write_client(folder):
    """Files of the sizes around a block's limit (1 MiB here): code-like words with calls
    among them, random bytes, an empty file, nested folders."""
    rng = random.Random(31)
    words = [b"push ", b"mov eax, ", b"ret\n", b"\xe8\x10\x20\x30\x00", b"lea ", b"jmp "]
    for i in range(24):
        path = folder / ("2.25.0.337/sub%d/file%02d.%s" % (i % 3, i, ("dll", "exe", "png", "qm")[i % 4]))
        path.parent.mkdir(parents=True, exist_ok=True)
        size = rng.randint(1, 600_000)
        data = rng.randbytes(size) if i % 4 == 2 else b"".join(rng.choices(words, k=size // 4 + 1))[:size]
        path.write_bytes(data)
    (folder / "2.25.0.337" / "empty.dat").write_bytes(b"")
    (folder / "Launch.exe").write_bytes(b"MZ" + bytes(1000))


def tree(folder):
    return sorted(str(p.relative_to(folder)) + ("/" if p.is_dir() else "") for p in folder.rglob("*"))


class Extraction(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = pathlib.Path(tempfile.mkdtemp(prefix="wine-extract-"))
        client = cls.work / "client"
        write_client(client)
        # The build's switches, with blocks of 1 MiB in place of 64 MiB.
        subprocess.run([SEVEN_ZIP, "a", "-t7z", "-m0=BCJ", "-m1=LZMA2:d=24", "-ms=1m", "-mmt=2", "-mtr=off", "-bso0",
                        "-bsp0", str(cls.work / "payload.7z"), "."], cwd=client, check=True)
        listing = subprocess.run([SEVEN_ZIP, "l", "-slt", str(cls.work / "payload.7z")], capture_output=True,
                                 text=True, check=True).stdout
        cls.blocks = int(next(line.split("=")[1] for line in listing.splitlines() if line.startswith("Blocks")))
        subprocess.run([SEVEN_ZIP, "x", "-bso0", "-bsp0", "-o" + str(cls.work / "ref"), str(cls.work / "payload.7z")],
                       check=True)
        cls.wine = WinePrefix()
        cls.program = cls.wine.copy_in(WINDOWS / "checks" / "extract_check.exe")

    @classmethod
    def tearDownClass(cls):
        cls.wine.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def extract(self, archive, threads):
        shutil.copy(archive, self.wine.drive_c() / "payload.7z")
        out = self.wine.drive_c() / ("out%d" % threads)
        shutil.rmtree(out, ignore_errors=True)
        stdout, code = self.wine.run(self.program, "C:\\payload.7z", "C:\\out%d" % threads, str(threads), check=False)
        return code, stdout.strip(), out

    def assert_same_files(self, a, b):
        self.assertEqual(tree(a), tree(b))
        for name in tree(a):
            if not name.endswith("/"):
                self.assertTrue(filecmp.cmp(a / name, b / name, shallow=False), name)

    def test_one_thread_and_four_extract_what_7zz_extracts(self):
        self.assertGreaterEqual(self.blocks, 4)
        for threads in (1, 4):
            code, stdout, out = self.extract(self.work / "payload.7z", threads)
            self.assertEqual((code, stdout), (0, "unpacked"), "%d threads" % threads)
            self.assert_same_files(out, self.work / "ref")

    def test_a_damaged_block_fails_alike(self):
        damaged = self.work / "damaged.7z"
        data = bytearray((self.work / "payload.7z").read_bytes())
        data[len(data) // 2] ^= 0x55  # in the packed streams, which fill all but the header
        damaged.write_bytes(data)
        code1, stdout1, out1 = self.extract(damaged, 1)
        code4, stdout4, out4 = self.extract(damaged, 4)
        self.assertEqual((code1, stdout1), (1, "failed"))
        self.assertEqual((code4, stdout4), (1, "failed"))
        self.assert_same_files(out4, out1)


if __name__ == "__main__":
    unittest.main()
