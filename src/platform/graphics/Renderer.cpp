#include "platform/graphics/Renderer.h"

#include "platform/graphics/PixelMath.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/Turned.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

namespace vellmoor {

namespace {

/// Pixels kept for images that are not on screen any more, before the least recently shown are dropped, on a screen
/// that shows the stage at its own size. A larger screen draws each picture larger, and keeps as many pictures.
constexpr std::size_t rasterBudget = std::size_t{64} << 20;

std::size_t rasterBudgetFor(const Matrix& view) {
    return static_cast<std::size_t>(static_cast<double>(rasterBudget) * std::max(1.0, view.a * view.a));
}
/// Past this many separate areas, one area around them all repaints faster.
constexpr std::size_t mostAreas = 24;

/// A colour through a transform, as Cairo's 0 to 1 channels.
std::array<double, 3> transformed(Colour colour, const ColourTransform& transform) {
    std::array<double, 3> channels{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double value = static_cast<double>((colour >> (16 - 8 * i)) & 0xFF);
        channels[i] = std::clamp(value * transform.multiplier[i] + transform.offset[i], 0.0, 255.0) / 255;
    }
    return channels;
}

/// Whether an operation shows anything. A map that is not finite shows nothing, rather than wild pixels.
bool drawable(const DrawOp& op) {
    const Matrix& m = op.state.matrix;
    return op.image && op.state.alpha > 0 && std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) &&
           std::isfinite(m.d) && std::isfinite(m.tx) && std::isfinite(m.ty);
}

/// The scale worth keeping pixels for: the art's own, on this screen.
double rasterScale(const DrawState& state, double viewScale) {
    const double rest = state.restScale > 0 && std::isfinite(state.restScale) ? state.restScale : 1;
    return rest * viewScale;
}

/// Whether a map turns (or shears) what it maps, rather than only scaling and moving it.
bool turns(const Matrix& m) {
    return std::abs(m.b) > 1e-9 || std::abs(m.c) > 1e-9;
}

double area(const Rect& rect) {
    return rect.width * rect.height;
}

/// Threads are worth starting only for an area at least this large.
constexpr double smallestShared = 150'000; // pixels

std::size_t defaultPainters() {
    const std::size_t cores = std::thread::hardware_concurrency();
    return cores < 3 ? 1 : std::min<std::size_t>(4, cores - 1);
}

/// The box around areas, and whether they fill most of it: then it repaints faster than they do one by one.
std::optional<Rect> mostlyFilled(const std::vector<Rect>& areas) {
    Rect all;
    double total = 0;
    for (const Rect& rect : areas) {
        total += area(rect);
        all = pixels::unite(all, rect);
    }
    if (total >= area(all) * 0.6 || areas.size() > mostAreas) return all;
    return std::nullopt;
}

/// Fewer, larger areas. Those that fill most of the box around them all (a sprite's old box and its new one overlap,
/// and count twice) are repainted as that box, which is never more than the screen and often much less. Otherwise
/// two are joined where the joined area costs no more pixels than the two apart.
std::vector<Rect> merged(std::vector<Rect> areas) {
    if (const auto all = mostlyFilled(areas)) return {*all};
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            for (std::size_t j = i + 1; j < areas.size();) {
                const Rect both = pixels::unite(areas[i], areas[j]);
                if (area(both) <= area(areas[i]) + area(areas[j])) {
                    areas[i] = both;
                    areas[j] = areas.back();
                    areas.pop_back();
                    joined = true;
                } else {
                    ++j;
                }
            }
        }
    }
    if (const auto all = mostlyFilled(areas)) return {*all};
    return areas;
}

} // namespace

/// One image as it lands on a bitmap: its pixels (or, for a solid, its colour) and where they go.
struct Renderer::Sprite {
    std::shared_ptr<const Raster> raster;
    /// From the raster's pixels to the bitmap's, or for a solid from its rectangle to the bitmap.
    Matrix place;
    /// A solid's rectangle; on whole pixels of the bitmap when `whole` is set.
    Rect solid;
    std::array<double, 3> colour{};
    double alpha = 1;
    std::optional<Rect> clip;
    /// Upright at the raster's own scale, so it lands on whole pixels and needs no filtering.
    bool whole = false;
    /// The whole pixels that it may change.
    Rect box;

