/*
 * Parses the small languages inside the art's attributes: numbers, colours, transforms, key lists,
 * frame sets and frame actions. It also works out what keys and matrices mean as poses. Nothing
 * here knows about files or elements. The list and transform parsers throw `std::invalid_argument`
 * with a bare message for the caller to place, while `parseNumber`, `parseColour` and `poseOf`
 * return nothing when the input does not fit.
 */
#include "platform/art/ArtSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace vellmoor::art {

namespace {

// ArtReader catches exactly this type to add file, line and element, so another type would pass it
// without a place.
[[noreturn]] void fail(const std::string& message) {
    throw std::invalid_argument(message);
}

// The first two values are where the x axis goes: 90 degrees sends (1, 0) to (0, 1), which is
// clockwise on a screen whose y runs down.
Matrix turning(double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

int parseFrame(std::string_view text, std::string_view what) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // Frames count from 1, and the whole text has to be used up, so "0", "-3", "12a" and an empty
    // text are all refused. `from_chars` skips no blanks, so callers trim first.
    if (error != std::errc() || last != end || value < 1)
        fail("bad " + std::string(what) + " '" + std::string(text) + "'");
    return value;
}

bool isNumber(std::string_view word) {
    return parseNumber(word).has_value();
}

const std::map<std::string_view, Easing, std::less<>>& easings() {
    static const std::map<std::string_view, Easing, std::less<>> names{
        {"linear", Easing::Linear}, {"in", Easing::In},         {"out", Easing::Out},  {"inout", Easing::InOut},
        {"back", Easing::Back},     {"bounce", Easing::Bounce}, {"hold", Easing::Hold}};
    return names;
}

// These are the names that `poseAt` asks for. A new property has to be added in both places, or it
// is either refused here or accepted and ignored there.
constexpr std::string_view keyProperties[] = {"x", "y", "rot", "scale", "sx", "sy", "alpha"};

} // namespace

// The result is a view into the caller's text and lives no longer than that text. The same goes
// for the parts from `split` and `words`.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        const auto part = trim(text.substr(0, at));
        // Empty parts are dropped, so a closing or doubled separator does no harm: "a;;b;" gives a
        // and b.
        if (!part.empty()) parts.push_back(part);
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

namespace {
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    for (auto part : split(text, ' '))
        for (auto word : split(part, '\t')) found.push_back(word);
    return found;
}
} // namespace

std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    // from_chars takes no leading plus, and SVG writes ".5" as well as "0.5".
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // Refuses left-over characters, so "12px" is no number, and also "inf" and "nan", which
    // `from_chars` accepts.
    if (error != std::errc() || last != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

double ease(Easing easing, double t) {
    // Exactly on the keys at both ends, so that loops close and rests stay still.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (easing) {
    case Easing::Linear: return t;
    case Easing::In: return t * t;
    case Easing::Out: return 1 - (1 - t) * (1 - t);
    // Two parabolas that meet at t = 0.5, where both give 0.5.
    case Easing::InOut: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Easing::Back: {
        // Goes about 10 % past the key and settles back onto it.
        constexpr double overshoot = 1.70158;
        const double u = t - 1;
        // At t = 0, u is -1 and the terms cancel to 0; at t = 1, u is 0 and the result is 1.
        return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
    }
    case Easing::Bounce: {
        constexpr double n = 7.5625;
        constexpr double d = 2.75;
        // Four parabolas, each hitting 1 where it meets the next. Since n is d squared, the first
        // reaches 1 at t = 1/d; the later ones dip to 0.75, 0.9375 and 0.984375 in between.
        if (t < 1 / d) return n * t * t;
        if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
        if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
        return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
    }
    // The end was handled above, so this gives 0: the old value stays until the key's own frame,
    // then jumps.
    case Easing::Hold: return t < 1 ? 0 : 1;
    }
    return t;
}

