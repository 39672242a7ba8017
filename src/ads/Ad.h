#pragma once

#include "ads/AdSlot.h"

namespace vellmoor {

class Node;

/// One place for a native advert: the footer banner, or a rectangle inside a popup. Rectangle slots share the one
/// native rectangle: the slot started last owns it.
class Ad final : public AdSlot {
public:
    enum class Kind { Banner, Rectangle };

    Ad(Kind kind, int width) : kind(kind), adW(width) {}

    /// Shows the banner, or the rectangle at the anchor's place on the stage.
    void _start(const Node* anchor = nullptr);
    void _stop() override;
    void _chudan() override;
    void _onActive() override;
    void _reload_sec_over() {}

    [[nodiscard]] bool started() const { return isStarted; }
    [[nodiscard]] bool suspended() const { return isSuspended; }

    const Kind kind;
    const int adW;

private:
    bool isStarted = false;
    bool isSuspended = false;
};

} // namespace vellmoor
