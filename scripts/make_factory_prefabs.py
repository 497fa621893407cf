#!/usr/bin/env python3
"""Writes the templates of the mine-to-furnace half of the production chain: the factory
"Factory/Factory_1" (floor parent, horse line, ore lines, melting pot, minecar fleet,
tunnels, unloading trigger) and the raw ore pieces "RowOre/Ore1".."Ore8".
Run from the repository root; it overwrites those files under assets/Prefab.

World layout (y up; the camera looks down the +x+z diagonal from z about -28):
  floors 5 apart along the floor parent's -x from about (2.6, -11.4), the row turned 3 degrees
  so that each floor lies where the camera's viewpoint for it looks (prefab_parts.floor_line);
  the furnace east of floor 0 at (8.5, 0, -9);
  the minecar loop between x 10 and 25, z -4 (mine side) to -7, unloading at its west end;
  the mine's rock north of the loop, tunnels at x 15.5, 18, 20.5;
  the ground covers all the camera sees from anywhere inside its pan limits."""

import floor_types
from prefab_parts import CAMERA_YAW, COUNTER_SCALE, FLOOR_OFFSET, counter_rotation, floor_line, ground_extent, part, rotate_y, shape, write

ROCK = "#6E6259"
ROCK_DARK = "#3B332D"
RAIL = "#2E2E33"
SLEEPER = "#4A3A2C"
IRON = "#7A7F87"
CART_ORANGE = "#D9822B"
ORE = "#A5432A"
ORE_DARK = "#7E2F1E"
BRICK = "#9C3B2B"
GLOW = "#FF8C1A"
GROUND = "#8A7F6A"
MINER_SHIRT = "#1E90FF"
MINER_VEST = "#C6FF3D"
MINER_SKIN = "#F0C08F"
HELMET = "#FFD21F"
LAMP = "#FFF7C2"
FOUNDATION = "#B3A893"
FOUNDATION_LINE = "#978B75"

FLOOR_YAW, FLOOR_PARENT = floor_line()
FLOOR_COUNT = len(floor_types.TYPES)
# A floor's ingot trigger, in the floor's space (the floor template's trigger volume).
FLOOR_INTAKE = (0.0, 0.6, 3.0)

FURNACE = (8.5, 0.0, -9.0)
POT_LOCAL = (0.0, 2.4, 0.0)
SPAWN_LOCAL = (-1.5, -1.8, 1.0)  # in the pot's space: world (7.0, 0.6, -8.0)
ORE_LINE_LANE_Z = -4.8  # ingots run behind the floors' intakes, then turn in

TRACK_TOP_Z = -4.0
TRACK_BOTTOM_Z = -7.0
TRACK_WEST_X = 11.0
TRACK_EAST_X = 24.0
CART_WAIT_X = 16.0
CART_SPACING = 1.5
CART_COUNT = 4  # the fleet's max level 20 over 4 steps reaches four carts
UNLOAD_POINT = (10.2, 0.5, -5.5)
# Heights of the carts' load labels above the track, alternating from cart to cart.
LABEL_LOW = 2.4
LABEL_HIGH = 3.6

TUNNEL_X = [15.5, 18.0, 20.5]
# Miners are drawn larger than life so they read at the camera's distance.
MINER_SCALE = 1.6
# A floor's footprint (the floor template's base), which covers its foundation once built.
FLOOR_BASE = (4.6, 7.0)
MINE_FACE_Z = -1.0
OUT_Z = -1.6
WORK_Z = 1.6


def node(name, position=(0, 0, 0), children=None, components=None, **extra):
    result = {"name": name, "position": list(position)}
    if components:
        result["components"] = components
    if children:
        result["children"] = children
    result.update(extra)
    return result


