"""Plays the start of the game on the sample data under the current X display:
logos, the loading bar, the main menu's buttons, the modal options panel with
its edit box, focus loss at the (paused) menu, the exit; checks each step on
screenshots and the sound on SDL's disk audio output. Then starts a copy of
the program with the archive appended and exits it, and at last shows Alt+Enter
going to full screen and back on an X server of its own with an 800 x 600
screen.

usage: panels_test.py QUILLHAVEN QHPACK QH_DAT"""

import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import xserver  # noqa: E402

try:
    from PIL import ImageGrab
    from Xlib import X, display
except ImportError as error:  # the display tools are missing: skipped
    print("SKIP: " + str(error))
    sys.exit(77)

CAPTION = "Quillhaven"
RATE_BYTES = 44100 * 4  # the disk driver writes 16-bit stereo at 44.1 kHz


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=False)


class Game:
    """A running game and its window, seen from outside."""

    def __init__(self, exe, workdir, audio_file=None):
        env = dict(os.environ)
        env["HOME"] = workdir
        # The single-instance lock lives here: runs beside this one (other
        # checkouts, other tests) must not count as a running game.
        env["XDG_RUNTIME_DIR"] = workdir
        env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        if audio_file:
            env["SDL_AUDIODRIVER"] = "disk"
            env["SDL_DISKAUDIOFILE"] = audio_file
        else:
            env["SDL_AUDIODRIVER"] = "dummy"
        self.proc = subprocess.Popen([exe], cwd=workdir, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.d = display.Display()
        self.window = self.wait(self.find_window, 20)
        if not self.window:
            self.proc.kill()
            fail("no game window")
        self.focus()

    def focus(self):
        """What a window manager does for a new window: it gets the keyboard."""
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.d.sync()

    def find_window(self):
        stack = [self.d.screen().root]
        while stack:
            w = stack.pop()
            try:
                if w.get_wm_name() == CAPTION and w.get_geometry().width >= 640:
                    return w
                stack.extend(w.query_tree().children)
            except Exception:
                pass
        return None

    @staticmethod
    def wait(predicate, seconds, step=0.03):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            value = predicate()
            if value:
                return value
            time.sleep(step)
        return predicate()

    def origin(self):
        g = self.window.get_geometry()
        t = g.root.translate_coords(self.window, 0, 0)
        return t.x, t.y, g.width, g.height

    def place(self):
        """Where the 800 x 600 picture shows on the screen: its top left and
        its scale (a full-screen window larger than the picture shows it
        scaled, with its aspect kept, centred between black bars)."""
        ox, oy, w, h = self.origin()
        scale = min(w / 800.0, h / 600.0)
        return ox + (w - round(800 * scale)) // 2, oy + (h - round(600 * scale)) // 2, scale

    def to_screen(self, x, y):
        px, py, scale = self.place()
        return px + int((x + 0.5) * scale), py + int((y + 0.5) * scale)

    def shot(self):
        return ImageGrab.grab(xdisplay="")

    def pixel(self, image, x, y):
        return image.getpixel(self.to_screen(x, y))[:3]

    def move(self, x, y):
        xdo("mousemove", *self.to_screen(x, y))
        time.sleep(0.25)

    def click(self, x, y):
        self.move(x, y)
        xdo("mousedown", 1)
        time.sleep(0.25)
        xdo("mouseup", 1)
        time.sleep(0.4)

    def alive(self):
        return self.proc.poll() is None


def near(colour, target, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def brightness(colour):
    return sum(colour) / 3.0


# Picture facts of the sample data (window coordinates, 800 x 600).
RING = (400, 135)                   # on the ring of both logos
STUDIO, ENGINE = (0xE0, 0xC0, 0x40), (0xF0, 0xF0, 0xF0)
BAR_Y = 512                         # the loading bar, x from 200 to 600
MENU_BG = (100, 300)
PLAY, OPTIONS, QUIT = (400, 195), (400, 275), (400, 355)
BUTTON_TOP = {"normal": (0x3A, 0x4A, 0x70), "hover": (0x5A, 0x78, 0xB8), "pressed": (0x1E, 0x28, 0x40)}
OPTIONS_FRAME, PAUSE_FRAME = (210, 160), (210, 210)
OPTIONS_BG = (0x30, 0x38, 0x50)
FULLSCREEN_BOX = (316, 306)         # centre of the "fullscreen" check box
BOX_LOOK = {"unchecked": (0xF0, 0xF0, 0xE8), "checked": (0x20, 0x80, 0x40)}
MUS_SLIDER, EDIT, BACK, RESUME = (330, 206), (300, 340), (400, 425), (400, 325)


def button_look(game, centre):
    image = game.shot()
    colour = game.pixel(image, centre[0] - 90, centre[1] - 22)
    for name, top in BUTTON_TOP.items():
        if near(colour, top, 14):
            return name
    return str(colour)


def bar_fill(game):
    image = game.shot()
    lit = sum(1 for x in range(200, 600, 4) if game.pixel(image, x, BAR_Y)[1] > 100)
    return lit / 100.0


def edit_ink(game):
    """Ink extent (pixels) of the edit box's text with the caret blinked off:
    the narrowest of several looks."""
    widths = []
    for _ in range(6):
        image = game.shot()
        cols = [x for x in range(EDIT[0] + 4, EDIT[0] + 236)
                if any(brightness(game.pixel(image, x, EDIT[1] + y)) < 100 for y in range(10, 28, 2))]
        widths.append((max(cols) - min(cols) + 1) if cols else 0)
        time.sleep(0.13)
    return min(widths)


def audio_rms(path, start, end):
    with open(path, "rb") as f:
        f.seek(start - start % 4)
        data = f.read(max(0, end - start))
    samples = array.array("h")
    samples.frombytes(data[: len(data) - len(data) % 2])
    if not samples:
        return 0.0
    return math.sqrt(sum(s * s for s in samples) / len(samples))


def read_log(home):
    for root, _, files in os.walk(home):
        for name in files:
            if name.endswith("_log.txt"):
                with open(os.path.join(root, name), errors="replace") as f:
                    return f.read()
    return ""


def audio_size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def main_run(exe, workdir):
    audio = os.path.join(workdir, "audio.raw")
    game = Game(exe, workdir, audio)

    # Logos: the first fades in and holds; a click during the hold skips to
    # its fade-out; the second fades in, holds and fades out by itself.
    partial = False
    full = game.wait(lambda: near(game.pixel(game.shot(), *RING), STUDIO, 30), 10, 0.01)
    if not full:
        fail("the first logo never showed in full")
    time.sleep(0.3)
    game.click(400, 300)
    clicked = time.monotonic()
    gone = game.wait(lambda: not near(game.pixel(game.shot(), *RING), STUDIO, 30), 1.5, 0.01)
    if not gone or time.monotonic() - clicked > 1.2:
        fail("a click during the hold did not skip the first logo")
    seen_engine = False
    end = time.monotonic() + 6
    while time.monotonic() < end:
        colour = game.pixel(game.shot(), *RING)
        if near(colour, ENGINE, 20):
            seen_engine = True
        elif seen_engine and brightness(colour) < 40:
            break
        elif 60 < brightness(colour) < 200:
            partial = True
    if not seen_engine or not partial:
        fail("the second logo did not fade in, hold and fade out")

    # Loading: the start-up loads no texture group (the menus load what
    # they show, the shared group loads when play starts), so the bar, when
    # it shows at all, only rises; then the main menu opens.
    fills = []
    loading_at = 0
    menu = False
    end = time.monotonic() + 20
    while time.monotonic() < end:
        # The sound written before a picture that shows no menu yet came
        # before the menu (read after it, it may hold the menu's music).
        written = audio_size(audio)
        image = game.shot()
        if near(game.pixel(image, *MENU_BG), (0x18, 0x24, 0x38), 20):
            menu = True
            break
        loading_at = written
        fills.append(bar_fill(game))
    if not menu:
        fail("the main menu did not open (bar values %s)" % fills[-5:])
    rising = fills[: fills.index(max(fills)) + 1] if fills else []  # the bar leaves with its panel
    if rising != sorted(rising):
        fail("the loading bar did not fill: %s" % fills)
    menu_at = audio_size(audio)

    # A first start is full screen. A screen without an 800 x 600 mode shows
    # the picture scaled on the desktop's mode, its aspect kept between
    # black bars, and the pointer positions above are mapped back to it.
    root = game.d.screen()
    _, _, w0, h0 = game.origin()
    if (w0, h0) != (root.width_in_pixels, root.height_in_pixels):
        fail("the first start is not full screen: %d x %d" % (w0, h0))
    px, py, scale = game.place()
    image = game.shot()
    bars = [(w0 // 2, py // 2), (w0 // 2, h0 - 1 - py // 2)] if py > 0 else \
        [(px // 2, h0 // 2), (w0 - 1 - px // 2, h0 // 2)] if px > 0 else []
    if any(image.getpixel(b)[:3] != (0, 0, 0) for b in bars):
        fail("the bars around the scaled picture are not black")

    # Buttons: hover and press change the look; a press let go off the
    # button runs nothing (so "play" does not start the game here).
    game.move(700, 560)
    if button_look(game, PLAY) != "normal":
        fail("play button not in its normal look: " + button_look(game, PLAY))
    time.sleep(2.5)  # the menu music has faded in
    music_at = audio_size(audio)
    game.move(*PLAY)
    if button_look(game, PLAY) != "hover":
        fail("hover look missing: " + button_look(game, PLAY))
    xdo("mousedown", 1)
    time.sleep(0.3)
    pressed = button_look(game, PLAY)
    game.move(700, 560)
    xdo("mouseup", 1)
    time.sleep(0.3)
    if pressed != "pressed" or button_look(game, PLAY) != "normal":
        fail("press look missing: " + pressed)
    time.sleep(0.8)
    if not near(game.pixel(game.shot(), *MENU_BG), (0x18, 0x24, 0x38), 20):
        fail("a press let go off the play button left the menu")

    # Options: modal over the menu; the music slider to 0 silences the music.
    game.click(*OPTIONS)
    if not near(game.pixel(game.shot(), *OPTIONS_FRAME), OPTIONS_BG, 16):
        fail("Options did not open")
    game.move(*MUS_SLIDER)  # drag the thumb past the track's left end
    xdo("mousedown", 1)
    time.sleep(0.25)
    game.move(MUS_SLIDER[0] - 70, MUS_SLIDER[1])
    xdo("mouseup", 1)
    time.sleep(0.3)
    game.click(*QUIT)  # where the menu's quit button lies under the panel
    if not game.alive():
        fail("the menu took a click through the modal panel")
    game.move(700, 560)
    xdo("type", "--delay", "120", "a!b")
    two = edit_ink(game)
    xdo("type", "--delay", "120", "c d.12345xyz")
    eight = edit_ink(game)
    if not (20 <= two <= 26 and 92 <= eight <= 98):
        fail("edit box shows the wrong characters: ink %d and %d pixels" % (two, eight))
    game.click(*BACK)
    if near(game.pixel(game.shot(), *OPTIONS_FRAME), OPTIONS_BG, 16):
        fail("Options did not close")

    # Button sounds with the music silenced.
    time.sleep(1.0)
    quiet_from = audio_size(audio)
    time.sleep(0.6)
    quiet_to = audio_size(audio)
    game.move(*PLAY)
    xdo("mousedown", 1)
    time.sleep(0.3)
    game.move(700, 560)
    xdo("mouseup", 1)
    time.sleep(0.6)
    sounds_to = audio_size(audio)

    # Alt+Enter: to a window and back to full screen, on a display without
    # an 800 x 600 mode too.
    xdo("key", "alt+Return")
    small = game.wait(lambda: game.origin()[2:] == (800, 600), 3)
    xdo("key", "alt+Return")
    back = game.wait(lambda: game.origin()[2] == w0 and game.origin()[3] == h0, 5)
    if not small or not back or not game.alive():
        fail("Alt+Enter did not go to a window and back to full screen")
    if "Can't find appropriate full screen video mode" in read_log(workdir):
        fail("the log says there is no full screen")
    time.sleep(0.5)

    # Focus loss at the menu: the program has been paused since its start
    # (the menu's start buttons release the pause), so no pause panel opens
    # and the menu goes on answering. The pause panel of a running game is
    # shown by the chapter 1 playthrough (tests/e2e_play).
    other = game.d.screen().root.create_window(0, 0, 50, 50, 0, game.d.screen().root_depth)
    other.map()
    game.d.sync()
    time.sleep(0.3)
    other.set_input_focus(X.RevertToParent, X.CurrentTime)
    game.d.sync()
    time.sleep(0.8)
    game.focus()
    time.sleep(0.8)
    if near(game.pixel(game.shot(), *PAUSE_FRAME), (0x40, 0x28, 0x30), 16):
        fail("focus loss at the paused menu opened GlobalPause")
    game.click(*OPTIONS)
    if not near(game.pixel(game.shot(), *OPTIONS_FRAME), OPTIONS_BG, 16):
        fail("the menu did not answer after the focus came back")
    game.click(*BACK)
    other.destroy()
    game.d.sync()

    # Exit.
    game.click(*QUIT)
    try:
        status = game.proc.wait(10)
    except subprocess.TimeoutExpired:
        game.proc.kill()
        fail("quit did not end the program")
    if status != 0:
        fail("exit status %d" % status)

    # Sound: silence before the menu, music after, button sounds without it.
    checks = {
        "before": audio_rms(audio, 0, loading_at),
        "music": audio_rms(audio, music_at, music_at + RATE_BYTES),
        "quiet": audio_rms(audio, quiet_from, quiet_to),
        "buttons": audio_rms(audio, quiet_to, sounds_to),
    }
    # The device opens with the sound documents, after the logos.
    if loading_at < 4096 or checks["before"] > 1 or checks["music"] < 100 or \
            checks["quiet"] > 1 or checks["buttons"] < 100:
        fail("sound levels %s (%d bytes while loading, %d at the menu)" % (checks, loading_at, menu_at))
    print("sound levels %s" % checks)


def appended_run(exe, qhpack, archive, workdir):
    copy = os.path.join(workdir, "quillhaven_packed")
    subprocess.run([qhpack, "-a", exe, copy, os.path.join(os.path.dirname(archive), "sample")], check=True)
    os.chmod(copy, 0o755)
    game = Game(copy, workdir)
    # A click during the first logo's hold skips it.
    if game.wait(lambda: near(game.pixel(game.shot(), *RING), STUDIO, 30), 10, 0.01):
        game.click(400, 300)
    end = time.monotonic() + 40
    while time.monotonic() < end:
        if near(game.pixel(game.shot(), *MENU_BG), (0x18, 0x24, 0x38), 20):
            break
        time.sleep(0.1)
    else:
        game.proc.kill()
        fail("the program with the appended archive did not reach the menu")
    time.sleep(1.0)
    game.click(*QUIT)
    try:
        status = game.proc.wait(10)
    except subprocess.TimeoutExpired:
        game.proc.kill()
        print(read_log(workdir)[-1500:])
        fail("the appended program did not end")
    if status != 0:
        fail("appended program exit status %d" % status)


def box_look(game):
    colour = game.pixel(game.shot(), *FULLSCREEN_BOX)
    for name, look in BOX_LOOK.items():
        if near(colour, look, 20):
            return name
    return str(colour)


def fixed_size(game):
    """Windowed, the game's window asks for a size it cannot leave; in full
    screen it does not."""
    hints = game.window.get_wm_normal_hints()
    return bool(hints and hints.flags & 32 and hints.max_width == 800)


class OwnScreen(xserver.XServer):
    """An X server with an 800 x 600 screen on a free display, the current one
    while it runs."""

    def __enter__(self):
        try:
            super().__enter__()
        except RuntimeError as error:
            fail(str(error))
        self.outer = os.environ["DISPLAY"]
        os.environ["DISPLAY"] = self.name
        return self

    def __exit__(self, *args):
        os.environ["DISPLAY"] = self.outer
        super().__exit__(*args)


def fullscreen_run(exe, workdir):
    """Alt+Enter on a screen with an 800 x 600 mode: a first start is full
    screen in that mode; the renderer resets the device into a window and
    back, and each reset sets the "fullscreen" check box of the open options
    panel to the mode it reached."""
    game = Game(exe, workdir)
    if game.wait(lambda: near(game.pixel(game.shot(), *RING), STUDIO, 30), 10, 0.01):
        game.click(400, 300)
    if not game.wait(lambda: near(game.pixel(game.shot(), *MENU_BG), (0x18, 0x24, 0x38), 20), 40, 0.1):
        game.proc.kill()
        fail("the menu did not open on the 800 x 600 screen")
    game.click(*OPTIONS)
    looks = [box_look(game)]
    sizes = [fixed_size(game)]
    for expected in ("checked", "unchecked"):
        xdo("key", "alt+Return")
        game.wait(lambda: box_look(game) == expected, 6, 0.1)
        time.sleep(0.2)
        looks.append(box_look(game))
        sizes.append(fixed_size(game))
    drawn = near(game.pixel(game.shot(), *OPTIONS_FRAME), OPTIONS_BG, 16)
    log = read_log(workdir)
    game.proc.kill()
    game.proc.wait()
    if "Can't find appropriate full screen video mode" in log or "can't reset device" in log:
        fail("no full screen on the 800 x 600 screen:\n" + log[-800:])
    # The box's first look is the sample panel's own; each reset sets it.
    if looks[1:] != ["unchecked", "checked"] or sizes != [False, True, False] or not drawn:
        fail("Alt+Enter did not go to a window and back: check box %s, fixed window size %s, options drawn %s"
             % (looks, sizes, drawn))


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    if not shutil.which("xdotool") or not shutil.which("Xvfb") or "DISPLAY" not in os.environ:
        print("SKIP: no xdotool, no Xvfb or no display")
        sys.exit(77)
    exe, qhpack, archive = (os.path.abspath(a) for a in sys.argv[1:])
    with tempfile.TemporaryDirectory() as home:
        main_run(exe, home)
    with tempfile.TemporaryDirectory() as home:
        appended_run(exe, qhpack, archive, home)
    with OwnScreen(), tempfile.TemporaryDirectory() as home:
        fullscreen_run(exe, home)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
