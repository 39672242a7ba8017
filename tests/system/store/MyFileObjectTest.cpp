/*
 * Checks which stored copy the store loads at an opening, and what a flush leaves for the next
 * one. A save has a primary copy, rewritten by each successful flush, and a secondary copy,
 * brought up to date only at an opening; a counter in both tells which is newer, and a marker file
 * tells that the device was set up. The fixture plants these pieces in memory, injects faults and
 * reopens the store on the same storage. The last two tests damage each byte of the primary copy
 * and fail each system call of a flush, accepting only a whole save.
 */
#include "system/store/MyFileObject.h"

#include "platform/storage/FolderStorage.h"
#include "platform/storage/MemoryStorage.h"
#include "platform/storage/ObjectCodec.h"
#include "support/FailingFileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vellmoor {
namespace {

// The length is given because the text starts with a zero byte: built from the pointer alone, the
// string would end there and be empty. The marker and the error log are both expected to hold
// exactly this.
const std::string one("\0\0\0\1", 4);

StoredObject counted(std::int32_t counter, const char* from) {
    return StoredObject{{"savelastIterator", counter}, {"from", from}};
}

std::int32_t counterOf(const StoredObject& object) {
    auto found = object.find("savelastIterator");
    return found == object.end() ? -1 : *found->second.as<std::int32_t>();
}

/// A device's storage in memory, and launches of the app's store on it.
class SaveStore : public ::testing::Test {
protected:
    // Starts the app again on the same storage. The old store is closed first, the log then covers
    // this opening only, and faults set beforehand still apply while it opens. A reference that an
    // earlier call returned is dead after this.
    MyFileObject& open() {
        store.reset();
        storage.relaunch();
        lines.clear();
        store = std::make_unique<MyFileObject>("dova", storage,
                                               [this](std::string_view line) { lines.emplace_back(line); });
        return *store;
    }

    /// A device with nothing stored.
    void wipe() {
        store.reset();
        storage.relaunch();
        storage.files.clear();
        storage.persisted.clear();
        storage.faults = {};
    }

    void plantPrimary(const StoredObject& object) { storage.files["dova_prim"] = {encodeObject(object), storage.now}; }
    void plantSecondary(const StoredObject& object) {
        storage.persisted["dova_seco"] = {encodeObject(object), storage.now};
    }
    void plantMarker() { storage.files["dova_master"] = {one, storage.now}; }

