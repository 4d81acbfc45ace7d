"""The game on an emulated phone: Chromium's mobile emulation (a landscape
phone at devicePixelRatio 3, touch events only), played by touch through the
DevTools protocol the way a thumb and a finger would: start, walk, launch,
taps in a row, steer, focus, pause, resume, restart, two fingers at once,
upright, the buttons' sizes, the safe area, a whole chamber by thumbs; the
manifest and icons; play after the server has gone, and a newer build
taken; and text kept legible when the picture is drawn smaller than full
size. The game's clock is held (engine.py): each case grants the frames it
needs, so its outcome never depends on the machine's speed.

Run with Debian's python (it has selenium):  /usr/bin/python3 tests/browser/touch_test.py
"""
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import page

PHONE = (844, 390, 3.0)          # CSS pixels and devicePixelRatio, landscape
PHONE_UPRIGHT = (390, 844, 3.0)
TITLE_MODE, PLAYING, PAUSED = 0, 1, 2
TOUCH = 2                        # the device in use, as the page's state names it

PHONES = [(844, 390, 3.0), (640, 360, 3.0), (390, 844, 3.0)]
FINGERTIP = 48                   # CSS px each way, the least a touch button may be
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

    def land_css(self, finger, css_point):
        self.down[finger] = css_point
        self.send('touchStart')

    def tap_css(self, css_point, finger=8):
        self.land_css(finger, css_point)
        self.lift(finger)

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


