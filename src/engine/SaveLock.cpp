/*
 * Lets one user at a time hold a preference file, through flock on the file itself. Acquire gives
 * back either the lock object or a message, and IsHeld only probes. The lock goes with the file
 * and not its path, so another link to it meets the same lock.
 */
#include "engine/SaveLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

SaveLock::AcquireResult SaveLock::Acquire(const std::filesystem::path& save)
{
    // Read-only: the lock needs no write access, and an existing file is never changed here.
    int descriptor = open(save.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return {nullptr, "Cannot lock preference file \"" + save.string() + "\": " + std::strerror(errno)};
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Kept first, as close may change errno.
        const int failure = errno;
        close(descriptor);
        if (failure == EWOULDBLOCK) {
            return {nullptr, "Cannot use preference file \"" + save.string() +
                                 "\": another game or prefs command is using it (under this or another name); "
                                 "end that one first"};
        }
        return {nullptr, "Cannot lock preference file \"" + save.string() + "\": " + std::strerror(failure)};
    }
    return {std::unique_ptr<SaveLock>(new SaveLock(descriptor)), {}};
}

bool SaveLock::IsHeld(const std::filesystem::path& save)
{
    // No O_CREAT here: probing a missing file creates nothing and reports it as not held.
    int descriptor = open(save.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // A shared lock is refused while Acquire's exclusive one is held, yet probes do not refuse one
    // another.
    const bool held = flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(descriptor);
    return held;
}

// Closing the descriptor releases the lock.
SaveLock::~SaveLock() { close(m_descriptor); }

} // namespace engine
