#!/usr/bin/env python3
"""The generators' reader of the floor types' description (scripts/floor_types.py): the
shipped file names the game's floor types in their order, and a file with a fault stops the
generator naming the file, the field and what is wrong."""
import json
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import floor_types  # noqa: E402

SWORD = {"name": "Sword", "color": "#3C8DFF", "belt": "Belt1", "footprint": [1, 3], "imageOffset": [48.5, 156.9],
         "viewpointX": -15}


def description(**changes):
    """A valid description whose one type is changed by `changes` (None removes a field)."""
    sword = dict(SWORD)
    for key, value in changes.pop("sword", {}).items():
        if value is None:
            del sword[key]
        else:
            sword[key] = value
    base = {"levelsPerWeaponLevel": 5, "belts": [{"name": "Belt1", "color": "#2F3440"}], "types": [sword]}
    base.update(changes)
    return base


# (description or raw text, the fault expected after "FILE: ")
CASES = [
    ("{\"types\": [", "file: not valid JSON"),
    ([], "file: expected an object"),
    (description(levelsPerWeaponLevel=0), "levelsPerWeaponLevel: expected a whole number of at least 1"),
    (description(levelsPerWeaponLevel=True), "levelsPerWeaponLevel: expected a whole number of at least 1"),
    (description(belts=[]), "belts: expected a list of objects"),
    (description(belts=[{"name": "Belt1", "color": "blue"}]), "belts[0].color: expected \"#RRGGBB\""),
    (description(types=[]), "types: expected a list of objects"),
    (description(sword={"belt": "Belt9"}), "types[0].belt: \"Belt9\" is not one of the belts"),
    (description(sword={"footprint": [1]}), "types[0].footprint: expected a list of two"),
    (description(sword={"footprint": [0, 3]}), "types[0].footprint[0]: expected a whole number of at least 1"),
    (description(sword={"imageOffset": ["48", 156.9]}), "types[0].imageOffset[0]: expected a number"),
    (description(sword={"viewpointX": None}), "types[0].viewpointX: missing"),
    (description(sword={"name": ""}), "types[0].name: expected a text"),
]


class FloorTypesTest(unittest.TestCase):
    def test_shipped_description_names_the_game_types_in_order(self):
        with open(os.path.join(ROOT, "src", "core", "GameTypes.h"), encoding="utf-8") as f:
            names = re.search(r"FLOOR_TYPE_NAMES = \{([^}]*)\}", f.read()).group(1)
        enum_names = re.findall(r'"(\w+)"', names)
        self.assertEqual(floor_types.NAMES + ["empty"], enum_names)
        self.assertEqual(floor_types.LEVELS_PER_WEAPON_LEVEL, 5)
        self.assertEqual([b.name for b in floor_types.BELTS], ["Belt1", "Belt", "Belt5"])

    def test_a_fault_names_the_file_and_the_field(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "floortypes.json")
            for content, fault in CASES:
                with self.subTest(fault=fault):
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(content if isinstance(content, str) else json.dumps(content))
                    with self.assertRaises(SystemExit) as stopped:
                        floor_types.load(path)
                    self.assertEqual(str(stopped.exception.code), os.path.relpath(path) + ": " + fault)

    def test_a_missing_file_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "floortypes.json")
            with self.assertRaises(SystemExit) as stopped:
                floor_types.load(path)
            self.assertEqual(str(stopped.exception.code), os.path.relpath(path) + ": file: No such file or directory")


if __name__ == "__main__":
    unittest.main()
