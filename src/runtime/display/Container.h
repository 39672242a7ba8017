#pragma once

#include "runtime/display/Node.h"

namespace vellmoor {

/// A node that holds others, bottom to top.
///
/// Only containers are targets of pointer events: a press on a picture or a text goes to the container that holds it.
/// When that takes no input, or the picture or text itself was told to take none, the press falls through to whatever
/// lies below.
class Container : public Node {
public:
    Container() { holdsChildren = true; }
    ~Container() override;

    [[nodiscard]] const std::vector<std::shared_ptr<Node>>& children() const { return nodes; }
    [[nodiscard]] int childCount() const { return static_cast<int>(nodes.size()); }

    /// Puts a node on top, taking it from the parent that it had.
    void addChild(std::shared_ptr<Node> child);
    /// The same at a depth, where 0 is the bottom. A depth out of range is taken as the nearest one.
    void addChildAt(std::shared_ptr<Node> child, int index);
    /// Makes a node and puts it on top.
    template <class T, class... Args>
    T& add(Args&&... args) {
        const auto child = std::make_shared<T>(std::forward<Args>(args)...);
        addChild(child);
        return *child;
    }
    void removeChildren();

    /// -1 for a node that is not a child.
    [[nodiscard]] int indexOf(const Node& child) const;
    void setChildIndex(Node& child, int index);

    [[nodiscard]] bool childrenTakeInput() const { return childInput; }
    /// Off: the container is one target as a whole, if it takes input itself.
    void setChildrenTakeInput(bool take) { childInput = take; }
    /// Switches input on or off for it and for its children together.
    void setInputEnabled(bool enabled);

    /// Takes its own input over the bounds of `area`, hidden or not, in place of its pictures and texts; children that
    /// take input themselves still come first. Null goes back.
    void setHitArea(Node* area) { hitAreaNode = area ? Weak<>(*area) : Weak<>(); }
    [[nodiscard]] Node* hitArea() const { return hitAreaNode.get(); }

    /// The topmost container, this one included, that takes a press at a point of the stage.
    [[nodiscard]] Container* targetAt(Point stagePoint);

    [[nodiscard]] Rect localBounds() const override;

protected:
    void drawContent(DrawList& list, const DrawState& state) const override;
    [[nodiscard]] bool covers(Point local) const override;

private:
    friend class Node;

    void detach(Node& child);
    [[nodiscard]] Container* targetAt(Point stagePoint, Point local);

    std::vector<std::shared_ptr<Node>> nodes;
    Weak<> hitAreaNode;
    bool childInput = true;
};

} // namespace vellmoor
