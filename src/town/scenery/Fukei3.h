#pragma once

#include "town/scenery/SceneryParts.h"

#include <array>

namespace vellmoor {

/// The third scenery page, out in the street: level 7 brings the station and its shuttling train, level 8 the
/// fountain and its waterway, level 9 the smoking chimney. The workshop of the first two pages shows through its
/// window, small and always running.
class Fukei3 final : public SceneryPage {
public:
    static constexpr int sl_speed = ShuttleTrain::sl_speed;
    static constexpr Milliseconds fountainSoundGap = 30000;
    static constexpr int chimneySoundEvery = 30;

    explicit Fukei3(int level = 0);
    Fukei3(int level, SceneryServices services);

    void _set(int level, int first, int end) override;
    void _play_loop() override;
    void _charge_anim(int stat) override;
    void _charge_set(int level) override;
    [[nodiscard]] bool _charge_ok_loop(int level) override;
    void _stop() override;
    void _play() override;
    void _remove() override;

    [[nodiscard]] const LightShow& lights() const { return lightShow; }
    [[nodiscard]] bool movingRight() const { return train.movingRight(); }
    [[nodiscard]] Point leftTurn() const { return train.leftTurn(); }
    [[nodiscard]] Point rightTurn() const { return train.rightTurn(); }

private:
    /// Machine clips 1 to 5; slot 1 owns 1 and 2, slot 2 owns 3 and 4, slot 3 owns 5.
    [[nodiscard]] Clip& machine(int number) const { return *machines[static_cast<std::size_t>(number)]; }
    [[nodiscard]] static std::pair<int, int> clipsOf(int slot) {
        return slot == 3 ? std::pair{5, 5} : std::pair{2 * slot - 1, 2 * slot};
    }
    void _set_back_machine();
    void _smoke_stop();

    std::array<Clip*, 6> machines{};
    std::array<Clip*, 7> back_machine_vec{};
    LightShow lightShow;
    MagnetArm arm;
    FurnaceWheels furnaceWheels;
    ShuttleTrain train;
    Milliseconds _funsui_timer = 0;
};

} // namespace vellmoor
