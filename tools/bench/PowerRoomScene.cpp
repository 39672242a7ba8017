// The whole power room tapped in every frame, with all fifteen machines at rank 3 (the diorama's busiest picture,
// under the header, the list and the footer) and with every machine locked.

#include "Harness.h"

#include "platform/headless/Harness.h"
#include "powerroom/GameScene.h"
#include "runtime/display/Stage.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vellmoor::bench {
namespace {

class PowerRoomScene final : public Scene {
public:
    /// Every machine at `level`; 0 locks them all, 50 is rank 3. A negative level: the first eight machines running,
    /// from rank 3 down to rank 1, the others locked. `open` is tapped once the room shows; with it the room is not
    /// tapped any further, since a popup holds the room still.
    explicit PowerRoomScene(int level, std::string open = {}) : tapping(open.empty()) {
        HarnessOptions options;
        options.dataDir = folder;
        options.screen = {640, 960};
        options.bundle = std::filesystem::current_path();
        // The launch goes straight into the room: the title stands in for nothing else.
        harness = std::make_unique<Harness>(
            options, gameEntry([](SceneController& scenes) {
                for (const auto scene : {vellmoor::Scene::GameScene, vellmoor::Scene::TitleScene})
                    scenes.registScence(scene, [] { return std::make_shared<GameScene>(); });
            }));
        std::vector<std::int64_t> levels(16, level);
        std::vector<std::int64_t> unlocked(16, levels[1] > 0 ? 1 : 0);
        if (level < 0) {
            for (std::size_t machine = 1; machine < levels.size(); ++machine) {
                levels[machine] = machine <= 8 ? 80 - 8 * static_cast<std::int64_t>(machine) : 0;
                unlocked[machine] = machine <= 8 ? 1 : 0;
            }
        }
        levels[0] = unlocked[0] = 0;
        harness->preset({{"lv", levels},
                         {"kaihouFlg", unlocked},
                         {"tutorial_flg", std::int64_t{2}},
                         {"review_flg", std::int64_t{2}}});
        harness->launch();
        harness->frames(120);
        field = harness->pointOf("tap_field");
        if (!open.empty()) {
            harness->tap(harness->pointOf(open));
            harness->frames(20);
        }
    }
    ~PowerRoomScene() override {
        harness.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void step() override {
        if (tapping) harness->tap(field);
        harness->frames(1);
    }
    void draw(DrawList& list) override { list = harness->stage()->drawList(); }

private:
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "vellmoor-bench-power-room";
    std::unique_ptr<Harness> harness;
    Point field;
    bool tapping;
};

const Registration powerRoom("power room, 15 machines at rank 3, tapped",
                             [] { return std::make_unique<PowerRoomScene>(50); });
// Partway through the game: eight machines running at ranks 3 to 1.
const Registration partwayRoom("power room, 8 machines partway, tapped",
                               [] { return std::make_unique<PowerRoomScene>(-1); });
// The busiest room under popups: the settings, and the profile card of the first machine.
const Registration settingsRoom("power room, settings open",
                                [] { return std::make_unique<PowerRoomScene>(50, "header.toOption"); });
const Registration profileRoom("power room, profile card open",
                               [] { return std::make_unique<PowerRoomScene>(50, "_bar1.icon_set"); });
// The same room with every machine locked: what the diorama adds is the difference.
const Registration lockedRoom(
    "power room, every machine locked, tapped", [] { return std::make_unique<PowerRoomScene>(0); }, false);

} // namespace
} // namespace vellmoor::bench
