/*
 * Builds a clip from its symbol and runs its timeline. The constructor places the children, links
 * masks and shows the starting frame without running its actions, which wait for runPendingAction.
 * Later moves pass through goTo, which poses the children first, then performs the art's actions
 * for that frame and last tells the clip's own code. Since an action may itself move a clip, these
 * calls can nest, and the state is set before each arrival.
 */
#include "runtime/display/Clip.h"

#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vellmoor {

namespace {

/// Counts how deep frame actions have sent clips on to other frames, to catch art that sends them round forever.
class Sending {
public:
    // Throws before the count goes up, because the destructor of an object whose constructor threw
    // does not run and the count would stay raised.
    explicit Sending(const Symbol& symbol) {
        if (depth >= deepest) throw ArtError(symbol.name + ": frame actions send the clip from frame to frame forever");
        ++depth;
    }
    Sending(const Sending&) = delete;
    Sending& operator=(const Sending&) = delete;
    ~Sending() { --depth; }

private:
    // Shared by all clips, so a loop that passes through several of them is caught as well: 64
    // moves may be nested, and the next throws.
    static constexpr int deepest = 64;
    static inline int depth = 0;
};

// The map is made on first use, so a binding registered while another source file's globals are
// being set up finds it ready.
std::map<std::string, detail::ClipFactory, std::less<>>& bindings() {
    static std::map<std::string, detail::ClipFactory, std::less<>> classes;
    return classes;
}

// Visits the container itself if it is a clip, then goes down depth first, also through containers
// that are not clips.
template <class Visit>
void forEachClip(Container& container, const Visit& visit) {
    if (auto* clip = dynamic_cast<Clip*>(&container)) visit(*clip);
    for (const auto& child : container.children()) {
        if (auto* inner = dynamic_cast<Container*>(child.get())) forEachClip(*inner, visit);
    }
}

} // namespace

// A second binding for the same name replaces the first.
void detail::bindSymbol(std::string_view symbolName, ClipFactory factory) {
    bindings().insert_or_assign(std::string(symbolName), factory);
}

Clip::Clip(std::string_view symbolName) : Clip(Stage::current().library().symbol(symbolName)) {}

Clip::Clip(std::shared_ptr<const Symbol> source) : symbol(std::move(source)) {
    if (!symbol) throw ArtError("a clip was made without a symbol");
    // Enrolled before its children, so that an owner's frame actions run before those of what it holds.
    if (Stage::running) Stage::running->enrol(*this);
    parts.reserve(symbol->children.size());
    for (const Placement& placement : symbol->children) place(placement);
    // A second pass, since a mask may be placed after the part that it covers. Each placement adds
    // one part, so the indexes of both lists match.
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const std::string& maskName = symbol->children[index].mask;
        if (maskName.empty()) continue;
        Node* mask = findPart(maskName);
        if (!mask) throw ArtError(symbol->name + ": no mask \"" + maskName + "\" for \"" + parts[index]->name() + "\"");
        parts[index]->setMask(mask);
    }
    // Must follow the placing, because a button looks for its hit area among its parts.
    takeRole(symbol->role);
    showFrame(currentFrame);
}

int Clip::frameCount() const {
    // A group has length 0 and counts as one frame.
    return std::max(symbol->length, 1);
}

void Clip::playFrom(int frame) {
    // Set before the move, so that a stop action on the frame reached has the last word.
    isPlaying = true;
    goTo(frame);
}

void Clip::stopAt(int frame) {
    // Likewise set first: a play action on that frame can start the clip again.
    isPlaying = false;
    goTo(frame);
}

void Clip::stopAll() {
    forEachClip(*this, [](Clip& clip) { clip.stop(); });
}

void Clip::playAll() {
    forEachClip(*this, [](Clip& clip) { clip.play(); });
}

