"""The game in real browsers: the page built by scripts/web.sh, played the
way a player would, with the mouse and keyboard, in each browser engine
(engines.py): headless Chromium, and Firefox and WebKit on an X server.

Run with Debian's python (it has selenium), on an X server of its own:
    scripts/with_xvfb.sh /usr/bin/python3 tests/browser/page_test.py [ENGINE...]
"""
import re
import sys
import time

from selenium.webdriver.common.keys import Keys

import engine
import engines
import page
import page_replays
import share_cases

TITLE = 'VARNEK//ZOLT - Orvantis'
TITLE_MODE, PLAYING, PAUSED = 0, 1, 2


def cyan(p):
    return p[0] < 140 and p[1] > 170 and p[2] > 190


def alarm_red(p):
    return p[0] > 180 and p[1] < 110 and p[2] < 130


def amber(p):
    return p[0] > 150 and p[1] > 90 and p[2] < 120 and p[0] > p[2] + 80


# Play areas of the 1280 x 720 picture, in game pixels (x, y, width, height).
TITLE_ZOLT = (460, 285, 360, 65)        # the cyan "// ZOLT" of the title
TITLE_PROMPT = (440, 515, 400, 25)      # "CLICK OR PRESS ENTER TO CHAMBER"
HUD_INTEGRITY = (150, 672, 130, 18)     # the three red integrity pips
PAUSE_HEADING = (510, 245, 260, 55)     # "PAUSED"

NO_WEBGL2_CONTEXT = '''
(function () {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind) {
    return kind === 'webgl2' ? null : getContext.apply(this, arguments);
  };
})();
'''

# How Chromium reports a refused WebGL call ("WebGL: INVALID_OPERATION:
# useProgram: object does not belong to this context", "GL_INVALID_VALUE");
# the loss itself is reported as CONTEXT_LOST_WEBGL, which is no fault.
GL_COMPLAINT = re.compile(r'WebGL: |GL_INVALID|INVALID_(OPERATION|VALUE|ENUM|FRAMEBUFFER)')


# Records, after the game's own handlers, whether each key's browser action
# was cancelled.
KEY_WATCH = '''
window.vzKeys = [];
window.addEventListener('keydown', function (e) {
  vzKeys.push([e.code, e.defaultPrevented]);
});
window.vzMenus = [];
window.addEventListener('contextmenu', function (e) { vzMenus.push(e.defaultPrevented); });
'''

# Loses and restores the page's WebGL context as a browser does, through the
# extension meant for that, and notes what the page saw of it. The extension
# must be taken while the context is there: a lost one gives none. With
# vzGraphics.restoreAtOnce, the context is asked back in the task right after
# the one that reports the loss (a browser takes the ask only once that
# report is done), as a phone that backgrounds the tab and brings it back
# does, with no frame drawn in between as a rule.
LOSE_CONTEXT = '''
window.vzGraphics = {
  lost: 0, restored: 0, extension: null, restoreAtOnce: false,
  listening: false,
  // The extension of the context as it is now (a restored context gives a new one).
  take: function () {
    var canvas = document.getElementById('canvas');
    var gl = canvas.getContext('webgl2');
    this.extension = gl && gl.getExtension('WEBGL_lose_context');
    if (!this.listening) {
      this.listening = true;
      canvas.addEventListener('webglcontextlost', function () {
        if (vzGraphics.restoreAtOnce) setTimeout(function () { vzGraphics.restore(); }, 0);
      });
    }
    return !!this.extension;
  },
  lose: function () { this.extension.loseContext(); },
  restore: function () { this.extension.restoreContext(); }
};
window.addEventListener('webglcontextlost', function () { vzGraphics.lost++; }, true);
window.addEventListener('webglcontextrestored', function () { vzGraphics.restored++; }, true);
window.vzSoundStarts = 0;
var start = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function () {
  vzSoundStarts++;
  return start.apply(this, arguments);
};
'''
EMPTY_ARENA = (290, 150, 120, 50)       # backdrop only, in the first chamber


def not_black(p):
    return any(p)


