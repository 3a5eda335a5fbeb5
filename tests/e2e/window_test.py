"""Starts the game under the current X display and checks, from outside, its
full-screen window, its log (no error line on a first run), a second start and
the window manager's close request, which ends the program within a second at
every stage of a start."""

import os
import re
import subprocess
import sys
import tempfile
import threading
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


ERROR_LINE = re.compile(r"can't|cannot|error|fail|not found|missing|unknown", re.IGNORECASE)


def close(d, window):
    """The window manager's close request, as its close button sends it."""
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.flush()


def start(game, root, watch=False):
    """A first start in a fresh home: the process and its environment."""
    home = tempfile.mkdtemp(prefix="home_", dir=root)
    runtime = tempfile.mkdtemp(prefix="run_", dir=root)
    os.chmod(runtime, 0o700)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    # The program's debug output goes to the standard error.
    out = subprocess.PIPE if watch else subprocess.DEVNULL
    return subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=out), env, home


def watch_for(proc, text):
    """An event set once the program prints the line; its output is read to
    the end meanwhile."""
    seen = threading.Event()

    def read():
        for line in proc.stderr:
            if line.strip() == text:
                seen.set()
    threading.Thread(target=read, daemon=True).start()
    return seen


def game_argument(script):
    """The game's path from the command line; without an X display the test
    is skipped."""
    if len(sys.argv) != 2:
        fail("usage: %s <quillhaven>" % script)
    if not os.environ.get("DISPLAY"):
        print("no X display: skipped")
        sys.exit(77)
    return sys.argv[1]


def main():
    game = game_argument("window_test.py")
    root = tempfile.mkdtemp(prefix="qh_e2e_")
    d = display.Display()
    first, env, home = start(game, root, watch=True)
    menu = watch_for(first, b"NewMainMenu")
    try:
        mine = lambda: [w for w, pid in windows_named(d, CAPTION) if pid == first.pid]
        found = wait_for(mine, 15)
        if not found:
            fail("no window captioned %r" % CAPTION)
        window = found[0]

        # A first start is full screen: the window covers the screen.
        screen = d.screen()
        full = "%d x %d" % (screen.width_in_pixels, screen.height_in_pixels)
        size = lambda: re.search(r"Width: (\d+).*Height: (\d+)", subprocess.run(
            ["xwininfo", "-id", hex(window.id)], capture_output=True, text=True).stdout, re.S)
        got = wait_for(lambda: size() and "%s x %s" % size().groups() == full, 5)
        info = subprocess.run(["xwininfo", "-id", hex(window.id)], capture_output=True, text=True).stdout
        if not got:
            fail("the first start does not cover the %s screen:\n%s" % (full, info))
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

        # The main menu, then the close.
        if not menu.wait(30):
            fail("the main menu did not open")
        time.sleep(1.0)
        close(d, window)
        try:
            status = first.wait(timeout=2)
        except subprocess.TimeoutExpired:
            fail("the close request did not end the program within 2 s")
        if status != 0:
            fail("the program ended with status %d" % status)
        with open(log, encoding="ascii", errors="replace") as f:
            errors = [line for line in f if ERROR_LINE.search(line)]
        if errors:
            fail("a first run logged errors:\n" + "".join(errors))
    finally:
        if first.poll() is None:
            first.kill()
            first.wait()

    # Closes at every stage of a start (logos, loading, the menu), and one
    # with the pause panel up after the window lost the keyboard: each ends
    # the program within a second.
    for delay, paused in ((0.0, False), (0.3, False), (1.0, False), (2.0, False), (3.5, False),
                          (5.0, False), (7.0, False), (9.0, False), (9.0, True)):
        proc, _, _ = start(game, root)
        other = None
        try:
            found = wait_for(lambda: [w for w, pid in windows_named(d, CAPTION) if pid == proc.pid], 15)
            if not found:
                fail("no window captioned %r" % CAPTION)
            found[0].set_input_focus(X.RevertToParent, X.CurrentTime)
            d.sync()
            time.sleep(delay)
            if paused:
                other = d.screen().root.create_window(0, 0, 50, 50, 0, d.screen().root_depth)
                other.map()
                d.sync()
                time.sleep(0.3)
                other.set_input_focus(X.RevertToParent, X.CurrentTime)
                d.sync()
                time.sleep(1.0)
            closed = time.monotonic()
            close(d, found[0])
            try:
                status = proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                fail("a close %.1f s after the window showed (paused: %s) did not end the program" % (delay, paused))
            took = time.monotonic() - closed
            if took > 1.0 or status != 0:
                fail("a close %.1f s after the window showed: status %d after %.2f s" % (delay, status, took))
        finally:
            if other:
                other.destroy()
                d.sync()
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    print("ok")


if __name__ == "__main__":
    main()
