"""Drives the game from outside: an X server of its own, the program with a
home folder of its own, xdotool for the mouse and keys, screenshots for
pixels, and the program's log file and debugger output (standard error) for
what happened. Every wait is bounded; a failed wait raises Failure with the
step's name."""

import os
import re
import struct
import subprocess
import tempfile
import time

from PIL import ImageGrab

CAPTION = "Quillhaven"


class Failure(Exception):
    pass


class Display:
    """An Xvfb server with an 800 x 600 screen (the game starts full screen at
    its own size) on a free display number."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x600x24",
                                        "-nolisten", "tcp"], pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        text = b""
        while not text.endswith(b"\n"):
            piece = os.read(read, 32)
            if not piece:
                break
            text += piece
        os.close(read)
        number = text.decode().strip()
        if not number:
            self.server.kill()
            raise Failure("Xvfb did not start")
        self.name = ":" + number
        return self

    def __exit__(self, *_):
        self.server.kill()
        self.server.wait()


class Game:
    """One run of the program on a display, with the player files in home."""

    def __init__(self, exe, display, home, log_prefix=""):
        self.exe = exe
        self.display = display
        self.home = home
        self.env = dict(os.environ)
        self.env.update({"HOME": home, "XDG_RUNTIME_DIR": home, "DISPLAY": display,
                         "LIBGL_ALWAYS_SOFTWARE": "1", "SDL_AUDIODRIVER": "dummy"})
        self.stderr_path = os.path.join(home, log_prefix + "stderr.txt")
        self.stderr = open(self.stderr_path, "ab")
        self.start()

    def start(self):
        """Starts the program (again, after it ended: same home folder, so
        the same players); the debugger output is read from here on."""
        self.err_at = os.path.getsize(self.stderr_path)
        self.started = time.time()
        self.proc = subprocess.Popen([self.exe], cwd=self.home, env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=self.stderr, preexec_fn=allow_core)
        self.window = None
        self.wait("the game window", lambda: self.find_window(), 30)
        self.xdo("windowactivate", "--sync", self.window)
        self.xdo("windowfocus", "--sync", self.window)

    # -- outside views -----------------------------------------------------
    def xdo(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=False,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode()

    def find_window(self):
        out = self.xdo("search", "--name", "^" + CAPTION + "$").split()
        for w in out:
            geo = self.xdo("getwindowgeometry", w)
            if "800x600" in geo or "x" in geo:
                m = re.search(r"Geometry: (\d+)x(\d+)", geo)
                if m and int(m.group(1)) >= 640:
                    self.window = w
                    return True
        return False

    def origin(self):
        geo = self.xdo("getwindowgeometry", self.window)
        m = re.search(r"Position: (\d+),(\d+)", geo)
        return (int(m.group(1)), int(m.group(2))) if m else (0, 0)

    def shot(self):
        return ImageGrab.grab(xdisplay=self.display)

    def pixel(self, x, y, image=None):
        ox, oy = self.origin()
        image = image or self.shot()
        return image.getpixel((ox + x, oy + y))[:3]

    def save_shot(self, path):
        ox, oy = self.origin()
        self.shot().crop((ox, oy, ox + 800, oy + 600)).save(path)

    def log_text(self):
        for root, _, files in os.walk(self.home):
            for name in files:
                if name.endswith("_log.txt"):
                    with open(os.path.join(root, name), errors="replace") as f:
                        return f.read()
        return ""

    def err_text(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            f.seek(self.err_at)
            return f.read().decode(errors="replace")

    def focus_away(self, seconds=0.8):
        """Another window takes the keyboard for a while, then the game's
        window gets it back (what a window manager does on a click)."""
        from Xlib import X, display
        d = display.Display(self.display)
        root = d.screen().root
        other = root.create_window(0, 0, 50, 50, 0, d.screen().root_depth)
        other.map()
        d.sync()
        time.sleep(0.3)
        other.set_input_focus(X.RevertToParent, X.CurrentTime)
        d.sync()
        time.sleep(seconds)
        self.xdo("windowfocus", "--sync", self.window)
        time.sleep(0.5)
        other.destroy()
        d.sync()
        d.close()

    def alive(self):
        return self.proc.poll() is None

    # -- input -------------------------------------------------------------
    def move(self, x, y):
        ox, oy = self.origin()
        self.xdo("mousemove", ox + x, oy + y)
        time.sleep(0.12)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.xdo("mousedown", button)
        time.sleep(0.12)
        self.xdo("mouseup", button)
        time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", "80", text)

    def key(self, name):
        self.xdo("key", name)

    # -- waits -------------------------------------------------------------
    def wait(self, what, predicate, seconds, step=0.1):
        end = time.monotonic() + seconds
        while True:
            value = predicate()
            if value:
                return value
            if self.proc.poll() is not None:
                raise Failure("%s: the game ended (status %s)" % (what, self.proc.returncode))
            if time.monotonic() > end:
                raise Failure("%s: not within %g s" % (what, seconds))
            time.sleep(step)

    def mark(self):
        """A position in the debugger output: waits for lines after it."""
        return len(self.err_text())

    def wait_err(self, what, pattern, seconds, since=0):
        regex = re.compile(pattern)
        return self.wait(what, lambda: regex.search(self.err_text()[since:]), seconds)

    def quit(self, seconds=15):
        try:
            return self.proc.wait(seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure("the game did not end")

    def crash_report(self):
        """The stack of a crashed run, from its core file (written into the
        home folder where the system allows it), or ""."""
        if self.alive():
            return ""
        # The program works in its own folder, where the system writes the core.
        cores = [os.path.join(folder, f) for folder in (os.path.dirname(self.exe), self.home)
                 for f in os.listdir(folder) if f == "core" or f.startswith("core.")]
        cores = [c for c in cores if os.path.getmtime(c) >= self.started]
        if not cores:
            return ""
        try:
            out = subprocess.run(["gdb", "-batch", "-ex", "bt 30", self.exe, cores[0]],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False, timeout=120)
            return out.stdout.decode(errors="replace")
        finally:
            for core in cores:
                os.remove(core)  # hundreds of megabytes each

    def kill(self):
        if self.alive():
            self.proc.kill()
            self.proc.wait()


def allow_core():
    """Lets a crash of the program leave a core file for crash_report."""
    import resource
    try:
        resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
    except (ValueError, OSError):
        pass


def profile_folder(home):
    for root, dirs, _ in os.walk(home):
        if os.path.basename(root) == "Profiles":
            return root
    return None


class SaverReader:
    """Reads the tagged values of the game's profile files: a tag byte
    (2 int, 3 string, 4 bool) and the value, little-endian."""

    def __init__(self, data, at=0):
        self.data, self.at = data, at

    def tag(self, expected):
        t = self.data[self.at]
        if t != expected:
            raise Failure("profile: tag %d at %d, expected %d" % (t, self.at, expected))
        self.at += 1

    def int(self):
        self.tag(2)
        v = struct.unpack_from("<i", self.data, self.at)[0]
        self.at += 4
        return v

    def string(self):
        self.tag(3)
        n = struct.unpack_from("<i", self.data, self.at)[0]
        s = self.data[self.at + 4:self.at + 4 + n].decode("latin-1")
        self.at += 4 + n
        return s

    def bool(self):
        self.tag(4)
        v = struct.unpack_from("<i", self.data, self.at)[0]
        self.at += 4
        return v != 0
