/*
 * Combines colour changes and draw states so that nested images end up in one flat list. An image
 * adds itself as a single entry unless it overrides `draw`; a snapshot instead replays its stored
 * entries, each under the caller's state. Matrices and colours combine as outer times inner, and
 * that order matters.
 */
#include "runtime/display/Image.h"

namespace vellmoor {

ColourTransform ColourTransform::towards(Colour colour, double amount) {
    const auto keep = static_cast<float>(1 - amount);
    // Halfway to 0xFF0000 gives multipliers of 0.5 and a red offset of 127.5, so a red of 100
    // becomes 177.5.
    const auto share = [&](int shift) { return static_cast<float>(amount * ((colour >> shift) & 0xFF)); };
    return {{keep, keep, keep}, {share(16), share(8), share(0)}};
}

// `inner` applies first. With inner v * 0.5 + 10 and outer v * 2 + 5, the result is v * 1 + 25.
ColourTransform ColourTransform::operator*(const ColourTransform& inner) const {
    ColourTransform result;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        result.multiplier[channel] = inner.multiplier[channel] * multiplier[channel];
        result.offset[channel] = inner.offset[channel] * multiplier[channel] + offset[channel];
    }
    return result;
}

void Image::draw(DrawList& list, const DrawState& state) const {
    list.push_back({shared_from_this(), state});
}

ImagePtr Snapshot::cutOut(const Image& source, const Rect& part) {
    const Rect whole = source.bounds();
    DrawState state;
    state.matrix = Matrix::translation(-whole.x, -whole.y);
    // A clip lives in the space that the matrix maps into, so the part is shifted along with the
    // source.
    state.clip = state.matrix.map(part.intersected(whole));
    return std::make_shared<Snapshot>(DrawList{{source.shared_from_this(), state}}, whole.width, whole.height);
}

void Snapshot::draw(DrawList& list, const DrawState& state) const {
    Rect limit = state.matrix.map(area);
    if (state.clip) limit = limit.intersected(*state.clip);
    if (limit.empty()) return;
    for (const DrawOp& op : content) {
        DrawState inner;
        inner.matrix = state.matrix * op.state.matrix;
        inner.colour = state.colour * op.state.colour;
        inner.alpha = state.alpha * op.state.alpha;
        inner.restScale = state.restScale * op.state.restScale;
        // A stored clip is in the snapshot's coordinates and must be mapped before it meets the
        // limit, which is already in the list's space.
        inner.clip = op.state.clip ? state.matrix.map(*op.state.clip).intersected(limit) : limit;
        if (inner.clip->empty() || inner.alpha <= 0) continue;
        op.image->draw(list, inner);
    }
}

MergedImage::MergedImage(ImagePtr content, ImagePtr mask, Point maskAt)
    : content(std::move(content)), mask(std::move(mask)), maskAt(maskAt) {}

Rect MergedImage::bounds() const {
    if (!content) return {};
    const Rect whole = content->bounds();
    if (!mask) return whole;
    const Rect light = mask->bounds();
    // The mask's bounds are moved by `maskAt` into the content's coordinates before the two are
    // intersected.
    return whole.intersected({light.x + maskAt.x, light.y + maskAt.y, light.width, light.height});
}

} // namespace vellmoor
