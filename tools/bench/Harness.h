#pragma once

#include "runtime/display/Stage.h"

#include <functional>
#include <memory>
#include <string>

namespace vellmoor::bench {

/// Something to time: a frame's work without drawing, and the frame that it then shows.
class Scene {
public:
    virtual ~Scene() = default;

    /// One frame of the app's own work: clips advance, actions and listeners run.
    virtual void step() = 0;
    /// The frame as a renderer sees it.
    virtual void draw(DrawList& list) = 0;
};

/// A stage as a scene: a step is a host's frame without the drawing, and the frame is the stage's draw list.
/// A game scene's bench owns its stage (with its library and clock) and hands it here.
class StageScene : public Scene {
public:
    explicit StageScene(Stage& stage) : stage(stage) {}

    void step() override {
        stage.advance();
        stage.timers.fire();
        stage.settle();
    }
    void draw(DrawList& list) override { list = stage.drawList(); }

private:
    Stage& stage;
};

using SceneMaker = std::function<std::unique_ptr<Scene>()>;

/// Adds a scene to every run, timed at each screen size:
///
///     const bench::Registration powerRoom("power room", [] { return std::make_unique<PowerRoomScene>(); });
///
/// `busiest` scenes are the ones that the frame budgets speak of; the others are reported beside them.
struct Registration {
    Registration(std::string name, SceneMaker make, bool busiest = true);
};

/// Registers every scene with Google Benchmark, runs them and prints the comparison with the budgets. The exit code.
int runAll(int argc, char** argv);

} // namespace vellmoor::bench
