#include "platform/graphics/RasterCache.h"

#include "platform/graphics/PaintedImage.h"
#include "platform/graphics/PixelMath.h"
#include "runtime/display/TextField.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace vellmoor {

namespace {

std::size_t bytesOf(const Raster& raster) {
    return static_cast<std::size_t>(raster.pixels.width()) * static_cast<std::size_t>(raster.pixels.height()) * 4;
}

bool isIdentity(const ColourTransform& colour) {
    return colour == ColourTransform{};
}

/// The room that a text's glyphs may take beyond its layout box: overhangs, and the outline.
double textMargin(const TextImage& text) {
    double largest = text.style.size;
    for (const TextRun& run : text.runs) largest = std::max(largest, run.size);
    return text.style.outlineWidth + largest * 0.3 + 1;
}

template <class T>
void appendBytes(std::string& to, const T& value) {
    to.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// All that decides how a text looks, as one string: texts with equal ones look alike.
std::string signatureOf(const TextImage& text) {
    const TextStyle& style = text.style;
    std::string signature = style.font;
    signature += '\0';
    for (const double number : {style.size, style.width, style.lineHeight, style.outlineWidth})
        appendBytes(signature, number);
    for (const std::uint32_t number : {static_cast<std::uint32_t>(style.lines), static_cast<std::uint32_t>(style.align),
                                       static_cast<std::uint32_t>(style.bold), static_cast<std::uint32_t>(style.middle),
                                       style.colour, style.outlineColour})
        appendBytes(signature, number);
    for (const TextRun& run : text.runs) {
        appendBytes(signature, run.text.size());
        signature += run.text;
        appendBytes(signature, run.colour);
        appendBytes(signature, run.size);
    }
    return signature;
}

/// The squares in which a raster's opacity is first judged: a cover is found among whole squares, then grown pixel by
/// pixel. Judging squares keeps the search to one pass that reads each pixel once.
constexpr int square = 8;

/// The largest rectangle of set cells in a grid, in cells: each row's runs of set cells above each column make a
/// histogram, whose largest rectangle a stack finds in one pass.
Rect largestRectangle(const std::vector<std::uint8_t>& set, int columns, int rows) {
    std::vector<int> heights(static_cast<std::size_t>(columns) + 1, 0); // the sentinel past the end stays 0
    std::vector<int> stack;
    long best = 0;
    Rect found;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            int& height = heights[static_cast<std::size_t>(x)];
            height = set[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)]
                         ? height + 1
                         : 0;
        }
        stack.clear();
        for (int x = 0; x <= columns; ++x) {
            const int height = heights[static_cast<std::size_t>(x)];
            while (!stack.empty() && heights[static_cast<std::size_t>(stack.back())] >= height) {
                const int tall = heights[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int from = stack.empty() ? 0 : stack.back() + 1;
                if (const long size = static_cast<long>(tall) * (x - from); size > best) {
                    best = size;
                    found = {static_cast<double>(from), static_cast<double>(y - tall + 1),
                             static_cast<double>(x - from), static_cast<double>(tall)};
                }
            }
            stack.push_back(x);
        }
    }
    return found;
}

bool opaqueRun(const Bitmap& bitmap, int x, int y, int dx, int dy, int count) {
    for (int i = 0; i < count; ++i, x += dx, y += dy)
        if ((bitmap.row(y)[x] >> 24) != 0xFF) return false;
    return true;
}

