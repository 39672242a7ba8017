/*
 * Checks that FolderStorage keeps named objects as files in one folder, and above all what it does
 * when something goes wrong. Objects are written and read directly or opened as a LocalObject,
 * which is changed in memory and reaches the disk through persist. FailingFileSystem breaks a
 * chosen file operation, by its number since arming, so that each step of a write can be tried.
 * Absent, damaged and unreadable files must stay distinguishable.
 */
#include "platform/storage/FolderStorage.h"

#include "support/FailingFileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vellmoor {
namespace {

// Reads past the storage, straight from the disk. A file that cannot be opened gives an empty
// string.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FolderStorage, WritesReadsDatesAndRemovesFiles) {
    TempFolder folder;
    FolderStorage storage(folder.path / "data"); // made when missing
    StoredObject object{{"lv", std::vector<std::int32_t>{0, 5}}, {"shoji_point", 200.0}};

    EXPECT_FALSE(storage.exists("dova_prim"));
    EXPECT_EQ(storage.readObject("dova_prim").failure, ReadFailure::NotFound);
    EXPECT_EQ(storage.modified("dova_prim"), std::nullopt);
    ASSERT_EQ(storage.writeObject("dova_prim", object), WriteOutcome::Written);
    EXPECT_TRUE(storage.exists("dova_prim"));
    EXPECT_EQ(storage.readObject("dova_prim").object, object);
    auto date = storage.modified("dova_prim");
    ASSERT_TRUE(date);
    // The bound also fixes the unit: a time in seconds since 1970 would be about a thousand times
    // too small.
    EXPECT_GT(*date, Milliseconds{1'600'000'000'000});

    // The length is given because the bytes begin with a zero, where a plain C string would end.
    ASSERT_EQ(storage.writeBytes("dova_master", std::string_view("\0\0\0\1", 4)), WriteOutcome::Written);
    EXPECT_EQ(contents(folder.path / "data" / "dova_master"), std::string("\0\0\0\1", 4));
    // Raw bytes are stored as they are, without the frame of an object, so reading them as one
    // reports damage and not absence.
    EXPECT_EQ(storage.readObject("dova_master").failure, ReadFailure::Damaged);

    EXPECT_TRUE(storage.remove("dova_prim"));
    EXPECT_TRUE(storage.remove("dova_prim")); // already gone
    EXPECT_FALSE(storage.exists("dova_prim"));
    // Only what was asked for stays: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path / "data"), {}), 1);
}

TEST(FolderStorage, NamesCannotLeaveTheFolder) {
    TempFolder folder;
    FolderStorage storage(folder.path / "data");
    // A real file beside the folder: if "../outside" were followed, exists would find it and
    // remove would delete it.
    std::ofstream(folder.path / "outside") << "x";
    for (const char* name : {"../outside", "a/b", "/etc/passwd", "..", ".", "", "a\\b", "a b"}) {
        EXPECT_EQ(storage.writeObject(name, {}), WriteOutcome::Failed) << name;
        EXPECT_FALSE(storage.exists(name)) << name;
        // A refused name gives false, unlike a valid name without a file, whose removal counts as
        // done.
        EXPECT_FALSE(storage.remove(name)) << name;
        EXPECT_EQ(storage.local(name), nullptr) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path / "outside"));
}

TEST(FolderStorage, LocalObjectsPersistAndDamagedOnesOpenEmpty) {
    TempFolder folder;
    {
        // The scope ends this storage before the next one opens the folder, so the second can know
        // only what is on disk.
        FolderStorage storage(folder.path);
        LocalObject* local = storage.local("dova_seco");
        ASSERT_NE(local, nullptr);
        // Asking again gives the same object, so changes made through one pointer are seen through
        // the other.
        EXPECT_EQ(storage.local("dova_seco"), local);
        EXPECT_EQ(local->size(), 0U);
        local->data()["savelastIterator"] = std::int32_t{7};
        EXPECT_GT(local->size(), 0U);
        EXPECT_EQ(local->persist(), PersistOutcome::Persisted);
        // Set after the persist and never persisted itself, so the next storage must not find it.
        local->data()["unpersisted"] = 1.0;
    }
    {
        FolderStorage storage(folder.path);
        LocalObject* local = storage.local("dova_seco");
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->data(), (StoredObject{{"savelastIterator", std::int32_t{7}}}));
        local->clear();
        EXPECT_EQ(local->size(), 0U);
    }
    std::string bytes = contents(folder.path / "dova_seco");
    // Flips one bit near the end. The file must still hold at least three bytes after the clear
    // above, or the index would wrap around.
    bytes[bytes.size() - 3] ^= 0x20;
    std::ofstream(folder.path / "dova_seco", std::ios::binary | std::ios::trunc) << bytes;
    FolderStorage storage(folder.path);
    ASSERT_NE(storage.local("dova_seco"), nullptr);
    EXPECT_EQ(storage.local("dova_seco")->size(), 0U);
}

