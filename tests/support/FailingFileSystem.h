#pragma once

#include "platform/storage/FileSystem.h"

#include <cerrno>
#include <stdexcept>

namespace vellmoor {

/// The system's calls, of which the chosen one, counted from when it is armed, fails: it returns an error as a
/// failing disk would, or throws to stand for the process dying at that point. A failing write writes half first.
class FailingFileSystem final : public FileSystem {
public:
    enum class Mode { fail, crash };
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
        return due() ? -1 : FileSystem::open(path, flags, mode);
    }
    ssize_t read(int descriptor, void* buffer, size_t size) override {
        return due() ? -1 : FileSystem::read(descriptor, buffer, size);
    }
    ssize_t write(int descriptor, const void* buffer, size_t size) override {
        if (!due()) return FileSystem::write(descriptor, buffer, size);
        (void)FileSystem::write(descriptor, buffer, size / 2);
        return -1;
    }
    int fsync(int descriptor) override { return due() ? -1 : FileSystem::fsync(descriptor); }
    int close(int descriptor) override {
        if (!due()) return FileSystem::close(descriptor);
        (void)FileSystem::close(descriptor); // the descriptor is gone either way, as on Linux
        return -1;
    }
    int rename(const char* from, const char* to) override { return due() ? -1 : FileSystem::rename(from, to); }
    int unlink(const char* path) override { return due() ? -1 : FileSystem::unlink(path); }

    int calls = 0;
    bool fired = false;

private:
    bool due() {
        if (failAt == 0 || ++calls != failAt) return false;
        fired = true;
        if (mode == Mode::crash) throw Crash();
        errno = EIO;
        return true;
    }

    int failAt = 0;
    Mode mode = Mode::fail;
};

} // namespace vellmoor
