"""SHARE, SAVE and WATCH in each browser engine: a run played on the held
clock and lost, its link taken from the end panel, opened afresh and watched
to the very end state it was recorded with; links that cannot be watched say
so once and leave the title as it was. Runs travel as files both ways: one
saved from the page verifies on the desktop, and one the desktop recorded,
dropped on the page or picked on the title, is watched to its recorded end;
files that cannot be watched say why as links do. Run as part of
page_test.py."""
import base64
import os
import tempfile

from selenium.webdriver.common.keys import Keys

import desktop_run
import engines
import page_replays

TITLE_MODE, PLAYING, LOST = 0, 1, 4
LINK_NONE, LINK_OFFERED, LINK_TOO_LONG, LINK_REFUSED = 0, 1, 2, 3
LINK_KEY = '#replay='
LONGEST_LINK = 32000  # characters of the fragment, the page's limit

# The page's downloads, caught where the browser would take them (engines
# differ in what they do with one: a dialog, a folder), by name and address.
CATCH_DOWNLOADS = ('window.vzDownloads = [];'
                   'HTMLAnchorElement.prototype.click = function () {'
                   '  if (this.download) vzDownloads.push({name: this.download, href: this.href}); }')
# The bytes of the latest download, as base64.
DOWNLOADED = ('return fetch(vzDownloads[vzDownloads.length - 1].href).then(function (r) {'
              '  return r.arrayBuffer(); }).then(function (buffer) {'
              '  var b = new Uint8Array(buffer), s = "";'
              '  for (var i = 0; i < b.length; ++i) s += String.fromCharCode(b[i]); return btoa(s); })')
# A file of the given bytes (base64) dropped on the page, or picked with the
# title's button, as the browser hands either to the page.
AS_FILE = ('var s = atob(arguments[0]), bytes = new Uint8Array(s.length);'
           'for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);'
           'var files = new DataTransfer(); files.items.add(new File([bytes], "run.vzr"));')
DROP_FILE = AS_FILE + ('document.dispatchEvent(new DragEvent("drop", {dataTransfer: files, bubbles: true,'
                       ' cancelable: true}))')
PICK_FILE = AS_FILE + ('var input = document.getElementById("pickFile"); input.files = files.files;'
                       'input.dispatchEvent(new Event("change"))')

# The desktop's lost run, recorded once for every engine: its file.
DESKTOP_RUN = {}


def desktop_lost_run():
    if 'path' not in DESKTOP_RUN:
        path = os.path.join(tempfile.mkdtemp(prefix='vz-desktop-'), 'desktop.vzr')
        desktop_run.record_lost_run(path)
        DESKTOP_RUN['path'] = path
    return DESKTOP_RUN['path']


# What the page shows beside the game: its elements' ids.
SHOWN = 'return document.getElementById(arguments[0]).getClientRects().length > 0'
TEXT = 'return document.getElementById(arguments[0]).textContent'


