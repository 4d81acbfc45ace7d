"""Figures of the browser build: what a player downloads (raw and gzipped)
and the time from navigation to the game's first frame in headless Chromium.

    scripts/web.sh --build-only && /usr/bin/python3 bench/web_page.py [LOADS]

Each load uses a fresh page of one browser, so the HTTP cache is disabled to
count the download every time; the wasm is compiled anew on each load.
"""
import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser'))
import page  # noqa: E402

PAGE_FILES = ['index.html', 'varnek-zolt.js', 'varnek-zolt.wasm']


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


def first_frames(folder, loads):
    server = page.StaticServer(folder)
    browser = page.Browser()
    try:
        browser.viewport(1280, 720)
        browser.cdp('Network.enable')
        browser.cdp('Network.setCacheDisabled', {'cacheDisabled': True})
        times = []
        for _ in range(loads):
            browser.open(server.url)
            times.append(browser.js('return Module.firstFrameAt'))
        return times
    finally:
        browser.quit()
        server.stop()


def main():
    loads = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    folder = page.build_web_dir()
    sizes(folder)
    times = first_frames(folder, loads)
    print('navigation to first frame over %d loads: median %.0f ms, min %.0f ms, max %.0f ms' %
          (loads, statistics.median(times), min(times), max(times)))


if __name__ == '__main__':
    main()
