#!/usr/bin/env python3
"""A patient playtester for the levels: plays a level headless through orcade-sim and reports
whether it won, when it died and how many keys it had.

    python3 tools/levels/playtest.py 5                 # one level, seed 1
    python3 tools/levels/playtest.py 2 3 4 --seeds 3   # several levels, three runs each
    python3 tools/levels/playtest.py 9 --sim build/release/orcade-sim --seconds 150

It is slow on purpose and simple: every few frames it runs the level again from the start with
the stick commands chosen so far (runs repeat exactly), reads the world from a dump and picks
the next push of the stick: toward the nearest key (a path search round walls, towers and mines)
while keeping out of the way of shots, splash marks, mines, lasers and monsters. A level it
wins is certainly winnable; a level it keeps losing early is worth a look. Standard library only.
"""
import argparse
import json
import math
import os
import subprocess
import sys
from collections import deque

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "data")

WATCH = ["Tower", "SplashTower", "SlowTower", "MineTower", "LaserTower", "MonsterDen", "Hero", "Main Camera", "key", "coin", "StandartBullet(Clone)", "Dunger(Clone)", "SplashBullet(Clone)", "MineBullet(Clone)", "Mine", "Laser(Clone)",
         "Monster(Clone)", "exit", "BONUS_Run(Clone)", "BONUS_God(Clone)", "BONUS_time(Clone)", "BONUS_shield(Clone)"]
TOWER_PREFABS = {"Tower", "SplashTower", "SlowTower", "MineTower", "LaserTower", "MonsterDen"}
STEP = 10            # frames between two decisions
HORIZON = 0.7        # seconds looked ahead
CELL = 0.25          # path grid
HERO_R = 0.4         # hero half size plus a margin, for walls


# ---------------------------------------------------------------- the level's solid parts

def prefab(name, cache={}):
    if name not in cache:
        with open(os.path.join(DATA, "prefabs", name + ".json"), encoding="utf-8") as f:
            cache[name] = json.load(f)["objects"][0]
    return cache[name]


def solid_boxes(scene):
    """Axis-aligned boxes (x0, z0, x1, z1) of the solid colliders of the scene's top two levels,
    and the arena's extent from its ground."""
    boxes = []
    arena = (-12, -12, 12, 12)

    def visit(entry, ox, oz, depth):
        nonlocal arena
        obj = dict(prefab(entry["prefab"])) if "prefab" in entry else {}
        obj.update({k: v for k, v in entry.items() if k != "prefab"})
        pos = obj.get("position", [0, 0, 0])
        sc = obj.get("scale", [1, 1, 1])
        x, z = ox + pos[0], oz + pos[2]
        comps = obj.get("components", [])
        if obj.get("name") == "Ground":
            arena = (x - sc[0] / 2, z - sc[2] / 2, x + sc[0] / 2, z + sc[2] / 2)
        for c in comps:
            if c.get("type") == "BoxCollider" and not c.get("isTrigger", False) and pos[1] > -50:
                cen = c.get("center", [0, 0, 0])
                size = c.get("size", [1, 1, 1])
                if entry.get("prefab") in TOWER_PREFABS:
                    size = [1, 1, 1]
                hx, hz = abs(size[0] * sc[0]) / 2, abs(size[2] * sc[2]) / 2
                rot = obj.get("rotation", [0, 0, 0])[1] % 180
                if 30 < rot < 150:
                    hx, hz = hz, hx
                cx, cz = x + cen[0] * sc[0], z + cen[2] * sc[2]
                boxes.append((cx - hx, cz - hz, cx + hx, cz + hz))
        if depth < 2:
            for ch in obj.get("children", []):
                visit(ch, x, z, depth + 1)

    for o in scene["objects"]:
        visit(o, 0, 0, 0)
    return boxes, arena


