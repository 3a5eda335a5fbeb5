"""A plain click (a press and its release at once, as `xdotool click` makes
it) and a click held down for a while act the same: each of two fresh games
on an X server of its own starts a new player and makes the same clicks, the
one with no hold, the other held 120 ms (qhplay.Game.click), on a scene's
item, a scene's way out and a panel's button. Both must answer every click
(the walk's expectations) with the same debug output.

usage: hold_test.py QUILLHAVEN"""

import os
import re
import shutil
import sys
import tempfile

try:
    import qhplay
    import walk
except ImportError as error:  # PIL or the X tools are missing: skipped
    print("SKIP: " + str(error))
    sys.exit(77)

HOLD = 0.12

# A new player, from the main menu to the first scene.
START = """wait 0 -> panel MainMenu
clickat 400 195 -> panel Main_Intro1
wait 0 -> panel Main_Intro3
wait 2
clickat 400 278
type Walker
clickat 400 352 -> panel Main_Intro4 scene ch1_HouseStairs"""

# The clicks compared: an item picked, a scene left, a panel's button.
CLICKS = """click ch1_HouseStairs item_ch1_Housekey -> item ch1_Housekey
click ch1_HouseStairs zone_goto_StairsDoor -> scene ch1_StairsDoor
click Difficulty "Piece of Cake" -> hidden Difficulty "Piece of Cake\""""

# The lines of the debug output that tell what a click did.
ANSWER = re.compile(r"^(Item:.*|Scene:.*|qhGameManager::\w+ pause:\w+|New\w+)$", re.MULTILINE)


def answers(exe, hold):
    """The debug output's answer to each of CLICKS, clicked with that hold."""
    home = tempfile.mkdtemp(prefix="qh_hold_")
    found = []
    with qhplay.Display() as display:
        game = qhplay.Game(exe, display.name, home, hold=hold)
        try:
            w = walk.Walk(game, "hold")
            w.play(list(enumerate(START.splitlines(), 1)), "the new player")
            for number, line in enumerate(CLICKS.splitlines(), 1):
                since = game.mark()
                w.play([(number, line)], "held %g s" % hold)
                found.append((line, ANSWER.findall(game.err_text()[since:])))
        finally:
            game.kill()
    shutil.rmtree(home, ignore_errors=True)
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    if not shutil.which("xdotool") or not shutil.which("Xvfb"):
        print("SKIP: no xdotool or no Xvfb")
        sys.exit(77)
    exe = os.path.abspath(sys.argv[1])
    try:
        plain, held = answers(exe, 0.0), answers(exe, HOLD)
    except qhplay.Failure as failure:
        print("FAIL: %s" % failure)
        sys.exit(1)
    wrong = 0
    for (line, a), (_, b) in zip(plain, held):
        print("%s\n  no hold: %s\n  held:    %s" % (line, a, b))
        if a != b:
            wrong += 1
    if wrong:
        print("FAIL: %d clicks answered otherwise when held" % wrong)
        sys.exit(1)
    print("a plain click and a click held %g s act the same" % HOLD)


if __name__ == "__main__":
    main()
