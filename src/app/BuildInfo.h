#pragma once
// What this program was built from; the source is written by cmake/BuildInfo.cmake at
// every build.

class BuildInfo {
public:
    /// The project version, "0.1.0".
    static const char* Version();
    /// The commit's short hash, with "-modified" when the sources differed from it, or "unknown".
    static const char* Commit();
};
