#pragma once

#include "town/scenery/SceneryParts.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vellmoor {

/// The town's scenery pager: shows one of the five pages, each a step farther from the cellar, builds each page the
/// first time it is shown, zooms between neighbours behind a cover, and forwards the town view's injection and
/// restoration calls to the page on screen. Restorations always take place on the newest page.
class Fukei final : public Clip {
public:
    /// Makes page `page` for a visit at restoration level `level`.
    using PageMaker = std::function<std::shared_ptr<SceneryPage>(int page, int level)>;

    /// What `_play_loop` reports.
    static constexpr int nothing = 0;
    static constexpr int swapped = 1;
    static constexpr int changeStarted = 2;
    /// What `charge_ok` reports.
    static constexpr int restoring = 0;
    static constexpr int newPageOpened = 1;
    static constexpr int restored = 2;
    /// What `_zoom_checker` reports.
    static constexpr int pageBetween = 0;
    static constexpr int firstPage = 1;
    static constexpr int newestPage = 2;
    static constexpr int onlyPage = 3;

    static constexpr int max_fader_frame = 10;
    static constexpr int end_fader_frame = 18;
    static constexpr int framesPerPage = 20;
    static constexpr int lastLevel = 16;

    Fukei();

    /// Pages come from `maker` instead of the game's own classes.
    void setPageMaker(PageMaker maker) { makePage = std::move(maker); }

    void _start_set(int level, int count, const std::vector<int>& vec);
    [[nodiscard]] int _play_loop();
    [[nodiscard]] bool _zoom_in();
    [[nodiscard]] bool _zoom_out();
    [[nodiscard]] int _zoom_checker() const;
    [[nodiscard]] int _get_now_stage() const { return zoomStat; }
    [[nodiscard]] int _get_max_stage() const { return now_max_stage; }
    [[nodiscard]] bool _get_next_change_charger_vis() const;
    void charge_set(int level);
    [[nodiscard]] int charge_ok(int level);
    void _charge_anim(int stat);
    [[nodiscard]] int _stage_check(int level) const;
    void _remove();

    /// The page on screen; null before the first.
    [[nodiscard]] SceneryPage* shownPage() const { return page(zoomStat); }

private:
    [[nodiscard]] SceneryPage* page(int number) const;
    [[nodiscard]] bool fukei_change(int target);
    void fukei_change_loop(int target);
    void chooseZoomPictures();
    /// The zoom draws page `number` as `shown` looks now, in every place where it shows that page.
    void zoomShows(int number, const SceneryPage& shown);
    /// The zoom's own pictures of every page again.
    void zoomShowsArt();
    /// Whether the zoom's pictures show at all; the clip itself keeps its alpha and frame.
    void showZoomPictures(bool shown);
    /// What a snapshot of a page takes in: the screen, in the pager's coordinates, and a margin.
    [[nodiscard]] static Rect snapshotArea();
    [[nodiscard]] static int pageFrame(int number) { return (number - 1) * framesPerPage + 1; }

    PageMaker makePage;
    Clip& _fader = clip("_fader");
    Clip& _page_change_anim = clip("_page_change_anim");
    Clip& _makdova = clip("_makdova");
    std::array<std::shared_ptr<SceneryPage>, 6> pages{};
    /// A page not yet shown in this visit, built at a press only to show in the zoom how it will look; dropped once
    /// its picture is taken.
    std::shared_ptr<SceneryPage> preview;
    int previewPage = 0;
    /// What the zoom shows of the live pages in place of its own pictures, and the pictures that those replace.
    std::vector<std::shared_ptr<Node>> livePictures;
    std::vector<Node*> artHidden;

    int zoomStat = 0;
    int now_max_stage = 1;
    int fukkou_lv = 1;
    int max_stage = 5;
    std::vector<int> fukkou_vec;
    std::array<int, 6> stage_min_vec{};
    std::array<int, 6> stage_max_vec{};
    int fade_stat = 1;
    bool one_close_flg = true;
    int _target_frame = 1;
    int _fukei_change_flg = 0;
};

} // namespace vellmoor
