#pragma once

#include "platform/graphics/Bitmap.h"
#include "runtime/Geometry.h"

namespace vellmoor {

/// Lays a picture's pixels, turned or scaled by `place` (from its pixels to the bitmap's), over what `onto` holds
/// within `reach`, a rectangle of whole pixels inside it, faded by `alpha`. Each pixel's centre is sampled
/// bilinearly, the picture transparent beyond its edge: what Cairo's bilinear filter gives, to a unit or so of a
/// channel, at a few times its speed, because this one loop is all that a turned picture needs.
void blendTransformed(const Bitmap& picture, const Matrix& place, double alpha, Bitmap& onto, const Rect& reach);

} // namespace vellmoor
