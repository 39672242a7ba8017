#include "GameEntry.h"

#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

namespace vellmoor {
namespace {

/// Shown until the game is put in: a dark screen with the name, so that a host can be tried out.
class Placeholder final : public App {
public:
    explicit Placeholder(Stage& stage) {
        auto& layer = stage.content();
        layer.add<Picture>(std::make_shared<SolidImage>(Rect{0, 0, Stage::stageWidth, Stage::stageHeight}, 0x1B2A44));
        TextStyle style;
        style.size = 48;
        style.colour = 0xF3D9A4;
        style.align = TextStyle::Align::Centre;
        style.width = 560;
        auto& title = layer.add<TextField>(style, "Vellmoor");
        title.setPosition({Stage::stageWidth / 2.0, Stage::stageHeight / 2.0});
    }
};

} // namespace

GameEntry gameEntry() {
    return {[](Platform&, Stage& stage) -> std::unique_ptr<App> { return std::make_unique<Placeholder>(stage); }, {}};
}

} // namespace vellmoor
