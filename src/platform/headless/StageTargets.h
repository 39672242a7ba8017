#pragma once

#include "runtime/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellmoor {

class Stage;

/// A named clip that takes input, as a finger finds it: where it shows on the stage and whether a press at its centre
/// would reach it.
struct StageTarget {
    /// The instance names of it and its named ancestors, joined by dots, from the stage down.
    std::string path;
    std::string name;
    /// Its hit area's bounds, or else its own, on the stage.
    Rect area;
    [[nodiscard]] Point centre() const { return area.centre(); }
    /// Shown with all of its ancestors, with an area of its own.
    bool shown = false;
    /// Shown, its centre on the stage, and the topmost taker of a press there.
    bool reachable = false;
    /// The path of what a press at its centre reaches instead, when that is something else.
    std::string coveredBy;
    /// Drawn darker than its art, as a button that is off or out of reach of the purse looks.
    bool dimmed = false;

    /// Whether the path ends with these names, e.g. "_bar3.lvup".
    [[nodiscard]] bool endsWith(std::string_view names) const;
};

/// Every named clip on the stage that takes input and whose ancestors let their children take it, top of the
/// display list last. Hidden ones are listed too, with `shown` false, so that a caller can tell a hidden button from
/// a missing one.
[[nodiscard]] std::vector<StageTarget> stageTargets(Stage& stage);

/// The first shown one of `targets` whose path ends with `names`, preferring a reachable one.
[[nodiscard]] std::optional<StageTarget> findTarget(const std::vector<StageTarget>& targets, std::string_view names);

/// An amount as the screen shows it: the number of a text field times the unit letter ("A" to "Z", a factor of
/// 1000 each) that follows it, in its text or as a letter picture beside it. Nothing when the field shows no number.
[[nodiscard]] std::optional<double> shownAmount(Stage& stage, const class TextField& number);

/// The dotted path of a node's named ancestors, as `StageTarget::path` writes it.
[[nodiscard]] std::string namePath(const class Node& node);

} // namespace vellmoor
