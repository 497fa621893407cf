#pragma once
// The versions of the libraries the engine runs with, as loaded (not as compiled against).

#include <string>

namespace engine {

class LibraryVersions {
public:
    /// "3.40.1"
    static std::string Sqlite();
    /// "2.4.1"
    static std::string Box2D();
};

} // namespace engine
