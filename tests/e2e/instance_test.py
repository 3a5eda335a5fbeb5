"""Two starts of the game on one profile folder, from outside, under the
current X display:

- a game whose data archive is damaged shows its error box, and its log
  names the archive; the game is killed while the box is up (the box lives
  on in a process of its own);
- a later start on the same home and runtime folder still opens its window,
  and the killed game's log is kept beside the new one;
- a second start with another runtime folder finds the profile folder held:
  it ends at once and opens no window of its own."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import CAPTION, close, fail, game_argument, wait_for, windows_named  # noqa: E402

from Xlib import display  # noqa: E402


def environment(home, runtime):
    return dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                XDG_CONFIG_HOME=os.path.join(home, ".config"),
                LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")


def children(pid):
    """The child processes of pid (every thread's)."""
    found = []
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                found += [int(p) for p in f.read().split()]
    except OSError:
        pass
    return found


def boxes(d, title):
    """Every window below the root whose WM_NAME is title, whatever its text
    type (the message box sets it as UTF-8)."""
    name_atom = d.intern_atom("WM_NAME")
    found = []
    stack = [d.screen().root]
    while stack:
        w = stack.pop()
        try:
            prop = w.get_full_property(name_atom, 0)
            if prop and bytes(prop.value) == title.encode():
                found.append(w)
            stack.extend(w.query_tree().children)
        except Exception:  # a window that went away meanwhile
            pass
    return found


def read(path):
    try:
        with open(path, encoding="ascii", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def main():
    game = game_argument("instance_test.py")
    root = tempfile.mkdtemp(prefix="qh_e2e_instance_")
    home = os.path.join(root, "home")
    runtimes = [os.path.join(root, "run1"), os.path.join(root, "run2")]
    for folder in [home] + runtimes:
        os.makedirs(folder)
        os.chmod(folder, 0o700)
    user = os.path.join(home, "Tallowbrook", "Quillhaven")
    log = os.path.join(user, "Quillhaven_log.txt")
    old_log = os.path.join(user, "Quillhaven_log.old.txt")

    # The game beside a damaged archive: the start fails with a box.
    broken = os.path.join(root, "broken")
    os.makedirs(broken)
    shutil.copy(game, broken)
    archive = os.path.join(broken, "qh.dat")
    with open(archive, "wb") as f:
        f.write(bytes((i * 37 + 11) % 256 for i in range(300)))
    d = display.Display()
    leftovers = []
    procs = []
    try:
        box_game = subprocess.Popen([os.path.join(broken, os.path.basename(game))],
                                    env=environment(home, runtimes[0]), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE)
        procs.append(box_game)
        stderr = []
        threading.Thread(target=lambda: stderr.extend(box_game.stderr), daemon=True).start()
        if not wait_for(lambda: boxes(d, "Error"), 20):
            fail("no error box for a damaged archive; the log:\n" + read(log))
        if ("Data archive damaged, not read:" + archive) not in read(log):
            fail("the log does not name the damaged archive:\n" + read(log))
        box_text = b"".join(stderr).decode("ascii", "replace")
        if ("Error: the data archive %s is damaged" % archive) not in box_text:
            fail("the error box does not name the archive:\n" + box_text)
        leftovers = children(box_game.pid)
        box_game.kill()
        box_game.wait()

        # A start after the killed box: its own window comes up.
        first = subprocess.Popen([game], env=environment(home, runtimes[0]), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        procs.append(first)
        mine = lambda: [w for w, pid in windows_named(d, CAPTION) if pid == first.pid]
        found = wait_for(lambda: mine() or first.poll() is not None, 20)
        if first.poll() is not None:
            fail("a start after a game killed with its error box up ended at once (status %d)" % first.returncode)
        if not found:
            fail("a start after a game killed with its error box up shows no window")
        if ("Data archive damaged, not read:" + archive) not in read(old_log):
            fail("the killed game's log was not kept as %s:\n%s" % (old_log, read(old_log)))

        # The same profile folder from another runtime folder: held.
        started = time.monotonic()
        try:
            second = subprocess.run([game], env=environment(home, runtimes[1]), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=10)
        except subprocess.TimeoutExpired:
            fail("a second start on the same profile folder with another runtime folder kept running")
        if second.returncode != 0:
            fail("a second start ended with status %d" % second.returncode)
        if len(windows_named(d, CAPTION)) != 1:
            fail("a second window appeared: %r (first %d)" % (windows_named(d, CAPTION), first.pid))
        took = time.monotonic() - started
        if took > 5:
            fail("a second start took %.1f s to end" % took)

        close(d, mine()[0])
        try:
            first.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("the close request did not end the game")
    finally:
        for proc in procs:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        for pid in leftovers:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        shutil.rmtree(root, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
