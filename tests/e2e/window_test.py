"""Starts the game under the current X display and checks, from outside, its
window, its log, a second start and the window manager's close request."""

import os
import re
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

CAPTION = "Quillhaven"


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def windows_named(d, name):
    """Every window below the root whose WM_NAME is name, with its _NET_WM_PID."""
    pid_atom = d.intern_atom("_NET_WM_PID")
    found = []
    stack = [d.screen().root]
    while stack:
        w = stack.pop()
        try:
            if w.get_wm_name() == name:
                prop = w.get_full_property(pid_atom, X.AnyPropertyType)
                found.append((w, prop.value[0] if prop else None))
            stack.extend(w.query_tree().children)
        except Exception:  # a window that went away meanwhile
            pass
    return found


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    return predicate()


def main():
    if len(sys.argv) != 2:
        fail("usage: window_test.py <quillhaven>")
    if not os.environ.get("DISPLAY"):
        print("no X display: skipped")
        sys.exit(77)
    game = sys.argv[1]
    root = tempfile.mkdtemp(prefix="qh_e2e_")
    home = os.path.join(root, "home")
    runtime = os.path.join(root, "run")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")

    d = display.Display()
    first = subprocess.Popen([game], env=env)
    try:
        mine = lambda: [w for w, pid in windows_named(d, CAPTION) if pid == first.pid]
        found = wait_for(mine, 15)
        if not found:
            fail("no window captioned %r" % CAPTION)
        window = found[0]

        info = subprocess.run(["xwininfo", "-id", hex(window.id)], capture_output=True, text=True).stdout
        width = re.search(r"Width: (\d+)", info)
        height = re.search(r"Height: (\d+)", info)
        if not width or not height or (width.group(1), height.group(1)) != ("800", "600"):
            fail("client size is not 800 x 600:\n" + info)
        if ('"%s"' % CAPTION) not in info:
            fail("xwininfo shows another caption:\n" + info)

        log = os.path.join(home, "Tallowbrook", "Quillhaven", "Quillhaven_log.txt")
        with open(log, encoding="ascii") as f:
            if f.readline() != "E:$WCREV$ A:$WCREV$\n":
                fail("the log does not begin with the revision line")

        started = time.monotonic()
        try:
            second = subprocess.run([game], env=env, timeout=2)
        except subprocess.TimeoutExpired:
            fail("a second start did not end within 2 s")
        if second.returncode != 0:
            fail("a second start ended with status %d" % second.returncode)
        if time.monotonic() - started > 2:
            fail("a second start took longer than 2 s")
        if len(windows_named(d, CAPTION)) != 1:
            fail("a second window appeared")

        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        d.flush()
        try:
            status = first.wait(timeout=2)
        except subprocess.TimeoutExpired:
            fail("the close request did not end the program within 2 s")
        if status != 0:
            fail("the program ended with status %d" % status)
    finally:
        if first.poll() is None:
            first.kill()
            first.wait()
    print("ok")


if __name__ == "__main__":
    main()
