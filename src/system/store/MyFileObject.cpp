/*
 * Opens, reconciles and writes the two copies of the save. The constructor branches on the marker
 * file: with it, the copies are compared by their counters; without it, they are kept for their
 * counters, imported as older data, or replaced by a fresh store. Legacy and reserve data are
 * merged in afterwards. A later flush raises the counter and rewrites the primary copy alone. Two
 * flags, DENY_FLG and storageFailed, end saving for the rest of the run once set.
 */
#include "system/store/MyFileObject.h"

#include <array>
#include <optional>

namespace vellmoor {

namespace {

constexpr std::string_view primarySuffix = "_prim";
constexpr std::string_view secondarySuffix = "_seco";
constexpr std::string_view markerSuffix = "_master";
constexpr std::string_view errorLogSuffix = "_errorlog";
constexpr std::string_view counterKey = "savelastIterator";
constexpr std::string_view versionKey = "used_mfo_version_no_logx";
constexpr std::string_view legacyImportedKey = "oldSharedObjectDataConvertedFlg";
constexpr std::string_view version = "1.0.5";
constexpr std::string_view one = std::string_view("\0\0\0\1", 4); // the 32-bit integer 1, most significant byte first
constexpr int refreshLag = 5; // a copy that lags by more saves than this is rewritten at opening

std::string_view describe(ReadFailure failure) {
    switch (failure) {
    case ReadFailure::None: return "read";
    case ReadFailure::EndOfData: return "cut short";
    case ReadFailure::InputOutput: return "input/output error";
    case ReadFailure::Damaged: return "damaged";
    case ReadFailure::NotFound: return "not found";
    }
    return "?";
}

StoredObject counterOnly(std::int32_t counter) {
    return StoredObject{{std::string(counterKey), counter}};
}

// A merge, not a replacement: a key in both takes the value of `from`, and a key that only `into`
// has stays.
void copyKeys(const StoredObject& from, StoredObject& into) {
    for (const auto& [key, value] : from) into[key] = value;
}

} // namespace

/// One copy of the store as read at opening.
struct MyFileObject::Copy {
    StoredObject object;
    ReadFailure failure = ReadFailure::NotFound;
    // Stays 0 for a copy without a usable counter, which is how openWithoutMarker() tells the
    // older format from this one.
    std::int32_t counter = 0;
    // Filled in by openWithoutMarker() alone, where copies without a counter can only be ranked by
    // age.
    std::optional<Milliseconds> date;

