"""A walk through the game as data: one step a line, played on the real
program at the places the sample game's description gives.

    STEP [ARGS] [-> EXPECT ...]

Steps:
    click PANEL NODE [N]        a left click on the centre of the node (the
                                N-th of that name)
    clickat X Y                 a left click at a point of the window
    clickall PANEL NODE         clicks every node of that name in turn, until
                                the item the step expects arrives
    use ITEM PANEL NODE         the item taken from the bar, then the click
    again PANEL NODE            a click with whatever is held (no new pick)
    drag PANEL NODE X Y         press on the node, release at (X, Y)
    type TEXT                   keys typed
    wait SECONDS
    search PANEL [GROUP=NODE+NODE ...]
                                finds the listed objects of the search until
                                it ends; a group named there is first
                                unlocked by clicking those nodes
    lockbox                     solves the lock box by its moves
    paper                       puts the torn paper together by dragging
    safe PANEL                  turns the two dials to the code stored in the
                                player's file
    focusloss                   another window takes the focus: the pause
                                panel opens; its resume closes it
    quit                        the pause menu's quit: the program ends
    menuquit                    the main menu's quit: the program ends
    restart                     the program started again in the same home
                                folder (after a quit)
    startat SCENE CHAPTER       a new player whose file resumes there: the
                                game quit, the resume point written into
                                the file, the game started again, Play
    remark PANEL NODE ID        a click on the node gives a remark: the debug
                                output names the text shown (ID, or ID with
                                its variant's number after it); a click on
                                the message puts it away
    diary CLUE=STATE ...        opens the diary from the bar on the clue
                                page it was left at (the first one in a
                                new chapter), turns to each listed clue's
                                page in turn and reads its line: active
                                (written plainly) or finished (struck
                                through) or hidden; then closes it on that
                                page. The clues are those of the diary
                                chapter of the scene's chapter
Expectations (each waited for, with a bound, after the step):
    scene NAME                  "Scene:NAME" on the debug output
    item NAME                   "Item:NAME" (the item arrives in the bar)
    panel NAME                  the panel opened as the only one
    err TEXT                    a regular expression on the debug output
    gone ITEM                   the held item was used up (the bar's order)
    pixel PANEL NODE RRGGBB     the node's centre shows that colour
    shown PANEL NODE, hidden PANEL NODE
                                the picture's own colour shows on it (or
                                nowhere on it)
    still PANEL NODE | still X Y W H
                                the picture over the node (the rectangle)
                                at rest (a move or an animation that blocks
                                input has ended)
Clicks: every click is a press and its release sent at once, with no hold
(`xdotool click`; qhplay.Game.click), and a step clicks once. The pointer
rests until the game has drawn it at the spot, and two clicks near each
other are spaced beyond the double-click time. Where the game ignores
clicks for a while the walk waits on what it shows, then clicks: a switch
(its pause lowered on the debug output, then the fade from black over in
the pixels), an item's flight (its picture in the bar, then the picture at
rest), a turning tile or dial (the picture at rest), the message at the
bottom over the spot (until it goes by itself). A click is given again only
for a reason the game shows (REASONS: the message at the bottom, come up
just then, took it); the walk prints each repeat with its reason and the
test prints their count at its end. A click that no expectation answers in
time fails the step: no click is repeated blindly.
A line "prf NAME VALUE" is checked at the end in the player's file, a line
"resume SCENE CHAPTER" its resume point. A line "story" marks where the
chapter proper starts (see Walk.run)."""

import importlib
import os
import re
import shlex
import time

import qhplay
from qhplay import Failure

# The reasons a walk may give a click again: the game showed that it took
# the click before for something else. A repeat for any other reason fails
# the walk (Walk.repeat); each one is printed, and counted at the end.
MESSAGE_TOOK = "the message at the bottom took the click"
REASONS = (MESSAGE_TOOK,)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "tools", "samplegame", "content")

SIZED = {"pic": 4, "zone": 4, "button": 4, "text": 4}
MODEL_COLOURS = {}  # the colour of each stand-alone model (the items' bar pictures)
PIC_COLOURS = {}    # the colour of each picture, by (panel, node)


def read_description():
    """Node rectangles by panel: {panel: {node: (x, y, w, h)}} (x, y the
    top-left corner; a centred picture is turned into its corner)."""
    nodes = {}
    panel = None
    current = None
    for name in sorted(os.listdir(CONTENT)):
        if not name.endswith(".txt"):
            continue
        in_doc = False
        with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
            for line in f:
                if in_doc:
                    in_doc = line.strip() != "end"
                    continue
                try:
                    words = shlex.split(line, comments=True)
                except ValueError:
                    continue
                if not words:
                    continue
                if words[0] in ("doc", "file"):
                    in_doc = True
                elif words[0] == "panel":
                    panel = nodes.setdefault(words[1], {})
                    current = words[1]
                elif words[0] == "movie":
                    panel = None
                elif words[0] == "model" and len(words) >= 5:
                    MODEL_COLOURS[words[1]] = hex_colour(words[4][-6:])
                elif panel is not None and words[0] in SIZED and len(words) >= 6:
                    try:
                        x, y, w, h = (int(v) for v in words[2:6])
                    except ValueError:
                        continue
                    if "centre=1" in words:
                        x, y = x - w // 2, y - h // 2
                    panel.setdefault(words[1], []).append((x, y, w, h))
                    if words[0] in ("pic", "button") and len(words) > 6 and re.fullmatch(r"[0-9A-Fa-f]{6,8}", words[6]):
                        PIC_COLOURS[(current, words[1])] = hex_colour(words[6][-6:])
    return nodes