/// Where a raster's pixels show at all, and a large rectangle of them that is fully opaque.
void measure(Raster& raster) {
    const Bitmap& bitmap = raster.pixels;
    const int width = bitmap.width(), height = bitmap.height();
    const int columns = (width + square - 1) / square, rows = (height + square - 1) / square;
    const int fullColumns = width / square;
    std::vector<std::uint32_t> all(static_cast<std::size_t>(columns));
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    int left = width, right = -1, top = -1, bottom = -1;
    for (int by = 0; by < rows; ++by) {
        std::fill(all.begin(), all.end(), 0xFFFF'FFFFu);
        for (int y = by * square; y < std::min(height, (by + 1) * square); ++y) {
            const std::uint32_t* row = bitmap.row(y);
            bool inkedRow = false;
            for (int bx = 0; bx < columns; ++bx) {
                const int from = bx * square, to = std::min(width, from + square);
                std::uint32_t every = 0xFFFF'FFFFu, some = 0;
                if (bx < fullColumns) {
                    for (int i = 0; i < square; ++i) {
                        every &= row[from + i];
                        some |= row[from + i];
                    }
                } else {
                    for (int x = from; x < to; ++x) {
                        every &= row[x];
                        some |= row[x];
                    }
                }
                all[static_cast<std::size_t>(bx)] &= every;
                if ((some >> 24) == 0) continue;
                inkedRow = true;
                if (from < left)
                    for (int x = from; x < to && x < left; ++x)
                        if (row[x] >> 24) left = x;
                if (to - 1 > right)
                    for (int x = to - 1; x >= from && x > right; --x)
                        if (row[x] >> 24) right = x;
            }
            if (inkedRow) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
        for (int bx = 0; bx < columns; ++bx)
            solid[static_cast<std::size_t>(by) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(bx)] =
                (all[static_cast<std::size_t>(bx)] >> 24) == 0xFF;
    }
    raster.inked = right < 0 ? Rect{}
                             : Rect{static_cast<double>(left), static_cast<double>(top),
                                    static_cast<double>(right - left + 1), static_cast<double>(bottom - top + 1)};

    const Rect squares = largestRectangle(solid, columns, rows);
    if (pixels::isEmpty(squares)) {
        raster.cover = {};
        raster.opaque = false;
        return;
    }
    int x0 = static_cast<int>(squares.x) * square, y0 = static_cast<int>(squares.y) * square;
    int x1 = std::min(width, static_cast<int>(squares.right()) * square);
    int y1 = std::min(height, static_cast<int>(squares.bottom()) * square);
    // Out to the opaque pixels of the squares around it.
    for (int step = 0; step < square && x0 > 0 && opaqueRun(bitmap, x0 - 1, y0, 0, 1, y1 - y0); ++step) --x0;
    for (int step = 0; step < square && x1 < width && opaqueRun(bitmap, x1, y0, 0, 1, y1 - y0); ++step) ++x1;
    for (int step = 0; step < square && y0 > 0 && opaqueRun(bitmap, x0, y0 - 1, 1, 0, x1 - x0); ++step) --y0;
    for (int step = 0; step < square && y1 < height && opaqueRun(bitmap, x0, y1, 1, 0, x1 - x0); ++step) ++y1;
    raster.cover = {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0),
                    static_cast<double>(y1 - y0)};
    raster.opaque = x0 == 0 && y0 == 0 && x1 == width && y1 == height;
}

} // namespace

RasterCache::RasterCache(ListPainter paintList, std::size_t budgetBytes)
    : paintList(std::move(paintList)), budget(budgetBytes) {}

RasterCache::~RasterCache() = default;

std::shared_ptr<const Raster> RasterCache::raster(const Image& shown, double scale, const ColourTransform& colour) {
    if (dynamic_cast<const SolidImage*>(&shown)) return nullptr;
    // Merged without a mask, an image's pixels are those of its content drawn as one.
    if (const auto* merged = dynamic_cast<const MergedImage*>(&shown); merged && !merged->mask)
        return merged->content ? raster(*merged->content, scale, colour) : nullptr;
    const Image& image = standIn(shown);
    const std::weak_ptr<const Image> owner = image.weak_from_this();
    const Key key = keyOf(image, scale, colour);
    const double keptScale = scaleOf(key);

    auto found = entries.find(key);
    if (found != entries.end()) {
        // The same address may belong to a newer image once the old one is gone.
        if (found->second.owner.owner_before(owner) || owner.owner_before(found->second.owner) ||
            found->second.owner.expired()) {
            forget(found);
        } else {
            found->second.lastShown = frame;
            return found->second.raster;
        }
    }

    std::shared_ptr<const Raster> made;
    if (isIdentity(colour)) {
        made = draw(image, keptScale);
    } else {
        const std::shared_ptr<const Raster> plain = raster(image, scale, ColourTransform{});
        made = plain ? tinted(*plain, colour) : nullptr;
    }
    if (made) ++drawnCount;
    // An image that no shared pointer owns cannot say when it is gone, so its pixels are not kept.
    if (made && !owner.expired()) {
        heldBytes += bytesOf(*made);
        entries.insert_or_assign(key, Entry{owner, made, frame, !isIdentity(colour)});
    }
    return made;
}

