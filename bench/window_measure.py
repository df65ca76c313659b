"""The responsiveness measurement of bench/measure.py: a 200,000-file rename started from the
program's real main window on a virtual X display, timing the longest stall of the window's
event loop during the run, and the run's time against the same run without a window."""

import os
import statistics
import subprocess
import sys

from sides import Row, Side
from start_measure import VirtualDisplay

WINDOW_FILES = 200_000
RENAME = 0  # the mode's number in the page's mode list
STALL_TARGET_SECONDS = 0.050
WINDOW_TIME_TARGET = 1.1


def responsiveness(bench):
    print(f"a {WINDOW_FILES:,}-file rename from the window on Xvfb", file=sys.stderr, flush=True)
    folder = bench.path("window")
    home = bench.fresh_folder("window-home")

    def named():
        # Empty: renaming reads no file, and on a disk mounted with `discard` each file with a block
        # of its own costs a discard when the data folder goes (about 1.5 minutes for 200,000).
        bench.make("empty-names", folder, WINDOW_FILES, "txt")

    def checked(seconds):
        # A run that did nothing would look fast.
        if os.path.exists(os.path.join(folder, "file0.txt")):
            sys.exit("the rename left the files as they were")
        return seconds

    with VirtualDisplay() as display:
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=display.name, HOME=home,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"))
        command = [bench.program("velmora_bench_window_run"), str(RENAME), folder, "txt", "p", ""]
        stalls = []

        def in_window():
            out = subprocess.run(command, env=environment, check=True, capture_output=True, text=True).stdout
            seconds, longest_stall = map(float, out.split())
            stalls.append(longest_stall)
            return checked(seconds)

        times = bench.alternate({"window": Side(in_window, named),
                                 "no window": Side(lambda: checked(bench.ours(RENAME, folder, "txt", "p")), named)})
    stalls = stalls[1:]  # the warm-up round's is not counted
    stall = statistics.median(stalls)
    bench.rows.append(Row(f"longest event-loop stall, rename {WINDOW_FILES:,} files in the window (Xvfb)", stalls,
                          "—", [], [], f"≤ {STALL_TARGET_SECONDS * 1000:g} ms", stall <= STALL_TARGET_SECONDS))
    bench.compare(f"rename {WINDOW_FILES:,} files in the window (Xvfb)", times["window"], "no window",
                  times["no window"], WINDOW_TIME_TARGET)
