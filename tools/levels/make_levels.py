#!/usr/bin/env python3
"""Writes the level scenes from the level table.

    python3 tools/levels/make_levels.py            # every level of the table
    python3 tools/levels/make_levels.py 5 1_mines  # only these
    python3 tools/levels/make_levels.py --check    # fail if a scene file differs from the table

Each level is level 1 (data/scenes/1.json) with its own ground, walls, towers, schedule and
spawners: everything of level 1 that is not one of those (the hero, the camera rig with the HUD,
the joysticks, the start overlay, the templates found by name...) is carried over as it is, so a
change to level 1's shared parts reaches every level on the next run. See README.md beside this
file for the table's keys.
"""
import json
import re
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "data")
TABLE = os.path.join(HERE, "levels.json")

# Tower kinds of the table and the prefabs that make them.
TOWER_PREFABS = {
    "standard": "Tower",
    "splash": "SplashTower",
    "slow": "SlowTower",
    "mine": "MineTower",
    "laser": "LaserTower",
    "monster": "MonsterDen",
}

# Top-level objects of level 1 that every level makes for itself.
OWN_NAMES = {"Ground", "Outskirts", "Fences", "Walls", "Obstacles", "Decor", "Minefield",
             "CoinsGenerator", "KeyGenerator", "BonusGeneration", "KeyGenerators", "CalmStart"}
# Nothing harmful lies this near the hero's start: towers, laid mines, the exit gate.
SPAWN_CLEAR = 4.0
OWN_PREFABS = set(TOWER_PREFABS.values()) | {"CoinsGenerator", "KeyGenerator", "BonusGeneration"}

FENCE_THICKNESS = 0.6
NOTED = []


class TableError(Exception):
    pass


# ---------------------------------------------------------------- reading

def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def prefab_object(name):
    doc = read_json(os.path.join(DATA, "prefabs", name + ".json"))
    return doc["objects"][0]


def object_components(obj):
    """The components an object entry ends up with (its own, or its prefab's)."""
    if "components" in obj:
        return obj["components"]
    if "prefab" in obj:
        return prefab_object(obj["prefab"]).get("components", [])
    return []


def find_component(obj, type_name):
    for c in object_components(obj):
        if c.get("type") == type_name:
            return c
    return None


def patch_component(obj, type_name, fields):
    """Sets fields of the component `type_name` of `obj`. An object made from a prefab gets the
    prefab's component list beside "prefab" (the loader replaces the list as a whole)."""
    comps = [dict(c) for c in object_components(obj)]
    hit = False
    for c in comps:
        if c.get("type") == type_name:
            c.update(fields)
            hit = True
    if hit:
        obj["components"] = comps
    return hit


def walk(obj):
    yield obj
    for ch in obj.get("children", []):
        yield from walk(ch)


# ---------------------------------------------------------------- writing

def num(v):
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        return v
    r = round(float(v), 4)
    if r == int(r) and abs(r) < 1e9:
        return int(r)
    return r


def clean(v):
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    if isinstance(v, list):
        return [clean(x) for x in v]
    return num(v)


