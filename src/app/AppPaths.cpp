/*
 * Builds the default save and asset paths.
 */
#include "app/AppPaths.h"

#include <cstdlib>

std::filesystem::path AppPaths::DefaultSavePath()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // An empty variable counts as unset.
    if (dataHome != nullptr && dataHome[0] != '\0') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        // Without HOME the path starts at the working directory:
        // "./.local/share/forgeyard/save.db".
        base = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
    }
    return base / "forgeyard" / "save.db";
}

std::filesystem::path AppPaths::DefaultAssetDir() { return FORGEYARD_ASSET_DIR; }
