#!/usr/bin/env python3
"""The balance report: the bot plays every level with both skills and many seeds, and the
figures go to docs/balance.md with a chart beside it (docs/balance.png).

    make balance                                   # the whole report (release build, 2 cores)
    python3 tools/levels/balance.py --levels 1 2 3 --seeds 5 --out /tmp/b.md   # a quick look

Each run is `orcade-sim --scene L --autoplay SKILL --seed N`; it stops at the run's result line.
Standard library only.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import pngchart  # noqa: E402

CAMPAIGN = [str(n) for n in range(1, 23)]
BONUS = ["1_mines", "2_laberint"]
SURVIVAL = "Survival1"
LEVELS = CAMPAIGN + BONUS + [SURVIVAL]
SKILLS = ["novice", "skilled"]
TOWER_KINDS = {"Tower": "standard", "SplashTower": "splash", "SlowTower": "slow", "MineTower": "mine",
               "LaserTower": "laser", "MonsterDen": "monster"}
# Game seconds a run may last before it counts as unfinished: long enough for any win.
CAMPAIGN_CAP, SURVIVAL_CAP = 240, 420


def play(sim, data, level, skill, seed):
    cap = SURVIVAL_CAP if level == SURVIVAL else CAMPAIGN_CAP
    args = [sim, "--scene", level, "--autoplay", skill, "--seed", str(seed), "--frames", str(cap * 60)]
    if data:
        args += ["--data", data]
    with subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True) as p:
        result = None
        for line in p.stdout:
            if '"result"' in line:
                result = json.loads(line)["result"]
                break
        p.kill()
    if result is None:
        result = {"won": False, "time": float(cap), "coins": 0, "keys": 0, "unfinished": True}
    # What the store gains: a lost campaign level pays half its coins.
    paid = result["coins"] if result["won"] or level in (SURVIVAL,) else result["coins"] // 2
    return level, skill, seed, dict(result, paid=paid)


def tower_kinds(level):
    with open(os.path.join(ROOT, "data", "scenes", level + ".json"), encoding="utf-8") as f:
        scene = json.load(f)
    kinds = []
    for o in scene["objects"]:
        kind = TOWER_KINDS.get(o.get("prefab") or "")
        if kind and kind not in kinds:
            kinds.append(kind)
    return kinds


def shop_prices():
    """The first upgrade's price and the bonus levels' prices, from the menu's buttons."""
    with open(os.path.join(ROOT, "data", "scenes", "NewMenu.json"), encoding="utf-8") as f:
        menu = json.load(f)
    upgrades, bonus = [], {}

    def walk(o, parent):
        for c in o.get("components", []):
            if c.get("type") == "OnItemShop" and c.get("CostLvl"):
                upgrades.append(int(c["CostLvl"][0]))
            if c.get("type") == "TextMesh" and o.get("name") == "buy" and parent in BONUS:
                bonus[parent] = int(c["text"])
        for ch in o.get("children", []):
            walk(ch, o.get("name"))

    for o in menu["objects"]:
        walk(o, None)
    return (min(upgrades) if upgrades else None), bonus


def summarise(runs):
    won = [r for r in runs if r["won"]]
    return {
        "win": 100.0 * len(won) / len(runs),
        "time": statistics.median(r["time"] for r in runs),
        "won_time": statistics.median(r["time"] for r in won) if won else None,
        "coins": statistics.mean(r["paid"] for r in runs),
        "won_coins": statistics.mean(r["paid"] for r in won) if won else 0.0,
        "unfinished": sum(1 for r in runs if r.get("unfinished")),
    }


