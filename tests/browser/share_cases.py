"""SHARE and WATCH in each browser engine: a run played on the held clock
and lost, its link taken from the end panel, opened afresh and watched to
the very end state it was recorded with; links that cannot be watched say
so once and leave the title as it was. Run as part of page_test.py."""
from selenium.webdriver.common.keys import Keys

import engines
import page_replays

TITLE_MODE, PLAYING, LOST = 0, 1, 4
LINK_NONE, LINK_OFFERED, LINK_TOO_LONG, LINK_REFUSED = 0, 1, 2, 3
LINK_KEY = '#replay='
LONGEST_LINK = 32000  # characters of the fragment, the page's limit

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
