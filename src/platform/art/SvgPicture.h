#pragma once

#include "platform/graphics/PaintedImage.h"

#include <mutex>
#include <string>

typedef struct _RsvgHandle RsvgHandle; // NOLINT(bugprone-reserved-identifier): librsvg's own name for it

namespace vellmoor {

/// A piece of drawing of the art, kept as a small SVG document of its own. librsvg reads it the first time it is
/// measured or shown, and the renderer keeps the pixels, so each drawing is parsed once and drawn once per scale.
class SvgPicture final : public PaintedImage {
public:
    /// `document` draws in the coordinates of the clip that shows it; `origin` names its file and symbol for errors.
    SvgPicture(std::string document, std::string origin);
    ~SvgPicture() override;

    /// Throws `ArtError` when librsvg cannot read the drawing.
    [[nodiscard]] Rect bounds() const override;
    void paint(cairo_t* canvas) const override;
    /// Each picture has a librsvg document of its own, used by one thread at a time.
    [[nodiscard]] bool paintsOnAnyThread() const override { return true; }

    [[nodiscard]] const std::string& document() const { return svg; }
    [[nodiscard]] const std::string& origin() const { return from; }

    /// The id of the group that holds the drawing.
    static constexpr const char* drawingId = "drawing";

private:
    void load() const;
    /// Draws through librsvg at the canvas's own scale.
    void render(cairo_t* canvas) const;

    std::string svg;
    std::string from;
    mutable std::mutex guard;
    mutable RsvgHandle* handle = nullptr;
    mutable Rect ink;
};

} // namespace vellmoor
