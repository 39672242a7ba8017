#pragma once

#include "model/economy/BalanceTables.h"
#include "model/economy/Pro.h"
#include "runtime/services/Clock.h"
#include "support/TableDevice.h"
#include "system/Main.h"
#include "system/store/SaveKeys.h"
#include "system/text/TextManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace vellmoor::testing_support {

class ManualClock final : public Clock {
public:
    Milliseconds wall = 1'767'000'000'000;
    Milliseconds up = 4'000;

    [[nodiscard]] Milliseconds wallTime() const override { return wall; }
    [[nodiscard]] Milliseconds uptime() const override { return up; }
    [[nodiscard]] TimeOfDay localTime() const override { return {}; }
};

/// A model on the shipped tables and a save store in memory, started as the document object starts it.
class ModelTest : public ::testing::Test {
protected:
    static constexpr double hour = 3'600'000;

    TableDevice device;
    TextManager texts{device};
    StoredObject data;
    SaveKeys keys{data};
    ManualClock clock;
    bool advertShowing = false;
    int flushes = 0;
    /// The power held at the last flush, which the store's writer of the running state saves with it.
    double flushedPower = 0;
    std::unique_ptr<Pro> model;

    /// Creates the model on whatever the store holds; a store without a game gets the first-run values.
    Pro& create() {
        BalanceTables::readAll(texts);
        const auto flush = [this] {
            ++flushes;
            flushedPower = model->shoji_point();
        };
        model = std::make_unique<Pro>(
            ProServices{keys, flush, clock, texts, [this] { return advertShowing; },
                        GameConstants{Main::max_houchi_time, Main::houchi_minutes, Main::max_lv, Main::rank_up}});
        if (keys.get(IntKey::ini) == 0) keys.writeFirstRun(model->PlayTimer);
        return *model;
    }
    /// Creates the model and builds its tables, as the first scene does.
    Pro& start() {
        create();
        model->onCompleteLoader();
        model->_set();
        return *model;
    }

    void unlock(int no, int level) {
        keys.vector(IntVectorKey::kaihouFlg)[static_cast<std::size_t>(no)] = 1;
        keys.vector(IntVectorKey::lv)[static_cast<std::size_t>(no)] = level;
        model->_g_point_update_shitei(no);
    }
    void wait(double milliseconds) { clock.up += static_cast<Milliseconds>(milliseconds); }
    double counter(int c) { return keys.vector(DoubleVectorKey::tassei_cnt)[static_cast<std::size_t>(c)]; }
};

} // namespace vellmoor::testing_support
