#!/usr/bin/env python3
"""The balance report: the bot plays every level with both skills and many seeds, and the
figures go to docs/balance.md with a chart beside it (docs/balance.png).

    make balance                                   # the whole report (release build, 30 seeds, 4 jobs)
    python3 tools/levels/balance.py --levels 1 2 3 --seeds 5 --out /tmp/b.md   # a quick look
    python3 tools/levels/balance.py --first-seed 1001 --out /tmp/b2.md          # other seeds

Each run is `orcade-sim --scene L --autoplay SKILL --seed N`; it stops at the run's result line.
Beside the two skills, every campaign level is played by the novice with the whole shop bought
(the shop's effect), and every level by a hero who starts and stands still (the time until
he dies). Standard library only.
"""
import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import pngchart  # noqa: E402

CAMPAIGN = [str(n) for n in range(1, 23)]
BONUS = ["1_mines", "2_laberint"]
SURVIVAL = "Survival1"
LEVELS = CAMPAIGN + BONUS + [SURVIVAL]
SKILLS = ["novice", "skilled"]
# The novice with every upgrade of the shop bought.
SHOPPED = "novice+shop"
TOWER_KINDS = {"Tower": "standard", "SplashTower": "splash", "SlowTower": "slow", "MineTower": "mine",
               "LaserTower": "laser", "MonsterDen": "monster"}
# Game seconds a run may last before it counts as unfinished: long enough for any win.
CAMPAIGN_CAP, SURVIVAL_CAP, STILL_CAP = 240, 420, 120
# How many random starts each standing-still time is taken over (tower timing is fixed; shots and
# mines may vary).
STILL_SEEDS = 5


def sim_args(sim, data, level, seed, frames):
    args = [sim, "--scene", level, "--seed", str(seed), "--frames", str(frames)]
    if data:
        args += ["--data", data]
    return args


def play(sim, data, level, skill, seed, shop):
    cap = SURVIVAL_CAP if level == SURVIVAL else CAMPAIGN_CAP
    args = sim_args(sim, data, level, seed, cap * 60) + ["--autoplay", skill.split("+")[0]]
    if skill == SHOPPED:
        for key, level_max in shop.items():
            args += ["--pref-int", "%s=%d" % (key, level_max)]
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


def stand_still(sim, data, level, seed, inputs):
    """Seconds of play until a hero who starts the level (a key pressed at 1.5 s) and never moves
    dies; the cap when he lives that long."""
    start = 90
    args = sim_args(sim, data, level, seed, start + STILL_CAP * 60) + ["--input", inputs]
    with subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True) as p:
        died = None
        for line in p.stdout:
            if '"Im DIE"' in line:
                died = json.loads(line)["frame"]
                break
        p.kill()
    return level, seed, (STILL_CAP if died is None else (died - start) / 60.0)


def read_scene(level):
    with open(os.path.join(ROOT, "data", "scenes", level + ".json"), encoding="utf-8") as f:
        return json.load(f)


def walk(objs):
    for o in objs:
        yield o
        yield from walk(o.get("children", []))


def tower_kinds(level):
    kinds = []
    for o in read_scene(level)["objects"]:
        kind = TOWER_KINDS.get(o.get("prefab") or "")
        if kind and kind not in kinds:
            kinds.append(kind)
    return kinds


def star_goals(level):
    """(par time, coin target) of a level, from its hub's settings (the HUD prefab's where the
    scene gives none)."""
    with open(os.path.join(ROOT, "data", "prefabs", "LevelHud.json"), encoding="utf-8") as f:
        hud = json.load(f)
    menu = {}
    for o in walk(hud["objects"]):
        for c in o.get("components", []):
            if c.get("type") == "GameMenu":
                menu = dict(c)
    for o in walk(read_scene(level)["objects"]):
        for c in o.get("components", []):
            if c.get("type") == "GameMenu":
                menu = dict(c)
    return float(menu.get("ParTime", 0)), int(menu.get("CoinTarget", 0))


def stars_of(run, goals):
    if not run["won"]:
        return 0
    par, target = goals
    return 1 + (par > 0 and run["time"] <= par) + (target > 0 and run["coins"] >= target)


def menu_shop():
    """The shop's upgrade items with their highest levels, the first upgrade's price and the
    bonus levels' prices, from the menu's buttons."""
    menu = read_scene("NewMenu")
    items, upgrades, bonus = {}, [], {}

    def visit(o, parent):
        for c in o.get("components", []):
            if c.get("type") == "OnItemShop" and c.get("CostLvl"):
                upgrades.append(int(c["CostLvl"][0]))
                items[parent] = int(c.get("MaxLvl", 0))
            if c.get("type") == "TextMesh" and o.get("name") == "buy" and parent in BONUS:
                bonus[parent] = int(c["text"])
        for ch in o.get("children", []):
            visit(ch, o.get("name"))

    for o in menu["objects"]:
        visit(o, None)
    return items, (min(upgrades) if upgrades else None), bonus


