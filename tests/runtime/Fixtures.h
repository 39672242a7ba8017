#pragma once

#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"

#include <map>
#include <memory>
#include <string>

namespace vellmoor::test {

/// A clock that only moves when a test moves it.
class ManualClock final : public Clock {
public:
    [[nodiscard]] Milliseconds wallTime() const override { return 1'700'000'000'000 + now; }
    [[nodiscard]] Milliseconds uptime() const override { return now; }
    [[nodiscard]] TimeOfDay localTime() const override { return {}; }

    Milliseconds now = 0;
};

/// Art made by hand: symbols by name.
class MemoryLibrary final : public Library {
public:
    std::shared_ptr<const Symbol> symbol(std::string_view name) override {
        const auto found = symbols.find(std::string(name));
        if (found == symbols.end()) throw ArtError("no symbol " + std::string(name));
        return found->second;
    }

    /// Adds a symbol and gives it back for placing in others.
    std::shared_ptr<const Symbol> add(Symbol symbol) {
        auto shared = std::make_shared<const Symbol>(std::move(symbol));
        symbols[shared->name] = shared;
        return shared;
    }

    std::map<std::string, std::shared_ptr<const Symbol>> symbols;
};

inline ImagePtr solid(Rect area, Colour colour = 0x808080) {
    return std::make_shared<SolidImage>(area, colour);
}

inline Placement picture(Rect area, Pose pose = {}) {
    Placement placement;
    placement.content = solid(area);
    placement.pose = pose;
    return placement;
}

inline Placement child(std::string name, std::shared_ptr<const Symbol> symbol, Pose pose = {}) {
    Placement placement;
    placement.name = std::move(name);
    placement.content = std::move(symbol);
    placement.pose = pose;
    return placement;
}

inline FrameAction action(int frame, FrameAction::Verb verb, std::string target = {}, int destination = 0) {
    return {frame, verb, std::move(target), destination};
}

/// Frames `from` to `to` of `length`.
inline std::vector<bool> frames(int length, int from, int to) {
    std::vector<bool> shows(static_cast<std::size_t>(length));
    for (int frame = from; frame <= to; ++frame) shows[static_cast<std::size_t>(frame - 1)] = true;
    return shows;
}

/// A stage with hand-made art.
struct StageTest {
    ManualClock clock;
    MemoryLibrary library;
    Stage stage{library, clock};

    /// A square box of pictures, as a symbol of one frame.
    std::shared_ptr<const Symbol> box(const std::string& name, double size = 100) {
        return library.add({name, 1, Placement::Role::Plain, {picture({0, 0, size, size})}, {}});
    }
    /// A container holding one square picture, added to the stage's content.
    Container& square(Rect area, Container* parent = nullptr) {
        auto& holder = (parent ? *parent : stage.content()).add<Container>();
        holder.add<Picture>(solid({0, 0, area.width, area.height}));
        holder.setPosition({area.x, area.y});
        return holder;
    }
    void frames(int count) {
        for (int index = 0; index < count; ++index) stage.advance();
    }
    void tap(Point at) {
        stage.pointer(PointerEvent::press, at);
        stage.pointer(PointerEvent::release, at);
        stage.settle();
    }
};

} // namespace vellmoor::test
