#pragma once

#include "runtime/Signal.h"
#include "runtime/display/Image.h"

#include <map>
#include <string>
#include <string_view>

namespace vellmoor {

class Container;
class Node;

/// Something that the primary pointer did. The app may send types of its own the same way.
struct PointerEvent {
    static constexpr std::string_view press = "press";
    static constexpr std::string_view release = "release";
    static constexpr std::string_view move = "move";
    /// A turn of a mouse wheel over the object, in `notches`.
    static constexpr std::string_view wheel = "wheel";
    /// Enter and leave do not bubble: each object that the pointer enters or leaves gets its own.
    /// Moving between an object's children is neither.
    static constexpr std::string_view enter = "enter";
    static constexpr std::string_view leave = "leave";

    std::string_view type;
    Point stagePosition;
    /// The object on which the event was sent.
    Node* target = nullptr;
    /// For a wheel: notches turned, positive towards the user (what lies below comes into view).
    double notches = 0;
};

/// Where an object stands in its parent, and how opaque it is.
struct Pose {
    double x = 0;
    double y = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;
    double alpha = 1;
};

/// Anything on the display list. Nodes are made with `std::make_shared` and belong to their parent.
///
/// A property that code has set belongs to code from then on: no timeline changes it again.
class Node : public std::enable_shared_from_this<Node> {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    [[nodiscard]] const std::string& name() const { return instanceName; }
    void setName(std::string name) { instanceName = std::move(name); }

    [[nodiscard]] Container* parent() const { return owner; }
    /// Whether this is `ancestor` or lies anywhere inside it.
    [[nodiscard]] bool isWithin(const Node& ancestor) const;
    /// The object stays alive until the running frame or event is over, so a handler may remove its own.
    void removeFromParent();
    /// Moves it above its siblings.
    void raise();

    [[nodiscard]] double x() const { return pose.x; }
    [[nodiscard]] double y() const { return pose.y; }
    [[nodiscard]] Point position() const { return {pose.x, pose.y}; }
    /// Degrees, clockwise, from -180 to 180 once code has set it.
    [[nodiscard]] double rotation() const { return pose.rotation; }
    [[nodiscard]] double scaleX() const { return pose.scaleX; }
    [[nodiscard]] double scaleY() const { return pose.scaleY; }
    [[nodiscard]] double alpha() const { return pose.alpha; }
    void setX(double x);
    void setY(double y);
    void setPosition(Point position);
    void moveBy(double dx, double dy);
    void setRotation(double degrees);
    void rotateBy(double degrees) { setRotation(rotation() + degrees); }
    void setScaleX(double scale);
    void setScaleY(double scale);
    void setScale(double scale);
    /// Kept within 0 to 1 and rounded to a millionth, so that twenty steps of 0.05 make exactly 1.
    void setAlpha(double alpha);
    void fadeBy(double step) { setAlpha(alpha() + step); }

    [[nodiscard]] const ColourTransform& colourTransform() const { return colour; }
    void setColourTransform(const ColourTransform& transform) { colour = transform; }

    [[nodiscard]] bool visible() const { return isVisible; }
    void setVisible(bool visible) { isVisible = visible; }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    /// A second way to hide, for scrolling lists, that leaves the owner's `visible` alone.
    void setCulled(bool culled) { isCulled = culled; }
    /// Visible, not culled, and on its timeline's current frame. Ancestors are not asked.
    [[nodiscard]] bool shown() const { return isVisible && !isCulled && onFrame; }

    /// Limits drawing and input to the bounds of `mask`, which is not drawn any more. Null lifts the limit.
    void setMask(Node* mask);
    [[nodiscard]] Node* mask() const { return *maskLife; }

    [[nodiscard]] bool takesInput() const { return input; }
    void setTakesInput(bool takes) { input = takes; }

    /// In its own coordinates. Hidden children count; those of other frames do not; masks cut nothing off.
    [[nodiscard]] virtual Rect localBounds() const = 0;
    /// In its parent's coordinates.
    [[nodiscard]] Rect bounds() const { return matrix().map(localBounds()); }
    [[nodiscard]] Rect boundsIn(const Node& space) const;
    [[nodiscard]] Rect stageBounds() const { return stageMatrix().map(localBounds()); }
    [[nodiscard]] double width() const { return bounds().width; }
    [[nodiscard]] double height() const { return bounds().height; }

    [[nodiscard]] Matrix matrix() const;
    [[nodiscard]] Matrix stageMatrix() const;
    [[nodiscard]] Point toStage(Point local = {}) const { return stageMatrix().map(local); }
    [[nodiscard]] Point fromStage(Point point) const { return stageMatrix().inverted().map(point); }

    /// Hears events of one type that are sent on this object or bubble up to it.
    Connection listen(std::string_view type, std::function<void(const PointerEvent&)> listener);
    /// Sends an event on this object and then on each of the ancestors that it has now.
    void dispatch(std::string_view type, Point stagePosition, double notches = 0);

    /// Its content as it looks now, without its own pose, colour transform or visibility, mapped by `placement` into an
    /// image of the given size.
    [[nodiscard]] ImagePtr snapshot(const Matrix& placement, double width, double height) const;
    /// The same for an area of its own coordinates, whose top-left corner becomes the image's origin.
    [[nodiscard]] ImagePtr snapshot(const Rect& area) const;

    /// Appends it to a frame, given the state of its parent.
    void draw(DrawList& list, const DrawState& inherited) const;

protected:
    Node() = default;

    virtual void drawContent(DrawList& list, const DrawState& state) const = 0;
    /// Whether anything that it shows lies at a point of its own coordinates.
    [[nodiscard]] virtual bool covers(Point local) const { return localBounds().contains(local); }

private:
    friend class Clip;
    friend class Container;
    friend class Stage;
    template <class>
    friend class Weak;

    /// Points at a node until that is destroyed.
    using Life = std::shared_ptr<Node*>;
    enum Property : unsigned { X = 1, Y = 2, Rotation = 4, ScaleX = 8, ScaleY = 16, Alpha = 32 };

    [[nodiscard]] static const Life& nobody();
    void claim(Property property, double& field, double value);
    void followTimeline(const Pose& next);
    void notify(const PointerEvent& event) const;
    [[nodiscard]] bool reachableAt(Point stagePoint) const;

    Life life = std::make_shared<Node*>(this);
    Life maskLife = nobody();
    Container* owner = nullptr;
    std::string instanceName;
    Pose pose;
    ColourTransform colour;
    double restScale = 1;
    unsigned claimed = 0;
    bool isVisible = true;
    bool isCulled = false;
    bool isMask = false;
    bool onFrame = true;
    bool input = true;
    bool holdsChildren = false; // a container: spares hit testing a cast for every node
    std::map<std::string, Signal<const PointerEvent&>, std::less<>> listeners;
};

/// Refers to a node without keeping it alive. Unlike `std::weak_ptr` it can be taken inside a constructor.
template <class T = Node>
class Weak {
public:
    Weak() = default;
    explicit Weak(T& node) : life(static_cast<const Node&>(node).life) {}

    /// Null once the node is gone.
    [[nodiscard]] T* get() const { return life ? static_cast<T*>(*life) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Node::Life life;
};

} // namespace vellmoor
