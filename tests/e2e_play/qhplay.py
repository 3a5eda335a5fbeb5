"""Drives the game from outside: an X server of its own, the program with a
home folder of its own, xdotool for the mouse and keys, screenshots for
pixels, and the program's log file and debugger output (standard error) for
what happened. Every wait is bounded; a failed wait raises Failure with the
step's name."""

import os
import re
import struct
import subprocess
import sys
import time

from PIL import Image, ImageGrab, ImageStat

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import xserver  # noqa: E402

CAPTION = "Quillhaven"


class Failure(Exception):
    pass


class Display(xserver.XServer):
    """An X server on a free display number, with an 800 x 600 screen by
    default (the game starts full screen at its own size); on a screen of
    another size ("1280x1024x24") the game shows its 800 x 600 picture
    scaled into the desktop's mode (see Game.placement)."""

    def __init__(self, screen="800x600x24"):
        super().__init__(screen)

    def __enter__(self):
        try:
            return super().__enter__()
        except RuntimeError as error:
            raise Failure(str(error))


class Game:
    """One run of the program on a display, with the player files in home."""

    def __init__(self, exe, display, home, log_prefix="", hold=0.0):
        self.exe = exe
        self.hold = hold    # how long a click holds the button (see click)
        self.display = display
        self.home = home
        self.env = dict(os.environ)
        self.env.update({"HOME": home, "XDG_RUNTIME_DIR": home, "DISPLAY": display,
                         "LIBGL_ALWAYS_SOFTWARE": "1", "SDL_AUDIODRIVER": "dummy"})
        self.stderr_path = os.path.join(home, log_prefix + "stderr.txt")
        self.stderr = open(self.stderr_path, "ab")
        self.clicks = 0     # the clicks made, over every run of the program
        self.repeats = []   # (step, reason) of each click given again (walk.Walk.repeat)
        self.start()

    def start(self):
        """Starts the program (again, after it ended: same home folder, so
        the same players); the debugger output is read from here on."""
        self.err_at = os.path.getsize(self.stderr_path)
        self.started = time.time()
        self.proc = subprocess.Popen([self.exe], cwd=self.home, env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=self.stderr, preexec_fn=allow_core)
        self.window = None
        self.placed = None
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

    # The game's picture is 800 x 600; every place the walks name is a
    # point of it. On a screen of that size the window shows it as it is;
    # on a larger one (no 800 x 600 mode) the window covers the screen and
    # the picture stands in it scaled to the largest size of its aspect
    # that fits, centred (platform/gfx/GfxDevice.cpp, PlacePicture).
    WIDTH, HEIGHT = 800, 600

    def placement(self):
        """(x, y, scale): where the picture's top-left corner stands on the
        screen and how much it is scaled. Read from the window's geometry,
        again after a second (a window going full screen changes it)."""
        now = time.monotonic()
        if self.placed and now - self.placed[1] < 1.0:
            return self.placed[0]
        geo = self.xdo("getwindowgeometry", self.window)
        m = re.search(r"Position: (-?\d+),(-?\d+)", geo)
        size = re.search(r"Geometry: (\d+)x(\d+)", geo)
        x, y = (int(m.group(1)), int(m.group(2))) if m else (0, 0)
        w, h = (int(size.group(1)), int(size.group(2))) if size else (self.WIDTH, self.HEIGHT)
        if (w, h) == (self.WIDTH, self.HEIGHT) or w < self.WIDTH or h < self.HEIGHT:
            place = (x, y, 1.0)
        else:
            if w * self.HEIGHT <= h * self.WIDTH:
                shown_w, shown_h = w, w * self.HEIGHT // self.WIDTH
            else:
                shown_w, shown_h = h * self.WIDTH // self.HEIGHT, h
            place = (x + (w - shown_w) // 2, y + (h - shown_h) // 2, shown_w / self.WIDTH)
        self.placed = (place, now)
        return place

    def to_screen(self, x, y):
        """The screen point shown for a point of the picture (the middle of
        the screen pixels that show it, so the game reads it back as that
        point)."""
        ox, oy, scale = self.placement()
        return ox + int(x * scale + scale / 2), oy + int(y * scale + scale / 2)

    def shot(self):
        """The picture as the screen shows it now, at its own 800 x 600 size
        (a scaled one taken back to it): pixel (x, y) is the point (x, y)."""
        ox, oy, scale = self.placement()
        screen = ImageGrab.grab(xdisplay=self.display)
        if scale == 1.0:
            return screen.crop((ox, oy, ox + self.WIDTH, oy + self.HEIGHT))
        shown = screen.crop((ox, oy, ox + int(self.WIDTH * scale), oy + int(self.HEIGHT * scale)))
        return shown.resize((self.WIDTH, self.HEIGHT), Image.NEAREST)

    def pixel(self, x, y, image=None):
        image = image or self.shot()
        return image.getpixel((min(max(int(x), 0), self.WIDTH - 1), min(max(int(y), 0), self.HEIGHT - 1)))[:3]

    def save_shot(self, path):
        self.shot().save(path)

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
        """The pointer to a point of the picture, and a moment for it to
        come to rest there (as a player's hand does before it presses)."""
        self.xdo("mousemove", *self.to_screen(x, y))
        time.sleep(0.12)

    def click(self, x, y, button=1, hold=None):
        """A click at a point of the picture. By default as `xdotool click`
        makes it: the press and its release sent at once, with no time
        between them (a player's fast click, shorter than a frame). With a
        hold (seconds; the game's own, self.hold, when none is given) the
        button is held down that long, as a slow click. Either way the game
        must read one click (hold_test.py shows both act the same)."""
        self.arrive(x, y)
        self.press_release(button, hold)

    def arrive(self, x, y, seconds=3):
        """The pointer to a point, and a wait until the game has drawn a
        frame with it there (its own cursor, or the held item, shows near
        the point): a press that came in the same frame as the pointer's
        arrival would find a button that has not yet lit up under it, and
        a button takes no press then (as a hand that rests before it
        presses never sees). Without a change there (no cursor drawn) the
        bound ends the wait."""
        target = self.to_screen(x, y)
        if all(abs(a - b) <= 1 for a, b in zip(target, self.pointer())):
            return
        box = (max(int(x) - 24, 0), max(int(y) - 24, 0), min(int(x) + 24, self.WIDTH), min(int(y) + 24, self.HEIGHT))
        before = self.shot().crop(box).tobytes()
        self.xdo("mousemove", *target)
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.shot().crop(box).tobytes() == before:
            time.sleep(0.03)
        time.sleep(0.05)

    # Two presses near each other within the double-click time are a double
    # click (SDL: 500 ms, 32 pixels), whose second press the game reads as
    # the button still held, not as a new press. A player who means two
    # clicks leaves more time between them; so does the walk. SDL times the
    # presses when the game reads them, so a slow frame brings them closer:
    # the margin.
    DOUBLE_CLICK_TIME, DOUBLE_CLICK_RADIUS, DOUBLE_CLICK_MARGIN = 0.5, 32, 0.3

    def press_release(self, button=1, hold=None):
        """A click where the pointer stands (see click)."""
        hold = self.hold if hold is None else hold
        at = self.pointer()
        last = getattr(self, "last_press", None)
        if last and all(abs(a - b) <= self.DOUBLE_CLICK_RADIUS for a, b in zip(at, last[1])):
            wait = last[0] + self.DOUBLE_CLICK_TIME + self.DOUBLE_CLICK_MARGIN - time.monotonic()
            if wait > 0:
                time.sleep(wait)
        self.last_press = (time.monotonic(), at)
        self.clicks += 1
        if hold > 0:
            self.xdo("mousedown", button)
            time.sleep(hold)
            self.xdo("mouseup", button)
        else:
            self.xdo("click", button)

    def pointer(self):
        """Where the pointer stands on the screen."""
        m = re.search(r"x:(-?\d+) y:(-?\d+)", self.xdo("getmouselocation"))
        return (int(m.group(1)), int(m.group(2))) if m else (0, 0)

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

    def brightness(self, image=None):
        """The picture's mean brightness (0 to 255)."""
        small = (image or self.shot()).convert("L").resize((100, 75), Image.BILINEAR)
        return ImageStat.Stat(small).mean[0]

    def wait_unfaded(self, what, seconds=20, quiet=0.5, least=0.3):
        """Waits until a fade from black is over: the picture has stopped
        brightening for `quiet` seconds (a slow frame shows no change for
        a while, so the quiet time is longer than a frame), and `least`
        seconds have passed (a fade takes that long at the least)."""
        start = time.monotonic()
        last = self.brightness()
        still = None

        def over():
            nonlocal last, still
            now = time.monotonic()
            seen = self.brightness()
            if seen > last + 0.5:
                still = None
            elif still is None:
                still = now
            last = seen
            return now - start >= least and still is not None and now - still >= quiet

        self.wait(what, over, seconds, step=0.05)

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