class ShareCases(engines.EngineCase):
    def setUp(self):
        super().setUp()
        self.b.viewport(1280, 720)

    def shown(self, element):
        return self.b.js(SHOWN, element)

    def open_afresh(self, url):
        """The page loaded anew, as a link opened in another tab loads it
        (a fragment alone would not load the page again)."""
        self.b.navigate('about:blank')
        self.b.open(url)
        self.b.hold_clock()

    def lose_a_run(self):
        """Starts a run with ENTER and stands still under the Hosts' fire
        until it is lost; returns the end state."""
        self.b.hold_fire(False)
        self.b.press(Keys.ENTER)
        self.b.run_until(lambda s: s['mode'] == PLAYING, 'ENTER to start a run', frames=10)
        return self.b.run_until(lambda s: s['mode'] == LOST, 'the Hosts to end the run',
                                frames=20000, batch=300)

    def test_a_shared_run_is_watched_to_its_recorded_end_and_then_played(self):
        self.open_afresh(self.server.url)
        self.assertFalse(self.shown('share'))
        end = self.lose_a_run()
        self.assertTrue(end['shared'], 'the ended run was not kept for SHARE')
        self.b.run_frames(2)
        self.assertTrue(self.shown('share'), 'the end panel offers no SHARE button')
        self.assertGreaterEqual(self.b.js('return document.getElementById("share").offsetHeight'), 48)

        # The key; then the button gives the same link.
        self.b.press('c')
        self.b.wait_for('return !!Module.sharedLink', 'C to share the run', timeout=10)
        link = self.b.js('return Module.sharedLink')
        page_replays.keep(self.engine, link)
        self.b.wait_for(SHOWN, 'the page to say what became of the link', timeout=10, args=('shareNote',))
        note = self.b.js(TEXT, 'shareNote')
        box = self.b.js('var b = document.querySelector("#shareNote input"); return b ? b.value : null')
        self.assertTrue(note == 'LINK COPIED' or box == link, 'the page says %r, shows %r' % (note, box))
        self.b.js('Module.sharedLink = null')
        self.b.js('document.getElementById("share").click()')
        self.b.wait_for('return !!Module.sharedLink', 'the SHARE button', timeout=10)
        self.assertEqual(self.b.js('return Module.sharedLink'), link)
        self.assertTrue(link.startswith(self.server.url.split('#')[0]), link)
        fragment = link[link.index('#'):]
        self.assertTrue(fragment.startswith(LINK_KEY), link)
        self.assertLess(len(fragment), 8000, 'a short lost run makes a long link')

        # Opened afresh: the title offers WATCH, and the run plays back on
        # the held clock to its recorded end.
        self.open_afresh(link)
        title = self.b.state()
        self.assertEqual((title['mode'], title['link'], title['watching']), (TITLE_MODE, LINK_OFFERED, False))
        self.assertTrue(self.shown('watch'), 'the title offers no WATCH button')
        self.assertFalse(self.shown('replayNote'))
        # A real click on the button: the page keeps the player present.
        box = self.b.js('var r = document.getElementById("watch").getBoundingClientRect();'
                        'return [r.x, r.y, r.width, r.height]')
        self.assertGreaterEqual(min(box[2], box[3]), 48)
        self.b.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        watched = self.b.run_until(lambda s: s['watching'] and s['replay']['ended'], 'the replay to end',
                                   frames=20000, batch=300)
        self.assertEqual(watched['replay']['steps'], watched['replay']['step'])
        self.assertEqual(watched['replay']['recorded'], end['replay']['checksum'])
        self.assertEqual(watched['replay']['checksum'], end['replay']['checksum'],
                         'the watched run ended elsewhere than the recorded one')
        self.assertEqual((watched['mode'], watched['chamber'], watched['integrity'], watched['possessions']),
                         (LOST, end['chamber'], end['integrity'], end['possessions']))
        self.assertFalse(self.shown('watch'))
        self.assertFalse(self.shown('share'), 'a watched run offers SHARE')

        # ENTER at the end: a run of the player's own, which plays on.
        self.b.press(Keys.ENTER)
        self.b.run_until(lambda s: not s['watching'], 'ENTER to play on', frames=10)
        self.b.run_frames(4)
        mine = self.b.state()
        self.assertEqual((mine['mode'], mine['chamber'], mine['integrity']), (PLAYING, 1, 3))
        self.assertEqual(self.b.errors(), [])

    def test_a_saved_run_verifies_on_the_desktop_and_a_desktop_run_plays_in_the_page(self):
        self.open_afresh(self.server.url)
        end = self.lose_a_run()
        self.b.run_frames(2)
        self.assertTrue(self.shown('save'), 'the end panel offers no SAVE button')
        self.assertGreaterEqual(self.b.js('return document.getElementById("save").offsetHeight'), 48)

        # F, then the button: the same file, which the desktop verifies.
        self.b.js(CATCH_DOWNLOADS)
        self.b.press('f')
        self.b.wait_for('return vzDownloads.length === 1', 'F to save the run', timeout=10)
        self.assertEqual(self.b.js('return vzDownloads[0].name'), 'varnek-zolt-run.vzr')
        saved = self.b.js_promise(DOWNLOADED)
        self.b.js('document.getElementById("save").click()')
        self.b.wait_for('return vzDownloads.length === 2', 'the SAVE button', timeout=10)
        self.assertEqual(self.b.js_promise(DOWNLOADED), saved)
        folder = tempfile.mkdtemp(prefix='vz-runs-')
        page_file = os.path.join(folder, 'page.vzr')
        with open(page_file, 'wb') as f:
            f.write(base64.b64decode(saved))
        code, line = desktop_run.verify(page_file)
        self.assertEqual(code, 0, line)
        matched = desktop_run.MATCHED.match(line)
        self.assertTrue(matched, line)
        self.assertEqual((matched.group(1), int(matched.group(3), 16)), ('lost', end['replay']['checksum']))

        # A run the desktop recorded, verified there, then dropped on the
        # page's title and picked with its button: watched to its end.
        desktop_file = desktop_lost_run()
        code, line = desktop_run.verify(desktop_file)
        self.assertEqual(code, 0, line)
        recorded = desktop_run.MATCHED.match(line)
        with open(desktop_file, 'rb') as f:
            desktop_bytes = base64.b64encode(f.read()).decode('ascii')
        for how, script in (('dropped', DROP_FILE), ('picked', PICK_FILE)):
            with self.subTest(how):
                self.open_afresh(self.server.url)
                self.assertTrue(self.shown('pick'), 'the title offers no OPEN REPLAY button')
                self.b.js(script, desktop_bytes)
                watched = self.b.run_until(lambda s: s['watching'] and s['replay']['ended'],
                                           'the desktop run to end', frames=20000, batch=300)
                self.assertEqual(watched['replay']['step'], int(recorded.group(2)))
                self.assertEqual(watched['replay']['recorded'], int(recorded.group(3), 16))
                self.assertEqual(watched['replay']['checksum'], int(recorded.group(3), 16),
                                 'the desktop run ended elsewhere in the page')
                self.assertEqual(watched['mode'], LOST)
                self.assertFalse(self.shown('replayNote'))
                self.assertEqual(self.b.errors(), [])

        # What is no replay is refused with a link's reasons.
        self.open_afresh(self.server.url)
        cut = base64.b64encode(base64.b64decode(desktop_bytes)[:-3]).decode('ascii')
        for what, data, words in (('no replay', base64.b64encode(b'a shopping list').decode('ascii'),
                                   'This replay file cannot be watched: this is not a VARNEK//ZOLT replay.'),
                                  ('cut short', cut, 'This replay file cannot be watched: the replay is cut '
                                   'short: part of it is missing.')):
            with self.subTest(what):
                self.b.js(DROP_FILE, data)
                self.b.wait_for(SHOWN, 'the message', timeout=10, args=('replayNote',))
                self.assertEqual(self.b.js(TEXT, 'replayNote'), words)
                self.b.run_frames(4)
                title = self.b.state()
                self.assertEqual((title['mode'], title['watching']), (TITLE_MODE, False))

    def test_a_link_that_cannot_be_watched_says_so_and_the_title_plays_on(self):
        url = self.server.url.split('#')[0]
        # (what, fragment, link state, words of the message)
        cases = [
            ('damaged', LINK_KEY + 'VlpSUAE' + 'x' * 120, LINK_REFUSED, 'cannot be watched'),
            ('no replay', LINK_KEY + 'hello%20world!', LINK_REFUSED, 'not a VARNEK//ZOLT replay'),
            ('too long', LINK_KEY + 'A' * LONGEST_LINK, LINK_TOO_LONG, 'longer than any shared run'),
        ]
        for what, fragment, state, words in cases:
            with self.subTest(what):
                self.open_afresh(url + fragment)
                self.b.wait_for(SHOWN, 'the message', timeout=10, args=('replayNote',))
                self.assertIn(words, self.b.js(TEXT, 'replayNote'))
                title = self.b.state()
                self.assertEqual((title['mode'], title['link'], title['watching']), (TITLE_MODE, state, False))
                for element in ('watch', 'share', 'shareNote', 'notice'):
                    self.assertFalse(self.shown(element), '%s shown' % element)
                self.assertEqual(self.b.errors(), [])
                # V offers nothing; ENTER plays, and the message goes.
                self.b.press('v')
                self.b.run_frames(4)
                self.assertFalse(self.b.state()['watching'])
                self.b.press(Keys.ENTER)
                self.b.run_until(lambda s: s['mode'] == PLAYING, 'ENTER to start a run', frames=10)
                self.b.run_frames(2)
                self.assertFalse(self.shown('replayNote'))
