/*
 * Holds what every display object shares: its pose, its link to a parent, its mask, its listeners
 * and the way it is drawn. Setters mark a property as claimed, and a timeline's pose then fills in
 * only the unclaimed ones. Matrices, events and reachability follow `owner` upwards, whereas
 * drawing passes a combined state downwards. References that do not own a node go through a shared
 * cell, which is emptied when the node is destroyed.
 */
#include "runtime/display/Node.h"

#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"

#include <cmath>

namespace vellmoor {

namespace {

/// Alpha is kept to millionths, so that steps of 0.05, 0.1 or 0.2 land exactly on 0 and 1.
double roundedAlpha(double alpha) {
    if (!(alpha > 0)) return 0; // NaN too
    if (alpha >= 1) return 1;
    // A sum such as 0.1 + 0.2, slightly above 0.3 in binary, is brought back to the double nearest
    // 0.3, so errors do not pile up over many steps.
    return std::round(alpha * 1e6) / 1e6;
}

} // namespace

Node::~Node() {
    *life = nullptr;
}

// One cell that stays null, shared by the nodes without a mask, so `mask()` can dereference
// `maskLife` without a check.
const Node::Life& Node::nobody() {
    static const Life none = std::make_shared<Node*>(nullptr);
    return none;
}

bool Node::isWithin(const Node& ancestor) const {
    for (const Node* node = this; node; node = node->owner) {
        if (node == &ancestor) return true;
    }
    return false;
}

void Node::removeFromParent() {
    if (!owner) return;
    // Must come before the detach, which erases the parent's shared pointer and could otherwise
    // destroy this node while its own method runs.
    Stage::retire(shared_from_this());
    owner->detach(*this);
}

void Node::raise() {
    if (owner) owner->setChildIndex(*this, owner->childCount() - 1);
}

// Claims the property even when the value does not change, so setting x to its present value also
// takes it from the timeline.
void Node::claim(Property property, double& field, double value) {
    claimed |= property;
    field = value;
}

void Node::setX(double x) {
    claim(X, pose.x, x);
}
void Node::setY(double y) {
    claim(Y, pose.y, y);
}
void Node::setPosition(Point position) {
    setX(position.x);
    setY(position.y);
}
void Node::moveBy(double dx, double dy) {
    setPosition({pose.x + dx, pose.y + dy});
}

void Node::setRotation(double degrees) {
    // `fmod` keeps the sign, so one correction is enough: 270 becomes -90, -190 becomes 170 and
    // 540 becomes 180.
    double turned = std::fmod(degrees, 360);
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    claim(Rotation, pose.rotation, turned);
}

void Node::setScaleX(double scale) {
    claim(ScaleX, pose.scaleX, scale);
}
void Node::setScaleY(double scale) {
    claim(ScaleY, pose.scaleY, scale);
}
void Node::setScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
}
void Node::setAlpha(double alpha) {
    claim(Alpha, pose.alpha, roundedAlpha(alpha));
}

void Node::followTimeline(const Pose& next) {
    if (!(claimed & X)) pose.x = next.x;
    if (!(claimed & Y)) pose.y = next.y;
    if (!(claimed & Rotation)) pose.rotation = next.rotation;
    if (!(claimed & ScaleX)) pose.scaleX = next.scaleX;
    if (!(claimed & ScaleY)) pose.scaleY = next.scaleY;
    if (!(claimed & Alpha)) pose.alpha = next.alpha;
}

void Node::setMask(Node* mask) {
    // The old mask is released before the new one is marked, so passing the same node again leaves
    // it a mask.
    if (Node* old = *maskLife) old->isMask = false;
    maskLife = mask ? mask->life : nobody();
    if (mask) mask->isMask = true;
}

Rect Node::boundsIn(const Node& space) const {
    if (&space == this) return localBounds();
    if (&space == owner) return bounds();
    // Neither node need be an ancestor of the other: the bounds go up to the top of one tree and
    // down into `space`. The result is the upright box around them, which grows when the two are
    // turned against each other.
    return (space.stageMatrix().inverted() * stageMatrix()).map(localBounds());
}