// Follows a dotted path one name at a time: "_in._in_rank2_3" finds "_in" here, then "_in_rank2_3"
// inside it. Placed parts are tried before children that code added, and a missing step gives
// null.
Node* Clip::findChild(std::string_view path) const {
    const Node* here = this;
    while (here) {
        const auto dot = path.find('.');
        const std::string_view name = path.substr(0, dot);
        // Covers an empty path, a doubled dot and a trailing dot.
        if (name.empty()) return nullptr;
        const Node* next = nullptr;
        if (const auto* clip = dynamic_cast<const Clip*>(here)) next = clip->findPart(name);
        if (!next) {
            // Children that code added are found by their names too.
            if (const auto* container = dynamic_cast<const Container*>(here)) {
                for (const auto& child : container->children()) {
                    if (child->name() == name) {
                        next = child.get();
                        break;
                    }
                }
            }
        }
        here = next;
        if (dot == std::string_view::npos) break;
        path.remove_prefix(dot + 1);
    }
    return const_cast<Node*>(here);
}

void Clip::throwMissing(std::string_view path) const {
    const std::string where = symbol->name + " (\"" + name() + "\")";
    // Looks the path up again to tell a child of the wrong class from one that is absent.
    if (findChild(path)) throw ArtError(where + ": child \"" + std::string(path) + "\" is not of the class asked for");
    throw ArtError(where + " has no child \"" + std::string(path) + "\"");
}

// Direct parts win over those inside nameless groups; among equal names the first placed is
// returned.
Node* Clip::findPart(std::string_view name) const {
    for (const auto& part : parts) {
        if (part->name() == name) return part.get();
    }
    // Groups without a name are looked through.
    for (const auto& part : parts) {
        if (!part->name().empty()) continue;
        if (const auto* group = dynamic_cast<const Clip*>(part.get())) {
            if (Node* found = group->findPart(name)) return found;
        }
    }
    return nullptr;
}

void Clip::place(const Placement& placement) {
    std::shared_ptr<Node> node;
    Clip* clip = nullptr;
    if (const auto* image = std::get_if<ImagePtr>(&placement.content)) {
        node = std::make_shared<Picture>(*image);
    } else if (const auto* text = std::get_if<Placement::Text>(&placement.content)) {
        node = std::make_shared<TextField>(text->style, text->text);
    } else {
        const auto& source = std::get<std::shared_ptr<const Symbol>>(placement.content);
        if (!source) throw ArtError(symbol->name + ": \"" + placement.name + "\" has no symbol");
        const auto bound = bindings().find(source->name);
        // A bound class is made by its factory, which is not handed the symbol; other symbols
        // become plain clips.
        std::shared_ptr<Clip> made = bound != bindings().end() ? bound->second() : std::make_shared<Clip>(source);
        clip = made.get();
        node = std::move(made);
    }
    node->setName(placement.name);
    node->followTimeline(placement.pose);
    // The larger size without its sign, so a mirrored pose of -2 by 1 gives 2.
    node->restScale = std::max(std::abs(placement.pose.scaleX), std::abs(placement.pose.scaleY));
    // Combined with the colour that the node already has, so one set by its constructor is kept.
    if (placement.tint != ColourTransform{}) node->colour = placement.tint * node->colour;
    if (placement.hidden) node->isVisible = false;
    if (clip) {
        clip->takeRole(placement.role);
        // A clip whose constructor sent it to a frame of its own choosing stays there.
        if (placement.phase != 1 && clip->actionPending) {
            // Set directly rather than through goTo, which would run the frame's actions now; they
            // stay pending instead. A phase of 40 in a clip of 30 frames becomes 30.
            clip->currentFrame = std::clamp(placement.phase, 1, clip->frameCount());
            clip->showFrame(clip->currentFrame);
        }
    } else if (placement.role == Placement::Role::Guide) {
        node->isVisible = false;
        node->input = false;
    } else if (placement.role == Placement::Role::Decor) {
        node->input = false;
    }
    // A group with tracks of its own is tracked even without poses, since it has to be passed each
    // frame of this clip.
    const bool group = clip && clip->symbol->length == 0 && !clip->tracks.empty();
    // The track holds bare pointers: parts keeps the node alive, and the symbol keeps the
    // placement.
    if (!placement.poses.empty() || !placement.showsOn.empty() || group) tracks.push_back({node.get(), &placement});
    addChild(node);
    parts.push_back(std::move(node));
}

void Clip::takeRole(Placement::Role role) {
    switch (role) {
    case Placement::Role::Plain: break;
    case Placement::Role::Button:
        // The children give up input so that the button takes it as a whole; a part named
        // "kakudai", if there is one, is hidden and marks the area that responds.
        setChildrenTakeInput(false);
        if (Node* area = findPart("kakudai")) {
            area->hide();
            setHitArea(area);
        }
        break;
    case Placement::Role::Decor: setInputEnabled(false); break;
    case Placement::Role::Guide:
        hide();
        setInputEnabled(false);
        break;
    }
}

