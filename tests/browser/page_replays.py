"""Runs the page recorded, kept as replay files for the desktop builds to
verify (scripts/test.sh: on Linux, and under Wine). A shared link's fragment
is the replay's bytes in base64url (src/game/replay_text.h), so the file is
those bytes. Kept only when VZ_PAGE_REPLAYS names a folder."""
import base64
import os

LINK_KEY = '#replay='


def keep(engine, link):
    folder = os.environ.get('VZ_PAGE_REPLAYS')
    if not folder:
        return
    text = link[link.index(LINK_KEY) + len(LINK_KEY):]
    data = base64.urlsafe_b64decode(text + '=' * (-len(text) % 4))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'page_%s.vzr' % engine), 'wb') as out:
        out.write(data)