# One controller in the browser's "standard" mapping, behind the Gamepad API,
# plugged in and worked by the test through window.vzPad.
FAKE_PAD = '''
window.vzPad = {
  plugged: false,
  pad: {connected: true, id: 'Test pad (STANDARD GAMEPAD)', index: 0, mapping: 'standard',
        timestamp: 0, axes: [0, 0, 0, 0],
        buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))},
  button: function (i, value) {
    var b = this.pad.buttons[i];
    b.value = value; b.pressed = value > 0.5; b.touched = value > 0;
  }
};
navigator.getGamepads = function () { return [vzPad.plugged ? vzPad.pad : null]; };
'''
PAD_A, PAD_RIGHT_TRIGGER, PAD_START = 0, 7, 9
PAD_LEFT_X, PAD_RIGHT_Y = 0, 3


# Whether the element of that id takes up room on the page (is shown).
SHOWN = 'return document.getElementById(arguments[0]).getClientRects().length > 0'

# Records what the page sees of the player leaving and coming back.
LEAVING_WATCH = '''
window.vzSeen = {visibility: [], focus: []};
document.addEventListener("visibilitychange", function () {
  vzSeen.visibility.push(document.visibilityState);
});
window.addEventListener("blur", function () { vzSeen.focus.push("blur"); });
window.addEventListener("focus", function () { vzSeen.focus.push("focus"); });
'''


