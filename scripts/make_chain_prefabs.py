#!/usr/bin/env python3
"""Writes the templates of the furnace-to-coins half of the production chain:
the floor, the ingots, the twenty weapons, the effects and the horse.
Run from the repository root; it overwrites the files under assets/Prefab."""

import floor_types
from prefab_parts import COUNTER_SCALE, counter_rotation, floor_line, part, shape, write

TYPES = floor_types.NAMES
# One colour per weapon type (the description's), far apart on the wheel so a type reads at a glance.
TYPE_COLOR = {t.name: t.color for t in floor_types.TYPES}
# Trim by level: plain iron, bronze, silver, gold.
TRIM = {1: "#6B6B6B", 2: "#C27C3A", 3: "#D9DEE6", 4: "#FFC928"}
GOLD = "#FFC928"


def weapon_parts(kind, level, s):
    """Shape of one weapon at scale s; the blade/body in the type colour, trim by level."""
    c, t = TYPE_COLOR[kind], TRIM[level]
    if kind == "Sword":
        parts = [part("Blade", "box", c, (0.14 * s, 0.9 * s, 0.05 * s), (0, 0.35 * s, 0)),
                 part("Guard", "box", t, (0.42 * s, 0.07 * s, 0.1 * s), (0, -0.12 * s, 0)),
                 part("Grip", "cylinder", "#5A3A1E", (0.07 * s, 0.25 * s, 0.07 * s), (0, -0.28 * s, 0))]
    elif kind == "Axe":
        parts = [part("Handle", "cylinder", "#7A4A24", (0.08 * s, 0.95 * s, 0.08 * s)),
                 part("Head", "box", c, (0.42 * s, 0.3 * s, 0.08 * s), (0.18 * s, 0.32 * s, 0)),
                 part("Edge", "box", t, (0.06 * s, 0.34 * s, 0.09 * s), (0.4 * s, 0.32 * s, 0))]
    elif kind == "Shield":
        parts = [part("Body", "cylinder", c, (0.75 * s, 0.08 * s, 0.75 * s), rotation=(90, 0, 0)),
                 part("Rim", "cylinder", t, (0.85 * s, 0.05 * s, 0.85 * s), (0, 0, 0.02 * s), rotation=(90, 0, 0)),
                 part("Boss", "sphere", t, (0.2 * s, 0.2 * s, 0.2 * s), (0, 0, -0.06 * s))]
    elif kind == "Dagger":
        parts = [part("Blade", "box", c, (0.1 * s, 0.45 * s, 0.04 * s), (0, 0.18 * s, 0)),
                 part("Guard", "box", t, (0.26 * s, 0.05 * s, 0.08 * s), (0, -0.06 * s, 0)),
                 part("Grip", "cylinder", "#4A2E18", (0.06 * s, 0.18 * s, 0.06 * s), (0, -0.17 * s, 0))]
    else:
        parts = [part("Band", "cylinder", t, (0.5 * s, 0.1 * s, 0.5 * s), rotation=(90, 0, 0)),
                 part("Hole", "cylinder", "#202020", (0.34 * s, 0.11 * s, 0.34 * s), rotation=(90, 0, 0)),
                 part("Gem", "sphere", c, (0.22 * s, 0.22 * s, 0.22 * s), (0, 0.3 * s, 0))]
    # The highest levels carry gems of their trim colour, one per level above 2.
    for k in range(max(0, level - 2)):
        parts.append(part("Gem%d" % (k + 1), "sphere", t, (0.09 * s,) * 3, ((k * 0.12 - 0.06) * s, 0.05 * s, -0.08 * s)))
    return parts


def weapons():
    for kind in TYPES:
        for level in range(1, 5):
            s = 0.8 + 0.15 * level
            write("Weapon", "%s-LV%d" % (kind, level), {"name": "%s-LV%d" % (kind, level), "children": weapon_parts(kind, level, s)})


def shop_signs():
    """Every type's signs numbered 0 to 3 (inactive); the floor shows the one it forges."""
    signs = []
    for kind in TYPES:
        for k in range(4):
            s = 0.9 + 0.15 * k
            signs.append({"name": "%s-LV%d" % (kind, k), "active": False,
                          "components": [shape("box", "#F3E6C8", [1.3, 0.7, 0.08])],
                          "children": [{"name": "Emblem", "position": [0, 0, -0.1], "scale": 0.55,
                                        "children": weapon_parts(kind, k + 1, s)}]})
    return signs


