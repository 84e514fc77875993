"""The wizard on a real X display (Xvfb of its own): real pointer clicks through xdotool,
and the screen's picture of the window compared with skinshot's picture of the page."""

import time
import unittest

import display
from test_wizard import WizardTest
from wizard import REST, UI_LANGUAGE, Skin, Wizard


@unittest.skipUnless(display.available(), "Xvfb is not installed (scripts/bootstrap installs xvfb, xdotool, imagemagick)")
class RealDisplay(WizardTest):
    def setUp(self):
        self.screen = display.VirtualDisplay()
        self.addCleanup(self.screen.close)

    def window_shows(self, w, place, page, timeout=60):
        """Takes screenshots until the window's part of the screen shows the page as skinshot draws
        it (where skinshot's picture is opaque)."""
        x, y, width, height = place
        expected = Skin.picture(w.language, page)
        last = [None]

        def matches():
            shown = self.screen.screenshot(str(w.shots / ("screen-%s.png" % page))).crop(x, y, x + width, y + height)
            last[0] = shown.differences(expected, opaque_only=True) if shown.size == expected.size else (-1, None)
            return last[0][0] == 0

        try:
            Wizard.wait(matches, "the %s page on the screen" % page, timeout=timeout, interval=0.2)
        except AssertionError:
            raise AssertionError("the screen does not show the %s page: %s differing pixels in %s (see %s)"
                                 % (page, last[0][0], last[0][1], w.shots)) from None

    def test_start_page_and_a_real_click(self):
        for language in UI_LANGUAGE:
            with self.subTest(language=language):
                m = self.machine(language)
                w = Wizard(m, language, display=self.screen)
                self.addCleanup(w.close)
                place = Wizard.wait(lambda: self.screen.window("Corvexa"), "the X window")
                self.assertEqual(place[2:], (480, 360))
                x, y = place[:2]
                self.screen.move(x + REST[0], y + REST[1])
                self.window_shows(w, place, "start")

                box = w.point("OptReadProtocol", "start")
                self.screen.click(x + box[0], y + box[1])
                self.screen.move(x + REST[0], y + REST[1])
                self.window_shows(w, place, "ready")

                close = w.point("BtnUIClose", "ready")
                self.screen.click(x + close[0], y + close[1])
                self.assertEqual(w.ended(), 0)
                time.sleep(0.2)
                self.assertIsNone(self.screen.window("Corvexa"))

    def test_real_keys_move_the_focus_and_close(self):
        """Real Tab and Shift+Tab (which Qt reports as Backtab) move the focus mark; Esc closes."""
        m = self.machine("en_us")
        w = Wizard(m, "en_us", display=self.screen)
        self.addCleanup(w.close)
        place = Wizard.wait(lambda: self.screen.window("Corvexa"), "the X window")
        x, y = place[:2]
        self.screen.move(x + REST[0], y + REST[1])  # keys go to the window under the pointer
        self.window_shows(w, place, "start")
        expected = Skin.picture(w.language, "start")
        for keys, control in ((["Tab"], "OptReadProtocol"), (["shift+Tab"], "BtnUIClose")):
            self.screen.xdotool("key", *keys)
            left, top, right, bottom = Skin.place(w.language, "start", control)
            mark = (left + 1, top + 1, right - 1, bottom - 1)

            def marked():
                shown = self.screen.screenshot(str(w.shots / "screen-keys.png")).crop(x, y, x + 480, y + 360)
                return shown.differences(expected, opaque_only=True)[1] == mark

            Wizard.wait(marked, "the focus mark on %s" % control, interval=0.2)
        self.screen.xdotool("key", "Escape")
        self.assertEqual(w.ended(), 0)


if __name__ == "__main__":
    unittest.main()