namespace {

/// An empty raster for an area of image coordinates at a scale, which shrinks for an area too large. Null for an
/// empty area.
std::shared_ptr<Raster> blank(const Rect& bounds, double& scale) {
    if (pixels::isEmpty(bounds) || !std::isfinite(bounds.width) || !std::isfinite(bounds.height)) return nullptr;
    const double side = std::max(bounds.width, bounds.height) * scale;
    if (side > RasterCache::largestSide) scale *= RasterCache::largestSide / side;
    const Rect area =
        pixels::outward({bounds.x * scale, bounds.y * scale, bounds.width * scale, bounds.height * scale});
    // Pixel offsets are whole numbers that must stay well inside an int.
    constexpr double farthest = 1e8;
    if (!(std::abs(area.x) < farthest && std::abs(area.y) < farthest)) return nullptr;
    return std::make_shared<Raster>(
        Raster{Bitmap(std::max(1, static_cast<int>(area.width)), std::max(1, static_cast<int>(area.height))), scale,
               static_cast<int>(area.x), static_cast<int>(area.y)});
}

Canvas canvasIn(Raster& raster) {
    Canvas canvas = canvasOn(raster.pixels);
    cairo_translate(canvas.get(), -raster.offsetX, -raster.offsetY);
    cairo_scale(canvas.get(), raster.scale, raster.scale);
    return canvas;
}

void finish(Raster& raster) {
    cairo_surface_flush(raster.pixels.surface());
    measure(raster);
}

/// Touches nothing but the image and its own new pixels, so it may run on any thread that the image allows.
std::shared_ptr<const Raster> paintedRaster(const PaintedImage& image, double scale) {
    std::shared_ptr<Raster> made = blank(image.bounds(), scale);
    if (!made) return nullptr;
    image.paint(canvasIn(*made).get());
    finish(*made);
    return made;
}

} // namespace

void RasterCache::prepare(const std::vector<Wanted>& wanted) {
    struct Job {
        Key key;
        const PaintedImage* image;
        std::weak_ptr<const Image> owner;
        std::shared_ptr<const Raster> made;
    };
    std::vector<Job> jobs;
    for (const Wanted& want : wanted) {
        const auto* painted = dynamic_cast<const PaintedImage*>(want.image);
        if (!painted || !painted->paintsOnAnyThread()) continue;
        const Key key = keyOf(*want.image, want.scale, ColourTransform{});
        const auto found = entries.find(key);
        if (found != entries.end() && !found->second.owner.expired()) continue;
        std::weak_ptr<const Image> owner = want.image->weak_from_this();
        if (owner.expired()) continue;
        if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& job) { return job.key == key; })) continue;
        jobs.push_back({key, painted, std::move(owner), nullptr});
    }
    if (jobs.size() < 2) return;

    // The frame thread waits while the workers paint; each takes the next image that nobody has taken.
    const std::size_t workers =
        std::min({jobs.size(), std::size_t{4}, std::max<std::size_t>(2, std::thread::hardware_concurrency()) - 1});
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(workers);
    {
        std::vector<std::jthread> threads;
        for (std::size_t worker = 0; worker < workers; ++worker)
            threads.emplace_back([&, worker] {
                try {
                    for (std::size_t job = next++; job < jobs.size(); job = next++)
                        jobs[job].made = paintedRaster(*jobs[job].image, scaleOf(jobs[job].key));
                } catch (...) {
                    failures[worker] = std::current_exception();
                    next = jobs.size();
                }
            });
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    for (Job& job : jobs) {
        if (!job.made) continue;
        ++drawnCount;
        heldBytes += bytesOf(*job.made);
        entries.insert_or_assign(job.key, Entry{std::move(job.owner), std::move(job.made), frame});
    }
}

RasterCache::Key RasterCache::keyOf(const Image& image, double scale, const ColourTransform& colour) {
    return {&image,
            std::llround(std::max(scale, scaleStep) / scaleStep),
            {colour.multiplier[0], colour.multiplier[1], colour.multiplier[2], colour.offset[0], colour.offset[1],
             colour.offset[2]}};
}

double RasterCache::scaleOf(const Key& key) {
    return static_cast<double>(key.scale) * scaleStep;
}

