"""The steps of chapter 6's walk beyond those of walk.py:

    prisonmine                  turns each tile of the mine's dial puzzle
                                to its target by the digit at its top, then
                                takes the tuning fork under the cover"""

import time

import walk
from walk import Failure, near

# The turns each tile must show, in eighths, as the mine's puzzle wants them.
TARGETS = (6, 4, 7, 2, 7)
# The colour of each digit of a dial, as the sample game draws it.
DIGITS = {1: (0xFF, 0x40, 0x40), 2: (0x40, 0xFF, 0x40), 3: (0x40, 0x40, 0xFF), 4: (0xFF, 0xFF, 0x40),
          5: (0xFF, 0x40, 0xFF), 6: (0x40, 0xFF, 0xFF), 7: (0xFF, 0x90, 0x20), 8: (0x90, 0x20, 0xFF)}


def top_digit(w, tile):
    """The digit on the disc at the top of the tile (1 when unturned)."""
    x, y, size, _ = w.rect("PrisonMine", tile)
    cx, cy = x + size // 2, y + size // 2 - (size // 2 - 16)
    image = w.game.shot()
    for dx in (-8, 8, -5, 5, 0):
        colour = w.game.pixel(cx + dx, cy, image)
        for digit, target in DIGITS.items():
            if near(colour, target, 30):
                return digit
    raise Failure("%s shows no digit at its top" % tile)


def turn(w, tile):
    """One click on the tile: it turns an eighth, then rests."""
    w.click_turned(w.centre("PrisonMine", tile), w.rect("PrisonMine", tile), "%s turned" % tile)


def prisonmine(w, words):
    # One turn of the first tile tells which way the digits go round.
    before = top_digit(w, "icon0") - 1
    turn(w, "icon0")
    after = top_digit(w, "icon0") - 1
    way = (before - after) % 8
    if way not in (1, 7):
        raise Failure("a turn of icon0 moved its digits by %d" % way)
    for i, target in enumerate(TARGETS):
        tile = "icon%d" % i
        turns = (-(top_digit(w, tile) - 1) * (1 if way == 1 else -1)) % 8
        for _ in range((target - turns) % 8):
            turn(w, tile)
    g = w.game
    where, colour = w.centre("PrisonMine", "item"), walk.PIC_COLOURS[("PrisonMine", "item")]
    g.wait("the tuning fork uncovered", lambda: near(g.pixel(*where), colour, 24), 5)
    g.click(*where)


STEPS = {"prisonmine": prisonmine}
