#pragma once

#include "runtime/display/Container.h"
#include "runtime/display/Symbol.h"

namespace vellmoor {

class Stage;

/// A container made from a symbol of the art, with a timeline whose frames count from 1.
///
/// A clip plays and loops until it is stopped, also while hidden or detached. A frame's action runs whenever the clip
/// arrives there from another frame; the first frame's runs once the constructors are done, unless the clip has left.
/// The children that the art gives it live as long as it does, even when taken off it, so references to them are safe.
class Clip : public Container {
public:
    explicit Clip(std::string_view symbolName);
    explicit Clip(std::shared_ptr<const Symbol> source);

    [[nodiscard]] const std::string& symbolName() const { return symbol->name; }

    [[nodiscard]] int frame() const { return currentFrame; }
    [[nodiscard]] int frameCount() const;
    [[nodiscard]] bool playing() const { return isPlaying; }

    void play() { isPlaying = true; }
    void stop() { isPlaying = false; }
    /// A frame out of range is taken as the nearest one.
    void playFrom(int frame);
    void stopAt(int frame);
    /// Stops and goes one frame on or back, staying put at either end.
    void step() { stopAt(currentFrame + 1); }
    void stepBack() { stopAt(currentFrame - 1); }
    /// Stop, or start again, this clip and every clip inside it.
    void stopAll();
    void playAll();

    /// The child at a dotted path of instance names, such as "_in.toOk". Groups without a name are looked through.
    /// Throws `ArtError` when the art has no such child, or one of another class.
    template <class T>
    [[nodiscard]] T& child(std::string_view path) const {
        auto* found = dynamic_cast<T*>(findChild(path));
        if (!found) throwMissing(path);
        return *found;
    }
    [[nodiscard]] Clip& clip(std::string_view path) const { return child<Clip>(path); }
    [[nodiscard]] TextField& text(std::string_view path) const { return child<TextField>(path); }
    /// Null when there is none.
    [[nodiscard]] Node* findChild(std::string_view path) const;

protected:
    /// Runs on arriving at a frame, after the art's own action for it, unless that sent the clip on elsewhere.
    virtual void onFrameReached(int /*frame*/) {}

private:
    friend class Stage;

    struct Track {
        Node* node;
        const Placement* placement;
    };

    [[noreturn]] void throwMissing(std::string_view path) const;
    [[nodiscard]] Node* findPart(std::string_view name) const;
    void place(const Placement& placement);
    void takeRole(Placement::Role role);
    void showFrame(int frame);
    void goTo(int frame);
    void runPendingAction();
    void arrive(int frame);
    void perform(const FrameAction& action);

    std::shared_ptr<const Symbol> symbol;
    std::vector<std::shared_ptr<Node>> parts;
    std::vector<Track> tracks;
    int currentFrame = 1;
    bool isPlaying = true;
    bool actionPending = true;
};

namespace detail {
using ClipFactory = std::shared_ptr<Clip> (*)();
void bindSymbol(std::string_view symbolName, ClipFactory factory);
} // namespace detail

/// Makes the art build a `T` wherever it places the symbol. One stands at namespace scope in the class's source file:
///
///     const SymbolClass<Header> binding("Header");
template <class T>
struct SymbolClass {
    explicit SymbolClass(std::string_view symbolName) {
        detail::bindSymbol(symbolName, []() -> std::shared_ptr<Clip> { return std::make_shared<T>(); });
    }
};

} // namespace vellmoor
