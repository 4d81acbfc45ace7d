"""What browsers do to a page, done to the game's page in headless Chromium:
the graphics context taken away for good (taken and given back is a case of
page_test.py, run in every engine that can lose a context), controllers that report
nonsense or hundreds of buttons, a canvas larger than the browser will draw,
and the page opened as a file or with its code missing.

Run with Debian's python (it has selenium):  /usr/bin/python3 tests/browser/faults_test.py
"""
import base64
import math
import os
import shutil
import sys
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import page

TITLE_MODE, PLAYING, PAUSED = 0, 1, 2
# Loses the page's WebGL context as a browser does, through the extension
# meant for that.
LOSE_CONTEXT = '''
window.vzGraphics = {
  lost: 0, extension: null,
  // The extension must be taken while the context is there: a lost one gives none.
  lose: function () {
    this.extension = document.getElementById('canvas').getContext('webgl2')
                         .getExtension('WEBGL_lose_context');
    this.extension.loseContext();
  }
};
window.addEventListener('webglcontextlost', function () { vzGraphics.lost++; }, true);
'''

# A controller behind the Gamepad API whose every field the test sets:
# window.vzPad.pad is what navigator.getGamepads() lists while plugged.
HOSTILE_PAD = '''
window.vzPad = {
  plugged: false,
  pad: null,
  make: function (mapping, buttons, axes) {
    this.pad = {connected: true, id: 'Hostile pad', index: 0, mapping: mapping, timestamp: 0,
                axes: Array.from({length: axes}, () => 0),
                buttons: Array.from({length: buttons},
                                    () => ({pressed: false, touched: false, value: 0}))};
  }
};
navigator.getGamepads = function () { return [vzPad.plugged ? vzPad.pad : null]; };
'''
PAD_LEFT_X, PAD_LEFT_Y, PAD_RIGHT_TRIGGER = 0, 1, 7
STANDARD_BUTTONS = 17


def differing(shot, reference):
    """The share of shot's pixels that differ clearly from the reference
    picture's, pixel for pixel."""
    w, h = min(shot.width, reference.width), min(shot.height, reference.height)
    differ = sum(1 for y in range(h) for x in range(w)
                 if max(abs(a - b) for a, b in zip(shot.pixel(x, y), reference.pixel(x, y))) > 48)
    return differ / float(w * h)


