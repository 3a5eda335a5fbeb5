"""Plays chapters of the sample game on the real program under an X server
of its own, each chapter's walk from the file walk_chN.txt beside this file
(the format is in walk.py), then reads the player's files.

usage: play_test.py QUILLHAVEN CHAPTER..."""

import importlib
import os
import re
import shutil
import sys
import tempfile
import time

try:
    import qhplay
    import walk
except ImportError as error:  # PIL or the X tools are missing: skipped
    print("SKIP: " + str(error))
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))

# Lines of the log that mean a document, a picture, a sound, an animation,
# a font or a text is missing.
MISSING = re.compile(r"can't load data:|Texture not found|Can't load sound|Animation not found|can't create animation|"
                     r"Can't load file|model exists|font.*not found|can't find localisation|Music file don't exist|"
                     r"can't find style|Functor action:.* not found|can't load:", re.IGNORECASE)


def check_log(game):
    bad = [line for line in game.log_text().splitlines() if MISSING.search(line)]
    if bad:
        raise qhplay.Failure("the log names missing content:\n  " + "\n  ".join(bad[:20]))


def check_files(home, w):
    values, _, resume = walk.read_payload(home)
    folder = qhplay.profile_folder(home)
    wrong = ["%s is %s, not %d" % (name, values.get(name), value) for name, value in w.prf if values.get(name) != value]
    if w.resume and resume[:2] != w.resume:
        wrong.append("resume point %s, not %s" % (resume[:2], w.resume))
    if not os.path.exists(os.path.join(folder, "common.dat")):
        wrong.append("no common.dat")
    if wrong:
        raise qhplay.Failure("the player's file: " + "; ".join(wrong))


def walk_class(chapter):
    """The walk of a chapter: walk.Walk, or the Walk of steps_chN.py beside
    this file when it has one (a module may instead only add step kinds,
    through its STEPS)."""
    if os.path.exists(os.path.join(HERE, "steps_ch%d.py" % chapter)):
        return getattr(importlib.import_module("steps_ch%d" % chapter), "Walk", walk.Walk)
    return walk.Walk


def play(exe, chapter):
    home = tempfile.mkdtemp(prefix="qh_play%d_" % chapter)
    started = time.monotonic()
    with qhplay.Display() as display:
        game = qhplay.Game(exe, display.name, home)
        try:
            w = walk_class(chapter)(game, "ch%d" % chapter)
            w.run(os.path.join(HERE, "walk_ch%d.txt" % chapter))
            check_log(game)
            check_files(home, w)
        except qhplay.Failure as failure:
            crash = shutil.which("gdb") and game.crash_report()
            game.kill()
            print("FAIL: chapter %d: %s" % (chapter, failure))
            print("--- log tail ---\n" + game.log_text()[-1500:])
            print("--- debug output tail ---\n" + game.err_text()[-1500:])
            if crash:
                print("--- the crash ---\n" + crash[-5000:])
            return False
        game.kill()
    print("chapter %d: %.0f s" % (chapter, time.monotonic() - started))
    shutil.rmtree(home, ignore_errors=True)
    return True


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        sys.exit(2)
    if not shutil.which("xdotool") or not shutil.which("Xvfb"):
        print("SKIP: no xdotool or no Xvfb")
        sys.exit(77)
    exe = os.path.abspath(sys.argv[1])
    results = [play(exe, int(c)) for c in sys.argv[2:]]
    passed = sum(results)
    print("%d passed, %d failed" % (passed, len(results) - passed))
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
