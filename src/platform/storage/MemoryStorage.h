#pragma once

#include "runtime/services/Storage.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace vellmoor {

/// Storage in memory, for tests and for hosts that keep nothing. Files hold the same encoded bytes as on a disk, so a
/// test can cut or damage them, and any operation can be made to fail.
class MemoryStorage final : public Storage {
public:
    /// Standing faults, keyed by name; a fault lasts until it is erased.
    struct Faults {
        std::set<std::string, std::less<>> unreadable;           // readObject: an input/output error
        std::map<std::string, WriteOutcome, std::less<>> writes; // Failed or CloseFailed: nothing is written
        std::set<std::string, std::less<>> localErrors;          // local: the platform raises an error
    };
    struct File {
        std::string bytes;
        Milliseconds modified = 0;
    };

    MemoryStorage();
    ~MemoryStorage() override;

    [[nodiscard]] bool exists(std::string_view name) const override;
    [[nodiscard]] std::optional<Milliseconds> modified(std::string_view name) const override;
    bool remove(std::string_view name) override;
    [[nodiscard]] ObjectRead readObject(std::string_view name) override;
    [[nodiscard]] WriteOutcome writeObject(std::string_view name, const StoredObject& object) override;
    [[nodiscard]] WriteOutcome writeBytes(std::string_view name, std::string_view bytes) override;
    [[nodiscard]] LocalObject* local(std::string_view name) override;

    /// As a new launch of the app finds it: local objects hold again what they last persisted. Every local object
    /// handed out before is gone.
    void relaunch();

    Faults faults;
    /// The files, by name. Local objects keep theirs apart, under the same name.
    std::map<std::string, File, std::less<>> files;
    /// What each local object last persisted.
    std::map<std::string, File, std::less<>> persisted;
    /// The time that writes stamp on what they write.
    Milliseconds now = 1'000'000;
    /// Counts every write and persist that changed something.
    int writes = 0;

private:
    class Local;

    std::map<std::string, std::unique_ptr<Local>, std::less<>> locals;
};

} // namespace vellmoor
