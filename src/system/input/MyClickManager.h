#pragma once

#include "runtime/display/Node.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vellmoor {

class MyClick;

/// Turns presses and releases on display objects into the app's button events, and gives every registered button
/// its pressed and resting looks, an enable flag and two integer tags.
///
/// A tap is a press and a release on the same object without the pointer leaving it in between; the service sets no
/// limit of time or distance. A registered object hears what happens on anything inside it. The app's events are
/// sent on the registered object itself, so they bubble to its ancestors, and their target is that object.
///
/// Handlers may register, remove or re-tag any object, their own included, while they run.
class MyClickManager {
public:
    static constexpr std::string_view MY_CLICK = "MY_CLICK";
    static constexpr std::string_view MY_DOWN = "MY_DOWN";
    static constexpr std::string_view MY_OUT = "MY_OUT";

    using Handler = std::function<void(const PointerEvent&)>;

    /// `commonDownMeido` is the lightness that every press kind registration gives a button while it is held.
    explicit MyClickManager(double commonDownMeido = 0);
    ~MyClickManager();
    MyClickManager(const MyClickManager&) = delete;
    MyClickManager& operator=(const MyClickManager&) = delete;

    /// Click only: `handler` hears "MY_CLICK" at a tap. Replaces the object's earlier press kind.
    void addEventListener(Node& obj, Handler handler);
    /// Down only: `handler` hears "MY_DOWN" at the press, and no "MY_CLICK" is ever sent.
    void addEventListenerDown(Node& obj, Handler handler);
    /// Down and click.
    void addEventListenerDownUp(Node& obj, Handler down, Handler click);
    /// "MY_OUT" when the pointer leaves the object during a press that began on it. Needs a press kind as well.
    void addEventListenerOut(Node& obj, Handler handler);

    /// Drops the object's record with its handlers, tags, looks and flag. The object keeps the look it has now.
    void removeEventListener(const Node& obj);
    /// Drops the records of every object strictly inside `container`, as the display tree stands now.
    void removeEventListenerAll(const Node& container);

    /// Tags create a record without handlers when the object has none.
    void setKey(Node& obj, int key);
    void setKeySUB(Node& obj, int key);
    /// The tags of the event's target; 0 when it has no record.
    [[nodiscard]] int getKey(const PointerEvent& event) const;
    [[nodiscard]] int getKeySUB(const PointerEvent& event) const;

    /// These act only on registered objects.
    void setClickFlg(const Node& obj, bool enabled);
    /// The resting look, applied at once.
    void setDefaultMeido(const Node& obj, double lightness);
    /// The pressed look, applied at the next press.
    void setDownMeido(const Node& obj, double lightness);

    /// Number of records, for checks.
    [[nodiscard]] std::size_t size() const { return registry.size(); }

    /// Recolours an object to a lightness from -1 (black) through 0 (plain) to 1 (white), keeping its opacity.
    /// An object that is fully transparent is left alone, so that invisible hit areas are never recoloured.
    static void applyLightness(Node& obj, double lightness);

private:
    [[nodiscard]] MyClick* find(const Node& obj) const;
    MyClick& findOrCreate(Node& obj);
    void setPressKind(Node& obj, Handler down, Handler click);

    double commonDownMeido;
    std::vector<std::unique_ptr<MyClick>> registry;
};

} // namespace vellmoor
