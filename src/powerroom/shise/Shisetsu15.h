#pragma once

#include "powerroom/shise/Shisetsu.h"

#include <array>

namespace vellmoor {

/// Machine 15, the pulley device: once it and the mine cart stand at rank 3 its hook climbs to the junk bin, waits to
/// be loaded, lowers the junk over the cart and waits there for the cart to take it. Its wheels turn in rotation
/// frames.
class Shisetsu15 final : public Shisetsu {
public:
    Shisetsu15();

    void _kumiawase_check(const std::vector<int>& instances_rank_vec) override;
    void _play_loop() override;
    void _another_shisetsu_get_key() override;
    void _remove() override;

    /// The hand-over with the cart, in `another_shisetsu_set_key`.
    static constexpr int running = 0;
    static constexpr int ready = 1;
    static constexpr int handedOver = 2;
    /// The frame at which the hook waits at the top to be loaded; it moves on once it has waited longer than
    /// `loadWait` calls.
    static constexpr int loadFrame = 55;
    static constexpr int loadWait = 20;
    static constexpr int wheelSlot = 22;

    int total_frame = 0;
    /// 0 before the first combination check, 1 cart locked, 2 cart unlocked, 3 cart at rank 3 or more.
    int tokushu_check = 0;
    int get_cnt = 0;

protected:
    void _rank2_kaihou_check(bool get_bool) override;

private:
    [[nodiscard]] bool runs() const { return max_kaihou >= 3 && tokushu_check == 3; }
    void advance();

    Clip& _utsuwa = clip("_utsuwa");
    Clip& rope = clip("_in_rank3_1");
    Clip& junk = clip("_in_rank2_1._garakuta");
    std::array<Spinner, 2> wheels;
};

} // namespace vellmoor