def near(colour, target, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


class Walk:
    def __init__(self, game, name):
        self.game = game
        self.name = name
        self.nodes = read_description()
        self.bar = []       # items in the bar, in slot order
        self.prf = []
        self.resume = None
        self.step_name = ""
        # The clue page the diary was left at: a walk starts in a chapter of
        # its own, where the diary opens on its first page.
        self.diary_page = 0

    # -- places ------------------------------------------------------------
    def rect(self, panel, node, index=0):
        try:
            return self.nodes[panel][node][index]
        except (KeyError, IndexError):
            raise Failure("%s: the description has no node %s in %s" % (self.step_name, node, panel))

    def centre(self, panel, node, index=0):
        x, y, w, h = self.rect(panel, node, index)
        return x + w // 2, y + h // 2

    def look(self, where):
        """The colour at a point with the pointer moved out of the way (the
        cursor would hide it)."""
        self.game.move(798, 2)
        return self.game.pixel(*where)

    def shows(self, rect, colour, tolerance=24, inside=False):
        """Whether a picture of that colour covers the rectangle: its fill
        shows near the top-left corner or the top-right one (the middle may
        be a letter of its label), or, inside, also at its centre or half-way
        to a corner (a picture under others may show only there)."""
        x, y, w, h = rect
        points = [(x + 6, y + 6), (x + w - 7, y + 6)]
        if inside:
            points += [(x + w * fx // 4, y + h * fy // 4) for fx, fy in ((2, 2), (1, 1), (3, 1), (1, 3), (3, 3))]
        self.game.move(798, 2)
        image = self.game.shot()
        return any(near(self.game.pixel(px, py, image), colour, tolerance) for px, py in points)

    def slot(self, item):
        if item not in self.bar:
            raise Failure("%s: %s is not in the bar (%s)" % (self.step_name, item, self.bar))
        i = self.bar.index(item)
        if i > 5:
            raise Failure("%s: %s lies beyond the bar's six slots" % (self.step_name, item))
        return self.centre("Inventory", "btn_%d" % i)

    def slot_rect(self, item):
        """Where the item's bar picture (70 x 70) stands: at its button's origin."""
        self.slot(item)
        x, y, _, _ = self.rect("Inventory", "btn_%d" % self.bar.index(item))
        return x, y, 70, 70

    # -- steps -------------------------------------------------------------
    def run(self, path, first=True, last=True):
        """Plays a walk file. In a run of several chapters in one game, a
        chapter after the first starts at its "story" line (what goes before
        makes a new player and starts the chapter: the chapter before has
        led into it) and plays no "startat"; a chapter before the last
        plays no step that ends the program."""
        with open(path, encoding="utf-8") as f:
            lines = [(n + 1, l.rstrip("\n")) for n, l in enumerate(f)]
        verb = lambda line: (shlex.split(line, comments=True) or [""])[0]
        if not first:
            starts = [i for i, (_, line) in enumerate(lines) if verb(line) == "story"]
            if not starts:
                raise Failure("%s has no story line" % os.path.basename(path))
            lines = [(n, line) for n, line in lines[starts[0]:] if verb(line) != "startat"]
        if not last:
            lines = [(n, line) for n, line in lines if verb(line) not in ("quit", "menuquit")]
        self.play(lines, os.path.basename(path))

    def play(self, lines, source):
        """Plays the steps of (line number, text) pairs; source names them
        in a failure."""
        for number, line in lines:
            words = shlex.split(line, comments=True)
            if not words:
                continue
            self.step_name = "%s step %d (%s)" % (source, number, line.strip())
            if words[0] == "prf":
                self.prf.append((words[1], int(words[2])))
                continue
            if words[0] == "resume":
                self.resume = (words[1], int(words[2]))
                continue
            if words[0] == "story":
                continue
            if "->" in words:
                at = words.index("->")
                action, expects = words[:at], words[at + 1:]
            else:
                action, expects = words, []
            since = self.game.mark()
            started = time.monotonic()
            try:
                # A step that switches scenes on its way answers the mark
                # from which its own result is looked for.
                mark = self.act(action, expects)
                self.expect(expects, since if mark is None else mark)
            except Failure as failure:
                shot = os.path.join(self.game.home, "failed.png")
                try:
                    self.game.save_shot(shot)
                except Exception:
                    shot = "none"
                raise Failure("%s: %s (screenshot %s)" % (self.step_name, failure, shot))
            print("  %5.1f s  %s" % (time.monotonic() - started, line.strip()), flush=True)

    # -- clicks --------------------------------------------------------------
    # A step clicks once, as a player does: a press and its release with no
    # hold (qhplay.Game.click). Where the game ignores clicks for a while
    # the walk waits until that is over before it clicks: a scene switch
    # and its fade (the "scene" expectation waits for them), an item's
    # flight to the bar (the "item" expectation), a found object's flight
    # (the search), a message at the bottom over the point clicked (see
    # clear_message). A click is given again only for a reason the game
    # shows (repeat); any other click the game does not answer fails the
    # step.
    def click_step(self, where, expects):
        """The step's click at where, answered by the first thing the step
        expects (see click_once)."""
        g = self.game
        if not expects:
            self.clear_message(where)
            g.click(*where)
            return
        self.click_once(where, lambda before: self.checks(expects, before)[0][1](),
                        "the answer to the click (%s)" % self.checks(expects, 0)[0][0])

    def click_once(self, where, answered, what, seconds=25):
        """A click at where, then a wait for answered(mark before it). The
        click is given again only where the debug output shows that the
        message at the bottom, come up just then, took it (its box takes a
        press on it and only goes away)."""
        g = self.game
        self.clear_message(where)
        before = g.mark()
        g.click(*where)
        took = lambda: self.message_took(where, before)
        g.wait(what, lambda: answered(before) or took(), seconds)
        # The message's own time may have run out in the frame of the press,
        # which then went on to the scene: a moment for that answer.
        end = time.monotonic() + 3
        while time.monotonic() < end:
            if answered(before):
                return
            time.sleep(0.1)
        self.repeat(MESSAGE_TOOK)
        before = g.mark()
        g.click(*where)
        g.wait(what, lambda: answered(before), seconds)

    def repeat(self, reason):
        """Counts and prints a click given again, with the reason the game
        showed for it (a repeat without one fails the step instead)."""
        if reason not in REASONS:
            raise Failure("a click given again for no reason the game showed (%s)" % reason)
        self.game.repeats.append((self.step_name, reason))
        print("  repeat: %s: %s" % (self.step_name, reason), flush=True)

    def message_open(self, text=None):
        """Whether the message at the bottom (the "AdvTutorial" panel) is
        shown: opened after it last closed."""
        text = self.game.err_text() if text is None else text
        return text.rfind("AdvTutorial fadein OPEN") > text.rfind("AdvTutorial fadeout CLOSE")

    def on_message(self, where):
        x, y, w, h = self.rect("AdvTutorial", "Back")
        return x <= where[0] < x + w and y <= where[1] < y + h

    def clear_message(self, where, seconds=30):
        """A press on the message at the bottom only puts it away
        (qhLevel::Update): where the click would land on it, waits until it
        goes by itself (its time is five seconds of the game's)."""
        if self.on_message(where) and self.message_open():
            self.game.wait("the message at the bottom gone by itself", lambda: not self.message_open(), seconds)
            time.sleep(0.3)

    def message_took(self, where, before):
        """Whether the message at the bottom took the click made after the
        mark before: it opened before the click, the click lay on its box,
        and it closed after the click."""
        text = self.game.err_text()
        return (self.on_message(where) and self.message_open(text[:before])
                and "AdvTutorial fadeout CLOSE" in text[before:])

    def put_message_away(self):
        """A click on the message at the bottom, where one is shown (a
        minigame's help, a remark): it only puts the message away."""
        g = self.game
        if not self.message_open():
            return
        x, y, w, h = self.rect("AdvTutorial", "Back")
        before = g.mark()
        g.click(x + w // 2, y + h // 2)
        g.wait_err("the message at the bottom put away", r"AdvTutorial fadeout CLOSE", 10, before)
        time.sleep(0.4)

    def region(self, rect):
        """The colours of a grid of points over a rectangle of the picture,
        with the pointer out of the way."""
        x, y, w, h = rect
        self.game.move(798, 2)
        image = self.game.shot()
        return tuple(self.game.pixel(x + w * i // 8, y + h * j // 8, image) for i in range(1, 8) for j in range(1, 8))

    def click_seen(self, where, rect, what, seconds=10):
        """A click whose answer is a change of the picture over rect (a
        switch turned, a tile turned)."""
        was = self.region(rect)
        self.click_once(where, lambda _: self.region(rect) != was, what, seconds)

    def click_turned(self, where, rect, what, seconds=10):
        """A click that sets something turning (a tile, a dial): the picture
        over rect changes, then stays still (a click while it turns is not
        taken)."""
        self.click_seen(where, rect, what, seconds)
        self.wait_still(rect, what + " (at rest)", seconds)

    def wait_still(self, rect, what, seconds=10):
        """Waits until the picture over rect is at rest (see at_rest)."""
        self.at_rest_since = None
        self.game.wait(what, lambda: self.at_rest(rect), seconds)

    def at_rest(self, rect, quiet=0.6):
        """Whether the picture over rect has stayed the same for quiet
        seconds (longer than a slow frame), polled."""
        now, seen = time.monotonic(), self.region(rect)
        last = getattr(self, "at_rest_since", None)
        if not last or last[0] != rect or last[1] != seen:
            self.at_rest_since = (rect, seen, now)
            return False
        return now - last[2] >= quiet

    def take(self, item):
        """Takes the item from its slot of the bar: the click, then its
        picture leaves the slot (it follows the pointer)."""
        g = self.game
        self.click_once(self.slot(item), lambda _: not self.shows(self.slot_rect(item), MODEL_COLOURS.get(item), 20),
                        "%s taken from the bar" % item, 10)
        time.sleep(0.2)

    def act(self, w, expects=()):
        g = self.game
        verb = w[0]
        if verb == "click":
            self.click_step(self.centre(w[1], w[2], int(w[3]) if len(w) > 3 else 0), expects)
        elif verb == "clickall":
            # Every node of that name in turn, until the expected item comes.
            items = [expects[i + 1] for i in range(len(expects) - 1) if expects[i] == "item"]
            since = g.mark()
            for index in range(len(self.nodes.get(w[1], {}).get(w[2], []))):
                g.click(*self.centre(w[1], w[2], index))
                time.sleep(0.4)
                if items and re.search(r"Item:%s " % re.escape(items[0]), g.err_text()[since:]):
                    break
        elif verb == "clickat":
            g.click(int(w[1]), int(w[2]))
        elif verb == "again":
            self.click_step(self.centre(w[1], w[2]), expects)
        elif verb == "use":
            self.take(w[1])
            self.click_step(self.centre(w[2], w[3]), expects)
        elif verb == "drag":
            g.move(*self.centre(w[1], w[2]))
            g.xdo("mousedown", 1)
            time.sleep(0.2)
            g.move(int(w[3]), int(w[4]))
            g.xdo("mouseup", 1)
            time.sleep(0.3)
        elif verb == "type":
            g.type(w[1])
        elif verb == "key":
            g.key(w[1])
        elif verb == "wait":
            time.sleep(float(w[1]))
        elif verb == "search":
            self.search(w[1], w[2:])
        elif verb == "lockbox":
            self.lockbox()
        elif verb == "paper":
            self.paper()
        elif verb == "safe":
            return self.safe(w[1] if len(w) > 1 else "ch1_SeifFront")
        elif verb == "focusloss":
            # The pause panel of a running game, and its resume.
            pause_colour, frame, resume = (0x40, 0x28, 0x30), (210, 210), (400, 325)
            g.focus_away()
            g.wait("the pause panel", lambda: near(self.look(frame), pause_colour, 16), 5)
            g.click(*resume)
            g.wait("the pause panel closed", lambda: not near(self.look(frame), pause_colour, 16), 5)
        elif verb == "quit":
            g.click(*self.centre("Inventory", "hud_menu"))
            time.sleep(0.8)
            g.click(*self.centre("PauseMenu", "quit"))
            self.ended()
        elif verb == "menuquit":
            g.click(400, 355)
            self.ended()
        elif verb == "restart":
            g.start()
            return 0  # the new run's debug output starts afresh
        elif verb == "startat":
            return self.start_at(w[1], int(w[2]))
        elif verb == "remark":
            self.click_step(self.centre(w[1], w[2]), ["err", r"Message:%s\n" % re.escape(w[3])])
            self.put_message_away()
        elif verb == "diary":
            self.diary(dict(word.split("=", 1) for word in w[1:]))
        elif verb in EXTRA_STEPS:
            return EXTRA_STEPS[verb](self, w)
        else:
            raise Failure("unknown step " + verb)

    def ended(self):
        status = self.game.quit(20)
        if status != 0:
            raise Failure("exit status %s" % status)

    def expect(self, expects, since, seconds=25):
        for what, met, settle in self.checks(expects, since):
            self.game.wait(what, met, seconds)
            settle()

    def checks(self, expects, since):
        """The step's expectations in order: (what, whether it holds now,
        what follows once it holds), looked for on the debug output after
        the mark since."""
        g = self.game
        out = []
        seen = lambda pattern: lambda: re.search(pattern, g.err_text()[since:])
        pause = lambda seconds: lambda: time.sleep(seconds)
        i = 0
        while i < len(expects):
            kind, arg = expects[i], expects[i + 1] if i + 1 < len(expects) else ""
            i += 2
            if kind == "scene":
                # The switch and its fade from black block the scene's input.
                out.append(("scene " + arg, seen(r"Scene:%s\n" % re.escape(arg)), self.faded_in))
            elif kind == "item":
                out.append(("item " + arg, seen(r"Item:%s " % re.escape(arg)), lambda arg=arg: self.landed(arg)))
            elif kind == "panel":
                out.append(("panel " + arg, seen(r"New%s\n" % re.escape(arg)), pause(0)))
            elif kind == "err":
                # A minigame's start ("StartMinigame pause:false") fades
                # from black as a scene's does.
                out.append((arg, seen(arg), self.faded_in if "pause:false" in arg else pause(0)))
            elif kind == "gone":
                # The item's picture leaves its slot.
                def gone(arg=arg):
                    return not self.shows(self.slot_rect(arg), MODEL_COLOURS.get(arg), 20)

                def used(arg=arg):
                    self.bar.remove(arg)
                    time.sleep(1.0)
                out.append(("%s used up" % arg, gone, used))
            elif kind == "still":
                # The picture over the node (or the rectangle X Y W H) at
                # rest: a move or an animation that blocks the scene's input
                # for its time has ended.
                if arg.isdigit():
                    rect = tuple(int(v) for v in expects[i - 1:i + 3])
                    i += 3
                else:
                    rect = self.rect(arg, expects[i])
                    i += 1
                out.append(("the picture at rest over %s" % (rect,), lambda rect=rect: self.at_rest(rect), pause(0)))
            elif kind in ("shown", "hidden"):
                # The picture's own colour appears at (or leaves) it.
                panel, node = arg, expects[i]
                i += 1
                colour, want = PIC_COLOURS.get((panel, node)), kind == "shown"
                out.append(("%s %s %s" % (panel, node, kind),
                            lambda panel=panel, node=node, colour=colour, want=want:
                                self.shows(self.rect(panel, node), colour, inside=True) == want, pause(0)))
            elif kind == "pixel":
                panel, node, colour = arg, expects[i], expects[i + 1]
                i += 2
                out.append(("%s %s shows %s" % (panel, node, colour),
                            lambda where=self.centre(panel, node), colour=hex_colour(colour):
                                near(self.look(where), colour, 30), pause(0)))
            else:
                raise Failure("unknown expectation " + kind)
        return out

    def switching(self):
        """Whether a switch to a scene or a minigame runs: the game's pause
        it raised at its start (the "qhGameManager::Start... pause:true"
        line) has not been lowered since."""
        lines = re.findall(r"qhGameManager::\w+ pause:(true|false)\n", self.game.err_text())
        return bool(lines) and lines[-1] == "true"

    def faded_in(self, seconds=30):
        """A switch fades to black, starts the scene and fades the black
        out; the scene takes no click until the fade is over (the level's
        input is blocked for the fade's time, qhGameManager::
        OnBlackScreenShown). Waits for the switch's pause to go down, then
        for the picture to stop brightening."""
        g = self.game
        g.wait("the switch over (its pause lowered)", lambda: not self.switching(), seconds)
        g.wait_unfaded("the fade from black over", seconds)

    def landed(self, item, seconds=25):
        """The item's flight to its slot blocks every click: waits until its
        picture shows there."""
        if item not in self.bar:
            self.bar.append(item)
        where, colour = self.slot_rect(item), MODEL_COLOURS.get(item)
        self.game.wait("%s in the bar" % item, lambda: self.shows(where, colour, 20), seconds)
        self.settle()

    def settle(self, seconds=5):
        """Waits, up to seconds, for the picture to come to rest: what a
        scene plays with an item's arrival (a door that opens, the flight's
        end) blocks its input while it runs. A scene that never rests (fire,
        steam) ends the wait at its bound."""
        self.at_rest_since = None
        end = time.monotonic() + seconds
        while time.monotonic() < end and not self.at_rest((0, 0, 800, 600)):
            time.sleep(0.05)

    # -- a chapter's start ---------------------------------------------------
    def start_at(self, scene, chapter):
        """A new player whose file resumes at (scene, chapter): made in the
        players' panel (which starts chapter 1), the game quit, the resume
        point written into the player's file, the game started again and
        Play pressed. Answers the mark from which the scene is looked for."""
        step = self.step_name
        self.play(list(enumerate(NEW_PLAYER.splitlines(), 1)), "the new player for " + step)
        self.step_name = step
        set_resume(self.game.home, scene, chapter)
        self.game.start()
        self.game.wait_err("the main menu", r"NewMainMenu\n", 30)
        time.sleep(1)
        since = self.game.mark()
        self.game.click(400, 195)  # Play: the player's resume point
        return since

    # -- the diary -----------------------------------------------------------
    def diary(self, clues):
        """Opens the diary, reads the listed clues' lines ({clue number:
        "active", "finished" or "hidden"}) page by page, and closes it on
        the last page read."""
        chapter = DIARY_CHAPTERS[self.game_chapter()]
        pages = diary_pages().get(chapter)
        if not pages:
            raise Failure("the description has no clue pages for diary chapter %d" % chapter)
        wanted = []
        for clue, state in clues.items():
            if state not in DIARY_STATES:
                raise Failure("no clue state %s (%s)" % (state, ", ".join(DIARY_STATES)))
            page = next((p for p, lines in pages.items() if int(clue) in lines), None)
            if page is None:
                raise Failure("diary chapter %d has no line for clue %s" % (chapter, clue))
            wanted.append((page, int(clue), state))
        self.click_once(self.centre("Inventory", "diary_start"), lambda _: self.shows(DIARY_STAND_RECT, DIARY_STAND),
                        "the diary open")
        self.wait_still(DIARY_STAND_RECT, "the diary open (at rest)")
        self.diary_on_page(pages, self.diary_page, [(c, s) for p, c, s in wanted if p == self.diary_page])
        order = []
        for page, _, _ in wanted:
            if page not in order and page != self.diary_page:
                order.append(page)
        for page in order:
            while self.diary_page != page:
                button = "diary_next" if page > self.diary_page else "diary_prev"
                self.diary_page += 1 if button == "diary_next" else -1
                self.click_turned(self.centre("Diary", button), DIARY_STAND_RECT,
                                  "the diary turned to page %d" % (self.diary_page + 1))
                self.diary_on_page(pages, self.diary_page, [(c, s) for p, c, s in wanted if p == self.diary_page])
        self.click_once(self.centre("Diary", "bg_note_close"), lambda _: not self.shows(DIARY_STAND_RECT, DIARY_STAND),
                        "the diary closed")
        # The book comes back to the bar, which takes no click until then.
        self.wait_still(self.rect("Inventory", "diary_start"), "the diary's book back in the bar")

    def diary_on_page(self, pages, page, lines):
        """Checks the open diary's page: the "<" arrow on every page but the
        first, the photo of a page with lines on its side (the left of even
        pages, the right of odd ones), and each of the lines given as (clue,
        state)."""
        what = "the diary on page %d" % (page + 1)
        arrow = PIC_COLOURS[("Diary", "diary_prev")]
        if self.shows(self.rect("Diary", "diary_prev"), arrow) != (page > 0):
            raise Failure("%s: its \"<\" is %s" % (what, "missing" if page > 0 else "shown"))
        if lines:
            photo = PIC_COLOURS[("Diary", "photo")]
            own = pages[page]["photo"]
            others = {p["photo"] for p in pages.values() if "photo" in p} - {own}
            if not self.shows(own, photo) or any(self.shows(r, photo) for r in others):
                raise Failure("%s: its photo is not on its %s" % (what, "left" if page % 2 == 0 else "right"))
        for clue, state in lines:
            seen = self.diary_line(pages[page][clue])
            if seen != state:
                raise Failure("%s: the line of clue %d reads %s, not %s" % (what, clue, seen, state))

    def diary_line(self, rect):
        """How a clue's line reads: "hidden" (no letters), "finished" (a
        bar runs through all its letters and the blanks between them) or
        "active"."""
        x, y, w, h = rect
        self.game.move(798, 2)
        image = self.game.shot()
        ink = [[near(self.game.pixel(px, py, image), DIARY_INK, 60) for px in range(x, x + w)] for py in range(y, y + h)]
        columns = [i for i in range(w) if any(row[i] for row in ink)]
        if len(columns) < 20:
            return "hidden"
        left, right = columns[0], columns[-1]
        # The bar: one row inked over most of the width of the text (all but
        # the gaps between the letters); a plain line's fullest row is broken
        # by its blanks and the open middles of its letters.
        longest = max(sum(row[left:right + 1]) for row in ink)
        return "finished" if longest >= 0.7 * (right - left + 1) else "active"

    def game_chapter(self):
        """The chapter of the scene shown last."""
        scenes = re.findall(r"Scene:ch(\d+)_", self.game.err_text())
        if not scenes:
            raise Failure("no scene shown yet")
        return int(scenes[-1])

    # -- the search ----------------------------------------------------------
    def labels(self, text):
        """The groups the search shows now: {label index: (group, left)}."""
        shown = {}
        for m in re.finditer(r"Search label:(\d+) (.+?) (-?\d+)\n", text):
            shown[int(m.group(1))] = (m.group(2), int(m.group(3)))
        return shown

    def search(self, panel, unlocks):
        g = self.game
        unlock = {}
        for u in unlocks:
            groups, _, clicks = u.partition("=")
            for group in groups.split(","):
                unlock[group] = clicks.split("+")
        scene = panel
        found = set()
        opened = set()
        deadline = time.monotonic() + 240
        while True:
            text = g.err_text()
            start = text.rfind("Scene:%s\n" % scene)
            tail = text[start:]
            if re.search(r"Search done:%s\n" % re.escape(scene), tail):
                return
            if time.monotonic() > deadline:
                raise Failure("the search of %s did not end" % scene)
            shown = [v for v in self.labels(tail).values() if v[1] > 0]
            targets = []
            for group, _ in shown:
                for node, rects in self.nodes[panel].items():
                    if (node == group or node.startswith(group + "_")) and (node, 0) not in found:
                        targets.append((group, node))
            if not targets:
                time.sleep(0.3)
                continue
            group, node = targets[0]
            if group in unlock and group not in opened:
                unlocked = g.mark()
                for click in unlock[group]:
                    g.click(*self.centre(panel, click))
                    time.sleep(0.6)
                opened.add(group)
                for other, clicks in unlock.items():
                    if clicks == unlock[group]:
                        opened.add(other)
                if self.found_by_unlock(scene, group, tail, unlocked):
                    found.add((node, 0))
                    time.sleep(0.9)
                    continue
            found.add((node, 0))
            # The object flies to its label: the label's count goes down. A
            # click on the message shown at the bottom only puts it away.
            self.click_once(self.centre(panel, node),
                            lambda before: re.search(r"Search (label|done):", g.err_text()[before:]),
                            "%s found (its label changes)" % node)
            time.sleep(0.9)

    def found_by_unlock(self, scene, group, before, since, seconds=2.5):
        """Whether the clicks that unlocked a group found its object too (a
        bottle that the corkscrew opens is collected at once): its label
        changes, or the search ends, soon after them."""
        g = self.game
        index = next((i for i, v in self.labels(before).items() if v[0] == group), None)
        was = self.labels(before).get(index)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            text = g.err_text()[since:]
            if re.search(r"Search done:%s\n" % re.escape(scene), text):
                return True
            now = self.labels(text).get(index)
            if index is not None and now is not None and now != was:
                return True
            time.sleep(0.2)
        return False

    # -- puzzles ---------------------------------------------------------------
    def lockbox(self):
        """Carries each part from the tray to its slot, then turns the
        switch until it shows "on"."""
        g = self.game
        self.put_message_away()  # the puzzle's help
        parts = {"el1": ("z_1", (0xE0, 0x60, 0x40)), "el2": ("z_2", (0x40, 0xA0, 0xE0))}
        for part, (zone, colour) in parts.items():
            place = None
            for p in ("p1", "p2"):
                if self.shows(self.rect("LockBox", p), colour):
                    place = p
            if not place:
                raise Failure("the lock box tray does not show %s" % part)
            self.click_seen(self.centre("LockBox", place), self.rect("LockBox", place), "%s taken from the tray" % part)
            g.click(*self.centre("LockBox", zone))
            g.wait("%s in %s" % (part, zone), lambda: self.shows(self.rect("LockBox", zone), colour), 10)
        # Each click turns the switch one place on.
        for _ in range(4):
            if self.shows(self.rect("LockBox", "s1"), (0x40, 0xC0, 0x40)):
                return
            self.click_seen(self.centre("LockBox", "s1"), self.rect("LockBox", "s1"), "the switch turned")
        raise Failure("the lock box switch never showed on")

    def paper(self):
        """Finds each piece of the torn paper by its colour and drags it to
        its place on the sheet."""
        g = self.game
        self.put_message_away()  # the puzzle's help
        sheet = self.rect("PaperCracked", "rdy")
        pieces = {0: (0xE0, 0x80, 0x60), 100: (0x60, 0xC0, 0x80), 200: (0x80, 0x80, 0xE0)}
        loose = 0xBB / 255.0
        for _ in range(8):
            if not pieces:
                return
            g.move(798, 2)
            image = g.shot()
            boxes = {}
            for dx, colour in pieces.items():
                tinted = tuple(int(c * loose) for c in colour)
                points = [(x, y) for y in range(0, 500, 2) for x in range(0, 800, 2)
                          if near(image.getpixel((x, y))[:3], tinted, 12)]
                if points:
                    xs, ys = [p[0] for p in points], [p[1] for p in points]
                    boxes[dx] = (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))
            if not boxes:
                raise Failure("no loose piece on the board")
            # The least covered piece first: its box is the piece itself.
            dx = max(boxes, key=lambda k: boxes[k][2] * boxes[k][3])
            x, y, w, h = boxes[dx]
            grab = (x + w // 2, y + h // 2)
            # A piece may stick out over the top or left edge of the window:
            # its picture is 100 x 120.
            if w < 96 and x <= 2:
                x = x + w - 99
            if h < 116 and y <= 2:
                y = y + h - 119
            g.move(*grab)
            g.xdo("mousedown", 1)
            time.sleep(0.25)
            # The piece's picture stands at its node plus (dx, 0): dropped so
            # that the node lands on the sheet's origin.
            g.move(sheet[0] + dx + (grab[0] - x), sheet[1] + (grab[1] - y))
            time.sleep(0.2)
            g.xdo("mouseup", 1)
            time.sleep(0.5)
            place = (sheet[0] + dx, sheet[1], 100, 120)
            colour = pieces.pop(dx)
            if pieces:  # the last one ends the puzzle: the step's scene switch tells
                g.wait("piece %s placed" % (colour,), lambda: self.shows(place, colour, 20), 5)
        raise Failure("the torn paper was not put together")

    def safe(self, panel, way_out=("ch1_Seif1", "zone_goto_Seif1", "zone_goto_SeifFront"),
             code=lambda values: (values.get("ch1_Seif_number1"), values.get("ch1_Seif_number2"))):
        """Opens the safe by the code stored in the player's file. A dial's
        angle is stored once it has turned: each dial is turned one click,
        the scene left (the switch saves the player's file) and entered
        again, and the clicks to the code are counted from the stored
        angles. Every click is seen to turn its dial; the last one opens the
        safe. `way_out` is the scene outside, the exit to it and its way
        back in; `code` reads the two digits from the file's globals.
        Answers the mark from which the opening is looked for."""
        g = self.game
        outside, back, entry = way_out
        dials = ("zone_up", "zone_down")
        since = g.mark()
        for zone in dials:
            self.click_turned(self.centre(panel, zone), self.rect(panel, zone), "the dial %s turned" % zone)
        time.sleep(0.5)
        if re.search(r"Scene:", g.err_text()[since:]):
            return since  # one click each was the code
        self.click_step(self.centre(panel, back), ["scene", outside])
        self.faded_in()
        digits = code(read_globals(g.home))
        if None in digits:
            raise Failure("the player's file holds no safe code")
        variables = {}
        for (scene, _), found in read_scenes(g.home).items():
            if scene in (panel, panel.split("_", 1)[-1]):
                variables = found
        angles = (variables.get("m_angle_0"), variables.get("m_angle_1"))
        if None in angles:
            raise Failure("the player's file holds no dial angles (%s)" % variables)
        self.click_step(self.centre(outside, entry), ["scene", panel])
        self.faded_in()
        turns = [(zone, next(n for n in range(9) if dial_digit(angle + 40 * n) == digit))
                 for zone, angle, digit in zip(dials, angles, digits)]
        clicks = [zone for zone, count in turns for _ in range(count)]
        if not clicks:
            raise Failure("the stored dials show the code already, yet the safe is shut")
        since = g.mark()
        for zone in clicks[:-1]:
            self.click_turned(self.centre(panel, zone), self.rect(panel, zone), "the dial %s turned" % zone)
        since = g.mark()
        g.click(*self.centre(panel, clicks[-1]))
        g.wait_err("the safe open", r"Scene:", 15, since)
        return since


# The diary: the chapter whose clues it lists in each chapter of the game,
# its open page (the "diary_stand" model), the ink of its lines and the
# states a line is read in.
DIARY_CHAPTERS = {1: 1, 2: 3, 3: 4, 4: 5, 5: 2, 6: 6, 7: 7}
DIARY_STAND = (0xE8, 0xD0, 0xA0)
DIARY_STAND_RECT = (100, 40, 600, 420)
DIARY_INK = (0x30, 0x20, 0x10)
DIARY_STATES = ("active", "finished", "hidden")


def diary_pages():
    """The clue pages of the diary's description: {diary chapter: {page:
    {clue number or "photo": rectangle}}}, from the chapter nodes "chC" of
    "clues_open", their page nodes "pgP", the lines "cl_N" and the photo."""
    chapters = {}
    chapter = page = None
    with open(os.path.join(CONTENT, "menus.txt"), encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if len(words) < 2 or words[0] not in ("text", "pic"):
                continue
            if words[1] == "story_open":
                break
            if re.fullmatch(r"ch\d+", words[1]):
                chapter = chapters.setdefault(int(words[1][2:]), {})
            elif re.fullmatch(r"pg\d+", words[1]) and chapter is not None:
                page = chapter.setdefault(int(words[1][2:]), {})
            elif page is not None and (words[1] == "photo" or re.fullmatch(r"cl_\d+", words[1])):
                key = "photo" if words[1] == "photo" else int(words[1][3:])
                page[key] = tuple(int(v) for v in words[2:6])
    return chapters


def dial_digit(angle):
    """The digit a safe dial shows at its top at that angle (degrees)."""
    return ((angle + 280) // 40) % 9 + 1


def read_payload(home):
    """The globals, the scene records and the resume point of the current
    player's file."""
    with open(player_file(home), "rb") as f:
        values = tagged_values(f.read())
    return parse_payload_tail(values)


def read_globals(home):
    """The global game variables of the current player's file."""
    return read_payload(home)[0]


def read_scenes(home):
    """The scene variables of the current player's file: {(scene, chapter): {name: value}}."""
    return read_payload(home)[1]


# The players' panel makes a player, which starts a new game in chapter 1;
# the pause menu's quit ends the program with the player saved.
NEW_PLAYER = """wait 0 -> panel MainMenu
clickat 670 255
wait 1
click SelProfile New
wait 1
type Walker
click NewProfile CreateOk -> panel Main_Intro4 scene ch1_HouseStairs
quit"""


def player_file(home):
    """The path of the current (newest) player's file."""
    folder = qhplay.profile_folder(home)
    if not folder:
        raise Failure("no profile folder")
    files = [f for f in os.listdir(folder) if f.endswith(".prf")]
    if not files:
        raise Failure("no player file")
    return os.path.join(folder, max(files, key=lambda f: os.path.getmtime(os.path.join(folder, f))))


def set_resume(home, scene, chapter):
    """Writes a resume point into the current player's file: the scene name
    (a string value) and its chapter (the int after it) of the payload's
    resume point, found as read_payload finds it."""
    import struct
    path = player_file(home)
    with open(path, "rb") as f:
        data = f.read()
    starts = []
    values = tagged_values(data, starts)
    parse_payload_tail(values)
    # The tail ends in: resume scene, chapter, difficulty, a flag.
    at = len(values) - 4
    if values[at][0] != 3 or values[at + 1][0] != 2:
        raise Failure("the player's file has no resume point where expected")
    name = scene.encode("latin-1")
    new = (data[:starts[at]] + b"\x03" + struct.pack("<i", len(name)) + name +
           b"\x02" + struct.pack("<i", chapter) + data[starts[at + 2]:])
    with open(path, "wb") as f:
        f.write(new)


def tagged_values(data, starts=None):
    """Every tagged value of a saver file, in order: (tag, value); starts,
    when given, receives the offset of each value's tag."""
    import struct
    out = []
    at = 0
    while at < len(data):
        if starts is not None:
            starts.append(at)
        tag = data[at]
        at += 1
        if tag in (1, 2):
            out.append((tag, struct.unpack_from("<i" if tag == 2 else "<I", data, at)[0]))
            at += 4
        elif tag == 3:
            n = struct.unpack_from("<i", data, at)[0]
            out.append((3, data[at + 4:at + 4 + n].decode("latin-1")))
            at += 4 + n
        elif tag == 4:
            out.append((4, struct.unpack_from("<i", data, at)[0] != 0))
            at += 4
        elif tag == 5:
            out.append((5, struct.unpack_from("<f", data, at)[0]))
            at += 4
        elif tag == 6:
            out.append((6, data[at]))
            at += 1
        elif tag == 7:
            n = struct.unpack_from("<i", data, at)[0]
            out.append((7, data[at + 4:at + 4 + n]))
            at += 4 + n
        else:
            raise Failure("profile: unknown tag %d at %d" % (tag, at - 1))
    return out


def parse_payload_tail(values):
    """Finds the globals, the scene records and the resume point at the end
    of the player's payload: the one start from which they read exactly to
    the end. Answers (globals, scenes, (resume scene, chapter, difficulty))."""
    for start in range(len(values)):
        try:
            at = start

            def take(tag):
                nonlocal at
                t, v = values[at]
                if t != tag:
                    raise ValueError
                at += 1
                return v

            globals_ = {}
            for _ in range(take(2)):
                name = take(3)
                globals_[name] = take(2)
            scenes = {}
            count = take(2)
            if count < 0 or count > 1000:
                raise ValueError
            for _ in range(count):
                variables = {}
                for _ in range(take(2)):
                    name = take(3)
                    variables[name] = take(2)
                scene, chapter = take(3), take(2)
                scenes[(scene, chapter)] = variables
            resume = (take(3), take(2), take(2))
            take(4)
            if at == len(values):
                return globals_, scenes, resume
        except (ValueError, IndexError):
            continue
    raise Failure("the player's file does not end in game variables")


# Step kinds of the chapters' own modules (steps_*.py beside this file):
# STEPS, {verb: function(walk, words)}, where a module has it.
EXTRA_STEPS = {}
for _module in sorted(os.listdir(os.path.dirname(os.path.abspath(__file__)))):
    if _module.startswith("steps_") and _module.endswith(".py"):
        EXTRA_STEPS.update(getattr(importlib.import_module(_module[:-3]), "STEPS", {}))
