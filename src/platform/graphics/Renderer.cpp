#include "platform/graphics/Renderer.h"

#include "platform/graphics/PixelMath.h"
#include "platform/graphics/RasterCache.h"
#include "platform/graphics/Turned.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>
#include <unordered_map>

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
/// How many bands of a shared area each thread paints, give or take, and the fewest rows that a band has.
constexpr std::size_t bandsEach = 3;
constexpr double smallestBand = 8;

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

/// Fewer, larger areas. Overlapping ones become one. Those that then fill most of the box around them all are
/// repainted as that box, which is never more than the screen and often much less. Otherwise two are joined where the
/// joined area costs no more pixels than the two apart.
std::vector<Rect> merged(std::vector<Rect> areas) {
    // Areas that overlap become one first, so that a crowd of moving parts makes one area and a lone change far
    // from it another: the rows between them stay as they are. Each area folds in every group that it overlaps,
    // and the groups stay apart from one another.
    std::sort(areas.begin(), areas.end(), [](const Rect& p, const Rect& q) { return p.y < q.y; });
    std::vector<Rect> groups;
    for (const Rect& rect : areas) {
        Rect joined = rect;
        for (std::size_t i = 0; i < groups.size();) {
            if (pixels::isEmpty(pixels::intersect(groups[i], joined))) {
                ++i;
                continue;
            }
            joined = pixels::unite(joined, groups[i]);
            groups[i] = groups.back();
            groups.pop_back();
            i = 0;
        }
        groups.push_back(joined);
    }
    areas = std::move(groups);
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
    /// Whole pixels of its box that it paints opaquely, hiding what lies beneath; empty when there are none.
    Rect cover;

    bool operator==(const Sprite&) const = default;
};

namespace {

/// Rows of an area and the first sprite that needs drawing there: the topmost one that covers those rows across the
/// whole area, or none (`first` past the end) when the rows start from the empty background.
struct Strip {
    double top;
    double bottom;
    std::size_t first;
};

template <class Sprites>
std::vector<Strip> strips(const Sprites& sprites, const Rect& area) {
    const std::size_t none = sprites.size();
    struct Span {
        double top, bottom;
        std::size_t index;
    };
    std::vector<Span> covers;
    std::vector<double> edges{area.y, area.bottom()};
    for (std::size_t index = 0; index < sprites.size(); ++index) {
        const Rect& cover = sprites[index].cover;
        if (pixels::isEmpty(cover) || cover.x > area.x || cover.right() < area.right()) continue;
        const double top = std::max(cover.y, area.y), bottom = std::min(cover.bottom(), area.bottom());
        if (bottom <= top) continue;
        covers.push_back({top, bottom, index});
        edges.push_back(top);
        edges.push_back(bottom);
    }
    if (covers.empty()) return {{area.y, area.bottom(), none}};
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Strip> found;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        std::size_t first = none;
        for (const Span& span : covers)
            if (span.top <= edges[i] && span.bottom >= edges[i + 1] && (first == none || span.index > first))
                first = span.index;
        if (!found.empty() && found.back().first == first)
            found.back().bottom = edges[i + 1];
        else
            found.push_back({edges[i], edges[i + 1], first});
    }
    return found;
}

/// The edges of bands of an area's rows that should cost about the same to paint: each row costs the pixels that the
/// sprites reaching into it bring, a filtered pixel several times a copied one.
template <class Sprites>
std::vector<double> bandEdges(const Sprites& sprites, const Rect& area, std::size_t count) {
    const double top = std::floor(area.y), bottom = std::ceil(area.bottom());
    const auto rows = static_cast<std::size_t>(bottom - top);
    std::vector<double> change(rows + 1, 0);
    for (const auto& sprite : sprites) {
        const Rect reach = pixels::intersect(sprite.box, area);
        if (pixels::isEmpty(reach)) continue;
        const double weight = sprite.whole ? 1 : sprite.raster ? 4 : 2;
        const auto from = static_cast<std::size_t>(std::floor(reach.y) - top);
        const auto to = std::min(rows, static_cast<std::size_t>(std::ceil(reach.bottom()) - top));
        change[from] += reach.width * weight;
        change[to] -= reach.width * weight;
    }
    std::vector<double> cost(rows);
    double running = 0, total = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        running += change[row];
        cost[row] = running + area.width * 0.1; // the band's own share of clipping and filling
        total += cost[row];
    }
    std::vector<double> edges{area.y};
    double done = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        done += cost[row];
        const double at = top + static_cast<double>(row + 1);
        const double due = total * static_cast<double>(edges.size()) / static_cast<double>(count);
        if (done >= due && at - edges.back() >= smallestBand && bottom - at >= smallestBand) edges.push_back(at);
    }
    edges.push_back(area.bottom());
    return edges;
}

/// A thread's own surfaces over pictures' pixels, each made the first time that the thread reads the picture.
class OwnSurfaces {
public:
    OwnSurfaces() = default;
    OwnSurfaces(const OwnSurfaces&) = delete;
    OwnSurfaces& operator=(const OwnSurfaces&) = delete;
    ~OwnSurfaces() {
        for (const auto& [pixels, surface] : surfaces) cairo_surface_destroy(surface);
    }

