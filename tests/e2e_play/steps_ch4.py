"""Step kinds of chapter 4's walk (the father's house upstairs):

    birds                       the painting zoom shows its own four birds
                                and as many extra ones as the player's
                                "ch4_birds" passes four
    seif                        opens the office safe: the upper dial to 2,
                                the lower one to the number of birds (both
                                as the player's file gives them)
"""

import walk
from walk import Failure, read_globals

ZOOM = (266, 199)
EXTRA_BIRDS = ["bg_Duk_0%d" % i for i in range(4)]
PAINTING = "ch4_Painting"


OWN_BIRDS = ["bg_bird_%d" % i for i in range(1, 5)]


def shown(w, nodes):
    """How many of the painting's nodes show their colour on the screen."""
    count = 0
    for node in nodes:
        x, y, width, height = w.rect(PAINTING, node)
        if w.shows((x - ZOOM[0], y - ZOOM[1], width, height), walk.PIC_COLOURS[(PAINTING, node)]):
            count += 1
    return count


def birds(w, words):
    birds = read_globals(w.game.home).get("ch4_birds")
    if birds is None or not 4 <= birds <= 8:
        raise Failure("the player's file holds no bird count (%s)" % birds)
    want = birds - 4
    w.game.wait("the painting's own birds", lambda: shown(w, OWN_BIRDS) == len(OWN_BIRDS), 8)
    w.game.wait("%d extra birds in the painting" % want, lambda: shown(w, EXTRA_BIRDS) == want, 8)


def seif(w, words):
    return w.safe("ch4_Seif", ("ch4_Office", "zone_goto_Office", "zone_goto_Seif"),
                  lambda values: (2, values.get("ch4_birds")))


STEPS = {"birds": birds, "seif": seif}
