#pragma once
// One parsed line of a script file. Which fields are used depends on the type.

#include "engine/VectorMath.h"

#include <string>

enum class ScriptCommandType { Wait, Frames, Key, Down, Move, Up, Click, Drag, Screenshot, Prefs, Log, Shown };

struct ScriptCommand {
    ScriptCommandType type = ScriptCommandType::Frames;
    /// Line number in the file, from 1.
    int line = 0;
    /// Wait: game seconds.
    double seconds = 0.0;
    /// Frames: frame count.
    long long frames = 0;
    /// Down, Move, Up: window pixels.
    engine::Vec2 point{0.0f};
    /// Key: key name; Click, Drag: scene path; Screenshot: file; Log: marker text;
    /// Shown: the part of an object name to look for.
    std::string text;
    /// Drag: the scene path where the pointer is released.
    std::string target;
};
