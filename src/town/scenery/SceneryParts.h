#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/Picture.h"
#include "runtime/services/Clock.h"
#include "system/display/BitmapDataMaster.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace vellmoor {

/// What a scenery page needs from the app: its sounds, the shared pre-drawn frames and the millisecond clock.
/// Pages built by the pager take them from `Main`; tests hand in their own.
struct SceneryServices {
    std::function<void(std::string_view)> se_func;
    std::function<void(std::string_view)> stop_se;
    BitmapDataMaster* cache = nullptr;
    std::function<Milliseconds()> uptime;
    /// The device's time of day, which the clock towers show.
    std::function<TimeOfDay()> localTime;

    [[nodiscard]] static SceneryServices fromApp();
};

/// The place of a level on its page: 1, 2 or 3 in level order.
[[nodiscard]] constexpr int levelSlot(int level) {
    return level % 3 == 0 ? 3 : level % 3;
}

/// The injection mark over a dark machine: frame 1 holds the slow loop `_in1`, frame 2 the fast loop `_in2`. A change
/// of speed waits until the running loop has reached its end, so the mark never jumps.
class InjectionMark {
public:
    /// Loop ends of the first level's mark, and of every other.
    static constexpr int firstSlowEnd = 24;
    static constexpr int firstFastEnd = 17;
    static constexpr int slowEnd = 22;
    static constexpr int fastEnd = 15;

    /// Slow mark, its loop stopped at `restFrame`, so that the first injecting frame restarts it at once.
    static void rest(Clip& mark, int restFrame);
    /// Which loop an injecting frame started again from its frame 2, if any.
    enum class Restarted { none, slow, fast };

    /// One injecting frame at `stat` (1 slow, 3 fast); `shown` is the speed the mark shows and follows the switch.
    static Restarted animate(Clip& mark, int& shown, int stat, int slowLoopEnd, int fastLoopEnd);
};

/// The operations every scenery page offers its pager, in the order the pager calls them: `_set` once after
/// construction, then each frame `_charge_anim` or the restoration calls before `_play_loop`; `_stop` and `_play`
/// as the page leaves and returns; `_remove` last. It also keeps what every page holds alike: its services, the
/// injection marks of its levels, which of its machines run, and the level it treats as being charged.
class SceneryPage : public Clip {
public:
    /// A page without services, for pagers tested with stand-in pages.
    explicit SceneryPage(std::string_view symbolName) : Clip(symbolName) {}

    /// Shows each level of the page's range restored (running) or dark, without animation or sound.
    virtual void _set(int level, int first, int end) = 0;
    virtual void _play_loop() = 0;
    /// A frame in which power flowed: 1 slow, 3 fast.
    virtual void _charge_anim(int stat) = 0;
    /// The full gauge of `level` was released: the level's restoration begins.
    virtual void _charge_set(int level) = 0;
    /// One frame of that restoration; false on the frame it ends.
    [[nodiscard]] virtual bool _charge_ok_loop(int level) = 0;
    virtual void _stop() = 0;
    virtual void _play() = 0;
    virtual void _remove() = 0;

    /// Whether the machine of a level slot (1 to 3) runs.
    [[nodiscard]] bool running(int slot) const { return kadou_flg[static_cast<std::size_t>(slot)] == 1; }

protected:
    /// Builds the page from its art, takes no input and stands at the pager's origin. `firstLevel` is the level
    /// charged first on it, until `_set` tells the real one.
    SceneryPage(std::string_view symbolName, SceneryServices services, int firstLevel);

    /// Finds the marks `_chunyu1` to `_chunyu<count>` in `holder`, for slots 1 to `count`.
    void collectMarks(const Clip& holder, int count);
    /// The mark of a slot, null once taken off.
    [[nodiscard]] Clip* mark(int slot) const { return marks[static_cast<std::size_t>(slot)]; }
    /// Takes the slot's mark off the page for good: later steps find no mark there.
    void dropMark(int slot);
    /// One injecting frame on the mark of `slot`, if it is still there; which loop it started again, if any.
    InjectionMark::Restarted animateMark(int slot, int stat, int slowLoopEnd = InjectionMark::slowEnd,
                                         int fastLoopEnd = InjectionMark::fastEnd);

    SceneryServices services;
    /// 1 while the machine of that slot runs; slots 1 to 3.
    std::array<int, 4> kadou_flg{};
    /// The level whose mark the injection animates.
    int ins_fukkou_lv = 0;
    /// The mark speed shown: 1 slow, 3 fast.
    int back_charge_stat = 1;

private:
    /// Slots 1 to 4 (only the last page has a fourth).
    std::array<Clip*, 5> marks{};
};

/// The town lights that play over a machine while it is restored: two or three pictures that cycle through the
/// shared light frames, and the count of the show with its two chimes.
class LightShow {
public:
    LightShow(Container& holder, BitmapDataMaster& cache, int pictures);

    /// Puts light `index` (from 1) on a marker of the page and shows it.
    void place(int index, const Node& marker);
    void hideAll();
    /// A new restoration: the count and the light frame start again.
    void restart();
    /// The next light frame on every light, 1 to the last and round again.
    void nextFrame();
    /// One step of the show; false once it has run its length. Chimes on its first step and halfway.
    bool step(const std::function<void(std::string_view)>& se_func, bool chime = true);

