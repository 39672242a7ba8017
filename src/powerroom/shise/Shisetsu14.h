#pragma once

#include "powerroom/shise/Shisetsu.h"

#include <array>

namespace vellmoor {

/// Machine 14, the mine cart: from rank 3 a cart shuttles along its track, and on its way right it stops under the
/// pulley to be loaded with junk, which it carries off to the right end.
class Shisetsu14 final : public Shisetsu {
public:
    Shisetsu14();

    void _kumiawase_check(const std::vector<int>& instances_rank_vec) override;
    void _play_loop() override;
    void _another_shisetsu_get_key() override;
    void _remove() override;

    /// The hand-over with the pulley, in `another_shisetsu_set_key`.
    static constexpr int travelling = 0;
    static constexpr int ready = 1;
    static constexpr int loading = 2;
    static constexpr int leaving = 3;
    /// The cart's frame by which the load has settled.
    static constexpr int loadedFrame = 6;

    /// 0 heading left, 1 heading right or standing under the pulley.
    int goto_flg = 0;
    /// 1 when the cart waits to be loaded at the stop, 0 when it passes on.
    int tokushu_check = 0;
    /// Where, in this machine's coordinates, a cart heading right stops under the pulley.
    int _stop_pos = -28;
    std::array<int, 5> check_posX{};
    std::array<int, 5> check_posY{};

    [[nodiscard]] Clip& cart() const { return _cart; }

protected:
    void _rank3_kaihou_check(bool get_bool) override;

private:
    void moveCart(double by, int turn);

    Clip& _cart = clip("_in_rank3_3");
    Clip& wheel = _cart.clip("_in");
    Clip& load = _cart.clip("_garakuta");
};

} // namespace vellmoor
