/*
 * Keeps a node's children as a list whose order is their depth, and finds the container that a
 * press belongs to. Drawing walks the list from the front and hit testing from the back, so what
 * is drawn last is hit first. A child's `owner` changes together with the list, because stage
 * matrices, event paths and reachability are worked out by following it upwards. On the way down a
 * point is mapped into local coordinates level by level, while masks are tested at the stage
 * point.
 */
#include "runtime/display/Container.h"

#include <algorithm>
#include <stdexcept>

namespace vellmoor {

namespace {

bool maskAdmits(const Node& node, Point stagePoint) {
    const Node* limit = node.mask();
    return !limit || limit->stageBounds().contains(stagePoint);
}

} // namespace

// Others may hold a child by shared pointer and outlive this container, so its way up is cut here.
Container::~Container() {
    for (const auto& child : nodes) child->owner = nullptr;
}

void Container::addChild(std::shared_ptr<Node> child) {
    addChildAt(std::move(child), childCount());
}

void Container::addChildAt(std::shared_ptr<Node> child, int index) {
    if (!child) throw std::invalid_argument("a null node cannot be added");
    if (isWithin(*child)) throw std::invalid_argument("a node cannot be put inside itself");
    // Detaching comes before the clamp, as the child may already be in this list. With A, B, C,
    // adding A at 3 first leaves two children, so the depth becomes 2 and the order B, C, A.
    if (child->owner) child->owner->detach(*child);
    const int depth = std::clamp(index, 0, childCount());
    child->owner = this;
    nodes.insert(nodes.begin() + depth, std::move(child));
}

void Container::removeChildren() {
    while (!nodes.empty()) nodes.back()->removeFromParent();
}

int Container::indexOf(const Node& child) const {
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (nodes[index].get() == &child) return static_cast<int>(index);
    }
    return -1;
}

void Container::setChildIndex(Node& child, int index) {
    const int from = indexOf(child);
    if (from < 0) throw std::invalid_argument("setChildIndex: not a child of this container");
    const int to = std::clamp(index, 0, childCount() - 1);
    const auto first = nodes.begin();
    // Shifts the nodes between the two places by one and keeps their order: moving A from 0 to 2
    // in A, B, C, D gives B, C, A, D.
    if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
    if (to < from) std::rotate(first + to, first + from, first + from + 1);
}

void Container::setInputEnabled(bool enabled) {
    setTakesInput(enabled);
    setChildrenTakeInput(enabled);
}

void Container::detach(Node& child) {
    const int index = indexOf(child);
    if (index < 0) return;
    child.owner = nullptr;
    nodes.erase(nodes.begin() + index);
}

Container* Container::targetAt(Point stagePoint) {
    // The overload below tests this container and what is inside it, so the ancestors are asked
    // here, once.
    if (owner && !owner->reachableAt(stagePoint)) return nullptr;
    return targetAt(stagePoint, fromStage(stagePoint));
}

Container* Container::targetAt(Point stagePoint, Point local) {
    if (!shown() || isMask || !maskAdmits(*this, stagePoint)) return nullptr;
    const Node* area = hitAreaNode.get();
    if (childInput) {
        for (auto child = nodes.rbegin(); child != nodes.rend(); ++child) {
            Node& node = **child;
            if (!node.shown() || node.isMask) continue;
            const Point inner = node.matrix().inverted().map(local);
            if (node.holdsChildren) {
                if (Container* found = static_cast<Container&>(node).targetAt(stagePoint, inner)) return found;
            } else if (input && !area && node.input && maskAdmits(node, stagePoint) && node.covers(inner)) {
                // A picture or a text is part of its container, unless it was told to take no input.
                return this;
            }
        }
    }
    if (!input) return nullptr;
    // Tested in the area's own coordinates, so a turned area is hit as turned, not by its upright
    // box on the stage.
    if (area) return area->localBounds().contains(area->fromStage(stagePoint)) ? this : nullptr;
    if (!childInput && covers(local)) return this;
    return nullptr;
}

Rect Container::localBounds() const {
    Rect result;
    for (const auto& child : nodes) {
        if (child->onFrame) result = result.united(child->bounds());
    }
    return result;
}

void Container::drawContent(DrawList& list, const DrawState& state) const {
    for (const auto& child : nodes) child->draw(list, state);
}

bool Container::covers(Point local) const {
    for (const auto& child : nodes) {
        if (!child->shown() || child->isMask) continue;
        const Point inner = child->matrix().inverted().map(local);
        if (!child->covers(inner)) continue;
        // `toStage` walks up all ancestors, so it is left until a masked child is actually
        // covered.
        if (!child->mask() || maskAdmits(*child, toStage(local))) return true;
    }
    return false;
}

} // namespace vellmoor