class FaultsTest(page.ChromiumCase):
    def setUp(self):
        self.b = self.browser
        self.b.viewport(1280, 720)
        self.scripts = []

    def tearDown(self):
        for script in self.scripts:
            self.b.forget_script(script)

    def before_each_page(self, script):
        self.scripts.append(self.b.before_each_page(script))

    def start_run(self):
        ActionChains(self.b.driver).send_keys(Keys.RETURN).perform()
        return self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'the run to start')

    def pointer_at(self, x, y):
        """Moves the pointer to CSS point (x, y) of the page, as a mouse does."""
        self.b.js('document.getElementById("canvas").dispatchEvent(new MouseEvent("mousemove",'
                  '{clientX: arguments[0], clientY: arguments[1], bubbles: true}))', x, y)

    def picture(self, box, ratio):
        """What the page shows in box (x, y, width, height, CSS pixels), shrunk
        to 640 pixels wide: a whole screenshot of a huge page would take
        minutes to decode here."""
        x, y, width, height = box
        shot = self.b.cdp('Page.captureScreenshot', {
            'format': 'png', 'captureBeyondViewport': False,
            'clip': {'x': x, 'y': y, 'width': width, 'height': height,
                     'scale': 640.0 / (width * ratio)}})
        return page.Picture.from_png(base64.b64decode(shot['data']))

    def run_fields(self, state):
        return {k: state[k] for k in ('mode', 'chamber', 'integrity', 'inFlight', 'round', 'body')}

    # ---- A lost graphics context --------------------------------------------

    def lose_graphics(self):
        self.b.js('vzGraphics.lose()')
        self.b.wait_for('return vzGraphics.lost === 1', 'the context to be lost', timeout=10)

    def test_when_the_context_never_comes_back_the_page_says_so(self):
        self.before_each_page(LOSE_CONTEXT)
        self.b.open(self.server.url)
        self.start_run()
        self.lose_graphics()
        self.b.wait_for('return (document.getElementById("notice").textContent || "")'
                        '.indexOf("did not come back") >= 0', 'the page to give up', timeout=30)
        self.assertEqual(self.b.state()['mode'], PAUSED)

    # ---- Controllers ----------------------------------------------------------

    def test_axes_that_are_not_numbers_or_out_of_range_never_reach_the_run(self):
        self.before_each_page(HOSTILE_PAD)
        # (what the pad reports on an axis, the left stick's x or the right
        # trigger's value, and whether the body must stay where it stands)
        cases = [('NaN', PAD_LEFT_X, 'NaN', True),
                 ('infinity', PAD_LEFT_X, 'Infinity', True),
                 ('minus infinity', PAD_LEFT_X, '-Infinity', True),
                 ('past a float', PAD_LEFT_X, '1e300', False),
                 ('huge negative', PAD_LEFT_Y, '-1e30', False),
                 ('a little past full', PAD_LEFT_X, '1.5', False),
                 ('a trigger that is not a number', None, 'NaN', True)]
        for name, axis, value, stays in cases:
            with self.subTest(name):
                self.b.open(self.server.url)
                start = self.start_run()
                self.b.js('vzPad.make("standard", 17, 4); vzPad.plugged = true')
                self.b.frames(3)
                if axis is None:
                    self.b.js('var b = vzPad.pad.buttons[arguments[0]];'
                              'b.value = %s; b.pressed = true;' % value, PAD_RIGHT_TRIGGER)
                else:
                    self.b.js('vzPad.pad.axes[arguments[0]] = %s' % value, axis)
                self.b.frames(30)
                state = self.b.state()
                self.assertTrue(all(math.isfinite(v) for v in state['body'] + state['round']),
                                'the body or the Round left the numbers: %s' % state)
                if stays:
                    self.assertEqual(state['body'], start['body'])
                    self.assertFalse(state['inFlight'])
                else:
                    self.assertNotEqual(state['body'], start['body'], 'a full stick did not walk')
                # The pad gone, the run still answers: a launch flies.
                self.b.js('vzPad.plugged = false')
                self.b.frames(3)
                if self.b.state()['mode'] == PAUSED:
                    ActionChains(self.b.driver).send_keys(Keys.ESCAPE).perform()
                    self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'ESC to resume')
                self.pointer_at(900, 200)
                ActionChains(self.b.driver).send_keys(Keys.SPACE).perform()
                flight = self.b.wait_for_state(lambda s: s['inFlight'], 'a launch', timeout=5)
                self.assertTrue(all(math.isfinite(v) for v in flight['round']))

    def test_a_pad_with_hundreds_of_buttons_or_axes_changes_nothing(self):
        self.before_each_page(HOSTILE_PAD)
        # (mapping, buttons, axes): past the 64 of a fixed-size record
        cases = [('', 400, 4), ('standard', 400, 4), ('standard', 17, 400), ('', 0, 0)]
        for mapping, buttons, axes in cases:
            with self.subTest(mapping=mapping, buttons=buttons, axes=axes):
                self.b.open(self.server.url)
                start = self.start_run()
                # All held past the standard buttons and sticks, at rest within them.
                self.b.js('vzPad.make(arguments[0], arguments[1], arguments[2]);'
                          'vzPad.pad.buttons.forEach(function (b, i) {'
                          '  if (i >= %d) { b.pressed = true; b.value = 1; } });'
                          'vzPad.pad.axes.forEach(function (a, i, all) { if (i >= 4) all[i] = 1; });'
                          'vzPad.plugged = true;' % STANDARD_BUTTONS, mapping, buttons, axes)
                # Within the opening, while the Hosts hold their fire.
                self.b.frames(12)
                self.assertEqual(self.run_fields(self.b.state()), self.run_fields(start))

    # ---- A canvas larger than the browser draws ------------------------------

    def test_an_oversize_canvas_keeps_the_whole_picture_and_the_pointer_mapped(self):
        # The title screen on a plain 1280 x 720 page, shrunk to 640 x 360, is
        # what every page size must show, shrunk to the same size: a picture
        # cut to the buffer the browser granted and stretched back differs at
        # every edge of its text. Only the orbiting dots move between shots.
        self.b.open(self.server.url)
        self.b.frames(3)
        reference = self.picture((0, 0) + page.GAME_SIZE, 1.0)
        # (CSS width, CSS height, devicePixelRatio): past the browser's largest
        # drawing buffer (8192 pixels a side in Chromium), on one side or both
        cases = [(9000, 5063, 1.0), (2000, 1125, 4.0), (2400, 1350, 4.0), (1000, 9000, 1.0)]
        for width, height, ratio in cases:
            with self.subTest(width=width, height=height, ratio=ratio):
                self.b.viewport(width, height, ratio)
                self.b.open(self.server.url)
                self.b.frames(3)
                css = page.fit(page.GAME_SIZE, (width, height))
                self.assertLess(differing(self.picture(css, ratio), reference), 0.025,
                                'the picture is cut or stretched')
                for gx, gy in [(640, 360), (160, 90), (1200, 700)]:
                    self.pointer_at(css[0] + gx * css[2] / page.GAME_SIZE[0],
                                    css[1] + gy * css[3] / page.GAME_SIZE[1])
                    self.b.frames(2)
                    mx, my = self.b.state()['mouse']
                    self.assertAlmostEqual(mx, gx, delta=2.0)
                    self.assertAlmostEqual(my, gy, delta=2.0)

    # ---- Loading --------------------------------------------------------------

    def test_a_page_that_cannot_load_says_why(self):
        folder = page.build_web_dir()
        broken = tempfile.mkdtemp(prefix='vz-broken-page-')
        try:
            # (what is wrong, the page's address, what the notice must say)
            for name in ('index.html', 'varnek-zolt.js'):
                shutil.copy(os.path.join(folder, name), broken)
            server = page.StaticServer(broken)
            try:
                cases = [('opened as a file', 'file://' + os.path.abspath(os.path.join(folder, 'index.html')),
                          'must be served'),
                         ('its code missing', server.url, 'could not be loaded')]
                for what, url, says in cases:
                    with self.subTest(what):
                        self.b.driver.get(url)
                        self.b.wait_for('var n = document.getElementById("notice");'
                                        'return !n.hidden && n.textContent.indexOf(arguments[0]) >= 0',
                                        'the page to say it %s' % says, timeout=30, args=(says,))
                        self.assertFalse(self.b.js('return !!(window.Module && Module.firstFrameAt)'))
            finally:
                server.stop()
        finally:
            shutil.rmtree(broken, ignore_errors=True)


def main():
    runner = unittest.TextTestRunner(verbosity=2)
    result = runner.run(unittest.defaultTestLoader.loadTestsFromTestCase(FaultsTest))
    failed = len(result.failures) + len(result.errors)
    print('browser faults: %d passed, %d failed' % (result.testsRun - failed, failed))
    return 0 if failed == 0 and result.testsRun > 0 else 1


if __name__ == '__main__':
    sys.exit(main())
