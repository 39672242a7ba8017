#pragma once

#include "runtime/display/Container.h"

#include <gtest/gtest.h>

namespace vellmoor {

/// What the player sees of a part, on the stage: its shown children, without a hidden hit area.
inline Rect seen(const Node& part) {
    const auto* holder = dynamic_cast<const Container*>(&part);
    if (holder == nullptr) return part.stageBounds();
    Rect shown;
    for (const auto& child : holder->children()) {
        if (child->shown()) shown = shown.united(child->stageBounds());
    }
    return shown;
}

/// `inner` lies within `outer` with at least `room` to spare on every side.
inline ::testing::AssertionResult within(const Rect& inner, const Rect& outer, double room) {
    if (inner.x >= outer.x + room && inner.y >= outer.y + room && inner.right() <= outer.right() - room &&
        inner.bottom() <= outer.bottom() - room) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "[" << inner.x << ", " << inner.y << " .. " << inner.right() << ", "
                                         << inner.bottom() << "] is not " << room << " inside [" << outer.x << ", "
                                         << outer.y << " .. " << outer.right() << ", " << outer.bottom() << "]";
}

/// The two stand at least `room` apart, side by side or one above the other.
inline ::testing::AssertionResult apart(const Rect& a, const Rect& b, double room) {
    if (a.right() + room <= b.x || b.right() + room <= a.x || a.bottom() + room <= b.y || b.bottom() + room <= a.y) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "[" << a.x << ", " << a.y << " .. " << a.right() << ", " << a.bottom()
                                         << "] meets [" << b.x << ", " << b.y << " .. " << b.right() << ", "
                                         << b.bottom() << "]";
}

} // namespace vellmoor
