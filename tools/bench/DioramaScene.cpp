// The power room's machine diorama with every machine at rank 3 and the room tapped in every frame: the busiest
// picture that the room shows.

#include "Harness.h"

#include "platform/headless/Harness.h"
#include "powerroom/Setsubi.h"
#include "system/Main.h"
#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"

#include <filesystem>

namespace vellmoor::bench {
namespace {

/// Stands in for the scenes, so that the app runs its services while the bench holds the diorama.
class QuietScene final : public IFScene {
public:
    // Hides itself and leaves its hooks empty, so that it adds no work of its own to the figures.
    explicit QuietScene(vellmoor::Scene scene) : IFScene(scene, "KitPlates") { hide(); }
    void _start() override {}
    void play_loop() override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}
};

class DioramaScene final : public Scene {
public:
    DioramaScene() {
        HarnessOptions options;
        options.dataDir = folder;
        options.screen = {640, 960};
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(
            options, gameEntry([](SceneController& controller) {
                for (const auto scene : {vellmoor::Scene::GameScene, vellmoor::Scene::TitleScene})
                    controller.registScence(scene, [scene] { return std::make_shared<QuietScene>(scene); });
            }));
        // The launch has to come before the diorama is added, because the diorama becomes a child
        // of the Main that getInstance() returns.
        harness->launch();
        harness->frames(30);
        diorama = std::make_shared<Setsubi>();
        Main::getInstance()->addChild(diorama);
        // Machines are numbered from 1, so the loop includes Setsubi::machines itself. The
        // combination check follows once all the ranks are set.
        for (int no = 1; no <= Setsubi::machines; ++no) diorama->_set(no, 3);
        diorama->_kumiawase_check();
        stage = harness->stage();
        // Runs whenever the stage fires onFrame, so the diorama's loop and the tap are part of the
        // measured step.
        stepping = stage->onFrame.connect([this] {
            diorama->_play_loop();
            diorama->_tap();
        });
    }
    ~DioramaScene() override {
        diorama->_remove();
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Drives the stage directly instead of through harness->frames(), which is used only to get
    // past the launch.
    void step() override {
        stage->advance();
        stage->timers.fire();
        stage->settle();
    }
    void draw(DrawList& list) override { list = stage->drawList(); }

private:
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "vellmoor-bench-diorama";
    std::unique_ptr<Harness> harness;
    std::shared_ptr<Setsubi> diorama;
    Stage* stage = nullptr;
    // Declared last and so destroyed first, while the diorama that its handler uses still exists.
    Connection stepping;
};

const Registration diorama("power room diorama, all at rank 3, tapped",
                           [] { return std::make_unique<DioramaScene>(); });

} // namespace
} // namespace vellmoor::bench
