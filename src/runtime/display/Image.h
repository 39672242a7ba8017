#pragma once

#include "runtime/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vellmoor {

/// 0xRRGGBB.
using Colour = std::uint32_t;

/// Changes red, green and blue to `value * multiplier + offset` (values run to 255). Opacity is kept apart.
struct ColourTransform {
    std::array<float, 3> multiplier{1, 1, 1};
    std::array<float, 3> offset{0, 0, 0};

    /// Blends everything `amount` (0 to 1) of the way towards one colour.
    [[nodiscard]] static ColourTransform towards(Colour colour, double amount);
    [[nodiscard]] ColourTransform operator*(const ColourTransform& inner) const;

    bool operator==(const ColourTransform&) const = default;
};

class Image;
using ImagePtr = std::shared_ptr<const Image>;

/// How something is drawn: all that it inherits from its ancestors.
struct DrawState {
    Matrix matrix;
    ColourTransform colour;
    double alpha = 1;
    /// Where drawing is cut off, in the space that `matrix` maps into.
    std::optional<Rect> clip;
    /// The scale that the art gives it when nothing animates: the one worth keeping pixels for.
    double restScale = 1;

    bool operator==(const DrawState&) const = default;
};

struct DrawOp {
    ImagePtr image;
    DrawState state;

    bool operator==(const DrawOp&) const = default;
};

/// A frame, bottom to top. This is all that a renderer sees of the display list.
using DrawList = std::vector<DrawOp>;

/// Something to look at: unchanging, shared, and sharp at any scale. A renderer turns it into pixels when it is shown.
class Image : public std::enable_shared_from_this<Image> {
public:
    virtual ~Image() = default;

    [[nodiscard]] virtual Rect bounds() const = 0;
    [[nodiscard]] double width() const { return bounds().width; }
    [[nodiscard]] double height() const { return bounds().height; }

    virtual void draw(DrawList& list, const DrawState& state) const;
};

/// A rectangle of one colour.
class SolidImage final : public Image {
public:
    SolidImage(const Rect& area, Colour colour) : colour(colour), area(area) {}

    [[nodiscard]] Rect bounds() const override { return area; }

    const Colour colour;

private:
    Rect area;
};

/// Other images, frozen as they were drawn and cut to a size, with its top-left corner at the origin.
class Snapshot final : public Image {
public:
    Snapshot(DrawList content, double width, double height) : content(std::move(content)), area{0, 0, width, height} {}

    /// An image as large as `source` that shows only `part` of it.
    [[nodiscard]] static ImagePtr cutOut(const Image& source, const Rect& part);

    [[nodiscard]] Rect bounds() const override { return area; }
    void draw(DrawList& list, const DrawState& state) const override;

private:
    DrawList content;
    Rect area;
};

/// Another image drawn into pixels as one picture, however many images it is made of, and seen through the light of
/// a mask if it has one: it shows as far as the mask's drawing is white, and not where the mask is black or draws
/// nothing. So a picture made of many layers fades as one, and a soft edge costs one pass over its pixels, not a mask
/// drawn with the picture. The mask is smooth, so its pixels are made at a quarter of the scale.
class MergedImage final : public Image {
public:
    /// `maskAt`: where the mask's origin stands in the coordinates of `content`.
    explicit MergedImage(ImagePtr content, ImagePtr mask = nullptr, Point maskAt = {});

    [[nodiscard]] Rect bounds() const override;

    const ImagePtr content;
    const ImagePtr mask;
    const Point maskAt;
};

} // namespace vellmoor
