#pragma once

#include "platform/storage/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <stdexcept>

namespace vellmoor {

/// The system's calls, of which the chosen one, counted from when it is armed, fails: it returns an error as a
/// failing disk would, or throws to stand for the process dying at that point. A failing write writes half first.
/// Apart from that, the whole disk can be made full (every write fails with ENOSPC) or read-only (every call that
/// would change it fails with EROFS), or its file system one that cannot sync folders (fsync of a folder fails with
/// `folderSyncError`), for as long as `trouble` says.
class FailingFileSystem final : public FileSystem {
public:
    enum class Mode { fail, crash };
    enum class Trouble { none, full, readOnly, noFolderSync };
    struct Crash : std::runtime_error {
        Crash() : std::runtime_error("crash") {}
    };

    void arm(int call, Mode how) {
        failAt = call;
        mode = how;
        calls = 0;
        fired = false;
    }

    int open(const char* path, int flags, mode_t mode) override {
        if (trouble == Trouble::readOnly && (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0)
            return refuse(EROFS);
        if (due()) return -1;
        const int descriptor = FileSystem::open(path, flags, mode);
        if (descriptor >= 0 && (flags & O_DIRECTORY) != 0) folders.insert(descriptor);
        return descriptor;
    }
    ssize_t read(int descriptor, void* buffer, size_t size) override {
        return due() ? -1 : FileSystem::read(descriptor, buffer, size);
    }
    ssize_t write(int descriptor, const void* buffer, size_t size) override {
        if (trouble == Trouble::full) return refuse(ENOSPC);
        if (!due()) return FileSystem::write(descriptor, buffer, size);
        (void)FileSystem::write(descriptor, buffer, size / 2);
        return -1;
    }
    int fsync(int descriptor) override {
        if (trouble == Trouble::noFolderSync && folders.count(descriptor) != 0) return refuse(folderSyncError);
        return due() ? -1 : FileSystem::fsync(descriptor);
    }
    int close(int descriptor) override {
        folders.erase(descriptor);
        if (!due()) return FileSystem::close(descriptor);
        (void)FileSystem::close(descriptor); // the descriptor is gone either way, as on Linux
        return -1;
    }
    int rename(const char* from, const char* to) override {
        if (trouble == Trouble::readOnly) return refuse(EROFS);
        return due() ? -1 : FileSystem::rename(from, to);
    }
    int unlink(const char* path) override {
        if (trouble == Trouble::readOnly) return refuse(EROFS);
        return due() ? -1 : FileSystem::unlink(path);
    }

    int calls = 0;
    bool fired = false;
    Trouble trouble = Trouble::none;
    /// What a folder sync fails with under `noFolderSync`.
    int folderSyncError = EINVAL;
    /// Calls that the trouble refused.
    int refused = 0;

private:
    int refuse(int error) {
        ++refused;
        errno = error;
        return -1;
    }
    bool due() {
        if (failAt == 0 || ++calls != failAt) return false;
        fired = true;
        if (mode == Mode::crash) throw Crash();
        errno = EIO;
        return true;
    }

    int failAt = 0;
    Mode mode = Mode::fail;
    std::set<int> folders; // open descriptors of folders
};

} // namespace vellmoor
