#pragma once
// Everything the command line sets, as parsed (before defaults that depend on the mode).

#include "app/PrefsCommand.h"

#include <cstdint>
#include <optional>
#include <string>

struct ProgramOptions {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<float> dt;
    std::string assets;
    std::string save;
    bool memorySave = false;
    std::optional<uint32_t> seed;
    std::string log;
    /// Info lines on stderr too (--verbose); without it only warnings and errors.
    bool verbose = false;
    /// No status line in a headless run (--quiet).
    bool quiet = false;
    bool debugKeys = false;
    std::string script;
    std::string screenshot;
    int fps = 60;
    /// "none" or "test"; empty: the settings asset decides.
    std::string ads;
    std::string events;
    /// Window size in pixels (--window WxH); used for this run only.
    int windowWidth = 540;
    int windowHeight = 960;
    /// The game plays itself through pointer input (--autoplay).
    bool autoplay = false;
    /// The simulate subcommand: its game hours and timeline file (empty: no timeline).
    bool simulate = false;
    double simulateHours = 0.0;
    std::string csv;
    /// simulate --soak: a checker watches the run (see SoakChecker).
    bool soak = false;
    /// Set when the prefs subcommand was given (action non-empty).
    PrefsCommand::Arguments prefs;
};
