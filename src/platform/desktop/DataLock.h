#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vellmoor {

/// Holds the data folder for one running app, so that a second one does not write the same save.
/// The system lets go of it when the process ends, however it ends.
class DataLock {
public:
    /// Makes the folder if need be. Nothing, and a reason, when it cannot be made or another process holds it. A
    /// read-only folder is no reason: no app can write the save in it.
    [[nodiscard]] static std::optional<DataLock> acquire(const std::filesystem::path& folder, std::string& reason);

    DataLock(DataLock&& other) noexcept;
    DataLock& operator=(DataLock&&) = delete;
    ~DataLock();

private:
    explicit DataLock(int descriptor) : descriptor(descriptor) {}

    int descriptor;
};

} // namespace vellmoor
