#pragma once

#include "runtime/services/Storage.h"
#include "system/store/SaveKeys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vellmoor {

/// The app's save store: a key/value object, `data`, that the game reads and changes in memory and writes out with
/// `flush`. Two copies, each with a save counter, survive a write that is cut short: a primary file rewritten at every
/// flush and a secondary local object refreshed at opening; the later readable one is loaded. Opening also imports,
/// once, what older formats left on the device. Opening happens in the constructor; nothing is ever shown.
class MyFileObject {
public:
    using Log = std::function<void(std::string_view)>;

    /// How the opening went.
    enum class FileStatus {
        BothRead,
        NeitherReadable, // saving is refused until the app ends; the copies are left untouched
        PrimaryOnly,
        SecondaryOnly,
        Initialised,
        Imported, // older data was imported
    };

    /// Opens the store `fileName`: every file and local object of the store is named after it.
    MyFileObject(std::string fileName, Storage& storage, Log log);
    MyFileObject(const MyFileObject&) = delete;
    MyFileObject& operator=(const MyFileObject&) = delete;

    /// The live keys. Vectors in it are the very objects that the next flush writes.
    StoredObject data;

    /// Typed access to `data`.
    [[nodiscard]] SaveKeys& keys() { return saveKeys; }

    /// Writes `data` to the primary copy. False when saving is refused or the write failed; the copy on the device is
    /// then the one that the last successful flush wrote.
    bool flush();

    /// Called by every flush that writes, before it writes: it puts into `data` what the game holds live rather than
    /// in the save (the power and the clock), so that no copy pairs a purchase or a claim with the power from before
    /// it, or a credited absence with the clock from before it. It must not flush.
    void setLiveWriter(std::function<void()> writer) { liveWriter = std::move(writer); }

    [[nodiscard]] FileStatus fileStatus() const { return status; }
    /// The save counter of the last write, or of the copy that was loaded.
    /// False once saving is refused or the storage has failed: every flush then returns false until the app ends.
    [[nodiscard]] bool canSave() const { return !DENY_FLG && !storageFailed; }

private:
    struct Copy;

    void openWithMarker();
    void openWithoutMarker();
    void choose(Copy& primary, Copy& secondary);
    void importLegacy();
    void importReserves();
    [[nodiscard]] Copy readPrimary();
    [[nodiscard]] Copy readSecondary();
    void load(Copy& copy);
    bool writePrimary();
    bool writeSecondary();
    bool initialise();
    void writeErrorLog();
    void deleteErrorLog();
    [[nodiscard]] std::string file(std::string_view suffix) const { return fileName + std::string(suffix); }

    std::string fileName;
    Storage& storage;
    Log log;
    std::function<void()> liveWriter;
    SaveKeys saveKeys{data};

    std::int32_t loaded_iterator = 0;
    bool DENY_FLG = false;
    bool storageFailed = false;
    FileStatus status = FileStatus::Initialised;
};

} // namespace vellmoor
