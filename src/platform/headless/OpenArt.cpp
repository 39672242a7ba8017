/*
 * Picks the art source by whether the path is a directory, and otherwise hands out a library that
 * throws for each symbol asked of it.
 */
#include "platform/art/ArtLibrary.h"
#include "platform/headless/DeviceProfile.h"

namespace vellmoor {

namespace {

class NoArt final : public Library {
public:
    [[nodiscard]] std::shared_ptr<const Symbol> symbol(std::string_view name) override {
        throw ArtError("no art is installed, so there is no symbol " + std::string(name));
    }
};

} // namespace

std::unique_ptr<Library> openArt(const std::filesystem::path& folder) {
    if (std::filesystem::is_directory(folder)) return std::make_unique<ArtLibrary>(folder);
    // Opening succeeds without art; the error comes with the first symbol wanted.
    return std::make_unique<NoArt>();
}

} // namespace vellmoor
