"""The game on an emulated phone: Chromium's mobile emulation (a landscape
phone at devicePixelRatio 3, touch events only), played by touch through the
DevTools protocol the way a thumb and a finger would: start, walk, launch,
steer, focus, pause, resume, restart, two fingers at once, upright; the
manifest and icons; play after the server has gone; and text kept legible
when the picture is drawn smaller than full size.

Run with Debian's python (it has selenium):  /usr/bin/python3 tests/browser/touch_test.py
"""
import json
import math
import sys
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import page

PHONE = (844, 390, 3.0)          # CSS pixels and devicePixelRatio, landscape
PHONE_UPRIGHT = (390, 844, 3.0)
TITLE_MODE, PLAYING, PAUSED = 0, 1, 2
TOUCH = 2                        # the device in use, as the page's state names it

# Game points (1280 x 720) of the controls drawn while touch is in use.
PAUSE_BUTTON = (1242, 58)
FOCUS_BUTTON = (1198, 686)
RESUME_BUTTON = (465, 493)
RESTART_BUTTON = (640, 493)
SHAKE_BUTTON = (815, 493)
LEFT_THUMB = (230, 470)          # in the floating stick's half
STICK_REACH = 90                 # game px of thumb travel to full speed

class Fingers:
    """Touches on the page through Input.dispatchTouchEvent, placed in game
    points of the picture. Every event lists the fingers still down."""

    def __init__(self, browser):
        self.b = browser
        self.down = {}

    def css(self, game_point):
        size = self.b.js('return [innerWidth, innerHeight]')
        rx, ry, rw, rh = page.fit(page.GAME_SIZE, size)
        return (rx + game_point[0] * rw / page.GAME_SIZE[0],
                ry + game_point[1] * rh / page.GAME_SIZE[1])

    def send(self, kind):
        points = [{'x': x, 'y': y, 'id': i, 'radiusX': 8, 'radiusY': 8, 'force': 1}
                  for i, (x, y) in sorted(self.down.items())]
        self.b.cdp('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})

    def land(self, finger, game_point):
        self.down[finger] = self.css(game_point)
        self.send('touchStart')

    def slide(self, finger, game_point):
        self.down[finger] = self.css(game_point)
        self.send('touchMove')

    def lift(self, finger):
        del self.down[finger]
        self.send('touchEnd')

    def tap(self, game_point, finger=9):
        self.land(finger, game_point)
        self.lift(finger)


def heading(vel):
    return math.atan2(vel[1], vel[0])


def turned(a, b):
    """b - a, wrapped into -pi..pi."""
    return (b - a + math.pi) % (2 * math.pi) - math.pi


class TouchTest(page.ChromiumCase):
    def setUp(self):
        self.b = self.browser
        self.phone(*PHONE)
        self.fingers = Fingers(self.b)

    def tearDown(self):
        for finger in list(self.fingers.down):
            self.fingers.lift(finger)
        self.b.cdp('Emulation.setTouchEmulationEnabled', {'enabled': False})
        self.b.cdp('Emulation.clearDeviceMetricsOverride')

    def phone(self, width, height, ratio):
        self.b.cdp('Emulation.setDeviceMetricsOverride',
                   {'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': True,
                    'screenOrientation': {'type': 'landscapePrimary' if width > height
                                          else 'portraitPrimary',
                                          'angle': 90 if width > height else 0}})
        self.b.cdp('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def errors(self):
        return [e['message'] for e in self.b.console() if e['level'] == 'SEVERE']

    def start_by_tap(self):
        self.b.open(self.server.url)
        self.fingers.tap((640, 500))
        state = self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'a tap to start the run')
        # The chamber's banner has passed once the run's clock is past it.
        self.b.wait_for_state(lambda s: s['clock'] > 1.3, 'the chamber banner to pass')
        return state

    def test_a_tap_on_the_title_starts_a_run_with_sound_and_touch_hints(self):
        script = self.b.before_each_page(page.SUSPENDED_AUDIO)
        try:
            self.b.open(self.server.url)
            self.assertEqual(self.b.state()['device'], TOUCH,
                             'a phone names touch controls before the first touch')
            self.b.wait_for('return (window.vzAudioContexts || []).length > 0',
                            'the audio context', timeout=5)
            self.fingers.tap((640, 500))
            state = self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'the run to start')
            self.assertEqual((state['chamber'], state['integrity'], state['inFlight']),
                             (1, 3, False))
            self.b.wait_for('return vzAudioContexts.every(c => c.state === "running")',
                            'the sound to start on the first touch', timeout=5)
            self.b.wait_for('return !!document.fullscreenElement', 'fullscreen on the first tap',
                            timeout=5)
            self.assertEqual(self.errors(), [])
        finally:
            self.b.forget_script(script)
            self.b.js('if (document.fullscreenElement) document.exitFullscreen()')

    def test_a_thumb_drag_walks_the_body_and_lifting_stops_it(self):
        before = self.start_by_tap()['body']
        self.fingers.land(1, LEFT_THUMB)
        self.fingers.slide(1, (LEFT_THUMB[0], LEFT_THUMB[1] - STICK_REACH))
        moving = self.b.wait_for_state(lambda s: s['move'][1] < -0.9, 'the stick to walk up')
        self.assertAlmostEqual(moving['move'][0], 0.0, delta=0.05)
        self.b.frames(20)
        walked = self.b.state()['body']
        self.assertLess(walked[1], before[1] - 20, 'the body did not walk up')
        self.assertAlmostEqual(walked[0], before[0], delta=2)
        self.fingers.lift(1)
        stopped = self.b.wait_for_state(lambda s: s['move'] == [0, 0], 'the walk to stop')
        self.b.frames(5)
        self.assertEqual(self.b.state()['body'], stopped['body'])
        self.assertFalse(stopped['inFlight'], 'walking never launches')

    def test_a_tap_in_the_arena_launches_toward_it(self):
        body = self.start_by_tap()['body']
        target = (body[0] + 560, body[1] - 140)
        self.fingers.tap(target)
        state = self.b.wait_for_state(lambda s: s['inFlight'], 'the launch')
        aim = heading((target[0] - body[0], target[1] - body[1]))
        self.assertLess(abs(turned(aim, heading(state['vel']))), 0.1,
                        'the Round flew away from the tap')

    def test_a_held_drag_steers_and_a_lifted_finger_lets_it_fly_straight(self):
        # How the Round turns toward its target is the step's (and its unit
        # tests'); here the finger must become that target while the Round flies.
        body = self.start_by_tap()['body']
        target = (body[0] + 560, body[1])
        self.fingers.land(2, target)
        self.b.wait_for_state(lambda s: s['inFlight'], 'the launch')
        dragged = (900, 620)
        self.fingers.slide(2, dragged)
        state = self.b.wait_for_state(
            lambda s: abs(s['mouse'][0] - dragged[0]) < 2 and abs(s['mouse'][1] - dragged[1]) < 2,
            'the dragged finger to be the steering target')
        self.assertTrue(state['inFlight'])
        self.fingers.lift(2)
        self.b.frames(2)
        # Let go: the target lies straight ahead of the Round, so it flies on.
        # The target is taken at the start of a frame, so a frame in which
        # the Round banked (its heading jumped) says nothing; judge the first
        # frame without one.
        before = self.b.state()
        for _ in range(8):
            self.b.frames(1)
            state = self.b.state()
            if not state['inFlight']:
                return
            if abs(turned(heading(before['vel']), heading(state['vel']))) < 0.3:
                break
            before = state
        ahead = heading((state['mouse'][0] - state['round'][0],
                         state['mouse'][1] - state['round'][1]))
        self.assertLess(abs(turned(heading(state['vel']), ahead)), 0.05,
                        'with no finger down the Round is steered somewhere')

    def rate(self, frames=12):
        """Game clock seconds per real second over some animation frames."""
        c0, t0 = self.b.state()['clock'], self.b.js('return performance.now()')
        self.b.frames(frames)
        c1, t1 = self.b.state()['clock'], self.b.js('return performance.now()')
        return (c1 - c0) / ((t1 - t0) / 1000.0)

    def test_holding_focus_by_touch_slows_the_world(self):
        body = self.start_by_tap()['body']
        # The page's frames are slow on a software renderer and the frame time
        # is capped, so the world's pace is measured against its own unhurried pace,
        # each over a dozen frames: over four or six, one late frame moved the
        # ratio from focus's 0.38 past 0.6.
        normal = self.rate()
        self.fingers.tap((body[0] + 500, body[1] - 200))
        self.b.wait_for_state(lambda s: s['inFlight'], 'the launch')
        self.fingers.land(3, FOCUS_BUTTON)
        self.b.wait_for_state(lambda s: s['focus'], 'the focus button to hold focus')
        slowed = self.rate()
        still_flying = self.b.state()['inFlight']
        self.fingers.lift(3)
        self.b.wait_for_state(lambda s: not s['focus'], 'focus to end with the finger')
        self.assertTrue(still_flying, 'the flight ended before focus could be measured')
        self.assertLess(slowed / normal, 0.6, 'focus did not slow the world (%.2f of %.2f)'
                        % (slowed, normal))
        self.assertGreater(slowed / normal, 0.2)

    def test_pause_resume_shake_and_restart_by_touch(self):
        body = self.start_by_tap()['body']
        self.fingers.tap((body[0] + 500, body[1] - 100))
        self.b.wait_for_state(lambda s: s['inFlight'], 'the launch')
        self.fingers.tap(PAUSE_BUTTON)
        self.b.wait_for_state(lambda s: s['mode'] == PAUSED, 'the pause button')
        self.fingers.tap(SHAKE_BUTTON)
        self.b.wait_for_state(lambda s: s['reduceShake'], 'the shake button')
        self.fingers.tap(RESUME_BUTTON)
        self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'the resume button')
        self.fingers.tap(PAUSE_BUTTON)
        self.b.wait_for_state(lambda s: s['mode'] == PAUSED, 'the pause button again')
        self.fingers.tap(RESTART_BUTTON)
        state = self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'the restart button')
        self.assertFalse(state['inFlight'], 'the restart left the Round in flight')
        self.assertEqual(state['integrity'], 3)
        self.b.frames(5)
        self.assertFalse(self.b.state()['inFlight'], 'the restarting tap launched')

    def test_two_thumbs_walk_and_launch_at_once_and_a_third_finger_changes_nothing(self):
        before = self.start_by_tap()['body']
        self.fingers.land(1, LEFT_THUMB)
        self.fingers.slide(1, (LEFT_THUMB[0] + STICK_REACH, LEFT_THUMB[1]))
        self.b.wait_for_state(lambda s: s['move'][0] > 0.9, 'the stick to walk right')
        self.fingers.land(4, (1000, 640))           # a palm's edge low in the arena
        self.fingers.land(2, (1000, 300))
        self.b.frames(2)
        state = self.b.state()
        self.assertGreater(state['move'][0], 0.9, 'the stick stopped')
        self.assertTrue(state['inFlight'], 'the second finger did not launch')
        aim = heading((1000 - before[0], 640 - before[1]))
        self.assertLess(abs(turned(aim, heading(state['vel']))), 0.1,
                        'the first finger in the arena aims; the later one is ignored')
        self.assertGreater(state['body'][0], before[0] + 2, 'the body did not walk')

    def test_upright_the_page_asks_to_turn_and_still_plays(self):
        self.phone(*PHONE_UPRIGHT)
        self.b.open(self.server.url)
        self.assertTrue(self.b.js('return getComputedStyle(document.getElementById("turn"))'
                                  '.display !== "none"'), 'no "turn your device" message')
        self.b.frames(3)
        shot = self.b.screenshot()
        want = page.fit(page.GAME_SIZE, (shot.width, shot.height))
        got = shot.lit_box()
        self.assertLessEqual(abs(got[2] - want[2]), 2, 'the picture is not the width of the page')
        self.fingers.tap((640, 500))
        self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'a tap upright to start')
        self.phone(*PHONE)
        self.b.frames(2)
        self.assertEqual(self.b.js('return getComputedStyle(document.getElementById("turn")).display'),
                         'none')

    def test_the_page_does_not_zoom_and_keeps_the_canvas_in_the_safe_area(self):
        self.b.open(self.server.url)
        meta = self.b.js('return document.querySelector("meta[name=viewport]").content')
        for part in ('viewport-fit=cover', 'user-scalable=no'):
            self.assertIn(part, meta)
        self.assertEqual(self.b.js('return getComputedStyle(document.getElementById("canvas"))'
                                   '.touchAction'), 'none')
        for _ in range(2):
            self.fingers.tap((640, 500))
            time.sleep(0.05)
        self.b.frames(10)
        self.assertEqual(self.b.js('return visualViewport.scale'), 1)
        # The safe area's insets, as a notched phone gives them, keep the canvas inside.
        self.b.js('document.getElementById("canvas").style.setProperty("left", "44px");')
        left = self.b.js('return document.getElementById("canvas").getBoundingClientRect().left')
        self.assertEqual(left, 44)
        css = self.b.js('return [...document.styleSheets[0].cssRules].map(r => r.cssText).join(" ")')
        for side in ('left', 'top', 'right', 'bottom'):
            self.assertIn('safe-area-inset-' + side, css)

    def test_the_manifest_parses_and_its_icons_and_the_favicon_load(self):
        self.b.open(self.server.url)
        href = self.b.js('return document.querySelector("link[rel=manifest]").getAttribute("href")')
        self.assertFalse(href.startswith('/'), 'the manifest must be found from any folder')
        text = self.b.driver.execute_async_script(
            'var done = arguments[arguments.length - 1];'
            'fetch(arguments[0]).then(r => r.text()).then(done, e => done("ERROR " + e));', href)
        manifest = json.loads(text)
        for key in ('name', 'short_name', 'theme_color', 'background_color', 'start_url'):
            self.assertTrue(manifest.get(key), 'the manifest has no ' + key)
        self.assertEqual(manifest['display'], 'fullscreen')
        self.assertEqual(manifest['orientation'], 'landscape')
        sizes = {}
        for icon in manifest['icons']:
            self.assertFalse(icon['src'].startswith('/'))
            sizes[icon['sizes']] = icon['src']
        self.assertEqual(set(sizes), {'192x192', '512x512'})
        favicon = self.b.js('return document.querySelector("link[rel=icon]").getAttribute("href")')
        for src, side in [(sizes['192x192'], 192), (sizes['512x512'], 512), (favicon, 32)]:
            with self.subTest(src):
                got = self.b.driver.execute_async_script(
                    'var done = arguments[arguments.length - 1], img = new Image();'
                    'img.onload = () => done([img.naturalWidth, img.naturalHeight]);'
                    'img.onerror = () => done(null); img.src = arguments[0];', src)
                self.assertEqual(got, [side, side])

    def test_after_one_visit_the_page_loads_and_plays_without_the_server(self):
        server = page.StaticServer(page.build_web_dir())
        try:
            self.b.open(server.url)
            self.b.wait_for('return !!navigator.serviceWorker.controller', 'the offline copy',
                            timeout=30)
            cached = self.b.driver.execute_async_script(
                'var done = arguments[arguments.length - 1];'
                'caches.keys().then(k => Promise.all(k.map(n => caches.open(n)'
                '.then(c => c.keys())))).then(l => done(l.flat().map(r => r.url)));')
            self.assertTrue(any(u.endswith('.wasm') for u in cached), cached)
        finally:
            server.stop()
        self.b.open(server.url)
        self.fingers.tap((640, 500))
        self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'a run to start offline')