def floor_point(index, local=(0.0, 0.0, 0.0)):
    """World position of a point given in the space of floor `index`."""
    return add(FLOOR_PARENT, rotate_y(add((-FLOOR_OFFSET * index, 0.0, 0.0), local), FLOOR_YAW))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def ore_piece(index):
    """A rough lump: a rust-red box with a darker chip, each of the eight a little different."""
    s = 0.22 + 0.02 * (index % 3)
    return node("Ore%d" % index, components=[shape("box", ORE, (s, s * 0.8, s * 0.9))], children=[
        part("Chip", "box", ORE_DARK, (s * 0.5, s * 0.4, s * 0.5), (s * 0.25, s * 0.3, -s * 0.1),
             rotation=(0, 15 * index, 20))])


def horse_line():
    """A flat loop past the floors' horse stops (local z -4.5 of each floor), both ends at the
    east; it runs along the floor row, turned with it."""
    stops = ((4.0, 0.5, -4.5), (-25.0, 0.5, -4.5), (-26.0, 0.5, -5.7), (-25.0, 0.5, -6.9), (4.0, 0.5, -6.9),
             (5.0, 0.5, -5.7))
    points = [list(floor_point(0, local)) for local in stops]
    return node("HorseLine", components=[{"type": "SplinePath", "points": points, "closed": True}],
                children=[part("Road", "box", "#A08E6E", (32.0, 0.05, 3.2), floor_point(0, (-10.5, 0.02, -5.7)),
                               rotation=(0, FLOOR_YAW, 0))])


def foundations():
    """A plain slab at each floor spot, so the ore lines of floors not yet built lead to a
    building site; it lies wholly inside the floor's base, which hides it once built."""
    slabs = []
    for i in range(FLOOR_COUNT):
        width, depth = FLOOR_BASE[0] - 0.2, FLOOR_BASE[1] - 0.2
        slabs.append(node("Foundation%d" % i, floor_point(i), rotation=[0, FLOOR_YAW, 0],
                          components=[shape("box", FOUNDATION, (width, 0.1, depth))],
                          children=[part("Seam%d" % k, "box", FOUNDATION_LINE, (width - 0.6, 0.11, 0.08),
                                         (0.0, 0.0, z)) for k, z in enumerate((-depth / 4, 0.0, depth / 4))]))
    return node("Foundations", children=slabs)


def spawn_world():
    return add(add(FURNACE, POT_LOCAL), SPAWN_LOCAL)


def ore_lines():
    """One line per floor index, from the floor's intake (fraction 0) to the furnace (fraction 1)."""
    spawn = spawn_world()
    lines = []
    for i in range(FLOOR_COUNT):
        intake = floor_point(i, FLOOR_INTAKE)
        points = [list(intake), [intake[0], intake[1], ORE_LINE_LANE_Z], [spawn[0] - 1.5, spawn[1], ORE_LINE_LANE_Z],
                  list(spawn)]
        length = abs(spawn[0] - 1.5 - intake[0])
        lines.append(node("Line%d" % i, components=[{"type": "SplinePath", "points": points, "smooth": False}],
                          children=[part("Chute", "box", IRON, (length, 0.06, 0.5),
                                         ((intake[0] + spawn[0] - 1.5) / 2, 0.3, ORE_LINE_LANE_Z))]))
    return node("OreLine", children=lines)


