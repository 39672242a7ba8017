/*
 * Turns one line of text into one call on the harness and its outcome into JSON. A line is
 * trimmed, split into a command and the rest, and passed to a chain of comparisons in which each
 * branch checks its own arguments before it touches the harness. Errors travel as exceptions, both
 * from here and from the harness, and become an `ok: false` object in one place. The string views
 * point into the caller's line, so they are used only while that line is being answered.
 */
#include "platform/headless/DriveSession.h"

#include "platform/headless/Harness.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <vector>

namespace vellmoor {
namespace {

using nlohmann::json;

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // `first` exists here, so a last non-blank exists too and the length is at least 1.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    // Trimming again before each round swallows runs of blanks: " 10   20 " gives "10" and "20",
    // with no empty word between them.
    for (text = trimmed(text); !text.empty(); text = trimmed(text)) {
        const auto end = text.find_first_of(" \t");
        found.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    }
    return found;
}

// Accepts the text only if all of it is one number: "12" parses as an int, but "12a", "2.5" and "
// 12" do not.
template <class Number>
std::optional<Number> number(std::string_view text) {
    Number value{};
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    // std::from_chars also reads "inf" and "nan" as floating-point numbers, which would pass the
    // checks above.
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Rounds to three decimals, so 0.33349 becomes 0.333 and answers stay short and easy to compare.
double tidy(double value) {
    return std::round(value * 1000) / 1000;
}

json toJson(const SaveValue& value) {
    return std::visit([](const auto& held) { return json(held); }, value);
}

SaveValue fromJson(const std::string& key, const json& value) {
    // The JSON spelling decides the type held: 3 becomes an integer and 3.0 a double.
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return value.get<double>();
    if (value.is_array()) {
        bool whole = true;
        for (const auto& item : value) {
            if (!item.is_number()) throw DriveError("the save key " + key + " holds something other than numbers");
            whole = whole && item.is_number_integer();
        }
        // One fraction makes the whole list doubles, so [1, 2.5] is stored as 1.0 and 2.5. An
        // empty list counts as whole and becomes a list of integers.
        if (whole) return value.get<std::vector<std::int64_t>>();
        return value.get<std::vector<double>>();
    }
    throw DriveError("the save key " + key + " must be a number or a list of numbers");
}

json success() {
    return {{"ok", true}};
}

} // namespace

std::optional<json> DriveSession::answer(std::string_view line) {
    line = trimmed(line);
    if (line.empty()) return std::nullopt;
    const auto space = line.find_first_of(" \t");
    const auto command = line.substr(0, space);
    const auto arguments = space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space));
    try {
        // Catches every standard exception, not just DriveError, so a failure in the JSON library
        // or the app is also answered as an error object.
        return run(command, arguments);
    } catch (const std::exception& error) {
        return json{{"ok", false}, {"error", error.what()}};
    }
}

