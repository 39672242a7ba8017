// The game killed inside a write, at every storage operation in turn. One scripted game makes every kind of save
// that the game has; a first run counts its storage operations (the writes, syncs, renames, folder syncs, the files
// opened for writing and removed). Then, for each operation k, the game is played again on a fresh folder with the
// disk refusing everything from operation k on, as a kill there leaves it; the app is dropped without an event and
// started again on what the disk holds. The copy that it loads must be a moment that the player had:
//
// - it is the last copy that was written whole (the primary one or the second one), and nothing is reset to a first
//   run;
// - every machine with a level is unlocked, and every unlocked machine has a level;
// - beside the copy written before it, its power is no higher than that power plus what was earned since (production,
//   time away, taps, gifts and videos, as the power-obtained counter of the achievements counts them) less the prices
//   of what it holds beyond that copy, and no lower than that power less those prices: no purchase without its price,
//   no price without its purchase;
// - a copy whose clock stands before the launch that wrote it holds no income since that launch: a time away that is
//   paid is never saved with the clock that would pay it again.
//
// VELLMOOR_CRASH_VERBOSE=1 prints the game's steps and copies; VELLMOOR_CRASH_AT=K crashes at operation K alone.

#include "model/economy/Pro.h"
#include "model/economy/TasseiChecker.h"
#include "platform/headless/Harness.h"
#include "platform/headless/StageTargets.h"
#include "platform/storage/FolderStorage.h"
#include "powerroom/SkillItem.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "system/Main.h"
#include "system/store/MyFileObject.h"
#include "system/store/ToolValues.h"

#include "../../support/SaveReads.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

constexpr Milliseconds second = 1000;

/// A copy of the save as it stood on the disk once its file was renamed into place.
struct Copy {
    std::int64_t counter = 0;
    SaveValues values;
    /// The launch of the game that wrote it, counted from 1; 0 for a copy that a tool wrote while no game ran.
    int launch = 0;
    /// The storage operation that put it in place, and the wall clock then.
    int operation = 0;
    Milliseconds written = 0;
};

/// The system's calls, counted; from the chosen operation on, every call that would change the disk fails as an
/// input/output error, so that the disk stays as a kill at that operation leaves it. Reads go on working: a kill
/// leaves everything that was written before it readable. Each copy renamed into place is recorded.
class CrashingDisk final : public FileSystem {
public:
    explicit CrashingDisk(std::filesystem::path folder) : folder(std::move(folder)) {}

    int open(const char* path, int flags, mode_t mode) override {
        const bool writes = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
        if (writes && refused()) return -1;
        return FileSystem::open(path, flags, mode);
    }
    ssize_t write(int descriptor, const void* buffer, size_t size) override {
        return refused() ? -1 : FileSystem::write(descriptor, buffer, size);
    }
    int fsync(int descriptor) override { return refused() ? -1 : FileSystem::fsync(descriptor); }
    int rename(const char* from, const char* to) override {
        if (refused()) return -1;
        const int result = FileSystem::rename(from, to);
        if (result == 0 && std::filesystem::path(to).filename() == "dova_prim") record();
        return result;
    }
    int unlink(const char* path) override { return refused() ? -1 : FileSystem::unlink(path); }

    /// Operations are counted, and refused from `refuseFrom` on (0: never), only while a game runs.
    bool counting = false;
    int refuseFrom = 0;
    int operations = 0;
    int launch = 0;
    std::vector<Copy> copies;
    std::function<Milliseconds()> wallClock;

    [[nodiscard]] bool frozen() const { return refuseFrom != 0 && operations >= refuseFrom; }

private:
    bool refused() {
        if (!counting) return false;
        ++operations;
        if (!frozen()) return false;
        errno = EIO;
        return true;
    }
    void record() {
        const ObjectRead read = FolderStorage(folder).readObject("dova_prim");
        if (!read.ok()) return;
        Copy copy;
        copy.values = toSaveValues(read.object);
        copy.counter = std::get<std::int64_t>(copy.values.at("savelastIterator"));
        copy.launch = counting ? launch : 0;
        copy.operation = operations;
        copy.written = wallClock ? wallClock() : 0;
        copies.push_back(std::move(copy));
    }