class Grid:
    def __init__(self, boxes, arena):
        self.x0, self.z0, x1, z1 = arena
        self.nx = int((x1 - self.x0) / CELL) + 1
        self.nz = int((z1 - self.z0) / CELL) + 1
        self.base = bytearray(self.nx * self.nz)
        for i in range(self.nx):
            for j in range(self.nz):
                x, z = self.x0 + (i + 0.5) * CELL, self.z0 + (j + 0.5) * CELL
                if x < self.x0 + HERO_R or x > x1 - HERO_R or z < self.z0 + HERO_R or z > z1 - HERO_R:
                    self.base[i * self.nz + j] = 1
                    continue
                for b in boxes:
                    if b[0] - HERO_R < x < b[2] + HERO_R and b[1] - HERO_R < z < b[3] + HERO_R:
                        self.base[i * self.nz + j] = 1
                        break
        self.boxes = boxes

    def cell(self, x, z):
        i = min(max(int((x - self.x0) / CELL), 0), self.nx - 1)
        j = min(max(int((z - self.z0) / CELL), 0), self.nz - 1)
        return i, j

    def blocked_with(self, discs):
        g = bytearray(self.base)
        for (x, z, r) in discs:
            ci, cj = self.cell(x, z)
            k = int(r / CELL) + 1
            for i in range(max(ci - k, 0), min(ci + k + 1, self.nx)):
                for j in range(max(cj - k, 0), min(cj + k + 1, self.nz)):
                    cx, cz = self.x0 + (i + 0.5) * CELL, self.z0 + (j + 0.5) * CELL
                    if (cx - x) ** 2 + (cz - z) ** 2 < r * r:
                        g[i * self.nz + j] = 1
        return g

    def field(self, blocked, x, z):
        """Path distance in cells from (x, z) to every cell."""
        far = 1 << 30
        dist = [far] * (self.nx * self.nz)
        si, sj = self.cell(x, z)
        dist[si * self.nz + sj] = 0
        q = deque([(si, sj)])
        while q:
            i, j = q.popleft()
            d = dist[i * self.nz + j] + 1
            for a, b in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
                if 0 <= a < self.nx and 0 <= b < self.nz:
                    k = a * self.nz + b
                    if dist[k] > d and (not blocked[k] or (abs(a - si) <= 2 and abs(b - sj) <= 2)):
                        dist[k] = d
                        q.append((a, b))
        return dist

    def at(self, dist, x, z):
        i, j = self.cell(x, z)
        return dist[i * self.nz + j]

    def free(self, x, z):
        for b in self.boxes:
            if b[0] - 0.3 < x < b[2] + 0.3 and b[1] - 0.3 < z < b[3] + 0.3:
                return False
        return self.x0 + 0.3 < x < self.x0 + self.nx * CELL - 0.3


# ---------------------------------------------------------------- one run of the simulator

def run_sim(sim, level, seed, frames, commands, path):
    with open(path, "w") as f:
        f.write("\n".join(commands) + "\n")
    out = subprocess.run([sim, "--scene", level, "--seed", str(seed), "--frames", str(frames), "--input", path,
                          "--dump-final", "--only", ",".join(WATCH)], capture_output=True, text=True)
    dump, died, logs = None, None, []
    for line in out.stdout.splitlines():
        j = json.loads(line)
        if "dump" in j:
            dump = j["dump"]
        elif j.get("log") == "Im DIE" and died is None:
            died = j["frame"]
    return dump, died


def forward(rot):
    ax, ay = math.radians(rot[0]), math.radians(rot[1])
    return math.sin(ay) * math.cos(ax), math.cos(ay) * math.cos(ax)


def seg_dist(px, pz, ax, az, bx, bz):
    vx, vz = bx - ax, bz - az
    L = vx * vx + vz * vz
    t = 0 if L == 0 else max(0, min(1, ((px - ax) * vx + (pz - az) * vz) / L))
    return math.hypot(px - ax - t * vx, pz - az - t * vz)