    bool operator==(const Sprite&) const = default;

    /// Whether it paints every pixel of an area opaquely.
    [[nodiscard]] bool hides(const Rect& area) const {
        if (!whole || alpha < 1 || (raster && !raster->opaque)) return false;
        return box.x <= area.x && box.y <= area.y && box.right() >= area.right() && box.bottom() >= area.bottom();
    }
};

Renderer::Renderer()
    : cache(std::make_unique<RasterCache>(
          [this](const DrawList& list, const Matrix& view, Bitmap& onto) {
              const std::vector<Sprite> sprites = layOut(list, view, onto);
              composite(sprites, onto, {0, 0, static_cast<double>(onto.width()), static_cast<double>(onto.height())},
                        false);
          },
          rasterBudget)),
      painters(defaultPainters()) {}

Renderer::~Renderer() = default;

std::size_t Renderer::rastersDrawn() const {
    return cache->drawn();
}

Matrix Renderer::stageToScreen(int width, int height) {
    const double scale = std::min(width / double{Stage::stageWidth}, height / double{Stage::stageHeight});
    // Whole pixels for the stage's corner, so that what lies on whole stage units stays sharp.
    return {scale,
            0,
            0,
            scale,
            std::round((width - Stage::stageWidth * scale) / 2),
            std::round((height - Stage::stageHeight * scale) / 2)};
}

std::vector<Renderer::Sprite> Renderer::layOut(const DrawList& list, const Matrix& view, const Bitmap& onto) {
    const Rect bitmapArea{0, 0, static_cast<double>(onto.width()), static_cast<double>(onto.height())};
    const double viewScale = pixels::largestScale(view);
    std::vector<Sprite> sprites;
    sprites.reserve(list.size());

    std::vector<RasterCache::Wanted> wanted;
    for (const DrawOp& op : list)
        if (drawable(op)) wanted.push_back({op.image.get(), rasterScale(op.state, viewScale)});
    cache->prepare(wanted);

    for (const DrawOp& op : list) {
        if (!drawable(op)) continue;
        const DrawState& state = op.state;
        Sprite sprite;
        sprite.alpha = std::min(state.alpha, 1.0);
        Rect reach = bitmapArea;
        if (state.clip) {
            sprite.clip = pixels::nearest(pixels::apply(view, *state.clip));
            reach = pixels::intersect(reach, *sprite.clip);
            if (pixels::isEmpty(reach)) continue;
        }
        const Matrix toBitmap = pixels::compose(view, state.matrix);

        if (const auto* solid = dynamic_cast<const SolidImage*>(op.image.get())) {
            sprite.colour = transformed(solid->colour, state.colour);
            const Rect rect = solid->bounds();
            if (std::abs(toBitmap.b) < 1e-9 && std::abs(toBitmap.c) < 1e-9 && toBitmap.a > 0 && toBitmap.d > 0) {
                sprite.whole = true;
                sprite.solid = pixels::nearest(pixels::apply(toBitmap, rect));
                sprite.box = pixels::intersect(sprite.solid, reach);
            } else {
                sprite.place = toBitmap;
                sprite.solid = rect;
                sprite.box = pixels::intersect(pixels::outward(pixels::apply(toBitmap, rect)), reach);
            }
        } else {
            sprite.raster = cache->raster(*op.image, rasterScale(state, viewScale), state.colour);
            if (!sprite.raster) continue;
            const Raster& raster = *sprite.raster;
            const Matrix fromRaster =
                pixels::compose(toBitmap, Matrix{1 / raster.scale, 0, 0, 1 / raster.scale,
                                                 raster.offsetX / raster.scale, raster.offsetY / raster.scale});
            const Rect pixelsArea{0, 0, static_cast<double>(raster.pixels.width()),
                                  static_cast<double>(raster.pixels.height())};
            // Drawn at a scale within one step of this one: shown as it is, on whole pixels.
            if (pixels::isUpright(toBitmap, raster.scale, RasterCache::scaleStep)) {
                sprite.whole = true;
                sprite.place = Matrix::translation(std::round(fromRaster.tx), std::round(fromRaster.ty));
                sprite.box = pixels::intersect(pixels::apply(sprite.place, pixelsArea), reach);
            } else {
                sprite.place = fromRaster;
                sprite.box = pixels::intersect(pixels::outward(pixels::apply(fromRaster, pixelsArea)), reach);
            }
        }
        if (!pixels::isEmpty(sprite.box)) sprites.push_back(std::move(sprite));
    }
    return sprites;
}

