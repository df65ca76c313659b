"""The start-up measurements of bench/measure.py: the program against a reference that does the
least its start must do (one update page fetched through libcurl, one window with a line of
Chinese text), offscreen and on a virtual X display that bench/run starts itself, and the idle
CPU of both."""

import http.server
import os
import signal
import subprocess
import sys
import threading
import time

from sides import Row, Side

# The splash window's own pauses before the main window opens: five status texts 10 ms apart
# and the first tick of its 1 ms timer. Part of the program's design, not a cost to remove.
SPLASH_PAUSES_SECONDS = 0.051
MAIN_WINDOW_TITLE = "“Velmora^Pellam”"
REFERENCE_TITLE = "velmora bench reference"
START_TARGET = 1.2
IDLE_TARGET_PERCENT = 0.2
LONG_LIST_ROWS = 200_000
PAGE_HELD_SECONDS = 0.3


def start_up(bench, idle_seconds):
    print("start-up", file=sys.stderr, flush=True)
    with UpdatePageServer() as server:
        home = bench.fresh_folder("home")
        environment = dict(os.environ, VELMORA_UPDATE_URL=server.url, HOME=home,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"))
        ours = [bench.program("velmora_bench_start")]
        reference = [bench.program("velmora_bench_reference_window")]
        minimal = [bench.program("velmora_bench_minimal_window")]
        offscreen = dict(environment, QT_QPA_PLATFORM="offscreen")
        check_the_window_waits_for_the_page(ours, offscreen, server)
        # None writes more than a settings file, so no side waits for the disk after another.
        times = bench.alternate({"ours": Side(lambda: started(ours, offscreen), writes=False),
                                 "reference": Side(lambda: started(reference, offscreen), writes=False),
                                 "minimal": Side(lambda: started(minimal, offscreen), writes=False)})
        add_rows(bench, "offscreen", times, ("reference", "reference window"), ("minimal", "minimal window"))

        print("start-up on Xvfb", file=sys.stderr, flush=True)
        with VirtualDisplay() as display:
            on_x = dict(environment, QT_QPA_PLATFORM="xcb", DISPLAY=display.name)
            watcher = bench.program("velmora_bench_mapped")

            def mapped(command, title):
                return lambda: mapped_after(watcher, title, command, on_x)

            # The program as a user starts it: the public program, which becomes the window
            # program, so that the hop between the two is counted.
            public = [bench.program("velmora")]
            times = bench.alternate({"ours": Side(mapped(public, MAIN_WINDOW_TITLE), writes=False),
                                     "reference": Side(mapped(reference, REFERENCE_TITLE), writes=False)})
            add_rows(bench, "Xvfb, mapped", times, ("reference", "reference window"))

        if idle_seconds > 0:
            print(f"idle ({idle_seconds} s)", file=sys.stderr, flush=True)
            long_home = bench.fresh_folder("home-long-list")
            long_list = dict(offscreen, HOME=long_home, XDG_CONFIG_HOME=os.path.join(long_home, ".config"))
            subprocess.run([bench.program("velmora_bench_execution_list"), str(LONG_LIST_ROWS)], env=long_list,
                           check=True)
            # Side by side, so that the machine's load meets them alike.
            ours_idle, long_idle, minimal_idle = idle_cpu([(ours, offscreen), (ours, long_list),
                                                           (minimal, offscreen)], idle_seconds)
            for name, idle in ((f"idle CPU over {idle_seconds} s, empty list", ours_idle),
                               (f"idle CPU over {idle_seconds} s, {LONG_LIST_ROWS:,}-row execution list", long_idle)):
                bench.rows.append(Row(name, [idle], "minimal window", [minimal_idle], [],
                                      f"< {IDLE_TARGET_PERCENT:g} %", idle < IDLE_TARGET_PERCENT, "%"))


def add_rows(bench, where, times, measured, *shown_only):
    """Time and peak memory against the measured reference, with its target, and against the
    references shown only for comparison."""
    ours_seconds = [seconds - SPLASH_PAUSES_SECONDS for seconds, _ in times["ours"]]
    ours_memory = [kb for _, kb in times["ours"]]
    for index, (side, name) in enumerate((measured, *shown_only)):
        target = START_TARGET if index == 0 else None
        bench.compare(f"time to the main window − 51 ms pauses ({where})", ours_seconds, name,
                      [seconds for seconds, _ in times[side]], target)
        bench.compare(f"peak memory at the main window ({where})", ours_memory, name,
                      [kb for _, kb in times[side]], target, unit="KB")


def check_the_window_waits_for_the_page(command, environment, server):
    """The program fetches the update page while its splash window shows, so its time to the main
    window hides the request inside the splash window's pauses. Its main window must still wait
    for the page: with the page held back, it may show only after the server has answered."""
    server.hold_seconds, server.answered = PAGE_HELD_SECONDS, None
    try:
        before = time.perf_counter()
        seconds, _ = started(command, environment)
        shown = before + seconds
    finally:
        server.hold_seconds = 0
    if server.answered is None or server.answered > shown:
        sys.exit("the main window showed before the update page had come")


def started(command, environment):
    """Seconds from process start until it says its window is shown, and its peak memory in KB."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    line = process.stdout.readline()
    seconds = time.perf_counter() - start
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    process.stdout.close()
    if line.strip() != b"shown":
        sys.exit(f"{command[0]} ended without showing its window")
    return seconds, usage.ru_maxrss


def mapped_after(watcher, title, command, environment):
    """Seconds from process start until the X server maps its window titled title (another
    window, such as the splash window, does not count), and its peak memory in KB by then."""
    out = subprocess.run([watcher, title, *command, "--stay"], env=environment, check=True,
                         capture_output=True, text=True).stdout
    seconds, kb = out.split()
    return float(seconds), int(kb)


class VirtualDisplay:
    """An Xvfb of its own, on a display number it picks itself, without a window manager: the
    top-level windows are then mapped as children of the root window."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                        "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.server.kill()
            sys.exit("Xvfb did not start")
        self.name = f":{number}"
        return self

    def __exit__(self, *exception):
        self.server.terminate()
        self.server.wait()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(programs, seconds):
    """Percent of one core each program (a command and its environment) uses while it sits idle,
    all of them at once."""
    processes = [subprocess.Popen([*command, "--stay"], env=environment, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL) for command, environment in programs]
    try:
        for process in processes:
            if process.stdout.readline().strip() != b"shown":
                sys.exit("a program ended without showing its window")
        time.sleep(2)  # let the start-up settle
        before = [cpu_seconds(process.pid) for process in processes]
        time.sleep(seconds)
        after = [cpu_seconds(process.pid) for process in processes]
    finally:
        for process in processes:
            process.send_signal(signal.SIGTERM)
            process.wait()
            process.stdout.close()
    return [(b - a) / seconds * 100 for a, b in zip(before, after)]


class UpdatePageServer:
    """Serves the update page, naming the program's own version so that no notice appears, at once
    or after hold_seconds; answered is the perf_counter() moment the last answer went out."""

    hold_seconds = 0
    answered = None

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            owner = self.server.owner
            time.sleep(owner.hold_seconds)
            # Taken before the answer goes out: a window shown earlier did not wait for it.
            owner.answered = time.perf_counter()
            body = b"var version='Tarvik2.8';\n"
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    def __enter__(self):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), self.Handler)
        self.server.owner = self
        self.url = f"http://127.0.0.1:{self.server.server_port}/update.html"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *exception):
        self.server.shutdown()
        self.server.server_close()