    [[nodiscard]] bool read() const { return failure == ReadFailure::None; }
};

MyFileObject::MyFileObject(std::string fileName, Storage& storage, Log log)
    : fileName(std::move(fileName)), storage(storage), log(std::move(log)) {
    if (storage.exists(file(markerSuffix)))
        openWithMarker();
    else
        openWithoutMarker();
    // The imports need a store that can be written: importReserves() deletes its files after
    // reading them, so their content has to reach the primary copy through flush().
    if (canSave()) {
        importLegacy();
        importReserves();
    }
}

MyFileObject::Copy MyFileObject::readPrimary() {
    Copy copy;
    ObjectRead read = storage.readObject(file(primarySuffix));
    copy.failure = read.failure;
    if (copy.read()) {
        copy.object = std::move(read.object);
        copy.counter =
            SaveKeys::toInt(copy.object.contains(counterKey) ? &copy.object.find(counterKey)->second : nullptr);
    }
    return copy;
}

MyFileObject::Copy MyFileObject::readSecondary() {
    Copy copy;
    LocalObject* local = storage.local(file(secondarySuffix));
    if (local == nullptr) {
        storageFailed = true;
        copy.failure = ReadFailure::InputOutput;
        return copy;
    }
    // An empty local object counts as no copy at all, so `failure` keeps its initial NotFound.
    if (local->size() == 0) return copy;
    copy.failure = ReadFailure::None;
    copy.object = local->data();
    auto counter = copy.object.find(counterKey);
    copy.counter = SaveKeys::toInt(counter == copy.object.end() ? nullptr : &counter->second);
    return copy;
}

// Moves the object out of `copy`, so choose() must load first and then rewrite the other copy,
// which is written from `data`. A successful load also ends the error state that an earlier
// opening may have recorded.
void MyFileObject::load(Copy& copy) {
    data = std::move(copy.object);
    loaded_iterator = copy.counter;
    deleteErrorLog();
}

void MyFileObject::openWithMarker() {
    Copy primary = readPrimary();
    Copy secondary = readSecondary();
    choose(primary, secondary);
}

void MyFileObject::choose(Copy& primary, Copy& secondary) {
    if (primary.read() && secondary.read()) {
        status = FileStatus::BothRead;
        // Compared wide, so that counters far apart cannot overflow.
        std::int64_t lead = std::int64_t{primary.counter} - secondary.counter;
        // With counters 12 and 6 the lead is 6, more than refreshLag, so the primary is loaded and
        // the secondary rewritten. With 11 and 6 the primary is loaded too, but the secondary
        // stays as it is. Equal counters load the secondary.
        if (lead > 0) {
            load(primary);
            if (lead > refreshLag) (void)writeSecondary();
        } else {
            load(secondary);
            if (-lead > refreshLag) (void)writePrimary();
        }
    } else if (primary.read()) {
        status = FileStatus::PrimaryOnly;
        log("save store: the secondary copy is " + std::string(describe(secondary.failure)) + "; loaded the primary");
        load(primary);
        // readSecondary() sets storageFailed when it gets no local object, and then there is
        // nothing to write to.
        if (!storageFailed) (void)writeSecondary();
    } else if (secondary.read()) {
        status = FileStatus::SecondaryOnly;
        log("save store: the primary copy is " + std::string(describe(primary.failure)) + "; loaded the secondary");
        load(secondary);
        (void)writePrimary();
    } else {
        status = FileStatus::NeitherReadable;
        log("save store: neither copy can be read (primary " + std::string(describe(primary.failure)) + ", secondary " +
            std::string(describe(secondary.failure)) + "); they are left as they are and this run is not saved");
        // Gives the game an object to run on. DENY_FLG makes canSave() false, so no flush can put
        // this nearly empty object over the unreadable copies.
        data = counterOnly(1);
        if (!storageFailed) writeErrorLog();
        DENY_FLG = true;
    }
}

void MyFileObject::openWithoutMarker() {
    Copy primary;
    if (storage.exists(file(primarySuffix))) {
        primary = readPrimary();
        primary.date = storage.modified(file(primarySuffix));
    }
    Copy secondary = readSecondary();
    if (secondary.read()) secondary.date = storage.modified(file(secondarySuffix));

    // Copies that carry a counter were written in this format: only the marker went missing. Keep them.
    bool primaryCounted = primary.read() && primary.counter != 0;
    bool secondaryCounted = secondary.read() && secondary.counter != 0;
    if (primaryCounted || secondaryCounted) {
        log("save store: the marker is missing beside copies with a save counter; kept them");
        // Marking the copy without a counter as damaged sends choose() down its single-copy path,
        // which rewrites that copy at once. Compared as 0 against a counter of 3, it would lag by
        // only 3 and be left stale.
        if (!primaryCounted) primary.failure = ReadFailure::Damaged;
        if (!secondaryCounted) secondary.failure = ReadFailure::Damaged;
        choose(primary, secondary);
        // Written after the copies are settled: if the app ends before this, the next opening
        // comes through here again.
        if (storage.writeBytes(file(markerSuffix), one) == WriteOutcome::CloseFailed) storageFailed = true;
        return;
    }

    Copy* chosen = nullptr;
    bool primaryOld = primary.read();
    bool secondaryOld = secondary.read();
    if (primaryOld && secondaryOld && primary.date && secondary.date) {
        // The later date wins and a tie goes to the secondary. If either date is unknown, the next
        // branch prefers the primary.
        chosen = *primary.date > *secondary.date ? &primary : &secondary;
    } else if (primaryOld) {
        chosen = &primary;
    } else if (secondaryOld) {
        chosen = &secondary;
    }

    // The older copies are already in memory, so initialise() may overwrite their files. The
    // chosen one is then merged over the fresh data and written to both copies.
    bool initialised = initialise();
    if (chosen != nullptr && !storageFailed) {
        copyKeys(chosen->object, data);
        (void)writePrimary();
        (void)writeSecondary();
        status = FileStatus::Imported;
        log("save store: imported a copy of the older format");
    } else if (!initialised) {
        log("save store: could not set up a new store; this run is not saved");
        data = counterOnly(1);
        DENY_FLG = true;
    }
}

// Writes a new store in a fixed order: primary, secondary, marker. As the marker comes last, a
// set-up that is cut short is not mistaken for a finished one at the next start. Returns true only
// if the primary and the marker were written and the storage has not failed.
bool MyFileObject::initialise() {
    status = FileStatus::Initialised;
    if (storageFailed) return false;
    data = counterOnly(1);
    WriteOutcome primary = storage.writeObject(file(primarySuffix), data);
    if (primary == WriteOutcome::CloseFailed) storageFailed = true;
    if (storageFailed) return false;
    if (LocalObject* secondary = storage.local(file(secondarySuffix))) {
        secondary->clear();
        secondary->data() = counterOnly(1);
        (void)secondary->persist();
    } else {
        storageFailed = true;
        return false;
    }
    WriteOutcome marker = storage.writeBytes(file(markerSuffix), one);
    if (marker == WriteOutcome::CloseFailed) storageFailed = true;
    bool ok = primary == WriteOutcome::Written && marker == WriteOutcome::Written && !storageFailed;
    // Both copies hold counter 1, so the first flush writes 2 and wins over the secondary copy.
    loaded_iterator = 1;
    if (ok) deleteErrorLog();
    return ok;
}

// Only CloseFailed ends saving for the run. After any other failed outcome the result is false,
// but the next flush tries again.
bool MyFileObject::writePrimary() {
    data[std::string(versionKey)] = std::string(version);
    WriteOutcome outcome = storage.writeObject(file(primarySuffix), data);
    if (outcome == WriteOutcome::CloseFailed) {
        storageFailed = true;
        log("save store: the storage is failing; nothing more is saved in this run");
    }
    return outcome == WriteOutcome::Written;
}

bool MyFileObject::writeSecondary() {
    LocalObject* secondary = storage.local(file(secondarySuffix));
    if (secondary == nullptr) {
        storageFailed = true;
        return false;
    }
    copyKeys(data, secondary->data());
    return secondary->persist() == PersistOutcome::Persisted;
}

// Leaves a small file behind when neither copy could be read. The next opening that loads a copy
// or sets up a new store deletes it.
void MyFileObject::writeErrorLog() {
    if (storage.writeBytes(file(errorLogSuffix), one) == WriteOutcome::CloseFailed) storageFailed = true;
}

void MyFileObject::deleteErrorLog() {
    if (storage.exists(file(errorLogSuffix))) (void)storage.remove(file(errorLogSuffix));
}

// The legacy store is the local object under the bare file name, without a suffix. It is taken
// over only if its `install` is 1, and only once, because the flag set below is saved with the
// data.
void MyFileObject::importLegacy() {
    LocalObject* legacy = storage.local(fileName);
    if (legacy == nullptr) {
        storageFailed = true;
        return;
    }
    auto imported = data.find(legacyImportedKey);
    if (SaveKeys::toInt(imported == data.end() ? nullptr : &imported->second) != 0) return;
    const StoredObject& old = legacy->data();
    auto install = old.find("install");
    if (SaveKeys::toInt(install == old.end() ? nullptr : &install->second) != 1) return;
    // Legacy values replace those just loaded. The flag is set after the merge so that no old
    // value can undo it, and flush() replaces any counter that came along with its own.
    copyKeys(old, data);
    data[std::string(legacyImportedKey)] = std::int32_t{1};
    status = FileStatus::Imported;
    log("save store: imported the legacy store");
    (void)flush();
}

void MyFileObject::importReserves() {
    struct Reserve {
        std::string name;
        std::optional<StoredObject> object;
        Milliseconds date = 0;
    };
    std::array<Reserve, 2> reserves{Reserve{file("_reserve1")}, Reserve{file("_reserve2")}};
    // Each reserve file found is removed after this one look, readable or not, so it cannot be
    // imported again over newer progress. It takes part in the choice only if both its date and
    // its content could be read.
    for (Reserve& reserve : reserves) {
        if (!storage.exists(reserve.name)) continue;
        std::optional<Milliseconds> date = storage.modified(reserve.name);
        ObjectRead read = storage.readObject(reserve.name);
        if (date && read.ok()) {
            reserve.object = std::move(read.object);
            reserve.date = *date;
        }
        (void)storage.remove(reserve.name);
    }
    Reserve* chosen = nullptr;
    if (reserves[0].object && reserves[1].object) {
        // The later reserve wins; equal dates keep the first.
        chosen = reserves[1].date > reserves[0].date ? &reserves[1] : &reserves[0];
    } else if (reserves[0].object) {
        chosen = &reserves[0];
    } else if (reserves[1].object) {
        chosen = &reserves[1];
    }
    if (chosen == nullptr) return;
    copyKeys(*chosen->object, data);
    status = FileStatus::Imported;
    log("save store: imported a reserve copy");
    (void)flush();
}

bool MyFileObject::flush() {
    if (!canSave()) return false;
    if (liveWriter) liveWriter();
    // Wraps as a 32-bit counter does, rather than overflowing.
    loaded_iterator = static_cast<std::int32_t>(static_cast<std::uint32_t>(loaded_iterator) + 1U);
    // The counter has gone up even if the write below fails: after 7, a failed flush uses 8 and
    // the next one writes 9. Gaps do no harm, since opening only compares which counter is ahead
    // and by how much.
    data[std::string(counterKey)] = loaded_iterator;
    return writePrimary();
}

} // namespace vellmoor
