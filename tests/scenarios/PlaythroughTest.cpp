// A bot plays the whole game from an empty data folder, as the regular player that the economy was tuned for: five
// visits a day of ten minutes (at 8, 12, 15, 18 and 22 h), a rewarded video in each, and the app away in between, sent
// to the background or closed while the clock moves on. It acts only by pointer events at the places where the stage
// shows the buttons, and decides only by what the screen shows: which buttons are there and lit, the amounts on them,
// the badges of the footer, the flying gift robot. It reads the save only to check and to report.
//
// On its way it checks that the power stays finite and never negative, that no screen holds it, that each
// restoration but the last raises one of the town bonuses a level, that the ending comes and that a playable room
// follows it. It prints the day and hour of each restoration beside the days that the economy was tuned for, and
// writes that table to build/…/test-output/playthrough.md (playthrough-short.md for a shortened run).
//
// VELLMOOR_PLAY_RESTORATIONS stops the run after that many restorations (16: the whole game, with the ending and
// the room after it; by default 10, and 4 under the sanitizers);
// VELLMOOR_PLAY_VERBOSE=1 prints what it does, from the day that VELLMOOR_PLAY_VERBOSE_FROM gives in hundredths.

#include "platform/desktop/Processes.h"
#include "platform/headless/Harness.h"
#include "platform/headless/StageTargets.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "system/Main.h"
#include "system/store/SaveKeys.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

constexpr Milliseconds second = 1000;
constexpr Milliseconds hour = 3600 * second;
constexpr Milliseconds day = 24 * hour;
/// The first visit: 2026-01-01 at 8 h.
constexpr std::int64_t firstVisitSeconds = 1'767'225'600 + 8 * 3600;
constexpr std::array<int, 5> visitHours{8, 12, 15, 18, 22};
constexpr Milliseconds visitLength = 10 * 60 * second;
/// The game steps at 20 frames a second; the bot looks at the screen every few frames.
constexpr int lookFrames = 4;
/// Three purchases a second at most.
constexpr Milliseconds purchaseGap = 334;
/// Longer than any animation or film: a screen that holds the bot this long cannot be left.
constexpr Milliseconds stuckLimit = 120 * second;
/// A player saves for a purchase that this many seconds of income would pay for.
constexpr double savingSeconds = 300;
/// What a player expects a newly unlocked machine to make, as a share of what the room makes.
constexpr double newMachineShare = 10;
/// A gift level that costs no more than this many seconds of income is bought.
constexpr double giftSeconds = 120;
/// How often the player looks whether a gift level can be bought.
constexpr Milliseconds giftLookGap = 2 * second;
/// A purchase this small beside the one saved for hardly delays it.
constexpr double trifle = 0.02;
/// Longer than any curtain or fade that lies over a button for a while.
constexpr Milliseconds coverLimit = 20 * second;

/// A played day is 60 000 frames, some 20 s of the release build, so the whole game runs longer than a test of the
/// suite may: by default the suite plays through the tenth restoration (on the third day), and under the sanitizers,
/// where a frame costs three times as much, through the fourth (on the first day).
#if defined(__SANITIZE_ADDRESS__)
constexpr int defaultRestorations = 4;
#else
constexpr int defaultRestorations = 10;
#endif

int setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text == nullptr || *text == '\0' ? fallback : std::atoi(text);
}

bool mainScene(const std::string& scene) {
    return scene == "GameScene" || scene == "ZentaiScene" || scene == "TasseiScene";
}

/// The days from the first visit to restorations 3, 6, 9, 12, 15 and 16 that the economy was tuned for, for a regular
/// player who loses no time to animations.
const std::map<int, std::string> expectedDays{{3, "first visit"}, {6, "1.0"}, {9, "2.6"},
                                              {12, "6.4"},        {15, "11"}, {16, "12"}};

struct Restored {
    int level = 0;
    Milliseconds wall = 0;
    double days = 0;
    int visit = 0;
    /// The bonus that its popup raised, as the save keys hold it before and after.
    int kind = 0;
};

class Bot {
public:
    explicit Bot(int restorationsWanted)
        : wanted(restorationsWanted), harness(HarnessOptions{.dataDir = folder.path,
                                                             .seed = 7,
                                                             .clockSeconds = firstVisitSeconds,
                                                             .bundle = std::filesystem::current_path()},
                                              gameEntry()) {}

