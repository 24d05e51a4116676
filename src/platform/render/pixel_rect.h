#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/display/geometry.h"

namespace tt {

// A rectangle of whole device pixels: x, y the top-left pixel, width and height in pixels. An
// empty rectangle (no width or no height) takes part in nothing: it intersects nothing and adds
// nothing to a union.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }  // one past the last pixel
    int bottom() const { return y + height; }
    std::int64_t pixels() const { return isEmpty() ? 0 : static_cast<std::int64_t>(width) * height; }
    bool operator==(const PixelRect&) const = default;

    PixelRect adjusted(int left, int top, int right, int bottom) const {
        return {x + left, y + top, width + right - left, height + bottom - top};
    }
    PixelRect translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    PixelRect intersected(const PixelRect& o) const {
        if (isEmpty() || o.isEmpty()) return {};
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    PixelRect united(const PixelRect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        const int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
};

// Rectangles to draw again, fewer and larger: two that one rectangle around both covers with at
// most `slack` pixels more than the two cover (one inside the other, side by side, overlapping or
// close) become that rectangle; then, while there are more than `most`, the two whose joining
// adds the fewest pixels are joined. Empty ones are dropped. Every pixel given stays covered.
std::vector<PixelRect> mergedRects(std::vector<PixelRect> rects, std::size_t most, std::int64_t slack);

// The whole pixels that a rectangle of device units touches.
inline PixelRect alignedRect(const Rect& r) {
    const int left = static_cast<int>(std::floor(r.x));
    const int top = static_cast<int>(std::floor(r.y));
    return {left, top, static_cast<int>(std::ceil(r.x + r.width)) - left,
            static_cast<int>(std::ceil(r.y + r.height)) - top};
}

inline bool isFinite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// The common part of two rectangles; empty where they do not overlap.
inline Rect intersected(const Rect& a, const Rect& b) {
    const double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const double r = std::min(a.x + a.width, b.x + b.width), bt = std::min(a.y + a.height, b.y + b.height);
    if (r <= l || bt <= t) return {};
    return {l, t, r - l, bt - t};
}

// The bounding rectangle of both. Only a rectangle with neither width nor height is left out: a
// line (no width, some height) still reaches as far as it goes.
inline Rect bounding(const Rect& a, const Rect& b) {
    if (a.width == 0 && a.height == 0) return b;
    if (b.width == 0 && b.height == 0) return a;
    const double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.x + a.width, b.x + b.width) - l, std::max(a.y + a.height, b.y + b.height) - t};
}

inline Rect adjusted(const Rect& r, double left, double top, double right, double bottom) {
    return {r.x + left, r.y + top, r.width + right - left, r.height + bottom - top};
}

}  // namespace tt
