#pragma once

#include "platform/headless/Harness.h"
#include "powerroom/Setsubi.h"
#include "powerroom/shise/Shisetsu.h"
#include "runtime/display/Stage.h"
#include "support/StillScene.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace vellmoor::testing {

/// The real art's diorama on a headless app, with the machines set to chosen ranks as the power room sets them.
class DioramaTest : public ::testing::Test {
public:
    ~DioramaTest() override {
        if (diorama) diorama->_remove();
    }

protected:
    DioramaTest() {
        HarnessOptions options;
        options.dataDir = data.path;
        options.screen = {640, 960};
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(
            options, gameEntry([](SceneController& controller) {
                for (const auto scene : {Scene::GameScene, Scene::TitleScene, Scene::ZentaiScene, Scene::TasseiScene})
                    controller.registScence(scene, [scene] {
                        // Hidden, so that only the diorama that the test holds shows.
                        auto still = std::make_shared<StillScene>(scene);
                        still->hide();
                        return still;
                    });
            }));
        harness->launch();
        harness->frames(30);
    }

    /// Builds the diorama with machine n at `ranks[n - 1]` and runs the combination check.
    Setsubi& build(const std::vector<int>& ranks) {
        if (diorama) {
            diorama->_remove();
            diorama->removeFromParent();
        }
        diorama = std::make_shared<Setsubi>();
        Main::getInstance()->addChild(diorama);
        for (int no = 1; no <= Setsubi::machines; ++no)
            diorama->_set(no, no <= static_cast<int>(ranks.size()) ? ranks[static_cast<std::size_t>(no - 1)] : 0);
        diorama->_kumiawase_check();
        diorama->get_rank_vec = &pending;
        return *diorama;
    }
    Setsubi& allAt(int rank) { return build(std::vector<int>(Setsubi::machines, rank)); }

    void steps(int count, bool tapped = false) {
        for (int i = 0; i < count; ++i) {
            harness->frames(1); // the clips that play by themselves move on, as in the room's frame
            diorama->_play_loop();
            if (tapped) diorama->_tap();
        }
    }

    Shisetsu& machine(int no) const { return diorama->machine(no); }

    TempFolder data;
    std::unique_ptr<Harness> harness;
    std::shared_ptr<Setsubi> diorama;
    std::vector<int> pending = std::vector<int>(16, 0);
};

} // namespace vellmoor::testing
