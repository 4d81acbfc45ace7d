"""The browser build's page in headless Chromium, for the browser tests.

Serves build-web/ on a free loopback port (static_server.py) and drives
Debian's Chromium through chromedriver, with software WebGL 2 (SwiftShader)
and no network. Screenshots are decoded here (8-bit PNG), so the tests need
nothing beyond Debian's python3-selenium. Firefox and WebKit are driven
through the same calls (engine.py) by firefox.py and webkit.py.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.command import Command

import engine
from engine import CannotDo, Engine

CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
GAME_SIZE = (1280, 720)
LOAD_TIMEOUT_S = engine.LOAD_TIMEOUT_S
CHROMIUM_FLAGS = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-sandbox', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic', '--disable-gpu-shader-disk-cache',
]


# Turns every AudioContext the page makes into one that starts suspended, as
# a browser does before the player's first gesture, and records the state
# its context was in whenever a sound starts.
SUSPENDED_AUDIO = '''
(function () {
  var Base = window.AudioContext;
  window.AudioContext = function (options) {
    var context = new Base(options);
    context.suspend();
    window.vzAudioContexts = (window.vzAudioContexts || []).concat([context]);
    return context;
  };
  window.vzSoundStarts = [];
  var start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function () {
    window.vzSoundStarts.push(this.context.state);
    return start.apply(this, arguments);
  };
})();
'''

class StaticServer:
    """static_server.py on 127.0.0.1, serving one folder."""

    def __init__(self, folder, store=True, worker=True):
        """store=False: the browser is told to keep nothing it loads.
        worker=False: the page's service worker is not served."""
        here = os.path.dirname(os.path.abspath(__file__))
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(here, 'static_server.py'), folder] +
            ([] if store else ['--no-store']) + ([] if worker else ['--no-worker']),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline().strip()
        if not line.isdigit():
            self.stop()
            raise RuntimeError('the static server did not start')
        self.port = int(line)
        self.url = 'http://127.0.0.1:%d/' % self.port
        deadline = time.monotonic() + 10.0
        while True:
            try:
                urllib.request.urlopen(self.url, timeout=1.0).close()
                return
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    self.stop()
                    raise RuntimeError('the static server did not answer on ' + self.url)
                time.sleep(0.05)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdin.close()
        self.process.stdout.close()


class WebDriverEngine(Engine):
    """What every engine driven by a classic WebDriver (self.driver) does alike."""

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_promise(self, script, *args):
        return self.driver.execute_async_script(async_call(script), *args)

    def perform(self, sources):
        self.driver.execute(Command.W3C_ACTIONS, {'actions': sources})

    def step_away(self, kind):
        game = self.driver.current_window_handle
        self.driver.switch_to.new_window(kind)
        try:
            self.wait_for(IN_FRONT[kind], 'the new %s to come to the front' % kind, timeout=20)
        finally:
            self.driver.close()
            self.driver.switch_to.window(game)

    def screenshot(self):
        return Picture.from_png(self.driver.get_screenshot_as_png())


# What shows that a new tab, or a new window, came in front of the page.
IN_FRONT = {'tab': 'return document.visibilityState === "visible"',
            'window': 'return document.hasFocus()'}


def async_call(body):
    """A function body that returns a promise (or a value), as a classic
    WebDriver's asynchronous script: it answers with what the promise gives."""
    return ('var done = arguments[arguments.length - 1];'
            'var args = Array.prototype.slice.call(arguments, 0, -1);'
            'Promise.resolve((function () {' + body + '\n}).apply(null, args)).then(done);')


class Browser(WebDriverEngine):
    """Headless Chromium through chromedriver."""
    name = 'chromium'

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='vz-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in CHROMIUM_FLAGS + ['--user-data-dir=' + self.profile]:
            options.add_argument(flag)
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def viewport(self, width, height, ratio=1.0):
        """The page's size in CSS pixels and its devicePixelRatio."""
        self.cdp('Emulation.setDeviceMetricsOverride',
                 {'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': False})

    def before_each_page(self, script):
        return self.cdp('Page.addScriptToEvaluateOnNewDocument', {'source': script})['identifier']

    def forget_script(self, identifier):
        self.cdp('Page.removeScriptToEvaluateOnNewDocument', {'identifier': identifier})

    def navigate(self, url):
        self.driver.get('about:blank')
        self.console()  # drop what earlier pages logged
        self.driver.get(url)

    def console(self):
        return self.driver.get_log('browser')

    def errors(self):
        return [e['message'] for e in self.console() if e['level'] == 'SEVERE']

    def step_away(self, kind):
        if kind == 'window':
            raise CannotDo('headless Chromium keeps the focus in every window at once')
        super().step_away(kind)