def boxes_overlap(a, b):
    """Whether boxes (x, y, width, height) share any area."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def heading(vel):
    return math.atan2(vel[1], vel[0])


def turned(a, b):
    """b - a, wrapped into -pi..pi."""
    return (b - a + math.pi) % (2 * math.pi) - math.pi


class TouchTest(page.ChromiumCase):
    # A phone's first tap asks for fullscreen, which the browser grants in its
    # own time; a browser that went through many cases on a loaded machine
    # was seen to leave a grant pending for good and then take the next
    # cases' touches for a mouse.
    browser_per_case = True

    def setUp(self):
        super().setUp()
        self.b = self.browser
        self.phone(*PHONE)
        self.fingers = Fingers(self.b)

    def phone(self, width, height, ratio):
        self.b.cdp('Emulation.setDeviceMetricsOverride',
                   {'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': True,
                    'screenOrientation': {'type': 'landscapePrimary' if width > height
                                          else 'portraitPrimary',
                                          'angle': 90 if width > height else 0}})
        self.b.cdp('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def errors(self):
        return [e['message'] for e in self.b.console() if e['level'] == 'SEVERE']

    def start_by_tap(self, hold_fire=False):
        self.b.open(self.server.url)
        self.b.hold_clock()
        self.b.hold_fire(hold_fire)
        self.fingers.tap((640, 500))
        state = self.b.run_until(lambda s: s['mode'] == PLAYING, 'a tap to start the run')
        # The chamber's banner has passed once the run's clock is past it.
        self.b.run_until(lambda s: s['clock'] > 1.3, 'the chamber banner to pass')
        return state

    def buttons(self):
        """The touch buttons the page shows: label -> (x, y, width, height), CSS px."""
        return {b[0]: tuple(b[1:]) for b in self.b.js(
            'return [...document.querySelectorAll("#controls .touch-button")].map(e => {'
            '  var r = e.getBoundingClientRect();'
            '  return [e.textContent, r.left, r.top, r.width, r.height]; })')}

    def button(self, label):
        x, y, w, h = self.buttons()[label]
        return (x + w / 2, y + h / 2)

    def press_button(self, finger, label):
        self.fingers.land_css(finger, self.button(label))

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
            # The browser grants fullscreen in its own time, which a loaded
            # machine stretches; it is the grant that is awaited, not a speed.
            self.b.wait_for('return !!document.fullscreenElement', 'fullscreen on the first tap')
            self.assertEqual(self.errors(), [])
        finally:
            self.b.forget_script(script)

    def test_a_thumb_drag_walks_the_body_and_lifting_stops_it(self):
        before = self.start_by_tap()['body']
        self.fingers.land(1, LEFT_THUMB)
        self.b.run_frames(20)  # held past a tap's time without moving: the stick, standing
        self.assertEqual(self.b.state()['move'], [0, 0])
        self.fingers.slide(1, (LEFT_THUMB[0], LEFT_THUMB[1] - STICK_REACH))
        moving = self.b.run_until(lambda s: s['move'][1] < -0.9, 'the stick to walk up')
        self.assertAlmostEqual(moving['move'][0], 0.0, delta=0.05)
        self.b.run_frames(20)
        walked = self.b.state()['body']
        self.assertLess(walked[1], before[1] - 20, 'the body did not walk up')
        self.assertAlmostEqual(walked[0], before[0], delta=2)
        self.fingers.lift(1)
        stopped = self.b.run_until(lambda s: s['move'] == [0, 0], 'the walk to stop')
        self.b.run_frames(5)
        self.assertEqual(self.b.state()['body'], stopped['body'])
        self.assertFalse(stopped['inFlight'], 'walking never launches')

    def test_a_tap_in_the_arena_launches_toward_it(self):
        body = self.start_by_tap()['body']
        target = (body[0] + 560, body[1] - 140)
        self.fingers.tap(target)
        state = self.b.run_until(lambda s: s['inFlight'], 'the launch', frames=10)
        aim = heading((target[0] - body[0], target[1] - body[1]))
        self.assertLess(abs(turned(aim, heading(state['vel']))), 0.1,
                        'the Round flew away from the tap')

    def test_twelve_taps_in_a_row_each_launch_the_left_part_included(self):
        # Each tap made once the flight before it has ended, at once or a
        # frame later; the first at game x = 380, on the stick's side. A
        # flight that takes no Host costs a point of integrity, so the run is
        # restarted (by the pause panel's button) before the last one goes;
        # the Hosts hold their fire.
        self.start_by_tap(hold_fire=True)
        targets = [(380, 300), (900, 200), (300, 560), (1100, 520), (200, 200), (700, 600),
                   (450, 150), (1150, 160), (380, 420), (800, 350), (120, 620), (1000, 600)]
        for i, target in enumerate(targets):
            ended = self.b.run_until(lambda s: not s['inFlight'], 'flight %d to end' % i,
                                     frames=400, batch=1)
            self.assertEqual(ended['mode'], PLAYING, 'the run ended before tap %d' % (i + 1))
            if ended['integrity'] == 1:
                self.b.run_frames(1)
                self.fingers.tap_css(self.button('II'))
                self.b.run_until(lambda s: s['mode'] == PAUSED, 'the pause', frames=2, batch=1)
                self.b.run_frames(1)
                self.fingers.tap_css(self.button('RESTART'))
                self.b.run_until(lambda s: s['mode'] == PLAYING and s['integrity'] == 3,
                                 'the restart', frames=2, batch=1)
                self.b.run_until(lambda s: s['clock'] > 1.3, 'the chamber banner to pass')
            self.b.run_frames(i % 2)
            self.fingers.tap(target, finger=i % 3)
            state = self.b.run_until(lambda s: s['inFlight'], 'tap %d at %s to launch'
                                     % (i + 1, target), frames=20, batch=1)
            aim = heading((target[0] - state['round'][0], target[1] - state['round'][1]))
            self.assertLess(abs(turned(aim, heading(state['vel']))), 0.35,
                            'tap %d flew away from the tapped point' % (i + 1))

    def test_a_held_drag_steers_and_a_lifted_finger_lets_it_fly_straight(self):
        # How the Round turns toward its target is the step's (and its unit
        # tests'); here the finger must become that target while the Round flies.
        body = self.start_by_tap()['body']
        target = (body[0] + 560, body[1])
        self.fingers.land(2, target)
        self.b.run_until(lambda s: s['inFlight'], 'the launch')
        dragged = (900, 620)
        self.fingers.slide(2, dragged)
        state = self.b.run_until(
            lambda s: abs(s['mouse'][0] - dragged[0]) < 2 and abs(s['mouse'][1] - dragged[1]) < 2,
            'the dragged finger to be the steering target', frames=4, batch=1)
        self.assertTrue(state['inFlight'])
        self.fingers.lift(2)
        self.b.run_frames(2)
        # Let go: the target lies straight ahead of the Round, so it flies on.
        # The target is taken at the start of a frame, so a frame in which
        # the Round banked (its heading jumped) says nothing; judge the first
        # frame without one.
        before = self.b.state()
        for _ in range(8):
            self.b.run_frames(1)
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

    def game_time(self, frames=12):
        """The game clock's seconds over some granted frames."""
        before = self.b.state()['clock']
        self.b.run_frames(frames)
        return self.b.state()['clock'] - before

    def test_holding_focus_by_touch_slows_the_world(self):
        body = self.start_by_tap()['body']
        self.fingers.tap((body[0] + 500, body[1] - 200))
        self.b.run_until(lambda s: s['inFlight'], 'the launch', frames=10)
        normal = self.game_time()
        self.press_button(3, 'FOCUS')
        self.b.run_until(lambda s: s['focus'], 'the focus button to hold focus', frames=2, batch=1)
        self.assertIn('held', self.b.js('return document.querySelector("#controls .held")'
                                        '.className'), 'the held button does not show it')
        slowed = self.game_time()
        still_flying = self.b.state()['inFlight']
        self.fingers.lift(3)
        self.b.run_until(lambda s: not s['focus'], 'focus to end with the finger', frames=2, batch=1)
        self.assertTrue(still_flying, 'the flight ended before focus could be measured')
        self.assertLess(slowed / normal, 0.6, 'focus did not slow the world (%.3f of %.3f)'
                        % (slowed, normal))
        self.assertGreater(slowed / normal, 0.2)

    def test_pause_resume_shake_and_restart_by_touch(self):
        body = self.start_by_tap()['body']
        self.fingers.tap((body[0] + 500, body[1] - 100))
        self.b.run_until(lambda s: s['inFlight'], 'the launch', frames=10)
        self.fingers.tap_css(self.button('II'))
        self.b.run_until(lambda s: s['mode'] == PAUSED, 'the pause button', frames=2, batch=1)
        self.fingers.tap_css(self.button('SHAKE: FULL'))
        self.b.run_until(lambda s: s['reduceShake'], 'the shake button', frames=2, batch=1)
        self.b.run_frames(1)
        self.assertIn('SHAKE: REDUCED', self.buttons())
        self.fingers.tap_css(self.button('RESUME'))
        self.b.run_until(lambda s: s['mode'] == PLAYING, 'the resume button', frames=2, batch=1)
        self.b.run_frames(1)
        self.fingers.tap_css(self.button('II'))
        self.b.run_until(lambda s: s['mode'] == PAUSED, 'the pause button again', frames=2, batch=1)
        self.b.run_frames(1)
        self.fingers.tap_css(self.button('RESTART'))
        state = self.b.run_until(lambda s: s['mode'] == PLAYING, 'the restart button', frames=2,
                                 batch=1)
        self.assertFalse(state['inFlight'], 'the restart left the Round in flight')
        self.assertEqual(state['integrity'], 3)
        self.b.run_frames(5)
        self.assertFalse(self.b.state()['inFlight'], 'the restarting tap launched')

    def test_every_touch_button_is_a_fingertip_on_every_phone(self):
        for width, height, ratio in PHONES:
            with self.subTest(phone=(width, height)):
                self.phone(width, height, ratio)
                self.start_by_tap()
                picture = page.fit(page.GAME_SIZE, (width, height))
                for mode, labels in [(PLAYING, {'II', 'FOCUS'}),
                                     (PAUSED, {'RESUME', 'RESTART', 'SHAKE: FULL'})]:
                    if mode == PAUSED:
                        self.fingers.tap_css(self.button('II'))
                        self.b.run_until(lambda s: s['mode'] == PAUSED, 'the pause', frames=2)
                        self.b.run_frames(1)
                    shown = self.buttons()
                    self.assertEqual(set(shown), labels)
                    for label, (x, y, w, h) in shown.items():
                        self.assertGreaterEqual(min(w, h), FINGERTIP - 0.5, label)
                        self.assertTrue(0 <= x and x + w <= width and 0 <= y and y + h <= height,
                                        '%s is off the screen' % label)
                        for other, box in shown.items():
                            if other != label:
                                self.assertFalse(boxes_overlap((x, y, w, h), box),
                                                 '%s lies on %s' % (label, other))
                        # Where the screen has room round the picture, play's
                        # buttons stand beside it, clear of the arena.
                        if mode == PLAYING and (width, height) != (640, 360):
                            self.assertFalse(boxes_overlap((x, y, w, h), picture),
                                             '%s lies on the picture' % label)

    def test_a_run_by_thumbs_clears_chamber_1(self):
        # Walk a little, tap at the nearest Host, steer at it by dragging a
        # finger while FOCUS is held for the first part of the flight, until
        # every Host of the chamber is taken. The Hosts hold their fire, so
        # how many flights it takes is the only thing left to chance.
        state = self.start_by_tap(hold_fire=True)
        hosts = len(self.b.state()['hosts'])
        self.assertGreater(hosts, 0)
        did = {'walked': False, 'focused': False, 'steered': False}
        for flight in range(4 * hosts):
            state = self.b.state()
            if state['chamber'] > 1 or not state['hosts']:
                break
            self.assertEqual(state['mode'], PLAYING)
            # A short walk toward the nearest Host, on the stick.
            body = state['body']
            host = min(state['hosts'], key=lambda h: math.hypot(h[0] - body[0], h[1] - body[1]))
            toward = heading((host[0] - body[0], host[1] - body[1]))
            self.fingers.land(1, LEFT_THUMB)
            self.fingers.slide(1, (LEFT_THUMB[0] + STICK_REACH * math.cos(toward),
                                   LEFT_THUMB[1] + STICK_REACH * math.sin(toward)))
            self.b.run_frames(8)
            self.fingers.lift(1)
            self.b.run_frames(1)
            walked = self.b.state()['body']
            did['walked'] |= math.hypot(walked[0] - body[0], walked[1] - body[1]) > 5
            # The tap that launches; on the stick's side it launches as it lifts.
            host = min(self.b.state()['hosts'],
                       key=lambda h: math.hypot(h[0] - walked[0], h[1] - walked[1]))
            self.fingers.tap(tuple(host), finger=2)
            self.b.run_until(lambda s: s['inFlight'], 'flight %d to launch' % flight, frames=10,
                             batch=1)
            # A finger put down in flight steers: it follows the Host.
            self.fingers.land(2, tuple(host))
            self.press_button(3, 'FOCUS')
            for frame in range(240):
                s = self.b.state()
                if not s['inFlight'] or s['mode'] != PLAYING:
                    break
                did['focused'] |= s['focus']
                if frame == 20:
                    self.fingers.lift(3)
                nearest = min(s['hosts'] or [host], key=lambda h: math.hypot(h[0] - s['round'][0],
                                                                            h[1] - s['round'][1]))
                self.fingers.slide(2, tuple(nearest))
                did['steered'] |= abs(s['mouse'][0] - nearest[0]) < 2 and s['inFlight']
                self.b.run_frames(1)
            for finger in list(self.fingers.down):
                self.fingers.lift(finger)
            self.b.run_until(lambda s: not s['inFlight'], 'flight %d to end' % flight, batch=1)
        state = self.b.run_until(lambda s: s['chamber'] == 2, 'chamber 2 after the last Host',
                                 frames=600, batch=10)
        self.assertEqual(state['possessions'], hosts, 'every Host of chamber 1 taken')
        self.assertEqual(did, {'walked': True, 'focused': True, 'steered': True})
        self.assertEqual(state['device'], TOUCH, 'touch alone played')

    def test_two_thumbs_walk_and_launch_at_once_and_a_third_finger_changes_nothing(self):
        before = self.start_by_tap()['body']
        self.fingers.land(1, LEFT_THUMB)
        self.fingers.slide(1, (LEFT_THUMB[0] + STICK_REACH, LEFT_THUMB[1]))
        self.b.run_until(lambda s: s['move'][0] > 0.9, 'the stick to walk right', frames=4)
        self.b.run_frames(6)
        self.fingers.land(4, (1000, 640))           # a palm's edge low in the arena
        self.fingers.land(2, (1000, 300))
        self.b.run_frames(2)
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

    def test_the_page_does_not_zoom(self):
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

    def test_a_notched_phone_keeps_the_picture_and_buttons_in_its_safe_area(self):
        # A phone held sideways with its notch on the left and its home bar
        # under the picture: the browser's safe-area insets, emulated.
        insets = {'left': 44, 'right': 30, 'top': 0, 'bottom': 21}
        self.b.cdp('Emulation.setSafeAreaInsetsOverride', {'insets': insets})
        try:
            self.start_by_tap()
            self.b.run_frames(2)
            width, height = PHONE[0], PHONE[1]
            safe = (insets['left'], insets['top'], width - insets['left'] - insets['right'],
                    height - insets['top'] - insets['bottom'])
            for element in ('canvas', 'controls'):
                box = self.b.js('var r = document.getElementById(arguments[0])'
                                '.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]',
                                element)
                self.assertEqual(tuple(box), safe, '%s is not the safe area' % element)
            for label, box in self.buttons().items():
                self.assertTrue(box[0] >= safe[0] and box[0] + box[2] <= safe[0] + safe[2] and
                                box[1] >= safe[1] and box[1] + box[3] <= safe[1] + safe[3],
                                '%s lies outside the safe area' % label)
            # The picture itself: lit pixels only inside the safe area, as
            # large as fits there.
            shot = self.b.screenshot()
            ratio = shot.width / width
            lit = shot.lit_box()
            want = page.fit(page.GAME_SIZE, (safe[2], safe[3]))
            self.assertLessEqual(abs(lit[0] / ratio - (safe[0] + want[0])), 2, lit)
            self.assertLessEqual(abs(lit[2] / ratio - want[2]), 2, lit)
            self.assertLessEqual((lit[1] + lit[3]) / ratio, safe[1] + safe[3] + 1, lit)
        finally:
            self.b.cdp('Emulation.setSafeAreaInsetsOverride', {'insets': {}})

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


    def test_a_newer_build_on_the_host_is_offered_and_an_icon_alone_makes_one(self):
        folder = tempfile.mkdtemp(prefix='vz-host-')
        try:
            shutil.copytree(page.build_web_dir(), folder, dirs_exist_ok=True)
            server = page.StaticServer(folder)
            try:
                self.b.open(server.url)
                self.b.wait_for('return !!navigator.serviceWorker.controller', 'the offline copy',
                                timeout=30)
                old = worker_cache(folder)
                self.assertEqual(self.cache_names(), [old])
                # A new build on the host that changes one icon, nothing else.
                with open(os.path.join(folder, 'icons', 'varnek-zolt-32.png'), 'ab') as icon:
                    icon.write(b'\0')
                stamp_worker(folder)
                new = worker_cache(folder)
                self.assertNotEqual(new, old, 'an icon alone does not change the cache name')
                # Opened again, the page runs the copy it has and says a newer
                # build is ready; a tap on the notice reloads into it.
                self.b.open(server.url)
                self.b.wait_for('return !document.getElementById("update").hidden',
                                'the notice of a newer build', timeout=30)
                deadline = time.monotonic() + 10
                while self.cache_names() != [new] and time.monotonic() < deadline:
                    time.sleep(0.1)
                self.assertEqual(self.cache_names(), [new], 'the older copy is kept')
                box = self.b.js('var r = document.getElementById("update").getBoundingClientRect();'
                                'return [r.left, r.top, r.width, r.height]')
                self.assertGreaterEqual(min(box[2], box[3]), FINGERTIP)
                self.b.js('window.vzBeforeReload = true')
                self.fingers.tap_css((box[0] + box[2] / 2, box[1] + box[3] / 2))
                self.b.wait_for('return !window.vzBeforeReload && !!(window.Module && '
                                'Module.firstFrameAt)', 'the page to reload', timeout=30)
                self.assertTrue(self.b.js('return document.getElementById("update").hidden'))
            finally:
                server.stop()
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def cache_names(self):
        return self.b.js_promise('return caches.keys()')


def worker_cache(folder):
    with open(os.path.join(folder, 'sw.js')) as worker:
        return re.search(r"const CACHE = '([^']+)'", worker.read()).group(1)


def stamp_worker(folder):
    """Names the worker's cache for the files in folder, as the build does."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'web')
    subprocess.run(['cmake', '-DWEB_DIR=' + folder,
                    '-DTEMPLATE=' + os.path.join(source, 'sw.js.in'),
                    '-P', os.path.join(source, 'stamp_worker.cmake')], check=True)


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
