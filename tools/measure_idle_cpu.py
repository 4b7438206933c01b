#!/usr/bin/env python3
"""CPU, frames a second, memory and start-up of the game beside a peer game.

By default both games run in real windows on an X server of the tool's own
(Xvfb, 1920x1080, 24 bits, no graphics card: OpenGL is Mesa's software
rasteriser), one after the other in interleaved pairs (the game first in odd
pairs, the peer first in even ones), each started the same way: SDL's dummy
audio driver, a fresh temporary user folder, and tools/present_log.c preloaded
to note the time of every frame put on the screen. The peer is Pingus at its
title menu in a 960x640 window; the game opens its own window at 960x640.

For each run, after the warm-up, over a fixed window:
  cpu      user and system time of every thread of the process, % of one core
  fps      frames shown a second (SDL_RenderPresent and the like)
  rss      resident memory at the end of the window, MB
  start    launch to the first frame of the steady run of frames: the first
           frame after which no gap between frames is longer than 0.1 s until
           the measuring begins (the splash's frames do not count, they are
           followed by the loading's pauses)
The last table holds the medians and the ratios game / peer.

Scenes: "menu" is a returning player's animated menu (the user folder holds a
persistence file saying the game was started before); "intro" is a first
start, measured while the intro plays (it lasts about 48 s). In both the
player's file keeps the game in its window (start_in_fullscreen="0"), so both
games draw 960x640 pixels. "level-waiting" is the first level of the first
pack, reached from a returning player's menu by the player's own keys (Return
four times: the start button, the first pack, the first map, the level's play
button; sent into the X window with xdotool), the crowd left waiting;
"level-walking" the same with the crowd walking through the measured window:
the left and the right arrow key held in turn, 0.8 s each (held one way, the
crowd reaches the goal in about 3 s). The peer in both
level scenes is Pingus's first tutorial level, started from its file, past its
start screen by a click on its "Play" button. Level scenes warm up for 12 s
unless --warmup says otherwise; their start-up is not shown (the keys set it).

    tools/measure_idle_cpu.py                           # menu, 5 pairs of 10 s
    tools/measure_idle_cpu.py --scene intro --pairs 7
    tools/measure_idle_cpu.py --scene level-walking
    tools/measure_idle_cpu.py --binary other/quorble --peer none
    tools/measure_idle_cpu.py --dummy                   # SDL's dummy video driver, no X server

Xvfb, xdotool and Pingus are installed with apt-get when missing (as root; players need
neither, so install-deps.sh does not). With --dummy the game runs alone on
SDL's dummy video driver, as in a test. A profile of the same situation:
perf record -g -p <pid> -- sleep 10  while the game runs.
"""
import argparse
import os
import shlex
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# The player's file of each scene. Both keep the game in its 960x640 window
# (a new player's game would switch to full screen, the whole X screen).
PERSISTENCE = (
    '<?xml version="1.0" ?>\n<QuorblePersistence><General first_start="{first}" '
    'start_in_fullscreen="0" persistence_version="1" /></QuorblePersistence>\n'
)
TOOLS = os.path.dirname(os.path.abspath(__file__))
PINGUS = "/usr/games/pingus"
DEFAULT_PEER = f"{PINGUS} --window --geometry 960x640 --no-cfg-file --userdir {{user_dir}}"
STEADY_GAP = 0.1   # seconds: a longer pause between frames ends a steady run
PINGUS_FIRST_LEVEL = "/usr/share/games/pingus/data/levels/tutorial/digger-tutorial2-grumbel.pingus"
PINGUS_PLAY_BUTTON = (757, 502)   # on its start screen, in a 960x640 window
LEVEL_SCENES = ("level-waiting", "level-walking")
LEVEL_WARMUP = 13.0


class Input:
    """The player's input into a process's X window, through xdotool (XTEST:
    the events a real keyboard and mouse make)."""

    def __init__(self, pid, env):
        self.pid = pid
        self.env = env
        self.window = None

    def _run(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, timeout=10, check=False)

    def find_window(self):
        if self.window is None:
            found = self._run("search", "--onlyvisible", "--pid", str(self.pid)).stdout.split()
            self.window = found[0] if found else None
        return self.window

    def point_into(self, x=480, y=320):
        """The pointer into the window (without a window manager the window
        under the pointer has the keyboard)."""
        window = self.find_window()
        if window is None:
            raise RuntimeError("no window to send input to")
        self._run("mousemove", "--window", window, str(x), str(y))

    def key(self, name):
        self.point_into()
        self._run("key", "--delay", "60", name)

    def key_up(self, name):
        self._run("keyup", name)

    def start_walking(self):
        """Left and right held in turn until stop_walking."""
        self.point_into()
        self.walking = threading.Event()

        def walk():
            while not self.walking.is_set():
                for key in ("Left", "Right"):
                    self._run("keydown", key)
                    self.walking.wait(0.8)
                    self._run("keyup", key)
                    if self.walking.is_set():
                        return

        self.walker = threading.Thread(target=walk, daemon=True)
        self.walker.start()

    def stop_walking(self):
        self.walking.set()
        self.walker.join()

    def click(self, x, y):
        self.point_into(x, y)
        self._run("click", "1")


