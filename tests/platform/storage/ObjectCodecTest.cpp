/*
 * Tests the encoding of a StoredObject: a header line with length and checksum, then a JSON body
 * that tags each value with its kind. What is encoded must come back exactly, and bytes that are
 * cut, altered or validly framed around a wrong body must be refused. The untagged JSON for tools
 * is tested last; there the kind has to be worked out from the value.
 */
#include "platform/storage/ObjectCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <cstdio>

#include <cmath>
#include <limits>

namespace vellmoor {
namespace {

StoredObject everyKind() {
    // A list within a list, with a null at its end, makes the codec recurse.
    StoredValue::List nested{StoredValue(std::int32_t{1}), StoredValue("둘"),
                             StoredValue(StoredValue::List{StoredValue(2.5), StoredValue()})};
    // The lowest integer is written as a difference because 2147483648 does not fit an int. Values
    // such as 5e-324, 0.1 and 1.0 / 3.0 would show any digit lost on the way through text.
    return StoredObject{
        {"int", std::int32_t{-2147483647 - 1}},
        {"whole double", 3.0},
        {"tiny", 5e-324},
        {"huge", 9.99999e77},
        {"negative zero", -0.0},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"text", "전력 \"quoted\"\n\t\\ end"},
        {"ints", std::vector<std::int32_t>{0, 2147483647, -5}},
        {"doubles", std::vector<double>{0.1, 1.0 / 3.0, -1e300}},
        {"empty ints", std::vector<std::int32_t>{}},
        {"list", nested},
        {"null", StoredValue()},
    };
}

TEST(ObjectCodec, ReadsBackEveryKindExactly) {
    StoredObject object = everyKind();
    ObjectRead read = decodeObject(encodeObject(object));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.object, object);
    // Kinds stay apart: the whole double is not read as an integer, and the sign of zero survives.
    EXPECT_TRUE(read.object.at("whole double").is<double>());
    // Needs its own check, since -0.0 and 0.0 compare equal and the comparison above would not
    // notice a lost sign.
    EXPECT_TRUE(std::signbit(*read.object.at("negative zero").as<double>()));

    // Kept out of everyKind because NaN is unequal to itself, which would make the comparison of
    // whole objects fail.
    StoredObject nan{{"nan", std::numeric_limits<double>::quiet_NaN()}};
    ObjectRead nanRead = decodeObject(encodeObject(nan));
    ASSERT_TRUE(nanRead.ok());
    EXPECT_TRUE(std::isnan(*nanRead.object.at("nan").as<double>()));
}

TEST(ObjectCodec, NoCutOrDamagedEncodingDecodes) {
    std::string bytes = encodeObject(everyKind());
    // Every proper beginning is tried, from no bytes at all to all but the last.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        ObjectRead read = decodeObject(std::string_view(bytes).substr(0, length));
        EXPECT_FALSE(read.ok()) << "cut at " << length;
        EXPECT_TRUE(read.failure == ReadFailure::EndOfData || read.failure == ReadFailure::Damaged);
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // The lowest bit, the highest bit and all eight bits of each byte in turn, in the header
        // as well as in the body.
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            EXPECT_FALSE(decodeObject(damaged).ok()) << "byte " << at << " flipped with " << int(flip);
        }
    }
    EXPECT_EQ(decodeObject(bytes + "x").failure, ReadFailure::Damaged);
    // A beginning of the header counts as cut short, while the four bytes below cannot begin one
    // and count as damaged.
    EXPECT_EQ(decodeObject("vellmoor-obj").failure, ReadFailure::EndOfData);
    EXPECT_EQ(decodeObject(std::string_view("\x00\x00\x00\x01", 4)).failure, ReadFailure::Damaged);
}

// Frames a body as the codec does, so that only the body's content decides.
std::string frame(const std::string& body) {
    // Large enough: 18 characters before the length, at most 20 digits for it, then a space, 8
    // hexadecimal digits, the newline and the final zero make 49.
    char header[64];
    auto crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    // Must follow the codec's own header exactly, or the bodies below would be refused for their
    // frame and not for their content.
    std::snprintf(header, sizeof header, "vellmoor-object 1 %zu %08x\n", body.size(), static_cast<unsigned>(crc));
    return header + body;
}

TEST(ObjectCodec, RefusesValuesThatItNeverWrites) {
    // Shows first that a well-made body passes in this frame. Doubles are written as hexadecimal
    // text: "1p+0" is 1 times 2 to the power 0.
    ASSERT_TRUE(decodeObject(frame(R"({"a":{"i":1},"b":{"dv":["1p+0"]}})")).ok());
    // Each body has a right length and checksum and one fault: a number one above the largest
    // integer, a fraction as an integer, an unknown kind, no kind, trailing text, a string among
    // integers, two kinds at once, no object at the top, or broken JSON.
    for (const char* body :
         {R"({"a":{"i":2147483648}})", R"({"a":{"i":1.5}})", R"({"a":{"x":1}})", R"({"a":5})", R"({"a":{"d":"1.5x"}})",
          R"({"a":{"iv":[1,"2"]}})", R"({"a":{"i":1,"t":"two"}})", R"([1])", R"({"a":)"}) {
        EXPECT_EQ(decodeObject(frame(body)).failure, ReadFailure::Damaged) << body;
    }
}

TEST(ObjectCodec, PlainJsonShowsAndSetsKeysForTools) {
    nlohmann::json plain = nlohmann::json::parse(
        R"({"ini":1,"shoji_point":1.5e30,"lv":[0,25,3],"tassei_cnt":[0,2.5],"skill_stock":[],"t":"전력","n":null,
            "mixed":[1,"a",[2]],"big":4294967296})");
    auto object = fromPlainJson(plain);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->at("ini"), StoredValue(std::int32_t{1}));
    EXPECT_EQ(object->at("shoji_point"), StoredValue(1.5e30));
    EXPECT_EQ(object->at("lv"), StoredValue(std::vector<std::int32_t>{0, 25, 3}));
    // One fraction makes the whole list doubles, the 0 included.
    EXPECT_EQ(object->at("tassei_cnt"), StoredValue(std::vector<double>{0, 2.5}));
    // An empty list gives no hint of its kind and becomes integers.
    EXPECT_EQ(object->at("skill_stock"), StoredValue(std::vector<std::int32_t>{}));
    EXPECT_EQ(object->at("big"), StoredValue(4294967296.0)); // too wide for an integer
    EXPECT_TRUE(object->at("mixed").is<StoredValue::List>());
    // Holds although 4294967296 went through a double, because the JSON library compares numbers
    // by value across integers and doubles.
    EXPECT_EQ(toPlainJson(*object), plain);
    // JSON has no NaN, so it shows as null and the way back would not restore it.
    EXPECT_EQ(toPlainJson({{"nan", std::numeric_limits<double>::quiet_NaN()}}).at("nan"), nullptr);

    // Only numbers, text, null and lists of these have a stored kind. An object or a boolean at
    // any depth makes the whole input refused.
    for (const char* refused : {R"([1])", R"({"a":{"b":1}})", R"({"a":true})", R"({"a":[[{"b":1}]]})"}) {
        EXPECT_FALSE(fromPlainJson(nlohmann::json::parse(refused))) << refused;
    }
}

} // namespace
} // namespace vellmoor
