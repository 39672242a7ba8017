#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/TextField.h"

#include <functional>

namespace vellmoor {

class Main;

/// The two-page how-to-play popup. Page 1 tells of the three gifts with their strength at the levels bought, page 2
/// of the rest of the game. It has no opening or closing frames: it fades in with the popup backdrop and vanishes at
/// once when its last page's button is tapped, while the backdrop fades out alone.
class AsobiPop final : public Clip {
public:
    enum class State { neverOpened, fadingIn, open, closed };
    static constexpr int max_page = 2;

    AsobiPop();

    void _initialize(std::function<void()> closeCallback) { get_close_func = std::move(closeCallback); }
    void _set();
    /// Follows the backdrop's opacity until it is whole, then takes taps.
    void _play_loop(double get_alpha);

    [[nodiscard]] State state() const { return abobi_stat; }
    [[nodiscard]] int page() const { return now_page; }

private:
    void showPage(int page);
    void next();
    void back();
    void writeValue(TextField& field, double value, int unitText);

    Main& main;
    Clip& _page = clip("_page");
    TextField& _now = text("_page._now");
    TextField& _hasseiryou = text("_hasseiryou");
    TextField& _denryoku = text("_denryoku");
    TextField& _tap = text("_tap");
    Node& _setsumei1 = child<Node>("_setsumei1");
    Node& _setsumei2 = child<Node>("_setsumei2");
    Node& _setsumei3 = child<Node>("_setsumei3");
    Clip& _in = clip("_in");
    Clip& toBack = clip("toBack");
    Clip& toNext = clip("toNext");

    State abobi_stat = State::neverOpened;
    int now_page = 1;
    std::string page_slash;
    std::function<void()> get_close_func;
};

} // namespace vellmoor
