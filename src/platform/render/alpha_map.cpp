#include "alpha_map.h"

#include <algorithm>
#include <cmath>

namespace tt {

namespace {

// One box pass along a line of n values spaced by stride; window [i - lo, i + hi].
void blurLine(float* v, int n, int stride, int lo, int hi, std::vector<float>& tmp) {
    const int w = lo + hi + 1;
    tmp.resize(static_cast<std::size_t>(n));
    double sum = 0;
    for (int i = 0; i <= std::min(hi, n - 1); ++i) sum += v[static_cast<std::ptrdiff_t>(i) * stride];
    for (int i = 0; i < n; ++i) {
        tmp[static_cast<std::size_t>(i)] = static_cast<float>(sum / w);
        const int in = i + hi + 1;
        const int out = i - lo;
        if (in < n) sum += v[static_cast<std::ptrdiff_t>(in) * stride];
        if (out >= 0) sum -= v[static_cast<std::ptrdiff_t>(out) * stride];
    }
    for (int i = 0; i < n; ++i) v[static_cast<std::ptrdiff_t>(i) * stride] = tmp[static_cast<std::size_t>(i)];
}

}  // namespace

AlphaMap::AlphaMap(int width, int height, float value)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_values(static_cast<std::size_t>(m_width) * m_height, value) {}

AlphaMap AlphaMap::fromImage(const QImage& image) {
    const QImage img = image.format() == QImage::Format_ARGB32_Premultiplied
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    AlphaMap map(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) map(x, y) = static_cast<float>(qAlpha(line[x])) / 255.0f;
    }
    return map;
}

float AlphaMap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return (*this)(x, y);
}

void AlphaMap::boxBlur(double widthX, double widthY, int passes) {
    const int wx = std::max(1, static_cast<int>(std::lround(std::isfinite(widthX) ? widthX : 1)));
    const int wy = std::max(1, static_cast<int>(std::lround(std::isfinite(widthY) ? widthY : 1)));
    std::vector<float> tmp;
    for (int pass = 0; pass < std::clamp(passes, 0, 15); ++pass) {
        // An even window cannot be centred: lean left and right on alternate passes.
        const int loX = (pass % 2 == 0) ? wx / 2 : (wx - 1) / 2;
        const int loY = (pass % 2 == 0) ? wy / 2 : (wy - 1) / 2;
        if (wx > 1) {
            for (int y = 0; y < m_height; ++y) blurLine(&(*this)(0, y), m_width, 1, loX, wx - 1 - loX, tmp);
        }
        if (wy > 1) {
            for (int x = 0; x < m_width; ++x) blurLine(&(*this)(x, 0), m_height, m_width, loY, wy - 1 - loY, tmp);
        }
    }
}

AlphaMap AlphaMap::shifted(double dx, double dy, float outside) const {
    const int sx = static_cast<int>(std::lround(dx));
    const int sy = static_cast<int>(std::lround(dy));
    AlphaMap out(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        const int fy = y - sy;
        for (int x = 0; x < m_width; ++x) {
            const int fx = x - sx;
            out(x, y) = (fx < 0 || fy < 0 || fx >= m_width || fy >= m_height) ? outside : (*this)(fx, fy);
        }
    }
    return out;
}

AlphaMap AlphaMap::inverted() const {
    AlphaMap out = *this;
    for (auto& v : out.m_values) v = 1 - v;
    return out;
}

}  // namespace tt
