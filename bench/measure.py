#!/usr/bin/env python3
"""Times Velmora's batch operations, requests and start-up side by side with their references.

Every measurement runs its sides in turn (A B A B ...): one warm-up round that is not counted,
then --rounds counted rounds. A ratio is taken within each round and the table shows the median
of those ratios, so the load other programs put on the machine meets both sides alike.
bench/run builds the programs and calls this script; see docs/PERFORMANCE.md.
"""

import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import name_measure
import start_measure
import window_measure
from sides import Row, Side

NAME_FILES = 20_000
CONTENT_FILES = 2_000
CONTENT_FILE_BYTES = 100_000
LARGE_CONTENT_FILES = 200
LARGE_CONTENT_FILE_BYTES = 10_000_000
LARGE_NAME_FILES = 1_000_000  # with --large
SPLIT_KEYS = 1_000
SPLIT_LINES = (100_000, 200_000)
REQUESTS = 200
WORK_FOLDER = ["."]  # the data folder, whose file system settle() writes out

# The modes of the batch page, by their number in its mode list.
MERGE, SPLIT, REPLACE = 4, 5, 8


class Bench:
    def __init__(self, build, work, rounds):
        self.build = os.path.abspath(build)
        self.work = work
        self.rounds = rounds
        self.rows = []

    def program(self, name):
        for folder in ("bench", "src"):
            path = os.path.join(self.build, folder, name)
            if os.path.exists(path):
                return path
        sys.exit(f"{name} is not built in {self.build}")

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    # --- the sides ------------------------------------------------------------------------

    def ours(self, mode, folder, kind="", third="", fourth=""):
        """Seconds of one run of the batch engine, as the program itself measures it."""
        out = subprocess.run([self.program("velmora_bench_batch"), str(mode), folder, kind, third, fourth],
                             check=True, capture_output=True, text=True).stdout
        return float(out)

    def floor(self, *args):
        out = subprocess.run([self.program("velmora_bench_floor"), *map(str, args)],
                             check=True, capture_output=True, text=True).stdout
        return float(out)

    def with_memory(self, program, *args, env=None, timed=True):
        """Seconds of one run of a benchmark program that times itself (0 for a program that does
        not, timed=False), and its own peak memory in KB, taken by velmora_bench_peak: one started
        from here would count this script's memory into its peak."""
        command = [self.program("velmora_bench_peak"), self.program(program), *map(str, args)]
        done = subprocess.run(command, stdout=subprocess.PIPE, text=True, env=env)
        if done.returncode != 0:
            sys.exit(f"{program} {' '.join(map(str, args))} failed")
        lines = done.stdout.splitlines()
        return float(lines[0]) if timed else 0.0, int(lines[-1])

    @staticmethod
    def tool(command, cwd=None, stdout=subprocess.DEVNULL):
        """Wall-clock seconds of an outside tool, its process start included."""
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, check=True, stdout=stdout)
        return time.perf_counter() - start

    # --- running sides in turn ------------------------------------------------------------

    def alternate(self, sides, warm_up=True, rounds=None):
        """Runs every side once per round, in turn, and gives each side's counted times. What the
        side before or the preparation wrote is written out before a side starts. warm_up: whether
        a first round goes uncounted; rounds: the counted rounds, when not those asked for."""
        times = {name: [] for name in sides}
        written = True  # the data made before the first round
        first_counted = 1 if warm_up else 0
        names = list(sides)
        for round_number in range((rounds or self.rounds) + first_counted):
            # Every other round the order turns, so that no side always runs after the same one:
            # what a side leaves the disk to do (freed blocks to discard, inodes to write back)
            # would otherwise fall on the same neighbour each time.
            for name in names if round_number % 2 == 0 else reversed(names):
                side = sides[name]
                if side.prepare:
                    side.prepare()
                settle(pause=written or side.prepare is not None)
                seconds = side.run()
                written = side.writes
                if round_number >= first_counted:
                    times[name].append(seconds)
        return times

    def compare(self, name, ours, reference_name, reference, target=None, unit="s"):
        ratios = [a / b if b else float("inf") for a, b in zip(ours, reference)]
        met = None if target is None else statistics.median(ratios) <= target
        row = Row(name, ours, reference_name, reference, ratios,
                  "—" if target is None else f"≤ {target:g}", met, unit)
        self.rows.append(row)
        print(f"  {name} / {reference_name}: {statistics.median(ratios):.2f}", file=sys.stderr, flush=True)
        return row

    # --- data -----------------------------------------------------------------------------

    def fresh_folder(self, name):
        folder = self.path(name)
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)
        return folder

    def make(self, *args):
        """Makes data with velmora_bench_data (see bench/data.cpp for the names and bytes)."""
        subprocess.run([self.program("velmora_bench_data"), *map(str, args)], check=True)

    def content_files(self, name, count=CONTENT_FILES, size=CONTENT_FILE_BYTES):
        """count text files of about size bytes holding "cat" but never "dog"."""
        folder = self.path(name)
        self.make("contents", folder, count, size)
        return folder

    def split_document(self, name, lines):
        folder = self.fresh_folder(name)
        document = os.path.join(folder, "document.txt")
        self.make("document", document, lines, SPLIT_KEYS)
        return document

    @staticmethod
    def remove_files(folder, condition):
        for entry in os.listdir(folder):
            if condition(entry):
                os.unlink(os.path.join(folder, entry))

    # --- measurements ---------------------------------------------------------------------

    def name_modes(self, count=None):
        name_measure.name_modes(self, count or NAME_FILES)

    def content_modes(self):
        print("content modes", file=sys.stderr, flush=True)
        for count, size, label in ((CONTENT_FILES, CONTENT_FILE_BYTES, "2,000 × 100 KB"),
                                   (LARGE_CONTENT_FILES, LARGE_CONTENT_FILE_BYTES, "200 × 10 MB")):
            folder = self.content_files("contents", count, size)
            self.merge(folder, label)
            if count == CONTENT_FILES:
                self.replace(folder, label)
            shutil.rmtree(folder)

    def merge(self, folder, label):
        names = sorted(entry for entry in os.listdir(folder) if entry.endswith(".txt"))
        summary = os.path.join(folder, "汇总.txt")
        merged = self.path("merged-by-cat")

        def without(path):
            def remove():
                if os.path.exists(path):
                    os.unlink(path)
            return remove

        def cat_merge():
            with open(merged, "wb") as out:
                return self.tool(["cat", *names], cwd=folder, stdout=out)

        times = self.alternate({"ours": Side(lambda: self.ours(MERGE, folder, "txt"), without(summary)),
                                "cat": Side(cat_merge, without(merged))})
        os.unlink(summary)
        os.unlink(merged)
        self.compare(f"merge {label}", times["ours"], "cat", times["cat"], 1.2)

    def replace(self, folder, label):
        names = sorted(entry for entry in os.listdir(folder) if entry.endswith(".txt"))
        # Ours always turns cat into dog and the tool turns it back, so every run finds the same work.
        for tool, command in (("sd -s", ["sd", "-s", "dog", "cat", *names]),
                              ("sed -i", ["sed", "-i", "s/dog/cat/g", *names])):
            times = self.alternate({"ours": Side(lambda: self.ours(REPLACE, folder, "txt", "cat", "dog")),
                                    "tool": Side(lambda command=command: self.tool(command, cwd=folder))})
            self.compare(f"replace in {label}", times["ours"], tool, times["tool"], 1.0)

    def split_mode(self):
        print("split", file=sys.stderr, flush=True)
        documents = {lines: self.split_document(f"split{lines}", lines) for lines in SPLIT_LINES}

        # Before each run the files the side before it wrote go: the split's key files, the floor's pieces.
        def remove_from(lines, condition):
            return lambda: self.remove_files(os.path.dirname(documents[lines]), condition)

        # The floor reads the document and writes its bytes into as many new files as there are keys.
        sides = {}
        for lines in SPLIT_LINES:
            document = documents[lines]
            sides[f"ours{lines}"] = Side(lambda document=document: self.ours(SPLIT, document),
                                         remove_from(lines, lambda name: name.endswith(".TXT")))
            sides[f"floor{lines}"] = Side(lambda document=document: self.floor("spread", document, SPLIT_KEYS),
                                          remove_from(lines, lambda name: name.startswith("document.txt.")))
        times = self.alternate(sides)
        for lines in SPLIT_LINES:
            self.compare(f"split {lines:,} lines", times[f"ours{lines}"], "floor read + write",
                         times[f"floor{lines}"], 2.0)
        small, large = SPLIT_LINES
        self.compare(f"split {large:,} lines", times[f"ours{large}"], f"split {small:,} lines",
                     times[f"ours{small}"], 2.1)
        for document in documents.values():
            shutil.rmtree(os.path.dirname(document))

    def requests(self):
        print("requests", file=sys.stderr, flush=True)
        out = subprocess.run([self.program("velmora_bench_requests"), str(REQUESTS), str(self.rounds)],
                             check=True, capture_output=True, text=True).stdout
        rounds = [tuple(float(value) for value in line.split()) for line in out.splitlines()]
        ours = [times[0] for times in rounds]
        self.compare(f"{REQUESTS} GET requests", ours, "libcurl", [times[1] for times in rounds], 1.1)
        # The same bytes on the wire: what is left is the cost of our own code.
        self.compare(f"{REQUESTS} GET requests", ours, "libcurl sending our header lines",
                     [times[2] for times in rounds])

    def start_up(self, idle_seconds):
        start_measure.start_up(self, idle_seconds)

    # --- output ---------------------------------------------------------------------------

    def table(self):
        lines = ["| measurement | ours (median) | reference | reference (median) | median ratio | target | met |",
                 "|---|---|---|---|---|---|---|"]
        for row in self.rows:
            ratio = f"{statistics.median(row.ratios):.2f}" if row.ratios else "—"
            met = {True: "yes", False: "**no**", None: ""}[row.met]
            reference = show(statistics.median(row.reference), row.unit) if row.reference else "—"
            lines.append(f"| {row.name} | {show(statistics.median(row.ours), row.unit)} | {row.reference_name} | "
                         f"{reference} | {ratio} | {row.target} | {met} |")
        return "\n".join(lines)


