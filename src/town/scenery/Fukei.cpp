/*
 * Keeps one scenery page on screen and runs the change to a neighbour as a small state machine.
 * `_start_set` comes first: it finds the newest open page and shows it. `_zoom_in` and `_zoom_out`
 * only prepare a change, and repeated `_play_loop` calls carry it out: cover, zoom, swap of the
 * live page, fade. `fade_stat` holds the stage of the change and `_fukei_change_flg` the page on
 * its way. Restoration calls go to the page on screen, and `charge_ok` raises the level and may
 * open the next page once that page has finished.
 */
#include "town/scenery/Fukei.h"

#include "system/Main.h"
#include "town/scenery/Fukei1.h"
#include "town/scenery/Fukei2.h"
#include "town/scenery/Fukei3.h"
#include "town/scenery/Fukei4.h"
#include "town/scenery/Fukei5.h"

#include <array>
#include <cstdlib>
#include <string>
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
    // Half of the extra height is taken off, so that the pager starts at the top of the screen:
    // 100 pixels more than the stage give y = -50.
    setPosition({0, -shift});
    setTakesInput(false);
    _fader.setTakesInput(false);
    _fader.setChildrenTakeInput(false);
    _fader.setPosition({0, 0});
    _fader.show();
    // The view opens behind the closed cover. As `fade_stat` starts at 1 with no change pending,
    // `_play_loop` goes straight on to the fade that uncovers the page, and zooms are refused
    // until that ends.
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
    // Entry p - 1 is the first level of page p, and entry p the first level beyond it.
    for (int p = 1; p <= max_stage && p < static_cast<int>(vec.size()); ++p) {
        stage_min_vec[static_cast<std::size_t>(p)] = vec[static_cast<std::size_t>(p - 1)];
        stage_max_vec[static_cast<std::size_t>(p)] = vec[static_cast<std::size_t>(p)];
    }
    now_max_stage = 1;
    // Counts the boundaries already reached. With boundaries 1, 4, 7, 10, 13, 16 and level 8, the
    // 4 and the 7 are reached and the 10 is not, so page 3 is the newest.
    for (int p = 1; p < max_stage && p < static_cast<int>(vec.size()); ++p) {
        if (level >= vec[static_cast<std::size_t>(p)]) ++now_max_stage;
    }
    fukei_change_loop(now_max_stage);
    // Frame 41 for page 3. The zoom clip already stands on its target, so it has no way to run
    // before the opening fade.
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
    coming.clip("_zoom45._far._page._foot").stopAt(fukkou_lv > 13 ? 2 : 1);
    coming.clip("_zoom45._far._page._wing").stopAt(fukkou_lv > 14 ? 2 : 1);
    // Pages 2 to 4 likewise: each machine dark until the level that restores it is.
    struct Look {
        std::string_view path;
        int level;
    };
    static constexpr std::array<Look, 11> machines{{{"_zoom12._far._page._projector", 4},
                                                    {"_zoom12._far._page._furnace", 5},
                                                    {"_zoom12._far._page._tv", 6},
                                                    {"_zoom23._far._page._train", 7},
                                                    {"_zoom23._far._page._station", 7},
                                                    {"_zoom23._far._page._fountain", 8},
                                                    {"_zoom23._far._page._waterway", 8},
                                                    {"_zoom23._far._page._chimney", 9},
                                                    {"_zoom34._far._page._tower", 10},
                                                    {"_zoom34._far._page._windmill", 11},
                                                    {"_zoom34._far._page._gear", 12}}};
    // `fukkou_lv` is the level next to be restored, so a part shows as restored once the value is
    // greater than its own level: 5 lights the projector (4) and leaves the furnace (5) dark.
    for (const Look& machine : machines) coming.clip(machine.path).stopAt(fukkou_lv > machine.level ? 2 : 1);
}

namespace {

/// The pair of the zoom between page `nearer` and the next one out.
std::string pairOf(int nearer) {
    return "_zoom" + std::to_string(nearer) + std::to_string(nearer + 1);
}

/// The first picture in a clip, the clip's own drawing; null when it has none.
const Picture* pictureIn(const Container& holder) {
    for (const auto& child : holder.children()) {
        if (const auto* picture = dynamic_cast<const Picture*>(child.get())) return picture;
        if (const auto* inner = dynamic_cast<const Container*>(child.get()))
            if (const Picture* found = pictureIn(*inner)) return found;
    }
    return nullptr;
}

} // namespace