Matrix Node::matrix() const {
    if (pose.rotation == 0) return {pose.scaleX, 0, 0, pose.scaleY, pose.x, pose.y};
    // Read from the right: scaled first, then turned, then moved, so the position is not affected
    // by the node's own scale or rotation.
    return Matrix::translation(pose.x, pose.y) * Matrix::rotation(pose.rotation) *
           Matrix::scaling(pose.scaleX, pose.scaleY);
}

Matrix Node::stageMatrix() const {
    Matrix result = matrix();
    for (const Node* node = owner; node; node = node->owner) result = node->matrix() * result;
    return result;
}

Connection Node::listen(std::string_view type, std::function<void(const PointerEvent&)> listener) {
    // The map compares without building a string, so one is made only for the first listener of a
    // type.
    auto found = listeners.find(type);
    if (found == listeners.end()) found = listeners.emplace(std::string(type), Signal<const PointerEvent&>()).first;
    return found->second.connect(std::move(listener));
}

void Node::notify(const PointerEvent& event) const {
    const auto found = listeners.find(event.type);
    if (found != listeners.end()) found->second.emit(event);
}

void Node::dispatch(std::string_view type, Point stagePosition, double notches) {
    // The path is fixed before any handler runs, and each node on it is held, so handlers may remove or drop any.
    std::vector<std::shared_ptr<const Node>> held;
    std::vector<const Node*> path;
    for (const Node* node = this; node; node = node->owner) {
        path.push_back(node);
        // `lock` gives null for a node that no shared pointer owns, where `shared_from_this` would
        // throw; such a node is still notified but not held.
        if (auto strong = node->weak_from_this().lock()) held.push_back(std::move(strong));
    }
    const PointerEvent event{type, stagePosition, this, notches};
    for (const Node* node : path) node->notify(event);
}

// Starts with this node itself, and one hidden or masked-out ancestor is enough to fail.
bool Node::reachableAt(Point stagePoint) const {
    for (const Node* node = this; node; node = node->owner) {
        if (!node->shown() || node->isMask) return false;
        if (const Node* limit = node->mask(); limit && !limit->stageBounds().contains(stagePoint)) return false;
    }
    return true;
}

ImagePtr Node::snapshot(const Matrix& placement, double width, double height) const {
    DrawState state;
    state.matrix = placement;
    state.clip = Rect{0, 0, width, height};
    DrawList content;
    drawContent(content, state);
    return std::make_shared<Snapshot>(std::move(content), width, height);
}

ImagePtr Node::snapshot(const Rect& area) const {
    // For an area at (10, 20), the point (10, 20) lands on the image's origin.
    return snapshot(Matrix::translation(-area.x, -area.y), area.width, area.height);
}

void Node::draw(DrawList& list, const DrawState& inherited) const {
    // Leaves out everything inside as well. Alpha is no part of `shown()`, so a container faded to
    // 0 is not drawn but can still be hit.
    if (!shown() || isMask || pose.alpha <= 0) return;
    DrawState state;
    state.matrix = inherited.matrix * matrix();
    state.colour = inherited.colour * colour;
    state.alpha = inherited.alpha * pose.alpha;
    state.restScale = inherited.restScale * restScale;
    state.clip = inherited.clip;
    if (const Node* limit = mask()) {
        // The mask's upright bounds, in the space of this node's parent, then carried into the list's space.
        const Rect area = owner ? limit->boundsIn(*owner) : matrix().map(limit->boundsIn(*this));
        // The area is in the parent's space, so it is mapped by the inherited matrix and not by
        // `state.matrix`, which would apply this node's pose twice.
        const Rect cut = inherited.matrix.map(area);
        state.clip = state.clip ? state.clip->intersected(cut) : cut;
    }
    if (state.clip && state.clip->empty()) return;
    drawContent(list, state);
}

} // namespace vellmoor
