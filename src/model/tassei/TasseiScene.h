#pragma once

#include "model/scene/MainSceneBase.h"

namespace vellmoor {

class TasseiKanryo;
class TasseiPop;

/// The achievements scene: the ten categories between the bars, each claimed by hand one level at a time through the
/// claim popup. Unlike the other two main scenes it keeps the header ticking while a popup is open.
class TasseiScene final : public MainSceneBase {
public:
    static constexpr int claimPopup = 1;

    TasseiScene();

    void _start() override;
    void play_loop() override;
    void _remove() override;

private:
    bool stepOwnPopup(int number) override;
    void _kanryou_set(const PointerEvent& event);

    TasseiPop& _pop_tassei;
    TasseiKanryo& _kanryou;
};

} // namespace vellmoor