Rect Fukei::snapshotArea() {
    const Main* main = Main::getInstance();
    const double width = main ? main->displayWidth : Main::stageWidth;
    const double height = main ? main->displayHeight : Main::stageHeight;
    // A little more than the screen, so that no edge of the picture shows while it starts to shrink and fade.
    constexpr double margin = 32;
    // The pager already starts at the top of the screen, so only x needs the offset from stage to
    // screen: a screen 100 wider than the stage gives x = -50 - 32 = -82 and a width of the screen
    // plus 64.
    return {(Main::stageWidth - width) / 2 - margin, -margin, width + 2 * margin, height + 2 * margin};
}

// A page is the far side of one zoom pair and the near side of the next: page 3 is replaced in
// `_zoom23` and `_zoom34`, while page 1 has no far place and page 5 no near one. Both picture sets
// are treated, whichever of them is showing.
void Fukei::zoomShows(int number, const SceneryPage& shown) {
    const Rect area = snapshotArea();
    const ImagePtr snapshot = shown.snapshot(area);
    const ImagePtr picture = std::make_shared<MergedImage>(snapshot);
    // In place of the zoom's own drawing of the page, in the page's coordinates.
    const auto replace = [&](Clip& holder, ImagePtr image) {
        for (const auto& child : holder.children()) {
            // Only drawings that are visible now are noted, so that `zoomShowsArt` does not bring
            // up one that was hidden before.
            if (child->visible() && child->name() != "_live") {
                child->hide();
                artHidden.push_back(child.get());
            }
        }
        auto live = std::make_shared<Picture>(std::move(image));
        live->setName("_live");
        live->setPosition({area.x, area.y});
        holder.addChild(live);
        livePictures.push_back(live);
    };
    for (const char* pictures : {"_in1", "_in2"}) {
        Clip& set = _page_change_anim.clip(pictures);
        if (number >= 2) replace(set.clip(pairOf(number - 1) + "._far._page"), picture);
        if (number <= 4) {
            Clip& near = set.clip(pairOf(number) + "._near");
            replace(near.clip("_still._page"), picture);
            // The soft core: the same picture through the light of the zoom's window.
            Clip& core = near.clip("_core._page");
            const Clip& window = core.clip("_window");
            const Picture* light = pictureIn(window);
            // Without a light picture the core keeps its own drawing.
            if (!light) continue;
            // Converts to the snapshot's coordinates, which begin at the corner of the area: with
            // the area at -32, the window at 10 and the light at 5, the light lies at 47.
            const Point lightAt{window.x() + light->x() - area.x, window.y() + light->y() - area.y};
            replace(core, std::make_shared<MergedImage>(snapshot, light->image(), lightAt));
        }
    }
}

// Undoes every `zoomShows` since the last call. `artHidden` holds plain pointers, so the hidden
// drawings must still exist when this runs.
void Fukei::zoomShowsArt() {
    for (const auto& live : livePictures) live->removeFromParent();
    livePictures.clear();
    for (Node* hidden : artHidden) hidden->show();
    artHidden.clear();
}

// Works on the pairs and leaves `_in1` and `_in2` themselves alone, because their visibility
// records which set the town's level calls for.
void Fukei::showZoomPictures(bool shown) {
    for (const char* pictures : {"_in1", "_in2"}) {
        for (const auto& pair : _page_change_anim.child<Container>(pictures).children()) pair->setVisible(shown);
    }
}

// A page that leaves the screen is stopped and taken out of the display but stays in `pages`, so a
// return resumes it with `_play` and without a second `_set`. If the maker gives no page,
// `zoomStat` moves all the same and `shownPage` is null.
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
    // The page went in at the bottom; raising the zoom clip last leaves it above the cover.
    _fader.raise();
    _page_change_anim.raise();
}

