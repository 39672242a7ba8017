// The whole game on a data folder whose disk fills up or turns read-only: it goes on playing, and the next start
// loads the last save that was written whole.

#include "platform/headless/Harness.h"
#include "platform/storage/FolderStorage.h"
#include "system/Main.h"

#include "../../support/FailingFileSystem.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace vellmoor {
namespace {

using Trouble = FailingFileSystem::Trouble;

class DiskTrouble : public ::testing::Test {
protected:
    /// One launch of the real game on the data folder, through `files`.
    struct Run {
        Run(const std::filesystem::path& folder, FailingFileSystem& files)
            : harness(HarnessOptions{.dataDir = folder, .bundle = std::filesystem::current_path(), .files = &files},
                      gameEntry()) {}

        /// Launches and plays until the power room has started and its loading cover has opened.
        void start() {
            harness.launch();
            for (int frame = 0; frame < 600 && !inPowerRoom(); ++frame) harness.frames(1);
            ASSERT_TRUE(inPowerRoom()) << "scene " << harness.state().scene;
            harness.frames(30);
        }
        [[nodiscard]] bool inPowerRoom() const {
            const AppStatus state = harness.state();
            return state.scene == "GameScene" && state.started;
        }
        /// Buys `count` levels of the first machine through its price button; its level in the live save after.
        std::int64_t buy(int count) {
            for (int i = 0; i < count; ++i) {
                harness.tap(harness.pointOf("_bar1.lvup"));
                harness.frames(2);
            }
            return level();
        }
        [[nodiscard]] std::int64_t level() const {
            return std::get<std::vector<std::int64_t>>(harness.saveData().at("lv")).at(1);
        }
        /// Into the background and back, each way saving; the interstitial that the return brings is closed.
        void awayAndBack() {
            harness.away(5);
            harness.frames(20);
            if (harness.state().interstitial) harness.tap(harness.pointOf("/InterAdMC.close_btn"));
            harness.frames(40);
            ASSERT_FALSE(harness.state().interstitial);
            ASSERT_TRUE(inPowerRoom());
        }
        /// Over to the town and back, each switch saving on the way out.
        void toTownAndBack() {
            harness.tap(harness.pointOf("footer.toRobot"));
            for (int frame = 0; frame < 600 && harness.state().scene != "ZentaiScene"; ++frame) harness.frames(1);
            ASSERT_EQ(harness.state().scene, "ZentaiScene");
            harness.frames(60);
            harness.tap(harness.pointOf("footer.toSetsubi"));
            for (int frame = 0; frame < 600 && !inPowerRoom(); ++frame) harness.frames(1);
            ASSERT_TRUE(inPowerRoom());
            harness.frames(30);
        }

        Harness harness;
    };

    /// A game with the first machine at level 4, saved whole on a healthy disk; `saved` is the folder as it was
    /// then.
    void SetUp() override {
        Run run(folder.path, files);
        run.harness.preset({{"shoji_point", 1e70},
                            {"tutorial_flg", std::int64_t{2}},
                            {"kaihouFlg", std::vector<std::int64_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                            {"lv", std::vector<std::int64_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
        run.start();
        ASSERT_EQ(run.buy(3), 4);
        run.harness.quit();
        saved = folderBytes();
    }

    /// The level that a start on a healthy disk loads; the copies on the device must read whole.
    std::int64_t levelAtNextStart() {
        files.trouble = Trouble::none;
        {
            FolderStorage storage(folder.path);
            EXPECT_TRUE(storage.readObject("dova_prim").ok());
            EXPECT_TRUE(storage.readObject("dova_seco").ok());
        }
        Run run(folder.path, files);
        run.start();
        return run.level();
    }

    [[nodiscard]] std::map<std::string, std::string> folderBytes() const {
        std::map<std::string, std::string> bytes;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }

    TempFolder folder;
    FailingFileSystem files;
    std::map<std::string, std::string> saved;
};

TEST_F(DiskTrouble, AFullDiskLosesNothingOnceItHasRoomAgain) {
    {
        Run run(folder.path, files);
        run.start();
        saved = folderBytes();
        files.trouble = Trouble::full;
        EXPECT_EQ(run.buy(3), 7) << "purchases go on while nothing can be saved";
        run.toTownAndBack();
        run.awayAndBack();
        EXPECT_GT(files.refused, 0);
        EXPECT_EQ(folderBytes(), saved) << "a failed write leaves the last whole save as it was";

        files.trouble = Trouble::none;
        EXPECT_EQ(run.buy(1), 8);
        run.harness.kill();
    }
    EXPECT_EQ(levelAtNextStart(), 8) << "the first save with room again holds every level bought meanwhile";
}

TEST_F(DiskTrouble, AFullDiskUntilTheEndKeepsTheLastWholeSave) {
    {
        Run run(folder.path, files);
        run.start();
        files.trouble = Trouble::full;
        EXPECT_EQ(run.buy(2), 6);
        run.harness.quit();
    }
    EXPECT_EQ(levelAtNextStart(), 4);
}

TEST_F(DiskTrouble, AReadOnlyFolderPlaysUnsavedAndLeavesTheSaveAsItWas) {
    files.trouble = Trouble::readOnly;
    {
        Run run(folder.path, files);
        run.start();
        EXPECT_EQ(run.level(), 4);
        EXPECT_EQ(run.buy(3), 7);
        run.toTownAndBack();
        run.awayAndBack();
        EXPECT_EQ(run.buy(1), 8);
        run.harness.quit();
    }
    EXPECT_GT(files.refused, 0);
    EXPECT_EQ(folderBytes(), saved);
    EXPECT_EQ(levelAtNextStart(), 4);
}

// The rename has put each save in place; a folder that cannot be synced after it is no reason to stop saving.
TEST_F(DiskTrouble, AFileSystemThatCannotSyncFoldersSavesEveryPurchase) {
    files.trouble = Trouble::noFolderSync;
    std::int64_t level = 4;
    for (const int refusal : {EINVAL, ENOTSUP}) {
        SCOPED_TRACE(refusal);
        files.folderSyncError = refusal;
        files.trouble = Trouble::noFolderSync;
        files.refused = 0;
        {
            Run run(folder.path, files);
            run.start();
            level += 3;
            EXPECT_EQ(run.buy(3), level);
            run.harness.kill();
        }
        EXPECT_GT(files.refused, 0);
        EXPECT_EQ(levelAtNextStart(), level);
    }
}

} // namespace
} // namespace vellmoor
