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
Description = collections.namedtuple("Description", "levels_per_weapon_level belts types")

COLOR = re.compile(r"#[0-9A-Fa-f]{6}")


class Fault(Exception):
    """A field of the description that does not read: (field, what is wrong)."""


def whole(value, field, least):
    if not isinstance(value, int) or isinstance(value, bool) or value < least:
        raise Fault(field, "expected a whole number of at least %d" % least)
    return value


def number(value, field):
    if not isinstance(value, (int, float)) or isinstance(value, bool):
        raise Fault(field, "expected a number")
    return value


def member(entry, key, field):
    if key not in entry:
        raise Fault(field, "missing")
    return entry[key]


def text(entry, key, field):
    value = member(entry, key, field + "." + key)
    if not isinstance(value, str) or not value:
        raise Fault(field + "." + key, "expected a text")
    return value


def color(entry, field):
    value = text(entry, "color", field)
    if not COLOR.fullmatch(value):
        raise Fault(field + ".color", "expected \"#RRGGBB\"")
    return value


def pair(entry, key, field, read):
    value = member(entry, key, field + "." + key)
    if not isinstance(value, list) or len(value) != 2:
        raise Fault(field + "." + key, "expected a list of two")
    return tuple(read(v, "%s.%s[%d]" % (field, key, i)) for i, v in enumerate(value))


def objects(description, key):
    value = member(description, key, key)
    if not isinstance(value, list) or not value or not all(isinstance(e, dict) for e in value):
        raise Fault(key, "expected a list of objects")
    return value


def read_type(entry, field, belt_names):
    belt = text(entry, "belt", field)
    if belt not in belt_names:
        raise Fault(field + ".belt", "\"%s\" is not one of the belts" % belt)
    columns, rows = pair(entry, "footprint", field, lambda v, f: whole(v, f, 1))
    return FloorType(text(entry, "name", field), color(entry, field), belt, columns, rows,
                     pair(entry, "imageOffset", field, number),
                     number(member(entry, "viewpointX", field + ".viewpointX"), field + ".viewpointX"))


def read(description):
    if not isinstance(description, dict):
        raise Fault("file", "expected an object")
    levels = whole(member(description, "levelsPerWeaponLevel", "levelsPerWeaponLevel"), "levelsPerWeaponLevel", 1)
    belts = [Belt(text(e, "name", "belts[%d]" % i), color(e, "belts[%d]" % i))
             for i, e in enumerate(objects(description, "belts"))]
    names = {b.name for b in belts}
    types = [read_type(e, "types[%d]" % i, names) for i, e in enumerate(objects(description, "types"))]
    return Description(levels, belts, types)


def load(path=PATH):
    """The description in `path`; exits naming the file, the field and the fault."""
    shown = os.path.relpath(path)
    try:
        with open(path, encoding="utf-8") as f:
            description = json.load(f)
    except OSError as error:
        sys.exit("%s: file: %s" % (shown, error.strerror))
    except ValueError:
        sys.exit("%s: file: not valid JSON" % shown)
    try:
        return read(description)
    except Fault as fault:
        sys.exit("%s: %s: %s" % (shown, fault.args[0], fault.args[1]))


LEVELS_PER_WEAPON_LEVEL, BELTS, TYPES = load()
NAMES = [t.name for t in TYPES]