std::shared_ptr<const Raster> RasterCache::masked(const MergedImage& image, double scale) {
    const std::shared_ptr<const Raster> content =
        image.content ? raster(*image.content, scale, ColourTransform{}) : nullptr;
    if (!content) return nullptr;
    const std::shared_ptr<const Raster> light = raster(*image.mask, scale * maskScale, ColourTransform{});
    auto made = std::make_shared<Raster>(Raster{Bitmap(content->pixels.width(), content->pixels.height()),
                                                content->scale, content->offsetX, content->offsetY});
    if (!light) {
        finish(*made); // a mask that draws nothing shows nothing
        return made;
    }
    // The mask's light as coverage: its pixels are premultiplied, so their brightness already counts their cover.
    const int lightWidth = light->pixels.width(), lightHeight = light->pixels.height();
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(lightWidth) * static_cast<std::size_t>(lightHeight));
    for (int y = 0; y < lightHeight; ++y) {
        const std::uint32_t* from = light->pixels.row(y);
        std::uint8_t* to = cover.data() + static_cast<std::ptrdiff_t>(y) * lightWidth;
        for (int x = 0; x < lightWidth; ++x) {
            const std::uint32_t pixel = from[x];
            const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            to[x] = static_cast<std::uint8_t>((r * 54 + g * 183 + b * 19 + 128) >> 8);
        }
    }
    // Each merged pixel's centre, carried into the mask's pixels through the content's coordinates (where the mask
    // stands at `maskAt`), reads the four mask pixels around it, as a bilinear filter does; beyond the mask's edge
    // there is no light. Where all four are full or empty, the pixel is copied or stays clear: the soft edge is a
    // thin band, so nearly every pixel takes one of those two.
    const double ratio = light->scale / content->scale;
    const double shiftX =
        (content->offsetX / content->scale - image.maskAt.x) * light->scale - light->offsetX + 0.5 * ratio - 0.5;
    const double shiftY =
        (content->offsetY / content->scale - image.maskAt.y) * light->scale - light->offsetY + 0.5 * ratio - 0.5;
    const auto coverAt = [&](int x, int y) -> std::uint32_t {
        return x < 0 || y < 0 || x >= lightWidth || y >= lightHeight
                   ? 0
                   : cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(lightWidth) +
                           static_cast<std::size_t>(x)];
    };
    const int width = content->pixels.width(), height = content->pixels.height();
    std::vector<int> columnOf(static_cast<std::size_t>(width)), columnShare(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double at = x * ratio + shiftX;
        const double left = std::floor(at);
        columnOf[static_cast<std::size_t>(x)] = static_cast<int>(left);
        columnShare[static_cast<std::size_t>(x)] = static_cast<int>(std::lround((at - left) * 256));
    }
    const auto rows = [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const double at = y * ratio + shiftY;
            const double top = std::floor(at);
            const int row = static_cast<int>(top);
            const auto down = static_cast<std::uint32_t>(std::lround((at - top) * 256));
            const std::uint32_t* from = content->pixels.row(y);
            std::uint32_t* to = made->pixels.row(y);
            for (int x = 0; x < width; ++x) {
                const int column = columnOf[static_cast<std::size_t>(x)];
                const std::uint32_t a = coverAt(column, row), b = coverAt(column + 1, row);
                const std::uint32_t c = coverAt(column, row + 1), d = coverAt(column + 1, row + 1);
                if ((a & b & c & d) == 0xFF) {
                    to[x] = from[x];
                    continue;
                }
                if ((a | b | c | d) == 0) {
                    to[x] = 0;
                    continue;
                }
                const auto across = static_cast<std::uint32_t>(columnShare[static_cast<std::size_t>(x)]);
                const std::uint32_t upper = a * (256 - across) + b * across, lower = c * (256 - across) + d * across;
                // The light from 0 to 256, so that two channels at a time scale in one multiplication.
                std::uint32_t lit = (upper * (256 - down) + lower * down + 32768) >> 16;
                lit += lit >> 7;
                const std::uint32_t pixel = from[x];
                const std::uint32_t redBlue = (((pixel & 0x00FF00FFu) * lit + 0x00800080u) >> 8) & 0x00FF00FFu;
                const std::uint32_t alphaGreen = ((((pixel >> 8) & 0x00FF00FFu) * lit + 0x00800080u)) & 0xFF00FF00u;
                to[x] = redBlue | alphaGreen;
            }
        }
    };
    // In bands of rows on a few threads: the pixels are many, and each band writes only its own rows.
    const int bands = std::clamp(height / 256, 1, 4);
    {
        std::vector<std::jthread> bandThreads;
        for (int band = 1; band < bands; ++band)
            bandThreads.emplace_back(rows, height * band / bands, height * (band + 1) / bands);
        rows(0, height / bands);
    }
    cairo_surface_mark_dirty(made->pixels.surface());
    finish(*made);
    return made;
}