TEST(FolderStorage, AFileThatCannotBeReadIsAnErrorNotAbsence) {
    TempFolder folder;
    FailingFileSystem files;
    FolderStorage storage(folder.path, files);
    ASSERT_EQ(storage.writeObject("dova_seco", {{"a", std::int32_t{1}}}), WriteOutcome::Written);
    ASSERT_EQ(storage.writeObject("dova_prim", {{"a", std::int32_t{1}}}), WriteOutcome::Written);
    files.arm(1, FailingFileSystem::Mode::fail);
    // Null, not an empty object as for a damaged file: the file may be whole, and an empty object
    // persisted over it would lose the save.
    EXPECT_EQ(storage.local("dova_seco"), nullptr);
    files.arm(2, FailingFileSystem::Mode::fail); // the open succeeds, the read fails
    EXPECT_EQ(storage.readObject("dova_prim").failure, ReadFailure::InputOutput);
}

// Every system call of a write, failing or dying in turn: the file afterwards holds the old object or the new one,
// whole, and a failure is never reported as a success.
TEST(FolderStorage, AWriteReplacesTheFileWholeOrNotAtAll) {
    // The two texts differ in letter and length, so a file mixed from both, or cut short, equals
    // neither.
    const StoredObject before{{"save", std::int32_t{1}}, {"text", std::string(5000, 'a')}};
    const StoredObject after{{"save", std::int32_t{2}}, {"text", std::string(9000, 'b')}};
    int tried = 0;
    for (auto mode : {FailingFileSystem::Mode::fail, FailingFileSystem::Mode::crash}) {
        // Has no upper limit of its own: the loop ends at the first number that lies beyond the
        // last call of a write, when nothing fires.
        for (int call = 1;; ++call) {
            // A new folder for each round keeps what a crash leaves behind out of the next.
            TempFolder folder;
            FailingFileSystem files;
            FolderStorage storage(folder.path, files);
            ASSERT_EQ(storage.writeObject("dova_prim", before), WriteOutcome::Written);
            // Armed only after the first object is safely written, so the count begins with the
            // first call of the second write.
            files.arm(call, mode);
            // Stays so if the crash is thrown, as a process that died has promised nothing.
            WriteOutcome outcome = WriteOutcome::Failed;
            try {
                outcome = storage.writeObject("dova_prim", after);
            } catch (const FailingFileSystem::Crash&) {
            }
            bool fired = files.fired;
            files.arm(0, mode);
            // A new storage on the ordinary file system sees what a restarted program would see.
            ObjectRead read = FolderStorage(folder.path).readObject("dova_prim");
            ASSERT_TRUE(read.ok()) << "call " << call;
            EXPECT_TRUE(read.object == before || read.object == after) << "call " << call;
            if (outcome == WriteOutcome::Written) {
                EXPECT_EQ(read.object, after) << "call " << call;
            }
            if (mode == FailingFileSystem::Mode::fail && fired) {
                // The new object may already be in place, for instance when only the folder's sync
                // failed. It still must not be reported as written.
                EXPECT_NE(outcome, WriteOutcome::Written) << "call " << call;
            }
            if (!fired) break;
            ++tried;
        }
    }
    // Eight calls in two modes would give 16. The lower bound catches a write that skips steps or
    // a failure that never fires.
    EXPECT_GE(tried, 12); // open, write, sync, close, rename and the folder's open, sync and close, in both modes
}

} // namespace
} // namespace vellmoor
