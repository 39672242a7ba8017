#pragma once

#include "runtime/display/Image.h"

#include <array>
#include <string_view>
#include <vector>

namespace vellmoor {

class Clip;
class Node;
class Stage;

/// The app's store of pictures drawn once from the art, so that an effect's frame step only swaps one picture for
/// another: the meter fills, the sparkles, the tap smoke, the town lights, the popup opening, the turning parts and
/// the unit letters. The meters and sparkles are drawn at construction, the rest at the first request.
///
/// Every picture is shared by all its holders and kept for the life of the store. An empty entry (a null picture)
/// shows nothing.
class BitmapDataMaster {
public:
    using Frames = std::vector<ImagePtr>;

    static constexpr int rotationSlots = 40;
    /// Steps of the charge and achievement meters; the level meter has `rankUp` - 1.
    static constexpr int percentSteps = 100;
    static constexpr int rankUpSteps = 43;

    /// Draws the meters and sparkles from the stage's art. `rankUp` is the number of machine levels per rank.
    explicit BitmapDataMaster(Stage& stage, int rankUp = 25);
    ~BitmapDataMaster();
    BitmapDataMaster(const BitmapDataMaster&) = delete;
    BitmapDataMaster& operator=(const BitmapDataMaster&) = delete;

    /// Meter strips: the fill cut to `no` steps of its width, at the meter's full size. 0 is empty. An index past
    /// the last step wraps round (the level meter at 25, the others at 101); a negative one is empty.
    [[nodiscard]] ImagePtr meter_mask(int no) const { return strip(meterBitData, no); }
    [[nodiscard]] ImagePtr meterCharge_mask(int no) const { return strip(meterChargeBitData, no); }
    [[nodiscard]] ImagePtr meterTassei_mask(int no) const { return strip(metertasseiBitData, no); }

    /// Sparkle frames from 1; an index without a picture gives the first frame.
    [[nodiscard]] ImagePtr lvupAnim1_bitmapdata(int no) const { return frameOrFirst(lvupAnimBitData[0], no); }
    [[nodiscard]] ImagePtr lvupAnim2_bitmapdata(int no) const { return frameOrFirst(lvupAnimBitData[1], no); }
    [[nodiscard]] ImagePtr rankupAnim_bitmapdata(int no) const { return frameOrFirst(rankupAnimBitData, no); }

    /// Tap-smoke frames from 1, one for each frame of the smoke clip after its first. Sets the tap-smoke offsets.
    [[nodiscard]] const Frames& _tap_smoke_cash();
    /// Town-light frames from 1; the last two entries are empty. Sets the light offsets.
    [[nodiscard]] const Frames& _light_effect_cash();
    /// `part` turned by 1 to `steps` steps of a full turn about its origin, which lies in the middle of each picture.
    /// The first request for a slot (0 to 39) draws it; later ones get the same frames, whatever they pass.
    [[nodiscard]] const Frames& _get_rot_bitmap(const Node& part, int steps, int slot);
    /// The popup opening's puff of steam: entry n shows the opening's frame n + 2. Sets the popup offsets.
    [[nodiscard]] const Frames& _popup_anim_cash();
    /// The steam curtain's puffs "smoke1" and "smoke2".
    [[nodiscard]] ImagePtr smokeBitmapdata(int no);
    /// The unit letters "A" to "Z" at 1 to 26.
    [[nodiscard]] const Frames& alphabetBitmapdata_cash();

    // Where each list's pictures begin in their clip's own coordinates, in whole units: a picture placed at its
    // holder's anchor plus these stands where the clip itself would. 0 until the list is drawn.
    int _tapsmoke_tiltx = 0;
    int _tapsmoke_tilty = 0;
    int _light_effect_tiltx = 0;
    int _light_effect_tilty = 0;
    int _popup_anim_tiltx = 0;
    int _popup_anim_tilty = 0;

private:
    [[nodiscard]] static ImagePtr strip(const Frames& strips, int no);
    [[nodiscard]] static ImagePtr frameOrFirst(const Frames& frames, int no);
    [[nodiscard]] Frames meterStrips(std::string_view picture, int steps) const;
    [[nodiscard]] static Frames levelUpFrames(std::string_view symbol);
    [[nodiscard]] static Frames rankUpFrames();

    Stage& stage;
    Frames meterBitData;
    Frames meterChargeBitData;
    Frames metertasseiBitData;
    std::array<Frames, 2> lvupAnimBitData;
    Frames rankupAnimBitData;
    Frames TapSmokeBitData;
    Frames light_effect_BitData;
    std::array<Frames, rotationSlots> _rotation_bitmap_vec;
    Frames popup_anim_BitData;
    Frames smokeBitData = Frames(3);
    Frames AlphabetBitData;
    Frames none;
};

} // namespace vellmoor
