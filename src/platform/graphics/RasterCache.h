#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/TextSetter.h"
#include "runtime/display/Image.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vellmoor {

/// An image's pixels at one scale. Pixel (0, 0) covers the image point (offsetX, offsetY) / scale.
struct Raster {
    Bitmap pixels;
    double scale;
    int offsetX;
    int offsetY;
    /// Every pixel fully opaque: whatever lies beneath it need not be drawn.
    bool opaque = false;
    /// The upright box, in the raster's own pixels, around every pixel that is not transparent: nothing outside it
    /// shows. Empty for a raster that shows nothing.
    Rect inked;
    /// A large upright rectangle of the raster's own pixels that are all fully opaque, or empty: what lies beneath
    /// that part of it need not be drawn.
    Rect cover;
};

/// Keeps the pixels of every image that is shown, for each scale and colour transform at which it is shown, while the
/// image lives and the cache has room. An image is drawn once for each; equal drawings that share one image share
/// their pixels, and so do equal texts.
class RasterCache {
public:
    /// Draws a list (a snapshot's content) onto a bitmap through a view.
    using ListPainter = std::function<void(const DrawList& list, const Matrix& view, Bitmap& onto)>;

    RasterCache(ListPainter paintList, std::size_t budgetBytes);
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    /// Null for an image that draws nothing, or that is drawn directly (`SolidImage`).
    [[nodiscard]] std::shared_ptr<const Raster> raster(const Image& image, double scale, const ColourTransform& colour);

    struct Wanted {
        const Image* image;
        double scale;
    };
    /// Draws the untinted pixels that a frame is about to ask for, of the painted images that allow it, on worker
    /// threads while the caller waits. The first frame of a scene is then not as slow as all its drawings together.
    void prepare(const std::vector<Wanted>& wanted);

    /// Ends a frame: forgets the pixels of images that are gone, tinted pixels that this frame did not show (a tint
    /// that animates would otherwise keep one copy for every step), and the least recently shown beyond the budget.
    void trim();

    [[nodiscard]] std::size_t bytes() const { return heldBytes; }
    /// How many bytes of pixels that are not on screen it keeps at most; from the next `trim` on.
    void setBudget(std::size_t budgetBytes) { budget = budgetBytes; }
    [[nodiscard]] std::size_t size() const { return entries.size(); }
    /// How many rasters have been drawn, untinted or tinted, since the cache was made.
    [[nodiscard]] std::size_t drawn() const { return drawnCount; }

    /// Scales closer than this share their pixels, so that a wobble in the arithmetic draws nothing twice. Fine
    /// enough that a picture across the whole screen is out by a tenth of a pixel at most when shown unscaled.
    static constexpr double scaleStep = 1.0 / 4096;
    /// The largest side of a raster; an image shown larger is drawn at a smaller scale and enlarged.
    static constexpr int largestSide = 4096;
    /// The scale of a mask's pixels beside that of the picture that it masks: its light changes slowly.
    static constexpr double maskScale = 0.25;

private:
    struct Key {
        const Image* image;
        std::int64_t scale;
        std::array<float, 6> colour;
        // NOLINTNEXTLINE(modernize-use-nullptr): the check mistakes the defaulted comparison for a literal 0
        auto operator<=>(const Key&) const = default;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        std::weak_ptr<const Image> owner;
        std::shared_ptr<const Raster> raster;
        std::uint64_t lastShown;
        bool tinted = false;
    };

    /// The image whose pixels stand for this one: the first shown of the equal texts that are alive.
    [[nodiscard]] const Image& standIn(const Image& image);
    [[nodiscard]] static Key keyOf(const Image& image, double scale, const ColourTransform& colour);
    [[nodiscard]] static double scaleOf(const Key& key);
    [[nodiscard]] std::shared_ptr<const Raster> draw(const Image& image, double scale);
    /// A merged image's content through its mask.
    [[nodiscard]] std::shared_ptr<const Raster> masked(const MergedImage& image, double scale);
    [[nodiscard]] static std::shared_ptr<const Raster> tinted(const Raster& plain, const ColourTransform& colour);
    void forget(std::map<Key, Entry>::iterator entry);

    ListPainter paintList;
    /// Made when the first text is shown, since it loads the fonts.
    std::unique_ptr<TextSetter> text;
    std::map<Key, Entry> entries;
    std::map<std::string, std::weak_ptr<const Image>> texts;
    std::size_t budget;
    std::size_t heldBytes = 0;
    std::size_t drawnCount = 0;
    std::uint64_t frame = 0;
};

} // namespace vellmoor
