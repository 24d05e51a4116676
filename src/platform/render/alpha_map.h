#pragma once

#include <vector>

#include <QImage>

namespace tt {

// One coverage value (0..1) per pixel of a layer: what the bevel and drop-shadow filters work on.
class AlphaMap {
public:
    AlphaMap() = default;
    AlphaMap(int width, int height, float value = 0);
    static AlphaMap fromImage(const QImage& premultiplied);

    int width() const { return m_width; }
    int height() const { return m_height; }
    float at(int x, int y) const;  // 0 outside
    float& operator()(int x, int y) { return m_values[static_cast<std::size_t>(y) * m_width + x]; }
    float operator()(int x, int y) const { return m_values[static_cast<std::size_t>(y) * m_width + x]; }

    // `passes` box blurs of the given widths in pixels; outside the map counts as 0.
    void boxBlur(double widthX, double widthY, int passes);
    // The same result within a few hundredths, faster for wide blurs: the map is blurred at a
    // quarter or half of its size and brought back with bilinear steps.
    void blur(double widthX, double widthY, int passes);
    // The map moved by (dx, dy) pixels, rounded to whole pixels; what comes in from outside reads
    // as `outside`.
    AlphaMap shifted(double dx, double dy, float outside = 0) const;
    AlphaMap inverted() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_values;
};

}  // namespace tt
