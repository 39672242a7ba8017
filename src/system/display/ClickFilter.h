#pragma once

#include "runtime/display/Clip.h"

namespace vellmoor {

/// The backdrop's darkening over the app's side pillars, which the app keeps above its scenes: on a screen wider
/// than the stage they would stay bright beside a darkened scene. Its own timeline follows the backdrop's frame for
/// frame; while it shows, it keeps itself just above the pillars.
class BackdropBands final : public Clip {
public:
    BackdropBands();

    /// The picture layer, with the backdrop's looks on the same frames.
    Clip& picture = clip("_in");

protected:
    void onFrameReached(int frame) override;

private:
    void liftAbovePillars();
};

/// The backdrop under a scene's popup. It darkens the scene, or only blocks it, and catches every touch from the first
/// frame of its fade-in to the last of its fade-out, so that only the popup that the scene raises above it can be used.
///
/// Each main scene's art holds one, as `_clickFillter`.
class ClickFilter final : public Clip {
public:
    /// The looks of `_set`.
    static constexpr int darkening = 1;
    /// The popup look, in its town variant in the town view.
    static constexpr int popupLook = 2;
    /// Invisible, but it still catches touches.
    static constexpr int blocker = 3;

    /// Frames of `anim`.
    static constexpr int fadeInFrame = 2;
    static constexpr int shownFrame = 15;
    static constexpr int fadeOutFrame = 16;
    static constexpr int closedFrame = 27;
    /// The town view's number among the main scenes.
    static constexpr int townScene = 2;

    ClickFilter();
    ~ClickFilter() override;

    /// Lays the backdrop just below the host's top child and fades it in, restarting the fade in any state.
    /// The host then raises its popup to the top. `nowScene` is the model's scene number; the first call keeps it.
    void _set(Container& host, int mode, int nowScene);
    /// Fades it out, in any state; it stops catching touches at the end of the fade.
    void _close();
    void _remove();

    /// The backdrop's animation; it is the touch target as a whole.
    Clip& anim = clip("anim");
    /// The picture layer, with one frame per look. The how-to-play popup follows its opacity.
    Clip& picture = clip("anim._in");
    /// The same darkening beyond the stage's sides.
    BackdropBands& bands = child<BackdropBands>("bands");

private:
    enum Style { Dark = 1, Popup = 2, TownPopup = 3 };

    int _now_scene = -1;
};

} // namespace vellmoor
