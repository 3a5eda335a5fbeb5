"""Step kinds of chapter 2's walk (the manor):

    clicks PANEL NODE N         N clicks on the node, each after the last
                                one's input block (the stuck axe)
    zlook PANEL NODE [gone]     waits until a picture of a zoom scene shows
                                its own colour (or no longer does) where the
                                zoom puts it (266, 199 off its document)
    combine RESULT PART ...     waits for the parts in the bar to become
                                the result; the bar's order follows
    saved NAME=VALUE ...        waits until the player's file holds those
                                game variables ("none": the variable is
                                gone)
"""

import time

import walk
from walk import Failure
from steps_ch5 import ZOOM


def clicks(w, words):
    for _ in range(int(words[3])):
        w.game.click(*w.centre(words[1], words[2]))
        time.sleep(0.8)


def zlook(w, words):
    panel, node = words[1], words[2]
    x, y, width, height = w.rect(panel, node)
    where = (x - ZOOM[0], y - ZOOM[1], width, height)
    colour = walk.PIC_COLOURS.get((panel, node))
    want = len(words) < 4
    w.game.wait("%s %s %s" % (panel, node, "shown" if want else "gone"), lambda: w.shows(where, colour) == want, 10)


def combine(w, words):
    result, parts = words[1], words[2:]
    g = w.game
    g.wait_err("the parts made into " + result, r"Item:%s " % result, 15)
    for part in parts:
        if part in w.bar:
            w.bar.remove(part)
    colour = walk.MODEL_COLOURS.get(result)

    def landed():
        for at in range(len(w.bar) + 1):
            w.bar.insert(at, result)
            if w.shows(w.slot_rect(result), colour, 20):
                return True
            w.bar.remove(result)
        return False

    g.wait(result + " in the bar", landed, 10)
    time.sleep(0.5)


def saved(w, words):
    want = {}
    for word in words[1:]:
        name, _, value = word.partition("=")
        want[name] = None if value == "none" else int(value)
    seen = {}

    def stored():
        seen.clear()
        values = walk.read_globals(w.game.home)
        seen.update({name: values.get(name) for name in want})
        return seen == want

    # The file is written when a scene switches and when the game ends, so
    # this may run after the game has quit.
    end = time.monotonic() + 10
    while not stored():
        if time.monotonic() > end:
            raise Failure("the player's file holds %s, not %s" % (seen, want))
        time.sleep(0.5)


STEPS = {"clicks": clicks, "zlook": zlook, "combine": combine, "saved": saved}
