"""The steps of chapter 6's walk beyond those of walk.py:

    prisonmine                  turns each tile of the mine's dial puzzle
                                to its target by the digit at its top, then
                                takes the tuning fork under the cover
    menuquit                    the main menu's quit: the program ends"""

import time

import walk
from walk import Failure, near

# The turns each tile must show, in eighths, as the mine's puzzle wants them.
TARGETS = (6, 4, 7, 2, 7)
# The colour of each digit of a dial, as the sample game draws it.
DIGITS = {1: (0xFF, 0x40, 0x40), 2: (0x40, 0xFF, 0x40), 3: (0x40, 0x40, 0xFF), 4: (0xFF, 0xFF, 0x40),
          5: (0xFF, 0x40, 0xFF), 6: (0x40, 0xFF, 0xFF), 7: (0xFF, 0x90, 0x20), 8: (0x90, 0x20, 0xFF)}


class Walk(walk.Walk):
    def act(self, w, expects=()):
        if w[0] == "prisonmine":
            self.prisonmine()
        elif w[0] == "menuquit":
            self.game.click(400, 355)
            status = self.game.quit(20)
            if status != 0:
                raise Failure("exit status %s" % status)
        else:
            super().act(w, expects)
            # The cursor stays where it clicked and covers the centre of the
            # node the expectations read: it waits in a corner instead.
            self.game.move(796, 4)

    def expect(self, expects, since, seconds=25):
        """As walk.py, but a picture counts as shown when its colour is at its
        centre or half-way to one of its corners (its label may cover the
        centre), and as hidden when it is at none of them."""
        rest = []
        i = 0
        while i < len(expects):
            if expects[i] in ("shown", "hidden") and i + 2 < len(expects) + 1:
                super().expect(rest, since, seconds)
                rest = []
                want, panel, node = expects[i] == "shown", expects[i + 1], expects[i + 2]
                x, y, w, h = self.rect(panel, node)
                points = [(x + w * fx // 4, y + h * fy // 4) for fx, fy in ((2, 2), (1, 1), (3, 1), (1, 3), (3, 3))]
                colour = walk.PIC_COLOURS.get((panel, node))
                g = self.game

                def seen():
                    image = g.shot()
                    return any(near(g.pixel(px, py, image), colour, 24) for px, py in points)
                g.wait("%s %s %s" % (panel, node, expects[i]), lambda: seen() == want, seconds)
                i += 3
            else:
                rest.append(expects[i])
                i += 1
        super().expect(rest, since, seconds)

    def top_digit(self, tile):
        """The digit on the disc at the top of the tile (1 when unturned)."""
        x, y, size, _ = self.rect("PrisonMine", tile)
        cx, cy = x + size // 2, y + size // 2 - (size // 2 - 16)
        image = self.game.shot()
        for dx in (-8, 8, -5, 5, 0):
            colour = self.game.pixel(cx + dx, cy, image)
            for digit, target in DIGITS.items():
                if near(colour, target, 30):
                    return digit
        raise Failure("%s shows no digit at its top" % tile)

    def turn(self, tile):
        self.game.click(*self.centre("PrisonMine", tile))
        time.sleep(0.5)

    def prisonmine(self):
        # One turn of the first tile tells which way the digits go round.
        before = self.top_digit("icon0") - 1
        self.turn("icon0")
        after = self.top_digit("icon0") - 1
        way = (before - after) % 8
        if way not in (1, 7):
            raise Failure("a turn of icon0 moved its digits by %d" % way)
        for i, target in enumerate(TARGETS):
            tile = "icon%d" % i
            turns = (-(self.top_digit(tile) - 1) * (1 if way == 1 else -1)) % 8
            for _ in range((target - turns) % 8):
                self.turn(tile)
        g = self.game
        where, colour = self.centre("PrisonMine", "item"), walk.PIC_COLOURS[("PrisonMine", "item")]
        g.wait("the tuning fork uncovered", lambda: near(g.pixel(*where), colour, 24), 5)
        g.click(*where)
