#pragma once

#include "runtime/display/Stage.h"
#include "runtime/services/Clock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace vellmoor::testing {

class FixedClock final : public Clock {
public:
    [[nodiscard]] Milliseconds wallTime() const override { return 1'700'000'000'000 + now; }
    [[nodiscard]] Milliseconds uptime() const override { return now; }
    [[nodiscard]] TimeOfDay localTime() const override { return {}; }

    Milliseconds now = 0;
};

/// Symbols made in code, for tests that need a clip of a known shape.
class SymbolShelf final : public Library {
public:
    [[nodiscard]] std::shared_ptr<const Symbol> symbol(std::string_view name) override {
        const auto found = symbols.find(name);
        if (found == symbols.end()) throw ArtError("no symbol " + std::string(name));
        return found->second;
    }

    const std::shared_ptr<const Symbol>& add(Symbol symbol) {
        auto held = std::make_shared<const Symbol>(std::move(symbol));
        return symbols[held->name] = held;
    }

private:
    std::map<std::string, std::shared_ptr<const Symbol>, std::less<>> symbols;
};

/// A placement of a plain rectangle at a place of its parent.
inline Placement rectangle(const Rect& area, std::string name = {}, Colour colour = 0x808080) {
    Placement placement;
    placement.name = std::move(name);
    placement.content = ImagePtr(std::make_shared<SolidImage>(Rect{0, 0, area.width, area.height}, colour));
    placement.pose.x = area.x;
    placement.pose.y = area.y;
    return placement;
}

/// A placement of another symbol.
inline Placement nested(const std::shared_ptr<const Symbol>& symbol, std::string name, Point at = {}) {
    Placement placement;
    placement.name = std::move(name);
    placement.content = symbol;
    placement.pose.x = at.x;
    placement.pose.y = at.y;
    return placement;
}

/// A symbol of `length` frames holding the given children.
inline Symbol symbolOf(std::string name, int length, std::vector<Placement> children) {
    Symbol symbol;
    symbol.name = std::move(name);
    symbol.length = length;
    symbol.children = std::move(children);
    return symbol;
}

/// A stage over symbols made in code.
class StageTest : public ::testing::Test {
protected:
    void press(Point at) { pointer(PointerEvent::press, at); }
    void move(Point at) { pointer(PointerEvent::move, at); }
    void release(Point at) { pointer(PointerEvent::release, at); }
    void pointer(std::string_view type, Point at) {
        stage->pointer(type, at);
        stage->settle();
    }

    SymbolShelf shelf;
    FixedClock clock;
    std::unique_ptr<Stage> stage = std::make_unique<Stage>(shelf, clock);
};

} // namespace vellmoor::testing