void Renderer::composite(const std::vector<Sprite>& sprites, Bitmap& onto, const Rect& area, bool opaque) const {
    // Paints one area through a context. `ownSources` wraps each raster's pixels in a surface of this thread's own:
    // Cairo shares a source surface's pixman image between the contexts that read it, without a lock.
    const auto paint = [&](cairo_t* cr, const Rect& part, bool ownSources) {
        cairo_rectangle(cr, part.x, part.y, part.width, part.height);
        cairo_clip(cr);

        // What lies under an opaque sprite that covers the whole area is not drawn: mostly, the backdrop.
        std::size_t first = sprites.size();
        while (first > 0 && !sprites[first - 1].hides(part)) --first;
        if (first == 0) {
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgba(cr, 0, 0, 0, opaque ? 1 : 0);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        } else {
            --first;
        }

        for (std::size_t index = first; index < sprites.size(); ++index) {
            const Sprite& sprite = sprites[index];
            const Rect reach = pixels::intersect(sprite.box, part);
            if (pixels::isEmpty(reach)) continue;
            cairo_save(cr);
            cairo_rectangle(cr, reach.x, reach.y, reach.width, reach.height);
            cairo_clip(cr);
            if (!sprite.raster) {
                cairo_set_source_rgba(cr, sprite.colour[0], sprite.colour[1], sprite.colour[2], sprite.alpha);
                if (sprite.whole) {
                    cairo_paint(cr);
                } else {
                    const cairo_matrix_t place = pixels::toCairo(sprite.place);
                    cairo_transform(cr, &place);
                    cairo_rectangle(cr, sprite.solid.x, sprite.solid.y, sprite.solid.width, sprite.solid.height);
                    cairo_fill(cr);
                }
            } else if (!sprite.whole && turns(sprite.place)) {
                // Turned pictures skip Cairo's general path: this one case is most of what a busy scene costs.
                cairo_surface_t* target = cairo_get_target(cr);
                cairo_surface_flush(target);
                blendTransformed(sprite.raster->pixels, sprite.place, sprite.alpha, onto, reach);
                cairo_surface_mark_dirty_rectangle(target, static_cast<int>(reach.x), static_cast<int>(reach.y),
                                                   static_cast<int>(reach.width), static_cast<int>(reach.height));
            } else {
                Bitmap& pixels = const_cast<Bitmap&>(sprite.raster->pixels); // only read
                cairo_surface_t* surface = pixels.surface();
                if (ownSources) {
                    surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.row(0)),
                                                                  CAIRO_FORMAT_ARGB32, pixels.width(), pixels.height(),
                                                                  pixels.width() * 4);
                }
                if (sprite.whole) {
                    cairo_set_source_surface(cr, surface, sprite.place.tx, sprite.place.ty);
                    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
                } else {
                    const cairo_matrix_t place = pixels::toCairo(sprite.place);
                    cairo_transform(cr, &place);
                    cairo_set_source_surface(cr, surface, 0, 0);
                    // Beyond its edge a raster reads as transparent, so the upright box alone bounds the work.
                    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
                    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
                }
                if (sprite.alpha >= 1)
                    cairo_paint(cr);
                else
                    cairo_paint_with_alpha(cr, sprite.alpha);
                if (ownSources) {
                    cairo_set_source_rgb(cr, 0, 0, 0); // lets go of the wrapper
                    cairo_surface_destroy(surface);
                }
            }
            cairo_restore(cr);
        }
    };

    const std::size_t bands = area.width * area.height < smallestShared ? 1 : painters;
    if (bands <= 1) {
        Canvas canvas = canvasOn(onto);
        paint(canvas.get(), area, false);
        cairo_surface_flush(onto.surface());
        return;
    }

    // A large area is painted in bands of rows, each by a thread of its own.
    cairo_surface_flush(onto.surface());
    std::vector<std::exception_ptr> failures(bands);
    {
        std::vector<std::jthread> workers;
        const double step = std::ceil(area.height / static_cast<double>(bands));
        for (std::size_t band = 0; band < bands; ++band) {
            const double top = area.y + step * static_cast<double>(band);
            const double bottom = std::min(area.bottom(), top + step);
            if (bottom <= top) break;
            workers.emplace_back([&, band, top, bottom] {
                try {
                    // A surface of the thread's own over the whole bitmap, so that every coordinate, and every
                    // rounding, is as it would be on one thread; the band's clip keeps the writes apart.
                    cairo_surface_t* rows = cairo_image_surface_create_for_data(
                        reinterpret_cast<unsigned char*>(onto.row(0)), CAIRO_FORMAT_ARGB32, onto.width(), onto.height(),
                        onto.width() * 4);
                    cairo_t* cr = cairo_create(rows);
                    paint(cr, {area.x, top, area.width, bottom - top}, true);
                    cairo_destroy(cr);
                    cairo_surface_flush(rows);
                    cairo_surface_destroy(rows);
                } catch (...) {
                    failures[band] = std::current_exception();
                }
            });
        }
    }
    cairo_surface_mark_dirty(onto.surface());
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