    std::optional<StoredObject> primary() {
        // Asked first, since the [] below would create an empty file entry and change what the
        // store finds later.
        if (!storage.files.contains("dova_prim")) return std::nullopt;
        return decodeObject(storage.files["dova_prim"].bytes).object;
    }
    std::optional<StoredObject> secondary() {
        if (!storage.persisted.contains("dova_seco")) return std::nullopt;
        return decodeObject(storage.persisted["dova_seco"].bytes).object;
    }
    bool logged(std::string_view part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    MemoryStorage storage;
    std::unique_ptr<MyFileObject> store;
    std::vector<std::string> lines;
};

TEST_F(SaveStore, AFirstStartWritesBothCopiesAndTheMarkerAndItsFirstSaveLoadsAgain) {
    MyFileObject& first = open();
    EXPECT_EQ(first.fileStatus(), MyFileObject::FileStatus::Initialised);
    EXPECT_EQ(first.data, (StoredObject{{"savelastIterator", std::int32_t{1}}}));
    EXPECT_EQ(first.keys().get(IntKey::ini), 0);
    EXPECT_EQ(storage.files["dova_master"].bytes, one);
    EXPECT_EQ(primary(), (StoredObject{{"savelastIterator", std::int32_t{1}}}));
    EXPECT_EQ(secondary(), (StoredObject{{"savelastIterator", std::int32_t{1}}}));

    first.keys().writeFirstRun(1.7e12);
    ASSERT_TRUE(first.flush());
    // The flush raises the counter from 1 to 2 before it writes, and so the primary copy outranks
    // the secondary at the next start.
    EXPECT_EQ(counterOf(*primary()), 2);
    EXPECT_EQ(primary()->at("used_mfo_version_no_logx"), StoredValue("1.0.5"));
    EXPECT_EQ(counterOf(*secondary()), 1); // a flush never touches the secondary copy

    // The one save made so far is what the next start loads, not the empty secondary copy.
    MyFileObject& second = open();
    EXPECT_EQ(second.keys().get(IntKey::ini), 1);
    EXPECT_EQ(second.keys().get(DoubleKey::timer), 1.7e12);
    ASSERT_TRUE(second.flush());
    EXPECT_EQ(counterOf(*primary()), 3);
}

TEST_F(SaveStore, TheCopyWithTheHigherCounterIsLoadedAndALaggingOneRefreshed) {
    struct Case {
        int primary;   // -1: no file
        int secondary; // -1: holds nothing
        const char* loaded;
        int primaryAfter;
        int secondaryAfter;
        MyFileObject::FileStatus status;
    };
    using enum MyFileObject::FileStatus;
    // The higher counter wins and a tie goes to the secondary copy. A primary that is behind or
    // missing is rewritten at once, as 5 against 12 becomes 12. A secondary may trail by up to 5:
    // at 20 against 15 it stays, at 20 against 14 it is brought to 20. A missing one is filled
    // from the other.
    const Case cases[] = {
        {20, 14, "prim", 20, 20, BothRead}, {20, 15, "prim", 20, 15, BothRead},      {9, 9, "seco", 9, 9, BothRead},
        {5, 12, "seco", 12, 12, BothRead},  {-1, 30, "seco", 30, 30, SecondaryOnly}, {7, -1, "prim", 7, 7, PrimaryOnly},
    };
    for (const Case& test : cases) {
        wipe();
        plantMarker();
        if (test.primary >= 0) plantPrimary(counted(test.primary, "prim"));
        if (test.secondary >= 0) plantSecondary(counted(test.secondary, "seco"));
        MyFileObject& opened = open();
        std::string label = std::to_string(test.primary) + " / " + std::to_string(test.secondary);
        EXPECT_EQ(opened.fileStatus(), test.status) << label;
        EXPECT_EQ(opened.data.at("from"), StoredValue(test.loaded)) << label;
        EXPECT_EQ(counterOf(*primary()), test.primaryAfter) << label;
        EXPECT_EQ(counterOf(*secondary()), test.secondaryAfter) << label;
        ASSERT_TRUE(opened.flush()) << label;
        // The next number follows the higher of the two: 5 and 12 give 13, so the new save
        // outranks both copies.
        EXPECT_EQ(counterOf(*primary()), std::max(test.primary, test.secondary) + 1) << label;
    }
}

TEST_F(SaveStore, WhenNeitherCopyCanBeReadBothAreLeftAloneAndNothingIsSaved) {
    struct Case {
        const char* label;
        std::optional<std::string> primaryBytes;
        bool unreadable;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"cut", encodeObject(counted(4, "prim")).substr(0, 30), false},
        {"garbage", std::string("not an object"), false},
        {"input/output error", encodeObject(counted(4, "prim")), true},
    };
    for (const Case& test : cases) {
        wipe();
        plantMarker();
        if (test.primaryBytes) storage.files["dova_prim"] = {*test.primaryBytes, 5};
        if (test.unreadable) storage.faults.unreadable.insert("dova_prim");
        // This copy decodes, but it has no counter, so it does not count as readable.
        storage.persisted["dova_seco"] = {encodeObject({}), 5};
        // Compared after the opening and a refused flush: a copy that cannot be read now may be
        // readable later, and overwriting it would lose the game.
        auto filesBefore = storage.files;
        auto persistedBefore = storage.persisted;

        MyFileObject& opened = open();
        EXPECT_EQ(opened.fileStatus(), MyFileObject::FileStatus::NeitherReadable) << test.label;
        EXPECT_EQ(opened.data, (StoredObject{{"savelastIterator", std::int32_t{1}}})) << test.label;
        EXPECT_TRUE(logged("neither copy")) << test.label;
        opened.keys().writeFirstRun(1.0);
        EXPECT_FALSE(opened.flush()) << test.label;
        EXPECT_FALSE(opened.canSave()) << test.label;

        EXPECT_EQ(storage.files.at("dova_errorlog").bytes, one) << test.label;
        // Removed so that the remaining files can be compared one for one; the equal count also
        // shows that no primary was created in the "missing" case.
        storage.files.erase("dova_errorlog");
        EXPECT_EQ(storage.files.size(), filesBefore.size()) << test.label;
        for (const auto& [name, file] : filesBefore) EXPECT_EQ(storage.files.at(name).bytes, file.bytes) << name;
        EXPECT_EQ(storage.persisted.at("dova_seco").bytes, persistedBefore.at("dova_seco").bytes) << test.label;
    }

