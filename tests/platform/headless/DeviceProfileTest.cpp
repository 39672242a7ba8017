/*
 * Exercises the functions that turn outside text and paths into what the headless platform works
 * with: a device kind and its profile, a screen size, a bundled file's bytes and the bundle's
 * folder. The parsers and finders give a result that tests as false when they refuse their input,
 * so accepted inputs stand beside lists of refused ones. The file tests build real folders below a
 * TempFolder.
 */
#include "platform/headless/DeviceProfile.h"

#include "platform/headless/TempFolder.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

namespace fs = std::filesystem;

TEST(DeviceProfile, EachDeviceIsToldApartByTheStringsThatTheGameTests) {
    struct Case {
        const char* name;
        bool ios, android, windows;
    };
    for (const auto& [name, ios, android, windows] :
         {Case{"linux", false, false, false}, Case{"windows", false, false, true}, Case{"android", false, true, false},
          Case{"ios", true, false, false}}) {
        SCOPED_TRACE(name);
        const auto kind = parseDeviceKind(name);
        ASSERT_TRUE(kind);
        const auto profile = profileOf(*kind);
        // Phones are told by the manufacturer and Windows by the operating system. The case
        // "linux" must contain none of the three words.
        EXPECT_EQ(profile.manufacturer.find("iOS") != std::string::npos, ios);
        EXPECT_EQ(profile.manufacturer.find("Android") != std::string::npos, android);
        EXPECT_EQ(profile.operatingSystem.find("Windows") != std::string::npos, windows);
    }
    // Names match exactly, so a capital letter or a trailing space is enough for a refusal.
    for (const char* wrong : {"", "Linux", "mac", "ios "}) EXPECT_FALSE(parseDeviceKind(wrong)) << wrong;
}

TEST(DeviceProfile, ScreenSizesAreWholeSidesWithinReason) {
    const auto size = parseScreenSize("1080x1920");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 1080);
    EXPECT_EQ(size->height, 1920);
    // The whole text must be used up, hence the refusal of "640x960x2" and of outer spaces;
    // 99999999999 would not even fit a 32-bit integer.
    for (const char* wrong : {"", "640", "640x", "x960", "0x960", "640x0", "-640x960", "640*960", "640x960x2",
                              " 640x960", "640x960 ", "16385x100", "99999999999x1", "6.4x9"}) {
        EXPECT_FALSE(parseScreenSize(wrong)) << wrong;
    }
}

TEST(DeviceProfile, BundledFilesAreReadOnlyFromInsideTheBundle) {
    TempFolder temp;
    const auto bundle = temp.path / "bundle";
    writeFile(bundle / "textfile" / "gift.txt", "1\t2\r\n");
    writeFile(temp.path / "secret.txt", "not for the app");

    // The "\r\n" must come back untouched, so the file has to be read without newline translation.
    EXPECT_EQ(readBundledFile(bundle, "textfile/gift.txt"), "1\t2\r\n");
    EXPECT_FALSE(readBundledFile(bundle, "textfile/missing.txt"));
    // Joining an absolute path to the bundle's path yields the absolute path alone, so the join by
    // itself keeps nothing inside.
    for (const std::string& escape : {std::string("../secret.txt"), std::string("textfile/../../secret.txt"),
                                      (temp.path / "secret.txt").string(), std::string()}) {
        EXPECT_FALSE(readBundledFile(bundle, escape)) << escape;
    }
}

TEST(DeviceProfile, TheBundleIsFoundFromABuildTreeOrAnInstallation) {
    TempFolder temp;
    const auto tree = temp.path / "tree";
    fs::create_directories(tree / "assets" / "art");
    writeFile(tree / "build" / "release" / "vellmoor", "");
    // The expected path is canonical because the temporary folder may itself be reached through a
    // symbolic link.
    EXPECT_EQ(findBundle(tree / "build" / "release" / "vellmoor"), fs::canonical(tree));

    const auto installed = temp.path / "usr";
    fs::create_directories(installed / "share" / "vellmoor" / "assets");
    writeFile(installed / "bin" / "vellmoor", "");
    EXPECT_EQ(findBundle(installed / "bin" / "vellmoor"), fs::canonical(installed / "share" / "vellmoor"));

    writeFile(temp.path / "elsewhere" / "vellmoor", "");
    EXPECT_FALSE(findBundle(temp.path / "elsewhere" / "vellmoor"));
}

} // namespace
} // namespace vellmoor