// Reads entries such as "1: x=0; 11: x=100 out", each a frame, its properties and at most one
// easing.
std::vector<Key> parseKeys(std::string_view text) {
    std::vector<Key> keys;
    for (const auto entry : split(text, ';')) {
        const auto colon = entry.find(':');
        if (colon == std::string_view::npos) fail("key '" + std::string(entry) + "' has no frame");
        Key key;
        key.frame = parseFrame(trim(entry.substr(0, colon)), "key frame");
        // Frames must strictly rise, because `poseAt` walks the keys once, in order, and divides
        // by the distance between two of them.
        if (!keys.empty() && key.frame <= keys.back().frame)
            fail("key frame " + std::to_string(key.frame) + " does not come after " +
                 std::to_string(keys.back().frame));
        bool eased = false;
        for (const auto word : words(entry.substr(colon + 1))) {
            const auto equals = word.find('=');
            // A word without an equals sign can only be an easing.
            if (equals == std::string_view::npos) {
                const auto found = easings().find(word);
                if (found == easings().end()) fail("unknown easing '" + std::string(word) + "'");
                if (eased) fail("key " + std::to_string(key.frame) + " has two easings");
                key.easing = found->second;
                eased = true;
                continue;
            }
            const auto name = word.substr(0, equals);
            if (std::find(std::begin(keyProperties), std::end(keyProperties), name) == std::end(keyProperties))
                fail("unknown key property '" + std::string(name) + "'");
            const auto value = parseNumber(word.substr(equals + 1));
            if (!value) fail("bad value in '" + std::string(word) + "'");
            key.values.emplace_back(name, *value);
        }
        if (key.values.empty()) fail("key " + std::to_string(key.frame) + " names no property");
        keys.push_back(std::move(key));
    }
    if (keys.empty()) fail("no keys");
    return keys;
}

Pose poseAt(const std::vector<Key>& keys, const Pose& rest, int frame) {
    // Each property follows only the keys that name it, and holds still outside them.
    const auto valueOf = [&](std::string_view property, double fallback) {
        const Key* before = nullptr;
        double from = fallback;
        for (const auto& key : keys) {
            const auto named = std::find_if(key.values.begin(), key.values.end(),
                                            [&](const auto& value) { return value.first == property; });
            // Keys that do not name the property are passed over, so x can run from frame 1 to 11
            // across a key at 5 that only sets alpha.
            if (named == key.values.end()) continue;
            if (key.frame == frame) return named->second;
            if (key.frame > frame) {
                // Before the first key that names the property, that key's value already holds.
                if (!before) return named->second;
                const double t = static_cast<double>(frame - before->frame) / (key.frame - before->frame);
                // The easing is that of the key being approached. From x=0 at frame 1 to x=100 at
                // frame 11, frame 6 gives t = 0.5: 50 if linear, 25 with "in".
                return from + (named->second - from) * ease(key.easing, t);
            }
            before = &key;
            from = named->second;
        }
        return from;
    };
    Pose pose = rest;
    // Keys are relative to the rest pose: positions and rotation are added, scales and alpha
    // multiplied. The fallbacks 0 and 1 therefore leave a property without keys at rest. `scale`
    // works together with `sx` and `sy`: scale=2 with sx=0.5 keeps the width and doubles the
    // height.
    pose.x += valueOf("x", 0);
    pose.y += valueOf("y", 0);
    pose.rotation += valueOf("rot", 0);
    const double scale = valueOf("scale", 1);
    pose.scaleX *= scale * valueOf("sx", 1);
    pose.scaleY *= scale * valueOf("sy", 1);
    pose.alpha *= valueOf("alpha", 1);
    return pose;
}

bool FrameSet::contains(int frame) const {
    return std::any_of(ranges.begin(), ranges.end(), [&](const Range& range) {
        // A `last` of 0 marks a range without an end.
        return frame >= range.first && (range.last == 0 || frame <= range.last);
    });
}

// An open range counts with its first frame, so "3-8 12-" gives 12. The result is at least 1.
int FrameSet::highest() const {
    int highest = 1;
    for (const auto& range : ranges) highest = std::max({highest, range.first, range.last});
    return highest;
}

FrameSet parseFrames(std::string_view text) {
    FrameSet set;
    for (const auto word : words(text)) {
        const auto dash = word.find('-');
        FrameSet::Range range;
        if (dash == std::string_view::npos) {
            range.first = range.last = parseFrame(word, "frame");
        } else {
            range.first = parseFrame(word.substr(0, dash), "frame");
            const auto rest = word.substr(dash + 1);
            if (!rest.empty()) {
                range.last = parseFrame(rest, "frame");
                // "5-5" is allowed and means the single frame 5.
                if (range.last < range.first) fail("frames '" + std::string(word) + "' run backwards");
            }
        }
        set.ranges.push_back(range);
    }
    if (set.ranges.empty()) fail("no frames");
    return set;
}

