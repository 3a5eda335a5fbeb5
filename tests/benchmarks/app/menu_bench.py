#!/usr/bin/python3
"""Start-up, memory and idle CPU of the game at its menu, each beside a bare
SDL window with an OpenGL context (bare_window) run the same way on the same
display, one after the other in one run.

    xvfb-run -a -s "-screen 0 1280x1024x24" tests/benchmarks/app/menu_bench.py build

Prints, for both programs: the first presented frame (ms after load, the
median of several start-ups, taken in turns, as the figure is noisy), the
peak resident memory at the menu (VmHWM, MB) and the CPU used while nothing
moves (cores, all threads, over the measuring window), then the ratios. The
game starts in full screen (a new player's setting), so the bare window
covers the desktop the same way. The game's start-up phases are read from
its log ("Start-up: ... at N ms"). The size of each program's window on
the display is read (python3-xlib) while it runs and printed beside its
figures; the run stops when the two differ, as the comparison would then
not be of the same work.
"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SETTLE = 8.0   # seconds for the logos to pass and the menu to settle
MEASURE = 5.0  # seconds of idle CPU measured
STARTS = 5     # short start-ups of each program for the first frame


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def window_size(pid):
    """The size of the largest mapped top-level window of the process."""
    try:
        from Xlib import X, display
    except ImportError:
        return None
    d = display.Display()
    pid_atom = d.intern_atom("_NET_WM_PID")
    best = None
    try:
        for window in d.screen().root.query_tree().children:
            prop = window.get_full_property(pid_atom, X.AnyPropertyType)
            if not prop or not prop.value or int(prop.value[0]) != pid:
                continue
            if window.get_attributes().map_state != X.IsViewable:
                continue
            g = window.get_geometry()
            if best is None or g.width * g.height > best[0] * best[1]:
                best = (g.width, g.height)
    finally:
        d.close()
    return best


DRIVER = re.compile(r"(mesa|gallium|swrast|llvmpipe|LLVM|libGL|libGLX|libGLdispatch|libglapi|_dri\.so|libdrm|libexpat|libxshmfence)")
PARTS = ("driver libraries", "other libraries", "heap and anonymous", "other files", "the program")


def resident_by_part(pid, program):
    """Resident MB of the process by kind of mapping (/proc/PID/smaps)."""
    parts = dict.fromkeys(PARTS, 0.0)
    name = ""
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5 and not fields[0].endswith(":"):
                name = fields[5] if len(fields) > 5 else ""
                continue
            if fields[0] != "Rss:":
                continue
            kb = int(fields[1])
            if not name or name.startswith("["):
                part = "heap and anonymous"
            elif os.path.realpath(name) == os.path.realpath(program):
                part = "the program"
            elif ".so" in os.path.basename(name):
                part = "driver libraries" if DRIVER.search(os.path.basename(name)) else "other libraries"
            else:
                part = "other files"
            parts[part] += kb / 1024.0
    return parts


def fresh_env(root):
    """A new home folder (a new player) and runtime folder."""
    folder = tempfile.mkdtemp(dir=root)
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "run")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    return dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER="dummy")


def run(command, first_frame_pattern, env, log_folder=None, settle=SETTLE, measure=MEASURE):
    out = tempfile.TemporaryFile(mode="w+")
    proc = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=env)
    try:
        time.sleep(settle)
        if proc.poll() is not None:
            raise SystemExit("%s ended early" % command[0])
        cores = float("nan")
        if measure:
            start = cpu_seconds(proc.pid)
            time.sleep(measure)
            cores = (cpu_seconds(proc.pid) - start) / measure
        peak = peak_mb(proc.pid)
        size = window_size(proc.pid)
        parts = resident_by_part(proc.pid, command[0])
    finally:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    out.seek(0)
    text = out.read()
    for folder, _, files in os.walk(log_folder or "/nonexistent"):
        for name in files:
            if name.endswith("_log.txt"):
                with open(os.path.join(folder, name), errors="replace") as log:
                    text += log.read()
    match = re.search(first_frame_pattern, text)
    first = float(match.group(1)) if match else float("nan")
    return first, peak, cores, size, parts


def main():
    if len(sys.argv) != 2 or not os.environ.get("DISPLAY"):
        raise SystemExit("usage (with an X display): menu_bench.py BUILD_DIR")
    build = os.path.abspath(sys.argv[1])
    root = tempfile.mkdtemp(prefix="qh_menu_bench_")
    game_pattern = r"Start-up: first frame presented at ([0-9.]+) ms"
    bare_pattern = r"first_frame_ms=([0-9.]+)"

    def game_run(**times):
        env = fresh_env(root)
        return run([os.path.join(build, "quillhaven")], game_pattern, env, env["HOME"], **times)

    def bare_run(seconds, **times):
        return run([os.path.join(build, "tests/benchmarks/app/bare_window"), "800", "600", str(seconds),
                    "fullscreen"], bare_pattern, fresh_env(root), **times)

    firsts = {"game": [], "bare window": []}
    for _ in range(STARTS):
        firsts["game"].append(game_run(settle=2.0, measure=0)[0])
        firsts["bare window"].append(bare_run(4, settle=2.0, measure=0)[0])
    game = list(game_run())
    bare = list(bare_run(SETTLE + MEASURE + 10))
    if game[3] != bare[3]:
        raise SystemExit("the windows differ: game %s, bare window %s" % (game[3], bare[3]))
    firsts["game"].append(game[0])
    firsts["bare window"].append(bare[0])
    game[0] = statistics.median(firsts["game"])
    bare[0] = statistics.median(firsts["bare window"])

    print("%-12s %16s %14s %12s %12s" % ("", "first_frame_ms", "peak_rss_MB", "idle_cores", "window"))
    for name, figures in (("game", game), ("bare window", bare)):
        size = "%dx%d" % figures[3] if figures[3] else "?"
        print("%-12s %16.1f %14.1f %12.3f %12s" % ((name,) + tuple(figures[:3]) + (size,)))
    for name, values in firsts.items():
        print("first frame of %s over %d starts: %.0f to %.0f ms" % (name, len(values), min(values), max(values)))
    print("resident MB at the end of the measuring window, by mapping:")
    print("%-20s %8s %8s %8s" % ("", "game", "bare", "more"))
    for part in PARTS:
        print("%-20s %8.1f %8.1f %8.1f" % (part, game[4][part], bare[4][part], game[4][part] - bare[4][part]))
    print("first frame ratio %.2f (goal 1.2 or less)" % (game[0] / bare[0]))
    print("peak memory ratio %.2f (goal 1.5 or less)" % (game[1] / bare[1]))
    print("idle cores at the menu %.3f (goal under 0.1; the bare window %.3f)" % (game[2], bare[2]))
    shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
