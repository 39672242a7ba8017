#pragma once

#include "system/util/OneBased.h"

#include <string>

namespace vellmoor {

/// The Korean texts that the screens put together with numbers, built into the game rather than shipped as tables.
/// Each list counts from 1 and never changes; a line break inside a text is a CR.
struct UiTexts {
    /// Fragments used by index across all scenes (48).
    OneBased<std::string> textUIstr;
    /// Gift names by skill number: [1] power, [2] cheese, [3] touch, and [4] the power gift again.
    OneBased<std::string> textSkillstr;
    /// Effect names: [1]..[6] for the achievements list, [7]..[12] for the claim popup, [13]..[18] for the town.
    OneBased<std::string> _tassei_kouka_text;
    /// What came to life at each restoration level 1..15 ([16] empty), as shown and as shared.
    OneBased<std::string> _machi_setsumei;
    OneBased<std::string> tweet_text;
    /// The tutorial box's messages 1..7.
    OneBased<std::string> _tutorial_mes;

    /// The one set of texts, made on first use.
    [[nodiscard]] static const UiTexts& get();
};

} // namespace vellmoor