// Reads entries such as "12: stop, hide puff{1-3}": a frame, then steps separated by commas. Each
// step becomes one action, or several when its target holds a number range, in the order written.
std::vector<FrameAction> parseActions(std::string_view text) {
    using Verb = FrameAction::Verb;
    static const std::map<std::string_view, Verb, std::less<>> plainVerbs{
        {"stop", Verb::Stop}, {"play", Verb::Play},     {"freeze", Verb::Freeze}, {"show", Verb::Show},
        {"hide", Verb::Hide}, {"remove", Verb::Remove}, {"hit", Verb::HitArea}};
    std::vector<FrameAction> actions;
    for (const auto entry : split(text, ';')) {
        const auto colon = entry.find(':');
        if (colon == std::string_view::npos) fail("action '" + std::string(entry) + "' has no frame");
        const int frame = parseFrame(trim(entry.substr(0, colon)), "action frame");
        const auto steps = split(entry.substr(colon + 1), ',');
        if (steps.empty()) fail("frame " + std::to_string(frame) + " has no action");
        for (const auto step : steps) {
            auto parts = words(step);
            FrameAction action;
            action.frame = frame;
            // `split` drops blank steps, so there is at least one word here.
            const auto verb = parts.front();
            std::size_t next = 1;
            if (verb == "input" || verb == "children") {
                if (parts.size() < 2 || (parts[1] != "on" && parts[1] != "off"))
                    fail("'" + std::string(step) + "' needs on or off");
                const bool on = parts[1] == "on";
                action.verb = verb == "input" ? (on ? Verb::InputOn : Verb::InputOff)
                                              : (on ? Verb::ChildrenOn : Verb::ChildrenOff);
                next = 2;
            } else {
                const auto found = plainVerbs.find(verb);
                if (found == plainVerbs.end()) fail("unknown action '" + std::string(verb) + "'");
                action.verb = found->second;
            }
            const bool goes = action.verb == Verb::Stop || action.verb == Verb::Play;
            // A word that reads as a number is not taken as a target. "play 5" thus goes to frame
            // 5 and "play door 5" sends door there, whereas "hide 5" fails below as having too
            // much.
            if (next < parts.size() && !isNumber(parts[next])) action.target = std::string(parts[next++]);
            if (next < parts.size() && goes) action.destination = parseFrame(parts[next++], "destination frame");
            if (next < parts.size()) fail("'" + std::string(step) + "' has more than it needs");
            if (action.verb == Verb::HitArea && action.target.empty()) fail("'hit' needs the child that is the area");
            // "hide puff{1-8}" acts on puff1 to puff8 in turn.
            const auto open = action.target.find('{');
            if (open == std::string::npos) {
                actions.push_back(std::move(action));
                continue;
            }
            const auto close = action.target.find('}', open);
            // Searched from the brace onwards, so a dash earlier in the name does not count.
            const auto dash = action.target.find('-', open);
            if (close == std::string::npos || dash == std::string::npos || dash > close)
                fail("'" + action.target + "' wants {first-last}");
            const int first = parseFrame(std::string_view(action.target).substr(open + 1, dash - open - 1), "number");
            const int last = parseFrame(std::string_view(action.target).substr(dash + 1, close - dash - 1), "number");
            if (last < first) fail("'" + action.target + "' counts backwards");
            for (int n = first; n <= last; ++n) {
                FrameAction each = action;
                // Text behind the brace is kept: "puff{2-4}b" gives puff2b, puff3b and puff4b.
                // Numbers are written without leading zeros.
                each.target = action.target.substr(0, open) + std::to_string(n) + action.target.substr(close + 1);
                actions.push_back(std::move(each));
            }
        }
    }
    if (actions.empty()) fail("no actions");
    return actions;
}

