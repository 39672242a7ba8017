#include "platform/art/SvgPicture.h"

#include "runtime/display/Symbol.h"

#include <librsvg/rsvg.h>

namespace vellmoor {

namespace {

// The documents have neither size nor viewBox, so one unit is one unit of the canvas and their origin stays put.
constexpr RsvgRectangle documentViewport{0, 0, 1000, 1000};

} // namespace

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
    if (!rsvg_handle_get_geometry_for_layer(loaded, id.c_str(), &documentViewport, &inkRect, &logicalRect, &error))
        failed("librsvg cannot measure the drawing");
    handle = loaded;
    ink = Rect{inkRect.x, inkRect.y, inkRect.width, inkRect.height};
}

Rect SvgPicture::bounds() const {
    const std::lock_guard lock(guard);
    load();
    return ink;
}

void SvgPicture::paint(cairo_t* canvas) const {
    const std::lock_guard lock(guard);
    load();
    if (ink.empty()) return;
    const std::string id = std::string("#") + drawingId;
    GError* error = nullptr;
    if (!rsvg_handle_render_layer(handle, canvas, id.c_str(), &documentViewport, &error)) {
        const std::string message =
            from + ": librsvg cannot draw it" + (error ? std::string(": ") + error->message : "");
        if (error) g_error_free(error);
        throw ArtError(message);
    }
}

} // namespace vellmoor
