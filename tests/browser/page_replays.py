"""Runs the page recorded, kept as replay files for the desktop builds to
verify (scripts/test.sh: on Linux, and under Wine). A shared link's fragment
is the replay's bytes in base64url (src/game/replay_text.h), so the file is
those bytes. Kept only when VZ_PAGE_REPLAYS names a folder."""
import base64
import os

from selenium.webdriver.common.keys import Keys

import engines

LINK_KEY = '#replay='
PLAYING, LOST = 1, 4


def keep(engine, link):
    folder = os.environ.get('VZ_PAGE_REPLAYS')
    if not folder:
        return
    text = link[link.index(LINK_KEY) + len(LINK_KEY):]
    data = base64.urlsafe_b64decode(text + '=' * (-len(text) % 4))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'page_%s.vzr' % engine), 'wb') as out:
        out.write(data)


class PlayedRunCases(engines.EngineCase):
    """A run played in the page as a player plays it: launches at points
    around the arena, steered in flight by the pointer moving on, until the
    Hosts end it; its SHARE link is then kept (keep()), a run with launches
    for the desktop to verify beside the one lost standing still."""
    AIMS = [(900, 300), (420, 520), (700, 180), (1040, 600), (300, 260), (640, 420)]

    def test_a_run_with_launches_is_shared(self):
        self.b.viewport(1280, 720)
        self.b.navigate('about:blank')
        self.b.open(self.server.url)
        self.b.hold_clock()
        self.b.hold_fire(False)
        self.b.press(Keys.ENTER)
        self.b.run_until(lambda s: s['mode'] == PLAYING, 'ENTER to start a run', frames=10)
        flights = 0
        for i in range(200):
            if self.b.state()['mode'] != PLAYING:
                break
            x, y = self.AIMS[i % len(self.AIMS)]
            self.b.click(x, y)
            self.b.run_frames(4)
            flights += 1 if self.b.state()['inFlight'] else 0
            x, y = self.AIMS[(i + 3) % len(self.AIMS)]
            self.b.click(x, y, button='right')
            self.b.run_frames(40)
        end = self.b.run_until(lambda s: s['mode'] == LOST, 'the Hosts to end the run',
                               frames=20000, batch=300)
        self.assertGreater(flights, 0, 'no launch flew')
        self.assertTrue(end['shared'], 'the ended run was not kept for SHARE')
        self.b.run_frames(2)
        self.b.press('c')
        self.b.wait_for('return !!Module.sharedLink', 'C to share the run', timeout=10)
        keep(self.engine + '_played', self.b.js('return Module.sharedLink'))
