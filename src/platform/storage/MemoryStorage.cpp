/*
 * Keeps files and local objects in maps, encoded as ObjectCodec writes them, and checks the
 * standing faults before it touches them. A local object lives on two levels: its live content,
 * which the app edits through data(), and the bytes that persist() last copied into the persisted
 * map. Only those bytes outlast a relaunch.
 */
#include "platform/storage/MemoryStorage.h"

#include "platform/storage/ObjectCodec.h"

namespace vellmoor {

class MemoryStorage::Local final : public LocalObject {
public:
    Local(MemoryStorage& storage, std::string name, StoredObject content)
        : storage(storage), name(std::move(name)), content(std::move(content)) {}

    StoredObject& data() override { return content; }
    std::size_t size() const override { return content.empty() ? 0 : encodeObject(content).size(); }
    void clear() override { content.clear(); }
    PersistOutcome persist() override {
        // A write fault of either kind makes persist fail here, and the bytes persisted earlier
        // stay as they were.
        if (storage.faults.writes.contains(name)) return PersistOutcome::Failed;
        storage.persisted[name] = File{encodeObject(content), storage.now};
        ++storage.writes;
        return PersistOutcome::Persisted;
    }

private:
    MemoryStorage& storage;
    std::string name;
    StoredObject content;
};

MemoryStorage::MemoryStorage() = default;
MemoryStorage::~MemoryStorage() = default;

bool MemoryStorage::exists(std::string_view name) const {
    return files.contains(name);
}

std::optional<Milliseconds> MemoryStorage::modified(std::string_view name) const {
    // A file of this name takes precedence over what a local object persisted under it.
    if (auto file = files.find(name); file != files.end()) return file->second.modified;
    if (auto file = persisted.find(name); file != persisted.end()) return file->second.modified;
    return std::nullopt;
}

bool MemoryStorage::remove(std::string_view name) {
    if (auto file = files.find(name); file != files.end()) files.erase(file);
    // Removing a name that has no file counts as success, as in FolderStorage.
    return true;
}

ObjectRead MemoryStorage::readObject(std::string_view name) {
    if (faults.unreadable.contains(name)) return ObjectRead{{}, ReadFailure::InputOutput};
    auto file = files.find(name);
    if (file == files.end()) return ObjectRead{{}, ReadFailure::NotFound};
    return decodeObject(file->second.bytes);
}

WriteOutcome MemoryStorage::writeObject(std::string_view name, const StoredObject& object) {
    return writeBytes(name, encodeObject(object));
}

WriteOutcome MemoryStorage::writeBytes(std::string_view name, std::string_view bytes) {
    // The fault's own outcome goes back to the caller, and neither the file nor the count changes.
    if (auto fault = faults.writes.find(name); fault != faults.writes.end()) return fault->second;
    files[std::string(name)] = File{std::string(bytes), now};
    ++writes;
    return WriteOutcome::Written;
}

LocalObject* MemoryStorage::local(std::string_view name) {
    // Checked before the map, so the fault also hides an object that was opened earlier.
    if (faults.localErrors.contains(name)) return nullptr;
    if (auto found = locals.find(name); found != locals.end()) return found->second.get();
    StoredObject content;
    if (auto file = persisted.find(name); file != persisted.end()) {
        ObjectRead read = decodeObject(file->second.bytes);
        // Bytes that do not decode open as an empty object rather than failing the call.
        if (read.ok()) content = std::move(read.object);
    }
    auto made = std::make_unique<Local>(*this, std::string(name), std::move(content));
    // The map owns the object; the pointer stays valid as other names are added, until relaunch
    // clears the map.
    LocalObject* object = made.get();
    locals.emplace(std::string(name), std::move(made));
    return object;
}

void MemoryStorage::relaunch() {
    locals.clear();
}

} // namespace vellmoor
