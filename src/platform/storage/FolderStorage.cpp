#include "platform/storage/FolderStorage.h"

#include "platform/storage/ObjectCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>

namespace vellmoor {

namespace {

bool plainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '-' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

/// Whether a failed call lost data: the device failed, or had no room for what it had been given. Other refusals
/// (EINVAL, ENOTSUP, EROFS, ...) say that the call does not apply here.
bool ioError(int error) {
    return error == EIO || error == ENOSPC || error == EDQUOT;
}

} // namespace

/// A local object backed by the file of its name.
class FolderStorage::Local final : public LocalObject {
public:
    Local(FolderStorage& storage, std::string name, StoredObject content)
        : storage(storage), name(std::move(name)), content(std::move(content)) {}

    StoredObject& data() override { return content; }
    std::size_t size() const override { return content.empty() ? 0 : encodeObject(content).size(); }
    void clear() override { content.clear(); }
    PersistOutcome persist() override {
        return storage.writeObject(name, content) == WriteOutcome::Written ? PersistOutcome::Persisted
                                                                           : PersistOutcome::Failed;
    }

private:
    FolderStorage& storage;
    std::string name;
    StoredObject content;
};

FolderStorage::FolderStorage(std::filesystem::path folder, FileSystem& files) : root(std::move(folder)), files(files) {
    std::error_code ignored; // a folder that cannot be made fails every later operation instead
    std::filesystem::create_directories(root, ignored);
}

FolderStorage::~FolderStorage() = default;

std::optional<std::string> FolderStorage::path(std::string_view name) const {
    if (!plainName(name)) return std::nullopt;
    return (root / std::string(name)).string();
}

bool FolderStorage::exists(std::string_view name) const {
    auto file = path(name);
    struct ::stat status {};
    return file && files.stat(file->c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<Milliseconds> FolderStorage::modified(std::string_view name) const {
    auto file = path(name);
    struct ::stat status {};
    if (!file || files.stat(file->c_str(), &status) != 0) return std::nullopt;
    return Milliseconds{status.st_mtim.tv_sec} * 1000 + status.st_mtim.tv_nsec / 1000000;
}

bool FolderStorage::remove(std::string_view name) {
    auto file = path(name);
    if (!file) return false;
    return files.unlink(file->c_str()) == 0 || errno == ENOENT;
}

FolderStorage::Bytes FolderStorage::readBytes(std::string_view name) {
    Bytes result;
    auto file = path(name);
    if (!file) {
        result.failure = ReadFailure::NotFound;
        return result;
    }
    int descriptor = files.open(file->c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (descriptor < 0) {
        result.failure = errno == ENOENT ? ReadFailure::NotFound : ReadFailure::InputOutput;
        return result;
    }
    char buffer[16384];
    for (;;) {
        ssize_t got = files.read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.failure = ReadFailure::InputOutput;
            break;
        }
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    (void)files.close(descriptor); // nothing was written, so nothing is lost
    return result;
}

ObjectRead FolderStorage::readObject(std::string_view name) {
    Bytes read = readBytes(name);
    if (read.failure != ReadFailure::None) return ObjectRead{{}, read.failure};
    return decodeObject(read.bytes);
}

WriteOutcome FolderStorage::writeObject(std::string_view name, const StoredObject& object) {
    return writeBytes(name, encodeObject(object));
}

WriteOutcome FolderStorage::writeBytes(std::string_view name, std::string_view bytes) {
    auto file = path(name);
    if (!file) return WriteOutcome::Failed;
    return replace(*file, bytes);
}

WriteOutcome FolderStorage::replace(const std::string& target, std::string_view bytes) {
    std::string temporary = target + ".new";
    int descriptor = files.open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) return WriteOutcome::Failed;
    auto abandon = [&](WriteOutcome outcome) {
        (void)files.unlink(temporary.c_str());
        return outcome;
    };
    while (!bytes.empty()) {
        ssize_t written = files.write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            (void)files.close(descriptor);
            return abandon(WriteOutcome::Failed);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // A failed sync or close means that the system may have dropped what it was given: the storage is failing.
    if (files.fsync(descriptor) != 0) {
        (void)files.close(descriptor);
        return abandon(WriteOutcome::CloseFailed);
    }
    if (files.close(descriptor) != 0) return abandon(WriteOutcome::CloseFailed);
    if (files.rename(temporary.c_str(), target.c_str()) != 0) return abandon(WriteOutcome::Failed);
    // The new content is in place. Syncing the folder makes the rename itself durable; a file system that cannot sync
    // folders refuses the call, and that is no failure of the storage: only an input/output error is.
    int folder = files.open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder < 0) return ioError(errno) ? WriteOutcome::CloseFailed : WriteOutcome::Written;
    const bool syncFailed = files.fsync(folder) != 0 && ioError(errno);
    const bool closeFailed = files.close(folder) != 0 && ioError(errno);
    return syncFailed || closeFailed ? WriteOutcome::CloseFailed : WriteOutcome::Written;
}

LocalObject* FolderStorage::local(std::string_view name) {
    if (auto found = locals.find(name); found != locals.end()) return found->second.get();
    if (!plainName(name)) return nullptr;
    Bytes read = readBytes(name);
    if (read.failure == ReadFailure::InputOutput) return nullptr;
    StoredObject content;
    if (read.failure == ReadFailure::None) {
        ObjectRead decoded = decodeObject(read.bytes);
        if (decoded.ok()) content = std::move(decoded.object); // damaged content opens empty
    }
    auto made = std::make_unique<Local>(*this, std::string(name), std::move(content));
    LocalObject* object = made.get();
    locals.emplace(std::string(name), std::move(made));
    return object;
}

} // namespace vellmoor
