#pragma once

#include "ads/AdSlot.h"

namespace vellmoor {

class KoreaAD;
class Node;

/// One place for a native advert as scenes and popups see it: the footer banner, or a rectangle inside a popup. The
/// rectangle slots share the controller's one native rectangle; the slot that started or resumed it last owns it. A
/// suspended slot stays started, so that a resume shows again exactly what was showing.
class Ad final : public AdSlot {
public:
    enum class Kind { Banner, Rectangle };

    Ad(KoreaAD& koreaAD, Kind kind, int width = 0) : kind(kind), adW(width), koreaAD(koreaAD) {}

    /// Shows the banner, or the rectangle at the anchor's place on the stage; a rectangle slot is always given one.
    void _start(const Node* anchor = nullptr);
    void _start_no_reload(const Node* anchor) { _start(anchor); }
    void _stop() override;
    void _chudan() override;
    void _onActive() override;
    /// The native side refreshes its adverts itself.
    void _reload_sec_over() {}
    void _reload() {}
    /// Takes the anchor's place and width as the slot's own, then starts.
    void _set_position(const Node& anchor);
    [[nodiscard]] bool is_start() const;
    [[nodiscard]] bool is_conmplete() const { return true; }

    [[nodiscard]] bool started() const { return start_flg; }
    [[nodiscard]] bool suspended() const { return chudan_flg; }

    const Kind kind;
    int adX = -1000;
    int adY = -1000;
    int adW;

private:
    KoreaAD& koreaAD;
    bool start_flg = false;
    bool chudan_flg = false;
};

} // namespace vellmoor
