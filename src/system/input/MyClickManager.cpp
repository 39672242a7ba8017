/*
 * Turns raw pointer events into button events in two stages. Each registered object has one record
 * that listens to its press, release and leave, keeps the press state and recolours the object;
 * the record then dispatches a button event on that same object, where the app's handler is
 * listening. The manager finds records by object and creates them on demand, so tags may be set
 * before or after handlers.
 */
#include "system/input/MyClickManager.h"

#include <algorithm>

namespace vellmoor {

/// One registered object: its handlers, tags, looks, enable flag and press state.
class MyClick {
public:
    MyClick(Node& target) : obj(target) {
        onPress = target.listen(PointerEvent::press, [this](const PointerEvent& event) { press(event); });
        onRelease = target.listen(PointerEvent::release, [this](const PointerEvent& event) { release(event); });
        onLeave = target.listen(PointerEvent::leave, [this](const PointerEvent& event) { leave(event); });
    }

    [[nodiscard]] bool hasPressKind() const { return down.connected() || click.connected(); }

    Weak<> obj;
    int key = 0;
    int key_sub = 0;
    bool clickFlg = true;
    /// A press that began on the object is held, and has neither been released nor left the object.
    bool down_flg = false;
    double meido = 0;
    double defMeido = 0;
    Connection down;
    Connection click;
    Connection out;

private:
    // Each of these sends its event last: a handler may drop this very record.
    void press(const PointerEvent& event) {
        Node* node = obj.get();
        // A disabled object never gets down_flg, so enabling it before the release does not
        // complete a tap.
        if (!node || !clickFlg) return;
        down_flg = true;
        MyClickManager::applyLightness(*node, meido);
        if (down.connected()) node->dispatch(MyClickManager::MY_DOWN, event.stagePosition);
    }

    void release(const PointerEvent& event) {
        Node* node = obj.get();
        if (!node || !down_flg) return;
        down_flg = false;
        MyClickManager::applyLightness(*node, defMeido);
        // The flag is tested again because it may change during the press: a button disabled while
        // held gets its resting look back but sends no click.
        if (click.connected() && clickFlg) node->dispatch(MyClickManager::MY_CLICK, event.stagePosition);
    }

    void leave(const PointerEvent& event) {
        Node* node = obj.get();
        if (!node || !down_flg) return;
        // Ends the tap for good: if the pointer comes back and is released here, down_flg is false
        // and no click follows.
        down_flg = false;
        MyClickManager::applyLightness(*node, defMeido);
        if (out.connected() && hasPressKind()) node->dispatch(MyClickManager::MY_OUT, event.stagePosition);
    }

    Connection onPress;
    Connection onRelease;
    Connection onLeave;
};

MyClickManager::MyClickManager(double commonDownMeido) : commonDownMeido(commonDownMeido) {}

MyClickManager::~MyClickManager() = default;

void MyClickManager::applyLightness(Node& obj, double lightness) {
    if (obj.alpha() == 0) return;
    ColourTransform transform;
    const auto l = static_cast<float>(lightness);
    if (lightness < 0) {
        transform.multiplier = {1 + l, 1 + l, 1 + l};
    } else {
        // Scaling and then adding keeps white at 255: at lightness 0.25 a channel of 100 becomes
        // 75 + 63.75 = 138.75, and 255 becomes 191.25 + 63.75 = 255. At -0.25 the branch above
        // turns 100 into 75.
        transform.multiplier = {1 - l, 1 - l, 1 - l};
        transform.offset = {255 * l, 255 * l, 255 * l};
    }
    obj.setColourTransform(transform);
}

MyClick* MyClickManager::find(const Node& obj) const {
    const auto found = std::ranges::find_if(registry, [&](const auto& record) { return record->obj.get() == &obj; });
    return found == registry.end() ? nullptr : found->get();
}

MyClick& MyClickManager::findOrCreate(Node& obj) {
    if (MyClick* record = find(obj)) return *record;
    // Each record lives on the heap because its listeners hold its address, which must not change
    // when the registry grows.
    return *registry.emplace_back(std::make_unique<MyClick>(obj));
}

void MyClickManager::setPressKind(Node& obj, Handler down, Handler click) {
    MyClick& record = findOrCreate(obj);
    // An empty connection marks a kind as absent, so switching to click only also stops the down
    // event. Tags, enable flag, resting look and out handler stay as they were.
    record.down = down ? obj.listen(MY_DOWN, std::move(down)) : Connection();
    record.click = click ? obj.listen(MY_CLICK, std::move(click)) : Connection();
    // Overwrites any pressed look set earlier, so setDownMeido must come after the registration.
    record.meido = commonDownMeido;
}

void MyClickManager::addEventListener(Node& obj, Handler handler) {
    setPressKind(obj, nullptr, std::move(handler));
}

void MyClickManager::addEventListenerDown(Node& obj, Handler handler) {
    setPressKind(obj, std::move(handler), nullptr);
}

void MyClickManager::addEventListenerDownUp(Node& obj, Handler down, Handler click) {
    setPressKind(obj, std::move(down), std::move(click));
}

void MyClickManager::addEventListenerOut(Node& obj, Handler handler) {
    MyClick& record = findOrCreate(obj);
    record.out = obj.listen(MY_OUT, std::move(handler));
}

void MyClickManager::removeEventListener(const Node& obj) {
    std::erase_if(registry, [&](const auto& record) { return record->obj.get() == &obj; });
}

void MyClickManager::removeEventListenerAll(const Node& container) {
    // A record whose object is gone can never send anything again, so it goes too.
    std::erase_if(registry, [&](const auto& record) {
        const Node* node = record->obj.get();
        return !node || (node != &container && node->isWithin(container));
    });
}

void MyClickManager::setKey(Node& obj, int key) {
    findOrCreate(obj).key = key;
}

void MyClickManager::setKeySUB(Node& obj, int key) {
    findOrCreate(obj).key_sub = key;
}

int MyClickManager::getKey(const PointerEvent& event) const {
    const MyClick* record = event.target ? find(*event.target) : nullptr;
    return record ? record->key : 0;
}

int MyClickManager::getKeySUB(const PointerEvent& event) const {
    const MyClick* record = event.target ? find(*event.target) : nullptr;
    return record ? record->key_sub : 0;
}

void MyClickManager::setClickFlg(const Node& obj, bool enabled) {
    if (MyClick* record = find(obj)) record->clickFlg = enabled;
}

void MyClickManager::setDefaultMeido(const Node& obj, double lightness) {
    MyClick* record = find(obj);
    if (!record) return;
    // Stored even when a transparent object skips the recolouring, so that a later release can
    // still apply it.
    record->defMeido = lightness;
    if (Node* node = record->obj.get()) applyLightness(*node, lightness);
}

void MyClickManager::setDownMeido(const Node& obj, double lightness) {
    if (MyClick* record = find(obj)) record->meido = lightness;
}

} // namespace vellmoor
