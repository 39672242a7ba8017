/*
 * Shows a machine's parts rank by rank, keeps its tap boost and steps its pre-drawn rotation
 * pictures. Parts are registered with setParts, and _set then compares each rank with the state
 * last applied, touching parts and hooks only on a change. Taps raise plusSpinSpeed and re-arm
 * speedDownCnt, which decay counts down to lower the boost again. Frame counters run from 1 to
 * spin_max and index the shared image lists directly.
 */
#include "powerroom/shise/Shisetsu.h"

#include "runtime/display/Picture.h"
#include "system/Main.h"
#include "system/display/BitmapDataMaster.h"

#include <algorithm>
#include <cmath>

namespace vellmoor {
namespace {

struct TapRule {
    double step;
    double cap;
    int period;
};

constexpr TapRule fastTaps{1, 20, 10};
constexpr TapRule slowTaps{0.75, 7.5, 20};

constexpr int finalRank = 3;

} // namespace

Shisetsu::Shisetsu(std::string_view symbol, TapKind kind) : Clip(symbol), tapKind(kind) {
    setInputEnabled(false);
}

void Shisetsu::setParts(int rank, std::initializer_list<std::string_view> names) {
    auto& parts = rank_mc.at(static_cast<std::size_t>(rank));
    parts.clear();
    for (const auto name : names) parts.push_back(&clip(name));
}

// A first call with 0 still hides all three ranks and runs their hooks, because NeverApplied
// matches neither wanted state. Going from 1 to 3 skips rank 1 and runs hooks 2 and 3 in that
// order. The hooks still see the previous max_kaihou, which is written last.
bool Shisetsu::_set(int get_rank) {
    if (max_kaihou >= finalRank) return false;
    for (int rank = 1; rank <= finalRank; ++rank) {
        const bool shown = get_rank >= rank;
        const PartState wanted = shown ? PartState::Shown : PartState::Hidden;
        auto& state = checks[static_cast<std::size_t>(rank)];
        if (state == wanted) continue;
        for (Clip* part : rank_mc[static_cast<std::size_t>(rank)]) part->setVisible(shown);
        state = wanted;
        applyRank(rank, shown);
    }
    max_kaihou = get_rank;
    return true;
}

void Shisetsu::applyRank(int rank, bool shown) {
    switch (rank) {
    case 1: _rank1_kaihou_check(shown); break;
    case 2: _rank2_kaihou_check(shown); break;
    default: _rank3_kaihou_check(shown); break;
    }
}

void Shisetsu::_tap_flg() {
    const TapRule& rule = tapKind == TapKind::Fast ? fastTaps : slowTaps;
    if (plusSpinSpeed < rule.cap) plusSpinSpeed = std::min(plusSpinSpeed + rule.step, rule.cap);
    speedDownCnt = rule.period;
}

// The last tap sets the wait: a fast machine tapped once to a boost of 1 keeps it for nine calls
// and drops to 0 on the tenth.
void Shisetsu::decay() {
    if (plusSpinSpeed <= 0) return;
    const TapRule& rule = tapKind == TapKind::Fast ? fastTaps : slowTaps;
    if (--speedDownCnt > 0) return;
    plusSpinSpeed = std::max(plusSpinSpeed - rule.step, 0.0);
    speedDownCnt = rule.period;
}

Shisetsu::Spinner Shisetsu::showRotation(Clip& part, int slot) const {
    static const std::vector<ImagePtr> none;
    Main* main = Main::getInstance();
    // The first machine to ask draws the slot; every later one gets the same frames, whatever part it passes.
    Spinner frames;
    frames.frames =
        main && main->bitmapDataMaster ? &main->bitmapDataMaster->_get_rot_bitmap(part, spin_max, slot) : &none;
    return showRotation(part, frames);
}

Shisetsu::Spinner Shisetsu::showRotation(Clip& part, const Spinner& same) {
    part.removeChildren();
    // A list without an entry 1 leaves the picture empty, and the centring, which needs the
    // image's size, is skipped.
    const ImagePtr first = same.frames->size() > 1 ? (*same.frames)[1] : nullptr;
    auto& picture = part.add<Picture>(first);
    if (first) picture.setPosition({-first->width() / 2, -first->height() / 2});
    return {&picture, same.frames};
}

int Shisetsu::spunForward(int counter, int step) {
    counter += step;
    return counter > spin_max ? counter - spin_max : counter;
}

// Any result below 1 lands on spin_max itself: 2 back by 3 gives 72, whereas spunForward carries
// the excess over, so 71 on by 3 gives 2.
int Shisetsu::spunBackward(int counter, int step) {
    counter -= step;
    return counter < 1 ? spin_max : counter;
}

void Shisetsu::stepSpin() {
    front_spin_cnt = spunForward(front_spin_cnt, frameStep());
    back_spin_cnt = spunBackward(back_spin_cnt, frameStep());
}

void Shisetsu::showFrame(const Spinner& spinner, int counter) {
    if (spinner.picture && counter >= 1 && counter < static_cast<int>(spinner.frames->size()))
        spinner.picture->setImage((*spinner.frames)[static_cast<std::size_t>(counter)]);
}

// fmod keeps the sign, so a negative angle is lifted by 360: 0 turned by -5 becomes 355, which is
// frame 71 at 5 degrees a frame. Angles that round to frame 0 show frame 72, the same position on
// the circle.
void Shisetsu::turn(Turner& part, double degrees) {
    part.angle = std::fmod(part.angle + degrees, 360.0);
    if (part.angle < 0) part.angle += 360;
    const int frame = static_cast<int>(std::lround(part.angle / (360.0 / spin_max)));
    showFrame(part.frames, frame == 0 ? spin_max : frame);
}

void Shisetsu::showIfPresent(std::string_view path, bool shown) const {
    if (Node* piece = findChild(path)) piece->setVisible(shown);
}

void Shisetsu::_remove() {
    stop();
    for (auto& parts : rank_mc) parts.clear();
}

} // namespace vellmoor
