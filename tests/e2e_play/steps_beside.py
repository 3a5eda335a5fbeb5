"""Step kinds of the walk beside the story (walk_beside.txt):

    miss PANEL OBJECT           clicks on nothing in a running search until
                                the penalty cursor stays behind where the
                                misses were: a click on the listed OBJECT
                                meanwhile is lost; once the penalty cursor
                                has gone a click on OBJECT finds it
    hint                        the search bar's hint: its flow shows in the
                                scene and its button gives way to the
                                recharge
    slide PANEL NODE FRACTION   sets a slider by a press on its track
    slider PANEL NODE FRACTION  the slider's thumb stands at that fraction
    tick PANEL NODE             a click on a check box: its mark changes
    ticked PANEL NODE 0|1       the check box shows (1) or lacks (0) its mark
    volume music|sound VALUE    "common.dat" holds that volume
    cursor system|game          the player's file keeps that cursor choice
    held ITEM ...               the bar shows the items, in their slots
    empty                       the bar's first slot shows no item
    players NAME ...            "common.dat" lists these players, the first
                                one current, and each has its own file
"""

import os
import re
import shlex
import time

import qhplay
import walk
from walk import Failure, near, hex_colour

THUMB = (0xE0, 0xB0, 0x50)      # the slider thumb's middle (its gradient)
MARK = (0x20, 0x80, 0x40)       # the check box's cross
BOX = (0xF0, 0xF0, 0xE8)        # the check box's paper


def placed(kind, node):
    """(x, y, extra words) of a control the description places by a model
    (slider, check box): the first such line for that node."""
    for name in sorted(os.listdir(walk.CONTENT)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(walk.CONTENT, name), encoding="utf-8") as f:
            for line in f:
                try:
                    words = shlex.split(line, comments=True)
                except ValueError:
                    continue
                if len(words) >= 4 and words[0] == kind and words[1] == node:
                    return int(words[2]), int(words[3]), words[4:]
    raise Failure("the description has no %s %s" % (kind, node))


def free_points(w, panel):
    """Points of the scene (above the bar, below the tutorial strip) that no
    node of its description covers, bottom rows first."""
    rects = [r for node, rs in w.nodes[panel].items() if node != "bg_" + panel for r in rs]
    points = []
    for y in range(470, 60, -30):
        for x in range(30, 780, 30):
            if not any(rx - 12 <= x <= rx + rw + 12 and ry - 12 <= y <= ry + rh + 12 for rx, ry, rw, rh in rects):
                points.append((x, y))
    return points


def found(label, name, left, text):
    """Whether the label of the group shows it with fewer objects, or shows
    the next group, in that debug output."""
    return any(shown != (name, left) for index, shown in (
        (int(m.group(1)), (m.group(2), int(m.group(3))))
        for m in re.finditer(r"Search label:(\d+) (.+?) (-?\d+)\n", text)) if index == label)


def arrow_at(g, spot):
    """Whether the arrow of the penalty cursor (white, outlined) stands at
    the spot of the misses while the pointer is elsewhere."""
    image = g.shot()
    x0, y0 = spot
    white = 0
    # It turns about its picture's middle: anywhere near the spot.
    for y in range(max(y0 - 34, 0), y0 + 34):
        for x in range(max(x0 - 34, 0), x0 + 34):
            if min(g.pixel(x, y, image)) > 230:
                white += 1
    return white >= 12


def miss(w, words):
    g, panel, target = w.game, words[1], words[2]
    tail = g.err_text()
    tail = tail[tail.rfind("Scene:%s\n" % panel):]
    listed = [(label, left) for label, (group, left) in w.labels(tail).items() if group == target and left > 0]
    if not listed:
        raise Failure("%s is not listed in the search" % target)
    label, left = listed[0]
    points = free_points(w, panel)
    if not points:
        raise Failure("no free place in %s" % panel)
    spot, there = points[0], w.centre(panel, target)
    # Clicks on nothing, until the penalty cursor stays behind at their spot.
    for _ in range(10):
        g.click(*spot)
        g.move(*there)
        if arrow_at(g, spot):
            break
    else:
        raise Failure("no penalty cursor after ten misses")
    # While it turns, a click on a listed object is lost.
    lost = g.mark()
    g.press_release()  # the pointer is there already
    if not arrow_at(g, spot):
        raise Failure("the penalty ended before the click on %s" % target)
    # Its end puts the game's cursor back at the spot until the pointer moves.
    nudge = [0]

    def gone():
        nudge[0] = 1 - nudge[0]
        g.move(there[0] + nudge[0], there[1])
        return not arrow_at(g, spot)
    g.wait("the penalty cursor gone", gone, 6)
    time.sleep(0.3)
    if found(label, target, left, g.err_text()[lost:]):
        raise Failure("a click during the penalty found %s" % target)
    since = g.mark()
    g.click(*there)
    g.wait("%s found after the penalty" % target, lambda: found(label, target, left, g.err_text()[since:]), 10)
    time.sleep(0.9)


def brightened(before, after):
    """Pixels of the scene (below the tutorial strip, above the bar) that
    an additive effect brightened (two shots of the picture)."""
    count = 0
    for y in range(44, 500, 2):
        for x in range(0, 800, 2):
            a = before.getpixel((x, y))[:3]
            b = after.getpixel((x, y))[:3]
            if all(q >= p for p, q in zip(a, b)) and sum(b) - sum(a) > 60:
                count += 1
    return count


