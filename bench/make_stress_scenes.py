#!/usr/bin/env python3
"""Writes the stress scenes of bench/data/scenes from the game's own levels.

- stress22_1, stress22_4, stress22_16, stress22_64: level 22 with its towers, walls and rocks
  repeated on a 1x1, 2x2, 4x4 and 8x8 grid of arenas side by side (1, 4, 16 and 64 times the
  towers), on one ground. The level stands started (as if the player had touched the screen),
  so 3 s after the load the schedule wakes the towers of every arena, one a frame, and they keep
  firing at the hero: standard bullets, splash and slowing shells, mine shells and the mines
  they lay, laser beams, monsters. The hero stands in the first arena and cannot be harmed, so
  a run keeps its shape.
- survival_god: "Survival1" with a hero who cannot be harmed: laid mines pile up where he
  stands, for runs of an hour.

The hero's controller is written out with "god": true (the other keys as in the Hero prefab).
Run from anywhere: python3 bench/make_stress_scenes.py
"""
import copy
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "data" / "scenes"
PREFABS = ROOT / "data" / "prefabs"
OUT = ROOT / "bench" / "data" / "scenes"

# What makes up an arena's hazards and cover (top-level prefabs and groups copied per tile).
HAZARD_PREFABS = {"Tower", "SplashTower", "SlowTower", "MineTower", "LaserTower", "MonsterDen"}
COPIED_GROUPS = {"Walls", "Obstacles"}


def load(path):
    return json.loads(path.read_text())


def invulnerable_hero(hero):
    """The level's hero entry, its components written out with the controller's "god" on."""
    prefab = load(PREFABS / "Hero.json")["objects"][0]
    components = copy.deepcopy(prefab["components"])
    for c in components:
        if c["type"] == "Control":
            c["god"] = True
    hero = dict(hero)
    hero["components"] = components
    return hero


def shifted(obj, dx, dz):
    obj = copy.deepcopy(obj)
    x, y, z = obj.get("position", [0, 0, 0])
    obj["position"] = [round(x + dx, 3), y, round(z + dz, 3)]
    return obj


def rename_ids(obj, suffix, ids):
    """Gives every id below `obj` (and every reference to one of them) a tile suffix."""
    if isinstance(obj, dict):
        out = {}
        for k, v in obj.items():
            if k == "id" and isinstance(v, str):
                ids.add(v)
                out[k] = v + suffix
            elif k == "ref" and isinstance(v, str):
                out[k] = v  # fixed below, once every id of the tile is known
            else:
                out[k] = rename_ids(v, suffix, ids)
        return out
    if isinstance(obj, list):
        return [rename_ids(v, suffix, ids) for v in obj]
    return obj


def fix_refs(obj, suffix, ids):
    if isinstance(obj, dict):
        return {k: (v + suffix if k == "ref" and v in ids else fix_refs(v, suffix, ids)) for k, v in obj.items()}
    if isinstance(obj, list):
        return [fix_refs(v, suffix, ids) for v in obj]
    return obj


def tiled_level(level, side):
    """`level` with its hazards and cover on a side x side grid of arenas."""
    doc = load(SCENES / f"{level}.json")
    objects = doc["objects"]
    ground = next(o for o in objects if o.get("name") == "Ground")
    gx, _, gz = ground["scale"]
    step_x, step_z = gx + 2, gz + 2  # arenas side by side with a gap
    logic = None
    out = []
    hazards = []
    for o in objects:
        if o.get("prefab") == "Hero":
            out.append(invulnerable_hero(o))
        elif o.get("prefab") in HAZARD_PREFABS or o.get("name") in COPIED_GROUPS:
            hazards.append(o)
            out.append(o)
        else:
            out.append(o)
        for c in o.get("components", []):
            if c.get("type") == "GameLogic":
                logic = c
    towers = list(logic["Tower"])
    for i in range(side):
        for j in range(side):
            if i == 0 and j == 0:
                continue
            suffix = f"_{i}_{j}"
            for h in hazards:
                ids = set()
                copied = rename_ids(shifted(h, i * step_x, j * step_z), suffix, ids)
                out.append(fix_refs(copied, suffix, ids))
            towers += [{"ref": h["id"] + suffix} for h in hazards if h.get("prefab") in HAZARD_PREFABS and "id" in h]
    logic["Tower"] = towers
    # Entry i wakes tower i and waits no time: the next tower wakes on the next frame.
    logic["TowerDelay"] = [float(i) for i in range(len(towers))]
    logic["START"] = True
    # One ground under every arena, the first arena at its old place.
    ground["scale"] = [gx + (side - 1) * step_x, ground["scale"][1], gz + (side - 1) * step_z]
    x, y, z = ground.get("position", [0, 0, 0])
    ground["position"] = [x + (side - 1) * step_x / 2, y, z + (side - 1) * step_z / 2]
    doc["objects"] = out
    doc["comment"] = (f"Stress scene: level {level} with {side}x{side} arenas of towers, all woken from 3 s on, "
                      "one a frame; the hero cannot be harmed. Written by bench/make_stress_scenes.py.")
    return doc


def invulnerable(level):
    doc = load(SCENES / f"{level}.json")
    doc["objects"] = [invulnerable_hero(o) if o.get("prefab") == "Hero" else o for o in doc["objects"]]
    doc["comment"] = f"Stress scene: {level} with a hero who cannot be harmed. Written by bench/make_stress_scenes.py."
    return doc


def write(name, doc):
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / f"{name}.json").write_text(json.dumps(doc, indent=1) + "\n")


def main():
    for side in (1, 2, 4, 8):
        write(f"stress22_{side * side}", tiled_level("22", side))
    write("survival_god", invulnerable("Survival1"))


if __name__ == "__main__":
    main()
