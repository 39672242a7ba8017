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
/// while it runs; one that is added meanwhile hears the next emission. Emitting allocates nothing.
template <class... Args>
class Signal {
public:
    Signal() = default;
    /// A copy has listeners of its own: the same ones at first.
    Signal(const Signal& other) : state(other.state ? std::make_shared<State>(other.state->slots) : nullptr) {}
    Signal& operator=(const Signal& other) {
        if (this != &other) state = other.state ? std::make_shared<State>(other.state->slots) : nullptr;
        return *this;
    }
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;
    ~Signal() = default;

    Connection connect(std::function<void(Args...)> listener) {
        if (!state) state = std::make_shared<State>();
        // While an emission walks the list, it only grows.
        if (state->emitting == 0) std::erase_if(state->slots, [](const auto& slot) { return !slot->attached; });
        state->slots.push_back(std::make_shared<Slot>());
        state->slots.back()->listener = std::move(listener);
        return Connection(state->slots.back());
    }

    void emit(Args... args) const {
        if (!state) return;
        const std::shared_ptr<State> held = state; // outlives the signal, should a listener destroy it
        const Emitting guard(*held);
        const std::size_t count = held->slots.size();
        for (std::size_t index = 0; index < count; ++index) {
            const std::shared_ptr<Slot> slot = held->slots[index];
            if (slot->attached) slot->listener(args...);
        }
    }

private:
    struct Slot : Connection::Link {
        std::function<void(Args...)> listener;
    };
    struct State {
        State() = default;
        explicit State(std::vector<std::shared_ptr<Slot>> slots) : slots(std::move(slots)) {}

        std::vector<std::shared_ptr<Slot>> slots;
        int emitting = 0;
    };
    struct Emitting {
        explicit Emitting(State& state) : state(state) { ++state.emitting; }
        Emitting(const Emitting&) = delete;
        Emitting& operator=(const Emitting&) = delete;
        ~Emitting() { --state.emitting; }
        State& state;
    };

    std::shared_ptr<State> state;
};

} // namespace vellmoor