def hint(w, words):
    g = w.game
    button, light = w.rect("Gameplay", "Button"), w.rect("Gameplay", "light")
    if not w.shows(button, walk.PIC_COLOURS[("Gameplay", "Button")]):
        raise Failure("the hint button is not ready")
    g.move(798, 2)
    before = g.shot()
    g.click(*w.centre("Gameplay", "Button"))
    g.move(798, 2)
    # The hint's flow runs over one of the listed objects for a second.
    best, end = 0, time.monotonic() + 1.5
    while time.monotonic() < end and best < 10:
        best = max(best, brightened(before, g.shot()))
    if best < 10:
        raise Failure("no hint shows in the scene")
    g.wait("the hint recharging", lambda: w.shows(light, walk.PIC_COLOURS[("Gameplay", "light")]), 5)


def track(node):
    x, y, rest = placed("slider", node)
    length = next((int(v[7:]) for v in rest if v.startswith("offset=")), 0)
    return x, y, length


def thumb_at(w, node, fraction):
    x, y, length = track(node)
    return (x + int(round(length * fraction)) + 8, y + 16)


def slide(w, words):
    g, node, fraction = w.game, words[2], float(words[3])
    x, y, length = track(node)
    if near(w.look(thumb_at(w, node, fraction)), THUMB, 30):
        raise Failure("the %s thumb stands at %g already" % (node, fraction))
    g.click(x + 8 + int(round(length * fraction)), y + 16)
    slider(w, words)


def slider(w, words):
    g, node, fraction = w.game, words[2], float(words[3])
    where = thumb_at(w, node, fraction)
    g.wait("the %s thumb at %g" % (node, fraction), lambda: near(w.look(where), THUMB, 30), 8)


def box_centre(node):
    x, y, _ = placed("check", node)
    return x + 16, y + 16


def ticked_now(w, node):
    colour = w.look(box_centre(node))
    if near(colour, MARK, 40):
        return True
    if near(colour, BOX, 30):
        return False
    raise Failure("no check box %s on the screen (%s)" % (node, colour))


def tick(w, words):
    node = words[2]
    was = ticked_now(w, node)
    w.game.click(*box_centre(node))
    w.game.wait("%s %s" % (node, "cleared" if was else "ticked"), lambda: ticked_now(w, node) != was, 5)


def ticked(w, words):
    node, want = words[2], words[3] == "1"
    w.game.wait("%s %s" % (node, "ticked" if want else "clear"), lambda: ticked_now(w, node) == want, 8)


def read_common(home):
    """The settings and the players of "common.dat": (sound, music, current
    index, names)."""
    folder = qhplay.profile_folder(home)
    path = os.path.join(folder or home, "common.dat")
    if not folder or not os.path.exists(path):
        raise Failure("no common.dat")
    with open(path, "rb") as f:
        values = walk.tagged_values(f.read())
    at = 1
    pairs = values[at][1]
    at += 1 + 2 * pairs
    sound, music = values[at][1], values[at + 1][1]
    at += 6  # the volumes, full screen, wide, the next id and the copy number
    current, count = values[at][1], values[at + 1][1]
    names = [v for _, v in values[at + 2:at + 2 + count]]
    return sound, music, current, names


def volume(w, words):
    which, value = words[1], float(words[2])
    sound, music, _, _ = read_common(w.game.home)
    stored = music if which == "music" else sound
    if abs(stored - value) > 0.03:
        raise Failure("common.dat holds the %s volume %.3f, not %.3f" % (which, stored, value))


def player_file(home, name):
    path = os.path.join(qhplay.profile_folder(home), name + ".prf")
    return path if os.path.exists(path) else None


def cursor(w, words):
    want = words[1] == "system"
    folder = qhplay.profile_folder(w.game.home)
    files = [os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".prf")]
    newest = max(files, key=os.path.getmtime)
    with open(newest, "rb") as f:
        tag, stored = walk.tagged_values(f.read())[-1]
    if tag != 4 or stored != want:
        raise Failure("the player's file keeps the %s cursor" % ("system" if stored else "game"))


def held(w, words):
    for item in words[1:]:
        if item not in w.bar:
            w.bar.append(item)
        where, colour = w.slot_rect(item), walk.MODEL_COLOURS.get(item)
        w.game.wait("%s in the bar" % item, lambda: w.shows(where, colour, 20), 10)


def empty(w, words):
    x, y, _, _ = w.rect("Inventory", "btn_0")
    colours = set(walk.MODEL_COLOURS.values())
    time.sleep(1.0)
    w.game.move(798, 2)
    image = w.game.shot()
    seen = w.game.pixel(x + 6, y + 6, image)
    if any(near(seen, c, 20) for c in colours):
        raise Failure("the bar's first slot shows an item (%s)" % (seen,))


def players(w, words):
    names = words[1:]
    _, _, current, stored = read_common(w.game.home)
    if sorted(stored) != sorted(names):
        raise Failure("common.dat lists %s, not %s" % (stored, names))
    if not 0 <= current < len(stored) or stored[current] != names[0]:
        raise Failure("the current player is %s, not %s" % (stored[current] if 0 <= current < len(stored) else current, names[0]))
    for name in names:
        if not player_file(w.game.home, name):
            raise Failure("%s has no player file" % name)


STEPS = {"miss": miss, "hint": hint, "slide": slide, "slider": slider,
         "tick": tick, "ticked": ticked, "volume": volume, "cursor": cursor, "held": held, "empty": empty,
         "players": players}
