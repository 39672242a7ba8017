#pragma once

#include "town/scenery/SceneryParts.h"

#include <array>

namespace vellmoor {

/// The second scenery page, one step out of the cellar: the workshop hall around it. Level 4 opens the star
/// projector, level 5 fires the melting furnace and turns its wheels, level 6 switches on the television. The cellar
/// of the first page sits in its bay, small and always running.
class Fukei2 final : public SceneryPage {
public:
    /// The projector's restored layer starts here when it is restored by injection: the opening of its dome.
    static constexpr int projectorStart = 19;
    static constexpr int markRest = 24;

    explicit Fukei2(int level = 0);
    Fukei2(int level, SceneryServices services);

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
    [[nodiscard]] const FurnaceWheels& wheels() const { return furnaceWheels; }

private:
    [[nodiscard]] Clip& machine(int slot) const { return *machines[static_cast<std::size_t>(slot)]; }
    [[nodiscard]] Clip& restored(int slot) const { return machine(slot).clip("_kaihou"); }
    [[nodiscard]] Clip& dark(int slot) const { return machine(slot).clip("mikaihou"); }
    void setBackMachine(int number);

    std::array<Clip*, 4> machines{};
    std::array<Clip*, 4> back_machine_vec{};
    LightShow lightShow;
    MagnetArm arm;
    FurnaceWheels furnaceWheels;
};

} // namespace vellmoor
