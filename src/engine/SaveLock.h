#pragma once
// An advisory lock that one program holds on a save for as long as it writes to it: flock()
// on the save file itself, so it follows the file and not the name it was given (a hard
// link, a symlink or another path of the same file meets the same lock). A second holder,
// in this process or another, is refused at once; the lock goes with the holder (also when
// the program dies). A save that does not exist yet is created empty to be locked.
//
// The descriptor stays open until the lock goes: a store closes its SQLite connection
// first, since closing any descriptor of the file drops the process's SQLite locks on it.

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
    /// Whether another holder has the existing file `save` locked now (a game playing on it).
    static bool IsHeld(const std::filesystem::path& save);

    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    explicit SaveLock(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor;
};

} // namespace engine
