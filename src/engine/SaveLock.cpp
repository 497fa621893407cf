#include "engine/SaveLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::filesystem::path SaveLock::LockFileOf(const std::filesystem::path& save)
{
    std::filesystem::path lock = save;
    lock += ".lock";
    return lock;
}

SaveLock::AcquireResult SaveLock::Acquire(const std::filesystem::path& save)
{
    const std::filesystem::path file = LockFileOf(save);
    int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return {nullptr, "Cannot lock preference file \"" + save.string() + "\": cannot open \"" + file.string() +
                             "\": " + std::strerror(errno)};
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int failure = errno;
        close(descriptor);
        if (failure == EWOULDBLOCK) {
            return {nullptr, "Cannot use preference file \"" + save.string() +
                                 "\": another game or prefs command is using it; end that one first"};
        }
        return {nullptr, "Cannot lock preference file \"" + save.string() + "\": " + std::strerror(failure)};
    }
    return {std::unique_ptr<SaveLock>(new SaveLock(descriptor)), {}};
}

SaveLock::~SaveLock() { close(m_descriptor); }

} // namespace engine
