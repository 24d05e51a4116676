/*
 * Gives tests a surface whose drawing calls change an array in memory, which they read back
 * through pixel. A revision counter tells a holder that something was drawn since it last looked.
 * The factory hands out such surfaces by shared pointer and counts the requests.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/display/surface.h"

namespace tt::test {

// A pixel surface in memory: fills, erase and normal blending, thick round-capped paths.
class FakeSurface : public Surface {
public:
    FakeSurface(int width, int height, Argb fill);
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void fill(Argb color) override;
    void drawPath(const VectorPath& path) override;
    void drawSurface(const Surface& source, BlendMode mode) override;
    void fillRect(const Rect& area, Argb color) override;
    void drawSurfaceIn(const Surface& source, BlendMode mode, const Rect& area) override;
    Argb pixel(int x, int y) const override;
    std::uint64_t revision() const override { return m_revision; }

private:
    void blend(int x, int y, Argb src, BlendMode mode);
    struct Span {
        // An empty span has equal ends, so loops over it do not run.
        int x0, y0, x1, y1;  // pixels [x0, x1) x [y0, y1)
    };
    Span spanOf(const Rect& area) const;
    // Must stay declared before m_pixels, whose initialiser reads both.
    int m_width, m_height;
    std::vector<Argb> m_pixels;
    std::uint64_t m_revision = 1;
};

class FakeSurfaceFactory : public SurfaceFactory {
public:
    std::shared_ptr<Surface> create(int width, int height, Argb fill) override {
        ++created;
        return std::make_shared<FakeSurface>(width, height, fill);
    }
    // Counts create calls, not surfaces still alive.
    int created = 0;
};

}  // namespace tt::test
