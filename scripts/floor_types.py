"""The floor types' description, assets/refdata/floortypes.json, as the generators read it.

The game reads the same file (src/refdata/RefFloorType). A type's place in "types" is its
FloorType value, its floor's id and the floor's position in the row. A fault in the file
stops the generator with the file, the field and what is wrong.
"""

import collections
import json
import os
import re
import sys

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "refdata", "floortypes.json")

Belt = collections.namedtuple("Belt", "name color")
FloorType = collections.namedtuple("FloorType", "name color belt columns rows image_offset viewpoint_x")

COLOR = re.compile(r"#[0-9A-Fa-f]{6}")


def fail(field, problem):
    sys.exit("%s: %s: %s" % (os.path.relpath(PATH), field, problem))


def whole(value, field, least):
    if not isinstance(value, int) or isinstance(value, bool) or value < least:
        fail(field, "expected a whole number of at least %d" % least)
    return value


def number(value, field):
    if not isinstance(value, (int, float)) or isinstance(value, bool):
        fail(field, "expected a number")
    return value


def text(entry, key, field):
    value = entry.get(key)
    if not isinstance(value, str) or not value:
        fail(field + "." + key, "expected a text")
    return value


def color(entry, field):
    value = text(entry, "color", field)
    if not COLOR.fullmatch(value):
        fail(field + ".color", "expected \"#RRGGBB\"")
    return value


def pair(entry, key, field, read):
    value = entry.get(key)
    if not isinstance(value, list) or len(value) != 2:
        fail(field + "." + key, "expected a list of two")
    return tuple(read(v, "%s.%s[%d]" % (field, key, i)) for i, v in enumerate(value))


def objects(description, key):
    value = description.get(key)
    if not isinstance(value, list) or not value or not all(isinstance(e, dict) for e in value):
        fail(key, "expected a list of objects")
    return value


def read_belts(description):
    belts = [Belt(text(e, "name", "belts[%d]" % i), color(e, "belts[%d]" % i))
             for i, e in enumerate(objects(description, "belts"))]
    return belts


def read_types(description, belt_names):
    types = []
    for i, entry in enumerate(objects(description, "types")):
        field = "types[%d]" % i
        belt = text(entry, "belt", field)
        if belt not in belt_names:
            fail(field + ".belt", "\"%s\" is not one of the belts" % belt)
        columns, rows = pair(entry, "footprint", field, lambda v, f: whole(v, f, 1))
        types.append(FloorType(text(entry, "name", field), color(entry, field), belt, columns, rows,
                               pair(entry, "imageOffset", field, number),
                               number(entry.get("viewpointX"), field + ".viewpointX")))
    return types


def load():
    try:
        with open(PATH, encoding="utf-8") as f:
            description = json.load(f)
    except (OSError, ValueError) as error:
        fail("file", str(error))
    if not isinstance(description, dict):
        fail("file", "expected an object")
    belts = read_belts(description)
    types = read_types(description, {b.name for b in belts})
    return whole(description.get("levelsPerWeaponLevel"), "levelsPerWeaponLevel", 1), belts, types


LEVELS_PER_WEAPON_LEVEL, BELTS, TYPES = load()
NAMES = [t.name for t in TYPES]