std::vector<Rect> Renderer::damage(const std::vector<Sprite>& next) const {
    // Sprites that stay, in the same order, change no pixel. Every other sprite, gone or new, damages its box. What
    // is left outside those boxes is covered by the same sprites in the same order, and so is as it was.
    constexpr std::size_t lookAhead = 64;
    std::vector<Rect> areas;
    std::size_t old = 0;
    for (const Sprite& sprite : next) {
        std::size_t found = old;
        const std::size_t end = std::min(shown.size(), old + lookAhead);
        while (found < end && !(shown[found] == sprite)) ++found;
        if (found == end) {
            areas.push_back(sprite.box);
            continue;
        }
        for (; old < found; ++old) areas.push_back(shown[old].box);
        old = found + 1;
    }
    for (; old < shown.size(); ++old) areas.push_back(shown[old].box);
    if (areas.empty()) return areas;
    return merged(std::move(areas));
}

bool Renderer::render(const DrawList& frame, int width, int height) {
    bool whole = false;
    if (target.width() != width || target.height() != height) {
        target = Bitmap(width, height);
        shown.clear();
        whole = true;
        cache->setBudget(rasterBudgetFor(stageToScreen(width, height)));
    }
    std::vector<Sprite> next = layOut(frame, stageToScreen(width, height), target);
    const std::vector<Rect> areas =
        whole ? std::vector<Rect>{{0, 0, static_cast<double>(width), static_cast<double>(height)}} : damage(next);
    for (const Rect& area : areas) composite(next, target, area, true);
    shown = std::move(next);
    cache->trim();
    return !areas.empty();
}

Bitmap Renderer::picture(const DrawList& list, const Rect& area, double scale) {
    Bitmap bitmap(std::max(1, static_cast<int>(std::ceil(area.width * scale - 1e-9))),
                  std::max(1, static_cast<int>(std::ceil(area.height * scale - 1e-9))));
    const Matrix view{scale, 0, 0, scale, -area.x * scale, -area.y * scale};
    composite(layOut(list, view, bitmap), bitmap,
              {0, 0, static_cast<double>(bitmap.width()), static_cast<double>(bitmap.height())}, false);
    cache->trim();
    return bitmap;
}

} // namespace vellmoor
