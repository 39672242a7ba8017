// The game killed right after something was saved: the copy on the device must be a moment that the player really
// had. A purchase is kept with the power that paid for it, and a time away that was paid is not paid again.

#include "platform/storage/FolderStorage.h"
#include "powerroom/PowerRoomRun.h"
#include "system/store/ToolValues.h"

#include "../../support/SaveReads.h"

#include <gtest/gtest.h>

#include <functional>

namespace vellmoor {
namespace {

using testing::machines;
using testing::PowerRoomRun;

/// The primary copy on the device, as the next start reads it.
SaveValues onDevice(const PowerRoomRun& run) {
    const ObjectRead read = FolderStorage(run.folder.path).readObject("dova_prim");
    EXPECT_TRUE(read.ok());
    return toSaveValues(read.object);
}

std::int64_t integer(const SaveValues& save, const std::string& key) {
    return std::get<std::int64_t>(save.at(key));
}

struct Purchase {
    const char* what;
    std::function<void(PowerRoomRun&)> buy;
    std::function<std::int64_t(const SaveValues&)> bought; // what the purchase raised, read from a save
};

TEST(KilledSave, APurchaseIsKeptWithThePowerThatPaidForIt) {
    const std::vector<Purchase> purchases{
        {"a machine level", [](PowerRoomRun& run) { run.tap("_bar1.lvup"); },
         [](const SaveValues& save) { return slot(save, "lv", 1); }},
        {"an unlock", [](PowerRoomRun& run) { run.tap("_bar2.lvup"); },
         [](const SaveValues& save) { return slot(save, "kaihouFlg", 2); }},
        {"a gift level",
         [](PowerRoomRun& run) {
             run.tap("toTab.toChange");
             run.harness.frames(25);
             run.tap("skill_bar1._in_lvup");
         },
         [](const SaveValues& save) { return integer(save, "skill_lv_esa"); }},
    };
    for (const Purchase& purchase : purchases) {
        SCOPED_TRACE(purchase.what);
        PowerRoomRun run;
        auto save = machines({10});
        save["shoji_point"] = 1e5;
        run.start(save);
        const std::int64_t before = purchase.bought(run.harness.saveData());
        const double powerBefore = run.power();
        purchase.buy(run);
        run.harness.frames(1);
        const double paidWith = run.power();
        ASSERT_EQ(purchase.bought(run.harness.saveData()), before + 1);
        ASSERT_LT(paidWith, powerBefore) << "the price was taken";
        run.harness.kill();

        const SaveValues kept = onDevice(run);
        EXPECT_EQ(purchase.bought(kept), before + 1) << "flushed at once";
        EXPECT_DOUBLE_EQ(number(kept, "shoji_point"), paidWith) << "with the power after its price";

        run.harness.launch();
        run.harness.frames(60);
        EXPECT_EQ(purchase.bought(run.harness.saveData()), before + 1);
        EXPECT_LT(run.power(), powerBefore) << "the next start holds no refund";
    }
}

TEST(KilledSave, ATimeAwayIsPaidOnceWhateverIsSavedAfterIt) {
    PowerRoomRun run;
    auto save = machines({10});
    save["shoji_point"] = 1e12;
    run.start(save);
    const double perSecond = Main::getInstance()->pro->g_point.productionPerSecond();
    ASSERT_GT(perSecond, 0);
    run.harness.quit();

    // Three hours with the app closed. The next start saves before it pays them, as it fills an empty gift bag:
    // that save must not move the clock that measures the absence.
    run.harness.away(3 * 3600);
    run.harness.preset({{"skill_stock", std::vector<std::int64_t>{}}});
    run.harness.launch();
    run.harness.frames(PowerRoomRun::settleFrames * 4);
    ASSERT_EQ(run.harness.state().popup, GameScene::PopupNo::idleEarnings);
    const double credited = run.power();
    EXPECT_NEAR(credited, 1e12 + 10800 * perSecond, 30 * perSecond) << "the three hours, paid once";
    run.tap("houchi_pop._in.toOk");
    ASSERT_GT(run.until([&] { return run.harness.state().popup == 0; }, 40), 0);
    run.harness.frames(20);

    run.tap("_bar1.lvup"); // saved at once, with what the absence paid
    run.harness.frames(1);
    const double afterPurchase = run.power();
    run.harness.kill();

    run.harness.launch();
    run.harness.frames(PowerRoomRun::settleFrames * 4);
    EXPECT_NE(run.harness.state().popup, GameScene::PopupNo::idleEarnings) << "no time away left to pay";
    EXPECT_LT(run.power(), afterPurchase + 30 * perSecond) << "the same three hours are not paid again";
    EXPECT_GT(run.power(), afterPurchase) << "the seconds since the kill are";
}

TEST(KilledSave, AGiftIsKeptWithTheTimeItHadLeft) {
    PowerRoomRun run;
    auto save = machines({10});
    save["shoji_point"] = 1e12;
    save["skill_energy_timer"] = std::int64_t{10000}; // a whole cheese gift still to run when the room was left
    run.start(save);
    run.harness.frames(60); // 3 s more of it
    run.tap("_bar1.lvup");
    run.harness.frames(1);
    run.harness.kill();

    const std::int64_t left = integer(onDevice(run), "skill_energy_timer");
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 10000 - 3000 + 50) << "the seconds played are not played again after the kill";
}

TEST(KilledSave, AMachineSavedWithItsLevelButNotItsUnlockLoadsAsTheUnlockItPaidFor) {
    // Older builds wrote an unlock in two saves, the level first; a kill between them left this copy.
    struct Case {
        int machine;
        std::int64_t tutorialBefore, tutorialAfter, reviewAfter;
    };
    for (const Case& c : {Case{1, 0, 1, 0}, Case{2, 2, 2, 0}, Case{6, 2, 2, 1}}) {
        SCOPED_TRACE("machine " + std::to_string(c.machine));
        PowerRoomRun run;
        auto save = machines({c.machine == 1 ? 0 : 10});
        std::get<std::vector<std::int64_t>>(save["lv"])[static_cast<std::size_t>(c.machine)] = 1;
        save["tutorial_flg"] = c.tutorialBefore;
        save["review_flg"] = std::int64_t{0};
        save["shoji_point"] = 1e5;
        run.start(save);
        const SaveValues live = run.harness.saveData();
        EXPECT_EQ(slot(live, "kaihouFlg", static_cast<std::size_t>(c.machine)), 1);
        EXPECT_EQ(slot(live, "lv", static_cast<std::size_t>(c.machine)), 1) << "the level that it paid for";
        EXPECT_EQ(integer(live, "tutorial_flg"), c.tutorialAfter);
        EXPECT_EQ(integer(live, "review_flg"), c.reviewAfter);
        EXPECT_TRUE(run.harness.describe("_bar" + std::to_string(c.machine) + ".seisan_plus").visible)
            << "its row offers the next level, not the unlock again";
        EXPECT_EQ(slot(onDevice(run), "kaihouFlg", static_cast<std::size_t>(c.machine)), 1) << "and it is saved so";
    }
}

} // namespace
} // namespace vellmoor
