/*
 * Turns stored objects into bytes and back in two forms. The storage form is a header line with a
 * length and a checksum, followed by a JSON body in which each value other than null carries a tag
 * for its type, so that decoding restores the exact type. The plain form is untagged JSON, from
 * which types are inferred again, so some change on the way. In both directions a single value
 * that cannot be read refuses the whole object.
 */
#include "platform/storage/ObjectCodec.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace vellmoor {

namespace {

using nlohmann::json;

// The trailing space belongs to the prefix: once decodeObject has stripped it, the header starts
// at the digits of the length.
constexpr std::string_view magic = "vellmoor-object 1 ";
constexpr int maxDepth = 32; // lists nested deeper than this are not an object that the game wrote

// Hexadecimal digits hold a double's bits exactly, with no decimal rounding: 3.0 becomes "1.8p+1",
// which is 1.5 times 2. Infinities and NaN, which JSON numbers cannot express, also have a text
// form here.
std::string hex(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex);
    return std::string(buffer, result.ptr);
}

std::optional<double> unhex(const json& text) {
    if (!text.is_string()) return std::nullopt;
    const auto& chars = text.get_ref<const std::string&>();
    double value = 0;
    auto result = std::from_chars(chars.data(), chars.data() + chars.size(), value, std::chars_format::hex);
    // The whole string must be consumed, so "1.8p+1x" is refused instead of being read as 3.
    if (result.ec != std::errc() || result.ptr != chars.data() + chars.size()) return std::nullopt;
    return value;
}

// Wraps a value in an object whose single key names its type. The integer 3 becomes {"i":3} and
// the double 3 becomes {"d":"1.8p+1"}, and an empty vector still shows which kind it was. The tags
// must match those in decodeValue, or files written earlier no longer read.
json encodeValue(const StoredValue& value) {
    return std::visit(
        [](const auto& held) -> json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return json{{"i", held}};
            else if constexpr (std::is_same_v<T, double>)
                return json{{"d", hex(held)}};
            else if constexpr (std::is_same_v<T, std::string>)
                return json{{"t", held}};
            else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
                return json{{"iv", held}};
            else if constexpr (std::is_same_v<T, std::vector<double>>) {
                json values = json::array();
                for (double element : held) values.push_back(hex(element));
                return json{{"dv", std::move(values)}};
            } else {
                json values = json::array();
                for (const StoredValue& element : held) values.push_back(encodeValue(element));
                return json{{"l", std::move(values)}};
            }
        },
        value.kind);
}

std::optional<std::int32_t> integer(const json& number) {
    if (!number.is_number_integer()) return std::nullopt;
    auto wide = number.get<std::int64_t>();
    // The parser keeps non-negative integers as unsigned. 18446744073709551615 would wrap to -1 as
    // a signed 64-bit number and pass the range check below, so large unsigned values are refused
    // first.
    if (number.is_number_unsigned() && number.get<std::uint64_t>() > INT32_MAX) return std::nullopt;
    if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(wide);
}

// Reverses encodeValue, calling itself for the elements of a list. The depth starts at 0 and
// bounds the recursion on hostile or damaged nesting: a tagged value at depth 32 is read, one at
// 33 is refused.
std::optional<StoredValue> decodeValue(const json& encoded, int depth) {
    if (encoded.is_null()) return StoredValue();
    if (!encoded.is_object() || encoded.size() != 1 || depth > maxDepth) return std::nullopt;
    // Exactly one key is certain after the size check, so begin() is the tag.
    auto only = encoded.begin();
    const std::string& tag = only.key();
    const json& held = only.value();
    if (tag == "i") {
        if (auto value = integer(held)) return StoredValue(*value);
    } else if (tag == "d") {
        if (auto value = unhex(held)) return StoredValue(*value);
    } else if (tag == "t") {
        if (held.is_string()) return StoredValue(held.get<std::string>());
    } else if (tag == "iv" && held.is_array()) {
        std::vector<std::int32_t> values;
        for (const json& element : held) {
            auto value = integer(element);
            if (!value) return std::nullopt;
            values.push_back(*value);
        }
        return StoredValue(std::move(values));
    } else if (tag == "dv" && held.is_array()) {
        std::vector<double> values;
        for (const json& element : held) {
            auto value = unhex(element);
            if (!value) return std::nullopt;
            values.push_back(*value);
        }
        return StoredValue(std::move(values));
    } else if (tag == "l" && held.is_array()) {
        StoredValue::List values;
        for (const json& element : held) {
            auto value = decodeValue(element, depth + 1);
            if (!value) return std::nullopt;
            values.push_back(std::move(*value));
        }
        return StoredValue(std::move(values));
    }
    // Reached by an unknown tag, and by a known one whose content has the wrong type or range.
    return std::nullopt;
}

std::uint32_t checksum(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; the bodies here are far below its limit, but feed it in parts all the same.
    while (!bytes.empty()) {
        auto part = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1U << 30));
        // Each part continues from the previous result, so splitting the bytes gives the same
        // checksum as one pass.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), part);
        bytes.remove_prefix(part);
    }
    return static_cast<std::uint32_t>(crc);
}

ObjectRead failed(ReadFailure failure) {
    return ObjectRead{{}, failure};
}

