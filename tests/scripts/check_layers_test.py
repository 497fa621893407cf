#!/usr/bin/env python3
"""The include check (scripts/check-layers.py) on a small tree of layers: each case adds
one file with one include and expects the check to pass or to name that file and include."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")
LAYERS = """engine:
core: engine
camera: core
scene: camera core
app: scene
render: engine app/FrontEnd.h
"""
HEADERS = ["engine/Engine.h", "core/Send.h", "camera/CameraMgr.h", "scene/Minecar.h", "app/FrontEnd.h",
           "app/Program.h", "render/Texture.h"]

# (file added, its include line, the fault expected in the output or None)
CASES = [
    ("core/Util.cpp", '#include "engine/Engine.h"', None),
    ("scene/Tunnel.cpp", '#include "camera/CameraMgr.h"', None),
    ("scene/Tunnel.cpp", '#include "Minecar.h"', None),
    ("core/Util.cpp", '#include <vector>', None),
    ("core/Util.cpp", '#include "nlohmann/json.hpp"', None),
    ("app/Main.cpp", '#include "engine/Engine.h"', None),
    ("render/Window.cpp", '#include "app/FrontEnd.h"', None),
    ("core/Util.cpp", '#include "scene/Minecar.h"', 'src/core/Util.cpp:1: includes "scene/Minecar.h"'),
    ("camera/CameraMgr.cpp", '#include "scene/Minecar.h"', 'src/camera/CameraMgr.cpp:1: includes "scene/Minecar.h"'),
    ("core/Util.h", '  #  include <app/Program.h>', 'src/core/Util.h:1: includes "app/Program.h"'),
    ("core/Util.cpp", '#include "../scene/Minecar.h"', 'src/core/Util.cpp:1: includes "../scene/Minecar.h"'),
    ("engine/Scene.cpp", '#include "core/Send.h"', 'src/engine/Scene.cpp:1: includes "core/Send.h"'),
    ("render/Window.cpp", '#include "app/Program.h"', 'src/render/Window.cpp:1: includes "app/Program.h"'),
    ("render/Window.cpp", '#include "scene/Minecar.h"', 'src/render/Window.cpp:1: includes "scene/Minecar.h"'),
    ("scene/Tunnel.cpp", '#include <random>', "src/scene/Tunnel.cpp:1: includes <random>: the engine's Random"),
    ("audio/Mixer.cpp", '#include "engine/Engine.h"', "src/audio/: the folder is in no layer"),
]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class CheckLayersTest(unittest.TestCase):
    def test_includes_that_run_back_up_are_named(self):
        for added, include, fault in CASES:
            with self.subTest(file=added, include=include), tempfile.TemporaryDirectory() as tree:
                src = os.path.join(tree, "src")
                for header in HEADERS:
                    write(os.path.join(src, header), "#pragma once\n")
                write(os.path.join(src, added), include + "\n")
                write(os.path.join(tree, "layers.txt"), LAYERS)
                run = subprocess.run([sys.executable, SCRIPT, os.path.join(tree, "layers.txt"), src],
                                     capture_output=True, text=True, check=False)
                if fault is None:
                    self.assertEqual(run.returncode, 0, run.stderr)
                else:
                    self.assertEqual(run.returncode, 1, run.stderr)
                    self.assertIn(fault, run.stderr)
                    self.assertEqual(run.stderr.count("\n"), 2, "one fault line and the sum: " + run.stderr)


if __name__ == "__main__":
    unittest.main()
