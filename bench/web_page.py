"""Figures of the browser build: what a player downloads (raw and gzipped),
and in each browser engine the time from navigation to the game's first
frame and the frames per second of the page, on the title screen and in
chamber 1.

    scripts/web.sh --build-only && scripts/with_xvfb.sh /usr/bin/python3 bench/web_page.py [LOADS] [ENGINE...]
    /usr/bin/python3 bench/web_page.py --sizes    # the download alone, no browser

Chromium runs headless (SwiftShader's software WebGL 2), Firefox and WebKit
in windows on the X server (Mesa's llvmpipe). Each load uses a fresh page
of one browser, and the server tells the browser to keep nothing, so every
load downloads the page and compiles the wasm anew.
"""
import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser'))
import engines  # noqa: E402
import page  # noqa: E402

PAGE_FILES = ['index.html', 'varnek-zolt.js', 'varnek-zolt.wasm']
RATE_SECONDS = 5.0
PLAYING = 1

# Frames per second of the page over a while, and its longest frame (ms).
FRAME_RATE = '''
var seconds = arguments[0];
return new Promise(function (done) {
  var frames = 0, start = null, last = null, worst = 0;
  function tick(now) {
    if (start === null) {
      start = now;
    } else {
      frames++;
      worst = Math.max(worst, now - last);
    }
    last = now;
    if (now - start >= seconds * 1000) done([frames * 1000 / (now - start), worst]);
    else requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
});
'''


def sizes(folder):
    raw = zipped = 0
    for name in PAGE_FILES:
        with open(os.path.join(folder, name), 'rb') as f:
            data = f.read()
        raw += len(data)
        zipped += len(gzip.compress(data, compresslevel=9))
        print('%-18s %8d bytes, %7d gzipped' % (name, len(data), len(gzip.compress(data, 9))))
    print('%-18s %8d bytes (%.0f KiB), %7d gzipped (%.0f KiB)' %
          ('download', raw, raw / 1024, zipped, zipped / 1024))


def engine_figures(name, url, loads):
    """(first frame times in ms, (fps, worst frame ms) on the title screen,
    the same in chamber 1) of one engine."""
    browser = engines.ENGINES[name]()
    try:
        browser.viewport(*page.GAME_SIZE)
        times = []
        for _ in range(loads):
            browser.open(url)
            times.append(browser.js('return Module.firstFrameAt'))
        title = browser.js_promise(FRAME_RATE, RATE_SECONDS)
        # The page is the picture's size: game and page points are the same.
        browser.click(640, 500)
        browser.wait_for_state(lambda s: s['mode'] == PLAYING, 'the run to start')
        chamber = browser.js_promise(FRAME_RATE, RATE_SECONDS)
        return times, title, chamber
    finally:
        browser.quit()


def main():
    arguments = sys.argv[1:]
    if arguments == ['--sizes']:
        sizes(page.build_web_dir())
        return
    loads = int(arguments.pop(0)) if arguments and arguments[0].isdigit() else 10
    names = engines.chosen(arguments)
    folder = page.build_web_dir()
    sizes(folder)
    server = page.StaticServer(folder, store=False)
    try:
        for name in names:
            times, title, chamber = engine_figures(name, server.url, loads)
            print('%s: navigation to first frame over %d loads: median %.0f ms, min %.0f ms, '
                  'max %.0f ms; title %.1f fps (worst frame %.0f ms), chamber 1 %.1f fps '
                  '(worst frame %.0f ms)' %
                  (name, loads, statistics.median(times), min(times), max(times),
                   title[0], title[1], chamber[0], chamber[1]), flush=True)
    finally:
        server.stop()


if __name__ == '__main__':
    main()
