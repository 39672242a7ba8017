#pragma once

#include "town/scenery/SceneryParts.h"

#include <array>

namespace vellmoor {

/// The fourth scenery page, the town square: level 10 brings the clock tower with its bell, level 11 the windmill,
/// level 12 the great gear under the square. The street of the third page lies beyond the square's gate, small and
/// always running, with the workshop and its cellar inside it.
class Fukei4 final : public SceneryPage {
public:
    static constexpr double wheelTurn = 5;
    static constexpr double sailTurn = 1;
    static constexpr double fanTurn = 3;
    static constexpr double gearTurn = -2;
    static constexpr double fountainTurn = 3;
    static constexpr Milliseconds windmillSoundGap = 2000;
    static constexpr Milliseconds gearSoundGap = 3000;

    explicit Fukei4(int level = 0);
    Fukei4(int level, SceneryServices services);

    void _set(int level, int first, int end) override;
    void _play_loop() override;
    void _charge_anim(int stat) override;
    void _charge_set(int level) override;
    [[nodiscard]] bool _charge_ok_loop(int level) override;
    void _stop() override;
    void _play() override;
    void _remove() override;

    [[nodiscard]] const LightShow& lights() const { return lightShow; }

private:
    [[nodiscard]] Clip& machine(int slot) const { return *machines[static_cast<std::size_t>(slot)]; }
    [[nodiscard]] Clip& back(int number) const { return *back_machine_vec[static_cast<std::size_t>(number)]; }
    void _set_back_machine();
    void _smoke_stop();

    std::array<Clip*, 4> machines{};
    std::array<Clip*, 12> back_machine_vec{};
    LightShow lightShow;
    MagnetArm arm;
    FurnaceWheels furnaceWheels;
    ShuttleTrain train;
    ClockTower clock;
    int _kane_cnt = 0;
    Milliseconds _fusya_sound_cnt = 0;
    Milliseconds _bristane_sound_cnt = 0;
};

} // namespace vellmoor