    cairo_surface_t* of(const Bitmap& pixels) {
        cairo_surface_t*& surface = surfaces[&pixels];
        if (!surface) {
            // Only read.
            auto* data = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(pixels.row(0)));
            surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, pixels.width(), pixels.height(),
                                                          pixels.width() * 4);
        }
        return surface;
    }

private:
    std::unordered_map<const Bitmap*, cairo_surface_t*> surfaces;
};

} // namespace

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
                if (sprite.alpha >= 1) sprite.cover = sprite.box;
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
            if (pixels::isEmpty(raster.inked)) continue;
            // Drawn at a scale within one step of this one: shown as it is, on whole pixels.
            if (pixels::isUpright(toBitmap, raster.scale, RasterCache::scaleStep)) {
                sprite.whole = true;
                sprite.place = Matrix::translation(std::round(fromRaster.tx), std::round(fromRaster.ty));
                sprite.box = pixels::intersect(pixels::apply(sprite.place, raster.inked), reach);
                if (sprite.alpha >= 1 && !pixels::isEmpty(raster.cover))
                    sprite.cover = pixels::intersect(pixels::apply(sprite.place, raster.cover), sprite.box);
            } else {
                // A filtered pixel reads its neighbours: one pixel around the inked ones may still show a little.
                const Rect& inked = raster.inked;
                const Rect reads =
                    pixels::intersect({inked.x - 1, inked.y - 1, inked.width + 2, inked.height + 2}, pixelsArea);
                sprite.place = fromRaster;
                sprite.box = pixels::intersect(pixels::outward(pixels::apply(fromRaster, reads)), reach);
            }
        }
        if (!pixels::isEmpty(sprite.box)) sprites.push_back(std::move(sprite));
    }
    return sprites;
}

void Renderer::composite(const std::vector<Sprite>& sprites, Bitmap& onto, const Rect& area, bool opaque) const {
    // Paints one area through a context. With `own`, each raster's pixels are read through a surface of this
    // thread's own: Cairo shares a source surface's pixman image between the contexts that read it, without a lock.
    const auto paintRows = [&](cairo_t* cr, const Rect& part, std::size_t first, OwnSurfaces* own) {
        cairo_save(cr);
        cairo_rectangle(cr, part.x, part.y, part.width, part.height);
        cairo_clip(cr);
        if (first == sprites.size()) {
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgba(cr, 0, 0, 0, opaque ? 1 : 0);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            first = 0;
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
                cairo_surface_t* surface = own ? own->of(sprite.raster->pixels) : sprite.raster->pixels.surface();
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
            }
            cairo_restore(cr);
        }
        cairo_restore(cr);
    };
    // What lies under an opaque sprite is not drawn where that sprite covers the area from side to side: mostly, the
    // backdrop under the walls and panels that fill the screen's width.
    const auto paint = [&](cairo_t* cr, const Rect& part, OwnSurfaces* own) {
        for (const Strip& strip : strips(sprites, part))
            paintRows(cr, {part.x, strip.top, part.width, strip.bottom - strip.top}, strip.first, own);
    };

    const std::size_t threads = area.width * area.height < smallestShared ? 1 : painters;
    if (threads <= 1) {
        Canvas canvas = canvasOn(onto);
        paint(canvas.get(), area, nullptr);
        cairo_surface_flush(onto.surface());
        return;
    }

    // A large area is painted in bands of rows. The work is far from even (a row of turning gears costs many times
    // one of flat panels), so the bands are cut by what their rows should cost, a few for each thread, and each
    // thread takes the next band that nobody has taken. The calling thread paints too.
    cairo_surface_flush(onto.surface());
    const std::vector<double> edges = bandEdges(sprites, area, threads * bandsEach);
    const std::size_t bands = edges.size() - 1;
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(threads);
    const auto work = [&](std::size_t worker) {
        try {
            // A surface of the thread's own over the whole bitmap, so that every coordinate, and every rounding, is
            // as it would be on one thread; the band's clip keeps the writes apart.
            cairo_surface_t* pixels =
                cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(onto.row(0)), CAIRO_FORMAT_ARGB32,
                                                    onto.width(), onto.height(), onto.width() * 4);
            cairo_t* cr = cairo_create(pixels);
            {
                OwnSurfaces own;
                for (std::size_t band = next++; band < bands; band = next++)
                    paint(cr, {area.x, edges[band], area.width, edges[band + 1] - edges[band]}, &own);
                cairo_set_source_rgb(cr, 0, 0, 0); // lets go of the last of them
            }
            cairo_destroy(cr);
            cairo_surface_flush(pixels);
            cairo_surface_destroy(pixels);
        } catch (...) {
            failures[worker] = std::current_exception();
            next = bands;
        }
    };
    {
        std::vector<std::jthread> workers;
        for (std::size_t worker = 1; worker < threads; ++worker) workers.emplace_back(work, worker);
        work(0);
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
    const Matrix view = stageToScreen(width, height);
    std::vector<Sprite> next = layOut(frame, view, target);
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