def compact(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


WIDTH = 112


def fmt_object(obj, ind):
    """One object a line when it fits; otherwise its own keys on the first line, then one
    component a line and the children indented below."""
    head = {k: v for k, v in obj.items() if k not in ("components", "children")}
    comps = obj.get("components")
    kids = obj.get("children")
    one = " " * ind + compact(obj)
    if (len(one) <= WIDTH and not kids) or (comps is None and kids is None):
        return one
    parts = []
    first = " " * ind + compact(head)[:-1] + ","
    pad = " " * (ind + 1)
    if comps is not None:
        inner = ", ".join(compact(c) for c in comps)
        if len(pad) + len('"components": [') + len(inner) + 3 <= WIDTH:
            parts.append(pad + '"components": [' + inner + "]")
        else:
            rows = [fmt_component(c, ind + 3) for c in comps]
            parts.append(pad + '"components": [\n' + ",\n".join(rows) + "\n" + pad + "]")
    if kids is not None and len(pad) + len('"children": ') + len(compact(kids)) + 2 <= WIDTH:
        parts.append(pad + '"children": ' + compact(kids))
    elif kids is not None:
        rows = [fmt_object(ch, ind + 3) for ch in kids]
        parts.append(pad + '"children": [\n' + ",\n".join(rows) + "\n" + pad + "]")
    return first + "\n" + ",\n".join(parts) + "}"


def fmt_component(c, ind):
    one = " " * ind + compact(c)
    if len(one) <= WIDTH:
        return one
    # A long component (a schedule): one field a line.
    rows = [" " * (ind + 1) + compact(k) + ": " + compact(v) for k, v in c.items()]
    return " " * ind + "{" + ",\n".join(rows).lstrip() + "}"


def fmt_scene(doc):
    out = ["{", '  "format": 1,']
    if "comment" in doc:
        out.append('  "comment": ' + compact(doc["comment"]) + ",")
    out.append('  "objects": [')
    out.append(",\n".join(fmt_object(o, 4) for o in doc["objects"]))
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- the level's own parts

def merged(defaults, level, key):
    v = dict(defaults.get(key, {}))
    v.update(level.get(key, {}))
    return v


def make_ground(theme, w, d):
    ground = {"name": "Ground", "tag": "ground", "comment": "The arena floor.",
              "position": [0, -0.05, 0], "scale": [w, 0.1, d],
              "components": [{"type": "MeshRenderer", "mesh": "cube", "color": theme["ground"], "floor": True},
                             {"type": "BoxCollider", "isTrigger": True}]}
    outskirts = {"name": "Outskirts", "tag": "ground", "comment": "Land beyond the fences, so the view never ends in sky.",
                 "position": [0, -0.12, 0], "scale": [w + 60, 0.1, d + 60],
                 "components": [{"type": "MeshRenderer", "mesh": "cube", "color": theme["outskirts"], "floor": True}]}
    return [ground, outskirts]


def wall_entry(prefab, x, z, sx, sz, h, name=None):
    e = {"prefab": prefab}
    if name:
        e["name"] = name
    e["position"] = [x, 0, z]
    e["scale"] = [sx, h, sz]
    return e


def make_walls(theme, level, w, d):
    prefab = level.get("wall", theme["wall"])
    h = level.get("wall_height", 1.0)
    t = FENCE_THICKNESS
    hx, hz = w / 2 + t / 2, d / 2 + t / 2
    fences = {"name": "Fences", "comment": "The walls round the arena: they hold the hero in.", "children": [
        wall_entry(prefab, 0, hz, w + 2 * t, t, h, "fence_n"),
        wall_entry(prefab, 0, -hz, w + 2 * t, t, h, "fence_s"),
        wall_entry(prefab, hx, 0, t, d, h, "fence_e"),
        wall_entry(prefab, -hx, 0, t, d, h, "fence_w"),
    ]}
    out = [fences]
    if "maze" in level:
        out.append(maze_walls(level, prefab, h))
    walls = level.get("walls", [])
    if walls:
        kids = []
        for i, wl in enumerate(walls):
            if len(wl) < 4:
                raise TableError("a wall is [x, z, width, depth] (and a prefab name), got %r" % (wl,))
            kids.append(wall_entry(wl[4] if len(wl) > 4 else prefab, wl[0], wl[1], wl[2], wl[3], h))
        out.append({"name": "Walls", "comment": "Inner walls: solid cover; [x, z, width, depth] in the level table.",
                    "children": kids})
    return out


def maze_cells(level):
    """The maze picture as (rows, cell size, arena width, arena depth); row 0 is the far (north)
    end, column 0 the west side."""
    m = level["maze"]
    rows = m["rows"]
    cell = m.get("cell", 1)
    width = len(rows[0])
    for i, r in enumerate(rows):
        if len(r) != width:
            raise TableError("level %s: maze row %d is %d wide, row 0 is %d" % (level["name"], i, len(r), width))
        if set(r) - set("#."):
            raise TableError("level %s: maze row %d: use \"#\" for wall and \".\" for floor" % (level["name"], i))
    return rows, cell, width * cell, len(rows) * cell


def maze_to_world(level, col, row):
    rows, cell, w, d = maze_cells(level)
    return -w / 2 + (col + 0.5) * cell, d / 2 - (row + 0.5) * cell


def maze_boxes(rows):
    """Wall cells merged into as few boxes as possible: runs along a row, then equal runs of
    neighbouring rows joined. Each box is (col, row, cols, rows)."""
    runs = []
    for r, line in enumerate(rows):
        c = 0
        while c < len(line):
            if line[c] == "#":
                e = c
                while e < len(line) and line[e] == "#":
                    e += 1
                runs.append([c, r, e - c, 1])
                c = e
            else:
                c += 1
    boxes = []
    for run in runs:
        for b in boxes:
            if b[0] == run[0] and b[2] == run[2] and b[1] + b[3] == run[1]:
                b[3] += 1
                break
        else:
            boxes.append(run)
    return boxes


def maze_walls(level, prefab, h):
    rows, cell, w, d = maze_cells(level)
    kids = []
    for c, r, nc, nr in maze_boxes(rows):
        x = -w / 2 + (c + nc / 2) * cell
        z = d / 2 - (r + nr / 2) * cell
        kids.append(wall_entry(prefab, x, z, nc * cell, nr * cell, h))
    return {"name": "Walls", "comment": "The maze, drawn as a picture under \"maze\" in the level table.", "children": kids}


def maze_key_areas(level):
    """Floor runs of three cells or more, along rows and along columns: a key spawner on each, so
    keys never fall inside the hedges."""
    rows, cell, w, d = maze_cells(level)
    areas = []
    for r, line in enumerate(rows):
        c = 0
        while c < len(line):
            if line[c] == ".":
                e = c
                while e < len(line) and line[e] == ".":
                    e += 1
                if e - c >= 3:
                    x = -w / 2 + (c + e) / 2 * cell
                    z = d / 2 - (r + 0.5) * cell
                    areas.append([x, z, (e - c - 1) / 2 * cell, 0])
                c = e
            else:
                c += 1
    return areas


def make_obstacles(level):
    obs = level.get("obstacles", [])
    if not obs:
        return []
    kids = []
    for o in obs:
        e = {"prefab": o[0], "position": [o[1], 0, o[2]]}
        if len(o) > 3:
            e["rotation"] = [0, o[3], 0]
        if len(o) > 4:
            e["scale"] = [o[4], o[4], o[4]]
        kids.append(e)
    return [{"name": "Obstacles", "comment": "Rocks, crates and pillars in the arena (solid ones give cover).",
             "children": kids}]


def make_decor(theme, level, w, d):
    """A ring of the theme's decorations beyond the fences, the same on every run (seeded by the
    level's name)."""
    kinds = level.get("decor", theme.get("decor", []))
    if not kinds:
        return []
    rng = random.Random("decor:" + level["name"])
    count = level.get("decor_count", 26)
    kids = []
    tries = 0
    placed = []
    while len(kids) < count and tries < 2000:
        tries += 1
        # Between 1.5 and 9 units beyond the fence, mostly ahead and beside (that is what the
        # camera shows).
        side = rng.random()
        if side < 0.35:
            x = rng.uniform(-w / 2 - 8, w / 2 + 8)
            z = d / 2 + rng.uniform(1.6, 9)
        elif side < 0.65:
            x = -(w / 2 + rng.uniform(1.6, 7))
            z = rng.uniform(-d / 2 - 4, d / 2 + 8)
        elif side < 0.95:
            x = w / 2 + rng.uniform(1.6, 7)
            z = rng.uniform(-d / 2 - 4, d / 2 + 8)
        else:
            x = rng.uniform(-w / 2, w / 2)
            z = -(d / 2 + rng.uniform(1.6, 4))
        if any((x - px) ** 2 + (z - pz) ** 2 < 2.2 ** 2 for px, pz in placed):
            continue
        placed.append((x, z))
        e = {"prefab": rng.choice(kinds), "position": [round(x, 1), 0, round(z, 1)],
             "rotation": [0, rng.randrange(0, 360, 15), 0]}
        s = round(rng.uniform(0.8, 1.3), 2)
        e["scale"] = [s, s, s]
        kids.append(e)
    inner = level.get("decor_inside", [])
    for o in inner:
        e = {"prefab": o[0], "position": [o[1], 0, o[2]]}
        if len(o) > 3:
            e["rotation"] = [0, o[3], 0]
        kids.append(e)
    return [{"name": "Decor", "comment": "Scenery; generated from the theme's list.", "children": kids}]


def tower_entries(level, defaults):
    kind_defaults = defaults.get("towers", {})
    out = []
    for i, t in enumerate(level.get("towers", [])):
        if isinstance(t, dict):
            kind, x, z, opts = t["kind"], t["at"][0], t["at"][1], t
        else:
            kind, x, z = t[0], t[1], t[2]
            opts = t[3] if len(t) > 3 else {}
        if kind not in TOWER_PREFABS:
            raise TableError("level %s: tower %d: unknown kind %r (known: %s)"
                             % (level["name"], i, kind, ", ".join(TOWER_PREFABS)))
        prefab = TOWER_PREFABS[kind]
        if "maze" in level:
            x, z = maze_to_world(level, x, z)
        e = {"prefab": prefab, "id": "t%d" % i, "position": [x, 0, z]}
        speed = opts.get("AtkSpd", level.get("towers_AtkSpd", {}).get(kind, kind_defaults.get(kind, {}).get("AtkSpd")))
        if speed is not None:
            patch_component(e, "Tower", {"AtkSpd": speed})
        out.append(e)
    return out


def schedule_entries(level):
    """TowerDelay values: whole part the tower's index, fraction x 100 the wait after it."""
    n = len(level.get("towers", []))
    sched = level.get("schedule")
    if sched is None or isinstance(sched, dict):
        sched = sched or {}
        order = sched.get("order", list(range(n)))
        gap = sched.get("gap", 8)
        pairs = []
        for k, idx in enumerate(order):
            if isinstance(gap, list):
                f = k / max(1, len(order) - 2)
                g = gap[0] + (gap[1] - gap[0]) * min(1.0, f)
            else:
                g = gap
            pairs.append([idx, round(g)])
        sched = pairs
    out = []
    calm = calm_start(level)
    if calm:
        # The first activation goes to an object that wakes nothing: the level starts calm.
        out.append(round(n + calm / 100.0, 2))
    for k, (idx, wait) in enumerate(sched):
        if not (0 <= idx < n):
            raise TableError("level %s: schedule entry %d names tower %r; the level has %d" % (level["name"], k, idx, n))
        if not (0 <= wait < 100):
            raise TableError("level %s: schedule entry %d waits %r s; waits are 0..99" % (level["name"], k, wait))
        if wait != round(wait):
            raise TableError("level %s: schedule entry %d: waits are whole seconds" % (level["name"], k))
        out.append(round(idx + wait / 100.0, 2))
    if not out:
        raise TableError("level %s: an empty schedule" % level["name"])
    return out


def calm_start(level):
    """Whole seconds the level stays calm after the first activation time ("schedule": {"calm": s})."""
    sched = level.get("schedule")
    calm = sched.get("calm", 0) if isinstance(sched, dict) else 0
    if not (0 <= calm < 100) or calm != round(calm):
        raise TableError("level %s: calm %r: whole seconds 0..99" % (level["name"], calm))
    return round(calm)


def calm_object(level):
    return {"name": "CalmStart", "id": "calm",
            "comment": "The schedule's first target: it wakes nothing, so the first tower rises %d s later." % calm_start(level)}


def spawner_entries(defaults, level, w, d):
    out = []
    margin = 1.5
    coins = merged(defaults, level, "coins")
    c = {"prefab": "CoinsGenerator", "position": [0, 0, 0]}
    patch_component(c, "CoinsGenerator", {"rangeX": coins.get("rangeX", w / 2 - margin),
                                          "rangeZ": coins.get("rangeZ", d / 2 - margin),
                                          "minTime": coins["minTime"], "maxTime": coins["maxTime"]})
    out.append(c)
    if level.get("no_keys"):
        pass
    else:
        ks = merged(defaults, level, "key_spawn")
        areas = level.get("key_areas")
        if not areas and "maze" in level:
            areas = maze_key_areas(level)
        if not areas:
            areas = [[0, 0, w / 2 - margin, d / 2 - margin]]
        # Several spawners share the level's key rate in proportion to their stretch.
        sizes = [max(a[2], 0.5) * max(a[3], 0.5) if a[3] > 0 and a[2] > 0 else max(a[2], a[3], 0.5) for a in areas]
        total = sum(sizes)
        gens = []
        for a, size in zip(areas, sizes):
            f = total / size
            k = {"prefab": "KeyGenerator", "position": [a[0], 0, a[1]]}
            patch_component(k, "KeyGenerator", {"rangeX": a[2], "rangeZ": a[3],
                                                "minTime": ks["minTime"] * f, "maxTime": ks["maxTime"] * f})
            gens.append(k)
        if len(gens) == 1:
            out.append(gens[0])
        else:
            out.append({"name": "KeyGenerators", "comment": "One key spawner per open stretch, so keys do not fall inside walls.",
                        "children": gens})
    if not level.get("no_bonus"):
        b = merged(defaults, level, "bonus")
        at = b.get("at", [0, 0])
        if "maze" in level and "at" in b:
            at = maze_to_world(level, at[0], at[1])
        e = {"prefab": "BonusGeneration", "position": [at[0], 0, at[1]]}
        patch_component(e, "_BonusGeneration", {"minTimer": b["minTimer"], "maxTimer": b["maxTimer"]})
        out.append(e)
    mines = level.get("mines", [])
    if mines:
        out.append({"name": "Minefield", "comment": "Mines laid before the start: each is live where it lies.",
                    "children": [{"prefab": "Mine", "position": [m[0], 0, m[1]]} for m in mines]})
    return out


# ---------------------------------------------------------------- layout checks, gate spots

def footprint(entry, ox=0.0, oz=0.0):
    """The solid box (x0, z0, x1, z1) of a wall, obstacle or tower entry, or None."""
    if "prefab" not in entry:
        return None
    obj = prefab_object(entry["prefab"])
    pos = entry.get("position", [0, 0, 0])
    sc = entry.get("scale", obj.get("scale", [1, 1, 1]))
    for c in entry.get("components", obj.get("components", [])):
        if c.get("type") == "BoxCollider" and not c.get("isTrigger", False):
            size = [1, 1, 1] if entry["prefab"] in TOWER_PREFABS.values() else c.get("size", [1, 1, 1])
            cen = c.get("center", [0, 0, 0])
            hx, hz = abs(size[0] * sc[0]) / 2, abs(size[2] * sc[2]) / 2
            rot = entry.get("rotation", [0, 0, 0])[1] % 180
            if 30 < rot < 150:
                hx, hz = hz, hx
            x, z = ox + pos[0] + cen[0] * sc[0], oz + pos[2] + cen[2] * sc[2]
            return (x - hx, z - hz, x + hx, z + hz)
    return None


def gap(a, b):
    """Distance between two boxes (0 when they touch or overlap)."""
    dx = max(a[0] - b[2], b[0] - a[2], 0)
    dz = max(a[1] - b[3], b[1] - a[3], 0)
    return math.hypot(dx, dz)


def check_layout(level, towers, solids, hero):
    name = level["name"]
    hero_box = (hero[0] - 0.3, hero[1] - 0.3, hero[0] + 0.3, hero[1] + 0.3)
    boxes = [(("tower %d" % i), footprint(t)) for i, t in enumerate(towers)]
    start = (hero[0], hero[1], hero[0], hero[1])
    for i, (label, b) in enumerate(boxes):
        if gap(b, start) < SPAWN_CLEAR:
            raise TableError("level %s: %s stands %.1f from the hero's start; keep %g or more" % (
                name, label, gap(b, start), SPAWN_CLEAR))
        for label2, b2 in boxes[i + 1:]:
            if gap(b, b2) < 1:
                raise TableError("level %s: %s and %s stand too close (leave 1 unit)" % (name, label, label2))
        for what, s in solids:
            if gap(b, s) < 0.7 and not level.get("maze"):
                raise TableError("level %s: %s is against %s; leave room to pass" % (name, label, what))
    for what, s in solids:
        if gap(s, hero_box) < 0.2:
            raise TableError("level %s: the hero starts inside %s" % (name, what))


def check_spawn_clear(level, hero, spots):
    """Laid mines and the exit gate's spots keep their distance from the hero's start."""
    for what, places in (("a laid mine", level.get("mines", [])), ("a gate spot", [sp[:2] for sp in spots])):
        for x, z in places:
            dist = math.hypot(x - hero[0], z - hero[1])
            if dist < SPAWN_CLEAR:
                raise TableError("level %s: %s at %.1f from the hero's start; keep %g or more" % (
                    level["name"], what, dist, SPAWN_CLEAR))


def gate_spots(level, w, d, hero, blocked):
    """Up to four places for the exit gate: by the fences, clear of towers, walls and the start,
    facing into the arena."""
    if "gates" in level:
        return [tuple(g) for g in level["gates"]]
    cands = []
    for f in (0.7, 0.35, 0.0, -0.35, 0.85, 0.5, 0.15, -0.2, -0.5):
        cands.append((-w / 2 + 1.0, round(f * d / 2, 1), 90))
        cands.append((w / 2 - 1.0, round(f * d / 2, 1), -90))
    for f in (-0.5, 0.5, 0, -0.25, 0.25):
        cands.append((round(f * w / 2, 1), d / 2 - 1.0, 180))
    spots = []
    for x, z, r in cands:
        box = (x - 0.9, z - 0.9, x + 0.9, z + 0.9)
        if any(gap(box, b) < 0.5 for b in blocked):
            continue
        if math.hypot(x - hero[0], z - hero[1]) < 6:
            continue
        if any(math.hypot(x - sx, z - sz) < 4 for sx, sz, _ in spots):
            continue
        spots.append((x, z, r))
        if len(spots) == 4:
            break
    if not spots:
        raise TableError("level %s: no room by the fences for the exit gate; give \"gates\"" % level["name"])
    return spots


def hud_without(entry, names):
    """The HUD entry with some of its pieces left out (the key counter of a level without keys):
    a prefab instance is written out in full for that."""
    if "prefab" in entry:
        full = json.loads(json.dumps(prefab_object(entry["prefab"])))
        full.update({k: v for k, v in entry.items() if k != "prefab"})
        full["comment"] = ("The %s prefab without %s, written out by the level generator."
                           % (entry["prefab"], ", ".join(names)))
        entry = full
    entry["children"] = [c for c in entry.get("children", []) if c.get("name") not in names]
    return entry


def patch_gate(obj, spots):
    """Puts the gate spots of an ExitGate entry (point1..pointN) where this level wants them."""
    src = prefab_object(obj["prefab"]) if "prefab" in obj else obj
    kids = [json.loads(json.dumps(k)) for k in obj.get("children", src.get("children", []))]
    kept = [k for k in kids if not (k.get("name", "").startswith("point") and k["name"][5:].isdigit())]
    points = [{"name": "point%d" % (i + 1), "position": [x, 0, z], "rotation": [0, r, 0]}
              for i, (x, z, r) in enumerate(spots)]
    for k in kept:
        if k.get("name") == "Wagon_gate1":
            k["position"] = points[0]["position"]
            k["rotation"] = points[0]["rotation"]
    obj["children"] = points + kept
    patch_component(obj, "ExitRndPosition", {"maxPoint": len(points)})


# ---------------------------------------------------------------- stars

STAR_FIELDS = (("par", "ParTime"), ("coins", "CoinTarget"), ("reward", "StarCoins"))


def star_settings(level):
    """The hub's star settings of a level entry: par time, coin target, coins a new star leaves
    on the level's icon (all 0 where the entry has no "stars": no such stars)."""
    stars = level.get("stars", {})
    unknown = set(stars) - {k for k, _ in STAR_FIELDS}
    if unknown:
        raise TableError("level %s: unknown stars setting %s" % (level.get("name", "1"), ", ".join(sorted(unknown))))
    return {field: num(stars.get(key, 0)) for key, field in STAR_FIELDS}


GAME_MENU_LINE = re.compile(r'\{"type": "GameMenu"[^{}]*\}')


def first_level_text(text, table):
    """The HUD prefab's text with its hub's star settings set from the table's "first_level":
    level 1 takes the prefab as it is, every written level sets its own."""
    first = table.get("first_level", {})
    want = star_settings({"name": "1", "stars": first.get("stars", {})})
    found = GAME_MENU_LINE.findall(text)
    if len(found) != 1:
        raise TableError("data/prefabs/LevelHud.json: expected one GameMenu component written on one line")
    menu = json.loads(found[0])
    menu.update(want)
    return text.replace(found[0], json.dumps(menu, ensure_ascii=False))


# ---------------------------------------------------------------- putting a level together

def build_level(base, table, level):
    defaults = table.get("defaults", {})
    themes = table["themes"]
    tname = level.get("theme", defaults.get("theme"))
    if tname not in themes:
        raise TableError("level %s: unknown theme %r" % (level["name"], tname))
    theme = themes[tname]
    if "maze" in level:
        _, _, w, d = maze_cells(level)
    else:
        w, d = level.get("arena", defaults.get("arena", [16, 20]))
    hero = level.get("hero", [0, -d / 2 + 4])
    if "maze" in level and "hero" in level:
        hero = list(maze_to_world(level, hero[0], hero[1]))
    towers = tower_entries(level, defaults)
    delays = schedule_entries(level)
    keys_need = level.get("keys", defaults.get("keys", 10))
    survival = bool(level.get("survival", False))
    stars = star_settings(level)

    objects_own = make_walls(theme, level, w, d) + make_obstacles(level)
    solids = []
    for group in objects_own:
        for k in group.get("children", []):
            b = footprint(k)
            if b:
                solids.append((group["name"] + " " + k.get("name", k["prefab"]), b))
    solids = [sv for sv in solids if not sv[0].startswith("Fences")]
    check_layout(level, towers, solids, hero)
    spots = gate_spots(level, w, d, hero, [b for _, b in solids] + [footprint(t) for t in towers])
    check_spawn_clear(level, hero, spots)

    shared = []
    found = set()
    for obj in base["objects"]:
        name = obj.get("name", prefab_object(obj["prefab"])["name"] if "prefab" in obj else None)
        if name in OWN_NAMES or obj.get("prefab") in OWN_PREFABS or find_component(obj, "Tower"):
            continue
        obj = json.loads(json.dumps(obj))
        if name in ("Hero", "MovePointer", "CameraPoint"):
            pos = list(obj.get("position", [0, 0, 0]))
            obj["position"] = [hero[0], pos[1], hero[1]]
        if name == "baricade":
            # The barricade the clock lowers stands just inside the far fence.
            pos = list(obj.get("position", [0, 0, 0]))
            obj["position"] = [pos[0], pos[1], d / 2 - 0.6]
        if find_component(obj, "ExitRndPosition"):
            patch_gate(obj, spots)
        if name == "CameraPoint" and level.get("hud_hide"):
            obj["children"] = [hud_without(ch, level["hud_hide"]) for ch in obj.get("children", [])]
        if name == "CameraPoint":
            found.add("GameLogic")
            targets = [{"ref": t["id"]} for t in towers] + ([{"ref": "calm"}] if calm_start(level) else [])
            patch_component(obj, "GameLogic", {"Tower": targets, "TowerDelay": delays})
        for o in walk(obj):
            if find_component(o, "Camera"):
                found.add("Camera")
                if "sky" in theme:
                    patch_component(o, "Camera", {"clearColor": theme["sky"]})
            menu = find_component(o, "GameMenu")
            if menu:
                found.add("GameMenu")
                want = dict({"KeysNeed": keys_need, "Survival": survival}, **stars)
                have = {"KeysNeed": menu.get("KeysNeed", 0) or 10, "Survival": menu.get("Survival", False)}
                have.update({k: menu.get(k, 0) for k in stars})
                if have != want:
                    patch_component(o, "GameMenu", want)
        shared.append(obj)
    for need in ("GameLogic", "Camera"):
        if need not in found:
            raise TableError("level 1 has no %s where it was expected (on CameraPoint and below)" % need)
    if "GameMenu" not in found and not NOTED:
        NOTED.append(1)
        print("note: level 1 has no GameMenu yet, so no level gets its KeysNeed / Survival", file=sys.stderr)

    objects = make_ground(theme, w, d) + shared
    objects += towers
    if calm_start(level):
        objects.append(calm_object(level))
    objects += spawner_entries(defaults, level, w, d)
    objects += objects_own
    objects += make_decor(theme, level, w, d)

    comment = "Made by tools/levels/make_levels.py from tools/levels/levels.json: change the table and run it again."
    if level.get("comment"):
        comment += " " + level["comment"]
    return clean({"format": 1, "comment": comment, "objects": objects})


def main(argv):
    check = "--check" in argv
    names = [a for a in argv if not a.startswith("--")]
    table = read_json(TABLE)
    first = os.path.join(DATA, "scenes", "1.json")
    hud = os.path.join(DATA, "prefabs", "LevelHud.json")
    stale = []
    # Level 1 is made by hand; only its star settings come from the table, through the HUD prefab.
    if not names or "1" in names:
        old = open(hud, encoding="utf-8").read()
        try:
            text = first_level_text(old, table)
        except TableError as e:
            print("make_levels: %s" % e, file=sys.stderr)
            return 1
        if text != old:
            if check:
                stale.append(hud)
            else:
                with open(hud, "w", encoding="utf-8") as f:
                    f.write(text)
                print("wrote " + os.path.relpath(hud, ROOT))
    base = read_json(first)
    levels = table["levels"]
    known = [lv["name"] for lv in levels] + ["1"]
    for n in names:
        if n not in known:
            print("make_levels: no level %r in %s" % (n, TABLE), file=sys.stderr)
            return 2
    for level in levels:
        if names and level["name"] not in names:
            continue
        try:
            doc = build_level(base, table, level)
            text = fmt_scene(doc)
            assert json.loads(text) == doc, "the writer lost something"
        except TableError as e:
            print("make_levels: %s" % e, file=sys.stderr)
            return 1
        path = os.path.join(DATA, "scenes", level["name"] + ".json")
        if check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
            if old != text:
                stale.append(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote " + os.path.relpath(path, ROOT))
    if stale:
        for p in stale:
            print("out of date: " + os.path.relpath(p, ROOT), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
