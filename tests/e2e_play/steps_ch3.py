"""Step kinds of chapter 3's walk (the service level under the dig site):

    rgpuzzle                    lays every piece of the lift's control
                                puzzle in its place (the pieces lie in the
                                tray in a new order at every visit: each
                                is told by its colour)
    shapes PANEL NODE ...       takes the objects of a silhouette search
                                one after another, each seen leaving its
                                place
    needed ITEM                 the scene shows an item it wants: its grey
                                placeholder takes the next slot of the bar,
                                and the item takes that slot when it comes
    lock PANEL                  dials the locker code stored in the player's
                                file on the zoom's four wheels, each read by
                                its grey
"""

import time

import walk
from walk import Failure, near
from steps_ch5 import ZOOM, zoom_centre


def colour_at(w, x, y, image):
    return w.game.pixel(x, y, image)[:3]


def needed(w, words):
    if words[1] not in w.bar:
        w.bar.append(words[1])


# -- the control puzzle --------------------------------------------------------
def rgpuzzle(w, words):
    g = w.game
    panel = "RGPuzzle"
    pieces = sorted(n for n in w.nodes[panel] if n.startswith("rgpz_"))
    places = sorted(n for n in w.nodes[panel] if n.startswith("pos_"))
    colours = {n: walk.PIC_COLOURS[(panel, n)] for n in pieces}

    def lying():
        """(place, colour) of every piece in the tray: a piece's centre lies
        up to 5 pixels off its place's corner, so its colour is read 26
        pixels up and left of it."""
        g.move(798, 2)
        image = g.shot()
        found = []
        for place in places:
            cx, cy = w.rect(panel, place)[:2]
            seen = colour_at(w, cx - 26, cy - 26, image)
            for colour in set(colours.values()):
                if near(seen, colour, 24):
                    found.append(((cx, cy), colour))
        return found

    # The puzzle fades in from black; its help message goes with a click.
    g.wait("the pieces in the tray", lambda: len(lying()) == len(pieces), 10)
    w.put_message_away()
    tray = lying()
    if len(tray) != len(pieces):
        raise Failure("the tray shows %d pieces, not %d" % (len(tray), len(pieces)))
    for piece in pieces:
        colour = colours[piece]
        where = next((t for t in tray if t[1] == colour), None)
        if where is None:
            raise Failure("no piece of the colour of %s left in the tray" % piece)
        tray.remove(where)
        seat = w.centre(panel, piece)
        g.click(*where[0])
        time.sleep(0.4)
        g.move(*seat)
        time.sleep(0.4)
        g.click(*seat)
        time.sleep(0.5)
        if piece != pieces[-1]:  # the last one ends the puzzle
            x, y = seat
            g.wait("%s seated" % piece,
                   lambda: near(w.look((x - 26, y - 26)), colour, 24), 5)


# -- the silhouette search ---------------------------------------------------------
def shapes(w, words):
    g = w.game
    panel = words[1]
    for node in words[2:]:
        rect, colour = w.rect(panel, node), walk.PIC_COLOURS[(panel, node)]
        w.click_once(w.centre(panel, node), lambda _: not w.shows(rect, colour), "%s taken" % node, 10)
        time.sleep(1.6)


# -- the combination lock -------------------------------------------------------------
# A wheel's frame d is grey d tenths of the way from black to 40 % white.
WHEEL_STEP = 0x66 / 9.0


def wheel_digit(w, panel, wheel):
    x, y, _, _ = w.rect(panel, "zone_dg_%d" % wheel)
    r, gr, b = w.look((x - ZOOM[0] + 6, y - ZOOM[1] + 6))
    if max(r, gr, b) - min(r, gr, b) > 12:
        return None
    digit = int(round(r / WHEEL_STEP))
    return digit if 0 <= digit <= 9 and abs(r - digit * WHEEL_STEP) < 4 else None


def lock(w, words):
    g = w.game
    panel = words[1]
    code = walk.read_globals(g.home).get("ch3_code")
    if code is None or not 1000 <= code <= 9999:
        raise Failure("the player's file holds no locker code (%s)" % code)
    wanted = [int(c) for c in "%04d" % code]
    g.wait("the lock's wheels", lambda: all(wheel_digit(w, panel, n) is not None for n in range(1, 5)), 8)
    turns = [(wanted[n - 1] - wheel_digit(w, panel, n)) % 10 for n in range(1, 5)]
    if not any(turns):
        turns[0] = 10  # the wheels stand on the code already: once round
    for n, count in enumerate(turns, 1):
        for _ in range(count):
            g.click(*zoom_centre(w, panel, "zone_dg_%d" % n))
            time.sleep(0.35)
        if count and n < 4:
            g.wait("wheel %d on %d" % (n, wanted[n - 1]), lambda: wheel_digit(w, panel, n) == wanted[n - 1], 3)


STEPS = {"needed": needed, "rgpuzzle": rgpuzzle, "shapes": shapes, "lock": lock}