def summarise(runs, goals):
    won = [r for r in runs if r["won"]]
    minutes = sum(r["time"] for r in won) / 60.0
    return {
        "win": 100.0 * len(won) / len(runs),
        "time": statistics.median(r["time"] for r in runs),
        "won_time": statistics.median(r["time"] for r in won) if won else None,
        "coins": statistics.mean(r["paid"] for r in runs),
        "won_coins": statistics.mean(r["paid"] for r in won) if won else 0.0,
        # Coins a minute of the won runs: all they paid over all the time they took.
        "per_min": sum(r["paid"] for r in won) / minutes if minutes > 0 else 0.0,
        "three": 100.0 * sum(1 for r in runs if stars_of(r, goals) == 3) / len(runs),
        "stars": statistics.mean(stars_of(r, goals) for r in runs),
        "unfinished": sum(1 for r in runs if r.get("unfinished")),
    }


def mmss(t):
    return "%d:%02d" % (int(t) // 60, int(t) % 60) if t is not None else "-"


def ranks(xs):
    order = sorted(range(len(xs)), key=lambda i: xs[i])
    r = [0.0] * len(xs)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and xs[order[j + 1]] == xs[order[i]]:
            j += 1
        for k in range(i, j + 1):
            r[order[k]] = (i + j) / 2.0 + 1
        i = j + 1
    return r


def spearman(xs, ys):
    rx, ry = ranks(xs), ranks(ys)
    mx, my = statistics.mean(rx), statistics.mean(ry)
    num = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    den = (sum((a - mx) ** 2 for a in rx) * sum((b - my) ** 2 for b in ry)) ** 0.5
    return num / den if den else 0.0


def smoothed(values):
    """Each value as the mean of it and its two neighbours (one at the ends)."""
    out = []
    for i in range(len(values)):
        window = values[max(0, i - 1):i + 2]
        out.append(sum(window) / len(window))
    return out


def checks(stats, still, levels):
    """The targets of a smooth climb, each with its figure and whether it is met."""
    camp = [lv for lv in CAMPAIGN if lv in levels]
    if len(camp) < 2:
        return []
    out = []
    nov = [stats[(lv, "novice")]["win"] for lv in camp]
    sk = [stats[(lv, "skilled")] for lv in camp]
    first, last = camp[0], camp[-1]
    out.append(("novice wins level %s at least 80 %%" % first, "%.0f %%" % nov[0], nov[0] >= 80))
    if last == "22":
        out.append(("novice wins level 22 10-25 %", "%.0f %%" % nov[-1], 10 <= nov[-1] <= 25))
    sm = smoothed(nov)
    rises = [(camp[i], sm[i] - sm[i - 1]) for i in range(1, len(camp))]
    worst = max(rises, key=lambda x: x[1])
    out.append(("no level more than 10 points easier than the one before (novice, mean of three)",
                "largest rise %+.1f at level %s" % (worst[1], worst[0]), worst[1] <= 10))
    low = min(range(len(camp)), key=lambda i: sk[i]["win"])
    out.append(("skilled wins every level at least 60 %",
                "lowest %.0f %% (level %s)" % (sk[low]["win"], camp[low]), sk[low]["win"] >= 60))
    out.append(("skilled three-star share at least 70 %% on level %s" % first, "%.0f %%" % sk[0]["three"],
                sk[0]["three"] >= 70))
    if last == "22":
        out.append(("skilled three-star share at most 30 % on level 22", "%.0f %%" % sk[-1]["three"],
                    sk[-1]["three"] <= 30))
    times = [still[lv] for lv in camp]
    rho = spearman([int(lv) for lv in camp], times)
    out.append(("standing still dies sooner the later the level (rank correlation -0.5 or lower)",
                "%.2f" % rho, rho <= -0.5))
    out.append(("standing still, level %s sooner than level %s" % (last, first),
                "%.1f s against %.1f s" % (times[-1], times[0]), times[-1] < times[0]))
    per = [s["per_min"] for s in sk]
    out.append(("skilled coins a minute, level %s at least level %s's" % (last, first),
                "%.1f against %.1f" % (per[-1], per[0]), per[-1] >= per[0]))
    rho_c = spearman([int(lv) for lv in camp], per)
    out.append(("skilled coins a minute rise with the level (rank correlation above 0)", "%.2f" % rho_c, rho_c > 0))
    for b, around in (("1_mines", ["9", "10", "11"]), ("2_laberint", ["15", "16", "17"])):
        if b in levels and all(a in levels for a in around):
            near = statistics.mean(stats[(a, "skilled")]["per_min"] for a in around)
            mine = stats[(b, "skilled")]["per_min"]
            out.append(("bonus level %s pays more a minute than levels %s-%s" % (b, around[0], around[-1]),
                        "%.1f against %.1f" % (mine, near), mine > near))
    late = [lv for lv in camp if int(lv) >= 10]
    if late and (late[0], SHOPPED) in stats:
        gain = statistics.mean(stats[(lv, SHOPPED)]["win"] - stats[(lv, "novice")]["win"] for lv in late)
        out.append(("the whole shop lifts the novice on levels %s-%s by 15 points or more" % (late[0], late[-1]),
                    "%+.1f points" % gain, gain >= 15))
    return out


def chart(stats, still, levels, path):
    """Three panels: the win rates with the skilled three-star share, the skilled coins a
    minute, the standing-still time."""
    w, h = 1100, 980
    left, right = 70, 20
    c = pngchart.Canvas(w, h)
    colours = {"novice": (214, 96, 40), "skilled": (40, 96, 200), SHOPPED: (60, 160, 70), "three": (150, 60, 170)}
    pw = w - left - right
    step = pw / len(levels)

    def xs(i):
        return round(left + step * (i + 0.5))

    def panel(top, ph, title, top_value, grid, label, series):
        for v in grid:
            y = top + ph - round(ph * v / top_value)
            c.line(left, y, w - right, y, (210, 210, 210))
            t = label(v)
            c.text(left - 8 - c.text_width(t), y - 7, t, (80, 80, 80))
        for i, level in enumerate(levels):
            t = {"1_mines": "M", "2_laberint": "L", SURVIVAL: "S"}.get(level, level)
            c.text(xs(i) - c.text_width(t) // 2, top + ph + 10, t, (60, 60, 60))
        c.text(left, top - 30, title, (20, 20, 20), 2)
        for colour, values in series:
            pts = [(xs(i), top + ph - round(ph * min(v, top_value) / top_value)) for i, v in enumerate(values)
                   if v is not None]
            for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                c.line(x0, y0, x1, y1, colour, 3)
            for x, y in pts:
                c.rect(x - 3, y - 3, x + 3, y + 3, colour)

    def get(key, field):
        return [stats[(lv, key)][field] if (lv, key) in stats and lv != SURVIVAL else None for lv in levels]

    c.text(left, 14, "BALANCE PER LEVEL", (20, 20, 20), 3)
    legend = [("novice", "NOVICE WIN"), (SHOPPED, "NOVICE, WHOLE SHOP"), ("skilled", "SKILLED WIN"),
              ("three", "SKILLED 3 STARS")]
    lx = left + 330
    for k, (key, name) in enumerate(legend):
        x = lx + (k % 2) * 330
        y = 12 + (k // 2) * 22
        c.rect(x, y, x + 18, y + 16, colours[key])
        c.text(x + 26, y + 2, name, (20, 20, 20))
    panel(100, 380, "WIN RATE AND THREE-STAR SHARE", 100.0, range(0, 101, 10), lambda v: "%d%%" % v,
          [(colours["novice"], get("novice", "win")), (colours[SHOPPED], get(SHOPPED, "win")),
           (colours["skilled"], get("skilled", "win")), (colours["three"], get("skilled", "three"))])
    top_coins = max([5.0] + [v for v in get("skilled", "per_min") if v is not None]) * 1.1
    panel(560, 160, "SKILLED COINS A MINUTE (WON RUNS)", top_coins,
          [v for v in range(0, int(top_coins) + 1, 5)], lambda v: "%d" % v,
          [(colours["skilled"], get("skilled", "per_min"))])
    top_still = max([10.0] + [still.get(lv, 0) for lv in levels]) * 1.1
    panel(800, 140, "SECONDS UNTIL A HERO WHO STANDS STILL DIES", top_still,
          [v for v in range(0, int(top_still) + 1, 5)], lambda v: "%d" % v,
          [((90, 90, 90), [still.get(lv) for lv in levels])])
    c.save(path)


def write_report(stats, still, levels, seeds, first_seed, out, png):
    items, upgrade, bonus = menu_shop()
    shop = ", ".join("%s %d" % (k, v) for k, v in items.items())
    lines = ["# Balance report", "",
             "Made by `make balance` (`tools/levels/balance.py`): the bot plays every level, %d seeds for each "
             "skill (seeds %d-%d; `orcade-sim --autoplay novice` and `--autoplay skilled`), and the novice again "
             "with the whole shop bought (%s). *Win* is the share of runs won, *time* the median time of a run "
             "(won or lost; in survival, the time survived), *coins* the coins a run adds to the store on average "
             "(a lost campaign run pays half), *coins/min* what the won runs paid over the minutes they took, "
             "*3★* the share of runs that earned all three stars (the win, the par time, the coin target), "
             "*still* the seconds until a hero who starts the level and never moves dies (median of %d seeds; "
             "%d means he lived that long)." % (seeds, first_seed, first_seed + seeds - 1, shop, STILL_SEEDS,
                                                STILL_CAP), "",
             "![Balance per level](%s)" % os.path.basename(png), ""]
    found = checks(stats, still, levels)
    if found:
        lines += ["## Targets", "", "| target | figure | met |", "|---|---|---|"]
        for name, figure, ok in found:
            lines.append("| %s | %s | %s |" % (name, figure, "yes" if ok else "**no**"))
        lines.append("")
    lines += ["## Levels", "",
              "| level | towers | par | coin target | novice win | novice time | novice coins | whole shop win "
              "| skilled win | skilled time | skilled coins | skilled coins/min | skilled 3★ | still |",
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    seen = []
    for level in levels:
        kinds = tower_kinds(level)
        new = [k for k in kinds if k not in seen]
        if level in CAMPAIGN:
            seen += new
        shown = ", ".join(("**%s**" % k) if k in new and level in CAMPAIGN else k for k in kinds)
        n, s = stats[(level, "novice")], stats[(level, "skilled")]
        shopped = stats.get((level, SHOPPED))
        par, target = star_goals(level)
        if level == SURVIVAL:
            lines.append("| %s | %s | - | - | - | %s | %.1f | - | - | %s | %.1f | - | - | %.1f |" % (
                level, shown, mmss(n["time"]), n["coins"], mmss(s["time"]), s["coins"], still[level]))
            continue
        lines.append("| %s | %s | %s | %d | %.0f %% | %s | %.1f | %s | %.0f %% | %s | %.1f | %.1f | %.0f %% | %.1f |" % (
            level, shown, mmss(par) if par > 0 else "-", target, n["win"], mmss(n["time"]), n["coins"],
            ("%.0f %%" % shopped["win"]) if shopped else "-", s["win"], mmss(s["time"]), s["coins"],
            s["per_min"], s["three"], still[level]))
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
    return found


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "release", "orcade-sim"))
    ap.add_argument("--data", help="data folder (default: the build's)")
    ap.add_argument("--seeds", type=int, default=30)
    ap.add_argument("--first-seed", type=int, default=1, help="number of the first seed played; the runs go on from it")
    ap.add_argument("--jobs", type=int, default=4, help="runs at once")
    ap.add_argument("--levels", nargs="+", default=LEVELS)
    ap.add_argument("--no-shop", action="store_true", help="leave out the novice with the whole shop")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.md"))
    ap.add_argument("--runs", help="also write every run's result to this JSON file (for tuning)")
    a = ap.parse_args(argv)
    png = os.path.splitext(a.out)[0] + ".png"
    items, _, _ = menu_shop()
    seeds = range(a.first_seed, a.first_seed + a.seeds)
    jobs = [(lv, sk, seed) for lv in a.levels for sk in SKILLS for seed in seeds]
    if not a.no_shop:
        jobs += [(lv, SHOPPED, seed) for lv in a.levels if lv in CAMPAIGN for seed in seeds]
    runs, still_runs = {}, {}
    with tempfile.TemporaryDirectory(prefix="orcade-balance-") as tmp:
        inputs = os.path.join(tmp, "still.txt")
        with open(inputs, "w", encoding="utf-8") as f:
            f.write("90 key\n92 keyup\n")
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            still_jobs = [pool.submit(stand_still, a.sim, a.data, lv, seed, inputs)
                          for lv in a.levels for seed in range(a.first_seed, a.first_seed + STILL_SEEDS)]
            for level, skill, seed, r in pool.map(lambda j: play(a.sim, a.data, *j, items), jobs):
                runs.setdefault((level, skill), []).append(r)
            for fut in still_jobs:
                level, seed, t = fut.result()
                still_runs.setdefault(level, []).append(t)
    if a.runs:
        with open(a.runs, "w", encoding="utf-8") as f:
            json.dump({"%s %s" % key: rs for key, rs in runs.items()}, f)
    stats = {key: summarise(rs, star_goals(key[0])) for key, rs in runs.items()}
    still = {lv: statistics.median(ts) for lv, ts in still_runs.items()}
    for level in a.levels:
        n, s = stats[(level, "novice")], stats[(level, "skilled")]
        sh = stats.get((level, SHOPPED))
        print("%-10s novice %3.0f%% shop %4s  skilled %3.0f%% %5s 3* %3.0f%% %4.1f/min  still %5.1f" % (
            level, n["win"], ("%3.0f%%" % sh["win"]) if sh else "-", s["win"], mmss(s["won_time"]), s["three"],
            s["per_min"], still[level]))
    found = write_report(stats, still, a.levels, a.seeds, a.first_seed, a.out, png)
    chart(stats, still, a.levels, png)
    for name, figure, ok in found:
        print("%-4s %s: %s" % ("ok" if ok else "NO", name, figure))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
