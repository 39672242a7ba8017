/*
 * Shared helpers of the art tests: lookups that walk a compiled symbol, and a temporary folder of
 * art files. The lookups return references into the symbol, so the caller must keep it alive while
 * using them.
 */
#pragma once

#include "runtime/display/Symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace vellmoor::testing {

inline const std::filesystem::path artFixtures = "tests/platform/art/fixtures";

/// The child of that name, looking through unnamed groups as code does.
inline const Placement* childNamed(const Symbol& symbol, std::string_view name) {
    for (const auto& child : symbol.children) {
        if (child.name == name) return &child;
        // An unnamed group is searched to its depth before the next sibling, and the first match
        // wins. A named clip is not entered, so its parts need a lookup of their own.
        if (child.name.empty())
            if (const auto* inner = std::get_if<std::shared_ptr<const Symbol>>(&child.content))
                if (const auto* found = childNamed(**inner, name)) return found;
    }
    return nullptr;
}

inline const Placement& child(const Symbol& symbol, std::string_view name) {
    const auto* found = childNamed(symbol, name);
    if (!found) throw std::runtime_error("no child " + std::string(name) + " in " + symbol.name);
    return *found;
}

inline const Symbol& clipOf(const Placement& placement) {
    const auto* symbol = std::get_if<std::shared_ptr<const Symbol>>(&placement.content);
    if (!symbol) throw std::runtime_error(placement.name + " is no clip");
    return **symbol;
}

/// A folder of art files written for one test, removed afterwards.
class ArtFolder {
public:
    explicit ArtFolder(const std::map<std::string, std::string>& files) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "vellmoor-art-" + std::string(test->test_suite_name()) + "-" + test->name();
        // Names of parameterised tests contain slashes, which would otherwise make nested folders.
        std::replace(name.begin(), name.end(), '/', '-');
        path = std::filesystem::temp_directory_path() / name;
        // Clears what an interrupted run may have left. Two ArtFolders in one test share this
        // path, so the later one wipes the files of the earlier.
        std::filesystem::remove_all(path);
        for (const auto& [name, text] : files) {
            const auto file = path / name;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
    }
    ~ArtFolder() { std::filesystem::remove_all(path); }

    std::filesystem::path path;
};

} // namespace vellmoor::testing