def area_average(full, scale, x, y):
    """The full-size picture's RGB averaged over the square that pixel (x, y)
    of a picture drawn at `scale` covers."""
    x0, y0, x1, y1 = x / scale, y / scale, (x + 1) / scale, (y + 1) / scale
    total = [0.0, 0.0, 0.0]
    for fy in range(int(y0), min(full.height, int(math.ceil(y1)))):
        wy = min(y1, fy + 1) - max(y0, fy)
        for fx in range(int(x0), min(full.width, int(math.ceil(x1)))):
            w = wy * (min(x1, fx + 1) - max(x0, fx))
            p = full.pixel(fx, fy)
            for c in range(3):
                total[c] += w * p[c]
    area = (x1 - x0) * (y1 - y0)
    return [t / area for t in total]


class LegibilityTest(unittest.TestCase):
    """The pause panel (a still picture) drawn at fractional sizes of the page
    against the full-size picture averaged down (or up) to the same size."""

    # Rows of the 1280 x 720 picture holding the panel's smallest text: the
    # score and best chain line, and the keys line.
    ROWS = [(386, 412), (488, 512)]

    def setUp(self):
        self.server = page.StaticServer(page.build_web_dir())
        self.b = page.Browser()

    def tearDown(self):
        self.b.quit()
        self.server.stop()

    def test_text_drawn_smaller_or_larger_is_the_full_picture_averaged(self):
        self.b.viewport(1280, 720)
        self.b.open(self.server.url)
        self.b.js('document.getElementById("canvas").focus()')
        ActionChains(self.b.driver).send_keys(Keys.RETURN).perform()
        self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'the run')
        ActionChains(self.b.driver).send_keys(Keys.ESCAPE).perform()
        self.b.wait_for_state(lambda s: s['mode'] == PAUSED, 'the pause panel')
        self.b.frames(3)
        full = self.b.screenshot()
        # (page width in CSS pixels at devicePixelRatio 1; 16:9, so the picture fills it)
        for width in (512, 704, 896, 1600):
            with self.subTest(width=width):
                scale = width / 1280.0
                self.b.viewport(width, width * 9 // 16)
                self.b.frames(4)
                shot = self.b.screenshot()
                worst_line, ink, want_ink = 0.0, 0.0, 0.0
                for top, bottom in self.ROWS:
                    diff, count = 0.0, 0
                    for y in range(int(top * scale), int(bottom * scale)):
                        for x in range(int(300 * scale), int(980 * scale)):
                            want = area_average(full, scale, x, y)
                            got = shot.pixel(x, y)
                            diff += sum(abs(g - w) for g, w in zip(got, want)) / 3.0
                            ink += sum(got)
                            want_ink += sum(want)
                            count += 1
                    worst_line = max(worst_line, diff / count)
                self.assertLess(worst_line, 6.0, 'text strays from the averaged full picture')
                self.assertAlmostEqual(ink / want_ink, 1.0, delta=0.05,
                                       msg='the text lost or gained weight')


class Summary(unittest.TextTestResult):
    pass


def main():
    runner = unittest.TextTestRunner(verbosity=2, resultclass=Summary)
    loader = unittest.defaultTestLoader
    result = runner.run(unittest.TestSuite([loader.loadTestsFromTestCase(TouchTest),
                                            loader.loadTestsFromTestCase(LegibilityTest)]))
    failed = len(result.failures) + len(result.errors)
    print('touch: %d passed, %d failed' % (result.testsRun - failed, failed))
    return 0 if failed == 0 and result.testsRun > 0 else 1


if __name__ == '__main__':
    sys.exit(main())