def scene_input(who, scene):
    """What the player does in a scene: steps (seconds after launch, action)
    during the warm-up, and actions at the start and end of the measuring."""
    if scene not in LEVEL_SCENES:
        return [], None, None
    if who == "peer":
        return [(4.0, lambda i: i.click(*PINGUS_PLAY_BUTTON))], None, None
    steps = [(at, lambda i: i.key("Return")) for at in (3.5, 5.0, 6.5, 9.5)]
    if scene == "level-walking":
        return steps, lambda i: i.start_walking(), lambda i: i.stop_walking()
    return steps, None, None


def cpu_ticks(pid):
    """utime + stime of every thread of the process, in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    # The command name may hold spaces: fields are counted after its closing bracket.
    fields = stat[stat.rindex(")") + 2:].split()
    return int(fields[11]) + int(fields[12])   # fields 14 and 15 of stat(5)


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def ensure_installed(program, package):
    if shutil.which(program) or os.access(program, os.X_OK):
        return
    print(f"{program} is missing: installing the Debian package {package}", file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "update", "-qq"], env=env, check=False)
    subprocess.run(["apt-get", "install", "-y", "-qq", package], env=env, check=True)
    if not (shutil.which(program) or os.access(program, os.X_OK)):
        sys.exit(f"{program}: still missing after installing {package}")


def build_present_log(work_dir):
    library = os.path.join(work_dir, "libpresent_log.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library,
                    os.path.join(TOOLS, "present_log.c"), "-ldl"], check=True)
    return library


class XServer:
    """An Xvfb of our own; its display number is the first free one."""

    def __init__(self, size):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            self.process.kill()
            sys.exit("Xvfb did not start")
        self.display = f":{number}"

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def steady_start(frames, before):
    """The first frame after which no gap is longer than STEADY_GAP until `before`."""
    start = None
    previous = None
    for t in frames:
        if t >= before:
            break
        if previous is None or t - previous > STEADY_GAP:
            start = t
        previous = t
    return start


def measure_once(command, env, user_dir, warmup, seconds, preload, work_dir, steps=(), begin=None, end_action=None):
    """One run: a dict of cpu, fps, rss and start (None where not known).
    steps: (seconds after launch, action) done during the warm-up; begin and
    end_action: done as the measuring starts and ends."""
    log = os.path.join(work_dir, "frames.log")
    if os.path.exists(log):
        os.remove(log)
    env = dict(env)
    if preload:
        env["LD_PRELOAD"] = preload
        env["PRESENT_LOG"] = log
    argv = [part.replace("{user_dir}", user_dir) for part in command]
    launched = time.monotonic()
    process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               cwd=user_dir)
    player = Input(process.pid, env)
    try:
        for at, action in sorted(steps, key=lambda step: step[0]):
            time.sleep(max(0.0, launched + at - time.monotonic()))
            action(player)
        time.sleep(max(0.0, launched + warmup - time.monotonic()))
        if process.poll() is not None:
            raise RuntimeError(f"{argv[0]} ended during the warm-up (exit code {process.returncode})")
        if begin:
            begin(player)
        hz = os.sysconf("SC_CLK_TCK")
        start_ticks, start = cpu_ticks(process.pid), time.monotonic()
        time.sleep(seconds)
        end_ticks, end = cpu_ticks(process.pid), time.monotonic()
        rss = resident_mb(process.pid)
        if end_action:
            end_action(player)
        if process.poll() is not None:
            raise RuntimeError(f"{argv[0]} ended during the measurement (exit code {process.returncode})")
    finally:
        stop(process)
    result = {"cpu": 100.0 * (end_ticks - start_ticks) / hz / (end - start), "rss": rss,
              "fps": None, "start": None}
    if preload and os.path.exists(log):
        with open(log) as f:
            frames = sorted(float(line) for line in f if line.strip())
        result["fps"] = sum(1 for t in frames if start <= t < end) / (end - start)
        first = steady_start(frames, start)
        if first is not None:
            result["start"] = (first - launched) * 1000.0
    return result


def game_setup(scene, user_dir):
    os.makedirs(os.path.join(user_dir, "xml", "persistence"))
    with open(os.path.join(user_dir, "xml", "persistence", "persistence.xml"), "w") as f:
        f.write(PERSISTENCE.format(first=1 if scene == "intro" else 0))


def run_one(name, command, scene, base_env, args, preload, work_dir):
    user_dir = tempfile.mkdtemp(prefix=f"measure-{name}-", dir=work_dir)
    try:
        env = dict(base_env)
        if name == "game":
            game_setup(scene, user_dir)
            env["QUORBLE_USER_DIR"] = user_dir
        steps, begin, end_action = scene_input(name, scene)
        warmup = args.warmup if args.warmup is not None else LEVEL_WARMUP if scene in LEVEL_SCENES else 4.0
        result = measure_once(command, env, user_dir, warmup, args.seconds, preload, work_dir, steps, begin,
                              end_action)
        if scene in LEVEL_SCENES:
            result["start"] = None
        return result
    finally:
        shutil.rmtree(user_dir, ignore_errors=True)


def fmt(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def median_of(runs, key):
    values = [r[key] for r in runs if r[key] is not None]
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/quorble")
    parser.add_argument("--peer", default=DEFAULT_PEER,
                        help="peer command ({user_dir} is its temporary folder); 'none' for no peer")
    parser.add_argument("--scene", choices=("menu", "intro") + LEVEL_SCENES, default="menu")
    parser.add_argument("--pairs", type=int, default=5, help="interleaved runs of each")
    parser.add_argument("--warmup", type=float, default=None,
                        help=f"seconds before measuring (4, in level scenes {LEVEL_WARMUP:g})")
    parser.add_argument("--seconds", type=float, default=10.0, help="length of the measured window")
    parser.add_argument("--screen", default="1920x1080", help="size of the X server's screen")
    parser.add_argument("--dummy", action="store_true",
                        help="the game alone on SDL's dummy video driver, no X server")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="extra environment of the game (QUORBLE_RENDERER=software, ...)")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"{args.binary}: no such program (build first)")
    binary = os.path.abspath(args.binary)
    peer = None if args.dummy or args.peer == "none" else shlex.split(args.peer)
    if peer and args.scene in LEVEL_SCENES and args.peer == DEFAULT_PEER:
        peer.append(PINGUS_FIRST_LEVEL)
    if args.dummy and args.scene in LEVEL_SCENES:
        sys.exit("level scenes need an X server for the player's keys (no --dummy)")

    work_dir = tempfile.mkdtemp(prefix="quorble-measure-")
    server = None
    try:
        preload = build_present_log(work_dir)
        base_env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "LD_PRELOAD")}
        base_env["SDL_AUDIODRIVER"] = "dummy"
        if args.dummy:
            base_env["SDL_VIDEODRIVER"] = "dummy"
        else:
            ensure_installed("Xvfb", "xvfb")
            if args.scene in LEVEL_SCENES:
                ensure_installed("xdotool", "xdotool")
            if peer and peer[0] == PINGUS:
                ensure_installed(PINGUS, "pingus")
            base_env.pop("SDL_VIDEODRIVER", None)
            server = XServer(args.screen)
            base_env["DISPLAY"] = server.display
        game_env = dict(base_env)
        for item in args.env:
            name, _, value = item.partition("=")
            game_env[name] = value

        where = "dummy video driver" if args.dummy else f"Xvfb {args.screen}x24, {server.display}"
        warmup = args.warmup if args.warmup is not None else LEVEL_WARMUP if args.scene in LEVEL_SCENES else 4.0
        print(f"scene {args.scene}, {args.pairs} pairs, {args.seconds:g} s after {warmup:g} s, {where}")
        print(f"game: {binary} {' '.join(args.env)}")
        if peer:
            print(f"peer: {' '.join(peer)}")
        print(f"{'pair':<5}{'who':<6}{'cpu %':>8}{'fps':>8}{'rss MB':>9}{'start ms':>10}")
        runs = {"game": [], "peer": []}
        for pair in range(args.pairs):
            order = ["game", "peer"] if pair % 2 == 0 else ["peer", "game"]
            for who in order:
                if who == "peer" and not peer:
                    continue
                command = [binary] if who == "game" else peer
                env = game_env if who == "game" else base_env
                r = run_one(who, command, args.scene, env, args, preload, work_dir)
                runs[who].append(r)
                print(f"{pair + 1:<5}{who:<6}{fmt(r['cpu']):>8}{fmt(r['fps']):>8}{fmt(r['rss']):>9}"
                      f"{fmt(r['start'], 0):>10}", flush=True)

        print()
        print(f"| median of {args.pairs} | game | peer | game / peer |")
        print("|---|---|---|---|")
        for key, label in (("cpu", "CPU, % of a core"), ("fps", "frames a second"),
                           ("rss", "resident memory, MB"), ("start", "start-up to first frame, ms")):
            g = median_of(runs["game"], key)
            p = median_of(runs["peer"], key) if peer else None
            ratio = g / p if g is not None and p else None
            print(f"| {label} | {fmt(g)} | {fmt(p)} | {fmt(ratio, 2)} |")
    finally:
        if server:
            server.close()
        shutil.rmtree(work_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
