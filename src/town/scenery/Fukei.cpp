#include "town/scenery/Fukei.h"

#include "system/Main.h"
#include "town/scenery/Fukei1.h"
#include "town/scenery/Fukei2.h"
#include "town/scenery/Fukei3.h"
#include "town/scenery/Fukei4.h"
#include "town/scenery/Fukei5.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace vellmoor {
namespace {

const SymbolClass<Fukei> binding("Fukei");

std::shared_ptr<SceneryPage> gamePage(int page, int level) {
    switch (page) {
    case 1: return std::make_shared<Fukei1>();
    case 2: return std::make_shared<Fukei2>(level);
    case 3: return std::make_shared<Fukei3>(level);
    case 4: return std::make_shared<Fukei4>(level);
    case 5: return std::make_shared<Fukei5>(level);
    default: return nullptr;
    }
}

} // namespace

Fukei::Fukei() : Clip("Fukei"), makePage(gamePage) {
    const Main* main = Main::getInstance();
    const double shift = main ? (main->displayHeight - Main::stageHeight) / 2.0 : 0;
    setPosition({0, -shift});
    setTakesInput(false);
    _fader.setTakesInput(false);
    _fader.setChildrenTakeInput(false);
    _fader.setPosition({0, 0});
    _fader.show();
    _fader.stopAt(max_fader_frame);
    _makdova.hide();
    _makdova.setTakesInput(false);
    _page_change_anim.stop();
    _page_change_anim.hide();
    _page_change_anim.setTakesInput(false);
    _page_change_anim.setChildrenTakeInput(false);
}

void Fukei::_start_set(int level, int count, const std::vector<int>& vec) {
    fukkou_lv = level;
    max_stage = std::min(count, 5);
    fukkou_vec = vec;
    for (int p = 1; p <= max_stage && p < static_cast<int>(vec.size()); ++p) {
        stage_min_vec[static_cast<std::size_t>(p)] = vec[static_cast<std::size_t>(p - 1)];
        stage_max_vec[static_cast<std::size_t>(p)] = vec[static_cast<std::size_t>(p)];
    }
    now_max_stage = 1;
    for (int p = 1; p < max_stage && p < static_cast<int>(vec.size()); ++p) {
        if (level >= vec[static_cast<std::size_t>(p)]) ++now_max_stage;
    }
    fukei_change_loop(now_max_stage);
    _target_frame = pageFrame(now_max_stage);
    _page_change_anim.stopAt(_target_frame);
    chooseZoomPictures();
    _page_change_anim.hide();
}

SceneryPage* Fukei::page(int number) const {
    return number >= 1 && number <= 5 ? pages[static_cast<std::size_t>(number)].get() : nullptr;
}

void Fukei::chooseZoomPictures() {
    const bool whole = fukkou_lv >= lastLevel;
    Clip& coming = _page_change_anim.clip("_in1");
    coming.setVisible(!whole);
    _page_change_anim.child<Node>("_in2").setVisible(whole);
    // The whole town in the zoom stands as page 5 shows it: its legs tied until level 13 is restored, its wings
    // folded until level 14 is. Its balloon fills with level 15, from which on `_in2` shows.
    coming.clip("_foot").stopAt(fukkou_lv > 13 ? 2 : 1);
    coming.clip("_wing").stopAt(fukkou_lv > 14 ? 2 : 1);
    // Pages 2 to 4 likewise: each machine dark until the level that restores it is.
    struct Look {
        std::string_view name;
        int level;
    };
    static constexpr std::array<Look, 11> machines{{{"_projector", 4},
                                                    {"_furnace", 5},
                                                    {"_tv", 6},
                                                    {"_train", 7},
                                                    {"_station", 7},
                                                    {"_fountain", 8},
                                                    {"_waterway", 8},
                                                    {"_chimney", 9},
                                                    {"_tower", 10},
                                                    {"_windmill", 11},
                                                    {"_gear", 12}}};
    for (const Look& machine : machines) coming.clip(machine.name).stopAt(fukkou_lv > machine.level ? 2 : 1);
}

