#pragma once

#include "runtime/Geometry.h"
#include "runtime/display/Symbol.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellmoor::art {

/// The small languages inside the art's `data-` attributes and SVG's own `transform`. Each parser throws
/// `std::invalid_argument` with a message that says what is wrong; the compiler adds where.

/// How a property moves on its way to a key.
enum class Easing { Linear, In, Out, InOut, Back, Bounce, Hold };

/// The share of the way covered at `t` (0 to 1) of it.
[[nodiscard]] double ease(Easing easing, double t);

/// One key: the frame, the properties that it names, and how they move to it.
struct Key {
    int frame = 1;
    Easing easing = Easing::Linear;
    std::vector<std::pair<std::string, double>> values;
};

/// `2: scale=.6 alpha=0; 9: scale=1.06 alpha=1 out`. Frames rise strictly.
[[nodiscard]] std::vector<Key> parseKeys(std::string_view text);

/// The properties of `keys` at a frame, laid over a resting pose.
[[nodiscard]] Pose poseAt(const std::vector<Key>& keys, const Pose& rest, int frame);

/// `2-13 20 31-`: the frames on which something shows, up to `length`. `highest` learns the highest frame named.
struct FrameSet {
    struct Range {
        int first = 1;
        int last = 0; // 0: open to the end
    };
    std::vector<Range> ranges;

    [[nodiscard]] bool contains(int frame) const;
    [[nodiscard]] int highest() const;
};
[[nodiscard]] FrameSet parseFrames(std::string_view text);

/// `1: play 2; 10: play _nameboard 1; 27: stop, hide, children off`.
[[nodiscard]] std::vector<FrameAction> parseActions(std::string_view text);

/// An SVG transform list as one matrix.
[[nodiscard]] Matrix parseTransform(std::string_view text);

/// A matrix without skew as a placement; nullopt when it skews.
[[nodiscard]] std::optional<Pose> poseOf(const Matrix& matrix);

/// `#RGB` or `#RRGGBB`, or one of the few colour words that art uses.
[[nodiscard]] std::optional<Colour> parseColour(std::string_view text);

/// A whole string as a number, or nullopt.
[[nodiscard]] std::optional<double> parseNumber(std::string_view text);

/// Splits at a separator, trimming each part and dropping empty ones.
[[nodiscard]] std::vector<std::string_view> split(std::string_view text, char separator);
[[nodiscard]] std::string_view trim(std::string_view text);

} // namespace vellmoor::art