def belt(name, length, color):
    return {"name": name, "active": False, "position": [0, 0.25, -0.5],
            "components": [shape("box", color, [0.9, 0.12, length]),
                           {"type": "Animator", "defaultState": "idle",
                            "states": {"idle": {"kind": "None"},
                                       "BeltOpen": {"kind": "Grow", "duration": 0.6, "amount": 0.1}}}],
            "children": [part("RailL", "box", "#555B66", (0.08, 0.2, length), (-0.5, 0.05, 0)),
                         part("RailR", "box", "#555B66", (0.08, 0.2, length), (0.5, 0.05, 0))]}


def floor():
    """Floor i stands at local x = -5 i under the factory's "Floor" node. Ingots arrive at
    local (0, 0.5, 3) on their ore line; weapons run along -z from SpawnPos to EndPos; the
    horse line passes along local z = -4.5 through the "HorseStop" volume."""
    house = {"name": "House", "position": [0, 0, 0],
             "children": [
                 {"name": "House", "position": [1.4, 0, 1.6],
                  "components": [shape("box", "#A0522D", [1.6, 1.6, 1.6])],
                  "children": [part("Roof", "box", "#6E2B1A", (1.9, 0.3, 1.9), (0, 0.95, 0)),
                               part("Chimney", "cylinder", "#444444", (0.3, 0.8, 0.3), (0.5, 1.3, 0.4)),
                               {"name": "Smoke", "position": [0.5, 1.8, 0.4],
                                "components": [{"type": "ParticleSystem", "color": "#B8B8B8", "count": 6,
                                                "size": 0.25, "speed": 0.6, "lifetime": 1.5, "duration": 1,
                                                "loop": True, "gravity": [0, 0.8, 0], "playOnAwake": False}]}]},
                 {"name": "Weapons box", "position": [-1.5, 0.4, -2.6],
                  "components": [shape("box", "#8B5A2B", [1.0, 0.7, 0.8]),
                                 {"type": "Animator", "defaultState": "idle",
                                  "states": {"idle": {"kind": "None"},
                                             "BoxGet": {"kind": "ScalePulse", "duration": 0.35, "amount": 0.2}}}],
                  "children": [part("Lid", "box", GOLD, (1.05, 0.08, 0.85), (0, 0.38, 0))]},
                 {"name": "ShopSign", "position": [0, 2.2, 2.45], "children": shop_signs()},
                 {"name": "UI", "position": [-1.4, 2.2, 2.2], "rotation": counter_rotation(floor_line()[0]),
                  "scale": [COUNTER_SCALE] * 3,
                  "children": [{"name": "imgBG", "components": [shape("box", "#22252B", [1.1, 0.5, 0.05])],
                                "children": [
                                    {"name": "txtNum", "position": [0, 0.08, -0.06],
                                     "components": [{"type": "TextMesh", "text": "0", "color": "#FFFFFF", "size": 0.3}]},
                                    {"name": "imgProgress", "position": [0, -0.17, -0.06],
                                     "components": [{"type": "UIRect", "size": [1.0, 0.1]},
                                                    {"type": "Image", "color": "#4CD964",
                                                     "fillAmount": 0},
                                                    shape("box", "#4CD964", [1.0, 0.08, 0.02])]}]},
                               part("Ingot", "box", "#DDE3EA", (0.3, 0.12, 0.15), (0.7, 0.1, -0.06))]}]}
    return {"name": "Floor",
            "components": [{"type": "Collider", "shape": "box", "center": [0, 0.5, 3], "size": [1.6, 1.6, 1.6],
                            "isTrigger": True}],
            "children": [
                {"name": "Base",
                 "components": [shape("box", "#C9B28A", [4.6, 0.2, 7.0]),
                                {"type": "Animator", "defaultState": "idle",
                                 "states": {"idle": {"kind": "None"},
                                            "FloorShow": {"kind": "Grow", "duration": 0.5, "amount": 0.2}}}]},
                house,
                *[belt(b.name, 4.6, b.color) for b in floor_types.BELTS],
                part("Intake", "box", "#7D8896", (1.2, 0.1, 1.2), (0, 0.15, 3)),
                {"name": "EarnPos", "position": [-1.5, 1.6, -2.6]},
                {"name": "SpawnPos", "position": [0, 0.5, 1.5]},
                {"name": "EndPos", "position": [0, 0.5, -2.5]},
                {"name": "HorseStop", "tag": "Floor", "position": [0, 0.5, -4.5],
                 "components": [{"type": "Collider", "shape": "box", "size": [1.0, 1.5, 1.5], "isTrigger": True}]}]}


def ingots():
    for number, color in ((1, "#E6EBF2"), (2, "#F0A868")):
        write("Ore", "Ingot%d" % number,
              {"name": "Ingot%d" % number, "tag": "Ore",
               "components": [shape("box", color, [0.5, 0.2, 0.26]),
                              {"type": "Collider", "shape": "box", "size": [0.5, 0.4, 0.5]}],
               "children": [part("Top", "box", "#FFFFFF", (0.36, 0.06, 0.16), (0, 0.12, 0))]})