def melting_pot():
    ui = node("UI", (0.0, 1.6, 1.4), rotation=counter_rotation(), scale=[COUNTER_SCALE] * 3, children=[
        node("imgBG", components=[shape("box", "#222222", (1.2, 0.5, 0.05))], children=[
            node("txtNum", (0.0, 0.08, -0.06), components=[
                {"type": "TextMesh", "text": "0", "color": "#FFFFFF", "size": 0.3}]),
            node("imgProgress", (0.0, -0.17, -0.06), components=[
                {"type": "UIRect", "size": [1.0, 0.1]},
                {"type": "Image", "color": GLOW, "fillAmount": 0},
                shape("box", GLOW, (1.0, 0.08, 0.02))])])])
    pot = node("Pot", components=[shape("cylinder", GLOW, (1.6, 0.4, 1.6))], children=[
        part("Rim", "cylinder", "#5A2A1E", (1.9, 0.2, 1.9), (0, -0.15, 0)),
        node("SpawnPos", SPAWN_LOCAL),
        node("Melt", children=[node("Smoke", (0.0, 0.6, 0.0), components=[
            {"type": "ParticleSystem", "color": "#9A9A9A", "count": 12, "size": 0.3, "speed": 0.8,
             "lifetime": 1.5, "duration": 1.0, "loop": True, "gravity": [0, 0.6, 0], "playOnAwake": False}])]),
        ui])
    intake = node("InPos", (0.0, 2.7, 0.0), children=[
        node("In%d" % i, (x, 0.0, 0.9)) for i, x in enumerate((-0.5, 0.0, 0.5))])
    return node("Melting pot", FURNACE, children=[
        part("Body", "box", BRICK, (2.6, 2.4, 2.6), (0, 1.2, 0)),
        part("Band", "box", "#7A2C20", (2.7, 0.25, 2.7), (0, 2.2, 0)),
        part("Mouth", "box", GLOW, (1.0, 0.6, 0.1), (-0.6, 0.6, 1.31)),
        part("Chimney", "cylinder", BRICK, (0.6, 2.0, 0.6), (0.9, 3.4, -0.9)),
        node("Melt", POT_LOCAL, children=[pot]),
        intake,
        node("EndPos", (0.0, 2.4, -0.3)),
        part("Hopper", "box", IRON, (1.6, 0.3, 0.6), (0.0, 2.55, 0.9))])


def cart_track(index):
    """The loop one cart follows, starting and ending at its waiting point at the mine.
    Followed backward: west along the mine side, round the unloading point, east, back."""
    wait = [CART_WAIT_X + CART_SPACING * index, 0.0, TRACK_TOP_Z]
    mid_z = (TRACK_TOP_Z + TRACK_BOTTOM_Z) / 2
    points = [wait, [TRACK_EAST_X, 0.0, TRACK_TOP_Z], [TRACK_EAST_X + 1.2, 0.0, mid_z],
              [TRACK_EAST_X, 0.0, TRACK_BOTTOM_Z], [TRACK_WEST_X, 0.0, TRACK_BOTTOM_Z],
              [TRACK_WEST_X - 1.2, 0.0, mid_z], [TRACK_WEST_X, 0.0, TRACK_TOP_Z]]
    return node("Track", components=[{"type": "SplinePath", "points": points, "closed": True}])


