"""How the wizard starts the installed client: after an install, Launch.exe is started by the
desktop shell with the signed-in user's rights (the layer's shell records each start it makes
in shell-starts.log), not by the elevated setup; without a desktop shell it is not started
at all, since the setup would start it with its own rights from a folder users can write.
The setup log names the route taken."""
import json
import unittest

from test_wizard import DEFAULT_FOLDER, WizardTest


class LaunchAfterInstall(WizardTest):
    def install_and_wait_for_launch(self):
        m = self.machine()
        w = self.wizard(m)
        self.accept_and_install(w)
        launch_args = m.host(DEFAULT_FOLDER) / "Launch.args"
        w.wait(launch_args.exists, "Launch.exe to start", timeout=300)
        self.wait_until_ended(w)
        self.assertEqual(launch_args.read_text(), "\n", "Launch.exe started once, without arguments")
        return m, w

    def test_client_is_started_by_the_desktop_shell_without_administrator_rights(self):
        m, w = self.install_and_wait_for_launch()
        record = m.root / "shell-starts.log"
        self.assertTrue(record.exists(), "the desktop shell started nothing")
        starts = [json.loads(line) for line in record.read_text().splitlines()]
        self.assertEqual([(s["program"], s["parameters"], s["caller"], s["limited"]) for s in starts],
                         [(DEFAULT_FOLDER + "Launch.exe", "", w.process.pid, True)])
        self.assertIn(DEFAULT_FOLDER + "Launch.exe started through the desktop shell", m.setup_log())

    def test_without_a_desktop_shell_the_client_is_not_started(self):
        m = self.machine()
        with open(m.root / "machine.ini", "a") as ini:
            ini.write("[Shell]\nDesktop=0\n")
        w = self.wizard(m)
        self.accept_and_install(w)
        self.wait_until_ended(w, 240)
        self.assertTrue((m.host(DEFAULT_FOLDER) / "Launch.exe").exists())
        self.assertFalse((m.host(DEFAULT_FOLDER) / "Launch.args").exists(), "Launch.exe did not run")
        self.assertFalse((m.root / "shell-starts.log").exists())
        self.assertIn(DEFAULT_FOLDER + "Launch.exe not started: no desktop shell", m.setup_log())


if __name__ == "__main__":
    unittest.main()
