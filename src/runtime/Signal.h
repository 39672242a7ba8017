#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vellmoor {

/// Keeps one listener attached for as long as it lives. Assigning a new connection drops the old listener.
class [[nodiscard]] Connection {
public:
    struct Link {
        bool attached = true;
    };

    Connection() = default;
    explicit Connection(std::weak_ptr<Link> link) : link(std::move(link)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            link = std::move(other.link);
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() noexcept {
        if (const auto held = std::exchange(link, {}).lock()) held->attached = false;
    }
    [[nodiscard]] bool connected() const { return !link.expired(); }

private:
    std::weak_ptr<Link> link;
};

/// Calls its listeners in the order in which they came. A listener may drop any listener, or destroy the signal,
/// while it runs; one that is added meanwhile hears the next emission.
template <class... Args>
class Signal {
public:
    Connection connect(std::function<void(Args...)> listener) {
        std::erase_if(slots, [](const auto& slot) { return !slot->attached; });
        slots.push_back(std::make_shared<Slot>());
        slots.back()->listener = std::move(listener);
        return Connection(slots.back());
    }

    void emit(Args... args) const {
        const auto listening = slots;
        for (const auto& slot : listening) {
            if (slot->attached) slot->listener(args...);
        }
    }

private:
    struct Slot : Connection::Link {
        std::function<void(Args...)> listener;
    };

    std::vector<std::shared_ptr<Slot>> slots;
};

} // namespace vellmoor