class PageCases(engines.EngineCase):
    def setUp(self):
        super().setUp()
        # Each case starts from a window, whatever the case before it left.
        self.b.js('if (document.fullscreenElement) document.exitFullscreen()')
        self.b.wait_for('return !document.fullscreenElement', 'the page to leave fullscreen', timeout=10)
        self.b.viewport(1280, 720)

    def errors(self):
        return self.b.errors()

    def click_game_point(self, x, y, button='left', pointer=engine.MOUSE):
        """Moves the pointer onto game point (x, y) of the picture and clicks
        (or, with a touch pointer, taps there)."""
        size = self.b.js('return [innerWidth, innerHeight]')
        rx, ry, rw, rh = page.fit(page.GAME_SIZE, size)
        self.b.click(rx + x * rw / page.GAME_SIZE[0], ry + y * rh / page.GAME_SIZE[1], button,
                     pointer)

    def start_run(self):
        self.click_game_point(640, 500)
        return self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'the run to start')

    def press(self, key):
        self.b.press(key)

    def test_page_loads_without_errors_and_shows_the_title_screen(self):
        self.b.open(self.server.url)
        self.assertEqual(self.b.title(), TITLE)
        self.assertTrue(self.b.js('return document.getElementById("notice").hidden'),
                        'the loading line stays up after the first frame')
        self.assertEqual(self.b.state()['mode'], TITLE_MODE)
        shot = self.b.screenshot()
        rect = page.fit(page.GAME_SIZE, (shot.width, shot.height))
        self.assertGreater(page.count(shot, page.page_box(rect, TITLE_ZOLT), cyan), 400)
        # The prompt breathes, faint for part of each breath: look again until it is bright.
        deadline = time.monotonic() + 20.0
        while page.count(shot, page.page_box(rect, TITLE_PROMPT), amber) <= 100:
            self.assertLess(time.monotonic(), deadline, 'no amber prompt')
            shot = self.b.screenshot()
        self.assertEqual(self.errors(), [])

    def test_the_error_check_sees_what_the_page_reports(self):
        # Without this, "no errors" above could be an engine's deaf ear.
        self.b.open(self.server.url)
        self.b.js('console.error("vz logged"); setTimeout(function () { throw new Error("vz thrown"); });')
        deadline = time.monotonic() + 10.0
        seen = []
        while not (any('vz logged' in e for e in seen) and any('vz thrown' in e for e in seen)):
            self.assertLess(time.monotonic(), deadline, 'errors seen: %s' % seen)
            self.b.frames(1)
            seen += self.errors()

    def test_a_click_starts_a_run_and_sound_with_it(self):
        script = self.b.before_each_page(page.SUSPENDED_AUDIO)
        try:
            self.b.open(self.server.url)
            self.b.wait_for('return (window.vzAudioContexts || []).length > 0 && '
                            'vzAudioContexts.every(c => c.state === "suspended")',
                            'the audio to wait for a gesture', timeout=5)
            before = self.b.screenshot()
            rect = page.fit(page.GAME_SIZE, (before.width, before.height))
            pips = page.page_box(rect, HUD_INTEGRITY)
            self.assertEqual(page.count(before, pips, alarm_red), 0)

            state = self.start_run()
            self.assertEqual((state['chamber'], state['integrity']), (1, 3))
            self.b.frames(3)
            self.assertGreater(page.count(self.b.screenshot(), pips, alarm_red), 60,
                               'no integrity pips in the HUD')
            self.b.wait_for('return vzAudioContexts.every(c => c.state === "running")',
                            'the audio to start on the click', timeout=5)
            self.assertTrue(self.b.state()['audio'])

            # The launch cue is the first sound of a run: it plays, into a running context.
            self.click_game_point(900, 200)
            self.b.wait_for('return vzSoundStarts.length > 0', 'the launch cue', timeout=5)
            self.assertEqual(set(self.b.js('return vzSoundStarts')), {'running'})
            self.assertEqual(self.errors(), [])
        finally:
            self.b.forget_script(script)

    def test_a_tap_starts_a_run(self):
        self.b.open(self.server.url)
        self.b.js('window.vzPointers = [];'
                  'addEventListener("pointerdown", function (e) { vzPointers.push(e.pointerType); });')
        self.click_game_point(640, 500, pointer=engine.TOUCH)
        state = self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'the tap to start a run')
        self.assertEqual((state['chamber'], state['integrity']), (1, 3))
        self.assertEqual(self.b.js('return vzPointers'), ['touch'], 'the tap came as no finger')

    def test_a_launch_sends_the_round_toward_the_pointer(self):
        self.b.open(self.server.url)
        state = self.start_run()
        self.assertFalse(state['inFlight'])
        body = state['body']
        target = (body[0] + 500, body[1] - 120)
        self.click_game_point(*target)
        first = self.b.wait_for_state(lambda s: s['inFlight'], 'the launch')['round']

        def distance(s):
            return ((s['round'][0] - first[0]) ** 2 + (s['round'][1] - first[1]) ** 2) ** 0.5
        # Its first stretch of flight, before a wall or a Host can turn it: a
        # slow browser's frames each move it far.
        later = self.b.wait_for_state(lambda s: not s['inFlight'] or distance(s) > 10.0,
                                      'the Round to move')
        self.assertTrue(later['inFlight'])
        moved = (later['round'][0] - first[0], later['round'][1] - first[1])
        aim = (target[0] - body[0], target[1] - body[1])
        length = distance(later)
        cosine = (moved[0] * aim[0] + moved[1] * aim[1]) / (length * (aim[0] ** 2 + aim[1] ** 2) ** 0.5)
        self.assertGreater(cosine, 0.9, 'the Round flies away from the pointer: from %s to %s'
                           % (first, later['round']))

    def test_escape_shows_the_pause_panel_and_resumes(self):
        self.b.open(self.server.url)
        self.start_run()
        self.b.frames(2)
        shot = self.b.screenshot()
        rect = page.fit(page.GAME_SIZE, (shot.width, shot.height))
        heading = page.page_box(rect, PAUSE_HEADING)
        playing_cyan = page.count(shot, heading, cyan)

        self.press(Keys.ESCAPE)
        self.b.wait_for_state(lambda s: s['mode'] == PAUSED, 'the pause')
        self.b.frames(2)
        self.assertGreater(page.count(self.b.screenshot(), heading, cyan), playing_cyan + 1000,
                           'no "PAUSED" heading')
        # A still screen draws nothing more; the canvas keeps the panel.
        self.b.frames(30)
        self.assertGreater(page.count(self.b.screenshot(), heading, cyan), playing_cyan + 1000,
                           'the kept pause panel is gone')
        self.press(Keys.ESCAPE)
        self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'the run to resume')

    def complaints(self):
        """Errors, and WebGL calls the browser refused, that the page reported
        since the last look (Chromium, whose log says both) or since it
        loaded (the other engines say errors only)."""
        if not hasattr(self.b, 'console'):
            return self.b.errors()
        return [e['message'] for e in self.b.console()
                if e['level'] == 'SEVERE' or (GL_COMPLAINT.search(e['message']) and
                                              'CONTEXT_LOST' not in e['message'])]

    def notice(self):
        return self.b.js('var n = document.getElementById("notice");'
                         'return n.hidden ? null : n.textContent')

    def run_fields(self, state):
        return {k: state[k] for k in ('mode', 'chamber', 'integrity', 'inFlight', 'round', 'body')}

    def paused_picture_shown(self):
        shot = self.b.screenshot()
        rect = page.fit(page.GAME_SIZE, (shot.width, shot.height))
        return page.count(shot, page.page_box(rect, PAUSE_HEADING), cyan) > 1000

    def test_a_lost_graphics_context_pauses_the_run_and_gives_it_back_whole(self):
        script = self.b.before_each_page(LOSE_CONTEXT)
        try:
            self.b.open(self.server.url)
            if not self.b.js('return vzGraphics.take()'):
                raise engine.CannotDo('no WEBGL_lose_context to lose the context with')
            self.start_run()
            self.b.key_down('d')  # the body away from where a fresh run puts it
            self.b.frames(20)
            self.b.key_up('d')
            self.b.frames(2)
            self.complaints()

            # Lost in play: the run pauses and stands still, silent, with a notice.
            self.b.js('vzGraphics.lose()')
            self.b.wait_for('return vzGraphics.lost === 1', 'the context to be lost', timeout=10)
            paused = self.b.wait_for_state(lambda s: s['mode'] == PAUSED,
                                           'the loss to pause the run', timeout=10)
            self.assertIn('lost', self.notice() or '', 'no notice while the graphics are gone')
            sounds = self.b.js('return vzSoundStarts')
            time.sleep(1.0)
            self.assertEqual(self.run_fields(self.b.state()), self.run_fields(paused),
                             'the run went on while the graphics were gone')
            self.assertEqual(self.b.js('return vzSoundStarts'), sounds, 'sounds played, unseen')

            # Back: the paused picture drawn whole, the same run.
            self.b.js('vzGraphics.restore()')
            self.b.wait_for('return vzGraphics.restored === 1', 'the context to come back',
                            timeout=20)
            self.b.wait_for('return document.getElementById("notice").hidden', 'the notice to go',
                            timeout=10)
            self.b.frames(3)
            self.assertEqual(self.run_fields(self.b.state()), self.run_fields(paused))
            self.assertTrue(self.paused_picture_shown(), 'no "PAUSED" drawn after the context came back')

            # Lost and given back at once while paused, no frame between: the
            # next frames draw the paused picture again, never a blank canvas.
            self.b.js('vzGraphics.take(); vzGraphics.restoreAtOnce = true; vzGraphics.lose()')
            self.b.wait_for('return vzGraphics.restored === 2', 'the context to come back again',
                            timeout=20)
            self.b.frames(3)
            self.assertTrue(self.paused_picture_shown(),
                            'a paused page lost and restored at once stays blank')
            self.assertEqual(self.complaints(), [])

            # ESC resumes the same run, drawn whole (the backdrop's texture was
            # cleared with the context and is painted again), and it plays.
            self.press(Keys.ESCAPE)
            self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'ESC to resume the same run')
            self.b.frames(3)
            shot = self.b.screenshot()
            rect = page.fit(page.GAME_SIZE, (shot.width, shot.height))
            self.assertGreater(page.count(shot, page.page_box(rect, HUD_INTEGRITY), alarm_red), 60,
                               'no HUD drawn after the context came back')
            arena = page.page_box(rect, EMPTY_ARENA)
            self.assertGreater(page.count(shot, arena, not_black), 0.95 * arena[2] * arena[3],
                               'no backdrop drawn after the context came back')
            before = self.b.state()['body']
            self.b.key_down('d')
            self.b.frames(15)
            self.b.key_up('d')
            self.assertGreater(self.b.state()['body'][0], before[0] + 5.0,
                               'the run does not play on')
            self.assertEqual(self.complaints(), [])
        finally:
            self.b.forget_script(script)

    def test_a_hidden_tab_or_lost_focus_pauses_the_run(self):
        # (another tab or window in front of the page, what the page sees of it)
        cases = [('tab', 'visibility', ['hidden', 'visible']),
                 ('window', 'focus', ['blur', 'focus'])]
        for way, seen, events in cases:
            with self.subTest(way=way):
                self.b.open(self.server.url)
                self.start_run()
                self.b.js(LEAVING_WATCH)
                self.b.step_away(way)
                self.b.wait_for('return vzSeen[arguments[0]].length >= arguments[1]',
                                'the page to see the player leave and come back', args=(seen, 2))
                self.assertEqual(self.b.js('return vzSeen[arguments[0]]', seen)[:2], events)
                self.b.wait_for('return document.visibilityState === "visible" && '
                                'document.hasFocus()', 'the page to be in front again')
                self.b.frames(3)
                self.assertEqual(self.b.state()['mode'], PAUSED)
                # Back in front, the page shows the paused picture, drawn whole.
                self.assertTrue(self.paused_picture_shown(), 'no "PAUSED" drawn on coming back')
                self.b.frames(10)
                self.assertEqual(self.b.state()['mode'], PAUSED, 'only ESC resumes')

    def test_any_page_size_keeps_the_picture_16_9_and_the_pointer_mapped(self):
        # (CSS width, CSS height, devicePixelRatio)
        cases = [(1280, 720, 1.0), (700, 900, 1.0), (1000, 400, 1.0), (640, 480, 2.0)]
        for width, height, ratio in cases:
            with self.subTest(width=width, height=height, ratio=ratio):
                self.b.viewport(width, height, ratio)
                self.b.open(self.server.url)
                self.b.frames(3)
                canvas = self.b.js('var c = document.getElementById("canvas");'
                                   'return [c.width, c.height, c.clientWidth, c.clientHeight]')
                self.assertEqual(canvas, [round(width * ratio), round(height * ratio), width, height])

                shot = self.b.screenshot()
                self.assertEqual((shot.width, shot.height), (round(width * ratio), round(height * ratio)))
                want = page.fit(page.GAME_SIZE, (shot.width, shot.height))
                got = shot.lit_box()
                for g, w in zip(got, want):
                    self.assertLessEqual(abs(g - w), 1, 'picture at %s, not %s' % (got, want))

                for gx, gy in [(640, 360), (160, 90), (1200, 700)]:
                    self.click_game_point(gx, gy)
                    self.b.frames(2)
                    mx, my = self.b.state()['mouse']
                    self.assertAlmostEqual(mx, gx, delta=1.5 * page.GAME_SIZE[0] / want[2] + 1)
                    self.assertAlmostEqual(my, gy, delta=1.5 * page.GAME_SIZE[1] / want[3] + 1)

    def test_f11_and_alt_enter_put_the_canvas_in_fullscreen_and_back(self):
        self.b.open(self.server.url)
        # WebDriver's ENTER is the keypad's (code NumpadEnter), its RETURN the main one.
        chords = {'F11': lambda b: b.press(Keys.F11),
                  'Alt+ENTER': lambda b: b.chord(Keys.ALT, Keys.RETURN),
                  'Alt+keypad ENTER': lambda b: b.chord(Keys.ALT, Keys.ENTER)}
        for name, chord in chords.items():
            with self.subTest(name):
                if 'keypad' in name:
                    self.b.require_keypad_codes()
                for wanted in ('canvas', None):
                    chord(self.b)
                    self.b.wait_for('var f = document.fullscreenElement;'
                                    'return (f ? f.id : null) === arguments[0]',
                                    '%s to reach fullscreen %s' % (name, wanted), timeout=5,
                                    args=(wanted,))
                    self.b.frames(2)
                # The ENTER of the chord belongs to the window, not the title screen.
                self.assertEqual(self.b.state()['mode'], TITLE_MODE)

    def test_either_enter_starts_a_run(self):
        for key, name in [(Keys.RETURN, 'ENTER'), (Keys.ENTER, 'keypad ENTER')]:
            with self.subTest(name):
                if key == Keys.ENTER:
                    self.b.require_keypad_codes()
                self.b.open(self.server.url)
                self.b.frames(3)
                self.press(key)
                self.b.wait_for_state(lambda s: s['mode'] == PLAYING, '%s to start a run' % name)
                self.assertFalse(self.b.state()['inFlight'], '%s started the run and launched too' % name)

    def test_the_games_keys_and_right_button_never_reach_the_browser(self):
        self.b.open(self.server.url)
        self.b.js(KEY_WATCH)
        before = self.start_run()['body']
        # Held, D moves the housed body right, as on the desktop.
        self.b.key_down('d')
        self.b.frames(20)
        self.b.key_up('d')
        after = self.b.state()['body']
        self.assertGreater(after[0] - before[0], 5.0, 'holding D did not move the body')
        self.assertAlmostEqual(after[1], before[1], delta=0.5)
        keys = [(Keys.SPACE, 'Space'), (Keys.F1, 'F1'), ('w', 'KeyW'), ('a', 'KeyA'),
                ('s', 'KeyS'), ('d', 'KeyD'), (Keys.ESCAPE, 'Escape'), (Keys.RETURN, 'Enter'),
                ('r', 'KeyR')]
        if self.b.keypad_codes:
            keys.append((Keys.ENTER, 'NumpadEnter'))
        else:
            with self.subTest('keypad ENTER'):
                self.b.require_keypad_codes()
        for key, _ in keys:
            self.press(key)
        self.click_game_point(640, 360, button='right')
        self.b.frames(2)
        seen = dict((code, cancelled) for code, cancelled in self.b.js('return vzKeys'))
        for _, code in keys:
            self.assertTrue(seen.get(code), '%s went on to the browser' % code)
        self.assertEqual(self.b.js('return vzMenus'), [True])
        self.assertEqual(self.b.js('return [scrollX, scrollY]'), [0, 0])

    def pad_press(self, button):
        self.b.js('vzPad.button(arguments[0], 1)', button)
        self.b.frames(3)
        self.b.js('vzPad.button(arguments[0], 0)', button)
        self.b.frames(2)

    def test_a_controller_plays_through_the_standard_mapping(self):
        script = self.b.before_each_page(FAKE_PAD)
        try:
            self.b.open(self.server.url)
            self.b.js('vzPad.plugged = true')
            self.b.frames(3)
            self.pad_press(PAD_A)
            state = self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'A to start a run')
            self.b.frames(6)
            self.assertFalse(self.b.state()['inFlight'], 'A started the run and launched too')

            self.b.js('vzPad.pad.axes[arguments[0]] = 1', PAD_LEFT_X)
            self.b.wait_for_state(lambda s: s['body'][0] > state['body'][0] + 20,
                                  'the left stick to walk the body')
            self.b.js('vzPad.pad.axes[arguments[0]] = 0', PAD_LEFT_X)

            # Aim up with the right stick and pull the trigger: the Round flies up.
            self.b.js('vzPad.pad.axes[arguments[0]] = -1', PAD_RIGHT_Y)
            self.b.frames(3)
            self.b.js('vzPad.button(arguments[0], 1)', PAD_RIGHT_TRIGGER)
            flight = self.b.wait_for_state(lambda s: s['inFlight'], 'the trigger to launch')
            body, shot, aim = flight['body'], flight['round'], flight['mouse']
            self.assertAlmostEqual(shot[0], body[0], delta=0.5, msg='the Round did not fly up')
            self.assertLess(shot[1], body[1])
            self.assertAlmostEqual(aim[0], shot[0], delta=0.5, msg='the aim point is not above the Round')
            self.assertLess(aim[1], shot[1])
            self.b.js('vzPad.button(arguments[0], 0)', PAD_RIGHT_TRIGGER)
            self.b.js('vzPad.pad.axes[arguments[0]] = 0', PAD_RIGHT_Y)

            self.pad_press(PAD_START)
            self.b.wait_for_state(lambda s: s['mode'] == PAUSED, 'START to pause')
            self.pad_press(PAD_START)
            self.b.wait_for_state(lambda s: s['mode'] == PLAYING, 'START to resume')
            self.b.js('vzPad.plugged = false')
            self.b.wait_for_state(lambda s: s['mode'] == PAUSED, 'unplugging to pause')
            self.assertEqual(self.errors(), [])
        finally:
            self.b.forget_script(script)

    def test_without_webgl2_the_page_says_so(self):
        # (what the page is missing, script run before it)
        cases = [('no WebGL 2 at all', 'delete window.WebGL2RenderingContext;'),
                 ('a refused WebGL 2 context', NO_WEBGL2_CONTEXT)]
        for what, script_text in cases:
            with self.subTest(what):
                script = self.b.before_each_page(script_text)
                try:
                    self.b.navigate(self.server.url)
                    self.b.wait_for('return document.getElementById("notice").textContent'
                                    '.indexOf("WebGL 2") >= 0', 'the message', timeout=20)
                    self.assertTrue(self.b.js(SHOWN, 'notice'))
                    self.assertFalse(self.b.js(SHOWN, 'canvas'))
                    self.assertFalse(self.b.js('return !!(window.Module && Module.firstFrameAt)'))
                finally:
                    self.b.forget_script(script)


if __name__ == '__main__':
    sys.exit(engines.main([PageCases, share_cases.ShareCases, page_replays.PlayedRunCases]))
