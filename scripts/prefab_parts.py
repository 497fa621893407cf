"""Building blocks shared by the template generators: mesh parts and the JSON writer."""

import json
import math
import os

import floor_types

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Prefab")


def shape(primitive, color, size):
    return {"type": "MeshShape", "primitive": primitive, "color": color, "size": list(size)}


def part(name, primitive, color, size, position=(0, 0, 0), rotation=None, **extra):
    node = {"name": name, "position": list(position), "components": [shape(primitive, color, size)]}
    if rotation is not None:
        node["rotation"] = list(rotation)
    node.update(extra)
    return node


def write(folder, name, tree):
    """Writes assets/Prefab/<folder>/<name>.json."""
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name + ".json"), "w", encoding="utf-8") as out:
        json.dump(tree, out, indent=1, ensure_ascii=False)
        out.write("\n")


# ---------------------------------------------------------------- camera framing
# The camera controller's constants (CameraMgr) and the main camera's placement
# ("Camera/Main Camera"): the factory is laid out around them, not the other way round.
CAMERA_PITCH = 45.0
CAMERA_YAW = 45.0
CAMERA_FOV = 50.0
VIEW_HEIGHT = 25.2
VIEW_Z = -28.45
# Each floor's viewpoint, from the floor types' description.
VIEWPOINT_X = [t.viewpoint_x for t in floor_types.TYPES]
PAN_X = (-40.0, 4.0)
PAN_Z = (-40.0, -11.0)
FLOOR_OFFSET = 5.0
# Height of a floor's middle, the point a floor's viewpoint should look at.
FLOOR_MIDDLE = 1.5
# Window shapes the ground must fill, as width / height: 19.5:9 and 9:16 phones, 16:9 landscape.
ASPECTS = (9 / 19.5, 9 / 16, 16 / 9)


def camera_axes():
    """Forward, up and right of the camera (pitch about x, then yaw about y; y up, left-handed)."""
    p, y = math.radians(CAMERA_PITCH), math.radians(CAMERA_YAW)
    forward = (math.sin(y) * math.cos(p), -math.sin(p), math.cos(y) * math.cos(p))
    up = (math.sin(y) * math.sin(p), math.cos(p), math.cos(y) * math.sin(p))
    right = (math.cos(y), 0.0, -math.sin(y))
    return forward, up, right


def sight_misses(yaw, first):
    """How far each floor's middle lies off the line its viewpoint looks along, for a floor
    row turned by `yaw` degrees whose floor 0 stands at `first` (x, z)."""
    forward, up, right = camera_axes()
    misses = []
    for i, view_x in enumerate(VIEWPOINT_X):
        x, _, z = rotate_y((-FLOOR_OFFSET * i, 0.0, 0.0), yaw)
        away = (first[0] + x - view_x, FLOOR_MIDDLE - VIEW_HEIGHT, first[1] + z - VIEW_Z)
        misses.append(math.hypot(sum(a * b for a, b in zip(away, up)), sum(a * b for a, b in zip(away, right))))
    return misses


def floor_line():
    """Yaw (degrees) and position of the floor parent so that floor i (5 units apart along
    its -x) lies where viewpoint i looks, as near as a straight row allows: the row whose
    worst floor is nearest its sight line, found by a search that narrows round the best
    row so far (the viewpoints are not evenly spaced, so no row meets them all)."""
    best = (float("inf"), 0.0, 2.0, -11.0)
    span = (8.0, 2.0, 2.0)
    for _ in range(12):
        _, yaw0, x0, z0 = best
        for k in range(-4, 5):
            for m in range(-4, 5):
                for n in range(-4, 5):
                    yaw, x, z = yaw0 + span[0] * k / 4, x0 + span[1] * m / 4, z0 + span[2] * n / 4
                    worst = max(sight_misses(yaw, (x, z)))
                    if worst < best[0]:
                        best = (worst, yaw, x, z)
        span = tuple(v / 2 for v in span)
    _, yaw, x, z = best
    return round(yaw, 3), (round(x, 3), 0.0, round(z, 3))


def rotate_y(offset, yaw):
    """`offset` turned by `yaw` degrees about y, as the engine turns a child's position."""
    a = math.radians(yaw)
    x, y, z = offset
    return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))


def ground_extent(margin=4.0):
    """(min x, max x, min z, max z) of the ground the camera can see from anywhere inside
    its pan limits, in any of ASPECTS, plus a margin."""
    forward, up, right = camera_axes()
    half_v = math.tan(math.radians(CAMERA_FOV) / 2)
    xs, zs = [], []
    for cx in PAN_X:
        for cz in PAN_Z:
            for aspect in ASPECTS:
                for sv in (-1, 1):
                    for sh in (-1, 1):
                        ray = [f + sv * half_v * u + sh * half_v * aspect * r for f, u, r in zip(forward, up, right)]
                        t = VIEW_HEIGHT / -ray[1]
                        xs.append(cx + t * ray[0])
                        zs.append(cz + t * ray[2])
    return min(xs) - margin, max(xs) + margin, min(zs) - margin, max(zs) + margin


# Counters over the factory (a floor's ingots, the furnace's stock): a board turned to face
# the camera, scaled up so that its 0.3-unit text reads at 540 x 960; the renderer draws
# the text itself facing the camera and over everything in front of it.
COUNTER_SCALE = 2.5


def counter_rotation(parent_yaw=0.0):
    """Local rotation of a counter board under a parent turned by `parent_yaw` degrees."""
    return [CAMERA_PITCH, CAMERA_YAW - parent_yaw, 0.0]
