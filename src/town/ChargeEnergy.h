#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/Picture.h"
#include "runtime/services/Clock.h"
#include "system/util/OneBased.h"

#include <functional>
#include <string>
#include <string_view>

namespace vellmoor {

class BitmapDataMaster;
class SaveKeys;
class TextField;

/// The charge gauge of the town view: how much of the current restoration's requirement has been injected, the
/// chunk sizes the injection may take, the charger's lights while the button is held, and the panels that slide in
/// and out with the scenery page. It saves the injected amount in the save data, without a flush.
class ChargeEnergy final : public Clip {
public:
    /// What the gauge reads and writes. Built from `Main` by `_start_set()`; tests hand in their own.
    struct Services {
        SaveKeys* keys = nullptr;
        /// The requirement of each restoration level, 1 to 17.
        const OneBased<double>* charge_kingaku = nullptr;
        std::string percent = "%";
        BitmapDataMaster* cache = nullptr;
        std::function<void(std::string_view)> se_func;
        std::function<Milliseconds()> uptime;
        /// Half of how much taller the screen is than the stage.
        double edgeShift = 0;

        [[nodiscard]] static Services fromApp();
    };

    static constexpr int completeLevel = 17;
    static constexpr int panelShown = 16;
    static constexpr int panelOutStart = 17;
    static constexpr int chargerRest = 21;
    static constexpr int checkerRest = 22;
    static constexpr int animRest = 13;
    static constexpr int flashRest = 21;
    static constexpr Milliseconds middleAfter = 2000;
    static constexpr Milliseconds fastAfter = 4000;

    ChargeEnergy();

    void _start_set();
    void _start_set(Services services);

    [[nodiscard]] double _kihon_charge_point() const;
    [[nodiscard]] double _kihon_charge_point_max() const;
    void _gauge_up(double amount);
    /// Hands back what the last chunk carried beyond the requirement, and takes it off the injected amount.
    [[nodiscard]] double _return_choka_point();
    void _page_change_vis(bool show);
    void _next_stage();
    void _charge_sec();
    void _mouse_on();
    void _mouse_out();
    /// The speed the scenery's injection mark shows: 3 fast once the ramp is at its top, else 1 slow.
    [[nodiscard]] int _get_charge_stat() const { return charge_stat == 4 ? 3 : 1; }
    void _remove();

    [[nodiscard]] int level() const { return kaihou_ritsu; }
    [[nodiscard]] double requirement() const { return hitsuyou_energy; }
    [[nodiscard]] double injected() const { return charge_energy; }
    [[nodiscard]] int percentage() const { return charge_ritsu; }
    [[nodiscard]] int rampStage() const { return charge_stat; }
    /// The charger panel rests in its place: the only time that its button takes a finger.
    [[nodiscard]] bool chargerResting() const { return _in1.frame() == panelShown; }

    /// 0 filling, 1 full, 2 taken by the restoration that follows.
    int charge_kanryou_flg = 0;

    Clip& _in1 = clip("_in1");
    Clip& _in2 = clip("_in2");
    Clip& charger = clip("_in1.charger");

private:
    enum class Lights { slow = 1, middle = 2, fast = 3 };

    void updatePercentage(bool loaded = false);
    void switchLights(Lights to);
    void resetLights();
    void showUnit(int letter);

    Services services;
    Clip& anim = clip("_in1.charger._anim");
    Clip& inLight = clip("_in1.charger._anim._in_light");
    Clip& button = clip("_in1.charger.toCharge._in");
    Clip& checker = clip("_in2.enargy_checker");
    TextField& _charge_text = text("_in2.enargy_checker._in._charge_text");
    TextField& _nokori_charge_text = text("_in2.enargy_checker._in._nokori_charge_text");
    Node& tani = child<Node>("_in2.enargy_checker._in.tani");
    Clip& gauge = clip("_in2.enargy_checker._in.gauge");
    Clip& flash1 = clip("_in2.enargy_checker._in._light1");
    Clip& flash2 = clip("_in2.enargy_checker._in._light2");
    Picture* meter = nullptr;
    Picture* unit = nullptr;
    Lights lights = Lights::slow;

    int kaihou_ritsu = 0;
    double hitsuyou_energy = 0;
    double charge_energy = 0;
    int charge_ritsu = -1;
    double charge_choka_point = 0;
    int charge_stat = 0;
    Milliseconds time_start_charge = 0;
};

} // namespace vellmoor
