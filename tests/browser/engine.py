"""What the browser tests do with a page, the same in every browser engine.

An engine (page.Browser for Chromium, firefox.Firefox, webkit.WebKit) gives
a few primitives: navigate, js, js_promise, perform (W3C WebDriver input
actions, which every engine takes in the same form), viewport,
before_each_page/forget_script, errors, screenshot, step_away and quit. Everything else is built here on top of them, once.
"""
import json
import time
import unittest

LOAD_TIMEOUT_S = 60.0

# The frames of the page, counted on its own animation frames.
FRAMES = '''
var left = arguments[0];
return new Promise(function (done) {
  function tick() { if (--left <= 0) done(true); else requestAnimationFrame(tick); }
  requestAnimationFrame(tick);
});
'''

# Key values of the W3C WebDriver actions (selenium's Keys holds the same).
MOUSE = 'mouse'
TOUCH = 'touch'
BUTTONS = {'left': 0, 'middle': 1, 'right': 2}


class CannotDo(unittest.SkipTest):
    """This engine has no way to do what a test asked of it: the test (or
    its sub-case) is reported as one the engine cannot do, with the reason."""


class Engine:
    name = 'engine'
    # Whether the driver's keypad keys reach the page with their own codes
    # (NumpadEnter), not as the main keyboard's.
    keypad_codes = True

    def require_keypad_codes(self):
        if not self.keypad_codes:
            raise CannotDo("its driver's keypad ENTER reaches the page as the main ENTER")

    def open(self, url):
        """Loads the page and waits for its first game frame."""
        self.navigate(url)
        self.wait_for('return !!(window.Module && Module.firstFrameAt)', 'the first frame')

    def wait_for(self, script, what, timeout=LOAD_TIMEOUT_S, args=()):
        deadline = time.monotonic() + timeout
        while not self.js(script, *args):
            if time.monotonic() > deadline:
                raise AssertionError('timed out waiting for ' + what)
            time.sleep(0.02)

    def frames(self, count=2):
        """Waits for count more animation frames of the page."""
        self.js_promise(FRAMES, count)

    def state(self):
        return json.loads(self.js('return UTF8ToString(Module._vz_state())'))

    # ---- The game's clock held by the test --------------------------------
    # While held, a frame of the page moves the game on by 1/60 s only if
    # the test granted it, and by nothing otherwise: what a case sees then
    # depends on the frames it granted, never on how fast the machine runs
    # the page.

    def hold_clock(self, held=True):
        self.js('Module._vz_hold_clock(arguments[0])', 1 if held else 0)

    def hold_fire(self, held=True):
        """Keeps the Hosts from firing, for a case that needs the run to last."""
        self.js('Module._vz_hold_fire(arguments[0])', 1 if held else 0)

    def run_frames(self, count):
        """Grants count frames of 1/60 s to a held clock and waits until
        the page has run them all."""
        self.js('Module._vz_grant_frames(arguments[0])', count)
        self.wait_for('return Module._vz_frames_granted() === 0', '%d granted frames' % count)

    def run_until(self, predicate, what, frames=600, batch=2):
        """Runs a held clock a few frames at a time until predicate(state)
        holds; fails once the game has run `frames` frames without it."""
        ran = 0
        while True:
            state = self.state()
            if predicate(state):
                return state
            if ran >= frames:
                raise AssertionError('%s did not happen in %d frames; last state %s'
                                     % (what, frames, state))
            self.run_frames(batch)
            ran += batch

    def wait_for_state(self, predicate, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            if predicate(state):
                return state
            if time.monotonic() > deadline:
                raise AssertionError('timed out waiting for %s; last state %s' % (what, state))
            time.sleep(0.02)

    def step_away(self, kind):
        """Opens another tab or window (kind) in front of the page, closes it
        and comes back to the page: the player leaving and returning."""
        raise NotImplementedError

    def title(self):
        return self.js('return document.title')

    def click(self, x, y, button='left', pointer=MOUSE):
        """Moves the pointer to (x, y), CSS pixels from the page's top-left
        corner, and presses and releases a button there (a tap for touch)."""
        code = BUTTONS[button]
        self.perform([pointer_source(pointer, [
            {'type': 'pointerMove', 'x': int(x), 'y': int(y), 'origin': 'viewport', 'duration': 0},
            {'type': 'pointerDown', 'button': code},
            {'type': 'pointerUp', 'button': code}])])

    def press(self, *keys):
        """Presses and releases each key in turn."""
        steps = []
        for key in keys:
            steps += [{'type': 'keyDown', 'value': key}, {'type': 'keyUp', 'value': key}]
        self.perform([key_source(steps)])

    def chord(self, held, key):
        """Presses key while held is down (Alt+ENTER)."""
        self.perform([key_source([{'type': 'keyDown', 'value': held},
                                  {'type': 'keyDown', 'value': key},
                                  {'type': 'keyUp', 'value': key},
                                  {'type': 'keyUp', 'value': held}])])

    def key_down(self, key):
        self.perform([key_source([{'type': 'keyDown', 'value': key}])])

    def key_up(self, key):
        self.perform([key_source([{'type': 'keyUp', 'value': key}])])


def pointer_source(kind, steps):
    return {'type': 'pointer', 'id': kind, 'parameters': {'pointerType': kind}, 'actions': steps}


def key_source(steps):
    return {'type': 'key', 'id': 'keyboard', 'actions': steps}
