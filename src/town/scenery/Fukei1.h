#pragma once

#include "town/scenery/SceneryParts.h"

#include <array>

namespace vellmoor {

/// The nearest scenery page: a dark cellar corner where the town's restoration begins. Level 1 lights the bulbs and
/// lifts the darkness, level 2 fires the boiler, level 3 starts the magnet arm that drops scrap onto a belt. A drip,
/// the fog and a passing rat live there at every level.
class Fukei1 final : public SceneryPage {
public:
    /// Frames a drop of the drip takes, and the frame on which it lands.
    static constexpr int dripEnd = 65;
    static constexpr int dripSplash = 20;
    /// Steps the rat waits beyond the edge, its speed, and where it comes back in.
    static constexpr int ratWait = 80;
    static constexpr int ratSpeed = 5;
    static constexpr int ratReentry = 740;
    static constexpr Milliseconds boilerSoundGap = 1000;

    Fukei1();
    explicit Fukei1(SceneryServices services);

    void _set(int level, int first, int end) override;
    void _play_loop() override;
    void _charge_anim(int stat) override;
    void _charge_set(int level) override;
    [[nodiscard]] bool _charge_ok_loop(int level) override;
    void _stop() override;
    void _play() override;
    void _remove() override;

    [[nodiscard]] const LightShow& lights() const { return lightShow; }
    [[nodiscard]] const MagnetArm& magnetArm() const { return arm; }

private:
    [[nodiscard]] Clip& machine(int slot) const { return *machines[static_cast<std::size_t>(slot)]; }
    [[nodiscard]] Clip& restored(int slot) const { return machine(slot).clip("_kaihou"); }
    [[nodiscard]] Clip& dark(int slot) const { return machine(slot).clip("mikaihou"); }
    void dropDarkFilter();

    std::array<Clip*, 4> machines{};
    Clip* _filter2;
    Clip& _filter1 = clip("_filter1");
    Clip& anim_shizuku = clip("anim_shizuku");
    Clip& anim_kiri = clip("anim_kiri");
    Clip& rat1 = clip("rat1");
    LightShow lightShow;
    MagnetArm arm;

    int min_no = 1;
    int max_no = 4;
    Milliseconds _funsha_sound_time = 0;
    int shizukuSoundFlg = 0;
    bool mouseMoveFlg = false;
    int mouseMoveCnt = 0;
    int mouseWidthHalf;
};

} // namespace vellmoor
