"""Step kinds of chapter 5's walk (the museum):

    zclick PANEL NODE           a click on a node of a zoom scene (its
                                document places the nodes 266, 199 off)
    zuse ITEM PANEL NODE        the item taken from the bar, then that click
    pick PANEL NODE ...         clicks the nodes one after another (objects
                                whose labels tell no group, as the lamps)
    dialog                      waits for the cleaner's dialogue, presses its
                                "ok" and waits for it to close
    dismiss X Y                 puts a message away that is still shown (a
                                click at X, Y), and waits for it to go
    rings                       turns each ring of the circle puzzle upright
    paint                       paints every stroke of the mask its colour
    heap                        clears the heap off the pliers and takes them
"""

import math
import re
import time

import walk
from walk import Failure, near, hex_colour

ZOOM = (266, 199)


def zoom_centre(w, panel, node):
    x, y = w.centre(panel, node)
    return x - ZOOM[0], y - ZOOM[1]


def zclick(w, words):
    w.game.click(*zoom_centre(w, words[1], words[2]))


def zuse(w, words):
    w.game.click(*w.slot(words[1]))
    time.sleep(0.3)
    w.game.click(*zoom_centre(w, words[2], words[3]))


def pick(w, words):
    for node in words[2:]:
        w.game.click(*w.centre(words[1], node))
        time.sleep(1.0)


def dialog(w, words):
    g = w.game
    x, y, _, _ = w.rect("DialogCh5", "frame")
    corner = (x + 6, y + 6)
    paper = hex_colour("F0E8C8")
    g.wait("the dialogue", lambda: near(g.pixel(*corner), paper, 12), 15)
    time.sleep(0.4)
    g.click(*w.centre("DialogCh5", "ok_1"))
    g.wait("the dialogue closed", lambda: not near(g.pixel(*corner), paper, 12), 10)


def dismiss(w, words):
    g = w.game
    text = g.err_text()
    opened, closed = text.rfind("AdvTutorial fadein OPEN"), text.rfind("AdvTutorial fadeout CLOSE")
    if opened < 0 or closed > opened:
        return
    since = g.mark()
    g.click(int(words[1]), int(words[2]))
    g.wait_err("the message put away", r"AdvTutorial fadeout CLOSE", 5, since)
    time.sleep(0.5)


# -- the circle puzzle ---------------------------------------------------------
# Each ring's mark: the colour that dominates it, and its distance from the
# centre (the dial's digits stand 16 pixels inside its rim).
RINGS = [("pc_1", 0), ("pc_2", 1), ("pc_3", 2)]


def mark_angle(w, ring, channel):
    """The ring's mark as an angle clockwise from the top (degrees), and
    whether it shows its full colour (the ring is locked), or None."""
    g = w.game
    x, y, size, _ = w.rect("PuzzleCircle", ring)
    cx, cy = x + size // 2, y + size // 2
    radius = size // 2 - 16
    image = g.shot()
    sx = sy = 0.0
    brightest = 0
    for step in range(720):
        a = math.radians(step / 2.0)
        colour = image.getpixel((int(round(cx + radius * math.sin(a))), int(round(cy - radius * math.cos(a)))))
        others = [colour[i] for i in range(3) if i != channel]
        if colour[channel] > max(others) + 40:
            sx += math.sin(a)
            sy += math.cos(a)
            brightest = max(brightest, colour[channel])
    if sx == 0 and sy == 0:
        return None
    return math.degrees(math.atan2(sx, sy)), brightest > 0xE0


def drag_arc(w, centre, start, turn):
    """Presses at `start` degrees (clockwise from the top) near the centre
    and turns the pointer about it by `turn` degrees."""
    g = w.game
    radius = 66

    def at(angle):
        a = math.radians(angle)
        return int(round(centre[0] + radius * math.sin(a))), int(round(centre[1] - radius * math.cos(a)))

    g.move(*at(start))
    g.xdo("mousedown", 1)
    time.sleep(0.2)
    steps = max(2, int(abs(turn) / 8))
    for i in range(1, steps + 1):
        g.move(*at(start + turn * i / steps))
    time.sleep(0.2)
    g.xdo("mouseup", 1)
    time.sleep(0.5)


def rings(w, words):
    centre = w.centre("PuzzleCircle", "pc_0")
    sign = -1.0
    # The puzzle fades in from black.
    w.game.wait("the rings", lambda: mark_angle(w, RINGS[0][0], RINGS[0][1]), 8)
    for ring, channel in RINGS:
        for _ in range(5):
            seen = mark_angle(w, ring, channel)
            if seen is None:
                raise Failure("no mark on %s" % ring)
            angle, locked = seen
            if locked:
                break
            # Grab away from the other rings' marks: opposite this one.
            drag_arc(w, centre, angle + 180, sign * angle)
            after = mark_angle(w, ring, channel)
            if after and not after[1] and abs(after[0]) > abs(angle):
                sign = -sign  # the game turns the other way round
        else:
            raise Failure("%s never locked" % ring)
        time.sleep(0.4)


# -- the mask ---------------------------------------------------------------------
STROKE = re.compile(r"^(\d)_")


def paint(w, words):
    g = w.game
    g.click(*w.centre("MuseumCorridor", "brush"))
    time.sleep(0.5)
    strokes = [n for n in w.nodes["MuseumCorridor"] if STROKE.match(n)]
    since = g.mark()
    for n, stroke in enumerate(strokes):
        digit = STROKE.match(stroke).group(1)
        g.click(*w.centre("MuseumCorridor", digit + "pot"))
        time.sleep(0.4)
        g.click(*w.centre("MuseumCorridor", stroke))
        time.sleep(0.4)
        # Three wrong strokes are forgiven: once enough are right the mask
        # flies off, and further clicks would land in the corridor.
        if n + 1 >= len(strokes) - 3:
            try:
                g.wait_err("the mask done", r"Item:ch5mask ", 3, since)
                break
            except Failure:
                continue
    # The game took the paints and the brush from the bar.
    for used in ("ch5colors", "ch5brush"):
        if used in w.bar:
            w.bar.remove(used)


# -- the heap ---------------------------------------------------------------------
# Where each piece is carried: off the heap, clear of the buttons.
HEAP_DROPS = [("me_plastic", (130, 100)), ("me_metal", (680, 100)), ("me_wood", (680, 400))]


def heap(w, words):
    g = w.game
    for piece, (x, y) in HEAP_DROPS:
        px, py = w.centre("MuseumEntrance", piece)
        g.move(px, py)
        g.xdo("mousedown", 1)
        time.sleep(0.25)
        for i in range(1, 9):
            g.move(px + (x - px) * i // 8, py + (y - py) * i // 8)
        time.sleep(0.2)
        g.xdo("mouseup", 1)
        time.sleep(0.6)
        rect = w.rect("MuseumEntrance", piece)
        want = hex_colour(read_colour(w, piece))
        g.wait("%s off the heap" % piece, lambda: near(g.pixel(x, y + rect[3] // 2 - 6), want, 30), 5)
    g.click(*w.centre("MuseumEntrance", "item"))


def read_colour(w, node):
    """The colour the description gives a picture of the heap puzzle."""
    import os
    import shlex
    path = os.path.join(walk.CONTENT, "ch5.txt")
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = shlex.split(line, comments=True)
            if len(words) > 6 and words[0] == "pic" and words[1] == node:
                return words[6]
    raise Failure("no colour for %s" % node)


STEPS = {"zclick": zclick, "zuse": zuse, "pick": pick, "dialog": dialog, "dismiss": dismiss, "rings": rings, "paint": paint,
         "heap": heap}
