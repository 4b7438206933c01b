#!/usr/bin/env python3
"""Idle CPU of the running game, measured as a whole process.

Starts the game binary on SDL's dummy video and audio drivers with the real
clock, in a fresh temporary user folder that holds a returning player's
persistence file (so the game opens in the menu, not the intro), waits for the
start-up to settle, then reads the process's user and system time from
/proc/<pid>/stat over a fixed window and prints the share of one core. The
window is 960x640, the size the game opens at when nothing else is asked.

    tools/measure_idle_cpu.py                      # build/quorble, 3 runs of 10 s
    tools/measure_idle_cpu.py --binary other/quorble --runs 5

Every run prints its figure; the last line is the median. A profile of the
same situation:  perf record -g -p <pid> -- sleep 10  while the game idles.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RETURNING_PLAYER = (
    '<?xml version="1.0" ?>\n<QuorblePersistence><General first_start="0" '
    'persistence_version="1" /></QuorblePersistence>\n'
)


def cpu_ticks(pid):
    """utime + stime of every thread of the process, in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    # The command name may hold spaces: fields are counted after its closing bracket.
    fields = stat[stat.rindex(")") + 2:].split()
    return int(fields[11]) + int(fields[12])   # fields 14 and 15 of stat(5)


def measure_once(binary, warmup, seconds):
    user_dir = tempfile.mkdtemp(prefix="quorble-idle-")
    try:
        os.makedirs(os.path.join(user_dir, "xml", "persistence"))
        with open(os.path.join(user_dir, "xml", "persistence", "persistence.xml"), "w") as f:
            f.write(RETURNING_PLAYER)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   QUORBLE_USER_DIR=user_dir)
        game = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            time.sleep(warmup)
            if game.poll() is not None:
                raise RuntimeError(f"the game ended during the warm-up (exit code {game.returncode})")
            hz = os.sysconf("SC_CLK_TCK")
            start_ticks, start = cpu_ticks(game.pid), time.monotonic()
            time.sleep(seconds)
            end_ticks, end = cpu_ticks(game.pid), time.monotonic()
            if game.poll() is not None:
                raise RuntimeError(f"the game ended during the measurement (exit code {game.returncode})")
            return 100.0 * (end_ticks - start_ticks) / hz / (end - start)
        finally:
            if game.poll() is None:
                game.send_signal(signal.SIGTERM)
                try:
                    game.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    game.kill()
                    game.wait()
    finally:
        shutil.rmtree(user_dir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default="build/quorble")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--warmup", type=float, default=3.0, help="seconds before measuring")
    parser.add_argument("--seconds", type=float, default=10.0, help="length of the measured window")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"{args.binary}: no such program (build first)")
    figures = []
    for run in range(args.runs):
        figure = measure_once(args.binary, args.warmup, args.seconds)
        figures.append(figure)
        print(f"run {run + 1}: {figure:.1f} % of a core")
    print(f"median of {len(figures)}: {statistics.median(figures):.1f} % of a core")


if __name__ == "__main__":
    main()
