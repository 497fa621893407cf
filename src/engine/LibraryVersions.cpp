/*
 * Passes on SQLite's own version string and joins the three fields of Box2D's b2_version with
 * dots.
 */
#include "engine/LibraryVersions.h"

#include <box2d/b2_common.h>
#include <sqlite3.h>

namespace engine {

std::string LibraryVersions::Sqlite() { return sqlite3_libversion(); }

std::string LibraryVersions::Box2D()
{
    return std::to_string(b2_version.major) + "." + std::to_string(b2_version.minor) + "." +
           std::to_string(b2_version.revision);
}

} // namespace engine
