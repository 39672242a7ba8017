/*
 * Checks that a signal calls its listeners in the order they connected, and that the connection
 * object decides how long each one stays. The later tests change the signal from inside a running
 * listener.
 */
#include "runtime/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vellmoor {
namespace {

TEST(Signal, ListenersHearInOrderUntilTheirConnectionGoes) {
    Signal<int> signal;
    std::string heard;
    auto first = signal.connect([&](int value) { heard += "a" + std::to_string(value); });
    {
        auto second = signal.connect([&](int value) { heard += "b" + std::to_string(value); });
        signal.emit(1);
    }
    // The second connection ended with its block, so only the first listener hears 2.
    signal.emit(2);
    first = signal.connect([&](int) { heard += "c"; }); // assigning drops the old listener
    signal.emit(3);
    EXPECT_EQ(heard, "a1b1a2c");
}

TEST(Signal, AListenerMayDropOthersItselfOrTheSignalWhileItRuns) {
    // The optional lets a listener destroy the signal with reset() while emit() is still running.
    auto signal = std::make_optional<Signal<>>();
    std::string heard;
    Connection later;
    Connection added;
    Connection self;
    self = signal->connect([&] {
        heard += "s";
        self.disconnect();
        later.disconnect();
        added = signal->connect([&] { heard += "n"; });
    });
    later = signal->connect([&] { heard += "l"; });
    auto destroyer = signal->connect([&] {
        heard += "d";
        signal.reset();
    });
    signal->emit();
    EXPECT_EQ(heard, "sd") << "the dropped listener is not called, the one added hears only the next emission";
    EXPECT_FALSE(signal.has_value());
}

TEST(Signal, ANestedEmissionKeepsTheOuterGoing) {
    Signal<int> signal;
    std::string heard;
    auto first = signal.connect([&](int depth) {
        heard += "f" + std::to_string(depth);
        // The inner emission reaches both listeners before the outer one goes on to the second.
        // The depth test stops further recursion.
        if (depth == 0) signal.emit(1);
    });
    auto second = signal.connect([&](int depth) { heard += "s" + std::to_string(depth); });
    signal.emit(0);
    EXPECT_EQ(heard, "f0f1s1s0");
}

} // namespace
} // namespace vellmoor