    std::filesystem::path folder;
};

double counted(const SaveValues& save, int category) {
    return cell(save, "tassei_cnt", static_cast<std::size_t>(category));
}

/// The scripted game: every kind of save that the game makes, on one data folder, from an empty one.
class ScriptedGame {
public:
    explicit ScriptedGame(int refuseFrom) : disk(folder.path) {
        disk.refuseFrom = refuseFrom;
        harness.emplace(
            HarnessOptions{
                .dataDir = folder.path, .seed = 3, .bundle = std::filesystem::current_path(), .files = &disk},
            gameEntry());
        disk.wallClock = [this] { return harness->clock().wallTime(); };
    }

    /// Plays the game, up to the end or, when the disk refuses, to the end of the step in which it began to.
    void play() {
        for (const auto& [what, step] : steps()) {
            if (disk.frozen()) return;
            where = what;
            step();
            if (::testing::Test::HasFatalFailure()) return;
            if (verbose)
                std::printf("%-40s operations %4d  copies %3zu  power %g  %s/%d  frames %d\n", what, disk.operations,
                            disk.copies.size(), harness->running() ? harness->state().power : -1.0,
                            harness->running() ? harness->state().scene.c_str() : "-",
                            harness->running() ? harness->state().popup : 0, framesRun);
        }
    }

    TempFolder folder;
    CrashingDisk disk;
    std::optional<Harness> harness;
    /// The moments at which the game came back, from a launch or from the background: where a time away is paid.
    std::vector<Milliseconds> returns;
    const char* where = "";
    int framesRun = 0;
    bool verbose = std::getenv("VELLMOOR_CRASH_VERBOSE") != nullptr;

    // Driving.