    /// Plays visits until the wanted restorations are made, or the ending has been seen and left, or the days run out.
    void play(int mostDays) {
        harness.launch();
        for (int dayIndex = 0; dayIndex < mostDays && !done(); ++dayIndex) {
            for (std::size_t slot = 0; slot < visitHours.size() && !done(); ++slot) {
                const Milliseconds start = firstVisitWall() + dayIndex * day + (visitHours[slot] - 8) * hour;
                awayUntil(start, slot == 0);
                ++visits;
                playVisit(start + visitLength);
                if (slot == 0 && progress) {
                    std::printf("day %d: %zu restorations, power %g, %lld frames\n", dayIndex + 1, restored.size(),
                                harness.state().power, framesRun);
                    if (verbose) shopReport();
                    std::fflush(stdout);
                }
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }

    [[nodiscard]] bool done() const {
        if (::testing::Test::HasFatalFailure()) return true;
        // The whole game ends back in a playable room after the ending; a shortened one at its last restoration.
        const bool restoredEnough = static_cast<int>(restored.size()) >= wanted;
        return wanted < 16 ? restoredEnough : restoredEnough && afterEndingOk;
    }

    std::vector<Restored> restored;
    std::vector<std::string> faults;
    bool endingSeen = false;
    bool afterEndingOk = false;
    long long framesRun = 0;
    int visits = 0;
    int videosWatched = 0;
    int videosMissed = 0;
    int robotsCaught = 0;
    int claims = 0;
    int purchases = 0;
    int giftLevels = 0;
    int unlocks = 0;
    int taps = 0;
    int scrolls = 0;
    double lookSeconds = 0;

    [[nodiscard]] Milliseconds firstVisitWall() const { return firstVisitSeconds * 1000; }
    [[nodiscard]] Milliseconds wall() { return harness.clock().wallTime(); }

private:
    // What the player does between visits: the overnight gap closes the app, the others only send it away.

    void awayUntil(Milliseconds start, bool overnight) {
        const Milliseconds gap = start - wall();
        if (gap <= 0) return;
        if (overnight && harness.running()) {
            harness.quit();
            harness.away(static_cast<double>(gap) / 1000);
            harness.launch();
        } else if (harness.running()) {
            harness.away(static_cast<double>(gap) / 1000);
        } else {
            harness.away(static_cast<double>(gap) / 1000);
            harness.launch();
        }
        videoThisVisit = false;
        lastProgress = harness.clock().now();
    }

    void playVisit(Milliseconds end) {
        const double before = harness.running() ? harness.state().power : 0;
        int looks = 0;
        while (wall() < end && !done()) {
            look();
            if (::testing::Test::HasFatalFailure()) return;
            if (verbose && ++looks == 200)
                say("power at the visit's start " + std::to_string(before) + ", 200 looks in " +
                    std::to_string(harness.state().power) + ", income " +
                    std::to_string(amount("header.shoji_point_text._byoukan._in._text").value_or(-1)));
        }
    }

    // Seeing and touching.

    void frames(int count) {
        harness.frames(count);
        framesRun += count;
        check();
    }

    std::vector<StageTarget>& targets() {
        if (!targetsFresh) {
            const auto started = std::chrono::steady_clock::now();
            seen = stageTargets(*harness.stage());
            for (const auto& target : seen) {
                if (target.reachable) covered.erase(target.path);
            }
            lookSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            targetsFresh = true;
        }
        return seen;
    }

    /// A shown button of that name, reachable or not.
    std::optional<StageTarget> shown(std::string_view names) { return findTarget(targets(), names); }

    /// Taps a shown, lit button at its centre. One that shows but that a finger cannot reach there for longer than
    /// any animation covers it is a fault.
    bool press(std::string_view names) {
        const auto target = shown(names);
        if (!target || target->dimmed) return false;
        if (!target->reachable) {
            unreachable(*target);
            return false;
        }
        covered.erase(target->path);
        say("tap " + target->path);
        tapAt(target->centre());
        return true;
    }

    void unreachable(const StageTarget& target) {
        const Milliseconds now = harness.clock().now();
        auto& [first, last] = covered.try_emplace(target.path, now, now).first->second;
        // Only a button seen covered again and again, without a pause, counts.
        if (now - last > 2 * second) first = now;
        last = now;
        if (now - first > coverLimit) {
            fault("cannot reach " + target.path +
                  (target.coveredBy.empty() ? " (off the stage)" : " under " + target.coveredBy));
        }
    }

    void tapAt(Point point) {
        harness.tap(point);
        targetsFresh = false;
    }

    /// Whether a node of the scene (or of the stage, with a leading '/') shows, with all of its ancestors.
    bool visible(std::string_view path) {
        try {
            return harness.describe(path).visible;
        } catch (const DriveError&) {
            return false;
        }
    }

    std::optional<int> frameOf(std::string_view path) {
        try {
            return harness.describe(path).frame;
        } catch (const DriveError&) {
            return std::nullopt;
        }
    }

    std::optional<double> amount(std::string_view path) {
        try {
            auto* field = dynamic_cast<TextField*>(&harness.find(path));
            if (field == nullptr) return std::nullopt;
            return shownAmount(*harness.stage(), *field);
        } catch (const DriveError&) {
            return std::nullopt;
        }
    }

    void fault(const std::string& what) {
        if (std::find(faults.begin(), faults.end(), what) == faults.end()) {
            faults.push_back(what);
            std::printf("FAULT (day %.2f): %s\n", daysNow(), what.c_str());
        }
    }

    void say(const std::string& what) {
        if (verbose && daysNow() >= verboseFrom)
            std::printf("[%.3f d %s p%d] %s\n", daysNow(), scene.c_str(), popup, what.c_str());
    }

    [[nodiscard]] double daysNow() { return static_cast<double>(wall() - firstVisitWall()) / day; }

    // Checks after every step of frames.

    void check() {
        targetsFresh = false;
        if (!harness.running()) return;
        const AppStatus status = harness.state();
        ASSERT_TRUE(std::isfinite(status.power) && status.power >= 0 && status.power <= SaveKeys::maxPower)
            << "power " << status.power << " on day " << daysNow();
        const std::string where = status.scene + "/" + std::to_string(status.popup) +
                                  (status.interstitial ? "/ad" : "") + (status.video ? "/video" : "") +
                                  (status.promotion ? "/promo" : "") + (status.wall ? "/wall" : "");
        const bool resting = mainScene(status.scene) && status.popup == 0 && !status.interstitial && !status.video &&
                             !status.promotion && !status.wall;
        if (where != lastWhere || resting) {
            lastWhere = where;
            lastProgress = harness.clock().now();
        }
        if (harness.clock().now() - lastProgress >= stuckLimit) {
            dump();
            std::ofstream(builtProgram("test-output") / "playthrough-stuck.png") << harness.screenshot();
        }
        ASSERT_LT(harness.clock().now() - lastProgress, stuckLimit)
            << "held on " << where << " for " << stuckLimit / 1000 << " s on day " << daysNow();
    }

    // One look at the screen and what the player does about it.

    void look() {
        if (!harness.running()) {
            fault("the app ended by itself");
            harness.launch();
        }
        const AppStatus status = harness.state();
        scene = status.scene;
        popup = status.popup;
        // The interstitial may hold the loading cover, before the next scene has started.
        if (status.interstitial || status.promotion || status.wall) {
            if (!press("close_btn")) frames(lookFrames);
            return frames(lookFrames);
        }
        if (status.scene.empty() || !status.started) return frames(lookFrames);
        if (status.video) return watchFilm();
        if (status.scene == "TitleScene") return frames(lookFrames);
        if (status.scene == "EndingScene") return ending();
        if (endingSeen && !afterEndingOk) afterEnding(status);
        if (status.scene == "GameScene") return powerRoom(status);
        if (status.scene == "ZentaiScene") return town(status);
        if (status.scene == "TasseiScene") return achievements(status);
        fault("an unknown scene " + status.scene);
        frames(lookFrames);
    }

    /// Popups that a player closes, in the order a player would reach for them.
    bool closePopup() {
        if (wantVideo() && frameOf("douga_pop._in.toShicho") == 1 && press("douga_pop._in.toShicho")) return true;
        for (const char* name : {"prof_pop.toOk", "review_pop.toClose", "toOk", "toClose", "close_btn"}) {
            if (press(name)) return true;
        }
        return false;
    }

    [[nodiscard]] bool wantVideo() const { return !videoThisVisit; }

    void watchFilm() {
        // The film counts down its ten seconds; after that its close button ends it.
        Clip* film = harness.houseFilm().clip();
        if (film != nullptr && film->text("count").text().empty() && press("close_btn")) {
            say("film watched, power " + std::to_string(harness.state().power));
            videoThisVisit = true;
            ++videosWatched;
            return frames(lookFrames);
        }
        frames(lookFrames * 5);
    }

    void videoOffer() {
        // The header's button shows its face (frame 1) when a video can be watched.
        if (!wantVideo() || frameOf("header.douga._in") != 1) return;
        if (!press("header.douga")) return;
        // The offer opens, with its watch button, or in its no-video state.
        for (int waited = 0; waited < 60; waited += lookFrames) {
            frames(lookFrames);
            // The watch button shows its live look (frame 1) when a video is there to be watched.
            if (frameOf("douga_pop._in.toShicho") == 1 && press("douga_pop._in.toShicho")) return frames(lookFrames);
        }
        if (verbose && daysNow() >= verboseFrom) dump();
        ++videosMissed;
        videoThisVisit = true;
        press("douga_pop._in.toClose");
        frames(lookFrames);
    }

    void powerRoom(const AppStatus& status) {
        if (status.popup != 0) {
            if (!closePopup()) frames(lookFrames);
            return frames(lookFrames);
        }
        if (catchRobot()) return frames(lookFrames);
        if (visible("footer.btn_all.check_mark") && press("footer.btn_all.toTassei")) return frames(lookFrames);
        if (visible("footer.btn_all.check_mark_machi") && press("footer.btn_all.toRobot")) return frames(lookFrames);
        videoOffer();
        // A cheap gift level comes first: the player saves for it, and buys it on the gift board.
        const bool giftDue = cheapGift().has_value();
        if (giftDue && visible("toTab.check_mark") && harness.clock().now() - lastGiftLook >= giftLookGap) {
            lastGiftLook = harness.clock().now();
            if (buyGifts()) return frames(lookFrames);
        }
        if (!giftDue && harness.clock().now() - lastPurchase >= purchaseGap && buy()) {
            lastPurchase = harness.clock().now();
            return frames(lookFrames);
        }
        if (const auto field = shown("tap_field"); field && field->reachable) {
            // Taps land on the room, away from the robot's box and the list.
            tapAt({field->centre().x, std::min(field->centre().y, 300.0)});
            ++taps;
        }
        frames(lookFrames);
    }

    bool catchRobot() {
        try {
            auto& robot = harness.find("skillItem");
            auto* clip = dynamic_cast<Clip*>(&robot);
            if (!harness.describe("skillItem").visible || clip == nullptr || clip->frame() != 1) return false;
            const Point at{robot.x(), robot.y()};
            // Only where a tap lands on the room itself, not on a header button that the robot flies past.
            const Container* under = harness.stage()->targetAt(at);
            if (under == nullptr || !under->isWithin(harness.find("tap_field"))) return false;
            say("catch the robot");
            tapAt(at);
            ++robotsCaught;
            return true;
        } catch (const DriveError&) {
            return false;
        }
    }

    struct Offer {
        int machine = 0;
        double price = 0;
        double gain = 0;
        bool locked = false;
    };

    /// Buys the machine level or unlock that pays for itself soonest, as the list shows them, and saves for it when
    /// the purse does not cover it yet but a few minutes of income would. Only what pays for itself before the power
    /// for the next restoration would be gathered is bought: near a restoration the player saves for that.
    bool buy() {
        const auto power = amount("header.shoji_point_text._in");
        const auto income = amount("header.shoji_point_text._byoukan._in._text");
        if (!power || !income) return false;
        // The time to the next restoration at this income; the need is what the town's gauge last showed.
        const double eta = townNeed ? std::max(0.0, *townNeed - *power) / std::max(*income, 1e-9) : 1e300;
        if (townNeed && *power >= *townNeed) return false;
        const double reach = *power + *income * savingSeconds;
        std::optional<Offer> best;
        std::optional<Offer> bestAffordable;
        for (int machine = 1; machine <= 15; ++machine) {
            const std::string row = "_bar" + std::to_string(machine);
            const auto frame = frameOf(row + ".lvup");
            if (!frame) continue;
            Offer offer{machine, 0, 0, *frame != 1};
            const auto price = amount(row + ".lvup.shouhi_point");
            if (!price || *price > reach) continue;
            offer.price = *price;
            // A locked row hides what the machine makes; each machine makes many times what the one before it makes,
            // so a player expects a new one to outdo the whole room.
            offer.gain =
                offer.locked ? newMachineShare * std::max(*income, 1.0) : amount(row + ".lvup.seisan_plus").value_or(0);
            // Every 25th level doubles what the machine makes, as its rank shows.
            const auto level = amount(row + ".lv_set.get_lv");
            if (!offer.locked && level && (static_cast<long long>(*level) + 1) % 25 == 0)
                offer.gain += amount(row + ".seisan_set.get_seisan").value_or(0);
            if (offer.gain <= 0 || offer.price / offer.gain > eta) continue;
            const auto better = [&](const std::optional<Offer>& than) {
                return !than || offer.price / offer.gain < than->price / than->gain;
            };
            if (better(best)) best = offer;
            const bool affordable = offer.price <= *power && (offer.locked || !visible(row + ".lvup._lv_fill"));
            if (affordable && better(bestAffordable)) bestAffordable = offer;
        }
        // Saving for the best: only what costs a trifle beside it is bought meanwhile.
        if (best && best->price > *power) {
            if (bestAffordable && bestAffordable->price < best->price * trifle)
                best = bestAffordable;
            else
                return false;
        }
        if (!best) return false;
        const std::string button = "_bar" + std::to_string(best->machine) + ".lvup";
        if (!scrollTo(button)) return false;
        say("buy " + button + " for " + std::to_string(best->price));
        if (!press(button)) {
            if (verbose && daysNow() >= verboseFrom) dump();
            return false;
        }
        ++purchases;
        if (best->locked) ++unlocks;
        return true;
    }

    /// The gift whose next level costs least, when that is no more than a couple of minutes of income, as the gift
    /// board's rows show it.
    std::optional<int> cheapGift() {
        const auto income = amount("header.shoji_point_text._byoukan._in._text");
        if (!income) return std::nullopt;
        std::optional<int> cheapest;
        double least = *income * giftSeconds;
        for (int skill = 1; skill <= 3; ++skill) {
            const auto price = amount("skill_board._in.skill_bar" + std::to_string(skill) + "._in_lvup._hitsuyou_text");
            if (price && *price > 0 && *price <= least) {
                least = *price;
                cheapest = skill;
            }
        }
        return cheapest;
    }

    /// The gift board's check mark shows that a gift level is affordable: the player opens the board and buys each
    /// level that costs no more than a couple of minutes of income, then goes back to the list.
    bool buyGifts() {
        const auto income = amount("header.shoji_point_text._byoukan._in._text");
        if (!income || !press("toTab.toChange")) return false;
        frames(lookFrames * 6);
        bool bought = false;
        for (int skill = 1; skill <= 3; ++skill) {
            const std::string button = "skill_board._in.skill_bar" + std::to_string(skill) + "._in_lvup";
            const auto price = amount(button + "._hitsuyou_text");
            const auto power = amount("header.shoji_point_text._in");
            if (!price || !power || *price > *power || *price > *income * giftSeconds) continue;
            if (!press(button)) continue;
            say("gift " + std::to_string(skill) + " for " + std::to_string(*price));
            ++giftLevels;
            bought = true;
            // The level-up popup, closed as a player does.
            for (int waited = 0; waited < 40 && harness.state().popup != 0; waited += lookFrames) {
                if (!closePopup()) frames(lookFrames);
                frames(lookFrames);
            }
        }
        press("toTab.toChange");
        frames(lookFrames * 6);
        return bought;
    }

    /// Drags the machine list until the button lies inside its window.
    bool scrollTo(const std::string& button) {
        for (int attempt = 0; attempt < 12; ++attempt) {
            // Rows far outside the list's window are not drawn at all, but keep their place.
            Rect area;
            try {
                area = harness.describe(button).bounds;
            } catch (const DriveError&) {
                return false;
            }
            const double top = 480;
            const double bottom = 745;
            if (area.y >= top && area.y + area.height <= bottom) return true;
            const double shift = std::clamp((top + bottom) / 2 - (area.y + area.height / 2), -250.0, 250.0);
            const Point from{160, 610 - shift / 2};
            // A curtain of steam or a popup may lie over the list for a while: the finger waits for it.
            const Container* under = harness.stage()->targetAt(from);
            if (under == nullptr || !under->isWithin(harness.find("scroller"))) return false;
            drag(from, {160, 610 + shift / 2});
            ++scrolls;
        }
        fault("the machine list does not bring " + button + " into view");
        return false;
    }

    /// A slow drag that stops before the finger lifts, so the list does not glide on.
    void drag(Point from, Point to) {
        harness.press(from);
        constexpr int steps = 8;
        for (int step = 1; step <= steps; ++step) {
            const double share = static_cast<double>(step) / steps;
            harness.move({from.x, from.y + (to.y - from.y) * share});
            frames(1);
        }
        harness.move(to);
        frames(2);
        harness.move(to);
        frames(2);
        harness.release(to);
        frames(10);
    }

    void achievements(const AppStatus& status) {
        if (status.popup != 0) {
            if (!press("toOk") && !press("toClose")) frames(lookFrames);
            return frames(lookFrames);
        }
        // A lit claim button of a row of the list; one outside the list's window is dragged into it.
        std::optional<StageTarget> away;
        for (const auto& target : targets()) {
            if (!target.shown || target.name != "toOk" || target.dimmed ||
                !target.endsWith("_container." + shosaiName(target)))
                continue;
            const bool inWindow = target.area.y >= listTop && target.area.y + target.area.height <= listBottom;
            if (!inWindow) {
                if (!away) away = target;
                continue;
            }
            if (!target.reachable) {
                unreachable(target);
                continue;
            }
            say("claim " + target.path);
            tapAt(target.centre());
            ++claims;
            fruitlessAchievementVisits = 0;
            return frames(lookFrames * 2);
        }
        if (away && achievementDrags < 8) {
            ++achievementDrags;
            const double shift = std::clamp((listTop + listBottom) / 2 - away->centre().y, -300.0, 300.0);
            drag({320, 460 - shift / 2}, {320, 460 + shift / 2});
            return;
        }
        // Rows far out of the window are not drawn at all: the list is searched down to its end, then back up.
        if (achievementDrags < 8) {
            const double shift = achievementDrags++ < 4 ? -300 : 300;
            drag({320, 460 - shift / 2}, {320, 460 + shift / 2});
            return;
        }
        achievementDrags = 0;
        if (verbose && daysNow() >= verboseFrom) dump();
        if (press("footer.btn_all.toSetsubi") && ++fruitlessAchievementVisits > 3)
            fault("the footer shows a claimable achievement that the list does not offer");
        frames(lookFrames);
    }

    /// The row of a claim button: "_shosaiN.toOk" gives "_shosaiN.toOk".
    static std::string shosaiName(const StageTarget& target) {
        const auto dot = target.path.rfind('.', target.path.size() - target.name.size() - 2);
        return target.path.substr(dot + 1);
    }

    void shopReport() {
        std::printf("  scene %s power %g income %g need %g\n", scene.c_str(),
                    amount("header.shoji_point_text._in").value_or(-1),
                    amount("header.shoji_point_text._byoukan._in._text").value_or(-1), townNeed.value_or(-1));
        for (int machine = 1; machine <= 15; ++machine) {
            const std::string row = "_bar" + std::to_string(machine);
            if (!frameOf(row + ".lvup")) continue;
            std::printf("  %d: frame %d price %g gain %g fill %d\n", machine, frameOf(row + ".lvup").value_or(-1),
                        amount(row + ".lvup.shouhi_point").value_or(-1), amount(row + ".lvup.seisan_plus").value_or(-1),
                        visible(row + ".lvup._lv_fill") ? 1 : 0);
        }
    }

    void dump() {
        std::printf("-- %s popup %d\n", scene.c_str(), popup);
        for (const auto& target : targets()) {
            if (target.shown)
                std::printf("   %s%s %s (%.0f,%.0f %.0fx%.0f) %s\n", target.reachable ? "R" : "-",
                            target.dimmed ? "d" : " ", target.path.c_str(), target.area.x, target.area.y,
                            target.area.width, target.area.height, target.coveredBy.c_str());
        }
    }

    void town(const AppStatus& status) {
        if (verbose && ++townLooks % 50 == 1) dump();
        if (status.popup != 0) {
            if (!closePopup()) frames(lookFrames);
            return frames(lookFrames);
        }
        noteRestoration();
        // The town bonus popup shows without a popup number.
        if (press("bonus_kyouka._in.toClose")) return frames(lookFrames);
        const auto charger = shown("toCharge._in");
        if (const auto need = amount("_charge._in2.enargy_checker._in._nokori_charge_text")) townNeed = *need;
        if (charger && charger->reachable && !charger->dimmed && injectable()) return inject(*charger);
        if (charger && !charger->reachable && charger->centre().x > 0 && charger->centre().x < Stage::stageWidth)
            unreachable(*charger);
        if (injectable() && (!charger || !charger->reachable)) {
            // A farther page opened: the charger is on the newest one.
            if (zoomedTo++ < 12 && (press("_zoom2") || press("_zoom1"))) return frames(lookFrames * 4);
            if (zoomedTo > 12) unreachable(charger.value_or(StageTarget{.path = "the charge button"}));
            return frames(lookFrames);
        }
        zoomedTo = 0;
        if (!press("footer.btn_all.toSetsubi")) frames(lookFrames);
        frames(lookFrames);
    }

    /// Whether the purse covers what the gauge still needs.
    [[nodiscard]] bool injectable() {
        const auto power = amount("header.shoji_point_text._in");
        return power && townNeed && *power >= *townNeed;
    }

    /// Holds the charge button until the gauge is full or the purse is empty, then lets go; the town then plays
    /// the restoration and shows its bonus.
    void inject(const StageTarget& charger) {
        say("hold the charge button at level " + std::to_string(knownLevel));
        bonusBefore = townBonuses();
        harness.press(charger.centre());
        for (int held = 0; held < 20 * 30; ++held) {
            frames(1);
            if (!harness.running() || ::testing::Test::HasFatalFailure()) return;
            if (held % 5 == 4 && gaugeFull()) break;
        }
        harness.release(charger.centre());
        targetsFresh = false;
        frames(lookFrames);
    }

    [[nodiscard]] bool gaugeFull() {
        const auto share = amount("_charge._in2.enargy_checker._in._charge_text");
        return share && *share >= 100;
    }

    /// A restoration is seen when the town's level has gone up.
    void noteRestoration() {
        const int level = fukkouLevel();
        if (level <= knownLevel) return;
        for (int made = knownLevel; made < level; ++made) {
            Restored restoration;
            restoration.level = made;
            restoration.wall = wall();
            restoration.days = daysNow();
            restoration.visit = visits;
            const auto bonusAfter = townBonuses();
            for (int kind = 1; kind <= 3; ++kind) {
                if (bonusAfter[static_cast<std::size_t>(kind)] == bonusBefore[static_cast<std::size_t>(kind)] + 1)
                    restoration.kind = kind;
            }
            // Each restoration but the last raises one of the three town bonuses by one.
            if (made < 16) {
                EXPECT_NE(restoration.kind, 0) << "restoration " << made << " raised no bonus";
            }
            bonusBefore = bonusAfter;
            restored.push_back(restoration);
            std::printf("restoration %2d on day %5.2f (%s), visit %d, bonus kind %d\n", made, restoration.days,
                        clockText(restoration.wall).c_str(), restoration.visit, restoration.kind);
            std::fflush(stdout);
        }
        knownLevel = level;
    }

    [[nodiscard]] std::string clockText(Milliseconds at) const {
        const Milliseconds since = at - firstVisitWall() + 8 * hour;
        char text[48];
        std::snprintf(text, sizeof text, "calendar day %d, %02d:%02d", static_cast<int>(since / day) + 1,
                      static_cast<int>(since % day / hour), static_cast<int>(since % hour / 60000));
        return text;
    }

    // The save keys are read only to check and report what the screen already said.

    int fukkouLevel() {
        const auto data = harness.saveData();
        const auto found = data.find("fukkou_lv");
        return found == data.end() ? 0 : static_cast<int>(std::get<std::int64_t>(found->second));
    }

    std::array<std::int64_t, 4> townBonuses() {
        std::array<std::int64_t, 4> levels{};
        const auto data = harness.saveData();
        if (const auto found = data.find("fukkou_bonus"); found != data.end()) {
            const auto& values = std::get<std::vector<std::int64_t>>(found->second);
            for (std::size_t i = 0; i < std::min<std::size_t>(4, values.size()); ++i) levels[i] = values[i];
        }
        return levels;
    }

    void ending() {
        noteRestoration();
        if (!endingSeen) {
            endingSeen = true;
            std::printf("the ending on day %.2f\n", daysNow());
        }
        // The movie plays out; then a tap anywhere returns.
        frames(lookFrames * 5);
        if (++endingLooks % 10 == 0) tapAt({Stage::stageWidth / 2.0, Stage::stageHeight / 2.0});
    }

    void afterEnding(const AppStatus& status) {
        if (status.scene == "ZentaiScene" && status.popup == 0) {
            // Back in the town: then the power room, where the game goes on.
            press("footer.btn_all.toSetsubi");
            frames(lookFrames * 10);
            return;
        }
        if (status.scene == "GameScene" && status.popup == 0) {
            const auto before = harness.state().power;
            for (int i = 0; i < 40; ++i) {
                if (const auto field = shown("tap_field"); field && field->reachable)
                    tapAt({field->centre().x, std::min(field->centre().y, 300.0)});
                frames(2);
            }
            const bool lively = harness.state().power > before;
            EXPECT_TRUE(lively) << "the power room after the ending earns nothing";
            afterEndingOk = lively && shown("footer.btn_all.toRobot").has_value();
        }
    }

    int wanted;
    /// Buttons seen covered: since when, and when last.
    std::map<std::string, std::pair<Milliseconds, Milliseconds>> covered;
    TempFolder folder;
    Harness harness;
    std::vector<StageTarget> seen;
    bool targetsFresh = false;
    std::string scene;
    int popup = 0;
    bool videoThisVisit = false;
    Milliseconds lastPurchase = -second;
    Milliseconds lastGiftLook = 0;
    Milliseconds lastProgress = 0;
    std::string lastWhere;
    int achievementDrags = 0;
    int fruitlessAchievementVisits = 0;
    static constexpr double listTop = 180;
    static constexpr double listBottom = 740;
    int zoomedTo = 0;
    int townLooks = 0;
    int knownLevel = 1;
    std::array<std::int64_t, 4> bonusBefore{};
    /// What the town's gauge showed as still needed, when last seen.
    std::optional<double> townNeed;
    int endingLooks = 0;
    bool verbose = setting("VELLMOOR_PLAY_VERBOSE", 0) != 0;
    bool progress = true;
    double verboseFrom = setting("VELLMOOR_PLAY_VERBOSE_FROM", 0) / 100.0;
};

std::string dayText(const Restored& made) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (day %d, %02d h)", made.days, static_cast<int>(made.days) + 1,
                  static_cast<int>((made.days - std::floor(made.days)) * 24 + 8) % 24);
    return text;
}

