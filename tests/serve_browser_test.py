#!/usr/bin/python3
"""`gaugehost serve` in real headless Chromium browsers, over 127.0.0.1.

The example panel is served at cruise; two browsers open its pages. The test
clicks a light switch and a COM knob with the mouse and drags a throttle by
touch, and checks that each page's picture changed where the gauge is and
nowhere else, that a second browser (one that joins late, then live) sees the
same, that the picture matches `gaugehost render` of the same state, that the
host's trace shows the events, and that requests without the token, for files
outside the served set, from another origin or too large are refused while
the server goes on serving the others. The recording the server writes
replays with `gaugehost play` to the same trace.

Usage: serve_browser_test.py GAUGEHOST SOURCE_DIR WORK_DIR
"""
import base64
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

GAUGEHOST, SOURCE, WORK = sys.argv[1:4]
PANEL = os.path.join(SOURCE, "examples", "panel.cfg")
STATE = os.path.join(SOURCE, "examples", "cruise.state")
DEADLINE = time.monotonic() + 150
failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)


def wait_for(what, predicate, seconds=20):
    end = min(time.monotonic() + seconds, DEADLINE)
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def browser(profile):
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", "--force-device-scale-factor=1", "--autoplay-policy=no-user-gesture-required",
                 "--user-data-dir=" + profile, "--window-size=1200,900"):
        options.add_argument(flag)
    service = Service("/usr/bin/chromedriver", log_output=subprocess.DEVNULL) if "log_output" in Service.__init__.__code__.co_varnames else Service("/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_script_timeout(20)
    return driver


def open_page(driver, url):
    driver.get(url)
    wait_for("the page to draw " + url, lambda: driver.execute_script("return window.gaugePage && window.gaugePage.idle()"))


# Pixels of a window's canvas, kept in the page under a name, and compared
# there (the browser decodes and compares; Python only reads the verdict).
JS_HELPERS = r"""
window.snap = (name, w) => {
  const c = document.querySelector(`canvas[data-window="${w}"]`);
  (window.snaps = window.snaps || {})[name] = c.getContext('2d').getImageData(0, 0, c.width, c.height);
  return [c.width, c.height];
};
window.diffBox = (a, b, threshold) => {
  const A = window.snaps[a], B = window.snaps[b];
  let x0 = 1e9, y0 = 1e9, x1 = -1, y1 = -1, n = 0;
  for (let y = 0; y < A.height; ++y)
    for (let x = 0; x < A.width; ++x) {
      const i = (y * A.width + x) * 4;
      const d = Math.max(Math.abs(A.data[i] - B.data[i]), Math.abs(A.data[i + 1] - B.data[i + 1]), Math.abs(A.data[i + 2] - B.data[i + 2]));
      if (d > threshold) { n++; x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y); }
    }
  return n ? {n, box: [x0, y0, x1 + 1, y1 + 1]} : {n: 0};
};
window.compareWith = async (name, pngBase64) => {
  const bytes = Uint8Array.from(atob(pngBase64), (c) => c.charCodeAt(0));
  const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}), {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  const c = document.createElement('canvas');
  c.width = image.width; c.height = image.height;
  const ctx = c.getContext('2d');
  ctx.drawImage(image, 0, 0);
  const R = ctx.getImageData(0, 0, c.width, c.height), A = window.snaps[name];
  if (R.width !== A.width || R.height !== A.height) return {size: [R.width, R.height, A.width, A.height]};
  let within = 0, total = R.width * R.height, sum = 0, worst = 0;
  const hist = [0, 0, 0, 0, 0, 0];
  for (let i = 0; i < R.data.length; i += 4) {
    const d = Math.max(Math.abs(R.data[i] - A.data[i]), Math.abs(R.data[i + 1] - A.data[i + 1]), Math.abs(R.data[i + 2] - A.data[i + 2]));
    sum += d; worst = Math.max(worst, d);
    if (d <= 4) within++;
    hist[d <= 2 ? 0 : d <= 4 ? 1 : d <= 8 ? 2 : d <= 16 ? 3 : d <= 64 ? 4 : 5]++;
  }
  return {within: within / total, mean: sum / total, worst, hist};
};
window.gaugeRect = (w, instance) => {
  const p = window.gaugePage.panel, win = p.windows[w];
  const g = win.gauges.find((g) => g.instance === instance);
  const c = document.querySelector(`canvas[data-window="${w}"]`);
  const sx = c.width / win.width, sy = c.height / win.height;
  return [Math.floor(g.box[0] * sx), Math.floor(g.box[1] * sy), Math.ceil((g.box[0] + g.box[2]) * sx), Math.ceil((g.box[1] + g.box[3]) * sy)];
};
// Client coordinates of a pixel of a gauge's own bitmap.
window.gaugeClient = (w, instance, x, y) => {
  const p = window.gaugePage.panel, win = p.windows[w];
  const g = win.gauges.find((g) => g.instance === instance);
  const r = document.querySelector(`canvas[data-window="${w}"]`).getBoundingClientRect();
  const ux = g.box[0] + (x + 0.5) * g.box[2] / g.size[0], uy = g.box[1] + (y + 0.5) * g.box[3] / g.size[1];
  return [r.left + ux * r.width / win.width, r.top + uy * r.height / win.height];
};
window.findGauge = (name) => {
  for (const [wi, w] of window.gaugePage.panel.windows.entries())
    for (const g of w.gauges) if (g.name === name) return [wi, g.instance, g.size, g.areas];
  return null;
};
"""


def helpers(driver):
    driver.execute_script(JS_HELPERS)


def frame_of(driver):
    return driver.execute_script("return window.gaugePage.frame")


def settle(driver, frames=4):
    """Waits until the page has drawn a few more of the host's frames."""
    start = frame_of(driver)
    wait_for("frames", lambda: frame_of(driver) >= start + frames and driver.execute_script("return window.gaugePage.idle()"))


def mouse_click(driver, w, instance, x, y):
    cx, cy = driver.execute_script("return gaugeClient(arguments[0], arguments[1], arguments[2], arguments[3])", w, instance, x, y)
    # Pointer events from the browser's own input pipeline, as a mouse makes them.
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": cx, "y": cy, "button": "left", "clickCount": 1})
        time.sleep(0.08)


def mouse_hold(driver, w, instance, x, y, seconds):
    cx, cy = driver.execute_script("return gaugeClient(arguments[0], arguments[1], arguments[2], arguments[3])", w, instance, x, y)
    driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mousePressed", "x": cx, "y": cy, "button": "left", "clickCount": 1})
    time.sleep(seconds)
    driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": cx, "y": cy, "button": "left", "clickCount": 1})


def touch_drag(driver, w, instance, start, end, steps=8):
    points = []
    for i in range(steps + 1):
        x = start[0] + (end[0] - start[0]) * i / steps
        y = start[1] + (end[1] - start[1]) * i / steps
        points.append(driver.execute_script("return gaugeClient(arguments[0], arguments[1], arguments[2], arguments[3])", w, instance, x, y))
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": points[0][0], "y": points[0][1]}]})
    for p in points[1:]:
        time.sleep(0.06)
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": p[0], "y": p[1]}]})
    time.sleep(0.1)
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def inside(box, outer, margin=2):
    return box[0] >= outer[0] - margin and box[1] >= outer[1] - margin and box[2] <= outer[2] + margin and box[3] <= outer[3] + margin


def http_status(url, headers=None):
    try:
        with urllib.request.urlopen(urllib.request.Request(url, headers=headers or {}), timeout=5) as r:
            return r.status
    except urllib.error.HTTPError as e:
        return e.code


def raw_upgrade(port, path, origin):
    """A WebSocket handshake by hand: the status line the server answers."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
        key = base64.b64encode(os.urandom(16)).decode()
        s.sendall((f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\nOrigin: {origin}\r\n\r\n").encode())
        return s.recv(200).split(b"\r\n")[0].decode()


def main():
    os.makedirs(WORK, exist_ok=True)
    trace = os.path.join(WORK, "serve_trace.jsonl")
    record = os.path.join(WORK, "serve_record.yaml")
    pictures = os.path.join(WORK, "serve_render")
    server = subprocess.Popen([GAUGEHOST, "serve", PANEL, "--state", STATE, "--listen", "127.0.0.1:0", "--trace", trace,
                               "--record", record, "--stats", "--quit-after", "140"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    drivers = []
    try:
        line = server.stdout.readline()
        check("http://127.0.0.1:" in line and "token=" in line, "serve prints its URL: " + line.strip())
        url = line.split(" on ", 1)[1].strip()
        base, query = url.split("/?", 1)
        token = query.split("=", 1)[1]
        port = int(base.rsplit(":", 1)[1])

        global profiles
        profiles = tempfile.TemporaryDirectory()
        a = browser(os.path.join(profiles.name, "a"))
        drivers.append(a)

        # The list of windows, then the example panel's windows one by one.
        open_page(a, url)
        titles = a.execute_script("return [...document.querySelectorAll('.window-card a')].map((e) => e.textContent)")
        check("Main Panel" in titles and "Radio Stack" in titles, "the page lists the panel's windows: %s" % titles)

        # The picture matches `render` of the same state, text included
        # (the radio stack's heads), at one device pixel a panel unit.
        subprocess.run([GAUGEHOST, "render", "--panel", PANEL, "--state", STATE, "-o", pictures], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for w, file in ((0, "main_panel.png"), (2, "radio_stack.png")):
            open_page(a, url + "&w=%d&scale=1" % w)
            helpers(a)
            a.execute_script("snap('page', %d)" % w)
            with open(os.path.join(pictures, file), "rb") as f:
                png = base64.b64encode(f.read()).decode()
            result = a.execute_script("return await compareWith('page', arguments[0])", png)
            print("     %s against render: %s" % (file, result))
            # The host draws what stands still, so faces, marks and text are
            # its own pixels; what turns differs at a small part of its edge
            # pixels (the browser's filter is not Cairo's).
            hist = result.get("hist", [0] * 6)
            within16 = sum(hist[:4]) / max(1, sum(hist))
            check(result.get("within", 0) >= 0.97 and within16 >= 0.99 and result.get("mean", 99) < 1.0,
                  "window %d matches render within a few levels (%s)" % (w, file))

        # A light switch, clicked with the mouse on the switch panel.
        open_page(a, url + "&w=3")
        helpers(a)
        w, switch, size, areas = a.execute_script("return findGauge('Panel_Lights_Switch')")
        child = next(x for x in areas if not x["parent"] and x["flags"] & 0x20000000)
        box = child["box"]
        a.execute_script("snap('before', %d)" % w)
        mouse_click(a, w, switch, box[0] + box[2] // 2, box[1] + box[3] // 2)
        settle(a)
        a.execute_script("snap('after', %d)" % w)
        diff = a.execute_script("return diffBox('before', 'after', 8)")
        rect = a.execute_script("return gaugeRect(%d, %d)" % (w, switch))
        check(diff["n"] > 0 and inside(diff["box"], rect),
              "the light switch changed in its box and nowhere else (%s in %s)" % (diff, rect))
        played = wait_for("the switch's sound", lambda: a.execute_script("return window.gaugePage.played"), 10)
        check(len(played) > 0, "the switch's click played on the page: %s" % played)

        # A browser that joins late sees the switch as it is now.
        b = browser(os.path.join(profiles.name, "b"))
        drivers.append(b)
        open_page(b, url + "&w=3")
        helpers(b)
        settle(a, 2)
        a.execute_script("snap('now', %d)" % w)
        b.execute_script("snap('now', %d)" % w)
        # Compare through the same canvas size: both pages fit the same window.
        digest = "const s = window.snaps.now; let h = 0; for (let i = 0; i < s.data.length; i += 4) h = (h * 31 + (s.data[i] >> 3) * 7 + (s.data[i + 1] >> 3) * 3 + (s.data[i + 2] >> 3)) >>> 0; return [s.width, s.height, h];"
        check(a.execute_script(digest) == b.execute_script(digest), "a browser that joins late draws what the first draws")

        # Live: the first switches the lights off again; the second sees it.
        b.execute_script("snap('before', %d)" % w)
        mouse_click(a, w, switch, box[0] + box[2] // 2, box[1] + box[3] // 2)
        settle(a)
        settle(b)
        b.execute_script("snap('after', %d)" % w)
        diff_b = b.execute_script("return diffBox('before', 'after', 8)")
        rect_b = b.execute_script("return gaugeRect(%d, %d)" % (w, switch))
        check(diff_b["n"] > 0 and inside(diff_b["box"], rect_b), "the second browser sees the switch change (%s)" % diff_b)
        a.execute_script("snap('now', %d)" % w)
        b.execute_script("snap('now', %d)" % w)
        check(a.execute_script(digest) == b.execute_script(digest), "both browsers draw the same picture")

        # A COM knob on the radio stack: the head switched on, then its
        # whole-megahertz knob turned; the frequency changes in the head.
        open_page(a, url + "&w=2")
        helpers(a)
        w2, com, size, areas = a.execute_script("return findGauge('Tervalin_COM2')")
        pushes = [x for x in areas if not x["parent"] and x["cursor"] == 5]
        knobs = [x for x in areas if not x["parent"] and x["cursor"] in (1, 2) and x["flags"] & 0x20000000]
        check(len(pushes) == 2 and len(knobs) >= 2, "the COM head has its power and knob areas")
        on = pushes[1]["box"]
        mouse_click(a, w2, com, on[0] + on[2] // 2, on[1] + on[3] // 2)
        settle(a)
        knob = knobs[1]["box"]
        a.execute_script("snap('before', %d)" % w2)
        mouse_click(a, w2, com, knob[0] + knob[2] // 2, knob[1] + knob[3] // 2)
        settle(a)
        a.execute_script("snap('after', %d)" % w2)
        diff = a.execute_script("return diffBox('before', 'after', 8)")
        rect = a.execute_script("return gaugeRect(%d, %d)" % (w2, com))
        check(diff["n"] > 0 and inside(diff["box"], rect), "the COM knob changed the head and nothing else (%s in %s)" % (diff, rect))
        # Held, the fraction knob repeats each panel frame until released.
        fraction = knobs[3]["box"]
        held_from = frame_of(a)
        mouse_hold(a, w2, com, fraction[0] + fraction[2] // 2, fraction[1] + fraction[3] // 2, 0.6)
        held_to = frame_of(a)
        settle(a)

        # A throttle dragged by touch, in the controls window fitted to
        # the browser (its scale none in particular).
        open_page(a, url + "&w=7")
        helpers(a)
        w3, throttle, size, areas = a.execute_script("return findGauge('Throttle_Levers')")
        a.execute_script("snap('before', %d)" % w3)
        touch_drag(a, w3, throttle, (45, 339), (45, 266))
        settle(a)
        a.execute_script("snap('after', %d)" % w3)
        diff = a.execute_script("return diffBox('before', 'after', 8)")
        rect = a.execute_script("return gaugeRect(%d, %d)" % (w3, throttle))
        check(diff["n"] > 50 and inside(diff["box"], rect), "a touch drag moved the throttle lever (%s in %s)" % (diff, rect))

        latencies = a.execute_script("return window.gaugePage.latencies")
        print("     press to picture on loopback: %s ms" % [round(x) for x in latencies])

        # The README's picture: the main panel fitted to a small browser.
        a.set_window_size(980, 720)
        open_page(a, url + "&w=0")
        a.save_screenshot(os.path.join(WORK, "serve.png"))

        # Refused: no token, a wrong one, files outside the served set,
        # another origin's socket, a message too large. The rest go on.
        check(http_status(base + "/") == 403, "a request without the token is refused")
        check(http_status(base + "/?token=" + "0" * len(token)) == 403, "a request with a wrong token is refused")
        for path in ("/etc/passwd", "/../CMakeLists.txt", "/%2e%2e/examples/panel.cfg", "/bitmaps/0/99999999", "/page/serve.js"):
            check(http_status(base + path + "?token=" + token) == 404, "no file outside the served set: " + path)
        check(http_status(base + "/serve.js?token=" + token) == 200, "the page's script is served")
        check(" 403 " in raw_upgrade(port, "/ws?token=" + token, "http://evil.example") + " ",
              "a socket from a page of another origin is refused")
        check(" 403 " in raw_upgrade(port, "/ws", "http://127.0.0.1:%d" % port) + " ", "a socket without the token is refused")
        code = b.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const ws = new WebSocket(`ws://${location.host}/ws?token=""" + token + """`);
            ws.onopen = () => ws.send('x'.repeat(100000));
            ws.onclose = (e) => done(e.code);""")
        check(code in (1006, 1009), "a message too large closes that socket (code %s)" % code)
        before = frame_of(a)
        wait_for("frames after the refusals", lambda: frame_of(a) > before + 5 and frame_of(b) > before + 5)
        check(True, "both pages are still served after the refusals")
    finally:
        for d in drivers:
            try:
                d.quit()
            except Exception:
                pass
        server.send_signal(signal.SIGTERM)
        try:
            out, err = server.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            server.kill()
            out, err = server.communicate()
        print(err.strip())

    check(server.returncode == 0, "the server stops cleanly on SIGTERM (%s)" % server.returncode)
    with open(trace) as f:
        lines = [json.loads(x) for x in f]
    events = [e for line in lines for e in line["events"]]
    check(any(e.get("instance") == switch for e in events), "the trace shows the light switch's event")
    check(any(e.get("instance") == com for e in events), "the trace shows the COM knob's event")
    held = [line["frame"] for line in lines if held_from <= line["frame"] <= held_to + 2
            for e in line["events"] if e.get("instance") == com]
    check(len(held) >= 5 and len(set(held)) == len(held),
          "a knob held repeats once a frame while held (events in frames %s)" % held)
    check(any(e.get("instance") == throttle for e in events) or
          len({json.dumps(line["instances"][throttle]["elements"]) for line in lines}) > 1,
          "the trace shows the throttle moving")

    # By night the page tints what it draws as the host does.
    night = subprocess.Popen([GAUGEHOST, "serve", PANEL, "--state", STATE, "--listen", "127.0.0.1:0", "--lighting", "night",
                              "--quit-after", "60"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    drivers = []
    try:
        url = night.stdout.readline().split(" on ", 1)[1].strip()
        subprocess.run([GAUGEHOST, "render", "--panel", PANEL, "--state", STATE, "--lighting", "night", "-o",
                        pictures + "-night"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        c = browser(os.path.join(profiles.name, "c"))
        drivers.append(c)
        open_page(c, url + "&w=0&scale=1")
        helpers(c)
        c.execute_script("snap('page', 0)")
        with open(os.path.join(pictures + "-night", "main_panel.png"), "rb") as f:
            result = c.execute_script("return await compareWith('page', arguments[0])", base64.b64encode(f.read()).decode())
        print("     main_panel.png by night against render: %s" % result)
        check(result.get("within", 0) >= 0.97 and result.get("mean", 99) < 1.0, "by night too the page matches render")
    finally:
        for d in drivers:
            d.quit()
        night.terminate()
        night.wait(timeout=20)

    # The recording replays to the same trace.
    replayed = os.path.join(WORK, "serve_replayed.jsonl")
    subprocess.run([GAUGEHOST, "play", record, "--no-pictures", "--trace", replayed], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(replayed) as f:
        again = [json.loads(x) for x in f]
    check(len(again) == len(lines) and again == lines, "the recording replays with play to the same trace (%d frames)" % len(lines))

    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
