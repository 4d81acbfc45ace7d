"""The desktop build beside the page, for runs that travel between them:
its --replay ... --verify, and a run it records with --record as a player
would, on an X server of its own (scripts/with_xvfb.sh, so that no browser
window takes its focus), its keys sent by xdotool.

The desktop build is VZ_GAME_EXE, or build/varnek-zolt in the project."""
import os
import re
import shutil
import subprocess
import sys
import time

from engine import CannotDo

WRITTEN = re.compile(r'^REPLAY_WRITTEN: .*: (won|lost|restarted), (\d+) steps, (\d+) bytes$', re.M)
MATCHED = re.compile(r'^REPLAY_MATCHED: .*: (won|lost|restarted) after (\d+) steps, checksum 0x([0-9a-f]{8})$')


def game_exe():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.environ.get('VZ_GAME_EXE', os.path.join(here, '..', '..', 'build', 'varnek-zolt'))


def require_game():
    if not os.access(game_exe(), os.X_OK):
        raise CannotDo('no desktop build at %s (VZ_GAME_EXE)' % game_exe())


def verify(path):
    """--replay PATH --verify: (exit code, its one line)."""
    require_game()
    done = subprocess.run([game_exe(), '--replay', path, '--verify'], capture_output=True, text=True,
                          timeout=120, env=dict(os.environ, SDL_VIDEODRIVER='offscreen'))
    return done.returncode, done.stdout.strip()


def record_lost_run(path):
    """--record PATH, played on an X server of its own: ENTER, then standing
    still under the Hosts' fire until the run is lost and written. Returns
    the REPLAY_WRITTEN line the game printed for it."""
    require_game()
    here = os.path.dirname(os.path.abspath(__file__))
    with_xvfb = os.path.join(here, '..', '..', 'scripts', 'with_xvfb.sh')
    if not shutil.which('xdotool') or not shutil.which('Xvfb'):
        raise CannotDo('recording a desktop run needs Xvfb and xdotool (scripts/deps.sh test)')
    done = subprocess.run([with_xvfb, sys.executable, os.path.abspath(__file__), path], capture_output=True,
                          text=True, timeout=180)
    written = WRITTEN.search(done.stdout)
    if done.returncode != 0 or not written:
        raise AssertionError('the desktop build wrote no run: %r %r' % (done.stdout, done.stderr))
    return written.group(0)


def play_lost_run(path, timeout_s=60.0):
    """On the X server this process was given: the run, and the game's
    output on standard output."""
    if os.path.exists(path):
        os.remove(path)
    env = dict(os.environ, ALSOFT_DRIVERS='null')
    env.pop('SDL_VIDEODRIVER', None)
    game = subprocess.Popen([game_exe(), '--record', path], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, env=env)
    try:
        window = subprocess.run(['xdotool', 'search', '--sync', '--name', 'VARNEK//ZOLT'], capture_output=True,
                                text=True, timeout=30).stdout.split()[0]
        subprocess.run(['xdotool', 'windowfocus', '--sync', window], check=True, timeout=10)
        subprocess.run(['xdotool', 'key', '--clearmodifiers', 'Return'], check=True, timeout=10)
        deadline = time.monotonic() + timeout_s
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.2)
    finally:
        game.terminate()  # the window's quit: the run written stays
        out, _ = game.communicate(timeout=30)
    sys.stdout.write(out)
    return 0 if WRITTEN.search(out) else 1


if __name__ == '__main__':
    sys.exit(play_lost_run(sys.argv[1]))
