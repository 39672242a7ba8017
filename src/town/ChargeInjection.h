#pragma once

#include "runtime/services/Clock.h"

#include <functional>
#include <string_view>

namespace vellmoor {

class ChargeEnergy;

/// Holding the charge button: moves power from the power held into the charge gauge, one chunk a frame step, the
/// chunk doubling each second up to the gauge's ceiling and shrinking when the power held runs short. Whatever a
/// chunk carries beyond the requirement goes straight back, so the power held and the power injected together
/// change only by what production adds.
class ChargeInjection {
public:
    /// What the injection reads and tells while it moves power.
    struct Hooks {
        std::function<double()> held;
        std::function<void(double)> setHeld;
        /// The injection marks of the newest scenery page: 1 slow, 3 fast.
        std::function<void(int)> chargeAnim;
        /// The header's flash while power flows.
        std::function<void()> chargingLight;
        std::function<void(std::string_view)> se_func;
    };

    enum class Button { unknown = -1, usable = 1, refused = 2 };
    static constexpr Milliseconds doublingAfter = 1000;

    ChargeInjection(ChargeEnergy& gauge, Hooks hooks);

    /// The press; `now` is the clock of the last frame step. A refused button only sounds.
    void _toCharge(Milliseconds now);
    /// The release, or the finger leaving the button.
    void _charge_out();
    /// One frame step while the button is held: injects one chunk, if the gauge is filling.
    void step(Milliseconds now);
    /// While the button is not held and the gauge is filling: whether the power held covers the base chunk. True
    /// when the state changed, so the scene sets the button's resting look.
    bool updateButton();
    /// The gauge's base chunk is read again: after the gauge moved to its next level.
    void rebase();

    [[nodiscard]] bool charging() const { return chargeFlg; }
    [[nodiscard]] Button button() const { return charge_kanou_flg; }
    [[nodiscard]] double chunk() const { return charge_cnt; }

private:
    [[nodiscard]] double shrunk(double amount) const;

    ChargeEnergy& gauge;
    Hooks hooks;
    bool chargeFlg = false;
    double charge_cnt = 0;
    double charge_kihon;
    Milliseconds charge_timer = 0;
    Button charge_kanou_flg = Button::unknown;
};

} // namespace vellmoor