    // A start that can read a copy again loads it and drops the error log.
    storage.faults.unreadable.clear();
    // The loop removed the log that its last case wrote, so one is planted again. That case's
    // primary, with counter 4, is still there and can now be read.
    storage.files["dova_errorlog"] = {one, 5};
    EXPECT_EQ(open().fileStatus(), MyFileObject::FileStatus::PrimaryOnly);
    EXPECT_FALSE(storage.exists("dova_errorlog"));
}

TEST_F(SaveStore, FailedWritesReportFalseAndAFailingStorageStopsSaving) {
    open().keys().writeFirstRun(1.0);
    ASSERT_TRUE(store->flush()); // counter 2

    storage.faults.writes["dova_prim"] = WriteOutcome::Failed;
    // A failed flush still uses up a number: 3 is lost here, and the retry writes 4.
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(counterOf(*primary()), 2);
    storage.faults.writes.clear();
    EXPECT_TRUE(store->flush()); // tried again, one higher
    EXPECT_EQ(counterOf(*primary()), 4);

    // A failed close weighs more than a failed write: this store refuses to flush again, even with
    // the fault gone.
    storage.faults.writes["dova_prim"] = WriteOutcome::CloseFailed;
    EXPECT_FALSE(store->flush());
    storage.faults.writes.clear();
    EXPECT_FALSE(store->flush()); // until the app ends
    EXPECT_FALSE(store->canSave());
    EXPECT_EQ(counterOf(*primary()), 4);

    // The local object store failing at opening: a readable primary still loads, but nothing is saved.
    storage.faults.localErrors.insert("dova_seco");
    MyFileObject& failing = open();
    EXPECT_EQ(failing.fileStatus(), MyFileObject::FileStatus::PrimaryOnly);
    EXPECT_EQ(failing.keys().get(IntKey::ini), 1);
    EXPECT_FALSE(failing.flush());
    storage.files.erase("dova_prim");
    EXPECT_EQ(open().fileStatus(), MyFileObject::FileStatus::NeitherReadable);
    EXPECT_FALSE(storage.exists("dova_errorlog"));
}

// The counters decide here, not the marker: a copy that has one belongs to a store already set up.
// Taking the lost marker for a first start would replace the game with an empty one.
TEST_F(SaveStore, AMissingMarkerNeverWipesCopiesThatCarryACounter) {
    StoredObject saved = counted(8, "prim");
    saved["shoji_point"] = 5.0e9;
    plantPrimary(saved);
    plantSecondary(counted(3, "seco"));
    MyFileObject& opened = open();
    EXPECT_EQ(opened.fileStatus(), MyFileObject::FileStatus::BothRead);
    EXPECT_EQ(opened.keys().get(DoubleKey::shoji_point), 5.0e9);
    EXPECT_EQ(storage.files["dova_master"].bytes, one);
    EXPECT_TRUE(logged("marker"));
}

TEST_F(SaveStore, ASetUpThatCannotWriteRefusesSavingUnlessItImportedAGame) {
    storage.faults.writes["dova_master"] = WriteOutcome::Failed;
    MyFileObject& fresh = open();
    EXPECT_EQ(fresh.data, (StoredObject{{"savelastIterator", std::int32_t{1}}}));
    EXPECT_FALSE(fresh.canSave());
    EXPECT_FALSE(fresh.flush());

    // An older game imported while the marker cannot be written: it is saved, and the next start keeps it.
    wipe();
    storage.faults.writes["dova_master"] = WriteOutcome::Failed;
    // No counter, which makes it an older game to import. The flush below gives the primary copy a
    // counter, and by that the next start knows it in spite of the missing marker, which it then
    // writes.
    storage.files["dova_prim"] = {encodeObject({{"shoji_point", 64.0}}), 5};
    MyFileObject& imported = open();
    EXPECT_EQ(imported.fileStatus(), MyFileObject::FileStatus::Imported);
    EXPECT_TRUE(imported.flush());
    storage.faults.writes.clear();
    MyFileObject& next = open();
    EXPECT_EQ(next.keys().get(DoubleKey::shoji_point), 64.0);
    EXPECT_EQ(storage.files["dova_master"].bytes, one);
}

TEST_F(SaveStore, OlderCopiesWithoutCounterAreImportedTheLaterFirst) {
    struct Case {
        bool primary;
        bool secondary;
        Milliseconds primaryDate;
        Milliseconds secondaryDate;
        const char* imported;
    };
    // The later date wins and equal dates go to the secondary copy, as with equal counters.
    const Case cases[] = {
        {true, false, 10, 0, "prim"}, {false, true, 0, 10, "seco"}, {true, true, 20, 10, "prim"},
        {true, true, 10, 20, "seco"}, {true, true, 10, 10, "seco"},
    };
    for (const Case& test : cases) {
        wipe();
        if (test.primary)
            storage.files["dova_prim"] = {encodeObject({{"from", "prim"}, {"lv", std::vector<std::int32_t>(16, 3)}}),
                                          test.primaryDate};
        if (test.secondary) storage.persisted["dova_seco"] = {encodeObject({{"from", "seco"}}), test.secondaryDate};
        MyFileObject& opened = open();
        EXPECT_EQ(opened.fileStatus(), MyFileObject::FileStatus::Imported);
        EXPECT_EQ(opened.data.at("from"), StoredValue(test.imported));
        // Both copies take the imported game, so the one that lost is overwritten and cannot come
        // back at a later start.
        EXPECT_EQ(primary()->at("from"), StoredValue(test.imported));
        EXPECT_EQ(secondary()->at("from"), StoredValue(test.imported));
        EXPECT_EQ(storage.files["dova_master"].bytes, one);
        ASSERT_TRUE(opened.flush());
        EXPECT_EQ(open().data.at("from"), StoredValue(test.imported)); // the import stands at the next start
    }
}

TEST_F(SaveStore, TheLegacyStoreIsImportedOnceWhenItHoldsAGame) {
    // `install` is what shows that the legacy store holds a game; without it, as in the last part,
    // its points are ignored.
    storage.persisted["dova"] = {encodeObject({{"install", std::int32_t{1}}, {"shoji_point", 77.0}}), 5};
    MyFileObject& first = open();
    EXPECT_EQ(first.fileStatus(), MyFileObject::FileStatus::Imported);
    EXPECT_EQ(first.keys().get(DoubleKey::shoji_point), 77.0);
    EXPECT_EQ(primary()->at("oldSharedObjectDataConvertedFlg"), StoredValue(std::int32_t{1}));

    first.keys().set(DoubleKey::shoji_point, 500.0);
    ASSERT_TRUE(first.flush());
    MyFileObject& second = open();
    EXPECT_EQ(second.keys().get(DoubleKey::shoji_point), 500.0);
    EXPECT_TRUE(storage.persisted.contains("dova")); // left as it was

    wipe();
    storage.persisted["dova"] = {encodeObject({{"shoji_point", 77.0}}), 5}; // no install: no game in it
    EXPECT_FALSE(open().data.contains("shoji_point"));
}

TEST_F(SaveStore, ReserveFilesAreReadOnceTheLaterFirstAndDeleted) {
    struct Case {
        std::optional<Milliseconds> first; // nothing: unreadable
        std::optional<Milliseconds> second;
        const char* imported;
    };
    // Equal dates go to the first reserve file here, the opposite of the two copies. Damaged files
    // are deleted as well, even when neither gives a game.
    const Case cases[] = {{100, 200, "2"},
                          {200, 100, "1"},
                          {100, 100, "1"},
                          {std::nullopt, 100, "2"},
                          {std::nullopt, std::nullopt, nullptr}};
    for (const Case& test : cases) {
        wipe();
        storage.files["dova_reserve1"] = {test.first ? encodeObject({{"from", "1"}}) : "damaged",
                                          test.first.value_or(1)};
        storage.files["dova_reserve2"] = {test.second ? encodeObject({{"from", "2"}}) : "damaged",
                                          test.second.value_or(1)};
        MyFileObject& opened = open();
        if (test.imported) {
            EXPECT_EQ(opened.data.at("from"), StoredValue(test.imported));
            EXPECT_EQ(primary()->at("from"), StoredValue(test.imported));
        } else {
            EXPECT_FALSE(opened.data.contains("from"));
        }
        EXPECT_FALSE(storage.exists("dova_reserve1"));
        EXPECT_FALSE(storage.exists("dova_reserve2"));
    }
}

// A store of a game played for a while: the secondary copy holds an earlier save, the primary the latest.
struct PlayedStore {
    StoredObject earlier;
    StoredObject latest;
};

// Traced through: the first start stores counter 1 in both copies and seven flushes take the
// primary to 8. That gap is over 5, so the second start brings the secondary to 8 too, and
// `earlier` is that state. One more flush makes 9, which is `latest` and is in the primary alone.
// `relaunch` runs after each start, with no store open; the folder test passes one that does
// nothing.
PlayedStore play(Storage& storage, const std::function<void()>& relaunch) {
    PlayedStore saves;
    auto ignore = [](std::string_view) {};
    {
        MyFileObject store("dova", storage, ignore);
        store.keys().writeFirstRun(1.7e12);
        for (int i = 0; i < 7; ++i) {
            store.keys().vector(IntVectorKey::lv)[1] = i;
            EXPECT_TRUE(store.flush());
        }
    }
    relaunch();
    {
        MyFileObject store("dova", storage, ignore); // refreshes the secondary copy, 6 saves behind
        saves.earlier = store.data;
        store.keys().set(DoubleKey::shoji_point, 12345.5);
        store.keys().vector(IntVectorKey::lv)[2] = 40;
        EXPECT_TRUE(store.flush());
        saves.latest = store.data;
    }
    relaunch();
    return saves;
}

// Every cut and every flipped byte of the primary copy: the next start loads a whole earlier save.
TEST_F(SaveStore, ADamagedPrimaryCopyAlwaysReopensToAWholeSave) {
    PlayedStore saves = play(storage, [this] { storage.relaunch(); });
    ASSERT_NE(saves.earlier, saves.latest);
    // Opening may rewrite either copy, so each damage starts again from these contents.
    const auto files = storage.files;
    const auto persisted = storage.persisted;
    const std::string bytes = files.at("dova_prim").bytes;
    ASSERT_EQ(open().data, saves.latest);

    auto reopen = [&](const std::string& damaged, const std::string& what) {
        store.reset();
        storage.files = files;
        storage.persisted = persisted;
        storage.files["dova_prim"].bytes = damaged;
        const StoredObject& loaded = open().data;
        // Losing the primary falls back to the secondary, one save older. A mix of the two, or an
        // empty game, fails here.
        EXPECT_TRUE(loaded == saves.earlier || loaded == saves.latest) << what;
        EXPECT_TRUE(store->canSave()) << what;
    };
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        reopen(bytes.substr(0, at), "cut at " + std::to_string(at));
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        reopen(flipped, "flipped at " + std::to_string(at));
    }
}