std::shared_ptr<const Raster> RasterCache::draw(const Image& image, double scale) {
    if (const auto* merged = dynamic_cast<const MergedImage*>(&image)) return masked(*merged, scale);
    const auto* painted = dynamic_cast<const PaintedImage*>(&image);
    const auto* textImage = dynamic_cast<const TextImage*>(&image);
    const auto* snapshot = dynamic_cast<const Snapshot*>(&image);
    if (painted) return paintedRaster(*painted, scale);

    Rect bounds = image.bounds();
    if (textImage) {
        const double margin = textMargin(*textImage);
        bounds = {bounds.x - margin, bounds.y - margin, bounds.width + 2 * margin, bounds.height + 2 * margin};
    }
    const std::shared_ptr<Raster> made = blank(bounds, scale);
    if (!made) return nullptr;
    const Rect area{static_cast<double>(made->offsetX), static_cast<double>(made->offsetY),
                    static_cast<double>(made->pixels.width()), static_cast<double>(made->pixels.height())};
    Canvas canvas = canvasIn(*made);

    if (textImage) {
        if (!text) text = std::make_unique<TextSetter>();
        text->paint(canvas.get(), *textImage);
    } else {
        // A snapshot, or any other image made of images: its content, drawn as one.
        DrawList content;
        image.draw(content, DrawState{});
        std::erase_if(content, [&](const DrawOp& op) { return op.image.get() == &image; });
        canvas.reset();
        const Matrix view{scale, 0, 0, scale, -area.x, -area.y};
        if (snapshot) {
            // The cut: nothing of the content shows outside the snapshot's own area.
            for (DrawOp& op : content)
                op.state.clip = op.state.clip ? pixels::intersect(*op.state.clip, bounds) : bounds;
        }
        paintList(content, view, made->pixels);
    }
    if (canvas) canvas.reset();
    finish(*made);
    return made;
}

std::shared_ptr<const Raster> RasterCache::tinted(const Raster& plain, const ColourTransform& colour) {
    auto made = std::make_shared<Raster>(Raster{Bitmap(plain.pixels.width(), plain.pixels.height()), plain.scale,
                                                plain.offsetX, plain.offsetY, plain.opaque, plain.inked, plain.cover});
    // Premultiplied: a channel becomes c * m + o * alpha, and may not exceed alpha.
    std::array<int, 3> multiplier{}, offset{};
    for (std::size_t i = 0; i < 3; ++i) {
        multiplier[i] = static_cast<int>(std::lround(colour.multiplier[i] * 256));
        offset[i] = static_cast<int>(std::lround(colour.offset[i] * 256));
    }
    for (int y = 0; y < plain.pixels.height(); ++y) {
        const std::uint32_t* from = plain.pixels.row(y);
        std::uint32_t* to = made->pixels.row(y);
        for (int x = 0; x < plain.pixels.width(); ++x) {
            const std::uint32_t pixel = from[x];
            const int alpha = static_cast<int>(pixel >> 24);
            if (alpha == 0) {
                to[x] = 0;
                continue;
            }
            std::uint32_t result = static_cast<std::uint32_t>(alpha) << 24;
            for (std::size_t i = 0; i < 3; ++i) {
                const int shift = 16 - 8 * static_cast<int>(i);
                const int value = static_cast<int>((pixel >> shift) & 0xFF);
                const int changed = (value * multiplier[i] + offset[i] * alpha / 255 + 128) >> 8;
                result |= static_cast<std::uint32_t>(std::clamp(changed, 0, alpha)) << shift;
            }
            to[x] = result;
        }
    }
    cairo_surface_mark_dirty(made->pixels.surface());
    return made;
}

void RasterCache::forget(std::map<Key, Entry>::iterator entry) {
    heldBytes -= bytesOf(*entry->second.raster);
    entries.erase(entry);
}

const Image& RasterCache::standIn(const Image& image) {
    const auto* text = dynamic_cast<const TextImage*>(&image);
    if (!text || image.weak_from_this().expired()) return image;
    const std::string signature = signatureOf(*text);
    auto& first = texts[signature];
    if (const std::shared_ptr<const Image> alive = first.lock()) return *alive; // lives on in the text's owner
    first = image.weak_from_this();
    return image;
}

void RasterCache::trim() {
    std::erase_if(texts, [](const auto& text) { return text.second.expired(); });
    for (auto entry = entries.begin(); entry != entries.end();) {
        auto next = std::next(entry);
        const Entry& held = entry->second;
        if (held.owner.expired() || (held.tinted && held.lastShown != frame)) forget(entry);
        entry = next;
    }
    if (heldBytes > budget) {
        std::vector<std::map<Key, Entry>::iterator> idle;
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            if (entry->second.lastShown != frame) idle.push_back(entry);
        std::sort(idle.begin(), idle.end(),
                  [](const auto& p, const auto& q) { return p->second.lastShown < q->second.lastShown; });
        for (auto entry : idle) {
            if (heldBytes <= budget) break;
            forget(entry);
        }
    }
    ++frame;
}

} // namespace vellmoor
