#include "platform/graphics/Turned.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellmoor {

namespace {

/// Red and blue, or alpha and green, of a pixel: two channels 16 bits apart, so one multiplication weighs both.
constexpr std::uint32_t pair = 0x00FF'00FF;

/// Each channel of a pair times `weight` (0 to 255) over 255, rounded.
inline std::uint32_t scaled(std::uint32_t channels, std::uint32_t weight) {
    const std::uint32_t t = channels * weight + 0x0080'0080;
    return ((((t >> 8) & pair) + t) >> 8) & pair;
}

/// A whole pixel times `weight` over 255.
inline std::uint32_t scaledPixel(std::uint32_t pixel, std::uint32_t weight) {
    return scaled(pixel & pair, weight) | (scaled((pixel >> 8) & pair, weight) << 8);
}

/// Fixed point with 16 bits of fraction; bilinear weights keep the top 7 of them.
constexpr int fraction = 16;
constexpr double one = 1 << fraction;
constexpr int weightBits = 7;
constexpr std::uint32_t full = 1 << weightBits;

/// Between two pairs, `weight` (0 to 128) of the way to the second. Each product stays below 2^15 in a channel.
inline std::uint32_t mix(std::uint32_t from, std::uint32_t to, std::uint32_t weight) {
    return ((from * (full - weight) + to * weight) >> weightBits) & pair;
}

inline std::uint32_t bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, std::uint32_t dx,
                              std::uint32_t dy) {
    const std::uint32_t rb = mix(mix(tl & pair, tr & pair, dx), mix(bl & pair, br & pair, dx), dy);
    const std::uint32_t ag =
        mix(mix((tl >> 8) & pair, (tr >> 8) & pair, dx), mix((bl >> 8) & pair, (br >> 8) & pair, dx), dy);
    return rb | (ag << 8);
}

#if defined(__SSE2__)

// The same arithmetic on a pixel's four channels at once, each in a 16-bit lane: results equal to the bit.

/// Two neighbouring pixels, as their eight channels.
inline __m128i widened(std::uint32_t left, std::uint32_t right) {
    return _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(right), static_cast<int>(left)), _mm_setzero_si128());
}

/// Each lane times `weight` (0 to 255) over 255, rounded, as `scaled` does it.
inline __m128i scaledLanes(__m128i lanes, __m128i weight) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(lanes, weight), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(_mm_srli_epi16(t, 8), t), 8);
}

/// The four samples mixed as `bilinear` mixes them, in the low four lanes.
inline __m128i bilinearLanes(__m128i upper, __m128i lower, std::uint32_t dx, std::uint32_t dy) {
    const auto left = static_cast<short>(full - dx), right = static_cast<short>(dx);
    const __m128i across = _mm_set_epi16(right, right, right, right, left, left, left, left);
    const __m128i top = _mm_mullo_epi16(upper, across), bottom = _mm_mullo_epi16(lower, across);
    // Left halves beside right halves: the top row's mix in the low lanes, the bottom row's in the high ones.
    const __m128i rows =
        _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(top, bottom), _mm_unpackhi_epi64(top, bottom)), weightBits);
    const auto upperWeight = static_cast<short>(full - dy), lowerWeight = static_cast<short>(dy);
    const __m128i down = _mm_mullo_epi16(rows, _mm_set_epi16(lowerWeight, lowerWeight, lowerWeight, lowerWeight,
                                                             upperWeight, upperWeight, upperWeight, upperWeight));
    return _mm_srli_epi16(_mm_add_epi16(down, _mm_unpackhi_epi64(down, down)), weightBits);
}

/// A source of four lanes over a pixel, as the scalar blend below does it.
inline std::uint32_t overLanes(__m128i source, std::uint32_t opacity, std::uint32_t under) {
    const __m128i below = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(under)), _mm_setzero_si128());
    const __m128i kept = scaledLanes(below, _mm_set1_epi16(static_cast<short>(255 - opacity)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(source, kept), kept)));
}

#endif

} // namespace