def decide(world, grid):
    objs = [o for o in world["objects"] if o["activeInHierarchy"] and o["position"][1] > -50]
    hero = next((o for o in objs if o["path"] == "Hero"), None)
    if hero is None:
        return None, 0
    hx, hz = hero["position"][0], hero["position"][2]
    ctrl = next((c for c in hero["components"] if c["type"] == "Control"), None)
    speed = (ctrl["speed"] * ctrl["addspeed"]) if ctrl else 4.0
    bullets = [(o["position"][0], o["position"][2], *forward(o["rotation"])) for o in objs
               if o["name"] == "StandartBullet(Clone)" and o["position"][1] > -0.4]
    # Splash marks, and shells that have come down (live for a moment after the mark goes).
    marks = [(o["position"][0], o["position"][2]) for o in objs if o["name"] == "Dunger(Clone)"
             or (o["name"] == "SplashBullet(Clone)" and o["position"][1] < 0.3)]
    for o in objs:
        if o["name"] == "MineBullet(Clone)":
            fl = next((c for c in o["components"] if c["type"] == "OnMineBullet"), None)
            if fl and "Target" in fl:
                marks.append((fl["Target"][0], fl["Target"][2]))
    mines = [(o["position"][0], o["position"][2]) for o in objs if o["name"] == "Mine"]
    monsters = [(o["position"][0], o["position"][2], *forward(o["rotation"])) for o in objs if o["name"] == "Monster(Clone)"]
    lasers = [(o["position"][0], o["position"][2], o["rotation"][1]) for o in objs if o["name"] == "Laser(Clone)"]
    keys = [(o["position"][0], o["position"][2]) for o in objs if o["name"] == "key" and o["position"][1] > -1]
    coins = [(o["position"][0], o["position"][2]) for o in objs if o["name"] == "coin" and o["position"][1] > -1]
    bonuses = [(o["position"][0], o["position"][2]) for o in objs if o["name"].startswith("BONUS_")]
    # Invulnerable only while the bonus has a while to run.
    god = any(c["type"] == "AddGod" and c.get("timer", 0) > HORIZON + 0.3 for c in hero["components"])
    towers = []
    for o in objs:
        t = next((c for c in o["components"] if c["type"] == "Tower"), None)
        if t and t["active"] > 0:
            towers.append((o["position"][0], o["position"][2]))

    # The exit gate ends the run: walk round it like a mine.
    mines = mines + [(o["position"][0], o["position"][2]) for o in objs if o["name"] == "exit"]
    goal = None
    # Round mines and splash marks if there is a way, else through them (the danger test
    # below still keeps the hero off them).
    for blocked in (grid.blocked_with([(x, z, 1.0) for x, z in mines] + [(x, z, 1.9) for x, z in marks]), grid.base):
        here = grid.field(blocked, hx, hz)
        for group in (keys, bonuses, coins):
            reach = [(grid.at(here, x, z), x, z) for x, z in group]
            reach = [r for r in reach if r[0] < (1 << 29)]
            if reach:
                goal = min(reach)
                break
        if goal:
            break
    field = grid.field(blocked, goal[1], goal[2]) if goal else None

    def danger(path):
        p = 0.0
        for k, (t, x, z) in enumerate(path):
            if not god:
                for bx, bz, fx, fz in bullets:
                    px, pz = bx + fx * 4 * t, bz + fz * 4 * t
                    d = math.hypot(px - x, pz - z)
                    if d < 0.85:
                        p += 1000 * (1.2 - t / HORIZON)
                    elif d < 1.4:
                        p += 60
                for mx, mz in marks:
                    if math.hypot(mx - x, mz - z) < 1.9:
                        p += 400 if k == len(path) - 1 else 40
                for mx, mz in mines:
                    if math.hypot(mx - x, mz - z) < 0.95:
                        p += 2000
                for tx, tz in towers:
                    d = math.hypot(tx - x, tz - z)
                    if d < 2.4:
                        p += 150 * (2.4 - d)
                for mx, mz, fx, fz in monsters:
                    d = math.hypot(mx + fx * 1.4 * t - x, mz + fz * 1.4 * t - z)
                    if d < 1.3:
                        p += 1500
                    elif d < 3:
                        p += 80 * (3 - d)
                for lx, lz, ly in lasers:
                    for sweep in (-30, -15, 0, 15, 30):
                        a = math.radians(ly + sweep)
                        d = seg_dist(x, z, lx, lz, lx + math.sin(a) * 14, lz + math.cos(a) * 14)
                        if d < 0.9:
                            p += 700 if sweep == 0 else 200
        return p

    best = None
    options = [None] + [i * math.tau / 16 for i in range(16)]
    for a in options:
        path = []
        x, z = hx, hz
        dx, dz = (0, 0) if a is None else (math.sin(a), math.cos(a))
        t = 0
        while t < HORIZON:
            t += 0.05
            nx, nz = x + dx * speed * 0.05, z + dz * speed * 0.05
            if grid.free(nx, nz):
                x, z = nx, nz
            path.append((t, x, z))
        score = -danger(path)
        # Corners are traps: keep a little room to the fences.
        edge = min(x - grid.x0, grid.x0 + grid.nx * CELL - x, z - grid.z0, grid.z0 + grid.nz * CELL - z)
        if edge < 1.5:
            score -= (1.5 - edge) * 20
        if field:
            here_d = grid.at(field, hx, hz)
            there = grid.at(field, x, z)
            if there < (1 << 29):
                score += (here_d - there) * CELL * 12
            else:
                score -= 50
        if a is None:
            score -= 3
        if best is None or score > best[0]:
            best = (score, a)
    return best[1], len(keys)