def minecar(index):
    pieces = [part("Piece%d" % i, "box", ORE, (0.22, 0.18, 0.22), (-0.36 + 0.18 * i, 0.0, 0.08 * (i % 2)),
                   rotation=(0, 20 * i, 0), active=False) for i in range(5)]
    body = node("Tramcar", components=[
        {"type": "SplineFollower", "direction": "backward", "startPercent": 1.0, "speed": 0.0},
        {"type": "Animator", "defaultState": "MinecarShow", "states": {
            "MinecarShow": {"kind": "grow", "duration": 0.4, "amount": 0.2, "next": "Idle",
                            "events": [{"time": 0.35, "name": "ShowUI"}]},
            "Idle": {"kind": "none"}}},
        {"type": "AnimationEvent"},
        {"type": "Collider", "shape": "box", "center": [0, 0.5, 0], "size": [1.2, 1.0, 1.0], "isTrigger": True}],
        children=[
            part("Bucket", "box", CART_ORANGE, (1.1, 0.55, 0.8), (0, 0.55, 0)),
            part("Rim", "box", IRON, (1.2, 0.08, 0.9), (0, 0.85, 0)),
            part("Chassis", "box", IRON, (1.0, 0.15, 0.7), (0, 0.22, 0)),
            part("WheelFL", "cylinder", RAIL, (0.3, 0.08, 0.3), (0.35, 0.15, 0.42), rotation=(90, 0, 0)),
            part("WheelFR", "cylinder", RAIL, (0.3, 0.08, 0.3), (0.35, 0.15, -0.42), rotation=(90, 0, 0)),
            part("WheelBL", "cylinder", RAIL, (0.3, 0.08, 0.3), (-0.35, 0.15, 0.42), rotation=(90, 0, 0)),
            part("WheelBR", "cylinder", RAIL, (0.3, 0.08, 0.3), (-0.35, 0.15, -0.42), rotation=(90, 0, 0)),
            node("Gem", (0.0, 0.85, 0.0), children=pieces)])
    # Neighbouring carts' labels sit at two heights so that the large labels never overlap.
    label_height = LABEL_LOW if index % 2 == 0 else LABEL_HIGH
    capacity = node("capacity", (0.0, label_height, 0.0), rotation=[0, CAMERA_YAW, 0], children=[
        node("imgBG", components=[shape("box", "#222222", (1.7, 1.0, 0.05))], children=[
            node("imgProgressBG", (0.0, -0.32, -0.03), components=[shape("box", "#555555", (1.6, 0.22, 0.02))],
                 children=[node("imgProgress", (0.0, 0.0, -0.01), components=[
                     {"type": "UIRect", "size": [1.6, 0.22]},
                     {"type": "Image", "color": CART_ORANGE, "fillAmount": 0},
                     shape("box", CART_ORANGE, (1.58, 0.2, 0.02))])]),
            # Well in front of the board: the text faces the camera, which looks down on it.
            node("txtProgress", (0.0, 0.12, -0.4), components=[
                {"type": "TextMesh", "text": "0%", "color": "#FFFFFF", "size": 0.7}])])])
    return node("Minecar%d" % index, children=[cart_track(index), body, capacity], active=index == 0)


def rails():
    mid_z = (TRACK_TOP_Z + TRACK_BOTTOM_Z) / 2
    length = TRACK_EAST_X - TRACK_WEST_X
    mid_x = (TRACK_EAST_X + TRACK_WEST_X) / 2
    pieces = []
    for name, z in (("Top", TRACK_TOP_Z), ("Bottom", TRACK_BOTTOM_Z)):
        pieces.append(part(name + "Bed", "box", SLEEPER, (length, 0.06, 0.9), (mid_x, 0.03, z)))
        pieces.append(part(name + "RailL", "box", RAIL, (length, 0.1, 0.08), (mid_x, 0.1, z + 0.3)))
        pieces.append(part(name + "RailR", "box", RAIL, (length, 0.1, 0.08), (mid_x, 0.1, z - 0.3)))
    for name, x in (("West", TRACK_WEST_X - 0.9), ("East", TRACK_EAST_X + 0.9)):
        pieces.append(part(name + "Bed", "box", SLEEPER, (1.2, 0.06, 3.6), (x, 0.03, mid_z)))
        pieces.append(part(name + "Rail", "box", RAIL, (0.9, 0.1, 3.4), (x, 0.1, mid_z)))
    return node("Rails", children=pieces)


