#pragma once
// Where the program finds its assets and keeps its save by default.

#include <filesystem>

class AppPaths {
public:
    /// $XDG_DATA_HOME/forgeyard/save.db, falling back to ~/.local/share/forgeyard/save.db.
    static std::filesystem::path DefaultSavePath();
    /// The source tree's assets folder, fixed at build time.
    static std::filesystem::path DefaultAssetDir();
};
