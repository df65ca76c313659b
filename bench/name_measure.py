"""The name modes of bench/measure.py (rename, new extension, sort, file times, delete): time and
peak memory of our batch run against the physical floor over the same files, and the usual tools
for comparison."""

import os
import shutil
import sys

from sides import Side

# The modes of the batch page, by their number in its mode list.
RENAME, NEW_EXTENSION, DELETE, SORT, TIMES = 0, 1, 3, 6, 7
SAMPLE_TIME = "2009-11-15 15:15:15"
TIME_TARGET = 1.2
MEMORY_TARGET = 1.2
LARGE_MODES = ("rename", "delete")  # the modes run over a million files as well


def name_modes(bench, count):
    """All name modes over count files; over more than 20,000 only rename and delete, which a
    disk that discards freed blocks at once makes slow enough."""
    print(f"name modes, {count:,} files", file=sys.stderr, flush=True)
    folder = bench.path("names")
    files = f"{count:,} files"
    every_mode = count <= 20_000

    def named(extensions=("txt",)):
        return lambda: bench.make("names", folder, count, *extensions)

    def ours(mode, *inputs, check=True):
        def run():
            # The program takes the type, third and fourth input always, empty where unused.
            measured = bench.with_memory("velmora_bench_batch", mode, folder, *(list(inputs) + ["", "", ""])[:3])
            # A run that did nothing would look fast.
            if check and os.path.exists(os.path.join(folder, "file0.txt")):
                sys.exit(f"mode {mode} left the files as they were")
            return measured
        return run

    def floor(operation, *args):
        return lambda: bench.with_memory("velmora_bench_floor", operation, folder, *args)

    times = bench.alternate({"ours": Side(ours(RENAME, "txt", "p"), named()),
                             "floor": Side(floor("rename", "p", ".txt"), named())})
    against_floor(bench, f"rename {files}", times)
    if every_mode:
        times = bench.alternate({"ours": Side(ours(NEW_EXTENSION, "txt", "md"), named()),
                                 "floor": Side(floor("extension", ".md"), named())})
        against_floor(bench, f"new extension {files}", times)

        sorted_kinds = ("txt", "md", "log", "dat")
        times = bench.alternate({"ours": Side(ours(SORT), named(sorted_kinds)),
                                 "floor": Side(floor("sort"), named(sorted_kinds))})
        against_floor(bench, f"sort by extension {files}", times)

        # Every side sets the same times again, so the files are made once.
        named()()
        touch = ["find", folder, "-type", "f", "-exec", "touch", "-d", SAMPLE_TIME, "{}", "+"]
        times = bench.alternate({"ours": Side(ours(TIMES, SAMPLE_TIME, SAMPLE_TIME, SAMPLE_TIME, check=False)),
                                 "floor": Side(floor("times")),
                                 "touch": Side(lambda: (bench.tool(touch), 0))})
        against_floor(bench, f"file times {files}", times, "touch")

    # Last, so that the run deletes the files it made only here: on a disk that discards the freed
    # blocks at once, deleting 20,000 files takes seconds.
    # Deletion moves each file to the trash: its floor is a move into a trash folder with the info
    # file written. Unlinking stays beside it as the floor of deleting for good.
    find_delete = ["find", folder, "-name", "*.txt", "-type", "f", "-delete"]
    trash = bench.path("trash")

    def named_and_empty_trash():
        shutil.rmtree(trash, ignore_errors=True)
        named()()

    times = bench.alternate({"ours": Side(ours(DELETE, "txt"), named()),
                             "trash floor": Side(floor("trash", trash), named_and_empty_trash),
                             "floor": Side(floor("delete"), named()),
                             "find": Side(lambda: (bench.tool(find_delete), 0), named())})
    seconds = {side: [run[0] for run in runs] for side, runs in times.items()}
    bench.compare(f"delete {files}", seconds["ours"], "trash floor", seconds["trash floor"], TIME_TARGET)
    bench.compare(f"delete {files}, peak memory", [run[1] for run in times["ours"]], "trash floor",
                  [run[1] for run in times["trash floor"]], MEMORY_TARGET, unit="KB")
    bench.compare(f"delete {files}", seconds["ours"], "unlink floor", seconds["floor"])
    bench.compare(f"delete {files}", seconds["ours"], "find -delete", seconds["find"])
    shutil.rmtree(trash, ignore_errors=True)


def against_floor(bench, name, times, tool=None):
    """Time and peak memory rows against the floor, and time against a usual tool (shown only)."""
    seconds = {side: [run[0] for run in runs] for side, runs in times.items()}
    bench.compare(name, seconds["ours"], "floor", seconds["floor"], TIME_TARGET)
    bench.compare(f"{name}, peak memory", [run[1] for run in times["ours"]], "floor",
                  [run[1] for run in times["floor"]], MEMORY_TARGET, unit="KB")
    if tool:
        other = next(side for side in times if side not in ("ours", "floor"))
        bench.compare(name, seconds["ours"], tool, seconds[other])
