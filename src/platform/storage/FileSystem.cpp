/*
 * Forwards each virtual call to the POSIX function of the same name with no retry, so a caller
 * such as FolderStorage handles EINTR and short transfers itself.
 */
#include "platform/storage/FileSystem.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vellmoor {

int FileSystem::open(const char* path, int flags, mode_t mode) {
    // The leading :: picks the global function; without it the name would find this member and
    // recurse without end.
    return ::open(path, flags, mode);
}
ssize_t FileSystem::read(int descriptor, void* buffer, size_t size) {
    return ::read(descriptor, buffer, size);
}
ssize_t FileSystem::write(int descriptor, const void* buffer, size_t size) {
    return ::write(descriptor, buffer, size);
}
int FileSystem::fsync(int descriptor) {
    return ::fsync(descriptor);
}
int FileSystem::close(int descriptor) {
    return ::close(descriptor);
}
int FileSystem::rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileSystem::unlink(const char* path) {
    return ::unlink(path);
}
int FileSystem::stat(const char* path, struct ::stat* status) {
    return ::stat(path, status);
}

FileSystem& FileSystem::system() {
    static FileSystem calls; // stateless
    return calls;
}

} // namespace vellmoor
