#!/usr/bin/env python3
"""Kill test of the preference store.

Starts a process that writes "coins" = 1, 2, 3, ... into a store in a loop, kills it with SIGKILL
at a random moment, and checks that the store then opens without a word, holds the last value
whose write had returned (or the one after it, whose write was on its way), and that nothing was
moved aside. Half the kills hit a new store in its first milliseconds, while the file is made.
Everything happens in a temporary folder of its own.

    tools/reliability/kill_test.py [--kills 100] [--seed 1] [--writer build/release/orcade-coin-writer]

With --shop, the killed process is orcade-sim buying everything in the menu's shop (every
upgrade level and both bonus levels) from a store holding enough coins; after each kill the store
must open without a word and keep "coins + the prices of what is owned = the coins given", and
"bonus" must count the bonus levels owned. Each kill starts from a new store.

With --race N, two orcade-sim processes shop on one store at the same moment, N rounds: the coin
sum must hold and no upgrade may pass its highest level.

    tools/reliability/kill_test.py --shop --kills 200 --seed 1 [--sim build/release/orcade-sim]
    tools/reliability/kill_test.py --race 20
"""
import argparse
import json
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
    parser.add_argument("--sim", default=os.path.join(os.path.dirname(__file__), "../../build/release/orcade-sim"))
    parser.add_argument("--shop", action="store_true", help="kill orcade-sim while it buys in the shop")
    parser.add_argument("--race", type=int, default=0, metavar="N", help="N rounds of two processes shopping at once")
    args = parser.parse_args()
    writer = os.path.abspath(args.writer)
    if not os.access(writer, os.X_OK):
        sys.exit(f"kill test: no writer program at {writer} (cmake --build --preset release)")
    rng = random.Random(args.seed)
    if args.shop or args.race:
        sim = os.path.abspath(args.sim)
        if not os.access(sim, os.X_OK):
            sys.exit(f"kill test: no orcade-sim at {sim} (cmake --build --preset release)")
        sys.exit(race(writer, sim, args.race) if args.race else shop(writer, sim, args.kills, args.seed, rng))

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


DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../data")
GIVEN = 5000  # coins in the store before shopping: more than everything costs


def shop_goods():
    """The menu's goods as its scene sells them: {key: [price of level 1, 2, ...]} for the upgrade
    items and {key: price} for the bonus levels."""
    with open(os.path.join(DATA, "scenes", "NewMenu.json"), encoding="utf-8") as f:
        scene = json.load(f)
    upgrades, levels = {}, {}

    def walk(obj, parent):
        for c in obj.get("components", []):
            if c.get("type") == "OnItemShop" and obj.get("name") == "buyS":
                upgrades[parent] = [int(p) for p in c["CostLvl"][: c["MaxLvl"]]]
            if c.get("type") == "TextMesh" and obj.get("name") == "buy":
                levels[parent] = int(c["text"])
        for child in obj.get("children", []):
            walk(child, obj.get("name"))

    for obj in scene["objects"]:
        walk(obj, None)
    return upgrades, levels


def shop_script(upgrades, levels):
    """Input for orcade-sim: to the shop, every upgrade level one after another, then the bonus levels."""
    lines = ["10 tapobj Play", "20 tapobj b_shop"]
    frame = 30
    for _ in range(max(len(p) for p in upgrades.values())):
        for item in upgrades:
            lines.append(f"{frame} tapobj {item}/buyS")
            frame += 3
    lines += [f"{frame} tapobj back", f"{frame + 10} tapobj b_bonus"]
    frame += 20
    for level in levels:
        lines.append(f"{frame} tapobj {level}/buy")
        frame += 3
    return "\n".join(lines) + "\n", frame + 5


def dump(writer, store):
    """Status, {key: value} of the integer keys and what the store said when opened."""
    result = subprocess.run([writer, "dump", store], capture_output=True, text=True)
    values = {}
    for line in result.stdout.splitlines():
        key, _, value = line.rpartition(" ")
        values[key] = int(value)
    return result.returncode, values, result.stderr


def check_purchases(values, upgrades, levels):
    """What is wrong with a store after shopping (None when the coins add up), and the goods owned."""
    owned, spent = 0, 0
    for item, prices in upgrades.items():
        n = values.get(item, 0)
        if not 0 <= n <= len(prices):
            return f"{item} is at level {n} of {len(prices)}", owned
        spent += sum(prices[:n])
        owned += n
    bought = 0
    for level, price in levels.items():
        if values.get(level, 0) == 1:
            spent += price
            bought += 1
    owned += bought
    if values.get("bonus", 0) != bought:
        return f"bonus is {values.get('bonus', 0)} with {bought} bonus levels owned", owned
    if values.get("coins", 0) + spent != GIVEN:
        return f"coins {values.get('coins', 0)} + {spent} spent = {values.get('coins', 0) + spent}, not {GIVEN}", owned
    return None, owned


