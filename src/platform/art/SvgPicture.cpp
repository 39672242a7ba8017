#include "platform/art/SvgPicture.h"

#include "runtime/display/Symbol.h"

#include <librsvg/rsvg.h>

namespace vellmoor {

SvgPicture::SvgPicture(std::string document, std::string origin) : svg(std::move(document)), from(std::move(origin)) {}

SvgPicture::~SvgPicture() {
    if (handle) g_object_unref(handle);
}

void SvgPicture::load() const {
    if (handle) return;
    GError* error = nullptr;
    auto* loaded = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    const auto failed = [&](const char* what) {
        std::string message = from + ": " + what;
        if (error) {
            message += std::string(": ") + error->message;
            g_error_free(error);
        }
        if (loaded) g_object_unref(loaded);
        throw ArtError(message);
    };
    if (!loaded) failed("librsvg cannot read the drawing");
    RsvgRectangle inkRect{};
    RsvgRectangle logicalRect{};
    const std::string id = std::string("#") + drawingId;
    if (!rsvg_handle_get_geometry_for_element(loaded, id.c_str(), &inkRect, &logicalRect, &error))
        failed("librsvg cannot measure the drawing");
    handle = loaded;
    ink = Rect{inkRect.x, inkRect.y, inkRect.width, inkRect.height};
}

Rect SvgPicture::bounds() const {
    load();
    return ink;
}

void SvgPicture::paint(cairo_t* canvas) const {
    load();
    if (ink.empty()) return;
    // The element is fitted to the viewport; a viewport that is its own ink rectangle keeps its coordinates.
    const RsvgRectangle viewport{ink.x, ink.y, ink.width, ink.height};
    const std::string id = std::string("#") + drawingId;
    GError* error = nullptr;
    if (!rsvg_handle_render_element(handle, canvas, id.c_str(), &viewport, &error)) {
        const std::string message = from + ": librsvg cannot draw it" + (error ? std::string(": ") + error->message : "");
        if (error) g_error_free(error);
        throw ArtError(message);
    }
}

} // namespace vellmoor
