#include "platform/graphics/Bitmap.h"

#include <stdexcept>

namespace vellmoor {

namespace {

cairo_surface_t* newSurface(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a bitmap needs at least one pixel each way");
    // Cairo's own stride is 4 bytes a pixel for ARGB32, so rows carry no padding; the check keeps that promise.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != width * 4)
        throw std::invalid_argument("a bitmap row would need padding");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("no memory for a bitmap of " + std::to_string(width) + " x " + std::to_string(height));
    }
    return surface;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Bitmap::Bitmap(int width, int height)
    : cairoSurface(newSurface(width, height), cairo_surface_destroy),
      pixels(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(cairoSurface.get()))), columns(width),
      rows(height) {}

std::string Bitmap::png() const {
    cairo_surface_flush(cairoSurface.get());
    std::string bytes;
    if (cairo_surface_write_to_png_stream(cairoSurface.get(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("a bitmap could not be encoded as PNG");
    return bytes;
}

Canvas canvasOn(Bitmap& bitmap) {
    return Canvas(cairo_create(bitmap.surface()), cairo_destroy);
}

} // namespace vellmoor
