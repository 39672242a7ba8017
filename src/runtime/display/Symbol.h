#pragma once

#include "runtime/display/TextField.h"

#include <stdexcept>
#include <variant>

namespace vellmoor {

/// The art is broken, or lacks something that code asks for. The message names the symbol.
class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One step of a frame's action.
struct FrameAction {
    enum class Verb { Stop, Play, Freeze, Show, Hide, Remove, InputOn, InputOff, ChildrenOn, ChildrenOff, HitArea };

    int frame = 1;
    Verb verb = Verb::Stop;
    /// A dotted path to a child; empty for the clip itself.
    std::string target;
    /// Where `Stop` and `Play` go first; 0 stays.
    int destination = 0;
};

struct Symbol;

/// One child of a symbol.
struct Placement {
    enum class Role { Plain, Button, Decor, Guide };
    struct Text {
        TextStyle style;
        std::string text;
    };

    std::string name;
    std::variant<ImagePtr, Text, std::shared_ptr<const Symbol>> content;
    Pose pose;
    ColourTransform tint;
    Role role = Role::Plain;
    bool hidden = false;
    /// The sibling that masks it, if any.
    std::string mask;
    /// The frame on which a clip starts.
    int phase = 1;
    /// By frame, from frame 1; empty when it never moves, or always shows. A frame beyond the last pose keeps that
    /// pose; one beyond the last entry of `showsOn` does not show it.
    std::vector<Pose> poses;
    std::vector<bool> showsOn;
};

/// What a clip is made from.
struct Symbol {
    std::string name;
    /// 0 for a group without a timeline of its own, whose children follow that of the enclosing clip.
    int length = 1;
    Placement::Role role = Placement::Role::Plain;
    std::vector<Placement> children;
    std::vector<FrameAction> actions;
};

/// The art, by name.
class Library {
public:
    virtual ~Library() = default;

    /// Throws `ArtError` for a symbol that is unknown or broken.
    [[nodiscard]] virtual std::shared_ptr<const Symbol> symbol(std::string_view name) = 0;
};

} // namespace vellmoor