def play(sim, level, seed, seconds, quiet, keep=None):
    with open(os.path.join(DATA, "scenes", level + ".json"), encoding="utf-8") as f:
        scene = json.load(f)
    grid = Grid(*solid_boxes(scene))
    need = 10
    try:
        with open(os.path.join(HERE, "levels.json"), encoding="utf-8") as f:
            table = json.load(f)
        entry = next((lv for lv in table["levels"] if lv["name"] == level), {})
        need = entry.get("keys", table.get("defaults", {}).get("keys", 10))
    except (OSError, ValueError):
        pass
    commands = ["70 tap 0.5 0.3"]
    tmp = "/tmp/playtest_%s_%d_%d.txt" % (level, seed, os.getpid())
    frame = 80
    last = "none"
    seen_keys = []
    result = {"level": level, "seed": seed, "won": False, "died": None, "keys": 0, "coins": 0}
    while frame < seconds * 60:
        world, died = run_sim(sim, level, seed, frame, commands, tmp)
        if world is None:
            # A data file caught half-written by an editor: try again once.
            world, died = run_sim(sim, level, seed, frame, commands, tmp)
        if world is None:
            result["error"] = "no world to look at in frame %d" % frame
            break
        menu = None
        if world:
            cam = next((o for o in world["objects"] if o["name"] == "Main Camera"), None)
            if cam:
                menu = next((c for c in cam["components"] if c["type"] == "GameMenu"), None)
        if menu:
            result["keys"] = menu["keys"] if menu["keys"] != 999 else menu["KeysNeed"]
            result["coins"] = menu["coins"]
            if menu["keys"] == 999:
                result["won"] = True
                result["time"] = round(menu["TIME"], 1)
                break
            if menu.get("timer2", 0) >= 20 and not died:
                result["left"] = round(menu["TIME"], 1)   # by the exit gate
                break
        if died:
            result["died"] = round(died / 60, 1)
            break
        if not menu and result["keys"] >= need:
            # No level hub yet to walk the win: the keys are in, call it a win.
            result["won"] = True
            result["time"] = round(frame / 60 - 1.3, 1)
            break
        if not menu and world:
            # No level hub to ask: count the keys that vanished beside the hero.
            hero = next((o for o in world["objects"] if o["path"] == "Hero"), None)
            now = [(o["position"][0], o["position"][2]) for o in world["objects"]
                   if o["name"] == "key" and o["position"][1] > -1]
            if hero:
                hx, hz = hero["position"][0], hero["position"][2]
                for kx, kz in seen_keys:
                    gone = all(math.hypot(kx - x, kz - z) > 0.05 for x, z in now)
                    if gone and math.hypot(kx - hx, kz - hz) < 1.6:
                        result["keys"] += 1
            seen_keys = now
        a, _ = decide(world, grid)
        want = "stop" if a is None else "%.2f %.2f" % (math.sin(a), math.cos(a))
        if want != last:
            commands.append("%d stickend" % frame if a is None else "%d stick %s" % (frame, want))
            last = want
        frame += STEP
    if keep:
        os.replace(tmp, keep)
    elif os.path.exists(tmp):
        os.remove(tmp)
    if not result["won"] and result["died"] is None and "left" not in result:
        result["survived"] = seconds
    if not quiet:
        print(json.dumps(result), flush=True)
    return result


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("levels", nargs="+")
    ap.add_argument("--seeds", type=int, default=1, help="runs per level")
    ap.add_argument("--seed", type=int, default=1, help="seed of the first run")
    ap.add_argument("--seconds", type=float, default=180)
    ap.add_argument("--keep", help="write the stick commands of the (last) run to this file")
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "test", "orcade-sim"))
    a = ap.parse_args(argv)
    for level in a.levels:
        for s in range(a.seed, a.seed + a.seeds):
            play(a.sim, level, s, a.seconds, False, a.keep)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