bool Fukei::fukei_change(int target) {
    // Refused until the fade of the previous change has ended, since all changes share one cover,
    // one zoom clip and one set of live pictures.
    if (_fukei_change_flg >= 1 || fade_stat != 0) return false;
    // The zoom leaves the page as it stands on screen, lit parts, poses and all, and reaches the other page as
    // that page will stand: as it was left, or, the first time, as it is built.
    zoomShowsArt();
    showZoomPictures(true);
    if (const SceneryPage* shown = shownPage()) zoomShows(zoomStat, *shown);
    if (const SceneryPage* coming = page(target)) {
        zoomShows(target, *coming);
    } else if ((preview = makePage(target, fukkou_lv))) {
        // Its picture is taken at the next step, once its clips have settled on their first frames.
        previewPage = target;
        // This is another instance than the page that `fukei_change_loop` builds at the swap; it
        // gets the same level and range so that both look alike.
        preview->_set(fukkou_lv, stage_min_vec[static_cast<std::size_t>(target)],
                      stage_max_vec[static_cast<std::size_t>(target)]);
    }
    _page_change_anim.stopAt(pageFrame(zoomStat));
    _page_change_anim.show();
    _page_change_anim.setAlpha(1);
    _target_frame = pageFrame(target);
    _fukei_change_flg = target;
    fade_stat = 1;
    // Makes the next `_play_loop` report `changeStarted`, once for each change.
    one_close_flg = false;
    _fader.setX(0);
    _fader.setAlpha(1);
    _fader.show();
    _fader.stopAt(2);
    return true;
}

bool Fukei::_zoom_in() {
    return zoomStat > 1 && fukei_change(zoomStat - 1);
}

bool Fukei::_zoom_out() {
    // The limit is the newest open page, not the last page of the town.
    return zoomStat < now_max_stage && fukei_change(zoomStat + 1);
}

// For a change from page 1 to page 2, the first call reports `changeStarted`, eight calls bring
// the cover from frame 2 to 10, twenty take the zoom from frame 1 to 21, and the thirtieth swaps
// the pages and reports `swapped`.
int Fukei::_play_loop() {
    if (SceneryPage* shown = shownPage()) shown->_play_loop();
    if (fade_stat == 1) {
        if (!one_close_flg) {
            one_close_flg = true;
            if (preview) {
                zoomShows(previewPage, *preview);
                preview.reset();
            }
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
                // The zoom ends on the page as it now stands, so the live page takes over at once: neither the
                // zoom's picture of it nor the cover shows over it while they fade.
                showZoomPictures(false);
                _fader.setAlpha(0);
                return swapped;
            }
            // Reached on the call after the swap, when no page is pending any more.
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
            // Seven steps of 0.15 use up the alpha, within the eight frames that the cover takes
            // from 10 to 18.
            if (_page_change_anim.alpha() > 0) _page_change_anim.fadeBy(-0.15);
        } else {
            fade_stat = 0;
            _fader.setPosition({-3000, 0});
            _fader.hide();
            _fader.setAlpha(1);
            zoomShowsArt();
            showZoomPictures(true);
        }
    }
    return nothing;
}

int Fukei::_zoom_checker() const {
    // Tested first, because a lone page 1 would also pass both tests below.
    if (now_max_stage == 1) return onlyPage;
    if (zoomStat <= 1) return firstPage;
    if (zoomStat >= now_max_stage) return newestPage;
    return pageBetween;
}

bool Fukei::_get_next_change_charger_vis() const {
    // Going from newest page 3 to page 2 gives true, going back from 2 to 3 gives false. With no
    // change pending the flag is 0, which also gives true.
    return _fukei_change_flg != zoomStat && _fukei_change_flg != now_max_stage;
}

void Fukei::charge_set(int level) {
    if (SceneryPage* shown = shownPage()) shown->_charge_set(level);
}

int Fukei::charge_ok(int level) {
    SceneryPage* shown = shownPage();
    // Each call plays one step on the page, so the caller repeats it while the answer is
    // `restoring`. With no page on screen the restoration counts as finished at once.
    if (shown && shown->_charge_ok_loop(level)) return restoring;
    int answer = restored;
    // With boundaries 1, 4, 7, the end of level 3 looks up level 4, which lies on page 2 while
    // page 1 is the newest, so page 2 opens. From level 15 on no page is opened.
    if (level < 15 && _stage_check(level + 1) != now_max_stage) {
        ++now_max_stage;
        answer = newPageOpened;
    }
    fukkou_lv = level + 1;
    chooseZoomPictures();
    return answer;
}

void Fukei::_charge_anim(int stat) {
    // When a restoration has just opened a farther page, the page on screen is no longer the
    // newest, and the call does nothing until the pager has gone there.
    if (zoomStat != now_max_stage) return;
    if (SceneryPage* shown = shownPage()) shown->_charge_anim(stat);
}

int Fukei::_stage_check(int level) const {
    for (int p = 1; p <= max_stage && p < static_cast<int>(fukkou_vec.size()); ++p) {
        // Picks the first page whose end lies above the level; a level past every boundary belongs
        // to the last page.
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
