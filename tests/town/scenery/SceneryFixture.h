#pragma once

#include "platform/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "system/StageFixture.h"
#include "system/display/BitmapDataMaster.h"
#include "town/scenery/SceneryParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vellmoor::testing {

/// A stage over the real art, with the shared pre-drawn frames, a clock the test moves and a record of the sounds.
class SceneryTest : public ::testing::Test {
protected:
    SceneryServices services() {
        SceneryServices given;
        given.se_func = [this](std::string_view name) { sounds.emplace_back(name); };
        given.cache = &cache;
        given.uptime = [this] { return clock.now; };
        given.localTime = [this] { return timeOfDay; };
        return given;
    }

    template <class Page>
    Page& build() {
        auto page = std::make_shared<Page>(services());
        stage.content().addChild(page);
        stage.settle();
        return *page;
    }

    /// One frame as the town view gives it: the clips' own timelines advance, then the page steps.
    template <class Page>
    void frame(Page& page) {
        stage.advance();
        page._play_loop();
        clock.now += 50;
    }

    [[nodiscard]] int heard(std::string_view name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }

    ArtLibrary art{"assets/art"};
    FixedClock clock;
    TimeOfDay timeOfDay{10, 8, 30};
    Stage stage{art, clock};
    BitmapDataMaster cache{stage};
    std::vector<std::string> sounds;
};

} // namespace vellmoor::testing