TEST(Playthrough, TheRegularPlayerRestoresTheTownAndSeesTheEnding) {
    const int wanted = std::clamp(setting("VELLMOOR_PLAY_RESTORATIONS", defaultRestorations), 1, 16);
    const auto started = std::chrono::steady_clock::now();
    Bot bot(wanted);
    bot.play(40);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::ostringstream table;
    table << "| restoration | day reached by the bot (day, hour) | the economy's target for a regular player |\n"
          << "|---|---|---|\n";
    for (const auto& made : bot.restored) {
        const auto expected = expectedDays.find(made.level);
        table << "| " << made.level << " | " << dayText(made) << " | "
              << (expected == expectedDays.end() ? "" : expected->second) << " |\n";
    }
    std::ostringstream summary;
    summary << bot.visits << " visits, " << bot.framesRun << " frames in " << seconds << " s ("
            << (bot.framesRun > 0 ? seconds / static_cast<double>(bot.framesRun) * 1e6 : 0) << " us a frame, "
            << bot.lookSeconds << " s of it looking); " << bot.purchases << " purchases (" << bot.unlocks
            << " unlocks), " << bot.giftLevels << " gift levels, " << bot.taps << " taps, " << bot.robotsCaught
            << " robots, " << bot.claims << " claims, " << bot.videosWatched << " videos (" << bot.videosMissed
            << " not offered), " << bot.scrolls << " scrolls\n";
    std::printf("\n%s\n%s", table.str().c_str(), summary.str().c_str());
    for (const auto& fault : bot.faults) std::printf("fault: %s\n", fault.c_str());

    const auto output = builtProgram("test-output");
    std::filesystem::create_directories(output);
    std::ofstream(output / (wanted == 16 ? "playthrough.md" : "playthrough-short.md")) << table.str() << "\n"
                                                                                       << summary.str();

    EXPECT_TRUE(bot.faults.empty());
    ASSERT_GE(static_cast<int>(bot.restored.size()), wanted) << "restorations made: " << bot.restored.size();
    if (wanted == 16) {
        EXPECT_TRUE(bot.endingSeen);
        EXPECT_TRUE(bot.afterEndingOk) << "no playable room after the ending";
        const double endingDays = bot.restored.back().days;
        EXPECT_GE(endingDays, 8) << "the ending came too soon";
        EXPECT_LE(endingDays, 25) << "the ending came too late";
    }
}

} // namespace
} // namespace vellmoor
