"""Firefox ESR (Debian's firefox-esr) for the browser tests, driven over
WebDriver BiDi (bidi.py): Debian has no geckodriver, and Firefox answers
BiDi itself.

Its headless mode has no WebGL here, so it runs in a window on the X server
of DISPLAY (the test script's own Xvfb), with Mesa's software WebGL 2
forced on.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading

import bidi
import page
from engine import Engine

FIREFOX = '/usr/bin/firefox-esr'
START_TIMEOUT_S = 90.0
WINDOW = (1440, 1040)  # larger than any page a test asks for, toolbars and all

PREFERENCES = {
    # Mesa's llvmpipe is on no allow-list, yet a correct WebGL 2.
    'webgl.force-enabled': True,
    'browser.shell.checkDefaultBrowser': False,
    'browser.startup.homepage_override.mstone': 'ignore',
    'browser.aboutwelcome.enabled': False,
    'datareporting.policy.dataSubmissionEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False,
    'browser.tabs.warnOnClose': False,
    'browser.sessionstore.resume_from_crash': False,
    # No sound card or sound server here: without its stand-in audio device
    # Firefox never lets an AudioContext run, gesture or not.
    'media.cubeb.force_mock_context': True,
}


def user_js(preferences):
    """A profile's user.js: JSON's literals are the preference file's too."""
    return ''.join('user_pref(%s, %s);\n' % (json.dumps(k), json.dumps(v))
                   for k, v in preferences.items())


def take_focus(pid):
    """Gives the window of process pid the X focus, as a player's click would:
    with no window manager, a new window has none, and a page that never had
    it cannot lose it. The pointer then leaves the window, to stay out of
    the tests' way."""
    window = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--pid', str(pid)],
                            capture_output=True, text=True, timeout=60, check=True).stdout.split()[0]
    width, height = subprocess.run(['xdotool', 'getdisplaygeometry'], capture_output=True,
                                   text=True, timeout=30, check=True).stdout.split()
    subprocess.run(['xdotool', 'mousemove', '--window', window, '400', '500', 'click', '1',
                    'mousemove', str(int(width) - 1), str(int(height) - 1)], timeout=30, check=True)


class Firefox(Engine):
    name = 'firefox'

    def __init__(self):
        if not os.environ.get('DISPLAY'):
            raise RuntimeError('Firefox needs an X display here (run under scripts/with_xvfb.sh)')
        self.profile = tempfile.mkdtemp(prefix='vz-firefox-')
        with open(os.path.join(self.profile, 'user.js'), 'w') as f:
            f.write(user_js(PREFERENCES))
        self.process = subprocess.Popen(
            [FIREFOX, '--profile', self.profile, '--no-remote', '--new-instance',
             '--remote-debugging-port', '0', '--width', str(WINDOW[0]), '--height', str(WINDOW[1]),
             'about:blank'],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE='1'), text=True, errors='replace')
        self.connection = None
        self._logged = []
        self._errors = []
        try:
            address = self._wait_for_address()
            self.connection = bidi.Connection(address + '/session')
            self.connection.command('session.new', {'capabilities': {}})
            self.context = self.connection.command('browsingContext.getTree', {})['contexts'][0]['context']
            self.connection.listen(self._on_event)
            self.connection.command('session.subscribe', {'events': ['log.entryAdded']})
            take_focus(self.process.pid)
        except BaseException:
            self.quit()
            raise

    def _wait_for_address(self):
        """Firefox prints where BiDi listens once it does; the rest of what it
        prints is kept for when it fails to start."""
        found = threading.Event()
        address = []

        def read():
            for line in self.process.stderr:
                match = re.search(r'WebDriver BiDi listening on (ws://\S+)', line)
                if match and not address:
                    address.append(match.group(1))
                    found.set()
                self._logged = (self._logged + [line.rstrip()])[-40:]
            found.set()

        threading.Thread(target=read, daemon=True).start()
        found.wait(START_TIMEOUT_S)
        if not address:
            raise RuntimeError('Firefox did not open WebDriver BiDi:\n' + '\n'.join(self._logged))
        return address[0]

    def _on_event(self, method, params):
        # Pages only: the tab of the game and the blank ones a test opens over it.
        if method == 'log.entryAdded' and params.get('level') == 'error':
            self._errors.append(params.get('text'))

    def quit(self):
        try:
            if self.connection is not None:
                try:
                    self.connection.command('browser.close', {}, timeout=20.0)
                except bidi.BiDiError:
                    pass  # it closes by going away
                self.connection.close()
        finally:
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def command(self, method, params, timeout=60.0):
        return self.connection.command(method, params, timeout)

    def navigate(self, url):
        self._errors = []
        self.command('browsingContext.navigate', {'context': self.context, 'url': url,
                                                  'wait': 'complete'})

    def _call(self, script, args, await_promise):
        result = self.command('script.callFunction', {
            'functionDeclaration': 'function () {' + script + '\n}',
            'target': {'context': self.context},
            'arguments': [bidi.local_value(a) for a in args],
            'awaitPromise': await_promise,
            'resultOwnership': 'none',
        })
        if result['type'] == 'exception':
            details = result['exceptionDetails']
            raise RuntimeError('the page\'s script failed: %s' % details.get('text'))
        return bidi.python_value(result['result'])

    def js(self, script, *args):
        return self._call(script, args, False)

    def js_promise(self, script, *args):
        return self._call(script, args, True)

    def perform(self, sources):
        self.command('input.performActions', {'context': self.context, 'actions': sources})

    def viewport(self, width, height, ratio=1.0):
        self.command('browsingContext.setViewport', {
            'context': self.context, 'viewport': {'width': width, 'height': height},
            'devicePixelRatio': ratio})

    def before_each_page(self, script):
        return self.command('script.addPreloadScript',
                            {'functionDeclaration': '() => {' + script + '\n}'})['script']

    def forget_script(self, identifier):
        self.command('script.removePreloadScript', {'script': identifier})

    def errors(self):
        return list(self._errors)

    def step_away(self, kind):
        game = self.context
        self.context = self.command('browsingContext.create',
                                    {'type': kind, 'background': False})['context']
        try:
            self.wait_for(page.IN_FRONT[kind], 'the new %s to come to the front' % kind, timeout=20)
        finally:
            self.command('browsingContext.close', {'context': self.context})
            self.context = game
            self.command('browsingContext.activate', {'context': self.context})

    def screenshot(self):
        shot = self.command('browsingContext.captureScreenshot',
                            {'context': self.context, 'origin': 'viewport'})
        return page.Picture.from_png(base64.b64decode(shot['data']))
