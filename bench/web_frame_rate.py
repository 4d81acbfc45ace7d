"""Frames per second of the browser page in headless Chromium (SwiftShader's
software WebGL 2, or whatever WebGL the browser picks), for three screens of
the game, each beside a reference page of the benchmark's own that clears
and draws one full-screen textured, blended quad per frame: what any game
must at least do to show a picture.

    scripts/web.sh --build-only && /usr/bin/python3 bench/web_frame_rate.py [ROUNDS] [RATIO]

The screens:
  title    - the title screen, animated by its real-time clock;
  chamber  - chamber 1 played: the pointer sweeps the arena, the Round is
             launched every few tenths of a second with focus held half the
             time, and a run that ends is restarted at once;
  paused   - the same run paused, the pointer moved once a second.

Each round measures the reference page and then the three screens, one after
the other in one browser, so they share the machine's load; ROUNDS (default
3) repeats that and the medians are reported with each screen's rate as a
share of the reference's. RATIO (default 1) is the page's devicePixelRatio.
The machine is shared: compare the ratios, not the rates.
"""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser'))
import page  # noqa: E402

PAGE_SIZE = (1280, 800)  # CSS pixels: a laptop's browser window
SETTLE_S = 1.5
MEASURE_S = 5.0
PLAYING, PAUSED = 1, 2

