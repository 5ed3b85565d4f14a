#!/usr/bin/env python3
"""Kill test of the preference store.

Starts a process that writes "coins" = 1, 2, 3, ... into a store in a loop, kills it with SIGKILL
at a random moment, and checks that the store then opens without a word, holds the last value
whose write had returned (or the one after it, whose write was on its way), and that nothing was
moved aside. Half the kills hit a new store in its first milliseconds, while the file is made.
Everything happens in a temporary folder of its own.

    tools/reliability/kill_test.py [--kills 100] [--seed 1] [--writer build/release/orcade-coin-writer]
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--writer", default=os.path.join(os.path.dirname(__file__), "../../build/release/orcade-coin-writer"))
    args = parser.parse_args()
    writer = os.path.abspath(args.writer)
    if not os.access(writer, os.X_OK):
        sys.exit(f"kill test: no writer program at {writer} (cmake --build --preset release)")
    rng = random.Random(args.seed)

    failures = []
    survived = early = 0
    writes = 0
    with tempfile.TemporaryDirectory(prefix="orcade-kill-test-") as folder:
        store = os.path.join(folder, "prefs.sqlite")
        for kill in range(1, args.kills + 1):
            fresh = kill % 2 == 1
            if fresh:
                for name in os.listdir(folder):
                    os.remove(os.path.join(folder, name))
            # A new store dies within its first 15 ms, while it is made; a running one within 0.3 s.
            delay = rng.uniform(0.0, 0.015 if fresh else 0.3)
            before = read(writer, store)[1] if not fresh else 0
            process = subprocess.Popen([writer, "write", store], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            time.sleep(delay)
            process.send_signal(signal.SIGKILL)
            out, err = process.communicate()
            lines = out.decode().split("\n")
            # The last complete line is the last write that returned.
            returned = [int(line) for line in lines[:-1] if line]
            last = returned[-1] if returned else before
            writes += len(returned)
            status, coins, said = read(writer, store)
            moved = [name for name in os.listdir(folder) if ".corrupt-" in name]
            problem = None
            if status != 0 or said:
                problem = f"the store did not open cleanly: {said.strip()}"
            elif coins not in (last, last + 1):
                problem = f"holds coins={coins}, the last write that returned was {last}"
            elif moved:
                problem = f"moved aside: {moved}"
            elif err.strip():
                problem = f"the writer said: {err.decode().strip()}"
            if problem:
                failures.append(f"kill {kill} after {delay * 1000:.1f} ms ({'new' if fresh else 'running'} store): {problem}")
            else:
                survived += 1
                if fresh and delay < 0.010:
                    early += 1
    print(f"kill test: {survived} of {args.kills} kills survived ({early} of them within 10 ms of a new store), "
          f"{writes} writes returned, seed {args.seed}")
    for failure in failures:
        print("  " + failure)
    sys.exit(1 if failures else 0)


def read(writer, store):
    """Status, stored coins and what the store said when opened."""
    result = subprocess.run([writer, "read", store], capture_output=True, text=True)
    try:
        coins = int(result.stdout.strip() or "0")
    except ValueError:
        coins = None
    return result.returncode, coins, result.stderr


if __name__ == "__main__":
    main()
