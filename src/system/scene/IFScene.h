#pragma once

#include "runtime/display/Clip.h"
#include "system/scene/Scene.h"

namespace vellmoor {

/// A full-screen scene, built from the art of its own name and driven by the scene controller.
///
/// The controller builds it behind the loading cover, calls `_start` once the frame rate has settled, `_remove` as
/// soon as a switch away is asked for and `_delete` just before it tears the scene's display tree down. A scene runs
/// its `play_loop` once a frame between `attachLoop` and `detachLoop`.
class IFScene : public Clip {
public:
    IFScene(Scene scene, std::string_view symbolName) : Clip(symbolName), token(scene) {}

    [[nodiscard]] Scene scene() const { return token; }
    /// The number of the popup that is open, 0 for none.
    [[nodiscard]] virtual int popupNumber() const { return 0; }

    virtual void _start() = 0;
    virtual void play_loop() = 0;
    virtual void _remove() = 0;
    virtual void _delete() = 0;
    /// Held under another scene, and shown again. Nothing in the game stacks scenes, but each scene knows how.
    virtual void _taiki() = 0;
    virtual void _fukki() = 0;
    /// The app goes to the background, and comes back within the away limit.
    virtual void _chudan() = 0;
    virtual void _active() = 0;

protected:
    /// Runs `play_loop` on every frame from now on.
    void attachLoop();
    void detachLoop() { loop.disconnect(); }

private:
    Scene token;
    Connection loop;
};

} // namespace vellmoor
