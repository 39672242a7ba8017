#pragma once

#include "town/scenery/AutoScroll.h"
#include "town/scenery/SceneryParts.h"

#include <array>
#include <functional>
#include <vector>

namespace vellmoor {

/// The fifth scenery page, the whole town from afar: level 13 unties its legs and it walks over the passing ground,
/// level 14 spreads its wings, level 15 fills its balloon while the view draws back, and level 16 brings everything
/// to a stop and clears the screen for the ending. Every part restored on the nearer pages moves here too.
class Fukei5 final : public SceneryPage {
public:
    static constexpr int lastLevel = 16;
    static constexpr double shrunk = 0.8;
    static constexpr double shrinkStep = 0.025;
    static constexpr int trainHandOver = 65;
    static constexpr int smokeLoopStart = 22;
    static constexpr int smokeLoopEnd = 61;

    explicit Fukei5(int level = 0);
    Fukei5(int level, SceneryServices services);

    /// What the final restoration calls to slide the header and footer away; by default the town view holding the page.
    void setEndBars(std::function<void()> endBars) { end_bars = std::move(endBars); }

    void _set(int level, int first, int end) override;
    void _play_loop() override;
    void _charge_anim(int stat) override;
    void _charge_set(int level) override;
    [[nodiscard]] bool _charge_ok_loop(int level) override;
    void _stop() override { _stop(false); }
    void _stop(bool _ed_flg);
    void _play() override;
    void _remove() override;

    [[nodiscard]] bool frozen() const { return _stop_flg == 1; }
    [[nodiscard]] const LightShow& lights() const { return *lightShow; }
    [[nodiscard]] AutoScroll& band() const { return *front_scroll; }
    [[nodiscard]] Clip& picture() const { return *_in; }
    [[nodiscard]] int smokeFrame() const { return smoke_anim_frame; }
    [[nodiscard]] bool secondTrainRuns() const { return _sl_change_flg == 1; }

private:
    [[nodiscard]] std::vector<Clip*> timedParts() const;

    std::function<void()> end_bars;
    Clip* _in = nullptr;
    AutoScroll* front_scroll = nullptr;
    std::array<Clip*, 5> legs{};
    std::vector<Picture*> smokes;
    std::unique_ptr<LightShow> lightShow;
    ClockTower clock;
    int _stop_flg = 0;
    int smoke_anim_frame = 1;
    int _sl_change_flg = 0;
    int _kane_cnt = 0;
    int foot_max_frame = 1;
    double _start_in_height = 0;
    double _start_in_posY = 0;
};

} // namespace vellmoor
