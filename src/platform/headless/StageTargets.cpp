/*
 * Walks the stage's display tree, lists the clips that a press could be aimed at, and asks the
 * stage what a press at the centre of each shown one would hit. The list is a snapshot, so it must
 * be taken again after the stage changes; `findTarget` searches it by the tail of a dotted name
 * path. Amounts are read back separately, from a field's text and, if need be, from the letter
 * pictures beside it.
 */
#include "platform/headless/StageTargets.h"

#include "runtime/display/Clip.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

#include <cmath>
#include <cstdlib>

namespace vellmoor {
namespace {

bool shownWithAncestors(const Node& node) {
    for (const Node* up = &node; up != nullptr; up = up->parent()) {
        if (!up->shown()) return false;
    }
    return true;
}

// Goes depth first and lists a clip before those inside it. A container that is no target itself
// is still entered, while one that keeps input from its children ends the walk for its whole
// branch.
void collect(Stage& stage, const Container& parent, std::vector<StageTarget>& found) {
    if (!parent.childrenTakeInput()) return;
    for (const auto& child : parent.children()) {
        const auto* container = dynamic_cast<const Container*>(child.get());
        if (container == nullptr) continue;
        if (child->takesInput() && !child->name().empty() && dynamic_cast<const Clip*>(child.get()) != nullptr) {
            StageTarget target;
            target.path = namePath(*child);
            target.name = child->name();
            const Node* area = container->hitArea();
            target.area = area != nullptr ? area->stageBounds() : child->stageBounds();
            target.shown = shownWithAncestors(*child) && !target.area.empty();
            const auto& tint = child->colourTransform();
            // The mean of the three multipliers decides: 1, 1 and 0.5 give about 0.83, which is
            // dimmed, but 1, 1 and 0.8 give about 0.93, which is not.
            target.dimmed = (tint.multiplier[0] + tint.multiplier[1] + tint.multiplier[2]) / 3 < 0.9F;
            if (target.shown) {
                const Point centre = target.centre();
                const bool onStage =
                    centre.x >= 0 && centre.x <= Stage::stageWidth && centre.y >= 0 && centre.y <= Stage::stageHeight;
                const Container* hit = onStage ? stage.targetAt(centre) : nullptr;
                // The hit need only lie within the clip, so a press that lands on a part nested in
                // it still counts.
                target.reachable = hit != nullptr && hit->isWithin(*child);
                if (!target.reachable && hit != nullptr) target.coveredBy = namePath(*hit);
            }
            found.push_back(std::move(target));
        }
        collect(stage, *container, found);
    }
}

/// The unit letter's power of 1000 drawn by `image`, or -1.
int letterOf(Stage& stage, const ImagePtr& image) {
    if (!image) return -1;
    for (int letter = 1; letter <= 26; ++letter) {
        // Images are matched by identity, not by pixels, which relies on the stage returning the
        // same image for the same name. "Alphabet1" gives power 0, a factor of 1, and "Alphabet3"
        // gives power 2, a factor of a million.
        if (stage.image("Alphabet" + std::to_string(letter)) == image) return letter - 1;
    }
    return -1;
}

} // namespace

// For "1,250.5 C" the digits become 1250.5 and the letter gives 1000 squared, so the result is
// 1,250,500,000.
std::optional<double> shownAmount(Stage& stage, const TextField& number) {
    const std::string& text = number.text();
    std::size_t start = 0;
    while (start < text.size() && !(text[start] >= '0' && text[start] <= '9')) ++start;
    if (start == text.size()) return std::nullopt;
    std::string digits;
    std::size_t end = start;
    for (; end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' || text[end] == ',');
         ++end) {
        // Commas are dropped as group separators, because `strtod` would stop at the first one.
        if (text[end] != ',') digits += text[end];
    }
    const double mantissa = std::strtod(digits.c_str(), nullptr);
    // A letter in the text itself.
    for (std::size_t at = end; at < text.size(); ++at) {
        if (text[at] >= 'A' && text[at] <= 'Z') return mantissa * std::pow(1000.0, text[at] - 'A');
        // Only spaces may stand between the number and its letter; any other character sends the
        // search on to the pictures.
        if (text[at] != ' ') break;
    }
    // Else the shown letter picture beside it that lies nearest to its line, to its right.
    const Container* parent = number.parent();
    if (parent == nullptr) return mantissa;
    const Rect field = number.stageBounds();
    const double line = field.y + field.height / 2;
    int best = -1;
    double nearest = 1e9;
    for (const auto& sibling : parent->children()) {
        const auto* picture = dynamic_cast<const Picture*>(sibling.get());
        if (picture == nullptr || !picture->shown()) continue;
        const int letter = letterOf(stage, picture->image());
        if (letter < 0) continue;
        const Rect box = picture->stageBounds();
        // Only a picture that ends left of the field's left edge is passed over, so one that
        // overlaps the field is still considered.
        if (box.x + box.width < field.x) continue;
        const double distance = std::abs(box.y + box.height / 2 - line);
        // Height alone decides, and on a tie the earlier sibling stays.
        if (distance < nearest) {
            nearest = distance;
            best = letter;
        }
    }
    return best < 0 ? mantissa : mantissa * std::pow(1000.0, best);
}

bool StageTarget::endsWith(std::string_view names) const {
    if (path.size() < names.size() || path.compare(path.size() - names.size(), names.size(), names) != 0) return false;
    // The match must begin at a whole name: "_bar3.lvup" ends with "lvup" but not with
    // "bar3.lvup".
    return path.size() == names.size() || path[path.size() - names.size() - 1] == '.';
}

std::string namePath(const Node& node) {
    std::string path;
    for (const Node* up = &node; up != nullptr; up = up->parent()) {
        // Unnamed nodes leave no gap in the path, so different nodes can share one path.
        if (up->name().empty()) continue;
        path = path.empty() ? up->name() : up->name() + "." + path;
    }
    return path;
}

std::vector<StageTarget> stageTargets(Stage& stage) {
    std::vector<StageTarget> found;
    collect(stage, stage, found);
    return found;
}

std::optional<StageTarget> findTarget(const std::vector<StageTarget>& targets, std::string_view names) {
    std::optional<StageTarget> first;
    for (const auto& target : targets) {
        if (!target.shown || !target.endsWith(names)) continue;
        if (target.reachable) return target;
        if (!first) first = target;
    }
    return first;
}

} // namespace vellmoor
