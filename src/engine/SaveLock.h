#pragma once
// An advisory lock that one program holds on a save for as long as it writes to it: the
// lock file is the save's path with ".lock" appended, locked with flock(). A second holder,
// in this process or another, is refused at once; the lock goes with the holder (also when
// the program dies). The lock file itself stays, empty, beside the save.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SaveLock {
public:
    /// The held lock, or an error text (lock null).
    struct AcquireResult {
        std::unique_ptr<SaveLock> lock;
        std::string error;
    };

    static AcquireResult Acquire(const std::filesystem::path& save);
    static std::filesystem::path LockFileOf(const std::filesystem::path& save);

    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    explicit SaveLock(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor;
};

} // namespace engine