def miner_pack():
    gems = [part("Piece%d" % i, "box", ORE, (0.14, 0.12, 0.14), (-0.15 + 0.1 * (i % 4), 0.12 * (i // 4), 0.0),
                 active=False) for i in range(8)]
    return node("Pack", (0.0, 0.75, -0.3), components=[
        shape("box", "#6B4A2B", (0.5, 0.4, 0.25)),
        {"type": "Collider", "shape": "box", "size": [0.5, 0.4, 0.25]}],
        children=[node("Gem", (0.0, 0.3, 0.0), children=gems)])


def tunnel(index):
    x = TUNNEL_X[index]
    miner = node("Miners", (x, 0.0, WORK_Z), scale=[MINER_SCALE] * 3, components=[
        {"type": "Animator", "defaultState": "idle", "states": {
            "idle": {"kind": "none"},
            "run": {"kind": "scalePulse", "duration": 0.35, "loop": True, "amount": [0.0, 0.08, 0.0]}}}],
        children=[
            part("Legs", "box", "#3A3A48", (0.35, 0.5, 0.25), (0, 0.25, 0)),
            part("Body", "capsule", MINER_SHIRT, (0.45, 0.6, 0.3), (0, 0.8, 0)),
            part("Vest", "box", MINER_VEST, (0.47, 0.1, 0.32), (0, 0.85, 0)),
            part("Head", "sphere", MINER_SKIN, (0.3, 0.3, 0.3), (0, 1.3, 0)),
            part("Helmet", "sphere", HELMET, (0.36, 0.2, 0.36), (0, 1.42, 0)),
            part("Lamp", "sphere", LAMP, (0.1, 0.1, 0.06), (0, 1.44, 0.17)),
            part("Pick", "box", IRON, (0.06, 0.06, 0.6), (0.3, 0.8, 0.2), rotation=(30, 0, 0)),
            miner_pack()])
    return node("Tunnel%d" % index, children=[
        miner,
        node("Sparks", (x, 0.9, MINE_FACE_Z - 0.2), components=[
            {"type": "ParticleSystem", "color": "#FFD24A", "count": 8, "size": 0.08, "speed": 1.8,
             "lifetime": 0.4, "duration": 0.5, "loop": True, "gravity": [0, -3, 0], "playOnAwake": False}]),
        node("WorkPos", (x, 0.0, WORK_Z)),
        node("OutPos", (x, 0.0, OUT_Z)),
        part("Mouth", "box", ROCK_DARK, (1.6, 2.6, 0.1), (x, 1.3, MINE_FACE_Z - 0.01)),
        part("Beam", "box", "#6B4A2B", (1.9, 0.2, 0.25), (x, 2.7, MINE_FACE_Z - 0.05))])


def mine_rock():
    """The rock face north of the track; the tunnels' digging spots lie inside it."""
    cx = (TUNNEL_X[0] + TUNNEL_X[-1]) / 2
    return node("Mine", children=[
        part("Rock", "box", ROCK, (10.0, 3.2, 5.0), (cx, 1.6, MINE_FACE_Z + 2.5)),
        part("RockTop", "box", "#7E7166", (8.5, 1.2, 4.0), (cx + 0.3, 3.6, MINE_FACE_Z + 2.8)),
        part("Boulder", "sphere", "#5E544C", (1.6, 1.2, 1.4), (cx - 5.6, 0.5, MINE_FACE_Z + 0.6))])


def ground():
    min_x, max_x, min_z, max_z = ground_extent()
    return part("Ground", "plane", GROUND, (max_x - min_x, 1.0, max_z - min_z),
                ((min_x + max_x) / 2, -0.01, (min_z + max_z) / 2))


def factory():
    unload = node("UnloadPoint", UNLOAD_POINT, tag="Send", components=[
        {"type": "Collider", "shape": "box", "size": [2.4, 2.0, 2.4], "isTrigger": True}],
        children=[part("Chute", "box", IRON, (1.2, 0.1, 2.0), (-0.6, 1.6, -1.6), rotation=(20, 0, 0))])
    return node("Factory_1", children=[
        ground(),
        foundations(),
        node("Floor", FLOOR_PARENT, rotation=[0, FLOOR_YAW, 0]),
        horse_line(),
        ore_lines(),
        melting_pot(),
        node("Tramcar", children=[minecar(i) for i in range(CART_COUNT)]),
        rails(),
        node("Tunnel", children=[tunnel(i) for i in range(len(TUNNEL_X))]),
        mine_rock(),
        unload])


def main():
    write("Factory", "Factory_1", factory())
    for i in range(1, 9):
        write("RowOre", "Ore%d" % i, ore_piece(i))


if __name__ == "__main__":
    main()