// Expects `arguments` already trimmed, since emptiness alone decides whether any were given.
json DriveSession::run(std::string_view command, std::string_view arguments) {
    const auto none = [&] {
        if (!arguments.empty()) throw DriveError(std::string(command) + " takes no arguments");
    };
    const auto needed = [&](std::string_view what) {
        if (arguments.empty()) throw DriveError(std::string(command) + " needs " + std::string(what));
        return std::string(arguments);
    };

    // The arguments are checked before the action runs, so "quit now" is refused and leaves the
    // app running.
    const auto plain = [&](auto action) {
        none();
        action();
        return success();
    };

    if (command == "launch") return plain([&] { harness.launch(); });
    if (command == "quit") return plain([&] { harness.quit(); });
    if (command == "kill") return plain([&] { harness.kill(); });
    if (command == "frames") {
        const auto count = number<int>(arguments);
        if (!count || *count < 0) throw DriveError("frames needs a count from 0 up");
        harness.frames(*count);
        return success();
    }
    if (command == "settle") {
        none();
        // By the time this fails, answers that did arrive have already been handed to the app.
        if (!harness.settleRequests()) throw DriveError("web requests were still under way after 5 s");
        return success();
    }
    if (command == "away") {
        // Only the number's form is checked here; the harness itself refuses a negative or too
        // long time.
        const auto seconds = number<double>(arguments);
        if (!seconds) throw DriveError("away needs a number of seconds");
        harness.away(*seconds);
        return success();
    }
    if (command == "press" || command == "move" || command == "release" || command == "tap") {
        const auto parts = words(arguments);
        Point point;
        // Two words must both be numbers, and a single word is always taken as a path, even if it
        // is a number: "tap 5" looks for an object named "5".
        if (parts.size() == 2 && number<double>(parts[0]) && number<double>(parts[1])) {
            point = {*number<double>(parts[0]), *number<double>(parts[1])};
        } else if (parts.size() == 1) {
            // The path is resolved before any pointer event is sent, so an unknown name fails
            // without touching the app.
            point = harness.pointOf(parts[0]);
        } else {
            throw DriveError(std::string(command) + " needs X Y or a path");
        }
        if (command == "press") harness.press(point);
        if (command == "move") harness.move(point);
        if (command == "release") harness.release(point);
        if (command == "tap") harness.tap(point);
        return success();
    }
    if (command == "get") {
        const auto info = harness.describe(needed("a path"));
        auto answer = success();
        answer["visible"] = info.visible;
        // Null marks an object that is not a clip, whereas "text" below is left out altogether for
        // one that is not a text field.
        answer["frame"] = info.frame ? json(*info.frame) : json();
        answer["alpha"] = tidy(info.alpha);
        answer["bounds"] = {tidy(info.bounds.x), tidy(info.bounds.y), tidy(info.bounds.width),
                            tidy(info.bounds.height)};
        if (info.text) answer["text"] = *info.text;
        answer["children"] = info.children;
        return answer;
    }
    if (command == "state") {
        none();
        // Works without an app too: the fields then hold their defaults and "running" is false.
        const auto state = harness.state();
        auto answer = success();
        answer["running"] = harness.running();
        answer["scene"] = state.scene;
        answer["started"] = state.started;
        answer["popup"] = state.popup;
        answer["power"] = state.power;
        answer["interstitial"] = state.interstitial;
        answer["promotion"] = state.promotion;
        answer["wall"] = state.wall;
        answer["video"] = state.video;
        return answer;
    }
    if (command == "store") {
        none();
        // Starts as an object so that an empty save is reported as {} and not as null.
        auto data = json::object();
        for (const auto& [key, value] : harness.saveData()) data[key] = toJson(value);
        auto answer = success();
        answer["data"] = std::move(data);
        return answer;
    }
    if (command == "preset") {
        // With exceptions turned off, malformed text gives a discarded value. That is no object
        // either, so both cases end in the error below.
        const auto parsed = json::parse(needed("a JSON object of save keys"), nullptr, false);
        if (!parsed.is_object()) throw DriveError("preset needs a JSON object of save keys");
        SaveValues values;
        // All values are converted before the harness is called, so one bad key means that nothing
        // is preset.
        for (const auto& [key, value] : parsed.items()) values.insert_or_assign(key, fromJson(key, value));
        harness.preset(values);
        return success();
    }
    if (command == "events") {
        none();
        auto list = json::array();
        // Taking the events empties the log, so a second "events" straight after reports none.
        for (const auto& call : harness.events()) {
            json event{{"kind", call.kind}, {"name", call.name}};
            if (call.kind == "extension") event["args"] = call.args;
            list.push_back(std::move(event));
        }
        auto answer = success();
        answer["events"] = std::move(list);
        return answer;
    }
    if (command == "shot") {
        const auto file = needed("a file name");
        // The picture is made before the file is opened, because opening truncates it: a failed
        // rendering leaves an older file intact.
        const auto png = harness.screenshot();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // Closing flushes what is still buffered, so a full disk may show only now. The check has
        // to come after it.
        out.close();
        if (!out) throw DriveError("cannot write " + file);
        return success();
    }
    throw DriveError("unknown command: " + std::string(command));
}

} // namespace vellmoor