    void launch() {
        ++disk.launch;
        returns.push_back(harness->clock().wallTime());
        disk.counting = true;
        harness->launch();
    }
    void away(double seconds) {
        harness->away(seconds);
        returns.push_back(harness->clock().wallTime());
    }
    void quit() {
        harness->quit();
        disk.counting = false;
    }
    /// A tool's preset, while no game runs: not a moment of play, so nothing of it is counted.
    void preset(const SaveValues& values) { harness->preset(values); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            harness->frames(1);
            ++framesRun;
            if (harness->state().interstitial && i % 10 == 9) tapIfShown("/InterAdMC.close_btn");
        }
    }
    /// Taps a button as soon as a finger can.
    void tap(std::string_view path) {
        ASSERT_TRUE(until([&] { return tapIfShown(path); }, 400)) << where << ": cannot tap " << path;
    }
    /// Taps a button where a finger would: only when it shows and nothing lies over its centre.
    bool tapIfShown(std::string_view path) {
        try {
            if (!harness->describe(path).visible) return false;
            Node& button = harness->find(path);
            const Point at = harness->pointOf(path);
            const Container* under = harness->stage()->targetAt(at);
            if (under == nullptr || !under->isWithin(button)) return false;
            harness->tap(at);
            return true;
        } catch (const DriveError&) {
            return false;
        }
    }
    /// Frames until `done`, at most `limit`; false when it never came.
    bool until(const std::function<bool()>& done, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    [[nodiscard]] bool in(const char* scene) const {
        const AppStatus state = harness->state();
        return state.scene == scene && state.started && !state.interstitial;
    }
    void expectScene(const char* scene, int limit = 900) {
        const bool there = until([&] { return in(scene); }, limit);
        ASSERT_TRUE(there) << where << ": no " << scene << ", in " << harness->state().scene;
        frames(30);
    }
    /// Through the title into the power room.
    void throughTitle() {
        ASSERT_TRUE(until([&] { return harness->state().scene == "TitleScene" && harness->state().started; }, 600))
            << where << ": no title";
        frames(60);
        for (int i = 0; i < 20 && harness->state().scene == "TitleScene"; ++i) {
            harness->tap({320, 700});
            frames(20);
        }
        expectScene("GameScene");
    }
    void closePopups(int limit = 200) {
        for (int i = 0; i < limit && harness->state().popup != 0; i += 10) {
            for (const char* name : {"houchi_pop._in.toOk", "prof_pop.toOk", "review_pop.toClose",
                                     "skill_lv_pop._in.toOk", "_kanryou._in.toOk", "douga_pop._in.toClose"}) {
                if (tapIfShown(name)) break;
            }
            frames(10);
        }
    }
    /// Holds the town's charge button for that many frames, pouring power into the gauge.
    void holdCharger(int count) {
        const Point charger = harness->pointOf("toCharge._in");
        harness->press(charger);
        frames(count);
        harness->release(charger);
    }
    void tapRoom(int count) {
        for (int i = 0; i < count; ++i) {
            harness->tap({320, 300});
            frames(2);
        }
    }

    // The steps.

    using Step = std::pair<const char*, std::function<void()>>;
    std::vector<Step> steps() {
        return {
            {"first run",
             [this] {
                 launch();
                 throughTitle();
             }},
            {"the tutorial's unlock",
             [this] {
                 // The welcome gift comes some nine seconds in; it buys exactly the first machine.
                 ASSERT_TRUE(until([&] { return harness->state().power >= 200; }, 400)) << "no welcome gift";
                 tap("_bar1.lvup");
                 ASSERT_TRUE(until([&] { return harness->state().popup != 0; }, 200)) << "no profile card";
                 frames(30);
                 closePopups();
                 tapRoom(20);
             }},
            {"a quit", [this] { quit(); }},
            {"a richer save, by a tool",
             [this] {
                 std::vector<std::int64_t> levels(16, 0);
                 levels[1] = 24;
                 std::vector<std::int64_t> open(16, 0);
                 open[1] = 1;
                 // An empty gift bag: the next power room saves its refill before it pays the two hours away.
                 preset({{"shoji_point", 1e6},
                         {"lv", levels},
                         {"kaihouFlg", open},
                         {"tutorial_flg", std::int64_t{2}},
                         {"review_flg", std::int64_t{1}},
                         {"skill_stock", std::vector<std::int64_t>{}},
                         {"tassei_cnt", std::vector<double>{0, 199, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
                 harness->away(2 * 3600);
             }},
            {"the review popup",
             [this] {
                 launch();
                 throughTitle();
                 // What the two hours earned comes first; the review request waits for it to close.
                 ASSERT_TRUE(until([&] { return tapIfShown("houchi_pop._in.toOk"); }, 200)) << "no idle earnings";
                 ASSERT_TRUE(until([&] { return tapIfShown("review_pop.toClose"); }, 200)) << "no review popup";
                 frames(40);
                 closePopups();
             }},
            {"levels across a rank-up",
             [this] {
                 tap("_bar1.lvup");
                 frames(4);
                 tap("_bar1.lvup");
                 frames(40);
                 ASSERT_EQ(slot(harness->saveData(), "lv", 1), 26);
             }},
            {"an unlock",
             [this] {
                 tap("_bar2.lvup");
                 ASSERT_TRUE(until([&] { return harness->state().popup != 0; }, 200)) << "no profile card";
                 frames(30);
                 closePopups();
                 ASSERT_EQ(slot(harness->saveData(), "kaihouFlg", 2), 1);
             }},
            {"a caught gift",
             [this] {
                 auto& robot = dynamic_cast<SkillItem&>(harness->find("skillItem"));
                 ASSERT_TRUE(until([&] { return robot.moveFlg == SkillItem::flyingIn; }, 700)) << "no gift robot";
                 ASSERT_TRUE(until([&] { return robot.y() > 180 && robot.x() > 60 && robot.x() < 580; }, 400));
                 harness->tap({robot.x(), robot.y()});
                 frames(160);
                 closePopups();
             }},
            {"a gift level",
             [this] {
                 tap("toTab.toChange");
                 frames(25);
                 tap("skill_board.skill_bar1._in_lvup");
                 frames(60);
                 ASSERT_EQ(number(harness->saveData(), "skill_lv_esa"), 2);
                 closePopups();
                 tap("toTab.toChange");
                 frames(25);
             }},
            {"a video reward",
             [this] {
                 ASSERT_TRUE(until([&] { return tapIfShown("header.douga"); }, 100)) << "no video button";
                 ASSERT_TRUE(until([&] { return tapIfShown("douga_pop._in.toShicho"); }, 100)) << "no video";
                 ASSERT_TRUE(until(
                     [&] {
                         // The film counts down its ten seconds; after that its close button ends it.
                         Clip* film = harness->houseFilm().clip();
                         if (film == nullptr || !film->text("count").text().empty()) return false;
                         Node& close = film->clip("close_btn");
                         const Rect area = close.boundsIn(*film);
                         harness->tap(film->toStage(area.centre()));
                         return true;
                     },
                     600))
                     << "the video never ended";
                 frames(60);
                 closePopups();
             }},
            {"a claim",
             [this] {
                 tap("footer.btn_all.toTassei");
                 expectScene("TasseiScene");
                 tap("_pop_tassei._container._shosai1.toOk");
                 frames(30);
                 tap("_kanryou._in.toOk");
                 frames(30);
                 ASSERT_EQ(slot(harness->saveData(), "tassei_bonus", 1), 1);
             }},
            {"an injection to a restoration, and its bonus",
             [this] {
                 tap("footer.btn_all.toRobot");
                 expectScene("ZentaiScene");
                 holdCharger(200);
                 // The bonus popup's button takes a tap once it has faded in.
                 ASSERT_TRUE(until(
                     [&] {
                         return harness->describe("bonus_kyouka._in.toClose").alpha >= 1 &&
                                tapIfShown("bonus_kyouka._in.toClose");
                     },
                     900))
                     << "no town bonus";
                 ASSERT_TRUE(until([&] { return number(harness->saveData(), "fukkou_lv") == 2; }, 200));
                 frames(100);
                 closePopups();
             }},
            {"a pause and a return within 900 s",
             [this] {
                 away(300);
                 frames(60);
                 closePopups();
             }},
            {"a return after 900 s, through the title",
             [this] {
                 away(1200);
                 throughTitle();
                 closePopups();
                 tapRoom(10);
             }},
            {"a quit before the last restoration", [this] { quit(); }},
            {"the last restoration, by a tool",
             [this] {
                 preset({{"shoji_point", 1e66},
                         {"fukkou_lv", std::int64_t{16}},
                         {"max_machi_page", std::int64_t{5}},
                         {"charge_point", 0.0}});
             }},
            {"the ending",
             [this] {
                 launch();
                 throughTitle();
                 closePopups();
                 tap("footer.btn_all.toRobot");
                 expectScene("ZentaiScene");
                 holdCharger(300);
                 ASSERT_TRUE(until([&] { return in("EndingScene"); }, 2000)) << "no ending";
                 for (int i = 0; i < 100 && harness->state().scene == "EndingScene"; ++i) {
                     frames(40);
                     harness->tap({320, 480});
                 }
                 expectScene("ZentaiScene");
                 ASSERT_EQ(number(harness->saveData(), "fukkou_lv"), 17);
             }},
            {"a quit", [this] { quit(); }},
        };
    }
};

/// What a copy holds beyond the one before it, at the shipped prices: levels and unlocks, gift levels, the power
/// injected into the town.
double spent(const Pro& pro, const SaveValues& before, const SaveValues& after) {
    double cost = 0;
    for (int n = 1; n <= 15; ++n) {
        const auto index = static_cast<std::size_t>(n);
        const bool opened = slot(after, "kaihouFlg", index) != 0 && slot(before, "kaihouFlg", index) == 0;
        if (opened) cost += pro.setsubi_kaihou(n);
        for (auto level = std::max<std::int64_t>(slot(before, "lv", index), 1); level < slot(after, "lv", index);
             ++level)
            cost += pro.levelPrice(n, static_cast<int>(level));
    }
    const char* gifts[] = {"", "skill_lv_esa", "skill_lv_houchi", "skill_lv_tap"};
    for (int k = 1; k <= 3; ++k) {
        for (auto level = static_cast<int>(number(before, gifts[k])); level < static_cast<int>(number(after, gifts[k]));
             ++level)
            cost += pro._skill_exp(k, level);
    }
    for (auto level = static_cast<int>(number(before, "fukkou_lv"));
         level < static_cast<int>(number(after, "fukkou_lv")); ++level)
        cost += pro.charge_kingaku[level];
    return cost + number(after, "charge_point") - number(before, "charge_point");
}

/// What the audit of one copy found, and which of its checks could bite.
struct Audit {
    std::string faults;
    /// Only production earned between the two copies, so that their clocks bound it.
    bool productionBounded = false;
    /// The copy's clock stood before the game's last return.
    bool clockBeforeReturn = false;
};

/// Audits the copy `after`, written after `before`. `atReturn` is the copy that stood when the game last came back
/// before `after` was written, at `returnedAt`; `perSecond` is what `after`'s levels make, every bonus included.
Audit audit(const Pro& pro, const Copy& before, const Copy& after, const Copy& atReturn, Milliseconds returnedAt,
            double perSecond) {
    Audit result;
    std::ostringstream faults;
    const SaveValues& was = before.values;
    const SaveValues& is = after.values;

    // A purchase is whole in every copy: a machine's level with its unlock, an unlock with the flags it raises.
    bool anyUnlocked = false;
    bool fifthOrLaterUnlocked = false;
    for (int n = 1; n <= 15; ++n) {
        const auto index = static_cast<std::size_t>(n);
        const bool unlocked = slot(is, "kaihouFlg", index) != 0;
        anyUnlocked = anyUnlocked || unlocked;
        fifthOrLaterUnlocked = fifthOrLaterUnlocked || (unlocked && n >= 5);
        if ((slot(is, "lv", index) > 0) != unlocked)
            faults << " machine " << n << " at level " << slot(is, "lv", index) << " with unlock flag "
                   << slot(is, "kaihouFlg", index) << ";";
    }
    if (anyUnlocked && number(is, "tutorial_flg") == 0) faults << " an unlock without the tutorial's step;";
    if (fifthOrLaterUnlocked && number(is, "review_flg") == 0) faults << " an unlock without its review request;";

    // Nothing that was bought goes again.
    for (const char* key : {"lv", "kaihouFlg", "tassei_bonus", "fukkou_bonus"}) {
        for (std::size_t index = 0; index < 16; ++index) {
            if (slot(is, key, index) < slot(was, key, index))
                faults << " " << key << "[" << index << "] fell from " << slot(was, key, index) << " to "
                       << slot(is, key, index) << ";";
        }
    }
    for (const char* key : {"skill_lv_esa", "skill_lv_houchi", "skill_lv_tap", "fukkou_lv"}) {
        if (number(is, key) < number(was, key))
            faults << " " << key << " fell from " << number(was, key) << " to " << number(is, key) << ";";
    }

    // The power, between its two bounds. Every income passes through the power-obtained counter (production, the
    // time away, taps, gifts, videos), but the hours of production that some claims pay, which the game here does not
    // claim, and the tutorial's start, which takes the first-run power away and gives it back as its welcome gift.
    const double cost = spent(pro, was, is);
    const double counter = counted(is, TasseiChecker::HouchiGet) - counted(was, TasseiChecker::HouchiGet);
    const double welcome = number(was, "tutorial_flg") == 0 ? Pro::startingPower : 0;
    const double earned = counter + welcome;
    const double powerWas = number(was, "shoji_point");
    const double powerIs = number(is, "shoji_point");
    // The tutorial's start takes away the power held, which is never more than the first run's: nothing earns
    // before the tutorial's unlock but its welcome gift. Only a copy that still holds that power can lose it so.
    const double takenAway = welcome != 0 && powerWas == Pro::startingPower ? powerWas : 0;
    // The game's sums of doubles round by a part in 10^16 each, some thousands of them between two copies.
    const double tolerance = 1e-12 * std::max({powerWas, powerIs, earned, cost, 1.0}) + 1;
    if (powerIs > powerWas + earned - cost + tolerance)
        faults << " power " << powerIs << " above " << powerWas << " + " << earned << " earned - " << cost
               << " spent: a purchase without its price;";
    // At the tutorial's unlock this bound sees nothing: the first machine is paid for with the welcome gift, which
    // no copy holds, and its price is the gift, so a copy that paid it and holds no machine shows the power of a copy
    // from before the gift. There only the checks above see a purchase cut in two: a level without its unlock, an
    // unlock without its level or without the tutorial's step. A price paid with nothing of the purchase saved would
    // pass them all.
    if (powerIs < powerWas - takenAway - cost - tolerance)
        faults << " power " << powerIs << " below " << powerWas << " - " << cost
               << " spent: a price without its purchase;";
    // Where production alone earned (no tap, gift, video or claim came between the two copies), what it earned is
    // bounded by the copies' clocks, whatever the counter says: production times the seconds the clock moved, a paid
    // time away among them.
    const bool productionOnly = counted(is, TasseiChecker::TapKaisu) == counted(was, TasseiChecker::TapKaisu) &&
                                counted(is, TasseiChecker::GiftUsedAll) == counted(was, TasseiChecker::GiftUsedAll) &&
                                counted(is, TasseiChecker::Douga) == counted(was, TasseiChecker::Douga) &&
                                slot(is, "tassei_bonus", 1) == slot(was, "tassei_bonus", 1) &&
                                number(was, "skill_energy_timer") == 0 && welcome == 0;
    const double seconds = std::max(0.0, number(is, "timer") - number(was, "timer")) / 1000;
    result.productionBounded = productionOnly && perSecond > 0;
    if (productionOnly && powerIs > powerWas + perSecond * (seconds + 1) - cost + tolerance)
        faults << " power " << powerIs << " above " << powerWas << " + " << perSecond << " a second for " << seconds
               << " s - " << cost << " spent: more than production made;";

    // A copy whose clock stands before the game's last return holds nothing earned since then: the time away that
    // the return pays is never saved with the clock that would pay it again.
    const double sinceReturn =
        counted(is, TasseiChecker::HouchiGet) - counted(atReturn.values, TasseiChecker::HouchiGet);
    result.clockBeforeReturn = number(is, "timer") < static_cast<double>(returnedAt - second);
    if (result.clockBeforeReturn && sinceReturn > tolerance)
        faults << " clock " << number(is, "timer") << " before the return at " << returnedAt << " with " << sinceReturn
               << " earned since: the time away would be paid again;";
    result.faults = faults.str();
    return result;
}

/// Keeps the game's log lines of some four hundred launches out of the test's output, unless asked for.
class QuietLog {
public:
    QuietLog() {
        if (std::getenv("VELLMOOR_CRASH_VERBOSE") == nullptr) std::clog.rdbuf(nullptr);
    }
    ~QuietLog() { std::clog.rdbuf(kept); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    std::streambuf* kept = std::clog.rdbuf();
};

TEST(CrashAtEveryWrite, EveryCopyThatAKillLeavesIsAMomentThePlayerHad) {
    const QuietLog quiet;
    ScriptedGame whole(0);
    whole.play();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const int operations = whole.disk.operations;
    ASSERT_GT(operations, 100) << "the game saves less than it should";
    std::printf("the scripted game: %d storage operations, %zu copies\n", operations, whole.disk.copies.size());
    if (whole.verbose) {
        for (const Copy& copy : whole.disk.copies)
            std::printf("copy %3lld at operation %3d, launch %d: power %g, lv[1] %lld, kaihouFlg[1] %lld, ini %g, "
                        "timer %.0f\n",
                        static_cast<long long>(copy.counter), copy.operation, copy.launch,
                        number(copy.values, "shoji_point"), static_cast<long long>(slot(copy.values, "lv", 1)),
                        static_cast<long long>(slot(copy.values, "kaihouFlg", 1)), number(copy.values, "ini"),
                        number(copy.values, "timer"));
    }

    int checked = 0;
    int pricesChecked = 0;
    int productionBounded = 0;
    int clocksBeforeReturn = 0;
    const int only = std::getenv("VELLMOOR_CRASH_AT") ? std::atoi(std::getenv("VELLMOOR_CRASH_AT")) : 0;
    for (int k = only != 0 ? only : 1; k <= (only != 0 ? only : operations); ++k) {
        ScriptedGame run(k);
        run.play();
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "the game with the disk refusing from operation " << k;
        ASSERT_TRUE(run.disk.frozen()) << "operation " << k << " never came: the game is not the same twice";
        const std::string cut = std::string("cut at operation ") + std::to_string(k) + " (" + run.where + ")";
        if (run.harness->running()) run.harness->kill();
        run.disk.counting = false;

        // What the next start loads, opened on a copy of the folder so that the game's own start finds the disk
        // as the kill left it; and the copies that the game had put in place by then.
        const std::vector<Copy>& made = run.disk.copies;
        if (made.empty()) {
            // Cut before the first copy was in place: nothing was played, and the next start is a first one.
            run.harness->launch();
            EXPECT_TRUE(run.until([&] { return run.harness->state().scene == "TitleScene"; }, 400)) << cut;
            run.harness->kill();
            ++checked;
            continue;
        }
        TempFolder scratch;
        std::filesystem::copy(run.folder.path, scratch.path, std::filesystem::copy_options::recursive);
        FolderStorage storage(scratch.path);
        MyFileObject store("dova", storage, [](std::string_view) {});
        ASSERT_NE(store.fileStatus(), MyFileObject::FileStatus::NeitherReadable) << cut;
        const SaveValues loaded = toSaveValues(store.data);
        const std::int64_t counter = std::get<std::int64_t>(loaded.at("savelastIterator"));
        EXPECT_EQ(counter, made.back().counter) << cut << ": the start does not load the last copy written whole";
        const bool playedBefore =
            std::any_of(made.begin(), made.end(), [](const Copy& copy) { return number(copy.values, "ini") != 0; });
        if (playedBefore) {
            EXPECT_NE(number(loaded, "ini"), 0) << cut << ": reset to a first run";
        }

        // The game starts on it.
        run.harness->launch();
        ASSERT_TRUE(run.until([&] { return run.harness->state().scene == "TitleScene"; }, 400)) << cut;
        Pro& pro = *Main::getInstance()->pro;
        ASSERT_FALSE(pro.charge_kingaku.empty()) << cut;

        // The loaded copy beside the one before it.
        const auto found =
            std::find_if(made.begin(), made.end(), [&](const Copy& copy) { return copy.counter == counter; });
        ASSERT_NE(found, made.end()) << cut << ": loaded copy " << counter << " was never written";
        // The first-run defaults are no purchase, and a tool's copy no moment of play.
        if (found != made.begin() && found->launch != 0 && number((found - 1)->values, "ini") != 0) {
            const Copy& before = *(found - 1);
            Milliseconds returnedAt = 0;
            for (Milliseconds at : run.returns) {
                if (at <= found->written) returnedAt = at;
            }
            auto atReturn = found;
            while (atReturn != made.begin() && atReturn->written >= returnedAt) --atReturn;
            // The game started on the copy produces at its levels and bonuses.
            const double perSecond = pro.g_point.productionPerSecond() * pro.g_point.bonus();
            const Audit report = audit(pro, before, *found, *atReturn, returnedAt, perSecond);
            EXPECT_EQ(report.faults, "") << cut << ", copy " << counter << " after copy " << before.counter;
            productionBounded += report.productionBounded;
            clocksBeforeReturn += report.clockBeforeReturn;
            if (spent(pro, before.values, found->values) > 1e-9 * number(found->values, "shoji_point")) ++pricesChecked;
        }
        run.harness->kill();
        ++checked;
    }
    std::printf("crashed at %d operations; in the copies that they left, prices checked in %d, power bounded by "
                "production alone in %d, a clock before the game's return in %d\n",
                checked, pricesChecked, productionBounded, clocksBeforeReturn);
    if (only == 0) {
        // Each bound had copies to bite on.
        EXPECT_GT(pricesChecked, 0);
        EXPECT_GT(productionBounded, 0);
        EXPECT_GT(clocksBeforeReturn, 0);
    }
}

} // namespace
} // namespace vellmoor