    [[nodiscard]] int count() const { return hirou_cnt; }
    [[nodiscard]] Picture& light(int index) const { return *pictures[static_cast<std::size_t>(index - 1)]; }

private:
    const BitmapDataMaster::Frames& frames;
    std::vector<Picture*> pictures;
    int _cash_length;
    int _cash_cnt = 0;
    int hirou_cnt = 0;
    int hirou_cnt_max;
    int tiltx;
    int tilty;
};

/// The magnet arm that lifts scrap from a heap and drops it onto a belt, which carries it off. The arm is a clip of
/// 39 frames stepped here; its child `_belt` holds the drop point `pos1`, the belt's end `pos2` and five pieces.
class MagnetArm {
public:
    static constexpr int junk_max = 5;
    static constexpr int graspFrame = 20;
    static constexpr int graspSteps = 20;
    static constexpr int releaseFrame = 39;
    static_assert(graspFrame < releaseFrame, "the arm grasps before it lets go");

    /// Takes the arm, stops it at its first frame and hides the pieces.
    void setUp(Clip& arm);
    [[nodiscard]] bool ready() const { return arm_mc != nullptr; }
    /// One step of the pieces and the arm; `fallSound` plays "fall" when a piece lands on the belt.
    void step(const std::function<void(std::string_view)>& se_func, bool fallSound);
    void stopBelt() const;

    [[nodiscard]] int launched() const { return junk_cnt; }

private:
    void create_junk();

    Clip* arm_mc = nullptr;
    Clip* belt_mc = nullptr;
    std::array<Node*, junk_max + 1> junk_mc{};
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int junk_cnt = 1;
    int junk_grab = 1;
    int arm_cnt = 0;
};

/// The two turning wheels of the melting furnace: each wheel's drawing is replaced by 40 pre-drawn turns from the
/// shared cache, so a step only swaps pictures. Every page that shows the furnace uses the same two cache slots.
class FurnaceWheels {
public:
    static constexpr int turnFrames = 40;
    static constexpr int firstSlot = 1;
    static constexpr int secondSlot = 2;

    void setUp(Clip& restoredLayer, BitmapDataMaster& cache);
    [[nodiscard]] bool ready() const { return wheels[0] != nullptr; }
    /// The next turn on both wheels; true on the step that leaves the first frame, once a turn.
    bool step();
    [[nodiscard]] int frame() const { return _kaiten_cnt; }
    [[nodiscard]] Picture* wheel(int index) const { return wheels[static_cast<std::size_t>(index - 1)]; }

private:
    std::array<Picture*, 2> wheels{};
    std::array<const BitmapDataMaster::Frames*, 2> frames{};
    int _kaiten_cnt = 0;
};

/// A train that shuttles along a street: it runs left, turns a little past the track's left end, runs right, turns past
/// the right end, and whistles at each turn. Every page that shows the station's train drives it with this.
class ShuttleTrain {
public:
    static constexpr int sl_speed = 10;
    /// How far past the track's ends the train turns.
    static constexpr int turnBeyond = 200;

    /// The train clip and the two ends of its track, siblings of the train.
    void setUp(Clip& train, const Node& start, const Node& end);
    /// One step: move, turn at an end, and whistle when a turn or a return asked for it.
    void step(const std::function<void(std::string_view)>& se_func);
    /// Whistle on the next step (the train came back on screen, or was just restored).
    void whistle() { sl_se_flg = true; }

    [[nodiscard]] bool movingRight() const { return sl_move_flg == 1; }
    [[nodiscard]] Point leftTurn() const { return {double(sl_pos1X), double(sl_pos1Y)}; }
    [[nodiscard]] Point rightTurn() const { return {double(sl_pos2X), double(sl_pos2Y)}; }

private:
    Clip* train = nullptr;
    int sl_move_flg = 0;
    int sl_pos1X = 0;
    int sl_pos1Y = 0;
    int sl_pos2X = 0;
    int sl_pos2Y = 0;
    bool sl_se_flg = false;
};

/// The town's clock tower: its hands follow the device's time of day, checked once a second, and its bell strikes
/// three times a little more than a second apart, each stroke swinging the bell from the swing clip's first frame.
/// At midnight every check of the first four seconds starts the three strokes again.
class ClockTower {
public:
    static constexpr Milliseconds strikeGap = 1000;
    static constexpr Milliseconds handGap = 1000;

    /// The clip whose timeline swings the bell, and the three hands.
    void setUp(Clip& swing, Node& second, Node& minute, Node& hour);
    void setHands(TimeOfDay time) const;
    /// Queues three strokes; a sequence under way starts again from its first.
    void ring() { se_flg = 1; }
    /// One step: the next stroke when it is due, then the hands once a second.
    void step(const SceneryServices& services);

private:
    void strike(const SceneryServices& services, Milliseconds now);

    Clip* swing = nullptr;
    Node* sec = nullptr;
    Node* min = nullptr;
    Node* hour = nullptr;
    int se_flg = 0;
    Milliseconds _kane_kankaku_time = 0;
    Milliseconds _now_timer = 0;
};

/// Reads the time of day, noon when nothing tells it.
[[nodiscard]] TimeOfDay timeOfDay(const SceneryServices& services);

} // namespace vellmoor