def sim_command(sim, store, script, frames):
    return [sim, "--scene", "NewMenu", "--data", DATA, "--prefs", store, "--input", script, "--frames", str(frames)]


def shop(writer, sim, kills, seed, rng):
    upgrades, levels = shop_goods()
    everything = sum(len(p) for p in upgrades.values()) + len(levels)
    text, frames = shop_script(upgrades, levels)
    failures = []
    survived = during = 0
    with tempfile.TemporaryDirectory(prefix="orcade-kill-shop-") as folder:
        script = os.path.join(folder, "shop.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write(text)
        store = os.path.join(folder, "store", "prefs.sqlite")
        os.makedirs(os.path.dirname(store))

        def fresh_store():
            for name in os.listdir(os.path.dirname(store)):
                os.remove(os.path.join(os.path.dirname(store), name))
            subprocess.run([writer, "give", store, str(GIVEN)], check=True)

        # How long a whole shopping run takes here, and how long it runs before its first
        # purchase (the menu's first 29 frames): the kills fall between the two, give or take.
        fresh_store()
        start = time.monotonic()
        subprocess.run(sim_command(sim, store, script, 29), capture_output=True, check=True)
        before = time.monotonic() - start
        fresh_store()
        start = time.monotonic()
        subprocess.run(sim_command(sim, store, script, frames), capture_output=True, check=True)
        span = time.monotonic() - start
        status, values, said = dump(writer, store)
        problem, owned = check_purchases(values, upgrades, levels)
        if problem or owned != everything:
            sys.exit(f"kill test: an unkilled shopping run did not buy everything: {problem or values}")

        for kill in range(1, kills + 1):
            fresh_store()
            delay = rng.uniform(0.8 * before, 1.1 * span)
            with open(os.path.join(folder, "sim.out"), "wb") as out:
                process = subprocess.Popen(sim_command(sim, store, script, frames), stdout=out,
                                           stderr=subprocess.PIPE)
            time.sleep(delay)
            process.send_signal(signal.SIGKILL)
            _, err = process.communicate()
            status, values, said = dump(writer, store)
            moved = [name for name in os.listdir(os.path.dirname(store)) if ".corrupt-" in name]
            problem, owned = check_purchases(values, upgrades, levels)
            if status != 0 or said:
                problem = f"the store did not open cleanly: {said.strip()}"
            elif moved:
                problem = f"moved aside: {moved}"
            elif process.returncode not in (-signal.SIGKILL, 0):
                problem = f"orcade-sim failed ({process.returncode}): {err.decode().strip()}"
            if problem:
                failures.append(f"kill {kill} after {delay * 1000:.1f} ms: {problem}")
            else:
                survived += 1
                if 0 < owned < everything:
                    during += 1
    print(f"kill test (shop): {survived} of {kills} kills kept the coins ({during} of them in the middle of "
          f"shopping, with 1 to {everything - 1} of {everything} goods bought), a run {span * 1000:.0f} ms "
          f"({before * 1000:.0f} ms before the first purchase), seed {seed}")
    for failure in failures:
        print("  " + failure)
    return 1 if failures else 0


def race(writer, sim, rounds):
    upgrades, levels = shop_goods()
    text, frames = shop_script(upgrades, levels)
    failures = []
    kept = turned_away = 0
    with tempfile.TemporaryDirectory(prefix="orcade-race-") as folder:
        script = os.path.join(folder, "shop.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write(text)
        for round_ in range(1, rounds + 1):
            store = os.path.join(folder, f"round{round_}", "prefs.sqlite")
            os.makedirs(os.path.dirname(store))
            subprocess.run([writer, "give", store, str(GIVEN)], check=True)
            outs = [open(os.path.join(folder, f"round{round_}", f"sim{i}.out"), "wb") for i in range(2)]
            both = [subprocess.Popen(sim_command(sim, store, script, frames), stdout=out,
                                     stderr=subprocess.PIPE) for out in outs]
            results = [(p.wait(), p.stderr.read().decode()) for p in both]
            for p, out in zip(both, outs):
                p.stderr.close()
                out.close()
            for status, err in results:
                if status == 2 and "another copy of the game is using it" in err:
                    turned_away += 1
                elif status != 0:
                    failures.append(f"round {round_}: orcade-sim failed ({status}): {err.strip()}")
            status, values, said = dump(writer, store)
            problem, _ = check_purchases(values, upgrades, levels)
            if status != 0 or said:
                problem = f"the store did not open cleanly: {said.strip()}"
            if problem:
                failures.append(f"round {round_}: {problem}")
            else:
                kept += 1
    print(f"race test: {kept} of {rounds} rounds of two processes shopping on one store kept the coin sum "
          f"and the levels in range ({turned_away} runs turned away as the store was in use)")
    for failure in failures:
        print("  " + failure)
    return 1 if failures else 0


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
