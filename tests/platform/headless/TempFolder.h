#pragma once

#include "support/TempFolder.h"

// Before any X11 header that a test brings, whose macros clash with the test framework.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vellmoor {

inline void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

} // namespace vellmoor