// Every system call of a flush on a real folder, failing or dying in turn: the next start loads a whole save, the
// one before the flush or the one it wrote, and a flush that said it saved did.
TEST(SaveStoreOnDisk, AFailingFlushAlwaysReopensToAWholeSave) {
    int faults = 0;
    for (auto mode : {FailingFileSystem::Mode::fail, FailingFileSystem::Mode::crash}) {
        // No upper bound is set: each pass moves the fault one call further, and the loop ends
        // when the flush finishes before reaching it.
        for (int call = 1;; ++call) {
            TempFolder folder;
            PlayedStore saves;
            {
                FolderStorage storage(folder.path);
                saves = play(storage, [] {});
            }
            FailingFileSystem files;
            bool flushed = false;
            StoredObject attempted;
            {
                FolderStorage storage(folder.path, files);
                MyFileObject store("dova", storage, [](std::string_view) {});
                EXPECT_EQ(store.data, saves.latest);
                store.keys().set(DoubleKey::shoji_point, 999.0);
                store.keys().vector(IntVectorKey::kaihouFlg)[3] = 1;
                // Armed after the opening and the changes, so that the fault falls in the flush.
                files.arm(call, mode);
                try {
                    flushed = store.flush();
                } catch (const FailingFileSystem::Crash&) {
                }
                // Read after the flush, which raises the counter in memory even when it fails; a
                // copy from before would not match a save that did land.
                attempted = store.data;
            }
            bool fired = files.fired;
            FolderStorage storage(folder.path);
            MyFileObject reopened("dova", storage, [](std::string_view) {});
            // After a failure both are right: the new save may have been in place before the call
            // that failed.
            EXPECT_TRUE(reopened.data == saves.latest || reopened.data == attempted) << "call " << call;
            if (flushed) {
                EXPECT_EQ(reopened.data, attempted) << "call " << call;
            }
            if (!fired) {
                EXPECT_TRUE(flushed);
                break;
            }
            ++faults;
        }
    }
    // Guards the test itself: if no fault fired, each mode would stop at its first pass and
    // nothing would have been tried.
    EXPECT_GE(faults, 12);
}

} // namespace
} // namespace vellmoor