def mmss(t):
    return "%d:%02d" % (int(t) // 60, int(t) % 60) if t is not None else "-"


def chart(stats, levels, path):
    w, h = 1100, 560
    left, right, top, bottom = 70, 20, 60, 80
    c = pngchart.Canvas(w, h)
    colours = {"novice": (214, 96, 40), "skilled": (40, 96, 200)}
    pw, ph = w - left - right, h - top - bottom
    for pct in range(0, 101, 10):
        y = top + ph - round(ph * pct / 100)
        c.line(left, y, w - right, y, (210, 210, 210) if pct not in (10, 50, 80) else (150, 150, 150))
        label = "%d%%" % pct
        c.text(left - 8 - c.text_width(label), y - 7, label, (80, 80, 80))
    step = pw / len(levels)
    for i, level in enumerate(levels):
        x = round(left + step * (i + 0.5))
        label = {"1_mines": "M", "2_laberint": "L", SURVIVAL: "S"}.get(level, level)
        c.text(x - c.text_width(label) // 2, top + ph + 12, label, (60, 60, 60))
    for k, skill in enumerate(SKILLS):
        # Bars side by side: the campaign and the bonus levels; survival's bar is its median
        # time against three minutes.
        for i, level in enumerate(levels):
            s = stats[(level, skill)]
            value = min(100.0, s["time"] / 180.0 * 100.0) if level == SURVIVAL else s["win"]
            x0 = round(left + step * i + step * (0.15 + 0.35 * k))
            x1 = round(x0 + step * 0.33)
            y = top + ph - round(ph * value / 100)
            c.rect(x0, y, x1, top + ph, colours[skill])
    c.text(left, 18, "WIN RATE PER LEVEL", (20, 20, 20), 3)
    lx = w - right - 380
    for k, skill in enumerate(SKILLS):
        c.rect(lx + k * 190, 22, lx + k * 190 + 18, 40, colours[skill])
        c.text(lx + k * 190 + 26, 24, skill, (20, 20, 20))
    c.text(left, h - 34, "M L: BONUS LEVELS.  S: SURVIVAL MEDIAN TIME (FULL BAR 3:00)", (80, 80, 80))
    c.save(path)


def write_report(stats, levels, seeds, out, png):
    upgrade, bonus = shop_prices()
    lines = ["# Balance report", "",
             "Made by `make balance` (`tools/levels/balance.py`): the bot plays every level, %d seeds for each "
             "skill (`orcade-sim --autoplay novice` and `--autoplay skilled`). *Win* is the share of runs won, "
             "*time* the median time of a run (won or lost; in survival, the time survived), *coins* the coins "
             "a run adds to the store on average (a lost campaign run pays half)." % seeds, "",
             "![Win rate per level](%s)" % os.path.basename(png), "",
             "| level | towers | novice win | novice time | novice coins | skilled win | skilled time | skilled coins |",
             "|---|---|---|---|---|---|---|---|"]
    seen = []
    for level in levels:
        kinds = tower_kinds(level)
        new = [k for k in kinds if k not in seen]
        if level in CAMPAIGN:
            seen += new
        shown = ", ".join(("**%s**" % k) if k in new and level in CAMPAIGN else k for k in kinds)
        n, s = stats[(level, "novice")], stats[(level, "skilled")]
        # A survival run is never won: its figure is the time.
        win = (lambda x: "-") if level == SURVIVAL else (lambda x: "%.0f %%" % x["win"])
        lines.append("| %s | %s | %s | %s | %.1f | %s | %s | %.1f |" % (
            level, shown, win(n), mmss(n["time"]), n["coins"], win(s), mmss(s["time"]), s["coins"]))
    lines += ["", "Tower kinds in bold are met for the first time in the campaign.", ""]
    # What a player who wins the campaign in order has earned, level by level.
    lines += ["## Coins along the campaign", "",
              "Coins of a won run, added up level after level (a player who wins each level once, in order):", "",
              "| after level | novice | skilled |", "|---|---|---|"]
    total = {k: 0.0 for k in SKILLS}
    reach = {k: {} for k in SKILLS}
    goals = [("first upgrade", upgrade)] + [("bonus level %s" % b, p) for b, p in sorted(bonus.items(), key=lambda x: x[1])]
    for level in [lv for lv in CAMPAIGN if lv in levels]:
        for k in SKILLS:
            total[k] += stats[(level, k)]["won_coins"]
            for name, price in goals:
                if price is not None and name not in reach[k] and total[k] >= price:
                    reach[k][name] = level
        lines.append("| %s | %.0f | %.0f |" % (level, total["novice"], total["skilled"]))
    lines.append("")
    for name, price in goals:
        lines.append("- %s (%s coins): within reach after level %s (novice), %s (skilled)." % (
            name, price, reach["novice"].get(name, "-"), reach["skilled"].get(name, "-")))
    if SURVIVAL in levels:
        lines += ["", "Survival: median time survived %s (novice), %s (skilled)." % (
            mmss(stats[(SURVIVAL, "novice")]["time"]), mmss(stats[(SURVIVAL, "skilled")]["time"]))]
    unfinished = sum(s["unfinished"] for s in stats.values())
    if unfinished:
        lines += ["", "%d runs reached the time limit without an end and count as lost." % unfinished]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "release", "orcade-sim"))
    ap.add_argument("--data", help="data folder (default: the build's)")
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=2, help="runs at once")
    ap.add_argument("--levels", nargs="+", default=LEVELS)
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.md"))
    a = ap.parse_args(argv)
    png = os.path.splitext(a.out)[0] + ".png"
    jobs = [(lv, sk, seed) for lv in a.levels for sk in SKILLS for seed in range(1, a.seeds + 1)]
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        for level, skill, seed, r in pool.map(lambda j: play(a.sim, a.data, *j), jobs):
            runs.setdefault((level, skill), []).append(r)
    stats = {key: summarise(rs) for key, rs in runs.items()}
    for level in a.levels:
        n, s = stats[(level, "novice")], stats[(level, "skilled")]
        print("%-10s novice %3.0f%% %5s %4.1f   skilled %3.0f%% %5s %4.1f" % (
            level, n["win"], mmss(n["time"]), n["coins"], s["win"], mmss(s["time"]), s["coins"]))
    write_report(stats, a.levels, a.seeds, a.out, png)
    chart(stats, a.levels, png)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