void blendTransformed(const Bitmap& picture, const Matrix& place, double alpha, Bitmap& onto, const Rect& reach) {
    const Matrix back = place.inverted();
    const int width = picture.width();
    const int height = picture.height();
    const auto fade = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    if (fade == 0 || !std::isfinite(back.a) || !std::isfinite(back.tx)) return;

    const int left = std::max(0, static_cast<int>(reach.x));
    const int right = std::min(onto.width(), static_cast<int>(reach.right()));
    const int top = std::max(0, static_cast<int>(reach.y));
    const int bottom = std::min(onto.height(), static_cast<int>(reach.bottom()));

    // A sample between pixel centres x0 and x0 + 1 reads nothing once x0 is -1 or less, or width or more.
    const auto at = [&](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return picture.row(y)[x];
    };

    for (int y = top; y < bottom; ++y) {
        // The picture's point under this row's first pixel centre, less half a pixel: the sample's corner.
        const double cy = y + 0.5;
        const double u0 = back.a * (left + 0.5) + back.c * cy + back.tx - 0.5;
        const double v0 = back.b * (left + 0.5) + back.d * cy + back.ty - 0.5;

        // Only the pixels of the row whose samples can reach the picture: -1 < u < width, and so for v.
        double from = left, to = right;
        const auto limit = [&](double start, double step, double size) {
            // start + step * (x - left) must lie strictly inside (-1, size).
            if (std::abs(step) < 1e-12) {
                if (!(start > -1 && start < size)) to = from;
                return;
            }
            double a = (-1 - start) / step + left, b = (size - start) / step + left;
            if (a > b) std::swap(a, b);
            from = std::max(from, std::floor(a));
            to = std::min(to, std::ceil(b) + 1);
        };
        limit(u0, back.a, width);
        limit(v0, back.b, height);
        if (to <= from) continue;
        const int first = static_cast<int>(from);
        const int last = static_cast<int>(to);

        std::int64_t u = std::llround((u0 + back.a * (first - left)) * one);
        std::int64_t v = std::llround((v0 + back.b * (first - left)) * one);
        const std::int64_t du = std::llround(back.a * one);
        const std::int64_t dv = std::llround(back.b * one);
        std::uint32_t* row = onto.row(y);
        for (int x = first; x < last; ++x, u += du, v += dv) {
            if (u <= -one || v <= -one || u >= width * one || v >= height * one) continue;
            const auto x0 = static_cast<int>(u >> fraction);
            const auto y0 = static_cast<int>(v >> fraction);
            std::uint32_t tl = 0, tr = 0, bl = 0, br = 0;
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height) {
                const std::uint32_t* upper = picture.row(y0) + x0;
                const std::uint32_t* lower = picture.row(y0 + 1) + x0;
                tl = upper[0];
                tr = upper[1];
                bl = lower[0];
                br = lower[1];
            } else {
                tl = at(x0, y0);
                tr = at(x0 + 1, y0);
                bl = at(x0, y0 + 1);
                br = at(x0 + 1, y0 + 1);
            }
            if ((tl | tr | bl | br) == 0) continue; // nothing there: the gaps and corners of a turned picture
#if defined(__SSE2__)
            if (tl != tr || tl != bl || tl != br || fade < 255) {
                const auto dx = static_cast<std::uint32_t>((u >> (fraction - weightBits)) & (full - 1));
                const auto dy = static_cast<std::uint32_t>((v >> (fraction - weightBits)) & (full - 1));
                __m128i source = bilinearLanes(widened(tl, tr), widened(bl, br), dx, dy);
                if (fade < 255) source = scaledLanes(source, _mm_set1_epi16(static_cast<short>(fade)));
                const auto opacity = static_cast<std::uint32_t>(_mm_extract_epi16(source, 3));
                if (opacity == 0) continue;
                if (opacity == 255) {
                    row[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(source, source)));
                } else {
                    row[x] = overLanes(source, opacity, row[x]);
                }
                continue;
            }
#endif
            std::uint32_t source = 0;
            if (tl == tr && tl == bl && tl == br) {
                source = tl;
            } else {
                const auto dx = static_cast<std::uint32_t>((u >> (fraction - weightBits)) & (full - 1));
                const auto dy = static_cast<std::uint32_t>((v >> (fraction - weightBits)) & (full - 1));
                source = bilinear(tl, tr, bl, br, dx, dy);
            }
            if (fade < 255) source = scaledPixel(source, fade);
            const std::uint32_t opacity = source >> 24;
            if (opacity == 0) continue;
            if (opacity == 255) {
                row[x] = source;
                continue;
            }
            const std::uint32_t under = scaledPixel(row[x], 255 - opacity);
            // Channel by channel, with a rounding past 255 kept at 255.
            std::uint32_t rb = (source & pair) + (under & pair);
            std::uint32_t ag = ((source >> 8) & pair) + ((under >> 8) & pair);
            rb |= 0x0100'0100 - ((rb >> 8) & 0x0001'0001);
            ag |= 0x0100'0100 - ((ag >> 8) & 0x0001'0001);
            row[x] = (rb & pair) | ((ag & pair) << 8);
        }
    }
}

} // namespace vellmoor
