/*
 * Rasterises in software into a row-major array of ARGB values whose colour channels are not
 * multiplied by their alpha. Paths and other surfaces reach the array pixel by pixel through
 * blend, which checks no bounds, so the drawing loops clip to the surface first. Fills bypass
 * blend and overwrite colour and alpha alike. A drawing call raises the revision by one once its
 * loops end, even if it touched no pixel.
 */
#include "fake_surface.h"

#include <algorithm>
#include <cmath>

namespace tt::test {

// A negative size becomes 0, which leaves an empty pixel array. The array is sized from the
// clamped members, not from the parameters.
FakeSurface::FakeSurface(int width, int height, Argb fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill) {}

void FakeSurface::fill(Argb color) {
    std::fill(m_pixels.begin(), m_pixels.end(), color);
    ++m_revision;
}

Argb FakeSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

// x and y must lie inside the surface.
void FakeSurface::blend(int x, int y, Argb src, BlendMode mode) {
    Argb& dst = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
    double sa = (src >> 24) / 255.0;
    double da = (dst >> 24) / 255.0;
    if (mode == BlendMode::Erase) {
        // Erasing ignores the source's colour and only scales down the alpha here: 255 under a
        // source alpha of 128 becomes 127.
        auto a = static_cast<Argb>(std::lround(da * (1 - sa) * 255));
        dst = (a << 24) | (dst & 0xFFFFFF);
        return;
    }
    double oa = sa + da * (1 - sa);
    // Both pixels are fully transparent, and the division by oa below would be by zero.
    if (oa <= 0) {
        dst = 0;
        return;
    }
    // Colours are weighted by alpha and divided by oa again because they are stored unmultiplied.
    // White at alpha 128 over opaque black gives 0xFF808080. The lambda reads dst by reference, so
    // dst is assigned only after all three channels are computed.
    auto channel = [&](int shift) {
        double s = ((src >> shift) & 0xFF) * sa;
        double d = ((dst >> shift) & 0xFF) * da * (1 - sa);
        return static_cast<Argb>(std::lround((s + d) / oa)) & 0xFF;
    };
    dst = (static_cast<Argb>(std::lround(oa * 255)) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void FakeSurface::drawPath(const VectorPath& path) {
    double r = path.thickness / 2;
    for (const auto& s : path.segments) {
        int x0 = static_cast<int>(std::floor(std::min(s.from.x, s.to.x) - r));
        int x1 = static_cast<int>(std::ceil(std::max(s.from.x, s.to.x) + r));
        int y0 = static_cast<int>(std::floor(std::min(s.from.y, s.to.y) - r));
        int y1 = static_cast<int>(std::ceil(std::max(s.from.y, s.to.y) + r));
        double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
        double len2 = dx * dx + dy * dy;
        for (int y = std::max(0, y0); y <= std::min(m_height - 1, y1); ++y) {
            for (int x = std::max(0, x0); x <= std::min(m_width - 1, x1); ++x) {
                double px = x + 0.5, py = y + 0.5;
                // t places the nearest point of the segment to the pixel's centre; clamping it
                // makes the caps round, and a segment of no length draws a dot. From (0,0) to
                // (10,0) with thickness 4, pixel (11,0) has t = 1 and squared distance 2.5, within
                // 4, so it is painted.
                double t = len2 > 0 ? std::clamp(((px - s.from.x) * dx + (py - s.from.y) * dy) / len2, 0.0, 1.0) : 0;
                double ex = s.from.x + t * dx - px, ey = s.from.y + t * dy - py;
                if (ex * ex + ey * ey <= r * r) blend(x, y, path.color, BlendMode::Normal);
            }
        }
    }
    ++m_revision;
}

void FakeSurface::drawSurface(const Surface& source, BlendMode mode) {
    int w = std::min(m_width, source.width());
    int h = std::min(m_height, source.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) blend(x, y, source.pixel(x, y), mode);
    ++m_revision;
}

// Rounds outwards, so a partly covered pixel counts: x 1.5 with width 2 gives [1, 4). Clamping
// happens on doubles, before the cast, since converting a double beyond int's range is undefined.
FakeSurface::Span FakeSurface::spanOf(const Rect& area) const {
    if (!(area.width > 0 && area.height > 0)) return {0, 0, 0, 0};
    auto clampTo = [](double v, int hi) {
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi)));
    };
    return {clampTo(std::floor(area.x), m_width), clampTo(std::floor(area.y), m_height),
            clampTo(std::ceil(area.x + area.width), m_width),
            clampTo(std::ceil(area.y + area.height), m_height)};
}

void FakeSurface::fillRect(const Rect& area, Argb color) {
    const Span s = spanOf(area);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x)
            m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                     static_cast<std::size_t>(x)] = color;
    ++m_revision;
}

// The area selects pixels at the same coordinates in both surfaces; it does not shift the source.
void FakeSurface::drawSurfaceIn(const Surface& source, BlendMode mode, const Rect& area) {
    const Span s = spanOf(area);
    for (int y = s.y0; y < std::min(s.y1, source.height()); ++y)
        for (int x = s.x0; x < std::min(s.x1, source.width()); ++x) blend(x, y, source.pixel(x, y), mode);
    ++m_revision;
}

}  // namespace tt::test