void Clip::showFrame(int frame) {
    // Frames count from 1 and indexes from 0, so a frame below 1 would wrap round to a huge index.
    const auto index = static_cast<std::size_t>(frame - 1);
    for (const Track& track : tracks) {
        if (track.node->owner != this) continue; // taken off by code, and no longer part of this timeline
        const Placement& placement = *track.placement;
        if (!placement.showsOn.empty()) {
            // Frames beyond the end of the list count as not shown.
            track.node->onFrame = index < placement.showsOn.size() && placement.showsOn[index];
        }
        // Past the last pose that pose is held: with three poses, frame 10 uses index 2.
        if (!placement.poses.empty())
            track.node->followTimeline(placement.poses[std::min(index, placement.poses.size() - 1)]);
        if (const auto* source = std::get_if<std::shared_ptr<const Symbol>>(&placement.content);
            source && (*source)->length == 0) {
            static_cast<Clip*>(track.node)->showFrame(frame); // a group follows this clip's timeline
        }
    }
}

void Clip::goTo(int frame) {
    const int next = std::clamp(frame, 1, frameCount());
    // Going to the current frame does nothing, so its actions do not run again, and one still
    // pending stays pending.
    if (next == currentFrame) return;
    currentFrame = next;
    // The starting frame has been left, so its waiting action must not run later in place of this
    // one.
    actionPending = false;
    showFrame(next);
    const Sending sending(*symbol);
    arrive(next);
}

void Clip::runPendingAction() {
    if (!actionPending) return;
    // Cleared first, so that a nested call made by the action does not run it again.
    actionPending = false;
    arrive(currentFrame);
}

// The remaining actions of this frame still run after one that moves the clip. If frame 10 sends
// it to 20, the arrival at 20 is completed inside that action, and the code is then told of 20 but
// not of 10.
void Clip::arrive(int frame) {
    for (const FrameAction& action : symbol->actions) {
        if (action.frame == frame) perform(action);
    }
    // Its own code hears of the frame only if the art's action left it there.
    if (currentFrame == frame) onFrameReached(frame);
}

void Clip::perform(const FrameAction& action) {
    // An action without a target applies to the clip itself.
    Node* target = action.target.empty() ? this : findChild(action.target);
    const auto broken = [&](const std::string& what) {
        return ArtError(symbol->name + ": the action of frame " + std::to_string(action.frame) + " " + what);
    };
    if (!target) throw broken("names \"" + action.target + "\", which it lacks");
    // The cast is made when a verb asks for it, so that showing, hiding or removing also works on
    // pictures and text.
    const auto clipTarget = [&]() -> Clip& {
        auto* clip = dynamic_cast<Clip*>(target);
        if (!clip) throw broken("needs \"" + action.target + "\" to be a clip");
        return *clip;
    };
    const auto containerTarget = [&]() -> Container& {
        auto* container = dynamic_cast<Container*>(target);
        if (!container) throw broken("needs \"" + action.target + "\" to hold children");
        return *container;
    };
    using Verb = FrameAction::Verb;
    switch (action.verb) {
    case Verb::Stop:
        // A destination of 0 means stopping on the frame where the target stands.
        if (action.destination > 0)
            clipTarget().stopAt(action.destination);
        else
            clipTarget().stop();
        break;
    case Verb::Play:
        if (action.destination > 0)
            clipTarget().playFrom(action.destination);
        else
            clipTarget().play();
        break;
    case Verb::Freeze: clipTarget().stopAll(); break;
    case Verb::Show: target->show(); break;
    case Verb::Hide: target->hide(); break;
    case Verb::Remove: target->removeFromParent(); break;
    case Verb::InputOn: target->setTakesInput(true); break;
    case Verb::InputOff: target->setTakesInput(false); break;
    case Verb::ChildrenOn: containerTarget().setChildrenTakeInput(true); break;
    case Verb::ChildrenOff: containerTarget().setChildrenTakeInput(false); break;
    case Verb::HitArea:
        if (target == this) throw broken("makes the clip its own hit area");
        setHitArea(target);
        break;
    }
}

} // namespace vellmoor