// Drops the tags. A number that is not finite becomes null, so the vector [1.5, NaN] is written as
// [1.5, null] and comes back through fromPlainValue as a list, not as a vector of doubles.
json plainValue(const StoredValue& value) {
    return std::visit(
        [](const auto& held) -> json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, double>)
                return std::isfinite(held) ? json(held) : json(nullptr);
            else if constexpr (std::is_same_v<T, std::vector<double>>) {
                json values = json::array();
                for (double element : held) values.push_back(std::isfinite(element) ? json(element) : json(nullptr));
                return values;
            } else if constexpr (std::is_same_v<T, StoredValue::List>) {
                json values = json::array();
                for (const StoredValue& element : held) values.push_back(plainValue(element));
                return values;
            } else {
                return json(held);
            }
        },
        value.kind);
}

// Infers a type from untagged JSON. Booleans and nested objects have no stored counterpart and are
// refused.
std::optional<StoredValue> fromPlainValue(const json& plain, int depth) {
    if (depth > maxDepth) return std::nullopt;
    if (plain.is_null()) return StoredValue();
    if (plain.is_string()) return StoredValue(plain.get<std::string>());
    if (plain.is_number()) {
        // A whole number outside the 32-bit range becomes a double: 7 stays an integer, 3000000000
        // does not.
        if (auto whole = integer(plain)) return StoredValue(*whole);
        return StoredValue(plain.get<double>());
    }
    if (!plain.is_array()) return std::nullopt;
    // The narrowest type that fits every element wins: [1, 2] gives integers, [1, 2.5] doubles and
    // [1, "a"] a list. An empty array leaves both flags true and so becomes an empty vector of
    // integers.
    bool integers = true;
    bool numbers = true;
    for (const json& element : plain) {
        integers = integers && integer(element).has_value();
        numbers = numbers && element.is_number();
    }
    if (integers) {
        std::vector<std::int32_t> values;
        for (const json& element : plain) values.push_back(*integer(element));
        return StoredValue(std::move(values));
    }
    if (numbers) return StoredValue(plain.get<std::vector<double>>());
    StoredValue::List values;
    for (const json& element : plain) {
        auto value = fromPlainValue(element, depth + 1);
        if (!value) return std::nullopt;
        values.push_back(std::move(*value));
    }
    return StoredValue(std::move(values));
}

} // namespace

json toPlainJson(const StoredObject& object) {
    json plain = json::object();
    for (const auto& [key, value] : object) plain[key] = plainValue(value);
    return plain;
}

std::optional<StoredObject> fromPlainJson(const json& plain) {
    if (!plain.is_object()) return std::nullopt;
    StoredObject object;
    for (const auto& [key, element] : plain.items()) {
        auto value = fromPlainValue(element, 0);
        if (!value) return std::nullopt;
        object.emplace(key, std::move(*value));
    }
    return object;
}

std::string encodeObject(const StoredObject& object) {
    json body = json::object();
    for (const auto& [key, value] : object) body[key] = encodeValue(value);
    // Compact output on one line. Invalid UTF-8 is replaced rather than thrown on, so such text
    // does not read back unchanged; length and checksum are taken after the replacement.
    std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    char header[64];
    // An object holding the integer 5 under "a" has the body {"a":{"i":5}}, so the header gives
    // 13, a space and the checksum. The checksum is padded to eight digits because decodeObject
    // insists on that width.
    std::snprintf(header, sizeof header, "%zu %08x\n", text.size(), static_cast<unsigned>(checksum(text)));
    return std::string(magic) + header + text;
}

ObjectRead decodeObject(std::string_view bytes) {
    // The first line break ends the header. Input without one, empty input included, is told apart
    // below as cut short or damaged.
    auto end = bytes.find('\n');
    if (end == std::string_view::npos) {
        // A header cut short is the start of a valid encoding; anything else is not one.
        std::string_view known = bytes.substr(0, std::min(bytes.size(), magic.size()));
        return failed(magic.starts_with(known) ? ReadFailure::EndOfData : ReadFailure::Damaged);
    }
    std::string_view header = bytes.substr(0, end);
    if (!header.starts_with(magic)) return failed(ReadFailure::Damaged);
    header.remove_prefix(magic.size());
    std::size_t length = 0;
    std::uint32_t crc = 0;
    auto space = header.find(' ');
    // One space and eight checksum digits must follow the length: with "13" the space is at 2 and
    // the size must be 11.
    if (space == std::string_view::npos || header.size() != space + 9) return failed(ReadFailure::Damaged);
    auto lengthRead = std::from_chars(header.data(), header.data() + space, length);
    auto crcRead = std::from_chars(header.data() + space + 1, header.data() + header.size(), crc, 16);
    // Both numbers must fill their fields, so a length of "13x" is damage, not 13.
    if (lengthRead.ec != std::errc() || lengthRead.ptr != header.data() + space || crcRead.ec != std::errc() ||
        crcRead.ptr != header.data() + header.size()) {
        return failed(ReadFailure::Damaged);
    }
    std::string_view body = bytes.substr(end + 1);
    // With a stated length of 13, a body of 10 bytes was cut short, while one of 14 is damaged.
    // The length is settled before the checksum, so a truncated file is reported as EndOfData.
    if (body.size() < length) return failed(ReadFailure::EndOfData);
    if (body.size() > length || checksum(body) != crc) return failed(ReadFailure::Damaged);

    // With exceptions turned off, a parse error yields a discarded value, which the next line
    // turns into a failure.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return failed(ReadFailure::Damaged);
    ObjectRead read;
    for (const auto& [key, encoded] : parsed.items()) {
        auto value = decodeValue(encoded, 0);
        // Values already decoded are dropped too; the caller gets an empty object with the
        // failure.
        if (!value) return failed(ReadFailure::Damaged);
        read.object.emplace(key, std::move(*value));
    }
    return read;
}

} // namespace vellmoor
