#!/usr/bin/env python3
"""Checks that every include in src/ points down the layers.

Usage: check-layers.py LAYERS_FILE SOURCE_ROOT

LAYERS_FILE (written by src/CMakeLists.txt) holds one line per layer, "name: below...",
naming the layers right below it and any single headers of a layer above that it may
include ("render: engine app/FrontEnd.h"). A file in SOURCE_ROOT/name/ may include its own
layer's headers, those of every layer below it (following the lines down) and its listed
headers. An include is resolved as the compiler does: a quoted name beside the including
file first, then from SOURCE_ROOT. Includes that resolve outside SOURCE_ROOT (the standard
library, third-party headers) are not checked, but for the few standard headers FORBIDDEN
names. Prints one line per include that runs back up or is forbidden, naming the file, the
line and the include, and exits with 1.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Standard headers no file of src/ includes, with the reason.
FORBIDDEN = {
    "random": "the engine's Random draws every random number (the standard distributions differ between libraries)",
}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")


def read_layers(path):
    """Maps each layer to (the layers right below it, the single headers it may include)."""
    layers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, rest = line.partition(":")
            below = [word for word in rest.split() if "/" not in word]
            headers = {word for word in rest.split() if "/" in word}
            layers[name.strip()] = (below, headers)
    return layers


def reachable(layers, name):
    """The layer itself and every layer below it."""
    seen = set()
    todo = [name]
    while todo:
        layer = todo.pop()
        if layer in seen:
            continue
        seen.add(layer)
        todo.extend(layers.get(layer, ([], set()))[0])
    return seen


def resolve(root, including_dir, kind, name):
    """Path of the included file relative to root, or None when it lies outside root."""
    candidates = [os.path.join(including_dir, name)] if kind == '"' else []
    candidates.append(os.path.join(root, name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            relative = os.path.relpath(os.path.realpath(candidate), os.path.realpath(root))
            return None if relative.startswith("..") else relative.replace(os.sep, "/")
    return None


def check(layers, root):
    faults = []
    for folder in sorted(os.listdir(root)):
        folder_path = os.path.join(root, folder)
        if not os.path.isdir(folder_path):
            continue
        if folder not in layers:
            faults.append("%s/: the folder is in no layer (add it with forgeyard_layer in src/CMakeLists.txt)"
                          % os.path.relpath(folder_path, os.path.dirname(os.path.abspath(root))))
            continue
        allowed = reachable(layers, folder)
        headers = layers[folder][1]
        for directory, _, files in os.walk(folder_path):
            for file_name in sorted(files):
                if file_name.endswith(SOURCE_SUFFIXES):
                    faults.extend(check_file(root, os.path.join(directory, file_name), folder, allowed, headers))
    return faults


def check_file(root, path, layer, allowed, headers):
    faults = []
    shown = os.path.relpath(path, os.path.dirname(os.path.abspath(root)))
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            if match.group(1) == "<" and match.group(2) in FORBIDDEN:
                faults.append('%s:%d: includes <%s>: %s' % (shown, number, match.group(2), FORBIDDEN[match.group(2)]))
                continue
            target = resolve(root, os.path.dirname(path), match.group(1), match.group(2))
            if target is None or "/" not in target:
                continue
            target_layer = target.split("/", 1)[0]
            if target_layer in allowed or target in headers:
                continue
            faults.append('%s:%d: includes "%s": the %s layer may include only %s'
                          % (shown, number, match.group(2), layer, ", ".join(sorted(allowed | headers))))
    return faults


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    faults = check(read_layers(sys.argv[1]), sys.argv[2])
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("%d include(s) run back up the layers" % len(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
