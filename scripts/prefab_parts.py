"""Building blocks shared by the template generators: mesh parts and the JSON writer."""

import json
import os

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
