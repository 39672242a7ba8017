#include "platform/graphics/Bitmap.h"

#include <stdexcept>

#include <malloc.h>
#include <sys/mman.h>

namespace vellmoor {

namespace {

/// From this size on a bitmap's pixels are pages of their own, given back to the system the moment it goes. Pixels
/// from the allocator would stay with the process once freed: the allocator serves large blocks from its own heaps
/// after the first is freed, and a raster cache that draws and drops pictures of every size would leave the process
/// holding more memory with each scene it shows.
constexpr std::size_t ownPagesFrom = std::size_t{64} << 10;

const cairo_user_data_key_t pagesKey{};

struct Pages {
    void* start;
    std::size_t length;
};

void releasePages(void* pages) {
    const auto* held = static_cast<Pages*>(pages);
    ::munmap(held->start, held->length);
    delete held;
}

[[noreturn]] void noMemory(int width, int height) {
    throw std::runtime_error("no memory for a bitmap of " + std::to_string(width) + " x " + std::to_string(height));
}

/// Large blocks that the allocator hands out, such as the surfaces that an SVG is drawn through, are pages of their
/// own from this size on, given back when freed: without a fixed size the allocator raises it to the largest block
/// freed so far and keeps what is freed after that, and the process grows with every picture drawn and dropped.
constexpr int allocatorPagesFrom = 1 << 20;

cairo_surface_t* newSurface(int width, int height) {
    [[maybe_unused]] static const bool allocatorSet = ::mallopt(M_MMAP_THRESHOLD, allocatorPagesFrom) == 1;
    if (width <= 0 || height <= 0) throw std::invalid_argument("a bitmap needs at least one pixel each way");
    // Cairo's own stride is 4 bytes a pixel for ARGB32, so rows carry no padding; the check keeps that promise.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != width * 4)
        throw std::invalid_argument("a bitmap row would need padding");
    const std::size_t length = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    cairo_surface_t* surface = nullptr;
    if (length < ownPagesFrom) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    } else {
        // New pages are zero: transparent, as a bitmap starts.
        void* start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED) noMemory(width, height);
        surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(start), CAIRO_FORMAT_ARGB32, width,
                                                      height, width * 4);
        auto* pages = new Pages{start, length};
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_set_user_data(surface, &pagesKey, pages, releasePages) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            releasePages(pages);
            noMemory(width, height);
        }
    }
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        noMemory(width, height);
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
