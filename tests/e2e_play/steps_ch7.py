"""Step kinds of chapter 7's walk (its zoom clicks, zclick and zuse, are
chapter 5's):

    zagain PANEL NODE          a zoom click with whatever is held
    inbar ITEM ...             the next slots of the bar show these items
                               (grey: the first pieces of an item, or the
                               placeholder of a needed item); the walk keeps
                               them in the bar's order
    look shown|hidden PANEL NODE
                               the pointer moves aside, then the node's own
                               colour covers most of its rectangle (or
                               almost none of it); a label on the picture
                               or the pointer can't hide it
    lamps                      turns the tiles of the lamp board, read from
                               their pictures, until the current runs from
                               the left edge to the exit past four lamps"""

import re
import time

import walk
from qhplay import Failure
from steps_ch5 import zclick

EMPTY_SLOT = (0x4A, 0x3C, 0x2A)
WIRE = (0xE0, 0xC0, 0x40)
LAMP_ON = (0xFF, 0xFF, 0x60)

# The way through the board: (row, column) -> the openings it needs
# (1 left, 2 down, 4 right, 8 up); the lamps on it.
WAY = {(5, 0): 5, (5, 1): 5, (5, 2): 5, (5, 3): 9, (4, 3): 10, (3, 3): 10, (2, 3): 10, (1, 3): 10,
       (0, 3): 6, (0, 4): 5, (0, 5): 5, (0, 6): 5, (0, 7): 5}
WAY_LAMPS = [(5, 1), (3, 3), (1, 3), (0, 5)]
CORNERS = {(5, 3), (0, 3)}
# A corner's block stands in the quadrant between its two openings.
QUADRANTS = {9: (-13, -13), 3: (-13, 13), 6: (13, 13), 12: (13, -13)}


def inbar(w, words):
    g = w.game
    for item in words[1:]:
        if item in w.bar:
            raise Failure("%s is in the bar already" % item)
        w.bar.append(item)
        where = w.slot(item)
        g.wait("the placeholder of %s" % item, lambda: not walk.near(g.pixel(*where), EMPTY_SLOT, 12), 8)


def look(w, words):
    g = w.game
    want, panel, node = words[1], words[2], words[3]
    if want not in ("shown", "hidden"):
        raise Failure("look: shown or hidden, not %s" % want)
    colour = walk.PIC_COLOURS.get((panel, node))
    if colour is None:
        raise Failure("look: %s %s has no colour in the description" % (panel, node))
    x, y, width, height = w.rect(panel, node)
    points = [(x + width * i // 6, y + height * j // 6) for i in range(1, 6) for j in range(1, 6)]
    g.move(795, 5)

    def share():
        image = g.shot()
        return sum(walk.near(g.pixel(px, py, image), colour, 24) for px, py in points) / len(points)

    if want == "shown":
        g.wait("%s %s shown" % (panel, node), lambda: share() >= 0.5, 8)
    else:
        g.wait("%s %s hidden" % (panel, node), lambda: share() <= 0.1, 8)


def tile_centre(w, row, column):
    x, y, width, height = w.rect("Lamps", "l_%02d_%02d" % (row, column))
    return x + width // 2, y + height // 2


def openings(w, image, row, column):
    """The openings the tile's picture shows now."""
    g = w.game
    cx, cy = tile_centre(w, row, column)
    if (row, column) not in CORNERS:
        return 5 if walk.near(g.pixel(cx - 20, cy, image), WIRE, 30) else 10
    for value, (dx, dy) in QUADRANTS.items():
        if walk.near(g.pixel(cx + dx, cy + dy, image), WIRE, 30):
            return value
    raise Failure("the corner at %d, %d shows no block" % (row, column))


def lamps(w, words):
    g = w.game
    w.put_message_away()  # the puzzle's help
    since = g.mark()
    won = lambda: re.search(r"qhGameManager::\w+ pause:true\n", g.err_text()[since:])
    for (row, column), want in WAY.items():
        # Each click turns the tile a quarter (the picture turns, then rests).
        for _ in range(4):
            if won():
                return  # the current found its way before the last tile
            if openings(w, g.shot(), row, column) == want:
                break
            try:
                w.click_turned(tile_centre(w, row, column), w.rect("Lamps", "l_%02d_%02d" % (row, column)),
                               "the tile at %d, %d turned" % (row, column))
            except Failure:
                # A board lit before this tile takes no more turns: its win
                # runs, then the puzzle ends.
                g.wait("the puzzle won (no turn taken)", won, 15)
                return
        else:
            raise Failure("the tile at %d, %d never showed openings %d" % (row, column, want))
    # The current reaches the exit: the lamps on the way are lit.
    for row, column in WAY_LAMPS:
        if won():
            return
        cx, cy = tile_centre(w, row, column)
        g.wait("the lamp at %d, %d lit" % (row, column), lambda: walk.near(g.pixel(cx - 1, cy - 1), LAMP_ON, 30), 3)


STEPS = {"zagain": zclick, "inbar": inbar, "look": look, "lamps": lamps}
