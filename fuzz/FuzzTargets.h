#pragma once
// The fuzz targets: each takes arbitrary bytes and runs one reader of outside input on
// them. A target returns normally for every input; a crash, a hang, a sanitizer report or
// an escaped exception is a fault. The libFuzzer programs and the corpus replay test call
// the same functions, so a saved crash input reproduces in every build.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

using Bytes = std::span<const uint8_t>;

/// The first byte picks one of the nine tables; the rest is its text, loaded as that
/// table's records.
void Tables(Bytes input);
/// Lines "key<TAB>kind<TAB>value" become rows of a save file (any kind text); the game
/// starts on it and plays a few hundred frames headless.
void Save(Bytes input);
/// The input is a script: parsed, and when valid played against a headless game for a
/// bounded number of frames.
void Script(Bytes input);
/// The input is a JSON template or layout: read and instantiated into a running game.
void Template(Bytes input);

struct Target {
    std::string_view name;
    void (*run)(Bytes input);
};

inline constexpr Target TARGETS[] = {
    {"tables", Tables},
    {"save", Save},
    {"script", Script},
    {"template", Template},
};

} // namespace fuzz