void Fukei::fukei_change_loop(int target) {
    if (target == zoomStat) return;
    if (SceneryPage* old = shownPage()) {
        old->_stop();
        old->removeFromParent();
    }
    zoomStat = target;
    auto& held = pages[static_cast<std::size_t>(target)];
    if (!held) {
        held = makePage(target, fukkou_lv);
        if (held) {
            addChildAt(held, 0);
            held->_set(fukkou_lv, stage_min_vec[static_cast<std::size_t>(target)],
                       stage_max_vec[static_cast<std::size_t>(target)]);
        }
    } else {
        held->_play();
        addChildAt(held, 0);
    }
    _fader.raise();
    _page_change_anim.raise();
}

bool Fukei::fukei_change(int target) {
    if (_fukei_change_flg >= 1 || fade_stat != 0) return false;
    _page_change_anim.stopAt(pageFrame(zoomStat));
    _page_change_anim.show();
    _page_change_anim.setAlpha(1);
    _target_frame = pageFrame(target);
    _fukei_change_flg = target;
    fade_stat = 1;
    one_close_flg = false;
    _fader.setX(0);
    _fader.show();
    _fader.stopAt(2);
    return true;
}

bool Fukei::_zoom_in() {
    return zoomStat > 1 && fukei_change(zoomStat - 1);
}

bool Fukei::_zoom_out() {
    return zoomStat < now_max_stage && fukei_change(zoomStat + 1);
}

int Fukei::_play_loop() {
    if (SceneryPage* shown = shownPage()) shown->_play_loop();
    if (fade_stat == 1) {
        if (!one_close_flg) {
            one_close_flg = true;
            return changeStarted;
        }
        if (_fader.frame() < max_fader_frame) {
            _fader.step();
            return nothing;
        }
        if (_page_change_anim.frame() == _target_frame) {
            if (_fukei_change_flg >= 1) {
                fukei_change_loop(_fukei_change_flg);
                _fukei_change_flg = 0;
                return swapped;
            }
            fade_stat = 2;
        } else if (_page_change_anim.frame() < _target_frame) {
            _page_change_anim.step();
        } else {
            _page_change_anim.stepBack();
        }
        return nothing;
    }
    if (fade_stat == 2) {
        if (_fader.frame() < end_fader_frame) {
            _fader.step();
            if (_page_change_anim.alpha() > 0) _page_change_anim.fadeBy(-0.15);
        } else {
            fade_stat = 0;
            _fader.setPosition({-3000, 0});
            _fader.hide();
        }
    }
    return nothing;
}

int Fukei::_zoom_checker() const {
    if (now_max_stage == 1) return onlyPage;
    if (zoomStat <= 1) return firstPage;
    if (zoomStat >= now_max_stage) return newestPage;
    return pageBetween;
}

bool Fukei::_get_next_change_charger_vis() const {
    return _fukei_change_flg != zoomStat && _fukei_change_flg != now_max_stage;
}

void Fukei::charge_set(int level) {
    if (SceneryPage* shown = shownPage()) shown->_charge_set(level);
}

int Fukei::charge_ok(int level) {
    SceneryPage* shown = shownPage();
    if (shown && shown->_charge_ok_loop(level)) return restoring;
    int answer = restored;
    if (level < 15 && _stage_check(level + 1) != now_max_stage) {
        ++now_max_stage;
        answer = newPageOpened;
    }
    fukkou_lv = level + 1;
    chooseZoomPictures();
    return answer;
}

void Fukei::_charge_anim(int stat) {
    if (zoomStat != now_max_stage) return;
    if (SceneryPage* shown = shownPage()) shown->_charge_anim(stat);
}

int Fukei::_stage_check(int level) const {
    for (int p = 1; p <= max_stage && p < static_cast<int>(fukkou_vec.size()); ++p) {
        if (level <= fukkou_vec[static_cast<std::size_t>(p)] - 1) return p;
    }
    return max_stage;
}

void Fukei::_remove() {
    fukkou_vec.clear();
    for (auto& held : pages) {
        if (held) held->_remove();
    }
}

} // namespace vellmoor
