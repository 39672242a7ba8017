#pragma once

#include "platform/storage/FileSystem.h"
#include "runtime/services/Storage.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace vellmoor {

/// Storage in one folder of the disk. Every write goes to a temporary file that is synced and then renamed over the
/// old one, with the folder synced after, so that a write cut short by a crash or a power loss leaves either the old
/// file or the new one. Each local object is a file of its name in the same folder, in the same encoding.
class FolderStorage final : public Storage {
public:
    /// Creates the folder when it is missing.
    explicit FolderStorage(std::filesystem::path folder, FileSystem& files = FileSystem::system());
    ~FolderStorage() override;

    [[nodiscard]] bool exists(std::string_view name) const override;
    [[nodiscard]] std::optional<Milliseconds> modified(std::string_view name) const override;
    bool remove(std::string_view name) override;
    [[nodiscard]] ObjectRead readObject(std::string_view name) override;
    [[nodiscard]] WriteOutcome writeObject(std::string_view name, const StoredObject& object) override;
    [[nodiscard]] WriteOutcome writeBytes(std::string_view name, std::string_view bytes) override;
    [[nodiscard]] LocalObject* local(std::string_view name) override;

    [[nodiscard]] const std::filesystem::path& folder() const { return root; }

private:
    class Local;
    struct Bytes {
        std::string bytes;
        ReadFailure failure = ReadFailure::None;
    };

    [[nodiscard]] std::optional<std::string> path(std::string_view name) const;
    [[nodiscard]] Bytes readBytes(std::string_view name);
    WriteOutcome replace(const std::string& target, std::string_view bytes);

    std::filesystem::path root;
    FileSystem& files;
    std::map<std::string, std::unique_ptr<Local>, std::less<>> locals;
};

} // namespace vellmoor