def particle(name, color, count, size, speed, lifetime, duration, loop, gravity, play_on_awake, extra=None):
    node = {"name": name,
            "components": [{"type": "ParticleSystem", "color": color, "count": count, "size": size, "speed": speed,
                            "lifetime": lifetime, "duration": duration, "loop": loop, "gravity": gravity,
                            "playOnAwake": play_on_awake}]}
    if extra:
        node.update(extra)
    return node


def effects():
    write("Particle", "coinCount",
          {"name": "coinCount",
           "components": [{"type": "Animator", "defaultState": "pop",
                           "states": {"pop": {"kind": "Grow", "duration": 0.3, "amount": 0.3}}},
                          {"type": "FxEarnProxy", "txtEarn": "Text"}],
           "children": [{"name": "Text", "components": [{"type": "TextMesh", "text": "+0", "color": GOLD, "size": 0.55}]},
                        part("Coin", "cylinder", GOLD, (0.35, 0.06, 0.35), (-0.65, 0, 0), rotation=(90, 0, 0))]})
    write("Particle", "DisappearFX", particle("DisappearFX", "#E8F4FF", 16, 0.12, 2.0, 0.5, 0, False, [0, 0, 0], False))
    # Flies between interface positions: its sizes and speeds are canvas units.
    write("Particle", "SynFX", particle("SynFX", "#C77DFF", 14, 34, 90, 0.4, 0.4, True, [0, 0, 0], True))
    write("Particle", "GetCoinFX", particle("GetCoinFX", GOLD, 24, 0.16, 2.5, 0.9, 0, False, [0, -3, 0], False))
    write("Particle", "GetEXPFX", particle("GetEXPFX", "#5CE1E6", 24, 0.14, 2.2, 0.9, 0, False, [0, 1, 0], False))


def horse():
    brown, dark = "#8B5A2B", "#4A2E18"
    legs = [part("Leg%d" % i, "box", dark, (0.14, 0.7, 0.14), (x, 0.35, z))
            for i, (x, z) in enumerate(((-0.25, 0.5), (0.25, 0.5), (-0.25, -0.5), (0.25, -0.5)))]
    crates = [part("Crate%d" % i, "box", "#C8963E", (0.45, 0.4, 0.45), (x, 0.85, -1.9), active=False)
              for i, x in enumerate((-0.25, 0.25))]
    crates.append(part("Crate2", "box", "#B5832F", (0.4, 0.35, 0.4), (0, 1.2, -1.9), active=False))
    write("Horse", "Horse",
          {"name": "Horse",
           "components": [{"type": "Collider", "shape": "box", "center": [0, 0.8, 0], "size": [1.0, 1.6, 1.6],
                           "isTrigger": True},
                          {"type": "Animator", "defaultState": "idle",
                           "states": {"idle": {"kind": "None"},
                                      "eat": {"kind": "ScalePulse", "duration": 1.2, "amount": [0, -0.08, 0.05],
                                              "next": "idle"},
                                      "run": {"kind": "Bob", "duration": 0.4, "loop": True, "amount": [0, 0.06, 0]}},
                           "triggers": {"eat": "eat"},
                           "bools": {"isRunning": {"true": "run", "false": "idle"}}}],
           "children": legs + [
               part("Body", "box", brown, (0.6, 0.55, 1.4), (0, 0.95, 0)),
               part("Neck", "box", brown, (0.3, 0.6, 0.3), (0, 1.35, 0.6), rotation=(-30, 0, 0)),
               part("Head", "box", brown, (0.28, 0.28, 0.55), (0, 1.65, 0.85)),
               part("Mane", "box", dark, (0.08, 0.5, 0.35), (0, 1.45, 0.5)),
               part("Tail", "box", dark, (0.1, 0.5, 0.1), (0, 0.85, -0.75), rotation=(25, 0, 0)),
               {"name": "box", "children": [part("Cart", "box", "#7A5230", (1.1, 0.3, 1.0), (0, 0.5, -1.9)),
                                            part("WheelL", "cylinder", dark, (0.6, 0.1, 0.6), (-0.6, 0.3, -1.9),
                                                 rotation=(0, 0, 90)),
                                            part("WheelR", "cylinder", dark, (0.6, 0.1, 0.6), (0.6, 0.3, -1.9),
                                                 rotation=(0, 0, 90))] + crates}]})


if __name__ == "__main__":
    weapons()
    write("Floor", "Floor", floor())
    ingots()
    effects()
    horse()
