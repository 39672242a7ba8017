#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace vellmoor {

/// The system calls that folder storage makes, one virtual call each, so that a test can fail any one of them.
/// Each returns what the system call returns and leaves `errno` as it does.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int descriptor, void* buffer, size_t size);
    virtual ssize_t write(int descriptor, const void* buffer, size_t size);
    virtual int fsync(int descriptor);
    virtual int close(int descriptor);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int stat(const char* path, struct ::stat* status);

    /// The system's own calls.
    static FileSystem& system();
};

} // namespace vellmoor
