#include "system/display/BitmapDataMaster.h"

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"

#include <cmath>
#include <string>

namespace vellmoor {

namespace {

constexpr int smokePuffs = 8;
/// The tap smoke's puffs loop through their first 20 frames while the smoke clip runs on.
constexpr int puffLoop = 20;
constexpr int townLights = 6;
constexpr int lettersInAlphabet = 26;
/// The figure that turning parts have always been drawn with; it keeps their frames where players know them.
constexpr double pi = 3.14159265358979;

/// A drawing that a renderer turns into pixels once and then shows whole. A bare snapshot would hand over the
/// drawings it was made from, to be turned, scaled and faded again in every frame that shows it.
class Prerendered final : public Image {
public:
    explicit Prerendered(ImagePtr drawing) : drawing(std::move(drawing)) {}

    [[nodiscard]] Rect bounds() const override { return drawing->bounds(); }
    void draw(DrawList& list, const DrawState& state) const override { list.push_back({drawing, state}); }

private:
    ImagePtr drawing;
};

ImagePtr prerendered(ImagePtr drawing) {
    return std::make_shared<Prerendered>(std::move(drawing));
}

/// An area of a clip's own coordinates as a picture of whole units, the area's top-left corner at its origin.
ImagePtr drawArea(const Node& node, const Rect& area) {
    return prerendered(node.snapshot(Rect{area.x, area.y, std::trunc(area.width), std::trunc(area.height)}));
}

/// The same, or no picture at all where nothing would show.
ImagePtr drawAreaUnlessBlank(const Node& node, const Rect& area) {
    const ImagePtr drawing = node.snapshot(Rect{area.x, area.y, std::trunc(area.width), std::trunc(area.height)});
    DrawList shown;
    drawing->draw(shown, DrawState{});
    return shown.empty() ? nullptr : prerendered(drawing);
}

std::shared_ptr<Clip> makeClip(std::string_view symbol) {
    return std::make_shared<Clip>(symbol);
}

std::string numbered(std::string_view stem, int number) {
    return std::string(stem) + std::to_string(number);
}

} // namespace

BitmapDataMaster::BitmapDataMaster(Stage& stage, int rankUp)
    : stage(stage), meterBitData(meterStrips("meter_bitmapD", rankUp - 1)),
      meterChargeBitData(meterStrips("meterCharge_bitmapD", percentSteps)),
      metertasseiBitData(meterStrips("Tasseimeter", percentSteps)), lvupAnimBitData{levelUpFrames("LvupAnim1"),
                                                                                    levelUpFrames("LvupAnim2")},
      rankupAnimBitData(rankUpFrames()) {}

BitmapDataMaster::~BitmapDataMaster() = default;

BitmapDataMaster::Frames BitmapDataMaster::meterStrips(std::string_view picture, int steps) const {
    const ImagePtr source = stage.image(picture);
    const double width = source->width();
    const double height = source->height();
    Frames strips(static_cast<std::size_t>(steps) + 1);
    strips[0] = std::make_shared<Snapshot>(DrawList{}, width, height);
    for (int i = 1; i <= steps; ++i) {
        const double filled = width - (width / steps) * (steps - i);
        strips[static_cast<std::size_t>(i)] = Snapshot::cutOut(*source, Rect{0, 0, filled, height});
    }
    return strips;
}

ImagePtr BitmapDataMaster::strip(const Frames& strips, int no) {
    const auto size = static_cast<int>(strips.size());
    const int index = no > 0 ? no % size : 0;
    const ImagePtr& found = strips[static_cast<std::size_t>(index)];
    return found ? found : strips[0];
}

ImagePtr BitmapDataMaster::frameOrFirst(const Frames& frames, int no) {
    if (no >= 0 && no < static_cast<int>(frames.size()) && frames[static_cast<std::size_t>(no)]) {
        return frames[static_cast<std::size_t>(no)];
    }
    return frames.size() > 1 ? frames[1] : nullptr;
}

BitmapDataMaster::Frames BitmapDataMaster::levelUpFrames(std::string_view symbol) {
    const auto clip = makeClip(symbol);
    clip->stopAt(1);
    const Rect area = clip->localBounds();
    const int length = clip->frameCount();
    Frames frames(static_cast<std::size_t>(length) + 1);
    for (int k = 2; k <= length; ++k) {
        clip->step();
        frames[static_cast<std::size_t>(k - 1)] = drawArea(*clip, area);
    }
    return frames;
}

BitmapDataMaster::Frames BitmapDataMaster::rankUpFrames() {
    const auto clip = makeClip("RankUpEF");
    clip->stopAt(1);
    Clip& first = clip->clip("_in1");
    Clip& second = clip->clip("_in2");
    first.stopAt(1);
    second.stopAt(1);
    const int length = std::min(first.frameCount(), rankUpSteps);
    const Rect area = clip->localBounds();
    Frames frames(rankUpSteps + 1);
    for (int i = 1; i <= length; ++i) {
        frames[static_cast<std::size_t>(i)] = drawArea(*clip, area);
        first.step();
        second.step();
    }
    return frames;
}

const BitmapDataMaster::Frames& BitmapDataMaster::_tap_smoke_cash() {
    if (!TapSmokeBitData.empty()) return TapSmokeBitData;
    const auto clip = makeClip("TapSmoke");
    const int length = clip->frameCount();
    clip->stopAt(1);
    const Rect area = clip->localBounds();
    _tapsmoke_tiltx = static_cast<int>(area.x);
    _tapsmoke_tilty = static_cast<int>(area.y);

    clip->stopAt(2);
    std::vector<Clip*> puffs;
    for (int k = 1; k <= smokePuffs; ++k) {
        puffs.push_back(&clip->clip(numbered("_mokumoku", k)));
        puffs.back()->stopAt(1);
    }
    Frames frames(static_cast<std::size_t>(length));
    for (int i = 2; i <= length; ++i) {
        frames[static_cast<std::size_t>(i - 1)] = drawArea(*clip, area);
        clip->step();
        const bool restart = puffs.front()->frame() >= puffLoop;
        for (Clip* puff : puffs) {
            if (restart)
                puff->stopAt(1);
            else
                puff->step();
        }
    }
    clip->stopAll();
    TapSmokeBitData = std::move(frames);
    return TapSmokeBitData;
}

const BitmapDataMaster::Frames& BitmapDataMaster::_light_effect_cash() {
    if (!light_effect_BitData.empty()) return light_effect_BitData;
    const auto clip = makeClip("_light_effect");
    const int length = clip->frameCount();
    Node& marker = clip->child<Node>("_dummy");
    const Rect area = marker.boundsIn(*clip);
    _light_effect_tiltx = static_cast<int>(area.x);
    _light_effect_tilty = static_cast<int>(area.y);
    marker.hide();

    std::vector<Clip*> lights;
    for (int k = 1; k <= townLights; ++k) lights.push_back(&clip->clip(numbered("_in", k)));
    clip->stopAt(2);
    // The last two entries stay empty: holders that cycle through all of them show no light for two steps.
    Frames frames(static_cast<std::size_t>(std::max(length, 1)));
    for (int i = 2; i <= length - 2; ++i) {
        for (Clip* light : lights) light->stopAt(i - 1);
        frames[static_cast<std::size_t>(i - 1)] = drawArea(*clip, area);
        clip->step();
    }
    light_effect_BitData = std::move(frames);
    return light_effect_BitData;
}

const BitmapDataMaster::Frames& BitmapDataMaster::_get_rot_bitmap(const Node& part, int steps, int slot) {
    if (slot < 0 || slot >= rotationSlots) return none;
    Frames& frames = _rotation_bitmap_vec[static_cast<std::size_t>(slot)];
    if (!frames.empty()) return frames;

    steps = std::max(steps, 0);
    const double width = std::trunc(part.width());
    const double height = std::trunc(part.height());
    frames.resize(static_cast<std::size_t>(steps) + 1);
    for (int i = 1; i <= steps; ++i) {
        const double radians = i * (360.0 / steps) * pi / 180;
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        const Matrix turned{c, s, -s, c, width / 2, height / 2}; // clockwise on screen, origin in the middle
        frames[static_cast<std::size_t>(i)] = prerendered(part.snapshot(turned, width, height));
    }
    return frames;
}

const BitmapDataMaster::Frames& BitmapDataMaster::_popup_anim_cash() {
    if (!popup_anim_BitData.empty()) return popup_anim_BitData;
    const auto clip = makeClip("PopAnimBase");
    const int length = clip->frameCount();
    Node& marker = clip->child<Node>("_dummy");
    const Rect area = marker.boundsIn(*clip);
    _popup_anim_tiltx = static_cast<int>(area.x);
    _popup_anim_tilty = static_cast<int>(area.y);
    marker.hide();
    clip->child<Node>("shitaji").hide();

    // Popups show entry (their frame - 2) while they open, so entry n is the clip's frame n + 2. The overlay stays
    // on its last entry while the popup is open: a frame in which the steam has gone is no picture at all.
    clip->stopAt(2);
    Frames frames(static_cast<std::size_t>(length) + 1);
    for (int frame = 2; frame <= length; ++frame) {
        frames[static_cast<std::size_t>(frame - 2)] = drawAreaUnlessBlank(*clip, area);
        clip->step();
    }
    popup_anim_BitData = std::move(frames);
    return popup_anim_BitData;
}

ImagePtr BitmapDataMaster::smokeBitmapdata(int no) {
    if (no < 1 || no >= static_cast<int>(smokeBitData.size())) return nullptr;
    ImagePtr& picture = smokeBitData[static_cast<std::size_t>(no)];
    if (!picture) picture = stage.image(numbered("smoke", no));
    return picture;
}

const BitmapDataMaster::Frames& BitmapDataMaster::alphabetBitmapdata_cash() {
    if (!AlphabetBitData.empty()) return AlphabetBitData;
    Frames letters(lettersInAlphabet + 1);
    for (int k = 1; k <= lettersInAlphabet; ++k) {
        letters[static_cast<std::size_t>(k)] = stage.image(numbered("Alphabet", k));
    }
    AlphabetBitData = std::move(letters);
    return AlphabetBitData;
}

} // namespace vellmoor