# One textured, blended quad over the whole canvas each frame, after a clear.
REFERENCE_PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><title>reference</title>
<style>html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }
#canvas { position: fixed; left: 0; top: 0; width: 100vw; height: 100vh; display: block; }</style>
</head><body><canvas id="canvas"></canvas><script>
var canvas = document.getElementById('canvas');
canvas.width = Math.round(innerWidth * devicePixelRatio);
canvas.height = Math.round(innerHeight * devicePixelRatio);
var gl = canvas.getContext('webgl2', {alpha: false, depth: false, stencil: false, antialias: false});
function shader(kind, text) {
  var s = gl.createShader(kind); gl.shaderSource(s, text); gl.compileShader(s); return s;
}
var program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\\n' +
  'in vec2 p; out vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }'));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision mediump float;\\n' +
  'in vec2 uv; uniform sampler2D t; out vec4 c; void main() { c = texture(t, uv) * vec4(1.0, 1.0, 1.0, 0.9); }'));
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
var texels = new Uint8Array(1280 * 720 * 4);
for (var i = 0; i < texels.length; i += 4) {
  texels[i] = i % 251; texels[i + 1] = (i >> 10) % 253; texels[i + 2] = 90; texels[i + 3] = 255;
}
gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1280, 720, 0, gl.RGBA, gl.UNSIGNED_BYTE, texels);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
gl.enable(gl.BLEND);
gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
gl.viewport(0, 0, canvas.width, canvas.height);
function frame() {
  gl.clearColor(0, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLES, 0, 6);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
window.Module = {firstFrameAt: performance.now()};
</script></body></html>
"""

# Counts animation frames in the page until told to stop; the count and the
# seconds it covered come back as [frames, seconds].
COUNT_FRAMES = """
window.vzCount = {frames: 0, start: performance.now(), running: true};
(function tick() {
  if (!vzCount.running) return;
  vzCount.frames++;
  requestAnimationFrame(tick);
})();
"""
STOP_COUNT = """
vzCount.running = false;
return [vzCount.frames, (performance.now() - vzCount.start) / 1000];
"""

# A player's hand in chamber 1, from the page's own animation frames: the
# pointer sweeps an ellipse over the arena, the left button launches now and
# then, the right one is held for focus half the time, and a run that ended is
# restarted with R. Synthetic DOM events reach the game as real ones do.
HAND = """
window.vzHand = {frame: 0, running: true, playing: 0, frames: 0};
(function hand() {
  if (!vzHand.running) return;
  var canvas = document.getElementById('canvas');
  var r = canvas.getBoundingClientRect();
  var f = vzHand.frame++;
  var x = r.left + r.width * (0.5 + 0.36 * Math.cos(f * 0.045));
  var y = r.top + r.height * (0.5 + 0.30 * Math.sin(f * 0.07));
  function mouse(kind, button) {
    canvas.dispatchEvent(new MouseEvent(kind, {clientX: x, clientY: y, button: button,
                                               bubbles: true, cancelable: true}));
  }
  function key(kind, code) {
    window.dispatchEvent(new KeyboardEvent(kind, {code: code, key: code, bubbles: true}));
  }
  if (vzHand.paused) {
    // A hand resting on the mouse: the pointer moves once a second.
    if (f % 60 == 0) mouse('mousemove', 0);
    requestAnimationFrame(hand);
    return;
  }
  mouse('mousemove', 0);
  if (f % 24 == 0) mouse('mousedown', 0);
  if (f % 24 == 2) mouse('mouseup', 0);
  if (f % 120 == 10) mouse('mousedown', 2);
  if (f % 120 == 70) mouse('mouseup', 2);
  var mode = JSON.parse(UTF8ToString(Module._vz_state())).mode;
  vzHand.frames++;
  if (mode == 1) vzHand.playing++;
  if (mode == 3 || mode == 4) { key('keydown', 'KeyR'); key('keyup', 'KeyR'); }
  requestAnimationFrame(hand);
})();
"""


def measure(browser):
    browser.js(COUNT_FRAMES)
    time.sleep(MEASURE_S)
    frames, seconds = browser.js(STOP_COUNT)
    return frames / seconds


def reference_fps(browser, url):
    browser.open(url)
    time.sleep(SETTLE_S)
    return measure(browser)


def game_fps(browser, url):
    """(title, chamber, paused) frames per second, and the share of the
    chamber's frames that were played (not on an end panel)."""
    browser.open(url)
    time.sleep(SETTLE_S)
    title = measure(browser)
    browser.js(HAND)
    browser.wait_for_state(lambda s: s['mode'] == PLAYING, 'the run to start')
    time.sleep(SETTLE_S)
    browser.js('vzHand.playing = vzHand.frames = 0;')
    chamber = measure(browser)
    played = browser.js('return vzHand.playing / Math.max(1, vzHand.frames)')
    browser.js("vzHand.paused = true;"
               "window.dispatchEvent(new KeyboardEvent('keydown', {code: 'Escape', key: 'Escape'}));"
               "window.dispatchEvent(new KeyboardEvent('keyup', {code: 'Escape', key: 'Escape'}));")
    browser.wait_for_state(lambda s: s['mode'] == PAUSED, 'the pause')
    time.sleep(SETTLE_S)
    paused = measure(browser)
    browser.js('vzHand.running = false;')
    return title, chamber, paused, played


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    ratio = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    folder = page.build_web_dir()
    server = page.StaticServer(folder)
    reference_dir = tempfile.mkdtemp(prefix='vz-reference-')
    with open(os.path.join(reference_dir, 'index.html'), 'w') as f:
        f.write(REFERENCE_PAGE)
    reference_server = page.StaticServer(reference_dir)
    browser = page.Browser()
    rows = {'reference': [], 'title': [], 'chamber': [], 'paused': []}
    try:
        browser.viewport(PAGE_SIZE[0], PAGE_SIZE[1], ratio)
        for n in range(rounds):
            rows['reference'].append(reference_fps(browser, reference_server.url))
            title, chamber, paused, played = game_fps(browser, server.url)
            rows['title'].append(title)
            rows['chamber'].append(chamber)
            rows['paused'].append(paused)
            print('round %d: reference %.1f, title %.1f, chamber 1 %.1f (%.0f %% played), '
                  'paused %.1f fps' % (n + 1, rows['reference'][-1], title, chamber, 100 * played,
                                       paused), flush=True)
    finally:
        browser.quit()
        server.stop()
        reference_server.stop()
    reference = statistics.median(rows['reference'])
    print('page %d x %d CSS pixels at devicePixelRatio %g, medians of %d rounds:' %
          (PAGE_SIZE[0], PAGE_SIZE[1], ratio, rounds))
    for name in ['reference', 'title', 'chamber', 'paused']:
        fps = statistics.median(rows[name])
        print('  %-9s %6.1f fps  %.2f of the reference' % (name, fps, fps / reference))


if __name__ == '__main__':
    main()