def settle(pause=True):
    """Writes prepared data out, so that no side pays for the writing of the one before, and
    lets the file system's journal finish with it: a side that starts at once would otherwise
    wait for it while one that starts a little later (a Qt program) would not. Without pause,
    when nothing much was written, only the writing out."""
    subprocess.run(["sync", "--file-system", WORK_FOLDER[0]], check=True)
    if pause:
        time.sleep(0.3)


def show(value, unit):
    if unit == "s":
        return f"{value * 1000:.1f} ms"
    if unit == "KB":
        return f"{value / 1024:.1f} MB"
    if unit == "B":
        return f"{value:.1f} bytes"
    return f"{value:.3f} %"


def machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as meminfo:
        memory = int(meminfo.readline().split()[1]) // 1024
    return f"{model}, {os.cpu_count()} cores, {memory} MB, Linux {platform.release()}"


def file_system_of(path):
    out = subprocess.run(["stat", "-f", "-c", "%T", path], capture_output=True, text=True).stdout.strip()
    return out or "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder holding the programs")
    parser.add_argument("--rounds", type=int, default=5, help="counted rounds after the warm-up (default 5)")
    parser.add_argument("--idle-seconds", type=int, default=60, help="idle CPU window; 0 skips it (default 60)")
    parser.add_argument("--data", help="where the temporary data folder goes (default: the build folder)")
    parser.add_argument("--large", action="store_true",
                        help=f"add the name modes over {LARGE_NAME_FILES:,} files (rename and delete; long)")
    parser.add_argument("--only", nargs="*",
                        choices=["names", "contents", "split", "requests", "start", "window", "large"],
                        help="run only these groups")
    arguments = parser.parse_args()

    # The batch modes take only absolute folders, as typed on the page.
    work = os.path.abspath(tempfile.mkdtemp(prefix="bench-data-", dir=arguments.data or arguments.build))
    WORK_FOLDER[0] = work
    bench = Bench(arguments.build, work, arguments.rounds)
    groups = {"names": bench.name_modes, "contents": bench.content_modes, "split": bench.split_mode,
              "requests": bench.requests, "start": lambda: bench.start_up(arguments.idle_seconds),
              "window": lambda: window_measure.responsiveness(bench)}
    if arguments.large or "large" in (arguments.only or []):
        groups["large"] = lambda: bench.name_modes(LARGE_NAME_FILES)
    work_parent = os.path.dirname(work)
    started_at = time.perf_counter()
    try:
        for name, group in groups.items():
            if not arguments.only or name in arguments.only:
                group_started_at = time.perf_counter()
                group()
                print(f"  ({time.perf_counter() - group_started_at:.0f} s)", file=sys.stderr, flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"Machine: {machine()}; data on {file_system_of(work_parent)}; "
          f"{arguments.rounds} rounds after a warm-up ({arguments.rounds * name_measure.TIMES_ROUND_FACTOR} for file "
          f"times, none over a million files); "
          f"took {time.perf_counter() - started_at:.0f} s.")
    print()
    print(bench.table())
    return 0 if all(row.met is not False for row in bench.rows) else 1


if __name__ == "__main__":
    sys.exit(main())
