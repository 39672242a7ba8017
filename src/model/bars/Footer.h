#pragma once

#include "runtime/Timers.h"
#include "runtime/display/Clip.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vellmoor {

class Main;

/// The bottom bar of the three main scenes: tabs to the power room, the town and the achievements, a tab that opens
/// the house app wall, and two blinking badges, one for an achievement that can be claimed and one for power enough
/// to finish the town's current restoration.
///
/// A tab asks the scene being left to save (`_time_checker`) before it switches, except from the achievements scene,
/// which saves on its own removal.
class Footer final : public Clip {
public:
    /// Scene numbers of `_set`, and the tabs' tags.
    enum Tab { powerRoomTab = 1, townTab = 2, achievementsTab = 3, appWallTab = 4 };

    Footer();
    ~Footer() override;

    void _set(int myScene);
    void _play_loop();
    /// True when the power held covers what the town's current restoration still needs.
    [[nodiscard]] bool _tutorial_mahi_ok() const;
    void _tuto_button_off();
    void _tuto_button_on();
    void _tuto_end();
    void _end_on() { _end_flg = true; }
    void _remove();

    Clip& btn_all = clip("btn_all");

private:
    void onTab(int key);
    [[nodiscard]] Clip& tab(int key) const;
    [[nodiscard]] bool claimable() const;
    void setBadge(Clip& badge, int& state, bool on);
    void enable(int key, bool enabled);

    Main& main;
    Clip& toSetsubi = clip("btn_all.toSetsubi");
    Clip& toRobot = clip("btn_all.toRobot");
    Clip& toTassei = clip("btn_all.toTassei");
    Clip& toJisha = clip("btn_all.toJisha");
    Clip& check_mark = clip("btn_all.check_mark");
    Clip& check_mark_machi = clip("btn_all.check_mark_machi");
    Clip& kyoukaisen = clip("kyoukaisen");
    Clip& bana = clip("bana");
    Clip& _under = clip("_under");

    int now_scene = 0;
    const std::vector<std::int32_t>* tassei_rank = nullptr;
    const std::vector<double>* tassei_now = nullptr;
    std::vector<int> tassei_max;
    std::vector<double> tassei_jouken;
    int tassei_vis_flg = -1;
    int machi_vis_flg = -1;
    double _next_machi_money = 0;
    Milliseconds _get_timer = 0;
    bool _end_flg = false;
    bool registered = false;
};

} // namespace vellmoor
