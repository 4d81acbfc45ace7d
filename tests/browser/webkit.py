"""WebKit (Safari's engine, and every browser's on an iPhone) for the
browser tests: WebKitGTK's MiniBrowser in automation mode, driven by
selenium's WebKitGTK driver through Debian's WebKitWebDriver
(webkit2gtk-driver), in a window on the X server of DISPLAY.

Its WebDriver runs no script ahead of a page's own and keeps no console
log, so the page is served with the tests' scripts put first
(static_server.py), one of which records the errors the page meets.
"""
import os
import urllib.parse

from selenium import webdriver

import page
from engine import TOUCH, CannotDo
from static_server import BEFORE

WEBKIT_DRIVER = '/usr/bin/WebKitWebDriver'
MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'

# What the page reports as an error: console.error, uncaught exceptions
# and rejections, and files that failed to load.
ERROR_WATCH = '''
window.vzErrors = [];
(function () {
  var error = console.error;
  console.error = function () {
    vzErrors.push(Array.prototype.map.call(arguments, String).join(' '));
    return error.apply(console, arguments);
  };
  window.addEventListener('error', function (e) {
    var file = e.target && (e.target.src || e.target.href);
    vzErrors.push(e.message || ('could not load ' + file));
  }, true);
  window.addEventListener('unhandledrejection', function (e) {
    vzErrors.push('unhandled rejection: ' + e.reason);
  });
})();
'''


class WebKit(page.WebDriverEngine):
    name = 'webkit'
    keypad_codes = False

    def __init__(self):
        if not os.environ.get('DISPLAY'):
            raise RuntimeError('WebKitGTK needs an X display here (run under scripts/with_xvfb.sh)')
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument('--automation')
        self.driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options,
                                          service_log_path=os.devnull)
        self.scripts = {}
        self.next_script = 0
        try:
            # The window's toolbar: what a page size needs added to be a window size.
            rect = self.driver.get_window_rect()
            inner = self.js('return [innerWidth, innerHeight]')
            self.chrome = (rect['width'] - inner[0], rect['height'] - inner[1])
        except BaseException:
            self.quit()
            raise

    def quit(self):
        self.driver.quit()

    def navigate(self, url):
        scripts = [ERROR_WATCH] + list(self.scripts.values())
        query = urllib.parse.urlencode([(BEFORE, s) for s in scripts])
        # The query goes before the fragment, which a shared run's link holds.
        address, mark, fragment = url.partition('#')
        self.driver.get(address + ('&' if '?' in address else '?') + query + mark + fragment)

    def perform(self, sources):
        if any(s.get('parameters', {}).get('pointerType') == TOUCH for s in sources):
            raise CannotDo('WebKitWebDriver turns a touch pointer into a mouse')
        super().perform(sources)

    def viewport(self, width, height, ratio=1.0):
        if ratio != 1.0:
            raise CannotDo('WebKitWebDriver cannot set the devicePixelRatio')
        self.driver.set_window_rect(width=width + self.chrome[0], height=height + self.chrome[1])
        self.wait_for('return innerWidth === arguments[0] && innerHeight === arguments[1]',
                      'the page to be %d x %d' % (width, height), timeout=20, args=(width, height))

    def before_each_page(self, script):
        self.next_script += 1
        self.scripts[self.next_script] = script
        return self.next_script

    def forget_script(self, identifier):
        del self.scripts[identifier]

    def step_away(self, kind):
        if kind == 'tab':
            raise CannotDo('MiniBrowser opens a new tab behind the page, never in front of it')
        super().step_away(kind)

    def errors(self):
        return self.js('return window.vzErrors || []')
