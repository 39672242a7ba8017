/*
 * Shuttles a cart between two markers and trades loading states with the pulley through
 * another_shisetsu_set_key. Heading left, the cart runs straight to the first marker; heading
 * right, it halts at _stop_pos. There it either passes on or reports ready and waits until
 * _another_shisetsu_get_key starts the loading.
 */
#include "powerroom/shise/Shisetsu14.h"

namespace vellmoor {

const SymbolClass<Shisetsu14> shisetsu14Binding("Shisetsu14");

Shisetsu14::Shisetsu14() : Shisetsu("Shisetsu14", TapKind::Fast) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2"});
    setParts(2, {"_in_rank2_1", "_in_rank2_2", "_in_rank2_3"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2", "_in_rank3_3"});
    load.hide();
    for (std::size_t i = 1; i <= 2; ++i) {
        const Node& marker = child<Node>(i == 1 ? "pos1" : "pos2");
        check_posX[i] = static_cast<int>(marker.x());
        check_posY[i] = static_cast<int>(marker.y());
    }
    _cart.stopAt(loadedFrame);
}

void Shisetsu14::_rank3_kaihou_check(bool get_bool) {
    for (const char* part : {"_in_rank3_1", "_in_rank3_2"}) {
        if (get_bool)
            clip(part).play();
        else
            clip(part).stop();
    }
}

// The list needs at least 15 entries, as at throws on a shorter one. The result is read when the
// cart reaches the stop, so a change during the ride still counts.
void Shisetsu14::_kumiawase_check(const std::vector<int>& instances_rank_vec) {
    tokushu_check = instances_rank_vec.at(14) >= 3 ? 1 : 0;
}

void Shisetsu14::moveCart(double by, int turn) {
    _cart.moveBy(by, 0);
    wheel.rotateBy(-turn);
}

void Shisetsu14::_play_loop() {
    const double speed = spinSpeed + plusSpinSpeed / 10;
    const int turn = extraDegrees() + 7;
    if (goto_flg == 0) {
        // The step is 5 without a boost and 7 at the cap of 20, so the cart can overshoot a
        // marker; it is then set exactly on it before turning round.
        moveCart(-speed, turn);
        if (_cart.x() <= check_posX[1]) {
            _cart.setPosition({static_cast<double>(check_posX[1]), static_cast<double>(check_posY[1])});
            _cart.setScaleX(-1);
            goto_flg = 1;
        }
    } else if (_cart.x() < _stop_pos || another_shisetsu_set_key == leaving) {
        moveCart(speed, turn);
        if (_cart.x() >= check_posX[2]) {
            _cart.setPosition({static_cast<double>(check_posX[2]), static_cast<double>(check_posY[2])});
            _cart.setScaleX(1);
            goto_flg = 0;
            // Back to travelling, or the next ride right would run past the stop as if still
            // leaving.
            another_shisetsu_set_key = travelling;
            load.hide();
        }
    } else if (another_shisetsu_set_key == loading) {
        if (_cart.frame() >= loadedFrame) another_shisetsu_set_key = leaving;
    } else if (another_shisetsu_set_key == travelling) {
        another_shisetsu_set_key = tokushu_check == 1 ? ready : leaving;
    }
    decay();
}

void Shisetsu14::_another_shisetsu_get_key() {
    load.show();
    another_shisetsu_set_key = loading;
    // Starting at frame 2, below loadedFrame, keeps the cart in the loading state until the
    // animation reaches frame 6.
    _cart.playFrom(2);
}

void Shisetsu14::_remove() {
    clip("_in_rank3_1").stop();
    clip("_in_rank3_2").stop();
    Shisetsu::_remove();
}

} // namespace vellmoor