class ChromiumCase(unittest.TestCase):
    """Cases only headless Chromium can run (they need its DevTools
    protocol): one static server for all the cases of a class, and one
    browser for them all, or a browser of its own for each case where
    browser_per_case says so."""

    browser_per_case = False

    @classmethod
    def setUpClass(cls):
        cls.server = StaticServer(build_web_dir())
        if cls.browser_per_case:
            return
        try:
            cls.browser = Browser()
        except Exception:
            cls.server.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        if not cls.browser_per_case:
            cls.browser.quit()
        cls.server.stop()

    def setUp(self):
        if self.browser_per_case:
            self.browser = Browser()
            self.addCleanup(self.browser.quit)


class Picture:
    """RGB pixels of an 8-bit, non-interlaced PNG (what Chromium writes)."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def from_png(data):
        assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
        pos, idat, header = 8, b'', None
        while pos < len(data):
            length, kind = struct.unpack('>I4s', data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b'IHDR':
                header = struct.unpack('>IIBBBBB', body)
            elif kind == b'IDAT':
                idat += body
        width, height, depth, colour, _, _, interlace = header
        channels = {2: 3, 6: 4}.get(colour)
        assert depth == 8 and channels and interlace == 0, 'unexpected PNG layout %s' % (header,)
        raw = zlib.decompress(idat)
        stride = width * channels
        rows, previous, pos = [], bytearray(stride), 0
        for _ in range(height):
            kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
            pos += 1 + stride
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up = previous[i]
                corner = previous[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 2:
                    line[i] = (line[i] + up) & 255
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 255
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                    line[i] = (line[i] + predictor) & 255
            rows.append(line)
            previous = line
        rgb = bytearray()
        for line in rows:
            if channels == 3:
                rgb += line
            else:
                for i in range(0, stride, 4):
                    rgb += line[i:i + 3]
        return Picture(width, height, bytes(rgb))

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def lit_box(self):
        """The smallest box holding every pixel that is not pure black:
        the picture, without the letterbox bars. (x, y, width, height)"""
        xs, ys = [], []
        for y in range(self.height):
            row = self.rgb[3 * y * self.width:3 * (y + 1) * self.width]
            lit = [x for x in range(self.width) if any(row[3 * x:3 * x + 3])]
            if lit:
                ys.append(y)
                xs += [lit[0], lit[-1]]
        if not ys:
            return (0, 0, 0, 0)
        return (min(xs), ys[0], max(xs) - min(xs) + 1, ys[-1] - ys[0] + 1)


def fit(game, page):
    """Where the game's picture lands on a page of that size: as large as
    fits, aspect kept, centred (the odd pixel of bar to the right/bottom)."""
    gw, gh = game
    pw, ph = page
    if pw * gh <= ph * gw:
        w, h = pw, (pw * gh * 2 + gw) // (gw * 2)
    else:
        w, h = (ph * gw * 2 + gh) // (gh * 2), ph
    return ((pw - w) // 2, (ph - h) // 2, w, h)


def count(picture, box, wanted):
    """How many pixels of box (x, y, width, height) the predicate accepts."""
    x0, y0, w, h = box
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
               if wanted(picture.pixel(x, y)))


def page_box(picture_rect, game_box):
    """A box in game pixels, moved to the page pixels of a picture shown at
    picture_rect."""
    px, py, pw, ph = picture_rect
    sx, sy = pw / GAME_SIZE[0], ph / GAME_SIZE[1]
    x, y, w, h = game_box
    return (px + int(x * sx), py + int(y * sy), max(1, int(w * sx)), max(1, int(h * sy)))


def build_web_dir():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.environ.get('VZ_WEB_DIR', os.path.join(here, '..', '..', 'build-web'))
