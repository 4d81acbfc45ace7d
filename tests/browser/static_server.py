"""Serves one folder on 127.0.0.1 for the browser tests, as
`python3 -m http.server` does, plus one thing: a page asked for with
`?vz-before=SCRIPT` (the parameter may repeat) runs those scripts first,
ahead of its own. That is how a test prepares a page in a browser whose
driver cannot run a script before the page's own (WebKitGTK's).

    /usr/bin/python3 static_server.py FOLDER [--no-store] [--no-worker]

prints the port it listens on, then serves until it is stopped or its
standard input closes (the test that started it has gone, however). With
--no-store every answer tells the browser not to keep it, so each load
downloads the page anew (the benchmarks' loads). With --no-worker the
page's service worker is not served: once installed it would answer page
loads from its cache, without the scripts asked for.
"""
import http.server
import os
import sys
import threading
import urllib.parse

BEFORE = 'vz-before'


def with_scripts_first(html, scripts):
    """The page with the scripts put at the start of its head, so they run
    before any script of its own."""
    tags = ''.join('<script>%s</script>' % s.replace('</', '<\\/') for s in scripts)
    head = html.find('<head>')
    at = head + len('<head>') if head >= 0 else 0
    return html[:at] + tags + html[at:]


class Handler(http.server.SimpleHTTPRequestHandler):
    store = True
    worker = True

    def end_headers(self):
        if not self.store:
            self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        scripts = urllib.parse.parse_qs(parts.query).get(BEFORE)
        path = self.translate_path(parts.path)
        if not self.worker and os.path.basename(path) == 'sw.js':
            return self.send_error(404)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not scripts or not path.endswith('.html') or not os.path.isfile(path):
            return super().do_GET()
        with open(path, encoding='utf-8') as f:
            body = with_scripts_first(f.read(), scripts).encode('utf-8')
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    folder = sys.argv[1]
    Handler.store = '--no-store' not in sys.argv[2:]
    Handler.worker = '--no-worker' not in sys.argv[2:]
    handler = lambda *args: Handler(*args, directory=folder)  # noqa: E731
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    with http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler) as server:
        print(server.server_address[1], flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
