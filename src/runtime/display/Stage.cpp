/*
 * Drives the display tree: `advance` steps the playing clips, runs the actions of the frames they
 * reach, emits `onFrame` and settles, and the pointer calls send input and then settle too. Clips
 * come in through `enrol` and removed nodes through `retire`, which keeps a node alive until
 * `settle` frees it. Clips and hovered nodes are held weakly, so each use first checks that they
 * still exist.
 */
#include "runtime/display/Stage.h"

#include "runtime/display/Picture.h"

#include <algorithm>
#include <stdexcept>

namespace vellmoor {

Stage* Stage::running = nullptr;

Stage::Stage(Library& library, const Clock& clock) : timers(clock), art(library) {
    if (running) throw std::logic_error("a second stage was made while one exists");
    running = this;
}

Stage::~Stage() {
    // Members and child nodes are destroyed after this, so a node passed to `retire` from then on
    // is released and not queued in a dying stage.
    running = nullptr;
}

Stage& Stage::current() {
    if (!running) throw std::logic_error("there is no stage");
    return *running;
}

ImagePtr Stage::image(std::string_view symbolName) {
    if (const auto found = images.find(symbolName); found != images.end()) return found->second;
    const auto clip = std::make_shared<Clip>(art.symbol(symbolName));
    // The first frame's action runs before the children are inspected, because it can hide or
    // remove some of them.
    clip->runPendingAction();
    ImagePtr result;
    // A symbol that is one picture, placed as it is with its corner at the origin, is that picture.
    if (clip->childCount() == 1) {
        const auto* picture = dynamic_cast<const Picture*>(clip->children().front().get());
        if (picture && picture->image() && picture->shown() && picture->matrix() == Matrix{} && picture->alpha() == 1 &&
            picture->colourTransform() == ColourTransform{} && !picture->mask()) {
            const Rect area = picture->image()->bounds();
            if (area.x == 0 && area.y == 0) result = picture->image();
        }
    }
    if (!result) result = clip->snapshot(clip->localBounds());
    images.emplace(std::string(symbolName), result);
    return result;
}

void Stage::advance() {
    if (rate <= 0) return;
    settle(); // clips made since the last call have run their first frames before they move on
    // First every playing clip moves on; no code runs meanwhile, so the registry stays as it is.
    std::size_t kept = 0;
    // Squeezes out expired entries on the way: with A, a dead entry and B, B moves to index 1 and
    // the tail from index 2 is erased. A stopped clip counts as kept before it is skipped, so it
    // can play again later.
    for (std::size_t index = 0; index < timelines.size(); ++index) {
        Clip* clip = timelines[index].get();
        if (!clip) continue;
        if (kept != index) timelines[kept] = std::move(timelines[index]);
        ++kept;
        if (!clip->isPlaying) continue;
        const int next = clip->currentFrame >= clip->symbol->length ? 1 : clip->currentFrame + 1;
        if (next == clip->currentFrame) continue;
        clip->currentFrame = next;
        clip->showFrame(next);
        if (!clip->actionPending) {
            clip->actionPending = true;
            arrivals.emplace_back(*clip);
        }
    }
    timelines.erase(timelines.begin() + static_cast<std::ptrdiff_t>(kept), timelines.end());
    // Then the actions of the frames that they arrived at, then the app's own frame work.
    runPendingActions();
    onFrame.emit();
    settle();
}

void Stage::pointer(std::string_view type, Point position) {
    pointerPosition = position;
    Container* target = targetAt(position);
    if (!target) target = this;
    // Listeners run inside `hover` and may destroy the target, so it is reached through a weak
    // reference afterwards.
    const Weak<Container> aim(*target);
    hover(target);
    if (Container* still = aim.get()) still->dispatch(type, position);
    settle();
}

void Stage::wheel(Point position, double notches) {
    Container* target = targetAt(position);
    if (!target) target = this;
    target->dispatch(PointerEvent::wheel, position, notches);
    settle();
}

void Stage::pointerGone() {
    const auto left = std::exchange(hovered, {});
    for (const auto& node : left) {
        if (Node* gone = node.get()) gone->notify({PointerEvent::leave, pointerPosition, gone});
    }
    onPointerGone.emit();
    settle();
}

void Stage::deactivate() {
    pointerGone();
    onDeactivate.emit();
    settle();
}

void Stage::hover(Container* target) {
    std::vector<Weak<>> under;
    for (Node* node = target; node; node = node->parent()) under.emplace_back(*node);
    const auto holds = [](const std::vector<Weak<>>& list, const Node* node) {
        return std::any_of(list.begin(), list.end(), [&](const Weak<>& entry) { return entry.get() == node; });
    };
    // When the pointer goes from button A to button B in one panel, A hears leave and B hears
    // enter, but the panel, being in both lists, hears neither. `hovered` is updated first, and
    // the loops walk local lists that a nested call cannot alter.
    const auto before = std::exchange(hovered, under);
    // Leaving from the innermost outwards, entering from the outermost inwards.
    for (const auto& entry : before) {
        if (Node* node = entry.get(); node && !holds(under, node)) {
            node->notify({PointerEvent::leave, pointerPosition, node});
        }
    }
    for (auto entry = under.rbegin(); entry != under.rend(); ++entry) {
        if (Node* node = entry->get(); node && !holds(before, node)) {
            node->notify({PointerEvent::enter, pointerPosition, node});
        }
    }
}

void Stage::settle() {
    runPendingActions();
    while (!retired.empty()) {
        // The batch is moved out first, so nodes retired while it is destroyed land in the emptied
        // list and get a further round.
        auto freed = std::exchange(retired, {});
        freed.clear();
        runPendingActions();
    }
}

DrawList Stage::drawList() {
    DrawList list;
    list.reserve(drawnBefore);
    draw(list, DrawState{});
    drawnBefore = list.size();
    return list;
}

void Stage::enrol(Clip& clip) {
    // A clip of length 0 or 1 has no next frame, so it only has its first action queued.
    if (clip.symbol->length > 1) timelines.emplace_back(clip);
    arrivals.emplace_back(clip);
}

void Stage::retire(std::shared_ptr<Node> node) {
    if (running) running->retired.push_back(std::move(node));
}

// Goes by index and rereads the size, because `enrol` can append meanwhile and move the vector's
// storage.
void Stage::runPendingActions() {
    // Actions may make new clips, whose first frames then run in the same pass.
    for (std::size_t index = 0; index < arrivals.size(); ++index) {
        if (Clip* clip = arrivals[index].get()) clip->runPendingAction();
    }
    arrivals.clear();
}

} // namespace vellmoor