// Multiplies the steps from left to right, so the rightmost acts on a point first, as in SVG:
// "translate(10 0) scale(2)" takes x = 5 to 20. An empty text returns the matrix as it starts out.
Matrix parseTransform(std::string_view text) {
    Matrix result;
    while (true) {
        text = trim(text);
        while (!text.empty() && text.front() == ',') text = trim(text.substr(1));
        if (text.empty()) return result;
        const auto open = text.find('(');
        const auto close = text.find(')');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            fail("bad transform '" + std::string(text) + "'");
        const auto name = trim(text.substr(0, open));
        std::vector<double> values;
        // A copy of its own, because the commas are overwritten and the views from `words` must
        // have something to point into during the loop.
        std::string arguments(text.substr(open + 1, close - open - 1));
        std::replace(arguments.begin(), arguments.end(), ',', ' ');
        for (const auto word : words(arguments)) {
            const auto value = parseNumber(word);
            if (!value) fail("bad number '" + std::string(word) + "' in transform");
            values.push_back(*value);
        }
        const auto count = values.size();
        Matrix step;
        if (name == "translate" && (count == 1 || count == 2)) {
            step = Matrix{1, 0, 0, 1, values[0], count == 2 ? values[1] : 0};
        } else if (name == "scale" && (count == 1 || count == 2)) {
            // One value scales both axes, whereas a `translate` with one value leaves y alone.
            step = Matrix{values[0], 0, 0, count == 2 ? values[1] : values[0], 0, 0};
        } else if (name == "rotate" && (count == 1 || count == 3)) {
            step = turning(values[0]);
            if (count == 3) {
                // Read from the right: moves the given centre to the origin, turns, and moves it
                // back.
                step = Matrix::translation(values[1], values[2]) * (step * Matrix::translation(-values[1], -values[2]));
            }
        } else if (name == "matrix" && count == 6) {
            step = Matrix{values[0], values[1], values[2], values[3], values[4], values[5]};
        } else if ((name == "skewX" || name == "skewY") && count == 1) {
            const double slant = std::tan(values[0] * std::numbers::pi / 180);
            // With skewX(45) the slant is 1, so a point is pushed sideways by as much as its y.
            step = name == "skewX" ? Matrix{1, 0, slant, 1, 0, 0} : Matrix{1, slant, 0, 1, 0, 0};
        } else {
            fail("bad transform '" + std::string(text.substr(0, close + 1)) + "'");
        }
        result = result * step;
        text.remove_prefix(close + 1);
    }
}

std::optional<Pose> poseOf(const Matrix& m) {
    const double scaleX = std::hypot(m.a, m.b);
    // A first column of length 0 has no direction to read a rotation from, and would be divided by
    // next.
    if (scaleX == 0) return std::nullopt;
    const double determinant = m.a * m.d - m.b * m.c;
    // The sign of the determinant goes into `scaleY`, so mirroring always shows up there:
    // "scale(-1 1)" comes back as a rotation of 180 with `scaleY` -1, which is the same matrix. A
    // skewed matrix has no such form and gives nothing.
    const double scaleY = determinant / scaleX;
    // Without skew the two columns stand at right angles.
    if (std::abs(m.a * m.c + m.b * m.d) > 1e-9 * std::max(1.0, scaleX * std::abs(scaleY))) return std::nullopt;
    Pose pose;
    pose.x = m.tx;
    pose.y = m.ty;
    pose.rotation = std::atan2(m.b, m.a) * 180 / std::numbers::pi;
    pose.scaleX = scaleX;
    pose.scaleY = scaleY;
    return pose;
}

std::optional<Colour> parseColour(std::string_view text) {
    text = trim(text);
    static const std::map<std::string_view, Colour, std::less<>> names{
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000}, {"none", 0x000000}};
    // "none" is kept from returning black. It then fails the test for '#', so the caller gets no
    // colour.
    if (const auto found = names.find(text); found != names.end() && text != "none") return found->second;
    if (text.size() != 4 && text.size() != 7) return std::nullopt;
    if (text.front() != '#') return std::nullopt;
    unsigned value = 0;
    const auto digits = text.substr(1);
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Refuses a text with anything but hexadecimal digits after the '#'.
    if (error != std::errc() || last != digits.data() + digits.size()) return std::nullopt;
    if (digits.size() == 3) {
        const unsigned r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
        // Multiplying by 17 doubles a hexadecimal digit, 8 to 0x88 and F to 0xFF, so "#f80"
        // becomes 0xFF8800.
        value = (r * 17) << 16 | (g * 17) << 8 | b * 17;
    }
    return value;
}

} // namespace vellmoor::art
