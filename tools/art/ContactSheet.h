#pragma once

#include <string>
#include <vector>

namespace vellmoor {

class ArtLibrary;

struct SheetOptions {
    std::vector<std::string> symbols;
    std::string frames = "1";
    double scale = 1;
    std::string screen;
    std::vector<std::string> hidden;
    bool onStage = false;
};

/// One row per symbol, one cell per frame, each labelled. The bytes of a PNG file.
[[nodiscard]] std::string contactSheet(ArtLibrary& art, const SheetOptions& options);

/// `2-20/3`, `1 5 9`, `1-4`: the frames in order. Throws `std::invalid_argument`.
[[nodiscard]] std::vector<int> sheetFrames(const std::string& text);

} // namespace vellmoor
