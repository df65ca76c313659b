"""The name modes of bench/measure.py (rename, new extension, sort, file times, delete): time and
peak memory of our batch run against the physical floor over the same files, and the usual tools
for comparison.

Time is the batch engine's own, run as the page runs it (velmora_bench_batch). Memory is that of
what a user runs without a window, `velmora batch`, against the floor. Both are whole programs
whose peak holds a fixed part that does not grow with the files (for ours the Qt and C++ libraries
the program is linked with), so besides the whole peak each side is run over an empty folder too,
and a row compares the bytes each file adds above each side's own baseline."""

import itertools
import os
import statistics
import sys
import tempfile

from sides import Side

# The modes of the batch page, by their number in its mode list.
RENAME, NEW_EXTENSION, DELETE, SORT, TIMES = 0, 1, 3, 6, 7
SAMPLE_TIME = "2009-11-15 15:15:15"
TIME_TARGET = 1.2
# A side of file times takes under a tenth of a second, and its time moves by a fifth from one
# round to the next: groups of five rounds of one build gave median ratios from 1.15 to 1.37. The
# row runs this many times the rounds asked for.
TIMES_ROUND_FACTOR = 6
MEMORY_TARGET = 1.2


def name_modes(bench, count):
    """All name modes over count files; over more than 20,000 only rename and delete, which a
    disk that discards freed blocks at once makes slow enough."""
    print(f"name modes, {count:,} files", file=sys.stderr, flush=True)
    folder = bench.path("names")
    empty = bench.fresh_folder("no-names")
    files = f"{count:,} files"
    every_mode = count <= 20_000
    # The program's journal and trash stay in the data folder, on the data's file system.
    home = bench.fresh_folder("home")
    environment = {name: value for name, value in os.environ.items() if not name.startswith("XDG_")}
    environment["HOME"] = home

    def named(extensions=("txt",)):
        return lambda: bench.make("names", folder, count, *extensions)

    def inputs_of(inputs):
        # The programs take the type, third and fourth input always, empty where unused.
        return (list(inputs) + ["", "", ""])[:3]

    def ours(mode, *inputs, check=True, env=environment):
        def run():
            measured = bench.with_memory("velmora_bench_batch", mode, folder, *inputs_of(inputs), env=env)
            # A run that did nothing would look fast.
            if check and os.path.exists(os.path.join(folder, "file0.txt")):
                sys.exit(f"mode {mode} left the files as they were")
            return measured
        return run

    def command(mode, *inputs, where=folder):
        kind, third, fourth = inputs_of(inputs)
        return lambda: bench.with_memory("velmora", "batch", "--mode", mode, "--folder", where, "--type", kind,
                                         "--third", third, "--fourth", fourth, env=environment, timed=False)

    def floor(operation, *args, where=folder):
        return lambda: bench.with_memory("velmora_bench_floor", operation, where, *args)

    def measure(name, mode, inputs, operation, arguments, prepare=None, tools=(), check=True, floor_name="floor",
                environment_of_ours=environment, round_factor=1):
        """tools: (label, run) pairs of further references, shown for comparison without a target.
        Over a million files each side takes minutes: the tools are left out, and so is the
        warm-up round, the files being in the cache from their making anyway. round_factor: how
        many times the rounds asked for the sides run."""
        if not every_mode:
            tools = ()
        sides = {"ours": Side(ours(mode, *inputs, check=check, env=environment_of_ours), prepare),
                 "command": Side(command(mode, *inputs), prepare),
                 "floor": Side(floor(operation, *arguments), prepare)}
        for label, run in tools:
            sides[label] = Side(run, prepare)
        times = bench.alternate(sides, warm_up=every_mode, rounds=bench.rounds * round_factor)
        baselines = bench.alternate({"command": Side(command(mode, *inputs, where=empty), writes=False),
                                     "floor": Side(floor(operation, *arguments, where=empty), writes=False)})
        against_floor(bench, name, count, times, baselines, [label for label, _ in tools], floor_name)

    measure(f"rename {files}", RENAME, ("txt", "p"), "rename", ("p", ".txt"), named())
    if every_mode:
        measure(f"new extension {files}", NEW_EXTENSION, ("txt", "md"), "extension", (".md",), named())
        measure(f"sort by extension {files}", SORT, (), "sort", (), named(("txt", "md", "log", "dat")))
        # Every side sets the same times again, so the files are made once.
        named()()
        touch = ["find", folder, "-type", "f", "-exec", "touch", "-d", SAMPLE_TIME, "{}", "+"]
        # Undo needs each file's times from before the change: the floor reads them too. Setting
        # them alone stays beside it without a target.
        measure(f"file times {files}", TIMES, (SAMPLE_TIME, SAMPLE_TIME, SAMPLE_TIME), "undoable-times", (),
                tools=(("utimensat floor", floor("times")), ("touch", lambda: (bench.tool(touch), 0))), check=False,
                floor_name="floor reading the old times", round_factor=TIMES_ROUND_FACTOR)

    # Last, as it takes the files out of the folder.
    # Deletion moves each file to the trash: its floor is a move into a trash folder with the info
    # file written. On a disk without a file-system journal the kernel passes over every inode freed
    # in the last minutes each time it makes a file, so a side run soon after thousands of deletions
    # pays for them, and which side that is would decide the ratio. So nothing is deleted between
    # the sides: each side's files are moved back out of its trash for the next one, and the rest of
    # the trashes is set aside, to go with the data folder when bench/run ends (deleted earlier, they
    # would slow down the files the next groups make); each side starts with an empty trash (one
    # still holding the names of earlier rounds would make each deletion look for a free name in
    # it). Deleting for good (unlinking, `find -delete`) is no side for the same reason: it would
    # leave its freed inodes to the side after it.
    trash = bench.path("trash")
    state = bench.path("state")  # velmora_bench_batch's journal and trash, kept for the same reason
    spent = tempfile.mkdtemp(prefix="set-aside-", dir=bench.work)
    set_aside = itertools.count()
    # Each side's trash, and the folder set aside with it.
    trashes = ((trash, trash), (os.path.join(state, "data", "Trash"), state),
               (os.path.join(home, ".local", "share", "Trash"), os.path.join(home, ".local")))

    def set_the_trashes_aside():
        for its_trash, place in trashes:
            # Emptied before the disk gives them room (the side has only just written them), the
            # info files cost no discard when they go: on a disk mounted with `discard`, each freed
            # block of a deleted file is discarded at once, and 360,000 of them take minutes.
            if os.path.isdir(os.path.join(its_trash, "info")):
                with os.scandir(os.path.join(its_trash, "info")) as infos:
                    for info in infos:
                        os.truncate(info.path, 0)
            if os.path.isdir(os.path.join(its_trash, "files")):
                os.rename(os.path.join(its_trash, "files"), os.path.join(folder, f"trashed-{next(set_aside)}"))
            if os.path.exists(place):
                os.rename(place, os.path.join(spent, str(next(set_aside))))

    def named_from_the_trashes():
        set_the_trashes_aside()
        os.mkdir(state)
        named()()

    keeping_state = dict(environment, VELMORA_BENCH_STATE=state)
    measure(f"delete {files}", DELETE, ("txt",), "trash", (trash,), named_from_the_trashes,
            floor_name="trash floor", environment_of_ours=keeping_state)
    set_the_trashes_aside()


def against_floor(bench, name, count, times, baselines, others=(), floor_name="floor"):
    """Time against the floor; whole peak memory and bytes a file above each side's baseline
    against the floor; time against further references (shown only)."""
    seconds = {side: [run[0] for run in runs] for side, runs in times.items()}
    peaks = {side: [run[1] for run in runs] for side, runs in times.items()}
    bench.compare(name, seconds["ours"], floor_name, seconds["floor"], TIME_TARGET)
    bench.compare(f"{name}, peak memory (velmora batch)", peaks["command"], floor_name, peaks["floor"], MEMORY_TARGET,
                  unit="KB")
    per_file = {}
    for side in ("command", "floor"):
        baseline = statistics.median(run[1] for run in baselines[side])
        per_file[side] = [max(peak - baseline, 0) * 1024 / count for peak in peaks[side]]
    bench.compare(f"{name}, memory a file above the baseline", per_file["command"], floor_name, per_file["floor"],
                  MEMORY_TARGET, unit="B")
    for other in others:
        bench.compare(name, seconds["ours"], other, seconds[other])
