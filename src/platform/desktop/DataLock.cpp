#include "platform/desktop/DataLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace vellmoor {

std::optional<DataLock> DataLock::acquire(const std::filesystem::path& folder, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        reason = "cannot make the data folder " + folder.string() + ": " + error.message();
        return std::nullopt;
    }
    const auto file = folder / "lock";
    int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0 && (errno == EROFS || errno == EACCES)) {
        // A folder that cannot be written holds a save that no app can change: the game plays it unsaved. A lock
        // that an app took while the folder was still writable is honoured all the same.
        descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0 && errno == ENOENT) return DataLock(-1);
    }
    if (descriptor < 0) {
        reason = "cannot open " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        ::close(descriptor);
        reason = cause == EWOULDBLOCK ? "Vellmoor is already running with the data folder " + folder.string()
                                      : "cannot lock " + file.string() + ": " + std::strerror(cause);
        return std::nullopt;
    }
    return DataLock(descriptor);
}

DataLock::DataLock(DataLock&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

DataLock::~DataLock() {
    if (descriptor >= 0) ::close(descriptor);
}

} // namespace vellmoor
