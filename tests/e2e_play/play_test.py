"""Plays chapters of the sample game on the real program under an X server
of its own, each chapter's walk from the file walk_chN.txt beside this file
(the format is in walk.py), then reads the player's files. A walk that is
not a chapter's is named as it is (walk_NAME.txt).

usage: play_test.py QUILLHAVEN [--screen WxHxD] CHAPTER|NAME...
       play_test.py QUILLHAVEN [--screen WxHxD] --story CHAPTER...
The second form plays the chapters in that order in one run of the game with
one player: the story, each chapter led into by the one before. The X
server's screen is 800x600x24 (the game's own size) unless --screen gives
another; on a larger one the game shows its picture scaled, and the walk
must see it so (walk_scaled.txt)."""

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


def check_placement(game, screen):
    """On a screen larger than the picture, the game shows it scaled into
    the desktop's mode, as large as fits: the walk's points must be mapped
    the same way (qhplay.Game.placement)."""
    width, height = (int(v) for v in screen.split("x")[:2])
    if (width, height) == (game.WIDTH, game.HEIGHT):
        return
    end = time.monotonic() + 20
    while True:
        game.placed = None
        x, y, scale = game.placement()
        if scale > 1.0:
            print("the picture scaled %g times at %d, %d on the %dx%d screen" % (scale, x, y, width, height))
            return
        if time.monotonic() > end:
            raise qhplay.Failure("the game's window on the %dx%d screen does not cover it" % (width, height))
        time.sleep(0.2)


def walk_name(walk_id):
    """The walk's name: "chN" for a chapter number, else the name itself."""
    return "ch%s" % walk_id if str(walk_id).isdigit() else str(walk_id)


def report_clicks(game):
    """The clicks made and the clicks given again, with their reasons."""
    reasons = {}
    for _, reason in game.repeats:
        reasons[reason] = reasons.get(reason, 0) + 1
    form = "with no hold" if not game.hold else "each held %g s" % game.hold
    print("clicks: %d, %s; repeats: %d" % (game.clicks, form, len(game.repeats)))
    for reason, count in sorted(reasons.items()):
        print("  %d x %s" % (count, reason))


def play(exe, walks, screen="800x600x24"):
    """Plays the walks one after another in one run of the game with one
    player, each one's files checked at its end (a single walk starts from
    a new player; several are the story, each chapter led into by the one
    before)."""
    names = [walk_name(w) for w in walks]
    name = " ".join(names)
    home = tempfile.mkdtemp(prefix="qh_play%s_" % "_".join(names))
    started = time.monotonic()
    with qhplay.Display(screen) as display:
        game = qhplay.Game(exe, display.name, home)
        try:
            check_placement(game, screen)
            for i, walk_id in enumerate(names):
                w = walk.Walk(game, walk_id)
                w.run(os.path.join(HERE, "walk_%s.txt" % walk_id), first=i == 0, last=i == len(names) - 1)
                try:
                    check_files(home, w)
                except qhplay.Failure as failure:
                    raise qhplay.Failure("at the end of %s: %s" % (walk_id, failure))
                if len(names) > 1:
                    print("%s done: %.0f s" % (walk_id, time.monotonic() - started), flush=True)
            check_log(game)
        except qhplay.Failure as failure:
            crash = shutil.which("gdb") and game.crash_report()
            game.kill()
            report_clicks(game)
            print("FAIL: %s: %s" % (name, failure))
            print("--- log tail ---\n" + game.log_text()[-1500:])
            print("--- debug output tail ---\n" + game.err_text()[-1500:])
            if crash:
                print("--- the crash ---\n" + crash[-5000:])
            return False
        game.kill()
    report_clicks(game)
    print("%s: %.0f s" % (name, time.monotonic() - started))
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
    args = sys.argv[2:]
    screen = "800x600x24"
    if args[:1] == ["--screen"] and len(args) > 2:
        screen, args = args[1], args[2:]
    if args[0] == "--story":
        results = [play(exe, args[1:], screen)]
    else:
        results = [play(exe, [c], screen) for c in args]
    passed = sum(results)
    print("%d passed, %d failed" % (passed, len(results) - passed))
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
